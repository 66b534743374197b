/*
 * Starts the game binary with pipes on its standard input and output and a file for its errors,
 * then lets a test talk to it line by line. ReadLine and ReadRest share one buffer, so bytes read
 * past a line are not lost between them. Wait reaps the child and clears its pid, which the
 * destructor checks before killing. RunChild strings these steps together for a run that needs no
 * conversation.
 */
#include "app/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace brickyard::test {
namespace {

// The comparison includes the '=', so "LOG=1" matches "LOG=2" but not "LOGS=2".
bool Names(const std::vector<std::string>& entries, const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const auto& other : entries) {
        if (other.rfind(name, 0) == 0) return true;
    }
    return false;
}

// This process's environment without a display, so no window or box ever opens; an
// added entry replaces the one of its name (a BRICKYARD_LOG the tests run with).
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
        if (Names(added, text)) continue;
        entries.push_back(text);
    }
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
}

// The pointers borrow the strings' own buffers, so `texts` must stay alive and unchanged while
// they are used. The closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::filesystem::path& errorFile,
                           const std::vector<std::string>& environment)
    : errorFile_(errorFile) {
    // A child that ends without reading its input must fail a write, not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited in[1],
    // it would hold its own input open and never see it end. The dup2 copies on 0 and 1 do not
    // carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> argv = {BRICKYARD_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment(environment);
    // posix_spawn returns its error number instead of setting errno, hence strerror(failed) below.
    const int failed = ::posix_spawn(&pid_, BRICKYARD_BINARY, &actions, nullptr,
                                     Pointers(argv).data(), Pointers(envp).data());
    // The child's pipe ends are closed in this process too: while out[1] stayed open here, reading
    // the output would never reach its end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (failed != 0) throw std::runtime_error(std::string("spawn: ") + std::strerror(failed));
}

ChildProcess::~ChildProcess() {
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
    // After a successful Wait the pid is -1, so a number the system may have given to another
    // process is not signalled.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string ChildProcess::ReadLine() {
    for (;;) {
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        char chunk[4096];
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // At the end of output an unfinished last line is handed over once; later calls give an
        // empty string, just as a blank line does.
        if (n <= 0) return std::exchange(buffered_, std::string());
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string ChildProcess::ReadRest(int timeoutMs) {
    std::string rest = std::exchange(buffered_, std::string());
    char chunk[4096];
    for (;;) {
        pollfd ready{output_, POLLIN, 0};
        // The timeout starts anew with each wait, so it limits silence, not the whole run: at
        // 60000 a child that prints every 50 seconds is not killed.
        const int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            Kill(SIGKILL);  // it hangs: the exit code reads as a signal's
            break;
        }
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.append(chunk, static_cast<std::size_t>(n));
    }
    return rest;
}

void ChildProcess::CloseInput() {
    if (input_ >= 0) ::close(input_);
    // Forgetting the descriptor keeps the destructor from closing it a second time.
    input_ = -1;
}

void ChildProcess::Kill(int signal) {
    ::kill(pid_, signal);
}

int ChildProcess::Wait() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ChildProcess::Errors() const {
    std::ifstream in(errorFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildResult RunChild(const std::vector<std::string>& arguments,
                     const std::filesystem::path& errorFile, const std::string& input,
                     const std::vector<std::string>& environment) {
    ChildProcess child(arguments, errorFile, environment);
    if (!input.empty()) {
        std::string text = input;
        // WriteLine adds a newline itself, so "a" and "a\n" both reach the child as "a\n".
        if (!text.empty() && text.back() == '\n') text.pop_back();
        child.WriteLine(text);
    }
    // The order matters: a child that reads to the end of its input finishes only after this
    // close, and one blocked on a full output pipe exits only once ReadRest drains it, so Wait
    // comes last.
    child.CloseInput();
    ChildResult result;
    result.out = child.ReadRest();
    result.code = child.Wait();
    result.err = child.Errors();
    return result;
}

}  // namespace brickyard::test
