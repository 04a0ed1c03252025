#pragma once
// LevelItem: a level tile of the game-select screen, one row of the edition's level table.
// Choosing an unlocked tile sets and saves the level; a locked one only takes the highlight.
#include "game/base/kinds.h"
#include "game/base/records.h"
#include "game/interface/Menu.h"

namespace game {

class LevelItem : public InterfaceItem, public ShowsRecord {
    BB_OBJECT(LevelItem, InterfaceItem)

    LevelItem() { content = "levelSelect"; }

    Level level = Level::Forest;
    int frame = 0;  // of the tiles' strip: 0 forest, 1 city, 2 pirate ship

    // The "new" label: an unlocked Pirate Ship tile that is not the chosen one.
    bool showsNew() const { return level == Level::PirateShip && !locked && !selected; }

    void onCreate() override;
    void onDraw() override;
};

// Sets and saves the tile's level and marks only it selected; a locked tile changes nothing.
void LevelSelected(InterfaceItem& tile);

}  // namespace game
