/*
 * Checks how AudioSource and AudioMixerSnapshot drive the audio backend. A NullAudioBackend is
 * installed for each test and records the number of plays, the last clip and pitch, and the master
 * volume, which the tests then read. The installed backend is process-wide, so the fixture's
 * constructor sets it and the destructor clears it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/AudioBackend.h"
#include "platform/AudioMixerSnapshot.h"
#include "platform/AudioSource.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

class AudioSourceTest : public test::SceneFixture {
protected:
    AudioSourceTest() : backend(std::make_shared<NullAudioBackend>()) {
        AudioBackend::SetInstance(backend);
    }
    ~AudioSourceTest() override { AudioBackend::SetInstance(nullptr); }

    // The same object that AudioBackend holds, so what the code under test does shows up in its
    // fields.
    std::shared_ptr<NullAudioBackend> backend;
};

TEST_F(AudioSourceTest, PlaysItsClipAtItsPitch) {
    auto& source = Make("Sfx").AddComponent<AudioSource>();
    EXPECT_EQ(backend->playCount, 0);  // not on awake unless asked
    source.Play();
    EXPECT_EQ(backend->playCount, 0);  // no clip, nothing to play
    source.clip = "Merging";
    source.pitch = 1.2f;
    source.Play();
    EXPECT_EQ(backend->playCount, 1);
    EXPECT_EQ(backend->lastClip, "Merging");
    EXPECT_FLOAT_EQ(backend->lastPitch, 1.2f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverEnabled) {
    auto& object = Make("Sfx");
    // Deactivated before the component is added, so that nothing plays until the clip and
    // playOnAwake are set. The two later activations then account for both plays.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = "Landing";
    source.playOnAwake = true;
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(backend->playCount, 2);
}

TEST_F(AudioSourceTest, SnapshotsSetTheMasterVolume) {
    const AudioMixerSnapshot off{"Off", 0.0f};
    const AudioMixerSnapshot on{"On", 1.0f};
    off.TransitionTo(0.0f);
    EXPECT_EQ(backend->masterVolume, 0.0f);
    on.TransitionTo(0.5f);
    EXPECT_EQ(backend->masterVolume, 1.0f);
    AudioMixerSnapshot{"Loud", 7.0f}.TransitionTo(0.0f);  // kept to the mixer's range
    EXPECT_EQ(backend->masterVolume, 1.0f);
}

}  // namespace
}  // namespace brickyard
