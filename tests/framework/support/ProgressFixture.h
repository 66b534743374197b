#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/ProcessState.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "support/TempDir.h"

namespace brickyard::test {

// A fresh process on an empty data directory: a file preference store of its own and no
// progress, booster inventory or theme controller yet. Restart closes the store and
// begins a new "process" on the same file.
class FreshProgress {
public:
    FreshProgress() {
        ProcessState::Reset();
        Open();
    }
    ~FreshProgress() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
        Resources::SetRoot({});
    }
    FreshProgress(const FreshProgress&) = delete;
    FreshProgress& operator=(const FreshProgress&) = delete;

    void Open() { PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(StoreFile())); }
    void Restart() {
        ProcessState::Reset();
        PreferenceStore::SetInstance(nullptr);
        Open();
    }

    std::filesystem::path StoreFile() const { return data / PreferenceStore::kFileName; }
    static PreferenceStore& Store() { return PreferenceStore::Instance(); }

    // Authored data of the case's own, in place of assets/.
    void WriteAsset(const std::string& relative, const std::string& text) {
        const auto path = assets.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        Resources::SetRoot(assets.Path());
    }

    // Keeps the log of every case off the terminal; cases capture their own lines too.
    LogCapture quiet;
    TempDir data;
    TempDir assets;
};

// Each case starts from a fresh process (see FreshProgress).
class ProgressFixture : public ::testing::Test, public FreshProgress {};

}  // namespace brickyard::test
