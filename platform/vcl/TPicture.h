// A picture of any registered format: LoadFromFile picks the graphic class registered for the file's
// extension (bmp is built in; other formats register themselves), and Graphic holds the picture.
#pragma once

#include <platform/vcl/TBitmap.h>

#include <functional>
#include <memory>

class TOVARI_EXPORT TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    void Assign(TPersistent* source) override;
    // The picture (owned; null when empty). Setting copies `graphic` into a new graphic of its class.
    TGraphic* Graphic() const { return m_graphic.get(); }
    void SetGraphic(TGraphic* graphic);
    // The picture as a bitmap: an empty bitmap replaces another kind of picture.
    TBitmap* Bitmap();
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }
    // EInvalidGraphic ("Unknown picture file extension (.xyz)") for an extension no class is registered for;
    // the graphic's own errors otherwise. The picture is unchanged on failure.
    void LoadFromFile(const String& file_name);

    TNotifyEvent OnChange;

    // The picture as a form stores it (its "Data"): one length byte and the graphic's class name, then the
    // graphic's own form data; an empty picture is a length of 0. Reading makes a graphic of a class registered
    // for some extension, so the classes a form names must be registered before it loads: EInvalidGraphic for
    // any other name, and the graphic's own errors for its data. The picture is unchanged on failure.
    void ReadData(TStream* stream);
    void WriteData(TStream* stream);

    // Registers a class for an extension (without the dot, any case); a later registration of the same
    // extension replaces the earlier one. GUI thread.
    static void RegisterFileFormat(const String& extension, const String& description,
                                   std::function<std::unique_ptr<TGraphic>()> make);
    // Takes away every extension registered for the class of that name (see TObject::ClassName). GUI thread.
    static void UnregisterGraphicClass(const String& class_name);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    void take(std::unique_ptr<TGraphic> graphic);
    void changed();

    std::unique_ptr<TGraphic> m_graphic;
};
