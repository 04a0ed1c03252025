#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/mixer.h"
#include "engine/base/log.h"
#include "support/stderr_capture.h"
#include "support/tempdir.h"

using namespace engine;
using nlohmann::json;

namespace {

// Small sounds of known length: blip 100 ms, hum 200 ms.
const char* kRecipes = R"({
    "blip": {"wave":"sine","pitch":880,"duration":100},
    "hum":  {"wave":"triangle","pitch":110,"duration":200,"sustain":1},
    "boom": {"wave":"noise","duration":300,"lowpass":800}
})";

class RecordingMixerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mixer.load(json::parse(kRecipes))); }
    DebugLog log;
    RecordingMixer mixer{log};
};

}  // namespace

TEST_F(RecordingMixerTest, ScriptedTimelineOfPlaysGainsAndFades) {
    EXPECT_EQ(mixer.lengthMs("blip"), 100);
    mixer.update(0);
    const int blip = mixer.play("blip", 1);
    const int hum = mixer.play("hum", 5, true);
    ASSERT_GE(blip, 0);
    ASSERT_GE(hum, 0);
    EXPECT_NE(blip, hum);

    // A one second fade, read back at its start, middle and end.
    mixer.setGain("hum", 0.2, 1000);
    mixer.update(0);
    EXPECT_DOUBLE_EQ(mixer.gain("hum"), 1.0);
    mixer.update(500);
    EXPECT_DOUBLE_EQ(mixer.gain("hum"), 0.6);
    EXPECT_DOUBLE_EQ(mixer.voiceVolume(hum), 0.6);  // a playing copy follows the fade
    EXPECT_FALSE(mixer.isPlaying(blip));             // ended after its 100 ms
    EXPECT_FALSE(mixer.isPlaying("blip"));
    mixer.update(1000);
    EXPECT_DOUBLE_EQ(mixer.gain("hum"), 0.2);
    mixer.update(1200);
    EXPECT_DOUBLE_EQ(mixer.gain("hum"), 0.2);
    // Looping: still going long after its 200 ms.
    EXPECT_TRUE(mixer.isPlaying(hum));
    EXPECT_TRUE(mixer.isPlaying("hum"));

    // Gains are clamped, and a later play starts at the sound's gain times the master.
    mixer.setGain("blip", 1.7);
    EXPECT_DOUBLE_EQ(mixer.gain("blip"), 1.0);
    mixer.setGain("boom", -3.0);
    EXPECT_DOUBLE_EQ(mixer.gain("boom"), 0.0);
    mixer.setMasterGain(0.5);
    EXPECT_DOUBLE_EQ(mixer.voiceVolume(hum), 0.1);
    mixer.play("blip", 2);
    mixer.setMasterGain(4.0);
    EXPECT_DOUBLE_EQ(mixer.masterGain(), 1.0);

    mixer.stop(hum);
    EXPECT_FALSE(mixer.isPlaying("hum"));
    EXPECT_DOUBLE_EQ(mixer.voiceVolume(hum), -1.0);

    const auto& plays = mixer.plays();
    ASSERT_EQ(plays.size(), 3u);
    const PlayRecord want[] = {{0, "blip", 1.0, false, 1}, {0, "hum", 1.0, true, 5}, {1200, "blip", 0.5, false, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i].timeMs, want[i].timeMs);
        EXPECT_EQ(plays[i].name, want[i].name);
        EXPECT_DOUBLE_EQ(plays[i].gain, want[i].gain);
        EXPECT_EQ(plays[i].loop, want[i].loop);
        EXPECT_EQ(plays[i].priority, want[i].priority);
    }
    const auto gains = mixer.gains();
    EXPECT_EQ(gains.size(), 3u);
    EXPECT_NE(std::find(gains.begin(), gains.end(), std::pair<std::string, double>{"hum", 0.2}), gains.end());
}

TEST_F(RecordingMixerTest, FadeRestartsFromTheCurrentGainAndApplyOnlyToItsSound) {
    mixer.update(0);
    const int boom = mixer.play("boom", 0, true);
    mixer.setGain("hum", 0.0, 1000);
    mixer.update(500);
    mixer.setGain("hum", 1.0, 500);  // from 0.5, not from the old start or target
    mixer.update(750);
    EXPECT_DOUBLE_EQ(mixer.gain("hum"), 0.75);
    EXPECT_DOUBLE_EQ(mixer.gain("boom"), 1.0);
    EXPECT_DOUBLE_EQ(mixer.voiceVolume(boom), 1.0);
    mixer.setGain("hum", 0.3);  // no fade: at once, and it cancels the running one
    mixer.update(2000);
    EXPECT_DOUBLE_EQ(mixer.gain("hum"), 0.3);
}

// Warming renders the named sounds in order, a sound begun is finished, and a budget spent
// leaves the rest waiting for the next call; unknown and rendered names are skipped.
TEST_F(RecordingMixerTest, WarmRendersTheNamedSoundsWithinItsBudget) {
    EXPECT_TRUE(mixer.pending("blip"));
    EXPECT_FALSE(mixer.pending("nothing"));
    EXPECT_EQ(mixer.warm({"blip", "hum", "nothing"}, 0), 2);  // no time: nothing made
    EXPECT_TRUE(mixer.pending("blip"));
    EXPECT_EQ(mixer.warm({"nothing", "hum", "blip"}, 1'000'000), 0);
    EXPECT_FALSE(mixer.pending("hum"));
    EXPECT_FALSE(mixer.pending("blip"));
    EXPECT_TRUE(mixer.pending("boom"));  // not asked for
    EXPECT_EQ(mixer.warm({"blip", "hum"}, 0), 0);
    EXPECT_EQ(mixer.names(), (std::vector<std::string>{"blip", "boom", "hum"}));
    // What warming made is what a play uses.
    EXPECT_EQ(mixer.lengthMs("hum"), 200);
    EXPECT_GE(mixer.play("hum"), 0);
}

// A long run keeps only the latest starts, and still counts every one.
TEST_F(RecordingMixerTest, ThePlayLogKeepsTheLatestStartsOnly) {
    const std::size_t total = RecordingMixer::kMaxPlays + 10;
    for (std::size_t i = 0; i < total; ++i) {
        mixer.update(static_cast<std::int64_t>(i));
        ASSERT_GE(mixer.play(i % 2 ? "blip" : "boom"), 0) << i;
    }
    EXPECT_EQ(mixer.plays().size(), RecordingMixer::kMaxPlays);
    EXPECT_EQ(mixer.playCount(), total);
    EXPECT_EQ(mixer.plays().front().timeMs, 10);
    EXPECT_EQ(mixer.plays().back().timeMs, static_cast<std::int64_t>(total - 1));
    EXPECT_EQ(mixer.plays().back().name, "blip");
    mixer.clearPlays();
    EXPECT_TRUE(mixer.plays().empty());
    EXPECT_EQ(mixer.playCount(), 0u);
}

// Rendered on the mixer's thread, a first play holds its voice and counts as playing while
// it waits, and is started once its samples are in; one stopped meanwhile never starts.
// A warm only hands the recipes over; asking for the samples waits for that render.
TEST_F(RecordingMixerTest, BackgroundRenderingStartsVoicesOnceTheirSamplesAreIn) {
    mixer.setBackgroundRendering(true);
    mixer.update(0);
    const int hum = mixer.play("hum", 0, true);
    const int blip = mixer.play("blip");
    ASSERT_GE(hum, 0);
    ASSERT_GE(blip, 0);
    EXPECT_TRUE(mixer.isPlaying(hum));
    EXPECT_EQ(mixer.playingCount(), 2);
    EXPECT_EQ(mixer.plays().size(), 2u);
    mixer.stop(blip);
    for (int i = 0; i < 400 && (mixer.pending("hum") || mixer.pending("blip")); ++i) {
        SDL_Delay(5);
        mixer.update(0);
    }
    ASSERT_FALSE(mixer.pending("hum")) << "the samples never came back";
    EXPECT_DOUBLE_EQ(mixer.voiceVolume(hum), 1.0);
    EXPECT_FALSE(mixer.isPlaying(blip));
    EXPECT_EQ(mixer.playingCount(), 1);

    EXPECT_EQ(mixer.warm({"boom", "hum"}, 1'000'000), 1);
    EXPECT_EQ(mixer.lengthMs("boom"), 300);
    EXPECT_FALSE(mixer.pending("boom"));
    EXPECT_EQ(mixer.warm({"boom"}, 0), 0);
}

TEST_F(RecordingMixerTest, UnknownNamesAreLoggedOnce) {
    EXPECT_EQ(mixer.play("nope"), -1);
    EXPECT_EQ(mixer.play("nope"), -1);
    mixer.setGain("nope", 0.5);
    EXPECT_DOUBLE_EQ(mixer.gain("nope"), 0.0);
    EXPECT_FALSE(mixer.isPlaying("nope"));
    mixer.stop("nope");
    EXPECT_EQ(log.total(), 1u);
    EXPECT_TRUE(log.contains("nope"));
    EXPECT_TRUE(mixer.plays().empty());
}

TEST_F(RecordingMixerTest, StopByNameEndsEveryCopy) {
    const int a = mixer.play("hum", 0, true);
    const int b = mixer.play("hum", 0, true);
    const int c = mixer.play("boom", 0, true);
    EXPECT_EQ(mixer.playingCount(), 3);
    mixer.stop("hum");
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_FALSE(mixer.isPlaying(b));
    EXPECT_TRUE(mixer.isPlaying(c));
    mixer.stopAll();
    EXPECT_EQ(mixer.playingCount(), 0);
}

TEST(RecordingMixer, VoicesAreStolenByPriority) {
    DebugLog log;
    RecordingMixer mixer(log, 2);
    ASSERT_TRUE(mixer.load(json::parse(kRecipes)));
    const int low = mixer.play("hum", 1, true);
    const int high = mixer.play("hum", 3, true);
    // Full: a lower priority is refused, an equal or higher one takes the least important.
    EXPECT_EQ(mixer.play("blip", 0), -1);
    const int mid = mixer.play("blip", 2);
    ASSERT_GE(mid, 0);
    EXPECT_FALSE(mixer.isPlaying(low));
    EXPECT_TRUE(mixer.isPlaying(high));
    // On a tie the oldest goes.
    mixer.stopAll();
    const int first = mixer.play("hum", 2, true);
    const int second = mixer.play("boom", 2, true);
    const int third = mixer.play("blip", 2);
    ASSERT_GE(third, 0);
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_TRUE(mixer.isPlaying(second));
    // A voice that ran out frees its slot: a low priority gets in without stealing.
    mixer.update(150);
    EXPECT_FALSE(mixer.isPlaying(third));
    EXPECT_GE(mixer.play("blip", 0), 0);
    EXPECT_TRUE(mixer.isPlaying(second));
}

TEST(RecordingMixer, LoadFailuresAreReportedAndKeepTheMixerUsable) {
    testing_support::TempDir dir;
    DebugLog log;
    RecordingMixer mixer(log);
    EXPECT_FALSE(mixer.load(dir.path() / "missing.json"));
    {
        std::ofstream(dir.path() / "bad.json") << "{ not json";
    }
    EXPECT_FALSE(mixer.load(dir.path() / "bad.json"));
    EXPECT_FALSE(mixer.load(json::array()));
    EXPECT_EQ(log.total(), 3u);

    // One broken recipe in a good file: the rest load, the broken one plays silence.
    {
        std::ofstream(dir.path() / "mixed.json") << R"({"good":{"wave":"sine"},"broken":{"wave":7}})";
    }
    ASSERT_TRUE(mixer.load(dir.path() / "mixed.json"));
    EXPECT_EQ(log.total(), 4u);
    EXPECT_GE(mixer.play("broken"), 0);
    EXPECT_GE(mixer.play("good"), 0);
}

TEST(RecordingMixer, GameMusicLoopsUntilStopped) {
    DebugLog log;
    RecordingMixer mixer(log);
    ASSERT_TRUE(mixer.load(testing_support::SourceDir() / "assets/sounds/recipes.json"));
    EXPECT_EQ(log.total(), 0u);
    const int music = mixer.play("snd_background", 10, true);
    const int punch = mixer.play("snd_punch", 1);
    mixer.update(mixer.lengthMs("snd_background") * 3);
    EXPECT_TRUE(mixer.isPlaying(music));
    EXPECT_FALSE(mixer.isPlaying(punch));
}

// The real back end on SDL's dummy audio driver: no sound card needed, but the
// channels and the stealing are SDL_mixer's own.
TEST(SdlMixer, StealsByPriorityOnRealChannels) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    DebugLog log;
    auto mixer = SdlMixer::open(log, 2);
    if (!mixer) GTEST_SKIP() << "no dummy audio driver: " << (log.lines().empty() ? "" : log.lines().back());
    ASSERT_TRUE(mixer->load(json::parse(kRecipes)));
    const int low = mixer->play("hum", 1, true);
    const int high = mixer->play("boom", 3, true);
    ASSERT_GE(low, 0);
    ASSERT_GE(high, 0);
    EXPECT_EQ(mixer->play("blip", 0, true), -1);
    const int mid = mixer->play("blip", 2, true);
    ASSERT_GE(mid, 0);
    EXPECT_FALSE(mixer->isPlaying(low));
    EXPECT_TRUE(mixer->isPlaying(high));
    EXPECT_TRUE(mixer->isPlaying("blip"));
    mixer->setGain("boom", 0.5);
    mixer->setMasterGain(0.0);
    mixer->update(16);
    EXPECT_TRUE(mixer->isPlaying(high));  // silent is not stopped

    // The device is the process's: a second real mixer is refused, OpenMixer falls back.
    EXPECT_EQ(SdlMixer::open(log, 2), nullptr);
    auto fallback = OpenMixer(log, true, 2);
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(dynamic_cast<RecordingMixer*>(fallback.get()), nullptr);

    mixer->stopAll();
    EXPECT_FALSE(mixer->isPlaying("blip"));
    EXPECT_FALSE(mixer->isPlaying(high));
    // Warmed chunks are the ones plays start.
    EXPECT_EQ(mixer->warm({"boom"}, 1'000'000), 0);
    EXPECT_GE(mixer->play("boom", 0), 0);
    // Reloading frees the old chunks while nothing plays them.
    ASSERT_TRUE(mixer->load(json::parse(kRecipes)));
    EXPECT_GE(mixer->play("hum", 0, true), 0);
}

// ALSA's own error lines while the device is looked for stay off the terminal: at most the
// mixer's one line says the game plays silently (on a machine with a sound card, none).
TEST(SdlMixer, LookingForAnAlsaDeviceLeavesOneLineAtMost) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "alsa", SDL_HINT_OVERRIDE);
    testing_support::StderrCapture err;
    DebugLog log;
    auto mixer = SdlMixer::open(log, 2);
    const std::string printed = err.text();
    mixer.reset();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_LE(log.lines().size(), 1u);
}
