// One set of framing properties pushed into every control registered with it. A control that implements
// IFramingNotification is told to copy what it needs; every other control gets the controller's values written
// into its published properties of the same names. GUI thread only.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/Colors.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TComponent.h>

#include <vector>

class TControl;
class TRzRegIniFile;

class IFramingNotification {
public:
    virtual void CustomFramingChanged() = 0;

protected:
    ~IFramingNotification() = default;
};

class TRzFrameController : public TComponent {
public:
    explicit TRzFrameController(TComponent* AOwner);
    ~TRzFrameController() override;

    // Registers the control and pushes every property into it at once; a control already listed is left alone.
    void AddControl(TControl* Control);
    void RemoveControl(TControl* Control);
    // Notifications wait between BeginUpdate and the matching EndUpdate, which sends one fcpAll round.
    void BeginUpdate();
    void EndUpdate();
    virtual void NotifyControl(TControl* Control, TRzFrameControllerProperty Property);
    virtual void NotifyControls(TRzFrameControllerProperty Property);
    // Copies the sixteen values of another controller in one round.
    void Assign(TPersistent* Source) override;
    int ControlCount() const { return int(m_controls.size()); }
    // The sixteen framing values by name; Color is stored only while ParentColor is False.
    const TPropertyTable* PublishedProperties() const override;

    TColor Color() const { return m_color; }
    virtual void SetColor(TColor Value);
    bool ParentColor() const { return m_parentColor; }
    virtual void SetParentColor(bool Value);
    TColor FlatButtonColor() const { return m_flatButtonColor; }
    virtual void SetFlatButtonColor(TColor Value);
    bool FlatButtons() const { return m_flatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor DisabledColor() const { return m_disabledColor; }
    virtual void SetDisabledColor(TColor Value);
    TColor ReadOnlyColor() const { return m_readOnlyColor; }
    virtual void SetReadOnlyColor(TColor Value);
    bool ReadOnlyColorOnFocus() const { return m_readOnlyColorOnFocus; }
    virtual void SetReadOnlyColorOnFocus(bool Value);
    TColor FocusColor() const { return m_focusColor; }
    virtual void SetFocusColor(TColor Value);
    TColor FrameColor() const { return m_frameColor; }
    virtual void SetFrameColor(TColor Value);
    TColor FrameHotColor() const { return m_frameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    bool FrameHotTrack() const { return m_frameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return m_frameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return m_frameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return m_frameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    bool FrameVisible() const { return m_frameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return m_framingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    TRzRegIniFile* RegIniFile() const { return m_regIniFile; }
    virtual void SetRegIniFile(TRzRegIniFile* Value);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    template<typename T>
    void change(T& field, T value, TRzFrameControllerProperty property)
    {
        if (field == value)
            return;
        field = value;
        NotifyControls(property);
    }
    void writeProperty(TControl* control, TRzFrameControllerProperty property);

    TColor m_color = clWindow;
    bool m_parentColor = false;
    TColor m_flatButtonColor = clBtnFace;
    bool m_flatButtons = true;
    TColor m_disabledColor = clBtnFace;
    TColor m_readOnlyColor = clInfoBk;
    bool m_readOnlyColorOnFocus = false;
    TColor m_focusColor = clWindow;
    TColor m_frameColor = clBtnShadow;
    TColor m_frameHotColor = clBtnShadow;
    bool m_frameHotTrack = false;
    TFrameStyle m_frameHotStyle = fsFlatBold;
    TSides m_frameSides = sdAllSides;
    TFrameStyle m_frameStyle = fsFlat;
    bool m_frameVisible = false;
    TFramingPreference m_framingPreference = fpXPThemes;
    TRzRegIniFile* m_regIniFile = nullptr;
    std::vector<TControl*> m_controls;
    int32_t m_updateCount = 0;
};

// Moves `control` (held in `field`) from its old controller to `value`: unregistered there, registered here (one
// fcpAll round at once) with a free notification.
void ReferFrameController(TControl* control, TRzFrameController*& field, TRzFrameController* value);

// The border values of a control that copies its framing from a controller.
struct FramedBorder {
    TFrameStyleEx& outer;
    TSides& sides;
    TColor& flatColor;
    int& flatColorAdjustment;
    TColor& highlight;
    TColor& shadow;
};
// Copies the controller's frame into `border` and the control's colours, for each wanted notification, when the
// controller shows frames; the border values are written directly, the colours through the control's setters.
void CopyControllerFraming(TRzFrameController* controller, TRzFrameControllerNotifications wanted, TControl* control,
                           const FramedBorder& border);

// The text form of a side set, as the framework writes sets ("[sdLeft,sdTop]").
String SidesToText(TSides sides);
TSides TextToSides(const String& text);

// The published "FrameSides" of a class T with FrameSides() and SetFrameSides(TSides), as its text form.
template<typename T>
TPropertyTable::Entry FrameSidesProperty()
{
    return {u"FrameSides",
            [](const TPersistent& o) -> TPropValue { return SidesToText(static_cast<const T&>(o).FrameSides()); },
            [](TPersistent& o, const TPropValue& v) {
                static_cast<T&>(o).SetFrameSides(TextToSides(std::get<String>(v)));
            }};
}
