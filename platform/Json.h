#pragma once

// Plain records are stored as JSON by field name, in declaration order. A record
// lists its fields once, in a member template that both directions use:
//
//     template <class V> void Visit(V& v) { Base::Visit(v); v("score", score); ... }
//
// Calling the base record's Visit first puts base members first. Reading leaves a
// member that the text lacks at its on-creation value and ignores members it does not
// know, so records stored by earlier versions keep reading. A member of the wrong type
// is an error (JsonReadError) naming the member; read into a fresh record and keep it
// only when the whole read succeeded.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace brickyard {

using Json = nlohmann::ordered_json;

class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The deepest nesting of arrays and objects that ParseJson takes. Records and driver
// lines are a few levels deep; deeper text is refused before parsing, since building
// and tearing down such a document recurses once per level and would exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

// Json::parse behind a check of the nesting depth: malformed text, or text nested deeper
// than kMaxJsonDepth, throws JsonReadError.
Json ParseJson(std::string_view text);

class JsonWriter;
class JsonReader;

template <class T>
concept JsonRecord = requires(T& record, JsonWriter& writer) { record.Visit(writer); };

// A list type of a record's own (an undo history) that reads and writes as the JSON
// array of its items.
template <class T>
concept JsonList = requires(T& list, const T& constList) {
    typename T::value_type;
    constList.Items();
    list.Assign(std::vector<typename T::value_type>{});
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Where a value sits in the text ("fieldSaves[3].score"). Built only when a read fails,
// so that reading long arrays costs no string per element.
struct Path {
    const Path* parent = nullptr;
    const char* member = nullptr;  // a member name, or null for an array index
    std::size_t index = 0;

    std::string Text() const {
        std::string text = parent ? parent->Text() : std::string();
        if (member) return text.empty() ? std::string(member) : text + "." + member;
        return text + "[" + std::to_string(index) + "]";
    }
};

[[noreturn]] inline void Fail(const Path* where, const char* expected) {
    throw JsonReadError("member '" + (where ? where->Text() : std::string("(record)")) + "': expected " + expected);
}

template <class T>
Json Write(const T& value);
template <class T>
void Read(const Json& in, T& value, const Path* where);

}  // namespace json_detail

class JsonWriter {
public:
    template <class T>
    void operator()(const char* name, const T& value) {
        out_[name] = json_detail::Write(value);
    }
    Json Take() { return std::move(out_); }

private:
    Json out_ = Json::object();
};

class JsonReader {
public:
    explicit JsonReader(const Json& in, const json_detail::Path* where = nullptr) : in_(in), where_(where) {}

    template <class T>
    void operator()(const char* name, T& value) {
        const auto it = in_.find(name);
        if (it == in_.end()) return;
        const json_detail::Path member{where_, name};
        json_detail::Read(*it, value, &member);
    }

private:
    const Json& in_;
    const json_detail::Path* where_;
};

template <JsonRecord T>
Json ToJson(const T& record) {
    JsonWriter writer;
    // Visit is shared by both directions; the writer only reads the fields.
    const_cast<T&>(record).Visit(writer);
    return writer.Take();
}

template <JsonRecord T>
void FromJson(const Json& in, T& record, const json_detail::Path* where = nullptr) {
    if (!in.is_object()) json_detail::Fail(where, "an object");
    JsonReader reader(in, where);
    record.Visit(reader);
}

// Compact text, as stored.
template <JsonRecord T>
std::string ToJsonText(const T& record) {
    return ToJson(record).dump();
}

// Parses and reads; malformed or too deeply nested text or a member of the wrong type
// throws JsonReadError.
template <JsonRecord T>
void FromJsonText(const std::string& text, T& record) {
    FromJson(ParseJson(text), record);
}

// FromJsonText that reports failure instead of throwing: false, with the reason in `why`.
template <JsonRecord T>
bool TryFromJsonText(const std::string& text, T& record, std::string& why) {
    try {
        FromJsonText(text, record);
        return true;
    } catch (const JsonReadError& error) {
        why = error.what();
    } catch (const Json::exception& error) {
        why = error.what();
    }
    return false;
}

namespace json_detail {

template <class T>
Json Write(const T& value) {
    if constexpr (JsonRecord<T>) {
        return ToJson(value);
    } else if constexpr (JsonList<T>) {
        return Write(value.Items());
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& item : value) array.push_back(Write(item));
        return array;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else {
        return value;
    }
}

template <class T>
void Read(const Json& in, T& value, const Path* where) {
    if constexpr (JsonRecord<T>) {
        T fresh{};
        FromJson(in, fresh, where);
        value = std::move(fresh);
    } else if constexpr (JsonList<T>) {
        std::vector<typename T::value_type> items;
        Read(in, items, where);
        value.Assign(std::move(items));
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) Fail(where, "an array");
        T items;
        items.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type item{};
            const Path element{where, nullptr, i};
            Read(in[i], item, &element);
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) Fail(where, "true or false");
        value = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        Read(in, raw, where);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if (!in.is_number_integer()) Fail(where, "an integer");
        if (in.is_number_unsigned()) {
            const auto raw = in.get<std::uint64_t>();
            if (raw > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                Fail(where, "an integer in range");
            }
            value = static_cast<T>(raw);
        } else {
            const auto raw = in.get<std::int64_t>();
            if (raw < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (raw > 0 && static_cast<std::uint64_t>(raw) >
                                static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                Fail(where, "an integer in range");
            }
            value = static_cast<T>(raw);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) Fail(where, "a number");
        value = in.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) Fail(where, "a string");
        value = in.get<std::string>();
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this field type");
    }
}

}  // namespace json_detail
}  // namespace brickyard
