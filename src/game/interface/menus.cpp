#include "game/interface/menus.h"

#include <string>

#include "engine/text/unicode.h"
#include "game/director/fight.h"
#include "game/base/game.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"
#include "game/online/menus.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/shell/game_state.h"
#include "game/base/release.h"
#include "game/base/kinds.h"
#include "game/base/sound.h"

namespace game {

namespace {

bool StoreOverlayOpen(engine::World& w) {
    const auto& store = Game::Of(w).services.store;
    return store && store->overlayOpen();
}

// Every popup still shown goes away, and the main screen's buttons come back for each.
void DismissPopups(engine::World& w) {
    for (MenuPopup* p : w.all<MenuPopup>()) {
        if (p->hide) continue;
        p->hide = true;
        CreateMobileUI(w, "menuMain");
    }
}

bool TouchForm(engine::World& w) { return Mobile(w) || Release(w, "vistra"); }

// Rows of the screens' own keys, after the keys every screen shares.
void AnswerMenuKey(engine::World& w, Menu& menu, const std::string& key) {
    if (menu.isExactly(engine::TypeOf<PauseMenu>())) {
        if (key == "start") PauseGame(w);
    }
}

}  // namespace

void MenuToggletItem(engine::World& w, Menu* menu, MenuItem& item, int /*change*/) {
    if (StoreOverlayOpen(w) || item.destroyed()) return;
    LogScope scope(Game::Of(w).trace, "MenuToggletItem");
    Log(w, "TOGGLE: " + item.mid);
    if (!item.active) return;
    if (item.is<MobileButton>()) {
        auto& b = static_cast<MobileButton&>(item);
        if (b.loading) return;
        b.baseScale = b.targetScale + 0.2;
    }
    PlaySoundAtGain(w, "snd_punch", 0.03);
    item.shake = 15;
    if (item.clickCallback) {
        // A copy: the callback may destroy the item that holds it.
        auto callback = item.clickCallback;
        callback();
        return;
    }
    const std::string key = item.mid;
    if (key == "popupExit") {
        GameExit(w);
    } else if (key == "popupDismiss") {
        DismissPopups(w);
    } else if (key == "gameSelect") {
        if (G(w).totalKills > 0) {
            MenuSwitchTo(w, menu, engine::TypeOf<GameSelect>());
        } else {
            InterfaceClear(w);
            GameRoomShow(w, Mode::Classic);
        }
    } else if (key == "pause") {
        PauseGame(w);
        return;
    } else if (key == "exit" || key == "back") {
        MenuGoBack(w);
        return;
    } else if (key == "musictoggle") {
        ToggleMusic(w);
        item.on = Cfg(w).audio.musicLevel != 0;
    } else if (key == "soundtoggle") {
        ToggleSounds(w);
        item.on = Cfg(w).audio.soundLevel != 0;
    } else if (key == "language") {
        item.text = engine::Upper(TranslationStep(w), "");
    }
    if (menu && !menu->destroyed()) AnswerMenuKey(w, *menu, key);
}

void MenuGoBack(engine::World& w) {
    PlaySoundAtGain(w, "snd_hover", 0.3);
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
            return;
        }
        if (focused->isExactly(engine::TypeOf<PauseMenu>()) && Cfg(w).choice.mode == Mode::WolfBall) {
            Cfg(w).choice.type = 0;
            w.restartRoom();
            return;
        }
    }
    switch (static_cast<Room>(w.room())) {
        case Room::Start:
            if (GameSelect* gs = w.first<GameSelect>()) {
                MenuSwitchTo(w, gs, engine::TypeOf<MainMenu>());
                return;
            }
            if (!Browser(w)) GameExit(w);
            return;
        case Room::Exit:
            return;
        case Room::Splash:
            // The loading screen alone decides when the splash room ends: Back must not
            // reach the title room before the services are ready.
            return;
        case Room::VolleyBall:
            if (PlayerSetupMenu* setup = w.first<PlayerSetupMenu>())
                MenuSwitchTo(w, setup, engine::TypeOf<BallModeMenu>());
            else
                GameGoBack(w);
            return;
        default:
            w.gotoRoom(RoomIndex(Room::Start));
            return;
    }
}

void MenuSwitchTo(engine::World& w, engine::Instance* from, engine::TypeRef to) {
    if (!to) return;
    double px = 0, py = 0;
    if (from && !from->destroyed()) {
        px = from->x;
        py = from->y;
        from->destroy();
    } else if (GameControl* gc = FindGameControl(w)) {
        px = gc->x;
        py = gc->y;
    }
    w.create(to, px, py);
}

void MenuHideAll(engine::World& w) {
    for (Menu* m : w.all<Menu>()) m->destroy();
    for (MenuPopup* p : w.all<MenuPopup>()) p->hide = true;
}

void CreateMobileUI(engine::World& w, std::string_view screen) {
    if (screen == "menuMain") {
        MainMenu* main = w.first<MainMenu>();
        if (!TouchForm(w)) {
            // The text form: the exit question took the main menu's items; put them back.
            if (main && !MenuItemFind(w, "gameSelect")) MainMenuBuildItems(*main);
            return;
        }
        MobileButton& b = w.create<MobileButton>(0, 0);
        b.mid = "gameSelect";
        b.text = "Start game";
        UiSetupEntryAnim(b, 1, 0, 0, 2, 128, -128);
        b.enterActivated = true;
        b.selected = true;
        b.menu = main ? main->handle() : engine::noone;
    } else if (screen == "menuPause") {
        PauseMenu* pause = w.first<PauseMenu>();
        MobileButton& b = w.create<MobileButton>(0, 0);
        b.mid = "start";
        b.text = "resume";
        UiSetupEntryAnim(b, 1, 0, 0, 2, 128, -128);
        b.selected = true;
        b.menu = pause ? pause->handle() : engine::noone;
    }
}

}  // namespace game
