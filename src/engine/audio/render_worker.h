#pragma once
// One background thread that renders sound recipes, for a mixer that must not stall a
// frame on a long recipe (the music loop). The mixer hands recipes in and collects the
// samples once a frame; nothing of the game runs on the thread, and it shares nothing
// with the mixer but its own queues, under one lock.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/synth.h"

namespace engine {

class RenderWorker {
public:
    struct Done {
        int sound = -1;
        Pcm pcm;
    };

    RenderWorker() = default;
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    // Queues a recipe; the thread starts with the first.
    void request(int sound, SynthRecipe recipe);
    // What has been rendered since the last call, without waiting.
    std::vector<Done> collect();
    // Waits for one sound asked for and not yet collected; nullopt if it never was asked.
    std::optional<Pcm> await(int sound);
    // Forgets everything asked for: the sounds were replaced. A render under way finishes
    // and is thrown away.
    void drop();

private:
    struct Job {
        int sound;
        std::uint64_t generation;
        SynthRecipe recipe;
    };
    void run();

    std::mutex lock_;
    std::condition_variable wake_, doneSignal_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    int busyWith_ = -1;  // the sound being rendered now
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
