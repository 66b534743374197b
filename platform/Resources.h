#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"
#include "platform/Template.h"

namespace brickyard {

// Loads templates and authored records by resource name. Records are JSON files under
// the assets folder ("Themes/ThemesCollectionGet11" -> assets/Themes/ThemesCollectionGet11.json);
// templates are registered in code by the authored scene. Names may come from stored
// data, so every name is checked and can never reach outside the assets folder.
class Resources {
public:
    // A name is a relative path of plain parts: no "..", ".", empty part, absolute path,
    // backslash or control character.
    static bool IsValidName(std::string_view name);

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The parsed record, or nullopt with a logged error (bad name, missing, malformed).
    static std::optional<Json> LoadJson(const std::string& name);
    // Like LoadJson, read into a record; false (logged) on any failure.
    template <JsonRecord T>
    static bool Load(const std::string& name, T& record) {
        auto json = LoadJson(name);
        if (!json) return false;
        try {
            T fresh{};
            FromJson(*json, fresh);
            record = std::move(fresh);
            return true;
        } catch (const JsonReadError& e) {
            LogLoadError(name, e.what());
            return false;
        }
    }

    static void RegisterTemplate(std::string name, Template::Builder builder, Vec2 pivot = {0.5f, 0.5f});
    // The template, or null with a logged error.
    static const Template* LoadTemplate(const std::string& name);
    static bool HasTemplate(const std::string& name);
    static void ClearTemplates();

private:
    static void LogLoadError(const std::string& name, const std::string& why);
};

}  // namespace brickyard
