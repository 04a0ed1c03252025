#pragma once
// Music and sound effects, each scaled by its level in Config (0 is off).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace game {

// The choosers' counters to 0, then the music at the current music level.
void InitSounds(engine::World& w);
// Level 0 stops the music; any other level starts it (if it is not playing) and fades it
// to 0.4 x level over 60 frames.
void ChangeMusicLevel(engine::World& w, double level);
// Sets the effects level and plays a growl as a sample of it.
void ChangeSoundLevel(engine::World& w, double level);
// The M and N keys: off when on, else the on level (music 0.4, sounds 0.7); both save.
void ToggleMusic(engine::World& w);
void ToggleSounds(engine::World& w);
// Plays a sound once at gain x sound level x 5 (clamped to 1 by the mixer); the gain holds
// for every copy of that sound. Nothing plays while the sound level is 0.
void PlaySoundAtGain(engine::World& w, std::string_view sound, double gain);
void PlaySound(engine::World& w, std::string_view sound);  // at gain 0.1
// Round robins: the first calls give sound_punch1, snd_rawr1 and sound_strike2.
std::string ChoosePunchSound(engine::World& w);
std::string ChooseRawrSound(engine::World& w);
std::string ChooseStrikeSound(engine::World& w);
// "OFF" for 0, else the level in whole percent: 0.7 -> "70%".
std::string GetSoundLevelString(double level);
// Everything quiet (ads, the portal's breaks) and back.
void MusicSilence(engine::World& w);
void MusicRestore(engine::World& w);
// Every loaded sound but the music: what a fight may play (the music renders when it starts).
std::vector<std::string> EffectSounds(engine::World& w);
// Fades a sound in over 30 frames when it is silent, else out.
void LoopToggleGain(engine::World& w, std::string_view sound);

}  // namespace game
