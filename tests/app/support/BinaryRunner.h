#pragma once

#include <string>

namespace brickyard::test {

// The game binary as a script runs it: a child process without a display.
struct BinaryResult {
    int code = -1;
    std::string out;
};

BinaryResult RunBinary(const std::string& arguments, const std::string& input = "");
// Opens the window under SDL's dummy video and audio drivers, lets it run for a while and
// closes it as the desktop does on logout (SIGTERM becomes SDL's quit event); the exit
// code, or -1 when the process did not exit by itself.
int RunWindowAndClose(const std::string& arguments, double seconds);
// Wraps a text in single quotes for the shell.
std::string Quote(const std::string& text);

}  // namespace brickyard::test
