#include "app/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/GameCatalog.h"
#include "app/StateReport.h"
#include "framework/BaseGameController.h"
#include "framework/FocusRingColors.h"
#include "framework/InputController.h"
#include "framework/StandaloneInputController.h"
#include "framework/ThemeController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Selectable.h"
#include "platform/Toggle.h"
#include "shell/BoosterButton.h"
#include "shell/GameSelector.h"
#include "shell/Panel.h"

namespace brickyard {
namespace {

// Above every layer of the screen, the booster blocker and the panels included.
constexpr int kRingSortingOrder = 10000;
// The width of each band of the ring, in screen units.
constexpr float kBand = 4.0f;
// How near (screen units) a carried piece must come to the cell to stand over it.
constexpr float kNear = 0.5f;
// A carried piece that never settles is let go after this many frames.
constexpr int kMaxCarryFrames = 90;

// The modal screens whose controls take the keyboard, topmost first: the loading cover and
// a full-screen advertisement over everything, the connection notice, the panels and the
// game's offer. A screen that covers everything takes the keys as it takes the taps, even
// with no control in reach yet (an advertisement before it may be closed).
struct Modal {
    const char* path;
    bool covers;
};
const Modal kModal[] = {{"AdsManager/Loading", true},     {"AdNetwork/Interstitial", true},
                        {"AdNetwork/Rewarded", true},     {"AdNetwork/AppOpen", true},
                        {"Connection/Panel", true},       {"Canvas/ResetProgress/Content", false},
                        {"Canvas/Help/Content", false},   {"Canvas/Options/Content", false},
                        {"Canvas/Themes/Content", false}, {"Canvas/BoostersPanel/Content", false},
                        {"Canvas/GameOver", false},       {"Canvas/Locked", false}};
// The controls around the board.
const char* const kScreen[] = {"Canvas/Header", "Canvas/ThemesToggle", "Canvas/OptionsToggle",
                               "Canvas/Navigation"};

bool Shown(const GameObject* object) {
    return object && object->activeInHierarchy();
}

std::vector<Selectable*> Controls(const GameObject& root) {
    std::vector<Selectable*> found;
    for (Selectable* control : root.GetComponentsInChildren<Selectable>()) {
        if (control->IsInteractable()) found.push_back(control);
    }
    return found;
}

std::array<Vec2, 2> Bounds(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low, high};
}

Vec2 Centre(const GameObject& object) {
    const auto [low, high] = Bounds(object.rectTransform());
    return Camera::main().WorldToScreen((low + high) * 0.5f);
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

struct KeyboardPlay::Offer {
    BaseGameController<>* game = nullptr;
    // The game steers its brick with the arrows itself.
    bool steered = false;
    // The waiting pieces by slot; empty text for an empty slot.
    std::vector<std::string> pieces;
    std::vector<BoosterButton*> boosters;
    std::vector<Selectable*> screen;
    // The open modal screen and its controls.
    GameObject* modal = nullptr;
    std::vector<Selectable*> controls;

    bool Armed() const { return game && game->isBoosterSelected; }
    // Armed with a booster that waits for a target on the board (Undo takes the game).
    bool TargetArmed() const { return Armed() && game->boosterType != BoosterType::Undo; }
    BoardFocus::Extent Extent() const {
        BoardFocus::Extent extent;
        if (game) extent.board = game->bricksCount;
        extent.pieces = static_cast<std::int32_t>(pieces.size());
        extent.boosters = static_cast<std::int32_t>(boosters.size());
        extent.screen = static_cast<std::int32_t>(screen.size());
        extent.controls = static_cast<std::int32_t>(controls.size());
        return extent;
    }
};

void KeyboardPlay::Build(Scene& scene, GameObject& canvas) {
    GameObject& holder = scene.CreateGameObject(kName, &canvas);
    holder.rectTransform().Stretch();
    KeyboardPlay& play = holder.AddComponent<KeyboardPlay>();
    GameObject& ring = scene.CreateGameObject("Ring", &holder);
    RectTransform& rect = ring.rectTransform();
    rect.SetAnchors({0, 0});
    rect.pivot = {0, 0};
    Canvas& layer = ring.AddComponent<Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = kRingSortingOrder;
    play.ring_ = ring;
    // Each band: the anchors of one edge, the pivot that puts it outside (outer) or inside
    // (inner) the edge, and its size beyond the anchors.
    struct Band {
        Vec2 anchorMin, anchorMax, outerPivot, innerPivot, outerSize, innerSize;
    };
    const Band bands[] = {
        {{0, 1}, {1, 1}, {0.5f, 0}, {0.5f, 1}, {2 * kBand, kBand}, {0, kBand}},
        {{0, 0}, {1, 0}, {0.5f, 1}, {0.5f, 0}, {2 * kBand, kBand}, {0, kBand}},
        {{0, 0}, {0, 1}, {1, 0.5f}, {0, 0.5f}, {kBand, 0}, {kBand, -2 * kBand}},
        {{1, 0}, {1, 1}, {0, 0.5f}, {1, 0.5f}, {kBand, 0}, {kBand, -2 * kBand}},
    };
    const auto add = [&](const char* name, const Band& band, bool outer) -> Image& {
        GameObject& bar = scene.CreateGameObject(name, &ring);
        RectTransform& r = bar.rectTransform();
        r.anchorMin = band.anchorMin;
        r.anchorMax = band.anchorMax;
        r.pivot = outer ? band.outerPivot : band.innerPivot;
        r.sizeDelta = outer ? band.outerSize : band.innerSize;
        r.anchoredPosition = {0, 0};
        Image& image = bar.AddComponent<Image>();
        image.raycastTarget = false;
        return image;
    };
    for (const Band& band : bands) {
        play.outer_.emplace_back(add("Outer", band, true));
        play.inner_.emplace_back(add("Inner", band, false));
    }
    ring.SetActive(false);
}

Json KeyboardPlay::Report(Scene& scene) {
    const GameObject* ring = scene.Find(std::string("Canvas/") + kName);
    const KeyboardPlay* play = ring ? ring->GetComponent<KeyboardPlay>() : nullptr;
    if (!play || !play->focus_.visible()) return nullptr;
    const BoardFocus& focus = play->focus_;
    Json report = Json::object();
    switch (focus.region()) {
        case BoardFocus::Region::Board:
            report = {{"x", focus.cell().x}, {"y", focus.cell().y}};
            break;
        case BoardFocus::Region::Pieces:
            report = {{"slot", focus.index()}};
            break;
        case BoardFocus::Region::Boosters:
            report = {{"booster", focus.index()}};
            break;
        case BoardFocus::Region::Screen:
        case BoardFocus::Region::Controls: {
            const Offer offer = play->Look();
            const auto& list =
                focus.region() == BoardFocus::Region::Screen ? offer.screen : offer.controls;
            const auto index = static_cast<std::size_t>(focus.index());
            report = {{"control", index < list.size() ? list[index]->gameObject().Path() : ""}};
            break;
        }
    }
    if (play->carry_) report["carrying"] = play->carry_->slot;
    return report;
}

void KeyboardPlay::Start() {
    EventSystem* events = EventSystem::Current();
    if (!events) return;
    events->KeyDispatched.Subscribe([this](const KeyInput& key) { OnKey(key); }, *this);
    events->PointerDispatched.Subscribe(
        [this](const PointerInput& pointer) {
            // A player's own press hides the focus and takes over from the keyboard.
            if (dispatching_ || pointer.phase != PointerInput::Phase::Down) return;
            focus_.Hide();
            carry_.reset();
        },
        *this);
}

KeyboardPlay::Offer KeyboardPlay::Look() const {
    Offer offer;
    Scene& scene = gameObject().scene();
    for (const Modal& candidate : kModal) {
        GameObject* modal = scene.Find(candidate.path);
        if (!Shown(modal)) continue;
        offer.controls = Controls(*modal);
        if (offer.controls.empty() && !candidate.covers) continue;
        offer.modal = modal;
        break;
    }
    for (const char* path : kScreen) {
        const GameObject* part = scene.Find(path);
        if (!Shown(part)) continue;
        const auto controls = Controls(*part);
        offer.screen.insert(offer.screen.end(), controls.begin(), controls.end());
    }
    offer.game = StateReport::ShownController(scene);
    if (!offer.game) return offer;
    offer.steered = offer.game->gameObject().GetComponentInChildren<StandaloneInputController>();
    if (const GameObject* selector = scene.Find("GameSelector")) {
        if (const auto* s = selector->GetComponent<GameSelector>()) {
            for (const auto& button : s->Boosters()) {
                if (Shown(button ? &button->gameObject() : nullptr))
                    offer.boosters.push_back(button.Get());
            }
        }
    }
    const GameEntry* entry = GameCatalog::Find(offer.game->gameObject().name());
    if (entry && entry->addState) {
        Json state = Json::object();
        entry->addState(*offer.game, state);
        for (const Json& figure : state.value("figures", Json::array())) {
            offer.pieces.push_back(figure.is_object() ? figure.value("path", "") : "");
        }
    }
    return offer;
}

void KeyboardPlay::OnKey(const KeyInput& key) {
    const Offer offer = Look();
    if (offer.modal && offer.controls.empty()) return;
    focus_.SetExtent(offer.Extent());
    if (Handle(key.key, key.repeat, offer)) focus_.Show();
}

bool KeyboardPlay::Handle(KeyCode key, bool repeat, const Offer& offer) {
    const bool arrow =
        key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Up || key == KeyCode::Down;
    // A held arrow moves on with the system's repeat; the other keys act once a press.
    if (repeat && !arrow) return false;
    if (offer.steered && !offer.TargetArmed()) {
        // A steered brick's game takes its arrows itself, whatever else is shown (an Undo
        // armed takes Down as its target); on the board Enter and Space drop it as Down does.
        if (key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Down) return false;
        const bool board = !offer.modal && focus_.region() == BoardFocus::Region::Board;
        if (board && (key == KeyCode::Enter || key == KeyCode::Space)) {
            InputController::OnDown();
            return false;
        }
    }
    switch (key) {
        case KeyCode::Left:
            focus_.Move({-1, 0});
            break;
        case KeyCode::Right:
            focus_.Move({1, 0});
            break;
        case KeyCode::Up:
            focus_.Move({0, 1});
            break;
        case KeyCode::Down:
            focus_.Move({0, -1});
            break;
        case KeyCode::Tab:
            if (!carry_) focus_.Tab();
            break;
        case KeyCode::Enter:
        case KeyCode::Space:
            Activate(offer);
            break;
        case KeyCode::Escape:
            Escape(offer);
            break;
        case KeyCode::R:
            // The one waiting piece turns as a tap on it turns it.
            if (!offer.modal && !carry_ && offer.pieces.size() == 1 && !offer.pieces[0].empty()) {
                if (const GameObject* piece = gameObject().scene().Find(offer.pieces[0]))
                    TapAt(Centre(*piece));
            }
            break;
        case KeyCode::PageUp:
        case KeyCode::PageDown:
            // The page arrows stay in reach under a game's offer only; a panel covers them.
            if (!offer.modal || offer.modal->name() == "Locked")
                Flip(key == KeyCode::PageUp ? "Canvas/Navigation/Previous"
                                            : "Canvas/Navigation/Next");
            break;
        default: {
            const int digit = static_cast<int>(key) - static_cast<int>(KeyCode::Digit1);
            if (!offer.modal && digit >= 0 && key <= KeyCode::Digit9) Booster(digit, offer);
            break;
        }
    }
    return true;
}

void KeyboardPlay::Activate(const Offer& offer) {
    const auto index = static_cast<std::size_t>(focus_.index());
    switch (focus_.region()) {
        case BoardFocus::Region::Controls:
            if (index < offer.controls.size()) Click(*offer.controls[index]);
            break;
        case BoardFocus::Region::Screen:
            if (index < offer.screen.size()) Click(*offer.screen[index]);
            break;
        case BoardFocus::Region::Boosters:
            Booster(focus_.index(), offer);
            break;
        case BoardFocus::Region::Pieces:
            if (index >= offer.pieces.size() || offer.pieces[index].empty()) break;
            if (offer.Armed()) {
                // The piece is the armed booster's target.
                if (const GameObject* piece = gameObject().scene().Find(offer.pieces[index]))
                    TapAt(Centre(*piece));
            } else {
                Pick(offer, focus_.index(), false);
            }
            break;
        case BoardFocus::Region::Board:
            ActivateBoard(offer);
            break;
    }
}

void KeyboardPlay::ActivateBoard(const Offer& offer) {
    if (!offer.game) return;
    if (carry_) return Drop();
    if (!offer.Armed() && offer.pieces.size() == 1 && !offer.pieces[0].empty())
        return Pick(offer, 0, true);
    TapCell(focus_.cell());
}

void KeyboardPlay::Escape(const Offer& offer) {
    if (carry_) return PutBack();
    if (offer.Armed()) {
        // As a tap on the dimmed screen around the board disarms it.
        if (const GameObject* blocker = gameObject().scene().Find("Canvas/BoostersBlocker")) {
            if (auto* button = blocker->GetComponent<Button>(); button && Shown(blocker))
                Click(*button);
        }
        return;
    }
    if (!offer.modal) return;
    // A panel's content is shown by the panel object above it.
    const RectTransform* above = offer.modal->rectTransform().parent();
    const GameObject* owner =
        offer.modal->name() == "Content" && above ? &above->gameObject() : offer.modal;
    if (const Panel* panel = owner->GetComponent<Panel>()) {
        for (const auto& hide : panel->hideButtons) {
            if (hide && hide->IsInteractable()) return Click(*hide);
        }
    }
    for (Selectable* control : offer.controls) {
        const std::string& name = control->gameObject().name();
        if (name == "Close" || name == "Cancel") return Click(*control);
    }
}

void KeyboardPlay::Flip(const char* path) {
    if (carry_) return;
    GameObject* button = gameObject().scene().Find(path);
    if (!Shown(button)) return;
    if (auto* control = button->GetComponent<Button>()) Click(*control);
}

void KeyboardPlay::Booster(std::int32_t index, const Offer& offer) {
    if (carry_ || index < 0 || static_cast<std::size_t>(index) >= offer.boosters.size()) return;
    focus_.FocusBooster(index);
    BoosterButton& booster = *offer.boosters[static_cast<std::size_t>(index)];
    if (booster.button) Click(*booster.button);
    // An armed booster waits for its target: the focus goes to the board to pick it.
    if (offer.Armed()) focus_.FocusBoard();
}

void KeyboardPlay::Pick(const Offer& offer, std::int32_t slot, bool release) {
    const std::string& path = offer.pieces[static_cast<std::size_t>(slot)];
    Vec2 start;
    try {
        start = StateReport::FirstBrickPoint(gameObject().scene(), path);
    } catch (const std::exception&) {
        return;  // nothing there to pick up
    }
    Dispatch(PointerInput::Phase::Down, start);
    carry_ = Carry{path, slot, start, start, false};
    focus_.FocusBoard();
    if (release) LetGoOverTheFocus();
}

void KeyboardPlay::Drop() { LetGoOverTheFocus(); }

void KeyboardPlay::LetGoOverTheFocus() {
    // The carried piece follows the finger over a few frames: it is let go once it stands
    // over the focused cell, not where it happens to be when the key is pressed. Until the
    // frame whose input stage lets it go the screen is busy.
    if (!carry_ || carry_->release) return;
    carry_->release = true;
    carry_->frames = 0;
    StartCoroutine([](KeyboardPlay& self) -> Routine {
        co_await WaitWhile{[&self] { return self.carry_.has_value(); }};
        co_await NextFrame{};
    }(*this));
}

void KeyboardPlay::PutBack() {
    const Carry carry = *carry_;
    carry_.reset();
    // Let go where it was picked up, off the board: it goes back to its slot.
    Dispatch(PointerInput::Phase::Move, carry.start);
    Dispatch(PointerInput::Phase::Up, carry.start);
}

void KeyboardPlay::Follow() {
    Carry& carry = *carry_;
    Scene& scene = gameObject().scene();
    EventSystem* events = EventSystem::Current();
    Vec2 target, piece;
    try {
        target = StateReport::CellCentre(scene, focus_.cell());
        piece = StateReport::FirstBrickPoint(scene, carry.path);
    } catch (const std::exception&) {
        carry_.reset();  // the piece or the board has gone (a flip, a restart)
        return;
    }
    ++carry.frames;
    const Vec2 off = target - piece;
    // Every other frame, as a carried piece takes a frame to follow the finger.
    if (Length(off) > kNear && carry.frames % 2 == 1) {
        carry.finger += off;
        carry.finger = {std::clamp(carry.finger.x, 0.0f, RectTransform::kScreenWidth),
                        std::clamp(carry.finger.y, 0.0f, RectTransform::kScreenHeight)};
        carry.still = 0;
        if (events) events->Feed(PointerInput{PointerInput::Phase::Move, carry.finger});
    } else if (Length(off) <= kNear) {
        ++carry.still;
    }
    if (carry.release && (carry.still >= 2 || carry.frames >= kMaxCarryFrames)) {
        if (events) events->Feed(PointerInput{PointerInput::Phase::Up, carry.finger});
        carry_.reset();
    }
}

void KeyboardPlay::TapCell(Coords cell) {
    try {
        TapAt(StateReport::CellCentre(gameObject().scene(), cell));
    } catch (const std::exception&) {
        // No board, or no such cell on it: nothing to tap.
    }
}

void KeyboardPlay::TapAt(Vec2 screen) {
    Dispatch(PointerInput::Phase::Down, screen);
    Dispatch(PointerInput::Phase::Up, screen);
}

void KeyboardPlay::Dispatch(PointerInput::Phase phase, Vec2 screen) {
    EventSystem* events = EventSystem::Current();
    if (!events) return;
    dispatching_ = true;
    events->DispatchNow(PointerInput{phase, screen});
    dispatching_ = false;
}

void KeyboardPlay::Click(Selectable& control) {
    if (!control.IsInteractable()) return;
    PointerEventData data;
    data.position = Centre(control.gameObject());
    data.pressPosition = data.position;
    if (auto* button = dynamic_cast<Button*>(&control)) {
        button->OnPointerClick(data);
    } else if (auto* toggle = dynamic_cast<Toggle*>(&control)) {
        toggle->OnPointerClick(data);
    }
}

void KeyboardPlay::Update() {
    if (carry_) Follow();
    ShowRing();
}

void KeyboardPlay::ShowRing() {
    GameObject* ring = ring_.Get();
    if (!ring) return;
    std::optional<std::array<Vec2, 2>> rect;
    if (focus_.visible()) {
        const Offer offer = Look();
        focus_.SetExtent(offer.Extent());
        rect = FocusRect(offer);
    }
    if (!rect) {
        if (ring->activeSelf()) ring->SetActive(false);
        return;
    }
    if (!ring->activeSelf()) ring->SetActive(true);
    RectTransform& r = ring->rectTransform();
    r.SetPosition((*rect)[0]);
    r.sizeDelta = (*rect)[1] - (*rect)[0];
    const FocusRingColors colors = FocusRingColors::For(ThemeController::Instance().CurrentTheme());
    for (const auto& band : outer_) {
        if (Image* image = band.Get()) image->color = colors.outer;
    }
    for (const auto& band : inner_) {
        if (Image* image = band.Get()) image->color = colors.inner;
    }
}

std::optional<std::array<Vec2, 2>> KeyboardPlay::FocusRect(const Offer& offer) const {
    const auto index = static_cast<std::size_t>(focus_.index());
    const auto of = [](const GameObject* object) -> std::optional<std::array<Vec2, 2>> {
        if (!Shown(object)) return std::nullopt;
        return Bounds(object->rectTransform());
    };
    Scene& scene = gameObject().scene();
    switch (focus_.region()) {
        case BoardFocus::Region::Controls:
            return index < offer.controls.size() ? of(&offer.controls[index]->gameObject())
                                                 : std::nullopt;
        case BoardFocus::Region::Screen:
            return index < offer.screen.size() ? of(&offer.screen[index]->gameObject())
                                               : std::nullopt;
        case BoardFocus::Region::Boosters:
            return index < offer.boosters.size() ? of(&offer.boosters[index]->gameObject())
                                                 : std::nullopt;
        case BoardFocus::Region::Pieces: {
            if (index >= offer.pieces.size() || offer.pieces[index].empty()) return std::nullopt;
            const GameObject* piece = scene.Find(offer.pieces[index]);
            if (!Shown(piece)) return std::nullopt;
            // A piece's own rectangle may be a point: ring what it draws.
            std::array<Vec2, 2> box = Bounds(piece->rectTransform());
            for (const Image* image : piece->GetComponentsInChildren<Image>()) {
                const auto [low, high] = Bounds(image->gameObject().rectTransform());
                box = {Vec2{std::min(box[0].x, low.x), std::min(box[0].y, low.y)},
                       Vec2{std::max(box[1].x, high.x), std::max(box[1].y, high.y)}};
            }
            return box;
        }
        case BoardFocus::Region::Board:
            break;
    }
    if (!offer.game) return std::nullopt;
    try {
        const Camera& camera = Camera::main();
        const Vec2 centre = camera.ScreenToWorld(StateReport::CellCentre(scene, focus_.cell()));
        const Vec2 half = offer.game->GetWorldBrickSize() * 0.5f;
        return std::array<Vec2, 2>{centre - half, centre + half};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace brickyard
