// Probity: the media probe the GUI measures and pictures clips and sound files with at import.
//
// One media file is open at a time, per process. Calling order: SetProbityLogProc, SetMediaFile, any of the
// queries, FreeMedia. Every call returns 0 for success and kProbityFailed otherwise; a failure says why on the
// installed log procedure. Calls may come from any thread, one at a time (a lock keeps them in turn).
// Lengths are in 100-ns units.
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>

constexpr int kProbityFailed = -1;

extern "C" {
// Receives one line of text per event (UTF-8, no line end); called on the thread of the call that logs.
typedef void (*ProbityLogProc)(const char* text);

// Lines go to `log` from now on (NULL: nowhere). Always 0.
TOVARI_EXPORT int SetProbityLogProc(ProbityLogProc log);
// Opens the file at `path` (UTF-16), closing the one open before even when this one fails. Fails for a file
// that is not a regular file, that FFmpeg cannot read, or whose streams cannot be found within 10 s.
TOVARI_EXPORT int SetMediaFile(const WCHAR* path);
// The length of an open file with a real video stream (a cover picture is none).
TOVARI_EXPORT int GetVideoLength(int64_t* length);
// The length of an open file with a sound stream.
TOVARI_EXPORT int GetAudioLength(int64_t* length);
// `first` 0; `width` and `height` of the picture SaveVideoToFile writes (the display size, sample aspect
// applied); `source_flag` 1 when that picture has alpha, else 0; the coded size of the video stream. Any of the
// pointers may be NULL. Fails without a video frame that decodes.
TOVARI_EXPORT int GetVideoInfo(int* first, int* width, int* height, int* source_flag, int* source_width,
                               int* source_height);
// Writes the first frame shown at or after min(1 s, a tenth of the length) as a PNG file when `path` ends in
// ".png" (any case), else as a JPEG file.
TOVARI_EXPORT int SaveVideoToFile(const WCHAR* path);
// Closes the open file; harmless with none. Always 0.
TOVARI_EXPORT int FreeMedia();
}
