/*
 * Turns plain values and project items into the slide editor's decisions: zoom and crop numbers,
 * filter rows, text records, caption texts, the next item to open and sorted resource lists.
 * CaptionText draws on FileNameCaption and DateTakenCaption, NewTextRecord cuts its text with
 * FitCaption, and both resource functions go through Listing. Nothing is remembered between calls.
 * The filter functions, CheckMediaSource and the two Remove functions can change the object passed
 * in, while the others only compute a result.
 */
#include <gui/app/slideeditor/SlideEditorRules.h>

#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/components/CommUnt.h>
#include <platform/vcl/TStrings.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Path.h>

#include <algorithm>
#include <cmath>

// Two straight lines that meet at 100, where both give 1.0. Below it the slider moves a quarter as
// fast: position 60 gives (0.6 + 3) / 4 = 0.9.
double ZoomOfPosition(int position)
{
    const double hundredths = position / 100.0;
    return position >= 100 ? hundredths : (hundredths + 3.0) / 4.0;
}

// Inverse of ZoomOfPosition: 0.9 gives (3.6 - 3) * 100 = 60. The result is not clamped to the
// slider's range.
int PositionOfZoom(double zoom)
{
    const double position = zoom >= 1.0 ? zoom * 100.0 : (4.0 * zoom - 3.0) * 100.0;
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(position));
}

double RatioOnEnteringCrop(int choice, int media_width, int media_height, int default_aspect)
{
    switch (static_cast<CropRatioChoice>(choice)) {
    case CropRatioChoice::Original:
        // The height test prevents a division by zero; a 640 by 480 item gives 1.333.
        return media_height > 0 ? double(media_width) / double(media_height) : 0.0;
    case CropRatioChoice::VideoAspect:
        if (default_aspect == 1)
            return 1.0;
        if (default_aspect == 2)
            return 4.0 / 3.0;
        if (default_aspect == 3)
            return 16.0 / 9.0;
        // An aspect the project does not define leaves the rectangle free rather than guessing a shape.
        return 0.0;
    case CropRatioChoice::Any:
        break;
    }
    // Reached for the free choice and for any number outside the enum, such as -1 when nothing is
    // selected.
    return 0.0;
}

double RatioOnChoosingCrop(int choice, int source_width, int source_height)
{
    switch (static_cast<CropRatioChoice>(choice)) {
    case CropRatioChoice::Original:
        return source_height > 0 ? double(source_width) / double(source_height) : 0.0;
    case CropRatioChoice::VideoAspect:
        return 4.0 / 3.0;
    case CropRatioChoice::Any:
        break;
    }
    return 0.0;
}

// Existing rows are changed in place, so dragging a slider does not lengthen the list. The loop
// runs on after a match to keep duplicate rows equal.
void SetBrightnessContrast(TFilterList& filters, int brightness, int contrast)
{
    bool found = false;
    for (int i = 0; i < filters.Count(); ++i) {
        TFilter* filter = filters.Items(i);
        if (filter->ID() == kFilterBrightnessContrast) {
            filter->SetParams(0, brightness);
            filter->SetParams(1, contrast);
            found = true;
        }
    }
    if (!found)
        filters.AddCopy(FilterRec{kFilterBrightnessContrast, {brightness, contrast, 0, 0}});
}

void SetEffectTicked(TFilterList& filters, int id, bool ticked)
{
    if (ticked) {
        // Added without looking for an existing row, so calling this twice with a tick leaves two
        // rows.
        filters.AddCopy(id == kFilterBlackAndWhite ? FilterRec{id, {50, 50, 0, 0}} : FilterRec{id, {0, 0, 0, 0}});
        return;
    }
    for (int i = 0; i < filters.Count(); ++i) {
        if (filters.Items(i)->ID() == id) {
            filters.Delete(i);
            // Stops at once, since the deletion has shifted the later rows and only one is to go.
            return;
        }
    }
}

int TextStyleBits(bool bold, bool italic, bool underline)
{
    return (bold ? kStyleBold : 0) | (italic ? kStyleItalic : 0) | (underline ? kStyleUnderline : 0);
}

UINT TextColor(int opacity, UINT colour)
{
    // Opacity 100 with colour 0x0000FF gives 0x640000FF. The mask keeps a colour's top byte out of
    // the opacity, and the clamp turns 150 into 100.
    return (UINT(std::clamp(opacity, 0, 100)) << 24) | (colour & 0xFFFFFFu);
}

PictureTextRec NewTextRecord(std::u16string_view text, std::u16string_view font_name)
{
    // Zero-filled, so the caption and the font name are terminated without writing a zero; the
    // name is cut one short of its array for that reason.
    PictureTextRec record{};
    const std::u16string caption = FitCaption(text);
    std::copy(caption.begin(), caption.end(), record.m_Caption);
    record.m_CaptionLength = int(caption.size());
    const size_t name_length = std::min(font_name.size(), std::size(record.m_Font.m_Name) - 1);
    std::copy_n(font_name.begin(), name_length, record.m_Font.m_Name);
    record.m_Font.m_Size = 30.0f;
    // The layout of TextColor: 0x64 is opacity 100, and the rest is black.
    record.m_Font.m_Color = 0x64000000u;
    record.m_Font.m_Style = 0;
    return record;
}

std::u16string FitCaption(std::u16string_view text)
{
    constexpr size_t kRoom = std::size(PictureTextRec{}.m_Caption) - 1;
    if (text.size() <= kRoom)
        return std::u16string(text);
    size_t length = kRoom;
    // A high surrogate left without its partner would make the caption unreadable as UTF-16.
    if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    return std::u16string(text.substr(0, length));
}

std::u16string FileNameCaption(std::u16string_view picture_path)
{
    // The folder is stripped first, so a dot in a folder's name does not count. A name that begins
    // with a dot gives an empty caption.
    const std::u16string name = path::FileName(picture_path);
    const size_t dot = name.find(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(0, dot);
}

std::u16string DateTakenCaption(const SYSTEMTIME& taken)
{
    std::u16string text;
    const int parts[] = {taken.wYear, taken.wMonth, taken.wDay, taken.wHour, taken.wMinute};
    const char16_t separators[] = {u'-', u'-', u' ', u':'};
    for (size_t i = 0; i < std::size(parts); ++i) {
        for (char c : std::to_string(parts[i]))
            text += char16_t(c);
        // There is one separator fewer than parts, so nothing follows the minute.
        if (i < std::size(separators))
            text += separators[i];
    }
    return text;
}

std::u16string CaptionText(int kind, const TMedia& item, const TSlide& album, int index)
{
    switch (kind) {
    case kCaptionFileName:
        return IsPicture(item) ? FileNameCaption(item.PictureParameter()->OldFile()) : std::u16string();
    case kCaptionAlbumName:
        return album.Name();
    case kCaptionNumber: {
        std::u16string text;
        // The index counts from zero and the caption from one: index 0 gives "1".
        for (char c : std::to_string(index + 1))
            text += char16_t(c);
        return text;
    }
    case kCaptionDateTaken:
        return DateTakenCaption(item.ExifTime());
    default:
        return {};
    }
}

bool CaptionKindFits(int kind, const TMedia& item)
{
    return (kind != kCaptionFileName && kind != kCaptionDateTaken) || IsPicture(item);
}

bool IsVideo(const TMedia& item)
{
    return item.MediaType() == kMediaVideo;
}

bool IsPicture(const TMedia& item)
{
    return item.MediaType() == kMediaPicture;
}

bool IsColourItem(const TMedia& item)
{
    // A range test, so every media type numbered between these two counts as a colour item.
    return item.MediaType() >= kMediaColor && item.MediaType() <= kMediaGradient3;
}

// Takes at least one step, then goes on while it stands on a video between the ends. With picture,
// video, picture and a step of 1 from index 0, it passes 1 and returns 2. At an end the clamp
// returns the same index. The step must not be zero.
int NavigationTarget(const TSlide& album, int clip_index, int step)
{
    const int last = album.MediaCount() - 1;
    // An empty album has no item to look at, and clamping to a last index below zero would be
    // invalid.
    if (last < 0)
        return clip_index;
    int target = clip_index;
    do {
        target = std::clamp(target + step, 0, last);
    } while (IsVideo(*album.Medias(target)) && target != 0 && target != last);
    return target;
}

namespace {

bool FileExists(const std::u16string& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ForgetMissingWorkingCopy(TMedia& item)
{
    if (!item.File().empty() && !FileExists(item.TempFilePath()))
        item.SetFile(u"");
}

// Empty text is blank as well, since all_of is true for an empty range. Spaces above U+0020, such
// as U+3000, are not.
bool IsBlank(const std::u16string& text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' '; });
}

} // namespace

// A missing source returns before the working copy is looked at, so the item is left unchanged in
// that case.
bool CheckMediaSource(TMedia& item)
{
    if (IsPicture(item) && !FileExists(item.PictureParameter()->OldFile()))
        return false;
    if (IsVideo(item) && !FileExists(item.VideoParameter()->File()))
        return false;
    if (IsPicture(item) || IsVideo(item) || IsColourItem(item))
        ForgetMissingWorkingCopy(item);
    return true;
}

void RemoveBlankCaptions(TMedia& item)
{
    if (!item.Rec()->m_FrameInfo)
        return;
    TPictureTextList* captions = item.FrameInfo()->PictureTexts();
    if (!captions)
        return;
    // Runs backwards because a deletion shifts only the entries behind it, which have been checked
    // already.
    for (int i = captions->Count() - 1; i >= 0; --i) {
        if (IsBlank(captions->Items(i)->Caption()))
            captions->Delete(i);
    }
}

void RemoveBareFrameInfo(TMedia& item)
{
    if (!item.Rec()->m_FrameInfo)
        return;
    TFrameInfo* info = item.FrameInfo();
    // The layer lists are tested for presence, not for entries, so an empty list still keeps the
    // frame information.
    if (info->MaskPath().empty() && info->FramePath().empty() && !info->PictureTexts() && !info->ClipArts())
        item.RemoveFrameInfo();
}

namespace {

// Folders are returned as bare names, ready to be joined to a resource folder as fillResourcePage
// does, and files as full paths. All files share one base, so comparing the paths orders them by
// name.
std::vector<std::u16string> Listing(std::u16string_view relative_folder, bool folders_only)
{
    const std::u16string base = path::WithTrailingSeparator(path::Join(ProgramFolder(), relative_folder));
    TStringList names;
    GetFileList(base, &names, folders_only);
    std::vector<std::u16string> listed;
    for (int i = 0; i < names.Count(); ++i)
        listed.push_back(folders_only ? names.Strings(i) : base + names.Strings(i));
    // Sorted as the user reads names, whatever order the listing came in.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const std::u16string& a, const std::u16string& b) { return path::Compare(a, b) < 0; });
    return listed;
}

} // namespace

std::vector<std::u16string> ResourceCategories(std::u16string_view relative_folder)
{
    return Listing(relative_folder, true);
}

std::vector<std::u16string> ResourceFiles(std::u16string_view relative_folder)
{
    return Listing(relative_folder, false);
}
