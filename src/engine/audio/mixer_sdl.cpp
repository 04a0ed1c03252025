// The real back end: SDL2_mixer channels, one per voice slot.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/audio/alsa_quiet.h"
#include "engine/audio/mixer.h"
#include "engine/base/log.h"

namespace engine {

// On success the new mixer takes over the open device and the audio subsystem, and its destructor
// closes both. A failure after SDL_InitSubSystem has to call SDL_QuitSubSystem itself, because SDL
// counts these calls. Null tells OpenMixer to fall back.
std::unique_ptr<SdlMixer> SdlMixer::open(DebugLog& log, int voices) {
    const AlsaErrorsMuted muted;  // the line below says all a player needs to know
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.line(fmt::format("audio: no sound system ({}); playing silently", SDL_GetError()));
        return nullptr;
    }
    int hz = 0, channels = 0;
    Uint16 format = 0;
    // SDL_mixer's device is process-wide; a second mixer would fight the first over channels.
    if (Mix_QuerySpec(&hz, &format, &channels) != 0) {
        log.line("audio: the sound device is already in use by another mixer");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // No format changes allowed: SDL converts, so the rendered PCM fits the device as is.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
        log.line(fmt::format("audio: cannot open the sound device ({}); playing silently", Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Reads back what the mixer really runs at; makeChunk compares these three values with the
    // format of the rendered samples to choose between direct use and conversion.
    Mix_QuerySpec(&hz, &format, &channels);
    voices = std::max(voices, 1);
    Mix_AllocateChannels(voices);
    return std::unique_ptr<SdlMixer>(new SdlMixer(log, voices, hz, format, channels));
}

SdlMixer::SdlMixer(DebugLog& log, int voices, int deviceHz, std::uint16_t deviceFormat, int deviceChannels)
    : Mixer(log, voices),
      playing_(static_cast<std::size_t>(voices), nullptr),
      deviceHz_(deviceHz),
      deviceFormat_(deviceFormat),
      deviceChannels_(deviceChannels) {}

// Channels stop before their chunks are freed, and chunks are freed while SDL_mixer is still open.
SdlMixer::~SdlMixer() {
    Mix_HaltChannel(-1);
    freeChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Halting comes first because a playing channel still reads its chunk's samples. The entries of
// playing_ point at chunks about to be freed, so they are nulled, and channelFinished then reports
// those channels as done.
void SdlMixer::freeChunks() {
    Mix_HaltChannel(-1);
    std::fill(playing_.begin(), playing_.end(), nullptr);
    // Quick-loaded chunks do not own their samples; those stay in sounds() / converted.
    for (auto& c : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    chunks_.clear();
}

void SdlMixer::soundsReplaced() {
    freeChunks();
    chunks_.resize(sounds().size());
}

// Makes the chunk of a sound the first time it plays.
bool SdlMixer::makeChunk(std::size_t i) {
    auto& c = chunks_[i];
    if (c.chunk) return true;
    if (c.failed) return false;
    // Marked as failed up front so that each early return below leaves it set, and a sound that
    // cannot be made is not tried again on every play. Success clears it at the end.
    c.failed = true;
    const bool same = deviceHz_ == kSampleRate && deviceFormat_ == AUDIO_S16SYS && deviceChannels_ == kChannels;
    {
        const auto& pcm = soundPcm(static_cast<int>(i));
        const auto bytes = static_cast<Uint32>(pcm.samples.size() * sizeof(std::int16_t));
        if (bytes == 0) return false;
        if (same) {
            // SDL_mixer only reads the buffer; it stays alive in sounds() until the next load.
            c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm.samples.data())), bytes);
        } else {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, kChannels, kSampleRate, deviceFormat_,
                                  static_cast<Uint8>(deviceChannels_), deviceHz_) < 0) {
                log_.line(fmt::format("audio: cannot convert '{}' for the device ({})", sounds()[i].name, SDL_GetError()));
                return false;
            }
            // SDL converts in place, so the buffer must hold the largest intermediate size: 2000
            // bytes with a len_mult of 2 need 4000.
            c.converted.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(c.converted.data(), pcm.samples.data(), bytes);
            cvt.buf = c.converted.data();
            cvt.len = static_cast<int>(bytes);
            if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
                log_.line(fmt::format("audio: cannot convert '{}' for the device ({})", sounds()[i].name, SDL_GetError()));
                c.converted.clear();
                return false;
            }
            // Trims to the real result before the chunk takes the pointer. The chunk does not own
            // this memory, so converted must not be resized while the chunk lives.
            c.converted.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
            c.chunk = Mix_QuickLoad_RAW(c.converted.data(), static_cast<Uint32>(c.converted.size()));
        }
        if (!c.chunk) log_.line(fmt::format("audio: cannot make a chunk for '{}' ({})", sounds()[i].name, Mix_GetError()));
    }
    c.failed = !c.chunk;
    return c.chunk != nullptr;
}

bool SdlMixer::startChannel(int channel, int sound, bool loop, double volume) {
    // A negative sound becomes a huge number in the cast and so fails the range check too.
    if (static_cast<std::size_t>(sound) >= chunks_.size() || !makeChunk(static_cast<std::size_t>(sound))) return false;
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(sound)].chunk;
    // Set before the start, or the first samples could sound at the volume the channel had before.
    setChannelVolume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log_.line(fmt::format("audio: cannot play '{}' ({})", sounds()[static_cast<std::size_t>(sound)].name, Mix_GetError()));
        return false;
    }
    playing_[static_cast<std::size_t>(channel)] = chunk;
    return true;
}

void SdlMixer::haltChannel(int channel) {
    Mix_HaltChannel(channel);
    playing_[static_cast<std::size_t>(channel)] = nullptr;
}

void SdlMixer::setChannelVolume(int channel, double volume) {
    // Maps 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64. A negative result would only query
    // the volume and change nothing.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool SdlMixer::channelFinished(int channel, const Voice& /*voice*/) const {
    // playing_ is not cleared when a sound runs out by itself, so Mix_Playing has to be asked as
    // well.
    return playing_[static_cast<std::size_t>(channel)] == nullptr || Mix_Playing(channel) == 0;
}

// The caller gets a mixer in any case: without a wanted or working device, RecordingMixer takes
// over.
std::unique_ptr<Mixer> OpenMixer(DebugLog& log, bool wantDevice, int voices) {
    if (wantDevice) {
        if (auto real = SdlMixer::open(log, voices)) {
            // A long recipe (the music) must not hold up the window's frames.
            real->setBackgroundRendering(true);
            return real;
        }
    }
    return std::make_unique<RecordingMixer>(log, voices);
}

}  // namespace engine
