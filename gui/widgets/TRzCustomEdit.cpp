#include <gui/widgets/TRzCustomEdit.h>

#include <gui/widgets/TextRoutines.h>

#include <platform/vcl/PropertyTable.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Edit.h>

TRzCustomEdit::TRzCustomEdit(TComponent* AOwner) : FramedEditFamily<TCustomMaskEdit>(AOwner)
{
    m_controlStyle.Include(csCaptureMouse);
}

const TPropertyTable* TRzCustomEdit::PublishedProperties() const
{
    static const TPropertyTable table(FramedEditFamily<TCustomMaskEdit>::PublishedProperties(),
                                      {{u"FlatButtons",
                                        [](const TPersistent& o) -> TPropValue {
                                            return int64_t{static_cast<const TRzCustomEdit&>(o).FlatButtons()};
                                        },
                                        [](TPersistent& o, const TPropValue& v) {
                                            static_cast<TRzCustomEdit&>(o).SetFlatButtons(std::get<int64_t>(v) != 0);
                                        }}});
    return &table;
}

void TRzCustomEdit::SetAlignment(TAlignment Value)
{
    if (m_alignment == Value)
        return;
    m_alignment = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TRzCustomEdit::SetDropButtonVisible(bool Value)
{
    if (m_dropButtonVisible == Value)
        return;
    m_dropButtonVisible = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TRzCustomEdit::SetFlatButtons(bool Value)
{
    if (m_flatButtons == Value)
        return;
    m_flatButtons = Value;
    RepaintFrame();
}

void TRzCustomEdit::CreateParams(TCreateParams& Params)
{
    FramedEditFamily<TCustomMaskEdit>::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    Params.Style &= ~DWORD(ES_MULTILINE);
    if (m_alignment == taRightJustify)
        Params.Style |= ES_RIGHT;
}

void TRzCustomEdit::ValidateError()
{
    if (OnValidateError) {
        String message;
        OnValidateError(this, message);
        if (!message.empty()) {
            MessageBeep(0);
            throw EDBEditError(message);
        }
    }
    FramedEditFamily<TCustomMaskEdit>::ValidateError();
}

void TRzCustomEdit::EnabledChanged(TMessage& Message)
{
    FramedEditFamily<TCustomMaskEdit>::EnabledChanged(Message);
    RepaintFrame();
}

bool TRzCustomEdit::PlaceSideButtons(TWinControl* buttons, int width)
{
    if (ComponentState().Contains(csLoading))
        return false;
    const int fontHeight = GetMinFontHeight(Font());
    if (fontHeight > Height()) {
        SetHeight(fontHeight);
        return false;
    }
    if (FrameVisible() || Ctl3D())
        buttons->SetBounds(Width() - width - 4, 0, width, Height() - 3);
    else
        buttons->SetBounds(Width() - width - 1, 1, width, Height() - 3);
    return true;
}
