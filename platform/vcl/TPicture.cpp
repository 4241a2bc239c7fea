/*
 * Holds one graphic and replaces it whole: loading, reading form data, assigning and Bitmap end in
 * take, which installs the new graphic, hooks its change event and reports the change. A loaded or
 * copied graphic is filled before take gets it, so an exception on the way leaves the old one in
 * place. The format registry serves both lookups, files by extension and form data by class name.
 */
#include <platform/vcl/TPicture.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TFiler.h>
#include <platform/vcl/TIcon.h>
#include <platform/vcl/TStream.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <map>

namespace {

struct FileFormat {
    String description;
    std::function<std::unique_ptr<TGraphic>()> make;
    String className;
};

// Keys are upper-case extensions without the dot. The map is built on first use, so a format may
// register itself during static initialisation.
std::map<String, FileFormat>& Formats()
{
    static std::map<String, FileFormat> formats{
        {u"BMP", {u"Bitmaps", [] { return std::make_unique<TBitmap>(); }, u"TBitmap"}},
        {u"ICO", {u"Icons", [] { return std::make_unique<TIcon>(); }, u"TIcon"}},
    };
    return formats;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const String& extension, const String& description,
                                  std::function<std::unique_ptr<TGraphic>()> make)
{
    // The class's name is what form data stores, so it is learnt once here from a specimen.
    const String class_name = make()->ClassName();
    Formats()[UpperCase(extension)] = FileFormat{description, std::move(make), class_name};
}

void TPicture::UnregisterGraphicClass(const String& class_name)
{
    std::erase_if(Formats(), [&class_name](const auto& entry) { return entry.second.className == class_name; });
}

void TPicture::DefineProperties(TFiler* filer)
{
    TPersistent::DefineProperties(filer);
    filer->DefineBinaryProperty(
        u"Data", [this](TStream* stream) { ReadData(stream); }, [this](TStream* stream) { WriteData(stream); },
        m_graphic != nullptr);
}

void TPicture::ReadData(TStream* stream)
{
    uint8_t length = 0;
    stream->ReadBuffer(&length, 1);
    // One length byte, then that many bytes of name: a bitmap starts with 7 and "TBitmap",
    // followed by its own data.
    std::string name(length, '\0');
    if (length > 0)
        stream->ReadBuffer(name.data(), length);
    if (name.empty()) {
        take(nullptr);
        return;
    }
    const String class_name = ToUtf16(name);
    const auto& formats = Formats();
    // The map is ordered by extension, so a class registered for several is made by the first
    // one's maker.
    const auto found = std::find_if(formats.begin(), formats.end(),
                                    [&class_name](const auto& entry) { return entry.second.className == class_name; });
    if (found == formats.end())
        throw EInvalidGraphic(u"The stored picture is a " + class_name +
                              u", a class no picture format is registered for");
    std::unique_ptr<TGraphic> graphic = found->second.make();
    graphic->ReadData(stream);
    take(std::move(graphic));
}

void TPicture::WriteData(TStream* stream)
{
    const std::string name = m_graphic ? ToUtf8(m_graphic->ClassName()) : std::string();
    // Checked before anything is written. Cut to one byte, a length of 256 would become 0, which
    // reads back as an empty picture.
    if (name.size() > 255)
        throw EInvalidGraphicOperation(u"The class name " + m_graphic->ClassName() + u" is too long to store");
    const auto length = static_cast<uint8_t>(name.size());
    stream->WriteBuffer(&length, 1);
    if (!m_graphic)
        return;
    stream->WriteBuffer(name.data(), length);
    m_graphic->WriteData(stream);
}

void TPicture::take(std::unique_ptr<TGraphic> graphic)
{
    // The previous graphic is freed here, so pointers got earlier from Graphic or Bitmap end with
    // it.
    m_graphic = std::move(graphic);
    if (m_graphic)
        m_graphic->OnChange = [this](TObject*) { changed(); };
    changed();
}

void TPicture::changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::LoadFromFile(const String& file_name)
{
    String extension = ExtractFileExt(file_name);
    // ExtractFileExt keeps the dot: "photo.bmp" gives ".bmp", which is looked up as "BMP".
    if (!extension.empty())
        extension.erase(0, 1);
    const auto found = Formats().find(UpperCase(extension));
    if (found == Formats().end())
        throw EInvalidGraphic(u"Unknown picture file extension (." + extension + u")");
    std::unique_ptr<TGraphic> graphic = found->second.make();
    graphic->LoadFromFile(file_name);
    take(std::move(graphic));
}

void TPicture::SetGraphic(TGraphic* graphic)
{
    if (!graphic) {
        take(nullptr);
        return;
    }
    // A new graphic of the same class is made through the registered formats' makers or as a bitmap.
    std::unique_ptr<TGraphic> copy;
    // Bitmaps skip the registry, so they can be copied even when no format is registered for them.
    if (dynamic_cast<TBitmap*>(graphic)) {
        copy = std::make_unique<TBitmap>();
    } else {
        for (const auto& [extension, format] : Formats()) {
            std::unique_ptr<TGraphic> candidate = format.make();
            // Compares exact classes, so a graphic is not copied into a maker's base class.
            // Candidates that do not match are dropped at once.
            if (typeid(*candidate) == typeid(*graphic)) {
                copy = std::move(candidate);
                break;
            }
        }
    }
    if (!copy)
        throw EInvalidGraphic(u"Cannot assign a " + graphic->ClassName() + u" to a TPicture");
    // The source may be this picture's own graphic, so the copy must be complete before take frees
    // the old one.
    copy->Assign(graphic);
    take(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
    // Asking can change the picture: an empty picture or an icon gives way to a new bitmap and
    // OnChange fires. Later calls return that same bitmap.
    if (!dynamic_cast<TBitmap*>(m_graphic.get()))
        take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(m_graphic.get());
}

void TPicture::Assign(TPersistent* source)
{
    if (!source) {
        take(nullptr);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        // Copies the graphic, so two pictures never share one; an empty source clears this
        // picture.
        SetGraphic(picture->Graphic());
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}
