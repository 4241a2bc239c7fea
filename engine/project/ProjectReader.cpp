// LoadDiskFromXmlFile: the project file's grammar as two tables for kx_tarnix, and their handlers.
//
// The handlers work on "current" records: an element that creates or selects a record makes it current, its
// end clears it, and a handler whose current record is absent does nothing. A list element refused by a full
// list therefore skips everything inside it.
#include <engine/project/ProjectFile.h>

#include <engine/project/BitmapBridge.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectCheck.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/brevix/Brevix.h>
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The "vision" whose values are taken as they stand. Another number only logs a warning and the
// read goes on; a lower one also makes onDefaultNorm translate its value, so raising this constant
// changes which files get that translation.
constexpr int kCurrentVersion = 3;

// Not touched by resetReadState, because GetCurrentVersion reports it after the read has ended.
// onDefaultNorm relies on the root's attribute having set it before the setting is read.
int s_version = 0;
// Runs on through all reads of the process and also counts failed conversions, so two GIF pictures
// with the same base name get different PNG names: "a.gif" converted twice gives "a[0].png" and
// "a[1].png".
int s_gifCounter = 0;

// What a media item's parameter record was created as, so that a Type that does not match it never makes the
// record be read or freed as another kind.
enum class ParameterKind { None, Picture, Video, Color };

// The current records of the read.
std::u16string s_storedPath; // the folder the file was saved in (root "Path")
// These pointers borrow records that belong to the tree in g_Project.m_Disk. Clearing one frees
// nothing, and none may be used once that tree has been released.
MenusRec* s_menus;
MenuRec* s_menu;
ButtonRec* s_button;
SlideRec* s_slide;
OptionRec* s_option;
// Menus and albums both have an MPEG element, and both enter their body here, so the rows below
// MPEG serve either owner without knowing which it is.
MpegRec* s_body;
VideoRec* s_video;
GroundRec* s_ground;
MediaRec* s_media;
// Describes the record that really sits in s_media->m_Parameter, whatever the item's Type says. It
// has to change together with that slot, since endMedia picks the way to free the record from it.
ParameterKind s_parameterKind;
PictureParameterRec* s_picture;
VideoParameterRec* s_clip;
VideoAudioRec* s_clipAudio;
FrameRec* s_frame;
FrameInfoRec* s_frameInfo;
PictureTextRec* s_layer;
ClipArtRec* s_clipArt;
// Either a text of a media item or a text of a body; the rows for a text's children fill whichever
// was entered last.
TextRec* s_text;
FontRec* s_font;
AudioRec* s_audio;
TrackRec* s_track;
// Either a piece in a music track or the music of a single media item. Both share the rows below
// Music, volume effects included.
MusicRec* s_music;
VolEffectRec* s_effect;
FilterRec* s_filter;
TransitionRec* s_transition;
ColorRec* s_color;
StretchRec* s_stretch;
// Shared by the cut, mask, frame, layer, clip-art and text rectangles. The attribute rows for
// element "*" write X, Y, Width and Height through it, so it must be null outside a rectangle;
// otherwise the Width of some later element would overwrite the last rectangle.
RectRec* s_rect;

// Runs before the parse and again after it, so no pointer into the tree outlives the read. A new
// current-record pointer has to be added here as well. The version, the GIF counter, the refusal
// text and the full-list note are left alone because they are needed across or after the read.
void resetReadState()
{
    s_storedPath.clear();
    s_menus = nullptr;
    s_menu = nullptr;
    s_button = nullptr;
    s_slide = nullptr;
    s_option = nullptr;
    s_body = nullptr;
    s_video = nullptr;
    s_ground = nullptr;
    s_media = nullptr;
    s_parameterKind = ParameterKind::None;
    s_picture = nullptr;
    s_clip = nullptr;
    s_clipAudio = nullptr;
    s_frame = nullptr;
    s_frameInfo = nullptr;
    s_layer = nullptr;
    s_clipArt = nullptr;
    s_text = nullptr;
    s_font = nullptr;
    s_audio = nullptr;
    s_track = nullptr;
    s_music = nullptr;
    s_effect = nullptr;
    s_filter = nullptr;
    s_transition = nullptr;
    s_color = nullptr;
    s_stretch = nullptr;
    s_rect = nullptr;
}

// The tree being filled. LoadDiskFromXmlFile makes it current before the parse starts, so the
// handlers for the setting, menus and albums reach it here instead of through a current-record
// pointer.
DiskRec* disk()
{
    return g_Project.m_Disk;
}

// ---- lists ----

// The first list that could not hold every element the file gives it. The read goes on, counting that list's
// elements, and the project is then refused: a project read short would be made short and saved back short.
struct FullList {
    // Used only as an identity, to tell whether a later refused element belongs to the same list.
    // It is compared and not read through, hence the untyped pointer.
    const void* m_list;
    const char* m_what;
    UINT m_capacity;
    // Starts at the capacity and grows by one for each refused element. With a capacity of 32 and
    // 40 elements in the file, 8 are refused and the count ends at 32 + 8 = 40.
    UINT m_count;
    int m_album; // 1-based album the list belongs to; 0 outside the albums
};
// Set by the first refusal and looked at after the parse. Lists that overflow later are not noted,
// so the refusal names one list.
std::optional<FullList> s_fullList;
// The text behind GetProjectReadRefusal. A handler that knows the exact reason fills it before
// ending the read; LoadDiskFromXmlFile puts in its general sentence only when it is still empty.
std::string s_readError;

// The plural noun for the refusal sentence, chosen at compile time from the record type. Types
// without a branch of their own, such as picture texts and clip art, are called "layers"; a new
// kind of list needs a branch here or it will be reported under that word too.
template<typename T>
constexpr const char* listName()
{
    if constexpr (std::is_same_v<T, SlideRec>)
        return "albums";
    else if constexpr (std::is_same_v<T, MediaRec>)
        return "items";
    else if constexpr (std::is_same_v<T, TrackRec>)
        return "music tracks";
    else if constexpr (std::is_same_v<T, MusicRec>)
        return "pieces of music in a track";
    else if constexpr (std::is_same_v<T, TextRec>)
        return "texts";
    else if constexpr (std::is_same_v<T, GroundRec>)
        return "backgrounds";
    else if constexpr (std::is_same_v<T, FrameRec>)
        return "frames";
    else if constexpr (std::is_same_v<T, FilterRec>)
        return "filters";
    else if constexpr (std::is_same_v<T, MenuRec>)
        return "menus";
    else if constexpr (std::is_same_v<T, ButtonRec>)
        return "buttons";
    else if constexpr (std::is_same_v<T, VolEffectRec>)
        return "volume effects";
    else
        return "layers";
}

// The new item of `list`, or null when it is full (AddItem logs that); a full list is noted for the refusal.
template<typename T, UINT N>
T* addToList(RecList<T, N>& list)
{
    if (T* item = AddItem(list))
        return item;
    // Only the first list to overflow is kept, together with the album that was current at that
    // moment.
    if (!s_fullList) {
        // The current album is the last one added, so the number of albums so far is its 1-based
        // number: while the third is read the count is 3. Menus are read without a current album
        // and get 0, and a full album list belongs to no album.
        const int album =
            s_slide && !std::is_same_v<T, SlideRec> && disk() ? static_cast<int>(disk()->m_Slides.m_Count) : 0;
        // The count begins at N, the elements already stored; the test that follows adds the
        // element just refused, so the first overflow of a list of 32 is counted as 33.
        s_fullList = FullList{&list, listName<T>(), N, N, album};
    }
    // Elements of other full lists are not added to this count. Nor are lists nested in a refused
    // element, because their parent record is null and addListItem returns before it gets here.
    if (s_fullList->m_list == &list)
        ++s_fullList->m_count;
    return nullptr;
}

// The refusal of a project with a list beyond its capacity, or empty.
std::string fullListRefusal()
{
    // Called after the parse, when the count covers the elements in the whole file; asked earlier,
    // it would give a number that is too small.
    if (!s_fullList)
        return {};
    const FullList& full = *s_fullList;
    char album[48] = "";
    // The album is mentioned only for a list inside one. With album 3 the sentence gets " in album
    // 3" after the list's name, otherwise nothing is inserted.
    if (full.m_album > 0)
        std::snprintf(album, sizeof album, " in album %d", full.m_album);
    char text[192];
    std::snprintf(text, sizeof text, "The project has %u %s%s; at most %u can be made", full.m_count, full.m_what,
                  album, full.m_capacity);
    return text;
}

// ---- values ----

std::u16string_view bodyText()
{
    // A view into the parser's text buffer, not a copy. It holds the text of the element being
    // handled, so a handler must copy what it wants to keep.
    return parser_body ? std::u16string_view(parser_body) : std::u16string_view();
}

int toInt(const WCHAR* text)
{
    // Reads the leading number and ignores what follows. Text without digits gives 0, so an empty
    // element sets its field to 0 and does not leave the starting value in place.
    return _wtoi(text);
}

INT64 toI64(const WCHAR* text)
{
    // Stops at the first character that is not part of the number; onMediaTime depends on this to
    // read the half before the comma.
    return _wtoi64(text);
}

// Read as a 64-bit number and cut to its low 32 bits, so 4294967295 and -1 both give 0xFFFFFFFF; the
// bracketed form the writer adds after the number is ignored.
UINT toU32(const WCHAR* text)
{
    return static_cast<UINT>(static_cast<UINT64>(_wtoi64(text)));
}

// Decimal with '.'; a ',' written under a decimal-comma locale is accepted too.
FLOAT toF32(const WCHAR* text)
{
    std::u16string value(text);
    // A comma is converted only when the text has no point: "1,5" becomes 1.5, while "1,234.5" is
    // left as it is and read as 1, up to the comma.
    if (value.find(u'.') == std::u16string::npos) {
        const size_t comma = value.find(u',');
        if (comma != std::u16string::npos)
            value[comma] = u'.';
    }
    return static_cast<FLOAT>(_wtof(value.c_str()));
}

// Parses the current element's text with the function given as template argument. A missing text
// counts as empty, which the number parsers above turn into 0.
template<auto Parse>
auto bodyValue()
{
    return Parse(parser_body ? parser_body : u"");
}

// ---- generic handlers: Current is the address of a current-record pointer, Field a member of its record ----

template<auto* Current, auto Field>
void intElement()
{
    // The address of the current-record pointer is fixed at compile time but the pointer is read
    // at the call. That makes each instance a plain function without arguments that fits a table
    // row and still follows whichever record is current.
    if (*Current)
        (*Current)->*Field = bodyValue<toInt>();
}
template<auto* Current, auto Field>
void i64Element()
{
    if (*Current)
        (*Current)->*Field = bodyValue<toI64>();
}
// For colours and other full 32-bit values: the signed parser would not do, since a colour with a
// high alpha, such as 4294967295, is beyond the range of int.
template<auto* Current, auto Field>
void u32Element()
{
    if (*Current)
        (*Current)->*Field = bodyValue<toU32>();
}
template<auto* Current, auto Field>
void f32Element()
{
    if (*Current)
        (*Current)->*Field = bodyValue<toF32>();
}
// A path field takes its text whole or the read fails, naming the path: a cut path names another file, and the
// run would write under it or read from it.
constexpr int kPathTooLong = 12;
// The capacity decides the rule: an array of exactly MAX_PATH units is treated as a path and must
// fit, any other is cut to its size. Giving a new text field that capacity therefore makes an
// overlong text end the read.
template<size_t N>
void copyField(WCHAR (&field)[N], std::u16string_view text)
{
    if constexpr (N == MAX_PATH) {
        if (!CopyWholeText(field, text)) {
            PRINTF("ERROR: Path longer than %d characters: \"%ls\"", MAX_PATH - 1, std::u16string(text).c_str());
            // Set before the read is ended, so that LoadDiskFromXmlFile finds a reason already
            // there and does not replace it with the general one.
            s_readError = "It names a path longer than " + std::to_string(MAX_PATH - 1) + " characters";
            kx_raise(kPathTooLong);
        }
    } else {
        CopyText(field, text);
    }
}

template<auto* Current, auto Field>
void textElement()
{
    if (*Current)
        copyField((*Current)->*Field, bodyText());
}
// A caption and its length in characters.
template<auto* Current>
void captionElement()
{
    if (!*Current)
        return;
    // The length is measured on the stored field, not on the file's text. A caption cut to the
    // field's capacity thus gets the length of what was kept, and the two cannot disagree.
    CopyText((*Current)->m_Caption, bodyText());
    (*Current)->m_CaptionLength = static_cast<int>(FieldText((*Current)->m_Caption).size());
}

// The attribute handlers receive their text as an argument, whereas the element handlers read it
// from parser_body. The conversion and the rule for an absent record are the same.
template<auto* Current, auto Field>
void intAttribute(const WCHAR* value)
{
    if (*Current)
        (*Current)->*Field = toInt(value);
}
template<auto* Current, auto Field>
void i64Attribute(const WCHAR* value)
{
    if (*Current)
        (*Current)->*Field = toI64(value);
}
template<auto* Current, auto Field>
void u32Attribute(const WCHAR* value)
{
    if (*Current)
        (*Current)->*Field = toU32(value);
}
template<auto* Current, auto Field>
void f32Attribute(const WCHAR* value)
{
    if (*Current)
        (*Current)->*Field = toF32(value);
}
template<auto* Current, auto Field>
void textAttribute(const WCHAR* value)
{
    if (*Current)
        copyField((*Current)->*Field, value);
}

// The end handler of the LIST rows. It drops just the one record, so the parent stays current and
// the next sibling element can still be added to it.
template<auto* Current>
void clear()
{
    *Current = nullptr;
}

// Start of an element that stands for a record embedded in its parent's.
template<auto* Current, auto* Parent, auto Field>
void enterField()
{
    *Current = *Parent ? &((*Parent)->*Field) : nullptr;
}
// Start of an element that adds an item to a list of its parent's record (the list made when absent).
template<auto* Current, auto* Parent, auto List>
void addListItem()
{
    // Without a parent the old pointer must still be cleared, or the children of a skipped element
    // would be written into the record that was current before.
    if (!*Parent) {
        *Current = nullptr;
        return;
    }
    // Taken by reference, because for a list held by pointer EnsureList has to store the list it
    // makes in the parent's own member.
    auto& list = (*Parent)->*List;
    // Records keep their lists either embedded or behind a pointer. The member's type picks the
    // branch at compile time, so one handler serves both kinds.
    if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(list)>>)
        *Current = addToList(EnsureList(list));
    else
        *Current = addToList(list);
}

// Records an element stands for that their parent holds at most once; a second such element logs the
// element's line and ends the read with its code.
enum class Once { Menus, PictureParameter, VideoParameter, ClipAudio, Audio, FrameInfo };
// Entry i of kOnceElements belongs to value i of Once, so both have to be kept in the same order.
// Once::Audio has the value 4 and so finds the fifth entry, with raise code 10.
struct OnceElement {
    const char* m_definedLine;
    int m_raiseCode;
};
// clang-format off
constexpr OnceElement kOnceElements[] = {
    {"The 'Menus' have defined !!", 3},
    {"The PictureParameter has been defined!", 7},
    {"The 'VideoParameter' have defined !!", 8},
    {"The VideoPara has defined!", 9},
    {"The Audio has defined!", 10},
    {"The FrameInfo has been defined", 11},
};
// clang-format on

// The new record of `element` in `parent`'s `slot`; null without a parent or when the slot is taken.
template<typename Record, typename Parent, typename Slot>
Record* createOnce(Parent* parent, Slot Parent::*slot, Once element)
{
    if (!parent)
        return nullptr;
    // Picture and video parameters share the slot MediaRec::m_Parameter, so a VideoParameter after
    // a PictureParameter is refused here as well, with the line and code of the later element. The
    // record already in the slot is left untouched.
    if (parent->*slot) {
        const OnceElement& once = kOnceElements[static_cast<size_t>(element)];
        PRINTF("%s", once.m_definedLine);
        kx_raise(once.m_raiseCode);
        return nullptr;
    }
    Record* record = NewRec<Record>();
    // Hooked into its parent at once, before its children are read, so a read that ends further on
    // still finds the record when the tree is freed.
    parent->*slot = record;
    return record;
}

// The setting's int fields.
template<int SettingRec::*Field>
void settingInt()
{
    // The setting is embedded in the tree and exists for the whole read, so these handlers test
    // the tree itself and need no element to enter first.
    if (disk())
        disk()->m_Setting.*Field = bodyValue<toInt>();
}
template<auto Field>
void settingText()
{
    if (disk())
        copyField(disk()->m_Setting.*Field, bodyText());
}

// ---- folders ----

// A folder text of the file: blanks removed, one trailing separator.
std::u16string folderOf(std::u16string_view text)
{
    // Every folder from the file passes through here before it is compared or joined, so "/a/b"
    // and "/a/b/" count as the same folder.
    return path::WithTrailingSeparator(path::Trim(text));
}

// The project file's path from the root: a path relative to the working folder is taken from it once, at the load,
// so the project's folders (and an output folder relative to them) stay where the file is whoever runs the output
// later and from wherever. As given when there is no working folder to take it from.
std::u16string absolutePath(const WCHAR* path)
{
    // With no buffer, GetFullPathNameW returns the units needed including the closing zero; with a
    // buffer that is large enough it returns the length without it. For a full path of 20
    // characters that is 21 and then 20.
    const DWORD needed = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::vector<WCHAR> full(needed, 0);
    const DWORD written = GetFullPathNameW(path, needed, full.data(), nullptr);
    // A result not below the buffer's size means the path no longer fitted, for instance because
    // the working folder changed between the two calls. The buffer is then not used and the path
    // is returned as given.
    return written == 0 || written >= needed ? std::u16string(path) : std::u16string(full.data(), written);
}

// The separators come off because a rename takes the name of the folder itself. The folder moves
// as a whole and is not merged into an existing one, so whichever move reaches a target first
// wins.
void moveFolder(const std::u16string& from, const std::u16string& to)
{
    // A failing move (nothing to move, or a target already there) is ignored: the project loads without it.
    MoveFileW(path::WithoutTrailingSeparator(from).c_str(), path::WithoutTrailingSeparator(to).c_str());
}

// ---- root ----

void onVision(const WCHAR* value)
{
    // Stored before the comparison, so a file of another version is still read with its own
    // number.
    s_version = toInt(value);
    if (s_version != kCurrentVersion)
        PRINTF("WARN: Version=%d, Current=%d !!!", s_version, kCurrentVersion);
}

void onPath(const WCHAR* value)
{
    // Kept even when the folder has not changed, because onTempPath later uses it to decide which
    // temporary folder belongs to the project.
    s_storedPath = folderOf(value);
    // Only a project loaded from another folder goes on. Saved in "/a/" and now loaded from "/b/",
    // its "/a/TempSave" becomes "/b/Temp".
    if (path::Equal(s_storedPath, FieldText(g_ProjectPath)))
        return;
    PRINTF("WARN: %ls, %ls !!!", g_ProjectPath, s_storedPath.c_str());
    // A moved project takes its saved media along.
    moveFolder(path::Join(s_storedPath, u"TempSave/"), path::Join(FieldText(g_ProjectPath), u"Temp/"));
}

// An ordinary text, cut to its field when too long; unlike a path it does not end the read.
void onName(const WCHAR* value)
{
    if (disk())
        CopyText(disk()->m_Setting.m_Name, value);
}

// ---- setting ----

void onProjectPath()
{
    // Only compared and logged. The project folder remains the one LoadDiskFromXmlFile took from
    // the file's location, so a copied or moved project does not point back to its old place.
    const std::u16string stored = folderOf(bodyText());
    if (!path::Equal(stored, FieldText(g_ProjectPath)))
        PRINTF("WARN: %ls, %ls !!!", g_ProjectPath, stored.c_str());
}

// The file may name the project's own temporary folder as it was saved; any other folder is never moved, so a
// crafted file cannot pull a folder of the user's into the project.
void onTempPath()
{
    const std::u16string named = folderOf(bodyText());
    const std::u16string name = path::FileName(named);
    // The named folder must lie directly in the folder given by the root's Path and be called Temp
    // or TempSave. With Path "/a/", the folder "/a/Temp" qualifies and "/a/b/Temp" does not. A
    // file whose root has no Path qualifies for nothing.
    const bool own = !s_storedPath.empty() &&
                     path::Equal(path::Folder(path::WithoutTrailingSeparator(named)), s_storedPath) &&
                     (path::Equal(name, u"Temp") || path::Equal(name, u"TempSave"));
    if (!own) {
        PRINTF("WARN: TempPath=\"%ls\" is not the project's own, ignored", named.c_str());
        return;
    }
    // There is nothing to move when the folder is already the current one. If onPath has put
    // TempSave there before, this move finds its target taken, and moveFolder ignores that.
    if (!path::Equal(named, FieldText(g_TempPath)))
        moveFolder(named, std::u16string(FieldText(g_TempPath)));
}

void onDefaultNorm()
{
    if (!disk())
        return;
    const int value = bodyValue<toInt>();
    // Below version 3 the two values are swapped into today's numbering: a stored 1 becomes 2, and
    // anything else, 0 included, becomes 1. From version 3 on the number is taken unchanged.
    disk()->m_Setting.m_DefaultNorm = s_version < kCurrentVersion ? (value == 1 ? 2 : 1) : value;
}

void onVolumeText()
{
    if (!disk())
        return;
    // The label keeps what its field holds: the disc tools take longer labels (genisoimage 32 characters).
    WCHAR(&volume)[16] = disk()->m_Setting.m_Volume;
    const std::u16string_view text = bodyText();
    CopyText(volume, text);
    // A stored text shorter than the given one means it was cut. The field has 16 units, one for
    // the closing zero, so a label of 20 characters keeps its first 15 and the warning shows both
    // forms.
    if (FieldText(volume).size() < text.size())
        PRINTF("WARN: the volume label \"%ls\" is longer than %d characters: the disc is labelled \"%ls\"",
               std::u16string(text).c_str(), static_cast<int>(std::size(volume) - 1), volume);
}

void onLanguage()
{
    if (disk())
        CopyTextTo(disk()->m_Setting.m_Language, 3, bodyText());
}

// The first letter goes into the lowest byte: "MPG1" gives 0x3147504D. The casts to unsigned char
// keep a letter above 127 from spreading its sign bit over the upper bytes. The array size of 5
// admits four letters and the closing zero.
constexpr UINT fourCCOf(const char (&letters)[5])
{
    return static_cast<UINT>(static_cast<unsigned char>(letters[0])) |
           (static_cast<UINT>(static_cast<unsigned char>(letters[1])) << 8) |
           (static_cast<UINT>(static_cast<unsigned char>(letters[2])) << 16) |
           (static_cast<UINT>(static_cast<unsigned char>(letters[3])) << 24);
}

// The video codec follows the output kind read so far (the writer puts OutFormat first).
void onVideoFourCC()
{
    if (!disk())
        return;
    SettingRec& setting = disk()->m_Setting;
    UINT value = bodyValue<toU32>();
    // The output kind outranks the file. Kinds with a single codec here replace whatever was
    // stored, and kinds with a choice keep a stored codec only if it is one of theirs.
    switch (setting.m_OutFormat) {
    case kOutVcd:
    case kOutMpeg1:
        value = fourCCOf("MPG1");
        break;
    case kOutMp4:
    case kOut3gp:
        // Both codecs are accepted for these kinds; anything else, a 0 from an empty element
        // included, falls back to H264.
        if (value != fourCCOf("H264") && value != fourCCOf("XVID"))
            value = fourCCOf("H264");
        break;
    case kOutWmv:
        if (value != fourCCOf("WMV1") && value != fourCCOf("WMV2") && value != fourCCOf("WMV3"))
            value = fourCCOf("WMV1");
        break;
    case kOutAvi:
        value = fourCCOf("XVID");
        break;
    case kOutDvd:
    case kOutSvcd:
    case kOutMpeg2:
    case kOutHdDvd:
        value = fourCCOf("MPG2");
        break;
    // An output kind not named above keeps the file's code unchecked.
    default:
        break;
    }
    setting.m_VideoFourCC = value;
}

void onAudioFourCC()
{
    if (!disk())
        return;
    SettingRec& setting = disk()->m_Setting;
    setting.m_AudioFourCC = bodyValue<toU32>();
    // These three disc kinds get MP2 whatever the file says; the blank is the code's fourth
    // letter. For other kinds the file's code stays. As with the video codec, the output kind must
    // have been read before.
    if (setting.m_OutFormat == kOutDvd || setting.m_OutFormat == kOutSvcd || setting.m_OutFormat == kOutHdDvd)
        setting.m_AudioFourCC = fourCCOf("MP2 ");
}

// ---- menus and slides ----

void startMenus()
{
    // A second Menus element ends the read and is not merged into the first.
    s_menus = createOnce<MenusRec>(disk(), &DiskRec::m_Menus, Once::Menus);
}

void startSlide()
{
    // Null once the album list is full, which turns the handlers for everything inside the refused
    // album into no-ops while addToList goes on counting albums.
    s_slide = disk() ? addToList(disk()->m_Slides) : nullptr;
}
void onThumbnail(const WCHAR* value)
{
    // Only the file name is kept here. The Sample attribute fills the same field with its text
    // unshortened, so when an album has both, the one handled last stays.
    if (s_slide)
        copyField(s_slide->m_Thumbnail, path::FileName(value));
}

// ---- body ----

void startMedia()
{
    s_media = s_video ? addToList(s_video->m_Media) : nullptr;
    // Reset with every new item, so that an item without parameters is not judged by the kind of
    // the one before it.
    s_parameterKind = ParameterKind::None;
}

// The parameter record a Type calls for. The plain colour and both gradients share ColorRec. An
// unknown Type calls for none, so endMedia drops any parameters such an item came with.
ParameterKind kindForType(int type)
{
    switch (type) {
    case kMediaPicture:
        return ParameterKind::Picture;
    case kMediaVideo:
        return ParameterKind::Video;
    case kMediaColor:
    case kMediaGradient2:
    case kMediaGradient3:
        return ParameterKind::Color;
    default:
        return ParameterKind::None;
    }
}

void endMedia()
{
    // Compared at the end of the item because Type and the parameter element may come in either
    // order. The tree is later freed by Type, so a picture item still holding a video parameter
    // record would be freed as the wrong kind.
    if (s_media && s_media->m_Parameter && kindForType(s_media->m_Type) != s_parameterKind) {
        PRINTF("WARN: Media Type=%d does not match its parameters, they are dropped", s_media->m_Type);
        // The record is freed as what it was created as, not by Type. A video parameter goes
        // through FreeRec because it can own an audio record with its own effects, which a plain
        // delete of the outer record would leave to its destructor.
        if (s_parameterKind == ParameterKind::Picture)
            delete static_cast<PictureParameterRec*>(s_media->m_Parameter);
        else if (s_parameterKind == ParameterKind::Video)
            FreeRec(static_cast<VideoParameterRec*>(s_media->m_Parameter));
        else
            delete static_cast<ColorRec*>(s_media->m_Parameter);
        s_media->m_Parameter = nullptr;
    }
    // Also marks the item as settled: LoadDiskFromXmlFile calls this function again after the
    // parse only when an item is still current.
    s_media = nullptr;
    s_parameterKind = ParameterKind::None;
}

void onMediaTime(const WCHAR* value, SYSTEMTIME MediaRec::*field)
{
    if (!s_media)
        return;
    // The sixteen bytes of a SYSTEMTIME are stored as two decimal 64-bit numbers, "first,second".
    // On a little-endian machine the year is in the lowest 16 bits and the month in the next, so
    // 329704 = 5 x 65536 + 2024 stands for month 5 of 2024.
    INT64 halves[2] = {toI64(value), 0};
    const std::u16string_view text(value);
    const size_t comma = text.find(u',');
    // Without a comma the second half stays 0, which leaves the later fields of the time, from the
    // hour on, at zero.
    if (comma != std::u16string_view::npos)
        halves[1] = toI64(value + comma + 1);
    static_assert(sizeof(halves) == sizeof(SYSTEMTIME));
    std::memcpy(&(s_media->*field), halves, sizeof(halves));
}

void onExifTime(const WCHAR* value)
{
    onMediaTime(value, &MediaRec::m_ExifTime);
}
void onModifyTime(const WCHAR* value)
{
    onMediaTime(value, &MediaRec::m_ModifyTime);
}

// The file name part; a GIF picture is replaced by a PNG copy in the temporary folder.
void onMediaFile()
{
    if (!s_media)
        return;
    const std::u16string name = path::FileName(bodyText());
    // Stored before the GIF test, so that when the conversion fails the item still names its
    // original file.
    copyField(s_media->m_File, name);
    if (!path::Equal(path::Extension(name), u".gif"))
        return;
    const std::u16string base = path::ReplaceExtension(name, u"");
    // The PNG is written to the temporary folder under the GIF's base name and a running number:
    // for "sea.gif" with the counter at 4, "sea[4].png".
    const std::u16string png = FormatW(u"%ls%ls[%d].png", g_TempPath, base.c_str(), s_gifCounter++);
    // The source is looked for in the temporary folder as well, since any folder in the element's
    // text has been dropped. The moves done for the root and the setting therefore have to come
    // before the media items.
    if (!ConvertPictureToPng(path::Join(FieldText(g_TempPath), name), png)) {
        PRINTF("WARN: Failed to convert \"%ls\" to PNG", name.c_str());
        return;
    }
    copyField(s_media->m_File, path::FileName(png));
}

void startMediaFrameInfo()
{
    // A second FrameInfo in a media item ends the read, unlike one in a frame, which
    // startFrameFrameInfo fills again.
    s_frameInfo = createOnce<FrameInfoRec>(s_media, &MediaRec::m_FrameInfo, Once::FrameInfo);
}

void startPictureParameter()
{
    s_picture = createOnce<PictureParameterRec>(s_media, &MediaRec::m_Parameter, Once::PictureParameter);
    // The kind changes only when a record was really made. After a refused second parameter
    // element it still describes the record in the slot, which endMedia needs to free it
    // correctly.
    if (s_picture)
        s_parameterKind = ParameterKind::Picture;
}

void startVideoParameter()
{
    s_clip = createOnce<VideoParameterRec>(s_media, &MediaRec::m_Parameter, Once::VideoParameter);
    if (s_clip)
        s_parameterKind = ParameterKind::Video;
}

void startVideoAudio()
{
    // The clip's sound hangs on the video parameter record, so inside an item whose VideoParameter
    // was not created it is skipped.
    s_clipAudio = createOnce<VideoAudioRec>(s_clip, &VideoParameterRec::m_Audio, Once::ClipAudio);
}

void onSourceSize(int VideoParameterRec::*field)
{
    // Read through the unsigned parser and then cast, so a size written as 4294967295 arrives as
    // -1 instead of depending on how the int parser treats a number out of range.
    if (s_clip)
        s_clip->*field = static_cast<int>(bodyValue<toU32>());
}
void onSourceWidth()
{
    onSourceSize(&VideoParameterRec::m_SourceWidth);
}
void onSourceHeight()
{
    onSourceSize(&VideoParameterRec::m_SourceHeight);
}

// A colour item's parameter record, created when the item has none; another kind of parameter is left alone.
void startMediaColor()
{
    // Cleared first, so that each way out of this function without a colour record leaves the
    // element's attributes and text without a target.
    s_color = nullptr;
    if (!s_media)
        return;
    if (!s_media->m_Parameter) {
        s_media->m_Parameter = NewRec<ColorRec>();
        s_parameterKind = ParameterKind::Color;
    }
    // When a picture or video parameter holds the slot, the colour stays null and the element is
    // skipped. Casting the slot without this test would write colour values into a record of
    // another layout.
    if (s_parameterKind == ParameterKind::Color)
        s_color = static_cast<ColorRec*>(s_media->m_Parameter);
}

void startMediaMusic()
{
    s_music = nullptr;
    if (!s_media)
        return;
    // A repeated Music element fills the same record again, later values replacing earlier ones;
    // it neither ends the read nor leaks the first record.
    if (!s_media->m_Music)
        s_media->m_Music = NewRec<MusicRec>();
    s_music = s_media->m_Music;
}

// Motion has no record of its own: its ID goes straight into the media item, which is why no row
// in kElements makes it current.
void onMotionId(const WCHAR* value)
{
    if (s_media)
        s_media->m_Motion = toInt(value);
}

// The index is a template argument because a table row holds a function without parameters; each
// of Param0 to Param3 needs its own instance.
template<int Index>
void onFilterParam()
{
    if (s_filter)
        s_filter->m_Param[Index] = bodyValue<toInt>();
}

void startFrameFrameInfo()
{
    s_frameInfo = nullptr;
    if (!s_frame)
        return;
    // The record is created once and then reused, so the children of a repeated FrameInfo are
    // added to the layers and clip art already there.
    if (!s_frame->m_FrameInfo)
        s_frame->m_FrameInfo = NewRec<FrameInfoRec>();
    s_frameInfo = s_frame->m_FrameInfo;
}

void startAudio()
{
    // A body has one audio record; a second Audio element ends the read and does not add its
    // tracks to the first.
    s_audio = createOnce<AudioRec>(s_body, &MpegRec::m_Audio, Once::Audio);
}

template<auto* Owner>
void startEffect()
{
    // Works for any owner that has an m_Effects list: the whole audio, a track, a piece of music
    // or a clip's sound. The list is made with the first effect, so an owner without effects keeps
    // a null list.
    s_effect = *Owner ? addToList(EnsureList((*Owner)->m_Effects)) : nullptr;
}

void onStretchMode()
{
    if (s_stretch)
        s_stretch->m_Mode = bodyValue<toInt>();
    // This handler is the element's end as well as its text handler, so it has to clear the record
    // itself, as the LIST rows do through clear. The attributes have been stored by then.
    s_stretch = nullptr;
}

void onColorStyle()
{
    if (s_color)
        s_color->m_Style = bodyValue<toInt>();
    // Cleared here for the same reason as the stretch record: the Color row uses this handler in
    // place of clear. Without it the attributes of a later skipped Color element would land in
    // this record.
    s_color = nullptr;
}

// ---- the tables ----

#define ROW(gp, parent, name, start, end, text) \
    {                                           \
        gp, parent, name, start, end, text      \
    }
// A row for an element that only carries a value: no start handler, and the end handler runs with
// the element's text, which the last field, 1, asks for.
#define VALUE(parent, name, handler)               \
    {                                              \
        nullptr, parent, name, nullptr, handler, 1 \
    }
#define VALUE2(gp, parent, name, handler)     \
    {                                         \
        gp, parent, name, nullptr, handler, 1 \
    }
// A row for an element that stands for a record: `start` makes it current, the end clears it, and
// its own text is not asked for. The pointer given as `current` must be the one that `start` sets,
// or the record stays current after its end.
#define LIST(parent, name, start, current)              \
    {                                                   \
        nullptr, parent, name, start, clear<current>, 0 \
    }

// Rows are keyed by parent and name, so equal names can differ in meaning: FourCC under MovieVideo
// and under MovieAudio have separate handlers. Conversely, Music, Text and Color are entered from
// several parents through different start handlers but share their child rows through one current
// record. The row of nulls closes the table, so new rows go before it.
const elemdesc kElements[] = {
    // Setting
    VALUE(u"Setting", u"ProjectPath", onProjectPath),
    VALUE(u"Setting", u"OutPath", (settingText<&SettingRec::m_OutPath>)),
    VALUE(u"Setting", u"TempPath", onTempPath),
    VALUE(u"Setting", u"OutFormat", settingInt<&SettingRec::m_OutFormat>),
    VALUE(u"Setting", u"CreateImage", settingInt<&SettingRec::m_CreateImage>),
    VALUE(u"Setting", u"BurnToDisk", settingInt<&SettingRec::m_BurnToDisk>),
    VALUE(u"Setting", u"Burn", settingInt<&SettingRec::m_Burn>),
    VALUE(u"Setting", u"Burner", settingInt<&SettingRec::m_Burner>),
    VALUE(u"Setting", u"DefaultFormat", settingInt<&SettingRec::m_DefaultFormat>),
    VALUE(u"Setting", u"DefaultNorm", onDefaultNorm),
    VALUE(u"Setting", u"DefaultAspect", settingInt<&SettingRec::m_DefaultAspect>),
    VALUE(u"Setting", u"DefaultAudioSamples", settingInt<&SettingRec::m_DefaultAudioSamples>),
    VALUE(u"Setting", u"NoMenu", settingInt<&SettingRec::m_NoMenu>),
    VALUE(u"Setting", u"NoLoop", settingInt<&SettingRec::m_NoLoop>),
    VALUE(u"Setting", u"Progressive", settingInt<&SettingRec::m_Progressive>),
    VALUE(u"Setting", u"RandTranstion", settingInt<&SettingRec::m_RandTranstion>),
    VALUE(u"Setting", u"RandMotion", settingInt<&SettingRec::m_RandMotion>),
    VALUE(u"Setting", u"FileCounter", settingInt<&SettingRec::m_FileCounter>),
    VALUE(u"Setting", u"PlayMode", settingInt<&SettingRec::m_PlayMode>),
    VALUE(u"Setting", u"DeviceMode", settingInt<&SettingRec::m_DeviceMode>),
    VALUE(u"Setting", u"SaveToDevice", settingInt<&SettingRec::m_SaveToDevice>),
    VALUE(u"Setting", u"Volume", onVolumeText),
    VALUE(u"Setting", u"Language", onLanguage),
    VALUE(u"Setting", u"ImageFile", (settingText<&SettingRec::m_ImageFile>)),
    VALUE(u"MovieVideo", u"FourCC", onVideoFourCC),
    VALUE(u"MovieVideo", u"Width", settingInt<&SettingRec::m_Width>),
    VALUE(u"MovieVideo", u"Height", settingInt<&SettingRec::m_Height>),
    VALUE(u"MovieVideo", u"FrameRateA", settingInt<&SettingRec::m_FrameRateA>),
    VALUE(u"MovieVideo", u"FrameRateB", settingInt<&SettingRec::m_FrameRateB>),
    VALUE(u"MovieVideo", u"Quality", settingInt<&SettingRec::m_Quality>),
    VALUE(u"MovieVideo", u"IsCBR", settingInt<&SettingRec::m_IsCBR>),
    VALUE(u"MovieAudio", u"FourCC", onAudioFourCC),
    VALUE(u"MovieAudio", u"Fidelity", settingInt<&SettingRec::m_Fidelity>),
    VALUE(u"MovieAudio", u"Quality", settingInt<&SettingRec::m_AudioQuality>),
    VALUE(u"MovieAudio", u"IsCBR", settingInt<&SettingRec::m_AudioIsCBR>),
    // Menus
    ROW(nullptr, u"PHOTOVIDEO", u"Menus", startMenus, clear<&s_menus>, 0),
    LIST(u"Menus", u"Option", (enterField<&s_option, &s_menus, &MenusRec::m_Option>), &s_option),
    LIST(u"Menus", u"Menu", (addListItem<&s_menu, &s_menus, &MenusRec::m_Menus>), &s_menu),
    VALUE(u"Menu", u"Template", (textElement<&s_menu, &MenuRec::m_Template>)),
    LIST(u"Menu", u"MPEG", (enterField<&s_body, &s_menu, &MenuRec::m_Body>), &s_body),
    LIST(u"Menu", u"Button", (addListItem<&s_button, &s_menu, &MenuRec::m_Buttons>), &s_button),
    VALUE(u"Button", u"Type", (intElement<&s_button, &ButtonRec::m_Type>)),
    // Slides
    LIST(u"Slides", u"Slide", startSlide, &s_slide),
    LIST(u"Slide", u"Option", (enterField<&s_option, &s_slide, &SlideRec::m_Option>), &s_option),
    LIST(u"Slide", u"MPEG", (enterField<&s_body, &s_slide, &SlideRec::m_Body>), &s_body),
    VALUE(u"Option", u"CutAudio", (intElement<&s_option, &OptionRec::m_CutAudio>)),
    VALUE(u"Option", u"LoopAudio", (intElement<&s_option, &OptionRec::m_LoopAudio>)),
    // Body
    LIST(u"MPEG", u"Video", (enterField<&s_video, &s_body, &MpegRec::m_Video>), &s_video),
    LIST(u"Video", u"Ground", (addListItem<&s_ground, &s_video, &VideoRec::m_Grounds>), &s_ground),
    VALUE(u"Ground", u"Start", (i64Element<&s_ground, &GroundRec::m_Start>)),
    VALUE(u"Ground", u"Type", (intElement<&s_ground, &GroundRec::m_Type>)),
    VALUE(u"Ground", u"Width", (intElement<&s_ground, &GroundRec::m_Width>)),
    VALUE(u"Ground", u"Height", (intElement<&s_ground, &GroundRec::m_Height>)),
    VALUE(u"Ground", u"File", (textElement<&s_ground, &GroundRec::m_File>)),
    ROW(nullptr, u"Ground", u"Stretch", (enterField<&s_stretch, &s_ground, &GroundRec::m_Stretch>), onStretchMode, 1),
    ROW(nullptr, u"Ground", u"Color", (enterField<&s_color, &s_ground, &GroundRec::m_Color>), onColorStyle, 1),
    ROW(nullptr, u"Video", u"Media", startMedia, endMedia, 0),
    VALUE(u"Media", u"Type", (intElement<&s_media, &MediaRec::m_Type>)),
    VALUE(u"Media", u"Width", (intElement<&s_media, &MediaRec::m_Width>)),
    VALUE(u"Media", u"Height", (intElement<&s_media, &MediaRec::m_Height>)),
    VALUE(u"Media", u"File", onMediaFile),
    VALUE(u"Media", u"TempFile", (textElement<&s_media, &MediaRec::m_File>)),
    LIST(u"Media", u"FrameInfo", startMediaFrameInfo, &s_frameInfo),
    LIST(u"Media", u"PictureParameter", startPictureParameter, &s_picture),
    VALUE(u"PictureParameter", u"OldFile", (textElement<&s_picture, &PictureParameterRec::m_OldFile>)),
    VALUE(u"PictureParameter", u"IndexFrame", (intElement<&s_picture, &PictureParameterRec::m_IndexFrame>)),
    VALUE(u"PictureParameter", u"Rotation", (intElement<&s_picture, &PictureParameterRec::m_Rotation>)),
    VALUE(u"PictureParameter", u"Width", (intElement<&s_picture, &PictureParameterRec::m_Width>)),
    VALUE(u"PictureParameter", u"Height", (intElement<&s_picture, &PictureParameterRec::m_Height>)),
    LIST(u"PictureParameter", u"Cut", (enterField<&s_rect, &s_picture, &PictureParameterRec::m_Cut>), &s_rect),
    LIST(u"Media", u"VideoParameter", startVideoParameter, &s_clip),
    VALUE(u"VideoParameter", u"File", (textElement<&s_clip, &VideoParameterRec::m_File>)),
    VALUE(u"VideoParameter", u"Length", (i64Element<&s_clip, &VideoParameterRec::m_Length>)),
    VALUE(u"VideoParameter", u"SourceWidth", onSourceWidth),
    VALUE(u"VideoParameter", u"SourceHeight", onSourceHeight),
    VALUE(u"VideoParameter", u"Overlap", (textElement<&s_clip, &VideoParameterRec::m_Overlap>)),
    LIST(u"VideoParameter", u"VideoAudio", startVideoAudio, &s_clipAudio),
    VALUE(u"VideoAudio", u"Use", (intElement<&s_clipAudio, &VideoAudioRec::m_Use>)),
    VALUE(u"VideoAudio", u"Length", (i64Element<&s_clipAudio, &VideoAudioRec::m_Length>)),
    VALUE(u"VideoAudio", u"Volume", (intElement<&s_clipAudio, &VideoAudioRec::m_Volume>)),
    ROW(nullptr, u"Media", u"Color", startMediaColor, onColorStyle, 1),
    LIST(u"Media", u"Music", startMediaMusic, &s_music),
    ROW(nullptr, u"Media", u"Stretch", (enterField<&s_stretch, &s_media, &MediaRec::m_Stretch>), onStretchMode, 1),
    LIST(u"Media", u"Filter", (addListItem<&s_filter, &s_media, &MediaRec::m_Filters>), &s_filter),
    VALUE(u"Filter", u"Param0", onFilterParam<0>),
    VALUE(u"Filter", u"Param1", onFilterParam<1>),
    VALUE(u"Filter", u"Param2", onFilterParam<2>),
    VALUE(u"Filter", u"Param3", onFilterParam<3>),
    LIST(u"Media", u"Transition", (enterField<&s_transition, &s_media, &MediaRec::m_Transition>), &s_transition),
    VALUE(u"Transition", u"Tile", (intElement<&s_transition, &TransitionRec::m_Tile>)),
    VALUE(u"Transition", u"Rotation", (intElement<&s_transition, &TransitionRec::m_Rotation>)),
    LIST(u"Media", u"Text", (addListItem<&s_text, &s_media, &MediaRec::m_Texts>), &s_text),
    LIST(u"Video", u"Frame", (addListItem<&s_frame, &s_video, &VideoRec::m_Frames>), &s_frame),
    VALUE(u"Frame", u"Type", (intElement<&s_frame, &FrameRec::m_Type>)),
    VALUE(u"Frame", u"Width", (intElement<&s_frame, &FrameRec::m_Width>)),
    VALUE(u"Frame", u"Height", (intElement<&s_frame, &FrameRec::m_Height>)),
    VALUE(u"Frame", u"File", (textElement<&s_frame, &FrameRec::m_File>)),
    VALUE(u"Frame", u"Start", (i64Element<&s_frame, &FrameRec::m_Start>)),
    VALUE(u"Frame", u"Stop", (i64Element<&s_frame, &FrameRec::m_Stop>)),
    ROW(nullptr, u"Frame", u"Stretch", (enterField<&s_stretch, &s_frame, &FrameRec::m_Stretch>), onStretchMode, 1),
    LIST(u"Frame", u"FrameInfo", startFrameFrameInfo, &s_frameInfo),
    // Frame information
    VALUE(u"FrameInfo", u"MaskPath", (textElement<&s_frameInfo, &FrameInfoRec::m_MaskPath>)),
    VALUE(u"FrameInfo", u"FramePath", (textElement<&s_frameInfo, &FrameInfoRec::m_FramePath>)),
    LIST(u"FrameInfo", u"MaskRect", (enterField<&s_rect, &s_frameInfo, &FrameInfoRec::m_MaskRect>), &s_rect),
    LIST(u"FrameInfo", u"FrameRect", (enterField<&s_rect, &s_frameInfo, &FrameInfoRec::m_FrameRect>), &s_rect),
    LIST(u"FrameInfo", u"PictureText", (addListItem<&s_layer, &s_frameInfo, &FrameInfoRec::m_Texts>), &s_layer),
    LIST(u"FrameInfo", u"ClipArt", (addListItem<&s_clipArt, &s_frameInfo, &FrameInfoRec::m_Clips>), &s_clipArt),
    VALUE(u"PictureText", u"Caption", captionElement<&s_layer>),
    VALUE(u"PictureText", u"Alignment", (intElement<&s_layer, &PictureTextRec::m_Alignment>)),
    VALUE(u"PictureText", u"LineAlignment", (intElement<&s_layer, &PictureTextRec::m_LineAlignment>)),
    LIST(u"PictureText", u"Rect", (enterField<&s_rect, &s_layer, &PictureTextRec::m_Rect>), &s_rect),
    LIST(u"PictureText", u"RectEx", (enterField<&s_rect, &s_layer, &PictureTextRec::m_RectEx>), &s_rect),
    LIST(u"PictureText", u"Font", (enterField<&s_font, &s_layer, &PictureTextRec::m_Font>), &s_font),
    VALUE(u"PictureText", u"IsShadow", (intElement<&s_layer, &PictureTextRec::m_IsShadow>)),
    VALUE(u"PictureText", u"ShadowColor", (u32Element<&s_layer, &PictureTextRec::m_ShadowColor>)),
    VALUE(u"PictureText", u"ShadowOpacity", (intElement<&s_layer, &PictureTextRec::m_ShadowOpacity>)),
    VALUE(u"PictureText", u"ShadowFaintness", (intElement<&s_layer, &PictureTextRec::m_ShadowFaintness>)),
    VALUE(u"PictureText", u"ShadowOffsetX", (intElement<&s_layer, &PictureTextRec::m_ShadowOffsetX>)),
    VALUE(u"PictureText", u"ShadowOffsetY", (intElement<&s_layer, &PictureTextRec::m_ShadowOffsetY>)),
    VALUE(u"PictureText", u"IsHalation", (intElement<&s_layer, &PictureTextRec::m_IsHalation>)),
    VALUE(u"PictureText", u"HalationColor", (u32Element<&s_layer, &PictureTextRec::m_HalationColor>)),
    VALUE(u"PictureText", u"Halation", (intElement<&s_layer, &PictureTextRec::m_Halation>)),
    VALUE(u"PictureText", u"TextType", (intElement<&s_layer, &PictureTextRec::m_TextType>)),
    VALUE(u"PictureText", u"Id", (textElement<&s_layer, &PictureTextRec::m_Id>)),
    VALUE(u"ClipArt", u"Image", (textElement<&s_clipArt, &ClipArtRec::m_Image>)),
    LIST(u"ClipArt", u"Rect", (enterField<&s_rect, &s_clipArt, &ClipArtRec::m_Rect>), &s_rect),
    LIST(u"ClipArt", u"RectEx", (enterField<&s_rect, &s_clipArt, &ClipArtRec::m_RectEx>), &s_rect),
    VALUE(u"ClipArt", u"Alpha", (intElement<&s_clipArt, &ClipArtRec::m_Alpha>)),
    // Texts of a body
    LIST(u"MPEG", u"Text", (addListItem<&s_text, &s_body, &MpegRec::m_Texts>), &s_text),
    VALUE(u"Text", u"Start", (i64Element<&s_text, &TextRec::m_Start>)),
    VALUE(u"Text", u"Stop", (i64Element<&s_text, &TextRec::m_Stop>)),
    VALUE(u"Text", u"Caption", captionElement<&s_text>),
    VALUE(u"Text", u"Entrance", (intElement<&s_text, &TextRec::m_Entrance>)),
    VALUE(u"Text", u"Exit", (intElement<&s_text, &TextRec::m_Exit>)),
    VALUE(u"Text", u"Emphasis", (intElement<&s_text, &TextRec::m_Emphasis>)),
    VALUE(u"Text", u"Alignment", (intElement<&s_text, &TextRec::m_Alignment>)),
    VALUE(u"Text", u"LineAlignment", (intElement<&s_text, &TextRec::m_LineAlignment>)),
    LIST(u"Text", u"Font", (enterField<&s_font, &s_text, &TextRec::m_Font>), &s_font),
    // Any other child of a text carrying a rectangle (the writer uses Rect) fills the text's rectangle.
    LIST(u"Text", u"*", (enterField<&s_rect, &s_text, &TextRec::m_Rect>), &s_rect),
    VALUE(u"Font", u"Name", (textElement<&s_font, &FontRec::m_Name>)),
    VALUE(u"Font", u"Size", (f32Element<&s_font, &FontRec::m_Size>)),
    VALUE(u"Font", u"Color", (u32Element<&s_font, &FontRec::m_Color>)),
    VALUE(u"Font", u"Style", (intElement<&s_font, &FontRec::m_Style>)),
    VALUE(u"Font", u"Color2", (u32Element<&s_font, &FontRec::m_Color2>)),
    // Audio
    LIST(u"MPEG", u"Audio", startAudio, &s_audio),
    VALUE(u"Audio", u"Volume", (intElement<&s_audio, &AudioRec::m_Volume>)),
    LIST(u"Audio", u"Track", (addListItem<&s_track, &s_audio, &AudioRec::m_Tracks>), &s_track),
    VALUE(u"Track", u"Volume", (intElement<&s_track, &TrackRec::m_Volume>)),
    LIST(u"Track", u"Music", (addListItem<&s_music, &s_track, &TrackRec::m_Music>), &s_music),
    VALUE(u"Music", u"Volume", (intElement<&s_music, &MusicRec::m_Volume>)),
    VALUE(u"Music", u"File", (textElement<&s_music, &MusicRec::m_File>)),
    VALUE(u"Music", u"Length", (i64Element<&s_music, &MusicRec::m_Length>)),
    LIST(u"Audio", u"Effect", startEffect<&s_audio>, &s_effect),
    LIST(u"Track", u"Effect", startEffect<&s_track>, &s_effect),
    LIST(u"Music", u"Effect", startEffect<&s_music>, &s_effect),
    LIST(u"VideoAudio", u"Effect", startEffect<&s_clipAudio>, &s_effect),
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

#undef ROW
#undef VALUE
#undef VALUE2
#undef LIST

// The parent is null for elements found under several parents, such as Text, Color, Effect and
// Stretch. Their attributes are then stored in whichever record the start handler made current.
#define ATTR(parent, element, name, handler)    \
    {                                           \
        nullptr, parent, element, name, handler \
    }

// The handlers write into the record their element's start handler has just made current, so
// starts have to run before attributes. Elements such as Time, MediaTime and Entrance have no
// record of their own, and their attributes go to the enclosing record.
const elemattr kAttributes[] = {
    ATTR(nullptr, u"PHOTOVIDEO", u"vision", onVision),
    ATTR(nullptr, u"PHOTOVIDEO", u"Path", onPath),
    ATTR(nullptr, u"PHOTOVIDEO", u"Name", onName),
    ATTR(u"Menus", u"Menu", u"Name", (textAttribute<&s_menu, &MenuRec::m_Name>)),
    ATTR(u"Menus", u"Menu", u"Loop", (intAttribute<&s_menu, &MenuRec::m_Loop>)),
    ATTR(u"Menu", u"Button", u"X1", (f32Attribute<&s_button, &ButtonRec::m_X1>)),
    ATTR(u"Menu", u"Button", u"Y1", (f32Attribute<&s_button, &ButtonRec::m_Y1>)),
    ATTR(u"Menu", u"Button", u"X2", (f32Attribute<&s_button, &ButtonRec::m_X2>)),
    ATTR(u"Menu", u"Button", u"Y2", (f32Attribute<&s_button, &ButtonRec::m_Y2>)),
    ATTR(u"Button", u"Type", u"ID", (intAttribute<&s_button, &ButtonRec::m_ID>)),
    ATTR(u"Slides", u"Slide", u"Name", (textAttribute<&s_slide, &SlideRec::m_Name>)),
    ATTR(u"Slides", u"Slide", u"Output", (textAttribute<&s_slide, &SlideRec::m_OutPut>)),
    ATTR(u"Slides", u"Slide", u"Thumbnail", onThumbnail),
    ATTR(u"Slides", u"Slide", u"Sample", (textAttribute<&s_slide, &SlideRec::m_Thumbnail>)),
    ATTR(u"Video", u"Media", u"Length", (i64Attribute<&s_media, &MediaRec::m_Length>)),
    ATTR(u"Video", u"Media", u"Caption", (textAttribute<&s_media, &MediaRec::m_Caption>)),
    ATTR(u"Video", u"Media", u"ExifTime", onExifTime),
    ATTR(u"Video", u"Media", u"ModifyTime", onModifyTime),
    ATTR(u"Media", u"Motion", u"ID", onMotionId),
    ATTR(u"Media", u"Filter", u"ID", (intAttribute<&s_filter, &FilterRec::m_ID>)),
    ATTR(u"Media", u"Transition", u"ID", (intAttribute<&s_transition, &TransitionRec::m_ID>)),
    ATTR(u"Media", u"Transition", u"SubID", (intAttribute<&s_transition, &TransitionRec::m_SubID>)),
    ATTR(u"Media", u"Transition", u"Time", (i64Attribute<&s_transition, &TransitionRec::m_Time>)),
    ATTR(u"VideoParameter", u"MediaTime", u"Start", (i64Attribute<&s_clip, &VideoParameterRec::m_MediaStart>)),
    ATTR(u"VideoParameter", u"MediaTime", u"Stop", (i64Attribute<&s_clip, &VideoParameterRec::m_MediaStop>)),
    ATTR(u"Music", u"Time", u"Start", (i64Attribute<&s_music, &MusicRec::m_TimeStart>)),
    ATTR(u"Music", u"Time", u"Stop", (i64Attribute<&s_music, &MusicRec::m_TimeStop>)),
    ATTR(u"Music", u"MediaTime", u"Start", (i64Attribute<&s_music, &MusicRec::m_MediaTimeStart>)),
    ATTR(nullptr, u"Text", u"TrackId", (intAttribute<&s_text, &TextRec::m_TrackId>)),
    ATTR(u"Text", u"Entrance", u"Time", (i64Attribute<&s_text, &TextRec::m_EntranceTime>)),
    ATTR(u"Text", u"Entrance", u"Rotation", (intAttribute<&s_text, &TextRec::m_EntranceRotation>)),
    ATTR(u"Text", u"Exit", u"Time", (i64Attribute<&s_text, &TextRec::m_ExitTime>)),
    ATTR(u"Text", u"Exit", u"Rotation", (intAttribute<&s_text, &TextRec::m_ExitRotation>)),
    ATTR(u"Text", u"Emphasis", u"Time", (i64Attribute<&s_text, &TextRec::m_EmphasisTime>)),
    ATTR(nullptr, u"Color", u"Color1", (u32Attribute<&s_color, &ColorRec::m_Color1>)),
    ATTR(nullptr, u"Color", u"Color2", (u32Attribute<&s_color, &ColorRec::m_Color2>)),
    ATTR(nullptr, u"Color", u"Color3", (u32Attribute<&s_color, &ColorRec::m_Color3>)),
    ATTR(nullptr, u"Effect", u"StartVol", (intAttribute<&s_effect, &VolEffectRec::m_StartVol>)),
    ATTR(nullptr, u"Effect", u"StopVol", (intAttribute<&s_effect, &VolEffectRec::m_StopVol>)),
    ATTR(nullptr, u"Effect", u"Start", (i64Attribute<&s_effect, &VolEffectRec::m_Start>)),
    ATTR(nullptr, u"Effect", u"Stop", (i64Attribute<&s_effect, &VolEffectRec::m_Stop>)),
    ATTR(nullptr, u"Stretch", u"X", (f32Attribute<&s_stretch, &StretchRec::m_X>)),
    ATTR(nullptr, u"Stretch", u"Y", (f32Attribute<&s_stretch, &StretchRec::m_Y>)),
    ATTR(nullptr, u"Stretch", u"Width", (f32Attribute<&s_stretch, &StretchRec::m_Width>)),
    ATTR(nullptr, u"Stretch", u"Height", (f32Attribute<&s_stretch, &StretchRec::m_Height>)),
    // Every other rectangle: only while one is current.
    ATTR(nullptr, u"*", u"X", (f32Attribute<&s_rect, &RectRec::m_X>)),
    ATTR(nullptr, u"*", u"Y", (f32Attribute<&s_rect, &RectRec::m_Y>)),
    ATTR(nullptr, u"*", u"Width", (f32Attribute<&s_rect, &RectRec::m_Width>)),
    ATTR(nullptr, u"*", u"Height", (f32Attribute<&s_rect, &RectRec::m_Height>)),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

#undef ATTR

} // namespace

// Gives up the old project, settles the folders from the file's location, makes an empty tree
// current and lets the table handlers fill it. Then it refuses or frees a failed read, or checks
// the finished tree. The order matters: the handlers reach the tree and both folders through
// globals that must be set before the parse.
DiskRec* LoadDiskFromXmlFile(const WCHAR* path)
{
    s_readError.clear();
    // Done before the path is looked at, so after any failed load there is no current project, not
    // the previous one.
    ReleaseCurrentProject();
    if (!path)
        return nullptr;
    // A FIFO or a device would hold the reader until someone writes to it; only a file is read.
    std::error_code status_error;
    const auto type = std::filesystem::status(ToUtf8(path), status_error).type();
    // The status follows links, so a link to a regular file is accepted. A missing file is let
    // through on purpose of the test, and the parser then reports it like any other file it cannot
    // read.
    if (!status_error && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        PRINTF("ERROR: the project \"%ls\" is not a regular file", path);
        s_readError = "It is not a regular file";
        return nullptr;
    }
    const std::u16string project_folder = folderOf(path::Folder(absolutePath(path)));
    const std::u16string temp_folder = path::Join(project_folder, u"Temp/");
    // The field needs one unit for the closing zero, so a path of 259 characters still fits and
    // one of 260 is refused. The project folder is the shorter of the two and needs no test of its
    // own.
    if (temp_folder.size() >= MAX_PATH) {
        // Its temporary folder would be cut, and the run would write somewhere else.
        PRINTF("ERROR: Path longer than %d characters: \"%ls\"", MAX_PATH - 1, temp_folder.c_str());
        s_readError = "Its folder's path is too long: its temporary folder would have more than " +
                      std::to_string(MAX_PATH - 1) + " characters";
        return nullptr;
    }
    DiskRec* loaded = NewRec<DiskRec>();
    // Made current before anything is read, because disk() looks here. Marked as owned, the tree
    // is freed by ReleaseCurrentProject on each failing return below.
    g_Project.m_Disk = loaded;
    g_Project.m_Setting = &loaded->m_Setting;
    g_Project.m_Owned = TRUE;
    SettingRec& setting = loaded->m_Setting;
    // Starting values for elements the file may leave out; 10 over 1 is ten frames a second. They
    // have to be set before the parse, which overwrites them with what the file holds.
    setting.m_FrameRateA = 10;
    setting.m_FrameRateB = 1;
    setting.m_Quality = 2;
    setting.m_Width = 320;
    setting.m_Height = 240;
    setting.m_AudioQuality = 2;

    // The buffer behind parser_body, which the element handlers read. It is local, so the global
    // pointer is set back to null after the parse and does not outlive it.
    std::vector<WCHAR> body(kParserBodyUnits, 0);
    g_xmlfile = path;
    g_xmlscripts = nullptr;
    parser_body = body.data();

    // Only the text is set here. SetTempPath would also create the folder, and the moves made by
    // onPath and onTempPath fail when their target exists; CheckDisk creates a missing one after
    // the read.
    CopyText(g_TempPath, temp_folder);
    CopyText(g_ProjectPath, project_folder);
    CopyText(setting.m_ProjectPath, project_folder);

    // A save killed half-way leaves its file beside the project; it is never read, and would stay for ever.
    const std::u16string unfinished_save = std::u16string(path) + u".saving";
    if (GetFileAttributesW(unfinished_save.c_str()) != INVALID_FILE_ATTRIBUTES && DeleteFileW(unfinished_save.c_str()))
        PRINTF("Removed the unfinished save \"%ls\"", unfinished_save.c_str());

    resetReadState();
    // Kept apart from resetReadState because that runs again right after the parse, when the note
    // of a full list is still needed.
    s_fullList.reset();
    const int read = kx_tarnix(u"PHOTOVIDEO", kElements, kAttributes);
    // A read that ended inside a media item never reached its end: settle its parameter record before the
    // tree is freed by Type.
    if (s_media)
        endMedia();
    // Has to follow endMedia, which needs the current item and its kind. It also drops pointers
    // such as s_clip that may refer to a parameter record endMedia has just freed.
    resetReadState();
    parser_body = nullptr;
    g_xmlfile = nullptr;
    // Parsing can succeed although elements were left out, so this is tested separately. When the
    // parse itself failed, its own reason is reported instead.
    if (read && s_fullList) {
        s_readError = fullListRefusal();
        s_fullList.reset();
        PRINTF("ERROR: %s: \"%ls\"", s_readError.c_str(), path);
        ReleaseCurrentProject();
        return nullptr;
    }
    if (!read) {
        // An overlong path has already left its own sentence here; other failures get the parser's
        // reason after a general opening.
        if (s_readError.empty())
            s_readError = std::string("It cannot be read as a project: ") + GetXmlReadFailure();
        // The partly read tree is of no use to anyone: free it rather than leave it current.
        ReleaseCurrentProject();
        return nullptr;
    }
    // Done after the parse, when Quality holds the file's value or the starting 2. The numbers do
    // not run in parallel: 0 selects 1, 1 selects 3 and 2 selects 2. Any other quality leaves the
    // interpolation as it was.
    switch (setting.m_Quality) {
    case 0:
        SetBitmapInterpolation(1);
        break;
    case 1:
        SetBitmapInterpolation(3);
        break;
    case 2:
        SetBitmapInterpolation(2);
        break;
    default:
        break;
    }
    // Runs last because it needs the whole tree and the moved folders; it corrects fields in place
    // and looks for the named files. The result only chooses the log line.
    if (CheckDisk(loaded, 1))
        PRINTF("Successful Check project!!!");
    else
        PRINTF("FAILD to Check Project !!");
    return loaded;
}

const char* GetProjectReadRefusal()
{
    // Not null even when there is no refusal: the text is then empty. The pointer refers to the
    // string the next load clears, so a caller that keeps the text must copy it.
    return s_readError.c_str();
}

int GetCurrentVersion()
{
    return s_version;
}
