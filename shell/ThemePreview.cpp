/*
 * Draws one theme onto a tile and passes on taps. SetTheme() stores a copy and UpdateTheme()
 * repaints from it, so the controller's events, Start() and OnEnable() can redraw without handing
 * a theme over.
 */
#include "shell/ThemePreview.h"

#include <algorithm>
#include <string>

#include "framework/ThemeController.h"
#include "framework/UserProgress.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace brickyard {

void ThemePreview::Awake() {
    if (Button* b = button.Get()) b->onClick.Subscribe([this] { Click.Raise(*this); }, *this);
    ThemeController& themes = ThemeController::Instance();
    themes.ThemeChanged.Subscribe([this](const ThemePreset&) { UpdateTheme(); }, *this);
    themes.ThemePurchased.Subscribe([this](const ThemePreset&) { UpdateTheme(); }, *this);
}

void ThemePreview::SetTheme(const ThemePreset& theme) {
    theme_ = theme;
    UpdateTheme();
}

void ThemePreview::UpdateTheme() {
    // Start(), OnEnable() and the controller's events can come before the first SetTheme().
    if (!theme_) return;
    const ThemePreset& theme = *theme_;
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        if (Image* image = bricks[i].Get())
            image->color = theme.ButtonColor(static_cast<std::int32_t>(i));
    }
    for (const Ref<Image>& image : background) {
        if (Image* i = image.Get()) i->color = theme.fieldColor;
    }
    const ThemeController& themes = ThemeController::Instance();
    const bool available = theme.IsFree() || themes.IsThemePurchased(theme);
    if (Text* text = price.Get()) {
        text->color = theme.text;
        // With a price of 5 and a progress of 2 the tile shows 3; progress beyond the price gives
        // 0, not a negative number, and an available theme shows no text.
        const std::int32_t left =
            theme.price.value - UserProgress::Current().GetItemPurchaseProgress(theme.name);
        text->text = available ? std::string() : std::to_string(std::max(left, 0));
    }
    if (Image* icon = ads.Get()) {
        icon->color = theme.text;
        icon->gameObject().SetActive(!available && theme.price.type == PriceType::Ads);
    }
    // Themes are matched by name, the same key as the purchase progress.
    const bool current = themes.CurrentTheme().name == theme.name;
    for (const Ref<GameObject>& mark : checkMarks) {
        if (GameObject* m = mark.Get()) m->SetActive(current);
    }
}

}  // namespace brickyard
