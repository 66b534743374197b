#include "app/MainScene.h"

#include <memory>
#include <optional>

#include "app/AdServicesScene.h"
#include "app/GameApp.h"
#include "app/GameCatalog.h"
#include "app/KeyboardPlay.h"
#include "app/OnlineServicesScene.h"
#include "app/SceneParts.h"
#include "app/ScreenWidgets.h"
#include "framework/GameRoot.h"
#include "framework/SetCameraColor.h"
#include "framework/SetThemeBackground.h"
#include "framework/SetThemeColor.h"
#include "framework/SfxButton.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "services/AdsManager.h"
#include "services/NativeAds.h"
#include "shell/CoinsCounter.h"
#include "shell/GameOverAds.h"
#include "shell/GameOverScore.h"
#include "shell/GameSelector.h"
#include "shell/ProgressReset.h"
#include "shell/RestartButton.h"
#include "shell/SaveFailedNotice.h"
#include "shell/ScoreCounter.h"
#include "shell/StoreSetAsideNotice.h"
#include "shell/TopScoreCounter.h"

namespace brickyard {
namespace {

// The screen, top to bottom: a header with the coins and the scores, the game area, the
// row of booster buttons and the navigation bar.
constexpr float kHeaderHeight = 180.0f;
constexpr float kBottomBarHeight = 100.0f;
constexpr float kBoosterRowHeight = 130.0f;
static_assert(kHeaderHeight + GameRoot::kAreaSize.y + kBoosterRowHeight + kBottomBarHeight ==
                  RectTransform::kScreenHeight,
              "the games are laid out for the area the bands leave them");

// Its parts keep to rectangles of their own, so that long numbers never run into each
// other.
void Header(Scene& scene, GameObject& canvas) {
    GameObject& header = SceneParts::Rect(scene, "Header", canvas, {0.5f, 1.0f},
                                          {0, -kHeaderHeight / 2}, {720, kHeaderHeight});

    GameObject& coinIcon = SceneParts::Rect(scene, "CoinIcon", header, {0, 1}, {50, -50}, {44, 44});
    Image& coin = coinIcon.AddComponent<Image>();
    coin.sprite = "Coin";
    coin.color = {0.98f, 0.78f, 0.24f, 1.0f};
    coin.raycastTarget = false;
    GameObject& coins = SceneParts::Rect(scene, "Coins", header, {0, 1}, {140, -50}, {120, 50});
    SceneParts::Label(coins, "0", 36, TextAlign::Left);
    coins.AddComponent<CoinsCounter>();

    // The sound switch, remembered across launches.
    GameObject& sound = SceneParts::Rect(scene, "Sound", header, {0, 1}, {50, -125}, {56, 56});
    Image& soundIcon = sound.AddComponent<Image>();
    sound.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
    SfxButton& sfx = sound.AddComponent<SfxButton>();
    sfx.icon = soundIcon;
    Ref<SfxButton> sfxRef(sfx);
    sound.AddComponent<Button>().onClick.Subscribe([sfxRef] {
        if (SfxButton* s = sfxRef.Get()) s->ChangeState();
    });

    GameObject& scoreTitle =
        SceneParts::Rect(scene, "ScoreTitle", header, {0.5f, 1}, {0, -40}, {200, 34});
    SceneParts::Label(scoreTitle, "SCORE", 24).bold = true;
    GameObject& score = SceneParts::Rect(scene, "Score", header, {0.5f, 1}, {0, -95}, {320, 76});
    SceneParts::Label(score, "0", 68).bold = true;
    score.AddComponent<ScoreCounter>();

    GameObject& bestTitle =
        SceneParts::Rect(scene, "BestTitle", header, {1, 1}, {-90, -40}, {150, 34});
    SceneParts::Label(bestTitle, "BEST", 24).bold = true;
    GameObject& best = SceneParts::Rect(scene, "Best", header, {1, 1}, {-90, -82}, {150, 44});
    SceneParts::Label(best, "0", 36);
    best.AddComponent<TopScoreCounter>();
}

// The offer of a last chance: watch an advertisement before the bar runs out, or skip.
GameObject& LastChanceOffer(Scene& scene, GameObject& panel, GameOverAds& ads) {
    GameObject& offer =
        SceneParts::Rect(scene, "LastChance", panel, {0.5f, 0.5f}, {0, -40}, {600, 440});
    Image& card = offer.AddComponent<Image>();
    card.color = {0.13f, 0.13f, 0.17f, 0.92f};
    card.cornerRadius = 0.08f;
    card.raycastTarget = false;
    SceneParts::PanelText(
        SceneParts::Rect(scene, "Prompt", offer, {0.5f, 0.5f}, {0, 150}, {600, 60}), "Last chance!",
        48);
    ads.lastChanceButton = SceneParts::PanelButton(scene, offer, "Watch", {0, 40}, {460, 110},
                                                   "Watch an ad", {0.98f, 0.72f, 0.22f, 1.0f});

    GameObject& bar = SceneParts::Rect(scene, "Bar", offer, {0.5f, 0.5f}, {0, -60}, {460, 24});
    Image& track = bar.AddComponent<Image>();
    track.color = {1, 1, 1, 0.2f};
    track.cornerRadius = 0.5f;
    track.raycastTarget = false;
    // The fill shrinks towards its left end as the offer runs out.
    GameObject& mask = SceneParts::Rect(scene, "Mask", bar, {0.0f, 0.5f}, {0, 0}, {460, 24});
    mask.rectTransform().pivot = {0.0f, 0.5f};
    Image& fill = mask.AddComponent<Image>();
    fill.color = {0.98f, 0.72f, 0.22f, 1.0f};
    fill.cornerRadius = 0.5f;
    fill.raycastTarget = false;
    ads.maskImage = mask.rectTransform();

    // Without it a tap while no advertisement can be shown would leave the offer waiting.
    Ref<GameOverAds> adsRef(ads);
    SceneParts::PanelButton(scene, offer, "Skip", {0, -150}, {300, 80}, "No thanks",
                            {0.85f, 0.85f, 0.88f, 1.0f})
        .onClick.Subscribe([adsRef] {
            if (GameOverAds* a = adsRef.Get()) a->Skip();
        });
    return offer;
}

// The lost game's score and the best under the panel's title, with a mark for a new best,
// all above the box advertisement that the restart controls bring up.
void GameOverNumbers(Scene& scene, GameObject& panel, GameSelector& selector) {
    GameObject& card =
        SceneParts::Rect(scene, "Numbers", panel, {0.5f, 0.5f}, {0, 305}, {560, 120});
    Image& face = card.AddComponent<Image>();
    face.color = {0.13f, 0.13f, 0.17f, 1.0f};  // opaque: the dimmed board would show through
    face.cornerRadius = 0.2f;
    face.raycastTarget = false;
    GameOverScore& numbers = panel.AddComponent<GameOverScore>();
    numbers.score = SceneParts::PanelText(
        SceneParts::Rect(scene, "Score", card, {0.5f, 0.5f}, {-120, 28}, {300, 56}), "", 44);
    numbers.best = SceneParts::PanelText(
        SceneParts::Rect(scene, "Best", card, {0.5f, 0.5f}, {150, 28}, {240, 56}), "", 34);
    numbers.best->bold = false;
    GameObject& mark = SceneParts::Rect(scene, "NewBest", card, {0.5f, 0.5f}, {0, -30}, {520, 40});
    Text& markText = SceneParts::PanelText(mark, GameOverScore::kNewBestText, 34);
    markText.color = {0.98f, 0.78f, 0.24f, 1.0f};
    mark.SetActive(false);
    numbers.newBest = mark;
    selector.gameOverScore = numbers;
}

// The game-over panel: a dimmed screen with the last-chance offer, then a new-game
// button under a box advertisement.
GameObject& GameOverPanel(Scene& scene, GameObject& canvas, GameSelector& selector) {
    // The panel's component reads its authored parts when it wakes.
    std::optional<Scene::BuildScope> scope;
    scope.emplace(scene);
    GameObject& panel = scene.CreateGameObject("GameOver", &canvas);
    panel.rectTransform().Stretch();
    Image& dim = panel.AddComponent<Image>();
    dim.color = {0, 0, 0, 0.6f};  // takes the taps meant for the board below
    GameOverAds& ads = panel.AddComponent<GameOverAds>();

    SceneParts::PanelText(
        SceneParts::Rect(scene, "Title", panel, {0.5f, 0.5f}, {0, 412}, {600, 90}), "Game over",
        72);
    GameOverNumbers(scene, panel, selector);
    ads.lastChanceObject = LastChanceOffer(scene, panel, ads);

    // Below the centred box advertisement that the restart controls bring up.
    Button& restart = SceneParts::PanelButton(scene, panel, "Restart", {0, -380}, {360, 110},
                                              "New game", {0.95f, 0.62f, 0.22f, 1.0f});
    restart.gameObject().AddComponent<RestartButton>();
    restart.gameObject().AddComponent<NativeAds>();
    ads.restartObject = restart.gameObject();

    selector.gameOverPanel = panel;
    selector.gameOver = ads;
    scope.reset();  // wakes while shown, so the new panel is the one rewards reach at once
    panel.SetActive(false);
    return panel;
}

// The bar under the game: flip to the previous or next game, with a mark per game
// between the arrows, above the banner advertisement that sits between them.
void NavigationBar(Scene& scene, GameObject& canvas, GameSelector& selector) {
    GameObject& bar = SceneParts::Rect(scene, "Navigation", canvas, {0.5f, 0.0f},
                                       {0, kBottomBarHeight / 2}, {720, kBottomBarHeight});
    selector.navigation = bar;
    auto arrow = [&](const char* name, const char* sprite, float x) -> Button& {
        GameObject& button = SceneParts::Rect(scene, name, bar, {0.5f, 0.5f}, {x, 0}, {88, 88});
        Image& icon = button.AddComponent<Image>();
        icon.sprite = sprite;
        button.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
        return button.AddComponent<Button>();
    };
    selector.previous = arrow("Previous", "ArrowLeft", -280);
    selector.next = arrow("Next", "ArrowRight", 280);
    const float marksHeight = kBottomBarHeight - AdsManager::kBannerSize.y;
    selector.togglesParent = SceneParts::Rect(scene, "Toggles", bar, {0.5f, 1.0f},
                                              {0, -marksHeight / 2}, {420, marksHeight});
    selector.togglePrefab = ScreenWidgets::kPageMark;
}

// The shown game's title, in the header under the score, between the sound switch and
// the themes toggle; the games keep to their area below the header.
void GameTitle(Scene& scene, GameObject& canvas, GameSelector& selector) {
    GameObject* header = canvas.Find("Header");
    GameObject& title = SceneParts::Rect(scene, "Title", header ? *header : canvas, {0.5f, 1.0f},
                                         {0, -152}, {380, 36});
    selector.title = SceneParts::Label(title, "", 30);
    selector.title->bold = true;
}

// A line over the top of the game area while the progress cannot be saved, and one under
// it, once, when the store file was damaged and moved aside (a tap hides it).
void StoreNoticeLines(Scene& scene, GameObject& canvas) {
    canvas.AddComponent<SaveFailedNotice>().line = ScreenWidgets::NoticeLine(
        scene, canvas,
        {"SaveFailed", -kHeaderHeight - 30, {0.75f, 0.16f, 0.16f, 0.9f}, SaveFailedNotice::kText});
    canvas.AddComponent<StoreSetAsideNotice>().line =
        ScreenWidgets::NoticeLine(scene, canvas,
                                  {.name = "StoreSetAside",
                                   .y = -kHeaderHeight - 85,
                                   .band = {0.55f, 0.32f, 0.08f, 0.9f},
                                   .text = StoreSetAsideNotice::kText,
                                   .fontSize = 26,
                                   .takesTaps = true});
}

}  // namespace

void MainScene::Register(const std::string& game, const std::filesystem::path& services,
                         const std::filesystem::path& dataDir) {
    // Only the launch takes the asked game; a reload (a restart) shows the stored current one.
    auto first = std::make_shared<bool>(true);
    Scene::RegisterBuilder(GameApp::kMainScene, [game, services, dataDir, first](Scene& scene) {
        // The old scene is gone by now, so a reset asked for in it is carried out here.
        ProgressReset::RunRequested();
        Build(scene, *first ? game : std::string(), services, dataDir);
        *first = false;
    });
}

void MainScene::Build(Scene& scene, const std::string& game, const std::filesystem::path& services,
                      const std::filesystem::path& dataDir) {
    GameCatalog::RegisterTemplates();
    ScreenWidgets::RegisterTemplates();
    AdServicesScene::Build(scene, services);
    OnlineServicesScene::Build(scene, services, dataDir);
    scene.CreateGameObject("Camera").AddComponent<SetCameraColor>();

    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.rectTransform().Stretch();
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<GraphicRaycaster>();

    GameObject& background = scene.CreateGameObject("Background", &canvas);
    background.rectTransform().Stretch();
    background.AddComponent<Image>().raycastTarget = false;
    background.AddComponent<SetThemeBackground>();

    Header(scene, canvas);

    GameObject& area = scene.CreateGameObject("Game", &canvas);
    RectTransform& areaRect = area.rectTransform();
    areaRect.anchorMin = {0, 0};
    areaRect.anchorMax = {1, 1};
    const float below = kBottomBarHeight + kBoosterRowHeight;
    areaRect.sizeDelta = {0, -(kHeaderHeight + below)};
    areaRect.anchoredPosition = {0, (below - kHeaderHeight) / 2};

    GameSelector& selector = scene.CreateGameObject("GameSelector").AddComponent<GameSelector>();
    selector.gameArea = areaRect;
    GameTitle(scene, canvas, selector);
    ScreenWidgets::BoosterRow(scene, canvas, selector, kBottomBarHeight, kBoosterRowHeight);
    ScreenWidgets::Locked(scene, canvas, selector, kHeaderHeight, kBottomBarHeight);
    NavigationBar(scene, canvas, selector);
    ScreenWidgets::BoostersBlocker(scene, canvas, selector);
    ScreenWidgets::BoosterHintLine(scene, canvas, selector, kHeaderHeight);
    GameOverPanel(scene, canvas, selector);
    ScreenWidgets::BoostersPanel(scene, canvas, selector);
    ScreenWidgets::Themes(scene, canvas, selector);
    ScreenWidgets::Options(scene, canvas, selector);
    ScreenWidgets::LinkFailedLine(scene, canvas, kHeaderHeight);
    // The header's toggles sit under the panels they open: a panel covers the screen, so
    // the options cannot open over the theme or purchase panel (and set time running
    // under it). They stay above the game-over panel, whose screen offers the options.
    const int firstPanel = canvas.Find("BoostersPanel")->GetSiblingIndex();
    for (const char* toggle : {"OptionsToggle", "ThemesToggle"})
        canvas.Find(toggle)->SetSiblingIndex(firstPanel);
    StoreNoticeLines(scene, canvas);
    KeyboardPlay::Build(scene, canvas);
    selector.Show(game);
}

}  // namespace brickyard
