// The rules of the media import that depend on nothing but their arguments: how a file is sorted into picture or
// clip, the fades of a music item, the album thumbnail's size, and the clip thumbnail's name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One second of project time.
constexpr int64_t kImportSecond = 10'000'000;
// An album holds at most this many items.
constexpr int kMaxAlbumItems = 1024;
// The largest picture the import takes: no side above it and no more pixels than the picture layer holds, so
// every picture of a project can be decoded whole for the output.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;

// True for a JPEG file (by its first bytes) without its closing marker near its end: a copy or a download that
// stopped. Its picture would show grey where the data is missing, so the import refuses it. The marker is looked
// for in the last 4 KB, since cameras may append data after it; it cannot occur inside the coded data.
bool JpegCutShort(const std::u16string& path);
// True for a picture: an extension (any case) among the still picture formats, or a ".gif" whose frame count
// (asked only then) is below 2. Everything else is a clip, a name without an extension too.
bool IsPictureFile(const std::u16string& path, const std::function<unsigned()>& gifFrameCount);
// The length of each fade of a music item `length` long: 3 s above 6 s, else 0.
int64_t MusicFadeLength(int64_t length);
// The album thumbnail's size for a picture of `width` x `height`: 96 high for a portrait, 128 wide otherwise.
void AlbumThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight);
// The clip thumbnail's file name for the clip `path`: its name without extension + "_Thumbnail" + ".png" or
// ".jpg"; when `takenByOther` says that name shows another source, "_Thumbnail_2", "_Thumbnail_3", ... until
// one is free.
std::u16string ClipThumbnailName(const std::u16string& path, bool png,
                                 const std::function<bool(const std::u16string& name)>& takenByOther);
