// The slide editor's frame: its life, the hosting of the picture editor, loading an item, the editor's
// notifications and the home page.
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/model/TDisk.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/components/CommUnt.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <gui/widgets/TRzURLLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/base/Diagnostics.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Input.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <atomic>
#include <cmath>
#include <memory>

// Runs a modal window around a picture editor that a separate library supplies. ShowSlideEditor
// makes the window, FormCreate finds the album item, opens the editor, hands it the item and fills
// the pages, and FormDestroy settles which picture file stays. In between, the editor reports by
// window messages that Dispatch sorts, and the handlers bring buttons, sliders and edits in step
// with it. The flags m_updating, m_cropUpdating and m_zoomLoading are raised while code, not the
// user, sets those controls. Most work on the editor is skipped when it could not be opened.
void BuildPictureEditerForm(TfrmPictureEditer& form);

TfrmPictureEditer* frmPictureEditer = nullptr;

namespace {

// The texts of the window's caption and of a missing source.
constexpr int kTextCaption = 695;
constexpr int kTextSourceMissing = 19;

// Only the presence of file attributes is tested, so a folder passes as well as a file.
bool Exists(const std::u16string& file)
{
    return !file.empty() && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

String SizeText(int width, int height)
{
    return FormatW(u"%d x %d", width, height);
}

// The margins' sum taken to the nearest integer, halves to the even neighbour.
int RoundedSum(float first, float second)
{
    // The sum is rounded once, not each margin alone: 10.4 and 10.4 give 20.8 and so 21, where
    // rounding them one by one would give 20.
    return static_cast<int>(std::nearbyint(double(first) + double(second)));
}

} // namespace

TfrmPictureEditer* TfrmPictureEditer::CreateForClip(TComponent* AOwner, int album_index, int clip_index)
{
    return New<TfrmPictureEditer>(AOwner, album_index, clip_index);
}

TfrmPictureEditer::TfrmPictureEditer(TComponent* AOwner, int album_index, int clip_index)
    : TFrmCommParent(AOwner),
      m_albumIndex(album_index),
      m_clipIndex(clip_index),
      m_workingFilters(std::make_unique<TFilterList>())
{
    // The control members are null until the form is built, so every assignment below has to come
    // after this call.
    LoadComponents(this, [&] { BuildPictureEditerForm(*this); });
    // Events the table does not describe.
    pcText->OnChange = [this](TObject* Sender) { pcTextPageChange(Sender); };
    pmOperate->OnPopup = [this](TObject* Sender) { pmOperatePopup(Sender); };
    pmAddText->OnPopup = [this](TObject* Sender) { pmAddTextPopup(Sender); };
    pm1->OnPopup = [this](TObject* Sender) { pm1Popup(Sender); };
    btnSave->SetDropDownMenu(pmSave);
    for (TRzLabel* link : {lblPageCrop, lblFilter, lblPageText, lblPageFrame, lblPageClipart}) {
        link->OnMouseEnter = [this](TObject* Sender) { btnPageCropMouseEnter(Sender); };
        link->OnMouseLeave = [this](TObject* Sender) { btnPageCropMouseLeave(Sender); };
    }
    for (TRzLabel* link : std::initializer_list<TRzLabel*>{RzURLLabel1, RzURLLabel2, lblSourceLink}) {
        link->OnMouseEnter = [this](TObject* Sender) { lblSourceLinkMouseEnter(Sender); };
        link->OnMouseLeave = [this](TObject* Sender) { lblSourceLinkMouseLeave(Sender); };
    }
    // The three edits have different static types, so the list names their common base; a bare
    // braced list could not deduce one.
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{mmContent, EdtFontSize, ceFontColor})
        edit->OnChange = [this](TObject* Sender) { mmContentChange(Sender); };
    cmbFontName->OnChange = [this](TObject* Sender) { mmContentChange(Sender); };
    // One handler serves all four sides and tells them apart by Sender.
    for (TRzSpinEdit* edit : {edtTop, edtBottom, edtLeft, edtRight}) {
        edit->OnChange = [this](TObject* Sender) { edtTopChange(Sender); };
        edit->OnButtonClick = [this](TObject* Sender, TSpinButtonType Button) { edtTopButtonClick(Sender, Button); };
    }
    for (TRzSpinEdit* edit : {edtBrightness, edtConstrast})
        edit->OnButtonClick = [this](TObject* Sender, TSpinButtonType Button) {
            edtBrightnessButtonClick(Sender, Button);
        };
    EdtClipMusic->OnChange = [this](TObject* Sender) { EdtClipMusicChange(Sender); };
    // Bold, italic and underline are independent toggles.
    int group = 7;
    for (TRzBmpButton* style : {btnBold, btnItalic, btnUnderline}) {
        // The groups come out as 7, 8 and 9. A group of its own keeps one style from releasing
        // another, and AllowAllUp lets a lone pressed button come up again.
        style->SetGroupIndex(group++);
        style->SetAllowAllUp(true);
    }
    // The type and ratio lists offer their items only; the font field also shows a face the list lacks.
    for (TRzComboBox* list : {cmbClipsType, cbMaskType, cbFrameType, cboRatio})
        list->SetStyle(csDropDownList);
    // FormCreate selects index 0, so the entry that stands first here is the one the window opens
    // with.
    cboRatio->Items()->Add(u"Any ratio");
    cboRatio->Items()->Add(u"Image's Original Ratio");
    cboRatio->Items()->Add(u"Video Aspect Ratio");
}

bool ShowSlideEditor(TComponent* owner, HWND main_window, int album_index, int clip_index, std::u16string& path)
{
    // Cleared first, so that every way out but the successful one leaves the caller an empty path.
    path.clear();
    // The deleter calls Free when this function returns, not when the window closes, so GetResult
    // below still reads a living object.
    const std::unique_ptr<TfrmPictureEditer, void (*)(TfrmPictureEditer*)> editor(
        TfrmPictureEditer::CreateForClip(owner, album_index, clip_index),
        [](TfrmPictureEditer* shown) { shown->Free(); });
    // Must come before ShowModal: sendToMain drops its messages while no main window is set.
    editor->SetMainWindow(main_window);
    editor->ShowModal();
    std::u16string result;
    const bool saved = editor->GetResult(result);
    // The saved flag alone is not enough; the file must also be on disk, so a caller that gets
    // true can open the path.
    if (!saved || !Exists(result))
        return false;
    path = result;
    return true;
}

TfrmPictureEditer::~TfrmPictureEditer()
{
    // FormDestroy does the same. The comparison makes the second pass harmless and leaves the
    // pointer alone if it already belongs to another window.
    if (frmPictureEditer == this)
        frmPictureEditer = nullptr;
}

bool TfrmPictureEditer::GetResult(std::u16string& path) const
{
    // The path is written even when nothing was saved, so callers must look at the returned flag
    // before using it.
    path = m_outputPicture;
    return m_saved;
}

void TfrmPictureEditer::sendToMain(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent, not posted: FormDestroy passes a pointer into m_outputPicture, which has to stay valid
    // until the receiver has finished with it.
    if (m_mainWindow)
        SendMessageW(m_mainWindow, message, wParam, lParam);
}

void TfrmPictureEditer::FormCreate(TObject* Sender)
{
    // The drop callback carries no context argument and finds its window through this pointer, so
    // it is set before the editor is opened.
    frmPictureEditer = this;
    Application->ProcessMessages();
    // A missing project or album carries on as null, so the single test of m_media below covers
    // all three cases.
    m_album = CurrentDisk ? CurrentDisk->Slides(m_albumIndex) : nullptr;
    m_media = m_album ? m_album->Medias(m_clipIndex) : nullptr;
    if (!m_media)
        throw Exception(FormatW(u"The slide editor has no item %d in album %d to edit.", m_clipIndex, m_albumIndex));

    m_updating = false;
    // The order matters: ReloadEditor hands over the item only if an editor exists, and
    // LoadMediaState then reads sizes, margins and zoom back from the editor.
    openEditor();
    // A picture whose file went missing is named; the window opens all the same, and the item keeps its picture.
    if (IsPicture(*m_media) && !CheckMediaSource(*m_media)) {
        const std::u16string file = m_media->PictureParameter()->OldFile();
        ShowGenerateMsgbox(FormatW(GetHintFormatW(kTextSourceMissing, u"The file %s cannot be found."), file.c_str()),
                           kMsgboxOk);
    }
    ReloadEditor();
    cboRatio->SetItemIndex(0);
    LoadMediaState();
    fillFontsAndResourceTypes();
    btnHomePage->SetEnabled(false);
    // The numbers 1, 2 and 3 stand for clip art, masks and frames, as they do for the page tags in
    // FileNameCallBack. A page without types gets an empty category.
    fillResourcePage(1, m_clipTypes.empty() ? std::u16string() : m_clipTypes.front());
    fillResourcePage(2, m_maskTypes.empty() ? std::u16string() : m_maskTypes.front());
    fillResourcePage(3, m_frameTypes.empty() ? std::u16string() : m_frameTypes.front());
    for (TRzTrackBar* slider : {seFontTrans, tkBrightness, tkContrast, trbClip}) {
        slider->SetMin(0);
        slider->SetMax(100);
    }
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
}

// Leaves m_editor null when the library or the editor cannot be had. Other methods therefore test
// m_editor alone before a call; a set m_editor implies a set m_layerwell.
void TfrmPictureEditer::openEditor()
{
    m_layerwell = Layerwell();
    // Without the library the window still opens, whole, with nothing to edit; the log says why.
    if (!m_layerwell)
        return;
    m_editor = m_layerwell->PECreate();
    if (!m_editor) {
        Diagnose(DiagnosticLevel::Error, "app/slideeditor", "the picture editor could not be made");
        return;
    }
    // The window sits one pixel inside the panel on each side: a panel 600 wide gives a window at
    // 1 that is 598 wide. Panel1Resize has to keep the same inset.
    m_editorWindow =
        m_layerwell->PECreateWindow(m_editor, RzPanel1->Handle(), 1, 1, RzPanel1->Width() - 2, RzPanel1->Height() - 2);
    if (!m_editorWindow)
        Diagnose(DiagnosticLevel::Error, "app/slideeditor", "the picture editor's window could not be made");
    // From here on the editor's notifications arrive at this form's handle, where Dispatch picks
    // them up.
    m_layerwell->PERegisterMsgWnd(m_editor, Handle());
    m_layerwell->PESetFileNameCallBack(m_editor, &TfrmPictureEditer::FileNameCallBack);
}

void TfrmPictureEditer::FormShow(TObject*)
{
    btnSave->SetEnabled(false);
    ApplyLanguage();
    // The language's texts of the two size labels are stand-ins ("0 x 0"); the labels keep showing the picture.
    showPictureSizes();
}

void TfrmPictureEditer::FormDestroy(TObject*)
{
    // A window closed while it records keeps nothing: the recorder stops and its file stays as it is.
    if (m_recordingState == kRecording)
        abandonRecording();
    // m_media is null when FormCreate found no item; there is then no picture to delete or report.
    if (m_media) {
        // An unsaved output file can exist because PrepareSourcePicture writes a turned copy
        // there. It is deleted, except for a video item, whose file is left alone.
        if (!m_saved && !IsVideo(*m_media) && Exists(m_outputPicture))
            DeleteFileW(m_outputPicture.c_str());
        // The main window learns of the final picture here, while the string and the item index
        // still belong to this window.
        if (m_saved && Exists(m_outputPicture))
            sendToMain(kClipPictureMessage, WPARAM(m_outputPicture.c_str()), m_clipIndex);
        RemoveBareFrameInfo(*m_media);
    }
    if (m_editor)
        m_layerwell->PEDestroy(m_editor);
    m_editor = nullptr;
    if (frmPictureEditer == this)
        frmPictureEditer = nullptr;
}

// Every path returns -1; the answer travels through the two out parameters. The kind is written as
// soon as window and pointer are there, even if no path follows.
int TfrmPictureEditer::FileNameCallBack(int item_index, WCHAR* path_out, int* kind_out)
{
    TfrmPictureEditer* window = frmPictureEditer;
    if (!window || !kind_out)
        return -1;
    TRzTabSheet* page = window->pcText->ActivePage();
    const int kind = page ? int(page->Tag()) : 0;
    *kind_out = kind;
    const std::vector<std::u16string>* files = kind == 1   ? &window->m_clipFiles
                                               : kind == 2 ? &window->m_maskFiles
                                               : kind == 3 ? &window->m_frameFiles
                                                           : nullptr;
    if (!files || !path_out)
        return -1;
    // An index outside the list, or a path longer than the editor's buffer, is handed over as no path at all
    // rather than as another picture or a cut name.
    path_out[0] = 0;
    if (item_index < 0 || size_t(item_index) >= files->size())
        return -1;
    const std::u16string& file = (*files)[size_t(item_index)];
    // A path of exactly kDropPathLength characters is refused too, because the closing zero needs
    // one place more.
    if (file.size() >= size_t(kDropPathLength)) {
        Diagnose(DiagnosticLevel::Warning, "app/slideeditor", "%s is too long a path to drop", ToUtf8(file).c_str());
        return -1;
    }
    std::copy(file.begin(), file.end(), path_out);
    path_out[file.size()] = 0;
    return -1;
}

// Needs m_outputPicture to be set already, since a turned copy is written to it. A colour item
// matches neither branch and keeps the empty path and frame 0 from the reset.
void TfrmPictureEditer::PrepareSourcePicture(TMedia& item)
{
    m_sourceFrame = 0;
    m_sourcePicture.clear();
    if (IsPicture(item)) {
        const TPictureParameter& picture = *item.PictureParameter();
        // The angle is passed as quarter turns, so 270 becomes 3. A nonzero result means the copy
        // was made; it holds just the chosen frame, so m_sourceFrame stays 0. On failure the
        // unturned file and its own frame are used instead.
        if (picture.Rotation() != 0 && m_layerwell &&
            m_layerwell->PERotate(picture.OldFile().c_str(), m_outputPicture.c_str(), picture.IndexFrame(),
                                  picture.Rotation() / 90) != 0) {
            m_sourcePicture = m_outputPicture;
            return;
        }
        m_sourcePicture = picture.OldFile();
        m_sourceFrame = picture.IndexFrame();
    } else if (IsVideo(item)) {
        m_sourcePicture = item.TempFilePath();
    }
}

void TfrmPictureEditer::ReloadEditor()
{
    // Named before PrepareSourcePicture, which may write to it. A new GUID for each load keeps one
    // item's output from overwriting another's.
    m_outputPicture = path::WithTrailingSeparator(ProjectTempPath) + GetGuidFileName(u".jpg");
    m_media->FrameInfo();
    PrepareSourcePicture(*m_media);
    // An item without a source picture, such as a colour item, is handed over with a null path
    // instead of an empty one.
    if (m_editor)
        m_layerwell->PESetMedia(m_editor, m_media->Rec(), m_sourcePicture.empty() ? nullptr : m_sourcePicture.c_str(),
                                m_sourceFrame);
}

void TfrmPictureEditer::enableNavigation()
{
    // With five items last is 4: index 0 turns Previous off, index 4 turns Next and save-and-next
    // off, and those between leave all three on.
    const int last = m_album->MediaCount() - 1;
    BtnPrevious->SetEnabled(m_clipIndex > 0);
    btnNext->SetEnabled(m_clipIndex < last);
    pmiSaveAndNext->SetEnabled(m_clipIndex < last);
}

void TfrmPictureEditer::LoadMediaState()
{
    // Stays raised until the end of the load, because the zoom slider is moved below to follow the
    // editor and not by the user.
    m_zoomLoading = true;
    // The effects are worked on as copies, so trying them out does not touch the item's own list.
    // Clearing first keeps the previous item's effects from carrying over.
    m_workingFilters->Clear();
    if (TFilterList* filters = m_media->Filters()) {
        for (int i = 0; i < filters->Count(); ++i)
            m_workingFilters->AddCopy(*filters->Items(i)->Rec());
    }
    m_updating = true;
    btnSave->SetEnabled(false);
    m_saved = false;
    enableNavigation();
    EnableTextControls(false);
    TFrameInfo* info = m_media->FrameInfo();
    btnDelMask->SetEnabled(!info->MaskPath().empty());
    btnDelFrame->SetEnabled(!info->FramePath().empty());
    EnableClipArtControls(false);
    const String title = LanguageCaption(kTextCaption, u"Edit Photo");
    SetCaption(IsPicture(*m_media) ? title + u"- " + m_media->PictureParameter()->OldFile() : title);

    // Without an editor these zeros are what the labels and the crop edits show.
    int size[2] = {0, 0};
    float margins[4] = {0, 0, 0, 0};
    if (m_editor) {
        m_layerwell->PEMatchDisplayArea(m_editor);
        m_layerwell->PEGetSourcePicSize(m_editor, size);
        m_layerwell->PEGetCutPostion(m_editor, margins);
    }
    m_cropUpdating = true;
    lblSourceSize->SetCaption(SizeText(size[0], size[1]));
    // A newly loaded item has no typed margins worth keeping, so all four edits are overwritten.
    showCropEdits(margins, false);
    m_updating = false;
    m_cropUpdating = false;

    // A colour item has no source picture, so the links to cropping and photo effects are switched
    // off.
    const bool colour = IsColourItem(*m_media);
    lblPageCrop->SetEnabled(!colour);
    lblFilter->SetEnabled(!colour);
    setZoomSliderFromEditor();
    ShowMusicLengths();
    EdtClipMusicChange(EdtClipMusic);
    m_zoomLoading = false;
    m_recordingState = kIdle;
    // Copies the window title, so it has to follow SetCaption above.
    RzLabel2007->SetCaption(Caption());
}

void TfrmPictureEditer::setZoomSliderFromEditor()
{
    if (m_editor)
        tkZoom->SetPosition(PositionOfZoom(m_layerwell->PEGetZoom(m_editor)));
}

// For a source of 800 x 600 with left and right margins of 10.4 and none above or below, the label
// reads 779 x 600.
void TfrmPictureEditer::showCutSize(const float margins[4])
{
    int size[2] = {0, 0};
    if (m_editor)
        m_layerwell->PEGetSourcePicSize(m_editor, size);
    // Margins come left, top, right, bottom.
    lblCutsize->SetCaption(
        SizeText(size[0] - RoundedSum(margins[0], margins[2]), size[1] - RoundedSum(margins[1], margins[3])));
}

void TfrmPictureEditer::showPictureSizes()
{
    int size[2] = {0, 0};
    float margins[4] = {0, 0, 0, 0};
    if (m_editor) {
        m_layerwell->PEGetSourcePicSize(m_editor, size);
        m_layerwell->PEGetCutPostion(m_editor, margins);
    }
    lblSourceSize->SetCaption(SizeText(size[0], size[1]));
    showCutSize(margins);
}

// With only_untyped set, a side marked in m_cropTyped keeps what the user entered, while the cut
// size is still worked out from the editor's margins.
void TfrmPictureEditer::showCropEdits(const float margins[4], bool only_untyped)
{
    // The edits run top, bottom, left, right; the editor's margins left, top, right, bottom.
    TRzSpinEdit* const edits[4] = {edtTop, edtBottom, edtLeft, edtRight};
    // Margins of 5, 10, 15, 20 become top 10, bottom 20, left 5, right 15. The marks in
    // m_cropTyped use this same order of sides.
    const float values[4] = {margins[1], margins[3], margins[0], margins[2]};
    for (int side = 0; side < 4; ++side) {
        if (!only_untyped || !m_cropTyped[side])
            edits[side]->SetValue(std::nearbyint(values[side]));
    }
    showCutSize(margins);
}

void TfrmPictureEditer::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PIXEDIT:
        onPixEdit(int(Message.WParam), Message.LParam);
        return;
    case WM_PIXEDIT_MOUSEDOWN:
        // Until the button is released, margin changes come from dragging. Dropping the typed
        // marks lets the drag update all four edits again.
        m_cropUpdating = true;
        std::fill(std::begin(m_cropTyped), std::end(m_cropTyped), false);
        return;
    case WM_PIXEDIT_MOUSEUP:
        m_cropUpdating = false;
        return;
    case CM_FILTER:
        // The message is posted, so the effects are applied after the handler that changed them
        // has returned.
        applyFilters();
        return;
    default:
        TFrmCommParent::Dispatch(Message);
    }
}

// Changes to the picture enable Save here; selecting a layer, opening the menu or a report of
// layer counts does not.
void TfrmPictureEditer::onPixEdit(int code, LPARAM lParam)
{
    switch (code) {
    case kPixEditCurrentLayer:
        onCurrentLayer(lParam);
        break;
    case kPixEditRightButton: {
        POINT cursor{};
        GetCursorPos(&cursor);
        pmOperate->Popup(cursor.x, cursor.y);
        break;
    }
    case kPixEditLayerDeleted:
        m_updating = true;
        EnableTextControls(false);
        EnableClipArtControls(false);
        m_updating = false;
        btnSave->SetEnabled(true);
        break;
    case kPixEditMask:
        // A value of 1 says that a mask is present, so there is something to delete; the frame
        // case below works alike.
        btnDelMask->SetEnabled(lParam == 1);
        btnSave->SetEnabled(true);
        break;
    case kPixEditFrame:
        btnDelFrame->SetEnabled(lParam == 1);
        btnSave->SetEnabled(true);
        break;
    case kPixEditTextCount:
    case kPixEditClipArtCount:
        onCountOfLayers(code, int(lParam));
        break;
    case kPixEditOrder: {
        btnSave->SetEnabled(true);
        const int count = m_editor ? m_layerwell->PEGetLayersCount(m_editor) : 0;
        const int current = m_editor ? m_layerwell->PEGetCurrentLayer(m_editor) : -1;
        // Layers count from 0. With three layers and the last one current, 2 < 2 fails and 2 > 0
        // holds, so it can only move down. Fewer than two layers, or no editor, disable both
        // entries.
        miMoveUp->SetEnabled(count >= 2 && current < count - 1);
        miMoveDown->SetEnabled(count >= 2 && current > 0);
        break;
    }
    case kPixEditDragging:
    case kPixEditLayerAdded:
    case kPixEditLayerData:
        btnSave->SetEnabled(true);
        break;
    case kPixEditCropChanged:
        onCropChanged(lParam);
        break;
    default:
        break;
    }
}

void TfrmPictureEditer::onCurrentLayer(LPARAM kind)
{
    m_updating = true;
    // A kind of -1 means that no layer is selected. Otherwise both opacity sliders get the value,
    // whichever page is about to show.
    if (kind != -1 && m_editor) {
        const int opacity = m_layerwell->PEGetCurrentLayerTransparency(m_editor);
        seFontTrans->SetPosition(opacity);
        trbClip->SetPosition(opacity);
    }
    // Kind 0 is clip art; 1, 2 and 5 to 8 are edited as text; the rest, including -1, switch both
    // sets of controls off and leave the page as it is.
    if (kind == 0) {
        pcText->SetActivePage(tsClips);
        EnableTextControls(false);
        EnableClipArtControls(true);
    } else if (kind == 1 || kind == 2 || (kind >= 5 && kind <= 8)) {
        pcText->SetActivePage(tsText);
        PictureTextRec record{};
        if (m_editor)
            m_layerwell->PEGetCurrentLayerData(m_editor, &record);
        TextControlsFromRecord(record);
        // Raised once more so that the guard holds for the enabling below, whatever state
        // TextControlsFromRecord leaves the flag in.
        m_updating = true;
        EnableTextControls(true);
        EnableClipArtControls(false);
    } else {
        EnableTextControls(false);
        EnableClipArtControls(false);
    }
    m_updating = false;
}

// Keeps as many records in the item as the editor has layers. A matching count leaves the records
// untouched; otherwise they are all replaced, so two held and three reported ends with three new
// ones, not the old two plus one.
void TfrmPictureEditer::onCountOfLayers(int code, int count)
{
    TFrameInfo* info = m_media->FrameInfo();
    if (code == kPixEditTextCount) {
        if (info->PictureTexts() && info->PictureTextCount() == count)
            return;
        if (info->PictureTexts())
            info->PictureTexts()->Clear();
        for (int i = 0; i < count; ++i)
            info->AddPictureText();
        return;
    }
    if (info->ClipArts() && info->ClipArts()->Count() == count)
        return;
    if (info->ClipArts())
        info->ClipArts()->Clear();
    for (int i = 0; i < count; ++i)
        info->AddClipArt();
}

void TfrmPictureEditer::onCropChanged(LPARAM mode)
{
    m_cropUpdating = true;
    float margins[4] = {0, 0, 0, 0};
    if (m_editor)
        m_layerwell->PEGetCutPostion(m_editor, margins);
    // Mode 0 spares the sides the user typed, mode 1 overwrites all four, and other modes refresh
    // only the cut size label.
    if (mode == 0 || mode == 1)
        showCropEdits(margins, mode == 0);
    else
        showCutSize(margins);
    m_cropUpdating = false;
}

void TfrmPictureEditer::btnPicEditClick(TObject* Sender)
{
    btnHomePage->SetEnabled(true);
    // The sender's tag picks the page, so a control wired to this handler must be a component
    // whose tag is an EditPage value; another tag changes no page.
    switch (static_cast<EditPage>(static_cast<TComponent*>(Sender)->Tag())) {
    case EditPage::Crop:
        enterCropMode();
        break;
    case EditPage::Effects:
        pcText->SetActivePage(tsFilter);
        // Run at each entry to the page, so the controls match the working effects.
        SyncEffectControls();
        break;
    case EditPage::Text:
        pcText->SetActivePage(tsText);
        break;
    case EditPage::Mask:
        pcText->SetActivePage(tsMasks);
        break;
    case EditPage::Frame:
        pcText->SetActivePage(tsFrames);
        break;
    case EditPage::ClipArt:
        pcText->SetActivePage(tsClips);
        break;
    case EditPage::Music:
        pcText->SetActivePage(tsMusicPage);
        break;
    }
}

void TfrmPictureEditer::btnHomePageClick(TObject*)
{
    btnHomePage->SetEnabled(false);
    pcText->SetActivePage(tsHomePage);
    // Outside crop mode the page change is all there is to do; what follows ends the editor's cut
    // state and gives back the controls around it.
    if (!m_cropMode)
        return;
    if (m_editor)
        m_layerwell->PEEndCutState(m_editor, -1);
    m_cropMode = false;
    RzPanel9->SetEnabled(true);
    BtnPrevious->SetEnabled(true);
    btnNext->SetEnabled(true);
    tkZoom->SetEnabled(true);
    // Guards the slider while it is set back to the zoom the editor reports after cropping has
    // ended.
    m_zoomLoading = true;
    setZoomSliderFromEditor();
    m_zoomLoading = false;
}

void TfrmPictureEditer::pcTextPageChange(TObject*)
{
    btnHomePage->SetEnabled(pcText->ActivePage() != tsHomePage);
}

void TfrmPictureEditer::btnPageCropMouseEnter(TObject* Sender)
{
    auto* label = static_cast<TRzLabel*>(Sender);
    // A disabled link, such as the crop link of a colour item, gives no sign that it can be
    // clicked.
    if (label->Enabled())
        label->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
}

void TfrmPictureEditer::btnPageCropMouseLeave(TObject* Sender)
{
    // Done without testing Enabled, so a link that was disabled under the pointer does not stay
    // bold and underlined.
    static_cast<TRzLabel*>(Sender)->Font()->SetStyle(TFontStyles{});
}

void TfrmPictureEditer::Panel1Resize(TObject*)
{
    // The panel can be resized before the editor's window exists, or when it could not be made.
    if (m_editorWindow)
        MoveWindow(m_editorWindow, 1, 1, RzPanel1->Width() - 2, RzPanel1->Height() - 2, TRUE);
}

std::u16string TfrmPictureEditer::hintFontName() const
{
    return Screen->HintFont()->Name();
}
