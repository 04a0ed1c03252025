#pragma once
// The game's closed sets as enums, each with the one table that maps it to the text the save
// file, the data files and the design's keys use. Text is parsed only where it comes in (save
// file, data files); game code compares the enums.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {
class World;
}

namespace game {

// The rooms of the game, in the order of the room table.
enum class Room { Splash, Start, Game, VolleyBall, Exit, Config, Workshop, Popup, MiniGame };
inline constexpr int RoomIndex(Room r) { return static_cast<int>(r); }

enum class Mode { Classic, OneHp, PigVs100Beta, TimeAttack, WolfBall };
enum class Level { Forest, City, PirateShip };
enum class Difficulty { Easy, Medium, Hard };
enum class VSync { Auto, On, Off };
enum class AdIntent { None, Revive, Skin };
enum class GameState { None, Running, Over };

template <class E>
struct KindTable;

#define BB_KIND_TABLE(E, NAME, ...)                                                 \
    template <>                                                                     \
    struct KindTable<E> {                                                           \
        static constexpr std::string_view name = NAME;                              \
        static constexpr std::array entries = std::to_array<std::pair<E, std::string_view>>({__VA_ARGS__}); \
    };

BB_KIND_TABLE(Mode, "mode",
              {Mode::Classic, "classic"}, {Mode::OneHp, "1hp"}, {Mode::PigVs100Beta, "pigvs100beta"},
              {Mode::TimeAttack, "timeattack"}, {Mode::WolfBall, "wolfball"})
BB_KIND_TABLE(Level, "level",
              {Level::Forest, "levelForest"}, {Level::City, "levelCity"}, {Level::PirateShip, "levelPirateShip"})
BB_KIND_TABLE(Difficulty, "difficulty",
              {Difficulty::Easy, "easy"}, {Difficulty::Medium, "medium"}, {Difficulty::Hard, "hard"})
BB_KIND_TABLE(VSync, "vsync", {VSync::Auto, "auto"}, {VSync::On, "on"}, {VSync::Off, "off"})
BB_KIND_TABLE(AdIntent, "ad intent", {AdIntent::None, "intentNone"}, {AdIntent::Revive, "intentRevive"},
              {AdIntent::Skin, "skin"})
BB_KIND_TABLE(GameState, "game state",
              {GameState::None, "none"}, {GameState::Running, "running"}, {GameState::Over, "over"})

#undef BB_KIND_TABLE

// The key of a value; every value has one.
template <class E>
constexpr std::string_view KindText(E e) {
    for (const auto& [value, text] : KindTable<E>::entries)
        if (value == e) return text;
    return {};
}

// The value of a key; no value for a text outside the table.
template <class E>
constexpr std::optional<E> KindFromText(std::string_view text) {
    for (const auto& [value, key] : KindTable<E>::entries)
        if (key == text) return value;
    return std::nullopt;
}

// Logs that `text` is no key of `set` and that `used` stands in for it.
void KindRefused(engine::World& w, std::string_view where, std::string_view set, std::string_view text,
                 std::string_view used);

// At the edges that read text: an unknown key is logged and gives `fallback`.
template <class E>
E KindParse(engine::World& w, std::string_view where, std::string_view text, E fallback) {
    if (auto v = KindFromText<E>(text)) return *v;
    KindRefused(w, where, KindTable<E>::name, text, KindText(fallback));
    return fallback;
}

}  // namespace game
