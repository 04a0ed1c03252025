#pragma once
// The balloon tutorial: before the first waves of a classic fight, steps of balloons that
// the pig bursts with strikes the way their arrows point, a tally of balloon icons along the
// top of the view, and at the end an axe to play with and the time it took.
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

class SpawnControl;
class PlayerStrike;
class ProjectileAxe;

// One balloon.
class Target : public engine::Instance {
    BB_OBJECT(Target, engine::Instance)

    int step = 0;              // frames, for the bobbing
    std::string dir = "top";   // the strike it asks for: "left", "right", "up", "down" (else drawn down)
    int delay = 0;             // frames before it appears
    int life = 0;              // frames at full size
    double scale = 0.1;
    int img_dir = 1;           // 1 left of the pig, -1 right of it: the balloon faces the pig

    static constexpr int kLife = 300;  // frames at full size before it flies off uncounted

    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onDraw() override;
    void onDestroy() override;
};

// A strike bursts a visible balloon.
void TargetTouchesStrike(Target& self, PlayerStrike& strike);
// Makes a balloon at x, y asking for `dir`, appearing after `delay` frames.
Target& TargetCreate(engine::World& w, double x, double y, std::string_view dir, int delay);

// The director's tutorial fields at its creation: the step count, the tally, the timer.
void TutorialInit(SpawnControl& self);
// The number of steps: 9 under touch rules, else 12.
int TutorialSteps(engine::World& w);
// The step that the end takes.
inline constexpr int kTutorialEnd = 13;

// Throws an item of kind `id` from x, y at `direction` degrees and `speed` px a frame.
ProjectileAxe& SpawnProjectile(engine::World& w, double x, double y, std::string_view id, double direction,
                               double speed);

}  // namespace game
