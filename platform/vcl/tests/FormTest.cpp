// Forms and the application: building, focus and the keys that move it, modal showing, closing, placing on
// the screen and the exceptions of handlers. Keys come in as the window layer delivers them.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies each UTF-16 unit into one char, so it is right for ASCII text only, which the exception
// messages compared here are.
std::string Utf8(const String& text)
{
    return std::string(text.begin(), text.end());
}

// A focusable control that journals its focus changes and the keys that reach it, and plays a button: Enter
// clicks the default one, Escape the cancel one, Alt and its accelerator any of them.
class TProbe : public TCustomControl {
public:
    // The parent is set before the bounds, so ControlCount already counts this probe and no two
    // probes of one parent overlap: the first child of a parent lands at top 40, the second at 70,
    // the third at 100.
    TProbe(TComponent* owner, TWinControl* parent, std::string label, std::vector<std::string>& journal)
        : TCustomControl(owner), Label(std::move(label)), m_journal(journal)
    {
        SetParent(parent);
        SetTabStop(true);
        SetBounds(10, 10 + 30 * parent->ControlCount(), 80, 20);
    }
    std::string Label;
    bool Default = false;
    bool Cancel = false;
    // The answer to WM_GETDLGCODE. Zero asks for nothing, which leaves Tab, arrows, Enter and
    // letters to the form; a test sets a DLGC_ flag to claim some of them for the probe.
    LRESULT DialogCode = 0;
    // Only characters that got as far as DefaultHandler, so a key taken as a dialog key or
    // accelerator, or zeroed by OnKeyPress, leaves no trace here.
    String Typed;

    // Focus messages are journalled and still go on to the base class, which needs them; the
    // dialog messages return early, so the probe's own answer is final.
    void Dispatch(TMessage& Message) override
    {
        switch (Message.Msg) {
        case CM_ENTER:
            m_journal.push_back("enter " + Label);
            break;
        case CM_EXIT:
            m_journal.push_back("exit " + Label);
            break;
        case WM_GETDLGCODE:
            Message.Result = DialogCode;
            return;
        case CM_DIALOGKEY:
            // A Result of 1 tells the sender that the key is used up. With neither flag matching,
            // Result stays as it came and the search for a taker can go on.
            if ((Message.WParam == VK_RETURN && Default) || (Message.WParam == VK_ESCAPE && Cancel)) {
                m_journal.push_back("click " + Label);
                Message.Result = 1;
            }
            return;
        case CM_DIALOGCHAR:
            // Setting bit 0x20 folds ASCII case: 'O' is 0x4F and becomes 0x6F, the same as 'o'.
            // The empty check comes first because Caption()[0] needs a character; a probe without
            // a caption has no accelerator.
            if (!Caption().empty() && (Message.WParam | 0x20) == (Caption()[0] | 0x20u)) {
                m_journal.push_back("accelerator " + Label);
                Message.Result = 1;
            }
            return;
        default:
            break;
        }
        TCustomControl::Dispatch(Message);
    }
    // Runs after the event handlers have had the message, which is why a character zeroed in
    // OnKeyPress is never added to Typed.
    void DefaultHandler(TMessage& Message) override
    {
        if (Message.Msg == WM_CHAR)
            Typed += char16_t(Message.WParam);
        TCustomControl::DefaultHandler(Message);
    }

private:
    // A reference, not a copy: the journal has to outlive the probe, since freeing or unfocusing a
    // probe may still write to it.
    std::vector<std::string>& m_journal;
};

class TTestForm : public TForm {
public:
    TTestForm(TComponent* owner, std::vector<std::string>& journal) : TForm(owner)
    {
        // Creation order sets the tab order the tests rely on: a, then the panel with b, disabled
        // and hidden inside it, then c.
        LoadComponents(this, [&] {
            SetBounds(0, 0, 300, 200);
            SetBorderStyle(bsNone);
            a = new TProbe(this, this, "a", journal);
            // A plain control that is never made a tab stop, so Tab passes through it to b, while
            // an arrow key can still land on it.
            panel = new TCustomControl(this);
            panel->SetParent(this);
            panel->SetBounds(100, 0, 150, 150);
            b = new TProbe(this, panel, "b", journal);
            disabled = new TProbe(this, panel, "disabled", journal);
            // This probe and the hidden one keep their tab stop, so it is only their state that
            // makes Tab skip them.
            disabled->SetEnabled(false);
            hidden = new TProbe(this, panel, "hidden", journal);
            hidden->SetVisible(false);
            c = new TProbe(this, this, "c", journal);
        });
        // Setting the handler at the end of the constructor is early enough, because New fires
        // OnCreate after the constructor has returned.
        OnCreate = [&journal](TObject*) { journal.push_back("OnCreate"); };
    }
    TProbe* a;
    TCustomControl* panel;
    TProbe* b;
    TProbe* disabled;
    TProbe* hidden;
    TProbe* c;
};

// One full keystroke: a press carrying the text, then a release without any. Modifiers are not
// part of it; a test that wants Shift or Alt sets them with SetKeyDown around the call.
void Key(UINT virtual_key, std::u16string text = {})
{
    DeliverKeyInput(KeyInput{virtual_key, 0, true, false, false, text});
    DeliverKeyInput(KeyInput{virtual_key, 0, false, false, false, {}});
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        ResetInputState();
        form = New<TTestForm>(Application, journal);
        form->Show();
        // Puts the focus on a, the starting point of the tests. The journal is cleared afterwards
        // so that "OnCreate" and "enter a" do not show up in their expectations.
        form->SelectFirst();
        journal.clear();
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test before it releases its modifiers, and the state would
        // then carry over to whatever runs next in the process.
        SetKeyDown(VK_SHIFT, false);
        SetKeyDown(VK_MENU, false);
        // The handler captures a local of the test body, which is gone by now, so it must be
        // dropped before messages are processed below.
        Application->OnException = nullptr;
        FreeAndNil(form);
        // Drains what is still queued after the form is gone, so that no later test receives it.
        Application->ProcessMessages();
    }
    // Declared before the form and filled through references held by its probes; TearDown frees
    // the form while this vector is still alive.
    std::vector<std::string> journal;
    TTestForm* form = nullptr;
};

TEST_F(FormTest, LoadsItsControlsBeforeOnCreate)
{
    std::vector<std::string> log;
    struct TLoadedProbe : TCustomControl {
        TLoadedProbe(TComponent* owner, std::vector<std::string>& log, std::string name)
            : TCustomControl(owner), m_log(log), m_name(std::move(name))
        {
        }
        void Loaded() override
        {
            TCustomControl::Loaded();
            m_log.push_back("Loaded " + m_name);
        }
        std::vector<std::string>& m_log;
        std::string m_name;
    };
    struct TBuiltForm : TForm {
        TBuiltForm(std::vector<std::string>& log) : TForm(nullptr)
        {
            LoadComponents(this, [&] {
                // The controls get an owner but no parent, so this also shows that being owned by
                // the form is enough to have Loaded called, in order of creation.
                new TLoadedProbe(this, log, "first");
                new TLoadedProbe(this, log, "second");
            });
            OnCreate = [&log](TObject*) { log.push_back("OnCreate"); };
        }
    };
    auto* built = New<TBuiltForm>(log);
    EXPECT_EQ(log, (std::vector<std::string>{"Loaded first", "Loaded second", "OnCreate"}));
    built->Free();
}

TEST_F(FormTest, TabMovesTheFocusInTabOrderSkippingWhatCannotTakeItAndWraps)
{
    EXPECT_EQ(form->ActiveControl(), form->a);
    EXPECT_TRUE(form->a->Focused());
    Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->b);
    Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->c) << "disabled and hidden are skipped";
    Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->a) << "wraps";
    // Key sends no modifier state, so Shift has to be held in the input state for the whole
    // keystroke.
    SetKeyDown(VK_SHIFT, true);
    Key(VK_TAB);
    SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(form->ActiveControl(), form->c) << "Shift+Tab goes back";
    EXPECT_TRUE(form->c->Focused());
    // Four moves give four pairs, and in each the old control hears its exit before the new one
    // hears its enter.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit a", "enter b", "exit b", "enter c", "exit c", "enter a",
                                                 "exit a", "enter c"}));
}

// A focused control that goes (freed, or a panel holding it) leaves the form naming none of them, so the next key
// or focus change never reaches freed memory.
TEST_F(FormTest, AFocusedControlThatGoesIsNoLongerTheFormsFocus)
{
    form->b->SetFocus();
    ASSERT_EQ(form->ActiveControl(), form->b);
    FreeAndNil(form->panel);
    // Freeing the panel frees its children too, so these three pointers dangle and are cleared by
    // hand; FreeAndNil only clears the panel's own.
    form->b = form->disabled = form->hidden = nullptr;
    EXPECT_EQ(form->ActiveControl(), nullptr);
    form->c->SetFocus();
    EXPECT_EQ(form->ActiveControl(), form->c);

    form->a->SetFocus();
    FreeAndNil(form->a);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    journal.clear();
    // With no active control Tab has no place to start from, and c is the only tab stop left, so
    // it takes the focus.
    Key(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->c);
}

TEST_F(FormTest, EnterAndEscapeReachTheDefaultAndCancelButtons)
{
    // The focus stays on a throughout, so the clicks can only come from the form passing the key
    // round its controls.
    form->b->Default = true;
    form->c->Cancel = true;
    Key(VK_RETURN, u"\r");
    Key(VK_ESCAPE, u"\x1b");
    EXPECT_EQ(journal, (std::vector<std::string>{"click b", "click c"}));
    EXPECT_TRUE(form->a->Typed.empty()) << "the focused control never saw them";

    journal.clear();
    // b is still the default button, so the answer of a alone decides that Enter now arrives as a
    // character instead of a click.
    form->a->DialogCode = DLGC_WANTALLKEYS;
    Key(VK_RETURN, u"\r");
    EXPECT_TRUE(journal.empty()) << "a control that wants every key keeps Enter";
    EXPECT_EQ(form->a->Typed, u"\r");
}

TEST_F(FormTest, AcceleratorsAndUnwantedLettersGoToTheFormsControls)
{
    form->c->SetCaption(u"Open");
    SetKeyDown(VK_MENU, true);
    Key(u'O', u"o");
    SetKeyDown(VK_MENU, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"accelerator c"}));

    journal.clear();
    Key(u'O', u"o");
    EXPECT_EQ(journal, (std::vector<std::string>{"accelerator c"})) << "a letter the focused control does not want";
    form->a->DialogCode = DLGC_WANTCHARS;
    Key(u'O', u"o");
    // Exactly one letter, though O was pressed three times: the two presses taken as accelerators
    // were not typed as well.
    EXPECT_EQ(form->a->Typed, u"o");
}

TEST_F(FormTest, ArrowsMoveAmongSiblingsUnlessTheControlAsksForThem)
{
    std::vector<WORD> keys;
    // Installed before both presses, yet it records one key: the first Down is used for moving the
    // focus and never reaches OnKeyDown.
    form->a->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back(key); };
    Key(VK_DOWN);
    EXPECT_EQ(form->ActiveControl(), form->panel) << "the next sibling on the same parent, tab stop or not";
    // The first arrow left the focus on the panel, so a has to get it back before its new dialog
    // code can matter.
    form->SetActiveControl(form->a);
    form->a->DialogCode = DLGC_WANTARROWS;
    Key(VK_DOWN);
    EXPECT_EQ(form->ActiveControl(), form->a);
    EXPECT_EQ(keys, (std::vector<WORD>{WORD(VK_DOWN)}));
}

TEST_F(FormTest, KeyUpReachesOnKeyUpAfterOnKeyDownAndKeyPreviewSeesItFirst)
{
    std::vector<std::string> events;
    form->a->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { events.push_back("down " + std::to_string(key)); };
    form->a->OnKeyUp = [&](TObject*, WORD& key, TShiftState) { events.push_back("up " + std::to_string(key)); };
    Key(u'K');
    // 75 is the code of 'K', the virtual key of a letter being its capital.
    EXPECT_EQ(events, (std::vector<std::string>{"down 75", "up 75"}));

    events.clear();
    form->SetKeyPreview(true);
    form->OnKeyUp = [&](TObject*, WORD& key, TShiftState) {
        events.push_back("form up " + std::to_string(key));
        // Zeroing the key in the form's handler stops it there. Only the release is dropped, as
        // the form has no OnKeyDown here, so the control still sees "down 75".
        key = 0;
    };
    Key(u'K');
    EXPECT_EQ(events, (std::vector<std::string>{"down 75", "form up 75"})) << "the form dropped the release";
}

TEST_F(FormTest, ZeroingTheKeyDropsItAndKeyPreviewSeesKeysFirst)
{
    // Without this the letters would be offered to the form's controls as accelerators; asking for
    // characters keeps them on the probe.
    form->a->DialogCode = DLGC_WANTCHARS;
    form->a->OnKeyPress = [](TObject*, char16_t& key) {
        if (key == u'x')
            key = 0;
    };
    Key(u'X', u"x");
    Key(u'Y', u"y");
    EXPECT_EQ(form->a->Typed, u"y");

    std::vector<std::string> order;
    form->a->OnKeyDown = [&](TObject*, WORD&, TShiftState) { order.push_back("control"); };
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        order.push_back("form");
        if (key == u'Q')
            key = 0;
    };
    Key(u'Z', u"z");
    EXPECT_EQ(order, (std::vector<std::string>{"control"})) << "without KeyPreview the form does not see it";
    order.clear();
    form->SetKeyPreview(true);
    Key(u'Z', u"z");
    Key(u'Q', u"q");
    // Z goes through the form and then the control; Q is zeroed by the form, so no second
    // "control" follows.
    EXPECT_EQ(order, (std::vector<std::string>{"form", "control", "form"}));

    bool short_cut = false;
    form->OnShortCut = [&](TMessage& msg, bool& handled) {
        short_cut = true;
        handled = msg.WParam == VK_F4;
    };
    form->a->Typed.clear();
    Key(VK_F4);
    EXPECT_TRUE(short_cut);
}

TEST_F(FormTest, ShowModalReturnsTheModalResultAndCloseQueryCanVeto)
{
    auto* dialog = New<TForm>(Application);
    int queries = 0;
    dialog->OnShow = [&](TObject*) {
        // Checked inside OnShow because the other windows are disabled only while the modal loop
        // runs; they must be enabled again once ShowModal returns.
        EXPECT_FALSE(IsWindowEnabled(form->Handle())) << "the other forms are disabled";
        dialog->SetModalResult(mrOk);
    };
    dialog->OnCloseQuery = [&](TObject*, bool& can_close) {
        // The first query gives 1 > 1, a veto, and the second 2 > 1, consent.
        can_close = ++queries > 1;
        // The veto also discards mrOk and keeps the loop running, so something has to close the
        // dialog again. The posted WM_CLOSE does, and closing that way yields mrCancel.
        if (!can_close)
            PostMessageW(dialog->Handle(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(dialog->ShowModal(), mrCancel) << "vetoed once, then closed by WM_CLOSE";
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));

    // The dialog is hidden, not freed, by the first run and can be shown again; OnShow still sets
    // mrOk, and with no query to veto it that is the result.
    dialog->OnCloseQuery = nullptr;
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    dialog->Free();
}

TEST_F(FormTest, CloseWithCaFreeFreesTheForm)
{
    auto* other = New<TForm>(Application);
    bool destroyed = false;
    other->OnDestroy = [&](TObject*) { destroyed = true; };
    other->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    other->Show();
    other->Close();
    // caFree only schedules the release, so the form is still valid when Close returns and goes
    // when messages are next processed.
    EXPECT_FALSE(destroyed) << "released, not freed inside Close";
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);

    auto* hidden_form = New<TForm>(Application);
    hidden_form->Show();
    hidden_form->OnCloseQuery = [](TObject*, bool& can_close) { can_close = false; };
    hidden_form->Close();
    EXPECT_TRUE(hidden_form->Visible()) << "vetoed";
    hidden_form->OnCloseQuery = nullptr;
    hidden_form->Close();
    EXPECT_FALSE(hidden_form->Visible()) << "caHide by default";
    // Hiding does not free, so this form has to be freed by hand, unlike the one closed with
    // caFree.
    hidden_form->Free();
}

TEST_F(FormTest, PositionRulesPlaceTheFormOnFirstShow)
{
    struct Case {
        const char* name;
        TPosition position;
        TRect expected;
    };
    form->SetBounds(100, 50, 300, 200);
    const int sw = Screen->Width();
    const int sh = Screen->Height();
    // TRect takes edges and Bounds a size. The owner case follows from the form at (100, 50) sized
    // 300 by 200: left 100 + (300 - 100) / 2 = 200, top 50 + (200 - 60) / 2 = 120.
    const Case cases[] = {
        {"designed", poDesigned, TRect(7, 9, 107, 69)},
        {"screen", poScreenCenter, Bounds((sw - 100) / 2, (sh - 60) / 2, 100, 60)},
        {"owner", poOwnerFormCenter, TRect(200, 120, 300, 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owned by the form, not by Application, because poOwnerFormCenter centres on the owner.
        auto* placed = New<TForm>(form);
        placed->SetBorderStyle(bsNone);
        placed->SetBounds(7, 9, 100, 60);
        placed->SetPosition(c.position);
        placed->Show();
        EXPECT_EQ(placed->BoundsRect(), c.expected);
        placed->Free();
    }
}

TEST_F(FormTest, AnExceptionFromAPostedCallReachesOnExceptionOnceAndTheLoopGoesOn)
{
    std::vector<std::string> reported;
    Application->OnException = [&](TObject*, const Exception& e) { reported.push_back(Utf8(e.Message)); };
    struct TThrower : TCustomControl {
        using TCustomControl::TCustomControl;
        int handled = 0;
        void Dispatch(TMessage& Message) override
        {
            if (Message.Msg == WM_USER + 1) {
                // Counted before throwing, so the total tells how many messages arrived, whatever
                // became of each.
                ++handled;
                if (Message.WParam == 1)
                    throw EInvalidOperation(u"posted call failed");
                // Abort raises the silent exception: it ends the handler like any other but is not
                // reported, hence three calls handled and two messages.
                Abort();
            }
            TCustomControl::Dispatch(Message);
        }
    };
    auto* thrower = new TThrower(form);
    thrower->SetParent(form);
    PostMessageW(thrower->Handle(), WM_USER + 1, 1, 0);
    PostMessageW(thrower->Handle(), WM_USER + 1, 0, 0);
    PostMessageW(thrower->Handle(), WM_USER + 1, 1, 0);
    Application->ProcessMessages();
    EXPECT_EQ(thrower->handled, 3);
    EXPECT_EQ(reported, (std::vector<std::string>{"posted call failed", "posted call failed"}));
}

// Terminate cannot be undone: this test stays last of the file (ctest runs each test in a process of its own).
TEST_F(FormTest, TerminateEndsNestedModalLoopsWithCancel)
{
    auto* outer = New<TForm>(Application);
    auto* inner = New<TForm>(Application);
    TModalResult inner_result = mrNone;
    // Terminates while both modal loops are active: the inner ShowModal returns mrCancel, then the
    // outer one does.
    inner->OnShow = [&](TObject*) { Application->Terminate(); };
    outer->OnShow = [&](TObject*) { PostMessageW(outer->Handle(), WM_NULL, 0, 0); };
    // Whichever of OnPaint and OnActivate comes first opens the inner form. The Visible test keeps
    // the other from opening it again while it is up, and the result does so after it has closed.
    outer->OnPaint = [&](TObject*) {
        if (inner_result == mrNone && !inner->Visible())
            inner_result = inner->ShowModal();
    };
    outer->OnActivate = [&](TObject*) {
        if (inner_result == mrNone && !inner->Visible())
            inner_result = inner->ShowModal();
    };
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(inner_result, mrCancel);
    EXPECT_TRUE(Application->Terminated());
    inner->Free();
    outer->Free();
}

} // namespace
