// The project record tree: one project (album list, menus, settings) as plain fixed-size records.
//
// The GUI and the engine build, read and edit the very same records, so this header is their shared contract:
// field order, fixed-width types, UTF-16 texts of fixed capacity (W[n] holds at most n-1 code units and a
// terminating zero) and fixed list capacities. Lists hold native pointers. Records without pointers keep their
// historical sizes to the byte (checked below); the others take their natural x86-64 size and callers always
// use sizeof.
//
// Times are 100-nanosecond counts, colours ARGB with alpha in the top byte, rectangles fractions (0..1) of the
// frame or picture they refer to. Fields marked (computed) are written by the timeline pass and never saved;
// (GUI) fields belong to the GUI alone.
//
// Ownership: every pointer in a tree is owned by the record that holds it (see DestroyRec/CopyRec in
// ProjectRecordOps.h). Each side frees only trees it allocated itself.
#pragma once

#include <outside/common/OutputKindNumbers.h>
#include <outside/tunewick/AudioRecords.h>
#include <platform/win32/Types.h>

#include <cstddef>

struct RectRec {
    FLOAT m_X;
    FLOAT m_Y;
    FLOAT m_Width;
    FLOAT m_Height;
};

struct OptionRec {
    int m_CutAudio;
    int m_LoopAudio;
};

struct StretchRec {
    int m_Mode; // 0 to 3 (4: a rectangle of the item's own)
    FLOAT m_X;
    FLOAT m_Y;
    FLOAT m_Width;
    FLOAT m_Height;
};

struct ColorRec {
    UINT m_Color1;
    UINT m_Color2;
    UINT m_Color3;
    // Bit 0 swaps the colours; Style >> 1: 0 horizontal, 1 vertical, 2 and 3 diagonals, 4 circular, 5 rectangular.
    int m_Style;
};

struct FontRec {
    WCHAR m_Name[64];
    FLOAT m_Size;
    UINT m_Color;
    int m_Style;
    UINT m_Color2;
};

// A timed caption of an album or a media item.
struct TextRec {
    INT64 m_Start;
    INT64 m_Stop;
    WCHAR m_Caption[512];
    int m_Alignment;
    int m_LineAlignment;
    RectRec m_Rect;
    FontRec m_Font;
    int m_Entrance; // text effect identifiers (indexes into the effect catalogue's lists)
    int m_Exit;
    int m_Emphasis;
    INT64 m_EntranceTime;
    INT64 m_ExitTime;
    INT64 m_EmphasisTime;
    int m_EntranceRotation;
    int m_ExitRotation;
    int m_TrackId;
    int m_CaptionLength;
    int m_StartFrame; // (computed) from here on
    int m_StopFrame;
    int m_EntranceFrames;
    int m_ExitFrames;
    int m_EmphasisFrames;
};
typedef RecList<TextRec, 1024> TextList;

// A caption layer of a frame picture (the picture editor's layer record has the same layout).
struct PictureTextRec {
    WCHAR m_Caption[512];
    int m_CaptionLength; // characters
    int m_Alignment;
    int m_LineAlignment;
    RectRec m_Rect;
    RectRec m_RectEx;
    FontRec m_Font;
    int m_IsShadow;
    UINT m_ShadowColor;
    int m_ShadowOpacity;
    int m_ShadowFaintness;
    int m_ShadowOffsetX;
    int m_ShadowOffsetY;
    int m_IsHalation;
    UINT m_HalationColor;
    int m_Halation;
    int m_TextType;
    WCHAR m_Id[64];
};
typedef RecList<PictureTextRec, 64> PictureTextList;

struct ClipArtRec {
    WCHAR m_Image[260];
    RectRec m_Rect;
    RectRec m_RectEx;
    int m_Alpha;
};
typedef RecList<ClipArtRec, 64> ClipList;

// Frame picture, mask and caption layers of a media item or an album frame.
struct FrameInfoRec {
    WCHAR m_MaskPath[260];
    RectRec m_MaskRect;
    WCHAR m_FramePath[260];
    RectRec m_FrameRect;
    PictureTextList* m_Texts;
    ClipList* m_Clips;
};

struct TransitionRec {
    int m_ID; // 0 = none
    int m_SubID;
    int m_Tile;
    int m_Rotation;
    INT64 m_Time; // duration
    int m_Frames; // (computed)
    // Ours, in the record's gap: 1 when SubID holds the fade the check gives an entry that fades by default in
    // place of the 0 the project file had, so that the file is written back with its 0.
    int m_DefaultFadeSubID = 0;
};

struct FilterRec {
    int m_ID;
    int m_Param[4]; // Param0 .. Param3
};
typedef RecList<FilterRec, 16> FilterList;

struct PictureParameterRec {
    WCHAR m_OldFile[260]; // the picture as first added
    int m_IndexFrame;
    int m_Rotation;
    int m_Width;
    int m_Height;
    RectRec m_Cut;
};

// The clip's own sound.
struct VideoAudioRec {
    int m_Use; // (GUI default -1)
    INT64 m_Length;
    int m_Volume; // (GUI default 100)
    int m_Reserved[5];
    VolEffectList* m_Effects;
};

struct VideoParameterRec {
    WCHAR m_File[260]; // the clip
    WCHAR m_Overlap[260];
    int m_SourceFlag; // (GUI)
    INT64 m_Length;   // clip length
    int m_SourceWidth;
    int m_SourceHeight;
    INT64 m_MediaStart; // the used part of the clip
    INT64 m_MediaStop;
    VideoAudioRec* m_Audio;
};

// Media item types.
constexpr int kMediaPicture = 0;
constexpr int kMediaVideo = 1;
constexpr int kMediaBlank = 10;
constexpr int kMediaColor = 11;
constexpr int kMediaGradient2 = 12;
constexpr int kMediaGradient3 = 13;

// One picture, clip or colour item of an album or menu.
struct MediaRec {
    WCHAR m_File[260]; // file name of the picture in the temporary folder
    int m_Width;
    int m_Height;
    StretchRec m_Stretch;
    int m_Motion;
    INT64 m_Length;    // display time
    MusicRec* m_Music; // the item's own music
    TransitionRec m_Transition;
    FilterList* m_Filters;
    TextList* m_Texts;
    int m_Type; // kMediaPicture ...
    // PictureParameterRec for pictures, VideoParameterRec for clips, ColorRec for colour types 11-13.
    void* m_Parameter;
    FrameInfoRec* m_FrameInfo;
    INT64 m_StartTime; // (computed) from here on
    INT64 m_StopTime;
    int m_VideoIndex;
    int m_StartFrame;
    int m_StopFrame;
    WCHAR m_Caption[64];
    SYSTEMTIME m_ExifTime;   // when the picture was taken
    SYSTEMTIME m_ModifyTime; // file modification time
    int m_Flags;             // (GUI; 2 = marked for removal)
};
typedef RecList<MediaRec, 1024> MediaList;

// A background.
struct GroundRec {
    INT64 m_Start;
    int m_Type;
    int m_Width;
    int m_Height;
    StretchRec m_Stretch;
    WCHAR m_File[260];
    ColorRec m_Color;
    int m_StartFrame; // (computed)
};
typedef RecList<GroundRec, 32> GroundList;

// A frame picture over a time span of an album.
struct FrameRec {
    int m_Type;
    StretchRec m_Stretch;
    int m_Width;
    int m_Height;
    WCHAR m_File[260];
    INT64 m_Start;
    INT64 m_Stop;
    FrameInfoRec* m_FrameInfo;
    int m_StartFrame; // (computed)
    int m_StopFrame;  // (computed)
};
typedef RecList<FrameRec, 16> FrameList;

struct VideoRec {
    GroundList* m_Grounds;
    MediaList m_Media;
    FrameList* m_Frames;
    INT64 m_TotalTime;  // (computed)
    INT64 m_TotalFrame; // (computed)
};

// The body of an album or a menu.
struct MpegRec {
    int m_Kind; // (GUI: 0 album, 1 menu)
    VideoRec m_Video;
    AudioRec* m_Audio;
    TextList* m_Texts;
};

struct ButtonRec {
    FLOAT m_X1; // fractions of the menu frame
    FLOAT m_Y1;
    FLOAT m_X2;
    FLOAT m_Y2;
    int m_Type; // what the button does
    int m_ID;   // its target
};
typedef RecList<ButtonRec, 16> ButtonList;

struct MenuRec {
    WCHAR m_Name[64];
    WCHAR m_Template[260];
    MpegRec m_Body;
    int m_Loop;
    ButtonList m_Buttons;
};
typedef RecList<MenuRec, 16> MenuList;

struct MenusRec {
    OptionRec m_Option;
    MenuList* m_Menus;
};

// One album (one title).
struct SlideRec {
    OptionRec m_Option;
    MpegRec m_Body;
    WCHAR m_Name[64];
    WCHAR m_OutPut[260];    // its output stream file
    WCHAR m_Thumbnail[260]; // file name only
};
typedef RecList<SlideRec, 32> SlideList;

struct SettingRec {
    WCHAR m_Name[64];
    WCHAR m_ProjectPath[260]; // project folder, with a trailing separator
    int m_OutFormat;          // an output kind (kOut*); what each is: engine/project/OutputKinds.h
    WCHAR m_OutPath[260];
    int m_CreateImage;
    int m_BurnToDisk;
    int m_Burn;
    int m_Burner;
    WCHAR m_Volume[16];
    WCHAR m_Language[4];
    WCHAR m_ImageFile[260];
    int m_DefaultFormat; // a format of the output format table; 0 and 3 stand for a free size
    int m_DefaultNorm;   // 1 or 2 (3 is looked up as 1)
    int m_DefaultAspect; // 2 is 4:3, 3 is 16:9
    int m_DefaultAudioSamples;
    int m_NoMenu;
    int m_NoLoop;
    int m_Progressive;
    int m_MenuWidth;  // (computed by CheckSetting)
    int m_MenuHeight; // (computed by CheckSetting)
    int m_DeviceMode;
    int m_SaveToDevice;
    UINT m_VideoFourCC; // four ASCII letters, the first in the low byte
    int m_Width;
    int m_Height;
    int m_FrameRateA;
    int m_FrameRateB;
    int m_Quality;
    int m_IsCBR;
    UINT m_AudioFourCC;
    int m_Fidelity;
    int m_AudioQuality;
    int m_AudioIsCBR;
    int m_RandTranstion;
    int m_RandMotion;
    int m_FileCounter;
    int m_PlayMode;
};

// The project.
struct DiskRec {
    SettingRec m_Setting;
    MenusRec* m_Menus; // null: no menus
    SlideList m_Slides;
};

// Pointer-free records keep their sizes and offsets exactly.
static_assert(sizeof(SettingRec) == 1852);
static_assert(offsetof(SettingRec, m_OutFormat) == 648 && offsetof(SettingRec, m_Volume) == 1188);
static_assert(offsetof(SettingRec, m_DefaultFormat) == 1748 && offsetof(SettingRec, m_VideoFourCC) == 1792);
static_assert(offsetof(SettingRec, m_AudioFourCC) == 1820 && offsetof(SettingRec, m_PlayMode) == 1848);
static_assert(sizeof(OptionRec) == 8);
static_assert(sizeof(ButtonRec) == 24);
static_assert(sizeof(StretchRec) == 20);
static_assert(sizeof(ColorRec) == 16);
static_assert(sizeof(GroundRec) == 584 && offsetof(GroundRec, m_Color) == 560);
static_assert(sizeof(TransitionRec) == 32);
static_assert(sizeof(FilterRec) == 20);
static_assert(sizeof(PictureParameterRec) == 552);
static_assert(sizeof(FontRec) == 144);
static_assert(sizeof(TextRec) == 1288 && offsetof(TextRec, m_EntranceTime) == 1224);
static_assert(offsetof(TextRec, m_CaptionLength) == 1260);
static_assert(sizeof(PictureTextRec) == 1380 && offsetof(PictureTextRec, m_Id) == 1252);
static_assert(sizeof(ClipArtRec) == 556);
static_assert(sizeof(VolEffectRec) == 24);
static_assert(sizeof(SYSTEMTIME) == 16);

extern "C" {
// The size of every record, in a fixed order, for a host that mirrors the layouts: Setting, Button, ButtonList,
// Ground, GroundList, Filter, FilterList, Media, MediaList, Frame, FrameList, Text, TextList, Video, VolEffect,
// VolEffectList, Music, MusicList, Track, TrackList, Audio, Mpeg, Menu, MenuList, SlideList, Disk, VideoAudio,
// Slide, Menus, ClipArt, ClipList, PictureText, PictureTextList, PictureParameter, VideoParameter, Option,
// Transition, Font, FrameInfo. Returns a pointer to 39 sizes in static storage.
TOVARI_EXPORT const UINT* GetDllObjectSizes();
}
