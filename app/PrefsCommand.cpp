/*
 * Reads or edits one preference store from the command line and turns the outcome into an exit
 * code: 0 for done, 1 for a request that failed or was declined, 2 for one that was refused or not
 * known. Both Run overloads end in the one with an input stream, which first fills in a `-` value,
 * then takes the directory's lock for a reset, and after that opens the store. The action's branch
 * works on that one store object and returns. Integer parsing, the yes check and the escaping of
 * listed text are separate steps without state.
 */
#include "app/PrefsCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <iterator>
#include <string_view>
#include <variant>

#include "app/InstanceLock.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

// Writes the value raw, because `get` output must go back through `set KEY -` unchanged. `list`
// therefore uses it for integers only and sends text through Escaped.
void Print(std::ostream& out, const PreferenceStore::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        out << *number;
    } else {
        out << std::get<std::string>(value);
    }
}

// The length of the well-formed UTF-8 sequence starting at `at`, with the character it
// encodes; 0 when there is none.
std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t& point) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could turn negative and miss
    // the ranges below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong ASCII, and
    // leads above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a text cut off inside
    // a character.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the smallest character that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, so this overlong form is refused, as are surrogates.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::string PrefsCommand::Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    // The loop header does not advance: a branch that copies moves `at` itself and continues,
    // while whatever falls through is escaped as one byte by the switch.
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            char32_t point = 0;
            // C2 85 decodes to U+0085 and falls through as \xc2; the next round sees 85 alone,
            // finds no sequence, and adds \x85.
            const std::size_t length = Utf8Sequence(text, at, point);
            // C1 controls (U+0080 to U+009F), which terminals obey, are escaped byte by byte.
            if (length > 0 && point > 0x9F) {
                escaped.append(text, at, length);
                at += length;
                continue;
            }
            // A byte that is not UTF-8 is printed as it is, unless a terminal reading
            // single bytes would take it for a C1 control.
            if (length == 0 && c >= 0xA0) {
                escaped += static_cast<char>(c);
                ++at;
                continue;
            }
        } else if (c == '\\') {
            // Without the doubling, a stored backslash followed by n would look the same as an
            // escaped newline.
            escaped += "\\\\";
            ++at;
            continue;
        } else if (c >= 0x20 && c != 0x7F) {
            escaped += static_cast<char>(c);
            ++at;
            continue;
        }
        switch (c) {
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += "\\x";
                // High half first: 0x1B gives digits 1 and b, so \x1b.
                escaped += kHex[c >> 4];
                escaped += kHex[c & 0xF];
        }
        ++at;
    }
    return escaped;
}

namespace {

// A decimal literal whose value does not fit 32 bits.
bool OutOfIntRange(const std::string& text) {
    // On overflow from_chars still moves past all the digits, so 99999999999 ends at `end` and
    // counts, while 99999999999x stops short and does not.
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc::result_out_of_range && ptr == end;
}

}  // namespace

// The whole text must be one decimal number in range: "-7" is taken, while "", " 5", "+5" and
// "12a" give nothing, since from_chars skips no spaces, knows no plus sign and may stop early.
std::optional<std::int32_t> PrefsCommand::ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin == end) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

bool PrefsCommand::IsYes(std::string_view answer) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = answer.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return false;
    // The first search found a character, so the last one exists too: for " y\r" both are at 1 and
    // the length is 1.
    answer = answer.substr(first, answer.find_last_not_of(kSpace) - first + 1);
    std::string lower(answer);
    // The unsigned parameter matters: std::tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "y" || lower == "yes";
}

namespace {

// Why a reset may not go on now, or nothing: a game holds the directory.
std::optional<std::string> GameRunning(const InstanceLock& lock,
                                       const std::filesystem::path& dataDir) {
    // Any other lock state lets the reset go on. A holder of 0 just leaves the process number out
    // of the message.
    if (lock.state() != InstanceLock::State::HeldElsewhere) return std::nullopt;
    const std::string process =
        lock.holder() ? " (process " + std::to_string(lock.holder()) + ")" : "";
    return "brickyard is running with the data directory '" + dataDir.string() + "'" + process +
           "; close the game first, or it writes its progress back over the reset";
}

// Asks on the terminal; a reset without one must be asked for with --yes.
int ConfirmedReset(PreferenceStore& store, const PrefsCommand::Request& request,
                   const std::filesystem::path& dataDir, std::istream& in, std::ostream& err) {
    if (!request.yes) {
        if (!request.terminal) {
            err << "not resetting: no terminal to confirm on; pass --yes to reset all progress "
                   "in "
                << dataDir.string() << '\n';
            return 2;
        }
        // The question goes to `err`, which keeps `out` free for answers.
        err << "Reset all progress in " << dataDir.string()
            << "? Coins, purchases, every board and best score are lost. [y/N] " << std::flush;
        std::string answer;
        std::getline(in, answer);
        if (!PrefsCommand::IsYes(answer)) {
            err << "Nothing was reset.\n";
            return 1;
        }
    }
    store.DeleteAll();
    return 0;
}

}  // namespace

int PrefsCommand::Run(const std::filesystem::path& storeFile, const Request& request,
                      std::ostream& out, std::ostream& err) {
    // The request is copied here, as the other overload may overwrite its value; the caller's
    // stays as it was.
    return Run(storeFile, request, std::cin, out, err);
}

int PrefsCommand::Run(const std::filesystem::path& storeFile, Request request, std::istream& in,
                      std::ostream& out, std::ostream& err) {
    if (request.action == "set" && request.value == "-") {
        // Stream buffer iterators keep spaces and newlines that formatted reading would skip.
        request.value.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            err << "cannot read the value of '" << request.key << "' from standard input\n";
            return 1;
        }
        // Takes back the newline that `get` adds: "abc\n\n" is stored as "abc\n".
        if (request.value.ends_with('\n')) request.value.pop_back();
    }
    try {
        // Held through the reset, so that no game starts on the directory meanwhile.
        std::optional<InstanceLock> lock;
        const std::filesystem::path dataDir = storeFile.parent_path();
        if (request.action == "reset") {
            // Taken before the store is opened. The other actions take no lock, so they also work
            // beside a running game.
            lock.emplace(dataDir);
            if (const auto running = GameRunning(*lock, dataDir)) {
                err << *running << "; nothing was reset\n";
                return 2;
            }
        }
        PreferenceStore store(storeFile);
        if (request.action == "reset") return ConfirmedReset(store, request, dataDir, in, err);
        if (request.action == "list") {
            // One line per key, its control characters escaped: a key or value holding a
            // newline cannot fake another entry, nor an escape sequence reach the terminal.
            for (const auto& [key, value] : store.All()) {
                out << Escaped(key) << '\t';
                if (const auto* text = std::get_if<std::string>(&value)) {
                    out << Escaped(*text);
                } else {
                    Print(out, value);
                }
                out << '\n';
            }
            return 0;
        }
        if (request.action == "get") {
            const auto value = store.Get(request.key);
            // A missing key gives exit code 1 and no output, which tells it from a key holding an
            // empty text.
            if (!value) {
                err << "no such key: " << request.key << '\n';
                return 1;
            }
            Print(out, *value);
            out << '\n';
            return 0;
        }
        if (request.action == "set") {
            ValueKind kind = request.kind;
            // A key holding the text "5" stays text when set to 7. A new key becomes an integer
            // for 12, but text for 12a and also for 99999999999, which does not fit.
            if (kind == ValueKind::Auto) {
                const auto existing = store.Get(request.key);
                if (existing) {
                    kind = std::holds_alternative<std::int32_t>(*existing) ? ValueKind::Int
                                                                           : ValueKind::Text;
                } else {
                    kind = ParseInt(request.value) ? ValueKind::Int : ValueKind::Text;
                }
            }
            if (kind == ValueKind::Int) {
                const auto number = ParseInt(request.value);
                // Tells the two failures apart for the message; either way the function returns
                // before the store is changed.
                if (!number && OutOfIntRange(request.value)) {
                    err << "'" << request.key << "' holds an integer; " << request.value
                        << " is out of the 32-bit integer range (-2147483648 to 2147483647)\n";
                    return 1;
                }
                if (!number) {
                    err << "'" << request.key
                        << "' holds an integer; not an integer: " << request.value << '\n';
                    return 1;
                }
                store.SetInt(request.key, *number);
            } else {
                store.SetString(request.key, request.value);
            }
            return 0;
        }
        if (request.action == "delete") {
            // The key is not looked up first, so a missing one is not reported here as `get`
            // reports it.
            store.DeleteKey(request.key);
            return 0;
        }
        err << "unknown prefs action: " << request.action << '\n';
        return 2;
    } catch (const DamagedStoreError& e) {
        // The tool reports, and leaves the file to the game, which moves it aside.
        err << e.what() << "; left as it is\n";
        return 1;
    } catch (const PreferenceStoreError& e) {
        err << e.what() << '\n';
        return 1;
    }
}

}  // namespace brickyard
