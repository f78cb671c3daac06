#include "platform/Sound.h"

#include <canberra.h>

namespace trovine {
namespace {

// The run's canberra context, or nullptr when none can be made.
ca_context* SoundContext() {
    static ca_context* const context = [] {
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

void PlaySoundFile(std::string_view eventId, const std::string& file) {
    ca_context* context = SoundContext();
    if (context == nullptr) {
        return;
    }
    const std::string id(eventId);
    if (file.empty()) {
        ca_context_play(context, 0, CA_PROP_EVENT_ID, id.c_str(), nullptr);
    } else {
        ca_context_play(context, 0, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_MEDIA_FILENAME,
                        file.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    }
}

}  // namespace trovine
