// The program's own settings file, "Ifile.cfg": read whole when the object is made, written back whole by
// Save, and the small file and text tools that live beside it. GUI thread.
#pragma once

#include <platform/vcl/TIniFile.h>
#include <platform/win32/Time.h>

#include <cstdint>
#include <memory>

// The maker's pages, the defaults of the settings file and of the registry settings alike.
inline constexpr char16_t kMakerHomePage[] = u"http://www.corvellan.com/";
inline constexpr char16_t kMakerSupportPage[] = u"http://www.corvellan.com/support/";

// Where the settings file is read from and written back to: "Ifile.cfg" in the writable program folder (the
// user's folder for an installed copy).
String IniFilePath();

class TMVQInifile : public TObject {
public:
    // Reads every key of `FileName`. A missing key, a value that is not a number where one is expected, and a
    // file that is missing or cannot be read all give the keys' defaults; nothing is written here.
    explicit TMVQInifile(const String& FileName);
    // Does not save.
    ~TMVQInifile() override;

    // Writes every value back, keeping the file's other lines. A file that cannot be written is logged with
    // its name and cause, and the values stay as they are in memory.
    void Save();

    int Norm = 2;
    int Aspect = 3;
    String HomePage = kMakerHomePage;
    String SupportPage = kMakerSupportPage;
    // 0 English, 1 Chinese, 2 traditional Chinese.
    int LanguageIndex = 0;
    bool CanBalloonHint = true;
    // Milliseconds of work per second of output; only its low 32 bits are written back.
    int64_t ReferenceTime = 6718;
    // The project dialog's default folder, with a trailing separator.
    String ProjectPath;
    int VideoQuality = 0;
    bool CBR = true;
    bool Progressive = false;
    String DVDLanguage = u"EN(ENGLISH)";
    int PlayMode = 0;

private:
    std::unique_ptr<TIniFile> m_iniFile;
};

// The settings of the running program, made by the start-up and freed after the message loop.
extern std::unique_ptr<TMVQInifile> IniSettings;

// The skin's picture folder of the settings' language, with a trailing separator: the skin folder followed by
// the English, Chinese or traditional Chinese picture folder for LanguageIndex 0, 1 or 2, the skin folder
// alone for any other index (index 0 while no settings exist).
void LanguagePictureFolder(String& Folder);
// False when the text holds '&', '<', '>' or '@'; true otherwise, also for an empty text.
bool IsValidName(const String& Text);
// True when the drive that holds the path (the mount of its nearest existing folder) is removable, remote or
// an optical disc.
bool IsRemovableDrive(const String& Path);
// The file's last-write time in UTC. `Time` is left as it was when the file cannot be opened or its time
// cannot be read, so callers start from a value of their own.
void GetFileWriteTime(const String& Path, SYSTEMTIME& Time);
// The file's creation time (its last-write time where the file system keeps none) in local time. `Time` is
// left as it was when the file's attributes cannot be read.
void GetFileCreateTime(const String& Path, SYSTEMTIME& Time);
