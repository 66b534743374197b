/*
 * Builds the screen's widgets as trees of game objects: templates registered by name, and the
 * rows, lines and panels placed under the canvas, most of which hand their parts to the game
 * selector. The boosters, themes, options and reset panels share one shape: a root that stays
 * active and carries the panel component, and a dimmed content child that is switched off once
 * built. Components are added first and given their parts afterwards, so the larger panels are
 * built inside a BuildScope, which lets them wake with their fields set. Click handlers hold Ref
 * handles and check them at the click, since the object may be gone by then.
 */
#include "app/ScreenWidgets.h"

#include <optional>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/SceneParts.h"
#include "framework/GamePresetsList.h"
#include "framework/HelpPage.h"
#include "framework/SetThemeColor.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "shell/BoosterButton.h"
#include "shell/BoosterHint.h"
#include "shell/BoostersPanel.h"
#include "shell/GameSelector.h"
#include "shell/HelpManager.h"
#include "shell/LinkFailedNotice.h"
#include "shell/MonetizeButton.h"
#include "shell/OpenUrlButton.h"
#include "shell/Panel.h"
#include "shell/Pause.h"
#include "shell/PriceLabel.h"
#include "shell/QuitButton.h"
#include "shell/ReduceMotionToggle.h"
#include "shell/ResetProgressPanel.h"
#include "shell/RestartButton.h"
#include "shell/ThemePanel.h"
#include "shell/ThemePreview.h"

namespace brickyard {
namespace {

// Fixed colours: the objects filled with these get no SetThemeColor here, so the panels do not
// follow the theme.
constexpr Color kCard{0.13f, 0.13f, 0.17f, 0.95f};
constexpr Color kGold{0.98f, 0.72f, 0.22f, 1.0f};
constexpr Color kLight{0.85f, 0.85f, 0.88f, 1.0f};
// Dark text and marks on the panels' light faces.
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1.0f};
constexpr Color kBadge{0.91f, 0.30f, 0.27f, 1.0f};
// The face of a button that loses progress.
constexpr Color kDanger{0.93f, 0.42f, 0.36f, 1.0f};
constexpr Vec2 kBoosterSize{112, 112};
// Full-width parts here are 720 wide, so a centred row of 680 leaves 20 at each side.
constexpr float kBoosterRowWidth = 680.0f;
// Page creates the object under this name and PaintPicture finds it by the same name.
constexpr const char* kPicture = "Picture";

// Where the links of the options panel lead.
constexpr const char* kRateUrl = "https://brickyard.example/rate";
constexpr const char* kPrivacyUrl = "https://brickyard.example/privacy";

GameObject& Stretched(Scene& scene, const std::string& name, GameObject& parent) {
    GameObject& object = scene.CreateGameObject(name, &parent);
    object.rectTransform().Stretch();
    return object;
}

// Adds the Image itself, so use it once per object. The corner is a share of the size: 0.5 on a
// square gives the round badges and dots. Taps are off unless asked for, so decoration does not
// catch those meant for a button's face.
Image& Fill(GameObject& object, Color color, float corner = 0.0f, bool takesTaps = false) {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = corner;
    image.raycastTarget = takesTaps;
    return image;
}

// A dimmed full-screen cover that takes the taps meant for what lies below.
GameObject& Dim(Scene& scene, GameObject& parent) {
    GameObject& content = Stretched(scene, "Content", parent);
    Fill(content, {0, 0, 0, 0.65f}, 0.0f, true);
    return content;
}

// The position counts from the parent's middle. Fill leaves taps off, so the face under an icon
// still gets them.
Image& Icon(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 size,
            const char* sprite, Color color) {
    Image& icon = Fill(SceneParts::Rect(scene, name, parent, {0.5f, 0.5f}, position, size), color);
    icon.sprite = sprite;
    return icon;
}

// A round badge in the upper-right corner of a booster button.
Text& Badge(Scene& scene, GameObject& button, const char* name, const char* text, Color face) {
    GameObject& badge = SceneParts::Rect(scene, name, button, {1, 1}, {-14, -14}, {46, 46});
    Fill(badge, face, 0.5f);
    Text& label = SceneParts::PanelText(
        SceneParts::Rect(scene, "Text", badge, {0.5f, 0.5f}, {0, 0}, {46, 46}), text, 30);
    // The label is returned, not the badge; BoosterButtonTemplate reaches the badge as the label's
    // parent.
    return label;
}

// The root arrives already made; the template only sizes it and adds parts. The colours given to
// the face and the icon are starting values, which their SetThemeColor components replace.
void BoosterButtonTemplate(GameObject& root) {
    Scene& scene = root.scene();
    root.rectTransform().sizeDelta = kBoosterSize;
    // A face in the theme's text colour under an icon in its background colour: the two
    // read apart in every theme as well as text does on the background.
    Fill(root, {0.3f, 0.3f, 0.3f, 1.0f}, 0.3f, true);
    root.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
    Button& button = root.AddComponent<Button>();
    BoosterButton& booster = root.AddComponent<BoosterButton>();
    booster.button = button;
    booster.icon = Icon(scene, root, "Icon", {0, 0}, {72, 72}, "", {0.98f, 0.97f, 0.94f, 1});
    booster.icon->gameObject().AddComponent<SetThemeColor>().colorType =
        SetThemeColor::ColorType::Background;
    booster.countText = Badge(scene, root, "Counter", "0", kBadge);
    booster.counter = booster.countText->gameObject().parent();
    // Lies exactly over the counter badge in the same corner, so the two must not be shown
    // together. The booster keeps the badge objects for switching and the labels for their text.
    booster.emptyText = Badge(scene, root, "CounterEmpty", "+", {0.30f, 0.70f, 0.35f, 1.0f});
    booster.counterEmpty = booster.emptyText->gameObject().parent();
}

// One page mark: a dot, filled for the shown game; it takes no taps.
void PageMarkTemplate(GameObject& root) {
    root.rectTransform().sizeDelta = {16, 16};
    Image& dot = Fill(root, {0.5f, 0.5f, 0.5f, 0.35f}, 0.5f);
    Toggle& toggle = root.AddComponent<Toggle>();
    toggle.targetGraphic = dot;
    // As large as the grey dot, so it covers that dot completely when the toggle is on.
    GameObject& on = SceneParts::Rect(root.scene(), "On", root, {0.5f, 0.5f}, {0, 0}, {16, 16});
    toggle.graphic = Fill(on, {1, 1, 1, 1}, 0.5f);
    on.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
}

// One theme's tile: its board colour behind four bricks in its button colours, the price
// left to pay under them and a check mark on the current theme.
void ThemePreviewTemplate(GameObject& root) {
    Scene& scene = root.scene();
    root.rectTransform().sizeDelta = {130, 190};
    ThemePreview& preview = root.AddComponent<ThemePreview>();
    // The tile's face alone takes taps; the bricks, price and marks lie on it without catching
    // any, so the whole tile works as one button.
    preview.background.emplace_back(Fill(root, {1, 1, 1, 1}, 0.12f, true));
    preview.button = root.AddComponent<Button>();
    for (int i = 0; i < 4; ++i) {
        // Left to right, upper pair first: (-28, 50), (28, 50), (-28, -6), (28, -6). Centres are
        // 56 apart and bricks 48 wide, which leaves gaps of 8.
        const Vec2 at{i % 2 == 0 ? -28.0f : 28.0f, i < 2 ? 50.0f : -6.0f};
        preview.bricks.emplace_back(Fill(
            SceneParts::Rect(scene, "Brick" + std::to_string(i), root, {0.5f, 0.5f}, at, {48, 48}),
            {1, 1, 1, 1}, 0.2f));
    }
    preview.price = SceneParts::PanelText(
        SceneParts::Rect(scene, "Price", root, {0.5f, 0.5f}, {14, -62}, {80, 40}), "", 30);
    preview.ads = Icon(scene, root, "Ads", {-34, -62}, {34, 34}, "Ad", {1, 1, 1, 1});
    GameObject& check = SceneParts::Rect(scene, "Check", root, {1, 1}, {-12, -12}, {36, 36});
    Fill(check, kGold, 0.5f);
    preview.checkMarks.emplace_back(check);
}

// The purchase button's controls, one shown at a time.
MonetizeButton& Monetize(Scene& scene, GameObject& card) {
    // The place suits the boosters panel; Locked and Themes move the button after the call. The
    // parent need not be a card: callers pass the panel's content or the locked area, and the
    // position counts from that object's middle.
    GameObject& root =
        SceneParts::Rect(scene, "Monetize", card, {0.5f, 0.5f}, {0, -150}, {420, 110});
    // Added before its parts exist. Locked, BoostersPanel and Themes keep a BuildScope open around
    // this call, so that it does not wake with empty fields; a new caller must do the same.
    MonetizeButton& monetize = root.AddComponent<MonetizeButton>();
    monetize.buy = SceneParts::PanelButton(scene, root, "Buy", {0, 0}, {420, 110}, "Buy", kGold);
    monetize.watchAds =
        SceneParts::PanelButton(scene, root, "WatchAds", {0, 0}, {420, 110}, "Watch an ad", kGold);
    monetize.getCoins = SceneParts::PanelButton(scene, root, "GetCoins", {0, 0}, {420, 110},
                                                "Get 25 coins", {0.55f, 0.80f, 0.45f, 1});
    GameObject& loading =
        SceneParts::Rect(scene, "Loading", root, {0.5f, 0.5f}, {0, 0}, {420, 110});
    SceneParts::PanelText(loading, "Loading...", 40);
    monetize.loading = loading;
    // The four parts fill the same 420 by 110 place, so they start hidden and nothing shows until
    // one of them is switched on.
    for (GameObject* part : {&monetize.buy->gameObject(), &monetize.watchAds->gameObject(),
                             &monetize.getCoins->gameObject(), &loading})
        part->SetActive(false);
    return monetize;
}

PriceLabel& PriceTag(Scene& scene, GameObject& card) {
    GameObject& root = SceneParts::Rect(scene, "Price", card, {0.5f, 0.5f}, {0, -60}, {300, 70});
    PriceLabel& label = root.AddComponent<PriceLabel>();
    label.coinIcon = Icon(scene, root, "Coin", {-50, 0}, {52, 52}, "Coin", {0.98f, 0.78f, 0.24f, 1})
                         .gameObject();
    // In the same place as the coin: the price is either in coins or in ads, and both icons at
    // once would lie over each other.
    label.adsIcon = Icon(scene, root, "Ads", {-50, 0}, {52, 52}, "Ad", {1, 1, 1, 1}).gameObject();
    label.priceText = SceneParts::PanelText(
        SceneParts::Rect(scene, "Text", root, {0.5f, 0.5f}, {40, 0}, {120, 60}), "0", 48);
    // Keeps the first digit beside the icon however long the number is; centred text would shift
    // with its length.
    label.priceText->alignment = TextAlign::Left;
    return label;
}

// One game's page, as its entry writes it: title, picture, controls, rules and the
// boosters' use. Each text's box leaves room for three lines. The picture is drawn only
// while the page shows (PaintPicture): its pieces colour themselves from the current
// theme, which is the shown game's.
GameObject& Page(Scene& scene, GameObject& parent, const std::string& game,
                 const std::string& title, const HelpPage& page) {
    // The object's name is the game's id. PaintPicture and ShowPage read it back to find the
    // catalog entry and the wanted page, so it must not be changed.
    GameObject& root = SceneParts::Rect(scene, game, parent, {0.5f, 0.5f}, {0, 60}, {600, 820});
    SceneParts::PanelText(SceneParts::Rect(scene, "Title", root, {0.5f, 0.5f}, {0, 365}, {600, 60}),
                          title, 48);
    // On the game's own field colour, as the board stands in the game.
    GameObject& picture = SceneParts::Rect(scene, kPicture, root, {0.5f, 0.5f}, {0, 210},
                                           {HelpPage::kPictureWidth, HelpPage::kPictureHeight});
    Fill(picture, {1, 1, 1, 1}, 0.06f);
    picture.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Field;
    const auto line = [&](const char* name, float y, const std::string& text) {
        SceneParts::PanelText(SceneParts::Rect(scene, name, root, {0.5f, 0.5f}, {0, y}, {600, 110}),
                              text, 28)
            .bold = false;
    };
    // The boxes are 110 high and placed 120 and 115 apart, so gaps of 10 and 5 remain; a text
    // longer than its box would run into the next one.
    line("Controls", 30, page.controls);
    line("Rules", -90, page.rules);
    line("Boosters", -205, HelpPage::kBoosters);
    return root;
}

// Empties the page's picture, or draws the game's picture in it afresh.
void PaintPicture(GameObject& page, bool shown) {
    GameObject* picture = page.Find(kPicture);
    if (!picture) return;
    // Relies on the immediate destruction: childCount drops in every round. A deferred one would
    // leave the count as it is, and the loop would not end.
    while (picture->childCount() > 0)
        picture->scene().DestroyImmediate(picture->GetChild(picture->childCount() - 1));
    if (!shown) return;
    const GameEntry* entry = GameCatalog::Find(page.name());
    // A game without an entry, a help page or a picture keeps the empty field.
    if (entry && entry->helpPage) {
        if (const HelpPage help = entry->helpPage(page.name()); help.picture)
            help.picture(*picture);
    }
}

// Shows the game's page alone, with its picture; no game (empty) hides every picture.
void ShowPage(HelpManager& manager, const std::string& game) {
    // Goes through all pages, not just the wanted one, so that the others lose their pictures. If
    // no page has this name, nothing is selected anew and every picture ends up empty.
    for (std::size_t i = 0; i < manager.videoPlayers.size(); ++i) {
        GameObject* page = manager.videoPlayers[i].Get();
        if (!page) continue;
        PaintPicture(*page, page->name() == game);
        if (page->name() == game) manager.ShowVideo(static_cast<int>(i));
    }
}

// The help screen: stops the game while shown and explains the shown game.
HelpManager& Help(Scene& scene, GameObject& canvas) {
    GameObject& help = Stretched(scene, "Help", canvas);
    GameObject& content = Dim(scene, help);
    content.AddComponent<Pause>();
    // The manager sits on the content, not on the root, so switching its game object on or off
    // opens or closes the help.
    HelpManager& manager = content.AddComponent<HelpManager>();
    const auto presets = GamePresetsList::Load();
    Fill(SceneParts::Rect(scene, "Card", content, {0.5f, 0.5f}, {0, 60}, {660, 820}), kCard, 0.08f,
         true);
    GameObject& pages = Stretched(scene, "Pages", content);
    for (const std::string& game : GameCatalog::Ids()) {
        const GameEntry* entry = GameCatalog::Find(game);
        // -1 also stands for a preset list that did not load; the title then falls back to the
        // game's id.
        const int index = presets ? presets->IndexOf(game) : -1;
        const std::string title =
            index >= 0 ? presets->presets[static_cast<std::size_t>(index)].Title() : game;
        // A game without a help page still gets a page, with its title and the common boosters
        // line, so that each catalog game has its slot in videoPlayers.
        const HelpPage page = entry && entry->helpPage ? entry->helpPage(game) : HelpPage{};
        manager.videoPlayers.emplace_back(Page(scene, pages, game, title, page));
    }
    Ref<HelpManager> ref(manager);
    SceneParts::PanelButton(scene, content, "Close", {0, -295}, {260, 90}, "Close", kGold)
        .onClick.Subscribe(
            [ref] {
                HelpManager* m = ref.Get();
                if (!m) return;
                // Empties the pictures before hiding, so none is left in the colours of a theme
                // that may change before the next opening.
                ShowPage(*m, "");
                m->gameObject().SetActive(false);
            },
            manager);
    content.SetActive(false);
    return manager;
}

// The "Reduce motion" row: the panel's button face with its caption and, at the right, a
// box that shows a check mark while motion is reduced. The whole row takes the tap.
void MotionSwitch(Scene& scene, GameObject& content, Vec2 position, Vec2 size) {
    GameObject& row = SceneParts::Rect(scene, ScreenWidgets::kMotionSwitch, content, {0.5f, 0.5f},
                                       position, size);
    Image& face = Fill(row, kLight, 0.3f, true);
    constexpr float kBox = 56.0f;
    constexpr float kMargin = 20.0f;
    // For a row of 420 by 88 the box's middle is 210 - 20 - 28 = 162, so it spans 134 to 190. The
    // caption is 304 wide around -38 and spans -190 to 114. That leaves the same margin of 20 at
    // the left, between the two and at the right.
    const float boxX = size.x / 2 - kMargin - kBox / 2;
    Text& caption =
        SceneParts::Rect(scene, "Label", row, {0.5f, 0.5f}, {-kBox / 2 - kMargin / 2, 0},
                         {size.x - kBox - 3 * kMargin, size.y})
            .AddComponent<Text>();
    caption.text = ReduceMotionToggle::kLabel;
    caption.fontSize = 36;
    caption.bold = true;
    caption.alignment = TextAlign::Left;
    caption.color = kInk;
    // The face behind the caption is what takes the row's taps.
    caption.raycastTarget = false;
    GameObject& box = SceneParts::Rect(scene, "Box", row, {0.5f, 0.5f}, {boxX, 0}, {kBox, kBox});
    Fill(box, kInk, 0.25f);
    Image& check = Icon(scene, box, "Check", {0, 0}, {40, 40}, "Check", kGold);
    Toggle& toggle = row.AddComponent<Toggle>();
    toggle.targetGraphic = face;
    toggle.graphic = check;
    // The toggle is set only after the component is added; this works because Options calls in
    // here with its BuildScope open.
    row.AddComponent<ReduceMotionToggle>().toggle = toggle;
}

// The question before starting over: over everything, with the game stopped, saying what
// is lost.
ResetProgressPanel& ResetProgress(Scene& scene, GameObject& canvas) {
    GameObject& root = Stretched(scene, "ResetProgress", canvas);
    ResetProgressPanel& panel = root.AddComponent<ResetProgressPanel>();
    GameObject& content = Dim(scene, root);
    content.AddComponent<Pause>();
    panel.content = content;
    GameObject& card = SceneParts::Rect(scene, "Card", content, {0.5f, 0.5f}, {0, 0}, {620, 560});
    Fill(card, kCard, 0.08f, true);
    SceneParts::PanelText(SceneParts::Rect(scene, "Title", card, {0.5f, 0.5f}, {0, 200}, {560, 70}),
                          "Reset all progress?", 48);
    SceneParts::PanelText(
        SceneParts::Rect(scene, "Message", card, {0.5f, 0.5f}, {0, 60}, {560, 150}),
        "Your coins, purchases, and every\ngame's board and best score\nwill be lost.", 34)
        .bold = false;
    // The buttons belong to the content, but the card is centred on it, so their positions count
    // the same. The lower one ends at -265, 15 above the card's edge at -280.
    panel.resetButton =
        SceneParts::PanelButton(scene, content, "Reset", {0, -100}, {420, 100}, "Reset", kDanger);
    panel.cancelButton =
        SceneParts::PanelButton(scene, content, "Cancel", {0, -215}, {420, 100}, "Cancel", kLight);
    // Stays hidden until the options' reset button calls Open.
    content.SetActive(false);
    return panel;
}

}  // namespace

// Has to run before the selector makes a booster button or the theme panel a tile: BoosterRow and
// Themes hand them only the template's name.
void ScreenWidgets::RegisterTemplates() {
    Resources::RegisterTemplate(kBoosterButton, BoosterButtonTemplate);
    Resources::RegisterTemplate(kPageMark, PageMarkTemplate);
    Resources::RegisterTemplate(kThemePreview, ThemePreviewTemplate);
}

void ScreenWidgets::BoosterRow(Scene& scene, GameObject& canvas, GameSelector& selector,
                               float bottom, float height) {
    // Clear of the screen's edges; the selector fits however many buttons a game has
    // into this width.
    GameObject& row = SceneParts::Rect(scene, "Boosters", canvas, {0.5f, 0.0f},
                                       {0, bottom + height / 2}, {kBoosterRowWidth, height});
    // The position given above is the row's middle, so the pivot must be the middle too. With a
    // bottom of 40 and a height of 120, for example, the middle is at 100 and the row spans 40 to
    // 160.
    row.rectTransform().pivot = {0.5f, 0.5f};
    // The row is left empty here; the selector gets the parent and the template's name to fill it
    // with.
    selector.boostersParent = row.rectTransform();
    selector.boosterPrefab = kBoosterButton;
}

void ScreenWidgets::Locked(Scene& scene, GameObject& canvas, GameSelector& selector, float top,
                           float bottom) {
    // Covers what is left between the header and the bottom strip. With top 200 and bottom 100 it
    // is 980 high with its middle at -50, so it spans 440 to -540 on a screen from 640 to -640.
    GameObject& blocker = SceneParts::Rect(scene, "FieldBlocker", canvas, {0.5f, 0.5f},
                                           {0, (bottom - top) / 2}, {720, 1280 - top - bottom});
    Fill(blocker, {0, 0, 0, 0.35f}, 0.0f, true);
    blocker.SetActive(false);
    selector.fieldBlocker = blocker;

    // Each owner has a purchase button of its own, so a game's purchase completes here only.
    std::optional<Scene::BuildScope> scope;
    // Held in an optional so that it can be closed before the area is switched off, instead of at
    // the end of the function.
    scope.emplace(scene);
    GameObject& locked = SceneParts::Rect(scene, "Locked", canvas, {0.5f, 0.5f},
                                          {0, (bottom - top) / 2}, {720, 1280 - top - bottom});
    // Low on the area, over the booster row, so the set-back board stays in view.
    GameObject& card = SceneParts::Rect(scene, "Card", locked, {0.5f, 0.5f}, {0, -355}, {680, 230});
    Fill(card, kCard, 0.08f, true);
    SceneParts::PanelText(
        SceneParts::Rect(scene, "Prompt", card, {0.5f, 0.5f}, {-225, 45}, {200, 60}), "Unlock", 40);
    selector.priceLabel = PriceTag(scene, card);
    selector.priceLabel->transform().anchoredPosition = {-205, -40};
    selector.monetizeButton = Monetize(scene, locked);
    // The button is a child of the locked area, not of the card, so it repeats the card's height
    // of -355 to lie level with the card's middle. It reaches 105 + 210 = 315 to the right, 25
    // short of the card's edge.
    selector.monetizeButton->transform().anchoredPosition = {105, -355};
    selector.lockedPanel = locked;
    scope.reset();  // the button wakes with its parts in place
    // Only after the scope has closed: the button is to wake while its panel is still active.
    locked.SetActive(false);
}

void ScreenWidgets::BoostersBlocker(Scene& scene, GameObject& canvas, GameSelector& selector) {
    GameObject& blocker = Stretched(scene, "BoostersBlocker", canvas);
    Canvas& layer = blocker.AddComponent<Canvas>();
    // Takes the cover out of the canvas's own order. Whatever must stay visible or usable over it
    // needs a sorting order above kBlockerSortingOrder.
    layer.overrideSorting = true;
    layer.sortingOrder = kBlockerSortingOrder;
    // For the taps on this separate canvas; the hint line's canvas takes none and goes without
    // one.
    blocker.AddComponent<GraphicRaycaster>();
    Fill(blocker, {0, 0, 0, 0.55f}, 0.0f, true);
    // The whole cover is one button, so a tap anywhere beside the raised parts reaches the
    // selector.
    selector.boostersBlocker = blocker.AddComponent<Button>();
    blocker.SetActive(false);
}

void ScreenWidgets::BoosterHintLine(Scene& scene, GameObject& canvas, GameSelector& selector,
                                    float top) {
    constexpr float kHeight = 44.0f;
    GameObject& holder = Stretched(scene, "BoosterHint", canvas);
    // Ends one unit above `top`: with 200 the middle is 177 below the screen's upper edge, and the
    // line spans 155 to 199.
    GameObject& line = SceneParts::Rect(scene, "Line", holder, {0.5f, 1.0f},
                                        {0, -top + kHeight / 2 + 1}, {720, kHeight});
    // Above the blocker, so it reads clearly over the dimmed screen; it takes no taps.
    Canvas& layer = line.AddComponent<Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = kBlockerSortingOrder + 1;
    // Opaque: the title it covers while shown would show through.
    Fill(line, {0.16f, 0.18f, 0.24f, 1.0f});
    Text& text = SceneParts::Rect(scene, "Label", line, {0.5f, 0.5f}, {0, 0}, {700, kHeight})
                     .AddComponent<Text>();
    text.fontSize = 28;
    text.color = {1, 1, 1, 1};
    text.raycastTarget = false;
    line.SetActive(false);
    // Sits on the holder, which stays active, because the line itself is switched off between
    // hints.
    BoosterHint& hint = holder.AddComponent<BoosterHint>();
    hint.line = line;
    hint.text = text;
    selector.boosterHint = hint;
}

void ScreenWidgets::BoostersPanel(Scene& scene, GameObject& canvas, GameSelector& selector) {
    Scene::BuildScope scope(scene);
    GameObject& root = Stretched(scene, "BoostersPanel", canvas);
    // The qualified name is needed: inside ScreenWidgets the plain name means this member
    // function, not the panel class.
    brickyard::BoostersPanel& panel = root.AddComponent<brickyard::BoostersPanel>();
    GameObject& content = Dim(scene, root);
    panel.content = content;
    GameObject& card = SceneParts::Rect(scene, "Card", content, {0.5f, 0.5f}, {0, 40}, {600, 640});
    Fill(card, kCard, 0.08f, true);
    panel.icon = Icon(scene, card, "Icon", {0, 210}, {150, 150}, "", {1, 1, 1, 1});
    panel.count = SceneParts::PanelText(
        SceneParts::Rect(scene, "Count", card, {0.5f, 0.5f}, {150, 170}, {120, 60}), "x 1", 44);
    panel.description = SceneParts::PanelText(
        SceneParts::Rect(scene, "Description", card, {0.5f, 0.5f}, {0, 60}, {540, 100}), "", 32);
    panel.description->bold = false;
    // Goes with the 540-wide box and the font size of 32 above; a narrower box or larger text
    // needs a smaller number.
    panel.descriptionLineLength = 30;
    panel.priceLabel = PriceTag(scene, card);
    // Counts from the screen's middle, while the price tag counts from the card, which is raised
    // by 40. The tag thus ends at 40 - 60 - 35 = -55, and the button starts at -95, leaving 40
    // between them.
    panel.monetizeButton = Monetize(scene, content);
    Button& close =
        SceneParts::PanelButton(scene, content, "Close", {0, -400}, {260, 90}, "Close", kLight);
    panel.hideButtons.emplace_back(close);
    // Closed without buying: the board grows back and time runs again.
    Ref<GameSelector> selectorRef(selector);
    close.onClick.Subscribe([selectorRef] {
        if (GameSelector* s = selectorRef.Get()) s->MaximizeCurrentGame();
    });
    // Hides the button's root as well, on top of its four hidden parts, so the panel must switch
    // the root on before an offer can show.
    panel.monetizeButton->gameObject().SetActive(false);
    content.SetActive(false);
    selector.boostersPanel = panel;
}

void ScreenWidgets::Themes(Scene& scene, GameObject& canvas, GameSelector& selector) {
    Scene::BuildScope scope(scene);
    GameObject& root = Stretched(scene, "Themes", canvas);
    ThemePanel& panel = root.AddComponent<ThemePanel>();
    // Covers the screen and stops the game, so nothing changes under the previews.
    GameObject& content = Dim(scene, root);
    content.AddComponent<Pause>();
    panel.content = content;
    Fill(SceneParts::Rect(scene, "Card", content, {0.5f, 0.5f}, {0, 60}, {660, 760}), kCard, 0.08f,
         true);
    SceneParts::PanelText(
        SceneParts::Rect(scene, "Title", content, {0.5f, 0.5f}, {0, 380}, {600, 70}), "Themes", 56);
    GameObject& previews =
        SceneParts::Rect(scene, "Previews", content, {0.5f, 0.5f}, {0, 130}, {640, 440});
    // The tiles are not built here; the panel gets their parent and the name of their template.
    panel.themePreviewParent = previews;
    panel.themePreviewPrefab = kThemePreview;
    Button& play =
        SceneParts::PanelButton(scene, content, "Play", {0, -180}, {420, 110}, "Play", kGold);
    panel.playButton = play.gameObject();
    panel.monetizeButton = Monetize(scene, content);
    // Exactly over Play and of the same size, so only one of the two may be shown at a time.
    panel.monetizeButton->transform().anchoredPosition = {0, -180};
    Button& close =
        SceneParts::PanelButton(scene, content, "Close", {0, -400}, {260, 90}, "Close", kLight);
    // Play closes the panel just as Close does. The purchase button is not in this list, so buying
    // does not count as a request to close.
    panel.hideButtons.emplace_back(play);
    panel.hideButtons.emplace_back(close);
    panel.monetizeButton->gameObject().SetActive(false);
    content.SetActive(false);

    // Belongs to the canvas and not to the panel's content, so it stays on screen while the panel
    // is closed. It is 80 left of the options toggle; both are 60 wide, so 20 stay free between
    // them.
    GameObject& toggleObject =
        SceneParts::Rect(scene, "ThemesToggle", canvas, {1, 1}, {-130, -135}, {60, 60});
    Image& brush = Fill(toggleObject, {1, 1, 1, 1}, 0.3f, true);
    brush.sprite = "Palette";
    toggleObject.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
    panel.showToggle = toggleObject.AddComponent<Toggle>();
    selector.themesToggle = toggleObject;
}

void ScreenWidgets::Options(Scene& scene, GameObject& canvas, GameSelector& selector) {
    HelpManager* help = nullptr;
    {
        // Spans the options, the help and the reset question, so they wake together, after the
        // links between them are made.
        Scene::BuildScope scope(scene);
        GameObject& root = Stretched(scene, "Options", canvas);
        Panel& panel = root.AddComponent<Panel>();
        GameObject& content = Dim(scene, root);
        panel.content = content;
        GameObject& card =
            SceneParts::Rect(scene, "Card", content, {0.5f, 0.5f}, {0, 15}, {560, 830});
        Fill(card, kCard, 0.08f, true);
        SceneParts::PanelText(
            SceneParts::Rect(scene, "Title", card, {0.5f, 0.5f}, {0, 345}, {500, 70}), "Options",
            56);
        // Seven rows, top to bottom, a row's height and a gap apart.
        constexpr Vec2 kRow{420, 88};
        // Row 0 is at 262 and row 6 at -338; with a height of 88 the gaps are 12. The last row
        // ends at -382, 18 above the card's lower edge at -400, so an eighth row would leave the
        // card and run into Close.
        const auto row = [](int index) { return Vec2{0, 262.0f - 100.0f * index}; };
        SceneParts::PanelButton(scene, content, "Restart", row(0), kRow, "Restart", kGold)
            .gameObject()
            .AddComponent<RestartButton>();
        // Kept by reference, as is the reset button: their clicks need panels that are built
        // further down. Restart, Rate, Privacy and Quit carry their action in a component of their
        // own.
        Button& helpButton =
            SceneParts::PanelButton(scene, content, "Help", row(1), kRow, "How to play", kLight);
        MotionSwitch(scene, content, row(2), kRow);
        SceneParts::PanelButton(scene, content, "Rate", row(3), kRow, "Rate the game", kLight)
            .gameObject()
            .AddComponent<OpenUrlButton>()
            .url_android = kRateUrl;
        SceneParts::PanelButton(scene, content, "Privacy", row(4), kRow, "Privacy", kLight)
            .gameObject()
            .AddComponent<OpenUrlButton>()
            .url_android = kPrivacyUrl;
        Button& resetButton = SceneParts::PanelButton(scene, content, "ResetProgress", row(5), kRow,
                                                      "Reset progress", kDanger);
        SceneParts::PanelButton(scene, content, "Quit", row(6), kRow, "Quit", kLight)
            .gameObject()
            .AddComponent<QuitButton>();
        panel.hideButtons.emplace_back(SceneParts::PanelButton(scene, content, "Close", {0, -460},
                                                               {260, 90}, "Close", kLight));
        // Help and reset also close the options, so that their own dimmed panel does not open over
        // this one.
        panel.hideButtons.emplace_back(helpButton);
        panel.hideButtons.emplace_back(resetButton);
        content.SetActive(false);

        // The toggle in the header's right corner.
        GameObject& toggleObject =
            SceneParts::Rect(scene, "OptionsToggle", canvas, {1, 1}, {-50, -135}, {60, 60});
        Image& gear = Fill(toggleObject, {1, 1, 1, 1}, 0.0f, true);
        gear.sprite = "Pause";
        toggleObject.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
        panel.showToggle = toggleObject.AddComponent<Toggle>();

        help = &Help(scene, canvas);
        Ref<HelpManager> helpRef(*help);
        Ref<GameSelector> selectorRef(selector);
        // Asks the selector at each click, so the page and its picture match the game and theme of
        // that moment. If the selector is gone, the help opens on the page it last had.
        helpButton.onClick.Subscribe([helpRef, selectorRef] {
            HelpManager* m = helpRef.Get();
            if (!m) return;
            m->gameObject().SetActive(true);
            if (GameSelector* s = selectorRef.Get()) ShowPage(*m, s->ShownGame());
        });

        Ref<ResetProgressPanel> question(ResetProgress(scene, canvas));
        // This click erases nothing; it only opens the question, whose own button does the reset.
        resetButton.onClick.Subscribe([question] {
            if (ResetProgressPanel* q = question.Get()) q->Open();
        });
    }
}

void ScreenWidgets::LinkFailedLine(Scene& scene, GameObject& canvas, float top) {
    // The band starts 5 units below `top`: its middle is 30 below and half its height is 25. The
    // component sits on the canvas because the line is switched off between notices. The right
    // side of the assignment runs first, so the line exists before the component is added.
    canvas.AddComponent<LinkFailedNotice>().line = NoticeLine(
        scene, canvas,
        {"LinkFailed", -top - 30, {0.16f, 0.18f, 0.24f, 0.92f}, LinkFailedNotice::kText});
}

GameObject& ScreenWidgets::NoticeLine(Scene& scene, GameObject& canvas, const Notice& notice) {
    GameObject& line =
        SceneParts::Rect(scene, notice.name, canvas, {0.5f, 1.0f}, {0, notice.y}, {720, 50});
    Fill(line, notice.band, 0.0f, notice.takesTaps);
    // Without taps the line gets no button at all, so a caller may look for one only on a notice
    // that asked for it.
    if (notice.takesTaps) line.AddComponent<Button>();
    Text& text = SceneParts::Rect(scene, "Label", line, {0.5f, 0.5f}, {0, 0}, {700, 50})
                     .AddComponent<Text>();
    text.text = notice.text;
    text.fontSize = notice.fontSize;
    text.color = {1, 1, 1, 1};
    text.raycastTarget = false;
    // Returned hidden; whoever keeps the line has to switch it on to show the notice.
    line.SetActive(false);
    return line;
}

}  // namespace brickyard
