/*
 * Loads the settings into the public fields of one object and writes them back key by key on Save;
 * between the two, only memory changes. LanguagePictureFolder reads the shared IniSettings, while
 * the name, drive and file time helpers depend on their arguments alone.
 */
#include <gui/app/base/IniFile.h>

#include <gui/app/base/WriteLog.h>
#include <gui/components/CommUnt.h>
#include <platform/vcl/Exception.h>
#include <platform/win32/Drives.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Path.h>
#include <platform/win32/PrivateProfile.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

std::unique_ptr<TMVQInifile> IniSettings;

namespace {

constexpr char16_t kMpegParam[] = u"MpegParam";
constexpr char16_t kGenerate[] = u"Generate";
constexpr char16_t kUrl[] = u"Url";

} // namespace

String IniFilePath()
{
    return path::Join(WritableProgramFolder(), u"Ifile.cfg");
}

// ProjectPath is set to the documents folder before the file is read because that value is the
// default handed to ReadString below.
TMVQInifile::TMVQInifile(const String& FileName)
    : ProjectPath(GetMyDocumentsPath()), m_iniFile(std::make_unique<TIniFile>(FileName))
{
    for (const std::string& note : ProfileReadNotes(FileName.c_str()))
        WriteLog(3, "Settings: " + note);
    const TIniFile& ini = *m_iniFile;
    // Each field is passed as its own default, so the initial values in the class are what a
    // missing key falls back to: without a Norm key, Norm stays 2.
    Norm = ini.ReadInteger(kMpegParam, u"Norm", Norm);
    Aspect = ini.ReadInteger(kMpegParam, u"Aspect", Aspect);
    ReferenceTime = ini.ReadInt64(kGenerate, u"ReferenceTime", ReferenceTime);
    LanguageIndex = ini.ReadInteger(kGenerate, u"LanguageIndex", LanguageIndex);
    CanBalloonHint = ini.ReadBool(kGenerate, u"CanBalloonHint", CanBalloonHint);
    ProjectPath = ini.ReadString(kGenerate, u"ProjectPath", ProjectPath);
    VideoQuality = ini.ReadInteger(kGenerate, u"VideoQuality", VideoQuality);
    CBR = ini.ReadBool(kGenerate, u"CBR", CBR);
    Progressive = ini.ReadBool(kGenerate, u"Progressive", Progressive);
    DVDLanguage = ini.ReadString(kGenerate, u"DVDLanguage", DVDLanguage);
    PlayMode = ini.ReadInteger(kGenerate, u"PlayMode", PlayMode);
    HomePage = ini.ReadString(kUrl, u"HomePage", HomePage);
    SupportPage = ini.ReadString(kUrl, u"SupportPage", SupportPage);
}

TMVQInifile::~TMVQInifile() = default;

void TMVQInifile::Save()
{
    TIniFile& ini = *m_iniFile;
    // The first write that throws ends the block, so the keys after it are not attempted in this
    // call.
    try {
        ini.WriteInteger(kGenerate, u"PlayMode", PlayMode);
        ini.WriteInteger(kGenerate, u"VideoQuality", VideoQuality);
        ini.WriteBool(kGenerate, u"CBR", CBR);
        ini.WriteBool(kGenerate, u"Progressive", Progressive);
        ini.WriteString(kGenerate, u"DVDLanguage", DVDLanguage);
        ini.WriteString(kUrl, u"HomePage", HomePage);
        ini.WriteString(kUrl, u"SupportPage", SupportPage);
        // Going through uint32_t keeps the low 32 bits and the signed cast fits them to
        // WriteInteger: 6718 is written as it is, 3000000000 as -1294967296.
        ini.WriteInteger(kGenerate, u"ReferenceTime", static_cast<int32_t>(static_cast<uint32_t>(ReferenceTime)));
        ini.WriteInteger(kGenerate, u"LanguageIndex", LanguageIndex);
        ini.WriteBool(kGenerate, u"CanBalloonHint", CanBalloonHint);
        ini.WriteInteger(kMpegParam, u"Norm", Norm);
        ini.WriteInteger(kMpegParam, u"Aspect", Aspect);
        ini.WriteString(kGenerate, u"ProjectPath", ProjectPath);
    } catch (const EIniFileException& error) {
        // The last error still holds the file's own cause: nothing between the failed write and here sets it.
        const String cause = GetLastErrorText();
        WriteLog(3, ToUtf8(u"Settings not saved: " + error.Message + u": " + cause));
    }
}

void LanguagePictureFolder(String& Folder)
{
    // The position in this table is the LanguageIndex stored in the settings file, so reordering
    // entries would change the language of existing files. The range check follows the table's
    // size.
    static constexpr const char16_t* kFolders[] = {kResLanguagePicturesEn, kResLanguagePicturesCh,
                                                   kResLanguagePicturesHk};
    const int index = IniSettings ? IniSettings->LanguageIndex : 0;
    const bool known = index >= 0 && index < int(std::size(kFolders));
    Folder = path::WithTrailingSeparator(ProgramResource(known ? kFolders[index] : kResSkinFolder));
}

bool IsValidName(const String& Text)
{
    return Text.find_first_of(u"&<>@") == String::npos;
}

bool IsRemovableDrive(const String& Path)
{
    // A path names a file or a folder that may not exist yet; its drive is the mount that holds the nearest
    // folder that does.
    String folder = path::Canonical(Path);
    UINT type = GetDriveTypeW(folder.c_str());
    // Climbs one folder at a time while no drive is found: for /mnt/disc/new/a.mpg with only
    // /mnt/disc present, it tries the file, then new, then disc. The tests for an empty path, the
    // root and "." end the climb where no parent is left; without them it could run forever.
    while (type == DRIVE_NO_ROOT_DIR && !folder.empty() && folder != u"/" && folder != u".") {
        folder = path::Folder(folder);
        type = GetDriveTypeW(folder.c_str());
    }
    // A path for which no drive was found at all falls through to false, as a fixed drive does.
    return type == DRIVE_REMOVABLE || type == DRIVE_REMOTE || type == DRIVE_CDROM;
}

void GetFileWriteTime(const String& Path, SYSTEMTIME& Time)
{
    // Share mode 0 asks for the file exclusively, so a file in use elsewhere can fail to open and
    // leave Time unchanged.
    const HANDLE file =
        CreateFileW(Path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME written{};
    SYSTEMTIME converted{};
    // Converted into a local first, so Time changes only when both calls succeed.
    if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToSystemTime(&written, &converted))
        Time = converted;
    CloseHandle(file);
}

void GetFileCreateTime(const String& Path, SYSTEMTIME& Time)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    // Reads the attributes by path without opening a handle here, unlike GetFileWriteTime.
    if (!GetFileAttributesExW(Path.c_str(), GetFileExInfoStandard, &attributes))
        return;
    FILETIME local{};
    SYSTEMTIME converted{};
    // Shifted to local time before it is split into fields, so the result is not directly
    // comparable with GetFileWriteTime's: at UTC+2, one moment reads 14:00 here and 12:00 there.
    if (FileTimeToLocalFileTime(&attributes.ftCreationTime, &local) && FileTimeToSystemTime(&local, &converted))
        Time = converted;
}
