// The slide editor's rules that need no window: the zoom slider's mapping, the crop ratios, the photo effect rows,
// the text record's style and colour, the caption kinds' texts, the move to another item, the check of an item's
// source and the tidying of its captions, and the resource folders' lists. Pure functions over the project model
// and the disk; any thread, one item used by one thread at a time.
#pragma once

#include <engine/records/ProjectRecords.h>

#include <string>
#include <string_view>
#include <vector>

class TFilterList;
class TMedia;
class TSlide;

// The zoom slider runs from -200 to 400: 100 and above is the factor in hundredths, below 100 the slider covers
// a quarter to the natural size (-200 is 0.25, 0 is 0.75). The way back rounds to the nearest position, halves
// to the even neighbour.
constexpr int kZoomSliderMin = -200;
constexpr int kZoomSliderMax = 400;
double ZoomOfPosition(int position);
int PositionOfZoom(double zoom);

// The items of the crop page's ratio list.
enum class CropRatioChoice { Any = 0, Original = 1, VideoAspect = 2 };
// The ratio of width to height asked for when the crop page opens: the project record's size for the original
// ratio, the project's aspect (1 square, 2 4:3, 3 16:9) for the video's; 0 (free) for any other choice or size.
double RatioOnEnteringCrop(int choice, int media_width, int media_height, int default_aspect);
// The ratio asked for when the choice changes on the crop page: the editor's source size for the original
// ratio, and always 4:3 for the video's.
double RatioOnChoosingCrop(int choice, int source_width, int source_height);

// The photo effect rows of the filter library the editor applies.
constexpr int kFilterBrightnessContrast = 0;
constexpr int kFilterBlackAndWhite = 1;
constexpr int kFilterNegative = 6;
// Every brightness and contrast row takes both values; the list gains one when it has none.
void SetBrightnessContrast(TFilterList& filters, int brightness, int contrast);
// A ticked effect adds its row ({1, 50, 50, 0} or {6}); a cleared one removes the first row of its ID.
void SetEffectTicked(TFilterList& filters, int id, bool ticked);

// The text record's style: bold 1, italic 2 and underline 4, each kept whatever the others are.
constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;
constexpr int kStyleUnderline = 4;
int TextStyleBits(bool bold, bool italic, bool underline);
// The record's colour: the opacity (0 to 100) in the top byte, the colour edit's value (red in the low byte)
// below it.
UINT TextColor(int opacity, UINT colour);
// A new text or caption layer: `text`, the font face, size 30, opaque black, no style.
PictureTextRec NewTextRecord(std::u16string_view text, std::u16string_view font_name);
// A caption record holds 511 characters and the zero: a longer text is cut there, never in the middle of a
// surrogate pair.
std::u16string FitCaption(std::u16string_view text);

// The caption kinds the program fills in.
constexpr int kCaptionFileName = 5;
constexpr int kCaptionAlbumName = 6;
constexpr int kCaptionNumber = 7;
constexpr int kCaptionDateTaken = 8;
// The picture file's name up to its first "." ("Summer.2008.jpg" gives "Summer"); empty without a ".".
std::u16string FileNameCaption(std::u16string_view picture_path);
// Year-month-day hour:minute without leading zeros ("2008-7-5 9:3").
std::u16string DateTakenCaption(const SYSTEMTIME& taken);
// The text of a caption of `kind` on the item at `index` of `album`; empty for an unknown kind.
std::u16string CaptionText(int kind, const TMedia& item, const TSlide& album, int index);
// Kinds 5 and 8 belong to pictures only.
bool CaptionKindFits(int kind, const TMedia& item);

// The item a move by `step` (-1 or 1) from `clip_index` reaches: videos are passed over, the ends are kept.
// A video is returned only when one stands at the end reached.
int NavigationTarget(const TSlide& album, int clip_index, int step);

// Whether the item's source is there to be shown (a picture's or a clip's file); an item whose working copy is
// gone forgets its name, so that the copy is made again.
bool CheckMediaSource(TMedia& item);
// Removes the caption entries whose text is blank (spaces and control characters only).
void RemoveBlankCaptions(TMedia& item);
// Removes the item's frame information when it holds no mask, no frame and no layer list.
void RemoveBareFrameInfo(TMedia& item);
bool IsVideo(const TMedia& item);
bool IsPicture(const TMedia& item);
bool IsColourItem(const TMedia& item);

// The resource folders of the layer pages, below the program folder, are those of resources/ResourcePaths.h
// (kResClipArtFolder, kResMaskFolder, kResFrameFolder).
// The category folders of a resource folder (relative to the program folder), sorted by name; empty when the
// folder is missing or holds none.
std::vector<std::u16string> ResourceCategories(std::u16string_view relative_folder);
// The full paths of the pictures in a category folder (relative to the program folder), sorted by name; the
// library's own companion files (".db", ".scc", ".alp", ".msk") and folders are left out.
std::vector<std::u16string> ResourceFiles(std::u16string_view relative_folder);
