#pragma once
// Typed routing of collision events: a handler belongs to a pair of object types and runs
// for every overlapping pair of instances whose types are those or derive from them, so
// no handler has to sort its partners by type.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

using CollisionFn = std::function<void(Instance& self, Instance& other)>;

class CollisionRoutes {
public:
    // Registers fn for (self, other). The first registration of a pair stands and a later
    // one does nothing, so an object type may register from its create event (and a
    // handler that creates such an instance never replaces itself while it runs).
    void add(TypeRef self, TypeRef other, CollisionFn fn);
    bool empty() const { return routes_.empty(); }

    // The handlers that run for an instance of exact type `self` meeting one of exact type
    // `other`, in registration order. For each registered `other` type only the nearest
    // ancestor of `self` that has a handler runs: a child's handler overrides its parent's.
    // Slots are the dense type numbers World gives its types; `slots` is how many exist.
    // The list is valid until the next add; the handlers it points at stay valid.
    const std::vector<const CollisionFn*>& find(TypeRef self, int selfSlot, TypeRef other, int otherSlot,
                                                int slots);
    // Whether instances of this exact type have any handler at all.
    bool listens(TypeRef self, int selfSlot, int slots);
    // For a pair of exact types: bit 0 when `a` has handlers for `b`, bit 1 when `b` has
    // them for `a`. Worked out once per pair of types and then one read, for the many
    // candidate pairs of a crowded frame.
    // Whether instances of this exact type take part in any route, on either side: one that
    // does not can be left out of the search for pairs.
    bool involved(TypeRef t, int slot, int slots) {
        if (slots != slots_) resize(slots);
        const std::int8_t v = involved_[slot];
        return v >= 0 ? v : workOutInvolved(t, slot);
    }
    int pairRoutes(TypeRef a, int aSlot, TypeRef b, int bSlot, int slots) {
        if (slots != slots_) resize(slots);
        const std::int8_t v = pairs_[static_cast<std::size_t>(aSlot) * slots + bSlot];
        return v >= 0 ? v : workOutPair(a, aSlot, b, bSlot);
    }

private:
    struct Route {
        TypeRef self, other;
        CollisionFn fn;
    };
    void resize(int slots);
    int workOutPair(TypeRef a, int aSlot, TypeRef b, int bSlot);
    bool workOutInvolved(TypeRef t, int slot);
    std::vector<std::unique_ptr<Route>> routes_;  // never moved: lists point into them
    std::vector<std::vector<const CollisionFn*>> lists_{{}};  // list 0 is empty
    std::vector<std::int32_t> cell_;    // [self * slots + other]: list id, -1 not worked out yet
    std::vector<std::int8_t> listens_;  // per self slot: -1 not worked out, 0 no, 1 yes
    std::vector<std::int8_t> pairs_;    // [a * slots + b]: pairRoutes, -1 not worked out yet
    std::vector<std::int8_t> involved_;  // per slot: -1 not worked out, 0 no, 1 yes
    int slots_ = 0;
};

}  // namespace engine
