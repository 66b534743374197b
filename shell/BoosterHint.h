#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;
class Text;

// The line that says what to tap while a booster is armed, and for a moment why a
// booster with nothing to act on was not armed. It sits on an object that stays active,
// as the line itself comes and goes.
class BoosterHint : public Component {
public:
    // The line on screen ("Canvas/BoosterHint") and its text.
    Ref<GameObject> line;
    Ref<Text> text;

    // Real time: a booster's wait stops game time.
    static constexpr double kFlashSeconds = 2.0;

    // Shown until Hide.
    void Show(const std::string& hint);
    // Shown for kFlashSeconds.
    void Flash(const std::string& hint);
    void Hide();
    // The text shown, or empty when the line is hidden.
    std::string Shown() const;

protected:
    void Update() override;

private:
    void Put(const std::string& hint);

    // Negative while the line stays until Hide.
    double hideAt_ = -1.0;
};

}  // namespace brickyard
