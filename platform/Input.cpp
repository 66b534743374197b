/*
 * Looks up the installed EventSystem on every call, so a newly installed or destroyed one takes
 * effect at once.
 */
#include "platform/Input.h"

#include "platform/EventSystem.h"

namespace brickyard {

bool Input::GetKeyDown(KeyCode key) {
    const EventSystem* events = EventSystem::Current();
    return events && events->GetKeyDown(key);
}

std::vector<KeyInput> Input::KeyPresses() {
    const EventSystem* events = EventSystem::Current();
    return events ? events->KeyPresses() : std::vector<KeyInput>{};
}

}  // namespace brickyard
