// Fonts on Qt: face names mapped to the families the project installs, Windows heights to pixel sizes, and
// text drawn into a coverage mask (greyscale antialiasing) that the canvas blends through its clip.
#include <platform/gdi/GdiInternal.h>

#include <platform/gdi/GdiQtInternal.h>
#include <platform/gdi/GdiTesting.h>
#include <platform/win32/Text.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace gdi {
namespace {

// One table row; rows are tried from the top and the face is matched without regard to ASCII case.
struct Substitute {
    const char16_t* face;
    const char* family;
};
// What the forms ask for, mapped to the families installed with the project (fonts-dejavu-core,
// fonts-liberation); every other name falls back to DejaVu Sans.
constexpr Substitute kSubstitutes[] = {
    {u"Tahoma", "DejaVu Sans"},          {u"Verdana", "DejaVu Sans"},        {u"MS Sans Serif", "DejaVu Sans"},
    {u"MS Shell Dlg", "DejaVu Sans"},    {u"MS Shell Dlg 2", "DejaVu Sans"}, {u"System", "DejaVu Sans"},
    {u"Marlett", "DejaVu Sans"},         {u"Arial", "Liberation Sans"},      {u"Times New Roman", "Liberation Serif"},
    {u"Courier New", "Liberation Mono"}, {u"Courier", "Liberation Mono"},
};
constexpr const char* kFallbackFamily = "DejaVu Sans";
// The em used when a LOGFONT asks for height 0.
constexpr int kDefaultEmPixels = 11;

// Guards the trace callback and the fixed faces. The font caches have their own lock, s_cacheLock.
std::mutex s_seamLock;
std::function<void(const DcTraceEntry&)> s_trace;
// Faces with set metrics, which take precedence over real fonts when measuring and drawing.
// FindFixedMetricsFace hands out pointers to these entries after releasing the lock; that relies
// on map nodes staying put and on no entry being erased.
std::map<std::u16string, FixedMetricsFace, std::less<>> s_fixedFaces;

std::u16string FaceOf(const LOGFONTW& font)
{
    // A face name may fill the whole array without a terminator, so the search stops at
    // LF_FACESIZE.
    return std::u16string(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0'));
}

// Folds only A to Z: "ARIAL" equals "Arial", but accented letters must match exactly.
bool SameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

bool HaveApplication()
{
    // A plain QCoreApplication does not count, because the font database needs the GUI one; the
    // cast gives null for it and for no application at all.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The table wins even where a family of the asked name is installed. Installed families come next,
// and only with an application; an empty or unknown face ends at the fallback.
QString FamilyFor(const std::u16string& face)
{
    for (const Substitute& substitute : kSubstitutes) {
        if (SameName(face, substitute.face))
            return QString::fromLatin1(substitute.family);
    }
    if (!face.empty() && HaveApplication()) {
        const QString name = QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size()));
        for (const QString& family : QFontDatabase::families()) {
            if (family.compare(name, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return QString::fromLatin1(kFallbackFamily);
}

QFont BaseFont(const LOGFONTW& logfont, int pixel_size)
{
    QFont font(FamilyFor(FaceOf(logfont)));
    // Qt refuses pixel sizes of 0 or less.
    font.setPixelSize(std::max(pixel_size, 1));
    // Weight 0 means "don't care" in a LOGFONT and becomes normal; other values are held to 100 to
    // 900, so 1000 gives 900.
    font.setWeight(logfont.lfWeight == 0 ? QFont::Normal
                                         : static_cast<QFont::Weight>(std::clamp<int>(logfont.lfWeight, 100, 900)));
    font.setItalic(logfont.lfItalic != 0);
    font.setUnderline(logfont.lfUnderline != 0);
    font.setStrikeOut(logfont.lfStrikeOut != 0);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::PreferAntialias));
    // Without kerning, neighbouring letters are not pulled together, as plain GDI text is not.
    font.setKerning(false);
    return font;
}

// A negative height is the em in pixels, a positive one the cell (ascent + descent), 0 the default.
QFont MakeQtFont(const LOGFONTW& logfont)
{
    if (logfont.lfHeight < 0)
        return BaseFont(logfont, -logfont.lfHeight);
    if (logfont.lfHeight == 0)
        return BaseFont(logfont, kDefaultEmPixels);
    // The cell height for a given em is only known by measuring, so the font is measured at 100
    // pixels and scaled. With an ascent of 93 and a descent of 24 the cell is 117, and a height of
    // 16 gives 16 * 100 / 117 = 13.7, so 14 pixels.
    const QFont reference = BaseFont(logfont, 100);
    const QFontMetricsF metrics(reference);
    // At least 1, so that the division below cannot be by zero.
    const double cell = std::max(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()), 1.0);
    return BaseFont(logfont, static_cast<int>(std::lround(logfont.lfHeight * 100.0 / cell)));
}

// Fonts are asked for on every text call: each LOGFONT's QFont and metrics are made once.
std::string KeyOf(const LOGFONTW& font)
{
    // The key is the structure's raw bytes, so whatever follows the terminator in the face name is
    // cleared first; otherwise equal fonts with different leftovers would get separate entries.
    // LOGFONTW is 92 bytes without padding, so no stray bytes enter the key.
    LOGFONTW clean = font;
    const size_t length = std::find(clean.lfFaceName, clean.lfFaceName + LF_FACESIZE, u'\0') - clean.lfFaceName;
    std::fill(clean.lfFaceName + length, clean.lfFaceName + LF_FACESIZE, u'\0');
    return std::string(reinterpret_cast<const char*>(&clean), sizeof clean);
}

// Guards both caches, which are keyed by KeyOf and keep their entries for the life of the process.
// It is not recursive: code holding it must not call QtFontOf or MeasureFont.
std::mutex s_cacheLock;
std::map<std::string, QFont> s_fonts;
std::map<std::string, FontMetrics> s_metrics;

QFont QtFontOf(const LOGFONTW& logfont)
{
    const std::string key = KeyOf(logfont);
    std::lock_guard guard(s_cacheLock);
    auto found = s_fonts.find(key);
    if (found == s_fonts.end())
        found = s_fonts.emplace(key, MakeQtFont(logfont)).first;
    // Returned by value, so the caller's font does not depend on the map once the lock is gone.
    return found->second;
}

} // namespace

void TraceCall(DcTraceEntry entry)
{
    // The callback is copied under the lock and called outside it, so it may itself measure text
    // or replace the trace without a deadlock.
    std::function<void(const DcTraceEntry&)> trace;
    {
        std::lock_guard guard(s_seamLock);
        trace = s_trace;
    }
    if (trace)
        trace(entry);
}

const FixedMetricsFace* FindFixedMetricsFace(std::u16string_view face)
{
    std::lock_guard guard(s_seamLock);
    // The map is ordered by exact spelling while the match ignores ASCII case, so a lookup by key
    // would miss "ARIAL" for "Arial"; hence the walk.
    for (const auto& [name, fixed] : s_fixedFaces) {
        if (SameName(name, face))
            return &fixed;
    }
    return nullptr;
}

FontMetrics MeasureFontUncached(const LOGFONTW& font)
{
    FontMetrics result;
    result.weight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    result.italic = font.lfItalic != 0;
    result.underline = font.lfUnderline != 0;
    result.struckOut = font.lfStrikeOut != 0;
    result.charSet = font.lfCharSet;
    result.pitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH;
    // Checked before the application, so fixed faces can be measured without one.
    if (const FixedMetricsFace* fixed = FindFixedMetricsFace(FaceOf(font))) {
        result.ascent = fixed->ascent;
        result.descent = fixed->descent;
        result.averageWidth = fixed->advance;
        result.maxWidth = fixed->advance;
        result.face = fixed->name;
        return result;
    }
    if (!HaveApplication()) {
        // No fonts without the application object: a plausible cell so that layout does not divide by zero.
        result.ascent = 9;
        result.descent = 2;
        result.averageWidth = 5;
        result.maxWidth = 11;
        result.face = u"DejaVu Sans";
        return result;
    }
    const QFont qfont = QtFontOf(font);
    const QFontMetrics metrics(qfont);
    // Whole pixels up: the cell holds every antialiased edge of the glyphs.
    const QFontMetricsF exact(qfont);
    // An ascent of 10.2 and a descent of 2.6 become 11 and 3, a cell of 14.
    result.ascent = static_cast<int>(std::ceil(exact.ascent()));
    result.descent = static_cast<int>(std::ceil(exact.descent()));
    // The part of the cell beyond the em: a cell of 14 with an em of 11 leaves 3. A font whose
    // cell is smaller than its em gives 0.
    result.internalLeading = std::max(0, result.ascent + result.descent - qfont.pixelSize());
    result.externalLeading = std::max(0, metrics.leading());
    result.averageWidth = metrics.averageCharWidth();
    result.maxWidth = metrics.maxWidth();
    if (QFontInfo(qfont).fixedPitch())
        result.pitchAndFamily &= static_cast<BYTE>(~TMPF_FIXED_PITCH); // the flag means "variable pitch"
    // QFontInfo names the family that font matching settled on, which may differ from the one
    // asked for.
    const QString family = QFontInfo(qfont).family();
    result.face = std::u16string(reinterpret_cast<const char16_t*>(family.utf16()), static_cast<size_t>(family.size()));
    return result;
}

FontMetrics MeasureFont(const LOGFONTW& font)
{
    const std::string key = KeyOf(font);
    {
        std::lock_guard guard(s_cacheLock);
        if (auto found = s_metrics.find(key); found != s_metrics.end())
            return found->second;
    }
    // Measured with the lock released, because MeasureFontUncached reaches QtFontOf, which takes
    // the same lock.
    const FontMetrics metrics = MeasureFontUncached(font);
    // A face registered later may change the answer: only real fonts with an application are kept.
    if (HaveApplication() && !FindFixedMetricsFace(FaceOf(font))) {
        std::lock_guard guard(s_cacheLock);
        // Two threads may have measured the same font meanwhile; emplace keeps the first entry.
        s_metrics.emplace(key, metrics);
    }
    return metrics;
}

int TextWidth(const LOGFONTW& font, std::u16string_view text)
{
    // One advance per UTF-16 unit, so a surrogate pair counts twice, as it does when the boxes are
    // drawn.
    if (const FixedMetricsFace* fixed = FindFixedMetricsFace(FaceOf(font)))
        return fixed->advance * static_cast<int>(text.size());
    // 5 is also the average width that MeasureFontUncached gives without an application, so widths
    // and metrics agree. Empty text gives 0.
    if (!HaveApplication() || text.empty())
        return 5 * static_cast<int>(text.size());
    const QFontMetrics metrics(QtFontOf(font));
    // The string is measured as a whole, so shaping counts; the result need not equal the sum of
    // its characters' widths.
    return metrics.horizontalAdvance(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

// Draws the text in black into a transparent mask, then blends `color` through the mask's alpha
// within the clip. `origin` is the top-left corner of the unturned cell, in device pixels; the
// baseline lies the font's ascent below it. `advances` is either empty, for natural widths, or
// holds one entry per UTF-16 unit. `underlined` is the index of the unit to underline; an index
// outside the text underlines nothing.
void DrawTextRun(const Target& target, const Region& clip, const LOGFONTW& font, POINT origin, std::u16string_view text,
                 const std::vector<int>& advances, uint32_t color, int underlined, bool right_to_left)
{
    if (text.empty() || clip.empty())
        return;
    const FixedMetricsFace* fixed = FindFixedMetricsFace(FaceOf(font));
    // Fixed faces are drawn as plain boxes and need no fonts, so only real ones stop here.
    if (!fixed && !HaveApplication())
        return;
    const FontMetrics metrics = MeasureFont(font);
    const bool natural = advances.empty();
    int width = 0;
    if (natural)
        width = TextWidth(font, text);
    for (int advance : advances)
        width += advance;
    const int cell = metrics.ascent + metrics.descent;
    // Escapement is in tenths of a degree counter-clockwise, while Qt's positive angles turn
    // clockwise on a y-down surface, hence the minus sign below: 900 makes the text run upwards.
    const double angle = font.lfEscapement / 10.0;
    // The cell's corners turned about the origin give the mask's extent.
    QTransform turn;
    // Qt applies the later call to a point first: the cell is turned about its own corner and then
    // moved to the origin.
    turn.translate(origin.x, origin.y);
    turn.rotate(-angle);
    // The margin of 2 pixels on each side leaves room for glyphs that overhang the cell. At origin
    // (10, 20), unturned, a width of 30 and a cell of 14 give a rectangle at (8, 18) of 34 x 18,
    // before it is cut to the target.
    const QRect bounds =
        turn.mapRect(QRectF(-2, -2, width + 4, cell + 4)).toAlignedRect() & QRect(0, 0, target.width, target.height);
    const RECT clip_box = clip.bounds();
    const QRect area =
        bounds & QRect(clip_box.left, clip_box.top, clip_box.right - clip_box.left, clip_box.bottom - clip_box.top);
    if (area.isEmpty())
        return;
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; coverage must start at 0.
    mask.fill(0);
    {
        // The painter lives in this block so that it has finished before the mask is read below.
        QPainter painter(&mask);
        // Together these map text coordinates through `turn` to device pixels, then shift them so
        // that the area's corner is the mask's (0, 0).
        painter.translate(-area.topLeft());
        painter.setTransform(turn, true);
        if (fixed) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            int x = 0;
            for (size_t i = 0; i < text.size(); ++i) {
                const int advance = natural ? fixed->advance : advances[i];
                // Each visible unit is a solid box that leaves out the cell's top row and the last
                // column of its advance. With an advance of 8 and an ascent of 9 it is 7 wide and
                // covers rows 1 to 8, ending just above the baseline. Blanks only move on.
                if (text[i] != u' ' && text[i] != u'\t')
                    painter.fillRect(QRect(x, 1, advance - 1, fixed->ascent - 1), Qt::black);
                x += advance;
            }
        } else {
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setFont(QtFontOf(font));
            painter.setPen(Qt::black);
            painter.setLayoutDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
            int x = 0;
            size_t run_start = 0;
            // Runs at their natural advances draw whole, so shaping and bidi stay intact; others per character.
            if (natural) {
                painter.drawText(QPointF(0, metrics.ascent),
                                 QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
            } else {
                for (size_t i = 0; i < text.size(); ++i) {
                    // A high surrogate waits for the next unit, so the pair is drawn as one
                    // character rather than two broken halves. At the end of the text it is drawn
                    // alone.
                    if (i + 1 < text.size() && (text[i] & 0xFC00) == 0xD800)
                        continue;
                    const std::u16string_view piece = text.substr(run_start, i + 1 - run_start);
                    painter.drawText(QPointF(x, metrics.ascent),
                                     QString::fromUtf16(piece.data(), static_cast<qsizetype>(piece.size())));
                    x += advances[i];
                    run_start = i + 1;
                }
            }
        }
        if (underlined >= 0 && underlined < static_cast<int>(text.size())) {
            int x = 0;
            int advance = 0;
            if (natural) {
                // The start is the width of the text before the character, measured the same way
                // as the run itself.
                x = TextWidth(font, text.substr(0, size_t(underlined)));
                advance = TextWidth(font, text.substr(size_t(underlined), 1));
            } else {
                for (int i = 0; i < underlined; ++i)
                    x += advances[size_t(i)];
                advance = advances[size_t(underlined)];
            }
            painter.setRenderHint(QPainter::Antialiasing, false);
            // One row below the baseline where the descent has room: ascent 11 and descent 3 give
            // row 12. A descent of 1 gives row 11, the cell's last.
            const int row = metrics.ascent + std::min(1, std::max(metrics.descent - 1, 0));
            painter.fillRect(QRect(x, row, std::max(advance, 1), 1), Qt::black);
        }
    }
    for (int y = 0; y < area.height(); ++y) {
        const int device_y = area.y() + y;
        // Spans are in device coordinates; a row the clip does not touch has none.
        const std::vector<Region::Span>* spans = clip.spansOnRow(device_y);
        if (!spans)
            continue;
        const auto* coverage = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        uint32_t* row = target.row(device_y);
        for (const Region::Span& span : *spans) {
            // A span may reach beyond the mask on either side, so it is cut to the mask's columns
            // before indexing.
            const int from = std::max(span.left, area.x());
            const int to = std::min(span.right, area.x() + area.width());
            for (int x = from; x < to; ++x) {
                // The mask was painted in black, so only its top byte, the alpha, carries
                // information.
                const uint32_t alpha = coverage[x - area.x()] >> 24;
                if (!alpha)
                    continue;
                if (target.monochrome) {
                    // A 1-bit target cannot blend: a pixel covered by half or more takes the
                    // colour's black or white, the rest stay.
                    if (alpha >= 128)
                        row[x] = MonochromeOf(color);
                    continue;
                }
                const uint32_t under = row[x];
                uint32_t blended = 0xFF000000u;
                // Mixes the three low bytes one by one and leaves the result opaque; adding 127
                // rounds to nearest. White under black at alpha 128 gives (255 * 127 + 127) / 255
                // = 127, and alpha 255 gives exactly the text colour.
                for (int shift = 0; shift <= 16; shift += 8) {
                    const uint32_t d = (under >> shift) & 0xFF;
                    const uint32_t c = (color >> shift) & 0xFF;
                    blended |= ((d * (255 - alpha) + c * alpha + 127) / 255) << shift;
                }
                row[x] = blended;
            }
        }
    }
}

std::vector<std::u16string> InstalledFamilies()
{
    std::vector<std::u16string> families;
    // Without an application the list holds just the fixed faces.
    if (HaveApplication()) {
        for (const QString& family : QFontDatabase::families())
            families.emplace_back(reinterpret_cast<const char16_t*>(family.utf16()),
                                  static_cast<size_t>(family.size()));
    }
    {
        std::lock_guard guard(s_seamLock);
        for (const auto& [name, fixed] : s_fixedFaces)
            families.push_back(name);
    }
    // unique drops only neighbouring duplicates, so the sort must come first. Names differing in
    // case both stay.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// Tries the substitute table, then the fixed faces, and lists the installed families last because
// that builds and sorts a whole vector. A face in the table counts as answered whether or not its
// family is installed.
bool FaceIsAnswered(std::u16string_view face)
{
    for (const Substitute& substitute : kSubstitutes) {
        if (SameName(face, substitute.face))
            return true;
    }
    if (FindFixedMetricsFace(face))
        return true;
    for (const std::u16string& family : InstalledFamilies()) {
        if (SameName(family, face))
            return true;
    }
    return false;
}

} // namespace gdi

QFont QtFontOfHandle(HFONT handle)
{
    LOGFONTW font{};
    // Any size other than a full LOGFONTW means the handle is not a usable font. The structure is
    // reset because the call may have written to it; the empty face then leads to the fallback
    // family, at an em of 11 pixels.
    if (!handle || GetObjectW(handle, sizeof font, &font) != int(sizeof font)) {
        font = LOGFONTW{};
        font.lfHeight = -11;
        font.lfWeight = FW_NORMAL;
    }
    return gdi::QtFontOf(font);
}

void SetDcTraceForTesting(std::function<void(const DcTraceEntry&)> trace)
{
    // An empty function turns tracing off, since TraceCall tests it before calling.
    std::lock_guard guard(gdi::s_seamLock);
    gdi::s_trace = std::move(trace);
}

void RegisterFixedMetricsFace(const FixedMetricsFace& face)
{
    std::lock_guard guard(gdi::s_seamLock);
    // Registering the same spelling again replaces the metrics.
    gdi::s_fixedFaces[face.name] = face;
}
