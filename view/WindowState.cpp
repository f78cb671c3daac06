/*
 * Chooses a window's opening place from stored values; the restored rectangle and the placement
 * are judged independently, so both can apply.
 */
#include "view/WindowState.h"

namespace trovine {
namespace {

bool IsEmpty(const WindowRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Shared edges count as within, so a rectangle equal to the desktop passes.
bool LiesWithin(const WindowRect& inner, const WindowRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

InitialPlacement ChooseInitialPlacement(const WindowRect& windowRect, const WindowRect& desktop,
                                        const WindowPlacement& placement) {
    InitialPlacement initial;
    // LiesWithin alone could accept reversed edges, such as left 50 and right 40.
    if (!IsEmpty(windowRect) && LiesWithin(windowRect, desktop)) {
        initial.restored = windowRect;
    }
    initial.maximize = placement.maximized;
    if (!placement.maximized && !IsEmpty(placement.rect)) {
        initial.moved = placement.rect;
    }
    return initial;
}

}  // namespace trovine
