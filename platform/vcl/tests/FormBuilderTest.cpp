// The form builder: a table of rows becomes components with their places, looks, references, members and
// handlers; a faulty row fails with the form, the row and the fault named.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TCustomPanel.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TTimer.h>
#include <platform/vcl/VclClasses.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// Feeds tables of rows to the form builder and checks either the finished form or the message of
// the error raised. The form class supplies the members that rows fill and the handlers that a
// handler table offers by name. The fixture turns both outcomes into a string, empty for success,
// so that every test can compare text. A build may leave components behind on the form, so a test
// that builds again first frees the form and makes a new one.
class TBuiltForm : public TForm {
public:
    using TForm::TForm;
    // Rows name these through pointers to members such as &F::Panel, and the builder stores the
    // component it made there. They start as null, so a test can tell that a row has set one.
    TPanel* Panel = nullptr;
    TImage* Picture = nullptr;
    TTimer* Clock = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem* Item = nullptr;
    // Keeps the calls in the order they came, so a single comparison covers which handlers ran,
    // how often and in what order.
    std::vector<std::string> heard;

    // Noting the sender's name shows that the event's argument arrives, and not just the call.
    void PanelClick(TObject* Sender) { heard.push_back("click " + ToUtf8(static_cast<TComponent*>(Sender)->Name())); }
    void ItemClick(TObject*) { heard.push_back("item"); }
    void ClockTimer(TObject*) { heard.push_back("timer"); }
    // Writes through the reference, so the caller's variable shows whether the bound event passes
    // its arguments on without copying them.
    void KeyPress(TObject*, char16_t& Key) { Key = u'x'; }
};

// A floor above the framework registers its own classes over VclClasses, as the widgets do.
const TClassTable& TestClasses()
{
    // Built once, on the first call, and then shared by all tests. It refers to the framework's
    // table by address and adds TPanel; the other classes the rows name come from that table.
    static const TClassTable table(
        &VclClasses(), {ComponentClass<TPanel>(u"TPanel", ControlFormProperties(), WinControlFormEvents())});
    return table;
}

using F = TBuiltForm;

// Holds just the four handlers that the full build binds, because a handler no row names is an
// error too. Tests with a faulty row bind fewer of them and still expect the row's fault, so that
// one has to be raised first.
const TFormHandler kHandlers[] = {
    {u"PanelClick", Handler(&F::PanelClick)},
    {u"ItemClick", Handler(&F::ItemClick)},
    {u"ClockTimer", Handler(&F::ClockTimer)},
    {u"KeyPress", Handler(&F::KeyPress)},
};

// Each table that should build starts with this row, which names no parent. Its class is TForm
// although the object is a TBuiltForm, so naming a base class is enough.
const TFormRow kFormRow = {{}, u"frmTest", u"TForm", u"", {0, 0, 300, 200}, {}, u"Test", {{u"Color", clBtnFace}}};

class FormBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        form = New<TBuiltForm>(nullptr);
    }
    void TearDown() override { FreeAndNil(form); }

    // The message of the EComponentError the build raises; empty when it builds.
    std::string buildFailure(const std::vector<TFormRow>& rows, std::span<const TFormHandler> handlers = kHandlers)
    {
        // An exception of another type is not caught here and fails the test by itself, so a wrong
        // type cannot pass for a wrong message.
        try {
            LoadComponents(form, [&] { BuildForm(*form, TestClasses(), rows, handlers); });
        } catch (const EComponentError& error) {
            return ToUtf8(error.Message);
        }
        return {};
    }

    TBuiltForm* form = nullptr;
};

TEST_F(FormBuilderTest, MakesEveryRowWithItsPlaceLookMemberAndHandlers)
{
    // clang-format off
    const std::vector<TFormRow> rows = {
        kFormRow,
        {&F::Panel,   u"Panel",   u"TPanel",     u"",      {10, 20, 100, 50}, TAnchors{akTop, akRight}, u"Hello",
         {{u"Font.Color", clRed}, {u"Font.Style", TFontStyles{fsBold}}, {u"PopupMenu", Ref(u"Menu")}, {u"Tag", 7}},
         {{u"OnClick", u"PanelClick"}, {u"OnKeyPress", u"KeyPress"}}},
        {&F::Picture, u"Picture", u"TImage",     u"Panel", {},                alClient,                 nullptr,
         {{u"Stretch", true}, {u"Visible", false}}},
        {&F::Clock,   u"Clock",   u"TTimer",     u"",      {},                {},                       nullptr,
         {{u"Enabled", false}, {u"Interval", 250}}, {{u"OnTimer", u"ClockTimer"}}},
        {&F::Menu,    u"Menu",    u"TPopupMenu"},
        {&F::Item,    u"Item",    u"TMenuItem",  u"Menu",  {},                {},                       u"&Open",
         {}, {{u"OnClick", u"ItemClick"}}},
    };
    // clang-format on
    ASSERT_EQ(buildFailure(rows), "");

    EXPECT_EQ(form->Name(), u"frmTest");
    EXPECT_EQ(form->Caption(), u"Test");
    EXPECT_EQ(form->Color(), clBtnFace);
    ASSERT_NE(form->Panel, nullptr);
    EXPECT_EQ(form->Panel->Parent(), form);
    // A row gives left, top, width and height, while TRect holds edges: 10 + 100 = 110 and 20 + 50
    // = 70.
    EXPECT_EQ(form->Panel->BoundsRect(), TRect(10, 20, 110, 70));
    EXPECT_EQ(form->Panel->Anchors(), (TAnchors{akTop, akRight}));
    EXPECT_EQ(form->Panel->Caption(), u"Hello");
    EXPECT_EQ(form->Panel->Font()->Color(), clRed);
    EXPECT_EQ(form->Panel->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(form->Panel->Tag(), 7);
    // A reference to a component of a later row is set once every row is made.
    EXPECT_EQ(form->Panel->PopupMenu(), form->Menu);

    ASSERT_NE(form->Picture, nullptr);
    EXPECT_EQ(form->Picture->Parent(), form->Panel);
    EXPECT_EQ(form->Picture->Align(), alClient);
    EXPECT_TRUE(form->Picture->Stretch());
    EXPECT_FALSE(form->Picture->Visible());

    ASSERT_NE(form->Clock, nullptr);
    EXPECT_EQ(form->Clock->Interval(), 250u);
    EXPECT_FALSE(form->Clock->Enabled());
    ASSERT_NE(form->Item, nullptr);
    ASSERT_EQ(form->Menu->Items()->Count(), 1);
    // A menu item whose row names a menu as parent lands among that menu's items. The form can
    // still find it by name, as the check on FindComponent shows.
    EXPECT_EQ(form->Menu->Items()->Items(0), form->Item);
    EXPECT_EQ(form->Item->Caption(), u"&Open");
    EXPECT_EQ(form->FindComponent(u"Item"), form->Item);

    // Each event reaches the handler its row names, on this form.
    form->Panel->OnClick(form->Panel);
    form->Item->OnClick(form->Item);
    // OnTimer() returns the handler, hence the second pair of brackets. The row disabled the
    // timer, so no tick of its own can add to the list.
    form->Clock->OnTimer()(form->Clock);
    char16_t key = u'a';
    form->Panel->OnKeyPress(form->Panel, key);
    EXPECT_EQ(form->heard, (std::vector<std::string>{"click Panel", "item", "timer"}));
    EXPECT_EQ(key, u'x');
}

TEST_F(FormBuilderTest, AFaultyRowFailsNamingTheFormTheRowAndTheFault)
{
    struct Case {
        const char* name;
        TFormRow row;
        const char* fault;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown class",      {{}, u"Bad", u"TNoSuchClass"},                                        "no class TNoSuchClass"},
        {"unknown parent",     {{}, u"Bad", u"TPanel", u"Nowhere"},                                   "no parent Nowhere"},
        {"unknown property",   {{}, u"Bad", u"TPanel", u"", {}, {}, nullptr, {{u"Stretchy", true}}},  "TPanel has no property Stretchy"},
        {"property of another class", {{}, u"Bad", u"TTimer", u"", {}, {}, nullptr, {{u"Caption", u"x"}}}, "TTimer has no property Caption"},
        {"value of the wrong kind", {{}, u"Bad", u"TPanel", u"", {}, {}, nullptr, {{u"Color", u"red"}}}, "property Color takes no text"},
        {"unknown reference",  {{}, u"Bad", u"TPanel", u"", {}, {}, nullptr, {{u"PopupMenu", Ref(u"pmNone")}}}, "no component pmNone"},
        {"unknown event",      {{}, u"Bad", u"TPanel", u"", {}, {}, nullptr, {}, {{u"OnNothing", u"PanelClick"}}}, "TPanel has no event OnNothing"},
        {"unknown handler",    {{}, u"Bad", u"TPanel", u"", {}, {}, nullptr, {}, {{u"OnClick", u"Missing"}}}, "no handler Missing"},
        {"handler of another signature", {{}, u"Bad", u"TPanel", u"", {}, {}, nullptr, {}, {{u"OnClick", u"KeyPress"}}},
                                                                                                     "handler KeyPress does not fit event OnClick"},
        {"control in a timer", {{}, u"Bad", u"TPanel", u"Clock"},                                     "TPanel cannot be placed in Clock"},
        {"timer in a control", {{}, u"Bad", u"TTimer", u"Panel"},                                     "TTimer has no place in Panel"},
        {"bounds on a timer",  {{}, u"Bad", u"TTimer", u"", {1, 2, 3, 4}},                            "not a control"},
        {"member of another class", {&F::Picture, u"Bad", u"TPanel"},                                 "the member does not take a TPanel"},
        {"duplicate name",     {{}, u"Panel", u"TPanel"},                                             "already exists"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A form left from the case before could already have a component called Panel, and the
        // second row would then fail instead of the fourth.
        FreeAndNil(form);
        form = New<TBuiltForm>(nullptr);
        const std::string failure =
            buildFailure({kFormRow, {&F::Panel, u"Panel", u"TPanel"}, {&F::Clock, u"Clock", u"TTimer"}, c.row});
        const std::string row = c.row.name == std::u16string(u"Panel") ? "row 4 (Panel)" : "row 4 (Bad)";
        EXPECT_NE(failure.find("Form frmTest, " + row + ": "), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.fault), std::string::npos) << failure;
    }
}

TEST_F(FormBuilderTest, TheFormsOwnRowMustDescribeTheForm)
{
    EXPECT_NE(
        buildFailure({{{}, u"frmTest", u"TImage"}}).find("Form frmTest, row 1 (frmTest): the form is not a TImage"),
        std::string::npos);
    FreeAndNil(form);
    form = New<TBuiltForm>(nullptr);
    // No component called Panel exists in this table, yet the expected fault is that a parent is
    // named at all, not that it is unknown.
    EXPECT_NE(
        buildFailure({{{}, u"frmTest", u"TForm", u"Panel"}}).find("row 1 (frmTest): the form's own row names a parent"),
        std::string::npos);
    FreeAndNil(form);
    form = New<TBuiltForm>(nullptr);
    // Without rows there is no form name to report, so only the end of the message is matched.
    EXPECT_NE(buildFailure({}).find(": no rows"), std::string::npos);
}

TEST_F(FormBuilderTest, AHandlerTableNamesEachHandlerOnceAndOnlyHandlersTheRowsBind)
{
    const std::vector<TFormRow> rows = {
        kFormRow, {&F::Panel, u"Panel", u"TPanel", u"", {}, {}, nullptr, {}, {{u"OnClick", u"PanelClick"}}}};
    // The two entries point to different methods; sharing a name is enough to be refused.
    const TFormHandler twice[] = {{u"PanelClick", Handler(&F::PanelClick)}, {u"PanelClick", Handler(&F::ItemClick)}};
    EXPECT_EQ(buildFailure(rows, twice), "Form frmTest: handler PanelClick is in the handler table twice");

    FreeAndNil(form);
    form = New<TBuiltForm>(nullptr);
    // The row binds PanelClick and has no fault, so ItemClick, left unbound, is what fails the
    // build. The message gives no row number, since the fault lies in the handler table.
    const TFormHandler stale[] = {{u"PanelClick", Handler(&F::PanelClick)}, {u"ItemClick", Handler(&F::ItemClick)}};
    EXPECT_EQ(buildFailure(rows, stale), "Form frmTest: handler ItemClick is named by no row");
}

} // namespace
