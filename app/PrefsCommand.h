#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace brickyard {

// `brickyard prefs list|get KEY|set KEY VALUE|delete KEY|reset`: reads and edits a data
// directory's preference store. Values are printed and taken exactly, with no quoting.
// `set KEY -` takes the value from standard input (a long record is over the command
// line's length limit), less one final newline, so that `get` output can be piped in.
// `reset` removes every key, once confirmed; never while a game runs on the directory,
// whose progress in memory would be written back over it.
class PrefsCommand {
public:
    enum class ValueKind { Auto, Text, Int };

    struct Request {
        std::string action;  // list, get, set, delete, reset
        std::string key;
        std::string value;
        // Auto keeps the kind a key already holds; a new key holding an integer literal
        // becomes an integer (as "Sfx" is), anything else text.
        ValueKind kind = ValueKind::Auto;
        // A reset goes on without asking.
        bool yes = false;
        // Standard input is a terminal, where a reset may ask; without one and without
        // `yes` it refuses rather than wipe the progress unasked.
        bool terminal = false;
    };

    // Returns the process exit code; answers go to `out`, errors to `err`.
    static int Run(const std::filesystem::path& storeFile, const Request& request,
                   std::ostream& out, std::ostream& err);
    // The same, reading a `-` value from `in`.
    static int Run(const std::filesystem::path& storeFile, Request request, std::istream& in,
                   std::ostream& out, std::ostream& err);

    static std::optional<std::int32_t> ParseInt(const std::string& text);
    // Whether an answer to the reset's question goes on: y or yes, in any case, with
    // spaces around; anything else (an empty line, the end of input) keeps the progress.
    static bool IsYes(std::string_view answer);
    // A text as `list` prints it: a backslash doubled, newline, tab and carriage return as
    // \n \t \r, every other control character as \xhh (C0, DEL, and C1 both as UTF-8 and
    // as the single bytes 0x80 to 0x9F); the rest, bytes that are not UTF-8 included, as
    // it is.
    static std::string Escaped(std::string_view text);
};

}  // namespace brickyard
