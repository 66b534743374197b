#pragma once

#include <string>

#include "platform/Animator.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"

namespace brickyard {

// The picture of one ring slot of a rings cell; its animator grows a new colour in
// ("SetColor") and fades a cleared ring out ("Fade"), its mark with it.
class Ring : public Component {
public:
    static constexpr const char* kFadeTrigger = "Fade";
    static constexpr const char* kColorTrigger = "SetColor";

    // Taken from the ring's own object on creation.
    Ref<Image> image;
    Ref<Animator> animator;
    // Authored: a disc on the ring's outline with a picture on it, so that a theme can
    // tell the colours apart by more than colour. Hidden unless a picture is set.
    Ref<Image> markBase;
    Ref<Image> markPicture;

    void SetColor(Color color);
    // Shows `picture` in `ink` on a disc of `base`; an empty picture hides the mark.
    void SetMark(const std::string& picture, Color base, Color ink);
    void Fade();
    // Fully transparent at once, the mark hidden.
    void Clear();

protected:
    void Awake() override;

private:
    void Trigger(const char* name);
};

}  // namespace brickyard
