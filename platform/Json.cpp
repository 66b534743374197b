#include "platform/Json.h"

namespace brickyard {
namespace {

// Depth of arrays and objects, brackets inside strings not counted; stops as soon as it
// passes the limit. Malformed text is left for the parser to describe.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json ParseJson(std::string_view text) {
    if (NestsDeeperThan(text, kMaxJsonDepth)) {
        throw JsonReadError("malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) +
                            " levels");
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw JsonReadError(std::string("malformed JSON: ") + e.what());
    }
}

}  // namespace brickyard
