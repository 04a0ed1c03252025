#include "game/interface/Menu.h"

#include <algorithm>

#include "game/base/game.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/MobileButton.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/base/Config.h"
#include "game/base/sound.h"

namespace game {

namespace {
std::vector<MenuItem*> LiveItems(engine::World& w, const Menu& m) {
    std::vector<MenuItem*> out;
    for (engine::Handle h : m.items)
        if (MenuItem* i = w.get<MenuItem>(h)) out.push_back(i);
    return out;
}
}  // namespace

void Menu::onCreate() {}

void Menu::onStep() {
    if (menuTick()) readKeys();
}

bool Menu::menuTick() {
    ++step;
    layOut();
    if (delay > 0) {
        --delay;
        return false;
    }
    // A popup shown over the screen takes the keys.
    return active && focused && !PopupShown(world());
}

void Menu::layOut() {
    engine::World& w = world();
    const ViewBox v = ViewOf(w);
    double left = v.left + paddLeft, top = v.top + paddTop;
    for (MenuItem* i : LiveItems(w, *this)) {
        i->basex = left + i->offx + i->xfix;
        i->basey = top + i->yfix;
        i->menu = handle();
        i->visible = i->calculated;
        if (itemAlignment == 1)
            top += i->height + i->marginbot;
        else
            left += i->width + 15 + i->marginleft;
    }
}

void Menu::readKeys() {
    engine::World& w = world();
    std::vector<MenuItem*> list = LiveItems(w, *this);
    if (UiConfirmPressed(w) && !Cfg(w).ads.adPlaying) {
        for (MenuItem* i : list) {
            if (!i->active) continue;
            MenuToggletItem(w, this, *i, 1);
            return;
        }
        for (MobileButton* b : w.all<MobileButton>()) {
            if (b->mid != "gameSelect" && b->mid != "skinAd") continue;
            MenuToggletItem(w, this, *b, 1);
            break;
        }
        return;
    }
    const bool up = UiUpPressed(w), down = UiDownPressed(w);
    if (!up && !down) return;
    if (list.empty()) return;
    PlaySoundAtGain(w, "snd_click", 0.1);
    const int count = itemCount > 0 ? std::min<int>(itemCount, static_cast<int>(list.size()))
                                    : static_cast<int>(list.size());
    int pos = 0;
    for (int k = 0; k < static_cast<int>(list.size()); ++k) {
        if (list[k]->active) pos = k;
        list[k]->active = false;
    }
    pos = down ? (pos + 1 > count - 1 ? 0 : pos + 1) : (pos - 1 < 0 ? count - 1 : pos - 1);
    list[pos]->active = true;
    list[pos]->shake = 10;
    activeItem = list[pos]->handle();
}

void Menu::onDestroy() {
    engine::World& w = world();
    for (engine::Handle h : items) w.destroy(h);
    for (MobileButton* b : w.all<MobileButton>())
        if (b->menu == handle()) b->destroy();
}

void MenuItem::onCreate() {
    depth = -8888;
    visible = false;
    basex = x;
    basey = y;
}

bool MenuItem::pointerInside() const {
    engine::World& w = world();
    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    return mx >= x - 10 && mx < x + ww + 10 && my >= y - 2 && my < y + hh + 2;
}

void MenuItem::onStep() {
    engine::World& w = world();
    if (hide) {
        // A text item has nowhere to slide: it simply goes.
        destroy();
        return;
    }
    const bool inside = calculated && pointerInside();
    if (inside && !hovered) {
        if (activateOnHover) {
            if (Menu* m = w.get<Menu>(menu)) {
                for (engine::Handle h : m->items)
                    if (MenuItem* i = w.get<MenuItem>(h); i && !i->activeLock) i->active = false;
            }
            for (MobileButton* b : w.all<MobileButton>())
                if (b->menu == menu) b->selected = false;
            selected = true;
            active = true;
        }
        PlaySoundAtGain(w, "snd_hover", 0.05);
        hovered = true;
        shake = 10;
    } else if (!inside && hovered) {
        hovered = false;
        if (deactivateOnLeave) active = false;
    }
    if (!inside || PopupShown(w)) return;
    if (w.input().mousePressed(1)) {
        if (!visible) return;
        const int dir = splitSides && w.mouseRoomX() < midx ? -1 : 1;
        PlaySoundAtGain(w, "snd_click", 0.1);
        MenuToggletItem(w, w.get<Menu>(menu), *this, dir);
    } else if (w.input().mousePressed(3)) {
        MenuToggletItem(w, w.get<Menu>(menu), *this, -1);
    }
}

void MenuItem::measure() {
    engine::World& w = world();
    fullText = UiUpper(w, text);
    const engine::TextSize size = w.measureText(fullText, UiTextStyle(w));
    ww = size.width * scale + 10 + iconSize;
    hh = std::max(0.0, (size.height - 5) * scale + 3);
    width = ww;
    height = hh + 2 * ypadd;
    midx = x + width / 2;
    xpadd = 6;
    ypadd = 2;
}

void MenuItem::onEndStep() {
    if (delay > 0) --delay;
    measure();
    calculated = true;
    if (shake > 0) --shake;
    if (shake > 0) {
        engine::Random& r = world().random();
        x = basex + static_cast<double>(r.irandom(shake / 2));
        y = basey + static_cast<double>(r.irandom(shake / 2));
    } else {
        x = basex;
        y = basey;
    }
}

void MenuItem::onDrawEnd() {
    if (!visible) return;
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    if (active || hovered) {
        r.setColor(engine::kBlack);
        r.setAlpha(0.3);
        r.drawRect(x - 10, y, x + ww + 10, y + hh, false);
    }
    r.setAlpha(1);
    engine::TextStyle s = UiTextStyle(w);
    s.xscale = s.yscale = static_cast<float>(scale);
    const double tx = x + xpadd + iconSize, ty = y + ypadd;
    s.colour = {0, 0, 0};
    s.alpha = 0.5f;
    w.drawText(tx + 2, ty + 2, fullText, s);
    s.colour = {255, 255, 255};
    s.alpha = 1;
    w.drawText(tx, ty, fullText, s);
}

void MenuTab::onCreate() {
    MenuItem::onCreate();
    scale = 0.45;
    activateOnHover = false;
    deactivateOnLeave = false;
}

MenuItem& MenuItemAdd(Menu& menu, std::string_view key, std::string_view title, double scale) {
    engine::World& w = menu.world();
    // Items removed by others (the exit question takes them all) leave the list first.
    std::erase_if(menu.items, [&](engine::Handle h) { return !w.exists(h); });
    MenuItem& item = w.create<MenuItem>(menu.x, menu.y);
    item.mid = std::string(key);
    item.text = std::string(title);
    item.scale = scale;
    item.menu = menu.handle();
    item.delay = 5 * static_cast<int>(menu.items.size());
    item.index = static_cast<int>(menu.items.size());
    menu.items.push_back(item.handle());
    menu.itemCount = static_cast<int>(menu.items.size());
    return item;
}

void MenuItemActivate(Menu& menu, int index) {
    engine::World& w = menu.world();
    std::vector<MenuItem*> list = LiveItems(w, menu);
    if (list.empty()) return;
    const int last = static_cast<int>(list.size()) - 1;
    if (index > last) index = 0;
    if (index < 0) index = last;
    for (MenuItem* i : list) {
        i->active = i->index == index;
        if (i->active) menu.activeItem = i->handle();
    }
    menu.itemIndex = index;
}

void MenuDeselectAll(Menu& menu) {
    for (MenuItem* i : LiveItems(menu.world(), menu)) i->active = false;
}

MenuItem* MenuItemFind(engine::World& w, std::string_view key) {
    for (MenuItem* i : w.all<MenuItem>())
        if (i->mid == key) return i;
    return nullptr;
}

}  // namespace game
