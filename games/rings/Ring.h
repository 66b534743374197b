#pragma once

#include "platform/Animator.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"

namespace brickyard {

// The picture of one ring slot of a rings cell; its animator grows a new colour in
// ("SetColor") and fades a cleared ring out ("Fade").
class Ring : public Component {
public:
    static constexpr const char* kFadeTrigger = "Fade";
    static constexpr const char* kColorTrigger = "SetColor";

    // Taken from the ring's own object on creation.
    Ref<Image> image;
    Ref<Animator> animator;

    void SetColor(Color color);
    void Fade();
    // Fully transparent at once.
    void Clear();

protected:
    void Awake() override;

private:
    void Trigger(const char* name);
};

}  // namespace brickyard
