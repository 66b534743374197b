/*
 * shown_ leaves -1 only once a page has really been activated, so an out-of-range index or an
 * empty reference ends with nothing shown.
 */
#include "shell/HelpManager.h"

#include "platform/GameObject.h"

namespace brickyard {

void HelpManager::ShowVideo(int video) {
    for (const Ref<GameObject>& page : videoPlayers) {
        if (GameObject* p = page.Get()) p->SetActive(false);
    }
    shown_ = -1;
    if (video < 0 || video >= static_cast<int>(videoPlayers.size())) return;
    if (GameObject* p = videoPlayers[static_cast<std::size_t>(video)].Get()) {
        p->SetActive(true);
        shown_ = video;
    }
}

}  // namespace brickyard
