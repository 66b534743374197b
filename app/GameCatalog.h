#pragma once

namespace brickyard {

// Registers the templates of every game the app can show, and what they share (bricks,
// effects). Games that are not built yet simply have no template.
class GameCatalog {
public:
    static void RegisterTemplates();
};

}  // namespace brickyard
