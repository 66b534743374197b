#pragma once

#include <string>

#include "platform/Component.h"

namespace brickyard {

// Opens an authored address in the system's browser (web addresses only, see
// Application::OpenURL).
class OpenUrlButton : public Component {
public:
    std::string url_android;
    std::string url_ios;  // authored for the other store, unused here

    void OnClick();

protected:
    void Start() override;
};

}  // namespace brickyard
