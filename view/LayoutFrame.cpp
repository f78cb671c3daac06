#include "view/LayoutFrame.h"

#include <algorithm>

#include "Utils/Message.h"

namespace trovine {
namespace {

using Mode = CLayoutFrame::Mode;
using Rule = CLayoutFrame::Rule;

// The smallest position of the dialog's far edge, seen in the control's terms, at which
// the control still has what its rule promises on that axis.
int32_t MinimumFarEdge(const Rule& rule, int32_t nearEdge, int32_t farEdge) {
    switch (rule.mode) {
        case Mode::Stretch:
            return nearEdge + rule.value + rule.offset;
        case Mode::Move:
            return rule.value + rule.offset;
        case Mode::Fixed:
            break;
    }
    return farEdge;
}

// Applies rule to one axis of a control for the layout area's far edge.
void FollowFarEdge(const Rule& rule, int32_t areaFarEdge, int32_t& nearEdge, int32_t& farEdge) {
    if (rule.mode == Mode::Fixed) {
        return;
    }
    farEdge = std::max(areaFarEdge, MinimumFarEdge(rule, nearEdge, farEdge)) - rule.offset;
    if (rule.mode == Mode::Move) {
        nearEdge = farEdge - rule.value;
    }
}

}  // namespace

CLayoutFrame& CLayoutFrame::AddDlgItem(int32_t controlId) {
    LayoutTarget* control = window_ ? window_->FindChild(controlId) : nullptr;
    if (!control) {
        RaiseMessage("CLayoutFrame::AddDlgItem: Undefined control ID");
    }
    children_.push_back(std::unique_ptr<CLayoutFrame>(new CLayoutFrame(this, control)));
    return *children_.back();
}

CLayoutFrame& CLayoutFrame::StretchVertically(int32_t minimumHeight) {
    vertical_.mode = Mode::Stretch;
    vertical_.value = minimumHeight;
    return *this;
}

CLayoutFrame& CLayoutFrame::StretchHorizontally(int32_t minimumWidth) {
    horizontal_.mode = Mode::Stretch;
    horizontal_.value = minimumWidth;
    return *this;
}

CLayoutFrame& CLayoutFrame::MoveVertically() {
    vertical_.mode = Mode::Move;
    return *this;
}

CLayoutFrame& CLayoutFrame::MoveHorizontally() {
    horizontal_.mode = Mode::Move;
    return *this;
}

void CLayoutFrame::GetInitialSettings() {
    if (outer_) {
        CaptureControl();
    } else if (window_) {
        rect_ = window_->WindowRect();
    }
    for (const auto& child : children_) {
        child->GetInitialSettings();
    }
    captured_ = true;
}

// The offsets are measured against the dialog's whole window rectangle but applied to
// its client area, so at the first layout every far edge that follows the dialog moves
// inward by the dialog's border on that side, and keeps that distance from then on.
void CLayoutFrame::CaptureControl() {
    if (!window_) {
        RaiseMessage("CLayoutFrame::GetInitialSettings: No window defined for control");
    }
    rect_ = window_->WindowRect();
    if (vertical_.mode == Mode::Move) {
        vertical_.value = rect_.Height();
    }
    if (horizontal_.mode == Mode::Move) {
        horizontal_.value = rect_.Width();
    }
    if (!outer_->window_) {
        RaiseMessage("CLayoutFrame::GetInitialSettings: No window defined for outer frame");
    }
    const LayoutRect dialog = outer_->window_->WindowRect();
    vertical_.offset = dialog.bottom - rect_.bottom;
    horizontal_.offset = dialog.right - rect_.right;
    const LayoutPoint origin = outer_->window_->ClientOrigin();
    rect_ = {rect_.left - origin.x, rect_.top - origin.y, rect_.right - origin.x,
             rect_.bottom - origin.y};
}

void CLayoutFrame::UpdateRect() {
    if (outer_) {
        LayOutControl();
    } else {
        LayOutControls();
    }
}

void CLayoutFrame::LayOutControls() {
    if (!window_ || !captured_) {
        return;
    }
    rect_ = window_->ClientRect();
    for (const auto& child : children_) {
        if (child->captured_) {
            rect_.bottom = std::max(rect_.bottom, child->MinimumBottom());
            rect_.right = std::max(rect_.right, child->MinimumRight());
        }
    }
    for (const auto& child : children_) {
        if (child->captured_) {
            child->LayOutControl();
        }
    }
}

void CLayoutFrame::LayOutControl() {
    if (!outer_->window_) {
        RaiseMessage("CLayoutFrame::UpdateRect: No window defined for outer frame");
    }
    if (!window_) {
        RaiseMessage("CLayoutFrame::UpdateRect: No window defined for control");
    }
    FollowFarEdge(horizontal_, outer_->rect_.right, rect_.left, rect_.right);
    FollowFarEdge(vertical_, outer_->rect_.bottom, rect_.top, rect_.bottom);
    if (!window_->MoveTo(rect_)) {
        RaiseMessage("CLayoutFrame::UpdateRect: Resizing control failed");
    }
}

int32_t CLayoutFrame::MinimumRight() const {
    return MinimumFarEdge(horizontal_, rect_.left, rect_.right);
}

int32_t CLayoutFrame::MinimumBottom() const {
    return MinimumFarEdge(vertical_, rect_.top, rect_.bottom);
}

}  // namespace trovine
