/*
 * Drives CLayoutFrame against a fake window system that does nothing but rectangle arithmetic. A
 * frame is given a window, controls are added by identifier with stretch or move rules,
 * GetInitialSettings records the designed geometry, and UpdateRect then places the controls for
 * the current client size. That order matters, since a control that was not captured is left
 * alone. The tests resize the fake dialog, call UpdateRect and compare each control's place in its
 * parent's client coordinates. Error cases compare the text of the raised message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <utility>

#include "tests/support/MessageOf.h"
#include "view/LayoutFrame.h"

namespace trovine {

// Lets GoogleTest print a rectangle as (left,top,right,bottom) when a comparison fails.
std::ostream& operator<<(std::ostream& out, const LayoutRect& r) {
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

using testing::MessageOf;

// A window of a fake window system: its rectangle on the screen, the thickness of its
// frame on each side (the caption counts at the top) and its controls by identifier.
class FakeWindow : public LayoutTarget {
public:
    // The parent is borrowed, not owned, and must outlive the control. A top-level window has
    // none, so MoveTo and Placement, which go through the parent, may be called on controls alone.
    FakeWindow(LayoutRect screen, LayoutRect frame, const FakeWindow* parent = nullptr)
        : screen_(screen), frame_(frame), parent_(parent) {}

    LayoutRect WindowRect() const override { return screen_; }
    LayoutRect ClientRect() const override {
        // The client area starts at (0, 0) and loses the frame on both sides: a window of 400 x
        // 320 with a 20 pixel caption has a client area of 400 x 300.
        return {0, 0, screen_.Width() - frame_.left - frame_.right,
                screen_.Height() - frame_.top - frame_.bottom};
    }
    LayoutPoint ClientOrigin() const override {
        return {screen_.left + frame_.left, screen_.top + frame_.top};
    }
    // Searches the direct children and does not descend into their own controls; an unknown
    // identifier gives null.
    LayoutTarget* FindChild(int32_t id) override {
        const auto found = controls_.find(id);
        return found == controls_.end() ? nullptr : found->second.get();
    }
    bool MoveTo(const LayoutRect& rect) override {
        // A refused move leaves both the rectangle and the counter as they were.
        if (refuseMoves) {
            return false;
        }
        ++moves;
        // The rectangle arrives in the parent's client coordinates, while screen_ is kept in
        // screen coordinates, so the parent's client origin is added.
        const LayoutPoint origin = parent_->ClientOrigin();
        screen_ = {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
                   rect.bottom + origin.y};
        return true;
    }

    // Adds a borderless control at rect in this window's client coordinates.
    FakeWindow& AddControl(int32_t id, LayoutRect rect) {
        // For a client origin of (100, 70) the rectangle {10, 20, 110, 70} is stored as {110, 90,
        // 210, 140}.
        const LayoutPoint origin = ClientOrigin();
        auto control =
            std::make_unique<FakeWindow>(LayoutRect{rect.left + origin.x, rect.top + origin.y,
                                                    rect.right + origin.x, rect.bottom + origin.y},
                                         LayoutRect{}, this);
        // The reference is taken before the pointer is moved into the map and stays valid, because
        // the control itself does not change its address. Adding the same identifier again
        // destroys the earlier control and leaves references to it dangling.
        FakeWindow& added = *control;
        controls_[id] = std::move(control);
        return added;
    }

    // Changes the size of the client area; the window keeps its top-left corner.
    void ResizeClient(int32_t width, int32_t height) {
        // The frame is added back on both sides, so ClientRect then reports exactly width x
        // height. Controls keep their screen rectangles; as the top-left corner stays, their
        // placement does not change until someone moves them.
        screen_.right = screen_.left + frame_.left + width + frame_.right;
        screen_.bottom = screen_.top + frame_.top + height + frame_.bottom;
    }

    // Where this control lies in its parent's client coordinates.
    LayoutRect Placement() const {
        // Undoes the conversion of MoveTo, so a test can compare with the same coordinates it
        // passed to AddControl.
        const LayoutPoint origin = parent_->ClientOrigin();
        return {screen_.left - origin.x, screen_.top - origin.y, screen_.right - origin.x,
                screen_.bottom - origin.y};
    }

    // Counts accepted moves, including those to the place where the control already is. A test can
    // therefore tell "not touched" from "moved to the same spot".
    int moves = 0;
    bool refuseMoves = false;

private:
    LayoutRect screen_;
    LayoutRect frame_;
    const FakeWindow* parent_;
    std::map<int32_t, std::unique_ptr<FakeWindow>> controls_;
};

// A dialog away from the screen's origin, with a caption but no side or bottom border
// (the border's effect has its own test), designed with a 400 x 300 client area.
class LayoutFrameTest : public ::testing::Test {
protected:
    // Declared before the frame, so it is destroyed after it and the pointer the frame was given
    // stays valid for the frame's whole life.
    FakeWindow dialog{{100, 50, 500, 370}, {0, 20, 0, 0}};
    CLayoutFrame frame;

    LayoutFrameTest() { frame.SetWindow(&dialog); }

    void Resize(int32_t width, int32_t height) {
        // The fake sends no size notification, so the layout has to be asked for explicitly after
        // each change of size.
        dialog.ResizeClient(width, height);
        frame.UpdateRect();
    }
};

// Each case builds its own window and frame instead of using the fixture's, so no case starts from
// a size or rule that an earlier one left behind. The far edges keep their captured distance: at
// width 500 a stretched right edge is 500 - 290 = 210, and at 350 it is 60.
TEST_F(LayoutFrameTest, EachRuleOnEachAxisFollowsTheDialog) {
    // The control's far edges lie 290 from the right and 230 from the bottom.
    const LayoutRect designed{10, 20, 110, 70};
    struct Case {
        const char* name;
        // Receives the frame that AddDlgItem returned for the control. The rule methods can be
        // chained, which lets one case set a different rule on each axis.
        std::function<void(CLayoutFrame&)> rules;
        int32_t width, height;
        LayoutRect expected;
    };
    // Below the minimum a stretched control keeps its least extent: at width 200 the right edge
    // would be -90, but a minimum of 30 holds it at 10 + 30 = 40. A moved control keeps its size
    // and stops at 0: at width 200 it spans 0 to 100, and at 437 it has shifted by 37.
    const Case cases[] = {
        {"fixed, larger", [](CLayoutFrame&) {}, 500, 400, designed},
        {"fixed, smaller", [](CLayoutFrame&) {}, 50, 40, designed},
        {"stretch x, larger",
         [](CLayoutFrame& f) { f.StretchHorizontally(30); },
         500,
         300,
         {10, 20, 210, 70}},
        {"stretch x, smaller",
         [](CLayoutFrame& f) { f.StretchHorizontally(30); },
         350,
         300,
         {10, 20, 60, 70}},
        {"stretch x, below minimum",
         [](CLayoutFrame& f) { f.StretchHorizontally(30); },
         200,
         300,
         {10, 20, 40, 70}},
        {"stretch x, minimum 0",
         [](CLayoutFrame& f) { f.StretchHorizontally(0); },
         100,
         300,
         {10, 20, 10, 70}},
        {"stretch y, larger",
         [](CLayoutFrame& f) { f.StretchVertically(20); },
         400,
         450,
         {10, 20, 110, 220}},
        {"stretch y, below minimum",
         [](CLayoutFrame& f) { f.StretchVertically(20); },
         400,
         100,
         {10, 20, 110, 40}},
        {"stretch y, minimum 0",
         [](CLayoutFrame& f) { f.StretchVertically(0); },
         400,
         10,
         {10, 20, 110, 20}},
        {"move x, larger",
         [](CLayoutFrame& f) { f.MoveHorizontally(); },
         437,
         300,
         {47, 20, 147, 70}},
        {"move x, below minimum",
         [](CLayoutFrame& f) { f.MoveHorizontally(); },
         200,
         300,
         {0, 20, 100, 70}},
        {"move y, larger",
         [](CLayoutFrame& f) { f.MoveVertically(); },
         400,
         333,
         {10, 53, 110, 103}},
        {"move y, below minimum",
         [](CLayoutFrame& f) { f.MoveVertically(); },
         400,
         100,
         {10, 0, 110, 50}},
        {"stretch x, move y",
         [](CLayoutFrame& f) { f.StretchHorizontally(5).MoveVertically(); },
         500,
         400,
         {10, 120, 210, 170}},
        {"move x, stretch y",
         [](CLayoutFrame& f) { f.MoveHorizontally().StretchVertically(5); },
         450,
         280,
         {60, 20, 160, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow window{{100, 50, 500, 370}, {0, 20, 0, 0}};
        FakeWindow& control = window.AddControl(1, designed);
        CLayoutFrame layout;
        layout.SetWindow(&window);
        c.rules(layout.AddDlgItem(1));
        // Capturing comes after the control was added and before the first resize, since the
        // distances to the far edges are taken from the geometry found at this moment.
        layout.GetInitialSettings();
        layout.UpdateRect();
        // A layout at the captured size must change nothing. The caption does not disturb this,
        // because far edges are measured from the right and the bottom, where this window has no
        // border.
        EXPECT_EQ(control.Placement(), designed) << "at the designed size";
        window.ResizeClient(c.width, c.height);
        layout.UpdateRect();
        EXPECT_EQ(control.Placement(), c.expected);
    }
}

// The three controls are tied to the dialog's far edges, not to one another. They stay aligned
// because each edge that follows is shifted by the same d: the list's bottom goes to 250 + d and
// the button's top to 260 + d, so the gap of 10 remains.
TEST_F(LayoutFrameTest, EnlargingMovesEveryFollowingEdgeByTheSameAmount) {
    FakeWindow& list = dialog.AddControl(1021, {10, 10, 200, 250});
    FakeWindow& button = dialog.AddControl(1033, {10, 260, 80, 290});
    FakeWindow& preview = dialog.AddControl(1030, {210, 10, 390, 290});
    frame.AddDlgItem(1021).StretchVertically(20);
    frame.AddDlgItem(1033).MoveVertically();
    frame.AddDlgItem(1030).StretchVertically(20).StretchHorizontally(100);
    frame.GetInitialSettings();
    for (const int32_t d : {1, 7, 250}) {
        SCOPED_TRACE(d);
        Resize(400 + d, 300 + d);
        EXPECT_EQ(list.Placement(), (LayoutRect{10, 10, 200, 250 + d}));
        EXPECT_EQ(button.Placement(), (LayoutRect{10, 260 + d, 80, 290 + d}));
        EXPECT_EQ(preview.Placement(), (LayoutRect{210, 10, 390 + d, 290 + d}));
    }
}

TEST_F(LayoutFrameTest, BelowTheMinimumControlsStayWhereTheMinimumPutsThem) {
    // A list that stretches down to at least 20 pixels, and a button under it that moves
    // with the bottom edge: shrinking further clips them, it does not squeeze them.
    FakeWindow& list = dialog.AddControl(1021, {10, 10, 200, 250});
    FakeWindow& button = dialog.AddControl(1033, {10, 260, 80, 290});
    frame.AddDlgItem(1021).StretchVertically(20);
    frame.AddDlgItem(1033).MoveVertically();
    frame.GetInitialSettings();
    // The list needs 10 above it, its minimum of 20 and 50 below it, so the layout height does not
    // fall under 80. All four heights are smaller, hence the same result each time: the list ends
    // at 80 - 50 = 30 and the button at 80 - 10 = 70.
    for (const int32_t height : {70, 30, 1, 0}) {
        SCOPED_TRACE(height);
        Resize(400, height);
        EXPECT_EQ(list.Placement(), (LayoutRect{10, 10, 200, 30}));
        EXPECT_EQ(button.Placement(), (LayoutRect{10, 40, 80, 70}));
    }
}

TEST_F(LayoutFrameTest, MoveKeepsTheExactExtentThroughAnySizes) {
    FakeWindow& button = dialog.AddControl(1, {300, 260, 377, 283});
    frame.AddDlgItem(1).MoveVertically().MoveHorizontally();
    frame.GetInitialSettings();
    // The sizes go far above the designed one and down to zero, on one axis or on both, so that
    // clamping on one axis cannot disturb the extent on the other.
    const std::pair<int32_t, int32_t> sizes[] = {{401, 299}, {5000, 3}, {0, 0}, {399, 7000}};
    for (const auto& [width, height] : sizes) {
        Resize(width, height);
        EXPECT_EQ(button.Placement().Width(), 77);
        EXPECT_EQ(button.Placement().Height(), 23);
    }
    // Back at the designed size the button must be exactly where it began. Positions follow from
    // the captured geometry, so a long series of resizes adds up no error.
    Resize(400, 300);
    EXPECT_EQ(button.Placement(), (LayoutRect{300, 260, 377, 283}));
}

// A fixed control takes part in the minimum size too: the label reaches to 380 and 280, and the
// layout area does not get smaller than that. The edit was captured 350 from the right and 10 from
// the bottom, so at 100 x 100 its far edges are 380 - 350 = 30 and 280 - 10 = 270.
TEST_F(LayoutFrameTest, FixedControlsNeverMoveButKeepTheAreaFromShrinking) {
    FakeWindow& label = dialog.AddControl(1, {10, 10, 380, 280});
    FakeWindow& edit = dialog.AddControl(2, {10, 285, 50, 290});
    frame.AddDlgItem(1);
    frame.AddDlgItem(2).StretchHorizontally(0).MoveVertically();
    frame.GetInitialSettings();
    Resize(100, 100);
    EXPECT_EQ(label.Placement(), (LayoutRect{10, 10, 380, 280}));
    // The area stays 380 wide and 280 high: the edit's far edges keep their distances to
    // that area, not to the visible client area.
    EXPECT_EQ(edit.Placement(), (LayoutRect{10, 265, 30, 270}));
}

TEST_F(LayoutFrameTest, FarEdgesMoveInByTheDialogsBorderAtTheFirstLayout) {
    // Offsets are taken from the window rectangle (border included) and applied to the
    // client area, so following edges end up the border's thickness further in, once.
    FakeWindow bordered{{100, 50, 508, 374}, {4, 20, 4, 4}};  // client 400 x 300
    FakeWindow& fixed = bordered.AddControl(1, {10, 10, 50, 50});
    FakeWindow& moving = bordered.AddControl(2, {300, 260, 380, 290});
    FakeWindow& stretching = bordered.AddControl(3, {10, 60, 390, 250});
    CLayoutFrame layout;
    layout.SetWindow(&bordered);
    layout.AddDlgItem(1);
    layout.AddDlgItem(2).MoveVertically().MoveHorizontally();
    layout.AddDlgItem(3).StretchVertically(10).StretchHorizontally(10);
    layout.GetInitialSettings();
    // The second pass must give the same numbers: the offsets are not captured again by a layout,
    // so the border is not subtracted twice.
    for (int pass = 0; pass < 2; ++pass) {
        layout.UpdateRect();
        EXPECT_EQ(fixed.Placement(), (LayoutRect{10, 10, 50, 50}));
        EXPECT_EQ(moving.Placement(), (LayoutRect{296, 256, 376, 286}));
        EXPECT_EQ(stretching.Placement(), (LayoutRect{10, 60, 386, 246}));
    }
}

TEST_F(LayoutFrameTest, UnknownControlRaisesAndAddsNothing) {
    FakeWindow& known = dialog.AddControl(1, {10, 10, 50, 50});
    EXPECT_EQ(MessageOf([&] { frame.AddDlgItem(2); }),
              "CLayoutFrame::AddDlgItem: Undefined control ID");
    frame.AddDlgItem(1);
    frame.GetInitialSettings();
    Resize(500, 500);
    // Exactly one move for one layout: the failed AddDlgItem left no entry behind. It also shows
    // that a fixed control is still passed to MoveTo, with an unchanged rectangle.
    EXPECT_EQ(known.moves, 1);

    CLayoutFrame windowless;
    EXPECT_EQ(MessageOf([&] { windowless.AddDlgItem(1); }),
              "CLayoutFrame::AddDlgItem: Undefined control ID");
    // Neither call raises here, because the frame has no controls. With a control added, capturing
    // without an outer window is an error, as the failure cases show.
    windowless.GetInitialSettings();
    windowless.UpdateRect();  // without a window there is nothing to lay out
}

// Every case starts from a frame that was set up and captured successfully, so the one change made
// by its call is what raises the message. The suite has a name of its own because GoogleTest does
// not allow TEST and TEST_F to share one.
TEST(LayoutFrameFailureTest, FailuresRaiseTheirMessages) {
    struct Case {
        const char* name;
        // Gets the dialog's frame, the frame of its one control and the fake control itself, so a
        // case can break the setup at any of the three.
        std::function<void(CLayoutFrame& dialogFrame, CLayoutFrame& child, FakeWindow& control)>
            call;
        const char* message;
    };
    const Case cases[] = {
        {"refused move",
         [](CLayoutFrame& dialogFrame, CLayoutFrame&, FakeWindow& control) {
             control.refuseMoves = true;
             dialogFrame.UpdateRect();
         },
         "CLayoutFrame::UpdateRect: Resizing control failed"},
        {"capture without dialog",
         [](CLayoutFrame& dialogFrame, CLayoutFrame&, FakeWindow&) {
             dialogFrame.SetWindow(nullptr);
             dialogFrame.GetInitialSettings();
         },
         "CLayoutFrame::GetInitialSettings: No window defined for outer frame"},
        {"layout without dialog",
         [](CLayoutFrame& dialogFrame, CLayoutFrame& child, FakeWindow&) {
             dialogFrame.SetWindow(nullptr);
             // The layout is asked of the control's frame directly. The message speaks of the
             // outer frame, so a child looks at its parent's window as well as at its own.
             child.UpdateRect();
         },
         "CLayoutFrame::UpdateRect: No window defined for outer frame"},
        {"layout without control",
         [](CLayoutFrame& dialogFrame, CLayoutFrame& child, FakeWindow&) {
             // Here the dialog still has its window and the control has lost its own, and the
             // message tells the two situations apart.
             child.SetWindow(nullptr);
             dialogFrame.UpdateRect();
         },
         "CLayoutFrame::UpdateRect: No window defined for control"},
        {"capture without control",
         [](CLayoutFrame& dialogFrame, CLayoutFrame& child, FakeWindow&) {
             child.SetWindow(nullptr);
             dialogFrame.GetInitialSettings();
         },
         "CLayoutFrame::GetInitialSettings: No window defined for control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No border at all, so the window and its client area have the same size.
        FakeWindow dialog{{0, 0, 400, 300}, {}};
        FakeWindow& control = dialog.AddControl(1, {10, 10, 50, 50});
        CLayoutFrame dialogFrame;
        dialogFrame.SetWindow(&dialog);
        CLayoutFrame& child = dialogFrame.AddDlgItem(1).StretchHorizontally(5);
        dialogFrame.GetInitialSettings();
        EXPECT_EQ(MessageOf([&] { c.call(dialogFrame, child, control); }), c.message);
    }
}

TEST_F(LayoutFrameTest, NothingMovesBeforeTheGeometryIsCaptured) {
    FakeWindow& first = dialog.AddControl(1, {10, 10, 50, 50});
    FakeWindow& later = dialog.AddControl(2, {60, 10, 100, 50});
    frame.AddDlgItem(1).MoveHorizontally();
    // UpdateRect skips a control whose geometry was not captured and does not raise. A size change
    // that arrives during setup is therefore harmless.
    Resize(500, 300);
    EXPECT_EQ(first.moves, 0);

    // The designed size is restored before capturing; captured at width 500, the button would have
    // been given a distance 100 pixels too large.
    dialog.ResizeClient(400, 300);
    frame.GetInitialSettings();
    frame.AddDlgItem(2).MoveHorizontally();
    Resize(450, 300);
    EXPECT_EQ(first.Placement(), (LayoutRect{60, 10, 100, 50}));
    // Capture counts for each control, not for the frame as a whole: the second control was added
    // afterwards and stays put, while the first one moves by 50.
    EXPECT_EQ(later.moves, 0);
}

TEST_F(LayoutFrameTest, NestedFramesAreCapturedButLaidOutOneLevelDeep) {
    FakeWindow& group = dialog.AddControl(1, {10, 10, 210, 110});
    FakeWindow& inner = group.AddControl(7, {5, 5, 45, 25});
    // The frame returned for a control is a full CLayoutFrame whose window is that control, so it
    // can be given controls of its own.
    CLayoutFrame& groupFrame = frame.AddDlgItem(1).StretchHorizontally(50);
    EXPECT_EQ(MessageOf([&] { groupFrame.AddDlgItem(1); }),
              "CLayoutFrame::AddDlgItem: Undefined control ID")
        << "a control's frame looks among that control's children only";
    groupFrame.AddDlgItem(7).MoveHorizontally().MoveVertically();
    frame.GetInitialSettings();
    Resize(500, 300);
    EXPECT_EQ(group.Placement(), (LayoutRect{10, 10, 310, 110}));
    // The dialog's UpdateRect places the group but does not go on to the group's controls. The
    // counter is checked because it would also notice a move to the same place.
    EXPECT_EQ(inner.moves, 0);
}

}  // namespace
}  // namespace trovine
