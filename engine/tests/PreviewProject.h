// The project the preview tests play: a 160 x 120 movie at 10 frames per second with one empty album.
#pragma once

#include <engine/records/ProjectRecordOps.h>
#include <outside/encodrift/IEncodrift.h>

// The caller fills the album (m_Slides.m_Items[0]) and frees the tree with FreeRec.
inline DiskRec* MakePreviewProject()
{
    DiskRec* disk = NewRec<DiskRec>();
    SettingRec& s = disk->m_Setting;
    s.m_OutFormat = kOutMp4;
    CopyText(s.m_Name, u"show");
    s.m_Width = 160;
    s.m_Height = 120;
    s.m_FrameRateA = 10;
    s.m_FrameRateB = 1;
    s.m_VideoFourCC = MakeFourCC('H', '2', '6', '4');
    s.m_AudioFourCC = MakeFourCC('A', 'A', 'C', ' ');
    AddItem(disk->m_Slides);
    return disk;
}
