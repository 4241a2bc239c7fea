// The project the preview tests play: a 160 x 120 movie at 10 frames per second with one empty album.
#pragma once

#include <engine/records/ProjectBuilder.h>
#include <outside/encodrift/IEncodrift.h>

// The caller fills the album (m_Slides.m_Items[0]) and frees the tree with FreeRec.
inline DiskRec* MakePreviewProject()
{
    DiskRec* disk =
        NewProject(u"show", {kOutMp4, MakeFourCC('H', '2', '6', '4'), MakeFourCC('A', 'A', 'C', ' '), 160, 120, 10, 1});
    AddAlbum(*disk, u"");
    return disk;
}
