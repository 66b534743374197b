#pragma once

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
    static bool IsOpenableUrl(const std::string& url);
    // Replaces the opener and returns the previous one; an empty opener restores the
    // default, which starts `xdg-open URL` without a shell and does not wait for it.
    static UrlOpener SetUrlOpener(UrlOpener opener);

private:
    static UrlOpener& CurrentOpener();
    static bool OpenWithSystem(const std::string& url);
};

}  // namespace brickyard
