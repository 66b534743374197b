#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;

// Shows one help page at a time; the first each time the help opens.
class HelpManager : public Component {
public:
    std::vector<Ref<GameObject>> videoPlayers;

    // Hides every page, then shows the one at `video` (0-based; none when out of range).
    void ShowVideo(int video);
    int Shown() const { return shown_; }

protected:
    void OnEnable() override { ShowVideo(0); }

private:
    int shown_ = -1;
};

}  // namespace brickyard
