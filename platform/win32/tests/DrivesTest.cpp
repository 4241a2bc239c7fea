// Drive types from a mount table written here (the deepest mount holding the path decides), the drive list
// from the mount table and the test device folders.
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Drives.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Covers what the parser must cope with: the shared: and master: fields are missing on some lines,
// \040 stands for a space in a mount point, mount 36 lies inside 31, and the last line has to be
// skipped.
constexpr const char* kMountInfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                   "30 22 0:25 / /home rw shared:2 - ext4 /dev/sda2 rw\n"
                                   "31 22 11:0 / /media/disc ro master:3 - iso9660 /dev/sr0 ro\n"
                                   "32 22 11:0 / /media/dvd\\040video ro - udf /dev/sr0 ro\n"
                                   "33 22 0:40 / /net/share rw - nfs4 server:/share rw\n"
                                   "34 22 0:41 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                                   "35 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
                                   "36 31 0:42 / /media/disc/inner rw - ext4 /dev/sda3 rw\n"
                                   "not a mount line\n";

TEST(Drives, TypeComesFromTheDeepestMountHoldingThePath)
{
    struct Case {
        const char* path;
        UINT type;
    };
    // The last path lies in three mounts, /, /media/disc and /media/disc/inner; the longest
    // decides, so the disc's DRIVE_CDROM is not the answer.
    const Case cases[] = {
        {"/", DRIVE_FIXED},
        {"/home/user/Pictures", DRIVE_FIXED},
        {"/media/disc", DRIVE_CDROM},
        {"/media/disc/VIDEO_TS", DRIVE_CDROM},
        {"/media/dvd video", DRIVE_CDROM},
        // A name that only starts like a mount point is not inside it.
        {"/media/discs", DRIVE_FIXED},
        {"/net/share/a", DRIVE_REMOTE},
        {"/run/user/1000", DRIVE_RAMDISK},
        {"/media/stick/DCIM", DRIVE_REMOVABLE},
        // The inner mount decides: a disk mounted in the media folders.
        {"/media/disc/inner/x", DRIVE_REMOVABLE},
    };
    // Calls only device 8:17, the stick, removable. The inner disk is 0:42, so its DRIVE_REMOVABLE
    // does not come from here.
    const auto removable = [](std::string_view device) { return device == "8:17"; };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(DriveTypeFromMountInfo(kMountInfo, test.path, removable), test.type);
    }
}

TEST(Drives, MissingFoldersHaveNoRoot)
{
    EXPECT_EQ(GetDriveTypeW(nullptr), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeW(u"/no/such/folder/here"), DRIVE_NO_ROOT_DIR);
    EXPECT_NE(GetDriveTypeW(u"/"), DRIVE_CDROM);
    EXPECT_NE(GetDriveTypeW(u"/"), DRIVE_NO_ROOT_DIR);
}

} // namespace

namespace {

std::vector<std::string> driveRoots()
{
    // The size asked for with no buffer counts the final terminator, the length written does not.
    // For "/" and "/a/" that is 7 and 6: each root ends in a NUL and one more closes the list.
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    // Filled with '?' so that a terminator found at `written` was put there by the call.
    std::u16string buffer(needed, u'?');
    const DWORD written = GetLogicalDriveStringsW(needed, buffer.data());
    EXPECT_EQ(written + 1, needed);
    EXPECT_EQ(buffer[written], 0);
    std::vector<std::string> roots;
    // Stops at `written`, before the closing NUL, which would otherwise read as an empty root.
    for (size_t at = 0; at < written;) {
        const size_t end = buffer.find(u'\0', at);
        roots.push_back(ToUtf8(buffer.substr(at, end - at)));
        at = end + 1;
    }
    return roots;
}

} // namespace

TEST(Drives, ListsTheMountPointsThenTheTestDeviceFolders)
{
    TempFolder first;
    TempFolder second;
    // Two folders with an empty entry between them, the first without a closing slash and the
    // second with one; both must come back with exactly one.
    ScopedEnvironment roots("TOVARI_DEVICE_ROOTS", first.root() + ";;" + second.root() + "/");
    const std::vector<std::string> listed = driveRoots();
    // Stops the test early: indexing size() - 2 below needs the entries to be there.
    ASSERT_GE(listed.size(), 3u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "/"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "/proc/"), listed.end());
    // The empty entry between the two separators names no folder.
    EXPECT_EQ(listed[listed.size() - 2], first.root() + "/");
    EXPECT_EQ(listed.back(), second.root() + "/");
    for (const std::string& root : listed)
        EXPECT_EQ(root.back(), '/') << root;
}

TEST(Drives, TooSmallABufferIsLeftAloneAndTheSizeNeededComesBack)
{
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    // One character short, the closest a buffer can come to fitting; the '?' shows that nothing
    // was written.
    std::u16string buffer(needed - 1, u'?');
    EXPECT_EQ(GetLogicalDriveStringsW(needed - 1, buffer.data()), needed);
    EXPECT_EQ(buffer, std::u16string(needed - 1, u'?'));
}

TEST(Drives, KindsFollowTheFileSystemAndTheDevice)
{
    TempFolder device;
    TempFolder plain;
    // Both folders are made the same way, but only `device` is named in the variable, so a
    // difference in kind comes from the variable.
    ScopedEnvironment roots("TOVARI_DEVICE_ROOTS", device.root());
    const struct {
        std::string root;
        UINT kind;
    } cases[] = {
        {device.root(), DRIVE_REMOVABLE},
        {device.root() + "/", DRIVE_REMOVABLE},
        {"/", DRIVE_FIXED},
        {"", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(GetDriveTypeW(ToUtf16(c.root).c_str()), c.kind);
    }
    // A folder beside the device folder is on the disk that holds it.
    EXPECT_NE(GetDriveTypeW(ToUtf16(plain.root()).c_str()), DRIVE_REMOVABLE);
    // Not every system has this folder.
    if (std::filesystem::is_directory("/dev/shm")) {
        EXPECT_EQ(GetDriveTypeW(u"/dev/shm/"), DRIVE_RAMDISK);
    }
}
