/*
 * Holds the shared machinery of the menus: the Menu base, its text, tab and image items, the
 * InterfaceItem cards and the free functions that build and change them. In a frame, Menu::onStep
 * lays the items out through basex and basey and reads the keys; each item's step handles the
 * pointer, and its end step measures the item and turns the base place into x and y. Key presses
 * and clicks on items meet in MenuToggletItem. Menus hold their items as handles, so each use
 * looks them up again and skips those that are gone.
 */
#include "game/interface/Menu.h"

#include <algorithm>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/MobileButton.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {

// Keeps the list's order and leaves out items that have been destroyed. The pointers hold good
// only until something may destroy an item, so callers take a fresh list after that.
std::vector<MenuItem*> LiveItems(engine::World& w, const Menu& m) {
    std::vector<MenuItem*> out;
    for (engine::Handle h : m.items)
        if (MenuItem* i = w.get<MenuItem>(h)) out.push_back(i);
    return out;
}

// An option list that exists but is still empty counts as having options.
bool HasOptions(const MenuItem& i) { return !i.options.empty() || i.optionList.has_value(); }

// The label as drawn: upper-cased, with the current value or option after it.
std::string FullText(engine::World& w, MenuItem& i, bool tab) {
    std::string text = i.text;
    if (!i.options.empty()) {
        // The clamp keeps a stray index inside the list: with two options, an actopt of 5 shows
        // the second.
        text += ": " + i.options[static_cast<std::size_t>(std::clamp<int>(i.actopt, 0, static_cast<int>(i.options.size()) - 1))];
    } else if (!tab && i.optionList && !i.optionList->empty()) {
        const int at = std::clamp<int>(i.actopt, 0, static_cast<int>(i.optionList->size()) - 1);
        // Besides building the text, this refreshes the item's stored option, so it follows actopt
        // at each measuring.
        i.option = (*i.optionList)[static_cast<std::size_t>(at)];
        text += ": \u2039 " + i.option->title + " \u203a";
    }
    return UiUpper(w, text);
}

}  // namespace

void Menu::onCreate() {}

void Menu::onStep() {
    if (menuTick()) readKeys();
}

// Returns whether the keys may be read in this frame. The layout runs even while the delay counts
// down, so the items are in place before the menu answers.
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
        // Sets the base place only; shakeStep derives x and y from it, so a shake never shifts the
        // layout. xfix and yfix serve items whose origin is their middle.
        i->basex = left + i->offx + i->xfix;
        i->basey = top + i->yfix;
        i->menu = handle();
        // Until its first end step an item has no measured size, so it stays hidden.
        i->visible = i->calculated;
        // An alignment of 1 stacks the items downwards; other values set them side by side.
        if (itemAlignment == 1)
            top += i->height + i->marginbot;
        else
            left += i->width + 15 + i->marginleft;
    }
}

void Menu::readKeys() {
    engine::World& w = world();
    const bool confirm = UiConfirmPressed(w) && !Cfg(w).ads.adPlaying;
    const bool left = UiLeftPressed(w), right = UiRightPressed(w);
    const bool up = UiUpPressed(w), down = UiDownPressed(w);
    std::vector<MenuItem*> list = LiveItems(w, *this);
    // Left and right win over Enter in the same frame, and they go to the first active item that
    // has options.
    if (left || right) {
        for (MenuItem* i : list) {
            if (!i->active || !HasOptions(*i)) continue;
            MenuToggletItem(w, this, *i, left ? -1 : 1);
            break;
        }
    } else if (confirm) {
        auto first = std::find_if(list.begin(), list.end(), [](MenuItem* i) { return i->active; });
        // With no active item, Enter falls through to the first touch button that carries one of
        // two ids.
        if (first == list.end()) {
            for (MobileButton* b : w.all<MobileButton>()) {
                if (b->mid != "gameSelect" && b->mid != "skinAd") continue;
                MenuToggletItem(w, this, *b, 1);
                break;
            }
            return;
        }
        MenuToggletItem(w, this, **first, 1);
    }
    // What was pressed may have switched the screen.
    if (destroyed() || (!up && !down)) return;
    // Fetched again, as the toggle above may have destroyed items that the old list points to.
    list = LiveItems(w, *this);
    if (list.empty()) return;
    PlaySoundAtGain(w, "snd_click", 0.1);
    // itemCount is refreshed when an item is added, not when one goes, so the live number limits
    // it. The lower bound of 1 keeps the wrap below within the list.
    const int count = std::max(1, std::min<int>(itemCount, static_cast<int>(list.size())));
    int pos = 0;
    for (int k = 0; k < static_cast<int>(list.size()); ++k) {
        if (list[k]->active) pos = k;
        list[k]->active = false;
    }
    // Wraps at both ends: with three items, Down from 2 gives 0 and Up from 0 gives 2.
    pos = down ? (pos + 1 > count - 1 ? 0 : pos + 1) : (pos - 1 < 0 ? count - 1 : pos - 1);
    list[pos]->active = true;
    list[pos]->shake = 10;
}

void Menu::onDestroy() {
    engine::World& w = world();
    // The list is moved out first because each dying item erases itself from its menu's items,
    // which would upset a loop over that same list.
    const std::vector<engine::Handle> owned = std::move(items);
    items.clear();
    for (engine::Handle h : owned) w.destroy(h);
    // Touch buttons are not in items; the menu handle they carry tells whose they are.
    for (MobileButton* b : w.all<MobileButton>())
        if (b->menu == handle()) b->destroy();
}

void MenuItem::onCreate() {
    depth = -8888;
    visible = false;
    basex = x;
    basey = y;
}

void MenuItem::onDestroy() {
    // An item removed on its own (the exit question takes every item) leaves its menu's list.
    if (Menu* m = world().get<Menu>(menu)) std::erase(m->items, handle());
}

// The box reaches 10 past the text on either side, as far as the drawn highlight, and 2 above and
// below it.
bool MenuItem::pointerInside() const {
    engine::World& w = world();
    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    return mx >= x - 10 && mx < x + ww + 10 && my >= y - 2 && my < y + hh + 2;
}

// Hover acts on the change, so the sound and the shake come once per entry. A blocked item still
// follows the pointer but takes no press.
void MenuItem::pointerStep(bool blocked) {
    engine::World& w = world();
    const bool inside = calculated && pointerInside();
    if (inside && !hovered) {
        if (activateOnHover) {
            if (Menu* m = w.get<Menu>(menu)) {
                // Items with activeLock keep their highlight when the pointer enters another one.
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
    // A hidden item takes no press of either button (all main-menu items share one place).
    if (!inside || !visible || blocked) return;
    if (w.input().mousePressed(1)) {
        // On a split item the left half steps back and the right half steps forward. The right
        // mouse button steps back wherever it lands.
        const int dir = splitSides && w.mouseRoomX() < midx ? -1 : 1;
        PlaySoundAtGain(w, "snd_click", 0.1);
        MenuToggletItem(w, w.get<Menu>(menu), *this, dir);
    } else if (w.input().mousePressed(3)) {
        MenuToggletItem(w, w.get<Menu>(menu), *this, -1);
    }
}

void MenuItem::onStep() {
    if (hide) {
        // A text item has nowhere to slide: it simply goes.
        destroy();
        return;
    }
    pointerStep(PopupShown(world()));
}

// Derives the size from the text as drawn. A text of 200 by 45 at scale 0.5 with a 12 wide icon
// gives ww 100 + 10 + 12 = 122 and hh 20 + 3 = 23; with ypadd at 2 the height is 27.
void MenuItem::measure() {
    engine::World& w = world();
    fullText = FullText(w, *this, false);
    const engine::TextSize size = w.measureText(fullText, UiTextStyle(w));
    ww = size.width * scale + 10 + iconSize;
    hh = std::max(0.0, (size.height - 5) * scale + 3);
    width = ww;
    height = hh + 2 * ypadd;
    midx = x + width / 2;
    xpadd = 6;
    ypadd = 2;
}

// Jitters the item right and down by a shrinking amount. A shake of 10 drops to 9 before use, so
// the first offset is at most 9 / 2 = 4; at 0 the item returns exactly to its base place.
void MenuItem::shakeStep() {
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

void MenuItem::onEndStep() {
    if (delay > 0) --delay;
    measure();
    // Set after measuring: from here on the pointer test and the menu's next layout may trust the
    // size.
    calculated = true;
    shakeStep();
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
    // The negative x scale mirrors the icon.
    if (icon >= 0) r.drawSprite(icon, 0, x + xpadd, y + hh / 2, -scale, scale);
    engine::TextStyle s = UiTextStyle(w);
    s.xscale = s.yscale = static_cast<float>(scale);
    DrawShadowedText(w, s, x + xpadd + iconSize, y + ypadd, fullText, 0.5f);
}

void MenuTab::onCreate() {
    MenuItem::onCreate();
    scale = 0.45;
    // Pointing at a tab does not open it, and leaving it does not close it.
    activateOnHover = false;
    deactivateOnLeave = false;
}

// The tab form of the text leaves out the option list's current value. The height is not set here.
void MenuTab::measure() {
    engine::World& w = world();
    fullText = FullText(w, *this, true);
    const engine::TextSize size = w.measureText(fullText, UiTextStyle(w));
    ww = size.width * scale;
    hh = std::max(0.0, (size.height - 5) * scale);
    width = ww + 10;
}

// Unlike a plain item, a tab answers on its bare text box, without a margin.
bool MenuTab::pointerInside() const {
    engine::World& w = world();
    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    return mx >= x && mx < x + ww && my >= y && my < y + hh;
}

void MenuTab::onDrawEnd() {
    engine::World& w = world();
    // Tabs are not drawn while an ad banner takes up height.
    if (Cfg(w).ads.bannerHeight != 0 || !visible) return;
    engine::Renderer& r = w.renderer();
    if (active || hovered) {
        const double a = active ? 0.4 : 0.2;
        r.setColor(engine::kBlack);
        r.setAlpha(a);
        r.drawRect(x - 10, y, x + ww + 10, y + hh, false);
        r.setAlpha(1);
        if (const int tri = w.sprites().find("sprite_triangle"); tri >= 0)
            r.drawSprite(tri, 0, x + ww / 2, y + hh + 1, 0.3, 0.3, 0, engine::kWhite, a);
    }
    r.setAlpha(1);
    engine::TextStyle s = UiTextStyle(w);
    s.xscale = s.yscale = static_cast<float>(scale);
    DrawShadowedText(w, s, x, y, fullText, 0.3f);
    // A tab's shake runs down twice a frame.
    shakeStep();
}

void MenuImageSelect::onCreate() {
    MenuItem::onCreate();
    // The image index picks the option's frame, so the sprite must not animate by itself.
    imageSpeed = 0;
    splitSides = true;
    marginbot = 10;
    arrowBounce = 1;
    bestScore = 0;
}

void MenuImageSelect::measure() {
    // Sized by its sprite once it has one (the creator gives it after creating it).
    if (width == 0 && sprite >= 0)
        if (const engine::SpriteInfo* info = world().sprites().info(sprite)) {
            width = info->width;
            height = info->height;
            // The image is drawn about its middle while the layout hands out a top left corner. A
            // 200 by 100 image is therefore moved by 100 and 55. The size is taken once and kept
            // for later options.
            xfix = width / 2;
            yfix = height / 2 + 5;
        }
    // x is already the middle here, so the split into left and right halves falls on it.
    midx = x;
}

bool MenuImageSelect::pointerInside() const {
    engine::World& w = world();
    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    return mx >= x - width / 2 && mx < x + width / 2 && my >= y - height / 2 && my < y + height / 2;
}

void MenuImageSelect::onDrawEnd() {
    calculated = true;
    if (!visible) return;
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    if (sprite >= 0) r.drawSprite(sprite, static_cast<int>(imageIndex), x, y);
    if (const int arrow = w.sprites().find("sprite_button_arrow"); arrow >= 0) {
        const double s = active ? 1 + 0.1 * Cfg(w).ticker.sin01 : 1;
        const double a = active ? 1 : 0.5;
        r.drawSprite(arrow, 0, x + width / 2 - 12, y, s, s, 0, engine::kWhite, a);
        r.drawSprite(arrow, 0, x - width / 2 + 12, y, -s, s, 0, engine::kWhite, a);
    }
    if (locked)
        if (const int lock = w.sprites().find("sprite_lock"); lock >= 0) r.drawSprite(lock, 0, x, y);
}

void InterfaceItem::onCreate() {
    depth = -9999;
    imageSpeed = 0;
}

// Runs after the step in which the screen places its cards, so the edges match this frame's place.
void InterfaceItem::onEndStep() {
    engine::World& w = world();
    left = x - width / 2;
    right = x + width / 2;
    top = y - height / 2;
    bottom = y + height / 2;
    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    hovered = mx >= left && mx < right && my >= top && my < bottom;
    // Hover stays current during the delay; only clicks have to wait.
    if (delay > 0) {
        --delay;
        return;
    }
    // A card answers on release, while menu items answer on press.
    if (hovered && w.input().mouseReleased(1) && !IsOverlayActive(w) && clickCallback) {
        auto callback = clickCallback;  // the callback may destroy the card
        callback(*this);
    }
}

// Creates an item and appends it to the menu, which destroys it when it goes itself.
MenuItem& MenuItemAdd(Menu& menu, std::string_view key, std::string_view title, double scale) {
    engine::World& w = menu.world();
    // Dead handles go first, since the delay, the index and the count below all come from the
    // list's size.
    std::erase_if(menu.items, [&](engine::Handle h) { return !w.exists(h); });
    MenuItem& item = w.create<MenuItem>(menu.x, menu.y);
    item.mid = std::string(key);
    item.text = std::string(title);
    item.scale = scale;
    item.menu = menu.handle();
    // Items wake one after another: the third gets a delay of 10 frames.
    item.delay = 5 * static_cast<int>(menu.items.size());
    item.index = static_cast<int>(menu.items.size());
    menu.items.push_back(item.handle());
    menu.itemCount = static_cast<int>(menu.items.size());
    return item;
}

void MenuAddBackButton(Menu& menu, std::string_view title) {
    MenuItem& back = MenuItemAdd(menu, "back", title, 0.5);
    back.icon = menu.world().sprites().find("sprite_text_arrow");
    back.iconSize = 12;
}

void MenuItemAddOption(MenuItem& item, MenuOption option) {
    // The list comes into being with the first option; until then the item counts as plain text.
    if (!item.optionList) item.optionList.emplace();
    item.optionList->push_back(std::move(option));
}

MenuOption MenuCreateImageOption(std::string_view id, std::string_view title, std::string_view value, int image,
                                 int index, bool locked, std::optional<ContentLock> lock) {
    return MenuOption{std::string(id), std::string(title), std::string(value), image, index, locked, std::move(lock)};
}

MenuOption MenuCreateSimpleOption(std::string_view id, std::string_view title, std::string_view value, bool locked) {
    MenuOption o;
    o.id = std::string(id);
    o.title = std::string(title);
    o.value = std::string(value);
    o.locked = locked;
    return o;
}

// Searches the whole world rather than one menu, and gives the first match or null.
MenuItem* MenuItemFind(engine::World& w, std::string_view key) {
    for (MenuItem* i : w.all<MenuItem>())
        if (i->mid == key) return i;
    return nullptr;
}

// Looks in values first, then in the option list. An index out of range is not clamped here,
// unlike in the drawn label, but gives the fallback.
std::optional<std::string> MenuGetSelectedValue(engine::World& w, std::string_view key,
                                                std::optional<std::string> fallback) {
    MenuItem* i = MenuItemFind(w, key);
    if (!i) return fallback;
    if (!i->values.empty() && i->actopt >= 0 && i->actopt < static_cast<int>(i->values.size()))
        return i->values[static_cast<std::size_t>(i->actopt)];
    if (i->optionList && i->actopt >= 0 && i->actopt < static_cast<int>(i->optionList->size()))
        return (*i->optionList)[static_cast<std::size_t>(i->actopt)].value;
    return fallback;
}

// Takes the first option with this value. Without a match it returns false and leaves the item as
// it was.
bool MenuItemSelect(MenuItem& item, std::string_view value) {
    if (!item.optionList) return false;
    for (std::size_t k = 0; k < item.optionList->size(); ++k) {
        if ((*item.optionList)[k].value != value) continue;
        MenuItemSelectOptionByIndex(item, static_cast<int>(k));
        return true;
    }
    return false;
}

void MenuItemSelectOptionByIndex(MenuItem& item, int index) {
    // The index is stored as given. If it lies outside the list, the stored option stays the
    // earlier one.
    item.actopt = index;
    if (item.optionList && index >= 0 && index < static_cast<int>(item.optionList->size()))
        item.option = (*item.optionList)[static_cast<std::size_t>(index)];
    MenuItemUpdate(item);
}

void MenuMoveOptionsItem(MenuItem& item, int change) {
    // In C++ the remainder of a negative number is negative, hence the second step: for -1 of 4,
    // -1 + 4 = 3, the last option, while 4 of 4 gives 0.
    auto wrap = [](int at, int n) { return n <= 0 ? 0 : ((at % n) + n) % n; };
    if (!item.options.empty()) {
        item.actopt = wrap(item.actopt + change, static_cast<int>(item.options.size()));
    } else if (item.optionList && !item.optionList->empty()) {
        MenuItemSelectOptionByIndex(item, wrap(item.actopt + change, static_cast<int>(item.optionList->size())));
    }
}

void MenuItemUpdate(MenuItem& item) {
    engine::World& w = item.world();
    // Options without a known image leave the item's picture and lock untouched.
    if (!item.option || item.option->image < 0 || !w.sprites().info(item.option->image)) return;
    const MenuOption& o = *item.option;
    item.imageIndex = o.index;
    item.sprite = o.image;
    item.locked = o.locked;
    if (!o.locked || !(Mobile(w) || Release(w, "vistra"))) return;
    // A lock with a progress road shows the ad road only while a video is there to watch.
    if (o.lock && !Ask(Actions(w).adsHasRewardedVideo, w)) return;
    // Created far below the item, out of sight; the parent handle ties it to the item.
    BuyButton& b = w.create<BuyButton>(item.x, item.y + 99999);
    b.mid = "adUnlock";
    b.iconSource = w.sprites().find("sprite_ad_button");
    b.cid = o.id;
    b.parent = item.handle();
    b.loading = false;
}

// Clears the highlight only: itemIndex and activeItem keep their values.
void MenuDeselectAll(Menu& menu) {
    for (MenuItem* i : LiveItems(menu.world(), menu)) i->active = false;
}

// Makes one item active, wrapping at the ends: of three items, 3 leads to 0 and -1 to 2. An empty
// menu ends with index 0 and no change to activeItem.
void MenuItemActivate(Menu& menu, int index) {
    engine::World& w = menu.world();
    std::vector<MenuItem*> list = LiveItems(w, menu);
    const int last = static_cast<int>(list.size()) - 1;
    if (index > last) index = 0;
    if (index < 0) index = std::max(0, last);
    for (MenuItem* i : list) {
        // Compares the item's own index, not its place in the list of live items.
        i->active = i->index == index;
        if (i->active) menu.activeItem = i->handle();
    }
    menu.itemIndex = index;
}

// Moves the selection among the cards of one type by their own index, which must run from 0
// without gaps. With no card selected it counts from 0. A step of 0 moves nothing and makes no
// sound.
void MoveBetweenItems(engine::World& w, engine::TypeRef type, int step) {
    std::vector<InterfaceItem*> cards;
    for (engine::Instance* i : w.all(type))
        if (i->is<InterfaceItem>()) cards.push_back(static_cast<InterfaceItem*>(i));
    if (cards.empty()) return;
    int pos = 0;
    for (InterfaceItem* c : cards)
        if (c->selected) pos = c->index;
    pos += step;
    const int n = static_cast<int>(cards.size());
    if (pos < 0) pos = n - 1;
    if (pos > n - 1) pos = 0;
    if (step != 0) PlaySoundAtGain(w, "snd_click", 0.1);
    for (InterfaceItem* c : cards) {
        const bool was = c->selected;
        c->selected = c->index == pos;
        // Called only for a card that has just become selected, so a lone card that wraps onto
        // itself does not fire again. The flag is set first, so it holds even if the callback
        // declines, as with a locked level tile.
        if (c->selected && !was && c->selectCallback) c->selectCallback(*c);
    }
}

}  // namespace game
