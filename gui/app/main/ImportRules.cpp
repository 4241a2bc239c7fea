/*
 * Decides import questions from the arguments alone, apart from JpegCutShort, which reads the file
 * itself; frame counts and name clashes are asked through callbacks the caller supplies.
 */
#include <gui/app/main/ImportRules.h>

#include <platform/vcl/SysUtils.h>
#include <platform/win32/Text.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// The picture formats, as the sorting rule searches them: a plain substring search of the extension with its dot.
constexpr char16_t kPictureExtensions[] =
    u"Image Files|*.bmp; *.dib; *.jpg; *.jpeg; *.jpe; *.jfif; *.tif; *.tiff; *.png";

} // namespace

bool JpegCutShort(const std::u16string& path)
{
    std::ifstream file(ToUtf8(path), std::ios::binary);
    char head[2] = {};
    // The casts matter where char is signed: a plain 0xFF would never equal the byte read. A file
    // under two bytes gives false.
    if (!file.read(head, 2) || head[0] != char(0xFF) || head[1] != char(0xD8))
        return false;
    constexpr std::streamoff kTailBytes = 4096;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A 10,000-byte file is read from offset 5,904, a shorter one than 4,096 from its start.
    file.seekg(size > kTailBytes ? size - kTailBytes : 0);
    const std::string tail{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return tail.find("\xFF\xD9") == std::string::npos;
}

bool IsPictureFile(const std::u16string& path, const std::function<unsigned()>& gifFrameCount)
{
    const std::u16string extension = LowerCase(ExtractFileExt(path));
    // Searching for an empty string succeeds at position 0, so without this return such names
    // would count as pictures.
    if (extension.empty())
        return false;
    if (std::u16string_view(kPictureExtensions).find(extension) != std::u16string_view::npos)
        return true;
    return extension == u".gif" && gifFrameCount() < 2;
}

int64_t MusicFadeLength(int64_t length)
{
    // Exactly 6 s gives no fade; 7 s gives 3 s each, leaving 1 s between them.
    return length > 6 * kImportSecond ? 3 * kImportSecond : 0;
}

void AlbumThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight)
{
    // 1200 x 1600 becomes 72 x 96; a square becomes 128 x 128.
    if (height > width) {
        thumbWidth = int(std::lround(double(width) * 96.0 / double(height)));
        thumbHeight = 96;
    } else {
        thumbWidth = 128;
        thumbHeight = int(std::lround(double(height) * 128.0 / double(width)));
    }
}

std::u16string ClipThumbnailName(const std::u16string& path, bool png,
                                 const std::function<bool(const std::u16string& name)>& takenByOther)
{
    const std::u16string stem = ChangeFileExt(ExtractFileName(path), u"");
    const std::u16string extension = png ? u".png" : u".jpg";
    std::u16string name = stem + u"_Thumbnail" + extension;
    // Ends only once the callback returns false.
    for (int n = 2; takenByOther(name); ++n)
        name = stem + u"_Thumbnail_" + ToUtf16(std::to_string(n)) + extension;
    return name;
}
