// The copy of a movie into a device folder, checked with the device library's own reader: the file, its track
// and playlist records, the names, the progress, and every way the copy can fail without harming the device.
#include <engine/tests/DeviceDatabaseReader.h>
#include <engine/tests/LogCapture.h>

#include <engine/base/EngineMessages.h>
#include <engine/base/JobFailure.h>
#include <engine/base/MainWindow.h>
#include <engine/output/DeviceCopy.h>
#include <engine/output/DeviceDatabase.h>
#include <platform/testing/FileSizeLimit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Files.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t u32(const Bytes& bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// The types of the database's data sets, in file order.
std::vector<uint32_t> setTypes(const Bytes& database)
{
    std::vector<uint32_t> types;
    size_t at = u32(database, 4);
    for (uint32_t i = 0; i < u32(database, 20) && at + 16 <= database.size(); ++i) {
        types.push_back(u32(database, at + 12));
        at += u32(database, at + 8);
    }
    return types;
}

void putBigEndian(Bytes& bytes, uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// An MP4 box: its 32-bit size (or 1 and a 64-bit size after the type), its type, its content.
Bytes box(const char* type, const Bytes& content, bool wideSize = false)
{
    Bytes bytes;
    const uint64_t size = content.size() + (wideSize ? 16 : 8);
    putBigEndian(bytes, wideSize ? 1 : size, 4);
    bytes.insert(bytes.end(), type, type + 4);
    if (wideSize)
        putBigEndian(bytes, size, 8);
    bytes.insert(bytes.end(), content.begin(), content.end());
    return bytes;
}

// A movie header box of `version` (0: 32-bit times, 1: 64-bit) declaring `duration` units of `timeScale` a second,
// with the rest of its fields as a muxer writes them.
Bytes movieHeader(int version, uint32_t timeScale, uint64_t duration)
{
    const int timeBytes = version == 1 ? 8 : 4;
    Bytes content{uint8_t(version), 0, 0, 0};
    putBigEndian(content, 0, 2 * timeBytes);
    putBigEndian(content, timeScale, 4);
    putBigEndian(content, duration, timeBytes);
    putBigEndian(content, 0x00010000, 4); // rate 1.0
    putBigEndian(content, 0x0100, 2);     // volume 1.0
    content.resize(content.size() + 10 + 36 + 24);
    putBigEndian(content, 2, 4); // the next track's identifier
    return box("mvhd", content);
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

std::vector<std::string> folderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A device folder named by the device roots variable, a movie to copy, and a main window that records the
// progress the copy reports.
class DeviceCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(iTunes());
        m_previousMain = g_hwndMain;
        g_hwndMain = m_window.hwnd();
    }
    void TearDown() override { g_hwndMain = m_previousMain; }

    fs::path root() const { return m_device.root(); }
    fs::path iTunes() const { return root() / "iPod_Control" / "iTunes"; }
    fs::path database() const { return iTunes() / "iTunesDB"; }
    fs::path music() const { return root() / "iPod_Control" / "Music" / "F23"; }

    // An MP4 movie of `bytes` bytes declaring `lengthMs`: its header, then media data filled with a pattern, then
    // the movie box, as a muxer that writes the movie box last lays them out.
    fs::path makeMovie(const std::string& name, size_t bytes, uint32_t lengthMs = 10000)
    {
        const Bytes type = box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0});
        const Bytes moov = box("moov", movieHeader(0, 1000, lengthMs));
        Bytes filler(bytes - type.size() - moov.size() - 8);
        for (size_t i = 0; i < filler.size(); ++i)
            filler[i] = uint8_t(i * 7 + i / 251);
        const fs::path movie = fs::path(m_sources.root()) / name;
        writeBytes(movie, concat({type, box("mdat", filler), moov}));
        return movie;
    }

    // The copy as a job of the output run does it: its failure's cause is noted afresh.
    int copy(const fs::path& movie, const std::u16string& title, int seconds)
    {
        ClearJobFailure();
        return SaveMovieToDevice(ToUtf16(movie.string()).c_str(), title.c_str(), seconds);
    }

    TempFolder m_device;
    TempFolder m_sources;
    ScopedEnvironment m_roots{"TOVARI_DEVICE_ROOTS", m_device.root()};
    std::vector<WPARAM> m_progress;
    ScriptedWindow m_window{ScriptedWindow::Options{}, [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                                if (message == CM_SET_PROGRESS)
                                    m_progress.push_back(wParam);
                                return DefWindowProcW(hwnd, message, wParam, lParam);
                            }};
    HWND m_previousMain = nullptr;
};

} // namespace

// The device library finds the copied movie with every field it reads, in the master playlist; the other
// playlists and data sets stay; the next copies take the next names and identifiers of their own.
TEST_F(DeviceCopy, TheDeviceLibraryListsEachCopiedMovie)
{
    for (int fixtureTracks : {0, 1}) {
        SCOPED_TRACE(fixtureTracks);
        fs::remove_all(root() / "iPod_Control" / "Music");
        ASSERT_EQ(WriteFixtureDatabase(database().string(), fixtureTracks), "");
        const Bytes original = readBytes(database());
        const fs::path movie = makeMovie("Trip.mp4", 3 * 1024 * 1024 + 5, 75250);

        std::set<uint64_t> databaseIds;
        std::set<uint32_t> ids;
        for (const char* name : {"AAAA", "AAAB", "AAAC"}) {
            SCOPED_TRACE(name);
            ASSERT_EQ(copy(movie, u"Trip", 75), 1);
            const ReadDatabase read = ReadDeviceDatabase(database().string());
            ASSERT_EQ(read.error, "");
            const size_t copies = read.tracks.size() - size_t(fixtureTracks);
            ASSERT_GE(read.tracks.size(), size_t(fixtureTracks) + 1);
            const ReadTrack& track = read.tracks.back();
            EXPECT_EQ(track.title, "Trip");
            EXPECT_EQ(track.location, std::string(":iPod_Control:Music:F23:") + name + ".mp4");
            EXPECT_EQ(track.fileType, "MPEG-4");
            EXPECT_EQ(track.sizeBytes, fs::file_size(movie));
            // The movie's own length, not the seconds the caller gave.
            EXPECT_EQ(track.lengthMs, 75250);
            EXPECT_EQ(track.bitRate, int32_t(fs::file_size(movie) * 8 / 75250));
            EXPECT_EQ(track.sampleRate, 24000u);
            EXPECT_EQ(track.mediaKind, 2u);
            EXPECT_TRUE(track.inMasterPlaylist);
            EXPECT_TRUE(databaseIds.insert(track.databaseId).second);
            EXPECT_TRUE(ids.insert(track.id).second);
            for (size_t i = 0; i + 1 < read.tracks.size(); ++i)
                EXPECT_LT(read.tracks[i].id, track.id);
            ASSERT_EQ(read.playlists.size(), 2u);
            EXPECT_EQ(read.playlists[0].tracks, size_t(fixtureTracks) + copies);
            EXPECT_EQ(read.playlists[1].name, "Holiday");
            EXPECT_EQ(read.playlists[1].tracks, size_t(fixtureTracks));
            EXPECT_EQ(readBytes(music() / (std::string(name) + ".mp4")), readBytes(movie));
            EXPECT_EQ(setTypes(readBytes(database())), setTypes(original));
        }
        // The last copy's previous database is the backup.
        EXPECT_TRUE(fs::exists(database().string() + ".bak"));
        EXPECT_EQ(ReadDeviceDatabase(database().string() + ".bak").tracks.size(), size_t(fixtureTracks) + 2);
    }
}

// The length a movie declares in its movie header, wherever the header sits and in either of its versions, to the
// nearest millisecond; nothing from a file that is no such movie or declares no length.
TEST(MovieLength, IsReadFromTheMovieHeader)
{
    const Bytes type = box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0});
    const Bytes media = box("mdat", Bytes(3000, 0x5A));
    const struct {
        const char* what;
        Bytes file;
        std::optional<uint32_t> lengthMs;
    } cases[] = {
        {"milliseconds, the movie box last", concat({type, media, box("moov", movieHeader(0, 1000, 20345))}), 20345},
        {"the movie box first", concat({type, box("moov", movieHeader(0, 1000, 25001)), media}), 25001},
        {"64-bit times", concat({type, box("moov", movieHeader(1, 90000, 2250045))}), 25001},
        {"a 64-bit box size before",
         concat({type, box("mdat", Bytes(70, 1), true), box("moov", movieHeader(0, 600, 12345))}), 20575},
        {"another box before the header",
         concat({box("moov", concat({box("udta", Bytes(9, 0)), movieHeader(0, 3, 2)}))}), 667},
        {"the last box running to the end",
         concat({type, box("moov", movieHeader(0, 3, 1)), Bytes{0, 0, 0, 0, 'm', 'd', 'a', 't', 1, 2}}), 333},
        {"no movie box", concat({type, media}), std::nullopt},
        {"no movie header", concat({type, box("moov", box("trak", Bytes(40, 0)))}), std::nullopt},
        {"a box longer than the file",
         [&] {
             Bytes file = concat({type, box("moov", movieHeader(0, 1000, 5000))});
             file[19] += 1;
             return file;
         }(),
         std::nullopt},
        {"a duration of 0", concat({type, box("moov", movieHeader(0, 1000, 0))}), std::nullopt},
        {"an unknown duration", concat({type, box("moov", movieHeader(0, 1000, UINT32_MAX))}), std::nullopt},
        {"a time scale of 0", concat({type, box("moov", movieHeader(0, 0, 5000))}), std::nullopt},
        {"not a movie", Bytes(4000, 0x41), std::nullopt},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = fs::path(folder.root()) / "movie.mp4";
        writeBytes(file, c.file);
        EXPECT_EQ(MovieLengthMs(ToUtf16(file.string()).c_str()), c.lengthMs);
    }
    EXPECT_EQ(MovieLengthMs(ToUtf16(folder.root() + "/missing.mp4").c_str()), std::nullopt);
}

// A movie that declares no length is recorded with the caller's seconds, and the log says so.
TEST_F(DeviceCopy, AMovieWithoutALengthTakesTheCallersSeconds)
{
    ASSERT_EQ(WriteFixtureDatabase(database().string(), 0), "");
    const fs::path movie = fs::path(m_sources.root()) / "Raw.mp4";
    writeBytes(movie, Bytes(2000, 0x41));
    LogCapture log;
    ASSERT_EQ(copy(movie, u"Raw", 12), 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"The movie " + movie.string() +
                                                    " declares no play length: the device records 12 s"});
    const ReadDatabase read = ReadDeviceDatabase(database().string());
    ASSERT_EQ(read.tracks.size(), 1u);
    EXPECT_EQ(read.tracks[0].lengthMs, 12000);
}

// The copy reports its progress after every 2 MiB block, then 100.
TEST_F(DeviceCopy, ProgressRisesBlockByBlockTo100)
{
    ASSERT_EQ(WriteFixtureDatabase(database().string(), 0), "");
    ASSERT_EQ(copy(makeMovie("Trip.mp4", 5 * 1024 * 1024), u"Trip", 10), 1);
    EXPECT_EQ(m_progress, (std::vector<WPARAM>{40, 80, 100, 100}));
}

// Names count up from AAAA with the last letter fastest; a name taken in any case is skipped.
TEST_F(DeviceCopy, TheFirstFreeFourLetterNameIsTaken)
{
    const struct {
        std::vector<std::string> present;
        std::string extension;
        std::string expected;
    } cases[] = {
        {{}, "MP4", "AAAA.MP4"},
        {{"AAAA.MP4", "AAAB.MP4"}, "MP4", "AAAC.MP4"},
        {{"aaaa.mp4", "AAAB.Mp4"}, "MP4", "AAAC.MP4"},
        {{"AAAA.MP3"}, "MP4", "AAAA.MP4"},
        {{"AAAA.MP4", "AAAZ.MP4", "AAAB.MP4"}, "MP4", "AAAC.MP4"},
        {{"AAAA"}, "", "AAAB"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        for (const std::string& name : c.present)
            writeBytes(fs::path(folder.root()) / name, {1});
        std::u16string path = ToUtf16(folder.root() + "/");
        ASSERT_TRUE(MakeDeviceFileName(path, ToUtf16(c.extension)));
        EXPECT_EQ(ToUtf8(path), folder.root() + "/" + c.expected);
    }
    // The carry: after AAAZ comes AABA.
    TempFolder folder;
    for (char last = 'A'; last <= 'Z'; ++last)
        writeBytes(fs::path(folder.root()) / (std::string("AAA") + last + ".MP4"), {1});
    std::u16string path = ToUtf16(folder.root() + "/");
    ASSERT_TRUE(MakeDeviceFileName(path, u"MP4"));
    EXPECT_EQ(ToUtf8(path), folder.root() + "/AABA.MP4");
}

// The device's folders are found whatever their case, and the location follows the device's spelling.
TEST_F(DeviceCopy, FoldersAreFoundWhateverTheirCase)
{
    const fs::path upper = root() / "IPOD_CONTROL";
    fs::rename(root() / "iPod_Control", upper);
    fs::rename(upper / "iTunes", upper / "ITUNES");
    fs::create_directories(upper / "MUSIC");
    ASSERT_EQ(WriteFixtureDatabase((upper / "ITUNES" / "ITUNESDB").string(), 1), "");
    ASSERT_EQ(copy(makeMovie("Walk.m4v", 1000), u"Walk", 3), 1);
    EXPECT_EQ(folderNames(upper), (std::vector<std::string>{"ITUNES", "MUSIC"}));
    EXPECT_TRUE(fs::exists(upper / "MUSIC" / "F23" / "AAAA.m4v"));
    const ReadDatabase read = ReadDeviceDatabase((upper / "ITUNES" / "ITUNESDB").string());
    ASSERT_EQ(read.tracks.size(), 2u);
    EXPECT_EQ(read.tracks.back().location, ":IPOD_CONTROL:MUSIC:F23:AAAA.m4v");
    EXPECT_EQ(read.tracks.back().fileType, "MPEG-4 Video");
}

// Each bad database and a failing write end the copy with their line (the log drops the carriage return), leave the
// database as it was byte for byte and take the copied movie away again.
TEST_F(DeviceCopy, ABadDatabaseOrAFailedWriteLeavesTheDeviceAsItWas)
{
    const struct {
        const char* name;
        std::function<void(Bytes&)> spoil;
        bool failWrite;
    } cases[] = {
        {"truncated", [](Bytes& db) { db.resize(db.size() - 100); }, false},
        {"a data set longer than the file", [](Bytes& db) { db[u32(db, 4) + 8] += 8; }, false},
        {"a total length other than the file's", [](Bytes& db) { db[8] -= 4; }, false},
        {"another tag", [](Bytes& db) { db[u32(db, 4)] = 'x'; }, false},
        {"the write fails", [](Bytes&) {}, true},
    };
    const fs::path movie = makeMovie("Trip.mp4", 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root() / "iPod_Control" / "Music");
        ASSERT_EQ(WriteFixtureDatabase(database().string(), 1), "");
        Bytes spoilt = readBytes(database());
        c.spoil(spoilt);
        writeBytes(database(), spoilt);
        LogCapture log;
        {
            // The movie fits under the limit; the grown database does not.
            const ScopedFileSizeLimit limit(c.failWrite ? spoilt.size() + 16 : UINT64_MAX / 2);
            EXPECT_EQ(copy(movie, u"Trip", 10), 0);
        }
        EXPECT_TRUE(log.has("Write to iPod error: WriteIpodPlaylist failed."));
        // A spoilt database is named with the record at fault before that line.
        EXPECT_EQ(log.lines().size(), c.failWrite ? 1u : 2u);
        // The job's cause names the database, and for a spoilt one the record at fault as the log does.
        const std::string cause = TakeJobFailure();
        const std::string named = "'" + database().string() + "': ";
        EXPECT_EQ(cause.rfind((c.failWrite ? "Cannot write the iPod's database "
                                           : "Cannot add the movie to the iPod's "
                                             "database ") +
                                  named,
                              0),
                  0u)
            << cause;
        if (!c.failWrite) {
            EXPECT_NE(cause.find(log.lines()[0]), std::string::npos) << cause;
        }
        EXPECT_EQ(readBytes(database()), spoilt);
        EXPECT_TRUE(folderNames(music()).empty());
        EXPECT_FALSE(fs::exists(database().string() + ".bak"));
    }
}

// Without a device, with too little room on it or without its database, nothing is written; the reason is logged
// and noted as the job's cause.
TEST_F(DeviceCopy, NoDeviceOrNoRoomWritesNothing)
{
    const fs::path movie = makeMovie("Trip.mp4", 1000);
    {
        fs::remove_all(root() / "iPod_Control");
        LogCapture log;
        EXPECT_EQ(copy(movie, u"Trip", 10), 0);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Write to iPod error: Can't find iPod."});
        EXPECT_EQ(TakeJobFailure(), "Cannot find an iPod: no removable drive holds the folder iPod_Control/iTunes");
        EXPECT_TRUE(folderNames(root()).empty());
    }
    {
        fs::create_directories(iTunes());
        ASSERT_EQ(WriteFixtureDatabase(database().string(), 1), "");
        const Bytes original = readBytes(database());
        // A sparse movie larger than the device's free room: nothing of it is read. Larger than the whole file
        // system, so that room other tests free meanwhile cannot make it fit (then the copy would read it all).
        const fs::path huge = fs::path(m_sources.root()) / "Huge.mp4";
        writeBytes(huge, {});
        fs::resize_file(huge, fs::space(root()).capacity + 2000000);
        LogCapture log;
        EXPECT_EQ(copy(huge, u"Huge", 10), 0);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Write to iPod error: not enough free space on ipod."});
        EXPECT_EQ(TakeJobFailure().rfind(
                      "Cannot copy '" + huge.string() + "': the iPod at '" + root().string() + "/' has ", 0),
                  0u);
        EXPECT_EQ(folderNames(root() / "iPod_Control"), std::vector<std::string>{"iTunes"});
        EXPECT_EQ(readBytes(database()), original);
    }
    {
        const fs::path moved = root().string() + "-moved";
        fs::rename(database(), moved);
        LogCapture log;
        EXPECT_EQ(copy(movie, u"Trip", 10), 0);
        fs::rename(moved, database());
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"Write to iPod error: open DB file failed: " + database().string()});
        EXPECT_EQ(TakeJobFailure(),
                  "Cannot open the iPod's database '" + database().string() + "': the file does not exist");
    }
    {
        LogCapture log;
        const fs::path missing = fs::path(m_sources.root()) / "Missing.mp4";
        EXPECT_EQ(copy(missing, u"Missing", 10), 0);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"Write to iPod error: open media file failed: " + missing.string()});
        EXPECT_EQ(TakeJobFailure(), "Cannot open the movie '" + missing.string() + "': the file does not exist");
    }
}

namespace {

// The device's room as the space figures report it to the copy, while the report lasts.
ULONGLONG s_reportedRoom = 0;

struct RoomReport {
    RoomReport()
    {
        SetDiskSpaceForTesting([](const std::string&) {
            return DiskSpaceFigures{s_reportedRoom, s_reportedRoom * 2, s_reportedRoom};
        });
    }
    ~RoomReport() { SetDiskSpaceForTesting(nullptr); }
};

} // namespace

// A copy starts only when the device keeps a million bytes beside the movie; a device reported short of that is
// refused before anything is written, never half-way through the copy.
TEST_F(DeviceCopy, ACopyStartsOnlyWhenTheMovieFitsWithItsMargin)
{
    const fs::path movie = makeMovie("Trip.mp4", 5000);
    const ULONGLONG size = fs::file_size(movie);
    const struct {
        const char* what;
        ULONGLONG room;
        bool copied;
    } cases[] = {
        {"less room than the movie", size - 1, false},
        {"the movie's size", size, false},
        {"one byte short of the margin", size + 999999, false},
        {"the movie and the margin", size + 1000000, true},
    };
    const RoomReport report;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root() / "iPod_Control" / "Music");
        ASSERT_EQ(WriteFixtureDatabase(database().string(), 0), "");
        const Bytes original = readBytes(database());
        s_reportedRoom = c.room;
        LogCapture log;
        EXPECT_EQ(copy(movie, u"Trip", 10), c.copied ? 1 : 0);
        if (c.copied) {
            EXPECT_EQ(folderNames(music()), std::vector<std::string>{"AAAA.mp4"});
            continue;
        }
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Write to iPod error: not enough free space on ipod."});
        EXPECT_EQ(TakeJobFailure(), "Cannot copy '" + movie.string() + "': the iPod at '" + root().string() +
                                        "/' has " + std::to_string(c.room) + " bytes free, and the movie needs " +
                                        std::to_string(size) + " with 1000000 to spare");
        EXPECT_EQ(folderNames(root() / "iPod_Control"), std::vector<std::string>{"iTunes"});
        EXPECT_EQ(readBytes(database()), original);
    }
}

TEST_F(DeviceCopy, TheReadinessCheckNamesWhatIsMissing)
{
    {
        LogCapture log;
        EXPECT_EQ(iPodIsReady(), 0);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Open DB file failed: " + database().string()});
    }
    {
        ASSERT_EQ(WriteFixtureDatabase(database().string(), 0), "");
        LogCapture log;
        EXPECT_EQ(iPodIsReady(), 1);
        EXPECT_TRUE(log.lines().empty());
    }
    {
        fs::remove_all(root() / "iPod_Control");
        LogCapture log;
        EXPECT_EQ(iPodIsReady(), 0);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Delete file from iPod error: Can't find iPod."});
    }
}
