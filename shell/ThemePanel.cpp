/*
 * Runs the theme chooser as a trial: a tap makes a theme current at once, locked or not, and the
 * buttons then offer either play or purchase. Start() builds a fixed pool of hidden tiles, Show()
 * fills it from the shown game's themes, and lastAvailableTheme_ follows the usable choices and
 * purchases. Hide() puts that theme back and saves it, so a locked theme that was merely tried is
 * dropped.
 */
#include "shell/ThemePanel.h"

#include "framework/ThemeController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "shell/MonetizeButton.h"
#include "shell/ThemePreview.h"

namespace brickyard {
namespace {

constexpr int kColumns = 4;
constexpr float kCellWidth = 150.0f;
constexpr float kCellHeight = 210.0f;

}  // namespace

void ThemePanel::Start() {
    const Template* prefab =
        themePreviewPrefab.empty() ? nullptr : Resources::LoadTemplate(themePreviewPrefab);
    if (prefab && themePreviewParent) {
        for (int i = 0; i < maxPresetsCount; ++i) {
            ThemePreview& preview = Instantiate<ThemePreview>(*prefab, themePreviewParent.Get());
            preview.gameObject().SetName(std::to_string(i));
            // Two rows of four, centred.
            RectTransform& rect = preview.transform();
            rect.SetAnchors({0.5f, 0.5f});
            // Tile 0 sits at (-1.5 * 150, 0.5 * 210) = (-225, 105) and tile 5 at (-75, -105). Two
            // rows hold eight tiles, the default maxPresetsCount.
            rect.anchoredPosition = {
                (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kCellWidth,
                (i < kColumns ? 0.5f : -0.5f) * kCellHeight};
            preview.Click.Subscribe([this](ThemePreview& p) { OnThemeClick(p); }, *this);
            preview.gameObject().SetActive(false);
            previews_.emplace_back(preview);
        }
    }
    if (MonetizeButton* monetize = monetizeButton.Get())
        monetize->PurchaseComplete.Subscribe([this] { OnPurchaseComplete(); }, *this);
}

bool ThemePanel::IsAvailable(const ThemePreset& theme) const {
    return theme.IsFree() || ThemeController::Instance().IsThemePurchased(theme);
}

void ThemePanel::Show() {
    // Falls back to a theme of the shown game, never to one another game left behind.
    ThemeController& themes = ThemeController::Instance();
    const std::vector<ThemePreset> all = themes.GetThemes();
    lastAvailableTheme_.reset();
    // The first theme stands in when the current one is locked; if there are no themes either, the
    // fallback stays empty and Hide() keeps nothing.
    if (IsAvailable(themes.CurrentTheme())) {
        lastAvailableTheme_ = themes.CurrentTheme();
    } else if (!all.empty()) {
        lastAvailableTheme_ = all.front();
    }
    shown_ = true;
    UpdatePresets();
    if (GameObject* shown = content.Get()) shown->SetActive(true);
}

void ThemePanel::UpdatePresets() {
    const std::vector<ThemePreset> themes = ThemeController::Instance().GetThemes();
    if (themes.size() > previews_.size())
        Log::Info("ThemePanel: " + std::to_string(themes.size()) + " themes, only the first " +
                  std::to_string(previews_.size()) + " are shown");
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        ThemePreview* preview = previews_[i].Get();
        if (!preview) continue;
        // A tile past the end keeps its old theme but is hidden: with 3 themes and 8 tiles, tiles
        // 3 to 7 go inactive.
        if (i < themes.size()) preview->SetTheme(themes[i]);
        preview->gameObject().SetActive(i < themes.size());
    }
    UpdateButtons();
}

void ThemePanel::UpdateButtons() {
    if (GameObject* play = playButton.Get()) play->SetActive(false);
    MonetizeButton* monetize = monetizeButton.Get();
    if (monetize) monetize->gameObject().SetActive(false);
    const ThemePreset theme = ThemeController::Instance().CurrentTheme();
    if (!IsAvailable(theme) && monetize) {
        // Shown first: a price already covered completes inside SetPrice, which then
        // shows the play button in its place.
        monetize->gameObject().SetActive(true);
        monetize->SetPrice(theme.name, theme.price);
        // Leaves the buttons alone: the purchase may have completed inside SetPrice, and the
        // nested call has then already set them.
        return;
    }
    lastAvailableTheme_ = theme;
    if (GameObject* play = playButton.Get()) play->SetActive(true);
}

void ThemePanel::OnThemeClick(ThemePreview& preview) {
    if (!preview.Theme()) return;
    ThemeController::Instance().SetCurrentTheme(*preview.Theme());
    UpdateButtons();
}

void ThemePanel::OnPurchaseComplete() {
    ThemeController& themes = ThemeController::Instance();
    const ThemePreset theme = themes.CurrentTheme();
    themes.OnThemePurchased(theme);
    lastAvailableTheme_ = theme;
    themes.SaveCurrentTheme();
    // Comes after the purchase is reported, as IsAvailable() asks the controller again.
    UpdateButtons();
}

void ThemePanel::Hide() {
    if (GameObject* shown = content.Get()) shown->SetActive(false);
    for (const Ref<ThemePreview>& preview : previews_) {
        if (ThemePreview* p = preview.Get()) p->gameObject().SetActive(false);
    }
    // Hiding a panel that was not shown must not overwrite the current theme, so the restore below
    // runs at most once per Show().
    if (!shown_) return;
    shown_ = false;
    // Without a collection there is nothing to choose or keep.
    if (ThemeController::Instance().GetThemes().empty() || !lastAvailableTheme_) return;
    ThemeController& themes = ThemeController::Instance();
    // After a tap on a free theme A and then on a locked B, this returns to A.
    themes.SetCurrentTheme(*lastAvailableTheme_);
    themes.SaveCurrentTheme();
}

}  // namespace brickyard
