/*
 * Describes the widgets to whatever builds forms from text: each class name is paired with its
 * type, the setters behind its property names and the fields behind its event names. A widget's
 * own property or event table starts from a shared one, such as ControlFormProperties(), and adds
 * what the widget brings. The class table starts from VclClasses() in the same way and points at
 * those tables. PlaceTabSheet is the one special rule for attaching a child to its parent.
 */
#include <gui/widgets/WidgetClasses.h>

#include <gui/widgets/TRzBitBtn.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzTrackBar.h>
#include <platform/vcl/VclClasses.h>

namespace {

// A sheet's parent is its page control, which shows it as a page.
bool PlaceTabSheet(TComponent& component, TComponent& parent)
{
    auto* sheet = dynamic_cast<TRzTabSheet*>(&component);
    auto* pages = dynamic_cast<TRzPageControl*>(&parent);
    // Both casts must succeed before anything is changed. A sheet under a panel, for example,
    // leaves pages null, so the answer is false and the sheet is untouched.
    if (!sheet || !pages)
        return false;
    sheet->SetPageControl(pages);
    return true;
}

} // namespace

// Everything here is a function-local static, built in written order on the first call and shared
// by later ones. The class table keeps pointers to the property and event tables, so they must be
// declared above it and must stay static; plain locals would leave those pointers dangling after
// the return.
const TClassTable& WidgetClasses()
{
    static const TPropertyTable panel_properties(ControlFormProperties(),
                                                 {FormProperty(u"BorderOuter", &TRzCustomPanel::SetBorderOuter),
                                                  FormProperty(u"FlatColor", &TRzCustomPanel::SetFlatColor)});
    // The dotted name reaches into a part of the button: TRzBmpButton::Bitmaps yields the
    // TRzButtonBitmaps object, and SetTransparentColor is then called on that object, not on the
    // button.
    static const TPropertyTable button_properties(
        ControlFormProperties(), {FormProperty(u"ShowFocus", &TRzBmpButton::SetShowFocus),
                                  FormPartProperty<TRzBmpButton>(u"Bitmaps.TransparentColor", &TRzBmpButton::Bitmaps,
                                                                 &TRzButtonBitmaps::SetTransparentColor),
                                  FormProperty(u"GroupIndex", &TRzBmpButton::SetGroupIndex),
                                  FormProperty(u"AllowAllUp", &TRzBmpButton::SetAllowAllUp)});
    static const TPropertyTable label_properties(ControlFormProperties(),
                                                 {FormProperty(u"Transparent", &TRzLabel::SetTransparent),
                                                  FormProperty(u"CondenseCaption", &TRzLabel::SetCondenseCaption)});
    // The text on the left is the name looked up in a form and the member pointer is the code it
    // runs, so renaming a setter leaves forms alone, while changing the string changes which forms
    // match.
    static const TPropertyTable spin_properties(
        ControlFormProperties(),
        {FormProperty(u"IntegersOnly", &TRzSpinEdit::SetIntegersOnly), FormProperty(u"Min", &TRzSpinEdit::SetMin),
         FormProperty(u"Max", &TRzSpinEdit::SetMax), FormProperty(u"Value", &TRzSpinEdit::SetValue)});
    // ActivePage stands for another component, a TRzTabSheet, and not for a plain value, hence
    // FormReference in place of FormProperty.
    static const TPropertyTable page_properties(
        ControlFormProperties(),
        {FormProperty(u"ShowCardFrame", &TRzPageControl::SetShowCardFrame),
         FormReference<TRzPageControl, TRzTabSheet>(u"ActivePage", &TRzPageControl::SetActivePage)});
    static const TPropertyTable sheet_properties(ControlFormProperties(),
                                                 {FormProperty(u"TabVisible", &TRzTabSheet::SetTabVisible)});
    // The setters come from TRzCustomButtonEdit, though the table is registered for TRzButtonEdit;
    // a member pointer of a base class serves the derived one.
    static const TPropertyTable button_edit_properties(
        ControlFormProperties(),
        {FormProperty(u"HideButtonsOnReadOnly", &TRzCustomButtonEdit::SetHideButtonsOnReadOnly),
         FormProperty(u"ReadOnly", &TRzCustomButtonEdit::SetReadOnly),
         FormProperty(u"ButtonKind", &TRzCustomButtonEdit::SetButtonKind)});
    // Two levels of the class supply these fields: OnButtonClick is declared for the button edit,
    // OnChange for TCustomEdit.
    static const TEventTable button_edit_events(WinControlFormEvents(),
                                                {EventField(u"OnButtonClick", &TRzCustomButtonEdit::OnButtonClick),
                                                 EventField(u"OnChange", &TCustomEdit::OnChange)});
    static const TPropertyTable rich_edit_properties(ControlFormProperties(),
                                                     {FormProperty(u"BorderStyle", &TRzRichEdit::SetBorderStyle),
                                                      FormProperty(u"FrameVisible", &TRzRichEdit::SetFrameVisible)});
    static const TPropertyTable memo_properties(ControlFormProperties(),
                                                {FormProperty(u"ReadOnly", &TRzMemo::SetReadOnly),
                                                 FormProperty(u"ScrollBars", &TRzMemo::SetScrollBars),
                                                 FormProperty(u"WordWrap", &TRzMemo::SetWordWrap)});
    static const TPropertyTable progress_properties(ControlFormProperties(),
                                                    {FormProperty(u"BarColor", &TRzProgressBar::SetBarColor),
                                                     FormProperty(u"BarColorStop", &TRzProgressBar::SetBarColorStop),
                                                     FormProperty(u"BarStyle", &TRzProgressBar::SetBarStyle),
                                                     FormProperty(u"BorderOuter", &TRzProgressBar::SetBorderOuter),
                                                     FormProperty(u"ShowPercent", &TRzProgressBar::SetShowPercent)});
    // The editors' value controls report each change of their value; a spin edit's arrows report their press.
    static const TEventTable edit_change_events(WinControlFormEvents(),
                                                {EventField(u"OnChange", &TCustomEdit::OnChange)});
    // Starts from WinControlFormEvents() and not from edit_change_events, so OnChange has to be
    // listed again beside OnButtonClick.
    static const TEventTable spin_events(
        WinControlFormEvents(),
        {EventField(u"OnChange", &TCustomEdit::OnChange), EventField(u"OnButtonClick", &TRzSpinEdit::OnButtonClick)});
    // Position is clamped to the range in force when its setter runs, and that range starts as 0
    // to 100. With Max meant to be 200, a Position of 150 applied before Max would end as 100, so
    // the range has to be applied first.
    static const TPropertyTable track_properties(ControlFormProperties(),
                                                 {FormProperty(u"Min", &TRzTrackBar::SetMin),
                                                  FormProperty(u"Max", &TRzTrackBar::SetMax),
                                                  FormProperty(u"Position", &TRzTrackBar::SetPosition)});
    static const TEventTable track_events(WinControlFormEvents(), {EventField(u"OnChange", &TRzTrackBar::OnChange)});
    static const TPropertyTable combo_properties(ControlFormProperties(),
                                                 {FormProperty(u"Style", &TCustomComboBox::SetStyle)});
    // A list that only offers choices (csDropDownList) reports the user's choice as its select event.
    static const TEventTable combo_events(
        WinControlFormEvents(),
        {EventField(u"OnChange", &TCustomComboBox::OnChange), EventField(u"OnSelect", &TCustomComboBox::OnSelect)});
    // The field belongs to TRzCustomTabControl, so the page control's change event is the one of
    // its tab control base.
    static const TEventTable page_events(WinControlFormEvents(),
                                         {EventField(u"OnChange", &TRzCustomTabControl::OnChange)});
    // A new widget needs its entry here, with any table of its own declared above. Classes that
    // add nothing pass the shared tables directly, as TRzCheckBox does. TRzLabel and
    // TRzProgressBar take ControlFormEvents(); the other entries use WinControlFormEvents() or a
    // table that starts from it. Only TRzTabSheet passes a placing function.
    static const TClassTable table(
        &VclClasses(),
        {ComponentClass<TRzPanel>(u"TRzPanel", &panel_properties, WinControlFormEvents()),
         ComponentClass<TRzBmpButton>(u"TRzBmpButton", &button_properties, WinControlFormEvents()),
         ComponentClass<TRzLabel>(u"TRzLabel", &label_properties, ControlFormEvents()),
         ComponentClass<TRzCheckBox>(u"TRzCheckBox", ControlFormProperties(), WinControlFormEvents()),
         ComponentClass<TRzSpinEdit>(u"TRzSpinEdit", &spin_properties, &spin_events),
         ComponentClass<TRzPageControl>(u"TRzPageControl", &page_properties, &page_events),
         ComponentClass<TRzTabSheet>(u"TRzTabSheet", &sheet_properties, WinControlFormEvents(), PlaceTabSheet),
         ComponentClass<TRzEdit>(u"TRzEdit", ControlFormProperties(), WinControlFormEvents()),
         ComponentClass<TRzButtonEdit>(u"TRzButtonEdit", &button_edit_properties, &button_edit_events),
         ComponentClass<TRzRichEdit>(u"TRzRichEdit", &rich_edit_properties, WinControlFormEvents()),
         ComponentClass<TRzMemo>(u"TRzMemo", &memo_properties, WinControlFormEvents()),
         ComponentClass<TRzProgressBar>(u"TRzProgressBar", &progress_properties, ControlFormEvents()),
         ComponentClass<TRzTrackBar>(u"TRzTrackBar", &track_properties, &track_events),
         ComponentClass<TRzGroupBox>(u"TRzGroupBox", ControlFormProperties(), WinControlFormEvents()),
         ComponentClass<TRzColorEdit>(u"TRzColorEdit", ControlFormProperties(), &edit_change_events),
         ComponentClass<TRzComboBox>(u"TRzComboBox", &combo_properties, &combo_events),
         ComponentClass<TRzBitBtn>(u"TRzBitBtn", ControlFormProperties(), WinControlFormEvents())});
    return table;
}
