#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace brickyard {

// The procedural sprites as the page's script holds them: each picture is painted once
// per size into a coverage mask and handed to the page, which tints it per colour.
class CanvasSprites {
public:
    // The page's id of the named picture at about `pixels` on a side, painting it on
    // first use; -1 for a name the painter does not know.
    int Get(const std::string& name, float pixels);

private:
    std::map<std::pair<std::string, int>, int> ids_;
    std::set<std::string> reported_;
    int next_ = 0;
};

}  // namespace brickyard
