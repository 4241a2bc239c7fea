// The project's life: a new project in the working folder (with the question to resume an aborted one), its
// output defaults, opening, saving, saving under a name, the automatic save and the File commands.
//
// A save that fails is reported with the file's name and leaves the project marked changed; a Save As writes
// and checks the new project file before the working folder goes, so a failure loses nothing.
#include <gui/app/main/MainForm.h>

#include <engine/Pictrelle.h>
#include <gui/app/base/IniFile.h>
#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/SaveDlg.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kMaxAlbums = 32;
constexpr int kGroundSolidColour = 11;
constexpr char16_t kProjectExtension[] = u".pss";
constexpr char16_t kWorkingProjectName[] = u"Project";
// Inside a project folder: its temporary folder (the engine's spelling) and its output folder.
constexpr char16_t kTempFolderName[] = u"Temp/";
constexpr char16_t kOutputFolderName[] = u"OutPut/";
// The save question of a project that was never saved under a name.
constexpr char16_t kSaveQuestion[] = u"Do you want to save the project?";
// Project files first; the projects the demo maker and the output driver use are the same project in XML.
constexpr char16_t kOpenFilter[] = u"Tovari file (*.pss)|*.pss|Tovari project in XML (*.xml)|*.xml";

constexpr UINT FourCC(const char (&letters)[5])
{
    return UINT(uint8_t(letters[0])) | UINT(uint8_t(letters[1])) << 8 | UINT(uint8_t(letters[2])) << 16 |
           UINT(uint8_t(letters[3])) << 24;
}

String FolderName(const String& folder)
{
    return ExtractFileName(ExcludeTrailingPathDelimiter(folder));
}

// The program's temporary folder, which holds the working folder.
String TempRoot()
{
    return IncludeTrailingPathDelimiter(WritableProgramFolder()) + u"Temp";
}

// Whether `path` is `folder` or lies inside it, after resolving links and dots.
bool IsSameOrInside(const String& path, const String& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path resolvedPath = fs::weakly_canonical(ToUtf8(ExcludeTrailingPathDelimiter(path)), error);
    const fs::path resolvedFolder = fs::weakly_canonical(ToUtf8(ExcludeTrailingPathDelimiter(folder)), error);
    const fs::path relative = resolvedPath.lexically_relative(resolvedFolder);
    return !relative.empty() && *relative.begin() != "..";
}

// A path relative to the folder the program was started from, taken from there once: the project's file and the
// folder it names stay the same whatever the program's folder is later.
std::string FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// `error`: the Windows code of the step that failed, said after the file's name; 0 when none is known.
void ReportSaveFailure(const String& file, DWORD error)
{
    ShowGenerateMsgbox(u"The project could not be saved to \"" + file + u"\"." +
                           (error != ERROR_SUCCESS ? u" " + SysErrorMessage(error) : String()),
                       kMsgboxOk);
}

// Restores the cursor that was showing when it was made.
class HourGlass {
public:
    HourGlass() : m_previous(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~HourGlass() { Screen->SetCursor(m_previous); }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

private:
    TCursor m_previous;
};

} // namespace

void TfrmMain::NewProject()
{
    if (!DirectoryExists(TempRoot()))
        CreateFolder(TempRoot());
    const String working = TempRoot() + u"/" + kWorkingProjectName;
    const bool savedBefore = FileExists(ToUtf16(WorkingProjectFile(ToUtf8(working))));
    if (savedBefore && m_projectMade) {
        // This run's own automatic save: only a run that did not close leaves a project to resume.
        DeleteFolder(working);
        CreateFolder(working);
    } else if (savedBefore) {
        WriteLog(1, "Find abort project.");
        if (ShowGenerateMsgbox(GetHintStringW(kTextRestoreAbortedProject), kMsgboxYesNo) == IDYES) {
            FResumeProject = 1;
        } else {
            DeleteFolder(working);
            CreateFolder(working);
            FResumeProject = 0;
            WriteLog(1, "Delete abort project");
        }
    } else {
        CreateFolder(working);
    }
    FProjectFolder = ToUtf8(working);
    FTempFolder = working + u"/" + kTempFolderName;
    ProjectFileName.clear();
    CreateFolder(FTempFolder);
    // The engine lets go of the previous project at SetDisk; only then may it be freed.
    std::unique_ptr<TDisk> previous = std::move(CurrentDisk);
    CurrentDisk = TDisk::CreateIn(working);
    SetDisk(CurrentDisk->Rec());
    previous.reset();
    m_projectMade = true;
    DefaultOutputSettings();
}

void TfrmMain::DefaultOutputSettings()
{
    TSetting* setting = CurrentDisk->Setting();
    setting->SetNoMenu(-1);
    setting->SetNoLoop(-1);
    setting->SetRandTranstion(-1);
    setting->SetRandMotion(0);
    const TMovieVideo video = setting->MovieVideo();
    const TMovieAudio audio = setting->MovieAudio();
    video.Quality = 2;
    video.IsCBR = -1;
    audio.IsCBR = -1;
    video.FrameRateA = 30;
    video.FrameRateB = 1;
    video.Width = 320;
    video.Height = 240;
    setting->SetDefaultAudioSamples(44100);
    video.FourCC = FourCC("XVID");
    audio.FourCC = FourCC("AAC ");
    // These two check the settings with the engine as they are set, so they come once the movie has its size.
    setting->SetOutFormat(5);
    setting->SetDefaultAspect(2);
    setting->SetCreateImage(-1);
    const String output = GetMyDocumentsPath() + u"iPodOutput";
    // A new user's desktop may not have made the documents folder yet: the output folder comes with its parents.
    std::error_code error;
    std::filesystem::create_directories(ToUtf8(output), error);
    if (!DirectoryExists(output))
        WriteLog(3, "Err to create dir->" + ToUtf8(output));
    setting->SetOutPath(output);
}

bool TfrmMain::OpenProject(const std::string& Path, bool DeleteWorking)
{
    const std::string full_path = FullPath(Path);
    const String path = ToUtf16(full_path);
    WriteLog(1, "Open Project -->" + Path);
    std::unique_ptr<TDisk> previous;
    if (!OpenDisk(full_path, previous)) {
        WriteLog(3, "Failed to load old project.");
        // A project beyond the fixed lists is refused rather than opened cut, and would be saved back cut.
        const std::string refusal = GetProjectReadRefusal();
        ShowGenerateMsgbox(u"The project \"" + path + u"\" could not be opened." +
                               (refusal.empty() ? String() : u" " + ToUtf16(refusal) + u"."),
                           kMsgboxOk);
        return false;
    }
    // The title names a file only once it is the open project: a failed open leaves the title as it was.
    ShowTitle(path);
    // A project without an album becomes the open project in full and gets its first album, as New gives one:
    // leaving the previous project's file name behind would let the next Save write over that project.
    ProjectFileName = full_path;
    FTempFolder = ExtractFilePath(path) + kTempFolderName;
    if (previous) {
        ClearViews();
        previous.reset();
    }
    FCurrentAlbum = 0;
    if (CurrentDisk->SlideCount() == 0)
        btnNewSlideshowClick(nullptr);
    if (FViewMode == 0)
        RebuildStoryboard(FCurrentAlbum);
    else
        FillThumbnailView(FCurrentAlbum);
    // The automatic save itself, or a file inside the working folder, is the project now open: its folder stays.
    if (DeleteWorking && !FProjectFolder.empty() && DirectoryExists(ToUtf16(FProjectFolder)) &&
        !IsSameOrInside(path, ToUtf16(FProjectFolder))) {
        WriteLog(1, " Delete Temp Project-->" + FProjectFolder);
        DeleteFolder(ToUtf16(FProjectFolder));
        FProjectFolder.clear();
    }
    ChangeMarker = -1;
    // The buttons, the empty album's picture and the total length follow the opened album.
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    return true;
}

bool TfrmMain::WriteProjectFile(const std::string& file)
{
    if (SaveDiskToXmlFile(CurrentDisk->Rec(), ToUtf16(file).c_str()))
        return true;
    ReportSaveFailure(ToUtf16(file), GetLastError());
    return false;
}

bool TfrmMain::SaveProjectTo(const std::string& Folder)
{
    const String folder = ExcludeTrailingPathDelimiter(ToUtf16(FullPath(Folder)));
    const String name = FolderName(folder);
    TSetting* setting = CurrentDisk->Setting();
    setting->SetName(name);
    const String output = folder + u"/" + kOutputFolderName;
    CreateFolder(folder);
    CreateFolder(output);
    if (setting->OutFormat() < 3)
        setting->SetImageFile(output + name);
    const String file = folder + u"/" + name + kProjectExtension;
    // The file names its own folder, so that opening it again finds the project where it was saved.
    const String previousProjectPath = setting->ProjectPath();
    setting->SetProjectPath(folder + u"/");
    if (!SaveDiskToXmlFile(CurrentDisk->Rec(), file.c_str())) {
        const DWORD error = GetLastError();
        setting->SetProjectPath(previousProjectPath);
        WriteLog(3, "failed to save XML file to disk!");
        ReportSaveFailure(file, error);
        return false;
    }
    ProjectFileName = ToUtf8(file);
    SetProjectTempPath(folder + u"/" + kTempFolderName);
    FTempFolder = folder + u"/" + kTempFolderName;
    ChangeMarker = -1;
    return true;
}

std::string TfrmMain::FindProjectFile(const std::string& Folder)
{
    const String pattern = IncludeTrailingPathDelimiter(ToUtf16(Folder)) + u"*" + kProjectExtension;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    std::string found;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            found = ToUtf8(entry.cFileName);
            break;
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

bool TfrmMain::IsValidProjectName(const String& name)
{
    const String trimmed = Trim(name);
    return IsValidName(name) && name.find(u'/') == String::npos && !trimmed.empty() && trimmed != u"." &&
           trimmed != u"..";
}

int TfrmMain::SaveAsCopy(const std::string& Source, const std::string& Target)
{
    const String source = ExcludeTrailingPathDelimiter(ToUtf16(Source));
    const String target = ExcludeTrailingPathDelimiter(ToUtf16(FullPath(Target)));
    const String name = FolderName(target);
    if (!IsValidName(target) || !IsValidProjectName(name)) {
        ShowGenerateMsgbox(GetHintStringW(kTextNameWithForbiddenCharacters), kMsgboxOk);
        return 0;
    }
    // Copying a folder into itself would nest the project in its own copy, and removing the working folder
    // afterwards would remove the project just saved.
    if (IsSameOrInside(target, source)) {
        if (IsSameOrInside(source, target))
            WriteLog(2, "SaveAs-->SourcePrj = DesPrj");
        ShowGenerateMsgbox(u"A project cannot be saved into its own folder \"" + source + u"\". Choose another folder.",
                           kMsgboxOk);
        return 0;
    }
    TSetting* setting = CurrentDisk->Setting();
    const String previousName = setting->Name();
    TSlide* firstAlbum = CurrentDisk->SlideCount() > 0 ? CurrentDisk->Slides(0) : nullptr;
    const String previousAlbumName = firstAlbum ? firstAlbum->Name() : String();
    const String previousTempPath = ProjectTempPath;
    const String previousProjectPath = setting->ProjectPath();
    setting->SetName(name);
    CreateFolder(target);
    if (!DirectoryExists(target))
        WriteLog(3, "Err to create dir->" + ToUtf8(target));
    const bool copied = CopyFolder(source, target);
    // A source without an output folder (a project made elsewhere) still gives the copy one.
    CreateFolder(target + u"/" + kOutputFolderName);
    const String file = target + u"/" + name + kProjectExtension;
    const std::string found = FindProjectFile(ToUtf8(target));
    if (!found.empty() && ToUtf16(found) != name + kProjectExtension)
        MoveFileW((target + u"/" + ToUtf16(found)).c_str(), file.c_str());
    WriteLog(1, "SaveAs :The Temp Prject -->" + FProjectFolder + " The Des Projet-->NewFileName");
    SetProjectTempPath(target + u"/" + kTempFolderName);
    setting->SetProjectPath(target + u"/");
    if (firstAlbum)
        firstAlbum->SetName(name);
    if (!copied || !SaveDiskToXmlFile(CurrentDisk->Rec(), file.c_str())) {
        // The copy of the folder says no reason; the save's is the engine's.
        const DWORD error = copied ? GetLastError() : ERROR_SUCCESS;
        setting->SetName(previousName);
        setting->SetProjectPath(previousProjectPath);
        if (firstAlbum)
            firstAlbum->SetName(previousAlbumName);
        SetProjectTempPath(previousTempPath);
        ReportSaveFailure(file, error);
        return 0;
    }
    ProjectFileName = ToUtf8(file);
    FTempFolder = target + u"/" + kTempFolderName;
    SetCaption(u"Orlavue " + file);
    // Only now that the new project file is written may the working project go.
    const String working = ToUtf16(FProjectFolder);
    if (!working.empty() && DirectoryExists(working))
        DeleteFolder(working);
    FProjectFolder.clear();
    return 1;
}

int TfrmMain::SaveProjectAs()
{
    const HourGlass cursor;
    String name;
    String folder;
    if (!ShowSaveDlg(name, folder))
        return 0;
    WriteLog(1, "onSave" + std::to_string(CurrentDisk->Setting()->MovieVideo().Width));
    if (!IsValidProjectName(name)) {
        ShowGenerateMsgbox(GetHintStringW(kTextNameWithForbiddenCharacters), kMsgboxOk);
        return 0;
    }
    const String target = IncludeTrailingPathDelimiter(folder) + name;
    const bool saved = !FProjectFolder.empty() && DirectoryExists(ToUtf16(FProjectFolder))
                           ? SaveAsCopy(FProjectFolder, ToUtf8(target)) == 1
                           : SaveProjectTo(ToUtf8(target));
    if (!saved)
        return 0;
    ShowTitle(target);
    return 1;
}

void TfrmMain::AutoSave()
{
    if (FProjectFolder.empty())
        return;
    SaveDiskToXmlFile(CurrentDisk->Rec(), ToUtf16(WorkingProjectFile(FProjectFolder)).c_str());
}

std::string TfrmMain::WorkingProjectFile(const std::string& folder)
{
    return folder + "/" + ToUtf8(kWorkingProjectName) + ToUtf8(kProjectExtension);
}

String TfrmMain::SaveQuestionText(int fileQuestion)
{
    return ProjectFileName.empty() ? String(kSaveQuestion) : String(GetHintStringW(fileQuestion));
}

void TfrmMain::ClearViews()
{
    Application->ProcessMessages();
    lvIconList->Items()->Clear();
    ClearStoryboard();
}

void TfrmMain::ShowTitle(const String& path)
{
    const String product = GetHintStringW(kTextProductTitle);
    RzLabel2007->SetCaption(path.empty() ? product : product + u"   " + path);
}

void TfrmMain::DeleteWorkingFolder()
{
    const String working = ToUtf16(FProjectFolder);
    if (!working.empty() && DirectoryExists(working))
        DeleteFolder(working);
}

bool TfrmMain::SaveChangedProject()
{
    return ProjectFileName.empty() ? SaveProjectAs() == 1 : WriteProjectFile(ProjectFileName);
}

void TfrmMain::StartNewProject()
{
    ClearViews();
    NewProject();
    ShowTitle({});
    btnNewSlideshowClick(nullptr);
    ChangeMarker = -1;
}

TfrmMain::SaveQuestion TfrmMain::AskToSave(int fileQuestion)
{
    if (ChangeMarker == -1)
        return SaveQuestion::Unchanged;
    if (ShowGenerateMsgbox(SaveQuestionText(fileQuestion), kMsgboxYesNo) != IDYES) {
        DeleteWorkingFolder();
        return SaveQuestion::Discarded;
    }
    // Cancelling the name dialog, or a save that failed, keeps the project and stops the command.
    if (!SaveChangedProject())
        return SaveQuestion::Stopped;
    ChangeMarker = -1;
    return SaveQuestion::Saved;
}

void TfrmMain::miNewClick(TObject*)
{
    DirectShowStop();
    if (CurrentDisk && AskToSave(kTextSaveBeforeNew) == SaveQuestion::Stopped)
        return;
    StartNewProject();
}

bool TfrmMain::PrepareOpen()
{
    DirectShowStop();
    switch (AskToSave(kTextSaveChangedProject)) {
    case SaveQuestion::Stopped:
        return false;
    case SaveQuestion::Discarded:
        StartNewProject();
        break;
    default:
        break;
    }
    return true;
}

void TfrmMain::Open1Click(TObject*)
{
    if (!PrepareOpen())
        return;
    TOpenDialog dialog(nullptr);
    dialog.Filter = kOpenFilter;
    if (dialog.Execute() && FileExists(dialog.FileName))
        OpenProject(ToUtf8(dialog.FileName), true);
    CheckMissingMedia();
}

void TfrmMain::OpenHandedOverProject(const std::string& path)
{
    if (!PrepareOpen())
        return;
    OpenProject(path, true);
    CheckMissingMedia();
}

void TfrmMain::miSaveClick(TObject*)
{
    if (SaveChangedProject())
        ChangeMarker = -1;
}

void TfrmMain::miSaveasClick(TObject*)
{
    String name;
    String folder;
    if (!ShowSaveDlg(name, folder))
        return;
    if (!IsValidProjectName(name)) {
        ShowGenerateMsgbox(GetHintStringW(kTextNameWithForbiddenCharacters), kMsgboxOk);
        return;
    }
    const std::string source =
        ProjectFileName.empty() ? FProjectFolder : ToUtf8(ExtractFileDir(ToUtf16(ProjectFileName)));
    const String target = IncludeTrailingPathDelimiter(folder) + name;
    if (SaveAsCopy(source, ToUtf8(target)) == 1)
        ShowTitle(target);
}

void TfrmMain::WMSaveProject(TMessage& Message)
{
    Message.Result = 0;
    if (!SaveChangedProject())
        return;
    ChangeMarker = -1;
    Message.Result = 1;
}

void TfrmMain::btnNewSlideshowClick(TObject*)
{
    ChangeMarker = kChangeMarkerNewAlbum;
    if (!CurrentDisk)
        return;
    if (CurrentDisk->SlideCount() >= kMaxAlbums) {
        ShowGenerateMsgbox(GetHintStringW(kTextTooManySlideshows), kMsgboxOk);
        return;
    }
    TSlide* album = CurrentDisk->AddSlide();
    album->SetName(u"Slideshow " + IntToStr(CurrentDisk->SlideCount()));
    GroundRec* ground = album->Video()->AddGround()->Rec();
    ground->m_Start = 0;
    ground->m_Type = kGroundSolidColour;
    ground->m_Color.m_Color1 = 0xFF000000;
    ground->m_Stretch.m_Mode = 3;
    ground->m_Width = 800;
    ground->m_Height = 600;
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}
