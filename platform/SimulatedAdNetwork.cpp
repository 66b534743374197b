/*
 * Serves advertisement requests with overlays built from scene objects, and plays out start-up,
 * loading and showing on timers. Requests for a format go through UnitFor, which builds the
 * overlay and its unit once and hands the same unit back afterwards. Delays pass through After,
 * which runs each as a routine of this component; the units use it too, along with the shared
 * random generator. The two services differ only in their Startup record, which Begin moves from
 * Idle through Running to Done and Tell reports to the subscribers. Awake has to run first, since
 * it records the thread that CheckThread compares against.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace brickyard {
namespace {

// The position is an offset from the anchor point, with y growing upwards: anchor {0, 1} with
// position {70, -60} lies 70 right of the parent's top-left corner and 60 below it.
GameObject& Child(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& object = parent.scene().CreateGameObject(name, &parent);
    RectTransform& rect = object.rectTransform();
    rect.SetAnchors(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Text& Caption(GameObject& object, const std::string& text, float size, Color color,
              bool bold = false) {
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    // Text takes no taps, so a press on the "Close" label reaches the button's image rather than
    // stopping at the label.
    label.raycastTarget = false;
    return label;
}

Image& Fill(GameObject& object, Color color, float corner, bool takesTaps) {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = corner;
    image.raycastTarget = takesTaps;
    return image;
}

const char* Headline(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial ad";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "App-open ad";
        case AdFormat::Native:
            return "Native ad";
        case AdFormat::MRec:
            return "Medium rectangle";
        case AdFormat::Banner:
            return "Banner ad";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new format lacks a case.
    return "Ad";
}

// Each format has its own colour, so a screenshot tells them apart.
Color Accent(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return {0.36f, 0.55f, 0.95f, 1};
        case AdFormat::Rewarded:
            return {0.98f, 0.72f, 0.22f, 1};
        case AdFormat::AppOpen:
            return {0.45f, 0.80f, 0.52f, 1};
        case AdFormat::Native:
            return {0.80f, 0.45f, 0.85f, 1};
        case AdFormat::MRec:
            return {0.30f, 0.75f, 0.80f, 1};
        case AdFormat::Banner:
            return {0.95f, 0.95f, 0.97f, 1};
    }
    return Color::White();
}

constexpr Color kInk{0.10f, 0.10f, 0.14f, 1};
constexpr Color kPaper{0.97f, 0.97f, 0.99f, 1};

}  // namespace

void SimulatedAdNetwork::Awake() {
    mainThread_ = std::this_thread::get_id();
    // The seed is read once, here; changing it later has no effect, whereas load times and chances
    // are read from the simulation when they are needed. The same seed repeats the same outcomes
    // only if the calls to Chance come in the same order.
    random_.seed(simulation.seed);
}

void SimulatedAdNetwork::CheckThread() const {
#ifndef NDEBUG
    // The game's handlers change scene objects: the services must be used, and report,
    // on the main thread only.
    if (std::this_thread::get_id() != mainThread_)
        throw std::logic_error("ad services used off the main thread");
#endif
}

bool SimulatedAdNetwork::Chance(float probability) {
    // The draw lies in [0, 1), so a probability of 0 never succeeds and 1 always does; 0.25
    // succeeds for draws below 0.25. Each call advances the generator even when the outcome is
    // certain, so an added call shifts all later outcomes.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

RoutineId SimulatedAdNetwork::After(float seconds, std::function<void()> action) {
    // The lambda must stay free of captures: it is destroyed when After returns, while the
    // coroutine lives on. Its parameters are copied into the coroutine's own frame, which is why
    // the delay and the action are passed as arguments.
    auto wait = [](float s, std::function<void()> run) -> Routine {
        co_await NextFrame{};  // never inside the call that asked
        if (s > 0.0f) co_await WaitForSecondsRealtime{s};
        run();
    };
    // Capturing this is sound because the routine belongs to this component and is stopped when
    // the component is destroyed.
    return StartCoroutine(wait(seconds, [this, action = std::move(action)] {
        CheckThread();
        action();
    }));
}

// ---- start-up ---------------------------------------------------------------------------

void SimulatedAdNetwork::Begin(Startup& startup, const AdServiceInitSimulation& how) {
    CheckThread();
    switch (startup.phase) {
        case Startup::Phase::Running:
            return;  // the outcome reaches every handler when it comes
        case Startup::Phase::Done:
            // Repeating the request after the outcome starts nothing anew. Tell skips handlers
            // already told, so this reaches just those subscribed since. The captured reference is
            // to a member, which lives as long as the routine's owner.
            After(0.0f, [this, &startup] { Tell(startup); });
            return;
        case Startup::Phase::Idle:
            startup.phase = Startup::Phase::Running;
            // The delay and the outcome are fixed at this point; editing the simulation while
            // start-up runs does not alter them.
            After(how.seconds, [this, &startup, fails = how.fails] {
                startup.phase = Startup::Phase::Done;
                startup.success = !fails;
                Tell(startup);
            });
    }
}

void SimulatedAdNetwork::Tell(Startup& startup) {
    static const std::string kFailure = "the service could not be reached";
    // Handlers may subscribe more while being told; those wait for the next call.
    const std::size_t count = startup.entries.size();
    // Walks by index up to the earlier count, because a handler that subscribes can make the
    // vector reallocate and invalidate iterators and references.
    for (std::size_t i = 0; i < count; ++i) {
        if (startup.entries[i].told || startup.entries[i].owner.expired()) continue;
        // Marked before the call, so a handler counts as told even if it throws.
        startup.entries[i].told = true;
        // Copied out, since a reallocation during the call would destroy the function object being
        // run.
        const InitializedHandler handler = startup.entries[i].handler;
        handler(startup.success, startup.success ? std::string() : kFailure);
    }
    // Removed only after the walk, so that no index shifts under it. Entries of living owners
    // stay, with their told mark.
    std::erase_if(startup.entries, [](const Startup::Entry& e) { return e.owner.expired(); });
}

void SimulatedAdNetwork::SetPrivacy(const Privacy& privacy) {
    privacy_ = privacy;
}

void SimulatedAdNetwork::Initialize(const std::string&) {
    Begin(mediation_, simulation.mediationInit);
}

void SimulatedAdNetwork::SubscribeInitialized(InitializedHandler handler, const Object& owner) {
    // Only a weak token of the owner is kept, so subscribing does not prolong its life. A handler
    // added after the outcome hears nothing until Initialize is called again.
    mediation_.entries.push_back({std::move(handler), owner.LifeToken()});
}

void SimulatedAdNetwork::SetServiceKey(const std::string&) {}

void SimulatedAdNetwork::InitializeMRec() {
    Begin(mrec_, simulation.mrecInit);
}

void SimulatedAdNetwork::SubscribeMRecInitialized(InitializedHandler handler, const Object& owner) {
    mrec_.entries.push_back({std::move(handler), owner.LifeToken()});
}

// ---- advertisement objects ---------------------------------------------------------------

SimulatedAdUnit* SimulatedAdNetwork::Unit(AdFormat format) const {
    // At most one unit matches, as UnitFor is the only place that adds units and it looks here
    // first.
    for (const auto& unit : units_) {
        if (unit->format() == format) return unit.get();
    }
    return nullptr;
}

AdUnit& SimulatedAdNetwork::UnitFor(AdFormat format, const std::string&,
                                    const AdPlacement& placement) {
    CheckThread();
    // An existing unit is returned as it is: a different id or placement in a later request is
    // ignored.
    if (SimulatedAdUnit* unit = Unit(format)) return *unit;
    // Stays null for the view formats, whose overlays have no countdown.
    Ref<Text> countdown;
    GameObject& overlay = BuildOverlay(format, placement, countdown);
    units_.push_back(std::make_unique<SimulatedAdUnit>(*this, format, overlay, countdown.Get()));
    // Refers to the unit itself rather than to the vector's slot, so it stays valid when units_
    // grows.
    SimulatedAdUnit& unit = *units_.back();
    // A "Close" child marks a full-screen overlay. A view has none and carries a Button on its
    // root instead, whose tap raises Clicked.
    if (GameObject* close = overlay.scene().Find(overlay.Path() + "/Close")) {
        const Ref<AdUnit> ref(&unit);
        close->GetComponent<Button>()->onClick.Subscribe([ref] {
            // The reference is to the base type, so a cast is needed to reach Close; a unit that
            // is gone gives null and the tap does nothing.
            if (auto* u = dynamic_cast<SimulatedAdUnit*>(ref.Get())) u->Close();
        });
    } else if (Button* tap = overlay.GetComponent<Button>()) {
        const Ref<AdUnit> ref(&unit);
        tap->onClick.Subscribe([ref] {
            if (AdUnit* u = ref.Get()) u->Clicked.Raise();
        });
    }
    return unit;
}

AdUnit& SimulatedAdNetwork::CreateBanner(const std::string& unitId, const AdPlacement& placement) {
    return UnitFor(AdFormat::Banner, unitId, placement);
}

void SimulatedAdNetwork::DestroyBanner(AdUnit& banner) {
    const auto it = std::find_if(units_.begin(), units_.end(),
                                 [&](const auto& u) { return u.get() == &banner; });
    if (it == units_.end()) return;
    // The path must match the name BuildOverlay took from AdFormatName. With the overlay destroyed
    // first, the unit's destructor finds its reference null and leaves it alone.
    if (GameObject* overlay = gameObject().scene().Find(gameObject().Path() + "/Banner"))
        DestroyImmediate(*overlay);
    units_.erase(it);
}

AdUnit& SimulatedAdNetwork::Interstitial(const std::string& unitId) {
    // Full-screen formats pass an empty placement because their overlays stretch over the parent
    // and never read it.
    return UnitFor(AdFormat::Interstitial, unitId, {});
}

AdUnit& SimulatedAdNetwork::Rewarded(const std::string& unitId) {
    return UnitFor(AdFormat::Rewarded, unitId, {});
}

AdUnit& SimulatedAdNetwork::AppOpen(const std::string& unitId) {
    return UnitFor(AdFormat::AppOpen, unitId, {});
}

AdUnit& SimulatedAdNetwork::CreateNative(const std::string& unitId, const AdPlacement& placement) {
    return UnitFor(AdFormat::Native, unitId, placement);
}

AdUnit& SimulatedAdNetwork::CreateMRec(const std::string& unitId, const AdPlacement& placement) {
    AdUnit& unit = UnitFor(AdFormat::MRec, unitId, placement);
    // ShowMRec and HideMRec act only on the id given here last. Calling again returns the same
    // unit, and its Load does something only if the unit is empty, for example after a failed
    // load.
    mrecUnitId_ = unitId;
    unit.Load();  // a medium rectangle loads as soon as it exists
    return unit;
}

void SimulatedAdNetwork::ShowMRec(const std::string& unitId) {
    SimulatedAdUnit* unit = Unit(AdFormat::MRec);
    if (unit && unitId == mrecUnitId_) unit->Show();
}

void SimulatedAdNetwork::HideMRec(const std::string& unitId) {
    SimulatedAdUnit* unit = Unit(AdFormat::MRec);
    if (unit && unitId == mrecUnitId_) unit->Hide();
}

// ---- overlays ------------------------------------------------------------------------------

GameObject& SimulatedAdNetwork::BuildOverlay(AdFormat format, const AdPlacement& placement,
                                             Ref<Text>& countdown) {
    GameObject& overlay =
        gameObject().scene().CreateGameObject(AdFormatName(format), &gameObject());
    RectTransform& rect = overlay.rectTransform();
    const Color accent = Accent(format);
    // These must be the same formats as in SimulatedAdUnit::IsFullScreen, or a unit would drive an
    // overlay of the wrong kind.
    if (format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
        format == AdFormat::AppOpen) {
        rect.Stretch();
        Fill(overlay, {0.06f, 0.07f, 0.10f, 1}, 0, true);  // takes every tap while it plays
        Caption(Child(overlay, "Badge", {0, 1}, {70, -60}, {100, 44}), "Ad", 30, accent, true);
        Caption(Child(overlay, "Headline", {0.5f, 1}, {0, -200}, {640, 80}), Headline(format), 60,
                kPaper, true);
        GameObject& creative = Child(overlay, "Creative", {0.5f, 0.5f}, {0, 40}, {560, 560});
        Fill(creative, accent, 0.08f, false);
        Caption(Child(creative, "Pitch", {0.5f, 0.5f}, {0, 0}, {520, 70}), "A sample advertisement",
                40, kInk, true);
        countdown =
            Caption(Child(overlay, "Countdown", {0.5f, 0}, {0, 220}, {640, 60}), "", 40, kPaper);
        GameObject& close = Child(overlay, "Close", {1, 1}, {-100, -60}, {160, 70});
        Fill(close, {1, 1, 1, 0.15f}, 0.5f, true);
        close.AddComponent<Button>();
        Caption(Child(close, "Label", {0.5f, 0.5f}, {0, 0}, {160, 70}), "Close", 32, kPaper, true);
    } else {
        const bool bottom = placement.position == AdPlacement::Position::BottomCenter;
        rect.SetAnchors(bottom ? Vec2{0.5f, 0} : Vec2{0.5f, 0.5f});
        // The pivot follows the anchor, so a bottom placement is measured from its lower edge:
        // offset y 20 and height 100 cover 20 to 120 above the parent's bottom. A centred one is
        // measured from its middle.
        rect.pivot = bottom ? Vec2{0.5f, 0} : Vec2{0.5f, 0.5f};
        rect.anchoredPosition = placement.offset;
        rect.sizeDelta = placement.size;
        Fill(overlay, format == AdFormat::Banner ? kPaper : accent,
             format == AdFormat::Banner ? 0.2f : 0.06f, true);
        overlay.AddComponent<Button>();
        // Banner text scales with the height: 100 gives a box 60 high and a font size of 42.
        const float h = placement.size.y;
        if (format == AdFormat::Banner) {
            Caption(
                Child(overlay, "Pitch", {0.5f, 0.5f}, {0, 0}, {placement.size.x - 20, h * 0.6f}),
                "Ad  ·  a sample banner", h * 0.42f, kInk);
        } else {
            Caption(Child(overlay, "Badge", {0, 1}, {110, -40}, {180, 40}), "Sponsored", 26, kInk,
                    true);
            Caption(Child(overlay, "Headline", {0.5f, 0.5f}, {0, 40}, {placement.size.x - 40, 64}),
                    Headline(format), 52, kInk, true);
            GameObject& install = Child(overlay, "Install", {0.5f, 0}, {0, 70}, {260, 80});
            // Only looks like a button: it takes no taps, so the whole overlay acts as one tap
            // target.
            Fill(install, kInk, 0.5f, false);
            Caption(Child(install, "Label", {0.5f, 0.5f}, {0, 0}, {260, 80}), "Install", 36, kPaper,
                    true);
        }
    }
    // Starts hidden; from here on the unit decides when it is visible.
    overlay.SetActive(false);
    return overlay;
}

}  // namespace brickyard
