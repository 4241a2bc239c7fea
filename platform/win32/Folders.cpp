#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>

#include <cstdlib>
#include <string>

#include <limits.h>
#include <unistd.h>

std::u16string ProgramFolder()
{
    if (const char* overridden = std::getenv("TOVARI_PROGRAM_DIR"); overridden && *overridden) {
        std::string folder(overridden);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return ToUtf16(folder);
    }
    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0)
        return u".";
    std::string folder(executable, static_cast<size_t>(length));
    folder.resize(folder.rfind('/') == 0 ? 1 : folder.rfind('/'));
    return ToUtf16(folder);
}
