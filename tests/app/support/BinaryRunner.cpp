#include "app/support/BinaryRunner.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>

namespace brickyard::test {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

BinaryResult RunBinary(const std::string& arguments, const std::string& input) {
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + BRICKYARD_BINARY + " " + arguments;
    std::string inputFile;
    if (!input.empty()) {
        inputFile = "/tmp/brickyard-input-" + std::to_string(std::random_device{}());
        std::ofstream(inputFile) << input;
        command += " < " + Quote(inputFile);
    }
    command += " 2>/dev/null";
    BinaryResult result;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (!inputFile.empty()) std::remove(inputFile.c_str());
    return result;
}

}  // namespace brickyard::test
