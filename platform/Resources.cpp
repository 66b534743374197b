/*
 * Turns resource names into parsed JSON records and keeps the table of templates registered from
 * code. LoadJson checks the name, joins it to the root folder, reads the whole file and parses it;
 * each failure it detects is logged and comes back as nullopt. The root is the path given to
 * SetRoot, or a default worked out from where the executable lies. The set root and the template
 * table are function-local statics, so they are shared by the whole process and built on first
 * use.
 */
#include "platform/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/Log.h"

namespace brickyard {
namespace {

std::filesystem::path& ExplicitRoot() {
    static std::filesystem::path root;
    return root;
}

std::map<std::string, std::unique_ptr<Template>>& Templates() {
    static std::map<std::string, std::unique_ptr<Template>> templates;
    return templates;
}

// Reads the /proc link that Linux keeps to the running program. Where that fails the result is an
// empty path, which makes DefaultRoot skip its candidates.
std::filesystem::path ExecutableDir() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : exe.parent_path();
}

// An installed binary finds its data beside it; a build-tree binary uses the source tree.
std::filesystem::path DefaultRoot() {
    const auto dir = ExecutableDir();
    // For a binary in /opt/game/bin this tries /opt/game/bin/../share/brickyard/assets, then
    // /opt/game/bin/assets.
    for (const auto& candidate : {dir / "../share/brickyard/assets", dir / "assets"}) {
        std::error_code error;
        // Without the empty check the candidates would be looked up relative to the working
        // directory.
        if (!dir.empty() && std::filesystem::is_directory(candidate, error)) {
            return std::filesystem::weakly_canonical(candidate, error);
        }
    }
    return BRICKYARD_ASSETS_DIR;
}

}  // namespace

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, and finds an empty part.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.size() - start : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char ch : part) {
            // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the
            // control-character test; the cast lets them through.
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void Resources::SetRoot(std::filesystem::path root) { ExplicitRoot() = std::move(root); }

const std::filesystem::path& Resources::Root() {
    // Worked out on the first call and then kept. Setting an empty root later brings this fallback
    // back.
    static const std::filesystem::path fallback = DefaultRoot();
    return ExplicitRoot().empty() ? fallback : ExplicitRoot();
}

void Resources::LogLoadError(const std::string& name, const std::string& why) {
    Log::Error("Resources: cannot load '" + name + "': " + why);
}

std::optional<Json> Resources::LoadJson(const std::string& name) {
    if (!IsValidName(name)) {
        LogLoadError(name, "not a valid resource name");
        return std::nullopt;
    }
    // The suffix is appended to the string, so a dot in the name survives: "v1.2" becomes
    // "v1.2.json".
    const auto path = Root() / (name + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogLoadError(name, "no such resource (" + path.string() + ")");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseJson(text.str());
    } catch (const JsonReadError& e) {
        LogLoadError(name, e.what());
        return std::nullopt;
    }
}

void Resources::RegisterTemplate(std::string name, Template::Builder builder, Vec2 pivot) {
    auto created = std::make_unique<Template>(name, std::move(builder), pivot);
    // Registering a name again destroys the earlier Template, so a pointer obtained from
    // LoadTemplate holds only until then or until ClearTemplates.
    Templates()[std::move(name)] = std::move(created);
}

const Template* Resources::LoadTemplate(const std::string& name) {
    const auto it = Templates().find(name);
    if (it == Templates().end()) {
        LogLoadError(name, "no such template");
        return nullptr;
    }
    return it->second.get();
}

bool Resources::HasTemplate(const std::string& name) { return Templates().count(name) > 0; }

void Resources::ClearTemplates() { Templates().clear(); }

}  // namespace brickyard
