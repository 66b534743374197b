/*
 * Writes the coin total as plain digits into the Text on its own object, at start and again after
 * each progress update.
 */
#include "shell/CoinsCounter.h"

#include <string>

#include "framework/UserProgress.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace brickyard {

void CoinsCounter::Start() {
    label = gameObject().GetComponent<Text>();
    Show();
    UserProgress::Current().ProgressUpdate.Subscribe([this] { Show(); }, *this);
}

void CoinsCounter::Show() {
    if (Text* text = label.Get()) text->text = std::to_string(UserProgress::Current().Coins());
}

}  // namespace brickyard
