/*
 * Exercises the Win32 file and folder calls of the platform layer on real files: opening, reading,
 * seeking, attributes, searching, moving, copying and path names, and the error code each failure
 * must leave. Most tests work in a temporary folder of their own, so they do not see each other's
 * files. Results are checked through the standard library where possible, so that a mistake in the
 * calls under test cannot hide itself. Codes from GetLastError are read right after the call
 * concerned, before another call can replace them. The last test builds files around a version
 * record and looks for it at chosen offsets.
 */
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

#include <platform/win32/Errors.h>
#include <platform/win32/FileVersion.h>
#include <platform/win32/Files.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads through the standard library and not through ReadFile, as an independent view of the disk.
// A file that cannot be opened gives an empty string, just like an empty file, so a test that must
// tell the two apart has to check for existence as well.
std::string ReadAll(const std::u16string& file)
{
    std::ifstream in(ToUtf8(file), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Sorted because directory_iterator promises no order. It leaves out "." and ".." but includes
// hidden names and folders, so comparing the whole list also reveals temporary files left behind.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, WriteSeekReadAndSizeRoundTrip)
{
    TempFolder folder;
    const std::u16string name = folder.path("data.bin");
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS reports ERROR_ALREADY_EXISTS when it replaces a file, so ERROR_SUCCESS
    // confirms that this one is new.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    // Starts at a value that cannot be right, so the 0 below proves that the call wrote the high
    // half.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);

    // Reading 3 bytes from offset 4 gives "456". The next seek counts from the end: 10 - 2 = 8,
    // which leaves "89".
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, 3, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "456");
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 8u);
    // Asks for 16 bytes where 2 are left: a short read is a success, and done is the only measure
    // of it. The buffer still holds the "6" of the earlier read behind "89", so the string must be
    // cut at done.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "89");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u) << "the end of the file reads as success with nothing read";

    // The position is 10 after the reads, and 10 - 20 would lie before the start of the file. The
    // failure shows in both the return value and the code.
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

    LARGE_INTEGER position{};
    LARGE_INTEGER distance{};
    distance.QuadPart = 6;
    // SetEndOfFile cuts the file at the current position, so this seek decides the new size: 6
    // bytes remain, "012345".
    ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_BEGIN));
    EXPECT_EQ(position.QuadPart, 6);
    ASSERT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 6);
    EXPECT_TRUE(FlushFileBuffers(file));

    FILETIME created{}, accessed{}, written{};
    ASSERT_TRUE(GetFileTime(file, &created, &accessed, &written));
    // Any file written now lies well after 2001 (a FILETIME high part above 0x01C0_0000).
    EXPECT_GT(written.dwHighDateTime, 0x01C00000u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(ReadAll(name), "012345");
}

TEST(Files, DispositionsFollowTheWindowsRules)
{
    struct DispositionCase {
        const char* name;
        DWORD disposition;
        bool file_exists;
        bool opens;
        DWORD last_error;
        const char* content_after; // of the file once the handle is closed; nullptr when it does not exist
    };
    constexpr DispositionCase kCases[] = {
        {"create new, absent", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {"create new, present", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {"create always, absent", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"create always, present", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {"open existing, absent", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"open existing, present", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {"open always, absent", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"open always, present", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {"truncate existing, absent", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"truncate existing, present", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    // The rows differ in whether the file is there beforehand. CREATE_ALWAYS and OPEN_ALWAYS
    // succeed on an existing file but still set ERROR_ALREADY_EXISTS, while CREATE_NEW fails on it
    // with the different code ERROR_FILE_EXISTS.
    for (const DispositionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that a file created by one row does not count as present
        // in the next.
        TempFolder folder;
        const std::u16string name = folder.path("file.txt");
        if (c.file_exists)
            folder.write("file.txt", "old");
        HANDLE file =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Checked for successful opens too. The second row ends in ERROR_FILE_EXISTS and the third
        // expects ERROR_SUCCESS, so a success must not leave an old code standing.
        EXPECT_EQ(GetLastError(), c.last_error);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        // Existence is compared separately because ReadAll returns "" for a missing file as well
        // as for an empty one.
        EXPECT_EQ(std::filesystem::exists(ToUtf8(name)), c.content_after != nullptr);
        if (c.content_after) {
            EXPECT_EQ(ReadAll(name), c.content_after);
        }
    }
}

TEST(Files, MissingFileAndMissingFolderHaveTheirOwnCodes)
{
    TempFolder folder;
    const std::u16string missing_file = folder.path("none.txt");
    const std::u16string missing_folder = folder.path("none/none.txt");
    // Holds the path by reference, so the strings have to outlive the table; both are locals of
    // the test, declared before it.
    struct MissingCase {
        const char* name;
        const std::u16string& path;
        DWORD code;
    };
    const MissingCase kCases[] = {
        {"missing file", missing_file, ERROR_FILE_NOT_FOUND},
        {"missing folder", missing_folder, ERROR_PATH_NOT_FOUND},
    };
    for (const MissingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Opening, querying and deleting must agree on the code for the same path, so a caller can
        // tell a missing file from a missing folder whichever call it makes.
        EXPECT_EQ(CreateFileW(c.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.code);
        EXPECT_EQ(GetFileAttributesW(c.path.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), c.code);
        EXPECT_FALSE(DeleteFileW(c.path.c_str()));
        EXPECT_EQ(GetLastError(), c.code);
    }
    // Even a disposition that creates files does not create the folders above them.
    EXPECT_EQ(CreateFileW(missing_folder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Files, HandlesKeepToTheirAccessAndFoldersDoNotOpen)
{
    TempFolder folder;
    const std::u16string name = folder.write("file.txt", "abc");
    HANDLE writer = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char buffer[4];
    // The value 9 is there to be overwritten: a refused read must still set the count to 0, so
    // that a caller who looks only at the count finds no data.
    DWORD done = 9;
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(done, 0u);
    CloseHandle(writer);

    HANDLE reader = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
    // The refused write must not have touched the content.
    EXPECT_EQ(ReadAll(name), "abc");

    // The folder exists, so the code is ERROR_ACCESS_DENIED and not one of the "not found" codes.
    EXPECT_EQ(CreateFileW(folder.path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Files, AFullDiskIsAFailureNeverAShortSuccess)
{
    // /dev/full refuses every write with "no space left", as a full disk does.
    HANDLE full = CreateFileW(u"/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(full, INVALID_HANDLE_VALUE);
    // Starts at 99 so that the 0 below is known to come from the call. The error has to surface in
    // WriteFile itself, where the caller can still react to it.
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(full, "data", 4, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(written, 0u);
    CloseHandle(full);
}

TEST(Files, DeleteOnCloseRemovesTheFile)
{
    TempFolder folder;
    const std::u16string name = folder.path("scratch.tmp");
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The name must still be visible while the handle is open. Removing it already at opening
    // would pass the last check but fail this one.
    EXPECT_NE(GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
    CloseHandle(file);
    EXPECT_EQ(GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Files, AttributesDescribeFoldersFilesAndDotNames)
{
    TempFolder folder;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(folder.write("a.txt", "12345").c_str(), GetFileExInfoStandard, &data));
    // The attributes are compared for equality, not tested bit by bit: FILE_ATTRIBUTE_NORMAL
    // stands alone. A leading dot makes a name hidden, which replaces NORMAL on a file and is
    // added to DIRECTORY on a folder.
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(GetFileAttributesW(folder.makeFolder("sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(folder.write(".hidden").c_str()), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesW(folder.makeFolder(".config").c_str()),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
}

TEST(Files, ProgramFolderFilesOpenWhateverTheCaseOfTheirName)
{
    TempFolder program;
    program.write("pictrelle.xml", "<x/>");
    // The file on disk starts with a small p and is opened below with a capital P. The variable
    // names the folder in which the case is ignored, so it must be set before the open and stay
    // set during it.
    ScopedEnvironment environment("TOVARI_PROGRAM_DIR", program.root());
    HANDLE file = CreateFileW(program.path("Pictrelle.xml").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 4u);
    CloseHandle(file);
}

// Collects every name a search yields and puts the code that ended it into error: that of
// FindFirstFileW when nothing was listed, otherwise that of the FindNextFileW call that found no
// more.
std::vector<std::string> List(const std::u16string& pattern, DWORD& error)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled data with the first match, so the name is stored before
    // the search moves on.
    do {
        names.push_back(ToUtf8(data.cFileName));
    } while (FindNextFileW(find, &data));
    // Read before FindClose, which could replace the code.
    error = GetLastError();
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST(Files, FindListsMatchesSortedByNameIgnoringCase)
{
    TempFolder folder;
    // "b.JPG" and "B.jpg" are the same name when case is ignored, so they test the order of
    // equals: the expected lists put the capital B first.
    for (const char* name : {"b.JPG", "a.jpg", "C.jpg", "B.jpg", "notes.txt", "README"})
        folder.write(name);
    folder.makeFolder("Sub.jpg");

    struct ListCase {
        const char* pattern;
        std::vector<std::string> names;
        DWORD error; // after the last entry, or of FindFirstFileW when it lists nothing
    };
    // "?.JPG" drops "Sub.jpg" because the question mark stands for one character. "*.*" also lists
    // README, which has no dot, just as "*" does. An existing folder without a match gives
    // ERROR_FILE_NOT_FOUND, a missing folder ERROR_PATH_NOT_FOUND.
    const ListCase kCases[] = {
        {"*.jpg", {"a.jpg", "B.jpg", "b.JPG", "C.jpg", "Sub.jpg"}, ERROR_NO_MORE_FILES},
        {"?.JPG", {"a.jpg", "B.jpg", "b.JPG", "C.jpg"}, ERROR_NO_MORE_FILES},
        {"*", {".", "..", "a.jpg", "B.jpg", "b.JPG", "C.jpg", "notes.txt", "README", "Sub.jpg"}, ERROR_NO_MORE_FILES},
        {"*.*", {".", "..", "a.jpg", "B.jpg", "b.JPG", "C.jpg", "notes.txt", "README", "Sub.jpg"}, ERROR_NO_MORE_FILES},
        {"readme", {"README"}, ERROR_NO_MORE_FILES},
        {"*.png", {}, ERROR_FILE_NOT_FOUND},
        {"missing\\*.jpg", {}, ERROR_PATH_NOT_FOUND},
    };
    for (const ListCase& c : kCases) {
        SCOPED_TRACE(c.pattern);
        DWORD error = 0;
        EXPECT_EQ(List(folder.path(c.pattern), error), c.names);
        EXPECT_EQ(error, c.error);
    }

    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(folder.path("S*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    // The alternate name is the short 8.3 form; it is expected to be empty.
    EXPECT_EQ(data.cAlternateFileName[0], 0);
    FindClose(find);
}

TEST(Files, FoldersAreCreatedAndRemovedWithTheWindowsCodes)
{
    TempFolder folder;
    const std::u16string sub = folder.path("sub");
    EXPECT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(sub.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(folder.path("none/sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // Putting a file into the folder sets up the refusals that follow: the folder is no longer
    // empty, and there is now a file to hand to the folder call and a folder to hand to the file
    // call.
    folder.write("sub/file.txt");
    EXPECT_FALSE(RemoveDirectoryW(sub.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectoryW(folder.path("sub/file.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(DeleteFileW(sub.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The backslash must work as a separator here, though the file was made with a forward slash.
    // Once it is gone, the folder is empty and the same RemoveDirectoryW call that failed above
    // succeeds.
    EXPECT_TRUE(DeleteFileW(folder.path("sub\\file.txt").c_str()));
    EXPECT_TRUE(RemoveDirectoryW(sub.c_str()));
    EXPECT_EQ(GetFileAttributesW(sub.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Files, MoveNeverReplacesUnlessAskedAndNeverAFolder)
{
    TempFolder folder;
    const std::u16string source = folder.write("source.txt", "new");
    const std::u16string target = folder.write("target.txt", "old");
    const std::u16string sub = folder.makeFolder("sub");

    EXPECT_FALSE(MoveFileW(source.c_str(), target.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadAll(target), "old");

    // MOVEFILE_REPLACE_EXISTING covers files only: a folder is not replaced even when it is empty,
    // and a folder does not replace a file.
    EXPECT_FALSE(MoveFileExW(source.c_str(), sub.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetFileAttributesW(sub.c_str()), FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_FALSE(MoveFileExW(sub.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    EXPECT_TRUE(MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(GetFileAttributesW(source.c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_TRUE(MoveFileW(target.c_str(), folder.path("sub\\moved.txt").c_str()));
    EXPECT_EQ(ReadAll(folder.path("sub/moved.txt")), "new");
    // The folder now contains moved.txt, so this moves a folder that is not empty.
    EXPECT_TRUE(MoveFileW(sub.c_str(), folder.path("renamed").c_str()));
    EXPECT_EQ(GetFileAttributesW(folder.path("renamed").c_str()), FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_FALSE(MoveFileW(folder.path("none.txt").c_str(), folder.path("x.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The source exists here, so the code speaks of the target's folder; in the case before, it
    // was the source itself that was missing.
    EXPECT_FALSE(MoveFileW(folder.write("a.txt").c_str(), folder.path("none/a.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Files, CopyKeepsAnExistingTargetWhenAskedAndLeavesNoHalfFile)
{
    TempFolder folder;
    const std::u16string source = folder.write("source.txt", "fresh");
    const std::u16string target = folder.write("target.txt", "keep");

    // TRUE as the third argument means fail if the target exists; with FALSE the same copy
    // overwrites it.
    EXPECT_FALSE(CopyFileW(source.c_str(), target.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadAll(target), "keep");

    EXPECT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE));
    EXPECT_EQ(ReadAll(target), "fresh");
    EXPECT_TRUE(CopyFileW(source.c_str(), folder.path("third.txt").c_str(), TRUE));
    EXPECT_EQ(ReadAll(folder.path("third.txt")), "fresh");
    EXPECT_EQ(FolderNames(folder.root()), (std::vector<std::string>{"source.txt", "target.txt", "third.txt"}));

    // A copy that fails after it started writing (reading this process's memory file fails at once)
    // leaves the target as it was and no temporary file beside it.
    EXPECT_FALSE(CopyFileW(u"/proc/self/mem", target.c_str(), FALSE));
    EXPECT_EQ(ReadAll(target), "fresh");
    EXPECT_EQ(FolderNames(folder.root()), (std::vector<std::string>{"source.txt", "target.txt", "third.txt"}));

    EXPECT_FALSE(CopyFileW(folder.path("none.txt").c_str(), target.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFileW(source.c_str(), folder.path("none/x.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(CopyFileW(source.c_str(), folder.path().c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // None of the three failed copies may have added or removed a file, whether the source, the
    // target's folder or the target itself was at fault.
    EXPECT_EQ(FolderNames(folder.root()), (std::vector<std::string>{"source.txt", "target.txt", "third.txt"}));
}

TEST(Files, TempAndFullPathNamesFollowTheBufferRules)
{
    // Set without a trailing slash: the 8 characters become 9 because the call adds one.
    ScopedEnvironment tmp("TMPDIR", "/var/tmp");
    WCHAR buffer[MAX_PATH];
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 9u);
    EXPECT_EQ(std::u16string(buffer), u"/var/tmp/");
    // On success the result leaves out the terminating zero, but for a buffer that is too small it
    // is the size needed with it: 9 + 1 = 10. A result larger than the size passed in is how a
    // caller notices the failure.
    EXPECT_EQ(GetTempPathW(5, buffer), 10u);

    LPWSTR file_part = nullptr;
    // The ".." removes "b", leaving "/a/c.txt" with 8 characters. file_part points into buffer at
    // the last component, so it is checked before the next call writes over the buffer.
    const DWORD length = GetFullPathNameW(u"/a/b/../c.txt", MAX_PATH, buffer, &file_part);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(std::u16string(buffer), u"/a/c.txt");
    ASSERT_NE(file_part, nullptr);
    EXPECT_EQ(std::u16string(file_part), u"c.txt");
    const std::u16string relative_full = ToUtf16(std::filesystem::current_path().string() + "/x/y");
    // A relative name is completed with the current folder and its backslash turned into a slash.
    // The pointer to the file part may be null.
    EXPECT_EQ(GetFullPathNameW(u"x\\y", MAX_PATH, buffer, nullptr), relative_full.size());
    EXPECT_EQ(std::u16string(buffer), relative_full);

    ULARGE_INTEGER available{}, total{}, free_total{};
    // Exact figures depend on the machine, so only their order is checked. What this user may use
    // can be less than what is free, because file systems may hold back a reserve.
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"/tmp", &available, &total, &free_total));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, free_total.QuadPart);
    EXPECT_LE(free_total.QuadPart, total.QuadPart);
}

} // namespace

// The version record is found wherever it sits in a file read block by block: at the start, across the end
// of a block, far in; a record cut by the end of the file, or none, gives no version.
TEST(Files, FileVersionTextFindsTheRecordAnywhere)
{
    constexpr size_t kMiB = size_t(1) << 20;
    const std::string record = std::string("TovariVersion") + "Record:FileVersion=2.7.1.30";
    struct Case {
        const char* name;
        size_t offset;
        bool terminated;
        const char16_t* expected;
    };
    // The record is 40 bytes long, the last 8 being the version. Starting 20 bytes before the 1
    // MiB mark splits it right after "Record:". Starting at 1 MiB - 40 + 3 puts 37 bytes before
    // the mark, so "2.7.1" lies on one side and ".30" on the other.
    const Case cases[] = {
        {"at the start", 0, true, u"2.7.1.30"},
        {"across a block's end", kMiB - 20, true, u"2.7.1.30"},
        {"after the marker, the version across the end", kMiB - record.size() + 3, true, u"2.7.1.30"},
        {"far in", 3 * kMiB + 5, true, u"2.7.1.30"},
        {"cut by the end of the file", 10, false, u""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string content(c.offset, 'x');
        content += record;
        if (c.terminated)
            content += std::string(1, '\0') + std::string(100, 'y');
        EXPECT_EQ(FileVersionText(folder.write("module.bin", content)), c.expected);
    }
    EXPECT_EQ(FileVersionText(folder.write("plain.bin", std::string(2 * kMiB, 'z'))), u"");
    // A missing file gives the same empty text as a file without a record, so the result alone
    // does not tell a caller which it was.
    EXPECT_EQ(FileVersionText(folder.path("missing.bin")), u"");
}
