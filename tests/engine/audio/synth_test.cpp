/*
 * Feeds short JSON recipes through ParseRecipe and Render, then judges the resulting PCM by
 * measurements instead of comparing stored audio. Peak, RMS and zero crossings stand for loudness,
 * body and pitch, and frame counts stand for timing at 44100 frames a second. Samples are
 * interleaved stereo, so a frame number is doubled before it indexes the sample array.
 * RenderRecipe covers the failure path, where a bad recipe yields silence and a log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/base/log.h"
#include "support/tempdir.h"

using namespace engine;
using nlohmann::json;

namespace {

// The bounds are sample indexes, not frames, so callers pass twice the frame number. The upper
// bound is clamped to the data, and an empty range gives 0. Widening to int before abs lets -32768
// count as 32768.
int peakOf(const Pcm& pcm, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    to = std::min(to, pcm.samples.size());
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
    return peak;
}

// Squares are summed as doubles, so long sounds cannot overflow an integer. Empty PCM gives 0
// instead of dividing by zero.
double rmsOf(const Pcm& pcm) {
    double sum = 0.0;
    for (const auto s : pcm.samples) sum += static_cast<double>(s) * s;
    return pcm.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(pcm.samples.size()));
}

// Sign changes of the left channel in [from, to) frames: a stand-in for pitch.
int crossings(const Pcm& pcm, std::size_t from, std::size_t to) {
    // Starts one frame in because each frame is compared with the one before it. Zero counts as
    // positive, so a fall from 5 to 0 is no crossing but 0 to -5 is. Unlike in peakOf the end is
    // not clamped: it must not pass pcm.frames().
    int n = 0;
    for (std::size_t f = from + 1; f < to; ++f)
        if ((pcm.samples[2 * f] >= 0) != (pcm.samples[2 * (f - 1)] >= 0)) ++n;
    return n;
}

}  // namespace

// Expected lengths follow from 44100 frames a second: 250 ms is 11025 frames, and a 150 ms delay
// plus a 50 ms layer is 8820. At tempo 120 a beat lasts half a second, so the four beats of notes
// give 88200.
TEST(Synth, RendersTheLengthAndPeakTheRecipeAsksFor) {
    struct Case {
        const char* what;
        const char* recipe;
        std::size_t frames;
        // Fraction of the peak level: 0.5 expects about 0.5 * 0.98 * 32767 = 16056.
        double volume;
    };
    const Case cases[] = {
        {"one flat layer", R"({"wave":"sine","pitch":440,"duration":250,"volume":1,"sustain":1})", 11025, 1.0},
        {"quiet square", R"({"volume":0.5,"layers":[{"wave":"square","pitch":220,"duration":100}]})", 4410, 0.5},
        {"delayed layer sets the end",
         R"({"layers":[{"wave":"saw","pitch":[300,100],"duration":100},
                       {"wave":"noise","delay":150,"duration":50,"lowpass":[4000,500]}]})",
         8820, 1.0},
        {"music is one loop long",
         R"({"tempo":120,"layers":{"lead":{"wave":"triangle","pitch":440}},
             "tracks":[{"layer":"lead","notes":"C5:1 E5:1 G5:2"}]})",
         88200, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto recipe = ParseRecipe(json::parse(c.recipe), &why);
        ASSERT_TRUE(recipe) << why;
        const Pcm pcm = Render(*recipe);
        EXPECT_EQ(pcm.frames(), c.frames);
        EXPECT_EQ(pcm.samples.size(), c.frames * 2);
        // The volume is the peak the sound ends at: loud mixes are scaled, never clipped.
        EXPECT_NEAR(peakOf(pcm), c.volume * 0.98 * 32767, 2.0);
        // A single loud click could satisfy the peak check; the RMS floor demands sustained sound.
        EXPECT_GT(rmsOf(pcm), 300.0);
    }
}

TEST(Synth, PitchSweepsFromStartToEnd) {
    const auto recipe = ParseRecipe(json::parse(
        R"({"wave":"sine","pitch":[2000,250],"curve":"linear","duration":400,"sustain":1,"release":1})"));
    ASSERT_TRUE(recipe);
    const Pcm pcm = Render(*recipe);
    // A tenth of 400 ms is 40 ms, in which the linear sweep falls by 175 Hz. The first tenth
    // therefore averages about 1912 Hz, or 153 crossings, and the last about 337 Hz, or 27, which
    // is why the tolerances are wide.
    const std::size_t tenth = pcm.frames() / 10;
    // 2000 Hz over 40 ms crosses zero about 160 times; 250 Hz about 20.
    const int early = crossings(pcm, 0, tenth);
    const int late = crossings(pcm, pcm.frames() - tenth, pcm.frames());
    EXPECT_NEAR(early, 150, 25);
    EXPECT_NEAR(late, 24, 10);
}

TEST(Synth, MusicLoopFoldsTailsOntoTheStartAndRepeatsShortTracks) {
    // The only note starts on the last beat and rings on for a second; its tail must
    // come back at the start of the loop, where the track itself rests.
    const auto recipe = ParseRecipe(json::parse(R"({
        "tempo": 60, "beats": 4,
        "layers": {"pad": {"wave":"sine","pitch":440,"sustain":1,"release":1000},
                   "tick": {"wave":"noise","decay":20,"sustain":0,"release":5}},
        "tracks": [{"layer":"pad","notes":"r:3 A4:1"},
                   {"layer":"tick","notes":"x:0.25 r:1.75"}]})"));
    ASSERT_TRUE(recipe);
    const Pcm pcm = Render(*recipe);
    // At tempo 60 one beat is 44100 frames. The pad sounds during beat 3 and its one-second
    // release would end at beat 5, so folded back it covers frames 0 to 44100.
    ASSERT_EQ(pcm.frames(), 4u * 44100u);
    // Just after the tick of beat 0 has died away, the pad's tail is still sounding.
    EXPECT_GT(peakOf(pcm, 2 * 22050, 2 * 26000), 1000);
    // The two-beat tick pattern repeats: beat 2 ticks as beat 0 does, while beat 1
    // (a rest in both tracks, after the tail is gone) is silent.
    EXPECT_GT(peakOf(pcm, 2 * 88200, 2 * 89000), 1000);
    // This window opens after the folded tail ends at frame 44100 and closes before the tick at
    // 88200, so exact zero can be demanded.
    EXPECT_EQ(peakOf(pcm, 2 * 48000, 2 * 88000), 0);
}

// The strings are all valid JSON, so json::parse succeeds and the faults are left for the recipe
// code to find. The last one asks for 128 beats at tempo 20, which would be 384 seconds.
TEST(Synth, BrokenRecipeGivesSilenceAndOneLogLine) {
    const char* broken[] = {
        R"("not an object")",
        R"({"wave":"banjo"})",
        R"({"wave":"sine","pitch":"high"})",
        R"({"wave":"sine","duration":-5})",
        R"({"wave":"sine","pitch":[1,2,3]})",
        R"({"layers":[]})",
        R"({"wave":"sine","vibrato":6})",
        R"({"layers":{"a":{}},"tracks":[{"layer":"b","notes":"C4:1"}]})",
        R"({"layers":{"a":{}},"tracks":[{"layer":"a","notes":"H9:1"}]})",
        R"({"layers":{"a":{}},"tracks":[{"layer":"a","notes":"C4:zero"}]})",
        R"({"layers":{"a":{}},"tracks":[{"layer":"a","notes":[["C4"]]}]})",
        R"({"tempo":20,"layers":{"a":{}},"tracks":[{"layer":"a","notes":"C4:64 C4:64"}]})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // A fresh log for each recipe keeps the count of one line independent of earlier cases.
        DebugLog log;
        const Pcm pcm = RenderRecipe("snd_bad", json::parse(text), log);
        EXPECT_EQ(pcm.frames(), SilentPcm().frames());
        // peakOf also returns 0 for empty PCM, so the length is checked separately.
        EXPECT_GT(pcm.frames(), 0u);
        EXPECT_EQ(peakOf(pcm), 0);
        ASSERT_EQ(log.total(), 1u);
        EXPECT_NE(log.lines().front().find("snd_bad"), std::string::npos);
    }
}

// Pitches follow equal temperament from A4: F#3 lies 15 semitones below, so 440 * 2^(-15/12) gives
// 184.997.
TEST(Synth, NoteNames) {
    EXPECT_DOUBLE_EQ(*NoteHz("A4"), 440.0);
    EXPECT_NEAR(*NoteHz("C4"), 261.626, 1e-3);
    EXPECT_NEAR(*NoteHz("F#3"), 184.997, 1e-3);
    EXPECT_NEAR(*NoteHz("Bb5"), 932.328, 1e-3);
    EXPECT_NEAR(*NoteHz("C10"), 16744.04, 1e-2);
    for (const char* bad : {"", "A", "H4", "C#", "Cx4", "C-1", "C11"}) EXPECT_FALSE(NoteHz(bad)) << bad;
}

TEST(Synth, GameRecipesAllRenderCleanly) {
    std::ifstream in(testing_support::SourceDir() / "assets/sounds/recipes.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // is_object check then rejects.
    const auto all = json::parse(in, nullptr, false);
    ASSERT_TRUE(all.is_object());
    for (const char* name : {"snd_punch", "sound_punch1", "sound_punch2", "sound_punch3", "snd_land", "snd_kick",
                             "snd_swing", "snd_hurt", "snd_explosion", "snd_click", "snd_background"})
        EXPECT_TRUE(all.contains(name)) << name;
    for (const auto& [name, recipe] : all.items()) {
        SCOPED_TRACE(name);
        std::string why;
        const auto parsed = ParseRecipe(recipe, &why);
        ASSERT_TRUE(parsed) << why;
        const Pcm pcm = Render(*parsed);
        // A peak under 32767 means no sample reached full scale, while the two floors below reject
        // sounds that are nearly silent.
        EXPECT_LT(peakOf(pcm), 32767);
        EXPECT_GT(peakOf(pcm), 8000);
        EXPECT_GT(rmsOf(pcm), 1000.0);
        if (name == "snd_background") {
            EXPECT_GE(pcm.lengthMs(), 8000);
            EXPECT_LE(pcm.lengthMs(), 16000);
        } else {
            EXPECT_LE(pcm.lengthMs(), 2000);  // effects are short
        }
    }
}

TEST(Synth, WavFileHoldsThePcm) {
    testing_support::TempDir dir;
    Pcm pcm;
    pcm.samples = {0, 1000, -1000, 32767, -32768, 7};
    ASSERT_TRUE(WriteWav(dir.path() / "x.wav", pcm));
    std::ifstream in(dir.path() / "x.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    std::int16_t last = 0;
    // Byte 54 is the 44-byte header plus five 2-byte samples, so this reads the sixth and last
    // one.
    std::memcpy(&last, bytes.data() + 54, 2);
    EXPECT_EQ(last, 7);
    EXPECT_FALSE(WriteWav(dir.path() / "missing" / "x.wav", pcm));
}
