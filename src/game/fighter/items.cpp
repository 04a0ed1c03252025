/*
 * Handles what a fighter can hold, from the start-item table through equipping, catching,
 * throwing, swinging, dropping and breaking. A held item is a live instance linked from both
 * sides: the player's hasProjectile and projectile must agree with the item's owner, thrower and
 * inHand, so code that fills or empties a hand has to mind both. Throwing destroys the held item
 * and launches a copy, and breaking swaps it for a flying head and, outside one mode, a handle.
 * Sprite names act as the identity of a weapon and select its stuck, popped and broken forms.
 * ItemsInit fills the table that ItemGetById searches, and PlayerEquipItem turns a record into a
 * held item.
 */
#include "game/fighter/items.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "game/base/Config.h"
#include "game/base/PowRipple.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/ProjectileBomb.h"
#include "game/fighter/ProjectileCustom.h"
#include "game/fighter/health.h"
#include "game/fighter/strikes.h"
#include "game/fighter/weapons.h"
#include "game/interface/Menu.h"
#include "game/progress/progress.h"

namespace game {

namespace {

// Up to two flying sprites share one stuck sprite, which leads back to a single popped one. The
// round trip can therefore change the sprite: sprite_pogo sticks as sprite_stuck_pogo_blade and
// pops out as sprite_pogo_blade.
struct StuckRow {
    const char* flying[2];
    const char* stuck;
    const char* popped;
};

constexpr StuckRow kStuckTable[] = {
    {{"sprite_weapon_pirate_sword", "sprite_scimitar_blade"}, "sprite_stuck_scimitar", "sprite_scimitar_blade"},
    {{"sprite_pogo", "sprite_pogo_blade"}, "sprite_stuck_pogo_blade", "sprite_pogo_blade"},
    {{"sprite_chainsaw", "sprite_chainsaw_blade"}, "sprite_stuck_chainsaw_blade", "sprite_chainsaw_blade"},
    {{"sprite_axe_new", nullptr}, "sprite_stuck_axe", "sprite_axe_new"},
};

// A worn-out held weapon: the head that flies off and the handle left in the hand.
struct BreakRow {
    // Null fills an unused second place and must be skipped before comparing with a name.
    const char* held[2];
    const char* head;
    const char* handle;
};

constexpr BreakRow kBreakTable[] = {
    {{"sprite_weapon_stick", nullptr}, "sprite_stick_head", "sprite_stick_handle"},
    {{"sprite_weapon_pirate_sword", nullptr}, "sprite_scimitar_blade", "sprite_scimitar_handle"},
    {{"sprite_pogo", nullptr}, "sprite_pogo_blade", "sprite_pogo_handle"},
    {{"sprite_chainsaw", "sprite_chainsaw_swingable"}, "sprite_chainsaw_blade", "sprite_chainsaw_handle"},
    {{"sprite_rig_axe", nullptr}, "sprite_axe_head", "sprite_axe_handle"},
    {{"sprite_vehicle_skateboard", nullptr}, "sprite_broken_skate1", "sprite_broken_skate2"},
    {{"sprite_weapon_baton", nullptr}, "sprite_baton_tip", "sprite_baton_handle"},
    {{"sprite_weapon_hammer", nullptr}, "sprite_hammer_head", "sprite_hammer_handle"},
};

// Gives an empty name for a sprite without info, which the lookups below treat as no match.
std::string NameOf(engine::World& w, int sprite) {
    const engine::SpriteInfo* info = w.sprites().info(sprite);
    return info ? info->name : std::string();
}

// The start-item table lives with the game, across rooms.
class ItemList : public engine::Instance {
    BB_OBJECT(ItemList, engine::Instance)
    std::vector<ItemRecord> records;
    void onCreate() override {
        persistent = true;
        visible = false;
    }
    void onDraw() override {}
};

// Created on first use, so a lookup made before ItemsInit finds an empty table instead of failing.
ItemList& ListOf(engine::World& w) {
    if (ItemList* list = w.first<ItemList>()) return *list;
    return w.create<ItemList>(0, 0);
}

// Clears the player's side only; the item's inHand and owner are left to the caller.
void LetGoOfHand(Player& holder) {
    holder.hasProjectile = false;
    holder.projectile = engine::noone;
}

}  // namespace

bool SpriteIsOneOf(engine::World& w, int sprite, std::initializer_list<const char*> names) {
    const std::string name = NameOf(w, sprite);
    if (name.empty()) return false;
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// --- the start-item table ---

void ItemsInit(engine::World& w) {
    ItemList& list = ListOf(w);
    // The list outlives the room, so a second call would otherwise add every start item again.
    if (!list.records.empty()) return;
    auto spr = [&](const char* name) { return w.sprites().find(name); };
    // This entry has no sprite; PlayerEquipItem recognises it by id and empties the hand.
    ItemCreate(w, "none", "", "melee", "free", -1, 0);
    ItemCreate(w, "cleaver", "", "throwable", "free", spr("sprite_axe_new"), 1);
    ItemCreate(w, "pogoStick", "", "melee", "free", spr("sprite_pogo"), 2);
    ItemCreate(w, "chainsaw", "", "melee", "free", spr("sprite_chainsaw"), 3);
}

// Appends without looking for the same id, and ItemGetById returns the first match. The returned
// reference points into a vector, so a later ItemCreate may invalidate it.
const ItemRecord& ItemCreate(engine::World& w, const std::string& id, const std::string& title,
                             const std::string& type, const std::string& access, int image, int index) {
    ItemRecord r;
    r.id = id;
    r.title = title;
    r.type = type;
    r.access = access;
    r.image = image;
    r.index = index;
    // Any type other than "melee" becomes an ItemThrowable.
    r.object = type == "melee" ? engine::TypeOf<ItemMelee>() : engine::TypeOf<ItemThrowable>();
    ItemList& list = ListOf(w);
    list.records.push_back(r);
    return list.records.back();
}

const ItemRecord* ItemGetById(engine::World& w, const std::string& id) {
    for (const ItemRecord& r : ListOf(w).records)
        if (r.id == id) return &r;
    return nullptr;
}

const std::vector<ItemRecord>& Items(engine::World& w) { return ListOf(w).records; }

// Adds one option per record in table order, "none" included.
void ItemsCreateMenuOptions(MenuItem& item) {
    engine::World& w = item.world();
    const int buttons = w.sprites().find("item_select_buttons");
    for (const ItemRecord& r : Items(w))
        MenuItemAddOption(item, MenuCreateImageOption(r.id, r.title, r.id, buttons, r.index));
}

bool PlayerEquipItem(Player& self, const ItemRecord* record) {
    engine::World& w = self.world();
    // Refused before the hand is touched, so an id that ItemGetById did not find leaves the
    // current item in place.
    if (!record) return false;
    // The old item goes first, because the handle to it is about to be overwritten or cleared.
    if (engine::Instance* held = w.get(self.projectile)) held->destroy();
    if (record->id == "none") {
        LetGoOfHand(self);
        self.imageIndex = pose::kStand;
        return true;
    }
    // The unchecked cast relies on ItemCreate having chosen an Item type for the record.
    auto* item = static_cast<Item*>(w.create(record->object, self.x, self.y));
    item->ID = record->id;
    item->type = record->type;
    item->sprite = record->image;
    item->owner = item->thrower = self.handle();
    item->inHand = true;
    self.hasProjectile = true;
    self.projectile = item->handle();
    return true;
}

// A null type gives a PogoStick; any other type must derive from Item, since the cast is not
// checked.
Item& PlayerEquipOld(Player& self, engine::TypeRef type) {
    engine::World& w = self.world();
    auto* item = static_cast<Item*>(w.create(type ? type : engine::TypeOf<PogoStick>(), self.x, self.y));
    item->owner = item->thrower = self.handle();
    item->inHand = true;
    item->catchable = false;
    // Runs after creation because it judges the item by its sprite.
    ProjectileSetup(*item);
    self.hasProjectile = true;
    self.projectile = item->handle();
    return *item;
}

// --- sticking ---

int ProjectileStuckSprite(engine::World& w, int sprite) {
    const std::string name = NameOf(w, sprite);
    if (name.empty()) return -1;
    for (const StuckRow& row : kStuckTable)
        for (const char* f : row.flying)
            if (f && name == f) return w.sprites().find(row.stuck);
    return -1;
}

int ProjectileUnstuckSprite(engine::World& w, int sprite) {
    const std::string name = NameOf(w, sprite);
    if (name.empty()) return -1;
    for (const StuckRow& row : kStuckTable)
        if (name == row.stuck) return w.sprites().find(row.popped);
    return -1;
}

// --- the pig and items ---

void PlayerTouchesItem(Player& self, ProjectileAxe& item) {
    // A safe, catchable, ignorable or held item does no harm, and neither does one this player
    // threw.
    if (item.ignorable || item.safe || item.catchable || item.inHand) return;
    if (item.thrower == self.handle()) return;
    // Items aimed at the upper body pass over a ducking fighter.
    if (item.targetTop && self.duck) return;
    // The hit is dealt while the item is still unchanged, because it is passed along as the
    // strike.
    PlayerTakesHit(self, item);
    if (item.is<ProjectileCustom>()) {
        // A ball is knocked back against its travel and pops up.
        item.x -= 32 * item.dir;
        item.bounced = true;
        item.setDirection(90);
        item.setSpeed(10);
        return;
    }
    item.destroy();
}

// Tries an air kick on a bomb, an uppercut on a bomb, an air kick on a kickable item and last a
// catch; the first that fits returns true. The kicks and the uppercut use up the strike, while a
// catch leaves it alive.
bool PlayerHitsProjectile(Player* player, PlayerStrike& strike, Item& item) {
    engine::World& w = strike.world();
    if (!player) player = w.first<Player>();
    if (!player) return false;
    // `send` sets this to 10, and the item takes no further strike until it is back at 0.
    if (item.ignoreFor != 0) return false;
    // What the pig holds is never kicked, knocked up or caught by its own strikes.
    if (item.inHand) return false;
    const bool airKick = StrikeIsAirKick(strike.idx);
    const bool bomb = item.is<ProjectileBomb>();
    // Launches a bomb with no owner, so it belongs to nobody in flight. It destroys the strike
    // last; anything needed from the strike should be read before that.
    auto send = [&](double direction, double speed) {
        item.setDirection(direction);
        item.setSpeed(speed);
        item.grav = 0.33;
        item.ignoreFor = 10;
        item.damageEnemy = true;
        item.autoRotation = true;
        item.owner = item.lastOwner = engine::noone;
        PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
        ShowPow(item, item.x, item.y);
        strike.destroy();
    };
    if (bomb && airKick) {
        // A bomb level with the player on the right lies at 0 and leaves at 10; one on the left
        // lies at 180 and leaves at 170.
        double d = engine::PointDirection(player->x, player->y, item.x, item.y);
        // Turned 10 degrees toward straight up.
        d += (d > 90 && d < 270) ? -10 : 10;
        item.dir = item.x < player->x ? -1 : 1;
        send(d, 16);
        return true;
    }
    if (bomb && strike.idx == pose::kUppercut) {
        item.dir = item.x < player->x ? -1 : 1;
        send(90, 14);
        return true;
    }
    if ((item.isHead || item.kickable) && airKick) {
        // The count is kept per item, and comparing with exactly 2 asks for the achievement once,
        // not on later kicks.
        if (++item.kicks == 2) Achieve(w, "a_kickwell");
        // With 90 as straight up, 355 and 185 both dip 5 degrees below level, to the right and to
        // the left.
        item.setDirection(strike.imageXscale > 0 ? 355 : 185);
        item.setSpeed(14);
        if (item.kickkill) item.dmg = 100;
        item.catchable = false;
        // Being safe keeps the kicked item from hurting a player in PlayerTouchesItem, and the
        // cleared catchable above keeps it from being caught.
        item.passedPlayer = item.safe = item.bounce = true;
        item.bounced = false;
        PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
        ShowPow(strike, strike.x, strike.y);
        strike.destroy();
        return true;
    }
    if (item.safe || !item.catchable || !strike.canCatch || item.ignorable) return false;
    // The hand must be empty, and a player does not catch what it threw itself.
    if (player->hasProjectile || item.thrower == player->handle()) return false;
    PlaySoundAtGain(w, ChooseStrikeSound(w), 0.4);
    RunStatIncrease(w, "stat_things_grabbed");
    PowRipple& ripple = w.create<PowRipple>(item.x, item.y);
    ripple.depth = 5;
    ripple.scaleMax = 0.5;
    ripple.scale = 0.2;
    ripple.scaleInc = 0.03;
    // Both sides of the link are set together. Clearing catchable and the speed stops the item
    // from being caught again or drifting off.
    player->hasProjectile = true;
    player->projectile = item.handle();
    item.visible = true;
    item.owner = item.thrower = player->handle();
    item.inHand = true;
    item.catchable = false;
    item.setSpeed(0);
    Log(w, item.typeName());
    if (bomb) item.destroyIn = 120;
    // Overwrites dmg with 2 or 5, so a value such as the 100 of a kickkill item does not survive
    // the catch.
    ProjectileSetup(item);
    return true;
}

void PlayerStrikeTouchesItem(PlayerStrike& strike, Item& item) {
    // One strike may touch several items, and a kick on the first destroys it; a spent strike must
    // not act on the next.
    if (!strike.live()) return;
    PlayerHitsProjectile(strike.world().get<Player>(strike.player), strike, item);
}

// Changes the item's side only; the holder's hasProjectile and projectile have to be cleared by
// the caller.
void ItemFallFromHand(Item& item) {
    item.inHand = false;
    item.owner = engine::noone;
    item.setDirection(90);
    item.setSpeed(3);
}

void ProjectileSetup(Item& item) {
    engine::World& w = item.world();
    // The two lists differ on purpose of effect: sprite_chainsaw_blade is throwable but gets no
    // bounce here, while a head outside the second list bounces, deals 5 and keeps the throwable
    // value it had.
    if (item.isHead ||
        SpriteIsOneOf(w, item.sprite, {"sprite_weapon_fish", "sprite_rig_basket", "sprite_weapon_purse", "sprite_skater_hat"}))
        item.bounce = true;
    if (SpriteIsOneOf(w, item.sprite, {"sprite_weapon_fish", "sprite_rig_basket", "sprite_chainsaw_blade",
                                  "sprite_weapon_purse", "sprite_skater_hat"})) {
        item.type = "throwable";
        item.throwable = true;
        item.dmg = 2;
    } else {
        item.dmg = 5;
    }
}

bool StrikeWithProjectile(Player& self, bool queueStrike, int vertDir) {
    engine::World& w = self.world();
    auto* held = w.get<Item>(self.projectile);
    // The flag alone is not enough, since the handle may name an item that is already gone. False
    // tells the caller that nothing was in hand.
    if (!self.hasProjectile || !held) return false;
    if (!held->throwable) {
        // A swing comes before the gap rule: it is never refused for coming too soon.
        if (queueStrike) {
            PlayerSwingWeapon(self, vertDir);
        } else {
            // Turning: the pig turns first and swings when the turn has shown.
            self.dir = self.strikeDir;
            PlayerQueueAction(self, &PlayerSwingWeapon, Cfg(w).rules.minStrikeGap, false, vertDir);
        }
        return true;
    }
    self.imageIndex = pose::kThrow;
    self.stanceReset = 5;
    self.alarm[Player::kStanceAlarm] = 5;
    // A strikeDir of 0 counts as right.
    const int side = self.strikeDir < 0 ? -1 : 1;
    // The copy is a new instance of the same type, so only the fields assigned below carry over.
    // Thrown to the left from x 200, y 300, it starts at 164, 260.
    auto* copy = static_cast<Item*>(w.create(&held->typeInfo(), self.x + 36 * side, self.y - 40));
    copy->sprite = held->sprite;
    copy->imageIndex = held->imageIndex;
    copy->bounce = held->bounce;
    copy->lastOwner = held->lastOwner;
    copy->stuckSprite = ProjectileStuckSprite(w, held->sprite);
    copy->throwable = true;
    copy->bounced = false;
    copy->passedPlayer = copy->damageEnemy = true;
    copy->catchable = copy->inHand = false;
    copy->thrower = self.handle();
    copy->safe = Cfg(w).choice.game != Mode::WolfBall;
    // rotSpeed is set through ProjectileAxe, so the type is checked before the cast.
    auto* flying = copy->is<ProjectileAxe>() ? static_cast<ProjectileAxe*>(copy) : nullptr;
    if (side < 0) {
        copy->setDirection(180);
        copy->imageAngle = -90;
        if (flying) flying->rotSpeed = 15;
    } else {
        copy->setDirection(0);
        copy->imageAngle = 90;
    }
    copy->dir = side;
    copy->setSpeed(SpriteIsOneOf(w, held->sprite, {"sprite_rig_pokeball", "sprite_rig_ball"}) ? 15 : 10);
    // Marks the following destroy as part of a throw, so it has to be set first. The sprite and
    // type were read from the held item above, while it still existed.
    held->throwDestroy = true;
    held->destroy();
    LetGoOfHand(self);
    return true;
}

// --- dropping ---

bool DropProjectile(Player& self, bool makeCatchable) {
    engine::World& w = self.world();
    // Asks for a ProjectileAxe, so a held item of another type stays in the hand.
    auto* item = w.get<ProjectileAxe>(self.projectile);
    if (!self.hasProjectile || !item) return false;
    // With makeCatchable the item is harmless and can be picked up again; without it, the item is
    // ignorable, which PlayerTouchesItem and the catch in PlayerHitsProjectile both skip.
    item->catchable = item->safe = makeCatchable;
    item->ignorable = item->forceIgnore = !makeCatchable;
    item->setDirection(90);
    item->setSpeed(10);
    item->imageAngle = 90;
    item->bounced = true;
    item->inHand = false;
    item->stuckSprite = ProjectileStuckSprite(w, item->sprite);
    self.stanceReset = 5;
    self.alarm[Player::kStanceAlarm] = 5;
    LetGoOfHand(self);
    return false;
}

// --- breaking ---

void ProjectileShouldBreak(Item& self) { self.timeToBreak = 2; }

bool ProjectileBreak(Item& self) {
    engine::World& w = self.world();
    Player* holder = w.get<Player>(self.owner);
    // An item without a living owner is charged to the first Player found.
    if (!holder) holder = w.first<Player>();
    if (!holder) {
        // Nobody holds it: it only goes.
        self.destroy();
        return false;
    }
    if (w.get<Item>(holder->projectile)) {
        self.broken = true;
        PlaySoundAtGain(w, "snd_break", 0.2);
        holder->imageIndex = pose::kHold;
        holder->hasProjectile = false;
    }
    const std::string name = NameOf(w, self.sprite);
    const BreakRow* row = nullptr;
    for (const BreakRow& r : kBreakTable)
        for (const char* h : r.held)
            if (h && name == h) row = &r;
    // Outside the table the pig's frame lets it go whole.
    if (!row) return false;
    const int side = holder->strikeDir < 0 ? -1 : 1;
    // With the holder at x 200, y 300 and striking right, the head appears at 278, 236.
    ProjectileAxe& head = w.create<ProjectileAxe>(holder->x + 78 * side, holder->y - 64);
    head.sprite = w.sprites().find(row->head);
    // Looked up from the whole weapon's sprite, not the head's. A pogo gives a stuck blade; a
    // hammer has no row in the stuck table, gets -1 and so bounces.
    head.stuckSprite = ProjectileStuckSprite(w, self.sprite);
    head.alarm[ProjectileAxe::kStuckAlarm] = -1;
    head.bounce = head.stuckSprite < 0;
    head.setDirection(90);
    head.setSpeed(13);
    head.throwable = head.catchable = true;
    self.destroy();
    // In this mode the hand ends up empty; otherwise the handle below takes the weapon's place.
    if (Cfg(w).choice.mode == Mode::WolfBall) {
        LetGoOfHand(*holder);
        return true;
    }
    ProjectileAxe& handle = w.create<ProjectileAxe>(holder->x, holder->y);
    handle.sprite = w.sprites().find(row->handle);
    handle.owner = handle.thrower = holder->handle();
    handle.inHand = handle.throwable = handle.bounce = true;
    // The handle is left with a single use.
    handle.uses = 1;
    handle.setSpeed(0);
    // Points the hand at the handle in place of the destroyed weapon, and sets again the flag that
    // was cleared above.
    holder->projectile = handle.handle();
    holder->hasProjectile = true;
    return true;
}

}  // namespace game
