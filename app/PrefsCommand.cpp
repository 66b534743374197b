/*
 * Carries out one request on a preference store and turns the outcome into an exit code: 0 for
 * done, 1 for unreadable input, a missing key, a value that is no integer or a store error, and 2
 * for an unknown action. A value from standard input is read in full before the store is opened.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <iostream>
#include <iterator>
#include <variant>

#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

void Print(std::ostream& out, const PreferenceStore::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        out << *number;
    } else {
        out << std::get<std::string>(value);
    }
}

}  // namespace

// The whole text must be one decimal number that fits 32 bits. "-5" gives -5, while "", "+5", "
// 5", "5x" and "2147483648" give nothing.
std::optional<std::int32_t> PrefsCommand::ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin == end) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

int PrefsCommand::Run(const std::filesystem::path& storeFile, const Request& request,
                      std::ostream& out, std::ostream& err) {
    return Run(storeFile, request, std::cin, out, err);
}

int PrefsCommand::Run(const std::filesystem::path& storeFile, Request request, std::istream& in,
                      std::ostream& out, std::ostream& err) {
    if (request.action == "set" && request.value == "-") {
        request.value.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            err << "cannot read the value of '" << request.key << "' from standard input\n";
            return 1;
        }
        // Piped "5\n" becomes "5", which can still count as an integer. Only one newline goes, so
        // a text that ends in two keeps one.
        if (request.value.ends_with('\n')) request.value.pop_back();
    }
    try {
        PreferenceStore store(storeFile);
        if (request.action == "list") {
            for (const auto& [key, value] : store.All()) {
                out << key << '\t';
                Print(out, value);
                out << '\n';
            }
            return 0;
        }
        if (request.action == "get") {
            const auto value = store.Get(request.key);
            if (!value) {
                err << "no such key: " << request.key << '\n';
                return 1;
            }
            Print(out, *value);
            out << '\n';
            return 0;
        }
        if (request.action == "set") {
            // With Auto, a key holding 7 stays an integer and refuses "abc", a key holding text
            // stores "7" as text, and a new key given "7" becomes an integer. An explicit kind
            // skips this and can change what the key holds.
            ValueKind kind = request.kind;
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
            // The key is not looked up first, so there is no "no such key" answer here as there is
            // for get.
            store.DeleteKey(request.key);
            return 0;
        }
        err << "unknown prefs action: " << request.action << '\n';
        return 2;
    } catch (const PreferenceStoreError& e) {
        err << e.what() << '\n';
        return 1;
    }
}

}  // namespace brickyard
