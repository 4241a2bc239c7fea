// The host's records read into the model's clips and music items: text fields up to their terminator and cut
// to 259 UTF-16 units without splitting a surrogate pair, times never negative.
#pragma once

#include <outside/vistrand/StoryboardModel.h>
#include <outside/vistrand/Vistrand.h>

#include <string>

StoryboardClip ClipFromRecord(const VistrandClipRec& record);
StoryboardMusic MusicFromRecord(const VistrandMusicRec& record);
// A NUL-terminated argument (NULL: empty), cut as the records' fields are.
std::u16string TextArgument(const WCHAR* text);
