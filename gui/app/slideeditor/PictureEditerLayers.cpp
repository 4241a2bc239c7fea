// The slide editor's layer pages: the text page with its fonts, the clip art, mask and frame pages with their
// resource lists, and the editor's right-click menu.
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/editors/TextOperation.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/components/CommUnt.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <gui/widgets/TRzURLLabel.h>
#include <platform/base/Diagnostics.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Format.h>

#include <cmath>
#include <memory>
#include <resources/ResourcePaths.h>

namespace {

// Moves text settings between the text page's controls and the editor's current layer, and fills
// the font and resource type lists. TextRecordFromControls and TextControlsFromRecord are the two
// directions; mmContentChange sends the controls to the layer, and m_updating blocks it while the
// controls are being filled. The advanced dialog works on a copy of the layer's record and leaves
// its art style in m_artStyle, which later records pick up. The menu handlers enable or run
// commands on the current layer.
constexpr int kTextFreeResource = 3151;

// The serif face the text page starts with, and the installed face with the same metrics when it is not there.
constexpr char16_t kPreferredFont[] = u"Times New Roman";
constexpr char16_t kPreferredFontClone[] = u"Liberation Serif";

// Replaces the list and selects its first name, or nothing (-1) when there are no names.
void FillCombo(TRzComboBox* combo, const std::vector<std::u16string>& names)
{
    combo->Items()->Clear();
    for (const std::u16string& name : names)
        combo->Items()->Add(name);
    combo->SetItemIndex(names.empty() ? -1 : 0);
}

} // namespace

void TfrmPictureEditer::fillFontsAndResourceTypes()
{
    // Without m_layerwell the count is 0, so the font list is simply left empty.
    const int count = m_layerwell ? m_layerwell->PEGetFontCount() : 0;
    cmbFontName->Items()->Clear();
    for (int i = 0; i < count; ++i) {
        WCHAR name[kFontNameLength] = {};
        // A font whose name cannot be read is skipped, so a place in the combo need not equal the
        // editor's font index; fonts are looked up by name.
        if (m_layerwell->PEGetFontName(i, name))
            cmbFontName->Items()->Add(name);
    }
    int chosen = cmbFontName->Items()->IndexOf(kPreferredFont);
    if (chosen < 0)
        chosen = cmbFontName->Items()->IndexOf(kPreferredFontClone);
    // With neither face installed chosen is still -1, which leaves no font selected.
    cmbFontName->SetItemIndex(chosen);

    // A resource folder without categories gives an empty list; the window is built whole all the same.
    m_clipTypes = ResourceCategories(kResClipArtFolder);
    m_maskTypes = ResourceCategories(kResMaskFolder);
    m_frameTypes = ResourceCategories(kResFrameFolder);
    FillCombo(cmbClipsType, m_clipTypes);
    FillCombo(cbMaskType, m_maskTypes);
    FillCombo(cbFrameType, m_frameTypes);
}

void TfrmPictureEditer::EnableTextControls(bool enabled)
{
    for (TControl* control :
         std::initializer_list<TControl*>{lblText, mmContent, lblFontName, cmbFontName, ceFontColor, EdtFontSize,
                                          lblFontColor, lblFontSize, btnBold, btnItalic, btnUnderline, btnDeleteText,
                                          lblTransparent, btnTextAdvance, seFontTrans, lblStytle, mbtnDeleteText})
        control->SetEnabled(enabled);
}

void TfrmPictureEditer::EnableClipArtControls(bool enabled)
{
    lblClipOpacity->SetEnabled(enabled);
    trbClip->SetEnabled(enabled);
    btndeleteClips->SetEnabled(enabled);
}

void TfrmPictureEditer::EnableMaskDelete(bool enabled)
{
    btnDelMask->SetEnabled(enabled);
}

void TfrmPictureEditer::EnableFrameDelete(bool enabled)
{
    btnDelFrame->SetEnabled(enabled);
}

void TfrmPictureEditer::TextRecordFromControls(PictureTextRec& record)
{
    // The record starts from the current layer's data, so fields that have no control on the page
    // keep their values.
    record = PictureTextRec{};
    if (m_editor)
        m_layerwell->PEGetCurrentLayerData(m_editor, &record);
    // The copy below has no bound of its own, so FitCaption must return no more characters than
    // m_Caption holds.
    const std::u16string caption = FitCaption(mmContent->Text());
    // The whole array is cleared first, so a shorter text leaves no tail of the longer one before
    // it.
    std::fill(std::begin(record.m_Caption), std::end(record.m_Caption), 0);
    std::copy(caption.begin(), caption.end(), record.m_Caption);
    record.m_CaptionLength = int(caption.size());
    // Cut to one less than the array, which keeps a closing zero after the longest name.
    const std::u16string font = cmbFontName->Text().substr(0, std::size(record.m_Font.m_Name) - 1);
    std::fill(std::begin(record.m_Font.m_Name), std::end(record.m_Font.m_Name), 0);
    std::copy(font.begin(), font.end(), record.m_Font.m_Name);
    record.m_Font.m_Color = TextColor(seFontTrans->Position(), UINT(ceFontColor->SelectedColor()));
    record.m_Font.m_Size = float(EdtFontSize->IntValue());
    record.m_Font.m_Style = TextStyleBits(btnBold->Down(), btnItalic->Down(), btnUnderline->Down());
    std::fill(std::begin(record.m_Id), std::end(record.m_Id), 0);
    // The art style chosen in the advanced dialog is written back each time; without this an edit
    // in the memo would clear the layer's style id.
    std::copy_n(m_artStyle.begin(), std::min(m_artStyle.size(), std::size(record.m_Id) - 1), record.m_Id);
}

void TfrmPictureEditer::TextControlsFromRecord(const PictureTextRec& record)
{
    m_updating = true;
    // The search stops at the first zero or at the array's end, so a caption that fills the array
    // is read without running past it.
    const WCHAR* end = std::find(std::begin(record.m_Caption), std::end(record.m_Caption), u'\0');
    mmContent->SetText(std::u16string(std::begin(record.m_Caption), end));
    if (record.m_Font.m_Name[0] != 0) {
        // A face the editor does not list is still the layer's: the field shows it as it is.
        const int listed = cmbFontName->Items()->IndexOf(record.m_Font.m_Name);
        if (listed >= 0)
            cmbFontName->SetItemIndex(listed);
        else
            cmbFontName->SetText(record.m_Font.m_Name);
    } else
        cmbFontName->SetItemIndex(cmbFontName->Items()->Count() > 0 ? 0 : -1);
    // The low 24 bits are the colour the control takes; 0x80FF0000 becomes 0xFF0000. The top byte
    // is dropped here.
    ceFontColor->SetSelectedColor(TColor(record.m_Font.m_Color & 0xFFFFFF));
    // The size is a float in the record but a whole number on the page: 12.6 is shown as 13, and
    // reading the controls back gives 13.
    EdtFontSize->SetValue(std::nearbyint(record.m_Font.m_Size));
    btnBold->SetDown((record.m_Font.m_Style & kStyleBold) != 0);
    btnItalic->SetDown((record.m_Font.m_Style & kStyleItalic) != 0);
    btnUnderline->SetDown((record.m_Font.m_Style & kStyleUnderline) != 0);
    m_updating = false;
}

void TfrmPictureEditer::btnAddTextClick(TObject*)
{
    if (!m_editor)
        return;
    PictureTextRec record = NewTextRecord(u"Input Text", hintFontName());
    m_layerwell->PEAddLayer(m_editor, 1, &record);
}

void TfrmPictureEditer::btnDeleteTextClick(TObject*)
{
    // Here -1 stands for the current layer, where the caption commands pass an index.
    if (m_editor)
        m_layerwell->PEDeleteLayer(m_editor, -1);
    btnSave->SetEnabled(true);
}

void TfrmPictureEditer::mmContentChange(TObject*)
{
    if (m_updating || !m_editor)
        return;
    PictureTextRec record;
    // Fills the record completely, so it needs no initial value above.
    TextRecordFromControls(record);
    m_layerwell->PESetCurrentLayerData(m_editor, &record);
}

// Shared by the bold, italic and underline buttons; the whole record is rebuilt, so it need not
// know which one was pressed.
void TfrmPictureEditer::btnBoldClick(TObject* Sender)
{
    mmContentChange(Sender);
}

void TfrmPictureEditer::seFontTransChange(TObject* Sender)
{
    if (m_updating || !m_editor)
        return;
    // The text page and the clip art page both bind their track bar here, so the value comes from
    // Sender, which must be a TRzTrackBar.
    m_layerwell->PESetCurrentLayerTransparency(m_editor, static_cast<TRzTrackBar*>(Sender)->Position());
    btnSave->SetEnabled(true);
}

void TfrmPictureEditer::btnTextAdvanceClick(TObject*)
{
    if (!m_editor)
        return;
    // Freed however the dialog ends.
    const std::unique_ptr<TfrmTextOperation, void (*)(TfrmTextOperation*)> dialog(
        New<TfrmTextOperation>(this), [](TfrmTextOperation* shown) { shown->Free(); });
    dialog->SetEditorHandle(m_editor);
    PictureTextRec record{};
    m_layerwell->PEGetCurrentLayerData(m_editor, &record);
    // The dialog is told the kind through m_TextType, derived from the style id: 1 when there is
    // one, 0 for plain text.
    record.m_TextType = record.m_Id[0] != 0 ? 1 : 0;
    dialog->SetTextData(record);
    dialog->Transparency = m_layerwell->PEGetCurrentLayerTransparency(m_editor);
    dialog->LoadTextControls();
    dialog->ShowModal();

    PictureTextRec chosen{};
    dialog->GetTextData(chosen);
    // Kept for TextRecordFromControls, which puts it into the records it builds.
    m_artStyle.assign(chosen.m_Id, std::find(std::begin(chosen.m_Id), std::end(chosen.m_Id), u'\0'));
    // The layer is read again because the dialog was given the editor's handle; the comparison
    // must use its present kind.
    PictureTextRec now{};
    m_layerwell->PEGetCurrentLayerData(m_editor, &now);
    const bool art_now = now.m_Id[0] != 0;
    // A text that became an art text, or the other way, is a layer of the other kind.
    if (art_now != (chosen.m_TextType != 0)) {
        m_layerwell->PEDeleteLayer(m_editor, -1);
        m_layerwell->PEAddLayer(m_editor, chosen.m_TextType == 0 ? kLayerKindText : kLayerKindArtText, &chosen);
    } else {
        m_layerwell->PESetCurrentLayerData(m_editor, &chosen);
    }
    // Set after either branch, so a layer that was made anew gets the chosen transparency too.
    m_layerwell->PESetCurrentLayerTransparency(m_editor, dialog->Transparency);
}

void TfrmPictureEditer::pmOperatePopup(TObject*)
{
    // Without an editor the values are -1 and 0, which turns off the delete and both move entries.
    const int current = m_editor ? m_layerwell->PEGetCurrentLayer(m_editor) : -1;
    const int count = m_editor ? m_layerwell->PEGetLayersCount(m_editor) : 0;
    mniDelLayer->SetEnabled(current >= 0);
    mniDelMask->SetEnabled(btnDelMask->Enabled());
    mniDelFrame->SetEnabled(btnDelFrame->Enabled());
    // With three layers, layer 0 can only move up, layer 1 both ways and layer 2 only down; a
    // single layer can do neither.
    miMoveDown->SetEnabled(count >= 2 && current > 0);
    miMoveUp->SetEnabled(count >= 2 && current >= 0 && current < count - 1);
}

void TfrmPictureEditer::miMoveUpClick(TObject*)
{
    if (m_editor)
        m_layerwell->PEMoveUpLayer(m_editor);
}

void TfrmPictureEditer::miMoveDownClick(TObject*)
{
    if (m_editor)
        m_layerwell->PEMoveDownLayer(m_editor);
}

void TfrmPictureEditer::RzBmpButton2Click(TObject*)
{
    // The button's lower left corner in its panel, turned into screen coordinates because Popup
    // needs them: a button at 8, 342 and 26 high opens the menu from 8, 368 of the panel.
    const TPoint corner =
        RzPanel21->ClientToScreen(TPoint{RzBmpButton2->Left(), RzBmpButton2->Top() + RzBmpButton2->Height()});
    pmAddText->Popup(corner.X, corner.Y);
}

void TfrmPictureEditer::mbtnDeleteTextClick(TObject*)
{
    const TPoint corner =
        RzPanel21->ClientToScreen(TPoint{mbtnDeleteText->Left(), mbtnDeleteText->Top() + mbtnDeleteText->Height()});
    pm1->Popup(corner.X, corner.Y);
}

void TfrmPictureEditer::lblResourceLinkClick(TObject*)
{
    ShowGenerateMsgbox(LanguageCaption(kTextFreeResource, u"Download free resource"), kMsgboxOk);
}

void TfrmPictureEditer::lblSourceLinkMouseEnter(TObject* Sender)
{
    auto* label = static_cast<TRzLabel*>(Sender);
    label->Font()->SetColor(clBlack);
    label->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
}

// Undoes the hover look: bold goes, the underline stays.
void TfrmPictureEditer::lblSourceLinkMouseLeave(TObject* Sender)
{
    auto* label = static_cast<TRzLabel*>(Sender);
    label->Font()->SetColor(clBlack);
    label->Font()->SetStyle(TFontStyles{fsUnderline});
}
