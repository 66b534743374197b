#include "app/MainScene.h"

#include "app/GameApp.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace brickyard {
namespace {

constexpr Color kBackground{0.09f, 0.10f, 0.13f, 1.0f};
constexpr Color kTile{0.20f, 0.23f, 0.30f, 1.0f};
constexpr Color kTileLit{0.95f, 0.62f, 0.22f, 1.0f};

GameObject& Panel(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& object = scene.CreateGameObject(name, &parent);
    RectTransform& rect = object.rectTransform();
    rect.SetAnchors(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Text& Label(Scene& scene, const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
            const std::string& text, float fontSize) {
    Text& label = Panel(scene, name, parent, {0.5f, 1.0f}, position, size).AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = {0.93f, 0.94f, 0.96f, 1.0f};
    label.raycastTarget = false;
    return label;
}

// Until the games are in, a board of engine widgets: tiles that light up when tapped.
void DemoBoard(Scene& scene, GameObject& canvas) {
    constexpr int kCells = 5;
    constexpr float kCell = 120.0f;
    GameObject& board = Panel(scene, "Board", canvas, {0.5f, 0.5f}, {0, -40}, {kCells * kCell, kCells * kCell});
    for (int x = 0; x < kCells; ++x) {
        for (int y = 0; y < kCells; ++y) {
            GameObject& cell = Panel(scene, std::to_string(x) + "," + std::to_string(y), board, {0, 0},
                                     {(x + 0.5f) * kCell, (y + 0.5f) * kCell}, {kCell - 12, kCell - 12});
            Image& image = cell.AddComponent<Image>();
            image.color = kTile;
            image.cornerRadius = 0.18f;
            Button& button = cell.AddComponent<Button>();
            Ref<Image> tile(image);
            button.onClick.Subscribe([tile] {
                if (Image* t = tile.Get()) t->color = t->color == kTile ? kTileLit : kTile;
            });
        }
    }
}

}  // namespace

void MainScene::Register(const std::string& game) {
    Scene::RegisterBuilder(GameApp::kMainScene, [game](Scene& scene) { Build(scene, game); });
}

void MainScene::Build(Scene& scene, const std::string&) {
    Camera::main().backgroundColor = kBackground;
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.rectTransform().Stretch();
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<GraphicRaycaster>();

    GameObject& background = scene.CreateGameObject("Background", &canvas);
    background.rectTransform().Stretch();
    Image& fill = background.AddComponent<Image>();
    fill.color = kBackground;
    fill.raycastTarget = false;

    Label(scene, "Title", canvas, {0, -90}, {680, 80}, "brickyard", 64).bold = true;
    DemoBoard(scene, canvas);
}

}  // namespace brickyard
