/*
 * Builds the tables that tie the names in a form table to setters, event members and classes.
 * VclClasses is the entry point: its class table points at property and event tables, and those of
 * the controls chain to shared bases, TForm's events through WinControlFormEvents to
 * ControlFormEvents. Each table is a function-local static, built on the first call and kept until
 * the program ends, so the pointers handed out stay valid.
 */
#include <platform/vcl/VclClasses.h>

#include <platform/vcl/Dialogs.h>
#include <platform/vcl/TApplicationEvents.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TTimer.h>

namespace {

// Reports whether it placed the component. False means that the component is no menu item, or that
// the parent is neither a popup menu nor an item; nothing has been changed then.
bool PlaceMenuItem(TComponent& component, TComponent& parent)
{
    auto* item = dynamic_cast<TMenuItem*>(&component);
    if (!item)
        return false;
    // An item directly under the menu goes into the menu's root item, Items(); one under another
    // item becomes an entry of that item.
    if (auto* menu = dynamic_cast<TPopupMenu*>(&parent)) {
        menu->Items()->Add(item);
        return true;
    }
    if (auto* owner_item = dynamic_cast<TMenuItem*>(&parent)) {
        owner_item->Add(item);
        return true;
    }
    return false;
}

} // namespace

const TPropertyTable* ControlFormProperties()
{
    // The null first argument means that this table chains to no other. The dotted names take two
    // members: for Font.Size, TControl::Font gives the part and TFont::SetSize is the setter used
    // on it. PopupMenu is a reference, since its value is another component and not a number or
    // text.
    static const TPropertyTable table(
        nullptr, {FormProperty(u"Caption", &TControl::SetCaption), FormProperty(u"Text", &TControl::SetText),
                  FormProperty(u"Visible", &TControl::SetVisible), FormProperty(u"Enabled", &TControl::SetEnabled),
                  FormProperty(u"Color", &TControl::SetColor), FormProperty(u"ParentColor", &TControl::SetParentColor),
                  FormProperty(u"ParentFont", &TControl::SetParentFont),
                  FormPartProperty<TControl>(u"Font.Name", &TControl::Font, &TFont::SetName),
                  FormPartProperty<TControl>(u"Font.Size", &TControl::Font, &TFont::SetSize),
                  FormPartProperty<TControl>(u"Font.Height", &TControl::Font, &TFont::SetHeight),
                  FormPartProperty<TControl>(u"Font.Color", &TControl::Font, &TFont::SetColor),
                  FormPartProperty<TControl>(u"Font.Style", &TControl::Font, &TFont::SetStyle),
                  FormProperty(u"Hint", &TControl::SetHint), FormProperty(u"ShowHint", &TControl::SetShowHint),
                  FormProperty(u"Tag", &TComponent::SetTag), FormProperty(u"AutoSize", &TControl::SetAutoSize),
                  FormReference(u"PopupMenu", &TControl::SetPopupMenu)});
    return &table;
}

const TEventTable* ControlFormEvents()
{
    static const TEventTable table(
        nullptr, {EventField(u"OnClick", &TControl::OnClick), EventField(u"OnDblClick", &TControl::OnDblClick),
                  EventField(u"OnResize", &TControl::OnResize), EventField(u"OnMouseDown", &TControl::OnMouseDown)});
    return &table;
}

const TEventTable* WinControlFormEvents()
{
    // OnKeyPress is a member of TWinControl, so it cannot stand in the base table, which also
    // serves TImage and TLabel.
    static const TEventTable table(ControlFormEvents(), {EventField(u"OnKeyPress", &TWinControl::OnKeyPress)});
    return &table;
}

const TClassTable& VclClasses()
{
    // Chaining adds these to the control properties, so a form takes Caption or Font.Size as well
    // as BorderStyle.
    static const TPropertyTable form_properties(ControlFormProperties(),
                                                {FormProperty(u"BorderStyle", &TCustomForm::SetBorderStyle),
                                                 FormProperty(u"Position", &TCustomForm::SetPosition),
                                                 FormProperty(u"ClientWidth", &TControl::SetClientWidth),
                                                 FormProperty(u"ClientHeight", &TControl::SetClientHeight)});
    static const TEventTable form_events(
        WinControlFormEvents(),
        {EventField(u"OnCreate", &TCustomForm::OnCreate), EventField(u"OnShow", &TCustomForm::OnShow),
         EventField(u"OnCloseQuery", &TCustomForm::OnCloseQuery), EventField(u"OnClose", &TCustomForm::OnClose),
         EventField(u"OnDestroy", &TCustomForm::OnDestroy), EventField(u"OnShortCut", &TCustomForm::OnShortCut)});
    static const TPropertyTable image_properties(ControlFormProperties(),
                                                 {FormProperty(u"Stretch", &TImage::SetStretch),
                                                  FormProperty(u"Center", &TImage::SetCenter),
                                                  FormProperty(u"Proportional", &TImage::SetProportional),
                                                  FormProperty(u"Transparent", &TImage::SetTransparent)});
    // A timer does not chain to the control properties, so its table has to list Enabled and Tag
    // itself.
    static const TPropertyTable timer_properties(nullptr, {FormProperty(u"Enabled", &TTimer::SetEnabled),
                                                           FormProperty(u"Interval", &TTimer::SetInterval),
                                                           FormProperty(u"Tag", &TComponent::SetTag)});
    // TTimer takes its handler through SetOnTimer, hence EventSetter where the other tables name
    // the event member with EventField.
    static const TEventTable timer_events(nullptr, {EventSetter(u"OnTimer", &TTimer::SetOnTimer)});
    static const TPropertyTable menu_properties(nullptr, {FormProperty(u"Tag", &TComponent::SetTag)});
    static const TEventTable menu_events(nullptr, {EventField(u"OnPopup", &TPopupMenu::OnPopup)});
    static const TPropertyTable item_properties(nullptr, {FormProperty(u"Caption", &TMenuItem::SetCaption),
                                                          FormProperty(u"Visible", &TMenuItem::SetVisible),
                                                          FormProperty(u"Tag", &TComponent::SetTag)});
    static const TEventTable item_events(nullptr, {EventField(u"OnClick", &TMenuItem::OnClick)});
    static const TEventTable application_events(nullptr,
                                                {EventField(u"OnException", &TApplicationEvents::OnException)});
    // A row gives the name, the properties, the events and, for TMenuItem alone, the placing
    // function. A null table offers no names of its kind: the dialogs have neither properties nor
    // events here, and TApplicationEvents has only OnException. TLabel uses the shared control
    // tables as they are. A class that needs more gets its own table above, static like the others
    // because the row takes its address.
    static const TClassTable table(
        nullptr, {ComponentClass<TForm>(u"TForm", &form_properties, &form_events),
                  ComponentClass<TImage>(u"TImage", &image_properties, ControlFormEvents()),
                  ComponentClass<TTimer>(u"TTimer", &timer_properties, &timer_events),
                  ComponentClass<TPopupMenu>(u"TPopupMenu", &menu_properties, &menu_events),
                  ComponentClass<TMenuItem>(u"TMenuItem", &item_properties, &item_events, PlaceMenuItem),
                  ComponentClass<TApplicationEvents>(u"TApplicationEvents", nullptr, &application_events),
                  ComponentClass<TLabel>(u"TLabel", ControlFormProperties(), ControlFormEvents()),
                  ComponentClass<TOpenDialog>(u"TOpenDialog", nullptr, nullptr),
                  ComponentClass<TSaveDialog>(u"TSaveDialog", nullptr, nullptr)});
    return table;
}
