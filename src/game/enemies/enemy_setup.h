#pragma once
// The type table: dresses a freshly made enemy by its kind key `ID`.
#include <optional>
#include <string_view>

namespace game {

class Enemy;

// One row of the table. A row sets only what it names (unset fields keep the object's own
// defaults); the outfit numbers are frames of the rig's outfit pictures, -1 none.
struct EnemyKindRow {
    std::string_view kind{};
    std::string_view object{};      // the type Spawn makes for it (for reading, not dispatch)
    std::string_view actScript{};   // empty: the object's own
    std::optional<int> hp{};
    std::optional<double> walkSpeed{}, moveSpeed{}, runSpeed{}, hSpeed{}, kbMod{};
    std::optional<double> depth{};  // absolute depth
    double depthChange = 0;       // added to the depth
    int hat = -2, hair = -2, shirt = -2, pants = -2, legs = -2, hands = -2;  // -2: untouched
    int headDepth = 0;            // 0 untouched, 1 behind the torso front, -1 over it
    bool hatWithoutWiggle = false;
    std::string_view weapon{};      // handed over after the row (a second weapon when "|" joins two)
    std::string_view secondHandWeapon{}, firstHandWeapon{};  // put straight into the hands
    bool emptyFirstHand = false;
    std::string_view vehicle{};     // hooked to a new vehicle of that type
    std::optional<bool> running{}, walking{}, canThrow{}, dropsHat{};
    std::optional<int> shield{};
    std::string_view sprite{};      // the sheet a sprite wolf of this kind wears
};

// The row of a kind key; the last row (any other key) when the table has none.
const EnemyKindRow& EnemyKindRowOf(std::string_view kind);
// Whether the table has a row of its own for the key.
bool EnemyKindKnown(std::string_view kind);

// Run as the new enemy: false at once when it needs no set-up; otherwise applies its row,
// the seasonal hat and the weapon hand-over, and returns true.
bool EnemySetup(Enemy& self);

}  // namespace game
