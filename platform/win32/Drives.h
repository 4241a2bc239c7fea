// Drive types from the mount table: the drive of a path is the mount that holds it.
#pragma once

#include <platform/win32/Types.h>

#include <functional>
#include <string_view>

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

extern "C" {
// The type of the mount that holds `root` (a folder; '\' read as '/'), from /proc/self/mountinfo:
// ISO 9660 and UDF file systems are DRIVE_CDROM, network file systems DRIVE_REMOTE, tmpfs and ramfs
// DRIVE_RAMDISK, a block device the kernel marks removable DRIVE_REMOVABLE, others DRIVE_FIXED.
// DRIVE_NO_ROOT_DIR for a folder that does not exist or a null name. Any thread.
TOVARI_EXPORT UINT GetDriveTypeW(LPCWSTR root);
}

// The same decision over the text of a mountinfo file for an existing absolute `path`; `is_removable` answers
// for a block device given as "major:minor".
TOVARI_EXPORT UINT DriveTypeFromMountInfo(std::string_view mountinfo, std::string_view path,
                                          const std::function<bool(std::string_view device)>& is_removable);
