#pragma once
// The game's one seedable generator. Its own arithmetic (no std distributions), so a
// seed gives the same sequence on every compiler.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { seed_(seed); }
    void seed(std::uint64_t s) { seed_(s); }
    std::uint64_t seedValue() const { return seed0_; }

    std::uint64_t next();
    // [0, 1)
    double unit();
    // [0, n)
    double random(double n) { return unit() * n; }
    // Whole number from 0 to n inclusive (n may be negative: 0 down to n).
    long long irandom(long long n);
    // [a, b)
    double randomRange(double a, double b) { return a + unit() * (b - a); }
    // Whole number from a to b inclusive, either order.
    long long irandomRange(long long a, long long b);

    template <class T>
    T choose(std::initializer_list<T> options) {
        return *(options.begin() + irandom(static_cast<long long>(options.size()) - 1));
    }
    template <class T>
    const T& choose(const std::vector<T>& options) {
        return options[static_cast<std::size_t>(irandom(static_cast<long long>(options.size()) - 1))];
    }

private:
    void seed_(std::uint64_t s);
    std::uint64_t s_[4]{};
    std::uint64_t seed0_ = 0;
};

}  // namespace engine
