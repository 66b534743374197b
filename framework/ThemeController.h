#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ThemePreset.h"
#include "platform/Event.h"

namespace brickyard {

// Knows the shown game's themes and the current theme, and announces every change;
// everything the theme colours listens to ThemeChanged. One process-wide instance, which
// reloads the collection whenever the progress's current game changes.
class ThemeController {
    struct Key {
        explicit Key() = default;
    };

public:
    // Raised whenever the current theme is set or reloaded.
    Event<const ThemePreset&> ThemeChanged;
    // Raised after a theme purchase has been recorded.
    Event<const ThemePreset&> ThemePurchased;

    // Only Instance() can make one: the key is private.
    explicit ThemeController(Key);
    ~ThemeController();
    ThemeController(const ThemeController&) = delete;
    ThemeController& operator=(const ThemeController&) = delete;

    // Created on first access: loads the current game's collection, then follows the
    // progress.
    static ThemeController& Instance();

    // Loads "Themes/ThemesCollection" + the current game identifier and picks the theme
    // named by the game's saved themeId, or the first one; raises ThemeChanged. Without a
    // loadable collection the current theme is ThemePreset::Fallback().
    void LoadThemeCollection();

    const ThemePreset& CurrentTheme() const { return currentTheme; }
    // Shows a theme (a preview, say) and raises ThemeChanged; nothing is saved.
    void SetCurrentTheme(const ThemePreset& theme);
    // Keeps the current theme as the current game's choice (stores the game's record and
    // the progress, and raises ProgressUpdate).
    void SaveCurrentTheme();

    std::vector<ThemePreset> GetThemes() const { return themes; }
    const std::string& CurrentGameId() const { return currentGameId; }

    bool IsThemePurchased(const ThemePreset& theme) const;
    // Records one purchase of the theme (stored), then raises ThemePurchased.
    void OnThemePurchased(const ThemePreset& theme);

private:
    friend class ProcessState;
    static std::unique_ptr<ThemeController>& Slot();
    void OnProgressUpdate();

    std::vector<ThemePreset> themes;
    ThemePreset currentTheme = ThemePreset::Fallback();
    std::string currentGameId;
    Subscription progressSubscription = 0;
};

}  // namespace brickyard
