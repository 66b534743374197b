/*
 * Builds the ad settings in layers: the struct's defaults, then the shipped resource, then an
 * optional overlay file, each read over the one before. Load picks the layers, and Read walks one
 * JSON object, going through Section into the typed readers, which write a member only when it is
 * present and acceptable. A layer may therefore hold just the members it changes, and a bad member
 * costs that member or section alone. Such members are logged with their dotted path.
 */
#include "platform/AdServicesConfig.h"

#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace brickyard {
namespace {

void Complain(const std::string& where, const char* expected) {
    Log::Error("services: '" + where + "' must be " + expected + "; keeping the previous value");
}

// Null means absent, and also answers for a value that is not an object and so has no members. A
// JSON null counts as present: it comes back as a pointer, and the readers then complain about its
// kind.
const Json* Member(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Each reader leaves `value` alone when the member is absent or of the wrong kind.
void ReadText(const Json& object, const char* name, const std::string& where, std::string& value) {
    const Json* member = Member(object, name);
    if (!member) return;
    if (member->is_string()) {
        value = member->get<std::string>();
    } else {
        Complain(where + name, "text");
    }
}

void ReadNumber(const Json& object, const char* name, const std::string& where, float& value,
                float min, float max) {
    const Json* member = Member(object, name);
    if (!member) return;
    // The range is tested on the double, before narrowing to float, and both ends are allowed: a
    // fill of 1 is taken, while 1.5 is refused as not "a number from 0 to 1".
    if (member->is_number() && member->get<double>() >= min && member->get<double>() <= max) {
        value = member->get<float>();
    } else {
        std::ostringstream range;
        range << "a number from " << min << " to " << max;
        Complain(where + name, range.str().c_str());
    }
}

void ReadFlag(const Json& object, const char* name, const std::string& where, bool& value) {
    const Json* member = Member(object, name);
    if (!member) return;
    if (member->is_boolean()) {
        value = member->get<bool>();
    } else {
        Complain(where + name, "true or false");
    }
}

// An absent section gives null silently, one of the wrong kind gives null with a complaint.
// Callers skip the section either way, so its settings keep their values.
const Json* Section(const Json& object, const char* name, const std::string& where) {
    const Json* member = Member(object, name);
    if (member && !member->is_object()) {
        Complain(where + name, "an object");
        return nullptr;
    }
    return member;
}

constexpr float kLongest = 3600.0f;  // no wait of the local network is longer than an hour

void ReadInit(const Json& object, const char* name, AdServiceInitSimulation& init) {
    // The prefix makes a complaint name the full path, such as simulation.mediationInit.seconds.
    const std::string where = std::string("simulation.") + name + ".";
    if (const Json* section = Section(object, name, "simulation.")) {
        ReadNumber(*section, "seconds", where, init.seconds, 0.0f, kLongest);
        ReadFlag(*section, "fails", where, init.fails);
    }
}

void ReadSimulation(const Json& json, AdSimulation& simulation) {
    const Json* section = Section(json, "simulation", "");
    if (!section) return;
    if (const Json* seed = Member(*section, "seed")) {
        // The parser holds a non-negative whole number as unsigned; the second test admits one
        // stored as a signed integer. So 7 passes, while -1 and 7.0 are refused and the seed stays
        // as it was.
        if (seed->is_number_unsigned() ||
            (seed->is_number_integer() && seed->get<std::int64_t>() >= 0)) {
            simulation.seed = seed->get<std::uint64_t>();
        } else {
            Complain("simulation.seed", "a whole number of at least 0");
        }
    }
    ReadInit(*section, "mediationInit", simulation.mediationInit);
    ReadInit(*section, "mrecInit", simulation.mrecInit);
    const Json* formats = Section(*section, "formats", "simulation.");
    if (!formats) return;
    for (const AdFormat format : kAdFormats) {
        const std::string where = std::string("simulation.formats.") + AdFormatKey(format) + ".";
        const Json* entry = Section(*formats, AdFormatKey(format), "simulation.formats.");
        // A format without an entry keeps the values of the earlier layer.
        if (!entry) continue;
        AdFormatSimulation& values = simulation.formats[AdFormatIndex(format)];
        ReadNumber(*entry, "loadSeconds", where, values.loadSeconds, 0.0f, kLongest);
        ReadNumber(*entry, "fill", where, values.fill, 0.0f, 1.0f);
        ReadNumber(*entry, "openFailure", where, values.openFailure, 0.0f, 1.0f);
        ReadNumber(*entry, "showSeconds", where, values.showSeconds, 0.0f, kLongest);
    }
}

// Gives nothing when the file cannot be opened or parsed, so a malformed overlay is dropped whole.
// An empty file ends the same way, because parsing empty text throws parse_error.
std::optional<Json> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("services: cannot read " + path.string() + "; using the shipped settings");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        Log::Error("services: " + path.string() + " is not JSON (" + e.what() +
                   "); using the shipped settings");
        return std::nullopt;
    }
}

}  // namespace

void AdServicesConfig::Read(const Json& json, AdServicesConfig& config) {
    if (!json.is_object()) {
        Log::Error("services: the settings must be a JSON object");
        return;
    }
    if (const Json* mediation = Section(json, "mediation", "")) {
        ReadText(*mediation, "sdkKey", "mediation.", config.sdkKey);
        for (const AdFormat format : kAdFormats) {
            // The medium rectangle's unit is read from the mrec section below, so an mrecAdUnitId
            // placed under mediation has no effect.
            if (format == AdFormat::MRec) continue;
            // The member name is built from the format's key: appOpen gives appOpenAdUnitId.
            const std::string name = std::string(AdFormatKey(format)) + "AdUnitId";
            ReadText(*mediation, name.c_str(), "mediation.",
                     config.adUnitIds[AdFormatIndex(format)]);
        }
    }
    if (const Json* mrec = Section(json, "mrec", "")) {
        ReadText(*mrec, "serviceKey", "mrec.", config.mrecServiceKey);
        ReadText(*mrec, "mrecAdUnitId", "mrec.", config.adUnitIds[AdFormatIndex(AdFormat::MRec)]);
    }
    if (const Json* video = Section(json, "videoNetwork", "")) {
        ReadText(*video, "iOS", "videoNetwork.", config.videoIos);
        ReadText(*video, "android", "videoNetwork.", config.videoAndroid);
        ReadText(*video, "other", "videoNetwork.", config.videoOther);
    }
    ReadNumber(json, "loadingPanelSeconds", "", config.loadingPanelSeconds, 0.0f, kLongest);
    ReadSimulation(json, config.simulation);
}

AdServicesConfig AdServicesConfig::Load(const std::filesystem::path& overlay) {
    AdServicesConfig config;
    // The order decides which layer wins, so the overlay is read last. If the shipped resource
    // does not load, the overlay still applies, over the struct's defaults.
    if (const auto shipped = Resources::LoadJson(kResource)) Read(*shipped, config);
    if (!overlay.empty()) {
        if (const auto json = ReadFile(overlay)) Read(*json, config);
    }
    return config;
}

}  // namespace brickyard
