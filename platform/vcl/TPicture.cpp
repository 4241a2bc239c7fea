#include <platform/vcl/TPicture.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TIcon.h>

#include <map>

namespace {

struct FileFormat {
    String description;
    std::function<std::unique_ptr<TGraphic>()> make;
};

std::map<String, FileFormat>& Formats()
{
    static std::map<String, FileFormat> formats{
        {u"BMP", {u"Bitmaps", [] { return std::make_unique<TBitmap>(); }}},
        {u"ICO", {u"Icons", [] { return std::make_unique<TIcon>(); }}},
    };
    return formats;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const String& extension, const String& description,
                                  std::function<std::unique_ptr<TGraphic>()> make)
{
    Formats()[UpperCase(extension)] = FileFormat{description, std::move(make)};
}

void TPicture::take(std::unique_ptr<TGraphic> graphic)
{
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
    if (dynamic_cast<TBitmap*>(graphic)) {
        copy = std::make_unique<TBitmap>();
    } else {
        for (const auto& [extension, format] : Formats()) {
            std::unique_ptr<TGraphic> candidate = format.make();
            if (typeid(*candidate) == typeid(*graphic)) {
                copy = std::move(candidate);
                break;
            }
        }
    }
    if (!copy)
        throw EInvalidGraphic(u"Cannot assign a " + graphic->ClassName() + u" to a TPicture");
    copy->Assign(graphic);
    take(std::move(copy));
}

TBitmap* TPicture::Bitmap()
{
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
        SetGraphic(picture->Graphic());
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}
