#pragma once
// While the sound device is looked for, ALSA prints its own errors to stderr, one for each
// device name it tries; the mixer says in one line of its own whether the game plays silently.

namespace engine {

// ALSA's error printing is off while this lives and back to ALSA's own afterwards. SDL loads
// ALSA itself; this quiets that same loaded copy, and does nothing where there is none.
class AlsaErrorsMuted {
public:
    AlsaErrorsMuted();
    ~AlsaErrorsMuted();
    AlsaErrorsMuted(const AlsaErrorsMuted&) = delete;
    AlsaErrorsMuted& operator=(const AlsaErrorsMuted&) = delete;

private:
    void* library_ = nullptr;
};

}  // namespace engine
