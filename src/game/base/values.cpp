/*
 * Small numeric helpers without state, used for stepping values and reading reals as booleans.
 */
#include "game/base/values.h"

namespace game {

double reach(double value, double target, double step) {
    if (value < target) {
        const double next = value + step;
        return next > target ? target : next;
    }
    // Equal values also land here, and the clamp returns the target unchanged.
    const double next = value - step;
    return next < target ? target : next;
}

bool BooleanFromInt(double i) { return i == 1; }

int IntFromBoolean(double b) { return b > 0.5 ? 1 : 0; }

std::string BoolWord(double x) { return x > 0.5 ? "true" : "false"; }

}  // namespace game
