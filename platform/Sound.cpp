#include "platform/Sound.h"

#include <canberra.h>
#include <dlfcn.h>

namespace trovine {
namespace {

// ALSA's error handler type, as alsa/error.h declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports each failure to open a device on standard error unless the program sets
// its own handler. The library is loaded here only to set it (canberra's ALSA backend
// shares the loaded library), and stays loaded; without ALSA there is nothing to say.
void SilenceAlsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(IgnoreAlsaError);
    }
}

// The run's canberra context, or nullptr when none can be made.
ca_context* SoundContext() {
    static ca_context* const context = [] {
        SilenceAlsa();
        ca_context* made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS) {
            return static_cast<ca_context*>(nullptr);
        }
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Trovine", nullptr);
        return made;
    }();
    return context;
}

}  // namespace

std::string PlaySoundFile(std::string_view eventId, const std::string& file) {
    ca_context* context = SoundContext();
    if (context == nullptr) {
        return "libcanberra could not be set up";
    }
    const std::string id(eventId);
    const int result =
        file.empty()
            ? ca_context_play(context, 0, CA_PROP_EVENT_ID, id.c_str(), nullptr)
            : ca_context_play(context, 0, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_MEDIA_FILENAME,
                              file.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    return result == CA_SUCCESS ? "" : ca_strerror(result);
}

}  // namespace trovine
