#pragma once
// A small synthesiser: the game has no recorded sounds, so every effect and the music
// are recipes (oscillator, pitch sweep, envelope, noise, filter) rendered to PCM once
// at start-up. Output is always 16-bit signed, 44100 Hz, interleaved stereo.
//
// Recipe json (assets/sounds/recipes.json maps name -> recipe):
//   effect: {"volume": peak 0..1, "seed": n, "layers": [layer, ...]}  (or one layer written flat)
//   layer:  {"wave": "sine|square|triangle|saw|noise", "pitch": hz | [start, end],
//            "curve": "linear|exp|fast", "duration": ms, "delay": ms, "attack": ms, "decay": ms,
//            "sustain": 0..1, "release": ms, "noise": 0..1, "duty": 0.05..0.95,
//            "vibrato": [hz, semitones], "lowpass": hz | [start, end], "volume": 0..2, "pan": -1..1}
//   music:  {"tempo": bpm, "beats": loop length, "layers": {"name": layer, ...},
//            "tracks": [{"layer": "name", "notes": "C5:1 E5:0.5 r:0.5 x:1@other"}, ...]}
//           notes may also be [[pitch, beats, layer?], ...]; pitch is a note name, Hz, "r"/"-"
//           (rest) or "x" (the layer's own pitch, for drums). A note moves the layer's whole
//           pitch sweep; a music layer's duration is its sweep time (0 = the note's length).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class DebugLog;

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// How the pitch travels from start to end over the layer's sweep time.
enum class PitchCurve {
    Linear,       // straight line in Hz
    Exponential,  // straight line in octaves: sounds even to the ear
    Fast,         // most of the drop early, then settles: thuds and kicks
};

// One oscillator voice with its own envelope and filter.
struct SynthLayer {
    Wave wave = Wave::Sine;
    double startHz = 440.0;
    double endHz = 440.0;
    PitchCurve curve = PitchCurve::Exponential;
    double durationMs = 200.0;  // whole length, release included (music: pitch sweep time, 0 = note length)
    double delayMs = 0.0;       // start offset inside an effect
    double attackMs = 2.0;
    double decayMs = 50.0;
    double sustain = 0.7;  // level held after the decay, 0..1
    double releaseMs = 50.0;
    double noise = 0.0;  // 0 = pure tone, 1 = pure noise
    double duty = 0.5;   // square waves only
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    double lowpassStartHz = 0.0;  // 0 = no filter
    double lowpassEndHz = 0.0;
    double volume = 1.0;
    double pan = 0.0;  // -1 left .. 1 right
};

// One note of a music track. A negative pitch is a rest; zero plays the layer at its
// own pitch (drums).
struct SynthNote {
    double hz = 0.0;
    double beats = 1.0;
    int layer = 0;
};

struct SynthTrack {
    std::vector<SynthNote> notes;
};

// Either an effect (layers mixed, each from its delay) or, when tracks is non-empty,
// a music loop: the layers are instruments the notes play on.
struct SynthRecipe {
    std::vector<SynthLayer> layers;
    std::vector<std::string> layerNames;  // parallel to layers; used by notes in the data file
    std::vector<SynthTrack> tracks;
    double tempo = 120.0;     // beats per minute
    double loopBeats = 0.0;   // 0 = the longest track; shorter tracks repeat to fill it
    double volume = 1.0;      // peak of the rendered sound (the layers' volumes only set the mix)
    std::uint32_t seed = 1;   // noise is repeatable
    bool isMusic() const { return !tracks.empty(); }
};

struct Pcm {
    std::vector<std::int16_t> samples;  // interleaved left/right
    std::size_t frames() const { return samples.size() / kChannels; }
    std::int64_t lengthMs() const { return static_cast<std::int64_t>(frames()) * 1000 / kSampleRate; }
};

// Reads one recipe from its json form. On failure returns nullopt and says why in *error.
std::optional<SynthRecipe> ParseRecipe(const nlohmann::json& data, std::string* error = nullptr);

// Renders a parsed recipe. Music comes out exactly one loop long, with tails that run
// past the end folded back onto the start so the loop joins without a seam.
Pcm Render(const SynthRecipe& recipe);

// Parse and render; a recipe that does not parse logs one line and gives a short silence.
Pcm RenderRecipe(std::string_view name, const nlohmann::json& data, DebugLog& log);

// The silence used in place of a broken recipe.
Pcm SilentPcm();

// Note names such as "C4", "F#3", "Bb5" (A4 = 440 Hz). nullopt if not a note name.
std::optional<double> NoteHz(std::string_view name);

// A plain RIFF/WAVE file, for listening to and measuring the recipes.
bool WriteWav(const std::filesystem::path& path, const Pcm& pcm);

}  // namespace engine
