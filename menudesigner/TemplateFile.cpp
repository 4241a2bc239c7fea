/*
 * Turns the template.ini of a template folder into plain records, and writes text records and the
 * default template name back through the private-profile calls. ReadTemplate drives the reading:
 * version first, because it decides where button and frame pictures are looked for, then
 * background, buttons, frames, pictures and texts. Picture names go through PictureIn, which
 * refuses unsuitable names and prefers a working copy, before a record is made from them. Nothing
 * is cached between calls, so a change to the file shows at the next read.
 */
#include <menudesigner/TemplateFile.h>

#include <menudesigner/MenuLayer.h>

#include <resources/ResourcePaths.h>

#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Format.h>
#include <platform/win32/Path.h>
#include <platform/win32/PrivateProfile.h>

#include <algorithm>
#include <array>
#include <cwchar>

namespace {

// Counts the terminating zero, so at most 250 characters arrive. ReadDefaultTemplate passes it on
// as the size of its caller's buffer.
constexpr DWORD kReadLength = 251;

struct Ini {
    std::u16string file;

    // `length` includes the terminator: the default 1024 yields at most 1023 characters, and
    // longer values are cut. The call returns the count without the terminator, so the resize
    // drops both the zero and the unused rest. A missing key gives an empty string.
    std::u16string String(const char16_t* section, const std::u16string& key, DWORD length = 1024) const
    {
        std::u16string buffer(length, u'\0');
        const DWORD copied = GetPrivateProfileStringW(section, key.c_str(), u"", buffer.data(), length, file.c_str());
        buffer.resize(copied);
        return buffer;
    }
    // The profile call returns an unsigned number; the cast lets values with the top bit set come
    // out negative, which is why Count clamps at 0. A missing key reads 0.
    int Int(const char16_t* section, const std::u16string& key) const
    {
        return int(GetPrivateProfileIntW(section, key.c_str(), 0, file.c_str()));
    }
    // Bounds the loops that follow: a negative count becomes 0, and with a limit of 29 a frame_num
    // of 40 is traced and cut to 29, so numbers 0 to 28 are read.
    int Count(const char16_t* section, const char16_t* key, int limit) const
    {
        const int count = std::max(0, Int(section, key));
        if (count > limit) {
            MenuTrace("MenuDesigner template %ls: %ls %d cut to %d", file.c_str(), key, count, limit);
            return limit;
        }
        return count;
    }
    // The comparison is exact: "True", "1" or a missing key all count as false.
    bool True(const char16_t* section, const std::u16string& key) const { return String(section, key) == u"true"; }
};

// `format` has to hold exactly one integer placeholder; "text%d_param" with 3 gives "text3_param".
std::u16string Key(const char16_t* format, int number)
{
    return FormatW(format, number);
}

// Decimal numbers separated by commas; what is not a number reads 0.
Box ParseBox(const std::u16string& text)
{
    // Starts at zero so that fields absent from a short text stay 0: "10,20" gives x 10, y 20 and
    // an empty size. Fields after the fourth are ignored.
    std::array<int, 4> values{};
    std::size_t start = 0;
    for (int& value : values) {
        // With no further comma find returns npos; the minimum turns that into the end of the
        // text, so the last field is cut like the others.
        const std::size_t end = std::min(text.find(u',', start), text.size());
        const std::u16string part = path::Trim(std::u16string_view(text).substr(start, end - start));
        std::size_t index = 0;
        bool negative = false;
        // At most one sign is consumed. Digits are then taken up to the first other character, so
        // "-12px" reads -12 and "x5" reads 0.
        if (index < part.size() && (part[index] == u'-' || part[index] == u'+'))
            negative = part[index++] == u'-';
        long long number = 0;
        while (index < part.size() && part[index] >= u'0' && part[index] <= u'9' && number < 1000000000)
            number = number * 10 + (part[index++] - u'0');
        value = int(negative ? -number : number);
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return Box{values[0], values[1], values[2], values[3]};
}

// Serves both sections that hold texts: "main" for frame names and "items" for free texts. Kind,
// SecondKind and FrameNumber are not in the file; they stay zero here and the caller sets what it
// needs. The keys mirror WriteTextKeys, so a key changed in one must change in the other.
MenuTextRec ReadText(const Ini& ini, const char16_t* section, int number)
{
    MenuTextRec record{};
    const Box box = ParseBox(ini.String(section, Key(u"text%d_param", number)));
    record.X = box.x;
    record.Y = box.y;
    record.Width = box.width;
    record.Height = box.height;
    CopyWide(record.Text, ini.String(section, Key(u"text%d_content", number), kReadLength));
    CopyWide(record.FontName, ini.String(section, Key(u"text%d_font_name", number), kReadLength));
    record.FontSize = ini.Int(section, Key(u"text%d_font_size", number));
    record.Color = uint32_t(ini.Int(section, Key(u"text%d_font_color", number)));
    record.Bold = ini.Int(section, Key(u"text%d_font_bold", number));
    record.Italic = ini.Int(section, Key(u"text%d_font_italic", number));
    record.Underline = ini.Int(section, Key(u"text%d_font_underline", number));
    record.Strikeout = ini.Int(section, Key(u"text%d_font_strikeout", number));
    record.ShadowOn = ini.Int(section, Key(u"text%d_shadow", number));
    record.ShadowColor = uint32_t(ini.Int(section, Key(u"text%d_shadow_color", number)));
    record.ShadowOpacity = ini.Int(section, Key(u"text%d_shadow_opaci", number));
    record.ShadowSoftness = ini.Int(section, Key(u"text%d_shadow_paint", number));
    record.ShadowOffsetX = ini.Int(section, Key(u"text%d_shadow_offsetx", number));
    record.ShadowOffsetY = ini.Int(section, Key(u"text%d_shadow_offsety", number));
    record.GlowOn = ini.Int(section, Key(u"text%d_halation", number));
    record.GlowColor = uint32_t(ini.Int(section, Key(u"text%d_halation_color", number)));
    record.GlowStrength = ini.Int(section, Key(u"text%d_halation_value", number));
    return record;
}

// The picture `name` of `folder`, or nothing when the name would leave the folder or the file is missing.
std::optional<std::u16string> PictureIn(const std::u16string& folder, const std::u16string& name,
                                        const std::u16string& ini_file)
{
    // An empty name means the template has no such picture, so it is skipped without the trace
    // that a refused name gets.
    if (name.empty())
        return std::nullopt;
    if (!IsPlainName(name)) {
        MenuTrace("MenuDesigner template %ls: picture name %ls left out", ini_file.c_str(), name.c_str());
        return std::nullopt;
    }
    // The working copy is sought before the existence test, so a picture is found even when only
    // its "temp_" copy is there.
    const std::u16string file = WorkingCopyOr(path::Join(folder, name));
    if (!FileExists(file))
        return std::nullopt;
    return file;
}

} // namespace

// ".." is refused anywhere in the name, so "a..b.png" fails as well, and an empty name is not
// plain either.
bool IsPlainName(const std::u16string& name)
{
    return !name.empty() && name.find(u'/') == std::u16string::npos && name.find(u'\\') == std::u16string::npos &&
           name.find(u"..") == std::u16string::npos;
}

std::u16string LibraryFolder(const std::u16string& template_folder, const char16_t* sub_folder)
{
    // For "T/Style/Nine/" the first cut leaves "T/Style/" and the second "T/", giving
    // "T/Items/Frames/" for Frames. The folder must end in '/', otherwise the cuts land one level
    // too high; ReadTemplate adds the separator first.
    const std::u16string root = CutParent(CutParent(template_folder));
    return root + u"Items/" + sub_folder + u"/";
}

std::u16string WorkingCopyOr(const std::u16string& file)
{
    // For "a/photo.jpg" the copy is "a/temp_photo.jpg".
    const std::u16string copy = path::Join(path::Folder(file), u"temp_" + path::FileName(file));
    return FileExists(copy) ? copy : file;
}

std::u16string ProgramBackgroundFolder()
{
    return path::WithTrailingSeparator(path::Join(path::Join(ProgramFolder(), kResTemplateItemsFolder), u"Background"));
}

TemplateRead ReadTemplate(const std::u16string& folder_argument, TemplateContent& content)
{
    // Cleared before anything can fail, so no values of an earlier template survive. After NoFile
    // the content holds defaults; after NoBackground it holds only the version and the fill
    // settings.
    content = TemplateContent{};
    const std::u16string folder = path::WithTrailingSeparator(folder_argument);
    const Ini ini{folder + u"template.ini"};
    if (!FileExists(ini.file))
        return TemplateRead::NoFile;
    content.version = ini.Int(u"version", u"ver");
    const bool own_pictures = content.version == 2;

    const std::u16string background = ini.String(u"main", u"bkgnd");
    content.fill = ini.True(u"main", u"fill_color");
    content.fillColor = COLORREF(ini.Int(u"main", u"bkgnd_color"));
    // The background is taken from the template folder by its name alone, whatever the version;
    // buttons and frames need version 2 for that.
    const auto background_file = PictureIn(
        background == u"midbackgnd.jpg" ? folder : LibraryFolder(folder, u"Background"), background, ini.file);
    // A missing background picture is tolerated only when a fill colour replaces it. When both are
    // present both are kept in the content.
    if (background_file)
        content.background = *background_file;
    else if (!content.fill)
        return TemplateRead::NoBackground;

    // One row per button: its name key, its rectangle key, the file name that version 2 keeps in
    // the template folder, and the library sub-folder for other names.
    struct ButtonKeys {
        const char16_t* key;
        const char16_t* parameter;
        const char16_t* own;
        const char16_t* library;
        int kind;
    };
    static constexpr std::array<ButtonKeys, 3> kButtons{{
        {u"prevbtn", u"prevbtn_parm", u"midprevbtn.png", u"Previous Buttons", kKindPreviousButton},
        {u"nextbtn", u"nextbtn_parm", u"midnextbtn.png", u"Next Buttons", kKindNextButton},
        {u"playbtn", u"playbtn_parm", u"midplaybtn.png", u"Play Buttons", kKindPlayButton},
    }};
    // The table order is the order in the result, but a button without a file leaves no gap, so
    // readers must go by kind and not by index.
    for (const ButtonKeys& button : kButtons) {
        const std::u16string name = ini.String(u"buttons", button.key);
        const bool own = own_pictures && name == button.own;
        if (const auto file = PictureIn(own ? folder : LibraryFolder(folder, button.library), name, ini.file))
            content.buttons.push_back(
                TemplatePicture{button.kind, 0, *file, ParseBox(ini.String(u"buttons", button.parameter))});
    }

    const int frames = ini.Count(u"main", u"frame_num", kMaxTemplateFrames);
    for (int number = 0; number < frames; ++number) {
        const std::u16string name = ini.String(u"main", FormatW(u"%s%d_image", u"frame", number));
        // A prefix test: "midframe3.png" and "midframe_a.png" both count as own pictures, while a
        // button must match its whole name.
        const bool own = own_pictures && name.rfind(u"midframe", 0) == 0;
        const auto file = PictureIn(own ? folder : LibraryFolder(folder, u"Frames"), name, ini.file);
        // The frame keeps its number from the file, so if frame 1 has no picture the list holds
        // numbers 0 and 2, and index and number differ.
        if (!file)
            continue;
        TemplateFrame frame{
            TemplatePicture{kKindFrame, number, *file, ParseBox(ini.String(u"main", Key(u"frame%d", number)))},
            std::nullopt};
        if (ini.True(u"main", FormatW(u"%s%d_name_visible", u"frame", number))) {
            // The frame's number also selects its name text: frame4 takes the text4 keys of the
            // same section.
            MenuTextRec name_text = ReadText(ini, u"main", number);
            name_text.Kind = kKindFrameName;
            name_text.SecondKind = kKindFrameName;
            name_text.FrameNumber = number;
            frame.name = name_text;
        }
        content.frames.push_back(frame);
    }

    const int pictures = ini.Count(u"items", u"image_num", kMaxTemplateItems);
    for (int number = 0; number < pictures; ++number) {
        const std::u16string name = ini.String(u"items", Key(u"image%d_path", number));
        // Item pictures come from the template folder only; there is no library for them.
        if (const auto file = PictureIn(folder, name, ini.file))
            content.pictures.push_back(
                TemplatePicture{0, 0, *file, ParseBox(ini.String(u"items", Key(u"image%d_param", number)))});
    }

    const int texts = ini.Count(u"items", u"text_num", kMaxTemplateItems);
    for (int number = 0; number < texts; ++number) {
        content.texts.push_back(ReadText(ini, u"items", number));
        content.texts.back().SecondKind = kTemplateTextOrder;
    }
    return TemplateRead::Ok;
}

// Writes a record in the form ReadText reads. The kinds and the frame number are not written, so
// they have to be set again after reading.
void WriteTextKeys(const std::u16string& file, const char16_t* section, int number, const MenuTextRec& record)
{
    const auto write = [&](const char16_t* format, const std::u16string& value) {
        WritePrivateProfileStringW(section, Key(format, number).c_str(), value.c_str(), file.c_str());
    };
    // Widened to 64 bits so that an unsigned colour such as 0xFF000000 is written as 4278190080
    // and not as a negative number.
    const auto number_text = [](long long value) { return FormatW(u"%I64d", value); };
    // The search stops at the end of the array, so a text that fills it without a closing zero is
    // still copied within bounds.
    std::u16string text(record.Text, std::find(std::begin(record.Text), std::end(record.Text), 0));
    std::u16string font(record.FontName, std::find(std::begin(record.FontName), std::end(record.FontName), 0));
    write(u"text%d_param", FormatW(u"%d,%d,%d,%d", record.X, record.Y, record.Width, record.Height));
    write(u"text%d_content", text);
    write(u"text%d_font_name", font);
    write(u"text%d_font_size", number_text(record.FontSize));
    write(u"text%d_font_color", number_text(record.Color));
    write(u"text%d_font_bold", number_text(record.Bold));
    write(u"text%d_font_italic", number_text(record.Italic));
    write(u"text%d_font_underline", number_text(record.Underline));
    write(u"text%d_font_strikeout", number_text(record.Strikeout));
    write(u"text%d_shadow", number_text(record.ShadowOn));
    write(u"text%d_shadow_color", number_text(record.ShadowColor));
    write(u"text%d_shadow_opaci", number_text(record.ShadowOpacity));
    write(u"text%d_shadow_paint", number_text(record.ShadowSoftness));
    write(u"text%d_shadow_offsetx", number_text(record.ShadowOffsetX));
    write(u"text%d_shadow_offsety", number_text(record.ShadowOffsetY));
    write(u"text%d_halation", number_text(record.GlowOn));
    write(u"text%d_halation_color", number_text(record.GlowColor));
    write(u"text%d_halation_value", number_text(record.GlowStrength));
}

// The buffer must have room for 251 characters. It is left untouched when the result is false; an
// existing file without the key gives true and an empty string.
bool ReadDefaultTemplate(const std::u16string& ini, WCHAR* buffer)
{
    if (!buffer || !FileExists(ini))
        return false;
    GetPrivateProfileStringW(u"CONFIG", u"DEFAULTTEMPLATE", u"", buffer, kReadLength, ini.c_str());
    return true;
}

bool WriteDefaultTemplate(const std::u16string& ini, const std::u16string& name)
{
    return WritePrivateProfileStringW(u"CONFIG", u"DEFAULTTEMPLATE", name.c_str(), ini.c_str()) != FALSE;
}
