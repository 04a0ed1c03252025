/*
 * Checks effects, music and their volume levels through a mixer that records each play and can
 * report current gains. Effects take their gain from the sound level at the moment they are
 * played, while music is one loop whose gain moves toward its target as the game steps. Tests
 * therefore read effect results at once but step the game before checking a faded gain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/sound.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kMusic = "snd_background";

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cast gives null if the game runs on another kind of mixer, and the check after it
        // stops the test before that is used. Clearing drops whatever was played while the game
        // started, so counts begin at zero.
        mixer = dynamic_cast<engine::RecordingMixer*>(&t->mixer());
        ASSERT_NE(mixer, nullptr);
        mixer->clearPlays();
    }
    game::Config& cfg() { return game::Cfg(*t); }
    // Each half needs its own step: the game has to see the key down and then up before another
    // press can count as a new one.
    void pressKey(int key) {
        t->input().injectKey(key, true);
        t->step(1);
        t->input().injectKey(key, false);
        t->step(1);
    }
    // Counts plays since the last clearPlays, including those that have ended.
    int playsOf(const std::string& name) const {
        int n = 0;
        for (const auto& p : mixer->plays()) n += p.name == name;
        return n;
    }

    // The fixture is built anew for each test, so levels and chooser counters do not carry over.
    // It also owns the mixer that the pointer below refers to.
    testing_support::TestGame t{"steam"};
    engine::RecordingMixer* mixer = nullptr;
};

TEST_F(SoundTest, EffectGainIsGainTimesSoundLevelTimesFiveClampedByTheMixer) {
    struct Case {
        double soundLevel, gain;
        bool plays;
        double expected;
    };
    // Level 0 keeps the sound from reaching the mixer at all, whereas a negative gain still plays
    // and is held at 0.
    const Case cases[] = {
        {0.0, 0.1, false, 0.0},  // level 0 is off
        {1.0, 0.1, true, 0.5},
        {0.7, 0.1, true, 0.35},
        {1.0, 0.5, true, 1.0},   // 2.5 clamped
        {0.7, 2.0, true, 1.0},   // 7 clamped
        {1.0, -1.0, true, 0.0},  // never below silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.soundLevel << " gain " << c.gain);
        mixer->clearPlays();
        cfg().audio.soundLevel = c.soundLevel;
        game::PlaySoundAtGain(*t, "snd_kick", c.gain);
        ASSERT_EQ(mixer->plays().size(), c.plays ? 1u : 0u);
        if (!c.plays) continue;
        const engine::PlayRecord& p = mixer->plays().back();
        EXPECT_EQ(p.name, "snd_kick");
        EXPECT_EQ(p.priority, 3);
        EXPECT_FALSE(p.loop);
        EXPECT_NEAR(p.gain, c.expected, 1e-9);  // the new copy starts at it
        EXPECT_NEAR(mixer->gain("snd_kick"), c.expected, 1e-9);
    }
}

TEST_F(SoundTest, PlaySoundIsATenthAndSilentAtLevelZero) {
    cfg().audio.soundLevel = 1;
    game::PlaySound(*t, "snd_punch");
    ASSERT_EQ(mixer->plays().size(), 1u);
    // A gain of 0.1 at level 1 gives 0.1 * 1 * 5 = 0.5.
    EXPECT_NEAR(mixer->plays().back().gain, 0.5, 1e-9);

    cfg().audio.soundLevel = 0;
    game::PlaySound(*t, "snd_punch");
    EXPECT_EQ(mixer->plays().size(), 1u);
}

TEST_F(SoundTest, ChoosersGoRoundInTurnAndEveryChoiceHasARecipe) {
    // Each list runs one past the end of its cycle to show the wrap back to the first name.
    const std::vector<std::string> punches{"sound_punch1", "sound_punch2", "sound_punch3", "snd_punch", "sound_punch1"};
    const std::vector<std::string> rawrs{"snd_rawr1", "snd_rawr2", "snd_rawr", "snd_rawr1"};
    const std::vector<std::string> strikes{"sound_strike2", "sound_strike1", "sound_strike2"};
    for (const auto& want : punches) EXPECT_EQ(game::ChoosePunchSound(*t), want);
    for (const auto& want : rawrs) EXPECT_EQ(game::ChooseRawrSound(*t), want);
    for (const auto& want : strikes) EXPECT_EQ(game::ChooseStrikeSound(*t), want);

    // Falls in mid-cycle: without the reset the next names would be sound_punch2, snd_rawr2 and
    // sound_strike1.
    game::InitSounds(*t);  // counters back to 0
    EXPECT_EQ(game::ChoosePunchSound(*t), "sound_punch1");
    EXPECT_EQ(game::ChooseRawrSound(*t), "snd_rawr1");
    EXPECT_EQ(game::ChooseStrikeSound(*t), "sound_strike2");

    std::vector<std::string> named = punches;
    named.insert(named.end(), rawrs.begin(), rawrs.end());
    named.insert(named.end(), strikes.begin(), strikes.end());
    named.insert(named.end(), {kMusic, "snd_click"});
    for (const auto& name : named) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(mixer->has(name));
        EXPECT_GT(mixer->lengthMs(name), 0);  // a broken recipe renders silent and empty
    }
}

TEST_F(SoundTest, MusicStartsLoopingAtZeroAndFadesToItsLevelOverSixtyFrames) {
    // Music is already playing from the start of the game, so it is turned off first. Otherwise
    // the next change would only fade it and record no new play.
    game::ChangeMusicLevel(*t, 0);
    ASSERT_FALSE(mixer->isPlaying(kMusic));
    mixer->clearPlays();

    game::ChangeMusicLevel(*t, 1.0);
    EXPECT_DOUBLE_EQ(cfg().audio.musicLevel, 1.0);
    EXPECT_TRUE(t->log().contains("ChangeMusicLevel: 1"));
    ASSERT_EQ(mixer->plays().size(), 1u);
    EXPECT_EQ(mixer->plays().back().name, kMusic);
    EXPECT_TRUE(mixer->plays().back().loop);
    EXPECT_EQ(mixer->plays().back().priority, 10);
    EXPECT_DOUBLE_EQ(mixer->plays().back().gain, 0.0);

    t->step(30);
    // The target is 0.4 * level = 0.4, so about half way through the sixty frames the gain should
    // be near 0.2.
    EXPECT_GT(mixer->gain(kMusic), 0.1);
    EXPECT_LT(mixer->gain(kMusic), 0.3);
    // Brings the total to 61 steps, just past the end of the fade.
    t->step(31);
    EXPECT_NEAR(mixer->gain(kMusic), 0.4, 1e-9);

    // Already playing: a new level only fades, it does not start a second loop.
    game::ChangeMusicLevel(*t, 0.5);
    t->step(61);
    EXPECT_NEAR(mixer->gain(kMusic), 0.2, 1e-9);
    EXPECT_EQ(playsOf(kMusic), 1);
    EXPECT_TRUE(mixer->isPlaying(kMusic));
}

TEST_F(SoundTest, TheMusicPlaysFromTheStartAndLevelZeroKeepsItOff) {
    t->step(61);
    ASSERT_TRUE(mixer->isPlaying(kMusic));
    EXPECT_NEAR(mixer->gain(kMusic), 0.4 * cfg().audio.musicLevel, 1e-9);

    // A saved level of 0 applied once the save file is read.
    cfg().audio.musicLevel = 0;
    game::ChangeMusicLevel(*t, cfg().audio.musicLevel);
    t->step(120);
    // Level 0 stops the loop altogether and does not leave it running at zero gain.
    EXPECT_FALSE(mixer->isPlaying(kMusic));
    EXPECT_EQ(game::GetSoundLevelString(cfg().audio.musicLevel), "OFF");
}

TEST_F(SoundTest, TheMKeyTurnsTheMusicOffAndBackOnAtPointFour) {
    t->step(2);
    ASSERT_GT(cfg().audio.musicLevel, 0);
    pressKey('M');
    EXPECT_DOUBLE_EQ(cfg().audio.musicLevel, 0.0);
    EXPECT_FALSE(mixer->isPlaying(kMusic));

    pressKey('M');
    EXPECT_DOUBLE_EQ(cfg().audio.musicLevel, 0.4);  // not the first-start 0.5
    EXPECT_TRUE(mixer->isPlaying(kMusic));
    t->step(61);
    // Both factors are 0.4 here: the music's own 0.4 times the level of 0.4 gives 0.16.
    EXPECT_NEAR(mixer->gain(kMusic), 0.16, 1e-9);
}

TEST_F(SoundTest, SoundLevelChangesPlayAGrowlAsASample) {
    game::ChangeSoundLevel(*t, 0.4);
    ASSERT_EQ(mixer->plays().size(), 1u);
    EXPECT_EQ(mixer->plays().back().name, "snd_rawr");
    EXPECT_NEAR(mixer->plays().back().gain, 0.15 * 0.4 * 5, 1e-9);

    game::ToggleSounds(*t);  // on -> off: the sample stays silent
    EXPECT_DOUBLE_EQ(cfg().audio.soundLevel, 0.0);
    // Still 1, since the growl is played at the new level and that is now 0.
    EXPECT_EQ(mixer->plays().size(), 1u);
    game::ToggleSounds(*t);
    // Turning sounds on again goes to 0.7 and not back to the 0.4 in force before, so the sample's
    // gain is 0.15 * 0.7 * 5 = 0.525.
    EXPECT_DOUBLE_EQ(cfg().audio.soundLevel, 0.7);
    ASSERT_EQ(mixer->plays().size(), 2u);
    EXPECT_NEAR(mixer->plays().back().gain, 0.15 * 0.7 * 5, 1e-9);
}

TEST(SoundLevelString, OffOrWholePercent) {
    // OFF depends on the level itself and not on the rounded number: 0.004 reads "0%", while 0 and
    // anything tested below it read "OFF".
    const std::pair<double, const char*> cases[] = {
        {0.0, "OFF"}, {0.7, "70%"}, {0.4, "40%"}, {1.0, "100%"}, {0.333, "33%"}, {0.004, "0%"}, {-0.5, "OFF"},
    };
    for (const auto& [level, want] : cases) EXPECT_EQ(game::GetSoundLevelString(level), want) << level;
}

}  // namespace
