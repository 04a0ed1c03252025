#pragma once
// Plays the rendered recipes. One interface, two back ends: SdlMixer drives the sound
// device through SDL2_mixer; RecordingMixer has no device at all and keeps a log of
// what was played, for headless runs and tests. Both share the rules here: a gain per
// sound (fadeable), a master gain, a fixed number of voices and stealing by priority.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/render_worker.h"
#include "engine/audio/synth.h"

struct Mix_Chunk;

namespace engine {

class DebugLog;

class Mixer {
public:
    static constexpr int kDefaultVoices = 32;

    virtual ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Renders every recipe of the file (name -> recipe), replacing what was loaded.
    // False if the file cannot be read or is not a json object; a single broken
    // recipe only becomes silent.
    bool load(const std::filesystem::path& recipesJson);
    bool load(const nlohmann::json& recipes);

    // Starts a sound. Returns a voice id (never reused by this mixer), or -1 for an
    // unknown name (logged once per name) or when every voice is busy with a higher
    // priority. With all voices busy, the lowest-priority one (oldest on a tie) whose
    // priority is not above this one's is stolen.
    // With background rendering, a sound not rendered yet is rendered on the mixer's own
    // thread: its voice holds its slot and counts as playing, and is heard from the first
    // update after the samples are in. No frame waits for a recipe.
    int play(std::string_view name, int priority = 0, bool loop = false);
    // Off by default: a recording mixer renders in place, so a headless run repeats exactly.
    void setBackgroundRendering(bool on) { background_ = on; }
    bool backgroundRendering() const { return background_; }

    bool isPlaying(std::string_view name) const;
    bool isPlaying(int voice) const;
    void stop(std::string_view name);
    void stop(int voice);
    void stopAll();

    // A gain for every copy of a sound, playing now or started later, reached linearly
    // over fadeMs from its current value. Gains are clamped to [0, 1].
    void setGain(std::string_view name, double gain, std::int64_t fadeMs = 0);
    double gain(std::string_view name) const;  // 0 for an unknown name
    // Multiplies everything (the game goes quiet under an ad).
    void setMasterGain(double gain);
    double masterGain() const { return master_; }

    // Once a frame: moves fades on and ends voices that finished.
    void update(std::int64_t nowMs);
    std::int64_t now() const { return now_; }

    bool has(std::string_view name) const { return find(name) >= 0; }
    std::vector<std::string> names() const;  // every loaded sound, in load order
    bool pending(std::string_view name) const;  // known, and its recipe not rendered yet
    // Renders the recipes of `which` not rendered yet, and makes what the back end needs to
    // start them, in that order, until `budgetMicros` have been spent (a sound begun is
    // finished). For the frames of a loading screen: a fight then starts its sounds without
    // rendering them. Unknown names are skipped. Returns how many of them still wait. With
    // background rendering the recipes go to the mixer's thread instead, and the ones not
    // back yet are the ones that wait.
    int warm(const std::vector<std::string>& which, std::int64_t budgetMicros);
    std::int64_t lengthMs(std::string_view name) const;  // -1 for an unknown name
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int playingCount() const;
    const Pcm* pcm(std::string_view name) const;
    // Bytes of rendered samples held now.
    std::size_t bytesHeld() const;

protected:
    Mixer(DebugLog& log, int voices);

    struct Sound {
        std::string name;
        // Rendered on first use: a start-up renders nothing it does not play.
        nlohmann::json recipe;
        mutable std::optional<Pcm> rendered;
        double gain = 1.0;
        double fadeFrom = 1.0;
        double fadeTo = 1.0;
        std::int64_t fadeStart = 0;
        std::int64_t fadeMs = 0;
    };
    struct Voice {
        int id = -1;  // -1 = free
        int sound = -1;
        int priority = 0;
        bool loop = false;
        std::int64_t startMs = 0;
        std::uint64_t order = 0;  // start order, for stealing the oldest
        bool waiting = false;     // its samples are being rendered: not started on the back end yet
    };

    // What a back end does. Voice slot i is the back end's channel i.
    virtual void soundsReplaced() = 0;                       // sounds_ was rebuilt
    virtual bool startChannel(int channel, int sound, bool loop, double volume) = 0;
    virtual void haltChannel(int channel) = 0;
    virtual void setChannelVolume(int channel, double volume) = 0;
    virtual bool channelFinished(int channel, const Voice& voice) const = 0;
    // Makes ready what startChannel needs for a sound (its samples are rendered by then).
    virtual void prepare(int /*sound*/) {}
    // Called on every successful play, with the gain the sound starts at.
    virtual void played(const Sound& /*sound*/, double /*gain*/, bool /*loop*/, int /*priority*/) {}

    const std::vector<Sound>& sounds() const { return sounds_; }
    // The samples of a sound, rendering its recipe the first time.
    const Pcm& soundPcm(int sound) const;
    int slotOf(int voice) const;  // -1 if the voice is not held
    DebugLog& log_;

private:
    int find(std::string_view name) const;
    int findWithLog(std::string_view name);
    // A voice that ended; one waiting for its samples has not begun.
    bool finished(std::size_t slot) const;
    // Asks the thread for a sound's samples once.
    void renderInBackground(int sound);
    // Takes in what the thread rendered and starts the voices that waited for it.
    void collectRendered();
    void freeSlot(int slot);
    void applyVolumes(int sound);  // -1 = every sound

    std::vector<Sound> sounds_;
    std::unordered_map<std::string, int> index_;
    std::vector<Voice> voices_;
    std::set<std::string, std::less<>> reported_;  // unknown names already logged
    double master_ = 1.0;
    std::int64_t now_ = 0;
    int nextId_ = 1;
    std::uint64_t order_ = 0;
    bool background_ = false;
    mutable std::vector<char> inBackground_;  // per sound: asked of the thread, not back yet
    mutable RenderWorker worker_;
};

// One line of the recording back end's log.
struct PlayRecord {
    std::int64_t timeMs = 0;
    std::string name;
    double gain = 0.0;  // the sound's gain times the master gain when it started
    bool loop = false;
    int priority = 0;
};

// No device: voices "play" for their rendered length (looping ones until stopped). The log
// keeps the latest kMaxPlays starts, so a long headless run holds a bounded record.
class RecordingMixer final : public Mixer {
public:
    static constexpr std::size_t kMaxPlays = 4096;

    explicit RecordingMixer(DebugLog& log, int voices = kDefaultVoices) : Mixer(log, voices) {}

    // Oldest first.
    const std::deque<PlayRecord>& plays() const { return plays_; }
    // Every start since the mixer was made (or the log cleared), those dropped included.
    std::uint64_t playCount() const { return playCount_; }
    void clearPlays() {
        plays_.clear();
        playCount_ = 0;
    }
    // Every loaded sound with its current gain.
    std::vector<std::pair<std::string, double>> gains() const;
    // How loud a voice is now (sound gain times master), -1 if it is not playing.
    double voiceVolume(int voice) const;

private:
    void soundsReplaced() override {}
    bool startChannel(int channel, int sound, bool loop, double volume) override;
    void haltChannel(int channel) override;
    void setChannelVolume(int channel, double volume) override;
    bool channelFinished(int channel, const Voice& voice) const override;
    void played(const Sound& sound, double gain, bool loop, int priority) override;

    std::deque<PlayRecord> plays_;
    std::uint64_t playCount_ = 0;
    std::vector<double> volumes_;
};

// The sound device through SDL2_mixer. The device is one per process, so only one
// SdlMixer can be open at a time; use OpenMixer, which falls back to a recording
// mixer when there is no device.
class SdlMixer final : public Mixer {
public:
    ~SdlMixer() override;
    // nullptr (after one log line) if the device cannot be opened.
    static std::unique_ptr<SdlMixer> open(DebugLog& log, int voices = kDefaultVoices);

private:
    SdlMixer(DebugLog& log, int voices, int deviceHz, std::uint16_t deviceFormat, int deviceChannels);
    void freeChunks();
    void soundsReplaced() override;
    bool makeChunk(std::size_t sound);
    void prepare(int sound) override { makeChunk(static_cast<std::size_t>(sound)); }
    bool startChannel(int channel, int sound, bool loop, double volume) override;
    void haltChannel(int channel) override;
    void setChannelVolume(int channel, double volume) override;
    bool channelFinished(int channel, const Voice& voice) const override;

    struct Chunk {
        std::vector<std::uint8_t> converted;  // device-format copy when the device differs from ours
        Mix_Chunk* chunk = nullptr;
        bool failed = false;  // tried once and could not be made
    };
    std::vector<Chunk> chunks_;
    std::vector<Mix_Chunk*> playing_;  // chunk started on each channel
    int deviceHz_;
    std::uint16_t deviceFormat_;
    int deviceChannels_;
};

// The real device when wanted and available, else a recording mixer.
std::unique_ptr<Mixer> OpenMixer(DebugLog& log, bool wantDevice, int voices = Mixer::kDefaultVoices);

}  // namespace engine
