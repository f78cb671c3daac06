#include "view/ViewControls.h"

namespace trovine {

std::array<ViewControl, 6> ViewControls(bool fileView) {
    const bool files = fileView;
    return {{
        {1033, files},   // AutoExpand
        {1035, files},   // Globals first
        {1034, files},   // Expand All
        {1047, !files},  // Only Calls
        {1042, !files},  // Find Context
        {1061, !files},  // SEARCH
    }};
}

}  // namespace trovine
