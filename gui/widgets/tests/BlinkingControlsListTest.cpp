// The process's blink timer on the fake clock.
#include <gui/widgets/TRzBlinkingControlsList.h>
#include <gui/widgets/WidgetTypes.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TControl.h>

#include <gtest/gtest.h>

namespace {

// Runs the shared blink timer on a fake clock with two probe controls and reads back the phases
// they were sent. A probe answers CM_BLINKQUERY with its blinking flag and logs the WParam of
// CM_BLINK, so its log spells out the sequence of off (0) and on (1) phases. The list exists from
// the first registration to the last unregistration, which is why the test checks for null at both
// ends.
class BlinkProbe : public TControl {
public:
    using TControl::TControl;
    bool blinking = true;
    std::vector<int> phases;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == CM_BLINKQUERY)
            Message.Result = blinking ? 1 : 0;
        else if (Message.Msg == CM_BLINK)
            phases.push_back(int(Message.WParam));
        else
            TControl::Dispatch(Message);
    }
};

TEST(BlinkingControlsList, OneRhythmForAllAndGoneWithTheLastControl)
{
    testkit::EnsureGuiApplication();
    testkit::FakeClock clock;
    auto* blinking = New<BlinkProbe>(nullptr);
    auto* still = New<BlinkProbe>(nullptr);
    still->blinking = false;
    ASSERT_EQ(BlinkingControlsList(), nullptr);
    RegisterBlinkingControl(blinking);
    RegisterBlinkingControl(still);
    ASSERT_NE(BlinkingControlsList(), nullptr);
    EXPECT_TRUE(BlinkingControlsList()->BlinkState()) << "on at creation";

    clock.advance(499);
    EXPECT_TRUE(blinking->phases.empty());
    clock.advance(1);
    EXPECT_EQ(blinking->phases, std::vector<int>{0}) << "the off phase after the off interval";
    BlinkingControlsList()->SetBlinkIntervalOn(200);
    // The off phase began at 500 ms and lasts its own 500, so the on phase comes at 1000. The new
    // on interval then ends it at 1200.
    clock.advance(500);
    EXPECT_EQ(blinking->phases, (std::vector<int>{0, 1}));
    clock.advance(200);
    EXPECT_EQ(blinking->phases, (std::vector<int>{0, 1, 0})) << "the on phase took the new on interval";
    EXPECT_TRUE(still->phases.empty()) << "only controls that blink are told";

    UnregisterBlinkingControl(blinking);
    EXPECT_NE(BlinkingControlsList(), nullptr);
    UnregisterBlinkingControl(still);
    EXPECT_EQ(BlinkingControlsList(), nullptr) << "gone with the last control";
    // Registering again builds a fresh list, so the 200 ms set on the old one must not survive.
    RegisterBlinkingControl(still);
    EXPECT_EQ(BlinkingControlsList()->BlinkIntervalOn(), 500) << "a new list starts with 500/500";
    EXPECT_EQ(BlinkingControlsList()->BlinkIntervalOff(), 500);
    UnregisterBlinkingControl(still);
    // The probes were created without an owner, so the test frees them, after both have left the
    // list.
    blinking->Free();
    still->Free();
}

} // namespace
