#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/PointerHandlers.h"
#include "platform/RectTransform.h"
#include "support/SceneFixture.h"

namespace brickyard::test {

// Writes every pointer notification it gets into a shared journal as "<object>.<Kind>".
// Each kind can be switched off, so a test can build objects that handle only some.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    explicit PointerProbe(std::vector<std::string>& journal) : journal_(journal) {}

    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* kind) { journal_.push_back(name() + "." + kind); }
    std::vector<std::string>& journal_;
};

// Only taps: a click handler with no press or drag handling of its own.
class ClickProbe : public Component, public IPointerClickHandler {
public:
    explicit ClickProbe(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerClick(PointerEventData&) override { journal_.push_back(name() + ".Click"); }

private:
    std::vector<std::string>& journal_;
};

// Only drags.
class DragProbe : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    explicit DragProbe(std::vector<std::string>& journal) : journal_(journal) {}
    void OnBeginDrag(PointerEventData&) override { journal_.push_back(name() + ".BeginDrag"); }
    void OnDrag(PointerEventData&) override { journal_.push_back(name() + ".Drag"); }
    void OnEndDrag(PointerEventData&) override { journal_.push_back(name() + ".EndDrag"); }

private:
    std::vector<std::string>& journal_;
};

// A scene of screen layers and boxes, with an event system dispatching at once.
class UiFixture : public SceneFixture {
protected:
    UiFixture() : events(*scene) { events.Install(); }

    // A root screen layer that takes taps unless told otherwise.
    GameObject& Layer(const std::string& name, int sortingOrder = 0, bool raycaster = true) {
        auto& object = Make(name);
        auto& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        if (raycaster) object.AddComponent<GraphicRaycaster>();
        return object;
    }

    // A box with its lower-left corner at (x, y) of its parent's lower-left corner.
    GameObject& Box(const std::string& name, GameObject& parent, float x, float y, float w,
                    float h) {
        auto& object = Make(name, &parent);
        auto& rect = object.transform();
        rect.SetAnchors({0, 0});
        rect.pivot = {0, 0};
        rect.sizeDelta = {w, h};
        rect.anchoredPosition = {x, y};
        return object;
    }

    Image& ImageBox(const std::string& name, GameObject& parent, float x, float y, float w,
                    float h) {
        return Box(name, parent, x, y, w, h).AddComponent<Image>();
    }

    // The name of the object a tap at this point hits, or "" for none.
    std::string HitAt(float x, float y) {
        const RaycastResult hit = events.Raycast({x, y});
        return hit.isValid() ? hit.gameObject->name() : "";
    }

    void Down(Vec2 p) { events.DispatchNow(PointerInput{PointerInput::Phase::Down, p}); }
    void MoveTo(Vec2 p) { events.DispatchNow(PointerInput{PointerInput::Phase::Move, p}); }
    void Up(Vec2 p) { events.DispatchNow(PointerInput{PointerInput::Phase::Up, p}); }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // Press, `steps` moves along the way, release.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
        Up(to);
    }

    std::vector<std::string> journal;
    EventSystem events;
};

}  // namespace brickyard::test
