// Operations on the project record tree: creation, the list adders, destroy, deep copy and derived values.
//
// Records are allocated zero-filled with NewRec and freed with FreeRec (after DestroyRec for what they own).
// All of this runs on whichever thread owns the tree; nothing here locks.
#pragma once

#include <engine/base/TextFields.h>
#include <engine/records/ProjectRecords.h>

#include <string>
#include <string_view>
#include <type_traits>

// A new zero-filled record with its defaults (Volume 100 for a track or an audio record).
template<typename T>
T* NewRec();
// Frees a record made by NewRec together with everything it owns; null is allowed.
template<typename T>
void FreeRec(T* record);

// Appends a new record to the list and returns it. A full list logs "Too may items:%d" with its capacity and
// returns null; the caller goes on without the item.
template<typename T, UINT N>
T* AddItem(RecList<T, N>& list);
// The list a pointer field refers to, created empty when absent.
template<typename L>
L& EnsureList(L*& list);
// Frees every item of a list and empties it.
template<typename T, UINT N>
void DestroyRec(RecList<T, N>& list);

// Frees what a record owns (recursively), sets every freed pointer to null and every emptied list to count 0.
// The record itself stays. A media item frees its texts, filters, frame information, parameter record and
// its own music record.
void DestroyRec(DiskRec& disk);
void DestroyRec(MenusRec& menus);
void DestroyRec(MenuRec& menu);
void DestroyRec(SlideRec& slide);
void DestroyRec(MpegRec& body);
void DestroyRec(VideoRec& video);
void DestroyRec(AudioRec& audio);
void DestroyRec(TrackRec& track);
void DestroyRec(MusicRec& music);
void DestroyRec(MediaRec& media);
void DestroyRec(FrameRec& frame);
void DestroyRec(FrameInfoRec& info);
void DestroyRec(VideoParameterRec& parameter);
void DestroyRec(VideoAudioRec& audio);

// Deep copy: frees what dst owns, copies every plain field and duplicates every owned list and record, so dst
// shares nothing with src. Copying a record onto itself does nothing.
void CopyRec(DiskRec& dst, const DiskRec& src);
void CopyRec(MenusRec& dst, const MenusRec& src);
void CopyRec(MenuRec& dst, const MenuRec& src);
void CopyRec(SlideRec& dst, const SlideRec& src);
void CopyRec(MpegRec& dst, const MpegRec& src);
void CopyRec(VideoRec& dst, const VideoRec& src);
void CopyRec(AudioRec& dst, const AudioRec& src);
void CopyRec(TrackRec& dst, const TrackRec& src);
void CopyRec(MusicRec& dst, const MusicRec& src);
void CopyRec(MediaRec& dst, const MediaRec& src);
void CopyRec(FrameRec& dst, const FrameRec& src);
void CopyRec(FrameInfoRec& dst, const FrameInfoRec& src);
void CopyRec(VideoParameterRec& dst, const VideoParameterRec& src);
void CopyRec(VideoAudioRec& dst, const VideoAudioRec& src);

// Derived values.
// OutPath + name + "." + extension, or OutPath + "slide" + (index + 1) + "." + extension for an empty name;
// never cut: whoever stores it checks that it fits.
std::u16string SlideOutputName(const SettingRec& setting, std::u16string_view name, int index,
                               std::u16string_view extension);
// The larger of the video's TotalTime and the audio's Length.
INT64 MpegDuration(const MpegRec& body);
// The clip player's working frame size: MenuWidth x MenuHeight for a menu, else Width x Height.
SIZE SelectFrameSize(const SettingRec& setting, bool menu);

// ---- templates ----

void LogTooManyItems(UINT capacity);

template<typename T>
T* NewRec()
{
    T* record = new T(); // value-initialised: zero-filled, padding included
    if constexpr (std::is_same_v<T, TrackRec> || std::is_same_v<T, AudioRec>)
        record->m_Volume = 100;
    return record;
}

template<typename T>
void FreeRec(T* record)
{
    if (!record)
        return;
    if constexpr (requires { DestroyRec(*record); })
        DestroyRec(*record);
    delete record;
}

template<typename T, UINT N>
T* AddItem(RecList<T, N>& list)
{
    if (list.m_Count >= N) {
        LogTooManyItems(N);
        return nullptr;
    }
    T* item = NewRec<T>();
    list.m_Items[list.m_Count++] = item;
    return item;
}

// Frees every item of a list and empties it.
template<typename T, UINT N>
void DestroyRec(RecList<T, N>& list)
{
    for (UINT i = 0; i < list.m_Count && i < N; ++i) {
        FreeRec(list.m_Items[i]);
        list.m_Items[i] = nullptr;
    }
    list.m_Count = 0;
}

template<typename L>
L& EnsureList(L*& list)
{
    if (!list)
        list = new L();
    return *list;
}
