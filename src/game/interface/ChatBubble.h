#pragma once
// Speech bubbles over a fighter: they grow in over their owner, follow and turn with it,
// and close after a time that grows with the length of the text.
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class ChatBubble : public engine::Instance {
    BB_OBJECT(ChatBubble, engine::Instance)

    engine::Handle owner;  // the character it speaks for
    std::string text;
    bool hide = false;     // closing
    int duration = 240;    // frames before it closes; -1 keeps it until closed
    int minDuration = 120;
    double scale = 0.1;
    double scaleMax = 0.45;
    double dist = 64;  // gap above the owner
    double padd = 8;   // inner margin
    int vdir = 1;
    int nextAct = 0;   // frames to wait, once shrunk, before it goes
    int lineCount = 1;
    double width = 0, height = 0, halfHeight = 0;

    static constexpr int kShowAlarm = 0;

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onEndStep() override;
    void onDraw() override {}
    void onDrawEnd() override;
};

// Closes the owner's earlier bubbles (each one layer further back) and opens a new one with
// the message in capitals. A gap of 0 keeps the bubble's own gap.
ChatBubble& Chat(engine::World& w, engine::Instance& owner, std::string_view message, double dist = 0);

}  // namespace game
