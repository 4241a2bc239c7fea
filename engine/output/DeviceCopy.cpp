// Finding the device, copying the movie and registering it in the device's database.
#include <engine/output/DeviceCopy.h>

#include <engine/base/EngineLog.h>
#include <engine/base/EngineMessages.h>
#include <engine/base/JobFailure.h>
#include <engine/base/MainWindow.h>
#include <engine/output/DeviceDatabase.h>
#include <platform/win32/Drives.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

// Puts a movie on a removable player and enters it in the player's database. SaveMovieToDevice
// drives the work: it finds the device, checks the database, the movie and the free space, makes
// the folders, picks a free file name, copies, and only then has InsertTrack replace the database.
// The order matters because an entry must point at a finished file, so a failure after the copy
// began deletes the target again. Paths go through onDevice, which adopts the spelling found on
// the device. Failures return 0, an empty optional or FALSE, with the cause noted for the job.
constexpr DWORD kCopyBlockBytes = 2 * 1024 * 1024;
// The copy goes ahead only when the device keeps this much room beside the movie.
constexpr ULONGLONG kSpareBytes = 1000000;
// Four letters give 26^4 = 456,976 names for each extension.
constexpr int kNameLetters = 4;

// File names as the device's file system tells them apart: without regard to case.
struct NameLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const { return path::Compare(a, b) < 0; }
};

// The set inherits the case-blind order, so a lookup of "AAAA.mp4" also finds "aaaa.MP4". A folder
// that cannot be listed gives an empty set, just as one without entries does.
std::set<std::u16string, NameLess> folderNames(const std::u16string& folder)
{
    std::set<std::u16string, NameLess> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(path::Join(folder, u"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(entry.cFileName);
    while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

// `folder` joined with `name` as the device spells it: the exact name when present, else the first entry whose
// name differs only in case, else `name` itself (to be made).
std::u16string onDevice(const std::u16string& folder, const std::u16string& name)
{
    // The exact spelling is tried first, which spares the folder scan in the usual case and
    // settles which entry wins when two names differ only in case.
    const std::u16string exact = path::Join(folder, name);
    if (GetFileAttributesW(exact.c_str()) != INVALID_FILE_ATTRIBUTES)
        return exact;
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(path::Join(folder, u"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return exact;
    std::u16string found = exact;
    do {
        if (path::Equal(entry.cFileName, name)) {
            found = path::Join(folder, entry.cFileName);
            break;
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return found;
}

// Resolves one component at a time, each inside the folder the previous step found. Once a
// component is missing, the later ones find nothing to match and are joined as given, so the
// result is still a usable path for something to be made.
std::u16string onDevice(std::u16string folder, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names)
        folder = onDevice(folder, name);
    return folder;
}

// INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit included, so it must be ruled
// out before that bit is tested.
bool isFolder(const std::u16string& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An existing folder counts as success. CreateDirectoryW makes the last level only, so the parent
// must be there already.
bool makeFolder(const std::u16string& folder)
{
    return isFolder(folder) || CreateDirectoryW(folder.c_str(), nullptr);
}

std::u16string databasePath(const std::u16string& root)
{
    return onDevice(root, {u"iPod_Control", u"iTunes", u"iTunesDB"});
}

// The file's place as the database records it: its path below the device root, '/' written as ':'.
std::u16string locationOf(const std::u16string& root, const std::u16string& file)
{
    // With the root "X:/", the file "X:/iPod_Control/Music/F23/AAAA.mp4" becomes
    // ":iPod_Control:Music:F23:AAAA.mp4". The root must be a prefix of the file and bring its own
    // final separator, or the location would begin with two colons.
    std::u16string location = u":" + file.substr(root.size());
    std::replace(location.begin(), location.end(), u'/', u':');
    return location;
}

// Joins two 32-bit draws into one 64-bit number and draws again on 0, so the id given to a track
// is never zero.
uint64_t randomDatabaseId()
{
    std::random_device source;
    uint64_t id = 0;
    while (id == 0)
        id = uint64_t(source()) << 32 | source();
    return id;
}

// An MP4-family movie is a sequence of boxes: a 32-bit big-endian size (1: a 64-bit size follows the type; 0: the
// box runs to the end of its parent), then a four-letter type.
constexpr uint32_t boxType(const char (&name)[5])
{
    // Packs the letters in file order, so "mvhd" gives 0x6D766864, the same value bigEndian reads
    // from a header's type field. The casts to uint8_t keep a letter above 127 from spreading its
    // sign bit over the others.
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint32_t(uint8_t(name[3]));
}

// Takes at most 8 bytes; more would shift the first ones out. The bytes 00 00 01 2C give 300.
uint64_t bigEndian(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Seeks from the start of the file on each call, so callers need not track the file position. A
// read cut short by the end of the file counts as a failure.
bool readAt(HANDLE file, uint64_t offset, uint8_t* bytes, DWORD count)
{
    LARGE_INTEGER at{};
    at.QuadPart = LONGLONG(offset);
    DWORD read = 0;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadFile(file, bytes, count, &read, nullptr) &&
           read == count;
}

// A half-open range: `end` is the first byte past the box, so content and end can be passed
// straight back to findBox to search the children.
struct BoxSpan {
    uint64_t content = 0; // the first byte after the box's header
    uint64_t end = 0;
};

// The first box of `type` among the boxes that fill [begin, end); nothing when there is none or a size does not
// fit its parent.
std::optional<BoxSpan> findBox(HANDLE file, uint64_t begin, uint64_t end, uint32_t type)
{
    // Testing at < end first keeps the unsigned difference from wrapping. Fewer than 8 bytes left
    // cannot hold a header, so they end the search.
    for (uint64_t at = begin; at < end && end - at >= 8;) {
        uint8_t header[16];
        if (!readAt(file, at, header, 8))
            return std::nullopt;
        uint64_t size = bigEndian(header, 4);
        uint64_t headerBytes = 8;
        if (size == 1) {
            if (end - at < 16 || !readAt(file, at + 8, header + 8, 8))
                return std::nullopt;
            size = bigEndian(header + 8, 8);
            headerBytes = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // A size below the header's own would let the walk stand still or step back into the
        // header, and one beyond the parent would leave its range. Comparing with end - at instead
        // of adding to at also avoids overflow from a huge 64-bit size.
        if (size < headerBytes || size > end - at)
            return std::nullopt;
        if (bigEndian(header + 4, 4) == type)
            return BoxSpan{at + headerBytes, at + size};
        at += size;
    }
    return std::nullopt;
}

// The reason of the last failed call in words a user can act on; taken before anything else runs.
std::string lastReason()
{
    // Nearly every system call may replace the last error, so a caller must ask before it closes,
    // deletes or sends anything.
    const DWORD code = GetLastError();
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return "the file does not exist";
    case ERROR_PATH_NOT_FOUND:
        return "its folder does not exist";
    case ERROR_ACCESS_DENIED:
        return "access is denied";
    case ERROR_WRITE_PROTECT:
        return "the device is read-only";
    case ERROR_SHARING_VIOLATION:
        return "the file is in use";
    case ERROR_DISK_FULL:
        return "the device is full";
    default:
        return "system error " + std::to_string(code);
    }
}

// Why the copy failed, for the job's message: the log's lines only name the step.
void noteCause(const std::string& operation, const std::u16string& subject, const std::string& cause)
{
    NoteJobFailure(Error(operation, ToUtf8(subject), cause).message());
}

// The flush makes the system hand its buffered data to the device now, so a write error can still
// surface while the caller is able to restore the old database.
bool writeAll(DeviceFile& file, const std::vector<uint8_t>& bytes)
{
    DWORD written = 0;
    return WriteFile(file.Handle(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size() &&
           FlushFileBuffers(file.Handle());
}

} // namespace

DeviceFile::~DeviceFile()
{
    Close();
}

BOOL DeviceFile::OpenRead(const WCHAR* path)
{
    // Closing first lets one object be reused for another file without leaking the earlier handle.
    Close();
    m_handle =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, while this class marks "not open"
    // with null. Without the conversion Close would treat the failed value as an open file.
    if (m_handle == INVALID_HANDLE_VALUE)
        m_handle = nullptr;
    m_write = false;
    return m_handle != nullptr;
}

BOOL DeviceFile::OpenWrite(const WCHAR* path)
{
    Close();
    // CREATE_ALWAYS empties an existing file at once, which is why InsertTrack moves the database
    // aside before it opens the new one.
    m_handle =
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE)
        m_handle = nullptr;
    m_write = true;
    return m_handle != nullptr;
}

// FALSE means that closing failed or that nothing was open. The handle is forgotten in both cases,
// so a second call or the destructor cannot close it twice.
BOOL DeviceFile::Close()
{
    if (!m_handle)
        return FALSE;
    const BOOL closed = CloseHandle(m_handle);
    m_handle = nullptr;
    return closed;
}

std::optional<std::u16string> FindDevice()
{
    // The first call returns the room needed with the final NUL, the second the length without it.
    // A length that is not smaller therefore means the call failed or the list grew in between.
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    std::u16string roots(needed, u'\0');
    const DWORD length = GetLogicalDriveStringsW(needed, roots.data());
    if (length >= needed)
        return std::nullopt;
    // The roots lie one after another, each ended by a NUL. Two roots of 3 characters give a
    // length of 8, and `at` goes 0, 4, 8 and stops.
    for (size_t at = 0; at < length;) {
        const size_t end = roots.find(u'\0', at);
        const std::u16string root = roots.substr(at, end - at);
        at = end + 1;
        if (GetDriveTypeW(root.c_str()) == DRIVE_REMOVABLE && isFolder(onDevice(root, {u"iPod_Control", u"iTunes"})))
            return root;
    }
    return std::nullopt;
}

// The chosen name is appended directly, so `folder` must arrive with its final separator. It is
// left unchanged when no name is free, and the caller's message relies on that.
BOOL MakeDeviceFileName(std::u16string& folder, const std::u16string& extension)
{
    const std::set<std::u16string, NameLess> taken = folderNames(folder);
    const std::u16string suffix = extension.empty() ? u"" : u"." + extension;
    int total = 1;
    for (int i = 0; i < kNameLetters; ++i)
        total *= 26;
    for (int number = 0; number < total; ++number) {
        // Writes the number in base 26 from the last letter backwards: 0 gives AAAA, 1 gives AAAB
        // and 27 gives AABB.
        std::u16string name(kNameLetters, u'A');
        for (int i = kNameLetters - 1, rest = number; i >= 0; --i, rest /= 26)
            name[i] = char16_t(u'A' + rest % 26);
        if (!taken.count(name + suffix)) {
            folder += name + suffix;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CopyWithProgress(const WCHAR* source, const WCHAR* target)
{
    DeviceFile in;
    DeviceFile out;
    if (!in.OpenRead(source) || !out.OpenWrite(target))
        return FALSE;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(in.Handle(), &size))
        return FALSE;
    std::vector<uint8_t> block(kCopyBlockBytes);
    ULONGLONG copied = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(in.Handle(), block.data(), kCopyBlockBytes, &read, nullptr))
            return FALSE;
        if (read == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(out.Handle(), block.data(), read, &written, nullptr) || written != read)
            return FALSE;
        copied += read;
        // Taking the larger of the two keeps the percentage at 100 or below if the source grows
        // during the copy. The divisor cannot be 0, since at least one byte was copied by this
        // point.
        const ULONGLONG total = std::max<ULONGLONG>(ULONGLONG(size.QuadPart), copied);
        SendMessageW(g_hwndMain, CM_SET_PROGRESS, WPARAM(copied * 100 / total), 0);
    }
    // Closed by hand because the destructor drops the result, and a failure here must not be
    // reported as a finished copy.
    if (!out.Close())
        return FALSE;
    SendMessageW(g_hwndMain, CM_SET_PROGRESS, 100, 0);
    return TRUE;
}

std::optional<uint32_t> MovieLengthMs(const WCHAR* file)
{
    DeviceFile movie;
    LARGE_INTEGER size{};
    if (!movie.OpenRead(file) || !GetFileSizeEx(movie.Handle(), &size))
        return std::nullopt;
    // The mvhd box is a direct child of moov, so it is looked for only inside that range; findBox
    // does not descend by itself.
    const std::optional<BoxSpan> moov = findBox(movie.Handle(), 0, uint64_t(size.QuadPart), boxType("moov"));
    const std::optional<BoxSpan> mvhd =
        moov ? findBox(movie.Handle(), moov->content, moov->end, boxType("mvhd")) : std::nullopt;
    // Version and flags, then two times, the time scale and the duration: 32-bit times in version 0, 64-bit in 1.
    uint8_t header[32];
    if (!mvhd || mvhd->end - mvhd->content < 20 || !readAt(movie.Handle(), mvhd->content, header, 20))
        return std::nullopt;
    const bool wide = header[0] == 1;
    if (wide && (mvhd->end - mvhd->content < 32 || !readAt(movie.Handle(), mvhd->content, header, 32)))
        return std::nullopt;
    // Version 0 has 4 + 4 + 4 bytes before the time scale, hence offset 12; version 1 has 4 + 8 +
    // 8, hence 20.
    const uint64_t timeScale = bigEndian(header + (wide ? 20 : 12), 4);
    const uint64_t duration = bigEndian(header + (wide ? 24 : 16), wide ? 8 : 4);
    // A duration of all ones is "unknown"; a fragmented movie declares 0 and its length lies in the fragments.
    const uint64_t unknown = wide ? UINT64_MAX : UINT32_MAX;
    if (timeScale == 0 || duration == 0 || duration == unknown)
        return std::nullopt;
    // Adding half the time scale rounds to the nearest millisecond: a duration of 2 at a scale of
    // 3 gives 2001 / 3 = 667. The 128-bit type is needed because a 64-bit duration times 1000 can
    // overflow.
    const unsigned __int128 ms = (static_cast<unsigned __int128>(duration) * 1000 + timeScale / 2) / timeScale;
    return uint32_t(std::min<unsigned __int128>(ms, UINT32_MAX));
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const WCHAR* path)
{
    DeviceFile file;
    LARGE_INTEGER size{};
    // ReadFile takes a 32-bit count, so a larger file is refused instead of being read in part. An
    // empty file is a success with no bytes.
    if (!file.OpenRead(path) || !GetFileSizeEx(file.Handle(), &size) || size.QuadPart > LONGLONG(UINT32_MAX))
        return std::nullopt;
    std::vector<uint8_t> bytes(size_t(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Handle(), bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size()))
        return std::nullopt;
    return bytes;
}

BOOL InsertTrack(const std::vector<uint8_t>& image, const WCHAR* database, const std::u16string& root,
                 const WCHAR* target, const WCHAR* title, uint32_t lengthMs)
{
    const std::u16string file = target;
    LARGE_INTEGER size{};
    {
        DeviceFile copied;
        if (!copied.OpenRead(target) || !GetFileSizeEx(copied.Handle(), &size)) {
            noteCause("read the copied movie", file, lastReason());
            return FALSE;
        }
    }
    DeviceTrack track{title,    locationOf(root, file), path::ExtensionWithoutDot(file), ULONGLONG(size.QuadPart),
                      lengthMs, randomDatabaseId()};
    const Result<std::vector<uint8_t>> grown = AddTrackToDatabase(image, track);
    // The new database is built wholly in memory first, so a rejected image leaves the device's
    // file untouched.
    if (!grown) {
        PRINTF("%s", grown.error().message().c_str());
        noteCause("add the movie to the iPod's database", database, grown.error().message());
        return FALSE;
    }
    const std::u16string backup = std::u16string(database) + u".bak";
    // MoveFileW does not replace an existing file, so the backup of an earlier insert has to go
    // first. After a success the new backup stays beside the database.
    DeleteFileW(backup.c_str());
    if (!MoveFileW(database, backup.c_str())) {
        noteCause("keep the iPod's database as", backup, lastReason());
        return FALSE;
    }
    DeviceFile out;
    if (out.OpenWrite(database) && writeAll(out, grown.value()) && out.Close())
        return TRUE;
    // A short write (a full device) would leave the player a broken database: the previous one goes back.
    noteCause("write the iPod's database", database, lastReason() + "; the previous database is kept");
    // The file must be closed before it can be deleted, and deleted before the backup can take its
    // name again. Close does nothing if the file never opened.
    out.Close();
    DeleteFileW(database);
    MoveFileW(backup.c_str(), database);
    return FALSE;
}

int SaveMovieToDevice(const WCHAR* file, const WCHAR* title, int length)
{
    const std::optional<std::u16string> root = FindDevice();
    if (!root) {
        PRINTF("Write to iPod error: Can't find iPod.\r");
        NoteJobFailure("Cannot find an iPod: no removable drive holds the folder iPod_Control/iTunes");
        return 0;
    }
    const std::u16string database = databasePath(*root);
    // Opened this early so that an unreadable database stops the job before a long copy; its bytes
    // are read only after the copy.
    DeviceFile databaseFile;
    if (!databaseFile.OpenRead(database.c_str())) {
        noteCause("open the iPod's database", database, lastReason());
        PRINTF("Write to iPod error: open DB file failed: %ls\r", database.c_str());
        return 0;
    }
    DeviceFile movie;
    LARGE_INTEGER movieSize{};
    if (!movie.OpenRead(file) || !GetFileSizeEx(movie.Handle(), &movieSize)) {
        noteCause("open the movie", file, lastReason());
        PRINTF("Write to iPod error: open media file failed: %ls\r", file);
        return 0;
    }
    ULARGE_INTEGER freeBytes{};
    // A failed query does not stop the job: the copy is tried, and a full device then shows up as
    // a failed write.
    if (GetDiskFreeSpaceExW(root->c_str(), &freeBytes, nullptr, nullptr) &&
        freeBytes.QuadPart < ULONGLONG(movieSize.QuadPart) + kSpareBytes) {
        PRINTF("Write to iPod error: not enough free space on ipod.\r");
        noteCause("copy", file,
                  "the iPod at '" + ToUtf8(*root) + "' has " + std::to_string(freeBytes.QuadPart) +
                      " bytes free, and the movie needs " + std::to_string(movieSize.QuadPart) + " with " +
                      std::to_string(kSpareBytes) + " to spare");
        return 0;
    }
    std::u16string folder = onDevice(*root, {u"iPod_Control", u"Music"});
    // Both paths are worked out before the loop, so assigning `folder` inside does not disturb
    // them. The outer folder comes first because makeFolder needs an existing parent.
    for (const std::u16string& next : {folder, onDevice(folder, u"F23")}) {
        folder = next;
        if (!makeFolder(folder)) {
            noteCause("make the folder", folder, lastReason());
            PRINTF("Write to iPod error: can't create directory : %ls\r", folder.c_str());
            return 0;
        }
    }
    std::u16string target = path::WithTrailingSeparator(folder);
    const bool named = MakeDeviceFileName(target, path::ExtensionWithoutDot(file));
    if (!named || !CopyWithProgress(file, target.c_str())) {
        noteCause("copy", file,
                  named ? "writing '" + ToUtf8(target) + "' failed: " + lastReason()
                        : "every name from AAAA to ZZZZ is taken in '" + ToUtf8(target) + "'");
        PRINTF("Write to iPod error: can't copy file : %ls to %ls.\r", file, target.c_str());
        // Without a free name `target` still holds the folder's path, so there is no file of this
        // run to remove.
        if (named)
            DeleteFileW(target.c_str());
        return 0;
    }
    // The movie's own length: the album's music may run past its pictures and be cut, and whole seconds are not
    // what the player shows.
    const std::optional<uint32_t> declared = MovieLengthMs(file);
    if (!declared)
        PRINTF("The movie %ls declares no play length: the device records %d s", file, length);
    // The seconds are widened before the multiplication, as an int would overflow above 2,147,483
    // s. A length of 210 gives 210,000 ms, and a negative one gives 0.
    const uint32_t lengthMs = declared.value_or(uint32_t(std::clamp<int64_t>(int64_t(length) * 1000, 0, UINT32_MAX)));
    int result = 0;
    if (const std::optional<std::vector<uint8_t>> image = ReadWholeFile(database.c_str()); !image) {
        noteCause("read the iPod's database", database, lastReason());
        PRINTF("Write to iPod error: read DB file failed: %ls\r", database.c_str());
    } else if (!InsertTrack(*image, database.c_str(), *root, target.c_str(), title, lengthMs))
        PRINTF("Write to iPod error: WriteIpodPlaylist failed.\r");
    else
        result = 1;
    // A movie without a database entry would only take up room on the device, so the copy is
    // removed.
    if (!result)
        DeleteFileW(target.c_str());
    return result;
}

// Ready means that a device is found and its database opens for reading. Nothing is read or
// changed, and the handle is closed on return.
int iPodIsReady()
{
    const std::optional<std::u16string> root = FindDevice();
    if (!root) {
        PRINTF("Delete file from iPod error: Can't find iPod.");
        return 0;
    }
    const std::u16string database = databasePath(*root);
    DeviceFile file;
    if (!file.OpenRead(database.c_str())) {
        PRINTF("Open DB file failed: %ls", database.c_str());
        return 0;
    }
    return 1;
}
