// The open project's albums and an album's music track as the main window's commands reach them: null for an
// index outside the project, for no project, or for an album without a music track.
#pragma once

#include <gui/app/model/ProjectModel.h>

inline TSlide* AlbumAt(int index)
{
    return CurrentDisk && index >= 0 ? CurrentDisk->Slides(index) : nullptr;
}

// The album's first track, the one its music lane shows.
inline TTrack* FirstTrack(TSlide* album)
{
    return album && album->Mpeg()->TrackCount() > 0 ? album->Mpeg()->Tracks(0) : nullptr;
}
