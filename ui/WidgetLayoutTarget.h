// WidgetLayoutTarget: a QWidget as a layout frame sees it (view/LayoutFrameTarget.h).
// The window rectangle is the widget's frame geometry on the screen, the client
// rectangle its own rectangle; a control is found among the widget's descendants by its
// object name "c" and its id. The targets of the controls are made on first use and
// owned by the target of the window; the widgets are not owned.
#pragma once

#include <QWidget>

#include <map>
#include <memory>

#include "view/LayoutFrameTarget.h"

namespace trovine {

class WidgetLayoutTarget final : public LayoutTarget {
public:
    explicit WidgetLayoutTarget(QWidget& widget) : widget_(widget) {}

    LayoutRect WindowRect() const override;
    LayoutRect ClientRect() const override;
    LayoutPoint ClientOrigin() const override;
    LayoutTarget* FindChild(int32_t id) override;
    bool MoveTo(const LayoutRect& rect) override;

private:
    QWidget& widget_;
    std::map<int32_t, std::unique_ptr<WidgetLayoutTarget>> children_;
};

// The object name of the control with id: "c" and the id, as tests find it.
QString ControlName(int id);

// The control id of window, as the kind of widget it is (null when it is none).
template <typename Widget>
Widget* FindControl(const QWidget& window, int id) {
    return window.findChild<Widget*>(ControlName(id));
}

}  // namespace trovine
