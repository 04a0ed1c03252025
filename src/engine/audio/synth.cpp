/*
 * Turns JSON sound recipes into 16-bit stereo samples. Parsing checks each value against a range
 * and keeps the first error as text; the result is a SynthRecipe that Render hands to the effect
 * or the music path. Both paths render each sounding as mono floats with renderVoice, add it to a
 * stereo mix with addVoice and let toPcm set the final level. Noise is seeded from the recipe, so
 * the same recipe gives the same samples again. RenderRecipe joins parsing and rendering and puts
 * a short silence in place of a broken recipe.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr double kPi = std::numbers::pi;
constexpr double kMaxMs = 60000.0;      // no recipe may ask for more than a minute of samples
constexpr double kNyquist = kSampleRate / 2.0;
constexpr double kHeadroom = 0.98;      // peak a loud mix is scaled down to

struct WaveName {
    std::string_view name;
    Wave wave;
};
constexpr std::array<WaveName, 5> kWaves{{
    {"sine", Wave::Sine},
    {"square", Wave::Square},
    {"triangle", Wave::Triangle},
    {"saw", Wave::Saw},
    {"noise", Wave::Noise},
}};

struct CurveName {
    std::string_view name;
    PitchCurve curve;
};
constexpr std::array<CurveName, 3> kCurves{{
    {"linear", PitchCurve::Linear},
    {"exp", PitchCurve::Exponential},
    {"fast", PitchCurve::Fast},
}};

// Errors travel up as a string; the first one wins.
struct Reader {
    std::string error;
    bool ok() const { return error.empty(); }
    void fail(std::string why) {
        if (error.empty()) error = std::move(why);
    }

    // A number in [lo, hi], or the default when the key is absent.
    double number(const json& obj, const char* key, double fallback, double lo, double hi) {
        const auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        return checked(*it, key, lo, hi);
    }
    // A bad value records the error and yields lo, so parsing can go on with a number in range;
    // the finished recipe is thrown away anyway because ok() is then false.
    double checked(const json& v, std::string_view what, double lo, double hi) {
        if (!v.is_number()) {
            fail(fmt::format("'{}' must be a number", what));
            return lo;
        }
        const double d = v.get<double>();
        // NaN compares false with both bounds, so it needs the isfinite test.
        if (!std::isfinite(d) || d < lo || d > hi) {
            fail(fmt::format("'{}' = {} is outside [{}, {}]", what, d, lo, hi));
            return lo;
        }
        return d;
    }
    // A single number or a [start, end] pair.
    void pair(const json& obj, const char* key, double& start, double& end, double lo, double hi) {
        const auto it = obj.find(key);
        // An absent key leaves both ends at the values the caller had put there.
        if (it == obj.end()) return;
        if (it->is_array()) {
            if (it->size() != 2) {
                fail(fmt::format("'{}' must be a number or [start, end]", key));
                return;
            }
            start = checked((*it)[0], key, lo, hi);
            end = checked((*it)[1], key, lo, hi);
        } else {
            // A single number makes a flat sweep: 440 becomes 440 to 440.
            start = end = checked(*it, key, lo, hi);
        }
    }
};

// Each field falls back to the default SynthLayer gives it. An error does not stop the reading of
// later fields, but only the first one is reported.
SynthLayer parseLayer(const json& j, Reader& r) {
    SynthLayer l;
    if (!j.is_object()) {
        r.fail("a layer must be an object");
        return l;
    }
    if (const auto it = j.find("wave"); it != j.end()) {
        const auto name = it->is_string() ? it->get<std::string>() : std::string();
        const auto w = std::find_if(kWaves.begin(), kWaves.end(), [&](const WaveName& n) { return n.name == name; });
        if (w == kWaves.end()) r.fail(fmt::format("unknown wave '{}'", it->dump()));
        else l.wave = w->wave;
    }
    if (const auto it = j.find("curve"); it != j.end()) {
        const auto name = it->is_string() ? it->get<std::string>() : std::string();
        const auto c = std::find_if(kCurves.begin(), kCurves.end(), [&](const CurveName& n) { return n.name == name; });
        if (c == kCurves.end()) r.fail(fmt::format("unknown curve '{}'", it->dump()));
        else l.curve = c->curve;
    }
    r.pair(j, "pitch", l.startHz, l.endHz, 0.0, kNyquist);
    l.durationMs = r.number(j, "duration", l.durationMs, 0.0, kMaxMs);
    l.delayMs = r.number(j, "delay", l.delayMs, 0.0, kMaxMs);
    l.attackMs = r.number(j, "attack", l.attackMs, 0.0, kMaxMs);
    l.decayMs = r.number(j, "decay", l.decayMs, 0.0, kMaxMs);
    l.sustain = r.number(j, "sustain", l.sustain, 0.0, 1.0);
    l.releaseMs = r.number(j, "release", l.releaseMs, 0.0, kMaxMs);
    l.noise = r.number(j, "noise", l.noise, 0.0, 1.0);
    // Kept away from 0 and 1, where the square would never change sign and be a constant level
    // instead of a wave.
    l.duty = r.number(j, "duty", l.duty, 0.05, 0.95);
    l.volume = r.number(j, "volume", l.volume, 0.0, 2.0);
    l.pan = r.number(j, "pan", l.pan, -1.0, 1.0);
    r.pair(j, "lowpass", l.lowpassStartHz, l.lowpassEndHz, 0.0, kNyquist);
    if (const auto it = j.find("vibrato"); it != j.end()) {
        if (it->is_array() && it->size() == 2) {
            l.vibratoHz = r.checked((*it)[0], "vibrato rate", 0.0, 100.0);
            l.vibratoSemitones = r.checked((*it)[1], "vibrato depth", 0.0, 12.0);
        } else {
            r.fail("'vibrato' must be [rate Hz, depth semitones]");
        }
    }
    return l;
}

// "r" or "-" rests, "x" plays the layer's own pitch, else a note name.
std::optional<double> parsePitchToken(std::string_view t) {
    // Negative and zero are markers here, not pitches: renderMusic skips a note below 0 and plays
    // one at exactly 0 without scaling the layer's pitch.
    if (t == "r" || t == "-") return -1.0;
    if (t == "x") return 0.0;
    return NoteHz(t);
}

// A number is taken as a position, a string as a name. Layers given as an array are named by their
// position, so there 1 and "1" find the same layer.
std::optional<int> layerIndex(const json& j, const std::vector<std::string>& names) {
    if (j.is_number_integer()) {
        const auto i = j.get<long long>();
        if (i >= 0 && i < static_cast<long long>(names.size())) return static_cast<int>(i);
        return std::nullopt;
    }
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        const auto it = std::find(names.begin(), names.end(), s);
        if (it != names.end()) return static_cast<int>(it - names.begin());
    }
    return std::nullopt;
}

// Notes are either a compact string ("C5:1 E5:0.5 r:0.5 x:1@kick") or an array of
// [pitch, beats, layer?] where pitch is a note name, a rest, "x" or a number in Hz.
SynthTrack parseTrack(const json& j, const std::vector<std::string>& names, Reader& r) {
    SynthTrack track;
    if (!j.is_object()) {
        r.fail("a track must be an object");
        return track;
    }
    int defaultLayer = 0;
    if (const auto it = j.find("layer"); it != j.end()) {
        const auto i = layerIndex(*it, names);
        if (!i) {
            r.fail(fmt::format("track names unknown layer {}", it->dump()));
            return track;
        }
        defaultLayer = *i;
    }
    const auto notes = j.find("notes");
    if (notes == j.end()) {
        r.fail("a track needs 'notes'");
        return track;
    }
    if (notes->is_string()) {
        std::istringstream in(notes->get<std::string>());
        std::string token;
        while (in >> token && r.ok()) {
            SynthNote n;
            n.layer = defaultLayer;
            std::string_view t = token;
            // The layer suffix is cut off first, then the length, so "C5:1@kick" yields kick, then
            // 1, then C5.
            if (const auto at = t.find('@'); at != std::string_view::npos) {
                // Wrapped as a JSON string, the suffix is always looked up by name, even when it
                // is all digits.
                const auto i = layerIndex(json(std::string(t.substr(at + 1))), names);
                if (!i) r.fail(fmt::format("note '{}' names an unknown layer", token));
                else n.layer = *i;
                t = t.substr(0, at);
            }
            if (const auto colon = t.find(':'); colon != std::string_view::npos) {
                const std::string beats(t.substr(colon + 1));
                char* end = nullptr;
                n.beats = std::strtod(beats.c_str(), &end);
                // The whole text must be used up, so "1x" is refused. Writing the test as !(beats
                // > 0) also catches NaN, which a plain <= 0 would let through.
                if (beats.empty() || *end != '\0' || !(n.beats > 0.0) || n.beats > 64.0)
                    r.fail(fmt::format("note '{}' has a bad length", token));
                t = t.substr(0, colon);
            }
            const auto hz = parsePitchToken(t);
            if (!hz) r.fail(fmt::format("'{}' is not a note", token));
            else n.hz = *hz;
            track.notes.push_back(n);
        }
    } else if (notes->is_array()) {
        for (const auto& e : *notes) {
            if (!r.ok()) break;
            if (!e.is_array() || e.size() < 2 || e.size() > 3) {
                r.fail("a note must be [pitch, beats] or [pitch, beats, layer]");
                break;
            }
            SynthNote n;
            n.layer = defaultLayer;
            if (e[0].is_string()) {
                const auto hz = parsePitchToken(e[0].get<std::string>());
                if (!hz) r.fail(fmt::format("{} is not a note", e[0].dump()));
                else n.hz = *hz;
            } else {
                // A number cannot express a rest, because the range starts at 0; 0 itself means
                // the layer's own pitch, like "x".
                n.hz = r.checked(e[0], "note pitch", 0.0, kNyquist);
            }
            // The lower bound makes each note move time forward, which the loop in renderMusic
            // relies on to end.
            n.beats = r.checked(e[1], "note length", 1e-3, 64.0);
            if (e.size() == 3) {
                const auto i = layerIndex(e[2], names);
                if (!i) r.fail(fmt::format("note names unknown layer {}", e[2].dump()));
                else n.layer = *i;
            }
            track.notes.push_back(n);
        }
    } else {
        r.fail("'notes' must be a string or an array");
    }
    // A notes string with nothing but blanks ends up here, as does an empty array.
    if (r.ok() && track.notes.empty()) r.fail("a track has no notes");
    return track;
}

// ---- rendering ----

// Small repeatable generator for noise (xorshift32).
struct Noise {
    std::uint32_t s;
    // Xorshift never leaves a state of zero, so a zero seed is swapped for a fixed nonzero one.
    explicit Noise(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state onto roughly -1 to 1.
        return static_cast<double>(s) / 2147483647.5 - 1.0;
    }
};

// Scrambles the recipe's seed with a voice number, so that voices of one recipe get different
// noise while each stays repeatable.
std::uint32_t mixSeed(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x85ebca6bu ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h ? h : 1u;
}

// Soft corners for the square and saw steps, so high notes do not alias into hiss.
double polyBlep(double t, double dt) {
    // Just after the step the correction runs from -1 at t = 0 back to 0 at t = dt; the branch
    // below climbs from 0 to 1 just before the step. A saw that would jump from 1 to -1 thus meets
    // at 0. With dt = 0 neither branch is taken for a phase in [0, 1), so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Two-pole low-pass (the usual audio-cookbook biquad, Q = 0.707).
struct LowPass {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Only the coefficients change. The past samples in x1 to y2 stay, so the cutoff can move in
    // the middle of a sound without restarting the filter.
    void tune(double hz) {
        // The cutoff must stay below half the sample rate for the formulas to hold, and above zero
        // to let anything through.
        hz = std::clamp(hz, 20.0, kSampleRate * 0.45);
        const double w = 2.0 * kPi * hz / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * 0.7071);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        b0 = (1.0 - c) / 2.0 / a0;
        b1 = (1.0 - c) / a0;
        b2 = b0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Pitch at fraction p of the sweep. From 400 to 100 Hz at p = 0.5, linear gives 250, exponential
// 200 and fast about 119, since fast first bends p to 0.875.
double curveAt(const SynthLayer& l, double p) {
    const double s = l.startHz, e = l.endHz;
    // The exponential curves need a ratio of two positive ends, so a sweep that touches 0 is done
    // linearly.
    if (l.curve == PitchCurve::Linear || s <= 0.0 || e <= 0.0) return s + (e - s) * p;
    if (l.curve == PitchCurve::Fast) p = 1.0 - (1.0 - p) * (1.0 - p) * (1.0 - p);
    return s * std::pow(e / s, p);
}

// Envelope level at time t for a gate (time the note is held) of g seconds.
double envelopeAt(const SynthLayer& l, double t, double g) {
    // At least half a millisecond of attack and release avoids a division by zero and softens the
    // click of a sudden start or stop.
    const double a = std::max(l.attackMs, 0.5) / 1000.0;
    const double d = l.decayMs / 1000.0;
    const double r = std::max(l.releaseMs, 0.5) / 1000.0;
    auto held = [&](double u) {
        if (u < a) return u / a;
        // With no decay this range is empty, so d = 0 is never divided by.
        if (u < a + d) return 1.0 - (1.0 - l.sustain) * (u - a) / d;
        return l.sustain;
    };
    if (t < g) return held(t);
    // The release starts from the level reached when the gate closed, even in the middle of the
    // attack. With a 100 ms release, 50 ms after the gate k is 0.5 and a quarter of that level is
    // left.
    const double k = 1.0 - (t - g) / r;
    return k <= 0.0 ? 0.0 : held(g) * k * k;  // squared: the tail dies away naturally
}

// One sounding of a layer, mono. hzScale moves the whole pitch sweep (music notes).
std::vector<float> renderVoice(const SynthLayer& l, double hzScale, double gateSec, double sweepSec,
                               std::uint32_t seed) {
    const double releaseSec = std::max(l.releaseMs, 0.5) / 1000.0;
    // The release comes on top of the gate, so the result is longer than the time the note is
    // held.
    const auto n = static_cast<std::size_t>(std::ceil((gateSec + releaseSec) * kSampleRate));
    std::vector<float> out(n);
    Noise noise(seed);
    LowPass lp;
    // One positive end switches the filter on, and an end left at 0 copies the other. Both are
    // then positive, as the ratio in the sweep below needs.
    const bool filtered = l.lowpassStartHz > 0.0 || l.lowpassEndHz > 0.0;
    const double lpStart = l.lowpassStartHz > 0.0 ? l.lowpassStartHz : l.lowpassEndHz;
    const double lpEnd = l.lowpassEndHz > 0.0 ? l.lowpassEndHz : l.lowpassStartHz;
    double phase = 0.0;
    // Drawn before the loop so that a noise wave has a value for its first cycle.
    double held = noise.next();
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The sweep stops at its end pitch and stays there through the rest of the gate and the
        // release.
        const double p = sweepSec > 0.0 ? std::min(t / sweepSec, 1.0) : 1.0;
        double hz = curveAt(l, p) * hzScale;
        if (l.vibratoHz > 0.0 && l.vibratoSemitones > 0.0)
            hz *= std::pow(2.0, l.vibratoSemitones / 12.0 * std::sin(2.0 * kPi * l.vibratoHz * t));
        // Cycles per sample. The cap at 0.5 also means the phase passes 1 by less than one cycle,
        // so a single subtraction wraps it.
        const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);

        double tone = 0.0;
        switch (l.wave) {
            case Wave::Sine: tone = std::sin(2.0 * kPi * phase); break;
            // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back.
            case Wave::Triangle: tone = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case Wave::Saw: tone = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
            case Wave::Square: {
                tone = phase < l.duty ? 1.0 : -1.0;
                tone += polyBlep(phase, dt);
                // The falling edge sits at phase = duty, so the phase is shifted to bring that
                // edge to 0 where polyBlep expects it. The sign is opposite to the rising edge.
                tone -= polyBlep(std::fmod(phase + 1.0 - l.duty, 1.0), dt);
                break;
            }
            case Wave::Noise:
                // Sample-and-hold at the pitch: low pitches rumble, high ones hiss.
                tone = (dt <= 0.0 || dt >= 0.5) ? noise.next() : held;
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            // One new random level per cycle: a 100 Hz noise wave changes 100 times a second.
            if (l.wave == Wave::Noise) held = noise.next();
        }
        // A crossfade, not an addition: noise 0.25 gives three quarters tone and one quarter
        // noise.
        double v = l.noise > 0.0 ? tone * (1.0 - l.noise) + noise.next() * l.noise : tone;
        if (filtered) {
            // Retuning costs sine, cosine and power calls, so it is done every 16th sample. Index
            // 0 counts, so the filter is tuned before its first use.
            if (i % 16 == 0) {
                // Unlike the pitch sweep, the cutoff moves over the whole voice, release included.
                const double q = static_cast<double>(i) / static_cast<double>(n);
                lp.tune(lpStart * std::pow(lpEnd / lpStart, q));
            }
            v = lp.run(v);
        }
        out[i] = static_cast<float>(v * envelopeAt(l, t, gateSec) * l.volume);
    }
    return out;
}

void addVoice(std::vector<float>& stereo, const std::vector<float>& mono, std::size_t startFrame, double pan,
              bool wrap) {
    // Panning only turns the far side down: 0 leaves both at full level, 0.5 gives left 0.5 and
    // right 1, and -1 silences the right.
    const double left = std::min(1.0, 1.0 - pan), right = std::min(1.0, 1.0 + pan);
    const std::size_t frames = stereo.size() / 2;
    if (frames == 0) return;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        std::size_t f = startFrame + i;
        if (f >= frames) {
            // An effect is cut at the end of the mix. Music wraps, so the tail of a last note
            // sounds over the start of the loop: in 1000 frames, a 100-frame voice from frame 950
            // puts its last 50 on frames 0 to 49.
            if (!wrap) break;
            f %= frames;
        }
        stereo[2 * f] += static_cast<float>(mono[i] * left);
        stereo[2 * f + 1] += static_cast<float>(mono[i] * right);
    }
}

// Quiet mixes are raised as well as loud ones lowered. A peak of 2.0 at volume 0.5 gives a scale
// of 0.245, so the loudest sample ends at 0.49, or 16056. An all-silent mix gets scale 0 instead
// of a division by zero.
Pcm toPcm(const std::vector<float>& mix, double volume) {
    float peak = 0.0f;
    for (const float s : mix) peak = std::max(peak, std::abs(s));
    // The recipe's volume is the peak it ends at, whatever its layers add up to: levels
    // between sounds stay as written and nothing ever clips.
    const double scale = peak > 0.0f ? volume * kHeadroom / peak : 0.0;
    Pcm pcm;
    pcm.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
    return pcm;
}

std::size_t framesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

Pcm renderEffect(const SynthRecipe& rec) {
    double total = 0.0;
    // The mix ends with the last layer to end: a delay of 100 ms and a duration of 200 make 300.
    // Counting at least 1 ms keeps the mix from being empty.
    for (const auto& l : rec.layers) total = std::max(total, l.delayMs + std::max(l.durationMs, 1.0));
    std::vector<float> mix(framesFor(total / 1000.0) * kChannels);
    for (std::size_t i = 0; i < rec.layers.size(); ++i) {
        const auto& l = rec.layers[i];
        const double dur = std::max(l.durationMs, 1.0) / 1000.0;
        // In an effect the duration includes the release, so 200 ms with a 50 ms release is held
        // for 150.
        const double gate = std::max(dur - std::max(l.releaseMs, 0.5) / 1000.0, 0.0);
        const auto mono = renderVoice(l, 1.0, gate, dur, mixSeed(rec.seed, static_cast<std::uint32_t>(i)));
        addVoice(mix, mono, framesFor(l.delayMs / 1000.0), l.pan, false);
    }
    return toPcm(mix, rec.volume);
}

double trackBeats(const SynthTrack& t) {
    double b = 0.0;
    for (const auto& n : t.notes) b += n.beats;
    return b;
}

// Expects what parseRecipe has checked: a positive tempo and note layers that exist, as neither is
// tested again here.
Pcm renderMusic(const SynthRecipe& rec) {
    const double beatSec = 60.0 / rec.tempo;
    double loopBeats = rec.loopBeats;
    // Without a set length the longest track decides, and shorter ones repeat to fill it.
    if (loopBeats <= 0.0)
        for (const auto& t : rec.tracks) loopBeats = std::max(loopBeats, trackBeats(t));
    std::vector<float> mix(framesFor(loopBeats * beatSec) * kChannels);
    for (std::size_t ti = 0; ti < rec.tracks.size(); ++ti) {
        const auto& track = rec.tracks[ti];
        const double len = trackBeats(track);
        std::uint32_t count = 0;
        // A short track repeats until the loop is full; anything past the end is cut.
        for (double at = 0.0; at < loopBeats - 1e-9;) {
            for (const auto& note : track.notes) {
                if (at >= loopBeats - 1e-9) break;
                // A note that crosses the loop's end is shortened to fit: 2 beats starting at beat
                // 3 of a 4-beat loop become 1.
                const double beats = std::min(note.beats, loopBeats - at);
                if (note.hz >= 0.0) {
                    const auto& l = rec.layers[static_cast<std::size_t>(note.layer)];
                    const double gate = beats * beatSec;
                    // A layer with its own duration sweeps at that speed on every note; with
                    // duration 0 the sweep stretches to the note's length.
                    const double sweep = l.durationMs > 0.0 ? l.durationMs / 1000.0 : gate;
                    // An 880 Hz note on a layer that starts at 440 scales by 2, which shifts the
                    // end of the sweep as well. A layer starting at 0 has no ratio and plays as
                    // written.
                    const double scale = (note.hz > 0.0 && l.startHz > 0.0) ? note.hz / l.startHz : 1.0;
                    const auto mono = renderVoice(l, scale, gate, sweep,
                                                  mixSeed(rec.seed, static_cast<std::uint32_t>(ti) * 100003u + count));
                    addVoice(mix, mono, framesFor(at * beatSec), l.pan, true);
                }
                at += beats;
                // Rests count too, so a note's noise seed depends on its position in the track.
                ++count;
            }
            // If the notes add up to no time, at would never advance and the loop would not end.
            if (len <= 0.0) break;
        }
    }
    return toPcm(mix, rec.volume);
}

std::optional<SynthRecipe> parseRecipe(const json& data, std::string* error);

}  // namespace

std::optional<SynthRecipe> ParseRecipe(const json& data, std::string* error) {
    try {
        return parseRecipe(data, error);
    } catch (const std::exception& e) {  // e.g. text that is not UTF-8 in a hand-built json
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<double> NoteHz(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr std::array<int, 7> kSemis{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Clearing this bit turns a lower-case letter into upper case, so "a4" equals "A4".
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semi = kSemis[static_cast<std::size_t>(letter - 'A')];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        // May drop to -1, which the sum below carries into the octave beneath: Cb4 becomes 59, the
        // same as B3.
        --semi;
        ++i;
    }
    // The octave is required, so "C#" alone is not a note.
    if (i >= name.size()) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
    }
    if (octave > 10) return std::nullopt;
    const int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

std::optional<SynthRecipe> parseRecipe(const json& data, std::string* error) {
    Reader r;
    SynthRecipe rec;
    auto done = [&]() -> std::optional<SynthRecipe> {
        if (r.ok()) return rec;
        if (error) *error = r.error;
        return std::nullopt;
    };
    if (!data.is_object()) {
        r.fail("a recipe must be an object");
        return done();
    }
    rec.volume = r.number(data, "volume", 1.0, 0.0, 1.0);
    // A double holds each 32-bit integer exactly, so no seed is rounded; a fraction is cut off.
    rec.seed = static_cast<std::uint32_t>(r.number(data, "seed", 1.0, 0.0, 4294967295.0));
    const auto layers = data.find("layers");
    // In the flat form "volume" is read twice, for the recipe and for the layer. It is not applied
    // twice, because toPcm scales the mix to the recipe's volume whatever level the layer had.
    if (layers == data.end()) {
        // A one-layer sound may be written flat.
        rec.layers.push_back(parseLayer(data, r));
        rec.layerNames.push_back("0");
    } else if (layers->is_array()) {
        for (const auto& l : *layers) {
            rec.layerNames.push_back(std::to_string(rec.layers.size()));
            rec.layers.push_back(parseLayer(l, r));
        }
    } else if (layers->is_object()) {
        // nlohmann's json keeps object keys sorted, so layer positions follow the names, not the
        // written order: with "lead" and "kick", kick is layer 0 and the default for tracks.
        for (const auto& [name, l] : layers->items()) {
            rec.layerNames.push_back(name);
            rec.layers.push_back(parseLayer(l, r));
        }
    } else {
        r.fail("'layers' must be an array or an object");
    }
    if (r.ok() && rec.layers.empty()) r.fail("a recipe has no layers");

    // Tracks come after the layers because parseTrack looks up their names.
    if (const auto tracks = data.find("tracks"); tracks != data.end() && r.ok()) {
        if (!tracks->is_array() || tracks->empty()) {
            r.fail("'tracks' must be a non-empty array");
        } else {
            for (const auto& t : *tracks) rec.tracks.push_back(parseTrack(t, rec.layerNames, r));
        }
        rec.tempo = r.number(data, "tempo", rec.tempo, 20.0, 400.0);
        rec.loopBeats = r.number(data, "beats", 0.0, 0.0, 1024.0);
        if (r.ok()) {
            double beats = rec.loopBeats;
            // Even a track that "beats" would cut short counts in full here. At tempo 120, 120
            // beats are exactly 60 seconds and pass; 121 do not.
            for (const auto& t : rec.tracks) beats = std::max(beats, trackBeats(t));
            if (beats * 60.0 / rec.tempo * 1000.0 > kMaxMs) r.fail("the music loop is longer than a minute");
        }
    }
    return done();
}

}  // namespace

Pcm Render(const SynthRecipe& recipe) {
    // parseRecipe refuses a recipe without layers, so this is for one built in code.
    if (recipe.layers.empty()) return SilentPcm();
    return recipe.isMusic() ? renderMusic(recipe) : renderEffect(recipe);
}

Pcm SilentPcm() {
    Pcm pcm;
    // A tenth of a second of zeros rather than no samples, since SdlMixer::makeChunk treats an
    // empty sound as a failure.
    pcm.samples.assign(framesFor(0.1) * kChannels, 0);
    return pcm;
}

Pcm RenderRecipe(std::string_view name, const json& data, DebugLog& log) {
    std::string why;
    const auto recipe = ParseRecipe(data, &why);
    if (!recipe) {
        log.line(fmt::format("audio: recipe '{}' is broken ({}); it will be silent", name, why));
        return SilentPcm();
    }
    return Render(*recipe);
}

bool WriteWav(const std::filesystem::path& path, const Pcm& pcm) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) {
        // WAV is little-endian, so the bytes are written lowest first whatever the machine's own
        // order.
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    const auto bytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, hence 36 plus
    // the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(kChannels);
    u32(kSampleRate);
    u32(kSampleRate * kChannels * 2);
    u16(kChannels * 2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (const auto s : pcm.samples) u16(static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace engine
