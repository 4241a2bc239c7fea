// Controls linked to actions: what they take from the action and when, how a click runs the action, links of
// a control's own kind, and either side ending first.
#include <platform/vcl/TControlActionLink.h>
#include <platform/vcl/TCustomAction.h>
#include <platform/vcl/TGraphicControl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A windowless button: clicks on demand, and an image index that a link of its own ties to the action's.
class TToolish : public TGraphicControl {
public:
    using TControl::Click;
    using TGraphicControl::TGraphicControl;
    // A plain field with no link to the action by itself; TToolishActionLink reads and writes it.
    int ImageIndex = -1;

protected:
    // Defined after TToolishActionLink, because making the link needs that class complete.
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
};

// Carries the action's image index to a TToolish. The casts of Client() hold because
// TToolish::CreateActionLink makes these links and passes itself.
class TToolishActionLink : public TControlActionLink {
public:
    using TControlActionLink::TControlActionLink;
    bool IsImageIndexLinked() override
    {
        // Linked means that control and action show the same index at this moment. A new value
        // therefore gets through only if the action still holds its old index when it calls
        // SetImageIndex: with both at 3, a 4 is taken; with the control at 7, it is ignored.
        return TControlActionLink::IsImageIndexLinked() &&
               static_cast<TToolish*>(Client())->ImageIndex == CustomAction()->ImageIndex();
    }
    void SetImageIndex(int value) override
    {
        if (IsImageIndexLinked())
            static_cast<TToolish*>(Client())->ImageIndex = value;
    }
};

std::unique_ptr<TControlActionLink> TToolish::CreateActionLink()
{
    return std::make_unique<TToolishActionLink>(this);
}

// An action and a control, made without an owner and not yet linked. A test that frees one early
// must null the pointer, as FreeAndNil does, because the destructor frees whatever is left.
struct ActionTest : ::testing::Test {
    ActionTest()
    {
        action->SetCaption(u"&Open");
        action->SetHint(u"Open a project");
        action->SetOnExecute([this](TObject* sender) {
            // Tells the two ways a click can arrive apart: "action" when the action is the sender,
            // "other" when the control called the handler directly.
            runs.push_back(sender == action ? "action" : "other");
            // The handler can outlive the action as the control's OnClick, so the pointer is
            // checked before use.
            component_while_running = action ? action->ActionComponent() : nullptr;
        });
    }
    ~ActionTest() override
    {
        if (control)
            control->Free();
        if (action)
            action->Free();
    }

    TCustomAction* action = New<TCustomAction>(nullptr);
    TToolish* control = New<TToolish>(nullptr);
    std::vector<std::string> runs;
    TComponent* component_while_running = nullptr;
};

TEST_F(ActionTest, AControlShowsItsActionAndFollowsItsChanges)
{
    // A caption of the control's own, so that the check below shows it being replaced.
    control->SetCaption(u"Mine");
    control->SetAction(action);
    EXPECT_EQ(control->Action(), action);
    EXPECT_TRUE(control->ControlStyle().Contains(csActionClient));
    EXPECT_EQ(control->Caption(), u"&Open") << "outside loading every value is taken";
    EXPECT_EQ(control->Hint(), u"Open a project");
    EXPECT_TRUE(control->OnClick);

    struct Change {
        const char* name;
        std::function<void()> change;
        std::function<bool()> followed;
    };
    // The changes run in order on the same pair and build on each other: "enabled again" needs the
    // earlier disabling, and the caption "Save" is still expected after unlinking.
    const Change changes[] = {
        {"caption", [&] { action->SetCaption(u"Save"); }, [&] { return control->Caption() == u"Save"; }},
        {"enabled", [&] { action->SetEnabled(false); }, [&] { return !control->Enabled(); }},
        {"hint", [&] { action->SetHint(u"Keep it"); }, [&] { return control->Hint() == u"Keep it"; }},
        {"visible", [&] { action->SetVisible(false); }, [&] { return !control->Visible(); }},
        {"enabled again", [&] { action->SetEnabled(true); }, [&] { return control->Enabled(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(c.followed());
    }

    control->SetAction(nullptr);
    EXPECT_EQ(control->ActionLink(), nullptr);
    EXPECT_FALSE(control->ControlStyle().Contains(csActionClient));
    action->SetCaption(u"Gone");
    EXPECT_EQ(control->Caption(), u"Save") << "an unlinked control no longer follows";
}

TEST_F(ActionTest, AClickRunsTheActionUnlessTheControlHasItsOwnHandler)
{
    control->SetAction(action);
    control->Click();
    EXPECT_EQ(runs, std::vector<std::string>{"action"}) << "run through the link, the action as sender";
    EXPECT_EQ(component_while_running, control);
    EXPECT_EQ(action->ActionComponent(), nullptr) << "only while it runs";

    // The handler is replaced after linking, so a click that still ran the earlier one would
    // record "action" here.
    action->SetOnExecute([&](TObject*) { runs.push_back("new command"); });
    control->Click();
    EXPECT_EQ(runs.back(), "new command") << "a changed command reaches the linked click";

    // The action stays linked, but OnClick now differs from its command, and the control's handler
    // wins.
    control->OnClick = [&](TObject* sender) { runs.push_back(sender == control ? "own" : "other"); };
    control->Click();
    EXPECT_EQ(runs.back(), "own");

    runs.clear();
    // Linking again outside loading puts the action's command back in place of "own", so the last
    // click tests the disabled action and not the control's handler.
    control->SetAction(action);
    action->SetEnabled(false);
    control->Click();
    EXPECT_TRUE(runs.empty()) << "a disabled action does not run";
}

TEST_F(ActionTest, WhileLoadingOnlyDefaultValuesAreTaken)
{
    bool own_click = false;
    // Caption and OnClick already have values when the action arrives, so they stay. The hint is
    // still empty and is filled from the action.
    LoadComponents(control, [&] {
        control->SetCaption(u"Designed");
        control->OnClick = [&](TObject*) { own_click = true; };
        control->SetAction(action);
    });
    EXPECT_EQ(control->Caption(), u"Designed");
    EXPECT_EQ(control->Hint(), u"Open a project") << "an empty hint is a default";
    control->Click();
    EXPECT_TRUE(own_click);
    EXPECT_TRUE(runs.empty());
}

TEST_F(ActionTest, ALinkOfTheControlsOwnKindCarriesMoreOfTheAction)
{
    control->SetAction(action);
    ASSERT_NE(dynamic_cast<TToolishActionLink*>(control->ActionLink()), nullptr);
    action->SetImageIndex(3);
    EXPECT_EQ(control->ImageIndex, 3) << "linked while equal";
    // The control now has 7 while the action has 3, so IsImageIndexLinked is false and the
    // following 4 does not reach it.
    control->ImageIndex = 7;
    action->SetImageIndex(4);
    EXPECT_EQ(control->ImageIndex, 7) << "a control that went its own way is left alone";
}

TEST_F(ActionTest, EitherSideMayEndFirst)
{
    control->SetAction(action);
    TToolish* second = New<TToolish>(nullptr);
    second->SetAction(action);

    second->Free();
    // This change is sent to the links the action still has. A link left behind by the freed
    // control would be called here after its end.
    action->SetCaption(u"Still here");
    EXPECT_EQ(control->Caption(), u"Still here") << "the freed control's link left the action";

    // Also nulls the fixture's pointer, so the destructor skips the action and the later click
    // records "other": the sender is the control, and action is null.
    FreeAndNil(action);
    EXPECT_EQ(control->Action(), nullptr);
    EXPECT_EQ(control->ActionLink(), nullptr) << "freeing the action clears the link";
    EXPECT_FALSE(control->ControlStyle().Contains(csActionClient));
    control->Click();
    EXPECT_EQ(runs, std::vector<std::string>{"other"}) << "the command it was given stays, the control as sender";
}

TEST_F(ActionTest, ACommandMayFreeItsOwnAction)
{
    control->SetAction(action);
    // The action goes while its own handler is still running, so the code that called the handler
    // must not use the action or its link afterwards. The null pointer keeps the destructor from
    // freeing it twice.
    action->SetOnExecute([&](TObject*) { FreeAndNil(action); });
    control->Click();
    EXPECT_EQ(action, nullptr);
    EXPECT_EQ(control->Action(), nullptr);
    EXPECT_EQ(control->ActionLink(), nullptr);
}

} // namespace
