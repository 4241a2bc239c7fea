/*
 * Gives three kinds of edit control a custom frame and a background colour that follows their
 * state. Window messages enter through Dispatch, which updates the hot flags, the colours or the
 * frame around the base class's own handling. ApplyStateColor is the one place that picks and sets
 * the background; it marks its own change so that the resulting colour message is not taken for
 * one made from outside. Painting happens in paintFrame, after the platform has drawn its edge.
 * Property setters store the value and then repaint or recolour as needed.
 */
#include <gui/widgets/FramedEditFamily.h>

#include <gui/widgets/drawing/FrameDrawing.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TCustomMaskEdit.h>
#include <platform/vcl/TCustomMemo.h>
#include <platform/vcl/TCustomRichEdit.h>
#include <platform/vcl/TReader.h>
#include <platform/win32/Input.h>

// Disabled outranks focused, and focused outranks read-only. A focused read-only control shows the
// focus colour unless readOnlyColorOnFocus is set.
TColor StateColors::For(bool enabled, bool focused, bool read_only) const
{
    if (!enabled)
        return disabled;
    if (focused)
        return read_only && readOnlyColorOnFocus ? readOnly : focus;
    return read_only ? readOnly : normal;
}

void StateColors::TakeOutsideColor(TColor color)
{
    // The focus colour follows the normal one for as long as the two are equal, so this comparison
    // must come before normal is overwritten. With both white, yellow makes both yellow; with a
    // separate focus colour, only normal changes.
    if (focus == normal)
        focus = color;
    normal = color;
}

namespace {

// The names a frame style goes by in form files.
constexpr const char16_t* kFrameStyleNames[] = {u"fsNone",    u"fsFlat",       u"fsGroove",   u"fsBump",
                                                u"fsLowered", u"fsButtonDown", u"fsRaised",   u"fsButtonUp",
                                                u"fsStatus",  u"fsPopup",      u"fsFlatBold", u"fsFlatRounded"};

} // namespace

template<typename Base>
FramedEditFamily<Base>::FramedEditFamily(TComponent* AOwner) : Base(AOwner)
{
    // With csSetCaption a control's text follows its component name at design time, which would
    // put that name into the edit as content.
    this->m_controlStyle.Exclude(csSetCaption);
}

template<typename Base>
FramedEditFamily<Base>::~FramedEditFamily()
{
    // The controller refers to its controls, so this one has to be taken off before it is gone.
    // The pointer is already null if the controller went first; see Notification.
    if (m_frameController)
        m_frameController->RemoveControl(this);
}

template<typename Base>
const TPropertyTable* FramedEditFamily<Base>::PublishedProperties() const
{
    using Self = FramedEditFamily<Base>;
    // Built on the first call and then shared by all objects of the same Base, with the base
    // class's table as its parent. The accessors must therefore work from the object passed to
    // them and capture nothing.
    static const TPropertyTable table(
        Base::PublishedProperties(),
        {OrdinalProperty<TControl, TColor>(u"Color", &TControl::Color, &TControl::SetColor),
         OrdinalProperty<TControl, bool>(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
         OrdinalProperty<Self, TColor>(u"DisabledColor", &Self::DisabledColor, &Self::SetDisabledColor),
         OrdinalProperty<Self, TColor>(u"FocusColor", &Self::FocusColor, &Self::SetFocusColor),
         OrdinalProperty<Self, TColor>(u"ReadOnlyColor", &Self::ReadOnlyColor, &Self::SetReadOnlyColor),
         OrdinalProperty<Self, bool>(u"ReadOnlyColorOnFocus", &Self::ReadOnlyColorOnFocus,
                                     &Self::SetReadOnlyColorOnFocus),
         OrdinalProperty<Self, TColor>(u"FrameColor", &Self::FrameColor, &Self::SetFrameColor),
         OrdinalProperty<Self, TColor>(u"FrameHotColor", &Self::FrameHotColor, &Self::SetFrameHotColor),
         OrdinalProperty<Self, bool>(u"FrameHotTrack", &Self::FrameHotTrack, &Self::SetFrameHotTrack),
         OrdinalProperty<Self, TFrameStyle>(u"FrameHotStyle", &Self::FrameHotStyle, &Self::SetFrameHotStyle),
         OrdinalProperty<Self, TFrameStyle>(u"FrameStyle", &Self::FrameStyle, &Self::SetFrameStyle),
         OrdinalProperty<Self, bool>(u"FrameVisible", &Self::FrameVisible, &Self::SetFrameVisible),
         OrdinalProperty<Self, TFramingPreference>(u"FramingPreference", &Self::FramingPreference,
                                                   &Self::SetFramingPreference),
         OrdinalProperty<Self, bool>(u"ReadOnly", &Self::ReadOnly, &Self::SetReadOnly),
         OrdinalProperty<Self, bool>(u"TabOnEnter", &Self::TabOnEnter, &Self::SetTabOnEnter),
         FrameSidesProperty<Self>(),
         {u"FrameControllerNotifications",
          [](const TPersistent& o) -> TPropValue {
              // Published as the raw bits of the set, with null where the other properties have a
              // setter.
              return int64_t(static_cast<const Self&>(o).FrameControllerNotifications().Bits());
          },
          nullptr}});
    return &table;
}

// These names are accepted when a form is read but not written back: each has no writer and passes
// false as its last argument. Their values are translated into the current properties.
template<typename Base>
void FramedEditFamily<Base>::DefineProperties(TFiler* Filer)
{
    Base::DefineProperties(Filer);
    Filer->DefineProperty(
        u"FrameFlat",
        [this](TReader* reader) {
            // True stands for three settings: hot tracking on, fsStatus at rest and fsLowered when
            // hot. False only turns hot tracking off and leaves both styles alone.
            const bool flat = reader->ReadBoolean();
            SetFrameHotTrack(flat);
            if (flat) {
                SetFrameStyle(fsStatus);
                SetFrameHotStyle(fsLowered);
            }
        },
        nullptr, false);
    Filer->DefineProperty(
        u"FrameFocusStyle",
        [this](TReader* reader) {
            const String name = reader->ReadString();
            // The position of a name in the array is the style's value, so the array must keep the
            // order of TFrameStyle. A name that is not matched leaves the hot style unchanged.
            for (int style = fsNone; style <= fsFlatBold; ++style) {
                if (name == kFrameStyleNames[style])
                    SetFrameHotStyle(TFrameStyle(style));
            }
        },
        nullptr, false);
    Filer->DefineProperty(
        u"FrameFlatStyle", [](TReader* reader) { reader->SkipValue(); }, nullptr, false);
}

template<typename Base>
void FramedEditFamily<Base>::ApplyStateColor()
{
    // While a form loads, the colours and flags arrive one by one, so nothing is applied until
    // Loaded calls this again.
    if (Loading())
        return;
    const TColor color = m_colors.For(this->Enabled(), this->Focused(), ReadOnly());
    // SetColor leads back to outsideColorChanged through CM_COLORCHANGED. The flag keeps the
    // state's colour, for instance the focus colour, from being stored there as the new normal
    // colour, and also stops endless recursion.
    m_updatingColor = true;
    try {
        this->SetColor(color);
    } catch (...) {
        // If the flag stayed set after an exception, later colour changes from outside would be
        // ignored.
        m_updatingColor = false;
        throw;
    }
    m_updatingColor = false;
}

// Mouse and focus have separate flags, so the pointer leaving a focused control does not clear the
// focus flag. The background is renewed even without hot tracking, since it depends on focus and
// not on the frame.
template<typename Base>
void FramedEditFamily<Base>::SetFrameHot(bool ByMouse, bool Hot)
{
    (ByMouse ? m_hotByMouse : m_hotByFocus) = Hot;
    if (m_frameHotTrack)
        InvalidateFrame();
    ApplyStateColor();
}

template<typename Base>
void FramedEditFamily<Base>::InvalidateFrame()
{
    // Without a window there is nothing to redraw; its first paint will use the values stored by
    // then.
    if (this->HandleAllocated())
        RedrawWindowFrame(this->Handle(), this->ClientRect());
}

template<typename Base>
bool FramedEditFamily<Base>::ThemedFraming() const
{
    return false;
}

template<typename Base>
void FramedEditFamily<Base>::RepaintFrame()
{
    // SendMessageW returns after the message has been handled, so the frame is painted at once,
    // whereas InvalidateFrame asks for a redraw of the frame.
    if (this->HandleAllocated())
        SendMessageW(this->Handle(), WM_NCPAINT, 0, 0);
}

template<typename Base>
void FramedEditFamily<Base>::SetDisabledColor(TColor Value)
{
    m_colors.disabled = Value;
    // The colour is always stored but applied only when the control is in the state it belongs to.
    // The other state colours work the same way.
    if (!this->Enabled())
        ApplyStateColor();
}

template<typename Base>
void FramedEditFamily<Base>::SetFocusColor(TColor Value)
{
    m_colors.focus = Value;
    if (this->Focused())
        ApplyStateColor();
}

template<typename Base>
void FramedEditFamily<Base>::SetReadOnlyColor(TColor Value)
{
    m_colors.readOnly = Value;
    // A read-only control may also be disabled or focused; ApplyStateColor then decides again
    // which colour wins.
    if (ReadOnly())
        ApplyStateColor();
}

template<typename Base>
void FramedEditFamily<Base>::SetReadOnlyColorOnFocus(bool Value)
{
    m_colors.readOnlyColorOnFocus = Value;
    if (this->Focused())
        ApplyStateColor();
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameColor(TColor Value)
{
    changeFrame(m_frameColor, Value);
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameController(TRzFrameController* Value)
{
    ReferFrameController(this, m_frameController, Value);
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameHotColor(TColor Value)
{
    changeFrame(m_frameHotColor, Value);
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameHotTrack(bool Value)
{
    m_frameHotTrack = Value;
    // Turning tracking on also shows the frame, but turning it off neither hides it nor restores
    // the sides.
    if (Value) {
        SetFrameVisible(true);
        // Skipped while loading, so that frame sides already read from the form are not
        // overwritten.
        if (!Loading())
            SetFrameSides(sdAllSides);
    }
    InvalidateFrame();
    this->Invalidate();
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameHotStyle(TFrameStyle Value)
{
    changeFrame(m_frameHotStyle, Value);
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameSides(TSides Value)
{
    changeFrame(m_frameSides, Value);
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameStyle(TFrameStyle Value)
{
    changeFrame(m_frameStyle, Value);
}

template<typename Base>
void FramedEditFamily<Base>::SetFrameVisible(bool Value)
{
    // Leaving early on an unchanged value avoids rebuilding the window for nothing.
    if (m_frameVisible == Value)
        return;
    m_frameVisible = Value;
    // The frame is drawn over the platform's own edge, so that edge is requested along with it.
    // Hiding the frame does not switch Ctl3D back.
    if (Value)
        this->SetCtl3D(true);
    // An existing window is rebuilt with the new setting. The field is stored before this, so
    // creation already sees the new value.
    if (this->HandleAllocated())
        this->RecreateWnd();
}

template<typename Base>
void FramedEditFamily<Base>::SetFramingPreference(TFramingPreference Value)
{
    m_framingPreference = Value;
    if (Value == fpCustomFraming)
        InvalidateFrame();
}

template<typename Base>
void FramedEditFamily<Base>::SetReadOnly(bool Value)
{
    // Compares with the base's value, so the hooks and repaints in AfterReadOnlyChange run only on
    // a real change.
    if (Value == Base::ReadOnly())
        return;
    Base::SetReadOnly(Value);
    AfterReadOnlyChange();
}

template<typename Base>
void FramedEditFamily<Base>::AfterReadOnlyChange()
{
    // Runs the matching hook first, then renews the background for the new state, and paints the
    // frame last so that it uses the new colour.
    if (ReadOnly())
        ReadOnlyOn();
    else
        ReadOnlyOff();
    ApplyStateColor();
    RepaintFrame();
}

template<typename Base>
void FramedEditFamily<Base>::EnabledChanged(TMessage& Message)
{
    Base::Dispatch(Message);
    ApplyStateColor();
}

template<typename Base>
void FramedEditFamily<Base>::KeyPress(char16_t& Key)
{
    if (m_tabOnEnter && Key == u'\r') {
        // Clearing the key and skipping Base::KeyPress swallows Enter, so the edit neither inserts
        // a line break nor handles it in another way.
        Key = 0;
        // Posted, so the form moves the focus on once this key has been dealt with.
        PostMessageW(this->Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    Base::KeyPress(Key);
}

template<typename Base>
void FramedEditFamily<Base>::Loaded()
{
    // The base call ends the loading state, so it must come first; otherwise ApplyStateColor would
    // return without doing anything.
    Base::Loaded();
    ApplyStateColor();
    SetFrameHot(false, false);
}

template<typename Base>
void FramedEditFamily<Base>::Notification(TComponent* AComponent, TOperation Operation)
{
    Base::Notification(AComponent, Operation);
    // Forgets a controller that is being destroyed, so the destructor does not call RemoveControl
    // on a dead object.
    if (Operation == opRemove && AComponent == m_frameController)
        m_frameController = nullptr;
}

template<typename Base>
void FramedEditFamily<Base>::outsideColorChanged()
{
    // Suppose normal is white, focus is yellow and the control has the focus. Setting blue from
    // outside stores blue as normal, then ApplyStateColor puts yellow back; blue appears when the
    // focus leaves.
    if (!m_updatingColor) {
        m_colors.TakeOutsideColor(this->Color());
        // A focused, read-only or disabled control keeps showing the colour of its state.
        ApplyStateColor();
    }
    if (m_frameVisible && !ThemedFraming())
        InvalidateFrame();
}

template<typename Base>
void FramedEditFamily<Base>::paintFrame(TMessage& Message)
{
    // The platform paints its edge and scroll bars first; the frame covers the two-pixel edge.
    Base::Dispatch(Message);
    const HWND hwnd = this->Handle();
    // GetWindowDC covers the whole window with its edge, where a client-area context could not
    // reach the frame.
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    m_frameCanvas.SetHandle(dc);
    try {
        if (m_frameVisible && !ThemedFraming()) {
            if (FrameHot())
                DrawFrame(&m_frameCanvas, this->Width(), this->Height(), m_frameHotStyle, this->Color(),
                          m_frameHotColor, m_frameSides);
            else
                DrawFrame(&m_frameCanvas, this->Width(), this->Height(), m_frameStyle, this->Color(), m_frameColor,
                          m_frameSides);
            Message.Result = 0;
        }
        // Called even when no frame is drawn, and after the frame, so the extras lie on top of it.
        PaintFrameExtras(&m_frameCanvas);
    } catch (...) {
        // The canvas only borrows the context, so it is detached before the context is released.
        // Both exits do this in the same order; otherwise the canvas member would keep a dead
        // handle.
        m_frameCanvas.SetHandle(nullptr);
        ReleaseDC(hwnd, dc);
        throw;
    }
    m_frameCanvas.SetHandle(nullptr);
    ReleaseDC(hwnd, dc);
}

template<typename Base>
void FramedEditFamily<Base>::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCPAINT:
        paintFrame(Message);
        return;
    case CM_ENABLEDCHANGED:
        EnabledChanged(Message);
        return;
    case CM_COLORCHANGED:
        // The base handles a colour change first, so outsideColorChanged works with the control's
        // updated colour.
        Base::Dispatch(Message);
        outsideColorChanged();
        return;
    case CM_PARENTCOLORCHANGED:
        Base::Dispatch(Message);
        // A new parent colour matters only to a control that follows its parent; others keep the
        // colours they have.
        if (this->ParentColor())
            outsideColorChanged();
        return;
    case CM_MOUSEENTER:
        Base::Dispatch(Message);
        // In the form designer the pointer must not make the frame hot. Leaving needs no such
        // test, since clearing the flag does no harm.
        if (!this->ComponentState().Contains(csDesigning))
            SetFrameHot(true, true);
        return;
    case CM_MOUSELEAVE:
        Base::Dispatch(Message);
        SetFrameHot(true, false);
        return;
    case CM_ENTER:
        // The flag is set before the base handles entering and cleared after it handles leaving,
        // so the base's handling of both runs with the focus flag set.
        SetFrameHot(false, true);
        Base::Dispatch(Message);
        return;
    case CM_EXIT:
        Base::Dispatch(Message);
        SetFrameHot(false, false);
        return;
    case WM_SIZE:
        Base::Dispatch(Message);
        // A new size moves the right and bottom edges, so the frame has to be drawn again.
        if (m_frameVisible && !ThemedFraming())
            InvalidateFrame();
        return;
    default:
        Base::Dispatch(Message);
    }
}

// The member functions are defined in this source file, so they exist only for the bases
// instantiated here. Using the template with another base needs a further line, or linking fails.
template class FramedEditFamily<TCustomMaskEdit>;
template class FramedEditFamily<TMemo>;
template class FramedEditFamily<TRichEdit>;
