// Access rights as permission bits, the privilege line through an injected identity, the registry check and the
// shutdown request through an injected runner (no test ever reaches the real one).
#include <engine/tests/LogCapture.h>

#include <engine/base/AccessRights.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Security.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mask drops the set-id and sticky bits, so only the nine permission bits are compared.
unsigned modeOf(const fs::path& file)
{
    return unsigned(fs::status(file).permissions()) & 0777;
}

// The files are created by the test's own process, so this account name selects their owner class.
std::string ownerName()
{
    return ToUtf8(CurrentUserAccount().name);
}

// Runs the test with a shutdown runner that records its calls and answers `code`.
struct RecordingShutdown {
    // The runner captures `this`, so the object must stay where it was built for as long as the
    // runner is installed.
    explicit RecordingShutdown(std::optional<DWORD> code)
    {
        SetShutdownRunnerForTesting([this, code](const std::vector<std::u16string>& arguments) {
            calls.push_back(arguments);
            return code;
        });
    }
    // Uninstalls the runner before `calls` is destroyed, so no later request can write into a dead
    // vector.
    ~RecordingShutdown() { SetShutdownRunnerForTesting(nullptr); }
    std::vector<std::vector<std::u16string>> calls;
};

} // namespace

// Each account and mask changes only its own permission class; "Everyone" never gets write, and unknown accounts
// are refused without a change.
TEST(AccessRights, MasksAndAccountsBecomePermissionBits)
{
    const std::string owner = ownerName();
    // A grant replaces the class's bits instead of adding to them: generic write for the owner
    // turns 0644 into 0244, and read for Everyone turns 0607 into 0604. The full mask for Everyone
    // on a 0700 folder gives 0705 with result 0, because the write part was withheld.
    const struct {
        const char* name;
        bool folder;
        unsigned before;
        std::string account;
        DWORD mask;
        int result;
        unsigned after;
        const char* line; // the log line, or none
    } cases[] = {
        {"everyone, all, folder", true, 0700, "Everyone", 0x1FFFFF, 0, 0705,
         "Access for Everyone to %s kept to read and search: other users must not write there"},
        {"everyone, all, file", false, 0600, "Everyone", 0x1FFFFF, 0, 0604,
         "Access for Everyone to %s kept to read: other users must not write there"},
        {"everyone's write taken away", true, 0777, "everyone", 0x1FFFFF, 0, 0775,
         "Access for Everyone to %s kept to read and search: other users must not write there"},
        {"everyone, generic read", false, 0600, "Everyone", 0x80000000, 1, 0604, nullptr},
        {"everyone, read and traverse", true, 0700, "Everyone", 0x21, 1, 0705, nullptr},
        {"everyone's entry replaced", false, 0607, "Everyone", 0x1, 1, 0604, nullptr},
        {"owner, all", false, 0400, owner, 0x1FFFFF, 1, 0700, nullptr},
        {"owner, generic write", false, 0644, owner, 0x40000000, 1, 0244, nullptr},
        {"unknown account", false, 0600, "Nobody Known", 0x1FFFFF, 0, 0600, "LookupAccountName() failed. Error 1332"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so no mode or file carries over from the one before.
        TempFolder folder;
        const fs::path target = c.folder ? fs::path(folder.root()) / "log" : fs::path(folder.root()) / "Log_0.log";
        if (c.folder)
            fs::create_directory(target);
        else
            std::ofstream(target) << "x";
        // Set explicitly after creation, because the process's umask shapes the mode a new file or
        // folder starts with.
        fs::permissions(target, fs::perms(c.before));
        // Capturing starts after the set-up, so only lines written by the call under test are
        // compared.
        LogCapture log;
        EXPECT_EQ(AddAccessRights(ToUtf16(target.string()).c_str(), ToUtf16(c.account).c_str(), c.mask), c.result);
        EXPECT_EQ(modeOf(target), c.after);
        // Stays empty for a case without a line, so the comparison below also proves that a full
        // grant logs nothing.
        std::vector<std::string> expected;
        if (c.line) {
            std::string line = c.line;
            const size_t at = line.find("%s");
            // The unknown-account line names no path and is compared as it stands.
            if (at != std::string::npos)
                line.replace(at, 2, target.string());
            expected.push_back(line);
        }
        EXPECT_EQ(log.lines(), expected);
    }
}

TEST(AccessRights, AMissingFileIsReportedAndNothingChanges)
{
    TempFolder folder;
    const std::string missing = folder.root() + "/missing";
    LogCapture log;
    EXPECT_EQ(AddAccessRights(ToUtf16(missing).c_str(), u"Everyone", 0x1FFFFF), 0);
    // Error 2 is the system's "file not found"; the account is valid here, so the missing path
    // alone causes the failure.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"GetFileSecurity() failed. File:" + missing + ", Error 2"});
}

// The registry keeps no list per key: the answer is what the hive's file allows, and nothing changes.
TEST(AccessRights, RegistryPermissionsAreReadFromTheHiveFile)
{
    TempFolder user;
    // Must be in place before the first registry call, so that the hive is created under the
    // temporary folder and the user's own registry stays untouched.
    ScopedEnvironment userDir("TOVARI_USER_DIR", user.root());
    HKEY key = nullptr;
    // Creating a key brings the hive file into being; the permission checks below need both the
    // key and the file.
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Tovari\\Log", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    const fs::path hive = fs::path(user.root()) / "registry" / "HKEY_CURRENT_USER.reg";
    ASSERT_TRUE(fs::exists(hive));
    // With 0644 everyone may read, and only the owner may write. Generic read for Everyone
    // therefore answers 1, while generic write and the full mask answer 0. The owner's full mask
    // is expected to pass although 0644 has no execute bit.
    fs::permissions(hive, fs::perms(0644));
    const struct {
        const char* account;
        DWORD mask;
        int result;
    } cases[] = {
        {"Everyone", 0x80000000, 1},
        {"Everyone", 0x1FFFFF, 0},
        {"Everyone", 0x40000000, 0},
        {nullptr, 0x1FFFFF, 1}, // the owner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account ? c.account : "owner");
        // The owner's name is known only at run time, so the table marks that row with a null
        // account.
        const std::u16string account = c.account ? ToUtf16(c.account) : CurrentUserAccount().name;
        EXPECT_EQ(SetRegPermission(HKEY_CURRENT_USER, u"Software\\Tovari\\Log", account.c_str(), c.mask), c.result);
        // Checked after every row, granted or refused, since the call must only read the mode.
        EXPECT_EQ(modeOf(hive), 0644u);
    }
    LogCapture log;
    EXPECT_EQ(SetRegPermission(HKEY_CURRENT_USER, u"Software\\Tovari\\Missing", u"Everyone", 0x80000000), 0);
    // The key fails to open, so the answer is 0 even though the hive file itself would grant this
    // read.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Failed to RegOpenKeyEx : 2"});
}

// The first group that applies gives the line; only administrators and power users may shut down, and the flag
// is never cleared once set.
TEST(AccessRights, ThePrivilegeLineAndTheShutdownFlagFollowTheIdentity)
{
    // The order of the rows matters. The first two expect 0 and must run before bob's row sets the
    // shutdown flag; the last repeats an ordinary user and expects 1, because the flag is still
    // set from the rows before.
    const struct {
        UserIdentity identity;
        const char* line;
        int canShutDown;
    } cases[] = {
        {{u"ann", false, {u"ann", u"users"}}, "User privileges: User", 0},
        {{u"nobody", false, {u"nogroup"}}, "User privileges: Guest", 0},
        {{u"bob", false, {u"bob", u"wheel"}}, "User privileges: Power User", 1},
        {{u"root", true, {u"root"}}, "User privileges: Administrative", 1},
        {{u"ann", false, {u"ann"}}, "User privileges: User", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The identity has to be injected before the probe runs, and CanShutDown is asked only
        // after LogUserPrivileges has acted on it.
        SetUserIdentityForTesting(c.identity);
        LogCapture log;
        LogUserPrivileges();
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(CanShutDown(), c.canShutDown);
    }
    SetUserIdentityForTesting(std::nullopt);
    // Each name alone is enough for Power Users, and the upper-case WHEEL shows that letter case
    // is ignored. None of them makes the user an administrator, and the unknown group 999 is
    // refused.
    for (const char16_t* group : {u"sudo", u"admin", u"WHEEL"}) {
        SetUserIdentityForTesting(UserIdentity{u"eve", false, {group}});
        EXPECT_TRUE(IsMemberOfBuiltinGroup(kPowerUsersGroup));
        EXPECT_FALSE(IsMemberOfBuiltinGroup(kAdministratorsGroup));
        EXPECT_FALSE(IsMemberOfBuiltinGroup(999));
    }
    // Hands the probe back to the process's own identity, so tests that run later do not see eve.
    SetUserIdentityForTesting(std::nullopt);
}

// The request goes only to the runner: started when the program ran and succeeded, 0 otherwise.
TEST(AccessRights, ShutdownGoesThroughTheRunnerOnly)
{
    // Exit code 0 counts as started; exit code 1 and a program that never ran (nullopt) both give
    // FALSE.
    const struct {
        std::optional<DWORD> code;
        BOOL result;
    } cases[] = {{0, TRUE}, {1, FALSE}, {std::nullopt, FALSE}};
    for (const auto& c : cases) {
        // A new recorder for each case starts with no calls, so the count of one below belongs to
        // this request alone.
        RecordingShutdown runner(c.code);
        EXPECT_EQ(MySystemShutdown(), c.result);
        // ASSERT rather than EXPECT: with no recorded call, indexing `calls[0]` next would read
        // past the vector's end.
        ASSERT_EQ(runner.calls.size(), 1u);
        // The option --no-ask-password keeps systemctl from prompting for a password, so a request
        // lacking the privilege fails instead of waiting for input.
        EXPECT_EQ(runner.calls[0], (std::vector<std::u16string>{u"systemctl", u"--no-ask-password", u"poweroff"}));
    }
}
