/*
 * Keeps collision handlers by pair of object types and works out which ones apply when two types
 * meet, letting a nearer ancestor's handler override a farther one. Results are cached in tables
 * indexed by the callers' type slots, where -1 means not worked out yet. A new route or slot count
 * empties them.
 */
#include "engine/core/routing.h"

namespace engine {

namespace {
// How many parents up from `t` the type `ancestor` is; -1 when it is not an ancestor.
int Distance(TypeRef t, TypeRef ancestor) {
    int d = 0;
    for (; t; t = t->parent, ++d)
        if (t == ancestor) return d;
    return -1;
}
}  // namespace

void CollisionRoutes::add(TypeRef self, TypeRef other, CollisionFn fn) {
    // The first handler for an exact pair stays; later ones are ignored.
    for (const auto& r : routes_)
        if (r->self == self && r->other == other) return;
    routes_.push_back(std::make_unique<Route>(Route{self, other, std::move(fn)}));
    // A new route changes what matches.
    lists_.assign(1, {});
    cell_.assign(cell_.size(), -1);
    listens_.assign(listens_.size(), -1);
    pairs_.assign(pairs_.size(), -1);
    involved_.assign(involved_.size(), -1);
}

void CollisionRoutes::resize(int slots) {
    if (slots == slots_) return;
    slots_ = slots;
    lists_.assign(1, {});
    // A pair's index depends on the slot count: (1, 2) is 6 with 4 slots but 7 with 5, so old
    // entries cannot be kept.
    cell_.assign(static_cast<std::size_t>(slots) * slots, -1);
    listens_.assign(slots, -1);
    pairs_.assign(static_cast<std::size_t>(slots) * slots, -1);
    involved_.assign(slots, -1);
}

bool CollisionRoutes::workOutInvolved(TypeRef t, int slot) {
    bool any = false;
    for (const auto& r : routes_) any |= t->isA(r->self) || t->isA(r->other);
    // Does not size the tables itself, so the slot must already fit.
    involved_[slot] = any;
    return any;
}

int CollisionRoutes::workOutPair(TypeRef a, int aSlot, TypeRef b, int bSlot) {
    const int slots = slots_;
    const bool ab = listens(a, aSlot, slots) && !find(a, aSlot, b, bSlot, slots).empty();
    const bool ba = listens(b, bSlot, slots) && !find(b, bSlot, a, aSlot, slots).empty();
    // Bit 0 says a handles b, bit 1 the reverse. If only a does, (a, b) holds 1 and (b, a) holds
    // 2.
    pairs_[static_cast<std::size_t>(aSlot) * slots + bSlot] = static_cast<std::int8_t>(ab | ba << 1);
    pairs_[static_cast<std::size_t>(bSlot) * slots + aSlot] = static_cast<std::int8_t>(ba | ab << 1);
    return ab | ba << 1;
}

bool CollisionRoutes::listens(TypeRef self, int selfSlot, int slots) {
    // Must come before the reference below, which a resize would invalidate.
    resize(slots);
    std::int8_t& v = listens_[selfSlot];
    if (v < 0) {
        v = 0;
        for (const auto& r : routes_)
            if (self->isA(r->self)) v = 1;
    }
    return v == 1;
}

const std::vector<const CollisionFn*>& CollisionRoutes::find(TypeRef self, int selfSlot, TypeRef other,
                                                             int otherSlot, int slots) {
    resize(slots);
    std::int32_t& c = cell_[static_cast<std::size_t>(selfSlot) * slots + otherSlot];
    if (c >= 0) return lists_[c];
    std::vector<const CollisionFn*> list;
    for (const auto& rp : routes_) {
        const Route& r = *rp;
        const int d = Distance(self, r.self);
        if (d < 0 || !other->isA(r.other)) continue;
        // A nearer ancestor of self with a handler for the same other type overrides this one.
        bool overridden = false;
        for (const auto& q : routes_) {
            // Only the exact same other type competes; handlers for different ancestors of other
            // all stay, in the order added.
            if (q.get() == &r || q->other != r.other) continue;
            const int dq = Distance(self, q->self);
            if (dq >= 0 && dq < d) overridden = true;
        }
        if (!overridden) list.push_back(&r.fn);
    }
    if (list.empty()) {
        // List 0 is the shared empty one.
        c = 0;
    } else {
        c = static_cast<std::int32_t>(lists_.size());
        lists_.push_back(std::move(list));
    }
    return lists_[c];
}

}  // namespace engine
