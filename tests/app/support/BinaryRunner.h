#pragma once

#include <string>

namespace brickyard::test {

// The game binary as a script runs it: a child process without a display.
struct BinaryResult {
    int code = -1;
    std::string out;
};

BinaryResult RunBinary(const std::string& arguments, const std::string& input = "");
// Wraps a text in single quotes for the shell.
std::string Quote(const std::string& text);

}  // namespace brickyard::test
