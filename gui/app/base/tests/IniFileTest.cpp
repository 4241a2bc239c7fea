// The settings file and the small tools of its unit.
#include <gui/app/base/IniFile.h>

#include <gui/components/CommUnt.h>
#include <outside/kxlog/KxLog.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& file)
{
    // Binary mode keeps the line ends as they are in the file, so the tests can tell "\r\n" from
    // "\n".
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log lines written while the object lives.
class CapturedLog {
public:
    // The sink holds this object's address, so the object must stay where it is while it is
    // installed. The sink that was set before is kept and put back by the destructor, which lets
    // captures nest.
    CapturedLog() : m_previous(SetKxLogSink([this](std::string_view line) { m_lines.emplace_back(line); })) {}
    ~CapturedLog() { SetKxLogSink(m_previous); }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    // Must stay declared before m_previous: members are made in this order, and the sink,
    // installed while m_previous is initialized, may append here at once.
    std::vector<std::string> m_lines;
    KxLogSink m_previous;
};

void expectDefaults(const TMVQInifile& settings)
{
    EXPECT_EQ(settings.Norm, 2);
    EXPECT_EQ(settings.Aspect, 3);
    EXPECT_EQ(settings.HomePage, kMakerHomePage);
    EXPECT_EQ(settings.SupportPage, kMakerSupportPage);
    EXPECT_EQ(settings.LanguageIndex, 0);
    EXPECT_TRUE(settings.CanBalloonHint);
    EXPECT_EQ(settings.ReferenceTime, 6718);
    EXPECT_EQ(settings.ProjectPath, GetMyDocumentsPath());
    EXPECT_EQ(settings.VideoQuality, 0);
    EXPECT_TRUE(settings.CBR);
    EXPECT_FALSE(settings.Progressive);
    EXPECT_EQ(settings.DVDLanguage, u"EN(ENGLISH)");
    EXPECT_EQ(settings.PlayMode, 0);
}

TEST(IniSettings, MissingOrUnreadableFileReadsAsAllDefaults)
{
    TempFolder folder;
    {
        SCOPED_TRACE("missing file");
        expectDefaults(TMVQInifile(folder.path("Ifile.cfg")));
    }
    {
        SCOPED_TRACE("a folder in the file's place");
        expectDefaults(TMVQInifile(folder.makeFolder("Folder.cfg")));
    }
    {
        SCOPED_TRACE("values that are no numbers");
        // None of these is a whole number, and a value is not used in part: "1.5" does not become
        // 1, nor "x1" a 1. The empty Aspect counts as no number too.
        const String file = folder.write("Bad.cfg", "[MpegParam]\nNorm=PAL\nAspect=\n[Generate]\nReferenceTime=fast\n"
                                                    "CanBalloonHint=yes\nCBR=x1\nPlayMode=1.5\n");
        expectDefaults(TMVQInifile(file));
    }
}

TEST(IniSettings, ReadsEveryKeyAndReferenceTimeAsSixtyFourBits)
{
    TempFolder folder;
    // Each value differs from its default, so a key that is not read shows up as a failure.
    // 8589934592 is 2 to the power 33, whose low 32 bits are zero; a 32-bit read could not return
    // it. Progressive=7 shows that a flag other than 0 and 1 reads as true.
    const String file = folder.write("Ifile.cfg", "[MpegParam]\nNorm=1\nAspect=2\n"
                                                  "[Generate]\nReferenceTime=8589934592\nLanguageIndex=2\n"
                                                  "CanBalloonHint=0\nProjectPath=/home/me/Projects/\n"
                                                  "VideoQuality=3\nCBR=0\nProgressive=7\nDVDLanguage=FR(FRANCAIS)\n"
                                                  "PlayMode=1\n[Url]\nHomePage=http://a/\nSupportPage=http://b/\n");
    const TMVQInifile settings(file);
    EXPECT_EQ(settings.Norm, 1);
    EXPECT_EQ(settings.Aspect, 2);
    EXPECT_EQ(settings.ReferenceTime, 8589934592);
    EXPECT_EQ(settings.LanguageIndex, 2);
    EXPECT_FALSE(settings.CanBalloonHint);
    EXPECT_EQ(settings.ProjectPath, u"/home/me/Projects/");
    EXPECT_EQ(settings.VideoQuality, 3);
    EXPECT_FALSE(settings.CBR);
    EXPECT_TRUE(settings.Progressive);
    EXPECT_EQ(settings.DVDLanguage, u"FR(FRANCAIS)");
    EXPECT_EQ(settings.PlayMode, 1);
    EXPECT_EQ(settings.HomePage, u"http://a/");
    EXPECT_EQ(settings.SupportPage, u"http://b/");
}

TEST(IniSettings, SaveWritesInItsOrderAndKeepsTheFilesOtherLines)
{
    TempFolder folder;
    {
        TMVQInifile settings(folder.path("New.cfg"));
        // The default project folder depends on the machine, so a fixed one is set to make the
        // whole file predictable.
        settings.ProjectPath = u"/p/";
        settings.Save();
    }
    // Comparing the whole text fixes the order of sections and keys, the "\r\n" line ends and the
    // flags written as 0 or 1.
    EXPECT_EQ(readFile(folder.root() + "/New.cfg"),
              "[Generate]\r\nPlayMode=0\r\nVideoQuality=0\r\nCBR=1\r\nProgressive=0\r\nDVDLanguage=EN(ENGLISH)\r\n"
              "ReferenceTime=6718\r\nLanguageIndex=0\r\nCanBalloonHint=1\r\nProjectPath=/p/\r\n"
              "[Url]\r\nHomePage=http://www.corvellan.com/\r\nSupportPage=http://www.corvellan.com/support/\r\n"
              "[MpegParam]\r\nNorm=2\r\nAspect=3\r\n");

    const String file = folder.write("Old.cfg", "; kept\n[Generate]\nFuture=yes\nPlayMode=4\n[Other]\nA=1\n");
    {
        TMVQInifile settings(file);
        settings.PlayMode = 5;
        settings.Save();
    }
    const std::string text = readFile(folder.root() + "/Old.cfg");
    // A search from the back limited to position 0 can match only at the start, so this is a
    // prefix check. PlayMode is changed from 4 to 5 in its place, the unknown key and the comment
    // stay, and these old lines keep their "\n" ends.
    EXPECT_EQ(text.rfind("; kept\n[Generate]\nFuture=yes\nPlayMode=5\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Other]\nA=1\n"), std::string::npos) << text;
}

TEST(IniSettings, ReferenceTimeIsWrittenAsItsLowThirtyTwoBits)
{
    struct Case {
        int64_t value;
        const char* written;
    };
    // The low 32 bits are written as a signed number. 2147483647 still fits; 2147483648 + 5 is
    // 0x80000005, which as a signed value is -2147483643; in the last case the bit above the low
    // 32 is dropped and 4660 remains.
    const Case cases[] = {
        {2147483647, "ReferenceTime=2147483647\r\n"},
        {2147483648 + 5, "ReferenceTime=-2147483643\r\n"},
        {(int64_t{1} << 32) + 4660, "ReferenceTime=4660\r\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The file is the same for all cases, so from the second one on, Save has to replace the
        // value left by the case before.
        TMVQInifile settings(folder.path("Ifile.cfg"));
        settings.ReferenceTime = c.value;
        settings.Save();
        const std::string text = readFile(folder.root() + "/Ifile.cfg");
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
    }
}

TEST(IniSettings, FileThatCannotBeWrittenIsLoggedAndOnlySaveWrites)
{
    TempFolder folder;
    // A regular file where the settings file's folder should be: no user, root included, can write there.
    folder.write("blocked");
    const String file = folder.path("blocked/Ifile.cfg");
    TMVQInifile settings(file);
    // Capturing starts after the settings were read, so the single line expected below can come
    // only from Save.
    CapturedLog log;
    settings.Save();
    ASSERT_EQ(log.lines().size(), 1u);
    // Only the beginning is compared, up to the colon after the path; the reason that follows it
    // is left open.
    EXPECT_EQ(log.lines()[0].rfind(" ERROR!!!\tSettings not saved: Unable to write to " + ToUtf8(file) + ": ", 0), 0u)
        << log.lines()[0];

    {
        // Changed but not saved: destroying the object must not write the file, unlike TRegInfo,
        // whose destructor saves.
        TMVQInifile unsaved(folder.path("Unsaved.cfg"));
        unsaved.Norm = 1;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.root() + "/Unsaved.cfg"));
}

TEST(IniSettingsUnit, LanguagePictureFolderFollowsTheLanguageIndex)
{
    TempFolder program;
    for (const char* picture_folder : {"Res_iPod/En_Pic", "Res_iPod/CH_Pic", "Res_iPod/HK_Pic"})
        program.makeFolder(picture_folder);
    // Points the program folder at the temporary one for this test, so the expected paths can be
    // built from it.
    ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", program.root());
    // LanguagePictureFolder takes no settings argument; it goes by this global object, so the test
    // has to fill it.
    IniSettings = std::make_unique<TMVQInifile>(program.path("Ifile.cfg"));
    struct Case {
        int index;
        const char* folder;
    };
    // Indexes 0 to 2 have a folder of their own. Others, negative ones included, give the parent
    // folder.
    const Case cases[] = {
        {0, "Res_iPod/En_Pic/"}, {1, "Res_iPod/CH_Pic/"}, {2, "Res_iPod/HK_Pic/"},
        {3, "Res_iPod/"},        {7, "Res_iPod/"},        {-1, "Res_iPod/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        IniSettings->LanguageIndex = c.index;
        // A text no case expects, so a call that left the output alone would fail, also for an
        // index without a folder of its own.
        String folder = u"unchanged";
        LanguagePictureFolder(folder);
        EXPECT_EQ(folder, program.path(c.folder));
    }
    // Without a settings object the answer is the same as for index 0. The reset also keeps this
    // test's object from reaching later tests.
    IniSettings.reset();
    String folder;
    LanguagePictureFolder(folder);
    EXPECT_EQ(folder, program.path("Res_iPod/En_Pic/"));
}

TEST(IniSettingsUnit, IsValidNameRefusesTheFourMarkupCharacters)
{
    struct Case {
        String text;
        bool valid;
    };
    // The four are "&", "<", ">" and "@", refused inside a text and, as the last case shows,
    // alone. An empty text and letters outside ASCII are accepted.
    const Case cases[] = {
        {u"", true},     {u"Trip 2024", true}, {u"Ürlaub", true},   {u"Tom & Jerry", false},
        {u"a<b", false}, {u"a>b", false},      {u"me@home", false}, {u"@", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(IsValidName(c.text), c.valid);
    }
}

TEST(IniSettingsUnit, RemovableDriveIsTheDriveOfTheNearestExistingFolder)
{
    TempFolder device;
    TempFolder fixed;
    // Declares the first temporary folder a removable device; the second is not listed and so
    // stands for a fixed drive.
    ScopedEnvironment roots("TOVARI_DEVICE_ROOTS", device.root());
    EXPECT_TRUE(IsRemovableDrive(device.path()));
    EXPECT_TRUE(IsRemovableDrive(device.write("Music/song.mp3")));
    // None of these folders exists, so the search has to climb to the device's root to find the
    // drive. This is the case of an output file whose folder is still to be made.
    EXPECT_TRUE(IsRemovableDrive(device.path("Not/Yet/Made.pss")));
    EXPECT_FALSE(IsRemovableDrive(fixed.path("Trip/Trip.pss")));
}

TEST(IniSettingsUnit, FileTimesLeaveTheOutputAloneOnFailure)
{
    TempFolder folder;
    const String file = folder.write("photo.jpg");
    // 2021-03-04 05:06:07 UTC.
    const auto written = std::chrono::sys_days(std::chrono::year(2021) / 3 / 4) + std::chrono::hours(5) +
                         std::chrono::minutes(6) + std::chrono::seconds(7);
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is set.
    std::filesystem::last_write_time(folder.root() + "/photo.jpg", std::chrono::file_clock::from_sys(written));

    SYSTEMTIME time{};
    GetFileWriteTime(file, time);
    // The fields expected are those of the UTC time set above, with no shift to the local zone.
    // The creation time further down is compared with the local clock instead.
    EXPECT_EQ(time.wYear, 2021);
    EXPECT_EQ(time.wMonth, 3);
    EXPECT_EQ(time.wDay, 4);
    EXPECT_EQ(time.wHour, 5);
    EXPECT_EQ(time.wMinute, 6);
    EXPECT_EQ(time.wSecond, 7);

    // A file made now was made between two readings of the local clock (the first cut to its second, as a file
    // system may keep coarser times than the clock).
    SYSTEMTIME before{};
    GetLocalTime(&before);
    before.wMilliseconds = 0;
    SYSTEMTIME created{};
    GetFileCreateTime(folder.write("new.jpg"), created);
    SYSTEMTIME after{};
    GetLocalTime(&after);
    // SYSTEMTIME has no order of its own, so each one is turned into a single 64-bit count that
    // compares correctly across a change of minute or day. The check inside is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    const auto ticks = [](const SYSTEMTIME& time) {
        FILETIME file_time{};
        EXPECT_TRUE(SystemTimeToFileTime(&time, &file_time));
        return (uint64_t(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
    };
    EXPECT_LE(ticks(before), ticks(created));
    EXPECT_LE(ticks(created), ticks(after));

    // The third field is the day of the week, before the day of the month: this is Friday, 31
    // December 1999.
    const SYSTEMTIME marker{1999, 12, 5, 31, 23, 59, 58, 7};
    for (const String& missing : {folder.path("missing.jpg"), String(u"")}) {
        SCOPED_TRACE(ToUtf8(missing));
        SYSTEMTIME kept = marker;
        GetFileWriteTime(missing, kept);
        // The first and last fields stand for the whole structure: a failed call that cleared or
        // filled it would change at least the year. Both calls work on the same copy, so the
        // second also starts from the marker.
        EXPECT_EQ(kept.wYear, 1999);
        EXPECT_EQ(kept.wMilliseconds, 7);
        GetFileCreateTime(missing, kept);
        EXPECT_EQ(kept.wYear, 1999);
        EXPECT_EQ(kept.wMilliseconds, 7);
    }
}

} // namespace

namespace {

bool logged(const CapturedLog& log, const std::string& text)
{
    // Only the end of a line is compared, as a level prefix may come before the text. The count
    // must be exactly 1, so a message logged twice fails as well as one that is absent.
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [&](const std::string& line) { return line.ends_with(text); }) == 1;
}

} // namespace

// A settings file that is a FIFO nobody writes is refused by name, and the settings are the defaults: it would
// hold the program before its first window. A watchdog frees the reader, failing the test, should it block.
TEST(IniSettings, AFifoInTheFilesPlaceIsRefusedWithoutWaiting)
{
    TempFolder folder;
    const std::string fifo = folder.root() + "/Ifile.cfg";
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
    CapturedLog log;
    // Reading happens on another thread so that this one can give up waiting after 20 seconds.
    auto read = std::async(std::launch::async, [&] { return std::make_unique<TMVQInifile>(ToUtf16(fifo)); });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Must not be FAIL, which would return at once: the destructor of a future from std::async
        // waits for its thread, so the test would hang on the blocked reader instead of freeing it
        // below.
        ADD_FAILURE() << "the settings reader blocked on " << fifo;
        // The reader waits in its open: a writer's open ends that wait, and its close ends the reading.
        std::ofstream{fifo};
    }
    // get() waits for the reader to finish, so the captured lines are looked at only after the
    // other thread has stopped writing them.
    expectDefaults(*read.get());
    EXPECT_TRUE(logged(log, "Settings: '" + fifo + "' is not a regular file: it is not read"));
}

// A line of 50 MB is left out, said once in the log, and the lines before and after it are read.
TEST(IniSettings, AHugeLineIsIgnoredAndTheRestRead)
{
    TempFolder folder;
    const String file =
        folder.write("Ifile.cfg", "[MpegParam]\nNorm=1\n[Generate]\nDVDLanguage=" + std::string(50 << 20, 'x') +
                                      "\nLanguageIndex=2\n[Url]\nHomePage=http://a/\n");
    CapturedLog log;
    const TMVQInifile settings(file);
    EXPECT_EQ(settings.Norm, 1);
    EXPECT_EQ(settings.LanguageIndex, 2);
    EXPECT_EQ(settings.HomePage, u"http://a/");
    // The default, not the first part of the huge value.
    EXPECT_EQ(settings.DVDLanguage, u"EN(ENGLISH)");
    EXPECT_TRUE(logged(log, "Settings: line 4 of '" + ToUtf8(file) + "' is longer than 65536 bytes: it is ignored"));
}
