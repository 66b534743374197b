/*
 * Routes each log line from the log's sink through a small JavaScript function to the console
 * method for its level.
 */
#include "frontend/web/ConsoleLog.h"

#include <emscripten.h>

#include <string_view>

// clang-format off
EM_JS(void, brickyard_console, (const char* method, const char* text, int length), {
    console[UTF8ToString(method)](UTF8ToString(text, length));
});
// clang-format on

namespace brickyard {

const char* ConsoleLog::Method(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warn";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    // Reached only by a value outside the four cases.
    return "warn";
}

void ConsoleLog::Install() {
    Log::SetSink([](LogLevel level, std::string_view text) {
        // A string_view need not end in a null character, so its length goes along.
        brickyard_console(Method(level), text.data(), static_cast<int>(text.size()));
    });
}

}  // namespace brickyard
