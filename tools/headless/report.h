#pragma once
// What bb-headless --report gives: the run's frame times and those of the room it ended in
// apart (a fight's frames are not averaged with the title's), the living enemies, the
// instances by type, and the bytes that sprites, line textures, sounds and the sound log hold.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
class Game;
}

namespace bb_tools {

struct FrameStats {
    std::vector<std::int64_t> samples;
    nlohmann::json json() const;  // mean, p99 and max; zeros when empty
};

class RunReport {
public:
    // Around each step of the game: the frame counts for the room it ran in.
    void beforeFrame(const game::Game& g);
    void afterFrame(const game::Game& g);

    long long frames() const { return frames_; }
    nlohmann::json json(game::Game& g) const;

private:
    FrameStats update_, draw_, roomUpdate_, roomDraw_;
    int frameRoom_ = -1, statsRoom_ = -1;
    long long frames_ = 0;
};

}  // namespace bb_tools
