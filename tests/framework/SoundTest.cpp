/*
 * Checks the sound side of the game: looking up sounds by id, drawing a pitch, playing on enable,
 * and the stored sound switch. A recording backend takes the place of real audio, so what PlaySfx
 * plays and how SfxButton sets the master volume can be read back from two lists. The fixture
 * installs that backend before it creates the scene, because components may play as soon as they
 * are enabled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/PlaySfx.h"
#include "framework/SfxButton.h"
#include "framework/SoundCollection.h"
#include "framework/support/ProgressFixture.h"
#include "platform/AudioBackend.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

// Remembers every sound and every mixer change.
class RecordingAudio final : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float pitch;
    };
    struct Mix {
        float volume;
        float seconds;
    };
    void Play(const std::string& clip, float pitch, float) override {
        played.push_back({clip, pitch});
    }
    void SetMasterVolume(float volume, float seconds) override {
        mixes.push_back({volume, seconds});
    }

    std::vector<Played> played;
    std::vector<Mix> mixes;
};

// A fresh process with a scene and a recording audio backend.
class SoundTest : public test::ProgressFixture {
protected:
    SoundTest() : audio(std::make_shared<RecordingAudio>()) {
        AudioBackend::SetInstance(audio);
        // A fixed seed makes the pitch draws the same in each run.
        Random::InitState(7);
        scene = std::make_unique<Scene>();
    }
    ~SoundTest() override {
        // The scene goes first, so its components are destroyed while the recording backend is
        // still installed.
        scene.reset();
        AudioBackend::SetInstance(nullptr);
    }

    // A sound player as authored for a collection: it waits to be asked.
    PlaySfx& Sfx(const std::string& clip, float minPitch = 1.0f, float maxPitch = 1.0f) {
        // The scope holds the new components back until it closes. Without it PlaySfx would play
        // inside AddComponent, before playOnAwake could be turned off, and spoil the counts of
        // played sounds.
        Scene::BuildScope scope(*scene);
        GameObject& object = scene->CreateGameObject(clip);
        object.AddComponent<AudioSource>().clip = clip;
        auto& sfx = object.AddComponent<PlaySfx>();
        sfx.minPitch = minPitch;
        sfx.maxPitch = maxPitch;
        sfx.playOnAwake = false;
        return sfx;
    }

    SfxButton& Button() {
        Scene::BuildScope scope(*scene);
        GameObject& object = scene->CreateGameObject("Sfx");
        auto& button = object.AddComponent<SfxButton>();
        // Set while the scope is open, so the button has its icon by the time it first shows its
        // state.
        button.icon = object.AddComponent<Image>();
        return button;
    }

    std::shared_ptr<RecordingAudio> audio;
    std::unique_ptr<Scene> scene;
};

TEST_F(SoundTest, GetSfxGivesTheFirstMatchingItemOrNone) {
    PlaySfx& click = Sfx("click");
    PlaySfx& merge = Sfx("merge");
    PlaySfx& merge2 = Sfx("merge2");
    auto& sounds = scene->CreateGameObject("Sounds").AddComponent<SoundCollection>();
    // Two entries share the id Merging; the one earlier in the list wins.
    sounds.collection = {
        {SoundId::Click, click}, {SoundId::Merging, merge}, {SoundId::Merging, merge2}};
    EXPECT_EQ(sounds.GetSfx(SoundId::Click).Get(), &click);
    EXPECT_EQ(sounds.GetSfx(SoundId::Merging).Get(), &merge);
    const Ref<PlaySfx> missing = sounds.GetSfx(SoundId::Landing);
    EXPECT_FALSE(missing);
    // The caller plays at once: its step fails with the engine's error, not a crash.
    EXPECT_THROW(missing->Play(), MissingReferenceError);
    EXPECT_TRUE(audio->played.empty());
}

TEST_F(SoundTest, PitchIsDrawnBetweenTheBoundsBothIncluded) {
    PlaySfx& sfx = Sfx("land", 0.8f, 1.2f);
    float lowest = 2.0f;
    float highest = 0.0f;
    // The limits 0.85 and 1.15 used below each cut off an eighth of the range, so 300 draws leave
    // ample chance to land in both end parts.
    for (int i = 0; i < 300; ++i) sfx.Play();
    ASSERT_EQ(audio->played.size(), 300u);
    for (const auto& played : audio->played) {
        EXPECT_EQ(played.clip, "land");
        lowest = std::min(lowest, played.pitch);
        highest = std::max(highest, played.pitch);
    }
    EXPECT_GE(lowest, 0.8f);
    EXPECT_LE(highest, 1.2f);
    EXPECT_LT(lowest, 0.85f) << "the range is used, not one value";
    EXPECT_GT(highest, 1.15f);

    // Both bounds are 1, so the pitch has to be exactly 1.
    PlaySfx& fixed = Sfx("fixed");
    fixed.Play();
    EXPECT_EQ(audio->played.back().pitch, 1.0f);
}

TEST_F(SoundTest, PlayOnAwakePlaysWheneverEnabled) {
    GameObject& object = scene->CreateGameObject("Pop");
    object.AddComponent<AudioSource>().clip = "pop";
    // No BuildScope here: the component is enabled inside AddComponent and the first sound is
    // played before the call returns.
    auto& sfx = object.AddComponent<PlaySfx>();  // playOnAwake is on by default
    ASSERT_EQ(audio->played.size(), 1u);
    sfx.SetEnabled(false);
    sfx.SetEnabled(true);
    EXPECT_EQ(audio->played.size(), 2u);
    // The flag is read at each enabling, so turning it off later silences the next one and the
    // count stays at 2.
    sfx.playOnAwake = false;
    sfx.SetEnabled(false);
    sfx.SetEnabled(true);
    EXPECT_EQ(audio->played.size(), 2u);
}

struct StoredSwitch {
    std::string name;
    std::function<void(PreferenceStore&)> store;
    bool on;
};

TEST_F(SoundTest, SwitchReadsOnlyAStoredOneAsOn) {
    // Absent means on, and of the numbers just 1 does: 5 reads as off. Text is not read as a
    // number, so even a stored "0" leaves the switch on.
    const std::vector<StoredSwitch> cases = {
        {"absent", [](PreferenceStore&) {}, true},
        {"1", [](PreferenceStore& s) { s.SetInt("Sfx", 1); }, true},
        {"0", [](PreferenceStore& s) { s.SetInt("Sfx", 0); }, false},
        {"5", [](PreferenceStore& s) { s.SetInt("Sfx", 5); }, false},
        {"text", [](PreferenceStore& s) { s.SetString("Sfx", "0"); }, true},
    };
    for (const StoredSwitch& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        c.store(Store());
        EXPECT_EQ(SfxButton::IsOn(), c.on);
    }
}

TEST_F(SoundTest, ASwitchStoredAsTextIsKeptAsideAndStoredOnAgain) {
    const std::vector<std::string> texts = {"0", "off", "", "\xff loud"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Store().DeleteAll();
        Store().SetString("Sfx", text);
        LogCapture log;
        EXPECT_TRUE(SfxButton::IsOn());
        // The text is kept under the second key exactly as it was, including the byte 0xff, which
        // cannot occur in valid UTF-8.
        EXPECT_EQ(Store().Get("Sfx.damaged"), std::optional<PreferenceStore::Value>(text));
        // The integer type matters: the switch is repaired with the number 1, not with a text.
        // That is why the next IsOn finds nothing to complain about.
        EXPECT_EQ(Store().Get("Sfx"), std::optional<PreferenceStore::Value>(std::int32_t{1}));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("'Sfx' cannot be read"), std::string::npos);
        EXPECT_TRUE(SfxButton::IsOn());
        EXPECT_EQ(log.Errors().size(), 1u) << "kept aside once";
    }
}

TEST_F(SoundTest, SwitchOffSurvivesARestart) {
    SfxButton& button = Button();
    scene->Frame(1.0 / 60.0);
    EXPECT_EQ(button.icon->sprite, "SoundOn");
    // Showing the state also sets the master volume once, at full and with no fade.
    ASSERT_EQ(audio->mixes.size(), 1u);
    EXPECT_EQ(audio->mixes.back().volume, 1.0f);
    EXPECT_EQ(audio->mixes.back().seconds, 0.0f);
    EXPECT_FALSE(Store().HasKey("Sfx")) << "showing the state stores nothing";

    button.ChangeState();
    EXPECT_EQ(Store().GetInt("Sfx"), 0);
    EXPECT_EQ(button.icon->sprite, "SoundOff");
    EXPECT_EQ(audio->mixes.back().volume, 0.0f);
    EXPECT_EQ(audio->mixes.back().seconds, 0.0f) << "switched at once";

    // The scene has to go before the restart, and the old button goes with it, so the rest of the
    // test works with the new one.
    scene.reset();
    Restart();
    scene = std::make_unique<Scene>();
    SfxButton& again = Button();
    scene->Frame(1.0 / 60.0);
    // The 0 stored before the restart is read back, and the new button shows it and mutes the
    // mixer without being pressed.
    EXPECT_FALSE(SfxButton::IsOn());
    EXPECT_EQ(again.icon->sprite, "SoundOff");
    EXPECT_EQ(audio->mixes.back().volume, 0.0f);

    // A second press goes back to on and stores an explicit 1 instead of removing the key.
    again.ChangeState();
    EXPECT_EQ(Store().GetInt("Sfx"), 1);
    EXPECT_EQ(again.icon->sprite, "SoundOn");
    EXPECT_EQ(audio->mixes.back().volume, 1.0f);
}

}  // namespace
}  // namespace brickyard
