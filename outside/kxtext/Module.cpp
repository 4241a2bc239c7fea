// The exports: the per-thread quads, the two drawings and the font list.
#include <outside/kxtext/KxTextInternal.h>

#include <algorithm>

using kxtext::Quad;

namespace {

// A quad bends the next drawing of its kind on its thread only, so a later unrotated text is never drawn
// into a stale shape, and threads drawing at once never see each other's.
thread_local std::optional<Quad> t_textQuad;
thread_local std::optional<Quad> t_artTextQuad;

std::optional<Quad> QuadOf(const int32_t* corners)
{
    if (!corners)
        return std::nullopt;
    Quad quad;
    for (std::size_t corner = 0; corner < quad.size(); ++corner)
        quad[corner] = QPointF(corners[2 * corner], corners[2 * corner + 1]);
    return quad;
}

BOOL Draw(HDIIMAGE image, const TextDrawRec* block, std::optional<Quad>& quad, const kxtext::ArtStyle* style)
{
    const std::optional<Quad> taken = std::exchange(quad, std::nullopt);
    if (!image || !block)
        return FALSE;
    return kxtext::StorePicture(image, kxtext::DrawText(*block, taken, style));
}

} // namespace

extern "C" {

void SetTextQuad(const int32_t* quad)
{
    t_textQuad = QuadOf(quad);
}

BOOL DrawTextImage(HDIIMAGE image, const TextDrawRec* block, HDIIMAGE /*reserved*/)
{
    return Draw(image, block, t_textQuad, nullptr);
}

void SetArtTextQuad(const int32_t* quad)
{
    t_artTextQuad = QuadOf(quad);
}

BOOL DrawArtTextImage(HDIIMAGE image, const ArtTextBlock* block)
{
    const kxtext::ArtStyle* style =
        block ? kxtext::FindArtStyle(kxtext::FieldText(block->Style.Name, std::size(block->Style.Name))) : nullptr;
    return Draw(image, block ? &block->Text : nullptr, t_artTextQuad, style);
}

int GetTextFontCount()
{
    return int(kxtext::FontFamilies().size());
}

BOOL GetTextFontName(int index, WCHAR* buffer)
{
    const std::vector<QString>& families = kxtext::FontFamilies();
    if (!buffer || index < 0 || std::size_t(index) >= families.size())
        return FALSE;
    const QString& name = families[std::size_t(index)];
    const qsizetype length = std::min<qsizetype>(name.size(), kMaxFontNameLength);
    std::copy_n(reinterpret_cast<const WCHAR*>(name.utf16()), length, buffer);
    buffer[length] = 0;
    return TRUE;
}

} // extern "C"
