#pragma once

#include "platform/Log.h"

namespace brickyard {

// The game's log in the browser's console: each level through its own console method, so
// the console's level filter sorts the game's lines as it sorts the page's own.
class ConsoleLog {
public:
    // Installs the log's sink; until then a line goes to standard error, which the page
    // shows as a warning whatever its level.
    static void Install();

    // The console method a level goes to: "error", "warn", "info" or "debug".
    static const char* Method(LogLevel level);
};

}  // namespace brickyard
