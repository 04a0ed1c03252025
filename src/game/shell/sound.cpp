/*
 * A silent sound layer: playing, level and music calls have no effect. The choosers each return
 * one fixed name, with no variation between calls.
 */
#include "game/shell/sound.h"

namespace game {

void InitSounds(engine::World&) {}
void ChangeMusicLevel(engine::World&, double) {}
void ChangeSoundLevel(engine::World&, double) {}
void ToggleMusic(engine::World&) {}
void ToggleSounds(engine::World&) {}
void PlaySoundAtGain(engine::World&, std::string_view, double) {}
void PlaySound(engine::World&, std::string_view) {}
std::string ChoosePunchSound(engine::World&) { return "snd_punch"; }
std::string ChooseRawrSound(engine::World&) { return "snd_rawr"; }
std::string ChooseStrikeSound(engine::World&) { return "sound_strike1"; }
// The level is ignored, so 0 and 1 both give the same text.
std::string GetSoundLevelString(double) { return "OFF"; }
void MusicSilence(engine::World&) {}
void MusicRestore(engine::World&) {}
void LoopToggleGain(engine::World&, std::string_view) {}

}  // namespace game
