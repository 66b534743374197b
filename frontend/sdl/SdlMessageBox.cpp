#include "frontend/sdl/SdlMessageBox.h"

#include <SDL.h>

namespace brickyard {

bool SdlMessageBox::ShowError(const std::string& title, const std::string& message) {
    // SDL allows this before SDL_Init and without a window.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

}  // namespace brickyard
