/*
 * Drives the registry calls against hive files in a temporary folder and checks both the status
 * codes they answer and the text the files then hold. Values are written through open keys, then
 * read back in the same process, by a separate peer process, or straight from the hive's file.
 * Failures are brought about through the file system: a folder or a link is planted under the name
 * a rewrite will use, or the file is edited behind the registry's back. The fixture's environment
 * settings must be in place before the first registry call of a test, since they decide where the
 * hives lie. Keys and process handles are closed by the test that obtained them, except where a
 * helper says otherwise.
 */
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test hives of its own: the program and user folders point into a fresh temporary folder.
class Registry : public ::testing::Test {
protected:
    // Runs the peer with `arguments`; returns its exit code.
    DWORD RunPeer(const std::string& arguments)
    {
        const HANDLE process = StartPeer(arguments);
        // 0xFFFF is none of the peer's own exit codes, so a peer that never started cannot pass
        // for one that answered.
        if (!process)
            return 0xFFFF;
        // The wait has to come first: asked earlier, ExitCodeOf could find the process still
        // running, and it closes the handle either way.
        WaitForSingleObject(process, INFINITE);
        return ExitCodeOf(process);
    }
    // Starts the peer without waiting, so that a test can have two of them running at once. The
    // caller owns the returned handle and gives it up through ExitCodeOf; null means the start
    // failed and the failure is already recorded.
    HANDLE StartPeer(const std::string& arguments)
    {
        // The quotes keep a peer path with spaces in one piece. The command is a local, writable
        // string because CreateProcessW takes a mutable buffer for it.
        std::u16string command = ToUtf16("\"" + m_peer + "\" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            ADD_FAILURE() << "cannot start the peer: " << GetLastError();
            return nullptr;
        }
        // Only the process handle is waited on. Closing the thread's handle does not end the
        // thread.
        CloseHandle(process.hThread);
        return process.hProcess;
    }
    // Takes over the handle and closes it, so it may be called once per process and only after the
    // wait. If the exit code cannot be read, the answer stays 0xFFFF.
    static DWORD ExitCodeOf(HANDLE process)
    {
        DWORD exit_code = 0xFFFF;
        GetExitCodeProcess(process, &exit_code);
        CloseHandle(process);
        return exit_code;
    }
    // Reads a file below the temporary folder as raw text. A file that cannot be opened gives an
    // empty string, so a search for expected text then fails instead of throwing.
    std::string HiveText(const char* relative) const
    {
        std::ifstream in(m_folder.root() + "/" + relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before the two environment settings because their initialisers call root(). Members
    // are destroyed in reverse order, so the folder also outlives both settings.
    TempFolder m_folder;

private:
    // Named before the program folder moves.
    std::string m_peer = ToUtf8(ProgramFolder()) + "/win32_registry_peer";
    // With these two settings the machine hives lie in "registry" below the temporary folder and
    // the user's hive in "user/registry".
    ScopedEnvironment m_programFolder{"TOVARI_PROGRAM_DIR", m_folder.root()};
    ScopedEnvironment m_userFolder{"TOVARI_USER_DIR", m_folder.root() + "/user"};
};

// Writes two lower-case digits per byte, so {0x2a, 0x00} becomes "2a00" and no bytes become an
// empty string. The peer's check command parses the same form.
std::string Hex(const void* data, size_t size)
{
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        // Two digits and the terminator that snprintf adds.
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<const BYTE*>(data)[i]);
        hex += byte;
    }
    return hex;
}

// Creates the key or opens the one that is there; the caller closes it. A failure is recorded here
// but does not stop the test.
HKEY Create(HKEY root, const char16_t* path)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyW(root, path, &key), ERROR_SUCCESS);
    return key;
}

} // namespace

TEST_F(Registry, ValuesComeBackByteForByteInAnotherProcess)
{
    // This key stays open while the peer runs, so the peer can only succeed if each value has
    // reached the hive without waiting for RegCloseKey.
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Corvellan\\Orlavue\\ProInfo");
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const std::u16string with_zero = u"Wipe";
    const std::u16string no_zero = u"Ends \"here\" 100%";
    // One unit past the text takes in the terminator: "Wipe" becomes 5 units, 10 bytes.
    std::vector<BYTE> terminated(reinterpret_cast<const BYTE*>(with_zero.c_str()),
                                 reinterpret_cast<const BYTE*>(with_zero.c_str() + with_zero.size() + 1));
    // Here the range ends with the last character. The value must come back without a terminator
    // being added to it.
    std::vector<BYTE> unterminated(reinterpret_cast<const BYTE*>(no_zero.data()),
                                   reinterpret_cast<const BYTE*>(no_zero.data() + no_zero.size()));
    // The cases pair types with data that does not fit them neatly: a string of three bytes, which
    // is no whole number of UTF-16 units, a number with its top bit set, binary data holding a
    // line feed and a closing bracket, and a value of no bytes at all.
    const Case cases[] = {
        {"Name", REG_SZ, terminated},
        {"NoTerminator", REG_SZ, unterminated},
        {"OddSize", REG_SZ, {0x41, 0x00, 0x42}},
        {"Count", REG_DWORD, {0x2a, 0, 0, 0x80}},
        {"Blob", REG_BINARY, {0, 1, 0xfe, 0xff, '\n', ']'}},
        {"Empty", REG_BINARY, {}},
        {"Line\nBreak", REG_SZ, terminated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string name = ToUtf16(c.name);
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS);
        if (std::strchr(c.name, '\n'))
            continue; // no command-line argument for that name; read back in this process below
        // The "-" at the end keeps the last argument present for the empty value: its digits are
        // "", and without the dash the peer would count five arguments instead of six and answer
        // 64. The peer skips the dash as an unpaired character.
        EXPECT_EQ(RunPeer("check \"Software\\Corvellan\\Orlavue\\ProInfo\" " + std::string(c.name) + " " +
                          std::to_string(c.type) + " " + Hex(c.bytes.data(), c.bytes.size()) + "-"),
                  0u)
            << "1: no key, 2: no value, 3: different";
    }
    BYTE data[32];
    DWORD size = sizeof data;
    DWORD type = 0;
    // The name with the line break goes through the same hive text, where it must not split its
    // entry in two.
    ASSERT_EQ(RegQueryValueExW(key, u"Line\nBreak", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(Hex(data, size), Hex(terminated.data(), terminated.size()));
    EXPECT_NE(HiveText("user/registry/HKEY_CURRENT_USER.reg").find("\"Name\"=sz:\"Wipe\""), std::string::npos)
        << "a plain string stays readable in the file";
    RegCloseKey(key);
}

TEST_F(Registry, NamesMatchWhateverTheCaseAndKeepTheirOwn)
{
    // Creates the whole path in one call, including the parents that are not there yet.
    HKEY key = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvellan\\mvq\\Transition\\1");
    const DWORD value = 7;
    ASSERT_EQ(RegSetValueExW(key, u"MaskFile", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    HKEY again = nullptr;
    // Each part of the path is spelled in another case than at its creation, so the match has to
    // ignore case at every level and not just at the last one.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\CORVELLAN\\Mvq\\transition\\1", 0, KEY_READ, &again),
              ERROR_SUCCESS);
    DWORD read = 0;
    DWORD size = sizeof read;
    EXPECT_EQ(RegQueryValueExW(again, u"MASKFILE", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(read, 7u);
    // A second write under another spelling replaces the value and keeps the first spelling.
    const DWORD other = 8;
    ASSERT_EQ(RegSetValueExW(again, u"maskfile", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&other), 4),
              ERROR_SUCCESS);
    WCHAR name[32];
    DWORD name_length = 32;
    // Only the name is asked for; type and data are left out with null pointers.
    ASSERT_EQ(RegEnumValueW(again, 0, name, &name_length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"MaskFile");
    // There is no second entry, which shows that the write to "maskfile" replaced "MaskFile" and
    // did not add a value beside it.
    EXPECT_EQ(RegEnumValueW(again, 1, name, &name_length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(again);
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Corvellan\\MVQ", 0, KEY_READ, &parent), ERROR_SUCCESS);
    // The length is both input and output: it holds the last answer now and must again give the
    // buffer's capacity before the next call.
    name_length = 32;
    ASSERT_EQ(RegEnumKeyExW(parent, 0, name, &name_length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Transition");
    // The reported length leaves out the terminator: "Transition" has 10 characters.
    EXPECT_EQ(name_length, 10u);
    RegCloseKey(parent);
}

TEST_F(Registry, ASmallBufferGetsMoreDataWithTheSizeAndStaysUntouched)
{
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Tovari");
    const char16_t text[] = u"Corvellan";
    // The size is that of the whole array: nine letters and the terminator make 10 units, 20
    // bytes, well over the 8-byte buffer used below.
    ASSERT_EQ(RegSetValueExW(key, u"Maker", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    BYTE buffer[8];
    // A known filler makes even a partial copy visible: after the refused query each of the eight
    // bytes must still be 0xCC.
    std::memset(buffer, 0xCC, sizeof buffer);
    DWORD size = sizeof buffer;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Maker", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    // Although the call fails, it reports the 20 bytes needed, so a caller can allocate that much
    // and ask again.
    EXPECT_EQ(size, sizeof text);
    for (BYTE byte : buffer)
        EXPECT_EQ(byte, 0xCC);
    // Size only.
    size = 0;
    // Without a data buffer the same query counts as a success, even with a size of 0 going in,
    // and answers type and size.
    EXPECT_EQ(RegQueryValueExW(key, u"Maker", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof text);
    EXPECT_EQ(type, REG_SZ);
    // A name buffer that leaves no room for the terminator.
    WCHAR name[5];
    // Five units hold the letters of "Maker" but not its terminator; the name needs a capacity of
    // 6.
    DWORD name_length = 5;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &name_length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(key);
}

TEST_F(Registry, ErrorsOfMissingKeysValuesAndDeletions)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nothing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A failed open must not leave something in the handle that looks like a key.
    EXPECT_EQ(key, nullptr);
    // Creating the child creates "Software\\Tovari" as well, which the deletions below depend on.
    key = Create(HKEY_CURRENT_USER, u"Software\\Tovari\\Child");
    RegCloseKey(key);
    key = Create(HKEY_CURRENT_USER, u"Software\\Tovari");
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key, u"Missing"), ERROR_FILE_NOT_FOUND);
    // RegDeleteKeyW does not delete recursively, so the child has to go first; the same call
    // succeeds once it has.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tovari"), ERROR_ACCESS_DENIED) << "it has a sub-key";
    // The path is relative to the open parent, and "child" finds "Child". The repeated deletion
    // then has nothing left to find.
    EXPECT_EQ(RegDeleteKeyW(key, u"child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(key, u"Child"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tovari"), ERROR_SUCCESS);
    // The open key outlived its key.
    const DWORD value = 1;
    // The handle is still a valid one, so the answer is that its key was deleted and not that the
    // handle is invalid. A write must not bring the key back.
    EXPECT_EQ(RegSetValueExW(key, u"Late", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Closing worked once even for the deleted key; after that the handle is no longer known.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    DWORD disposition = 0;
    // The disposition tells a new key from one that was there. Here neither "A" nor "A\\B" exists
    // yet.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The same path in lower case must open the first key and not create a second one beside it.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
}

TEST_F(Registry, DeleteTreeRemovesAKeyWithEverythingBelowItOrOnlyItsContents)
{
    const DWORD value = 7;
    // Puts a value two levels below "Tree", so that deleting "Branch" has to remove a key with
    // contents of its own.
    HKEY key = Create(HKEY_CURRENT_USER, u"Tree\\Branch\\Leaf");
    EXPECT_EQ(RegSetValueExW(key, u"V", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    key = Create(HKEY_CURRENT_USER, u"Tree");
    EXPECT_EQ(RegSetValueExW(key, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);

    // Unlike RegDeleteKeyW, this call accepts a key that has sub-keys. Its name is matched without
    // regard to case here too.
    EXPECT_EQ(RegDeleteTreeW(key, u"branch"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Tree\\Branch", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteTreeW(key, u"Branch"), ERROR_FILE_NOT_FOUND);
    DWORD size = 0;
    // The value of the parent must survive the deletion of the branch beside it.
    EXPECT_EQ(RegQueryValueExW(key, u"Kept", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);

    // Gives "Tree" a sub-key again, so that the next call has both a value and a key to remove.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Tree\\Other"));
    // A null sub-key means the open key itself is emptied but not deleted, which the last open
    // below confirms.
    EXPECT_EQ(RegDeleteTreeW(key, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"Kept", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Tree\\Other", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Tree", 0, KEY_READ, &gone), ERROR_SUCCESS) << "the key itself stays";
    RegCloseKey(gone);
    RegCloseKey(key);
}

TEST_F(Registry, AReadOnlyHiveRefusesChangesWithAccessDenied)
{
    // The key is opened and filled while the hive can still be written. The refusals below
    // therefore come from the hive's state and not from how the handle was opened.
    HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Classes");
    const DWORD value = 1;
    ASSERT_EQ(RegSetValueExW(key, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    ASSERT_EQ(SetRegistryHiveReadOnly(HKEY_LOCAL_MACHINE, true), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"New", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(key, u"Kept"), ERROR_ACCESS_DENIED);
    HKEY created = nullptr;
    // The key does not exist, so creating it would change the hive.
    EXPECT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"Software\\New", &created), ERROR_ACCESS_DENIED);
    // Reading and opening what exists still work.
    EXPECT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"Software\\Classes", &created), ERROR_SUCCESS);
    RegCloseKey(created);
    DWORD read = 0;
    DWORD size = sizeof read;
    EXPECT_EQ(RegQueryValueExW(key, u"Kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    // The refused write must not have left its value behind in memory.
    EXPECT_EQ(RegQueryValueExW(key, u"New", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // The same open handle can write again once the hive is released; it need not be reopened.
    ASSERT_EQ(SetRegistryHiveReadOnly(HKEY_LOCAL_MACHINE, false), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"New", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(Registry, AHiveThatIsNoHiveIsRefusedAndLeftAlone)
{
    // The last line has neither the form of a key nor that of a value, so the file cannot be read
    // as a hive.
    const std::string garbage = "TOVARI REGISTRY 1\n[Software]\nthis is not a value\n";
    m_folder.write("registry/HKEY_CLASSES_ROOT.reg", garbage);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Software", 0, KEY_READ, &key), ERROR_BADDB);
    // Creating a key must fail as well. If the unreadable file were treated as an empty hive, the
    // next write would replace its contents.
    EXPECT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, u"CLSID", &key), ERROR_BADDB);
    EXPECT_EQ(HiveText("registry/HKEY_CLASSES_ROOT.reg"), garbage);
}

TEST_F(Registry, AChangeByAnotherWriterIsSeenEvenWhenTheFileLooksTheSame)
{
    // Another process's rewrite can leave the same size, modification time (timestamps are coarse) and even the
    // same inode (freed by one rename, reused by the next): the hive must still read what the file now says.
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Tovari");
    // The digits are chosen so that the text can be swapped for another number of exactly the same
    // length.
    const DWORD first = 0x11111111;
    ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&first), 4), ERROR_SUCCESS);
    const std::string hive = m_folder.root() + "/user/registry/HKEY_CURRENT_USER.reg";
    struct stat before {};
    // Taken before the edit, because the file's old times are put back afterwards.
    ASSERT_EQ(stat(hive.c_str(), &before), 0);
    std::string text = HiveText("user/registry/HKEY_CURRENT_USER.reg");
    const size_t number = text.find("dword:11111111");
    ASSERT_NE(number, std::string::npos) << text;
    // "dword:11111111" is 14 characters long and so is its replacement, which keeps the size of
    // the file.
    text.replace(number, 14, "dword:22222222");
    std::ofstream(hive, std::ios::binary | std::ios::trunc) << text; // in place: the inode stays
    // Access and modification time are restored to the nanosecond. With the size and the inode
    // unchanged too, a check of those three alone would take the file for the old one.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, hive.c_str(), times, 0), 0);

    DWORD read = 0;
    DWORD size = sizeof read;
    // The key was opened before the edit and has not been reopened, so the query itself has to
    // notice the new contents.
    ASSERT_EQ(RegQueryValueExW(key, u"Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(read, 0x22222222u);
    RegCloseKey(key);
}

TEST_F(Registry, AChangeThatCannotBeWrittenIsNotKept)
{
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Tovari");
    // A folder where the rewrite puts its temporary file makes the write fail.
    const std::string hive = "user/registry/HKEY_CURRENT_USER.reg";
    // The temporary file is named after the hive and the process id. The id is this process's own,
    // because the write below happens here.
    m_folder.makeFolder(hive + ".tmp" + std::to_string(getpid()));
    const DWORD value = 5;
    EXPECT_EQ(RegSetValueExW(key, u"Lost", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              ERROR_ACCESS_DENIED);
    DWORD size = 0;
    // Memory and file must agree after the failure: the query finds no value, and the file's text
    // does not mention it either.
    EXPECT_EQ(RegQueryValueExW(key, u"Lost", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND)
        << "the failed change must not live on in memory";
    EXPECT_EQ(HiveText(hive.c_str()).find("Lost"), std::string::npos);
    RegCloseKey(key);
}

// A value written again with the same type and bytes leaves the hive as it is; any other type or bytes rewrite it.
// A folder where the rewrite puts its temporary file makes every rewrite fail, so the answers tell which did.
TEST_F(Registry, AValueWrittenAgainAsItWasRewritesNothing)
{
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Tovari");
    // Five bytes although the value has four, so that the case with one byte more still reads
    // within the array.
    const BYTE kept[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, kept, 4), ERROR_SUCCESS);
    const std::string blocker = "user/registry/HKEY_CURRENT_USER.reg.tmp" + std::to_string(getpid());
    // The folder is made only after the first write, which needs its rewrite to succeed.
    m_folder.makeFolder(blocker);
    struct Case {
        const char* name;
        const char16_t* value_name;
        DWORD type;
        const BYTE* data;
        DWORD size;
        LSTATUS expected;
    };
    // Differs from the first four bytes of the stored value in the last one only, so a comparison
    // that stops early would take them for equal.
    const BYTE other[] = {1, 2, 3, 9};
    // ERROR_SUCCESS means that no rewrite was tried, and ERROR_ACCESS_DENIED that one was tried
    // and met the folder. Type, bytes, length and name each differ in a case of their own.
    const Case cases[] = {
        {"the same type and bytes", u"Count", REG_DWORD, kept, 4, ERROR_SUCCESS},
        {"the name in another case", u"COUNT", REG_DWORD, kept, 4, ERROR_SUCCESS},
        {"another type", u"Count", REG_BINARY, kept, 4, ERROR_ACCESS_DENIED},
        {"another last byte", u"Count", REG_DWORD, other, 4, ERROR_ACCESS_DENIED},
        {"one byte more", u"Count", REG_DWORD, kept, 5, ERROR_ACCESS_DENIED},
        {"one byte less", u"Count", REG_DWORD, kept, 3, ERROR_ACCESS_DENIED},
        {"another value", u"Other", REG_DWORD, kept, 4, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegSetValueExW(key, c.value_name, 0, c.type, c.data, c.size), c.expected);
    }
    DWORD type = 0;
    BYTE read[8] = {};
    DWORD size = sizeof read;
    ASSERT_EQ(RegQueryValueExW(key, u"Count", nullptr, &type, read, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_DWORD});
    // The refused writes came after the first one, so the old four bytes show that none of them
    // stuck.
    EXPECT_EQ(Hex(read, size), "01020304");
    // A read-only hive refuses the write all the same.
    std::filesystem::remove(m_folder.root() + "/" + blocker);
    // The folder is gone by now, so the refusal below can only come from the read-only state. The
    // data is unchanged, which shows that this state is checked before the shortcut for equal
    // values.
    ASSERT_EQ(SetRegistryHiveReadOnly(HKEY_CURRENT_USER, true), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, kept, 4), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

// The hive's lock and the file its rewrite goes through have names known in advance: a link planted under either,
// to a stranger's file or to a place no file is yet, is never followed, so its target is neither made nor changed.
TEST_F(Registry, LinksPlantedBesideTheHiveAreNeverFollowed)
{
    const std::string hive = m_folder.root() + "/user/registry/HKEY_CURRENT_USER.reg";
    struct Case {
        const char* name;
        std::string planted;
        bool target_exists;
    };
    const Case cases[] = {
        {"lock to a new file", hive + ".lock", false},
        {"lock to a file", hive + ".lock", true},
        {"rewrite to a new file", hive + ".tmp" + std::to_string(getpid()), false},
        {"rewrite to a file", hive + ".tmp" + std::to_string(getpid()), true},
    };
    // Numbers the targets from stranger-0 to stranger-3 and, once raised, is also the data written
    // in each case.
    DWORD value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = m_folder.root() + "/stranger-" + std::to_string(value);
        // The text is short and known, so a change to the target shows in the comparison below.
        if (c.target_exists)
            std::ofstream(target) << "not yours";
        // The link is planted before the first registry call of the first case, when nothing has
        // created this folder yet.
        m_folder.makeFolder("user/registry");
        std::error_code ignored;
        // Creating a link fails if the name is taken, so anything an earlier case left under it
        // goes first. It does not matter if there was nothing.
        std::filesystem::remove(c.planted, ignored);
        std::filesystem::create_symlink(target, c.planted);
        HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Tovari");
        // Raised before the write so that the data differs from what the hive holds. An unchanged
        // value would cause no rewrite, and the cases with the temporary file would test nothing.
        ++value;
        EXPECT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
        RegCloseKey(key);
        // A target that was missing must still be missing: opening the link with plain creation
        // would have made the file.
        EXPECT_EQ(std::filesystem::exists(target), c.target_exists);
        if (c.target_exists) {
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours");
        }
        // If the planted link were used as the temporary file and then renamed, the hive's own
        // name would become a link.
        EXPECT_FALSE(std::filesystem::is_symlink(hive)) << "the hive's name stays a file";
        // The hive writes eight hexadecimal digits. The values run from 1 to 4, so seven zeros and
        // one digit make up the number.
        EXPECT_NE(HiveText("user/registry/HKEY_CURRENT_USER.reg").find("dword:0000000" + std::to_string(value)),
                  std::string::npos);
    }
}

TEST_F(Registry, TwoProcessesWritingDifferentValuesBothKeepThem)
{
    // Both peers rewrite the same hive 40 times each, and neither is waited for before the other
    // has started, so their changes can interleave.
    const HANDLE first = StartPeer("set-many Software\\Shared first 40");
    const HANDLE second = StartPeer("set-many Software\\Shared second 40");
    ASSERT_TRUE(first && second);
    WaitForSingleObject(first, INFINITE);
    WaitForSingleObject(second, INFINITE);
    EXPECT_EQ(ExitCodeOf(first), 0u);
    EXPECT_EQ(ExitCodeOf(second), 0u);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, &key), ERROR_SUCCESS);
    // All 80 values must be there. A writer that rewrote the hive from an outdated copy would drop
    // some of the other's, even though both peers had exited with 0.
    for (const char* prefix : {"first", "second"}) {
        for (DWORD i = 0; i < 40; ++i) {
            const std::u16string name = ToUtf16(prefix + std::to_string(i));
            // Outside the range 0 to 39, so a value that was not filled in cannot match by chance.
            DWORD read = 0xFFFF;
            DWORD size = sizeof read;
            ASSERT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size),
                      ERROR_SUCCESS)
                << prefix << i;
            EXPECT_EQ(read, i);
        }
    }
    RegCloseKey(key);
}

// An installed copy (its marker in the program folder) reads the machine hives it was installed with and
// writes every change into the user's folder, even when it could write its own folder (root can).
TEST_F(Registry, AnInstalledCopyReadsItsMachineHivesAndChangesThemInTheUserFolder)
{
    // The seed as the install writes it: registered before the folder is marked.
    HKEY key = Create(HKEY_CLASSES_ROOT, u"CLSID\\{1}\\InprocServer32");
    const std::u16string registered = u"/usr/lib/tovari/libX.so";
    // A null name addresses the key's default value. The size counts the terminator: 23 characters
    // and one more make 24 units, 48 bytes.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(registered.c_str()),
                             static_cast<DWORD>((registered.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // The registration above ran as an ordinary copy and may leave its lock here. Without it, a
    // lock made after the marking would show up as a new file.
    std::filesystem::remove(m_folder.root() + "/registry/HKEY_CLASSES_ROOT.reg.lock");
    const std::string seed = HiveText("registry/HKEY_CLASSES_ROOT.reg");
    m_folder.write("installed-copy");
    // Lists what lies in the program folder. The user folder is left out because the fixture puts
    // it below the same root, and changes are expected there.
    const auto programFolderFiles = [&] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.root())) {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // for the prefix.
            if (entry.path().string().rfind(m_folder.root() + "/user", 0) != 0)
                files.push_back(entry.path().string());
        }
        // Directory iteration has no defined order, and the two lists are compared element by
        // element.
        std::sort(files.begin(), files.end());
        return files;
    };
    // Taken after the marker was written, so the marker belongs to the expected contents.
    const std::vector<std::string> installed = programFolderFiles();

    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{1}\\InprocServer32", 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR file[64] = {};
    DWORD size = sizeof file;
    ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(file), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(file), u"/usr/lib/tovari/libX.so");
    RegCloseKey(key);
    // Registered again as it was (each start of the program does), the class changes nothing.
    key = Create(HKEY_CLASSES_ROOT, u"CLSID\\{1}\\InprocServer32");
    // Writes back the bytes the query returned, with the size it set, terminator included. As the
    // value is unchanged, the hive need not be copied to the user folder.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file), size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(std::filesystem::exists(m_folder.root() + "/user/registry/HKEY_CLASSES_ROOT.reg"))
        << "neither reading nor writing what is there makes a copy";

    // The first real change to this hive. It goes to the user folder, and the file there has to
    // hold the installed classes as well as the new key.
    key = Create(HKEY_CLASSES_ROOT, u"CLSID\\{2}");
    RegCloseKey(key);
    key = Create(HKEY_LOCAL_MACHINE, u"Software\\Tovari");
    const DWORD value = 7;
    ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    RegCloseKey(key);

    const std::string classes = HiveText("user/registry/HKEY_CLASSES_ROOT.reg");
    EXPECT_NE(classes.find("[CLSID\\{1}\\InprocServer32]"), std::string::npos)
        << "the copy keeps the seed: " << classes;
    EXPECT_NE(classes.find("[CLSID\\{2}]"), std::string::npos) << classes;
    // This hive had no file in the program folder, and its first change goes to the user folder
    // all the same.
    EXPECT_NE(HiveText("user/registry/HKEY_LOCAL_MACHINE.reg").find("\"Count\"=dword:00000007"), std::string::npos);
    EXPECT_EQ(HiveText("registry/HKEY_CLASSES_ROOT.reg"), seed);
    // The comparison covers names, so it also catches a lock or a temporary file left in the
    // program folder; the seed's text is compared just above.
    EXPECT_EQ(programFolderFiles(), installed) << "nothing written into the installed copy";
}
