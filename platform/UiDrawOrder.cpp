#include "platform/UiDrawOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/LayoutRevision.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

// A layer is identified by its index in Workspace::layers, which is the order in which the walk
// opened it.
struct Layer {
    int sortingOrder = 0;
    bool raycaster = false;
};

// What an object hands down to its children.
struct Inherited {
    Affine2 world;
    // Roots are laid out as if their parent were a rectangle of screen size with its rectMin at 0,
    // 0.
    Vec2 size{RectTransform::kScreenWidth, RectTransform::kScreenHeight};
    Vec2 rectMin;
    float alpha = 1.0f;
    Color tint = AnimationPose{}.tint;
    std::optional<ScreenRect> clip;
    bool blocksRaycasts = true;
    int layer = -1;  // none: not under a Canvas
};

// Flashing towards `inner` and then towards `outer`, as one flash.
Color ComposeTint(Color inner, Color outer) {
    // The result equals applying inner first and outer over it. With both weights 0.5 the joint
    // weight is 1 - 0.5 * 0.5 = 0.75, of which inner has 0.25 / 0.75 = 1/3 and outer 2/3. The
    // early return keeps a weight of 0 from being a divisor.
    const float weight = 1.0f - (1.0f - inner.a) * (1.0f - outer.a);
    if (weight <= 0.0f) return outer;
    const float innerShare = inner.a * (1.0f - outer.a) / weight;
    const float outerShare = outer.a / weight;
    return {inner.r * innerShare + outer.r * outerShare,
            inner.g * innerShare + outer.g * outerShare,
            inner.b * innerShare + outer.b * outerShare, weight};
}

Color Shade(Color color, Color tint, float alpha) {
    // tint.a is the strength of the tint: 0 keeps the colour, 1 replaces it. Opacity changes
    // through `alpha` alone.
    auto mix = [&](float c, float t) { return c + (t - c) * tint.a; };
    return {mix(color.r, tint.r), mix(color.g, tint.g), mix(color.b, tint.b), color.a * alpha};
}

// The upright box around the four transformed corners. A turned rectangle gets a box larger than
// itself, so a turned mask clips to that box and not to its own edges.
ScreenRect Bounds(const Affine2& world, Vec2 rectMin, Vec2 size) {
    const Vec2 max = rectMin + size;
    const Vec2 corners[4] = {world.Apply(rectMin), world.Apply({rectMin.x, max.y}),
                             world.Apply(max), world.Apply({max.x, rectMin.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenRect Intersect(const std::optional<ScreenRect>& outer, const ScreenRect& inner) {
    if (!outer) return inner;
    const float x0 = std::max(outer->x, inner.x), y0 = std::max(outer->y, inner.y);
    const float x1 = std::min(outer->x + outer->width, inner.x + inner.width);
    const float y1 = std::min(outer->y + outer->height, inner.y + inner.height);
    // Rectangles that do not meet give a size of 0, not a negative one: x from 0 to 10 against 12
    // to 20 gives x0 = 12, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The components of one object that the walk reads.
struct Found {
    const Canvas* canvas = nullptr;
    const CanvasGroup* group = nullptr;
    const Animator* animator = nullptr;
    bool raycaster = false;
    bool mask = false;
    bool hidden = false;
};

// The buffers a walk fills; kept from frame to frame so that a walk allocates nothing
// once the screen has been drawn before.
struct Workspace {
    std::vector<Layer> layers;
    std::vector<const Graphic*> graphics;  // of the object being visited
    std::vector<UiElement> elements;       // in walk order
    std::vector<std::uint32_t> layerOf;    // per element
    std::vector<std::uint32_t> sequence;   // element indices in drawing order
    std::vector<std::uint32_t> order, rank, start;
    std::vector<const Graphic*> topPerLayer;  // of a raycast
    bool busy = false;

    // Fills `sequence` with the elements in drawing order.
    void SortIntoDrawingOrder();

    // Empties the buffers that the walk appends to, keeping their capacity. The others are reset
    // where they are used: graphics in Visit, order and rank in RankLayers, start and sequence in
    // ForEach.
    void Clear() {
        layers.clear();
        topPerLayer.clear();
        elements.clear();
        layerOf.clear();
    }
};

// Walks the scene once and hands every drawn graphic, with its layer, to the sink. It
// changes nothing, so it walks the child lists in place.
template <class Sink>
class Walker {
public:
    Walker(Sink& sink, Workspace& work)
        : sink_(sink), layers_(work.layers), graphics_(work.graphics) {}

    void Run(const Scene& scene) {
        const Inherited screen;
        const int count = scene.rootCount();
        for (int i = 0; i < count; ++i) Visit(scene.GetRoot(i), screen);
    }

    const std::vector<Layer>& layers() const { return layers_; }

private:
    // Sorts the components by role in one pass. Graphics keep component order, so a later one is
    // drawn over an earlier one; of several enabled canvases, groups or animators the last one
    // counts. The casts rely on each role being used by its matching class.
    void Scan(const GameObject& object, Found& found) {
        const auto& components = object.components();
        // The first component is always the RectTransform.
        for (std::size_t i = 1; i < components.size(); ++i) {
            const Component* component = components[i].get();
            if (component->IsDestroyed()) continue;
            const UiBehaviour* ui = UiBehaviour::From(*component);
            if (!ui) continue;
            // Apart from a Canvas, a disabled component counts as absent: a disabled group, for
            // example, neither fades nor blocks its children.
            if (!component->enabled()) {
                // A disabled Canvas hides everything under it.
                found.hidden = found.hidden || ui->uiRole() == UiBehaviour::Role::Canvas;
                continue;
            }
            switch (ui->uiRole()) {
                case UiBehaviour::Role::Graphic:
                    graphics_.push_back(static_cast<const Graphic*>(ui));
                    break;
                case UiBehaviour::Role::Canvas:
                    found.canvas = static_cast<const Canvas*>(ui);
                    break;
                case UiBehaviour::Role::CanvasGroup:
                    found.group = static_cast<const CanvasGroup*>(ui);
                    break;
                case UiBehaviour::Role::RectMask:
                    found.mask = true;
                    break;
                case UiBehaviour::Role::Raycaster:
                    found.raycaster = true;
                    break;
                case UiBehaviour::Role::Animator:
                    found.animator = static_cast<const Animator*>(ui);
                    break;
            }
        }
    }

    void Visit(const GameObject& object, const Inherited& up) {
        if (!object.activeSelf()) return;
        Found found;
        // graphics_ is one buffer shared by the whole recursion. The children's visits overwrite
        // it, so this object's graphics must reach the sink before the loop over the children
        // starts.
        graphics_.clear();
        Scan(object, found);
        if (found.hidden) return;

        Inherited node = up;
        // A nested Canvas without overrideSorting stays in the layer it is in, and its
        // sortingOrder and raycaster are then ignored.
        if (found.canvas && (up.layer < 0 || found.canvas->overrideSorting)) {
            node.layer = static_cast<int>(layers_.size());
            layers_.push_back({found.canvas->sortingOrder, found.raycaster});
            // Keeps the sink's per-layer data in step with layers_; it has to come before the
            // first Add for this layer.
            sink_.OpenLayer();
        }
        const RectTransform::Placement placed = object.rectTransform().PlaceIn(up.size, up.rectMin);
        Affine2 local = placed.local;
        if (found.animator) {
            const AnimationPose& pose = found.animator->pose();
            // Read from right to left: the pose scales in the object's own space, the layout
            // places the result, and the offset then moves it in the parent's space, unaffected by
            // the pose's scale.
            local = Affine2::Translate(pose.offset) * local * Affine2::Scale(pose.scale);
            node.alpha *= pose.alpha;
            node.tint = ComposeTint(pose.tint, up.tint);
        }
        node.world = up.world * local;
        node.size = placed.size;
        node.rectMin = placed.rectMin;
        if (found.group) {
            node.alpha *= found.group->alpha;
            // Once one group on the way down has blocksRaycasts off, no graphic below it takes
            // taps, whatever a deeper group says.
            node.blocksRaycasts = node.blocksRaycasts && found.group->blocksRaycasts;
        }
        // Computed after the pose, so the clip follows an animated mask. It also applies to the
        // graphics on the mask's own object, not just to its children.
        if (found.mask) node.clip = Intersect(up.clip, Bounds(node.world, node.rectMin, node.size));

        if (node.layer >= 0) {
            const bool layerTakesTaps = layers_[static_cast<std::size_t>(node.layer)].raycaster;
            for (const Graphic* graphic : graphics_) {
                UiElement element{graphic,
                                  node.world,
                                  node.rectMin,
                                  node.size,
                                  Shade(graphic->DisplayColor(), node.tint, node.alpha),
                                  node.clip,
                                  graphic->raycastTarget && node.blocksRaycasts && layerTakesTaps};
                sink_.Add(node.layer, element);
            }
        }
        const int count = object.childCount();
        for (int i = 0; i < count; ++i) Visit(object.GetChild(i), node);
    }

    Sink& sink_;
    std::vector<Layer>& layers_;
    std::vector<const Graphic*>& graphics_;
};

// Each layer's place in the drawing order: ascending sorting order, ties in the order
// the layers were opened.
void RankLayers(const std::vector<Layer>& layers, std::vector<std::uint32_t>& order,
                std::vector<std::uint32_t>& rank) {
    // Sorting orders {5, 0, 5} give order {1, 0, 2}, the layers from back to front, and rank {1,
    // 0, 2}, the place of each layer. The sort must be stable for ties to keep the opening order.
    order.resize(layers.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return layers[a].sortingOrder < layers[b].sortingOrder;
    });
    rank.assign(layers.size(), 0);
    for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
}

// A stable counting sort of the elements by their layer's rank.
void Workspace::SortIntoDrawingOrder() {
    RankLayers(layers, order, rank);
    start.assign(layers.size() + 1, 0);
    for (std::uint32_t layer : layerOf) ++start[rank[layer] + 1];
    for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
    sequence.resize(elements.size());
    for (std::uint32_t i = 0; i < elements.size(); ++i) sequence[start[rank[layerOf[i]]]++] = i;
}

struct CollectSink {
    Workspace& work;
    void OpenLayer() {}
    void Add(int layer, const UiElement& element) {
        // elements and layerOf are parallel, so both must grow together.
        work.elements.push_back(element);
        work.layerOf.push_back(static_cast<std::uint32_t>(layer));
    }
};

// Keeps, per layer, the last hit: later in a layer is drawn on top.
struct RaycastSink {
    Vec2 point;
    std::vector<const Graphic*>& topPerLayer;
    void OpenLayer() { topPerLayer.push_back(nullptr); }
    void Add(int layer, const UiElement& element) {
        if (element.raycastable && element.Contains(point)) {
            topPerLayer[static_cast<std::size_t>(layer)] = element.graphic;
        }
    }
};

// One workspace per thread, or a fresh one when a visitor walks again from inside a walk.
class WorkspaceLease {
public:
    // own_ is declared before work_ and so exists when work_ may bind to it. A nested walk finds
    // the shared buffers busy and uses own_, leaving the outer walk's elements intact.
    WorkspaceLease() : work_(Shared().busy ? own_ : Shared()) {
        work_.busy = true;
        work_.Clear();
    }
    // Runs during an exception too, so a visitor that throws does not leave the shared buffers
    // marked busy.
    ~WorkspaceLease() { work_.busy = false; }
    WorkspaceLease(const WorkspaceLease&) = delete;
    WorkspaceLease& operator=(const WorkspaceLease&) = delete;
    Workspace& operator*() { return work_; }

private:
    static Workspace& Shared() {
        thread_local Workspace shared;
        return shared;
    }
    Workspace own_;
    Workspace& work_;
};

// The graphics that take taps, as the last walk found them, topmost last. True while
// LayoutRevision has not moved since: that counts every change a walk would see. A
// screen asked twice without a change between gets a grid of screen cells listing the
// targets whose bounds reach into each, which a steady screen then answers from; one
// that changes before every tap (bricks moving) never pays for the grid.
class HitTargets {
public:
    bool CurrentFor(const Scene& scene) const {
        return &scene == scene_ && LayoutRevision::Current() == revision_;
    }

    void Rebuild(const Scene& scene);

    const Graphic* Hit(Vec2 point) {
        if (!indexed_ && ++asked_ > 1) Index();
        if (!indexed_) {
            return TopOf(sequence_.size(), point, [this](std::uint32_t i) { return sequence_[i]; });
        }
        const std::size_t cell = CellAt(point);
        const std::uint32_t* items = cellItems_.data() + cellStart_[cell];
        return TopOf(cellStart_[cell + 1] - cellStart_[cell], point,
                     [items](std::uint32_t i) { return items[i]; });
    }

private:
    static constexpr int kColumns = 12;
    static constexpr int kRows = 20;

    // Points off the screen fall into the border cells, as do bounds that reach past it,
    // so a point inside some bounds always lands in a cell that lists them (the mapping
    // never decreases, and points and bounds go through the same one).
    static int Slot(float at, float perCell, int count) {
        const float slot = at * perCell;
        if (!(slot >= 0.0f)) return 0;
        if (slot >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<int>(slot);
    }
    static int Column(float x) { return Slot(x, kColumns / RectTransform::kScreenWidth, kColumns); }
    static int Row(float y) { return Slot(y, kRows / RectTransform::kScreenHeight, kRows); }
    static std::size_t CellIndex(int column, int row) {
        return static_cast<std::size_t>(row * kColumns + column);
    }
    static std::size_t CellAt(Vec2 point) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
        return CellIndex(Column(point.x), Row(point.y));
    }
    // The columns and rows of cells a target's bounds reach into, both ends included.
    struct Cells {
        int x0, x1, y0, y1;
    };
    static Cells CellsOf(const UiElement& target);
    void Index();
    // The last of `count` targets, in drawing order, that holds the point: the one on top.
    // `at` maps a place in that order to an index into targets_.
    template <class TargetAt>
    const Graphic* TopOf(std::size_t count, Vec2 point, TargetAt at) const {
        for (auto i = static_cast<std::uint32_t>(count); i > 0; --i) {
            const UiElement& target = targets_[at(i - 1)];
            if (target.Contains(point)) return target.graphic;
        }
        return nullptr;
    }

    const Scene* scene_ = nullptr;
    std::uint64_t revision_ = 0;
    int asked_ = 0;  // hit tests since the walk
    bool indexed_ = false;
    std::vector<UiElement> targets_;       // walk order
    std::vector<std::uint32_t> sequence_;  // targets_ indices in drawing order
    std::vector<std::uint32_t> cellStart_ = std::vector<std::uint32_t>(kColumns * kRows + 1, 0);
    std::vector<std::uint32_t> cellItems_;
    std::vector<std::uint32_t> cursor_;
    std::vector<Cells> cells_;  // per target
};

// Keeps the graphics that take taps, with their layers, in walk order.
struct HitTargetSink {
    std::vector<UiElement>& targets;
    std::vector<std::uint32_t>& layerOf;
    void OpenLayer() {}
    void Add(int layer, const UiElement& element) {
        if (!element.raycastable) return;
        targets.push_back(element);
        layerOf.push_back(static_cast<std::uint32_t>(layer));
    }
};

HitTargets::Cells HitTargets::CellsOf(const UiElement& target) {
    const Affine2& m = target.world;
    ScreenRect bounds = Bounds(m, target.rectMin, target.size);
    // A turned rectangle squeezed nearly flat is tested through an inverse too rough for
    // its bounds to be trusted, and bounds that are not finite hold no place.
    const bool nearlyFlat =
        (m.b != 0.0f || m.c != 0.0f) &&
        std::fabs(m.a * m.d - m.b * m.c) < 1e-6f * (m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
    if (nearlyFlat || !std::isfinite(bounds.x) || !std::isfinite(bounds.y) ||
        !std::isfinite(bounds.width) || !std::isfinite(bounds.height)) {
        return {0, kColumns - 1, 0, kRows - 1};  // listed everywhere
    }
    // A little wider than drawn: the containment test maps the point back through the
    // inverse, whose rounding may take an edge point a hair outside these bounds.
    const float slack =
        0.5f + 1e-5f * (std::fabs(bounds.x) + std::fabs(bounds.y) + bounds.width + bounds.height);
    return {Column(bounds.x - slack), Column(bounds.x + bounds.width + slack),
            Row(bounds.y - slack), Row(bounds.y + bounds.height + slack)};
}

void HitTargets::Index() {
    indexed_ = true;
    cells_.clear();
    std::fill(cellStart_.begin(), cellStart_.end(), 0u);
    for (const UiElement& target : targets_) {
        const Cells& cells = cells_.emplace_back(CellsOf(target));
        for (int y = cells.y0; y <= cells.y1; ++y) {
            for (int x = cells.x0; x <= cells.x1; ++x) ++cellStart_[CellIndex(x, y) + 1];
        }
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(cellStart_.back());
    // Filled in drawing order, which each cell's list keeps.
    cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t i : sequence_) {
        const Cells& cells = cells_[i];
        for (int y = cells.y0; y <= cells.y1; ++y) {
            for (int x = cells.x0; x <= cells.x1; ++x) cellItems_[cursor_[CellIndex(x, y)]++] = i;
        }
    }
}

void HitTargets::Rebuild(const Scene& scene) {
    // Read before the walk: a change made while it runs must still count as one.
    revision_ = LayoutRevision::Current();
    scene_ = &scene;
    WorkspaceLease lease;
    Workspace& work = *lease;
    HitTargetSink sink{work.elements, work.layerOf};
    Walker<HitTargetSink> walker(sink, work);
    walker.Run(scene);
    work.SortIntoDrawingOrder();
    // Taken over, not copied; the workspace gets the old buffers to fill next time.
    std::swap(targets_, work.elements);
    std::swap(sequence_, work.sequence);
    asked_ = 0;
    indexed_ = false;
}

HitTargets& LastHitTargets() {
    thread_local HitTargets hits;
    return hits;
}

}  // namespace

bool UiElement::Contains(Vec2 worldPoint) const {
    // The clip is tested in world space, the rectangle in the graphic's own space, where turned or
    // mirrored graphics are plain rectangles. Points on an edge count as inside.
    if (clip && !clip->Contains(worldPoint)) return false;
    const auto inside = [&](Vec2 local) {
        return local.x >= rectMin.x && local.x <= rectMin.x + size.x && local.y >= rectMin.y &&
               local.y <= rectMin.y + size.y;
    };
    if (world.b == 0.0f && world.c == 0.0f) {  // not turned: no inverse needed
        // A scale of 0 on either axis collapses the graphic, so nothing can hit it and the
        // division below is avoided. With a = 2 and tx = 100, world x 110 becomes local x 5.
        if (world.a == 0.0f || world.d == 0.0f) return false;
        return inside({(worldPoint.x - world.tx) / world.a, (worldPoint.y - world.ty) / world.d});
    }
    const auto inverse = world.Inverse();
    return inverse && inside(inverse->Apply(worldPoint));
}

void UiDrawOrder::ForEach(const Scene& scene, const std::function<void(const UiElement&)>& visit) {
    WorkspaceLease lease;
    Workspace& work = *lease;
    CollectSink sink{work};
    Walker<CollectSink> walker(sink, work);
    walker.Run(scene);
    work.SortIntoDrawingOrder();
    for (std::uint32_t i : work.sequence) visit(work.elements[i]);
}

std::vector<UiElement> UiDrawOrder::Collect(const Scene& scene) {
    std::vector<UiElement> elements;
    ForEach(scene, [&](const UiElement& element) { elements.push_back(element); });
    return elements;
}

const Graphic* UiDrawOrder::Raycast(const Scene& scene, Vec2 worldPoint) {
    HitTargets& hits = LastHitTargets();
    if (!hits.CurrentFor(scene)) hits.Rebuild(scene);
    return hits.Hit(worldPoint);
}

const Graphic* UiDrawOrder::RaycastWalk(const Scene& scene, Vec2 worldPoint) {
    WorkspaceLease lease;
    Workspace& work = *lease;
    RaycastSink sink{worldPoint, work.topPerLayer};
    Walker<RaycastSink> walker(sink, work);
    walker.Run(scene);
    RankLayers(work.layers, work.order, work.rank);
    const Graphic* top = nullptr;
    std::uint32_t topRank = 0;
    for (std::size_t layer = 0; layer < work.layers.size(); ++layer) {
        const Graphic* hit = sink.topPerLayer[layer];
        if (hit && (!top || work.rank[layer] > topRank)) {
            top = hit;
            topRank = work.rank[layer];
        }
    }
    return top;
}

}  // namespace brickyard
