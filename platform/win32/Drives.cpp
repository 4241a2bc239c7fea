/*
 * Answers Windows questions about drives from the Linux mount table, with mount points in the
 * place of drive roots. A type query resolves its folder, tries the folders of
 * TOVARI_DEVICE_ROOTS, then classifies the innermost mount that holds it by file system, place and
 * the kernel's removable flag. The drive list walks the same table and adds the same configured
 * folders. Table and variable are read anew for each query, so a new mount shows at once.
 */
#include <platform/win32/Drives.h>

#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <array>
#include <cstdlib>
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
                // For example \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
                result.push_back(static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
                // Stops on the last digit; the loop's own step moves past it.
                index += 3;
                continue;
            }
        }
        result.push_back(text[index]);
    }
    return result;
}

// Matches whole path components: "/mnt/a" holds "/mnt/a" and "/mnt/a/x" but not "/mnt/ab". The
// root needs its own case because the character after its slash is not another slash. Other mount
// points must come without a trailing slash.
bool HoldsPath(std::string_view mount_point, std::string_view path)
{
    if (mount_point == "/")
        return true;
    return path.substr(0, mount_point.size()) == mount_point &&
           (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

UINT TypeOfFileSystem(std::string_view mount_point, std::string_view type, std::string_view device,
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
    // The file system type goes before the place, so a network share mounted under /media/ is
    // remote, not removable.
    if (among(kOptical))
        return DRIVE_CDROM;
    if (among(kRemote))
        return DRIVE_REMOTE;
    if (among(kMemory))
        return DRIVE_RAMDISK;
    const bool media_folder = mount_point.starts_with("/media/") || mount_point.starts_with("/run/media/");
    // The device is looked up only when the folder has not settled the answer; an empty
    // is_removable counts as no.
    if (media_folder || (is_removable && is_removable(device)))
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
    // The entry for a device number is a link into the device tree, and the kernel follows it
    // before it applies "..", so the parent is the disk's folder and not /sys/dev/block.
    return parent_flag >> removable && removable == 1;
}

// The fields of each line of a mountinfo text: id, parent, major:minor, root, mount point, options, optional
// fields..., "-", type, source, options. Calls `take(mount point, type, major:minor)` for each well-formed line.
template<typename Take>
void ForEachMount(std::string_view mountinfo, Take take)
{
    std::istringstream lines{std::string(mountinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // Optional fields start at index 6 and there may be none, so the "-" has to be searched
        // for. In "25 1 8:2 / /data rw shared:1 - ext4 /dev/sda2 rw" it is at 7 and the type at 8.
        size_t separator = 6;
        while (separator < words.size() && words[separator] != "-")
            ++separator;
        if (words.size() < 5 || separator + 1 >= words.size())
            continue;
        // Unescaping comes after the split, or a blank in a mount point would break it in two. The
        // arguments live only for this call, so `take` must copy what it keeps.
        take(Unescape(words[4]), words[separator + 1], words[2]);
    }
}

// Gives an empty text when the table cannot be opened; callers then see no mounts.
std::string ReadMountInfo()
{
    std::ifstream file("/proc/self/mountinfo");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The folders of TOVARI_DEVICE_ROOTS, each with a trailing '/'.
std::vector<std::string> TestDeviceFolders()
{
    std::vector<std::string> folders;
    const char* configured = std::getenv("TOVARI_DEVICE_ROOTS");
    std::string_view rest = configured ? configured : "";
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        std::string folder(rest.substr(0, end));
        if (!folder.empty())
            folders.push_back(folder.back() == '/' ? folder : folder + "/");
        // The last entry needs its own case: npos + 1 wraps to 0, which would leave `rest`
        // unchanged and the loop endless.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return folders;
}

} // namespace

UINT DriveTypeFromMountInfo(std::string_view mountinfo, std::string_view path,
                            const std::function<bool(std::string_view device)>& is_removable)
{
    // Stays unknown when no mount holds the path.
    UINT type = DRIVE_UNKNOWN;
    size_t best_length = 0;
    ForEachMount(mountinfo, [&](const std::string& mount_point, std::string_view file_system, std::string_view device) {
        // The last of equal mount points is the one on top.
        if (!HoldsPath(mount_point, path) || mount_point.size() < best_length)
            return;
        // The longest mount point wins: for "/home/me/x", "/home" (5) replaces "/" (1) in
        // whichever order the table lists them.
        best_length = mount_point.size();
        type = TypeOfFileSystem(mount_point, file_system, device, is_removable);
    });
    return type;
}

DWORD GetLogicalDriveStringsW(DWORD size, LPWSTR buffer)
{
    std::u16string list;
    ForEachMount(ReadMountInfo(), [&list](const std::string& mount_point, std::string_view, std::string_view) {
        list.append(ToUtf16(mount_point == "/" ? mount_point : mount_point + "/")).push_back(0);
    });
    for (const std::string& folder : TestDeviceFolders())
        list.append(ToUtf16(folder)).push_back(0);
    // Counts the 0 that ends the list. "/" and "/home/" with their zeros make 9 units: a size of 9
    // returns 10 and writes nothing, a size of 10 is filled and returns 9. A result above `size`
    // thus tells the caller what to allocate.
    if (!buffer || list.size() + 1 > size)
        return DWORD(list.size() + 1);
    std::copy(list.begin(), list.end(), buffer);
    buffer[list.size()] = 0;
    return DWORD(list.size());
}

UINT GetDriveTypeW(LPCWSTR root)
{
    if (!root)
        return DRIVE_NO_ROOT_DIR;
    std::error_code error;
    // Links and ".." are resolved first, because mount points are compared as plain text. This
    // fails for a path that does not exist.
    const std::filesystem::path folder = std::filesystem::canonical(path::ToNative(root), error);
    if (error || !std::filesystem::is_directory(folder, error))
        return DRIVE_NO_ROOT_DIR;
    // Configured folders go before the mount table, so an ordinary folder can pass for a removable
    // drive. One that cannot be resolved is skipped.
    for (const std::string& device_folder : TestDeviceFolders()) {
        std::error_code ignored;
        const std::filesystem::path canonical_folder = std::filesystem::canonical(device_folder, ignored);
        if (!ignored && HoldsPath(canonical_folder.string(), folder.string()))
            return DRIVE_REMOVABLE;
    }
    return DriveTypeFromMountInfo(ReadMountInfo(), folder.string(), BlockDeviceIsRemovable);
}
