/*
 * Plays synthesised clips through SDL_mixer, with pitch, volume and a master volume ramp. The
 * constructor opens the device and renders each clip once as float samples; Play then resamples
 * one into a fresh 16-bit stereo voice, held in the slot of its channel while it sounds. The
 * master volume is applied afterwards to the whole mix, in a callback sharing the ramp with
 * SetMasterVolume. Without a device, Play still keeps its records and reports unknown clips.
 */
#include "frontend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/SoundSynth.h"
#include "platform/Log.h"

namespace brickyard {
namespace {

constexpr int kOutputChannels = 2;

// NaN would pass through std::clamp unchanged, so any non-finite value, infinities included,
// becomes the fallback instead.
float Clamped(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

SdlAudio::SdlAudio() {
    open_ = Open();
    if (!open_) return;
    for (auto name : SoundSynth::kClips) {
        clips_.emplace(std::string(name), SoundSynth::Render(name, kSampleRate));
    }
}

SdlAudio::~SdlAudio() {
    if (open_) Close();
}

bool SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "), sound is off");
        return false;
    }
    // No format changes allowed: SDL converts for the device, and the clips stay simple.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, 512, nullptr, 0) != 0) {
        Log::Warning(std::string("no audio device (") + Mix_GetError() + "), sound is off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Sized by the number of channels actually allocated, so a channel number indexes its voice
    // directly.
    voices_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
    Mix_SetPostMix(&SdlAudio::ApplyMasterVolume, master_.get());
    return true;
}

void SdlAudio::Close() {
    // Channels read straight from the voices' buffers, so they must stop before voices_ is
    // cleared.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const std::string& clip, float pitch, float volume) {
    ++playCount_;
    lastClip_ = clip;
    lastPitch_ = pitch;
    const bool known = std::find(SoundSynth::kClips.begin(), SoundSynth::kClips.end(), clip) !=
                       SoundSynth::kClips.end();
    if (!known) {
        // The insert succeeds only the first time, so each unknown name is logged once.
        if (reported_.insert(clip).second) Log::Error("unknown sound clip \"" + clip + "\"");
        return;
    }
    if (!open_) return;
    auto voice = MakeVoice(clips_.find(clip)->second, pitch, volume);
    if (!voice) return;
    // Only a finished channel is chosen, so the voice it held can be let go now.
    const int channel = Mix_PlayChannel(-1, voice->chunk.get(), 0);
    if (channel >= 0 && static_cast<std::size_t>(channel) < voices_.size()) {
        voices_[static_cast<std::size_t>(channel)] = std::move(voice);
    } else if (channel >= 0) {
        // With no slot to keep the voice, the channel must stop before the buffer is freed on
        // return.
        Mix_HaltChannel(channel);
    }
}

std::unique_ptr<SdlAudio::Voice> SdlAudio::MakeVoice(const std::vector<float>& clip, float pitch,
                                                     float volume) const {
    // Interpolation reads a sample and its successor, so it needs at least two.
    if (clip.size() < 2) return nullptr;
    // Pitch by resampling: a higher pitch reads through the clip faster.
    const double rate = Clamped(pitch, 0.25f, 4.0f, 1.0f);
    // At pitch 2, 101 samples give 100 / 2 + 1 = 51 frames; the last lands on sample 100, read as
    // index 99 with t = 1.
    const auto frames = static_cast<std::size_t>(static_cast<double>(clip.size() - 1) / rate) + 1;
    auto voice = std::make_unique<Voice>();
    voice->pcm.reserve(frames * kOutputChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * rate;
        const auto index = std::min(static_cast<std::size_t>(at), clip.size() - 2);
        const double t = at - static_cast<double>(index);
        const double sample = clip[index] + (clip[index + 1] - clip[index]) * t;
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
        voice->pcm.insert(voice->pcm.end(), kOutputChannels, value);
    }
    // The chunk points into pcm without copying it, so pcm must not be resized from here on and
    // must live as long as the chunk.
    voice->chunk.reset(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(voice->pcm.data()),
                          static_cast<Uint32>(voice->pcm.size() * sizeof(std::int16_t))));
    if (!voice->chunk) return nullptr;
    Mix_VolumeChunk(
        voice->chunk.get(),
        static_cast<int>(std::lround(Clamped(volume, 0.0f, 1.0f, 1.0f) * MIX_MAX_VOLUME)));
    return voice;
}

void SdlAudio::SetMasterVolume(float volume, float seconds) {
    // A non-finite volume keeps the current one; a non-finite duration below counts as zero.
    masterVolume_ = Clamped(volume, 0.0f, 1.0f, masterVolume_);
    master_->Set(masterVolume_, Clamped(seconds, 0.0f, 60.0f, 0.0f));
}

void SdlAudio::ApplyMasterVolume(void* ramp, Uint8* stream, int bytes) {
    // A frame is one 16-bit sample per channel, 4 bytes here, so 2048 bytes are 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t) * kOutputChannels);
    static_cast<VolumeRamp*>(ramp)->Apply(reinterpret_cast<std::int16_t*>(stream), frames,
                                          kOutputChannels);
}

}  // namespace brickyard
