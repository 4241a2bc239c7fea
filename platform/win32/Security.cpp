// Permission bits, owners and the process's user, from stat and the user and group databases.
#include <platform/win32/Security.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Falls back to the number as text when the database has no entry, so user 1234 without an account
// is reported as "1234".
std::u16string userName(uid_t uid)
{
    const passwd* entry = getpwuid(uid);
    return entry ? ToUtf16(entry->pw_name) : ToUtf16(std::to_string(uid));
}

std::u16string groupName(gid_t gid)
{
    const group* entry = getgrgid(gid);
    return entry ? ToUtf16(entry->gr_name) : ToUtf16(std::to_string(gid));
}

} // namespace

BOOL GetFilePermissions(LPCWSTR path, FilePermissions* permissions)
{
    struct stat info {};
    // stat follows symbolic links, so the facts are those of the link's target. On failure
    // `permissions` is left untouched.
    if (!path || stat(path::ToNative(path).c_str(), &info) != 0) {
        SetLastError(path ? Win32ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The mask drops the file-type bits: a regular file's 0100644 becomes 0644. The folder test
    // below therefore reads the unmasked st_mode.
    permissions->mode = info.st_mode & 07777;
    permissions->owner = userName(info.st_uid);
    permissions->group = groupName(info.st_gid);
    permissions->folder = S_ISDIR(info.st_mode);
    return TRUE;
}

BOOL SetFilePermissions(LPCWSTR path, DWORD mode)
{
    if (!path || chmod(path::ToNative(path).c_str(), mode & 07777) != 0) {
        SetLastError(path ? Win32ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

UserAccount CurrentUserAccount()
{
    UserAccount account;
    account.name = userName(geteuid());
    account.administrator = geteuid() == 0;
    // A size of 0 asks only for the number of groups; a failure's -1 is raised to 0 before it can
    // become a huge size_t.
    std::vector<gid_t> groups(size_t(std::max(getgroups(0, nullptr), 0)));
    groups.resize(size_t(std::max(getgroups(int(groups.size()), groups.data()), 0)));
    // POSIX lets getgroups leave out the effective group, so it is added here; the name check
    // below drops it if it was listed already.
    groups.push_back(getegid());
    for (gid_t gid : groups) {
        const std::u16string name = groupName(gid);
        if (std::find(account.groups.begin(), account.groups.end(), name) == account.groups.end())
            account.groups.push_back(name);
    }
    return account;
}
