// The slide editor's commands on the whole picture and on the window's place in the album: crop, zoom, photo
// effects, restore, save, the moves to the previous or next item and the close question.
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/model/TDisk.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Path.h>

namespace {

// Number of the caption looked up when a picture's source file is missing; moveTo formats the file
// name into it.
constexpr int kTextSourceMissing = 19;
constexpr int kTextSaveChanges = 3152;

// The sides PESetCutPos takes, in the order of the crop edits' tags (top, bottom, left, right).
constexpr int kCutSides[4] = {2, 4, 1, 3};

// Only the presence of attributes is tested, so a folder counts as existing too; an empty name is
// false without asking the disk.
bool Exists(const std::u16string& file)
{
    return !file.empty() && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// Starts a crop with the ratio selected in cboRatio. The ratio comes from the item's recorded size
// and the project's default aspect, whereas cboRatioChange asks the editor for the source size.
void TfrmPictureEditer::enterCropMode()
{
    m_cropMode = true;
    if (m_editor)
        m_layerwell->PESetCutState(m_editor);
    pcText->SetActivePage(tsCut);
    // Without a current project the aspect is 0, which RatioOnEnteringCrop turns into a free
    // rectangle for the video choice.
    const int aspect = CurrentDisk ? CurrentDisk->Setting()->DefaultAspect() : 0;
    const double ratio = RatioOnEnteringCrop(cboRatio->ItemIndex(), m_media->Width(), m_media->Height(), aspect);
    if (m_editor)
        m_layerwell->PECutSetXYRate(m_editor, ratio);
    // These stay off until leaveCropMode, so neither a move to another item nor a zoom change can
    // start from them during a crop.
    for (TControl* control : std::initializer_list<TControl*>{RzPanel9, BtnPrevious, btnNext, tkZoom})
        control->SetEnabled(false);
}

// Shared end of a crop for the OK and Cancel buttons: the editor is told -1 for an accepted crop
// and 0 for a dismissed one.
void TfrmPictureEditer::leaveCropMode(bool apply)
{
    if (m_editor)
        m_layerwell->PEEndCutState(m_editor, apply ? -1 : 0);
    btnHomePage->SetEnabled(false);
    pcText->SetActivePage(tsHomePage);
    m_cropMode = false;
    RzPanel9->SetEnabled(true);
    tkZoom->SetEnabled(true);
    // After an accepted crop the slider is read back from the editor, so it shows the zoom in
    // force now rather than the one from before.
    if (apply) {
        enableNavigation();
        setZoomSliderFromEditor();
        return;
    }
    btnSave->SetEnabled(true);
    BtnPrevious->SetEnabled(true);
    btnNext->SetEnabled(true);
}

void TfrmPictureEditer::btnCutOkClick(TObject*)
{
    leaveCropMode(true);
}

void TfrmPictureEditer::btnCutCancelClick(TObject*)
{
    leaveCropMode(false);
}

void TfrmPictureEditer::cboRatioChange(TObject*)
{
    // The size stays 0 by 0 without an editor, and RatioOnChoosingCrop answers 0.0 for the
    // original ratio then instead of dividing by zero.
    int size[2] = {0, 0};
    if (m_editor)
        m_layerwell->PEGetSourcePicSize(m_editor, size);
    const double ratio = RatioOnChoosingCrop(cboRatio->ItemIndex(), size[0], size[1]);
    // Sides typed under the previous ratio no longer count, so the marks are dropped even when
    // there is no editor.
    std::fill(std::begin(m_cropTyped), std::end(m_cropTyped), false);
    if (!m_editor)
        return;
    m_layerwell->PECutSetXYRate(m_editor, ratio);
    m_layerwell->PERestorePos(m_editor);
}

// Serves the four crop edits, told apart by Tag 1 to 4. Tag 3, for example, becomes index 2, marks
// m_cropTyped[2] and sends side 1 (left) to the editor. A Tag outside the range is ignored.
void TfrmPictureEditer::edtTopChange(TObject* Sender)
{
    auto* edit = static_cast<TRzSpinEdit*>(Sender);
    const int side = int(edit->Tag()) - 1;
    if (side < 0 || side > 3)
        return;
    m_cropTyped[side] = true;
    // While m_cropUpdating is set the value is not sent to the editor, though the side has already
    // been marked as typed.
    if (!m_cropUpdating && m_editor)
        m_layerwell->PESetCutPos(m_editor, kCutSides[side], edit->IntValue());
}

// Leaves only the clicked edit's side marked; a Tag outside 1 to 4 clears all four marks.
void TfrmPictureEditer::edtTopButtonClick(TObject* Sender, TSpinButtonType)
{
    const int side = int(static_cast<TComponent*>(Sender)->Tag()) - 1;
    for (int i = 0; i < 4; ++i)
        m_cropTyped[i] = i == side;
}

void TfrmPictureEditer::tkZoomChange(TObject*)
{
    // A position set while m_zoomLoading is on is not sent back to the editor.
    if (!m_zoomLoading && m_editor)
        m_layerwell->PESetZoom(m_editor, ZoomOfPosition(tkZoom->Position()));
}

// Shows m_workingFilters in the effect controls. Everything is first set to its resting state, so
// an effect without a row appears switched off; with several brightness rows the last one is
// shown. m_updating keeps the change handlers from writing these values back into the list.
void TfrmPictureEditer::SyncEffectControls()
{
    m_updating = true;
    for (TRzTrackBar* slider : {tkBrightness, tkContrast})
        slider->SetPosition(50);
    for (TRzSpinEdit* edit : {edtBrightness, edtConstrast})
        edit->SetValue(50);
    chkWood->SetChecked(false);
    chkInverst->SetChecked(false);
    for (int i = 0; i < m_workingFilters->Count(); ++i) {
        TFilter* filter = m_workingFilters->Items(i);
        if (filter->ID() == kFilterBrightnessContrast) {
            tkBrightness->SetPosition(filter->Params(0));
            edtBrightness->SetValue(filter->Params(0));
            tkContrast->SetPosition(filter->Params(1));
            edtConstrast->SetValue(filter->Params(1));
        } else if (filter->ID() == kFilterBlackAndWhite) {
            chkWood->SetChecked(true);
        } else if (filter->ID() == kFilterNegative) {
            chkInverst->SetChecked(true);
        }
    }
    // Switched off outright rather than put back, so a caller that had set m_updating finds it
    // cleared after this call.
    m_updating = false;
}

// Posting lets the control's handler return before CM_FILTER is processed. The enabled btnSave
// also serves as the mark of unsaved changes that moveTo and FormCloseQuery test.
void TfrmPictureEditer::postFilters()
{
    PostMessageW(Handle(), CM_FILTER, 0, 0);
    btnSave->SetEnabled(true);
}

// Brightness and contrast share one filter row, so moving either slider writes both values.
void TfrmPictureEditer::tkBrightnessChange(TObject*)
{
    if (m_updating)
        return;
    edtBrightness->SetValue(tkBrightness->Position());
    edtConstrast->SetValue(tkContrast->Position());
    SetBrightnessContrast(*m_workingFilters, tkBrightness->Position(), tkContrast->Position());
    postFilters();
}

void TfrmPictureEditer::edtBrightnessButtonClick(TObject* Sender, TSpinButtonType)
{
    // The sliders' own change handler runs the step; a slider already there still applies the values.
    const bool was_updating = m_updating;
    // Both sliders must be in place before the handler runs. With sliders at 50 and 50 and edits
    // at 60 and 70, an unguarded first SetPosition would run tkBrightnessChange, which copies the
    // old contrast 50 over the 70.
    m_updating = true;
    tkBrightness->SetPosition(edtBrightness->IntValue());
    tkContrast->SetPosition(edtConstrast->IntValue());
    m_updating = was_updating;
    tkBrightnessChange(Sender);
}

// Resets brightness and contrast only. The list keeps, or gains, a row holding 50 and 50, and the
// other effects are left alone.
void TfrmPictureEditer::RzBmpButton3Click(TObject* Sender)
{
    const bool was_updating = m_updating;
    m_updating = true;
    tkBrightness->SetPosition(50);
    tkContrast->SetPosition(50);
    m_updating = was_updating;
    tkBrightnessChange(Sender);
}

void TfrmPictureEditer::chkWoodClick(TObject*)
{
    // SetEffectTicked adds a row for each tick, so without this guard a tick set by
    // SyncEffectControls could duplicate an effect already in the list.
    if (m_updating)
        return;
    SetEffectTicked(*m_workingFilters, kFilterBlackAndWhite, chkWood->Checked());
    postFilters();
}

void TfrmPictureEditer::chkInverstClick(TObject*)
{
    if (m_updating)
        return;
    SetEffectTicked(*m_workingFilters, kFilterNegative, chkInverst->Checked());
    postFilters();
}

// Hands the working rows to the editor in a fixed-size record; rows beyond its capacity are not
// passed. The entries come from the rows' own records, so the list must not change during the
// call.
void TfrmPictureEditer::applyFilters()
{
    if (!m_editor)
        return;
    FilterList list{};
    const int count = std::min<int>(m_workingFilters->Count(), int(std::size(list.m_Items)));
    for (int i = 0; i < count; ++i)
        list.m_Items[i] = m_workingFilters->Items(i)->Rec();
    list.m_Count = unsigned(count);
    m_layerwell->PEFilterApply(m_editor, &list);
}

void TfrmPictureEditer::btnRestoreClick(TObject*)
{
    if (m_editor)
        m_layerwell->PERestore(m_editor);
    LoadMediaState();
    // Held so that resetting the controls neither adds filter rows nor posts a filter step; the
    // list is emptied just after.
    m_updating = true;
    tkBrightness->SetPosition(50);
    tkContrast->SetPosition(50);
    chkWood->SetChecked(false);
    chkInverst->SetChecked(false);
    m_updating = false;
    m_workingFilters->Clear();
    btnSave->SetEnabled(true);
    btnDeleteText->SetEnabled(false);
    btndeleteClips->SetEnabled(false);
    EnableTextControls(false);
    EnableMaskDelete(false);
    EnableClipArtControls(false);
    EnableFrameDelete(false);
}

// Writes the editor's state and the working filters into the item, exports the picture and tells
// the main window to refresh the clip. Returns whether the export reported success.
bool TfrmPictureEditer::saveItem()
{
    if (m_editor)
        m_layerwell->PEGetMedia(m_editor);
    // The item's old rows go first, otherwise each save would append the working rows to those of
    // the save before.
    m_media->RemoveFilters();
    for (int i = 0; i < m_workingFilters->Count(); ++i)
        m_media->AddFilterCopy(*m_workingFilters->Items(i)->Rec());
    const bool exported = m_editor && m_layerwell->PEExportPictureFile(m_editor, m_outputPicture.c_str(), 0) != 0;
    // The item takes the new name only when the export succeeded and the file is on disk; the name
    // is stored without its folder.
    if (exported && Exists(m_outputPicture))
        m_media->SetFile(path::FileName(m_outputPicture));
    else
        WriteLog(1, "TfmTextEdit.tlbtnSaveClick Save File failed!");
    sendToMain(kClipRefreshMessage, WPARAM(m_clipIndex), 0);
    btnSave->SetEnabled(false);
    m_saved = true;
    return exported;
}

void TfrmPictureEditer::btnSaveClick(TObject*)
{
    saveItem();
}

// Saving disables btnSave, so the close question in FormCloseQuery is not asked again.
void TfrmPictureEditer::pmiSaveAndExitClick(TObject*)
{
    saveItem();
    Close();
}

void TfrmPictureEditer::pmiSaveAndNextClick(TObject*)
{
    moveTo(1, true);
}

void TfrmPictureEditer::btnPreviousClick(TObject* Sender)
{
    moveTo(int(static_cast<TComponent*>(Sender)->Tag()), false);
}

// Leaves the current item for the one NavigationTarget finds. The item is switched only after the
// question is answered and the target is accepted; until then a return keeps the window where it
// is.
void TfrmPictureEditer::moveTo(int step, bool save_first)
{
    if (save_first) {
        saveItem();
    } else {
        // Stays set across the question and the reload, so each return below has to clear it.
        m_updating = true;
        if (btnSave->Enabled()) {
            const int answer =
                ShowGenerateMsgbox(LanguageCaption(kTextSaveChanges, u"Save the changes?"), kMsgboxYesNoCancel);
            if (answer == IDCANCEL) {
                m_updating = false;
                return;
            }
            if (answer == IDYES)
                saveItem();
        }
    }
    const int last = m_album->MediaCount() - 1;
    const int target = NavigationTarget(*m_album, m_clipIndex, step);
    TMedia* next = m_album->Medias(target);
    // NavigationTarget yields a video only at an end of the album, so the move stops here. With
    // picture, picture, video and a step of 1 from index 1, the target is 2: the next button goes
    // off and the previous one stays on.
    if (IsVideo(*next)) {
        BtnPrevious->SetEnabled(target > 0);
        btnNext->SetEnabled(target < last);
        m_updating = false;
        return;
    }
    if (!CheckMediaSource(*next) && IsPicture(*next)) {
        const std::u16string file = next->PictureParameter()->OldFile();
        ShowGenerateMsgbox(FormatW(GetHintFormatW(kTextSourceMissing, u"The file %s cannot be found."), file.c_str()),
                           kMsgboxOk);
        m_updating = false;
        return;
    }
    // Tidied only once the move is certain, so a refused move leaves the current item as it was.
    RemoveBlankCaptions(*m_media);
    RemoveBareFrameInfo(*m_media);
    // Must run before m_clipIndex changes, because the exported picture belongs to the item being
    // left. An export that was not saved is deleted instead.
    if (m_saved && Exists(m_outputPicture))
        sendToMain(kClipPictureMessage, WPARAM(m_outputPicture.c_str()), m_clipIndex);
    else if (Exists(m_outputPicture))
        DeleteFileW(m_outputPicture.c_str());
    m_clipIndex = target;
    m_media = next;
    ReloadEditor();
    LoadMediaState();
    if (!save_first)
        SyncEffectControls();
    m_updating = false;
    // The newly loaded item has nothing to save yet, so the next move or close asks no question.
    btnSave->SetEnabled(false);
}

// Cancel keeps the window open, Yes saves first, and any other answer lets it close without
// saving.
void TfrmPictureEditer::FormCloseQuery(TObject*, bool& CanClose)
{
    if (btnSave->Enabled()) {
        const int answer =
            ShowGenerateMsgbox(LanguageCaption(kTextSaveChanges, u"Save the changes?"), kMsgboxYesNoCancel);
        if (answer == IDCANCEL)
            CanClose = false;
        else if (answer == IDYES)
            saveItem();
    }
    RemoveBlankCaptions(*m_media);
}
