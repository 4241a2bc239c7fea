/*
 * Exercises the Win32 file-mapping calls of the platform layer, first on named and unnamed memory
 * and then on mappings backed by a file. Named memory is created through one small helper, while
 * child processes stand in for the other side where sharing or a crash across processes matters.
 * Each test maps views, writes through one and reads through another, or makes a call that must
 * fail and compares GetLastError. That code is overwritten by later calls, so it is read straight
 * after the call it belongs to. The mapping names are shared beyond a single handle, so each test
 * uses a name of its own and closes its handles at the end.
 */
#include "TestChild.h"
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Files.h>
#include <platform/win32/Sync.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testchild::Command;
using testchild::ReportMapping;

// INVALID_HANDLE_VALUE asks for memory instead of a file, and the high half of the size is fixed
// at 0, so num_bytes is the whole size. The caller owns the handle. A non-null result does not
// tell a new object from an existing one; GetLastError does, and must be read before the next
// call.
HANDLE CreateNamed(const char16_t* name, DWORD num_bytes)
{
    return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, num_bytes, name);
}

TEST(FileMapping, WhatOneProcessWritesTheOtherReads)
{
    // The child receives the name of the mapping on its command line and not the text, so the text
    // can reach it through shared memory alone. The "echo:" in front of the answer shows that the
    // child handled it and that the parent is not just reading back its own write.
    ReportMapping shared(u"FileMappingTest.echo");
    std::strcpy(shared.view(), "written by the parent");
    ASSERT_EQ(testchild::Run(Command(u"echo " + shared.name())), 0u);
    EXPECT_EQ(shared.strings(), (std::vector<std::string>{"echo:written by the parent"}));
}

TEST(FileMapping, SecondCreatorSharesAndGrowsTheObject)
{
    HANDLE first = CreateNamed(u"FileMappingTest.grow", 4096);
    ASSERT_NE(first, nullptr);
    // Success has a code too: ERROR_SUCCESS means the object is new, ERROR_ALREADY_EXISTS that a
    // valid handle to an older one came back.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto first_view = static_cast<char*>(MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(first_view, nullptr);
    EXPECT_EQ(first_view[4095], 0) << "a new object is zero-filled";
    std::strcpy(first_view, "first");

    // The size goes from 4096 to 12288 bytes while the first handle and view are still in use. The
    // text written through first_view must survive the growth. first_view was mapped at the old
    // size, so the new bytes are reached through second_view.
    HANDLE second = CreateNamed(u"FileMappingTest.grow", 3 * 4096);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    auto second_view = static_cast<char*>(MapViewOfFile(second, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(second_view, nullptr);
    EXPECT_STREQ(second_view, "first");
    second_view[3 * 4096 - 1] = 'z'; // the whole grown size is mapped

    // Asking for less than there is leaves the object as it is.
    HANDLE third = CreateNamed(u"FileMappingTest.grow", 1);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // A length of 0 maps up to the end of the object. Index 12287 is readable here although this
    // creator asked for one byte, which shows that the size was neither cut nor taken from the
    // request.
    auto third_view = static_cast<char*>(MapViewOfFile(third, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(third_view, nullptr);
    EXPECT_EQ(third_view[3 * 4096 - 1], 'z');

    for (void* view : {first_view, second_view, third_view})
        EXPECT_TRUE(UnmapViewOfFile(view));
    for (HANDLE handle : {first, second, third})
        EXPECT_TRUE(CloseHandle(handle));
}

TEST(FileMapping, ClosingTheCreatorRemovesTheNameButNotTheMemory)
{
    HANDLE creator = CreateNamed(u"FileMappingTest.owner", 4096);
    // The opener has to come before the creator closes, because the name goes away with the
    // creator's handle. From then on the opener's handle is its own way to the memory.
    HANDLE opener = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"FileMappingTest.owner");
    ASSERT_NE(opener, nullptr);
    auto view = static_cast<char*>(MapViewOfFile(creator, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The view was mapped from this handle but does not depend on it: the write below goes through
    // the view after the handle is closed.
    CloseHandle(creator);

    std::strcpy(view, "still here");
    auto opener_view = static_cast<char*>(MapViewOfFile(opener, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(opener_view, nullptr);
    EXPECT_STREQ(opener_view, "still here");
    // The opener's handle is still open at this point, so an open handle alone does not keep the
    // name. A process arriving now finds nothing, while those already holding the object go on
    // sharing it.
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"FileMappingTest.owner"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    UnmapViewOfFile(view);
    UnmapViewOfFile(opener_view);
    CloseHandle(opener);
}

TEST(FileMapping, ObjectOfACrashedCreatorIsTakenOverAsNew)
{
    // A result of 137 follows the convention of 128 plus the signal number, here 9 for SIGKILL. A
    // process ended that way runs no cleanup, so the name and its content stay behind.
    ASSERT_EQ(testchild::Run(Command(u"crash-holding FileMappingTest.stale left-over")), 128u + 9u);
    HANDLE stale = OpenFileMappingW(FILE_MAP_READ, FALSE, u"FileMappingTest.stale");
    ASSERT_NE(stale, nullptr) << "the crashed child left its object behind";
    auto stale_view = static_cast<const char*>(MapViewOfFile(stale, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(stale_view, nullptr);
    EXPECT_STREQ(stale_view, "left-over");
    UnmapViewOfFile(stale_view);
    CloseHandle(stale);

    // The name still had an object a moment ago, yet the code must be ERROR_SUCCESS and not
    // ERROR_ALREADY_EXISTS. A creator that relies on the code to decide whether to initialise the
    // memory would otherwise adopt the dead process's data.
    HANDLE fresh = CreateNamed(u"FileMappingTest.stale", 4096);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto view = static_cast<const char*>(MapViewOfFile(fresh, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "");
    UnmapViewOfFile(view);

    // The new owner removes the name when it is done.
    CloseHandle(fresh);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"FileMappingTest.stale"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileMapping, MissingNameIsNotFound)
{
    // Clearing the code first makes sure that the value read below was set by the failing call and
    // not left by an earlier one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"FileMappingTest.missing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileMapping, NamesUnderDifferentSuffixesNeverMeet)
{
    // Declared outside the two blocks because the handles must outlive the environment settings:
    // both objects have to exist at once for the comparison to mean anything.
    HANDLE first = nullptr;
    HANDLE second = nullptr;
    {
        ScopedEnvironment suffix("TOVARI_IPC_SUFFIX", ".first-run");
        first = CreateNamed(u"FileMappingTest.suffix", 4096);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
    {
        ScopedEnvironment suffix("TOVARI_IPC_SUFFIX", ".second-run");
        // Same name as before and the first object is still open, yet this creation must report a
        // new object. The suffix in force at the time of the call is what keeps the two apart.
        second = CreateNamed(u"FileMappingTest.suffix", 4096);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Mapping works from the handle, so the suffix under which the object was created no longer
    // has to be set.
    auto first_view = static_cast<char*>(MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0));
    auto second_view = static_cast<char*>(MapViewOfFile(second, FILE_MAP_WRITE, 0, 0, 0));
    std::strcpy(first_view, "first");
    EXPECT_STREQ(second_view, "");
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"FileMappingTest.suffix"), nullptr)
        << "this process's own suffix names neither";
    UnmapViewOfFile(first_view);
    UnmapViewOfFile(second_view);
    CloseHandle(first);
    CloseHandle(second);
}

TEST(FileMapping, UnnamedMappingIsSharedBetweenItsViews)
{
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0, 8192, nullptr);
    ASSERT_NE(mapping, nullptr);
    auto whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    // Offset 4096 with length 4096 covers the second half of the 8192 bytes, so second_page[0] and
    // whole[4096] are the same byte.
    auto second_page = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 4096, 4096));
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(second_page, nullptr);
    std::strcpy(second_page, "page two");
    EXPECT_STREQ(whole + 4096, "page two");
    // Flushing accepts an address inside a view, here 100 bytes in, with 0 meaning up to the
    // view's end. UnmapViewOfFile is stricter and wants the exact start.
    EXPECT_TRUE(FlushViewOfFile(whole + 100, 0));
    EXPECT_TRUE(UnmapViewOfFile(second_page));
    EXPECT_TRUE(UnmapViewOfFile(whole));
    CloseHandle(mapping);
}

TEST(FileMapping, RefusesBadRequestsWithTheWindowsCodes)
{
    HANDLE mapping = CreateNamed(u"FileMappingTest.errors", 8192);
    ASSERT_NE(mapping, nullptr);
    HANDLE read_only = OpenFileMappingW(FILE_MAP_READ, FALSE, u"FileMappingTest.errors");
    ASSERT_NE(read_only, nullptr);

    struct ViewCase {
        const char* name;
        HANDLE handle;
        DWORD access;
        DWORD offset;
        SIZE_T bytes;
        DWORD expected_error;
    };
    // Each row breaks one rule. "Past the end" needs 4096 + 8192 = 12288 bytes of an object of
    // 8192. An offset of 8192 leaves nothing to map. Offset 100 with 16 bytes would fit, so its
    // refusal is due to alignment alone.
    const ViewCase view_cases[] = {
        {"writing through a read-only handle", read_only, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
        {"past the end", mapping, FILE_MAP_READ, 4096, 8192, ERROR_ACCESS_DENIED},
        {"offset at the end", mapping, FILE_MAP_READ, 8192, 0, ERROR_ACCESS_DENIED},
        {"offset not page-aligned", mapping, FILE_MAP_READ, 100, 16, ERROR_MAPPED_ALIGNMENT},
        {"no access asked", mapping, 0, 0, 0, ERROR_INVALID_PARAMETER},
        {"not a mapping", INVALID_HANDLE_VALUE, FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
    };
    for (const ViewCase& c : view_cases) {
        SCOPED_TRACE(c.name);
        // The first three rows expect the same code, so without this reset a call that failed
        // without setting one could pass on its predecessor's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(MapViewOfFile(c.handle, c.access, 0, c.offset, c.bytes), nullptr);
        EXPECT_EQ(GetLastError(), c.expected_error);
    }

    struct CreateCase {
        const char* name;
        DWORD protect;
        DWORD num_bytes;
        DWORD expected_error;
    };
    // With no file behind the mapping there is nothing to take a size from, so zero is refused
    // here, whereas for a file it means the whole file.
    const CreateCase create_cases[] = {
        {"zero size", PAGE_READWRITE, 0, ERROR_INVALID_PARAMETER},
        {"unknown protection", 0x40, 4096, ERROR_INVALID_PARAMETER},
    };
    for (const CreateCase& c : create_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, c.protect, 0, c.num_bytes, u"FileMappingTest.x"),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.expected_error);
    }

    // A copy-on-write view may be written through a read-only handle; others never see the change.
    auto copy = static_cast<char*>(MapViewOfFile(read_only, FILE_MAP_COPY, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    std::strcpy(copy, "private");
    // Mapped after the write to the copy and through the other handle, so an empty string shows
    // that the change stayed in the private pages.
    auto view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    EXPECT_STREQ(view, "");

    // Only the address that MapViewOfFile returned identifies a view. The refused call must leave
    // the view mapped, which the successful unmap after it confirms.
    EXPECT_FALSE(UnmapViewOfFile(view + 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_TRUE(UnmapViewOfFile(view));
    // From here on view is a stale address, passed as a value and never read through. Both calls
    // must recognise that it no longer belongs to a view and fail instead of touching it.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_FALSE(FlushViewOfFile(view, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    UnmapViewOfFile(copy);
    CloseHandle(read_only);
    CloseHandle(mapping);
}

// Never creates a file, and reports failure as INVALID_HANDLE_VALUE, not as the null that the
// mapping calls use. Sharing both reading and writing lets a test hold several handles to the same
// file at once.
HANDLE OpenFile(const std::u16string& path, DWORD access)
{
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(FileMapping, FileMappingReadsWritesAndGrowsTheFile)
{
    TempFolder folder;
    const std::u16string path = folder.write("mapped.bin", "hello");
    HANDLE file = OpenFile(path, GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file holds 5 bytes, and asking for 8192 with write access extends it. The size is
    // checked before a view exists, so the growth must happen at creation and not at the first
    // write.
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 8192, nullptr);
    ASSERT_NE(mapping, nullptr) << "error " << GetLastError();
    EXPECT_EQ(GetFileSize(file, nullptr), 8192u);
    CloseHandle(file); // the mapping keeps the file open

    auto view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, 5), "hello");
    std::memcpy(view, "HELLO", 5);
    // Offset 8191 is the last byte of the grown file, so the final read checks both ends of the
    // mapping.
    std::memcpy(view + 8191, "!", 1);
    EXPECT_TRUE(FlushViewOfFile(view, 0));
    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(mapping);

    // A new handle opened after the mapping is gone reads the file itself, which shows that the
    // writes reached it and were not just visible in the view.
    HANDLE reader = OpenFile(path, GENERIC_READ);
    char content[8192] = {};
    DWORD num_read = 0;
    ASSERT_TRUE(ReadFile(reader, content, sizeof content, &num_read, nullptr));
    EXPECT_EQ(num_read, 8192u);
    EXPECT_EQ(std::string(content, 5), "HELLO");
    EXPECT_EQ(content[8191], '!');
    CloseHandle(reader);
}

TEST(FileMapping, FileMappingRefusesWhatTheFileCannotGive)
{
    TempFolder folder;
    const std::u16string text_path = folder.write("text.txt", "some text");
    const std::u16string empty_path = folder.write("empty.bin", "");
    HANDLE read_only = OpenFile(text_path, GENERIC_READ);
    HANDLE write_only = OpenFile(text_path, GENERIC_WRITE);
    HANDLE empty = OpenFile(empty_path, GENERIC_READ | GENERIC_WRITE);
    // An event is a valid handle of the wrong kind, which tests the type check and not just the
    // check for a bad handle value.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);

    struct Case {
        const char* name;
        HANDLE file;
        DWORD protect;
        DWORD num_bytes;
        const char16_t* mapping_name;
        DWORD expected_error;
    };
    // A size of 0 stands for the file's current size, which is why the empty file fails on it. The
    // text file has 9 bytes, so 4096 would need growth that a read-only mapping cannot cause.
    // Write access alone is not enough even for a read-only mapping, and names are accepted for
    // memory but not for files.
    const Case cases[] = {
        {"writable mapping of a read-only file", read_only, PAGE_READWRITE, 0, nullptr, ERROR_ACCESS_DENIED},
        {"read-only mapping larger than the file", read_only, PAGE_READONLY, 4096, nullptr, ERROR_ACCESS_DENIED},
        {"file opened for writing only", write_only, PAGE_READONLY, 0, nullptr, ERROR_ACCESS_DENIED},
        {"whole of an empty file", empty, PAGE_READWRITE, 0, nullptr, ERROR_FILE_INVALID},
        {"named file mapping", read_only, PAGE_READONLY, 0, u"FileMappingTest.file", ERROR_NOT_SUPPORTED},
        {"no file behind the handle", event, PAGE_READONLY, 0, nullptr, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateFileMappingW(c.file, nullptr, c.protect, 0, c.num_bytes, c.mapping_name), nullptr);
        EXPECT_EQ(GetLastError(), c.expected_error);
    }

    // What may be done: the whole of a file opened for reading, read-only.
    HANDLE mapping = CreateFileMappingW(read_only, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    auto view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The length is given explicitly because the file's 9 bytes include no terminating zero.
    EXPECT_EQ(std::string(view, 9), "some text");
    UnmapViewOfFile(view);
    for (HANDLE handle : {mapping, read_only, write_only, empty, event})
        CloseHandle(handle);
}

} // namespace
