#pragma once

#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Json.h"

namespace brickyard {

// Writes a record straight to compact JSON text, giving exactly what
// ToJson(record).dump() gives without building the document first. Game records are
// written after every turn, as a head and the undo points that changed (WriteHead), so
// this is the stored-record path (see the GameState benchmark).
class JsonTextWriter {
public:
    template <JsonRecord T>
    static std::string Write(const T& record) {
        JsonTextWriter writer;
        writer.AppendRecord(record);
        return std::move(writer.out_);
    }

    // The record's text with every list of its own (JsonList members: the undo
    // histories) left empty, and where each one's items would go: just after its '['.
    struct Head {
        std::string text;
        std::vector<std::size_t> places;
    };
    template <JsonRecord T>
    static Head WriteHead(const T& record) {
        JsonTextWriter writer;
        writer.head_ = true;
        writer.AppendRecord(record);
        return Head{std::move(writer.out_), std::move(writer.places_)};
    }

    // The visitor side: one member of the record being written.
    template <class T>
    void operator()(const char* name, const T& value) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name;  // member names are plain identifiers
        out_ += "\":";
        Append(value);
    }

private:
    template <class T>
    void AppendRecord(const T& record) {
        const bool outer = first_;
        first_ = true;
        out_ += '{';
        // Visit is shared by both directions; the writer only reads the fields.
        const_cast<T&>(record).Visit(*this);
        out_ += '}';
        first_ = outer;
    }

    template <class T>
    void Append(const T& value) {
        if constexpr (JsonRecord<T>) {
            AppendRecord(value);
        } else if constexpr (JsonList<T>) {
            if (head_) {
                out_ += '[';
                places_.push_back(out_.size());
                out_ += ']';
            } else {
                Append(value.Items());
            }
        } else if constexpr (json_detail::IsVector<T>::value) {
            out_ += '[';
            bool firstItem = true;
            for (const auto& item : value) {
                if (!firstItem) out_ += ',';
                firstItem = false;
                Append(item);
            }
            out_ += ']';
        } else if constexpr (std::is_same_v<T, bool>) {
            out_ += value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            Append(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
            out_.append(digits, end);
        } else if constexpr (std::is_same_v<T, std::string>) {
            AppendString(value);
        } else {
            // Floating point and anything else: the library's own formatting.
            out_ += Dump(Json(value));
        }
    }

    void AppendString(const std::string& text) {
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
                // Escapes and UTF-8 checks are the library's.
                out_ += Dump(Json(text));
                return;
            }
        }
        out_ += '"';
        out_ += text;
        out_ += '"';
    }

    static std::string Dump(const Json& json) {
        // Text that is not UTF-8 is written with replacement characters rather than refused.
        return json.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    std::string out_;
    bool first_ = true;
    bool head_ = false;
    std::vector<std::size_t> places_;
};

}  // namespace brickyard
