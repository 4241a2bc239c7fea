// Permission classes for accounts, the privilege probe and the shutdown request.
#include <engine/base/AccessRights.h>

#include <engine/base/EngineLog.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Path.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Security.h>
#include <platform/win32/Sync.h>

#include <algorithm>

namespace {

constexpr DWORD ERROR_NONE_MAPPED = 1332;
constexpr REGSAM kKeySecurityAccess = 0x60019;

// Mask bits by what they allow, generic and file rights alike.
constexpr DWORD kGenericAll = 0x10000000;
constexpr DWORD kReadBits = 0x80000000 | kGenericAll | 0x1 /* read data, list */ | 0x8 /* read attributes */;
constexpr DWORD kWriteBits = 0x40000000 | kGenericAll | 0x2 /* write data, add file */ | 0x4 /* append, add folder */ |
                             0x40 /* delete child */ | 0x10000 /* delete */;
constexpr DWORD kExecuteBits = 0x20000000 | kGenericAll | 0x20 /* execute, traverse */;

int s_canShutDown = 0;
std::optional<UserIdentity> s_identity;
ShutdownRunner s_shutdownRunner;

bool sameName(const std::u16string& a, const std::u16string& b)
{
    return path::Equal(a, b);
}

// The permission bits `mask` asks for, as read/write/execute (4/2/1).
DWORD wantedBits(DWORD mask)
{
    return (mask & kReadBits ? 4 : 0) | (mask & kWriteBits ? 2 : 0) | (mask & kExecuteBits ? 1 : 0);
}

// The shift of the account's permission class in the mode, or -1 (logged) for an account that is not known.
int classShift(const std::u16string& account, const FilePermissions& file)
{
    if (sameName(account, u"Everyone"))
        return 0;
    if (sameName(account, file.owner))
        return 6;
    if (sameName(account, file.group))
        return 3;
    PRINTF("LookupAccountName() failed. Error %d\n", static_cast<int>(ERROR_NONE_MAPPED));
    return -1;
}

UserIdentity currentIdentity()
{
    if (s_identity)
        return *s_identity;
    const UserAccount account = CurrentUserAccount();
    return {account.name, account.administrator, account.groups};
}

std::optional<DWORD> runProgram(const std::vector<std::u16string>& arguments)
{
    std::u16string line;
    for (const std::u16string& argument : arguments)
        line += (line.empty() ? u"" : u" ") + argument;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int AddAccessRights(const WCHAR* path, const WCHAR* account, DWORD mask)
{
    FilePermissions file;
    if (!GetFilePermissions(path, &file)) {
        PRINTF("GetFileSecurity() failed. File:%ls, Error %d\n", path ? path : u"", static_cast<int>(GetLastError()));
        return 0;
    }
    const int shift = classShift(account ? account : u"", file);
    if (shift < 0)
        return 0;
    const DWORD wanted = wantedBits(mask);
    DWORD granted = wanted;
    // Every user may read the log folder and list it; writing would let other users plant files or links there,
    // which the engine then rotates and writes to.
    if (shift == 0) {
        granted &= file.folder ? 5 : 4;
        if (granted != wanted)
            PRINTF("Access for Everyone to %ls kept to %s: other users must not write there", path,
                   file.folder ? "read and search" : "read");
    }
    // The account's own entry is replaced: its class gets exactly what is granted.
    const DWORD mode = (file.mode & ~(7u << shift)) | granted << shift;
    if (mode != file.mode && !SetFilePermissions(path, mode)) {
        PRINTF("SetFileSecurity() failed. Error %d\n", static_cast<int>(GetLastError()));
        return 0;
    }
    return granted == wanted ? 1 : 0;
}

int SetRegPermission(HKEY root, const WCHAR* subKey, const WCHAR* account, DWORD mask)
{
    HKEY key = nullptr;
    const LSTATUS opened = RegOpenKeyExW(root, subKey, 0, kKeySecurityAccess, &key);
    if (opened != ERROR_SUCCESS) {
        PRINTF("Failed to RegOpenKeyEx : %d\n", static_cast<int>(opened));
        return 0;
    }
    const std::u16string hive = RegistryHiveFile(key);
    RegCloseKey(key);
    // The registry keeps no access list per key: what the hive's file allows is what every key of it allows.
    FilePermissions file;
    if (!GetFilePermissions(hive.c_str(), &file)) {
        PRINTF("RegGetKeySecurity() failed. Error %d\n", static_cast<int>(GetLastError()));
        return 0;
    }
    const int shift = classShift(account ? account : u"", file);
    if (shift < 0)
        return 0;
    const DWORD wanted = wantedBits(mask) & ~1u; // a file of values is never run
    return ((file.mode >> shift) & wanted) == wanted ? 1 : 0;
}

BOOL MySystemShutdown()
{
    // The login manager decides whether this user may power the machine off; it never asks for a password here.
    const std::vector<std::u16string> command{u"systemctl", u"--no-ask-password", u"poweroff"};
    const std::optional<DWORD> code = s_shutdownRunner ? s_shutdownRunner(command) : runProgram(command);
    return code && *code == 0 ? TRUE : FALSE;
}

int CanShutDown()
{
    return s_canShutDown;
}

BOOL IsMemberOfBuiltinGroup(DWORD rid)
{
    const UserIdentity identity = currentIdentity();
    const auto inGroup = [&](const char16_t* name) {
        return std::any_of(identity.groups.begin(), identity.groups.end(),
                           [&](const std::u16string& group) { return sameName(group, name); });
    };
    switch (rid) {
    case kAdministratorsGroup:
        return identity.administrator;
    case kPowerUsersGroup:
        return inGroup(u"sudo") || inGroup(u"wheel") || inGroup(u"admin");
    case kGuestsGroup:
        return identity.name == u"nobody";
    case kUsersGroup:
        return identity.name != u"nobody";
    default:
        return FALSE;
    }
}

void LogUserPrivileges()
{
    if (IsMemberOfBuiltinGroup(kAdministratorsGroup)) {
        PRINTF("User privileges: Administrative");
        s_canShutDown = 1;
    } else if (IsMemberOfBuiltinGroup(kPowerUsersGroup)) {
        PRINTF("User privileges: Power User");
        s_canShutDown = 1;
    } else if (IsMemberOfBuiltinGroup(kUsersGroup)) {
        PRINTF("User privileges: User");
    } else if (IsMemberOfBuiltinGroup(kGuestsGroup)) {
        PRINTF("User privileges: Guest");
    } else {
        PRINTF("User privileges: None");
    }
}

void SetUserIdentityForTesting(std::optional<UserIdentity> identity)
{
    s_identity = std::move(identity);
}

void SetShutdownRunnerForTesting(ShutdownRunner runner)
{
    s_shutdownRunner = std::move(runner);
}
