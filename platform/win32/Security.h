// Who the user is and who may use a file: the POSIX facts behind the access-right and privilege functions.
//
// There is no Windows security layer here (no security identifiers, descriptors or access lists): callers
// that grant or check access work on a file's permission bits for its owner, its group and every other user.
// Any thread; reads the user and group databases, never blocks on anything else.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <vector>

// A file's permission bits (the low twelve bits of its mode), the names of its owner and group, and whether it
// is a folder.
struct FilePermissions {
    DWORD mode = 0;
    std::u16string owner;
    std::u16string group;
    bool folder = false;
};

// The user this process runs as.
struct UserAccount {
    std::u16string name;
    bool administrator = false;         // the superuser
    std::vector<std::u16string> groups; // every group the process belongs to, by name
};

// FALSE with the Windows error (2, 3, 5 ...) when the file cannot be examined.
TOVARI_EXPORT BOOL GetFilePermissions(LPCWSTR path, FilePermissions* permissions);
// Sets the permission bits; FALSE with the Windows error when they cannot be changed.
TOVARI_EXPORT BOOL SetFilePermissions(LPCWSTR path, DWORD mode);
TOVARI_EXPORT UserAccount CurrentUserAccount();
