// Controls on real windows of the offscreen application: alignment, anchors, constraints, the component
// messages of own and parent values, parents, tab order, painting of windowless children and the mouse.
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TDragImageList.h>
#include <platform/vcl/TGraphicControl.h>
#include <platform/vcl/THintWindow.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A top-level window with no frame, as a form without a border is.
class THost : public TCustomControl {
public:
    // The size of 200 x 100 at the origin is the starting point of the expected rectangles in the
    // tests below. As the window has no frame, its client coordinates equal screen coordinates
    // while it stays there.
    explicit THost(TComponent* owner) : TCustomControl(owner)
    {
        m_controlStyle += TControlStyle{csAcceptsControls};
        SetBounds(0, 0, 200, 100);
        SetColor(clWhite);
    }
    // Taken off each of the four sides in AdjustClientRect, in addition to what the base class
    // takes.
    int Inset = 0;
    // With clNone the host fills nothing, but its paints are still recorded.
    TColor PaintColor = clNone;
    // One entry for each call of Paint, in client coordinates. A test that counts repaints clears
    // it first.
    std::vector<TRect> PaintClips;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        // Replaces the whole style that the base prepared. WS_POPUP without WS_CHILD makes the
        // window top-level, and WS_CLIPCHILDREN keeps the host's painting out of its windowed
        // children. WS_VISIBLE has to follow Visible(), or the window and the property would
        // disagree from the start.
        Params.Style = WS_POPUP | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0);
        Params.WndParent = nullptr;
    }
    void AdjustClientRect(TRect& Rect) override
    {
        TCustomControl::AdjustClientRect(Rect);
        // Works on the rectangle the base has already adjusted, so both reductions add up. With
        // Inset 2 and padding 1, 3, 5, 7, the client area (0, 0)-(200, 100) ends as (3, 5)-(193,
        // 91).
        Rect = TRect(Rect.Left + Inset, Rect.Top + Inset, Rect.Right - Inset, Rect.Bottom - Inset);
    }
    void Paint() override
    {
        // Recorded before the colour is checked, so that a host which fills nothing still counts
        // its paints.
        PaintClips.push_back(Canvas()->ClipRect());
        if (PaintColor == clNone)
            return;
        Canvas()->Brush()->SetColor(PaintColor);
        Canvas()->FillRect(ClientRect());
    }
};

// Records the component messages it gets, and paints itself in one colour over more than its rectangle (the
// parent's clip must cut it).
template<typename Base>
class TRecorder : public Base {
public:
    using Base::Base;
    // Gets the numbers of component messages. Tests attach it after the control has its parent, so
    // what is sent while joining stays out of the log.
    std::vector<UINT>* Journal = nullptr;
    std::string Label;
    std::vector<std::string>* Events = nullptr;
    TColor Fill = clNone;
    // When false, the control answers CM_HITTEST with 0 and the mouse goes to what lies beneath
    // it.
    bool HitTest = true;

    // Records a message before passing it on. A message that the base sends to this control while
    // handling the first one therefore comes after it in the journal, as CM_COLORCHANGED does
    // after CM_PARENTCOLORCHANGED.
    void Dispatch(TMessage& Message) override
    {
        // The range runs from CM_BASE up to and including CM_BASE + 0xFF, which leaves ordinary
        // window messages such as WM_PAINT out of the journal.
        if (Journal && Message.Msg >= CM_BASE && Message.Msg < CM_BASE + 0x100)
            Journal->push_back(Message.Msg);
        if (Events && (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE))
            Events->push_back((Message.Msg == CM_MOUSEENTER ? "enter " : "leave ") + Label);
        // Returns without calling Base, whose own answer could replace the 0.
        if (Message.Msg == CM_HITTEST && !HitTest) {
            Message.Result = 0;
            return;
        }
        Base::Dispatch(Message);
    }

protected:
    void Paint() override
    {
        if (Fill == clNone)
            return;
        // The base is a template parameter, so Canvas is looked up in it only when written with
        // this->.
        this->Canvas()->Brush()->SetColor(Fill);
        this->Canvas()->FillRect(TRect(-50, -50, 500, 500));
    }
};
using TGraphicRecorder = TRecorder<TGraphicControl>;
using TWindowedRecorder = TRecorder<TCustomControl>;

// Reads one pixel at client coordinates, which must lie inside the client area. The copy holds red
// in bits 16 to 23 and blue in the lowest byte, while a COLORREF has them the other way round:
// 0xFF0000 in the copy becomes RGB(255, 0, 0), which is 0x0000FF.
COLORREF PixelAt(HWND hwnd, int x, int y)
{
    const auto copy = CopyWindowClientPixels(hwnd);
    const uint32_t pixel = copy->pixels[size_t(y) * size_t(copy->width) + size_t(x)];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Gives each test a fresh host. The tests make their controls with the host as owner, so freeing
// it in TearDown frees them as well, including one whose SetParent threw.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist before the first control. The input state is shared by the
        // whole process, so it is reset before each test makes its windows.
        testkit::EnsureGuiApplication();
        ResetInputState();
        host = New<THost>(nullptr);
    }
    void TearDown() override
    {
        FreeAndNil(host);
        // Handlers set by a test capture its local variables by reference, so none may stay on the
        // shared Application after the test. The Pump that follows works off messages left over
        // from destroying the windows.
        Application->OnException = nullptr;
        testkit::Pump();
    }
    // Paints what is invalid now.
    void Paint()
    {
        testkit::Pump();
        // UpdateWindow sends WM_PAINT straight to the window and returns after it was handled, so
        // pixels can be read right away. With nothing invalid it sends nothing.
        UpdateWindow(host->Handle());
    }
    THost* host = nullptr;
};

TEST_F(ControlTest, AlignsInTheFrameworksOrderInsideInsetAndPadding)
{
    host->Inset = 2;
    host->SetPadding(TPadding{1, 3, 5, 7});
    struct Child {
        const char* name;
        TAlign align;
        TRect bounds;
        TRect expected;
    };
    // The area is (3, 5)-(193, 91). Of two top controls the higher one goes first, of two bottom ones the lower.
    const Child children[] = {
        {"client", alClient, TRect(0, 0, 5, 5), TRect(33, 35, 153, 61)},
        {"right", alRight, TRect(0, 0, 40, 5), TRect(153, 35, 193, 61)},
        {"top low", alTop, TRect(0, 50, 10, 70), TRect(3, 15, 193, 35)},
        {"top high", alTop, TRect(0, 0, 10, 10), TRect(3, 5, 193, 15)},
        {"bottom", alBottom, TRect(0, 0, 10, 30), TRect(3, 61, 193, 91)},
        {"left", alLeft, TRect(0, 0, 30, 5), TRect(3, 35, 33, 61)},
    };
    std::vector<TControl*> made;
    // The client control is made first, yet it gets what is left last. The tops take y 5 to 15 and
    // 15 to 35, the bottom 61 to 91; left and right share the band from 35 to 61, and the client
    // fills x 33 to 153 between them. The lower top control has already moved up to y 5 when the
    // higher one arrives at y 0, and still ends below it.
    for (const Child& c : children) {
        auto* control = New<TGraphicControl>(host);
        control->SetBoundsRect(c.bounds);
        control->SetParent(host);
        control->SetAlign(c.align);
        made.push_back(control);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(children[i].name);
        EXPECT_EQ(made[i]->BoundsRect(), children[i].expected);
    }

    // A hidden control gives its room back; the client control takes it.
    made[4]->SetVisible(false);
    // The bottom control's 30 pixels go to the band in the middle, whose lower edge moves from 61
    // to 91.
    EXPECT_EQ(made[0]->BoundsRect(), TRect(33, 35, 153, 91));
    // A resize of the parent realigns.
    host->SetBounds(0, 0, 300, 100);
    // The area now ends at 300 - 2 - 5 = 293, and the control keeps its width of 40, so it starts
    // at 253. Its lower edge is 91 because the bottom control is still hidden.
    EXPECT_EQ(made[1]->BoundsRect(), TRect(253, 35, 293, 91));
}

TEST_F(ControlTest, AlignmentWaitsForTheEndOfLoading)
{
    TGraphicControl* top = nullptr;
    // Properties are set one at a time here, so the control keeps the exact bounds it was given
    // until the load is over.
    LoadComponents(host, [&] {
        top = New<TGraphicControl>(host);
        top->SetParent(host);
        top->SetBounds(0, 40, 10, 15);
        top->SetAlign(alTop);
        EXPECT_EQ(top->BoundsRect(), TRect(0, 40, 10, 55)) << "not aligned while loading";
    });
    // The height of 15 is kept. The offset of 40 and the width of 10 give way to the host's top
    // edge and its width of 200.
    EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 200, 15));
}

TEST_F(ControlTest, AnchorsKeepTheirDistancesOnResize)
{
    struct Case {
        const char* name;
        TAnchors anchors;
        TRect expected;
    };
    // Each starts at (50, 20)-(70, 40) in 200 x 100; the host grows to 300 x 160.
    const Case cases[] = {
        {"left top", TAnchors{akLeft, akTop}, TRect(50, 20, 70, 40)},
        {"right bottom", TAnchors{akRight, akBottom}, TRect(150, 80, 170, 100)},
        {"left right", TAnchors{akLeft, akRight, akTop}, TRect(50, 20, 170, 40)},
        {"all", TAnchors{akLeft, akTop, akRight, akBottom}, TRect(50, 20, 170, 100)},
        {"none: centre kept in proportion", TAnchors{}, TRect(80, 38, 100, 58)},
    };
    std::vector<TControl*> made;
    for (const Case& c : cases) {
        auto* control = New<TGraphicControl>(host);
        control->SetParent(host);
        control->SetBounds(50, 20, 20, 20);
        control->SetAnchors(c.anchors);
        made.push_back(control);
    }
    host->SetBounds(0, 0, 300, 160);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(made[i]->BoundsRect(), cases[i].expected);
    }
    // Shrinking again must give the starting rectangle exactly, so the distances may not drift
    // from one resize to the next.
    host->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(made[3]->BoundsRect(), TRect(50, 20, 70, 40)) << "and back";
}

// An anchored control beside an aligned one keeps its distances to the parent's edges, also once loading has
// aligned it: a side panel does not eat into it.
TEST_F(ControlTest, AnchorsBesideAnAlignedControlKeepTheirDistancesToTheParent)
{
    TGraphicControl* side = nullptr;
    TGraphicControl* anchored = nullptr;
    LoadComponents(host, [&] {
        anchored = New<TGraphicControl>(host);
        anchored->SetParent(host);
        // Ends at (180, 90), so its distances to the host's edges are 20 on the right and 10 at
        // the bottom. It overlaps the side panel, which starts at 150, by 30.
        anchored->SetBounds(10, 10, 170, 80);
        anchored->SetAnchors({akLeft, akTop, akRight, akBottom});
        side = New<TGraphicControl>(host);
        side->SetParent(host);
        side->SetBounds(150, 0, 50, 100);
        side->SetAlign(alRight);
    });
    EXPECT_EQ(side->BoundsRect(), TRect(150, 0, 200, 100));
    EXPECT_EQ(anchored->BoundsRect(), TRect(10, 10, 180, 90));
    host->SetBounds(0, 0, 300, 160);
    // Measured from the host's edges: 300 - 20 = 280 and 160 - 10 = 150. Had the panel's 50 pixels
    // been counted as taken, the right edge would come out elsewhere.
    EXPECT_EQ(anchored->BoundsRect(), TRect(10, 10, 280, 150));
}

TEST_F(ControlTest, ConstraintsLimitTheSizeAlsoWhenAligned)
{
    auto* control = New<TGraphicControl>(host);
    control->SetParent(host);
    control->Constraints()->SetMinWidth(10);
    control->Constraints()->SetMaxHeight(30);
    // The width of 5 is raised to the minimum of 10 and the height of 50 cut to the maximum of 30.
    control->SetBounds(0, 0, 5, 50);
    EXPECT_EQ(control->BoundsRect(), TRect(0, 0, 10, 30));
    // Alignment offers the whole 200 x 100. The width is taken in full, but the height still stops
    // at 30.
    control->SetAlign(alClient);
    EXPECT_EQ(control->BoundsRect(), TRect(0, 0, 200, 30));
    auto* below = New<TGraphicControl>(host);
    below->SetParent(host);
    below->SetHeight(10);
    // A top control is placed before a client one although it was made later. It takes y 0 to 10,
    // and the client control begins at 10 and uses 30 of the 90 that remain.
    below->SetAlign(alTop);
    EXPECT_EQ(below->BoundsRect(), TRect(0, 0, 200, 10));
    EXPECT_EQ(control->BoundsRect(), TRect(0, 10, 200, 40));
    control->Constraints()->SetMaxHeight(20);
    EXPECT_EQ(control->Height(), 20) << "a new limit applies at once";
}

TEST_F(ControlTest, OwnValuesSendTheirMessageOnlyWhenTheyChange)
{
    std::vector<UINT> parent_log;
    std::vector<UINT> child_log;
    auto* panel = New<TWindowedRecorder>(host);
    panel->SetParent(host);
    // Attached after SetParent, so the log begins with the changes made below.
    panel->Journal = &parent_log;
    auto* child = New<TGraphicRecorder>(host);
    child->SetParent(panel);
    child->Journal = &child_log;

    // The second call sets the value already there and must add no message, so the log holds
    // exactly one entry. Visible and Text are checked in the same way below.
    panel->SetEnabled(false);
    panel->SetEnabled(false);
    EXPECT_EQ(parent_log, (std::vector<UINT>{CM_ENABLEDCHANGED}));
    EXPECT_TRUE(child_log.empty()) << "a child keeps its own Enabled";
    EXPECT_TRUE(child->Enabled());
    EXPECT_FALSE(IsWindowEnabled(panel->Handle()));

    parent_log.clear();
    panel->SetVisible(false);
    panel->SetVisible(false);
    EXPECT_EQ(parent_log, (std::vector<UINT>{CM_VISIBLECHANGED}));
    EXPECT_FALSE(IsWindowVisible(panel->Handle()));
    // Visible is the child's own flag and stays set, while IsVisibleOnScreen also depends on the
    // parents and turns false with the hidden panel.
    EXPECT_TRUE(child->Visible());
    EXPECT_FALSE(child->IsVisibleOnScreen());

    parent_log.clear();
    panel->SetText(u"a");
    panel->SetText(u"a");
    EXPECT_EQ(parent_log, (std::vector<UINT>{CM_TEXTCHANGED}));
}

TEST_F(ControlTest, ParentColourAndFontReachOnlyTheFollowers)
{
    std::vector<UINT> follower_log;
    std::vector<UINT> own_log;
    auto* panel = New<TWindowedRecorder>(host);
    panel->SetParent(host);
    auto* follower = New<TWindowedRecorder>(host);
    // Following is switched on before the parent is set, and the journal is attached after it, so
    // the colour taken over while joining is not logged.
    follower->SetParentColor(true);
    follower->SetParent(panel);
    follower->Journal = &follower_log;
    auto* grandchild = New<TGraphicControl>(host);
    grandchild->SetParentColor(true);
    grandchild->SetParent(follower);
    auto* own = New<TGraphicRecorder>(host);
    own->SetColor(clYellow);
    own->SetParent(panel);
    // Giving the control a font of its own ends its following of the parent's font, which is
    // checked below before the panel changes.
    own->SetFont(panel->Font());
    own->Font()->SetStyle(fsBold);
    own->Journal = &own_log;
    EXPECT_FALSE(own->ParentFont());

    // The panel tells its children. The follower takes the new colour, which counts as a change of
    // its own and passes it on to the grandchild. The control with its own colour gets the same
    // message and leaves its value alone.
    panel->SetColor(clRed);
    EXPECT_EQ(follower->Color(), clRed);
    EXPECT_TRUE(follower->ParentColor());
    EXPECT_EQ(grandchild->Color(), clRed) << "through the follower";
    EXPECT_EQ(own->Color(), clYellow);
    EXPECT_EQ(follower_log, (std::vector<UINT>{CM_PARENTCOLORCHANGED, CM_COLORCHANGED}));
    EXPECT_EQ(own_log, (std::vector<UINT>{CM_PARENTCOLORCHANGED})) << "told, not changed";

    follower_log.clear();
    own_log.clear();
    // The change is made on the font object and not through SetFont, so the font has to report it
    // to its control for the children to hear of it.
    panel->Font()->SetHeight(-20);
    EXPECT_EQ(follower->Font()->Height(), -20);
    EXPECT_TRUE(follower->ParentFont());
    EXPECT_EQ(follower_log, (std::vector<UINT>{CM_PARENTFONTCHANGED, CM_FONTCHANGED}));
    EXPECT_NE(own->Font()->Height(), -20);
    EXPECT_EQ(own_log, (std::vector<UINT>{CM_PARENTFONTCHANGED}));

    // An explicit colour switches ParentColor off, so the panel's next change passes the follower
    // by.
    follower->SetColor(clBlue);
    EXPECT_FALSE(follower->ParentColor()) << "an own colour ends following";
    panel->SetColor(clLime);
    EXPECT_EQ(follower->Color(), clBlue);

    panel->SetCtl3D(false);
    EXPECT_FALSE(follower->Ctl3D());
    EXPECT_TRUE(follower->ParentCtl3D());
}

TEST_F(ControlTest, AControlCannotBecomeItsOwnAncestor)
{
    auto* outer = New<TCustomControl>(host);
    outer->SetParent(host);
    auto* inner = New<TCustomControl>(host);
    inner->SetParent(outer);
    // Both the direct cycle and the one through a descendant are refused. Either would leave a
    // parent chain without an end for code that walks upwards. The refusal comes before anything
    // is changed, so outer still has the host as its parent.
    EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
    EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
    EXPECT_EQ(outer->Parent(), host);
    EXPECT_TRUE(host->ContainsControl(inner));
}

// A standard window class of the test's own, whose procedure journals what reaches it.
std::vector<UINT> s_standardMessages;
// Lies in the range from WM_USER up that is private to a window class, so it can be sent without a
// system meaning attached.
constexpr UINT kStandardProbe = WM_USER + 7;

// A window procedure is a free function with no place for a test's own vector, hence the journal
// at file level. Just three messages are recorded, so that the exact comparison in the test does
// not depend on what else the system sends.
LRESULT CALLBACK JournalingStandardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE || message == WM_NCDESTROY || message == kStandardProbe)
        s_standardMessages.push_back(message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Builds its window on top of a registered window class, whose name is given to the constructor.
class TSubclassing : public TWinControl {
public:
    // Keeps the pointer and not the text, so the name must last until the window is made. The
    // tests pass string literals.
    TSubclassing(TComponent* owner, const char16_t* standard) : TWinControl(owner), m_standard(standard) {}

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        // Comes after the base call, since it works on the parameters that the base has filled in.
        CreateSubClass(Params, m_standard);
    }

private:
    const char16_t* m_standard;
};

TEST_F(ControlTest, ASubclassedStandardWindowEndsThroughItsClassProcedure)
{
    WNDCLASSEXW standard{};
    standard.cbSize = sizeof standard;
    standard.lpfnWndProc = JournalingStandardProc;
    standard.lpszClassName = u"JournalingStandard";
    RegisterClassExW(&standard);
    // The journal is shared at file level, so entries from an earlier run in the same process must
    // go before the exact comparison.
    s_standardMessages.clear();

    auto* control = New<TSubclassing>(host, u"JournalingStandard");
    control->SetParent(host);
    // The probe means nothing to the control itself. Seeing it in the journal shows that messages
    // are passed on to the procedure of the class beneath.
    SendMessageW(control->Handle(), kStandardProbe, 0, 0);
    EXPECT_EQ(s_standardMessages, (std::vector<UINT>{WM_NCCREATE, kStandardProbe}));
    // WM_NCDESTROY is the last message a window gets, and window classes commonly free their
    // per-window data on it. It must therefore get through to the class procedure even while the
    // control is being destroyed.
    control->Free();
    EXPECT_EQ(s_standardMessages.back(), UINT(WM_NCDESTROY)) << "the class frees what it keeps for the window";

    // The class is not registered, so creating the window fails and the exception leaves through
    // SetParent. The control keeps no handle; it is still owned by the host.
    auto* unknown = New<TSubclassing>(host, u"NoSuchStandardClass");
    EXPECT_THROW(unknown->SetParent(host), EOSError) << "its window is made as it joins a parent with one";
    EXPECT_FALSE(unknown->HandleAllocated());
}

TEST_F(ControlTest, TabOrderOutOfRangeGoesLast)
{
    std::vector<TWinControl*> controls;
    for (int i = 0; i < 3; ++i) {
        controls.push_back(New<TCustomControl>(host));
        controls.back()->SetParent(host);
    }
    EXPECT_EQ(controls[2]->TabOrder(), 2);
    // Moving the last control to 0 gives the order 2, 0, 1, so control 0 is now at 1.
    controls[2]->SetTabOrder(0);
    EXPECT_EQ(controls[0]->TabOrder(), 1);
    controls[2]->SetTabOrder(99);
    EXPECT_EQ(controls[2]->TabOrder(), 2);
    // A negative position counts as out of range and not as first: the order 0, 1, 2 becomes 1, 2,
    // 0.
    controls[0]->SetTabOrder(-4);
    EXPECT_EQ(controls[0]->TabOrder(), 2);
    EXPECT_EQ(controls[1]->TabOrder(), 0);
}

TEST_F(ControlTest, WindowlessChildrenPaintAfterTheParentInZOrderClipped)
{
    host->PaintColor = clRed;
    // The first control covers 10 to 50 and the second 30 to 70 in both directions. So (15, 15)
    // lies in the first alone, (35, 35) in both and (75, 75) in neither, although both fills reach
    // well past that point.
    auto* low = New<TGraphicRecorder>(host);
    low->SetParent(host);
    low->SetBounds(10, 10, 40, 40);
    low->Fill = clBlue;
    auto* high = New<TGraphicRecorder>(host);
    high->SetParent(host);
    high->SetBounds(30, 30, 40, 40);
    high->Fill = clLime;
    Paint();
    const HWND hwnd = host->Handle();
    EXPECT_EQ(PixelAt(hwnd, 5, 5), RGB(255, 0, 0)) << "the parent's own picture";
    EXPECT_EQ(PixelAt(hwnd, 15, 15), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(hwnd, 35, 35), RGB(0, 255, 0)) << "the later one on top";
    EXPECT_EQ(PixelAt(hwnd, 75, 75), RGB(255, 0, 0)) << "clipped to its rectangle";

    // Moves the first control to the top of the order, and the shared part must turn blue. The
    // test does not invalidate anything itself, so the move has to do it.
    low->BringToFront();
    Paint();
    EXPECT_EQ(PixelAt(hwnd, 35, 35), RGB(0, 0, 255));
}

TEST_F(ControlTest, InvalidatingAWindowlessChildRepaintsOnlyItsRectangle)
{
    auto* child = New<TGraphicRecorder>(host);
    child->SetParent(host);
    child->SetBounds(20, 30, 15, 10);
    // Clears the invalid area left from creation. Without this the clip recorded below would cover
    // more than the child.
    Paint();
    host->PaintClips.clear();
    // A windowless child has no update region of its own, so its rectangle is invalidated in the
    // host's window and the host paints. With a size of 15 x 10 at (20, 30) the clip ends at (35,
    // 40).
    child->Invalidate();
    child->Update();
    ASSERT_EQ(host->PaintClips.size(), 1u);
    EXPECT_EQ(host->PaintClips[0], TRect(20, 30, 35, 40));
}

// A windowed child without a background of its own: it shows its parent's picture.
class TTransparentChild : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg != WM_ERASEBKGND) {
            TCustomControl::Dispatch(Message);
            return;
        }
        // WParam of WM_ERASEBKGND carries the device context to draw on. A result of 1 tells
        // Windows that the background is done; 0 leaves it marked as still to be erased.
        Message.Result = EraseWithParentPicture(reinterpret_cast<HDC>(Message.WParam)) ? 1 : 0;
    }
};

TEST_F(ControlTest, ATransparentChildGetsItsParentsPictureWithoutItsWindowedSiblings)
{
    host->PaintColor = clRed;
    auto* graphic = New<TGraphicRecorder>(host);
    graphic->SetParent(host);
    graphic->SetBounds(40, 40, 20, 20);
    graphic->Fill = clBlue;
    auto* sibling = New<TWindowedRecorder>(host);
    sibling->SetParent(host);
    sibling->SetBounds(60, 40, 20, 20);
    sibling->SetColor(clLime);
    auto* child = New<TTransparentChild>(host);
    child->SetParent(host);
    // The child starts at (30, 30) in the host, so its pixel (15, 15) is host (45, 45), inside the
    // graphic, and (35, 15) is host (65, 45), inside the windowed sibling. At that second point
    // the host's red is expected, not the sibling's lime.
    child->SetBounds(30, 30, 60, 40);
    Paint();
    // The child has its own window and update region, so painting the host does not bring it up to
    // date.
    UpdateWindow(child->Handle());
    const HWND hwnd = child->Handle();
    EXPECT_EQ(PixelAt(hwnd, 2, 2), RGB(255, 0, 0)) << "the parent's paint";
    EXPECT_EQ(PixelAt(hwnd, 15, 15), RGB(0, 0, 255)) << "the parent's windowless child";
    EXPECT_EQ(PixelAt(hwnd, 35, 15), RGB(255, 0, 0)) << "not the windowed sibling under it";
}

class MouseTest : public ControlTest {
protected:
    // Takes client coordinates of the given window and sends the message directly, so handlers
    // have run by the time it returns. The zero key state means that no button is held.
    void Move(HWND hwnd, int x, int y) { SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELONG(x, y)); }
    // On the shown host: a control dragged by itself at (10, 10, 20, 20) and a windowed one to drop on at
    // (100, 10, 50, 50).
    template<typename Source>
    std::pair<Source*, TWindowedRecorder*> DragPair()
    {
        host->Show();
        auto* source = New<Source>(host);
        source->SetParent(host);
        source->SetBounds(10, 10, 20, 20);
        // With automatic dragging a press on the source is enough to begin; the tests do not call
        // BeginDrag themselves.
        source->SetDragMode(dmAutomatic);
        auto* target = New<TWindowedRecorder>(host);
        target->SetParent(host);
        target->SetBounds(100, 10, 50, 50);
        return {source, target};
    }
};

TEST_F(MouseTest, EnterAndLeaveComeInPairsAcrossWindowedAndWindowlessControls)
{
    std::vector<std::string> events;
    auto* recorder_host = New<TWindowedRecorder>(host);
    recorder_host->SetParent(host);
    recorder_host->SetBounds(0, 0, 200, 100);
    recorder_host->Events = &events;
    recorder_host->Label = "panel";
    auto* graphic = New<TGraphicRecorder>(host);
    graphic->SetParent(recorder_host);
    graphic->SetBounds(10, 10, 20, 20);
    graphic->Events = &events;
    graphic->Label = "graphic";
    auto* windowed = New<TWindowedRecorder>(host);
    windowed->SetParent(recorder_host);
    windowed->SetBounds(100, 10, 30, 30);
    windowed->Events = &events;
    windowed->Label = "windowed";
    const HWND panel = recorder_host->Handle();

    // The first move enters the panel and the second, in the same control, adds nothing. At (15,
    // 15) the graphic takes over and at (50, 50) the panel again, although the window receiving
    // the messages stays the same. A leave is logged before the next enter.
    Move(panel, 5, 5);
    Move(panel, 6, 5);
    Move(panel, 15, 15);
    Move(panel, 16, 16);
    Move(panel, 50, 50);
    Move(windowed->Handle(), 5, 5);
    // Arrives after the mouse is already in the windowed child. The panel was left with the move
    // before, so this must not log a second leave.
    SendMessageW(panel, WM_MOUSELEAVE, 0, 0);
    SendMessageW(windowed->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"enter panel", "leave panel", "enter graphic", "leave graphic",
                                                "enter panel", "leave panel", "enter windowed", "leave windowed"}));
}

TEST_F(MouseTest, AWindowlessControlCapturesTheMouseAndClicksOnlyWhenReleasedInside)
{
    auto* graphic = New<TGraphicRecorder>(host);
    graphic->SetParent(host);
    graphic->SetBounds(10, 10, 20, 20);
    std::vector<std::string> seen;
    graphic->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    int clicks = 0;
    graphic->OnClick = [&](TObject*) { ++clicks; };
    const HWND hwnd = host->Handle();

    // Windows can give the capture only to a window, so the host's window holds it, while
    // GetCaptureControl names the windowless control the messages are meant for.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(15, 15));
    EXPECT_EQ(GetCaptureControl(), graphic);
    EXPECT_EQ(GetCapture(), hwnd);
    Move(hwnd, 150, 5);
    // Positions are relative to the control at (10, 10): 150 - 10 = 140 and 5 - 10 = -5.
    EXPECT_EQ(seen, (std::vector<std::string>{"move 140,-5"})) << "captured: the move outside reaches it";
    // The release ends both captures in any case; the click depends on the point lying inside the
    // control.
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELONG(150, 5));
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clicks, 0) << "released outside";

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(15, 15));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELONG(16, 16));
    EXPECT_EQ(clicks, 1);
}

TEST_F(MouseTest, AControlThatDeclinesTheHitTestLetsTheClickThrough)
{
    auto* below = New<TGraphicRecorder>(host);
    below->SetParent(host);
    below->SetBounds(10, 10, 40, 40);
    auto* above = New<TGraphicRecorder>(host);
    above->SetParent(host);
    above->SetBounds(10, 10, 40, 40);
    // Both controls cover the same rectangle and this one is on top. Its 0 for CM_HITTEST makes
    // the search go on to the control below.
    above->HitTest = false;
    std::vector<std::string> clicks;
    below->OnClick = [&](TObject*) { clicks.push_back("below"); };
    above->OnClick = [&](TObject*) { clicks.push_back("above"); };
    EXPECT_EQ(host->ControlAtPos(TPoint(20, 20), false), below);
    SendMessageW(host->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(20, 20));
    SendMessageW(host->Handle(), WM_LBUTTONUP, 0, MAKELONG(20, 20));
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
}

TEST_F(MouseTest, DoubleClicksOnlyForControlsThatTakeThem)
{
    auto* graphic = New<TGraphicRecorder>(host);
    graphic->SetParent(host);
    graphic->SetBounds(0, 0, 40, 40);
    int double_clicks = 0;
    int presses = 0;
    graphic->OnDblClick = [&](TObject*) { ++double_clicks; };
    graphic->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    SendMessageW(host->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(5, 5));
    SendMessageW(host->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
    EXPECT_EQ(double_clicks, 1);
    // Without this style the same window message is treated as a plain press.
    graphic->SetControlStyle(graphic->ControlStyle() - TControlStyle{csDoubleClicks});
    SendMessageW(host->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(5, 5));
    SendMessageW(host->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
    EXPECT_EQ(double_clicks, 1) << "a second press instead";
    // OnMouseDown runs for each of the two messages: once together with OnDblClick and once in its
    // place.
    EXPECT_EQ(presses, 2);
}

TEST_F(MouseTest, AnExceptionInAHandlerIsReportedOnceAndTheWindowGoesOn)
{
    std::vector<std::string> reported;
    // Stands in for the application's own reporting and collects the texts. TearDown removes it,
    // as it refers to a local vector.
    Application->OnException = [&](TObject*, const Exception& e) { reported.push_back(e.what()); };
    auto* graphic = New<TGraphicRecorder>(host);
    graphic->SetParent(host);
    graphic->SetBounds(0, 0, 40, 40);
    int clicks = 0;
    graphic->OnClick = [&](TObject*) {
        // The first click raises an ordinary error, the second a silent one through Abort. That
        // the count reaches 2 shows the window still handles input after the first exception.
        if (++clicks == 1)
            throw EConvertError(u"bad value");
        Abort();
    };
    for (int i = 0; i < 2; ++i) {
        SendMessageW(host->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
        SendMessageW(host->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reported, (std::vector<std::string>{"bad value"})) << "EAbort is silent";
    // The capture taken at the press must be given up even though the click handler threw.
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

} // namespace

namespace {

// Feeds input in at screen level, so the receiving window is found from the position instead of
// being named as in Move. The host sits at the screen's origin without a frame, so its client
// coordinates can be used here. keys holds the buttons still down: MK_LBUTTON while dragging, 0 at
// the release.
void Mouse(MouseAction action, int x, int y, WPARAM keys = 0)
{
    MouseInput input;
    input.action = action;
    input.button = action == MouseAction::Move ? MouseButton::None : MouseButton::Left;
    input.screen = POINT{x, y};
    input.keys = keys;
    DeliverMouseInput(input);
}

TEST_F(MouseTest, ADragStartsPastItsThresholdAndDropsWhereItIsAccepted)
{
    const auto [source, target] = DragPair<TGraphicRecorder>();
    std::vector<std::string> journal;
    source->OnStartDrag = [&](TObject*) { journal.push_back("start"); };
    source->OnEndDrag = [&](TObject*, TObject* on, int x, int y) {
        journal.push_back(std::string("end ") + (on == target ? "target " : "nothing ") + std::to_string(x) + "," +
                          std::to_string(y));
    };
    target->OnDragOver = [&](TObject*, TObject* from, int x, int, TDragState state, bool& accept) {
        EXPECT_EQ(from, source);
        // Accepts the right part of the target only. The target starts at x 100, so screen x 105
        // gives 5 and is refused, while 120 gives 20 and is accepted.
        accept = x >= 10;
        // Indexed by the state itself, so the names must stand in the order of the TDragState
        // values.
        const char* names[] = {"enter", "leave", "move"};
        journal.push_back(std::string("over ") + names[state] + " " + std::to_string(x));
    };
    target->OnDragDrop = [&](TObject*, TObject* from, int x, int y) {
        EXPECT_EQ(from, source);
        journal.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
    };
    host->Handle();
    testkit::Pump();

    Mouse(MouseAction::Press, 15, 15, MK_LBUTTON);
    EXPECT_TRUE(source->Dragging());
    // Three pixels across and two down from the press are still within the threshold: the drag has
    // started, but no target hears of it.
    Mouse(MouseAction::Move, 18, 17, MK_LBUTTON);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"})) << "within the threshold nothing moves";
    // The first move past the threshold brings two calls, an enter and then a move, both at x 5.
    // The refusal shows as the no-drop cursor.
    Mouse(MouseAction::Move, 105, 20, MK_LBUTTON);
    EXPECT_EQ(Screen->Cursor(), crNoDrop);
    Mouse(MouseAction::Move, 120, 20, MK_LBUTTON);
    EXPECT_EQ(Screen->Cursor(), crDrag);
    // The drop position is relative to the target: 120 - 100 = 20 and 20 - 10 = 10. The drop is
    // reported to the target first and the end to the source after it, with no leave in between.
    Mouse(MouseAction::Release, 120, 20);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "over enter 5", "over move 5", "over move 20", "drop 20,10",
                                                 "end target 20,10"}));

    journal.clear();
    Mouse(MouseAction::Press, 15, 15, MK_LBUTTON);
    Mouse(MouseAction::Move, 16, 15, MK_LBUTTON);
    Mouse(MouseAction::Release, 16, 15);
    // A release within the threshold still ends what OnStartDrag began, but with no target and
    // with 0,0 instead of the position of the release.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "end nothing 0,0"})) << "released before the threshold";
    EXPECT_EQ(GetCapture(), nullptr);
}

// A dragged control with a 4 x 4 drag image: red, its top-left pixel transparent.
class TImageDragSource : public TGraphicRecorder {
public:
    explicit TImageDragSource(TComponent* owner) : TGraphicRecorder(owner), Images(4, 4)
    {
        TBitmap image;
        image.SetSize(4, 4);
        image.Canvas()->Brush()->SetColor(clRed);
        image.Canvas()->FillRect(TRect(0, 0, 4, 4));
        // The one lime pixel becomes the transparent one, since AddMasked below is given lime as
        // the mask colour.
        image.Canvas()->SetPixels(0, 0, clLime);
        Images.AddMasked(&image, clLime);
        // Selects image 0 with its hot spot at (1, 2), the point of the image that is kept under
        // the cursor.
        Images.SetDragImage(0, 1, 2);
    }
    // The drag gets its image from here. The list stays a member of the control and is not handed
    // over.
    TDragImageList* GetDragImages() override { return &Images; }
    TDragImageList Images;
};

TEST_F(MouseTest, TheDragImageFollowsTheCursorByItsHotSpotAndGoesAtTheDrop)
{
    const auto [source, target] = DragPair<TImageDragSource>();
    target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    std::vector<std::string> drops;
    target->OnDragDrop = [&](TObject*, TObject*, int x, int y) {
        drops.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    host->Handle();
    testkit::Pump();
    // Remembered before the drag, to show later that the image's window did not take the
    // activation.
    const HWND active = GetActiveWindow();
    const auto window_rect = [](HWND hwnd) {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        return TRect(rect);
    };

    Mouse(MouseAction::Press, 15, 15, MK_LBUTTON);
    Mouse(MouseAction::Move, 17, 16, MK_LBUTTON);
    EXPECT_EQ(TDragImageList::Active(), nullptr) << "within the threshold the image waits";

    Mouse(MouseAction::Move, 105, 20, MK_LBUTTON);
    ASSERT_EQ(TDragImageList::Active(), &source->Images);
    const HWND image = source->Images.DragImageWindow();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(IsWindowVisible(image));
    // The cursor at (105, 20) less the hot spot (1, 2) gives the corner (104, 18), and the image
    // is 4 x 4.
    EXPECT_EQ(window_rect(image), TRect(104, 18, 108, 22)) << "the cursor less the hot spot";
    EXPECT_EQ(GetActiveWindow(), active) << "never activated";
    WindowPixels pixels;
    ASSERT_TRUE(GetWindowPixels(image, &pixels));
    ASSERT_EQ(pixels.width, 4);
    EXPECT_EQ(pixels.bits[0], 0u) << "transparent under the mask";
    // Alpha is in the top byte, so this is opaque red. The stride counts pixels, which makes
    // stride * 3 + 3 the bottom right corner.
    EXPECT_EQ(pixels.bits[1], 0xFFFF0000u);
    EXPECT_EQ(pixels.bits[pixels.stride * 3 + 3], 0xFFFF0000u);
    // GetWindowRgn copies into a region that must already exist, so an empty one is made here and
    // deleted below. The missing corner pixel means that one rectangle cannot describe the shape,
    // hence COMPLEXREGION.
    const HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetWindowRgn(image, shape), COMPLEXREGION) << "shaped too, for a display without alpha";
    EXPECT_FALSE(PtInRegion(shape, 0, 0));
    EXPECT_TRUE(PtInRegion(shape, 1, 0));
    EXPECT_TRUE(PtInRegion(shape, 3, 3));
    DeleteObject(shape);

    Mouse(MouseAction::Move, 120, 30, MK_LBUTTON);
    EXPECT_EQ(window_rect(image), TRect(119, 28, 123, 32));
    source->Images.HideDragImage();
    // The position is kept up to date while the image is hidden, 121 - 1 = 120, so showing it
    // again needs no further move.
    Mouse(MouseAction::Move, 121, 30, MK_LBUTTON);
    EXPECT_FALSE(IsWindowVisible(image)) << "hidden while it moves";
    EXPECT_EQ(window_rect(image), TRect(120, 28, 124, 32));
    source->Images.ShowDragImage();
    EXPECT_TRUE(IsWindowVisible(image));

    // The image lies under the cursor, and the drop still reaches the control beneath it.
    Mouse(MouseAction::Move, 122, 30, MK_LBUTTON);
    Mouse(MouseAction::Release, 122, 30);
    EXPECT_EQ(drops, (std::vector<std::string>{"22,20"}));
    // The window goes with the end of the drag, while the list that made it lives on in the source
    // control.
    EXPECT_FALSE(IsWindow(image));
    EXPECT_EQ(TDragImageList::Active(), nullptr);
    EXPECT_FALSE(source->Images.Dragging());
}

TEST_F(MouseTest, ADragImageNeedsAnImageAndShowsOneAtATime)
{
    TDragImageList first(8, 8);
    TDragImageList second(8, 8);
    // Without an image each of these calls reports failure by returning false; none is expected to
    // throw.
    EXPECT_FALSE(first.SetDragImage(0, 1, 1)) << "an empty list has no image";
    EXPECT_FALSE(first.BeginDrag(nullptr, 0, 0));
    EXPECT_FALSE(first.DragMove(5, 5));
    EXPECT_FALSE(first.EndDrag());
    TBitmap image;
    image.SetSize(8, 8);
    first.Add(&image, nullptr);
    second.Add(&image, nullptr);

    // Relative to the window given: its rectangle's top-left corner.
    ASSERT_TRUE(first.BeginDrag(host->Handle(), 10, 10));
    RECT host_rect{};
    GetWindowRect(host->Handle(), &host_rect);
    RECT rect{};
    GetWindowRect(first.DragImageWindow(), &rect);
    // The earlier SetDragImage failed, so no hot spot applies and the image's corner lies exactly
    // at the given point.
    EXPECT_EQ(rect.left, host_rect.left + 10);
    EXPECT_EQ(rect.top, host_rect.top + 10);
    // The second list has an image by now, so the refusal is due to the first one still showing.
    EXPECT_FALSE(second.BeginDrag(nullptr, 0, 0)) << "one drag image at a time";
    // The point of the drag stays where it was and the image shifts under it: 10 - 4 = 6.
    ASSERT_TRUE(first.SetDragImage(0, 4, 4));
    GetWindowRect(first.DragImageWindow(), &rect);
    EXPECT_EQ(rect.left, host_rect.left + 6) << "a new hot spot places the image again";

    // Freed while showing: the image goes with the list.
    const HWND window = first.DragImageWindow();
    {
        // Leaves its scope in the middle of a drag, so its destructor has to end that. The first
        // list must finish before, as there is room for one drag image at a time.
        TDragImageList doomed(8, 8);
        doomed.Add(&image, nullptr);
        first.EndDrag();
        ASSERT_TRUE(doomed.BeginDrag(nullptr, 0, 0));
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(TDragImageList::Active(), nullptr);
    // Succeeds only if the destroyed list gave up its place as the active one.
    EXPECT_TRUE(second.BeginDrag(nullptr, 0, 0));
    second.EndDrag();
}

} // namespace

namespace {

class THintChanger : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool Change = false;
    void Dispatch(TMessage& Message) override
    {
        // LParam points to the hint data of the sender. Changing the text there is enough: the
        // sender uses what it finds after the message returns.
        if (Message.Msg == CM_HINTSHOW && Change)
            reinterpret_cast<THintInfo*>(Message.LParam)->HintStr = u"Changed";
        TCustomControl::Dispatch(Message);
    }
};

TEST_F(MouseTest, HintsShowAfterThePauseAndHideAfterTheirTime)
{
    // Time passes only through advance, which lets the test stand one millisecond before a limit
    // and then step onto it.
    testkit::FakeClock clock;
    auto* button = New<THintChanger>(host);
    button->SetParent(host);
    button->SetBounds(10, 10, 40, 20);
    // The part before the bar is the short hint shown in the window; the rest is not expected
    // there.
    button->SetHint(u"Save|Saves the slideshow");
    button->SetShowHint(true);
    auto* quiet = New<THintChanger>(host);
    quiet->SetParent(host);
    quiet->SetBounds(100, 10, 40, 20);
    // Has a text but does not switch ShowHint on, and that alone must keep the window away.
    quiet->SetHint(u"Nothing");

    Move(button->Handle(), 5, 5);
    // 499 and then 1 reach the pause of 500 exactly. The hint window may not exist before the
    // first hint, so the check allows for null.
    clock.advance(499);
    THintWindow* hint = Application->HintWindow();
    EXPECT_TRUE(!hint || !hint->Visible()) << "not before the pause";
    clock.advance(1);
    hint = Application->HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Visible());
    EXPECT_EQ(hint->Caption(), u"Save") << "the short hint";
    EXPECT_TRUE(IsWindowVisible(hint->Handle()));
    testkit::Pump();
    UpdateWindow(hint->Handle());
    EXPECT_EQ(PixelAt(hint->Handle(), 1, 1), RGB(0xFF, 0xFF, 0xE1)) << "drawn in the hint colour";
    // The display time of 2500 is approached in the same way, with 2499 and then 1.
    clock.advance(2499);
    EXPECT_TRUE(hint->Visible());
    clock.advance(1);
    EXPECT_FALSE(hint->Visible()) << "hidden after its time";

    Move(quiet->Handle(), 5, 5);
    // Twice the pause, so a hint that was merely late would have shown by now.
    clock.advance(1000);
    EXPECT_FALSE(hint->Visible()) << "a control that does not show hints";

    button->Change = true;
    Move(button->Handle(), 6, 6);
    clock.advance(500);
    EXPECT_EQ(hint->Caption(), u"Changed") << "CM_HINTSHOW changed the text";
    // Hides the hint at once, well before its display time has run out.
    Application->CancelHint();
    EXPECT_FALSE(hint->Visible());
}

} // namespace

namespace {

TEST_F(MouseTest, TheCursorIsTheOneOfTheControlUnderTheMouse)
{
    auto* hand = New<TGraphicRecorder>(host);
    hand->SetParent(host);
    hand->SetBounds(10, 10, 20, 20);
    hand->SetCursor(crHandPoint);
    host->SetCursor(crCross);
    const HWND hwnd = host->Handle();
    struct Case {
        const char* name;
        POINT at;
        TCursor screen;
        LPCWSTR expected;
    };
    const Case cases[] = {
        {"over the windowless child", {15, 15}, crDefault, IDC_HAND},
        {"over the host", {60, 60}, crDefault, IDC_CROSS},
        {"the screen's cursor wins", {15, 15}, crHourGlass, IDC_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen->SetCursor(c.screen);
        // WM_SETCURSOR carries no coordinates, so the control has to be found from the real cursor
        // position. The host lies at the screen's origin, which makes these points valid in both
        // systems.
        SetCursorPos(c.at.x, c.at.y);
        // Clears the current cursor, so that one left from the case before cannot satisfy the
        // check.
        SetCursor(nullptr);
        // The low word of the last argument is the hit-test code, the high word the mouse message
        // behind it. A result of 1 says that the cursor has been set and stops further processing.
        EXPECT_EQ(SendMessageW(hwnd, WM_SETCURSOR, WPARAM(hwnd), MAKELONG(HTCLIENT, WM_MOUSEMOVE)), 1);
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.expected));
    }
    // Screen is shared by the whole process, and the last case would otherwise leave the hourglass
    // to later tests.
    Screen->SetCursor(crDefault);
}

} // namespace
