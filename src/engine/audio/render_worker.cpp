/*
 * Renders queued recipes one at a time on a thread of its own, oldest first, and keeps the samples
 * until collect or await takes them. A single mutex guards the state both sides share. drop raises
 * the generation, which makes run discard a render that was already under way.
 */
#include "engine/audio/render_worker.h"

#include <algorithm>

namespace engine {

RenderWorker::~RenderWorker() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined after the lock is released, since run needs it to see stopping_; a render under way
    // is finished first.
    if (thread_.joinable()) thread_.join();
}

void RenderWorker::request(int sound, SynthRecipe recipe) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        jobs_.push_back(Job{sound, generation_, std::move(recipe)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<RenderWorker::Done> RenderWorker::collect() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Done> out;
    out.swap(done_);
    return out;
}

std::optional<Pcm> RenderWorker::await(int sound) {
    std::unique_lock<std::mutex> hold(lock_);
    auto isDone = [&] { return std::find_if(done_.begin(), done_.end(), [&](const Done& d) { return d.sound == sound; }); };
    auto queued = [&] {
        return busyWith_ == sound ||
               std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.sound == sound; });
    };
    doneSignal_.wait(hold, [&] { return isDone() != done_.end() || !queued(); });
    const auto it = isDone();
    if (it == done_.end()) return std::nullopt;
    Pcm pcm = std::move(it->pcm);
    done_.erase(it);
    return pcm;
}

void RenderWorker::drop() {
    std::lock_guard<std::mutex> hold(lock_);
    ++generation_;
    jobs_.clear();
    done_.clear();
}

void RenderWorker::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busyWith_ = job.sound;
        hold.unlock();
        Pcm pcm = Render(job.recipe);
        hold.lock();
        // Cleared under the same lock that stores the result, so await cannot find a finished
        // sound neither queued nor done.
        busyWith_ = -1;
        if (job.generation == generation_) done_.push_back(Done{job.sound, std::move(pcm)});
        // Signals for a discarded result too, or an await on that sound would keep sleeping.
        doneSignal_.notify_all();
    }
}

}  // namespace engine
