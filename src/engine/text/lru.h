#pragma once
// A small least-recently-used map. Values are destroyed when evicted, so a value that owns a
// resource (a texture) frees it then. Bounded by a count and, for values inserted with their
// size, by bytes too (the newest value always stays).
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

// With a transparent Hash (one with `is_transparent` that hashes a lighter view of the key
// the same way), find() takes that view: a hit then copies nothing.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The value for `key`, now the most recent; null when absent.
    template <class Lookup = Key>
    Value* find(const Lookup& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }

    // Inserts (or replaces) and evicts the oldest past the capacity or the byte budget.
    Value& insert(Key key, Value value, std::size_t bytes = 0) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            bytes_ -= it->second->bytes;
            items_.erase(it->second);
            index_.erase(it);
        }
        items_.push_front(Node{std::move(key), std::move(value), bytes});
        bytes_ += bytes;
        index_.emplace(items_.front().first, items_.begin());
        trim();
        return items_.front().second;
    }

    template <class Pred>
    void eraseIf(Pred pred) {
        for (auto it = items_.begin(); it != items_.end();) {
            if (pred(it->first)) {
                index_.erase(it->first);
                bytes_ -= it->bytes;
                it = items_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void setCapacity(std::size_t capacity) {
        capacity_ = capacity < 1 ? 1 : capacity;
        trim();
    }
    std::size_t capacity() const { return capacity_; }
    // 0: no byte bound.
    void setByteBudget(std::size_t bytes) {
        byteBudget_ = bytes;
        trim();
    }
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return items_.size(); }
    std::size_t evictions() const { return evictions_; }
    void clear() {
        index_.clear();
        items_.clear();
        bytes_ = 0;
    }

private:
    struct Node {
        Key first;
        Value second;
        std::size_t bytes;
    };
    void trim() {
        while (items_.size() > capacity_ || (byteBudget_ > 0 && bytes_ > byteBudget_ && items_.size() > 1)) {
            index_.erase(items_.back().first);
            bytes_ -= items_.back().bytes;
            items_.pop_back();
            ++evictions_;
        }
    }

    std::size_t capacity_;
    std::size_t byteBudget_ = 0;
    std::size_t bytes_ = 0;
    std::size_t evictions_ = 0;
    std::list<Node> items_;
    std::unordered_map<Key, typename std::list<Node>::iterator, Hash, std::equal_to<>> index_;
};

}  // namespace engine
