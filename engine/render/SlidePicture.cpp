// Loading media items into work bitmaps, the stretch rectangles and the blank placeholder.
#include <engine/render/SlidePicture.h>

#include <engine/base/JobFailure.h>
#include <engine/base/LogOnce.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/ClipFrames.h>
#include <engine/render/ColorMedia.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/PictureMotion.h>
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Gdiplus;

namespace {

LogOnce s_noPictureRecord;

// A range test, so it holds only while the colour types keep consecutive numbers with no other
// type between them.
bool IsColorType(int type)
{
    return type >= kMediaColor && type <= kMediaGradient3;
}

// An empty name means the item has no file in the temporary folder; callers then turn to the
// item's own record.
bool HasFile(const MediaRec& media)
{
    return media.m_File[0] != u'\0';
}

// The temporary-folder file of the item, cut to the 259 characters a path buffer holds.
std::u16string TempFile(const MediaRec& media)
{
    // The two strings are joined without a separator, so g_TempPath has to end in one.
    std::u16string path(FieldText(g_TempPath));
    path += FieldText(media.m_File);
    if (path.size() > MAX_PATH - 1)
        path.resize(MAX_PATH - 1);
    return path;
}

// The type is tested before the cast because m_Parameter is untyped: a clip keeps a
// VideoParameterRec there and a colour item a ColorRec. Null for any other type is normal and
// silent; null for a picture is logged.
const PictureParameterRec* PictureParameter(const MediaRec& media)
{
    if (media.m_Type != kMediaPicture)
        return nullptr;
    const auto* parameter = static_cast<const PictureParameterRec*>(media.m_Parameter);
    if (!parameter)
        s_noPictureRecord("WARNING: a picture without its parameter record is not drawn");
    return parameter;
}

int VideoQuality()
{
    // Without a settings record the quality counts as 0, which sends moving items in LoadMedia to
    // the 9/8 load.
    return g_Project.m_Setting ? g_Project.m_Setting->m_Quality : 0;
}

int LoadClipFrame(MediaRec* media, CBitMapEx* target)
{
    const HRESULT hr = ReadyClipFrame(target, media);
    // Only negative results are failures; a success code such as S_FALSE still counts as a ready
    // frame.
    if (hr < 0) {
        PRINTF("FAILED(hr=0x%x) in ReadyVideo(Source, pMedia), FILE:%s, LINE:%d", static_cast<unsigned>(hr), __FILE__,
               __LINE__);
        return 0;
    }
    return 1;
}

// Tries the temporary-folder file first, then, if first_file_too is set, the picture's first file
// at its page. An item that names neither gives 1 with the target untouched, so 1 does not prove
// that pixels were loaded.
int LoadFitted(MediaRec* media, CBitMapEx* target, int bound_width, int bound_height, bool first_file_too)
{
    // The size comes from the item's record, not from the file, so m_Width and m_Height must
    // describe the picture for its aspect to be kept.
    const FittedSize size = FitIntoBound(media->m_Width, media->m_Height, bound_width, bound_height);
    if (HasFile(*media)) {
        const std::u16string path = TempFile(*media);
        const Status status = target->LoadFileEx(path.c_str(), size.width, size.height, 0);
        if (status != Ok) {
            PRINTF("FAILED on Source.LoadFileEx(t, newWidth, newHeight) (Status=%d) FILE:%s, LINE:%d", status, __FILE__,
                   __LINE__);
            ReportUnreadablePicture(path.c_str(), status);
            return 0;
        }
        return 1;
    }
    if (!first_file_too || media->m_Type != kMediaPicture)
        return 1;
    // A missing record is a failure, unlike the empty name tested next, which is an item with
    // nothing to load.
    const PictureParameterRec* parameter = PictureParameter(*media);
    if (!parameter)
        return 0;
    if (parameter->m_OldFile[0] == u'\0')
        return 1;
    // m_IndexFrame is signed: without the clamp a negative page would turn into a huge unsigned
    // one.
    const Status status =
        target->LoadFileEx(parameter->m_OldFile, size.width, size.height, UINT(std::max(0, parameter->m_IndexFrame)));
    if (status != Ok) {
        PRINTF("FAILED on Source.LoadFileEx(pMedia->m_pPictureParameter->m_OldFile, newWidth, newHeight, "
               "pMedia->m_pPictureParameter->m_IndexFrame) (Status=%d) FILE:%s, LINE:%d",
               status, __FILE__, __LINE__);
        ReportUnreadablePicture(parameter->m_OldFile, status);
        return 0;
    }
    return 1;
}

} // namespace

void ReportUnreadablePicture(const WCHAR* path, Status status)
{
    // Only two statuses have a reason of their own; every other one, also a lack of memory, is
    // reported as damage.
    const char* reason = status == FileNotFound   ? "it is missing"
                         : status == AccessDenied ? "it may not be read"
                                                  : "it is damaged or no picture";
    PRINTF("The picture %ls cannot be read: %s", path, reason);
    NoteJobFailure("Cannot read the picture '" + ToUtf8(path) + "': " + reason);
}

FittedSize FitIntoBound(int width, int height, int bound_width, int bound_height)
{
    // A picture already inside the bound keeps its size, and so does an empty one.
    if (width <= bound_width && height <= bound_height)
        return {width, height};
    // 64-bit products: the same quotients as 32-bit arithmetic wherever that does not overflow.
    const int64_t w = width, h = height, bw = bound_width, bh = bound_height;
    // Still needed after the first test: 1000 x 0 into 720 x 480 gets here because its width is
    // over, and the divisions below need both sides above 0.
    if (h <= 0 || w <= 0)
        return {width, height};
    // Compares the aspects by cross products, without dividing. 4000 x 3000 into 720 x 480 gives
    // 1920000 < 2160000, so the height binds and the result is 640 x 480.
    if (w * bh < h * bw)
        return {std::max<int>(1, int(w * bh / h)), bound_height};
    // Here the width binds: 1920 x 1080 into 720 x 480 becomes 720 x 405. The floor of 1 matters
    // for extreme shapes: 10000 x 5 would otherwise get a height of 0.
    return {bound_width, std::max<int>(1, int(h * bw / w))};
}

std::u16string MediaPictureFile(const MediaRec& media, UINT* frame)
{
    // Set before any return, so the caller reads page 0 whenever the item gives no page of its
    // own.
    if (frame)
        *frame = 0;
    if (HasFile(media))
        return TempFile(media);
    const PictureParameterRec* parameter = PictureParameter(media);
    if (!parameter)
        return {};
    if (frame)
        *frame = UINT(std::max(0, parameter->m_IndexFrame));
    return std::u16string(FieldText(parameter->m_OldFile));
}

// Chooses the load size by motion: a still item is fitted to the frame, a moving one gets spare
// pixels for its camera. The tests run from the special cases to the general one, so their order
// matters; the last line takes whatever is left at full size.
int LoadMedia(MediaRec* media, CBitMapEx* target)
{
    if (!media || !target)
        return 0;
    const int type = media->m_Type;
    // A colour item with a file passes this test and is loaded like a picture.
    if (type == kMediaBlank || (IsColorType(type) && !HasFile(*media))) {
        // Drawn by the frame composition from the item's record.
        target->UnInstance();
        return 1;
    }
    if (type != kMediaPicture && type != kMediaVideo && !IsColorType(type))
        return 0;
    if (media->m_Motion == 0)
        return LoadSourceBitmapEx(media, target, g_image_width, g_image_height);
    // For a 720 x 480 frame the bound is 810 x 540.
    if (media->m_Stretch.m_Mode != 1 && VideoQuality() == 0) {
        // A moving picture keeps an eighth more detail than the frame.
        return LoadSourceBitmapEx(media, target, g_image_width + g_image_width / 8,
                                  g_image_height + g_image_height / 8);
    }
    if (type == kMediaPicture && media->m_Width > 0 && media->m_Height > 0) {
        // A picture far larger than its motion ever shows it is averaged down once here rather than on every
        // frame, but only to twice the scale the motion shows it at most: each frame's draw then still halves it
        // or more, which averages the source as a sharp reduction does. Loaded at the very scale the frame shows
        // it, every frame blended neighbouring pixels near their own size, and a disc's frames lost a third of a
        // photo's fine detail. A smaller reduction is left to the frame's own draw, which keeps the picture's
        // pixels exact.
        const double scale = 2 * MotionSourceScale(MotionById(media->m_Motion), media->m_Width, media->m_Height,
                                                   g_image_width, g_image_height);
        // The same as scale < 2/3. If the motion shows a 4000 x 3000 picture at 0.25 at most,
        // scale is 0.5 and the bound 2002 x 1502; at 0.4, scale is 0.8 and the picture is loaded
        // whole.
        if (scale * 3 < 2) {
            // A pixel over on each side keeps the picture larger than the frame it fills.
            return LoadSourceBitmapEx(media, target, int(std::ceil(media->m_Width * scale)) + 2,
                                      int(std::ceil(media->m_Height * scale)) + 2);
        }
    }
    // Unlike the fitted loads above, this one fails for an item that names no file.
    return LoadSourceBitmap(media, target);
}

int LoadSourceBitmapEx(MediaRec* media, CBitMapEx* target, int bound_width, int bound_height)
{
    if (!media || !target)
        return 0;
    // The bounds do not apply to a clip: its frame comes at whatever size ReadyClipFrame makes it.
    if (media->m_Type == kMediaVideo)
        return LoadClipFrame(media, target);
    return LoadFitted(media, target, bound_width, bound_height, true);
}

// Has no branch for clips: an item of type video is read from its temporary-folder file as a
// picture too, rather than through ReadyClipFrame.
int LoadSourceVideoBitmapEx(MediaRec* media, CBitMapEx* target, int bound_width, int bound_height)
{
    if (!media || !target)
        return 0;
    return LoadFitted(media, target, bound_width, bound_height, false);
}

int LoadSourceBitmap(MediaRec* media, CBitMapEx* target)
{
    if (!media || !target)
        return 0;
    if (media->m_Type == kMediaVideo)
        return LoadClipFrame(media, target);
    Status status = Ok;
    if (HasFile(*media)) {
        const std::u16string path = TempFile(*media);
        status = target->LoadFile(path.c_str(), 0);
        if (status != Ok) {
            PRINTF("FAILED on Source.LoadFile(t) (Status=%d) FILE:%s, LINE:%d", status, __FILE__, __LINE__);
            ReportUnreadablePicture(path.c_str(), status);
            return 0;
        }
    } else {
        const PictureParameterRec* parameter = PictureParameter(*media);
        // With no size to fit and no file to read there is nothing to show, so an empty name is a
        // failure here, though LoadFitted lets it pass.
        if (!parameter || parameter->m_OldFile[0] == u'\0')
            return 0;
        status = target->LoadFile(parameter->m_OldFile, UINT(std::max(0, parameter->m_IndexFrame)));
        if (status != Ok) {
            PRINTF("FAILED on Source.LoadFile(pMedia->m_pPictureParameter->m_OldFile, "
                   "pMedia->m_pPictureParameter->m_IndexFrame) (Status=%d) FILE:%s, LINE:%d",
                   status, __FILE__, __LINE__);
            ReportUnreadablePicture(parameter->m_OldFile, status);
            return 0;
        }
    }
    // Reached only after LoadFile has succeeded from either source. The clip branch returns
    // earlier, and LoadFitted makes no such call after LoadFileEx.
    target->SetReady(1);
    return 1;
}

// Draws straight from the file into the caller's bitmap, which is not cleared first: a blank item
// leaves it as it was, and a small picture leaves its surroundings.
int LoadMediaImage(MediaRec* media, CBitMapEx* bitmap)
{
    if (!media || !bitmap)
        return 0;
    const int type = media->m_Type;
    if (type == kMediaBlank)
        return 1;
    if (IsColorType(type) && !HasFile(*media)) {
        DrawColorRec(static_cast<ColorRec*>(media->m_Parameter), bitmap, type);
        return 1;
    }
    if (type != kMediaPicture && type != kMediaVideo && !IsColorType(type))
        return 0;
    std::u16string path;
    if (HasFile(*media))
        path = TempFile(*media);
    else if (type == kMediaVideo && media->m_Parameter)
        path = FieldText(static_cast<const VideoParameterRec*>(media->m_Parameter)->m_File);
    else
        path = MediaPictureFile(*media, nullptr);
    // Empty for a clip without a record, and for a picture without a record or a first file.
    if (path.empty())
        return 0;
    Gdiplus::Graphics* graphics = bitmap->GetGraphics();
    Image image(path.c_str());
    // A bitmap without a graphics object is turned into a status, so that it shares the log line
    // and return of a failed load or draw.
    Status status = graphics ? image.GetLastStatus() : WrongState;
    if (status == Ok) {
        const REAL iw = REAL(image.GetWidth());
        const REAL ih = REAL(image.GetHeight());
        const INT width = bitmap->Width();
        const INT height = bitmap->Height();
        const StretchRec& part = media->m_Stretch;
        RectF destination(0, 0, REAL(width), REAL(height));
        if (iw <= REAL(width) && ih <= REAL(height)) {
            // Halving in integers keeps the corner on whole pixels: a width of 641 in 720 starts
            // at 39, not 39.5. Only the destination changes; the part chosen by the stretch still
            // applies.
            destination = RectF(REAL((width - INT(iw)) / 2), REAL((height - INT(ih)) / 2), iw, ih);
        }
        // The stretch holds fractions, so they are multiplied by the opened image's own size, not
        // by the size in the record.
        status = graphics->DrawImage(&image, destination, part.m_X * iw, part.m_Y * ih, part.m_Width * iw,
                                     part.m_Height * ih, UnitPixel);
    }
    if (status != Ok) {
        PRINTF("FAILED on Source.GetGraphics()->DrawImage(image, destRect, x, y, w, h, UnitPixel) (Status=%d) "
               "FILE:%s, LINE:%d",
               status, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

// The aspect is not kept. A failure is only logged, not noted as the running job's failure as
// ReportUnreadablePicture does.
int DrawPictureFile(const WCHAR* path, CBitMapEx* bitmap)
{
    if (!path || !bitmap)
        return 0;
    Image image(path);
    if (const Status status = image.GetLastStatus(); status != Ok) {
        PRINTF("FAILED on image.GetLastStatus() (Status=%d) FILE:%s, LINE:%d", status, __FILE__, __LINE__);
        return 0;
    }
    Gdiplus::Graphics* graphics = bitmap->GetGraphics();
    const REAL sw = REAL(image.GetWidth());
    const REAL sh = REAL(image.GetHeight());
    const Status status = graphics
                              ? graphics->DrawImage(&image, RectF(0, 0, REAL(bitmap->Width()), REAL(bitmap->Height())),
                                                    0, 0, sw, sh, UnitPixel)
                              : WrongState;
    if (status != Ok) {
        PRINTF("FAILED on pDest->GetGraphics()->DrawImage(&image, destRect, 0, 0, sw, sh, UnitPixel) (Status=%d) "
               "FILE:%s, LINE:%d",
               status, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

int LoadBlank()
{
    CBitMapEx& target = g_para.m_Target;
    // Opaque black replaces whatever the shared target held, so only the word shows.
    if (target.ClearImage(0xFF000000u) != Ok)
        return 0;
    Gdiplus::Graphics* graphics = target.GetGraphics();
    if (!graphics)
        return 0;
    // The size follows the frame width, 60 for a 720-pixel frame, so the word takes about the same
    // share of any frame.
    const Font font(u"Tahoma", REAL(g_image_width) / 12.0f, FontStyleRegular);
    StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const SolidBrush white(Color(0xFFFFFFFFu));
    const RectF layout(0, 0, REAL(g_image_width), REAL(g_image_height));
    return graphics->DrawString(u"BLANK", -1, &font, layout, &format, &white) == Ok ? 1 : 0;
}

void FreeWorkBitmaps()
{
    g_para.UnInstanceAll();
}

// The rectangle is the part of the source that will cover the whole target. It may reach outside 0
// .. 1, which leaves bands around the picture. Modes 0 to 2 divide by the sizes, so these must be
// above 0.
int SetStretchValue(StretchRec* stretch, FLOAT sw, FLOAT sh, FLOAT dw, FLOAT dh)
{
    // The unsigned cast rejects negative modes with the same comparison.
    if (!stretch || static_cast<unsigned>(stretch->m_Mode) > 3)
        return 0;
    FLOAT x = 0, y = 0, w = 1, h = 1;
    switch (stretch->m_Mode) {
    case 1:
        // A source 1000 wide on a target 720 wide gives x = 0.14 and w = 0.72. A source 360 wide
        // gives x = -0.5 and w = 2, the picture centred with space on both sides.
        x = (sw - dw) / (2 * sw);
        y = (sh - dh) / (2 * sh);
        w = dw / sw;
        h = dh / sh;
        break;
    case 3:
        break;
    default: {
        const bool source_wider = sh * dw < sw * dh;
        const bool fit = stretch->m_Mode == 0;
        // Fit and fill differ only in which axis is adjusted. For 1600 x 900 on 640 x 480 the
        // source is wider: fit takes h = 1.333 and y = -0.167, bands above and below; fill takes w
        // = 0.75 and x = 0.125, the sides cut off. Equal aspects give the whole picture either
        // way.
        if (source_wider == fit) {
            h = (sw * dh) / (sh * dw);
            y = (1 - h) * 0.5f;
        } else {
            w = (sh * dw) / (sw * dh);
            x = (1 - w) * 0.5f;
        }
    }
    }
    stretch->m_X = x;
    stretch->m_Y = y;
    stretch->m_Width = w;
    stretch->m_Height = h;
    return 1;
}

int SetStretchValueEx(MediaRec* media, FLOAT target_width, FLOAT target_height)
{
    if (!media)
        return 0;
    return SetStretchValue(&media->m_Stretch, FLOAT(media->m_Width), FLOAT(media->m_Height), target_width,
                           target_height);
}

int StretchBitmap(CBitMapEx* dest, CBitMapEx* source, StretchRec* stretch)
{
    if (!dest || !source || !stretch)
        return 0;
    const FLOAT sw = FLOAT(source->Width());
    const FLOAT sh = FLOAT(source->Height());
    // Writes into the caller's record. The rectangle is worked out from the bitmap as loaded,
    // which may be smaller than the size in the item's record. A mode outside 0 .. 3 leaves the
    // record alone, and its present rectangle is used.
    SetStretchValue(stretch, sw, sh, FLOAT(dest->Width()), FLOAT(dest->Height()));
    const Status status =
        dest->StretchEx(*source, stretch->m_X * sw, stretch->m_Y * sh, stretch->m_Width * sw, stretch->m_Height * sh);
    if (status != Ok) {
        PRINTF("FAILED on pDest->StretchEx(*pSource, x, y, w, h) (Status=%d) FILE:%s, LINE:%d", status, __FILE__,
               __LINE__);
        return 0;
    }
    return 1;
}
