#pragma once
// The game's clocks. Tests swap the real clock for a virtual one that moves exactly
// 1/60 s per frame, so timings are repeatable.
#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t micros() const = 0;
    std::int64_t millis() const { return micros() / 1000; }
    // Wall-clock date and time (seconds since the epoch).
    virtual std::time_t now() const = 0;
    // Called once at the end of every frame.
    virtual void frameDone() {}
};

class RealClock final : public Clock {
public:
    RealClock();
    std::int64_t micros() const override;
    std::time_t now() const override;

private:
    std::int64_t start_;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::time_t startDate = 1767225600 /* 2026-01-01 */) : date_(startDate) {}
    std::int64_t micros() const override { return frames_ * 1000000 / 60; }
    std::time_t now() const override { return date_ + static_cast<std::time_t>(frames_ / 60); }
    void frameDone() override { ++frames_; }
    void setDate(std::time_t date) { date_ = date; }

private:
    std::int64_t frames_ = 0;
    std::time_t date_;
};

}  // namespace engine
