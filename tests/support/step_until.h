#pragma once
// Stepping a world until something happens, with a cap: a fault that stops it from
// happening fails the test with what never happened instead of hanging the suite.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/world.h"

namespace testing_support {

// Steps one frame at a time until `done()` holds (checked before each frame, so a condition
// already true steps nothing). Fails after `limit` frames, or when the game ends first.
template <class Pred>
::testing::AssertionResult StepUntil(engine::World& w, Pred&& done, int limit, const std::string& what) {
    for (int frames = 0;; ++frames) {
        if (done()) return ::testing::AssertionSuccess() << what << " after " << frames << " frames";
        if (frames >= limit)
            return ::testing::AssertionFailure() << what << " never happened within " << limit << " frames";
        if (w.ended()) return ::testing::AssertionFailure() << "the game ended before " << what;
        w.step(1);
    }
}

}  // namespace testing_support
