#pragma once
// Small value, list and boolean operations shared by the whole game.
//
// Arrays are std::vector (or any sized range) and lists are std::deque: a list is cycled
// from the front and refilled at the back, which a deque does in constant time.
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace game {

// `value` moved toward `target` by `step` (expected positive), never past the target.
double reach(double value, double target, double step);

// Number of elements of an array, list or map.
template <class C>
int len(const C& container) {
    return static_cast<int>(std::size(container));
}

// A new list of the values in argument order. The list is returned by value, so the
// caller owns it and it is freed with its owner.
template <class... Ts>
auto ListFromArgs(Ts&&... values) {
    using T = std::common_type_t<std::decay_t<Ts>...>;
    return std::deque<T>{static_cast<T>(std::forward<Ts>(values))...};
}

// Moves the first element to the back and returns it, so that successive calls cycle
// through the list. An empty list gives nothing.
template <class T>
std::optional<T> ListLoop(std::deque<T>& list) {
    if (list.empty()) return std::nullopt;
    T front = std::move(list.front());
    list.pop_front();
    list.push_back(front);
    return front;
}

// The handle test: true when the handle is defined and names an existing list or map.
// Lists and maps here are owned values, not numbered handles, so "a handle that may be
// undefined" is an optional, a pointer, or a weak pointer to a shared one; for the weak
// pointer "existing" also means it has not been freed since.
template <class T>
bool DataExists(const std::optional<T>& handle) {
    return handle.has_value();
}
template <class T>
bool DataExists(const T* handle) {
    return handle != nullptr;
}
template <class T>
bool DataExists(const std::weak_ptr<T>& handle) {
    return !handle.expired();
}
template <class T>
bool DataExists(const std::shared_ptr<T>& handle) {
    return handle != nullptr;
}

// True only for exactly 1 (2 is not a boolean).
bool BooleanFromInt(double i);
// 1 for a true value (a real above 0.5), else 0.
int IntFromBoolean(double b);
// "true" for a value above 0.5, else "false".
std::string BoolWord(double x);

}  // namespace game
