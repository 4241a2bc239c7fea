#include <platform/win32/Folders.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = FromEnvironment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    }
    return home.empty() ? std::string("/tmp") : home;
}

// mkdir -p: each missing folder on the way is made; one that already exists is fine.
void MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return;
        if (slash == std::string::npos)
            return;
    }
}

} // namespace

std::u16string ProgramFolder()
{
    if (const std::string overridden = FromEnvironment("TOVARI_PROGRAM_DIR"); !overridden.empty())
        return path::WithoutTrailingSeparator(ToUtf16(overridden));
    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0)
        return u".";
    return path::Folder(ToUtf16(std::string_view(executable, static_cast<size_t>(length))));
}

std::u16string UserFolder()
{
    std::string folder = FromEnvironment("TOVARI_USER_DIR");
    if (folder.empty()) {
        std::string config = FromEnvironment("XDG_CONFIG_HOME");
        if (config.empty())
            config = HomeFolder() + "/.config";
        folder = config + "/tovari";
    }
    const std::u16string result = path::WithoutTrailingSeparator(ToUtf16(folder));
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        MakeFolders(ToUtf8(result));
    return result;
}

std::u16string DocumentsFolder()
{
    const std::string home = HomeFolder();
    std::string config = FromEnvironment("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::string folder;
    // The file is shell syntax, but the desktop writes each folder as one line KEY="$HOME/..." or "/...".
    std::ifstream settings(config + "/user-dirs.dirs");
    for (std::string line; std::getline(settings, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        if (!value.empty() && value.front() == '/')
            folder = value;
    }
    if (folder.empty())
        folder = home + "/Documents";
    return path::WithoutTrailingSeparator(ToUtf16(folder));
}

// An installed copy is told by its marker, not by the write bits: root may write into any folder, and an
// installed copy that CI or an administrator runs as root must still leave its folder as it was installed.
// The marker is in the installed folder rather than in the build tree, so that a program folder a test or a
// person makes up (or copies out of the build tree) keeps taking its own files.
bool ProgramFolderIsInstalled()
{
    const std::string marker = ToUtf8(path::Join(ProgramFolder(), u"installed-copy"));
    struct stat info {};
    return stat(marker.c_str(), &info) == 0;
}

std::u16string WritableProgramFolder()
{
    std::u16string program = ProgramFolder();
    if (!ProgramFolderIsInstalled() && access(ToUtf8(program).c_str(), W_OK) == 0)
        return program;
    return UserFolder();
}

std::u16string ProgramResource(std::u16string_view relative)
{
    return path::ResolveCase(path::Join(ProgramFolder(), relative));
}
