/*
 * Keeps the window's rectangle as one JSON text value in the preference store. Saving dumps four
 * integers; loading takes the text back through a parse, an object check and a check of each
 * member, and yields an area only when all four pass. A store that throws on the read or the write
 * is logged and goes no further.
 */
#include "app/WindowRecord.h"

#include <string>
#include <variant>

#include "framework/StoredRecord.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

// The member as a whole number in the range an SDL window takes; nothing otherwise.
std::optional<int> Coordinate(const Json& record, const char* name) {
    const auto member = record.find(name);
    if (member == record.end() || !member->is_number_integer()) return std::nullopt;
    // The range is tested on the wide value, so the cast to int cannot narrow: 16777216 passes,
    // 16777217 does not.
    const auto value = member->get<long long>();
    if (value < -(1 << 24) || value > (1 << 24)) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::optional<WindowArea> WindowRecord::Load(PreferenceStore& store) {
    std::optional<PreferenceStore::Value> stored;
    try {
        stored = store.Get(kKey);
    } catch (const PreferenceStoreError& error) {
        Log::Error(std::string("the window's place cannot be read: ") + error.what());
        return std::nullopt;
    }
    if (!stored) return std::nullopt;
    // A value of another type gives null here, becomes a null Json below and so ends as damaged,
    // like text that is not an object.
    const std::string* text = std::get_if<std::string>(&*stored);
    std::string why = "not a JSON object";
    try {
        const Json record = text ? ParseJson(*text) : Json();
        if (record.is_object()) {
            const auto x = Coordinate(record, "x"), y = Coordinate(record, "y");
            const auto width = Coordinate(record, "width"), height = Coordinate(record, "height");
            if (x && y && width && height) return WindowArea{*x, *y, *width, *height};
            why = "a member is missing or not a whole number in range";
        }
    } catch (const std::exception& error) {
        why = error.what();
    }
    StoredRecord::KeepDamagedValue(store, kKey, why);
    return std::nullopt;
}

void WindowRecord::Save(PreferenceStore& store, const WindowArea& area) {
    const Json record{{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height}};
    try {
        store.SetString(kKey, record.dump());
    } catch (const PreferenceStoreError& error) {
        Log::Error(std::string("the window's place cannot be stored: ") + error.what());
    }
}

}  // namespace brickyard
