/*
 * Declares the game's sound calls, which name a sound by text rather than by handle. Apart from
 * the level's text form, each works through the world it is given.
 */
#pragma once
// Music and sound effects, each scaled by its level in Config (0 is off).
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace game {

void InitSounds(engine::World& w);
void ChangeMusicLevel(engine::World& w, double level);
void ChangeSoundLevel(engine::World& w, double level);
void ToggleMusic(engine::World& w);
void ToggleSounds(engine::World& w);
void PlaySoundAtGain(engine::World& w, std::string_view sound, double gain);
void PlaySound(engine::World& w, std::string_view sound);
// The three choosers return a name and play nothing; the caller hands it to a play call.
std::string ChoosePunchSound(engine::World& w);
std::string ChooseRawrSound(engine::World& w);
std::string ChooseStrikeSound(engine::World& w);
std::string GetSoundLevelString(double level);
void MusicSilence(engine::World& w);
void MusicRestore(engine::World& w);
void LoopToggleGain(engine::World& w, std::string_view sound);

}  // namespace game
