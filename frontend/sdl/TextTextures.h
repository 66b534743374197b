#pragma once

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frontend/sdl/LruCache.h"
#include "frontend/sdl/SdlPtr.h"
#include "platform/DrawList.h"

namespace brickyard {

// Texts of one SDL renderer rendered white with SDL_ttf at the exact pixel size they are
// shown at, so they are drawn one texel per pixel and stay crisp on high-DPI outputs.
class TextTextures {
public:
    struct Entry {
        TexturePtr texture;  // null when the text could not be rendered
        int width = 0;
        int height = 0;
    };

    // Loads DejaVu Sans and DejaVu Sans Bold; throws std::runtime_error naming the
    // places searched when neither font can be found.
    explicit TextTextures(SDL_Renderer* renderer);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // nullptr for an empty text or one SDL_ttf cannot render (logged once).
    const Entry* Get(const std::string& text, int pixelSize, bool bold, TextAlign align);
    void Clear() { texts_.Clear(); }

    // Directories searched for the fonts: $BRICKYARD_FONT_DIR first, then the usual places.
    static std::vector<std::filesystem::path> FontDirectories();

private:
    struct TtfSession {
        TtfSession();
        ~TtfSession();
        TtfSession(const TtfSession&) = delete;
        TtfSession& operator=(const TtfSession&) = delete;
    };
    using TextKey = std::tuple<std::string, int, bool, TextAlign>;

    TTF_Font* Font(int pixelSize, bool bold);
    Entry Render(const std::string& text, int pixelSize, bool bold, TextAlign align);

    SDL_Renderer* renderer_;
    TtfSession session_;  // first in, last out: fonts close before SDL_ttf shuts down
    std::vector<char> regular_;
    std::vector<char> bold_;  // empty when only the regular face exists: bold is synthesised
    LruCache<std::pair<int, bool>, FontPtr> fonts_;
    LruCache<TextKey, Entry> texts_;
};

}  // namespace brickyard
