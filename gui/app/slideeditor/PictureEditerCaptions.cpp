// The slide editor's captions the program fills in: one kind on the item shown, added to or removed from every
// item of the album with the progress window showing.
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/Processor.h>
#include <gui/app/model/TDisk.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/app/slideeditor/AlbumCaptions.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzToolButton.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Format.h>
#include <platform/win32/Path.h>

namespace {

// Puts computed captions on the shown item or across the album: file name, album name, number or
// date taken. The click handlers only choose a caption kind and pass it to captionOnItem,
// captionForAll or deleteCaptionForAll. The album-wide commands first deal with the item open in
// the editor, then show a ProgressWindow and hand the album to AddCaptionForAll or
// DeleteCaptionForAll with callbacks from HostFor. Editor layers and the item's caption records
// are matched by kind.
constexpr int kTextSourceMissing = 19;

TPictureText* FirstCaptionOfKind(TMedia& item, int kind)
{
    // An item without frame info has no captions, so it is answered here before FrameInfo is
    // called.
    if (!item.Rec()->m_FrameInfo)
        return nullptr;
    TFrameInfo* info = item.FrameInfo();
    // The first match wins: with types 1, 7, 7 and kind 7 the entry at index 1 is returned.
    for (int i = 0; i < info->PictureTextCount(); ++i) {
        if (info->PictureTexts(i)->TextType() == kind)
            return info->PictureTexts(i);
    }
    return nullptr;
}

// The progress window of an album-wide command, freed with the command however it ends.
class ProgressWindow {
public:
    explicit ProgressWindow(TComponent* owner) : m_window(New<TfrmProcessor>(owner))
    {
        // The album command runs within the same call, so the window is painted at once instead of
        // waiting for the message loop.
        m_window->Show();
        m_window->Repaint();
    }
    ~ProgressWindow()
    {
        m_window->Hide();
        m_window->Free();
    }
    // A copy would hide and free the same window twice.
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    void show(int percent) { m_window->pbProcessor->SetPercent(percent); }

private:
    TfrmProcessor* m_window;
};

// The window's side of an album-wide command: the bar, the made pictures, and the message naming a missing source.
AlbumCaptionHost HostFor(ProgressWindow& progress, std::function<void(const std::u16string&, int)> picture_made)
{
    // The bar callback holds progress by reference, so the host must not outlive it; both callers
    // declare progress first.
    return {[&progress](int percent) { progress.show(percent); }, std::move(picture_made),
            [](const std::u16string& file) {
                ShowGenerateMsgbox(
                    FormatW(GetHintFormatW(kTextSourceMissing, u"The file %s cannot be found."), file.c_str()),
                    kMsgboxOk);
            }};
}

} // namespace

void TfrmPictureEditer::pmAddTextPopup(TObject*)
{
    if (!m_media)
        return;
    // File name and date taken entries are for pictures only; the album name and number entries
    // are left as they are.
    const bool picture = IsPicture(*m_media);
    for (TMenuItem* item : {miAddFilename, miAddfilenameAll, mi_TakeTime, mi_AllTakeTime})
        item->SetVisible(picture);
}

void TfrmPictureEditer::pm1Popup(TObject*)
{
    if (m_media)
        mi_Deletefilenameforall->SetVisible(IsPicture(*m_media));
}

void TfrmPictureEditer::captionOnItem(int kind)
{
    // Only the editor is tested, so m_media and m_album must be set whenever an editor is open.
    if (!m_editor || !CaptionKindFits(kind, *m_media))
        return;
    m_layerwell->PEGetMedia(m_editor);
    // Whether the item already has a record of this kind decides below between a new layer and a
    // new text in the old one.
    TPictureText* entry = FirstCaptionOfKind(*m_media, kind);
    const int layers = m_layerwell->PEGetLayersCount(m_editor);
    // PESetCurrentLayerData works on the current layer, so the first layer of the kind is selected
    // before its text is replaced.
    for (int i = 0; i < layers; ++i) {
        if (m_layerwell->PEGetCurrentLayerType(m_editor, i) == kind) {
            m_layerwell->PESetCurrentLayer(m_editor, i);
            break;
        }
    }
    const std::u16string text = CaptionText(kind, *m_media, *m_album, m_clipIndex);
    if (!entry) {
        PictureTextRec record = NewTextRecord(text, hintFontName());
        m_layerwell->PEAddLayer(m_editor, kind, &record);
    } else {
        // mmContentChange returns early while m_updating is set, so filling the memo cannot write
        // the control values over the layer.
        m_updating = true;
        entry->SetCaption(text);
        // Read back from the record, so the memo shows the text as it was stored.
        mmContent->SetText(entry->Caption());
        m_layerwell->PESetCurrentLayerData(m_editor, entry->Rec());
        m_updating = false;
    }
    btnSave->SetEnabled(true);
}

void TfrmPictureEditer::captionForAll(int kind)
{
    if (!m_album || !m_media || !m_layerwell)
        return;
    // A kind that does not fit the shown item is skipped for that item, yet the command goes on
    // for the album.
    if (CaptionKindFits(kind, *m_media))
        captionOnItem(kind);
    if (m_editor)
        m_layerwell->PEGetMedia(m_editor);
    // Searched after captionOnItem and PEGetMedia, so a caption just added can serve as the model;
    // null when the item has none.
    const TPictureText* model = FirstCaptionOfKind(*m_media, kind);
    // The model is copied: the items below get their own records.
    PictureTextRec model_record{};
    if (model)
        model_record = *const_cast<TPictureText*>(model)->Rec();
    ProgressWindow progress(this);
    // The message carries a pointer into path, valid only while that string lives.
    const AlbumCaptionHost host = HostFor(progress, [this](const std::u16string& path, int index) {
        sendToMain(kClipPictureMessage, WPARAM(path.c_str()), index);
    });
    AddCaptionForAll(*m_layerwell, *m_album, m_clipIndex, kind, model ? &model_record : nullptr,
                     path::WithTrailingSeparator(ProjectTempPath), host);
}

void TfrmPictureEditer::deleteCaptionForAll(int kind)
{
    if (!m_album || !m_layerwell)
        return;
    btnSave->SetEnabled(true);
    if (m_editor) {
        m_layerwell->PEGetMedia(m_editor);
        const int layers = m_layerwell->PEGetLayersCount(m_editor);
        for (int i = 0; i < layers; ++i) {
            // Only the first layer of the kind goes: indexes shift after a deletion, and the count
            // was read before the loop.
            if (m_layerwell->PEGetCurrentLayerType(m_editor, i) == kind) {
                m_layerwell->PEDeleteLayer(m_editor, i);
                break;
            }
        }
    }
    ProgressWindow progress(this);
    const AlbumCaptionHost host = HostFor(progress, [this](const std::u16string& path, int index) {
        sendToMain(kClipPictureMessage, WPARAM(path.c_str()), index);
    });
    DeleteCaptionForAll(*m_layerwell, *m_album, m_clipIndex, kind, path::WithTrailingSeparator(ProjectTempPath), host);
}

// This handler and the next three work on the shown item only.
void TfrmPictureEditer::miAddFilenameClick(TObject*)
{
    captionOnItem(kCaptionFileName);
}

void TfrmPictureEditer::miAddSlidenameClick(TObject*)
{
    captionOnItem(kCaptionAlbumName);
}

void TfrmPictureEditer::mi_AddordernumberClick(TObject*)
{
    captionOnItem(kCaptionNumber);
}

void TfrmPictureEditer::mi_TakeTimeClick(TObject*)
{
    captionOnItem(kCaptionDateTaken);
}

void TfrmPictureEditer::AddfilenameAllClick(TObject*)
{
    captionForAll(kCaptionFileName);
}

void TfrmPictureEditer::miAddSlidenameAllClick(TObject*)
{
    captionForAll(kCaptionAlbumName);
}

void TfrmPictureEditer::mi_AddordernumberforallClick(TObject*)
{
    captionForAll(kCaptionNumber);
}

void TfrmPictureEditer::mi_AllTakeTimeClick(TObject*)
{
    captionForAll(kCaptionDateTaken);
}

void TfrmPictureEditer::mi_DeletefilenameforallClick(TObject*)
{
    deleteCaptionForAll(kCaptionFileName);
}

void TfrmPictureEditer::mi_DeleteslidenameforallClick(TObject*)
{
    deleteCaptionForAll(kCaptionAlbumName);
}

void TfrmPictureEditer::mi_DeleteslidenumberforallClick(TObject*)
{
    deleteCaptionForAll(kCaptionNumber);
}

void TfrmPictureEditer::mi_DeleteTakeTimeForAllClick(TObject*)
{
    deleteCaptionForAll(kCaptionDateTaken);
}
