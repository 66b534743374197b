/*
 * Loads one preset by asset name and checks it before handing it out as a shared read-only object;
 * an unknown icon is the one problem that is logged without refusing the preset.
 */
#include "framework/BoosterPreset.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteCatalog.h"

namespace brickyard {

std::shared_ptr<const BoosterPreset> BoosterPreset::Load(const std::string& name) {
    auto preset = std::make_shared<BoosterPreset>();
    // A booster name is a plain asset name; a path inside it would reach other folders.
    if (name.empty() || name.find('/') != std::string::npos) {
        Log::Error("BoosterPreset: '" + name + "' is not a booster preset name");
        return nullptr;
    }
    if (!Resources::Load(kFolder + name, *preset)) return nullptr;
    // Known types run from 0 to 6, so a Type of 7 yields null.
    if (!IsKnownBoosterType(preset->Type)) {
        Log::Error("BoosterPreset '" + name + "': unknown Type " +
                   std::to_string(static_cast<std::int32_t>(preset->Type)));
        return nullptr;
    }
    if (!SpriteCatalog::Contains(preset->Icon)) {
        Log::Error("BoosterPreset '" + name + "': unknown Icon '" + preset->Icon + "'");
    }
    // Visit does not cover the name, so it comes from the argument; booster item names are built
    // from it.
    preset->name = name;
    return preset;
}

}  // namespace brickyard
