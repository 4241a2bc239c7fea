// Drive types from a mount table written here: the deepest mount holding the path decides.
#include <platform/win32/Drives.h>

#include <gtest/gtest.h>

#include <string>

namespace {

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
        {"/media/disc/inner/x", DRIVE_FIXED},
    };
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
