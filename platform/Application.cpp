#include "platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace brickyard {
namespace {

std::atomic<bool>& QuitFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::atomic<std::uint64_t>& OpenFailureCount() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

bool IsControlOrSpace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in one log line: control characters shown as \xNN.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

#ifndef __EMSCRIPTEN__
// Collects the browser launcher when it ends so that it does not linger as a zombie; a
// launcher that found no browser ends in failure, which is counted.
void ReapInBackground(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        pid_t reaped = -1;
        while ((reaped = ::waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
        }
        // Not logged from here: the log belongs to the main thread.
        if (reaped == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            OpenFailureCount().fetch_add(1);
    }).detach();
}
#endif

}  // namespace

void Application::Quit() {
    QuitFlag().store(true);
}

bool Application::IsQuitRequested() {
    return QuitFlag().load();
}

void Application::ResetQuit() {
    QuitFlag().store(false);
}

bool Application::IsOpenableUrl(const std::string& url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = std::string_view(url).substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = std::string_view(url).substr(7);
    } else {
        return false;
    }
    // The scheme also keeps the launcher from reading the address as one of its options.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return false;
    }
    for (const char c : url) {
        if (IsControlOrSpace(c)) return false;
    }
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL refused \"" + Printable(url) +
                   "\": only http:// and https:// addresses with a host are opened");
        OpenFailureCount().fetch_add(1);
        return false;
    }
    const bool opened = CurrentOpener()(url);
    if (!opened) OpenFailureCount().fetch_add(1);
    return opened;
}

std::uint64_t Application::OpenFailures() {
    return OpenFailureCount().load();
}

Application::UrlOpener Application::SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(CurrentOpener());
    CurrentOpener() = opener ? std::move(opener) : UrlOpener(&Application::OpenWithSystem);
    return previous;
}

Application::UrlOpener& Application::CurrentOpener() {
    static UrlOpener opener = &Application::OpenWithSystem;
    return opener;
}

#ifdef __EMSCRIPTEN__
// In a browser page the address opens in a new tab, never in place of the game (a tab
// opened without a link back to the game is not reported, so a start counts as opened).
EM_JS(int, brickyard_open_in_tab, (const char* url), {
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener');
        return 1;
    } catch (e) {
        return 0;
    }
});

bool Application::OpenWithSystem(const std::string& url) {
    return brickyard_open_in_tab(url.c_str()) != 0;
}
#else
// The address is one argument of the launcher, never shell text. The launcher's output
// goes to /dev/null: standard output may be the headless driver's answer stream.
bool Application::OpenWithSystem(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error("OpenURL cannot start xdg-open for \"" + url + "\": " + std::strerror(rc));
        return false;
    }
    ReapInBackground(pid);
    return true;
}
#endif

}  // namespace brickyard
