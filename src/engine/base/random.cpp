/*
 * Expands one 64-bit seed into four state words with splitmix; the draws all come from next(), so
 * call order decides the results.
 */
#include "engine/base/random.h"

#include <cmath>

namespace engine {

static std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static std::uint64_t rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }

void Random::seed_(std::uint64_t s) {
    seed0_ = s;
    std::uint64_t x = s;
    for (auto& w : s_) w = splitmix(x);
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// Keeps the top 53 bits, which a double holds exactly, so the result cannot round up to 1.
double Random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

long long Random::irandom(long long n) {
    // Returns without a draw, leaving the sequence where it was.
    if (n == 0) return 0;
    // The + 1 makes n reachable: irandom(-3) takes next() % 4, then negates it.
    const long long span = (n > 0 ? n : -n) + 1;
    const long long v = static_cast<long long>(next() % static_cast<std::uint64_t>(span));
    return n > 0 ? v : -v;
}

long long Random::irandomRange(long long a, long long b) {
    if (a > b) std::swap(a, b);
    return a + irandom(b - a);
}

}  // namespace engine
