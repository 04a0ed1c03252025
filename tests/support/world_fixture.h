#pragma once
// A headless world for engine tests: virtual clock, software drawing, a fixed seed.
#include <memory>

#include "engine/core/world.h"

namespace testing_support {

inline engine::WorldOptions HeadlessOptions(int w = 320, int h = 180) {
    engine::WorldOptions o;
    o.headless = true;
    o.windowWidth = w;
    o.windowHeight = h;
    o.seed = 1;
    return o;
}

}  // namespace testing_support
