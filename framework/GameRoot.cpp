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
    board.AddComponent<Animator>().SetClips(AnimationClipTable{
        {"Big", AnimationClips::Big()}, {"Middle", AnimationClips::Middle()}, {"Small", AnimationClips::Small()}});
    return board;
}

}  // namespace brickyard
