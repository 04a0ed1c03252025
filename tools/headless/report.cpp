/*
 * Collects the time of each update and draw while the game runs and turns them, with a snapshot of
 * the game's state, into one JSON object. beforeFrame notes the room, and afterFrame files the
 * frame's two timings under the whole run and under that room. They must be called in pairs around
 * a single step. json can be called at any point between steps, and reads everything but the
 * timings and frame count from the live game.
 */
#include "tools/headless/report.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/audio/mixer.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/director/spawn.h"
#include "game/fighter/Player.h"

namespace bb_tools {

nlohmann::json FrameStats::json() const {
    if (samples.empty()) return {{"frames", 0}, {"mean", 0}, {"p99", 0}, {"max", 0}};
    // Sorts a copy, so the method stays const and the samples keep their frame order.
    std::vector<std::int64_t> s = samples;
    std::sort(s.begin(), s.end());
    double sum = 0;
    for (auto v : s) sum += static_cast<double>(v);
    // The index is cut down to a whole number: 1000 samples give s[990], and 50 give 49.5, so
    // s[49], which is also the maximum.
    const std::size_t p99 = std::min(s.size() - 1, static_cast<std::size_t>(static_cast<double>(s.size()) * 0.99));
    return {{"frames", s.size()}, {"mean", sum / static_cast<double>(s.size())}, {"p99", s[p99]}, {"max", s.back()}};
}

void RunReport::beforeFrame(const game::Game& g) { frameRoom_ = g.room(); }

void RunReport::afterFrame(const game::Game& g) {
    ++frames_;
    // A room change happens at the end of a frame: the frame belongs to the room it began in.
    if (frameRoom_ != statsRoom_) {
        // statsRoom_ starts at -1, and the two room lists restart whenever a frame began in
        // another room than the last one counted. The run's own lists are left alone.
        statsRoom_ = frameRoom_;
        roomUpdate_.samples.clear();
        roomDraw_.samples.clear();
    }
    for (FrameStats* s : {&update_, &roomUpdate_}) s->samples.push_back(g.lastUpdateMicros());
    for (FrameStats* s : {&draw_, &roomDraw_}) s->samples.push_back(g.lastDrawMicros());
}

nlohmann::json RunReport::json(game::Game& g) const {
    std::map<std::string, int> counts;
    for (engine::Instance* i : g.everything())
        if (i->live()) ++counts[i->typeName()];
    nlohmann::json memory = {{"sprite_bytes", g.sprites().bytesHeld()},
                             {"text_bytes", g.text().cachedTextureBytes()},
                             {"sound_bytes", g.mixer().bytesHeld()}};
    // The play counts exist only when the mixer is a recording one; otherwise both keys are left
    // out.
    if (const auto* rec = dynamic_cast<const engine::RecordingMixer*>(&g.mixer())) {
        memory["plays_kept"] = rec->plays().size();
        memory["plays_total"] = rec->playCount();
    }
    nlohmann::json report = {
        {"frames", frames_},
        {"room", g.roomName()},
        {"ended", g.ended()},
        {"instances", counts},
        {"live_enemies", game::CountLiveEnemies(g)},
        {"update_us", update_.json()},
        {"draw_us", draw_.json()},
        // The frames since the last room change, apart from the run's.
        {"last_room", {{"update_us", roomUpdate_.json()}, {"draw_us", roomDraw_.json()}}},
        {"memory", memory},
        {"log_lines", g.log().total()},
    };
    const game::Player* pig = g.first<game::Player>();
    // Outside a fight, or with no Player, the "fighter" key is missing, so readers must test for
    // it.
    if (g.room() == game::RoomIndex(game::Room::Game) && pig) {
        report["fighter"] = {{"hp", pig->hp}, {"kills", game::G(g).kills}, {"dead", pig->dead}};
        // The type name of the held item, or null.
        const engine::Instance* held = pig->hasProjectile ? g.get(pig->projectile) : nullptr;
        report["fighter"]["holding"] = held ? nlohmann::json(held->typeName()) : nlohmann::json(nullptr);
    }
    return report;
}

}  // namespace bb_tools
