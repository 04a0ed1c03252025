#pragma once
// Object types. Every type of instance is a C++ class derived from Instance, declared
// with BB_OBJECT(Type, Parent) so that the engine can name it, test it by exact type or
// by family, and create one of it from a TypeRef value.
#include <cstdint>

namespace engine {

class Instance;

struct TypeInfo {
    const char* name;
    const TypeInfo* parent;
    Instance* (*make)();

    // Family test: this type is `other` or derives from it.
    bool isA(const TypeInfo* other) const {
        for (const TypeInfo* t = this; t; t = t->parent)
            if (t == other) return true;
        return false;
    }
};

// An object type as a value ("create one of this", "is it a menu of this kind").
using TypeRef = const TypeInfo*;

template <class T>
Instance* MakeInstance() {
    return new T();
}

template <class T>
TypeRef TypeOf() {
    return &T::kType;
}

// A handle to an instance: knows when its target is gone (World::exists). Never reuse
// an id, so a stale handle can never find a newer instance.
struct Handle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Handle a, Handle b) { return a.id == b.id; }
};

// The "no instance" value.
inline constexpr Handle noone{};

}  // namespace engine

// Declares an object type: put it first in the class body.
//   class Player : public Character { BB_OBJECT(Player, Character) ... };
#define BB_OBJECT(Type, Parent)                                                              \
public:                                                                                      \
    inline static const ::engine::TypeInfo kType{#Type, &Parent::kType,                      \
                                                 &::engine::MakeInstance<Type>};             \
    const ::engine::TypeInfo& typeInfo() const override { return kType; }                        \
                                                                                             \
public:
