#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/ThemePreset.h"
#include "shell/Panel.h"

namespace brickyard {

class MonetizeButton;
class ThemePreview;

// Previews every theme of the shown game live, sells a locked one, and on closing falls
// back to the last theme the player may use, which it keeps as the game's choice.
class ThemePanel : public Panel {
public:
    std::string themePreviewPrefab;
    Ref<GameObject> themePreviewParent;
    Ref<GameObject> playButton;
    Ref<MonetizeButton> monetizeButton;
    std::int32_t maxPresetsCount = 8;

    void Show() override;
    void Hide() override;
    void UpdatePresets();
    void UpdateButtons();
    void OnThemeClick(ThemePreview& preview);
    void OnPurchaseComplete();

    const std::vector<Ref<ThemePreview>>& Previews() const { return previews_; }
    const std::optional<ThemePreset>& LastAvailableTheme() const { return lastAvailableTheme_; }

protected:
    void Start() override;

private:
    bool IsAvailable(const ThemePreset& theme) const;

    std::vector<Ref<ThemePreview>> previews_;
    std::optional<ThemePreset> lastAvailableTheme_;
    bool shown_ = false;
};

}  // namespace brickyard
