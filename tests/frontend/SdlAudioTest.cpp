/*
 * Checks that sound output keeps its bookkeeping and stays quiet in the log whether or not a
 * device opens. Each case picks the SDL driver through the environment before constructing
 * SdlAudio, since the variable outlives a case and would otherwise carry over. Where the log
 * matters, LogCapture is constructed first, so it also catches lines written while the device
 * opens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "frontend/sdl/SdlAudio.h"
#include "platform/Log.h"

namespace brickyard {
namespace {

TEST(SdlAudioTest, WithoutADeviceItIsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find("no audio device"), std::string::npos)
        << log.Lines()[0].text;

    audio.Play("Merging", 1.3f, 0.5f);
    audio.Play("Click", 0.9f, 1.0f);
    audio.SetMasterVolume(0.0f, 0.5f);
    // Plays are counted and remembered even with no device to sound them.
    EXPECT_EQ(audio.PlayCount(), 2);
    EXPECT_EQ(audio.LastClip(), "Click");
    EXPECT_FLOAT_EQ(audio.LastPitch(), 0.9f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SdlAudioTest, PlaysEveryClipOnTheDummyDeviceWithoutTrouble) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    SdlAudio audio;
    // Some SDL builds leave the dummy driver out; either way nothing below may crash.
    audio.SetMasterVolume(0.0f, 0.0f);
    for (int round = 0; round < 3; ++round) {
        for (const char* clip : {"Click", "Landing", "Merging", "Destroying"}) {
            for (float pitch : {1.0f, 0.5f, 2.0f, 0.0f, -1.0f, 100.0f, NAN})
                audio.Play(clip, pitch, 0.7f);
        }
    }
    audio.SetMasterVolume(1.0f, 0.05f);
    audio.Play("Landing", 1.0f, NAN);
    // Leaves the device running for a while with the odd pitches and the NaN volume already
    // submitted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    audio.SetMasterVolume(INFINITY, -3.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);  // a nonsense volume keeps the last one
    // 3 rounds of 4 clips at 7 pitches make 84, plus the single Landing: 85, so odd pitches count
    // too.
    EXPECT_EQ(audio.PlayCount(), 3 * 4 * 7 + 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(SdlAudioTest, AnUnknownClipIsReportedOnceAndIgnored) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    SdlAudio audio;
    audio.Play("Fanfare", 1.0f, 1.0f);
    audio.Play("Fanfare", 1.0f, 1.0f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"unknown sound clip \"Fanfare\""});
    EXPECT_EQ(audio.LastClip(), "Fanfare");
}

TEST(SdlAudioTest, CanBeOpenedAgainAfterClosing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool first = false;
    {
        SdlAudio audio;
        first = audio.HasDevice();
        audio.Play("Click", 1.0f, 1.0f);
    }
    // The inner scope has destroyed the first object by now, and the count starts afresh.
    SdlAudio again;
    EXPECT_EQ(again.HasDevice(), first);
    again.Play("Click", 1.0f, 1.0f);
    EXPECT_EQ(again.PlayCount(), 1);
}

}  // namespace
}  // namespace brickyard
