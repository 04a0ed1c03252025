#pragma once
// Horizontal directions and angle tests shared by the whole game. Angles are degrees,
// counter-clockwise, with y growing downward on screen; a direction (`dir`) is 1 (right)
// or -1 (left).
#include <optional>

namespace engine {
class Instance;
}

namespace game {

// 1 when x1 lies left of x2, else -1 (equal positions face left).
int Dir(double x1, double x2);
// Same rule as Dir, kept for the callers that think of it as "which way is x2".
int DirFromDistance(double x1, double x2);
double Dist(double a, double b);

// The angle in [0, 360), fractions kept. Not-a-number and infinities give 0.
double NormalizedAngle(double a);
// -1 when the angle points strictly into the left half, else 1 (straight up or down: 1).
int DirFromAngle(double a);
// Strict half-planes: an angle on the boundary line belongs to neither side.
bool DirectionUp(double a);
bool DirectionDown(double a);
bool DirectionLeft(double a);
bool DirectionRight(double a);

// Turning sense from `from` to `to` the short way round: 1 counter-clockwise, -1 clockwise.
// The angles are compared as given, not normalised; equal or opposite angles give 1.
int AngleDirection(double from, double to);
// Direction after a bounce off a surface with the given normal; not normalised.
double BounceOffAngle(double direction, double normal);

// The drawing angle of a mirrored sprite: the angle (by default self's rotation) when
// self's horizontal scale is exactly 1, else 180 - angle.
double ImageAngle(const engine::Instance& self, std::optional<double> angle = std::nullopt);

}  // namespace game
