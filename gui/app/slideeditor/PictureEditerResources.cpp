// The slide editor's resource pages: the clip art, mask and frame thumbnails from the program's resource folders,
// and the layers made from them.
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/components/CommUnt.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/win32/Format.h>
#include <resources/ResourcePaths.h>

namespace {

// Items are added in the order of the files, so the view's index also indexes the list they came
// from. The first one is selected when there is one, which gives the add buttons something to work
// on.
void FillPhotoView(const std::vector<std::u16string>& files, TFSPhotoView* view)
{
    view->Items()->Clear();
    for (const std::u16string& file : files)
        view->Items()->Add(u"", file);
    if (!files.empty())
        view->SetItemIndex(0);
}

// Whether a file can be shown as a picture; a clear message names it when it cannot.
bool IsPictureFile(const std::u16string& file)
{
    try {
        // A frame count of zero answers false without a message; only an exception brings up the
        // box.
        return GetImageFrameCount(file) > 0;
    } catch (const std::exception&) {
        ShowGenerateMsgbox(FormatW(u"%s is not a picture that can be added.", file.c_str()), kMsgboxOk);
        return false;
    }
}

} // namespace

// The thumbnail views' rows of the form name their members here, where the views' class is whole.
TFormMember PhotoViewMember(int page_tag)
{
    using F = TfrmPictureEditer;
    // Any tag other than 1 or 2 means the frame view, the same rule as in fillResourcePage.
    return page_tag == 1   ? TFormMember(&F::lstvClip)
           : page_tag == 2 ? TFormMember(&F::lstvMask)
                           : TFormMember(&F::lstvFrame);
}

// One tag picks the folder, the stored list and the view together: 1 for clip art, 2 for masks,
// anything else for frames. The list is held by reference, so the member and the view are refilled
// as a pair and their indexes keep matching. An empty category empties both.
void TfrmPictureEditer::fillResourcePage(int page_tag, const std::u16string& category)
{
    const char16_t* folder = page_tag == 1 ? kResClipArtFolder : page_tag == 2 ? kResMaskFolder : kResFrameFolder;
    std::vector<std::u16string>& files = page_tag == 1 ? m_clipFiles : page_tag == 2 ? m_maskFiles : m_frameFiles;
    TFSPhotoView* view = page_tag == 1 ? lstvClip : page_tag == 2 ? lstvMask : lstvFrame;
    files = category.empty() ? std::vector<std::u16string>() : ResourceFiles(std::u16string(folder) + u"/" + category);
    FillPhotoView(files, view);
}

void TfrmPictureEditer::cmbClipsTypeChange(TObject*)
{
    fillResourcePage(1, cmbClipsType->Text());
}

void TfrmPictureEditer::cbMaskTypeChange(TObject*)
{
    fillResourcePage(2, cbMaskType->Text());
}

void TfrmPictureEditer::cbFrameTypeChange(TObject*)
{
    fillResourcePage(3, cbFrameType->Text());
}

void TfrmPictureEditer::btnAddClipClick(TObject*)
{
    const int index = lstvClip->ItemIndex();
    // The negative test comes first, since -1 (nothing selected) would become a huge number in the
    // cast to size_t.
    if (index < 0 || size_t(index) >= m_clipFiles.size() || !m_editor)
        return;
    if (!IsPictureFile(m_clipFiles[size_t(index)]))
        return;
    TClipArt clip;
    clip.SetImage(m_clipFiles[size_t(index)]);
    clip.SetAlpha(100);
    // The record belongs to the local clip, which is destroyed when the method returns.
    m_layerwell->PEAddLayer(m_editor, 0, clip.Rec());
}

// Adds clip art from the user's own files instead of the resource folder. A file that cannot be
// read as a picture is skipped and the loop goes on with the next one.
void TfrmPictureEditer::btnOtherClipClick(TObject*)
{
    dlgSelectImage->Filter =
        u"All(*.jpeg;*.jpg;*.bmp;*.ico;*.gif;*.png;*.emf;*.wmf)|*.jpeg;*.jpg;*.bmp;*.ico;*.gif;*.png;*.emf;*.wmf)|"
        u"JPEG Image File(*.jpeg;*.jpg)|*.jpeg;*.jpg|Bitmaps(*.bmp)|*.bmp|Icons(*.ico)|*.ico|GIF(*.gif)|*.gif|"
        u"PNG(*.png)|*.png|Enhanced Metafiles(*.emf)|*.emf|Metafiles(*.wmf)|*.wmf";
    // Limits the dialog to a single file, so the loop below normally runs once.
    dlgSelectImage->Options.Exclude(ofAllowMultiSelect);
    if (!dlgSelectImage->Execute() || !m_editor)
        return;
    for (int i = 0; i < dlgSelectImage->Files()->Count(); ++i) {
        const std::u16string file = dlgSelectImage->Files()->Strings(i);
        if (!IsPictureFile(file))
            continue;
        TClipArt clip;
        clip.SetImage(file);
        clip.SetAlpha(100);
        m_layerwell->PEAddLayer(m_editor, 0, clip.Rec());
    }
}

// Looks up the mask's path by the view's index and, once it is handed to the editor, allows the
// mask to be deleted.
void TfrmPictureEditer::btnSetMaskClick(TObject*)
{
    const int index = lstvMask->ItemIndex();
    if (index < 0 || size_t(index) >= m_maskFiles.size() || !m_editor)
        return;
    m_layerwell->PEAddMask(m_editor, m_maskFiles[size_t(index)].c_str());
    EnableMaskDelete(true);
}

void TfrmPictureEditer::tlbtnDelMaskClick(TObject*)
{
    // A null path in place of a file asks the editor to take the mask away.
    if (m_editor)
        m_layerwell->PEAddMask(m_editor, nullptr);
    EnableMaskDelete(false);
}

// Works as btnSetMaskClick does, with the frame list and the frame's delete control.
void TfrmPictureEditer::btnSetFrameClick(TObject*)
{
    const int index = lstvFrame->ItemIndex();
    if (index < 0 || size_t(index) >= m_frameFiles.size() || !m_editor)
        return;
    m_layerwell->PEAddFrame(m_editor, m_frameFiles[size_t(index)].c_str());
    EnableFrameDelete(true);
}

void TfrmPictureEditer::tlbtnDelFrameClick(TObject*)
{
    // As with the mask, a null path stands for no frame.
    if (m_editor)
        m_layerwell->PEAddFrame(m_editor, nullptr);
    EnableFrameDelete(false);
}
