/*
 * Checks the value helpers and the two clock formatters against fixed inputs and outputs, with no
 * running game behind them. The table-driven tests walk a local list of cases and stream the input
 * into the failure message, so a failing row names itself. The rows sit on the edges where an
 * answer changes: the last step before a target, a half, a full hour, a negative time.
 */
#include "game/base/values.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/base/time_format.h"

namespace {

TEST(Values, ReachStepsTowardTheTargetAndStopsOnIt) {
    struct Case {
        double value, target, step, out;
    };
    // The step is cut short at the target from either side: 0.99 + 0.025 would pass 1 and gives 1,
    // and 1 - 2 would pass 0 and gives 0.
    const Case cases[] = {
        {0.9, 1, 0.025, 0.925}, {0.99, 1, 0.025, 1}, {1, 1, 0.025, 1}, {5, 0, 2, 3},
        {1, 0, 2, 0},           {-5, 5, 3, -2},      {0, -1, 0.5, -0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(game::reach(c.value, c.target, c.step), c.out) << c.value << " -> " << c.target;
}

TEST(Values, ListsKeepArgumentOrderAndLoopCycles) {
    auto list = game::ListFromArgs(3, 1, 2);
    static_assert(std::is_same_v<decltype(list), std::deque<int>>);
    EXPECT_EQ(game::len(list), 3);
    EXPECT_EQ(game::len(std::vector<double>{1, 2}), 2);
    EXPECT_EQ(game::len(std::map<int, int>{}), 0);

    const int expected[] = {3, 1, 2, 3, 1};
    for (int e : expected) EXPECT_EQ(game::ListLoop(list), e);
    EXPECT_EQ(game::len(list), 3);  // cycling never grows or shrinks the list

    std::deque<std::string> empty;
    EXPECT_FALSE(game::ListLoop(empty).has_value());
    // An int and a double share a double list; in an int list 2.5 would come back as 2.
    auto mixed = game::ListFromArgs(1, 2.5);
    EXPECT_DOUBLE_EQ(mixed.back(), 2.5);
}

TEST(Values, HandleTestNeedsADefinedLiveHandle) {
    std::optional<std::deque<int>> none, some = std::deque<int>{};
    EXPECT_FALSE(game::DataExists(none));
    EXPECT_TRUE(game::DataExists(some));  // an empty list still exists
    const std::map<int, int>* nullMap = nullptr;
    std::map<int, int> map;
    EXPECT_FALSE(game::DataExists(nullMap));
    EXPECT_TRUE(game::DataExists(&map));
    auto shared = std::make_shared<std::deque<int>>();
    std::weak_ptr<std::deque<int>> weak = shared;
    EXPECT_TRUE(game::DataExists(weak));
    shared.reset();
    EXPECT_FALSE(game::DataExists(weak));  // freed since
    EXPECT_FALSE(game::DataExists(shared));
}

TEST(Values, BooleansConvertLikeTheSaveFileExpects) {
    struct Case {
        double v;
        bool fromInt;
        int asInt;
        const char* word;
    };
    // The conversions disagree on purpose-made rows: 2 is not true for BooleanFromInt, yet gives 1
    // and "true" in the other two, which turn true above a half, so 0.5 is still false and 0.51 is
    // not.
    const Case cases[] = {
        {1, true, 1, "true"}, {2, false, 1, "true"},   {0, false, 0, "false"},
        {0.5, false, 0, "false"}, {0.51, false, 1, "true"}, {-1, false, 0, "false"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::BooleanFromInt(c.v), c.fromInt) << c.v;
        EXPECT_EQ(game::IntFromBoolean(c.v), c.asInt) << c.v;
        EXPECT_EQ(game::BoolWord(c.v), c.word) << c.v;
    }
    EXPECT_EQ(game::IntFromBoolean(true), 1);
}

TEST(TimeFormat, RunClockShowsMinutesSecondsAndMilliseconds) {
    struct Case {
        std::optional<long long> ms;
        const char* text;
    };
    // The run clock has no hours field and drops whole hours: 3,661,010 ms is 1 h 1 min 1.010 s
    // and shows 01:01.010. No time gives dashes, while a negative one is held at zero.
    const Case cases[] = {
        {std::nullopt, "--:--"}, {0, "00:00.000"},      {5, "00:00.005"},      {83'456, "01:23.456"},
        {60'099, "01:00.099"},   {3'661'010, "01:01.010"}, {3'599'999, "59:59.999"}, {-20, "00:00.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::TimeFormatMs(c.ms), c.text) << c.ms.value_or(-1);
}

TEST(TimeFormat, PlayTimeShowsHoursMinutesSeconds) {
    struct Case {
        double s;
        const char* text;
    };
    // Fractions are cut, not rounded (59.9 shows 59), and the hours grow past two digits: 360,000
    // / 3600 = 100.
    const Case cases[] = {
        {0, "00:00:00"},   {3725, "01:02:05"},  {36'000, "10:00:00"},
        {59.9, "00:00:59"}, {360'000, "100:00:00"}, {-5, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::PlayTimeFormat(c.s), c.text) << c.s;
}

}  // namespace
