/*
 * Forks the game binary and exchanges one JSON line per command with it over two pipes. Send
 * writes a command and waits for the next output line, so answers pair with commands by order
 * alone. Finish closes the input, reaps the child and stores the exit code, which later calls and
 * the destructor rely on.
 */
#include "app/support/DriverProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace brickyard::test {
namespace {

constexpr int kAnswerTimeoutMs = 60000;

}  // namespace

DriverProcess::DriverProcess(const std::vector<std::string>& arguments, bool asNobody) {
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
    std::vector<std::string> args = {BRICKYARD_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // Groups go first and the user last, since giving up root also gives up the right to
        // change the others. If a step fails the child exits with 126 rather than run the binary
        // as root.
        if (asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    in_ = input[1];
    out_ = output[0];
    ::signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
    // A stored code means the child is already reaped and its pid must not be signalled.
    if (!code_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Finish();
    }
    if (out_ >= 0) ::close(out_);
}

std::optional<Json> DriverProcess::Send(const Json& command) {
    const std::string line = command.dump() + "\n";
    if (in_ < 0 || ::write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return std::nullopt;
    const auto answer = ReadLine();
    if (!answer) return std::nullopt;
    return Json::parse(*answer);
}

std::optional<std::string> DriverProcess::ReadLine() {
    for (;;) {
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd ready{out_, POLLIN, 0};
        // A timeout, an error and the end of output all read as no answer.
        if (::poll(&ready, 1, kAnswerTimeoutMs) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

int DriverProcess::Finish() {
    if (code_) return *code_;
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // waitpid has no timeout of its own, so it is polled every 5 ms until the deadline.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            code_ = -1;
            return *code_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return *code_;
}

}  // namespace brickyard::test
