#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brickyard::test {

// The game binary in a child process that stays up while a test does something else: it
// writes lines to the child's standard input and reads its answers one at a time. The
// child has no display; its standard error goes to a file the test reads at the end.
class ChildProcess {
public:
    // `environment` entries ("NAME=value") are added to this process's environment.
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // False when the child no longer reads.
    bool WriteLine(const std::string& line);
    // The next line of standard output without its newline; empty at its end.
    std::string ReadLine();
    // Everything left on standard output; a child still writing or silent after the
    // timeout is killed.
    std::string ReadRest(int timeoutMs = 60000);
    void CloseInput();
    void Kill(int signal);
    // The exit code, or -1 when a signal ended it.
    int Wait();
    std::string Errors() const;

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
    std::filesystem::path errorFile_;
};

// Runs the binary to its end with the given standard input (killed after a minute).
struct ChildResult {
    int code = -1;
    std::string out;
    std::string err;
};
ChildResult RunChild(const std::vector<std::string>& arguments,
                     const std::filesystem::path& errorFile, const std::string& input = "",
                     const std::vector<std::string>& environment = {});

}  // namespace brickyard::test
