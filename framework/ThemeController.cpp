/*
 * Holds the current theme and pushes each change of it to listeners. The first Instance call loads
 * the themes and then subscribes to progress updates; after that a change of game triggers a
 * reload. Previews go through SetCurrentTheme and stay in memory until SaveCurrentTheme stores the
 * name.
 */
#include "framework/ThemeController.h"

#include <algorithm>

#include "framework/ProcessState.h"
#include "framework/ThemesCollection.h"
#include "framework/UserProgress.h"

namespace brickyard {

std::unique_ptr<ThemeController>& ThemeController::Slot() {
    return ProcessState::Current().themes_;
}

ThemeController& ThemeController::Instance() {
    auto& instance = Slot();
    if (!instance) {
        instance = std::make_unique<ThemeController>(Key{});
        // Loaded once the instance is in place, so that a listener that asks for it
        // while the first ThemeChanged is raised finds this one.
        instance->LoadThemeCollection();
        // The listener holds a raw pointer, which stays valid because the destructor unsubscribes.
        instance->progressSubscription = UserProgress::Current().ProgressUpdate.Subscribe(
            [self = instance.get()] { self->OnProgressUpdate(); });
    }
    return *instance;
}

ThemeController::ThemeController(Key) {}

ThemeController::~ThemeController() {
    // Checked first so that teardown does not ask for a progress that is already gone.
    if (UserProgress::HasCurrent())
        UserProgress::Current().ProgressUpdate.Unsubscribe(progressSubscription);
}

void ThemeController::LoadThemeCollection() {
    auto& progress = UserProgress::Current();
    currentGameId = progress.CurrentGameId();
    themes = ThemesCollection::Load(currentGameId).themes;
    const std::string saved = progress.CurrentThemeId();
    const auto chosen = std::find_if(themes.begin(), themes.end(),
                                     [&](const ThemePreset& theme) { return theme.name == saved; });
    if (chosen != themes.end()) {
        // A copy, so the current theme does not depend on the list, which the next load replaces.
        currentTheme = *chosen;
    } else {
        currentTheme = themes.empty() ? ThemePreset::Fallback() : themes.front();
    }
    ThemeChanged.Raise(currentTheme);
}

void ThemeController::OnProgressUpdate() {
    // Progress updates also arrive for other reasons, such as the one SaveCurrentTheme causes;
    // reloading on those would drop a previewed theme for the saved one.
    if (UserProgress::Current().CurrentGameId() != currentGameId) LoadThemeCollection();
}

void ThemeController::SetCurrentTheme(const ThemePreset& theme) {
    currentTheme = theme;
    ThemeChanged.Raise(currentTheme);
}

void ThemeController::SaveCurrentTheme() {
    UserProgress::Current().SetCurrentThemeId(currentTheme.name);
}

bool ThemeController::IsThemePurchased(const ThemePreset& theme) const {
    return UserProgress::Current().IsItemPurchased(theme.name);
}

void ThemeController::OnThemePurchased(const ThemePreset& theme) {
    UserProgress::Current().OnItemPurchased(theme.name);
    ThemePurchased.Raise(theme);
}

}  // namespace brickyard
