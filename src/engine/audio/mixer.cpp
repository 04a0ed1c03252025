/*
 * Turns requests by sound name into voices on a fixed row of slots, reaching the back end only
 * through virtual calls. A sound is an index into sounds_, and inBackground_ runs parallel to it,
 * so load rebuilds both together. Samples are made late: in place by soundPcm, or on the worker,
 * whose results come in through collectRendered or an await in soundPcm. Time is whatever the last
 * update passed in, and fades and start times are measured on it. A voice that ended stays in its
 * slot until update, a stop or a new play clears it.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace engine {
namespace {

double clampGain(double g) {
    // Written as a negation because comparisons with NaN are false: `g <= 0.0` would let NaN
    // through to std::min, which would return it.
    if (!(g > 0.0)) return 0.0;  // NaN lands here too
    return std::min(g, 1.0);
}

}  // namespace

// At least one voice, since play reads voices_[0] unchecked when it looks for one to steal.
Mixer::Mixer(DebugLog& log, int voices) : log_(log), voices_(static_cast<std::size_t>(std::max(voices, 1))) {}

Mixer::~Mixer() = default;

bool Mixer::load(const std::filesystem::path& recipesJson) {
    std::ifstream in(recipesJson, std::ios::binary);
    if (!in) {
        log_.line(fmt::format("audio: cannot read sound recipes '{}'", recipesJson.string()));
        return false;
    }
    // The false turns parser exceptions off: bad text comes back as a discarded value, and the
    // sounds already loaded stay.
    const auto data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        log_.line(fmt::format("audio: sound recipes '{}' are not valid json", recipesJson.string()));
        return false;
    }
    return load(data);
}

bool Mixer::load(const nlohmann::json& recipes) {
    if (!recipes.is_object()) {
        log_.line("audio: sound recipes must be a json object of name -> recipe");
        return false;
    }
    // Voices and worker requests both name sounds by index, and the indices are about to mean
    // other sounds, so both are dropped before the tables change.
    stopAll();
    worker_.drop();
    inBackground_.assign(recipes.size(), 0);
    // Gains and fades go with the old sounds and new ones start at gain 1; master_ and reported_
    // carry over.
    sounds_.clear();
    index_.clear();
    sounds_.reserve(recipes.size());
    for (const auto& [name, recipe] : recipes.items()) {
        Sound s;
        s.name = name;
        // Checked now, rendered when first played.
        std::string error;
        if (ParseRecipe(recipe, &error))
            s.recipe = recipe;
        else
            s.rendered = RenderRecipe(name, recipe, log_);  // logs the fault, gives silence
        index_[name] = static_cast<int>(sounds_.size());
        sounds_.push_back(std::move(s));
    }
    soundsReplaced();
    return true;
}

// Const, yet it fills the mutable cache, so a first call can take a whole render. The reference
// holds until the next load, as samples once set are not written again.
const Pcm& Mixer::soundPcm(int sound) const {
    const Sound& s = sounds_[static_cast<std::size_t>(sound)];
    if (!s.rendered && inBackground_[static_cast<std::size_t>(sound)]) {
        // Asked of the thread already: wait for that render rather than make a second.
        inBackground_[static_cast<std::size_t>(sound)] = 0;
        if (std::optional<Pcm> pcm = worker_.await(sound)) s.rendered = std::move(*pcm);
    }
    if (!s.rendered) s.rendered = RenderRecipe(s.name, s.recipe, log_);
    return *s.rendered;
}

// Callers check id >= 0 first: a free voice has sound -1, which RecordingMixer would use as an
// index. A waiting voice has no channel started, so the back end is not asked about it.
bool Mixer::finished(std::size_t slot) const {
    const Voice& v = voices_[slot];
    return !v.waiting && channelFinished(static_cast<int>(slot), v);
}

// Afterwards either the samples are there or inBackground_ is set; play and warm look at rendered
// to tell which.
void Mixer::renderInBackground(int sound) {
    const auto i = static_cast<std::size_t>(sound);
    if (sounds_[i].rendered || inBackground_[i]) return;
    // The recipe was checked at load; only a sound that parses is left unrendered.
    std::optional<SynthRecipe> recipe = ParseRecipe(sounds_[i].recipe);
    if (!recipe) {
        soundPcm(sound);
        return;
    }
    inBackground_[i] = 1;
    worker_.request(sound, std::move(*recipe));
}

void Mixer::collectRendered() {
    for (RenderWorker::Done& d : worker_.collect()) {
        const auto i = static_cast<std::size_t>(d.sound);
        // A cleared flag means soundPcm already waited for this sound and took its samples, so the
        // result is passed over.
        if (i >= sounds_.size() || !inBackground_[i]) continue;
        inBackground_[i] = 0;
        sounds_[i].rendered = std::move(d.pcm);
        prepare(d.sound);
        for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
            Voice& v = voices_[slot];
            if (v.id < 0 || !v.waiting || v.sound != d.sound) continue;
            v.waiting = false;
            // The volume is worked out now, not at play, so a gain changed during the wait counts.
            // If the start fails, the voice is dropped and its id stops counting as playing.
            if (!startChannel(static_cast<int>(slot), v.sound, v.loop, sounds_[i].gain * master_)) freeSlot(static_cast<int>(slot));
        }
    }
}

int Mixer::find(std::string_view name) const {
    const auto it = index_.find(std::string(name));
    return it == index_.end() ? -1 : it->second;
}

int Mixer::findWithLog(std::string_view name) {
    const int i = find(name);
    if (i < 0 && reported_.insert(std::string(name)).second)
        log_.line(fmt::format("audio: no sound named '{}'", name));
    return i;
}

// Also called for waiting voices, so haltChannel must accept a channel that was never started.
void Mixer::freeSlot(int slot) {
    haltChannel(slot);
    voices_[static_cast<std::size_t>(slot)] = Voice{};
}

int Mixer::play(std::string_view name, int priority, bool loop) {
    const int sound = findWithLog(name);
    if (sound < 0) return -1;

    int slot = -1;
    for (std::size_t i = 0; i < voices_.size() && slot < 0; ++i) {
        const auto& v = voices_[i];
        if (v.id < 0 || finished(i)) slot = static_cast<int>(i);
    }
    if (slot < 0) {
        // Every voice is busy: take the least important, the oldest among equals.
        std::size_t victim = 0;
        for (std::size_t i = 1; i < voices_.size(); ++i) {
            const auto& v = voices_[i];
            const auto& best = voices_[victim];
            // With priorities 2, 1, 1 and orders 5, 9, 7 the victim moves from slot 0 to 1 for its
            // lower priority, then to 2, equal but older.
            if (v.priority < best.priority || (v.priority == best.priority && v.order < best.order)) victim = i;
        }
        if (voices_[victim].priority > priority) return -1;
        slot = static_cast<int>(victim);
    }
    if (voices_[static_cast<std::size_t>(slot)].id >= 0) freeSlot(slot);

    const auto& s = sounds_[static_cast<std::size_t>(sound)];
    const double volume = s.gain * master_;
    bool wait = false;
    if (background_ && !s.rendered) {
        renderInBackground(sound);
        // Looked at again because renderInBackground renders in place when the recipe does not
        // parse.
        wait = !s.rendered;
    }
    // The id is set only after a successful start, so a failure leaves the slot free.
    if (!wait && !startChannel(slot, sound, loop, volume)) return -1;
    auto& v = voices_[static_cast<std::size_t>(slot)];
    v.waiting = wait;
    v.id = nextId_++;
    v.sound = sound;
    v.priority = priority;
    v.loop = loop;
    v.startMs = now_;
    v.order = order_++;
    played(s, volume, loop, priority);
    return v.id;
}

bool Mixer::isPlaying(std::string_view name) const {
    const int sound = find(name);
    if (sound < 0) return false;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const auto& v = voices_[i];
        if (v.id >= 0 && v.sound == sound && !finished(i)) return true;
    }
    return false;
}

int Mixer::slotOf(int voice) const {
    // Free slots hold id -1, so a caller passing on play's -1 would otherwise match one.
    if (voice < 0) return -1;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == voice) return static_cast<int>(i);
    return -1;
}

bool Mixer::isPlaying(int voice) const {
    const int slot = slotOf(voice);
    return slot >= 0 && !finished(static_cast<std::size_t>(slot));
}

void Mixer::stop(std::string_view name) {
    const int sound = find(name);
    if (sound < 0) return;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id >= 0 && voices_[i].sound == sound) freeSlot(static_cast<int>(i));
}

void Mixer::stop(int voice) {
    const int slot = slotOf(voice);
    if (slot >= 0) freeSlot(slot);
}

void Mixer::stopAll() {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id >= 0) freeSlot(static_cast<int>(i));
}

void Mixer::setGain(std::string_view name, double gain, std::int64_t fadeMs) {
    const int sound = findWithLog(name);
    if (sound < 0) return;
    auto& s = sounds_[static_cast<std::size_t>(sound)];
    gain = clampGain(gain);
    if (fadeMs <= 0) {
        s.gain = gain;
        s.fadeMs = 0;
        applyVolumes(sound);
        return;
    }
    // Starts from the gain reached so far, so a fade that replaces another midway makes no jump.
    // Nothing changes until the next update.
    s.fadeFrom = s.gain;
    s.fadeTo = gain;
    s.fadeStart = now_;
    s.fadeMs = fadeMs;
}

double Mixer::gain(std::string_view name) const {
    const int sound = find(name);
    return sound < 0 ? 0.0 : sounds_[static_cast<std::size_t>(sound)].gain;
}

void Mixer::setMasterGain(double gain) {
    master_ = clampGain(gain);
    applyVolumes(-1);
}

void Mixer::applyVolumes(int sound) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const auto& v = voices_[i];
        if (v.id < 0 || (sound >= 0 && v.sound != sound)) continue;
        setChannelVolume(static_cast<int>(i), sounds_[static_cast<std::size_t>(v.sound)].gain * master_);
    }
}

void Mixer::update(std::int64_t nowMs) {
    now_ = nowMs;
    if (background_) collectRendered();
    bool faded = false;
    for (auto& s : sounds_) {
        if (s.fadeMs <= 0) continue;
        // From 1.0 to 0.2 over 400 ms, 100 ms in: p is 0.25 and the gain 0.8. The clamp holds the
        // target after a late frame.
        const double p = std::clamp(static_cast<double>(now_ - s.fadeStart) / static_cast<double>(s.fadeMs), 0.0, 1.0);
        s.gain = s.fadeFrom + (s.fadeTo - s.fadeFrom) * p;
        if (p >= 1.0) {
            s.gain = s.fadeTo;
            s.fadeMs = 0;
        }
        faded = true;
    }
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id >= 0 && finished(i)) freeSlot(static_cast<int>(i));
    // Comes last so that voices collectRendered started at the gain before this step get the new
    // one, and ended voices are already gone.
    if (faded) applyVolumes(-1);
}

std::int64_t Mixer::lengthMs(std::string_view name) const {
    const int sound = find(name);
    return sound < 0 ? -1 : soundPcm(sound).lengthMs();
}

std::vector<std::string> Mixer::names() const {
    std::vector<std::string> out;
    out.reserve(sounds_.size());
    for (const Sound& s : sounds_) out.push_back(s.name);
    return out;
}

bool Mixer::pending(std::string_view name) const {
    const int i = find(name);
    return i >= 0 && !sounds_[static_cast<std::size_t>(i)].rendered;
}

int Mixer::warm(const std::vector<std::string>& which, std::int64_t budgetMicros) {
    const auto start = std::chrono::steady_clock::now();
    int left = 0;
    for (const std::string& name : which) {
        const int i = find(name);
        if (i < 0 || sounds_[static_cast<std::size_t>(i)].rendered) continue;
        if (background_) {
            renderInBackground(i);
            left += !sounds_[static_cast<std::size_t>(i)].rendered;
            continue;
        }
        // Checked before each render, not during it: with a budget of 5000 and renders of 3000
        // each, two run and the third waits. A budget of 0 renders nothing. A waiting name listed
        // twice counts twice.
        if (std::chrono::steady_clock::now() - start >= std::chrono::microseconds(budgetMicros)) {
            ++left;
            continue;
        }
        soundPcm(i);
        prepare(i);
    }
    return left;
}

int Mixer::playingCount() const {
    int n = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id >= 0 && !finished(i)) ++n;
    return n;
}

const Pcm* Mixer::pcm(std::string_view name) const {
    const int sound = find(name);
    return sound < 0 ? nullptr : &soundPcm(sound);
}

// Device-format copies a back end makes for itself are not counted.
std::size_t Mixer::bytesHeld() const {
    std::size_t bytes = 0;
    for (const Sound& s : sounds_)
        if (s.rendered) bytes += s.rendered->samples.size() * sizeof(std::int16_t);
    return bytes;
}

// ---- recording back end ----

bool RecordingMixer::startChannel(int channel, int /*sound*/, bool /*loop*/, double volume) {
    // -1.0 marks a channel with nothing on it, including those skipped over when the list grows.
    if (volumes_.size() <= static_cast<std::size_t>(channel)) volumes_.resize(static_cast<std::size_t>(channel) + 1, -1.0);
    volumes_[static_cast<std::size_t>(channel)] = volume;
    return true;
}

void RecordingMixer::haltChannel(int channel) {
    if (static_cast<std::size_t>(channel) < volumes_.size()) volumes_[static_cast<std::size_t>(channel)] = -1.0;
}

void RecordingMixer::setChannelVolume(int channel, double volume) {
    if (static_cast<std::size_t>(channel) < volumes_.size()) volumes_[static_cast<std::size_t>(channel)] = volume;
}

bool RecordingMixer::channelFinished(int /*channel*/, const Voice& voice) const {
    if (voice.loop) return false;
    // A sound of kSampleRate / 2 frames ends at 500 ms, when both sides are equal. The first check
    // of an unrendered sound renders it, since startChannel does not.
    const auto frames = static_cast<std::int64_t>(soundPcm(voice.sound).frames());
    // Exact in samples, so a sound ends on the first update at or after its last sample.
    return (now() - voice.startMs) * kSampleRate >= frames * 1000;
}

void RecordingMixer::played(const Sound& sound, double gain, bool loop, int priority) {
    if (plays_.size() == kMaxPlays) plays_.pop_front();
    plays_.push_back(PlayRecord{now(), sound.name, gain, loop, priority});
    ++playCount_;
}

std::vector<std::pair<std::string, double>> RecordingMixer::gains() const {
    std::vector<std::pair<std::string, double>> out;
    out.reserve(sounds().size());
    for (const auto& s : sounds()) out.emplace_back(s.name, s.gain);
    return out;
}

double RecordingMixer::voiceVolume(int voice) const {
    const int slot = slotOf(voice);
    // An ended voice keeps its slot and last volume until freed, hence isPlaying. The size check
    // covers a waiting voice whose channel was never started.
    if (slot < 0 || !isPlaying(voice) || static_cast<std::size_t>(slot) >= volumes_.size()) return -1.0;
    return volumes_[static_cast<std::size_t>(slot)];
}

}  // namespace engine
