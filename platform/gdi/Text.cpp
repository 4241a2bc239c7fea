// Text output, DrawText's layout and the font queries.
#include <platform/gdi/GdiInternal.h>

#include <platform/win32/Errors.h>

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

// Draws text on device contexts, lays out paragraphs and answers questions about fonts. TextOutW
// hands over to ExtTextOutW, which places a single run by alignment and escapement, while
// DrawTextW has Layout break the text into lines and pieces and places those itself. Both end in
// DrawTextRun with a clip region and then report the changed area to the canvas. Drawing, layout
// and the queries share MeasureFont and TextWidth, so measured sizes match the drawn ones.
std::u16string_view TextOf(LPCWSTR text, int count)
{
    if (!text)
        return {};
    // A negative count means the text ends at its terminating null.
    return count < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));
}

// A point of the text's own frame (x along the baseline, y down) turned by the escapement about `reference`.
POINT Turned(POINT reference, double dx, double dy, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Because y grows downwards, a positive angle turns counterclockwise on screen. At 90 degrees
    // c is 0 and s is 1, so dx = 10 moves the point 10 up and dy = 10 moves it 10 to the right.
    return POINT{static_cast<LONG>(std::lround(reference.x + dx * c + dy * s)),
                 static_cast<LONG>(std::lround(reference.y - dx * s + dy * c))};
}

// Cuts the area to the canvas clip itself, so callers need only apply their own extra clipping.
// Only the bounds of what remains are reported as touched.
void FillBackground(Canvas& canvas, const Region& area, COLORREF color)
{
    BrushData brush;
    brush.color = color;
    const BrushPainter painter(brush, canvas.dc(), canvas.target().monochrome);
    const Region clipped = area.intersected(canvas.clip());
    FillRegionWithBrush(canvas.target(), clipped, painter, R2_COPYPEN);
    canvas.touched(clipped.bounds());
}

// One piece of a DrawText line: text drawn from `x` (tab stops split lines into pieces).
struct Piece {
    std::u16string text;
    int x = 0;
};

// Piece positions are relative to the start of the line. In the joined text each tab between two
// pieces counts as one character, which DrawTextW relies on to find the underlined one.
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int underlined = -1; // index into the line's text joined, -1 for none
};

// Strips the "&" prefixes: "&&" is "&", "&x" underlines x.
std::u16string StripPrefixes(std::u16string_view text, int* underlined)
{
    std::u16string clean;
    *underlined = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        // The character after the "&" is kept whatever it is, and the last marked one wins.
        // "A&&B&C" becomes "A&BC" with index 3 underlined.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&')
                *underlined = static_cast<int>(clean.size());
        } else if (text[i] == u'&') {
            // A lone "&" at the very end has nothing to mark and is dropped.
            continue;
        }
        clean.push_back(text[i]);
    }
    return clean;
}

// Holds the font and DT_* flags of one DrawTextW call. lines() is the way in: it splits the text
// into paragraphs, sends each through wrap or straight to finish, and finish applies the ellipsis
// flags before makeLine fixes the positions.
class Layout {
public:
    Layout(const LOGFONTW& font, UINT format) : m_font(font), m_format(format)
    {
        const FontMetrics metrics = MeasureFont(font);
        // A tab stop comes every eight average characters. The lower bound of 1 matters because
        // this value is used as a divisor.
        m_tabWidth = std::max(metrics.averageWidth * 8, 1);
    }

    // The width of a line's text, tabs going to the next stop.
    int measure(std::u16string_view text) const
    {
        int x = 0;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            // The loop runs one step past the last character so that the end of the text closes
            // the final piece just as a tab does.
            if (i == text.size() || (text[i] == u'\t' && (m_format & DT_EXPANDTABS))) {
                x += TextWidth(m_font, text.substr(start, i - start));
                // The tab moves to the next stop even when x is already on one. With stops every
                // 48, x = 50 goes to 96 and x = 48 also goes to 96.
                if (i < text.size())
                    x = (x / m_tabWidth + 1) * m_tabWidth;
                start = i + 1;
            }
        }
        return x;
    }

    // Walks the text the same way as measure() but keeps the pieces. The two must stay in step, or
    // wrapping and ellipses would be decided on widths that differ from the drawn ones.
    Line makeLine(std::u16string text, int underlined) const
    {
        Line line;
        line.underlined = underlined;
        int x = 0;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || (text[i] == u'\t' && (m_format & DT_EXPANDTABS))) {
                // Empty pieces, as between two adjacent tabs, are kept too. Dropping them would
                // upset the character count DrawTextW makes from the pieces.
                Piece piece{text.substr(start, i - start), x};
                x += TextWidth(m_font, piece.text);
                line.pieces.push_back(std::move(piece));
                if (i < text.size())
                    x = (x / m_tabWidth + 1) * m_tabWidth;
                start = i + 1;
            }
        }
        line.width = x;
        return line;
    }

    std::u16string endEllipsis(const std::u16string& text, int width) const
    {
        if (measure(text) <= width)
            return text;
        std::u16string cut = text;
        // Drops one character at a time until the rest fits together with the dots. If not even
        // the dots fit, they are returned alone and stick out of the width.
        while (!cut.empty() && measure(cut + u"...") > width)
            cut.pop_back();
        return cut + u"...";
    }

    // Keeps the last part of a path whole and shortens what comes before it.
    std::u16string pathEllipsis(const std::u16string& text, int width) const
    {
        if (measure(text) <= width)
            return text;
        const size_t separator = text.find_last_of(u"\\/");
        if (separator == std::u16string::npos)
            return endEllipsis(text, width);
        // The tail includes its separator, so "C:\dir\file.txt" can shrink to "C:\...\file.txt".
        // The tail is never cut, and the result may therefore remain wider than `width` once the
        // head is used up.
        const std::u16string tail = text.substr(separator);
        std::u16string head = text.substr(0, separator);
        while (!head.empty() && measure(head + u"..." + tail) > width)
            head.pop_back();
        return head + u"..." + tail;
    }

    std::vector<Line> lines(std::u16string_view text, int width) const
    {
        std::vector<std::u16string_view> paragraphs;
        if (m_format & DT_SINGLELINE) {
            paragraphs.push_back(text);
        } else {
            size_t start = 0;
            for (size_t i = 0; i <= text.size(); ++i) {
                if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
                    paragraphs.push_back(text.substr(start, i - start));
                    // A carriage return followed by a line feed is one break, so "a\r\nb" gives
                    // two paragraphs and not an empty third between them.
                    if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
                        ++i;
                    start = i + 1;
                }
            }
        }
        std::vector<Line> result;
        for (std::u16string_view paragraph : paragraphs) {
            int underlined = -1;
            std::u16string clean =
                (m_format & DT_NOPREFIX) ? std::u16string(paragraph) : StripPrefixes(paragraph, &underlined);
            // A line break character left in a single line is not drawn.
            std::erase_if(clean, [](char16_t c) { return c == u'\r' || c == u'\n'; });
            // DT_SINGLELINE overrides DT_WORDBREAK. Without wrapping, each paragraph becomes
            // exactly one line, even an empty one.
            if ((m_format & DT_WORDBREAK) && !(m_format & DT_SINGLELINE))
                wrap(clean, underlined, width, result);
            else
                result.push_back(finish(std::move(clean), underlined, width));
        }
        return result;
    }

private:
    Line finish(std::u16string text, int underlined, int width) const
    {
        // The path form takes precedence when both ellipsis flags are set. It cuts in the middle,
        // which can shift later characters, so the underline is given up whenever the text
        // changed.
        if (m_format & DT_PATH_ELLIPSIS) {
            std::u16string shortened = pathEllipsis(text, width);
            if (shortened != text)
                underlined = -1;
            text = std::move(shortened);
        } else if (m_format & DT_END_ELLIPSIS) {
            std::u16string shortened = endEllipsis(text, width);
            // Cutting at the end leaves the leading characters in place, so a mark before the dots
            // stays right. If "Example" becomes "Exa...", index 2 is kept and index 3, now a dot,
            // is dropped.
            if (shortened != text && underlined >= static_cast<int>(shortened.size()) - 3)
                underlined = -1;
            text = std::move(shortened);
        }
        return makeLine(std::move(text), underlined);
    }

    // Breaks between words; a word wider than the line stays whole on a line of its own.
    void wrap(const std::u16string& text, int underlined, int width, std::vector<Line>& out) const
    {
        size_t line_start = 0;
        while (true) {
            size_t end = text.size();
            // When the whole rest fits, `end` stays at the end of the text and this pass writes
            // the last line.
            if (measure(std::u16string_view(text).substr(line_start)) > width) {
                size_t best = std::u16string::npos;
                for (size_t i = line_start; i < text.size(); ++i) {
                    if (text[i] != u' ')
                        continue;
                    // Longer prefixes would only be wider, so the search stops at the first one
                    // that does not fit. `best` then holds the last space at which the line can be
                    // broken.
                    if (measure(std::u16string_view(text).substr(line_start, i - line_start)) > width)
                        break;
                    best = i;
                }
                if (best == std::u16string::npos) {
                    // The first word alone: up to its end.
                    best = text.find(u' ', line_start);
                    if (best == std::u16string::npos)
                        best = text.size();
                }
                end = best;
            }
            std::u16string piece = text.substr(line_start, end - line_start);
            while (!piece.empty() && piece.back() == u' ')
                piece.pop_back();
            // Turns the index into the paragraph into one into this line. For "Save &as" broken
            // after the first word, the mark 5 gives -1 on the first line and 0 on the second,
            // which starts at 5.
            const int mark = underlined >= static_cast<int>(line_start) && underlined < static_cast<int>(end)
                                 ? underlined - static_cast<int>(line_start)
                                 : -1;
            // The ellipsis flags apply to each wrapped line, so an overlong word that was kept
            // whole here can still be shortened.
            out.push_back(finish(std::move(piece), mark, width));
            size_t next = end;
            // Spaces at a break belong to neither line. Skipping them also guarantees progress,
            // and trailing spaces do not produce an extra empty line.
            while (next < text.size() && text[next] == u' ')
                ++next;
            if (next >= text.size())
                break;
            line_start = next;
        }
    }

    LOGFONTW m_font;
    UINT m_format;
    int m_tabWidth;
};

} // namespace
} // namespace gdi

using namespace gdi;

extern "C" {

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    if (!text && count != 0) {
        // The parameter error is set only when the handle names a DC; a bad handle is not reported
        // as a bad parameter.
        if (FindDc(hdc))
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The length is resolved here because ExtTextOutW takes an unsigned count and could not
    // receive "up to the null" as a negative one.
    const std::u16string_view view = TextOf(text, count);
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(view.size()), nullptr);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* spacing)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return FALSE;
    if (!text && count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DeviceContext& dc = canvas.dc();
    const std::u16string_view view = TextOf(text, static_cast<int>(count));
    const LOGFONTW font = SelectedFont(dc);
    const FontMetrics metrics = MeasureFont(font);
    // `spacing` must hold one entry for each character. These advances replace the measured
    // widths, so the run is as wide as their sum.
    const std::vector<int> advances = spacing ? std::vector<int>(spacing, spacing + view.size()) : std::vector<int>();
    int width = spacing ? 0 : TextWidth(font, view);
    for (int advance : advances)
        width += advance;
    const UINT align = dc.state.textAlign;
    const bool update_position = (align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the DC's current position is used and the x and y arguments are ignored.
    const POINT reference = ToDevice(dc, update_position ? dc.state.position : POINT{x, y});
    double dx = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so both bits are masked and compared as a whole;
    // testing TA_RIGHT alone would also catch centred text.
    switch (align & (TA_CENTER | TA_RIGHT)) {
    case TA_RIGHT:
        dx = -width;
        break;
    case TA_CENTER:
        dx = -width / 2.0;
        break;
    default:
        break;
    }
    double dy = 0;
    // TA_BASELINE likewise contains the TA_BOTTOM bit and serves as the mask. The run is drawn
    // from the top of its cell, so with ascent 12 and descent 3 the origin moves up by 12 for the
    // baseline and by 15 for the bottom.
    switch (align & TA_BASELINE) {
    case TA_BASELINE:
        dy = -metrics.ascent;
        break;
    case TA_BOTTOM:
        dy = -(metrics.ascent + metrics.descent);
        break;
    default:
        break;
    }
    // The escapement is in tenths of a degree: 900 is 90 degrees.
    const double radians = font.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
    const POINT origin = Turned(reference, dx, dy, radians);
    // Happens before the drawable test, so the current position advances even when the DC has no
    // pixels to draw on.
    if (update_position && (align & (TA_CENTER | TA_RIGHT)) == TA_LEFT)
        dc.state.position.x += width;
    TraceCall(DcTraceEntry{DcTraceKind::Text, hdc, std::u16string(view), origin, font.lfEscapement, {}});
    // A valid DC without anything to draw on counts as success. The call has been traced by then.
    if (!canvas.drawable())
        return TRUE;
    Region clip = canvas.clip();
    if (rect && (options & ETO_CLIPPED))
        clip = clip.intersected(Region(ToDevice(dc, *rect)));
    // The rectangle is filled even when the text is empty, and it takes the place of the
    // background behind the characters.
    if (rect && (options & ETO_OPAQUE)) {
        FillBackground(canvas, Region(ToDevice(dc, *rect)), dc.state.bkColor);
    } else if (dc.state.bkMode == OPAQUE && !view.empty()) {
        const int cell = metrics.ascent + metrics.descent;
        // The origin is already turned, so the other corners are turned about it and not about the
        // reference point. They are listed in order around the box, which keeps the polygon from
        // crossing itself.
        const POINT corners[4] = {origin, Turned(origin, width, 0, radians), Turned(origin, width, cell, radians),
                                  Turned(origin, 0, cell, radians)};
        // Whole turns, multiples of 3600, can use the exact rectangle instead of a polygon.
        const Region box = font.lfEscapement % 3600 == 0
                               ? Region(RECT{origin.x, origin.y, origin.x + width, origin.y + cell})
                               : Region::fromPolygon(corners, 4, Region::FillRule::Alternate);
        FillBackground(canvas, box.intersected(clip), dc.state.bkColor);
    }
    const uint32_t color = PixelOf(dc.state.textColor);
    DrawTextRun(canvas.target(), clip, font, origin, view, advances, color, -1, (align & TA_RTLREADING) != 0);
    // The text box may point in any direction from the origin. Its farthest corner is never
    // further away than width plus height, so a run 100 wide and 15 high is covered by a square
    // reaching 115 to each side.
    const int reach = width + metrics.ascent + metrics.descent;
    canvas.touched(RECT{origin.x - reach, origin.y - reach, origin.x + reach, origin.y + reach});
    return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    Canvas canvas(hdc);
    if (!canvas.valid())
        return 0;
    if (!rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DeviceContext& dc = canvas.dc();
    const std::u16string_view view = TextOf(text, count);
    LOGFONTW font = SelectedFont(dc);
    // DrawTextW lays its lines out horizontally, whatever escapement the selected font has.
    font.lfEscapement = 0;
    const FontMetrics metrics = MeasureFont(font);
    const int line_height = metrics.ascent + metrics.descent;
    const Layout layout(font, format);
    const int width = rect->right - rect->left;
    const std::vector<Line> lines = layout.lines(view, width);
    const int height = line_height * static_cast<int>(lines.size());
    int offset = 0;
    // Vertical alignment applies to single lines only. In a rectangle 40 high, a line of 16 starts
    // at 12 when centred and at 24 at the bottom.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            offset = (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM)
            offset = rect->bottom - rect->top - line_height;
    }
    // Only measures: left and top stay, right and bottom are fitted to the text, and nothing is
    // drawn. Wrapping has already used the width that came in, so the caller must set that before
    // the call.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    // Returns the same value as a call that draws, so callers can advance by it either way.
    if (!canvas.drawable())
        return offset + height;
    Region clip = canvas.clip();
    // With DT_NOCLIP the text may leave the rectangle but is still held by the canvas clip.
    if (!(format & DT_NOCLIP))
        clip = clip.intersected(Region(ToDevice(dc, *rect)));
    const uint32_t color = PixelOf(dc.state.textColor);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = rect->left;
        // A line wider than the rectangle sticks out equally on both sides: 120 in a width of 100
        // starts 10 left of the edge.
        if (format & DT_CENTER)
            x = rect->left + (width - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        const int y = rect->top + offset + static_cast<int>(i) * line_height;
        const POINT origin = ToDevice(dc, POINT{x, y});
        if (dc.state.bkMode == OPAQUE && line.width > 0)
            FillBackground(
                canvas,
                Region(RECT{origin.x, origin.y, origin.x + line.width, origin.y + line_height}).intersected(clip),
                dc.state.bkColor);
        int consumed = 0;
        for (const Piece& piece : line.pieces) {
            const std::vector<int> advances;
            // Turns the line's index into one within this piece. For "ab\tcd" with index 4 marked,
            // the first piece sees 4, which is outside its two characters, and the second sees 4 -
            // 3 = 1, the "d".
            const int mark = line.underlined - consumed;
            TraceCall(DcTraceEntry{DcTraceKind::Text, hdc, piece.text, POINT{origin.x + piece.x, origin.y}, 0, {}});
            DrawTextRun(canvas.target(), clip, font, POINT{origin.x + piece.x, origin.y}, piece.text, advances, color,
                        mark >= 0 && mark < static_cast<int>(piece.text.size()) ? mark : -1,
                        (format & DT_RTLREADING) != 0);
            // The extra 1 stands for the tab between this piece and the next.
            consumed += static_cast<int>(piece.text.size()) + 1;
        }
        canvas.touched(RECT{origin.x, origin.y, origin.x + line.width, origin.y + line_height});
    }
    return offset + height;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // Unlike in TextOutW and DrawTextW, a negative count is refused here, so the length must be
    // given.
    if (!size || (!text && count != 0) || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const LOGFONTW font = SelectedFont(*dc);
    const FontMetrics metrics = MeasureFont(font);
    *size = SIZE{TextWidth(font, TextOf(text, count)), metrics.ascent + metrics.descent};
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* result)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!result) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontMetrics metrics = MeasureFont(SelectedFont(*dc));
    *result = TEXTMETRICW{};
    // The structure was zeroed just before, so members not set below read as 0. The height is the
    // same ascent plus descent that DrawTextW uses as its line height.
    result->tmHeight = metrics.ascent + metrics.descent;
    result->tmAscent = metrics.ascent;
    result->tmDescent = metrics.descent;
    result->tmInternalLeading = metrics.internalLeading;
    result->tmExternalLeading = metrics.externalLeading;
    result->tmAveCharWidth = metrics.averageWidth;
    result->tmMaxCharWidth = metrics.maxWidth;
    result->tmWeight = metrics.weight;
    result->tmDigitizedAspectX = 96;
    result->tmDigitizedAspectY = 96;
    result->tmFirstChar = 0x20;
    result->tmLastChar = 0xFFFC;
    result->tmDefaultChar = 0x1F;
    result->tmBreakChar = 0x20;
    result->tmItalic = metrics.italic ? 1 : 0;
    result->tmUnderlined = metrics.underline ? 1 : 0;
    result->tmStruckOut = metrics.struckOut ? 1 : 0;
    result->tmPitchAndFamily = metrics.pitchAndFamily;
    result->tmCharSet = metrics.charSet;
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face)
{
    const std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    if (!dc)
        return 0;
    const LOGFONTW font = SelectedFont(*dc);
    // The search is bounded by the array, so a face name that fills it without a terminator is not
    // read past its end.
    std::u16string name(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0'));
    // The name asked for is reported when FaceIsAnswered accepts it; otherwise the answer is the
    // face the measurement settled on.
    if (name.empty() || !FaceIsAnswered(name))
        name = MeasureFont(font).face;
    // A null buffer asks for the size needed, terminator included, and `count` is ignored. The
    // normal return below leaves the terminator out.
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One place is kept for the terminator: "Example" with a count of 4 yields "Exa" and returns
    // 3.
    const size_t copied = std::min(name.size(), static_cast<size_t>(count - 1));
    std::copy_n(name.data(), copied, face);
    face[copied] = 0;
    return static_cast<int>(copied);
}

int EnumFontFamiliesExW(HDC hdc, LOGFONTW* filter, FONTENUMPROCW callback, LPARAM lParam, DWORD)
{
    if (!FindDc(hdc))
        return 0;
    if (!filter || !callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string wanted(filter->lfFaceName,
                                std::find(filter->lfFaceName, filter->lfFaceName + LF_FACESIZE, u'\0'));
    // Stays 1 when no family matches and the callback is never called.
    int answer = 1;
    for (const std::u16string& family : InstalledFamilies()) {
        // An empty face name in the filter lists every installed family; otherwise the name must
        // match exactly, including case.
        if (!wanted.empty() && family != wanted)
            continue;
        ENUMLOGFONTEXW font{};
        font.elfLogFont.lfHeight = -11;
        font.elfLogFont.lfWeight = FW_NORMAL;
        font.elfLogFont.lfCharSet = filter->lfCharSet;
        // Both name arrays start zeroed, and the copies stop short of the last element, so long
        // family names are cut but remain terminated.
        const size_t length = std::min<size_t>(family.size(), LF_FACESIZE - 1);
        std::copy_n(family.data(), length, font.elfLogFont.lfFaceName);
        std::copy_n(family.data(), std::min<size_t>(family.size(), 63), font.elfFullName);
        NEWTEXTMETRICW metrics{};
        const FontMetrics measured = MeasureFont(font.elfLogFont);
        metrics.tm.tmHeight = measured.ascent + measured.descent;
        metrics.tm.tmAscent = measured.ascent;
        metrics.tm.tmDescent = measured.descent;
        metrics.tm.tmAveCharWidth = measured.averageWidth;
        metrics.tm.tmMaxCharWidth = measured.maxWidth;
        metrics.tm.tmWeight = FW_NORMAL;
        metrics.tm.tmPitchAndFamily = measured.pitchAndFamily;
        metrics.ntmSizeEM = 2048;
        // The structures live only for this call, so a callback must copy what it wants to keep. A
        // return of 0 ends the enumeration and becomes the result.
        answer = callback(&font.elfLogFont, &metrics.tm, TRUETYPE_FONTTYPE, lParam);
        if (!answer)
            break;
    }
    return answer;
}

} // extern "C"
