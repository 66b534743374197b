/*
 * Forks a child that opens a hidden GL window, reads the driver's name and sends one byte back
 * through a pipe, while the parent waits with a time limit, kills a silent child and reaps it. The
 * byte is 's' for a software driver, 'h' for another one and 'n' when no name could be read; only
 * 's' makes the result true.
 */
#include "frontend/sdl/GlProbe.h"

#include <csignal>
#include <string_view>

#include <SDL.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brickyard {
namespace {

constexpr int kAnswerTimeoutMs = 3000;

// Runs in the child: its own video session, a hidden GL window, the renderer's name.
char Probe() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 'n';
    char answer = 'n';
    if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GL_CreateContext(window)) {
            using GetString = const unsigned char* (*)(unsigned int);
            constexpr unsigned int kGlRenderer = 0x1F01;
            const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            if (const unsigned char* name = getString ? getString(kGlRenderer) : nullptr) {
                const std::string_view driver(reinterpret_cast<const char*>(name));
                answer = 'h';
                for (const char* kind : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
                    if (driver.find(kind) != std::string_view::npos) answer = 's';
                }
            }
        }
    }
    return answer;
}

}  // namespace

bool GlProbe::DriverIsSoftware() {
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        const char answer = Probe();
        [[maybe_unused]] const auto written = write(channel[1], &answer, 1);
        // No destructors, no exit handlers: they belong to the parent.
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies without answering closes
    // the last one: poll wakes at once, read returns 0 and the answer stays 'n'.
    close(channel[1]);
    char answer = 'n';
    pollfd ready{channel[0], POLLIN, 0};
    if (poll(&ready, 1, kAnswerTimeoutMs) != 1 || read(channel[0], &answer, 1) != 1) {
        kill(child, SIGKILL);
        answer = 'n';
    }
    close(channel[0]);
    // Reaps the child on both paths, so no zombie stays behind.
    waitpid(child, nullptr, 0);
    return answer == 's';
}

}  // namespace brickyard
