#pragma once

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Vec2.h"

namespace brickyard {

// The graphic's object a pointer is over, and where (in world units).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vec2 worldPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// One pointer's state, handed to every notification of a press. Positions are screen
// points as the front end delivers them; convert them with
// RectTransform::ScreenPointToLocalPoint (the main camera).
struct PointerEventData {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous notification
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // the object that took the press (or will take the click)
    Ref<GameObject> rawPointerPress;  // the object that was hit by the press
    Ref<GameObject> pointerDrag;      // the object that takes drag notifications
    bool eligibleForClick = false;
    bool dragging = false;
};

// A component receives a kind of notification by implementing its interface. Each
// notification goes to the nearest object up the hierarchy from the hit object whose
// enabled components handle that kind (see EventSystem).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace brickyard
