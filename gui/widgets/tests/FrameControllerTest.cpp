// The frame controller's pushes, the custom colours' normalising.
#include <gui/widgets/TRzCustomColors.h>
#include <gui/widgets/TRzFrameController.h>

#include "WrittenProperties.h"

#include <platform/vcl/Exception.h>
#include <platform/vcl/TControl.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// A control that publishes some of the controller's properties and keeps what it is given, in order.
class PropertyProbe : public TControl {
public:
    using TControl::TControl;
    // Name and value of each write in the order of arrival. The tests clear it between steps to
    // see one step's pushes alone.
    std::vector<std::pair<String, TPropValue>> writes;
    // The mask the controller reads through the published FrameControllerNotifications. It starts
    // with all bits set; a test that wants a property held back changes it before AddControl.
    int64_t notifications = AllFrameControllerNotifications().Bits();

    const TPropertyTable* PublishedProperties() const override
    {
        // Builds a property whose getter gives 0 and whose setter only records the write. The
        // lambda keeps the bare `name` pointer, which is fine for string literals because they
        // live as long as the program.
        auto entry = [](const char16_t* name) {
            return TPropertyTable::Entry{name, [](const TPersistent&) -> TPropValue { return int64_t{0}; },
                                         [name](TPersistent& o, const TPropValue& v) {
                                             static_cast<PropertyProbe&>(o).writes.emplace_back(name, v);
                                         }};
        };
        // Built once and shared by all probes. That works because the accessors get the object as
        // an argument and hold no probe themselves.
        static const TPropertyTable table(nullptr, {entry(u"Color"),
                                                    entry(u"ParentColor"),
                                                    entry(u"FocusColor"),
                                                    entry(u"FrameColor"),
                                                    entry(u"FrameSides"),
                                                    entry(u"FrameStyle"),
                                                    entry(u"FrameVisible"),
                                                    {u"FrameControllerNotifications",
                                                     [](const TPersistent& o) -> TPropValue {
                                                         return static_cast<const PropertyProbe&>(o).notifications;
                                                     },
                                                     nullptr}});
        return &table;
    }
    // Drops the values but keeps order and repeats, so a property pushed twice shows up twice.
    std::vector<String> names() const
    {
        std::vector<String> result;
        for (const auto& write : writes)
            result.push_back(write.first);
        return result;
    }
};

// A control that copies what it needs itself.
class FramingProbe : public TControl, public IFramingNotification {
public:
    using TControl::TControl;
    // Receives no property writes of its own to inspect, so a round of changes is visible here
    // only as one more call.
    void CustomFramingChanged() override { ++calls; }
    int calls = 0;
};

TEST(FrameController, RegistrationPushesEveryPropertyOnce)
{
    auto* controller = New<TRzFrameController>(nullptr);
    auto* probe = New<PropertyProbe>(nullptr);
    auto* framing = New<FramingProbe>(nullptr);
    controller->AddControl(probe);
    controller->AddControl(framing);
    controller->AddControl(framing);
    // The probe's table lists Color before ParentColor, yet ParentColor is expected first, so the
    // order cannot come from the table.
    EXPECT_EQ(probe->names(), (std::vector<String>{u"ParentColor", u"Color", u"FocusColor", u"FrameColor",
                                                   u"FrameSides", u"FrameStyle", u"FrameVisible"}))
        << "one fcpAll round in the controller's order, only what the control publishes";
    // Index 4 is FrameSides in the list above. A set travels as text with its names in brackets,
    // while a colour such as index 1 travels as an int64_t.
    EXPECT_EQ(std::get<String>(probe->writes[4].second), u"[sdLeft,sdTop,sdRight,sdBottom]");
    EXPECT_EQ(std::get<int64_t>(probe->writes[1].second), clWindow);
    EXPECT_EQ(framing->calls, 1) << "registered once, told once";

    controller->SetParentColor(true);
    // Drops the registration round and the pushes from SetParentColor, so only the explicit round
    // below is examined.
    probe->writes.clear();
    controller->NotifyControl(probe, fcpAll);
    EXPECT_EQ(probe->names().front(), u"ParentColor");
    EXPECT_EQ(probe->names()[1], u"FocusColor") << "no Color while the parent's colour is followed";

    probe->writes.clear();
    controller->SetParentColor(false);
    EXPECT_EQ(probe->names(), (std::vector<String>{u"ParentColor", u"Color"}));

    controller->RemoveControl(probe);
    probe->writes.clear();
    controller->SetFrameStyle(fsGroove);
    EXPECT_TRUE(probe->writes.empty());
    // Registration makes 1, SetParentColor(true) 2, SetParentColor(false) 4 and the style 5. The
    // NotifyControl call adds nothing because it addresses the probe alone.
    EXPECT_EQ(framing->calls, 5) << "registration, the two colour changes (two rounds for false), the style";
    controller->Free();
    probe->Free();
    framing->Free();
}

TEST(FrameController, AssignAndEndUpdateSendOneRound)
{
    auto* controller = New<TRzFrameController>(nullptr);
    auto* source = New<TRzFrameController>(nullptr);
    auto* framing = New<FramingProbe>(nullptr);
    controller->AddControl(framing);
    source->SetFrameColor(clRed);
    source->SetFrameStyle(fsFlatBold);
    source->SetFrameVisible(true);
    controller->Assign(source);
    // One call for the registration and one for the whole Assign, although three properties were
    // changed on the source.
    EXPECT_EQ(framing->calls, 2);
    EXPECT_EQ(controller->FrameColor(), clRed);
    EXPECT_EQ(controller->FrameStyle(), fsFlatBold);
    EXPECT_TRUE(controller->FrameVisible());

    controller->BeginUpdate();
    // Updates nest: two calls to BeginUpdate need two to EndUpdate before anything is sent.
    controller->BeginUpdate();
    controller->SetFrameColor(clBlue);
    controller->SetFrameHotColor(clBlue);
    controller->EndUpdate();
    EXPECT_EQ(framing->calls, 2) << "still inside the outer update";
    controller->EndUpdate();
    // Two colours changed inside the update, but the outer EndUpdate sends a single round, from 2
    // to 3.
    EXPECT_EQ(framing->calls, 3);
    controller->SetFrameColor(clBlue);
    EXPECT_EQ(framing->calls, 3) << "an unchanged value notifies nothing";
    controller->Free();
    source->Free();
    framing->Free();
}

TEST(FrameController, NotificationMaskFiltersThePushes)
{
    auto* controller = New<TRzFrameController>(nullptr);
    auto* probe = New<PropertyProbe>(nullptr);
    TRzFrameControllerNotifications mask = AllFrameControllerNotifications();
    mask.Exclude(fcpFrameColor);
    // Set before AddControl because registration already pushes a full round and has to find the
    // reduced mask.
    probe->notifications = int64_t(mask.Bits());
    controller->AddControl(probe);
    const std::vector<String> pushed = probe->names();
    EXPECT_EQ(std::count(pushed.begin(), pushed.end(), u"FrameColor"), 0);
    // The seven properties of a full round without FrameColor.
    EXPECT_EQ(pushed.size(), 6u);
    probe->writes.clear();
    controller->SetFrameColor(clRed);
    EXPECT_TRUE(probe->writes.empty()) << "the control keeps its own frame colour";
    // A property still in the mask goes through, so the empty list above is due to the filter and
    // not to a lost registration.
    controller->SetFrameStyle(fsGroove);
    EXPECT_EQ(probe->names(), std::vector<String>{u"FrameStyle"});
    controller->Free();
    probe->Free();
}

TEST(FrameController, ColourDragsTheFocusColourAndHotTrackShowsTheFrame)
{
    auto* controller = New<TRzFrameController>(nullptr);
    controller->SetParentColor(true);
    // Setting a colour of its own also ends following the parent's, which is why ParentColor is
    // false afterwards.
    controller->SetColor(clYellow);
    EXPECT_EQ(controller->FocusColor(), clYellow) << "it matched the old colour";
    EXPECT_FALSE(controller->ParentColor());
    // From here the two colours differ, so the next SetColor finds no match and leaves the focus
    // colour at aqua.
    controller->SetFocusColor(clAqua);
    controller->SetColor(clLime);
    EXPECT_EQ(controller->FocusColor(), clAqua);

    // Starts with the top side alone, so that hot tracking can be seen to widen it to all four
    // sides and make the frame visible.
    controller->SetFrameSides(TSides{sdTop});
    controller->SetFrameHotTrack(true);
    EXPECT_TRUE(controller->FrameVisible());
    EXPECT_EQ(controller->FrameSides(), sdAllSides);
    controller->Free();

    TRzFrameController* loaded = nullptr;
    auto* owner = New<TComponent>(nullptr);
    // The same two calls, run while the owner is loading. The frame still becomes visible, but the
    // sides must stay as set, or reading a form would overwrite its stored value.
    LoadComponents(owner, [&] {
        loaded = New<TRzFrameController>(owner);
        loaded->SetFrameSides(TSides{sdTop});
        loaded->SetFrameHotTrack(true);
    });
    EXPECT_EQ(loaded->FrameSides(), TSides{sdTop}) << "a loading form keeps its stored sides";
    EXPECT_TRUE(loaded->FrameVisible());
    // Frees `loaded` as well, since the owner was passed to its constructor; the checks on it
    // therefore come first.
    owner->Free();

    EXPECT_EQ(TextToSides(u"[sdLeft,sdBottom]"), (TSides{sdLeft, sdBottom}));
    EXPECT_EQ(SidesToText(TSides{}), u"[]");
}

TEST(FrameController, FormDataKeepsTheValuesAndColourOnlyWithoutParentColor)
{
    TRzFrameController original(nullptr);
    // Values chosen for a visible round trip: a copy that took nothing over would not have this
    // colour or these sides.
    original.SetColor(TColor(RGB(1, 2, 3)));
    original.SetFrameSides(TSides{sdLeft, sdBottom});
    original.SetFrameStyle(fsGroove);
    original.SetFlatButtons(false);
    original.SetFramingPreference(fpCustomFraming);
    EXPECT_TRUE(Contains(WrittenPropertyNames(&original), u"Color"));
    TRzFrameController copy(nullptr);
    CopyThroughFormData(&original, &copy);
    EXPECT_EQ(copy.Color(), TColor(RGB(1, 2, 3)));
    EXPECT_EQ(copy.FrameSides(), (TSides{sdLeft, sdBottom}));
    EXPECT_EQ(copy.FrameStyle(), fsGroove);
    EXPECT_FALSE(copy.FlatButtons());
    EXPECT_EQ(copy.FramingPreference(), fpCustomFraming);

    // Color is now written no more, although it still has a value; the switch itself is written in
    // its place as the thing to restore.
    original.SetParentColor(true);
    EXPECT_FALSE(IsStoredProp(original, u"Color"));
    const std::vector<String> names = WrittenPropertyNames(&original);
    EXPECT_FALSE(Contains(names, u"Color")) << "the parent's colour is not the controller's to keep";
    EXPECT_TRUE(Contains(names, u"ParentColor"));
    // Color would be the sixteenth. Publishing another stored property on the controller changes
    // this number.
    EXPECT_EQ(names.size(), 15u) << "the other fifteen values";
}

TEST(CustomColors, SixteenColoursOfSixHexDigits)
{
    auto* colors = New<TRzCustomColors>(nullptr);
    // An assertion, because the lines below read index 15 and need the full list. The letters run
    // with the index, from A at 0 to P at 15.
    ASSERT_EQ(colors->Colors()->Count(), 16);
    EXPECT_EQ(colors->Colors()->Strings(0), u"ColorA=FFFFFF");
    EXPECT_EQ(colors->Colors()->Strings(15), u"ColorP=FFFFFF");

    TStringList lines;
    // Short values are padded and put in capitals: ff becomes 0000FF. Long ones lose their upper
    // digits: 0x1ABCDEF & 0xFFFFFF is 0xABCDEF.
    lines.Add(u"ColorA=ff");
    lines.Add(u"ColorB=1abcdef");
    colors->SetColors(&lines);
    EXPECT_EQ(colors->Colors()->Strings(0), u"ColorA=0000FF");
    EXPECT_EQ(colors->Colors()->Strings(1), u"ColorB=ABCDEF") << "masked to 24 bits";

    // The list now holds four lines, of which the third is not hexadecimal. Lines are normalised
    // from the top, so A and B are done when C throws.
    lines.Add(u"ColorC=xyz");
    lines.Add(u"ColorD=12");
    EXPECT_THROW(colors->SetColors(&lines), EConvertError);
    EXPECT_EQ(colors->Colors()->Strings(1), u"ColorB=ABCDEF") << "the lines before the bad one are normalised";
    // The new lines are already in the component when the exception comes and are not rolled back,
    // so D is there but still has its two raw digits instead of 000012.
    EXPECT_EQ(colors->Colors()->Strings(3), u"ColorD=12") << "the ones after it are not";
    colors->Free();
}

} // namespace
