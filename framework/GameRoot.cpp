#include "framework/GameRoot.h"

#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Scene.h"

namespace brickyard {

GameObject& GameRoot::Compose(GameObject& root) {
    root.rectTransform().Stretch();
    root.AddComponent<Canvas>();
    root.AddComponent<GraphicRaycaster>();
    GameObject& board = root.scene().CreateGameObject("Board", &root);
    board.rectTransform().Stretch();
    Animator& sizes = board.AddComponent<Animator>();
    sizes.SetClips(AnimationClipTable{{"Big", AnimationClips::Big()},
                                      {"Middle", AnimationClips::Middle()},
                                      {"Small", AnimationClips::Small()}});
    // The board shrinks while game time is stopped (a locked game, the booster purchase
    // panel), so its size runs on real time.
    sizes.updateMode = Animator::UpdateMode::UnscaledTime;
    return board;
}

}  // namespace brickyard
