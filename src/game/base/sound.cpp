/*
 * Turns the levels kept in Config into mixer gains and picks which variant of a sound comes next.
 * Music is one looping sound whose gain is faded, while effects are one-shot plays that all pass
 * through PlaySoundAtGain. The choosers only return a name and advance a counter in the globals;
 * playing it is left to the caller.
 */
#include "game/base/sound.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"

namespace game {

namespace {

constexpr const char* kMusic = "snd_background";
constexpr int kMusicPriority = 10;
constexpr int kEffectPriority = 3;
constexpr double kMusicScale = 0.4;
constexpr double kEffectScale = 5.0;
constexpr double kMusicOnLevel = 0.4;  // the M key's level, not the first-start default
constexpr double kSoundOnLevel = 0.7;

// Fades are counted in frames; the mixer counts in milliseconds of the game's clock.
std::int64_t FramesToMs(int frames) { return static_cast<std::int64_t>(frames) * 1000 / 60; }

std::string LevelText(double level) {
    std::ostringstream s;
    s << level;
    return s.str();
}

}  // namespace

void InitSounds(engine::World& w) {
    Globals& g = G(w);
    g.punchCounter = g.rawrCounter = g.strikeCounter = 0;
    ChangeMusicLevel(w, Cfg(w).audio.musicLevel);
}

void ChangeMusicLevel(engine::World& w, double level) {
    Cfg(w).audio.musicLevel = level;
    Log(w, "ChangeMusicLevel: " + LevelText(level));
    engine::Mixer& m = w.mixer();
    // Anything not above 0 is off: a broken saved level must not start a silent loop.
    if (!(level > 0)) {
        m.stop(kMusic);
        return;
    }
    if (!m.isPlaying(kMusic)) {
        // Starting from gain 0 lets the fade below rise from silence. Music that is already
        // playing skips this and moves from its present gain.
        m.setGain(kMusic, 0);
        m.play(kMusic, kMusicPriority, true);
    }
    // Level 0.7 gives a gain of 0.28, and 60 frames make a fade of 1000 ms.
    m.setGain(kMusic, kMusicScale * level, FramesToMs(60));
}

void ChangeSoundLevel(engine::World& w, double level) {
    Cfg(w).audio.soundLevel = level;
    // The level is stored first, so the growl is heard at the new level, and at level 0 there is
    // none.
    PlaySoundAtGain(w, "snd_rawr", 0.15);
}

void ToggleMusic(engine::World& w) {
    // The earlier level is not remembered: music at 0.9 switched off and on again comes back at
    // 0.4.
    ChangeMusicLevel(w, Cfg(w).audio.musicLevel > 0 ? 0.0 : kMusicOnLevel);
    SaveSettings(w);
}

void ToggleSounds(engine::World& w) {
    ChangeSoundLevel(w, Cfg(w).audio.soundLevel > 0 ? 0.0 : kSoundOnLevel);
    SaveSettings(w);
}

void PlaySoundAtGain(engine::World& w, std::string_view sound, double gain) {
    const Config* cfg = FindConfig(w);
    // The negated comparison also stops a NaN level, which `<= 0` would let through to the mixer.
    if (!cfg || !(cfg->audio.soundLevel > 0)) return;
    engine::Mixer& m = w.mixer();
    // The gain is the sound's, not the voice's; set before the start so the new copy
    // begins at it. The mixer clamps it to [0, 1].
    m.setGain(sound, gain * cfg->audio.soundLevel * kEffectScale);
    m.play(sound, kEffectPriority, false);
}

void PlaySound(engine::World& w, std::string_view sound) { PlaySoundAtGain(w, sound, 0.1); }

std::string ChoosePunchSound(engine::World& w) {
    static constexpr const char* kPunches[] = {"snd_punch", "sound_punch1", "sound_punch2", "sound_punch3"};
    const int n = ++G(w).punchCounter;
    // The counter is raised before use, so a reset counter starts at index 1 and reaches index 0
    // on the fourth call. Adding 4 keeps the index in range for a negative counter: -1 gives 3.
    return kPunches[(n % 4 + 4) % 4];
}

std::string ChooseRawrSound(engine::World& w) {
    static constexpr const char* kRawrs[] = {"snd_rawr", "snd_rawr1", "snd_rawr2"};
    const int n = ++G(w).rawrCounter;
    return kRawrs[(n % 3 + 3) % 3];
}

std::string ChooseStrikeSound(engine::World& w) {
    const int n = ++G(w).strikeCounter;
    return n % 2 != 0 ? "sound_strike2" : "sound_strike1";
}

std::string GetSoundLevelString(double level) {
    if (!(level > 0)) return "OFF";
    // Rounding matters because 0.29 * 100 falls just under 29 in floating point. A tiny level such
    // as 0.004 reads "0%", not "OFF".
    return std::to_string(std::lround(level * 100)) + "%";
}

// Only the master gain changes, so each sound's own gain and the saved levels survive until
// MusicRestore.
void MusicSilence(engine::World& w) { w.mixer().setMasterGain(0); }
void MusicRestore(engine::World& w) { w.mixer().setMasterGain(1); }

void LoopToggleGain(engine::World& w, std::string_view sound) {
    engine::Mixer& m = w.mixer();
    // Any gain other than exactly 0 counts as on and fades out over 500 ms. Fading in goes to full
    // gain, not scaled by the sound level.
    m.setGain(sound, m.gain(sound) == 0 ? 1.0 : 0.0, FramesToMs(30));
}

std::vector<std::string> EffectSounds(engine::World& w) {
    std::vector<std::string> out = w.mixer().names();
    std::erase(out, std::string(kMusic));
    return out;
}

}  // namespace game
