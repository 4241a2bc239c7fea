#include <platform/win32/Drives.h>

#include <platform/win32/Path.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Mount points escape blanks, tabs, new lines and backslashes as three octal digits.
std::string Unescape(std::string_view text)
{
    std::string result;
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\\' && index + 3 < text.size()) {
            const std::string_view digits = text.substr(index + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                result.push_back(static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
                index += 3;
                continue;
            }
        }
        result.push_back(text[index]);
    }
    return result;
}

bool HoldsPath(std::string_view mount_point, std::string_view path)
{
    if (mount_point == "/")
        return true;
    return path.substr(0, mount_point.size()) == mount_point &&
           (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

UINT TypeOfFileSystem(std::string_view type, std::string_view device,
                      const std::function<bool(std::string_view)>& is_removable)
{
    static constexpr std::array<std::string_view, 2> kOptical = {"iso9660", "udf"};
    static constexpr std::array<std::string_view, 9> kRemote = {"nfs", "nfs4", "cifs",       "smb3", "smbfs",
                                                                "9p",  "afs",  "fuse.sshfs", "ncpfs"};
    static constexpr std::array<std::string_view, 2> kMemory = {"tmpfs", "ramfs"};
    const auto among = [type](const auto& names) {
        for (std::string_view name : names) {
            if (name == type)
                return true;
        }
        return false;
    };
    if (among(kOptical))
        return DRIVE_CDROM;
    if (among(kRemote))
        return DRIVE_REMOTE;
    if (among(kMemory))
        return DRIVE_RAMDISK;
    if (is_removable && is_removable(device))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

bool BlockDeviceIsRemovable(std::string_view device)
{
    std::ifstream flag("/sys/dev/block/" + std::string(device) + "/removable");
    int removable = 0;
    if (flag >> removable && removable == 1)
        return true;
    // A partition's flag sits on its whole disk, the folder above.
    std::ifstream parent_flag("/sys/dev/block/" + std::string(device) + "/../removable");
    return parent_flag >> removable && removable == 1;
}

} // namespace

UINT DriveTypeFromMountInfo(std::string_view mountinfo, std::string_view path,
                            const std::function<bool(std::string_view device)>& is_removable)
{
    UINT type = DRIVE_UNKNOWN;
    size_t best_length = 0;
    std::istringstream lines{std::string(mountinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source, options
        size_t separator = 6;
        while (separator < words.size() && words[separator] != "-")
            ++separator;
        if (words.size() < 5 || separator + 1 >= words.size())
            continue;
        const std::string mount_point = Unescape(words[4]);
        // The last of equal mount points is the one on top.
        if (!HoldsPath(mount_point, path) || mount_point.size() < best_length)
            continue;
        best_length = mount_point.size();
        type = TypeOfFileSystem(words[separator + 1], words[2], is_removable);
    }
    return type;
}

UINT GetDriveTypeW(LPCWSTR root)
{
    if (!root)
        return DRIVE_NO_ROOT_DIR;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(path::ToNative(root), error);
    if (error || !std::filesystem::is_directory(folder, error))
        return DRIVE_NO_ROOT_DIR;
    std::ifstream file("/proc/self/mountinfo");
    std::ostringstream text;
    text << file.rdbuf();
    return DriveTypeFromMountInfo(text.str(), folder.string(), BlockDeviceIsRemovable);
}
