/*
 * Runs the game binary through the shell and brings back its output and exit code. Both runners
 * read the pipe to its end before closing it, so the child is not cut off while writing. Arguments
 * go into the command as they are, so callers wrap paths and records with Quote.
 */
#include "app/support/BinaryRunner.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace brickyard::test {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // A single quote closes the text, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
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
        // A command ended by a signal has no exit status and gives -1, as does a failed popen.
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (!inputFile.empty()) std::remove(inputFile.c_str());
    return result;
}

int RunWindowAndClose(const std::string& arguments, double seconds) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
        std::string(BRICKYARD_BINARY) + " " + arguments + " 2>/dev/null & pid=$!; sleep " +
        std::to_string(seconds) + "; kill -TERM $pid; wait $pid; echo $?";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 64> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        ::pclose(pipe);
    }
    // The shell reports a death by signal as 128 + the signal.
    try {
        const int code = std::stoi(out);
        // SIGTERM is 15, so a process killed by it gives 143 and becomes -1.
        return code < 128 ? code : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace brickyard::test
