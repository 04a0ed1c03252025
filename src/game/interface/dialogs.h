#pragma once
// The end-of-fight offers built on WidgetDialog: an outfit a rewarded video unlocks, the
// sign-in to the mobile game services, and a revive paid for by a rewarded video. Every
// answer that starts no video opens the game-over menu itself.
#include <string_view>

#include "engine/core/world.h"
#include "game/interface/Menu.h"

namespace game {

void DialogCreateSkinUnlock(engine::World& w, std::string_view outfit);
void DialogCreateGPS(engine::World& w);
void DialogCreateRevive(engine::World& w);
// A revive-style box whose keys have no answer: a press only gives its feedback.
void DialogCreateTest(engine::World& w);

// The one answer of every dialog button, run as the pressed button. The first answer of a
// dialog takes every button's operation away, so the dialog answers once.
void DialogButtonClicked(MenuItem& button);

// The after-fight menu at the game's usual place.
void GameOverMenuOpen(engine::World& w);

}  // namespace game
