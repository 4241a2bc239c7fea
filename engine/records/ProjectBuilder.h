// Building a project tree item by item: a project with its output settings, albums, pictures with their motion
// and transition, clips, colour items, music and captions. What the callers of a new project share (the GUI's
// "new project" and "add pictures", the demo, test fixtures and benchmarks); every field a function does not
// name keeps the record's defaults (zero-filled, Volume 100 for a track or an audio record).
//
// Each adder returns the new record, or null when its list is full (AddItem logs it); the caller goes on
// without the item. The tree is the caller's: free it with FreeRec. Runs on the thread that owns the tree.
#pragma once

#include <engine/records/ProjectRecordOps.h>

#include <string_view>

// The output fields of a project's settings.
struct OutputSettings {
    int m_outFormat = 0; // an output kind (kOut*)
    UINT m_videoFourCC = 0;
    UINT m_audioFourCC = 0;
    int m_width = 0;
    int m_height = 0;
    int m_frameRateA = 0; // frames per second as A / B
    int m_frameRateB = 1;
    int m_quality = 0;
    int m_defaultFormat = 0; // the disc and MPEG fields; zero for a movie kind
    int m_defaultNorm = 0;
    int m_defaultAspect = 0;
};

// A project named `name` with `output`, no album and no menu. The folders get their trailing separator; an
// empty one leaves its field empty.
DiskRec* NewProject(std::u16string_view name, const OutputSettings& output, std::u16string_view project_folder = {},
                    std::u16string_view out_folder = {});
// Sets the output fields of `setting` and leaves the others.
void SetOutput(SettingRec& setting, const OutputSettings& output);

SlideRec* AddAlbum(DiskRec& disk, std::u16string_view name);

// A picture of `width` x `height` shown for `length` (100 ns units), `file` being its name in the temporary
// folder; it gets its (empty) picture parameters.
MediaRec* AddPicture(MpegRec& body, std::u16string_view file, int width, int height, INT64 length);
// Records `source`, the full path of the file a picture item was made from, as an import records it: the slide
// editor and the missing-media check open that file, not the working copy. The item's size becomes the source's,
// the picture is whole (cut 0, 0, 1, 1), unturned and its first frame. Does nothing for an item without picture
// parameters.
void SetPictureSource(MediaRec& media, std::u16string_view source);
// The transition from `media` into the next item: a catalogue identifier (0 = none) and its duration.
void SetTransition(MediaRec& media, int id, INT64 time);
// A clip of `width` x `height`, all `length` of it used, without sound settings of its own.
MediaRec* AddClip(MpegRec& body, std::u16string_view file, int width, int height, INT64 length);
// A plain colour item.
MediaRec* AddColor(MpegRec& body, UINT color, INT64 length);

// A music item of the album's first track (the album's audio and the track made when missing) at full volume,
// the file's first `length` placed at `start` on the album's time line.
MusicRec* AddMusic(MpegRec& body, std::u16string_view file, INT64 length, INT64 start);

// The font a caption gets: the Linux stand-in of the program's default face.
constexpr char16_t kCaptionFont[] = u"DejaVu Sans";
// A caption centred in `rect` (fractions of the frame), in kCaptionFont of `size` and colour `ink`, shown from
// `start` to `stop` on its item's or album's time line; the list is made when missing.
TextRec* AddCaption(TextList*& list, std::u16string_view caption, RectRec rect, float size, UINT ink, INT64 start,
                    INT64 stop);
