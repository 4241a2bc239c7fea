// The album's music as the audio library takes it: tracks of music items with their volume ramps.
//
// The engine's project record tree embeds these very records (engine/records/ProjectRecords.h includes this header),
// so the engine hands its own tree to AudioUtilLoadEx and both sides read one layout. Times are 100-nanosecond
// counts; lists hold native pointers owned by the record that holds them.
#pragma once

#include <platform/base/RecList.h>
#include <platform/win32/Types.h>

struct VolEffectRec {
    int m_StartVol;
    int m_StopVol;
    INT64 m_Start;
    INT64 m_Stop;
};
typedef RecList<VolEffectRec, 8> VolEffectList;

struct MusicRec {
    WCHAR m_File[260];
    INT64 m_Length;    // length of the file
    INT64 m_TimeStart; // place on the album's time line
    INT64 m_TimeStop;
    INT64 m_MediaTimeStart; // start inside the file
    VolEffectList* m_Effects;
    int m_Volume;
};
typedef RecList<MusicRec, 128> MusicList;

struct TrackRec {
    MusicList m_Music;
    VolEffectList* m_Effects;
    int m_Volume;   // 100 when created
    INT64 m_Length; // (computed)
};
typedef RecList<TrackRec, 8> TrackList;

struct AudioRec {
    TrackList m_Tracks;
    VolEffectList* m_Effects;
    int m_Volume;   // 100 when created
    INT64 m_Length; // (computed)
};
