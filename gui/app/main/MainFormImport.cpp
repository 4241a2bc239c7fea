// Media import: the add and insert commands with their file dialogs, the batch loops with the progress window,
// pictures (frames of a GIF, pages of a TIFF), clips and music through the media probe, the clip and album
// thumbnails in the project's temporary folder, and files dropped on the album views.
#include <gui/app/main/AlbumAccess.h>
#include <gui/app/main/ImportRules.h>
#include <gui/app/main/MainForm.h>

#include <engine/Pictrelle.h>
#include <gui/app/base/IniFile.h>
#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/CommParent.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/Processor.h>
#include <gui/app/effects/RandomEffects.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/GDIPAPI.h>
#include <gui/components/GDIPOBJ.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <outside/probity/Probity.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/win32/Format.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// Captions and patterns alternate between the bars, and semicolons separate the patterns of one
// entry. Adding an entry takes both parts, or all the entries after it would be paired wrongly.
constexpr char16_t kMediaFilter[] =
    u"Media Files|*.mpg;*.mpeg;*.avi;*.vob;*.wmv;*.dat;*.vob;*.mov;*.asf; *.bmp; *.dib;*.jpg; *.jpeg; *.jpe; *.jfif; "
    u"*.tif; *.tiff; *.png; *.gif; *.r*|Image Files|*.bmp; *.dib;*.jpg; *.jpeg; *.jpe; *.jfif; *.tif; *.tiff; *.png; "
    u"*.gif|VCD Files(*.dat)|*.dat|DVD Files(*.vob)|*.vob|Movie Files(*.mpg;*.mpeg, *.avi, *.wmv, *.asf, "
    u"*.rm)|*.mpeg;*.avi;*.wmv;*.asf;*.rm";
constexpr char16_t kMusicFilter[] =
    u"Audio File(*.mp3, *.wma, *.wav)|*.mp3; *.wma; *.wav; *.ra; *.rv;*.rax; *.rvx; *.rp; *.rtx; *.rt|Video "
    u"File|*.mpg; *.mpeg; *.avi; *.wmv; *.dat; *.vob; *.mov; *.asf|Any File|*.*";

// The preview's stop request (WM_USER + 9912).
constexpr UINT kStopPreviewMessage = WM_USER + 9912;

std::string Utf8(const std::u16string& text)
{
    return ToUtf8(text);
}

// Shows the platform's file dialog with multiple selection; the chosen files in the order given, none when
// cancelled.
std::vector<std::u16string> ChooseFiles(const char16_t* filter)
{
    TOpenDialog dialog(nullptr);
    dialog.Filter = filter;
    dialog.Options.Include(ofAllowMultiSelect);
    dialog.Options.Include(ofFileMustExist);
    std::vector<std::u16string> files;
    if (!dialog.Execute())
        return files;
    for (int i = 0; i < dialog.Files()->Count(); ++i)
        files.push_back(dialog.Files()->Strings(i));
    return files;
}

// Files on removable, network or optical drives may be gone by the time the project is made: refused as a
// whole, naming the folder.
bool RefuseRemovable(const std::vector<std::u16string>& files)
{
    // The first file decides for the whole list. An empty list is not refused, so callers test for
    // that themselves.
    if (files.empty() || !IsRemovableDrive(files.front()))
        return false;
    WriteLog(2, "Import refused: " + Utf8(ExtractFileDir(files.front())) + " is on a removable, network or CD drive");
    const String text =
        LanguageCaption(kTextImportFromRemovableDrive, u"Files on removable, network or CD drives cannot be added.");
    ShowGenerateMsgbox(text + u"\n" + ExtractFileDir(files.front()), kMsgboxOk);
    return true;
}

void TellImportFailed(const std::u16string& path)
{
    // The format has to contain exactly one %s, which the path fills.
    const WCHAR* format = GetHintFormatW(kTextImportFailed, u"The file \"%s\" cannot be added.");
    ShowGenerateMsgbox(FormatW(format, path.c_str()), kMsgboxOk);
}

// The progress window of one batch loop: freed when the loop ends, also when an import raises.
class ProgressWindow {
public:
    explicit ProgressWindow(TComponent* owner) : m_window(New<TfrmProcessor>(owner)) { m_window->Show(); }
    ~ProgressWindow() { m_window->Free(); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    // Callers pass the number of the file being worked on, so the first of four shows 25 and the
    // last 100. A count of 0 would divide by zero; the batch loops return on an empty list before
    // they create the window.
    void setPercent(size_t done, size_t count) { m_window->pbProcessor->SetPercent(WORD(done * 100 / count)); }
    void hide() { m_window->Hide(); }
    void show() { m_window->Show(); }

private:
    TfrmProcessor* m_window;
};

// Handed to the probe by ProbedFile, so that the probe's own messages reach the application's log.
void ProbityLog(const char* text)
{
    LogMessage(text);
}

// One opened file of the media probe: FreeMedia runs once on every path after SetMediaFile.
class ProbedFile {
public:
    // The probe's functions take no handle and work on the file set last, so two of these objects
    // must not be alive at once. The log procedure is set first in order to catch messages from
    // the opening itself; a result of 0 means success.
    explicit ProbedFile(const std::u16string& path)
    {
        SetProbityLogProc(ProbityLog);
        m_opened = SetMediaFile(path.c_str()) == 0;
    }
    ~ProbedFile() { FreeMedia(); }
    ProbedFile(const ProbedFile&) = delete;
    ProbedFile& operator=(const ProbedFile&) = delete;
    bool opened() const { return m_opened; }

private:
    bool m_opened = false;
};

// Whether a picture of that size can be imported; a refusal is logged naming the file.
bool PictureSizeUsable(const std::u16string& path, UINT width, UINT height)
{
    if (width < 1 || height < 1) {
        WriteLog(1, "Weight or height is under Zero");
        WriteLog(1, "Skipped a frame of " + Utf8(path) + ": it has no pixels");
        return false;
    }
    // Both sides are widened to 64 bits before they are multiplied: 70000 x 70000 is
    // 4,900,000,000, more than a 32-bit UINT can hold, and a wrapped product could pass the limit.
    if (width > UINT(kMaxPictureSide) || height > UINT(kMaxPictureSide) ||
        int64_t(width) * int64_t(height) > kMaxPicturePixels) {
        WriteLog(3, "Skipped a frame of " + Utf8(path) + " of " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels: larger than " + std::to_string(kMaxPictureSide) +
                        " pixels on a side or " + std::to_string(kMaxPicturePixels) + " pixels in all");
        return false;
    }
    return true;
}

bool IsTiff(const std::u16string& path)
{
    // Lowered first, so that ".TIF" and ".tif" are treated alike.
    const std::u16string extension = LowerCase(ExtractFileExt(path));
    return extension == u".tif" || extension == u".tiff";
}

bool IsGif(const std::u16string& path)
{
    return LowerCase(ExtractFileExt(path)) == u".gif";
}

} // namespace

// ---- The commands ----

void TfrmMain::btnAddClipsClick(TObject*)
{
    // Posted, not sent: the request waits in the queue until messages are next handled, and this
    // method goes on at once.
    if (FPlayState != 2)
        PostMessageW(Handle(), kStopPreviewMessage, 0, 0);
    const std::vector<std::u16string> files = ChooseFiles(kMediaFilter);
    if (!files.empty()) {
        if (RefuseRemovable(files))
            return;
        AddMediaFiles(files);
        ChangeMarker = 0;
        ShowPlayBarAgain();
        // Has to follow the import, because it selects by the album's new item count.
        SelectLastImported();
        if (FViewMode == 0)
            pnlPreviewWnd->Invalidate();
    }
    // Also reached after a cancelled dialog, where it merely refreshes the controls. A refused
    // selection returns earlier and posts nothing.
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}

void TfrmMain::miAddMediaClick(TObject* Sender)
{
    btnAddClipsClick(Sender);
}

void TfrmMain::miInsertMediaClick(TObject*)
{
    const std::vector<std::u16string> files = ChooseFiles(kMediaFilter);
    if (!files.empty()) {
        if (RefuseRemovable(files))
            return;
        // The files go in at the selected clip. A selection of -1 makes the import append, since
        // that index stands for the end of the album throughout the import methods.
        InsertMediaFiles(FSelectedClip, files);
        SelectLastImported();
    }
    ChangeMarker = 0;
}

void TfrmMain::BtnAddBgMusicClick(TObject*)
{
    if (FPlayState != 2)
        PostMessageW(Handle(), kStopPreviewMessage, 0, 0);
    const std::vector<std::u16string> files = ChooseFiles(kMusicFilter);
    if (files.empty() || RefuseRemovable(files))
        return;
    AddMusicFiles(files);
    ChangeMarker = 0;
}

void TfrmMain::miInsertMusicClick(TObject*)
{
    const std::vector<std::u16string> files = ChooseFiles(kMusicFilter);
    if (files.empty() || RefuseRemovable(files))
        return;
    InsertMusicFiles(FSelectedMusic, files);
    TSlide* album = ImportAlbum();
    // The track is missing when no file could be imported into an album without music, hence the
    // test. Track 0 is the one ImportMusic fills; it is packed first, so the times shown are those
    // after packing.
    if (album && album->Mpeg()->TrackCount() > 0) {
        PackMusic(album->Mpeg()->Tracks(0));
        ShowMusicTimes();
    }
    ChangeMarker = 0;
}

void TfrmMain::SelectLastImported()
{
    const TSlide* album = ImportAlbum();
    if (!album)
        return;
    if (FSelectedClip < 0 && album->MediaCount() > 0)
        FSelectedClip = 0;
    // An album without items gives -1 here, which the rest of the form reads as nothing selected.
    FSelectedClip = album->MediaCount() - 1;
    // The selection is also passed on to the view in use: the list in mode 1, the storyboard
    // otherwise.
    if (FViewMode == 1) {
        if (lvIconList->Items()->Count() > 0)
            lvIconList->SetSelected(lvIconList->Items()->Item(lvIconList->Items()->Count() - 1));
    } else {
        SelectStoryboardClip(FSelectedClip);
    }
}

void TfrmMain::DropMediaFiles(const std::vector<std::u16string>& Files, int Index)
{
    const TSlide* album = AlbumAt(FCurrentAlbum);
    if (Files.empty() || !album)
        return;
    WriteLog(1, "Dropped " + std::to_string(Files.size()) + " files at " + std::to_string(Index));
    if (RefuseRemovable(Files))
        return;
    if (FPlayState != 2)
        PostMessageW(Handle(), WM_USER + 9912, 0, 0);
    // An index that hits no item means the files were dropped beside the clips, so they are
    // appended. Otherwise they go in at that item, and the last argument keeps them in the order
    // dropped.
    if (Index < 0 || Index >= album->MediaCount())
        RunMediaBatch(-1, Files, true);
    else
        RunMediaBatch(Index, Files, true, true);
    ChangeMarker = 0;
    SelectLastImported();
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}

// ---- The batch loops ----

void TfrmMain::RunMediaBatch(int Index, const std::vector<std::u16string>& Files, bool Appending, bool KeepOrder)
{
    if (Files.empty())
        return;
    const TSlide* before = ImportAlbum();
    // Remembered so the loop can work out how many items it has added. That number can differ from
    // the number of files done, since one picture file can add several frames and a failed file
    // adds none.
    const int countBefore = before ? before->MediaCount() : 0;
    {
        // Lives in a block of its own, so the progress window is gone before the album thumbnail
        // is made.
        ProgressWindow progress(this);
        for (size_t i = 0; i < Files.size(); ++i) {
            if (Appending)
                Application->ProcessMessages();
            // Fetched again on every pass, because messages handled just above may have changed
            // the current album.
            const TSlide* album = ImportAlbum();
            // This stops the batch between files. ImportPicture repeats the test for each frame,
            // since a single file could otherwise run past the limit.
            if (album && album->MediaCount() >= kMaxAlbumItems) {
                progress.hide();
                if (Appending)
                    ShowGenerateMsgbox(u"Cannot add more than 1024 clips!", kMsgboxOk);
                break;
            }
            progress.setPercent(i + 1, Files.size());
            // Moves the insert position on by the number of items added so far. Two pictures
            // dropped at 2 into an album of 5: the first goes to 2, the second to 2 + 6 - 5 = 3.
            // With a fixed index the second would land in front of the first.
            const int at = KeepOrder && Index != -1 && album ? Index + album->MediaCount() - countBefore : Index;
            // A failed file does not end the batch. The progress window makes way for the message
            // and comes back only if there are more files to do.
            if (!ImportMediaFile(Files[i], at)) {
                progress.hide();
                TellImportFailed(Files[i]);
                if (i + 1 < Files.size())
                    progress.show();
            }
        }
    }
    const TSlide* album = ImportAlbum();
    if (album && size_t(album->MediaCount()) == Files.size())
        MakeAlbumThumbnail(-1);
}

void TfrmMain::AddMediaFiles(const std::vector<std::u16string>& Files)
{
    // -1 stands for the end of the album, here and in every method the index is handed on to.
    RunMediaBatch(-1, Files, true);
}

void TfrmMain::InsertMediaFiles(int Index, const std::vector<std::u16string>& Files)
{
    RunMediaBatch(Index, Files, false);
}

void TfrmMain::RunMusicBatch(int Index, const std::vector<std::u16string>& Files)
{
    if (Files.empty())
        return;
    ProgressWindow progress(this);
    for (size_t i = 0; i < Files.size(); ++i) {
        progress.setPercent(i + 1, Files.size());
        // As with media, a failed file is reported and the loop goes on with the next one.
        if (!ImportMusic(Files[i], Index)) {
            progress.hide();
            TellImportFailed(Files[i]);
            if (i + 1 < Files.size())
                progress.show();
        }
    }
}

void TfrmMain::AddMusicFiles(const std::vector<std::u16string>& Files)
{
    RunMusicBatch(-1, Files);
}

void TfrmMain::InsertMusicFiles(int Index, const std::vector<std::u16string>& Files)
{
    RunMusicBatch(Index, Files);
}

// ---- One file ----

TSlide* TfrmMain::ImportAlbum() const
{
    return AlbumAt(FCurrentAlbum);
}

bool TfrmMain::ImportMediaFile(const std::u16string& Path, int Index)
{
    bool picture = false;
    try {
        // The frame count is passed as a function, so the file is read for it only if
        // IsPictureFile asks. An exception from it leaves `picture` false, and the file goes to
        // ImportClip.
        picture = IsPictureFile(Path, [&Path] { return GetImageFrameCount(Path); });
    } catch (const std::exception& error) {
        // A ".gif" that cannot be read as a picture is left to the probe, as a clip.
        WriteLog(2, "Cannot count the frames of " + Utf8(Path) + ": " + error.what());
    }
    return picture ? ImportPicture(Path, Index) : ImportClip(Path, Index);
}

// Turns each usable frame of the file into an album item of its own. The result is true as soon as
// one frame was added, even if others were skipped or a later one raised.
bool TfrmMain::ImportPicture(const std::u16string& Path, int Index)
{
    TSlide* album = ImportAlbum();
    if (!album)
        return false;
    // Tested before any frame is added, so a file that is cut short leaves the album unchanged.
    if (JpegCutShort(Path)) {
        WriteLog(3, "The picture " + Utf8(Path) + " is cut short: it has no end marker");
        return false;
    }
    int added = 0;
    try {
        const UINT frames = GetImageFrameCount(Path);
        for (UINT i = 0; i < frames; ++i) {
            UINT width = 0;
            UINT height = 0;
            GetImageFrameSize(width, height, Path, i);
            // Only this frame is passed over; the frames after it are still tried.
            if (!PictureSizeUsable(Path, width, height))
                continue;
            if (album->MediaCount() >= kMaxAlbumItems)
                break;
            AddPictureFrame(Path, Index, i, int(width), int(height));
            ++added;
        }
    } catch (const std::exception& error) {
        // Frames added before the exception stay in the album, and `added` still counts them, so
        // such a file is not reported as failed.
        WriteLog(3, "Cannot read the picture " + Utf8(Path) + ": " + error.what());
    }
    // A file of which no frame could be added is reported as not added, so the user hears of it.
    return added > 0;
}

// Adds one frame as a picture item. The caller must have made sure that there is an album and that
// the size is usable, as neither is tested again here.
void TfrmMain::AddPictureFrame(const std::u16string& Path, int Index, UINT Frame, int Width, int Height)
{
    std::u16string pageFile;
    std::u16string caption = ExtractFileName(Path);
    if (IsTiff(Path)) {
        // The page is written before the item exists: a page that cannot be written adds nothing.
        pageFile = GetGuidFileName(u".jpg");
        SaveImageFrame(Path, ProjectTempPath + pageFile, Frame, false);
        const std::u16string name = ChangeFileExt(ExtractFileName(Path), u"");
        // Frames count from 0 and captions from 1: the frame 1 of "scan.tif" becomes
        // "scan(2).tif".
        caption = FormatW(u"%s(%d)%s", name.c_str(), int(Frame) + 1, ExtractFileExt(Path).c_str());
    }
    TSlide* album = ImportAlbum();
    TMedia* item = Index != -1 ? album->InsertMedia(Index, kMediaPicture) : album->AddMedia(kMediaPicture);
    // A picture has no length of its own and starts with this one, which ImportClip uses as the
    // minimum for clips.
    item->SetLength(3 * kImportSecond);
    item->SetWidth(Width);
    item->SetHeight(Height);
    item->SetCaption(caption);
    // Stays empty except for TIFF pages. MakeAlbumThumbnail then falls back to the original file
    // recorded below.
    item->SetFile(pageFile);
    SetFileTimes(item, Path);
    FillImportTransition(item, true);
    TPictureParameter* parameter = item->PictureParameter();
    // The original path together with the frame index set below identifies the source of this
    // item, even when a page file stands in for it.
    parameter->SetOldFile(Path);
    *parameter->Cut() = RectRec{0, 0, 1.0, 1.0};
    parameter->SetWidth(Width);
    parameter->SetHeight(Height);
    parameter->SetIndexFrame(int(Frame));
    parameter->SetRotation(0);
    // A TIFF page is shown from the file written for it, so that each item shows its own page;
    // other pictures are shown from the original.
    const std::u16string shown = pageFile.empty() ? Path : ProjectTempPath + pageFile;
    ShowImportedItem(Index, shown, caption, item, false);
}

void TfrmMain::SetFileTimes(TMedia* Item, const std::u16string& Path)
{
    // Both times start zeroed, so a call that fills in nothing leaves a zero time and not
    // undefined data. The first one comes from the file's creation time, not from data inside the
    // picture.
    SYSTEMTIME created{};
    GetFileCreateTime(Path, created);
    Item->SetExifTime(created);
    SYSTEMTIME written{};
    GetFileWriteTime(Path, written);
    Item->SetModifyTime(written);
}

// Gives a new item a random transition. Tile and rotation vary for pictures only; clips get the
// fixed values 1 and 0. The transition time of 2 * kImportSecond stays below the 3 * kImportSecond
// that each imported item has at least.
void TfrmMain::FillImportTransition(TMedia* Item, bool Picture)
{
    TTransition* transition = Item->Transition();
    transition->SetID(RandomTransition());
    transition->SetTile(Picture ? RandomTile() : 1);
    transition->SetRotation(Picture ? RandomRotation() : 0);
    transition->SetTime(2 * kImportSecond);
}

// Collects everything from the probe and writes the thumbnail before it touches the album, so a
// clip that fails on the way adds no item. All returns after AddMedia or InsertMedia report
// success.
bool TfrmMain::ImportClip(const std::u16string& Path, int Index)
{
    TSlide* album = ImportAlbum();
    if (!album)
        return false;
    const std::string path = Utf8(Path);
    int64_t length = 0;
    int64_t audioLength = 0;
    int first = 0;
    int width = 0;
    int height = 0;
    int sourceFlag = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    {
        // The block closes this probe before MakeClipThumbnail opens the same file again; the
        // probe works on one file at a time.
        const ProbedFile probe(Path);
        if (!probe.opened()) {
            WriteLog(3, "Set Media file " + path + " : Failed");
            return false;
        }
        WriteLog(1, "Set Media File " + path + " : OK");
        if (GetVideoLength(&length) != 0) {
            WriteLog(3, "Get Video Length " + path + " : Failed");
            return false;
        }
        WriteLog(1, "Get Video Length " + path + " : OK");
        if (GetAudioLength(&audioLength) != 0) {
            // A clip without readable sound is still imported. The zero set here later leaves its
            // audio settings untouched.
            audioLength = 0;
            WriteLog(3, "Get Audio Length " + path + " : Failed");
        }
        if (GetVideoInfo(&first, &width, &height, &sourceFlag, &sourceWidth, &sourceHeight) != 0) {
            WriteLog(3, "Get Video Information " + path + " : Failed");
            return false;
        }
        WriteLog(1, "Get Video Information " + path + " : OK");
    }
    std::u16string thumbnail;
    // A clip without a thumbnail is refused, which includes the case of a project without a
    // temporary folder. A source flag other than 0 asks for a PNG.
    if (!MakeClipThumbnail(thumbnail, Path, sourceFlag != 0))
        return false;
    if (width < 1 || height < 1) {
        WriteLog(1, "Weight or Height is under Zero");
        return false;
    }
    // Raises short clips to the minimum: counted in kImportSecond, a clip of 1 gets 3 and a clip
    // of 10 keeps 10.
    const int64_t itemLength = std::max(length, 3 * kImportSecond);
    TMedia* item = Index != -1 ? album->InsertMedia(Index, kMediaVideo) : album->AddMedia(kMediaVideo);
    item->SetLength(itemLength);
    item->SetWidth(width);
    item->SetHeight(height);
    // A GIF gets this far when it was not accepted as a picture, for example because its frames
    // could not be counted.
    if (IsGif(Path))
        item->Stretch()->m_Mode = 1;
    item->SetMotion(0);
    item->SetCaption(ExtractFileName(Path));
    // Only the name is stored, without the folder; ThumbnailShowsOtherSource compares these bare
    // names.
    item->SetFile(ExtractFileName(thumbnail));
    SetFileTimes(item, Path);
    FillImportTransition(item, false);
    TVideoParameter* parameter = item->VideoParameter();
    // The full path of the source, by which a later import of the same clip is recognised as the
    // owner of its thumbnail.
    parameter->SetFile(Path);
    parameter->SetLength(itemLength);
    parameter->SetMediaStart(0);
    parameter->SetMediaStop(itemLength);
    parameter->SetSourceFlag(sourceFlag);
    parameter->SetSourceWidth(sourceWidth);
    parameter->SetSourceHeight(sourceHeight);
    if (audioLength != 0) {
        parameter->SetHasAudio(true);
        parameter->VideoAudio()->SetLength(audioLength);
    }
    ShowImportedItem(Index, thumbnail, ExtractFileName(Path), item, true);
    return true;
}

bool TfrmMain::MakeClipThumbnail(std::u16string& Thumbnail, const std::u16string& Path, bool Png)
{
    // Cleared first, so that every failure below hands back an empty name.
    Thumbnail.clear();
    const ProbedFile probe(Path);
    if (!probe.opened()) {
        WriteLog(3, "Get thumbnail: set media file failure.");
        return false;
    }
    WriteLog(1, "Get thumbnail: set media file successfully.");
    // Without a project there is no temporary folder, and a thumbnail is written nowhere else.
    if (ProjectTempPath.empty())
        return false;
    // The callback rejects a name already used for a different source. An item that shows this
    // same clip is no conflict, so importing a clip twice may reuse its thumbnail.
    const std::u16string name = ClipThumbnailName(Path, Png, [this, &Path](const std::u16string& candidate) {
        return ThumbnailShowsOtherSource(candidate, Path);
    });
    const std::u16string target = ProjectTempPath + name;
    if (SaveVideoToFile(target.c_str()) != 0)
        return false;
    // Set only after the file has been written, so a non-empty result names a finished thumbnail.
    Thumbnail = target;
    return true;
}

bool TfrmMain::ThumbnailShowsOtherSource(const std::u16string& Name, const std::u16string& Source) const
{
    if (!CurrentDisk)
        return false;
    // Looks through all albums, not just the current one, because they share the project's
    // temporary folder and a new file would replace the picture of an item elsewhere.
    for (int a = 0; a < CurrentDisk->SlideCount(); ++a) {
        const TSlide* album = CurrentDisk->Slides(a);
        for (int i = 0; i < album->MediaCount(); ++i) {
            const TMedia* item = album->Medias(i);
            if (item->File() != Name)
                continue;
            // An item with this name is harmless only if it is a clip from the same source. A
            // picture, or a clip from another path, makes the name taken.
            const bool sameClip =
                item->MediaType() == kMediaVideo && item->VideoParameter() && item->VideoParameter()->File() == Source;
            if (!sameClip)
                return true;
        }
    }
    return false;
}

bool TfrmMain::ProbeAudioLength(const std::u16string& Path, int64_t& Length)
{
    Length = 0;
    const ProbedFile probe(Path);
    if (!probe.opened())
        return false;
    // A length of 0 counts as failure too. The music dialog also offers video files, and one
    // without sound is turned away here.
    return GetAudioLength(&Length) == 0 && Length != 0;
}

bool TfrmMain::ImportMusic(const std::u16string& Path, int Index)
{
    int64_t length = 0;
    // Probed before the album is touched, so a refused file creates neither a track nor a music
    // entry.
    if (!ProbeAudioLength(Path, length)) {
        ShowGenerateMsgbox(
            LanguageCaption(kTextMusicWithoutLength, u"This file has no sound, or its length cannot be read."),
            kMsgboxOk);
        return false;
    }
    TSlide* album = ImportAlbum();
    if (!album)
        return false;
    // All background music goes into track 0, which is created along with the first piece.
    TTrack* track = album->Mpeg()->TrackCount() > 0 ? album->Mpeg()->Tracks(0) : album->Mpeg()->AddTrack();
    TMusic* music = Index != -1 ? track->InsertMusic(Index) : track->AddMusic();
    music->SetFile(Path);
    music->SetLength(length);
    music->SetMediaStart(0);
    int64_t start = 0;
    if (Index != -1) {
        const int at = Index >= 0 && Index < track->MusicCount() ? Index : 0;
        start = track->Musics(at)->TimeStart();
    } else if (track->MusicCount() >= 2) {
        // The count already includes the new piece, so its predecessor is at count - 2. A third
        // piece makes the count 3 and starts where the piece at index 1 stops; a first piece
        // starts at 0.
        start = track->Musics(track->MusicCount() - 2)->TimeStop();
    }
    music->SetTimeStart(start);
    music->SetTimeStop(start + length);
    music->SetVolume(100);
    // Fade positions count from the start of the piece, not of the track. With a length of 100 and
    // a fade of 5, the volume rises from 10 to 100 over 0 to 5 and falls back over 95 to 100.
    const int64_t fade = MusicFadeLength(length);
    TVolEffect* fadeIn = music->AddVolEffect();
    fadeIn->SetStartVol(10);
    fadeIn->SetStopVol(100);
    fadeIn->SetStart(0);
    fadeIn->SetStop(fade);
    TVolEffect* fadeOut = music->AddVolEffect();
    fadeOut->SetStartVol(100);
    fadeOut->SetStopVol(10);
    // Without a fade this effect shrinks to 0 to 0, just like the fade-in, instead of sitting at
    // the end of the piece.
    fadeOut->SetStart(fade == 0 ? 0 : length - fade);
    fadeOut->SetStop(fade == 0 ? 0 : length);
    ShowImportedMusic(Index, Path, length);
    return true;
}

// ---- The album thumbnail ----

void TfrmMain::MakeAlbumThumbnail(int ItemIndex)
{
    TSlide* album = ImportAlbum();
    if (!album || album->MediaCount() == 0 || ProjectTempPath.empty())
        return;
    // -1 asks for the album's first item; the album is known not to be empty at this point.
    const TMedia* item = album->Medias(ItemIndex == -1 ? 0 : ItemIndex);
    if (!item)
        return;
    std::u16string source;
    const std::u16string working = item->TempFilePath();
    const bool workingThere = !item->File().empty() && FileExists(working);
    // A picture prefers its working file and falls back to the original when there is none. A clip
    // has only the thumbnail written at import, so its working path is taken without a test, and a
    // missing file shows up as an exception when it is loaded below.
    if (item->MediaType() == kMediaPicture)
        source = workingThere ? working : item->PictureParameter()->OldFile();
    else if (item->MediaType() == kMediaVideo)
        source = working;
    else if (workingThere)
        source = working;
    if (source.empty())
        return;
    CurrentDisk->Setting()->SetFileCounter(CurrentDisk->Setting()->FileCounter() + 1);
    const std::u16string name = GetGuidFileName(u".jpg");
    const std::u16string target = ProjectTempPath + name;
    try {
        // Multi-frame files are written by frame: the first frame of a GIF, the item's own page of
        // a TIFF. If that succeeds the target exists and the scaling below is skipped.
        if (IsGif(source))
            SaveImageFrame(source, target, 0, true);
        else if (IsTiff(source))
            SaveImageFrame(source, target, UINT(item->PictureParameter() ? item->PictureParameter()->IndexFrame() : 0),
                           false);
    } catch (const std::exception& error) {
        // Not final: as long as no target file exists, the step below tries the source again
        // through GDI+.
        WriteLog(2, "Cannot save the first frame of " + Utf8(source) + ": " + error.what());
    }
    // Reached by all other formats, and by a GIF or TIFF whose frame could not be saved.
    if (!FileExists(target)) {
        try {
            const std::unique_ptr<GDIPOBJ::TGPImage> image = GDIPOBJ::TGPImage::FromFile(source);
            int width = 0;
            int height = 0;
            AlbumThumbnailSize(int(image->GetWidth()), int(image->GetHeight()), width, height);
            const std::unique_ptr<GDIPOBJ::TGPImage> thumbnail = image->GetThumbnailImage(UINT(width), UINT(height));
            // A null result is turned into an exception, so that one handler logs it along with
            // load and save errors.
            if (!thumbnail)
                throw Exception(u"no thumbnail of " + ToUtf16(std::to_string(width)) + u" x " +
                                ToUtf16(std::to_string(height)));
            thumbnail->Save(target, GetEncoderByFormat(Gdiplus::ImageFormatJPEG));
        } catch (const std::exception& error) {
            WriteLog(3, "Cannot make the album thumbnail from " + Utf8(source) + ": " + error.what());
            return;
        }
    }
    // The failure path above returns before this, so the album then keeps the thumbnail it had.
    // Only the name is stored, as with items.
    album->SetThumbnail(name);
}
