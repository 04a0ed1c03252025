#pragma once
// GameSelect: the game-select screen of the title room. Over the darkened title scene it
// shows a row of mode cards and, to their left, a column of level tiles. It is no Menu: the
// cards and tiles answer on their own (GameModeSelected, LevelSelected); the screen places
// them, moves the selection by keys and pointer, and takes Enter and the back corner.
#include <vector>

#include "engine/core/instance.h"

namespace game {

class GameSelect : public engine::Instance {
    BB_OBJECT(GameSelect, engine::Instance)

    double overlayAlpha = 0;
    std::vector<engine::Handle> modeItems, levelItems;  // owned, in creation order
    int inputDelay = 10;  // frames before Enter and the back corner answer
    double xMousePrev = 0, yMousePrev = 0;
    int skinSprite = -1;  // the worn outfit's base strip

    // The back corner: this far from the view's left and bottom edges.
    static constexpr double kBackWidth = 164, kBackHeight = 96;

    void onCreate() override;
    void onStep() override;
    void onDraw() override;
    void onDrawEnd() override;
    void onDestroy() override;
};

}  // namespace game
