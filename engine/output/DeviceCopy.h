// The copy of a finished movie into a connected iPod: the file goes into the device's music folder under a
// fresh four-letter name, and into the device's music database, so the player lists it.
//
// A device is a removable drive (platform/win32 Drives.h) with an "iPod_Control/iTunes" folder; its folders are
// found whatever the case of their names, since the device's own file system ignores case. Searched again on
// every call. Output thread; progress reaches the GUI through the hidden window.
#pragma once

#include <engine/output/OutputExports.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A file of the device, opened for sequential reading or for writing anew; closed when destroyed.
class DeviceFile {
public:
    DeviceFile() = default;
    ~DeviceFile();
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;

    BOOL OpenRead(const WCHAR* path);
    BOOL OpenWrite(const WCHAR* path);
    // Closes the file; FALSE when it was not open or the close failed (for a written file: its data did not
    // all reach the device).
    BOOL Close();

    HANDLE Handle() const { return m_handle; }
    bool IsWrite() const { return m_write; }

private:
    HANDLE m_handle = nullptr;
    bool m_write = false;
};

// The root (with its trailing '/') of the first removable drive that holds "iPod_Control/iTunes", or nothing.
std::optional<std::u16string> FindDevice();
// The first of "AAAA", "AAAB", ... "ZZZZ" for which no file "<name>.<extension>" exists in `folder` (names
// compared without regard to case); `folder`, ending in '/', becomes that file's path. FALSE, with `folder`
// unchanged, when every name is taken. Without an extension the name has no dot.
BOOL MakeDeviceFileName(std::u16string& folder, const std::u16string& extension);
// Copies `source` to `target` in 2 MiB blocks, sending CM_SET_PROGRESS with the percentage after each block
// and 100 at the end. FALSE when a file does not open or a read or write fails (the target may then hold part).
BOOL CopyWithProgress(const WCHAR* source, const WCHAR* target);
// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const WCHAR* path);
// Adds the copied file `target` of the device at `root` to the database image and writes the result in place
// of `database`, keeping the previous file as `database` + ".bak". When the image is unusable nothing changes;
// when the write fails, the previous database is put back. 1 when written; otherwise the cause is noted as the
// job's failure (JobFailure.h).
BOOL InsertTrack(const std::vector<uint8_t>& image, const WCHAR* database, const std::u16string& root,
                 const WCHAR* target, const WCHAR* title, uint32_t lengthMs);
// The play length the movie `file` declares in its movie header (an MP4-family file's "moov/mvhd"), in
// milliseconds rounded to the nearest; nothing when the file cannot be read, is no such movie or declares no
// length. The header may sit before or after the media data.
std::optional<uint32_t> MovieLengthMs(const WCHAR* file);
// Copies the movie `file` into the device and registers it with `title` and the movie's own play length
// (MovieLengthMs; `length` seconds, logged, when the file declares none): 1 when copied and registered. Every failure
// writes its "Write to iPod error: " line, notes its cause in words (what failed, where and why) as the job's
// failure, and removes a copy already made.
int SaveMovieToDevice(const WCHAR* file, const WCHAR* title, int length);
