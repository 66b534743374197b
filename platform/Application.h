#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace brickyard {

// What the game asks of the application around it: to quit, and to show an address in
// the system's browser.
class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Asks the main loop to end after the current frame; safe to call from a signal handler.
    static void Quit();
    static bool IsQuitRequested();
    static void ResetQuit();

    // Opens an http:// or https:// address (scheme in any case, a host, no spaces or control
    // characters) with the installed opener and gives its answer. Any other address is
    // refused with a logged error and never reaches the opener.
    static bool OpenURL(const std::string& url);
    // How many addresses did not open: refused, the opener said no, or the system's
    // launcher could not start or ended in failure (found out after OpenURL returned,
    // on another thread). The screen says so when it grows.
    static std::uint64_t OpenFailures();
    static bool IsOpenableUrl(const std::string& url);
    // Replaces the opener and returns the previous one; an empty opener restores the
    // default, which starts `xdg-open URL` without a shell and does not wait for it.
    static UrlOpener SetUrlOpener(UrlOpener opener);

private:
    static UrlOpener& CurrentOpener();
    static bool OpenWithSystem(const std::string& url);
};

}  // namespace brickyard
