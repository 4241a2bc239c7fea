// CreatePath over the kernel layer's folder functions.
#include <engine/base/CreatePath.h>

#include <engine/base/TextFields.h>
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Path.h>

#include <string>

namespace {

// Checking first keeps existing levels quiet, and ERROR_ALREADY_EXISTS is accepted because another
// process may make the folder between the check and the call.
void createLevel(const std::u16string& folder)
{
    if (PathFileExistsW(folder.c_str()))
        return;
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        PRINTF("FAILD(%d)  to CreatePath : %ls !", static_cast<int>(GetLastError()), folder.c_str());
}

} // namespace

BOOL CreatePath(WCHAR* path)
{
    if (!path)
        return FALSE;
    const std::u16string trimmed = path::Trim(path);
    if (trimmed.empty())
        return FALSE;
    // The trailing separator lets the loop below reach the last folder too, since it creates a
    // level only at a slash.
    const std::u16string folder = path::Canonical(path::WithTrailingSeparator(trimmed));
    CopyTextTo(path, MAX_PATH, folder);
    if (PathFileExistsW(path))
        return TRUE;
    const std::u16string whole(path);
    // Starting at 1 skips the root's slash: "/a/b/" creates "/a" at index 2, then "/a/b" at index
    // 4.
    for (size_t i = 1; i < whole.size(); ++i) {
        if (whole[i] == u'/')
            createLevel(whole.substr(0, i));
    }
    return PathIsDirectoryW(path) ? TRUE : FALSE;
}
