/*
 * Lets a layout frame measure and move a widget by translating between Qt geometry and layout
 * rectangles. FindChild wraps a descendant the first time its id is asked for and hands back the
 * same wrapper afterwards.
 */
#include "ui/WidgetLayoutTarget.h"

namespace trovine {
namespace {

LayoutRect ToLayoutRect(const QRect& rect) {
    // QRect::right() is left + width - 1, so the far edges are computed from the size: left 10 and
    // width 5 give right 15.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

QString ControlName(int id) {
    return QStringLiteral("c%1").arg(id);
}

LayoutRect WidgetLayoutTarget::WindowRect() const {
    if (widget_.isWindow()) {
        return ToLayoutRect(widget_.frameGeometry());
    }
    // A child's geometry is in its parent's coordinates.
    return ToLayoutRect(QRect(widget_.mapToGlobal(QPoint(0, 0)), widget_.size()));
}

LayoutRect WidgetLayoutTarget::ClientRect() const {
    return ToLayoutRect(widget_.rect());
}

LayoutPoint WidgetLayoutTarget::ClientOrigin() const {
    const QPoint origin = widget_.mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y()};
}

LayoutTarget* WidgetLayoutTarget::FindChild(int32_t id) {
    auto known = children_.find(id);
    if (known != children_.end()) {
        return known->second.get();
    }
    auto* child = widget_.findChild<QWidget*>(ControlName(id));
    if (child == nullptr) {
        return nullptr;
    }
    // The map owns the wrapper. A failed lookup is not remembered, so a control created later can
    // still be found.
    return children_.emplace(id, std::make_unique<WidgetLayoutTarget>(*child)).first->second.get();
}

bool WidgetLayoutTarget::MoveTo(const LayoutRect& rect) {
    widget_.setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    return true;
}

}  // namespace trovine
