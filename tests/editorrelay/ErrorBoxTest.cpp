// When EditorRelay's error box may be a window: only with a display that can show it.
#include <gtest/gtest.h>

#include "editorrelay/ErrorBox.h"
#include "tests/support/ScopedEnvironment.h"

namespace editorrelay {
namespace {

using trovine::testing::ScopedEnvironmentVariable;

// Runs a table of environment settings through DisplayAvailable and compares each answer with the
// row's expected one. The trace message shows the row's three values with "-" for null, so a
// failure points to its row.
TEST(ErrorBoxTest, DisplayAvailableOnlyWithAVisiblePlatform) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
    };
    // Empty display variables count like missing ones, and either display is enough when no
    // platform is named. A named platform decides by itself: xcb passes without a display,
    // offscreen fails with both.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false}, {nullptr, "", "", false},
        {nullptr, ":0", nullptr, true},     {nullptr, nullptr, "wayland-0", true},
        {"xcb", nullptr, nullptr, true},    {"offscreen", ":0", "wayland-0", false},
        {"minimal", ":0", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-")
                     << " " << (c.wayland ? c.wayland : "-"));
        ScopedEnvironmentVariable platform("QT_QPA_PLATFORM", c.platform);
        ScopedEnvironmentVariable display("DISPLAY", c.display);
        ScopedEnvironmentVariable wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(DisplayAvailable(), c.available);
    }
}

}  // namespace
}  // namespace editorrelay
