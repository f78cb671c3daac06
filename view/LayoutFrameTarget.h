// LayoutFrameTarget: the window side of a layout frame. A frame reads the geometry of a
// dialog and of its controls and moves the controls through this interface, so that the
// arithmetic needs no window system: the Qt window binds it to widget geometry, tests
// bind it to a fake. LayoutRect and LayoutPoint are the frame's own geometry types.
// Every rectangle read is on the screen except ClientRect; for a widget that is not a
// top-level window, its screen rectangle is its size at mapToGlobal of its origin, as
// its frame geometry is given in its parent's coordinates.
#pragma once

#include <cstdint>

namespace trovine {

// A rectangle by its edges; right and bottom lie one past the last pixel.
struct LayoutRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const LayoutPoint&) const = default;
};

// A dialog or a control as a layout frame sees it.
class LayoutTarget {
public:
    virtual ~LayoutTarget() = default;

    // The whole window in screen coordinates, borders and caption included.
    virtual LayoutRect WindowRect() const = 0;
    // The client area in client coordinates: left and top are 0.
    virtual LayoutRect ClientRect() const = 0;
    // The screen position of the client area's top-left corner.
    virtual LayoutPoint ClientOrigin() const = 0;
    // The child window with that identifier, or nullptr when there is none. The child
    // belongs to this target (or to the window system) and outlives the frames using it.
    virtual LayoutTarget* FindChild(int32_t id) = 0;
    // Moves and sizes this window to rect, in its parent's client coordinates, without
    // changing its stacking order. False when the window system refuses.
    virtual bool MoveTo(const LayoutRect& rect) = 0;
};

}  // namespace trovine
