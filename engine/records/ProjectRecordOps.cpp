// Destroy, deep copy and the derived values of the project records.
#include <engine/records/ProjectRecordOps.h>

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Format.h>
#include <platform/win32/Text.h>

namespace {

// ---- deep copy: after a shallow copy, every owned pointer is replaced by a clone of what it points at ----

template<typename T>
T* CloneRec(const T* source);

// CloneRec asks at compile time whether a Deepen exists for its type. A record that owns something
// but has no declaration here, ahead of CloneRec, would be copied shallowly without a compile
// error, and two trees would then own and free the same child.
void Deepen(DiskRec& disk);
void Deepen(MenusRec& menus);
void Deepen(MenuRec& menu);
void Deepen(SlideRec& slide);
void Deepen(MpegRec& body);
void Deepen(VideoRec& video);
void Deepen(AudioRec& audio);
void Deepen(TrackRec& track);
void Deepen(MusicRec& music);
void Deepen(MediaRec& media);
void Deepen(FrameRec& frame);
void Deepen(FrameInfoRec& info);
void Deepen(VideoParameterRec& parameter);
void Deepen(VideoAudioRec& audio);

template<typename T, UINT N>
void Deepen(RecList<T, N>& list)
{
    // Limits a count beyond the capacity, so later loops over the copy stay inside m_Items.
    if (list.m_Count > N)
        list.m_Count = N;
    // Runs over the whole capacity, not just the count: with 2 items in a list of 4, slots 0 and 1
    // get clones and slots 2 and 3 become null, so no pointer taken over from the source remains.
    for (UINT i = 0; i < N; ++i)
        list.m_Items[i] = i < list.m_Count ? CloneRec(list.m_Items[i]) : nullptr;
}

// Returns a new record the caller owns, or null for null. Between the plain copy and Deepen, the
// new record still shares its children with the source.
template<typename T>
T* CloneRec(const T* source)
{
    if (!source)
        return nullptr;
    T* copy = new T(*source);
    // Types without a Deepen, such as ColorRec and PictureParameterRec, are complete after the
    // plain copy.
    if constexpr (requires { Deepen(*copy); })
        Deepen(*copy);
    return copy;
}

void Deepen(DiskRec& disk)
{
    // Two patterns recur in the overloads below: a child behind a pointer is replaced by its
    // clone, while a list or record embedded in the parent is deepened in place, since the plain
    // copy has already duplicated its storage.
    disk.m_Menus = CloneRec(disk.m_Menus);
    Deepen(disk.m_Slides);
}
void Deepen(MenusRec& menus)
{
    menus.m_Menus = CloneRec(menus.m_Menus);
}
void Deepen(MenuRec& menu)
{
    Deepen(menu.m_Body);
    Deepen(menu.m_Buttons);
}
void Deepen(SlideRec& slide)
{
    Deepen(slide.m_Body);
}
void Deepen(MpegRec& body)
{
    Deepen(body.m_Video);
    body.m_Audio = CloneRec(body.m_Audio);
    body.m_Texts = CloneRec(body.m_Texts);
}
void Deepen(VideoRec& video)
{
    video.m_Grounds = CloneRec(video.m_Grounds);
    Deepen(video.m_Media);
    video.m_Frames = CloneRec(video.m_Frames);
}
void Deepen(AudioRec& audio)
{
    Deepen(audio.m_Tracks);
    audio.m_Effects = CloneRec(audio.m_Effects);
}
void Deepen(TrackRec& track)
{
    Deepen(track.m_Music);
    track.m_Effects = CloneRec(track.m_Effects);
}
void Deepen(MusicRec& music)
{
    music.m_Effects = CloneRec(music.m_Effects);
}
void Deepen(MediaRec& media)
{
    media.m_Music = CloneRec(media.m_Music);
    media.m_Filters = CloneRec(media.m_Filters);
    media.m_Texts = CloneRec(media.m_Texts);
    media.m_FrameInfo = CloneRec(media.m_FrameInfo);
    // m_Parameter does not know its own type, so m_Type decides what is cloned. The cases must
    // match those in DestroyRec(MediaRec&): a new kind with parameters has to be added to both, or
    // its copy loses them.
    switch (media.m_Type) {
    case kMediaPicture:
        media.m_Parameter = CloneRec(static_cast<const PictureParameterRec*>(media.m_Parameter));
        break;
    case kMediaVideo:
        media.m_Parameter = CloneRec(static_cast<const VideoParameterRec*>(media.m_Parameter));
        break;
    case kMediaColor:
    case kMediaGradient2:
    case kMediaGradient3:
        media.m_Parameter = CloneRec(static_cast<const ColorRec*>(media.m_Parameter));
        break;
    default:
        // For any other type the pointer is dropped, because keeping it would leave both items
        // holding the same record.
        media.m_Parameter = nullptr;
        break;
    }
}
void Deepen(FrameRec& frame)
{
    frame.m_FrameInfo = CloneRec(frame.m_FrameInfo);
}
void Deepen(FrameInfoRec& info)
{
    info.m_Texts = CloneRec(info.m_Texts);
    info.m_Clips = CloneRec(info.m_Clips);
}
void Deepen(VideoParameterRec& parameter)
{
    parameter.m_Audio = CloneRec(parameter.m_Audio);
}
void Deepen(VideoAudioRec& audio)
{
    audio.m_Effects = CloneRec(audio.m_Effects);
}

// Replaces dst in three steps whose order matters: free its old children while their pointers are
// still known, overwrite every field, then clone what the copied pointers refer to. src must not
// lie inside the tree dst owns, because the first step would free it.
template<typename T>
void CopyOnto(T& dst, const T& src)
{
    // Without this, copying a record onto itself would free the children it is about to clone.
    if (&dst == &src)
        return;
    DestroyRec(dst);
    dst = src;
    Deepen(dst);
}

// Frees the child with everything below it and clears the field, so destroying the same parent
// again finds null and does nothing. It serves single records and whole lists alike, as FreeRec
// picks the matching DestroyRec.
template<typename T>
void FreeOwned(T*& pointer)
{
    FreeRec(pointer);
    pointer = nullptr;
}

} // namespace

void LogTooManyItems(UINT capacity)
{
    PRINTF("Too may items:%d", static_cast<int>(capacity));
}

// ---- destroy ----

void DestroyRec(DiskRec& disk)
{
    // The overloads below mirror the Deepen set: pointer children go through FreeOwned, embedded
    // ones through their own DestroyRec. An owned field added to a record needs a line in both
    // sets.
    FreeOwned(disk.m_Menus);
    DestroyRec(disk.m_Slides);
}
void DestroyRec(MenusRec& menus)
{
    FreeOwned(menus.m_Menus);
}
void DestroyRec(MenuRec& menu)
{
    DestroyRec(menu.m_Buttons);
    DestroyRec(menu.m_Body);
}
void DestroyRec(SlideRec& slide)
{
    DestroyRec(slide.m_Body);
}
void DestroyRec(MpegRec& body)
{
    FreeOwned(body.m_Audio);
    FreeOwned(body.m_Texts);
    DestroyRec(body.m_Video);
}
void DestroyRec(VideoRec& video)
{
    FreeOwned(video.m_Grounds);
    FreeOwned(video.m_Frames);
    DestroyRec(video.m_Media);
}
void DestroyRec(AudioRec& audio)
{
    FreeOwned(audio.m_Effects);
    DestroyRec(audio.m_Tracks);
}
void DestroyRec(TrackRec& track)
{
    FreeOwned(track.m_Effects);
    DestroyRec(track.m_Music);
}
void DestroyRec(MusicRec& music)
{
    FreeOwned(music.m_Effects);
}
void DestroyRec(MediaRec& media)
{
    FreeOwned(media.m_Texts);
    FreeOwned(media.m_Filters);
    FreeOwned(media.m_FrameInfo);
    // The type must still be the one the parameter record was made for. Changing m_Type while
    // m_Parameter is set would delete the record as the wrong type.
    switch (media.m_Type) {
    case kMediaPicture:
        delete static_cast<PictureParameterRec*>(media.m_Parameter);
        break;
    case kMediaVideo:
        // Unlike the picture and colour records, this one owns a child, its audio settings, so it
        // goes through FreeRec rather than a plain delete.
        FreeRec(static_cast<VideoParameterRec*>(media.m_Parameter));
        break;
    case kMediaColor:
    case kMediaGradient2:
    case kMediaGradient3:
        delete static_cast<ColorRec*>(media.m_Parameter);
        break;
    default:
        break;
    }
    // The deletes above work on a cast copy of the pointer and do not clear the field itself.
    media.m_Parameter = nullptr;
    // The item owns its music record, as it owns everything else it points at: a copy gets its own, so
    // freeing one tree never leaves another pointing at freed memory.
    FreeOwned(media.m_Music);
}
void DestroyRec(FrameRec& frame)
{
    FreeOwned(frame.m_FrameInfo);
}
void DestroyRec(FrameInfoRec& info)
{
    FreeOwned(info.m_Texts);
    FreeOwned(info.m_Clips);
}
void DestroyRec(VideoParameterRec& parameter)
{
    FreeOwned(parameter.m_Audio);
}
void DestroyRec(VideoAudioRec& audio)
{
    FreeOwned(audio.m_Effects);
}

// ---- deep copy ----

void CopyRec(DiskRec& dst, const DiskRec& src)
{
    // This and the overloads below are the outside entry points to CopyOnto, which is local to
    // this source along with the Deepen functions.
    CopyOnto(dst, src);
}
void CopyRec(MenusRec& dst, const MenusRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(MenuRec& dst, const MenuRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(SlideRec& dst, const SlideRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(MpegRec& dst, const MpegRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(VideoRec& dst, const VideoRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(AudioRec& dst, const AudioRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(TrackRec& dst, const TrackRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(MusicRec& dst, const MusicRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(MediaRec& dst, const MediaRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(FrameRec& dst, const FrameRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(FrameInfoRec& dst, const FrameInfoRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(VideoParameterRec& dst, const VideoParameterRec& src)
{
    CopyOnto(dst, src);
}
void CopyRec(VideoAudioRec& dst, const VideoAudioRec& src)
{
    CopyOnto(dst, src);
}

// ---- derived values ----

std::u16string SlideOutputName(const SettingRec& setting, std::u16string_view name, int index,
                               std::u16string_view extension)
{
    // The %ls arguments must end in a zero, which a string_view does not promise, so each part is
    // first copied into a string.
    const std::u16string out_path(FieldText(setting.m_OutPath));
    const std::u16string name_text(name);
    const std::u16string extension_text(extension);
    // With the path "/out/" and extension "mpg", an empty name at index 0 gives "/out/slide1.mpg"
    // and the name "Trip" gives "/out/Trip.mpg". No separator is inserted, so the path must bring
    // its own.
    return name.empty() ? FormatW(u"%lsslide%d.%ls", out_path.c_str(), index + 1, extension_text.c_str())
                        : FormatW(u"%ls%ls.%ls", out_path.c_str(), name_text.c_str(), extension_text.c_str());
}

// Compares stored totals and adds up no items, so the timing passes must have run first;
// TimeVideo, for one, fills m_TotalTime. A 17 s video with 20 s of audio lasts 20 s.
INT64 MpegDuration(const MpegRec& body)
{
    if (!body.m_Audio)
        return body.m_Video.m_TotalTime;
    return std::max(body.m_Video.m_TotalTime, body.m_Audio->m_Length);
}

SIZE SelectFrameSize(const SettingRec& setting, bool menu)
{
    if (menu)
        return SIZE{setting.m_MenuWidth, setting.m_MenuHeight};
    return SIZE{setting.m_Width, setting.m_Height};
}

// Returns a static table that lives as long as the program and must not be freed. The caller gets
// neither names nor a count, so an entry's position is its only meaning, and reordering the rows
// would silently change what a reader sees.
const UINT* GetDllObjectSizes()
{
    static const UINT kSizes[] = {
        sizeof(SettingRec),        sizeof(ButtonRec),
        sizeof(ButtonList),        sizeof(GroundRec),
        sizeof(GroundList),        sizeof(FilterRec),
        sizeof(FilterList),        sizeof(MediaRec),
        sizeof(MediaList),         sizeof(FrameRec),
        sizeof(FrameList),         sizeof(TextRec),
        sizeof(TextList),          sizeof(VideoRec),
        sizeof(VolEffectRec),      sizeof(VolEffectList),
        sizeof(MusicRec),          sizeof(MusicList),
        sizeof(TrackRec),          sizeof(TrackList),
        sizeof(AudioRec),          sizeof(MpegRec),
        sizeof(MenuRec),           sizeof(MenuList),
        sizeof(SlideList),         sizeof(DiskRec),
        sizeof(VideoAudioRec),     sizeof(SlideRec),
        sizeof(MenusRec),          sizeof(ClipArtRec),
        sizeof(ClipList),          sizeof(PictureTextRec),
        sizeof(PictureTextList),   sizeof(PictureParameterRec),
        sizeof(VideoParameterRec), sizeof(OptionRec),
        sizeof(TransitionRec),     sizeof(FontRec),
        sizeof(FrameInfoRec),
    };
    // Catches an added or removed entry, but not two swapped ones.
    static_assert(sizeof(kSizes) / sizeof(kSizes[0]) == 39);
    return kSizes;
}
