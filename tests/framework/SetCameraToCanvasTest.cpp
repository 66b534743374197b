/*
 * Checks that SetCameraToCanvas finds the first canvas below its object, gives it the main camera
 * once a frame has run, and leaves further canvases alone.
 */
#include <gtest/gtest.h>

#include "framework/SetCameraToCanvas.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

using SetCameraToCanvasTest = test::SceneFixture;

TEST_F(SetCameraToCanvasTest, GameCreatedAtRunTimeDrawsWithTheMainCamera) {
    GameObject& game = Make("Game");
    GameObject& board = Make("Board", &game);
    Make("Inner", &board).AddComponent<Canvas>();
    auto& second = Make("Field", &board).AddComponent<Canvas>();
    // Added after the canvases, which are then already there to be found; the camera is still
    // unset until the first frame.
    auto& adapter = game.AddComponent<SetCameraToCanvas>();
    // The first layer below the object in hierarchy order.
    EXPECT_EQ(adapter.canvas(), board.GetChild(0).GetComponent<Canvas>());
    EXPECT_EQ(adapter.canvas()->worldCamera, nullptr);
    Frames(1);
    EXPECT_EQ(adapter.canvas()->worldCamera, &Camera::main());
    EXPECT_EQ(second.worldCamera, nullptr) << "only the first layer";
}

TEST_F(SetCameraToCanvasTest, ObjectWithoutALayerIsLeftAlone) {
    auto& adapter = Make("Game").AddComponent<SetCameraToCanvas>();
    // The frame must also pass without trouble when there is no canvas to set.
    Frames(1);
    EXPECT_EQ(adapter.canvas(), nullptr);
}

}  // namespace
}  // namespace brickyard
