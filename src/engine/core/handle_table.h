#pragma once
// Instances by handle id, for World::get: open addressing in one array. Ids are handed out
// in sequence, so the id itself (masked) is the slot and neighbours rarely collide; a
// lookup is one or two reads of memory in order, no division and no node to chase.
#include <cstdint>
#include <vector>

namespace engine {

class Instance;

class HandleTable {
public:
    Instance* find(std::uint64_t id) const {
        if (slots_.empty() || id == kEmpty || id == kErased) return nullptr;
        for (std::size_t at = id & mask_;; at = (at + 1) & mask_) {
            const Slot& s = slots_[at];
            if (s.id == id) return s.inst;
            if (s.id == kEmpty) return nullptr;
        }
    }
    void insert(std::uint64_t id, Instance* inst) {
        if ((used_ + 1) * 2 > slots_.size()) regrow();
        for (std::size_t at = id & mask_;; at = (at + 1) & mask_) {
            Slot& s = slots_[at];
            if (s.id == id) {
                s.inst = inst;
                return;
            }
            if (s.id == kEmpty) {
                s = {id, inst};
                ++used_;
                ++live_;
                return;
            }
        }
    }
    void erase(std::uint64_t id) {
        if (slots_.empty()) return;
        for (std::size_t at = id & mask_;; at = (at + 1) & mask_) {
            Slot& s = slots_[at];
            if (s.id == id) {
                s = {kErased, nullptr};  // still taken: later ones of the run stay reachable
                --live_;
                return;
            }
            if (s.id == kEmpty) return;
        }
    }
    void clear() {
        slots_.clear();
        used_ = live_ = 0;
        mask_ = 0;
    }
    std::size_t size() const { return live_; }

private:
    static constexpr std::uint64_t kEmpty = 0;
    static constexpr std::uint64_t kErased = ~std::uint64_t{0};
    struct Slot {
        std::uint64_t id = kEmpty;
        Instance* inst = nullptr;
    };
    // Grows (or only sweeps out erased slots) so that at most a quarter is taken after.
    void regrow() {
        std::size_t size = 16;
        while (size < (live_ + 1) * 4) size *= 2;
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        used_ = live_ = 0;
        for (const Slot& s : old)
            if (s.id != kEmpty && s.id != kErased) insert(s.id, s.inst);
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;  // taken slots, erased ones included
    std::size_t live_ = 0;
};

}  // namespace engine
