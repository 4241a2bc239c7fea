// Drives: the mounted file systems, listed as the drive roots callers walk, and what kind each one is. The drive
// of a path is the mount that holds it.
//
// A root is a mount point with a trailing '/' ("/", "/media/user/IPOD/"); the folders of the environment variable
// TOVARI_DEVICE_ROOTS (';'-separated) follow the mount table's and count as removable drives, so tests can offer
// a device without mounting one. Any thread; reads /proc and /sys, never blocks on a device.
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
// Writes the roots one after another, each with its terminating zero, and a final zero after the last.
// Returns the characters written without the final zero; when `size` is too small, nothing is written and
// the result is the size needed, final zero included.
TOVARI_EXPORT DWORD GetLogicalDriveStringsW(DWORD size, LPWSTR buffer);
// The type of the mount that holds `root` (a folder; '\' read as '/'), from /proc/self/mountinfo:
// ISO 9660 and UDF file systems are DRIVE_CDROM, network file systems DRIVE_REMOTE, tmpfs and ramfs
// DRIVE_RAMDISK, a block device the kernel marks removable or one mounted under the desktop's media folders
// DRIVE_REMOVABLE, others DRIVE_FIXED; a folder inside a test device folder is DRIVE_REMOVABLE.
// DRIVE_NO_ROOT_DIR for a folder that does not exist or a null name. Any thread.
TOVARI_EXPORT UINT GetDriveTypeW(LPCWSTR root);
}

// The same decision over the text of a mountinfo file for an existing absolute `path`; `is_removable` answers
// for a block device given as "major:minor".
TOVARI_EXPORT UINT DriveTypeFromMountInfo(std::string_view mountinfo, std::string_view path,
                                          const std::function<bool(std::string_view device)>& is_removable);
