#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoardFocus.h"
#include "platform/Component.h"
#include "platform/InputEvent.h"
#include "platform/Json.h"
#include "platform/Ref.h"
#include "platform/Vec2.h"

namespace brickyard {

template <class T>
class BaseGameController;
class GameObject;
class Image;
class Scene;
class Selectable;

// Plays the shown game with the keyboard alone. The focus (see BoardFocus) stands on a
// cell, a waiting piece, a booster or a control; Enter or Space makes there the gesture a
// finger would make (a tap on the cell, a piece picked up, carried over the board and let
// go, a tap on the control), so each game's controller turns it into the same model move
// as a pointer's. Keys act as the input stage dispatches them, in their place among the
// pointer events. The focus is drawn as a ring once a key has moved or used it; a tap
// hides it.
class KeyboardPlay : public Component {
public:
    static constexpr const char* kName = "KeyboardFocus";

    // This component on top of the canvas, with the focus ring (hidden until a key is used).
    static void Build(Scene& scene, GameObject& canvas);
    // The driver's report of the focus, or null while it is hidden: a cell {"x", "y"}, a
    // piece {"slot"}, a booster {"booster"} or a control {"control": path}; a piece being
    // carried adds "carrying" (its slot).
    static Json Report(Scene& scene);

    const BoardFocus& focus() const { return focus_; }

protected:
    void Start() override;
    void Update() override;

private:
    // What the shown screen offers the keyboard now.
    struct Offer;
    // A piece held by the keyboard's finger, brought over the focused cell.
    struct Carry {
        std::string path;
        std::int32_t slot = 0;
        Vec2 start;
        Vec2 finger;
        // Let go once it stands over the cell (a game with one piece places it at once).
        bool release = false;
        int frames = 0;
        int still = 0;
    };

    Offer Look() const;
    void OnKey(const KeyInput& key);
    // False when the game takes the key itself (the arrows of a steered brick).
    bool Handle(KeyCode key, bool repeat, const Offer& offer);
    void Activate(const Offer& offer);
    void ActivateBoard(const Offer& offer);
    void Escape(const Offer& offer);
    void Flip(const char* button);
    void Booster(std::int32_t index, const Offer& offer);
    void Pick(const Offer& offer, std::int32_t slot, bool release);
    void Drop();
    void LetGoOverTheFocus();
    void PutBack();
    void Follow();
    void TapCell(Coords cell);
    void TapAt(Vec2 screen);
    void Dispatch(PointerInput::Phase phase, Vec2 screen);
    void Click(Selectable& control);
    void ShowRing();
    // The focused thing's world rectangle (min, max), if it is on screen.
    std::optional<std::array<Vec2, 2>> FocusRect(const Offer& offer) const;

    BoardFocus focus_;
    std::optional<Carry> carry_;
    Ref<GameObject> ring_;
    std::vector<Ref<Image>> outer_;
    std::vector<Ref<Image>> inner_;
    // Set while this dispatches its own pointer events, which are no player's tap.
    bool dispatching_ = false;
};

}  // namespace brickyard
