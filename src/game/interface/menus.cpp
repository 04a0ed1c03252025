/*
 * Turns one press on a menu element into its effect, and builds the button sets that feed those
 * presses. MenuToggletItem is the way in: it filters the press, gives the feedback, then tries the
 * element's own callback, the global key table and last the table of the menu's exact type. Rows
 * are found by the element's mid and reach the upper layers through the hook table kept on the
 * game. A row may destroy the very menu it was pressed on, so the dispatcher checks again before
 * it goes from one table to the next. MenuGoBack and MenuSwitchTo move between screens and rooms,
 * and CreateMobileUI makes buttons whose mids the same tables answer.
 */
#include "game/interface/menus.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/text/unicode.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"

namespace game {

MenuActions& Actions(engine::World& w) {
    // Bound by reference to the game's own pointer, so a table made here is stored and later
    // callers, those filling hooks included, share it.
    std::shared_ptr<MenuActions>& a = Game::Of(w).menuActions;
    if (!a) a = std::make_shared<MenuActions>();
    return *a;
}

namespace {

// One press as the rows see it.
struct Press {
    engine::World& w;
    // Null when the caller passed no menu or a destroyed one. Global rows must cope with that; the
    // rows of a menu's own table run only with a live menu.
    Menu* menu;
    MenuItem& item;
    // The option step of this press, handed to MenuMoveOptionsItem and passed on again when a row
    // repeats the press.
    int change;
    bool wasActive;  // before the press itself made a board panel's element active
};
using Row = void (*)(Press&);
// The key is compared with the element's mid and the first match ends the search, so a key listed
// twice in one table would leave its second row dead.
struct KeyRow {
    std::string_view key;
    Row act;
};
struct MenuTable {
    // Null for a volleyball screen whose hook type was not filled in; TableFor passes over such a
    // table.
    engine::TypeRef type;
    bool steps;                       // the options move before the key acts
    bool (*refuse)(engine::World&);   // the whole table waits while this holds
    std::span<const KeyRow> rows;
    Row otherwise;                    // a key without a row of its own
};

// --- small helpers -------------------------------------------------------------------------

void Save(engine::World& w) { SaveSettings(w); }

bool InFight(engine::World& w) { return w.room() == RoomIndex(Room::Game); }

// The value the element's options stand at: its parallel values, else the shown option.
std::string Chosen(const MenuItem& i) {
    // A negative index counts as 0. An index past the parallel values falls through to the option
    // texts: with two values and three options, actopt 2 gives options[2]. The shown option is the
    // last resort, then an empty string.
    const auto at = static_cast<std::size_t>(std::max(0, i.actopt));
    if (!i.values.empty() && at < i.values.size()) return i.values[at];
    if (!i.options.empty() && at < i.options.size()) return i.options[at];
    if (i.option) return i.option->value;
    return {};
}
std::string ChosenId(const MenuItem& i) { return i.option ? i.option->id : std::string(); }

void RemoveBuyButtons(engine::World& w, const MenuItem& item) {
    for (BuyButton* b : w.all<BuyButton>())
        if (b->parent == item.handle()) b->destroy();
}

void Design(engine::World& w, std::string_view name, std::optional<double> value = std::nullopt) {
    Call(Actions(w).analyticsDesign, w, name, value);
}

// An interstitial due now takes the continuation; otherwise the fight starts over.
void RestartUnlessAd(engine::World& w) {
    if (Ask(Actions(w).adsShowPopup, w)) return;
    w.restartRoom();
}

void SwitchTo(Press& p, engine::TypeRef to) {
    // The volleyball types come from the hook table and may be null; the current screen then
    // stays.
    if (to) MenuSwitchTo(p.w, p.menu, to);
}

// --- the global table ------------------------------------------------------------------------

void PopupDismiss(engine::World& w) {
    bool sent = false;
    for (MenuPopup* popup : w.all<MenuPopup>()) {
        // A popup already told to hide does not count, so dismissing again while it is still in
        // the world does not bring the main screen back a second time.
        if (popup->hide) continue;
        popup->hide = true;
        sent = true;
    }
    // The main screen comes back once, in its own form, however many popups went.
    if (sent) CreateMobileUI(w, "menuMain");
}

void GameSelectRow(Press& p) {
    Call(Actions(p.w).hidePromoIcon, p.w);
    // With no kills yet the select screen is skipped: the interface is cleared and a classic fight
    // of type 0 starts directly.
    if (G(p.w).totalKills > 0) {
        MenuSwitchTo(p.w, p.menu, engine::TypeOf<GameSelect>());
        return;
    }
    Call(Actions(p.w).interfaceClear, p.w);
    Call(Actions(p.w).gameRoomShow, p.w, Mode::Classic, 0);
}

struct GlobalRow {
    std::string_view key;
    Row act;
    // True ends the press at this row. False lets the same key go on to the menu's own table,
    // which, if it is a stepping table, also moves the element's options.
    bool stop;
};
constexpr GlobalRow kGlobalRows[] = {
    // Leaving takes the good-bye screen of the exit room, as the game's own exit does.
    {"popupExit", [](Press& p) { Call(Actions(p.w).gameExit, p.w); }, false},
    {"popupDismiss", [](Press& p) { PopupDismiss(p.w); }, false},
    {"gameSelect", GameSelectRow, false},
    {"skinAd", [](Press& p) { Call(Actions(p.w).adsShowRewarded, p.w, "skin", p.item.cid); }, false},
    {"adUnlock", [](Press& p) { Call(Actions(p.w).adsShowRewarded, p.w, "skin", p.item.cid); }, false},
    {"pause", [](Press& p) { Call(Actions(p.w).pauseGame, p.w); }, true},
    {"exit", [](Press& p) { MenuGoBack(p.w); }, true},
    {"back", [](Press& p) { MenuGoBack(p.w); }, true},
    {"achievements", [](Press& p) { Call(Actions(p.w).socialShowAchievements, p.w); }, false},
    {"leaderboards", [](Press& p) { Call(Actions(p.w).socialShowLeaderboards, p.w); }, false},
    {"musictoggle",
     [](Press& p) {
         // The toggle picks the new level itself, so the button's lit state is read back from the
         // settings instead of being flipped on its own.
         ToggleMusic(p.w);
         p.item.on = Cfg(p.w).audio.musicLevel != 0;
     },
     false},
    {"soundtoggle",
     [](Press& p) {
         ToggleSounds(p.w);
         p.item.on = Cfg(p.w).audio.soundLevel != 0;
     },
     false},
    {"tiktok", [](Press& p) { Call(Actions(p.w).openPage, p.w, "tiktok"); }, false},
};

// --- rows the screens share ------------------------------------------------------------------

void SoundRow(Press& p) {
    // The option index counts tenths, so option 7 sets 0.7. The table has already stepped the
    // options, so actopt is the new choice.
    ChangeSoundLevel(p.w, p.item.actopt * 0.1);
    Save(p.w);
}
void MusicRow(Press& p) {
    ChangeMusicLevel(p.w, p.item.actopt * 0.1);
    Save(p.w);
}
void TutorialWanted(Press& p) {
    Design(p.w, "Tutorial:Wanted");
    Cfg(p.w).rules.showTutorial = true;
}

// --- the main menu ---------------------------------------------------------------------------

void LevelSelectRow(Press& p) {
    engine::World& w = p.w;
    if (!p.item.option) return;
    const std::optional<Level> level = KindFromText<Level>(p.item.option->id);
    // A locked level is set only when the element allows previews. An id that names no level
    // changes nothing, but the old buy buttons below still go.
    if (level && (!p.item.option->locked || p.item.previewLocked)) {
        const Mode mode = Cfg(w).choice.mode;
        if ((mode == Mode::WolfBall || mode == Mode::PigVs100Beta) && *level == Level::PirateShip) {
            // Those modes have no pirate ship: the chooser steps on past it.
            MenuToggletItem(w, p.menu, p.item, p.change);
            // The nested press has done all the work for the next level. Going on would call
            // levelSet with the pirate ship, which level still holds here.
            return;
        }
        Call(Actions(w).levelSet, w, *level);
    }
    RemoveBuyButtons(w, p.item);
}

void GameModeRow(Press& p) {
    engine::World& w = p.w;
    Config& c = Cfg(w);
    const Mode mode = KindParse(w, "gameMode", Chosen(p.item), Mode::Classic);
    // Both fields are written together and before Save, so the remembered last mode matches the
    // one in play.
    c.choice.mode = c.choice.cfgLastMode = mode;
    MenuActions& a = Actions(w);
    Call(a.updateBestFightTitle, w);
    Save(w);
    if (Steam(w))
        Call(a.showLeaderboardFor, w, mode, c.choice.level);
    else
        Call(a.bestScoreReload, w);
    // The other half of the rule in LevelSelectRow: there the level steps past the pirate ship,
    // here the mode changes while the ship is already chosen. The level moves to Forest and the
    // level chooser is put on its option 0, so no press on the chooser is needed.
    if (c.choice.level == Level::PirateShip && (mode == Mode::WolfBall || mode == Mode::PigVs100Beta)) {
        Call(a.levelSet, w, Level::Forest);
        for (MenuImageSelect* s : w.all<MenuImageSelect>())
            if (s->mid == "levelSelect") MenuItemSelectOptionByIndex(*s, 0);
    }
}

void SkinSelectRow(Press& p) {
    engine::World& w = p.w;
    RemoveBuyButtons(w, p.item);
    const std::string id = ChosenId(p.item);
    MenuActions& a = Actions(w);
    // The element's value is the player slot and indexes skins directly, so only 0 and 1 pass. A
    // value of -1 or 2, or an id skinFind refuses, leaves the saved outfits alone, while the
    // element is still redrawn through MenuItemUpdate.
    if (Ask(a.skinFind, w, id) && p.item.value >= 0 && p.item.value < 2) {
        Cfg(w).choice.skins[static_cast<std::size_t>(p.item.value)] = id;
        Call(a.skinLoad, w, p.item.value, id);
    }
    MenuItemUpdate(p.item);
}

// The options are stepped before a row runs, so the selector rows read the newly shown choice, not
// the one that stood there when the key was pressed. The gameSelect key is missing here because
// the global table answers it.
constexpr KeyRow kMainRows[] = {
    {"settings", [](Press& p) { SwitchTo(p, engine::TypeOf<SettingsMenu>()); }},
    {"quit", [](Press& p) { Call(Actions(p.w).gameExit, p.w); }},
    {"language", [](Press& p) { p.item.text = engine::Upper(TranslationStep(p.w), ""); }},
    {"familySafe",
     [](Press& p) {
         const bool now = FamilySafeToggle(p.w);
         ShowMessage(p.w, _s(p.w, now ? "info_family_safe_on" : "info_family_safe_off"));
         p.item.on = now;
     }},
    {"start",
     [](Press& p) {
         const std::optional<std::string> chosen = MenuGetSelectedValue(p.w, "gameMode");
         // A screen without a selected gameMode element starts a classic fight.
         const Mode mode = chosen ? KindParse(p.w, "start", *chosen, Mode::Classic) : Mode::Classic;
         Call(Actions(p.w).gameRoomShow, p.w, mode, 0);
     }},
    {"gameMode", GameModeRow},
    {"levelSelect", LevelSelectRow},
    {"skinSelect", SkinSelectRow},
    {"itemSelect",
     [](Press& p) {
         Cfg(p.w).choice.item = ChosenId(p.item);
         Call(Actions(p.w).equipItem, p.w, Cfg(p.w).choice.item);
     }},
    {"stats",
     [](Press& p) {
         p.item.text = Ask(Actions(p.w).toggleMainStats, p.w) ? std::string("Leaderboards")
                                                              : _s(p.w, "label_statistics");
     }},
    {"rate",
     [](Press& p) {
         Design(p.w, "Promo:Rate:Open");
         Call(Actions(p.w).openPage, p.w, "rate");
         Cfg(p.w).rules.rated = true;
         Save(p.w);
         p.item.hide = true;
     }},
    {"android", [](Press& p) { Call(Actions(p.w).openPage, p.w, "android"); }},
    {"ios", [](Press& p) { Call(Actions(p.w).openPage, p.w, "ios"); }},
    {"twitterweb", [](Press& p) { Call(Actions(p.w).openPage, p.w, "twitterweb"); }},
    {"workshop", [](Press& p) { p.w.gotoRoom(RoomIndex(Room::Workshop)); }},
    {"cfg", [](Press& p) { p.w.gotoRoom(RoomIndex(Room::Config)); }},
    {"startGame", [](Press&) {}},
};

// --- the pause menu --------------------------------------------------------------------------

constexpr KeyRow kPauseRows[] = {
    {"start", [](Press& p) { Call(Actions(p.w).pauseGame, p.w); }},
    {"restart",
     [](Press& p) {
         // The statistics are saved before the restart is asked for, because the restart ends the
         // run they describe. Outside the fight room there is no run to save.
         if (InFight(p.w)) Call(Actions(p.w).saveRunStats, p.w);
         RestartUnlessAd(p.w);
     }},
    {"tutorial",
     [](Press& p) {
         TutorialWanted(p);
         Call(Actions(p.w).saveRunStats, p.w);
         RestartUnlessAd(p.w);
     }},
    {"sound", SoundRow},
    {"music", MusicRow},
    {"quit",
     [](Press& p) {
         engine::World& w = p.w;
         MenuActions& a = Actions(w);
         if (Cfg(w).rules.showTutorial)
             Design(w, "Tutorial:Quit", a.tutorialTargetSet ? std::optional<double>(a.tutorialTargetSet(w)) : std::nullopt);
         // The run itself is saved by the step back out of the paused fight.
         if (Release(w, "vistra")) Call(a.portalGameEvent, w, "gameExit");
         // When the focused pause menu has no parent, this ends in the default branch of
         // MenuGoBack: fightLeave while the game is paused, then the start room. In WolfBall mode
         // the room restarts with type 0 instead.
         MenuGoBack(w);
     }},
};

// --- the settings screen ---------------------------------------------------------------------

void DisplayRow(Press& p) {
    Config& c = Cfg(p.w);
    // Any choice other than the text "full" means a window.
    c.window.fullScreen = Chosen(p.item) == "full";
    // Raised before scaleScreen is called, so the request is already in the settings when that
    // hook runs.
    c.window.resetDisplay = true;
    Save(p.w);
    Call(Actions(p.w).scaleScreen, p.w);
}

constexpr KeyRow kSettingsRows[] = {
    {"tutorial",
     [](Press& p) {
         Cfg(p.w).rules.showTutorial = true;
         Call(Actions(p.w).gameRoomShow, p.w, Mode::Classic, 0);
     }},
    {"screenshake",
     [](Press& p) {
         // Flips the flag without reading the shown option, so the element has to be set up to
         // match the flag when its screen is built.
         Cfg(p.w).rules.cfgShakeEnabled = !Cfg(p.w).rules.cfgShakeEnabled;
         Save(p.w);
     }},
    {"vsync",
     [](Press& p) {
         Config& c = Cfg(p.w);
         c.window.vsync = KindParse(p.w, "vsync", Chosen(p.item), VSync::Auto);
         Save(p.w);
         c.window.resetDisplay = true;
         Call(Actions(p.w).scaleScreen, p.w);
     }},
    {"blood", [](Press& p) { p.item.actopt = FamilySafeToggle(p.w) ? 1 : 0; }},
    {"sound", SoundRow},
    {"music", MusicRow},
    {"gamepad",
     [](Press& p) {
         Cfg(p.w).choice.padScheme0 = Chosen(p.item);
         Save(p.w);
     }},
    {"display", DisplayRow},
    {"steamName",
     [](Press& p) {
         Cfg(p.w).rules.cfgSteamName = !Cfg(p.w).rules.cfgSteamName;
         Save(p.w);
     }},
};

// --- the game-over menu ----------------------------------------------------------------------

constexpr KeyRow kGameOverRows[] = {
    {"start", [](Press& p) { RestartUnlessAd(p.w); }},
    {"tutorial",
     [](Press& p) {
         TutorialWanted(p);
         RestartUnlessAd(p.w);
     }},
    {"shareshot",
     [](Press& p) {
         engine::World& w = p.w;
         // Clears the picture for the screenshot: the banner goes first, then every menu element
         // except the pressed one turns invisible.
         Call(Actions(w).adsHideBanner, w);
         Cfg(w).edition.screenshot = true;
         for (MenuItem* i : w.all<MenuItem>())
             if (i != &p.item) i->visible = false;
         if (GameControl* gc = FindGameControl(w))
             gc->tip = Cfg(w).choice.mode == Mode::OneHp ? "1HP GAME MODE#BRISTLE BRAWL" : "BRISTLE BRAWL";
     }},
    {"quit", [](Press& p) { MenuGoBack(p.w); }},
    {"revive", [](Press&) {}},
};

// --- the volleyball screens ------------------------------------------------------------------

void StartBall(Press& p) {
    MenuActions& a = Actions(p.w);
    // When the portal takes the start, starting here as well would begin the game twice.
    if (Ask(a.showVistraPopup, p.w, Mode::WolfBall)) return;
    Call(a.startWolfieBall, p.w);
}

constexpr KeyRow kQuickRows[] = {
    {"start", StartBall},
    {"settings", [](Press& p) { SwitchTo(p, Actions(p.w).ballModeMenu); }},
};

void ControlsRow(Press& p, int slot) {
    // The choice is compared with these exact texts, so the options or their parallel values must
    // keep them in this form and not translated. NUMPAD gives scheme 3; a text not listed leaves
    // the player's controls as they are.
    static constexpr std::pair<std::string_view, int> kSchemes[] = {
        {"ARROWS", 1}, {"WASD", 2}, {"NUMPAD", 3}, {"GAMEPAD 1", 4}, {"GAMEPAD 2", 5}};
    const std::string chosen = Chosen(p.item);
    for (const auto& [name, scheme] : kSchemes)
        if (chosen == name) Call(Actions(p.w).setPlayerControls, p.w, slot, scheme);
}

// Shared by the ball mode menu and the player setup menu. A key without a row here goes to
// ballConfigChange through BallOtherwise, so a new key needs its own row to stay out of that hook.
constexpr KeyRow kBallRows[] = {
    {"continue", [](Press& p) { SwitchTo(p, Actions(p.w).volleyBallQuickMenu); }},
    {"playerSetup", [](Press& p) { SwitchTo(p, Actions(p.w).playerSetupMenu); }},
    {"start", StartBall},
    {"skinSelect",
     [](Press& p) {
         const std::string id = ChosenId(p.item);
         MenuActions& a = Actions(p.w);
         // The value is the player slot, and the range test guards the index into skins just
         // below.
         if (!Ask(a.skinFind, p.w, id) || p.item.value < 0 || p.item.value > 1) return;
         Cfg(p.w).choice.skins[static_cast<std::size_t>(p.item.value)] = id;
         Call(a.skinLoad, p.w, p.item.value, id);
     }},
    {"p1controls", [](Press& p) { ControlsRow(p, 0); }},
    {"p2controls", [](Press& p) { ControlsRow(p, 1); }},
};

// --- the board panel -------------------------------------------------------------------------

void ReloadBoard(engine::World& w) {
    // Reads the table and filter from the settings, so a row has to store its new choice there
    // before it calls this.
    const Config& c = Cfg(w);
    Call(Actions(w).loadLeaderboard, w, c.rules.leadTable, c.rules.leadFilter);
}

// A tab row acts only for a tab that was not the current one before this press.
template <void (*Then)(engine::World&)>
void TabRow(Press& p) {
    // The press has already made the element active by the time a row runs, so item.active cannot
    // tell a new tab from the current one; only the state kept from before the press can.
    if (p.wasActive) return;
    // Clears the pressed tab along with the others, which is why active is set again right after.
    if (p.menu) MenuDeselectAll(*p.menu);
    p.item.active = true;
    Then(p.w);
}
void BestFights(engine::World& w) { Call(Actions(w).showBestLeaderboard, w); }
template <const char* Table>
void BoardTable(engine::World& w) {
    Cfg(w).rules.leadTable = Table;
    ReloadBoard(w);
}
// A named array with static storage, because a string literal cannot be a template argument of
// BoardTable.
constexpr char kLeadCombo[] = "lead_combo";
constexpr char kLeadTotalKills[] = "lead_total_kills";

constexpr KeyRow kBoardRows[] = {
    {"showstats",
     [](Press& p) {
         Cfg(p.w).rules.leadFilter = Chosen(p.item);
         ReloadBoard(p.w);
     }},
    {"history",
     [](Press& p) {
         // The flip comes before the reload, so the board is fetched for the new view. The label
         // names the view the next press leads to: while history is shown it reads "current".
         const bool shown = Ask(Actions(p.w).statsHistoryFlip, p.w);
         ReloadBoard(p.w);
         p.item.text = shown ? "current" : "history";
     }},
    {"bestfights", TabRow<BestFights>},
    {"combo", TabRow<BoardTable<kLeadCombo>>},
    {"totalkills", TabRow<BoardTable<kLeadTotalKills>>},
    {"1hp", TabRow<BoardTable<kLeadCombo>>},
};

bool BoardLoading(engine::World& w) { return Ask(Actions(w).statsLoading, w); }

void BallOtherwise(Press& p) { Call(Actions(p.w).ballConfigChange, p.item); }

// The table of the menu's own type, or null.
const MenuTable* TableFor(engine::World& w, const Menu& menu, std::array<MenuTable, 9>& tables) {
    // Fills the caller's array and returns a pointer into it, so the array must outlive the
    // result. The list is built for each press because the volleyball types are known only from
    // the hook table at run time.
    const MenuActions& a = Actions(w);
    using engine::TypeOf;
    tables = {{
        {TypeOf<MainMenu>(), true, nullptr, kMainRows, nullptr},
        {TypeOf<PauseMenu>(), true, nullptr, kPauseRows, nullptr},
        {TypeOf<SettingsMenu>(), true, nullptr, kSettingsRows, nullptr},
        {TypeOf<GameOverMenu>(), true, nullptr, kGameOverRows, nullptr},
        {TypeOf<ScoreTopMenu>(), true, BoardLoading, kBoardRows, nullptr},
        {TypeOf<ScoreBottomMenu>(), true, BoardLoading, kBoardRows, nullptr},
        {a.volleyBallQuickMenu, false, nullptr, kQuickRows, nullptr},
        {a.ballModeMenu, true, nullptr, kBallRows, BallOtherwise},
        {a.playerSetupMenu, true, nullptr, kBallRows, BallOtherwise},
    }};
    // The type must match exactly: a menu derived from one of these types gets no table and
    // answers only the global keys.
    for (const MenuTable& t : tables)
        if (t.type && menu.isExactly(t.type)) return &t;
    return nullptr;
}

bool IsBoardPanel(const Menu* menu) {
    return menu && (menu->isExactly(engine::TypeOf<ScoreTopMenu>()) || menu->isExactly(engine::TypeOf<ScoreBottomMenu>()));
}

void AnswerMenuKey(Press& p) {
    std::array<MenuTable, 9> tables;
    const MenuTable* t = TableFor(p.w, *p.menu, tables);
    if (!t) return;
    // Tested before the options move, so a refused press leaves the filter and the tabs as they
    // were.
    if (t->refuse && t->refuse(p.w)) return;
    if (t->steps) MenuMoveOptionsItem(p.item, p.change);
    for (const KeyRow& row : t->rows) {
        if (row.key != p.item.mid) continue;
        row.act(p);
        // Nothing after the row touches the element, since the row may have destroyed it together
        // with its menu.
        return;
    }
    if (t->otherwise) t->otherwise(p);
}

bool TouchForm(engine::World& w) { return Mobile(w) || Release(w, "vistra"); }

}  // namespace

void MenuToggletItem(engine::World& w, Menu* menu, MenuItem& item, int change) {
    if (IsOverlayActive(w) || item.destroyed()) return;
    LogScope scope(Game::Of(w).trace, "MenuToggletItem");
    Log(w, "TOGGLE: " + item.mid);
    if (menu && menu->destroyed()) menu = nullptr;
    // The board panel's tabs and filter take no highlight from the pointer: the press gives it,
    // but not while the board loads, when the panel's table refuses the press: a tab made
    // active then would stand beside the current one and never run its row.
    const bool wasActive = item.active;
    const bool boardPress = IsBoardPanel(menu);
    if (boardPress && !BoardLoading(w)) item.active = true;
    // Elsewhere an inactive element ignores the press. On a loading board panel the press still
    // goes on to its sound and shake, and the panel's table then refuses it.
    if (!item.active && !boardPress) return;
    if (item.is<MobileButton>()) {
        auto& b = static_cast<MobileButton&>(item);
        // A loading button gives no feedback at all: this comes before the sound and the shake.
        if (b.loading) return;
        // Swells the button above its resting size: a target of 0.7 gives 0.9.
        b.baseScale = b.targetScale + 0.2;
    }
    PlaySoundAtGain(w, "snd_punch", 0.03);
    item.shake = 15;
    // A callback replaces both key tables, so an element that has one never reaches the row of its
    // mid.
    if (item.clickCallback) {
        // A copy: the callback may destroy the item that holds it.
        auto callback = item.clickCallback;
        callback(item);
        return;
    }
    // The element may go with its menu in the middle of a row: rows read the key first.
    const engine::Handle menuHandle = menu ? menu->handle() : engine::noone;
    Press press{w, menu, item, change, wasActive};
    for (const GlobalRow& row : kGlobalRows) {
        if (row.key != item.mid) continue;
        row.act(press);
        if (row.stop) return;
        break;
    }
    // The handle was taken before the global rows ran, so the menu is looked up without touching a
    // pointer that may be stale. The gameSelect row, for one, can destroy the menu through
    // MenuSwitchTo without stopping the press.
    if (!menu || !w.exists(menuHandle) || item.destroyed()) return;
    AnswerMenuKey(press);
}

// Steps back from the focused menu first and by the rule of the room after that. True reports a
// switch to the parent menu, a restarted ball fight or the return from GameSelect. The other ways,
// room changes and the volleyball setup step among them, report false.
bool MenuGoBack(engine::World& w) {
    PlaySoundAtGain(w, "snd_hover", 0.3);
    MenuActions& a = Actions(w);
    Menu* focused = nullptr;
    for (Menu* m : w.all<Menu>()) {
        if (!m->focused) continue;
        focused = m;
        break;
    }
    if (focused) {
        if (focused->parent) {
            MenuSwitchTo(w, focused, focused->parent);
            PlaySoundAtGain(w, "snd_punch", 0.05);
            return true;
        }
        if (focused->isExactly(engine::TypeOf<PauseMenu>()) && Cfg(w).choice.mode == Mode::WolfBall) {
            // Cleared before the restart so the restarted room begins with type 0.
            Cfg(w).choice.type = 0;
            w.restartRoom();
            return true;
        }
    }
    switch (static_cast<Room>(w.room())) {
        case Room::Start:
            if (GameSelect* gs = w.first<GameSelect>()) {
                MenuSwitchTo(w, gs, engine::TypeOf<MainMenu>());
                return true;
            }
            // A browser page has no program to leave, so Back on the title screen does nothing
            // there.
            if (!Browser(w)) Call(a.gameExit, w);
            return false;
        case Room::Exit:
            return false;
        case Room::Splash:
            // The loading screen alone decides when the splash room ends: Back must not
            // reach the title room before the services are ready.
            return false;
        case Room::VolleyBall:
            // From the player setup Back goes to the ball mode menu; from any other volleyball
            // screen gameGoBack decides.
            if (engine::Instance* setup = a.playerSetupMenu ? w.first(a.playerSetupMenu) : nullptr)
                MenuSwitchTo(w, setup, a.ballModeMenu);
            else
                Call(a.gameGoBack, w);
            return false;
        default:
            // A paused fight left for the title room keeps its run, as a game over would.
            if (w.room() == RoomIndex(Room::Game) && G(w).pause) Call(a.fightLeave, w);
            w.gotoRoom(RoomIndex(Room::Start));
            return false;
    }
}

void MenuSwitchTo(engine::World& w, engine::Instance* from, engine::TypeRef to) {
    if (!to) return;
    double px = 0, py = 0;
    if (from && !from->destroyed()) {
        // The position is taken over before the old screen goes, so the new one stands in the same
        // place. Without a live old screen the game control's position serves, and 0, 0 if there
        // is none.
        px = from->x;
        py = from->y;
        from->destroy();
    } else if (GameControl* gc = FindGameControl(w)) {
        px = gc->x;
        py = gc->y;
    }
    w.create(to, px, py);
    MenuActions& a = Actions(w);
    if (to == engine::TypeOf<SettingsMenu>()) {
        // The settings screen remembers the type it was opened from, and MenuGoBack switches back
        // to that type: opened from the pause menu, Back makes a new PauseMenu. The old screen is
        // read here after destroy(), so this relies on a destroyed instance staying readable for
        // the moment.
        if (Menu* settings = static_cast<Menu*>(w.first(to)))
            settings->parent = from ? &from->typeInfo() : engine::TypeOf<MainMenu>();
        Call(a.bannersSlideAway, w);
    } else {
        Call(a.bannerUpdate, w);
    }
}

void MenuHideAll(engine::World& w) {
    for (Menu* m : w.all<Menu>()) m->destroy();
    // Popups are only told to hide, not destroyed. PopupDismiss skips hidden ones, so it will not
    // build the main screen on their account.
    for (MenuPopup* p : w.all<MenuPopup>()) p->hide = true;
}

namespace {

struct ButtonRow {
    std::string_view mid, text;
    // The two ends of the entry movement on each axis. Side buttons end at -164 and 164, on either
    // side of a main button that ends at 0.
    double xFrom, xTo, yFrom, yTo;
    int delay;
};

MobileButton& SlideIn(engine::World& w, Menu* owner, const ButtonRow& row, double x = 0, double y = 0) {
    MobileButton& b = w.create<MobileButton>(x, y);
    b.mid = std::string(row.mid);
    b.text = std::string(row.text);
    UiSetupEntryAnim(b, 1, row.xFrom, row.xTo, 2, row.yFrom, row.yTo, row.delay);
    // An owner may be null, so the screens can pass the result of a search for their menu straight
    // in.
    b.menu = owner ? owner->handle() : engine::noone;
    return b;
}

// The row of small buttons at the top right of the title and pause screens.
void CreateToolbar(engine::World& w, Menu* owner) {
    constexpr double kToolbarSpacing = 92;
    const bool fight = w.room() == RoomIndex(Room::Game);
    // Grows by the spacing with each button added. On the title screen the first three stand at
    // 92, 184 and 276; in the fight the two sound buttons stand at 252 and 344.
    double in = fight ? 252 : 92;  // the fight keeps its corner for the pause button
    auto add = [&](std::string_view mid, std::string_view text) -> MobileButton& {
        MobileButton& b = w.create<MobileButton>(0, 0);
        b.mid = std::string(mid);
        b.text = std::string(text);
        UiSetupHook(b, 2, in, 0, 64);
        b.menu = owner ? owner->handle() : engine::noone;
        in += kToolbarSpacing;
        return b;
    };
    add("musictoggle", "music").on = Cfg(w).audio.musicLevel != 0;
    add("soundtoggle", "sound").on = Cfg(w).audio.soundLevel != 0;
    // The fight shows only the two sound buttons. The familySafe and language keys have rows in
    // the main menu's table alone, so under a pause menu they would do nothing.
    if (fight) return;
    if (!Cfg(w).edition.amazon && !Browser(w)) {
        add("achievements", "achievements");
        add("leaderboards", "leaderboards");
    }
    add("familySafe", "family safe");
    add("language", engine::Upper(LanguageGetCurrent(w), ""));
}

}  // namespace

// Only the main screen has a second, non-touch form here; the other names build their buttons
// whatever the platform, and an unknown name builds nothing.
void CreateMobileUI(engine::World& w, std::string_view screen) {
    if (screen == "menuMain") {
        MainMenu* main = w.first<MainMenu>();
        // Built once: a second dismissal of the exit question finds the screen standing.
        if (MenuItemFind(w, "gameSelect")) return;
        if (!TouchForm(w)) {
            if (main) MainMenuBuildItems(*main);
            return;
        }
        MobileButton& b = SlideIn(w, main, {"gameSelect", "Start game", 0, 0, 128, -128, 0});
        b.enterActivated = true;
        b.selected = true;
        CreateToolbar(w, main);
    } else if (screen == "menuPause") {
        PauseMenu* pause = w.first<PauseMenu>();
        // The key start means what the owner's table says: here it resumes through pauseGame,
        // under the game-over menu it starts the fight over, and on the volleyball screen it runs
        // StartBall. The owner's type therefore matters as much as the mid.
        SlideIn(w, pause, {"start", "resume", 0, 0, 128, -128, 0}).selected = true;
        SlideIn(w, pause, {"restart", "restart", -64, -164, 128, -114, 10});
        SlideIn(w, pause, {"tutorial", "tutorial", -64, 164, 128, -114, 10});
        CreateToolbar(w, pause);
    } else if (screen == "menuGameOver") {
        GameOverMenu* over = w.first<GameOverMenu>();
        // The buttons are created 256 beneath the lower edge of the view, so they come in from out
        // of sight: with the edge at 720 they begin at 976.
        const double below = ViewOf(w).bottom() + 256;
        MobileButton& start = SlideIn(w, over, {"start", "start", 0, 0, 128, -120, 0}, 0, below);
        start.selected = true;
        start.wait = 30;
        start.activateWithEnter = true;
        SlideIn(w, over, {"back", "leave", -64, -164, 128, -120, 0}, 0, below).wait = 60;
    } else if (screen == "volleyball") {
        // Stays null when the quick menu's type is not filled in or none stands. The back button
        // still works then, as its key is global, but start and settings have rows only in menu
        // tables.
        Menu* owner = nullptr;
        if (const engine::TypeRef quick = Actions(w).volleyBallQuickMenu)
            owner = static_cast<Menu*>(w.first(quick));
        MobileButton& play = SlideIn(w, owner, {"start", "play", 0, 0, 128, -128, 0});
        play.enterActivated = true;
        play.selected = true;
        SlideIn(w, owner, {"back", "back", -64, -164, 128, -114, 10}).targetScale = 0.7;
        SlideIn(w, owner, {"settings", "settings", -64, 164, 128, -114, 10}).targetScale = 0.7;
        Call(Actions(w).mouseCursorUpdate, w, true);
    }
}

}  // namespace game
