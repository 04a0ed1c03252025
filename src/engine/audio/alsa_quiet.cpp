/*
 * Swaps ALSA's error handler for one that prints nothing, looked up by name at run time, and puts
 * the default back on destruction.
 */
#include "engine/audio/alsa_quiet.h"

#include <dlfcn.h>

namespace engine {

namespace {

// ALSA's snd_lib_error_handler_t; a null handler is ALSA's own, which prints.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

SetErrorHandler Setter(void* library) {
    return library ? reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler")) : nullptr;
}

}  // namespace

AlsaErrorsMuted::AlsaErrorsMuted() : library_(::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    if (SetErrorHandler set = Setter(library_)) set(&Silent);
}

AlsaErrorsMuted::~AlsaErrorsMuted() {
    if (!library_) return;
    // Restored before dlclose, while this object's own reference still keeps the library and its
    // handler setting loaded.
    if (SetErrorHandler set = Setter(library_)) set(nullptr);
    ::dlclose(library_);
}

}  // namespace engine
