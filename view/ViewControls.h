// ViewControls: which controls the two views of the item list show. The file view and
// the logical view share places in the main window: the file view shows "AutoExpand",
// "Globals first" and "Expand All", the logical view "Only Calls", "Find Context" and
// "SEARCH" in their stead.
#pragma once

#include <array>
#include <cstdint>

namespace trovine {

struct ViewControl {
    int32_t id;
    bool shown;
};

// Every control that depends on the view, with whether the file view (fileView) or the
// logical view shows it.
std::array<ViewControl, 6> ViewControls(bool fileView);

}  // namespace trovine
