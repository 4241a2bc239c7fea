/*
 * Holds one set of frame and colour values and spreads changes to a list of registered controls. A
 * setter stores its value and calls NotifyControls, which does nothing while an update is open and
 * otherwise passes the changed property to NotifyControl for each listed control. NotifyControl
 * either calls the control's own CustomFramingChanged or filters by the notifications the control
 * wants and writes by property name. The free functions at the end serve the control's side:
 * ReferFrameController switches controllers, and CopyControllerFraming pulls the values a
 * self-drawing control needs.
 */
#include <gui/widgets/TRzFrameController.h>

#include <gui/widgets/TRzRegIniFile.h>
#include <gui/widgets/drawing/ColorArithmetic.h>

#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TControl.h>

#include <algorithm>

namespace {

// Indexed by TSide, so the order must follow sdLeft to sdBottom. Both text conversions below
// depend on it.
const char16_t* const kSideNames[] = {u"sdLeft", u"sdTop", u"sdRight", u"sdBottom"};

// The published names, in the order of the properties.
const char16_t* const kPropertyNames[] = {
    u"Color",
    u"FocusColor",
    u"DisabledColor",
    u"ReadOnlyColor",
    u"ReadOnlyColorOnFocus",
    u"ParentColor",
    u"FlatButtonColor",
    u"FlatButtons",
    u"FrameColor",
    u"FrameHotColor",
    u"FrameHotTrack",
    u"FrameHotStyle",
    u"FrameSides",
    u"FrameStyle",
    u"FrameVisible",
    u"FramingPreference",
};

// Reads the control's wish list as a bit mask. A control that lacks the property, or whose value
// is not an integer, counts as wanting everything, so plain controls need no preparation.
TRzFrameControllerNotifications NotificationsOf(TControl* control)
{
    const auto value = GetPropValue(*control, u"FrameControllerNotifications");
    if (!value || !std::holds_alternative<int64_t>(*value))
        return AllFrameControllerNotifications();
    TRzFrameControllerNotifications set;
    // Bit n stands for the property with ordinal n, the same ordinal that indexes kPropertyNames.
    // FrameSides sits at index 12 there, so its bit is 4096.
    for (int property = fcpColor; property <= fcpFramingPreference; ++property) {
        if (std::get<int64_t>(*value) & (int64_t{1} << property))
            set.Include(static_cast<TRzFrameControllerProperty>(property));
    }
    return set;
}

} // namespace

String SidesToText(TSides sides)
{
    String text = u"[";
    for (int side = sdLeft; side <= sdBottom; ++side) {
        if (!sides.Contains(static_cast<TSide>(side)))
            continue;
        // The opening bracket already makes the size 1, so a larger size means a name came before.
        // Left and bottom give "[sdLeft,sdBottom]", and an empty set gives "[]".
        if (text.size() > 1)
            text += u',';
        text += kSideNames[side];
    }
    return text + u"]";
}

// Searches for each name instead of parsing, so order, spaces and brackets do not matter and
// unknown words are ignored. This works because no side name is contained in another; the match is
// case-sensitive.
TSides TextToSides(const String& text)
{
    TSides sides;
    for (int side = sdLeft; side <= sdBottom; ++side) {
        if (text.find(kSideNames[side]) != String::npos)
            sides.Include(static_cast<TSide>(side));
    }
    return sides;
}

const TPropertyTable* TRzFrameController::PublishedProperties() const
{
    using Self = TRzFrameController;
    // Built on the first call and shared by all instances. Color is left out of storage while
    // ParentColor is on because SetColor turns ParentColor off, so reading a stored colour back
    // could undo it.
    static const TPropertyTable table(
        TComponent::PublishedProperties(),
        {OrdinalProperty<Self, TColor>(u"Color", &Self::Color, &Self::SetColor,
                                       [](const TPersistent& o) { return !static_cast<const Self&>(o).ParentColor(); }),
         OrdinalProperty<Self, bool>(u"ParentColor", &Self::ParentColor, &Self::SetParentColor),
         OrdinalProperty<Self, TColor>(u"FlatButtonColor", &Self::FlatButtonColor, &Self::SetFlatButtonColor),
         OrdinalProperty<Self, bool>(u"FlatButtons", &Self::FlatButtons, &Self::SetFlatButtons),
         OrdinalProperty<Self, TColor>(u"DisabledColor", &Self::DisabledColor, &Self::SetDisabledColor),
         OrdinalProperty<Self, TColor>(u"ReadOnlyColor", &Self::ReadOnlyColor, &Self::SetReadOnlyColor),
         OrdinalProperty<Self, bool>(u"ReadOnlyColorOnFocus", &Self::ReadOnlyColorOnFocus,
                                     &Self::SetReadOnlyColorOnFocus),
         OrdinalProperty<Self, TColor>(u"FocusColor", &Self::FocusColor, &Self::SetFocusColor),
         OrdinalProperty<Self, TColor>(u"FrameColor", &Self::FrameColor, &Self::SetFrameColor),
         OrdinalProperty<Self, TColor>(u"FrameHotColor", &Self::FrameHotColor, &Self::SetFrameHotColor),
         OrdinalProperty<Self, bool>(u"FrameHotTrack", &Self::FrameHotTrack, &Self::SetFrameHotTrack),
         OrdinalProperty<Self, TFrameStyle>(u"FrameHotStyle", &Self::FrameHotStyle, &Self::SetFrameHotStyle),
         FrameSidesProperty<Self>(),
         OrdinalProperty<Self, TFrameStyle>(u"FrameStyle", &Self::FrameStyle, &Self::SetFrameStyle),
         OrdinalProperty<Self, bool>(u"FrameVisible", &Self::FrameVisible, &Self::SetFrameVisible),
         OrdinalProperty<Self, TFramingPreference>(u"FramingPreference", &Self::FramingPreference,
                                                   &Self::SetFramingPreference)});
    return &table;
}

TRzFrameController::TRzFrameController(TComponent* AOwner) : TComponent(AOwner) {}

TRzFrameController::~TRzFrameController()
{
    SetRegIniFile(nullptr);
}

// Calls NotifyControl directly, so a newly registered control gets its values even while an update
// is open.
void TRzFrameController::AddControl(TControl* Control)
{
    if (std::find(m_controls.begin(), m_controls.end(), Control) != m_controls.end())
        return;
    m_controls.push_back(Control);
    NotifyControl(Control, fcpAll);
}

// Values already written into the control stay as they are. A control that is not listed is
// ignored.
void TRzFrameController::RemoveControl(TControl* Control)
{
    std::erase(m_controls, Control);
}

void TRzFrameController::BeginUpdate()
{
    ++m_updateCount;
}

// Pairs may nest: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and sends
// nothing, and the second brings it to 0 and sends the round.
void TRzFrameController::EndUpdate()
{
    --m_updateCount;
    if (m_updateCount < 1) {
        // An unmatched EndUpdate would leave -1, and the next BeginUpdate would then only reach 0
        // and hold nothing back.
        m_updateCount = 0;
        NotifyControls(fcpAll);
    }
}

void TRzFrameController::NotifyControls(TRzFrameControllerProperty Property)
{
    if (m_updateCount >= 1)
        return;
    // A control may leave the list while it is told.
    const std::vector<TControl*> controls = m_controls;
    for (TControl* control : controls)
        NotifyControl(control, Property);
}

void TRzFrameController::NotifyControl(TControl* Control, TRzFrameControllerProperty Property)
{
    if (!Control)
        return;
    // Such a control fetches the values itself, so neither the property nor its wish list is
    // looked at here.
    if (auto* framing = dynamic_cast<IFramingNotification*>(Control)) {
        framing->CustomFramingChanged();
        return;
    }
    const TRzFrameControllerNotifications wanted = NotificationsOf(Control);
    auto push = [&](TRzFrameControllerProperty property) {
        if (wanted.Contains(property))
            writeProperty(Control, property);
    };
    if (Property != fcpAll) {
        push(Property);
        return;
    }
    // ParentColor goes first, and Color follows only when it is off. In the VCL, assigning Color
    // clears a control's ParentColor, so pushing both would cancel the inherited colour.
    push(fcpParentColor);
    if (!m_parentColor)
        push(fcpColor);
    for (TRzFrameControllerProperty property :
         {fcpDisabledColor, fcpReadOnlyColor, fcpReadOnlyColorOnFocus, fcpFocusColor, fcpFlatButtonColor,
          fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle, fcpFrameSides,
          fcpFrameStyle, fcpFrameVisible, fcpFramingPreference})
        push(property);
}

// Sends ordinals, booleans and colours as int64_t, while the side set travels as text, the form in
// which FrameSidesProperty publishes it. A new property needs a case here, an entry at the
// matching index of kPropertyNames and a place in the fcpAll list of NotifyControl.
void TRzFrameController::writeProperty(TControl* control, TRzFrameControllerProperty property)
{
    TPropValue value;
    switch (property) {
    case fcpColor:
        value = int64_t{m_color};
        break;
    case fcpFocusColor:
        value = int64_t{m_focusColor};
        break;
    case fcpDisabledColor:
        value = int64_t{m_disabledColor};
        break;
    case fcpReadOnlyColor:
        value = int64_t{m_readOnlyColor};
        break;
    case fcpReadOnlyColorOnFocus:
        value = int64_t{m_readOnlyColorOnFocus};
        break;
    case fcpParentColor:
        value = int64_t{m_parentColor};
        break;
    case fcpFlatButtonColor:
        value = int64_t{m_flatButtonColor};
        break;
    case fcpFlatButtons:
        value = int64_t{m_flatButtons};
        break;
    case fcpFrameColor:
        value = int64_t{m_frameColor};
        break;
    case fcpFrameHotColor:
        value = int64_t{m_frameHotColor};
        break;
    case fcpFrameHotTrack:
        value = int64_t{m_frameHotTrack};
        break;
    case fcpFrameHotStyle:
        value = int64_t{m_frameHotStyle};
        break;
    case fcpFrameSides:
        value = SidesToText(m_frameSides);
        break;
    case fcpFrameStyle:
        value = int64_t{m_frameStyle};
        break;
    case fcpFrameVisible:
        value = int64_t{m_frameVisible};
        break;
    case fcpFramingPreference:
        value = int64_t{m_framingPreference};
        break;
    // fcpAll names no single property, so it must return before the name lookup.
    case fcpAll:
        return;
    }
    // A property the control does not publish is skipped.
    SetPropValue(*control, kPropertyNames[property], value);
}

void TRzFrameController::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TRzFrameController*>(Source);
    if (!other) {
        TComponent::Assign(Source);
        return;
    }
    // The fields are copied directly because the setters have side effects: SetColor can change
    // the focus colour and clears ParentColor, and SetFrameHotTrack changes visibility and sides.
    // EndUpdate then supplies the notification, or leaves it to an enclosing update. The control
    // list and the RegIniFile link are not copied.
    BeginUpdate();
    m_color = other->m_color;
    m_parentColor = other->m_parentColor;
    m_flatButtonColor = other->m_flatButtonColor;
    m_flatButtons = other->m_flatButtons;
    m_disabledColor = other->m_disabledColor;
    m_readOnlyColor = other->m_readOnlyColor;
    m_readOnlyColorOnFocus = other->m_readOnlyColorOnFocus;
    m_focusColor = other->m_focusColor;
    m_frameColor = other->m_frameColor;
    m_frameHotColor = other->m_frameHotColor;
    m_frameHotTrack = other->m_frameHotTrack;
    m_frameHotStyle = other->m_frameHotStyle;
    m_frameSides = other->m_frameSides;
    m_frameStyle = other->m_frameStyle;
    m_frameVisible = other->m_frameVisible;
    m_framingPreference = other->m_framingPreference;
    EndUpdate();
}

// Sends a full round once loading is done, so registered controls end up with the complete set
// whatever order the properties arrived in.
void TRzFrameController::Loaded()
{
    TComponent::Loaded();
    NotifyControls(fcpAll);
}

// Drops the pointer when the linked component is being destroyed, so that neither the getter nor
// the destructor works with a dead object.
void TRzFrameController::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_regIniFile)
        m_regIniFile = nullptr;
}

void TRzFrameController::SetColor(TColor Value)
{
    if (m_color == Value)
        return;
    // A focus colour that matched the colour keeps matching it.
    if (m_color == m_focusColor)
        m_focusColor = Value;
    m_color = Value;
    m_parentColor = false;
    NotifyControls(fcpColor);
}

void TRzFrameController::SetParentColor(bool Value)
{
    if (m_parentColor == Value)
        return;
    m_parentColor = Value;
    NotifyControls(fcpParentColor);
    // Once the parent's colour no longer applies, the controls need the controller's own colour,
    // which was held back while ParentColor was on.
    if (!Value)
        NotifyControls(fcpColor);
}

// Like the other one-line setters, this relies on change, which sends nothing when the value is
// the same.
void TRzFrameController::SetFlatButtonColor(TColor Value)
{
    change(m_flatButtonColor, Value, fcpFlatButtonColor);
}

void TRzFrameController::SetFlatButtons(bool Value)
{
    change(m_flatButtons, Value, fcpFlatButtons);
}

void TRzFrameController::SetDisabledColor(TColor Value)
{
    change(m_disabledColor, Value, fcpDisabledColor);
}

void TRzFrameController::SetReadOnlyColor(TColor Value)
{
    change(m_readOnlyColor, Value, fcpReadOnlyColor);
}

void TRzFrameController::SetReadOnlyColorOnFocus(bool Value)
{
    change(m_readOnlyColorOnFocus, Value, fcpReadOnlyColorOnFocus);
}

// Giving FocusColor a value different from Color ends the coupling in SetColor; making them equal
// again restores it.
void TRzFrameController::SetFocusColor(TColor Value)
{
    change(m_focusColor, Value, fcpFocusColor);
}

void TRzFrameController::SetFrameColor(TColor Value)
{
    change(m_frameColor, Value, fcpFrameColor);
}

void TRzFrameController::SetFrameHotColor(TColor Value)
{
    change(m_frameHotColor, Value, fcpFrameHotColor);
}

// Turning hot tracking on also makes the frame visible and, outside loading, replaces a choice
// such as [sdBottom] with all four sides. Turning it off restores neither.
void TRzFrameController::SetFrameHotTrack(bool Value)
{
    if (m_frameHotTrack == Value)
        return;
    m_frameHotTrack = Value;
    if (Value) {
        SetFrameVisible(true);
        // A loading form keeps the sides it stored.
        if (!ComponentState().Contains(csLoading))
            m_frameSides = sdAllSides;
    }
    NotifyControls(fcpFrameHotTrack);
}

void TRzFrameController::SetFrameHotStyle(TFrameStyle Value)
{
    change(m_frameHotStyle, Value, fcpFrameHotStyle);
}

void TRzFrameController::SetFrameSides(TSides Value)
{
    change(m_frameSides, Value, fcpFrameSides);
}

void TRzFrameController::SetFrameStyle(TFrameStyle Value)
{
    change(m_frameStyle, Value, fcpFrameStyle);
}

void TRzFrameController::SetFrameVisible(bool Value)
{
    change(m_frameVisible, Value, fcpFrameVisible);
}

void TRzFrameController::SetFramingPreference(TFramingPreference Value)
{
    change(m_framingPreference, Value, fcpFramingPreference);
}

void TRzFrameController::SetRegIniFile(TRzRegIniFile* Value)
{
    ReferRegIniFile(this, m_regIniFile, Value);
}

void ReferFrameController(TControl* control, TRzFrameController*& field, TRzFrameController* value)
{
    if (field == value)
        return;
    if (field) {
        field->RemoveControl(control);
        field->RemoveFreeNotification(control);
    }
    // Set before AddControl, which notifies at once: a control that reads its controller through
    // this field in CustomFramingChanged must find the new one. A null value just detaches.
    field = value;
    if (value) {
        value->AddControl(control);
        value->FreeNotification(control);
    }
}

// The members of FramedBorder are references, so assignments reach the caller's fields even though
// the struct is const. With no controller, or a hidden frame, nothing is changed or repainted.
void CopyControllerFraming(TRzFrameController* controller, TRzFrameControllerNotifications wanted, TControl* control,
                           const FramedBorder& border)
{
    if (!controller || !controller->FrameVisible())
        return;
    if (wanted.Contains(fcpFrameStyle))
        border.outer = controller->FrameStyle();
    if (wanted.Contains(fcpFrameSides))
        border.sides = controller->FrameSides();
    if (wanted.Contains(fcpFrameColor)) {
        border.flatColor = controller->FrameColor();
        border.flatColorAdjustment = 0;
    }
    if (wanted.Contains(fcpColor))
        control->SetColor(controller->Color());
    // Comes after SetColor so that an inherited colour has the last word when both are wanted.
    if (wanted.Contains(fcpParentColor))
        control->SetParentColor(controller->ParentColor());
    if (wanted.Contains(fcpColor)) {
        // Both shades derive from the control's colour, not the controller's, because ParentColor
        // may just have replaced it. Moving this above the two setters would use the old colour.
        border.highlight = LighterColor(control->Color(), 100);
        border.shadow = DarkerColor(control->Color(), 50);
    }
    // The border fields were written without setters, so the repaint has to be requested here.
    control->Invalidate();
}
