/*
 * Supplies the default behaviour of graphics, plus two helpers: a picture file reader and an owner
 * for a bitmap selected into a memory DC. By default form storage is refused with an exception
 * naming the class, so a storable graphic must override ReadData and WriteData.
 */
#include <platform/vcl/TGraphic.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/GraphicInternal.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/Text.h>

void TGraphic::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    Changed();
}

void TGraphic::ReadData(TStream*)
{
    throw EInvalidGraphicOperation(u"A " + ClassName() + u" cannot be read from form data");
}

void TGraphic::WriteData(TStream*)
{
    throw EInvalidGraphicOperation(u"A " + ClassName() + u" cannot be stored in form data");
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange(this);
}

QImage ReadPictureFile(const String& file_name, const String& invalid_message)
{
    // Tested first so that a missing file and an undecodable one raise different exceptions.
    if (!FileExists(file_name))
        throw EOSError(u"Cannot open file \"" + file_name + u"\"", 2);
    QImage image;
    if (!image.load(QString::fromUtf8(ToUtf8(file_name).c_str())))
        throw EInvalidGraphic(invalid_message);
    return image;
}

MemoryBitmap::MemoryBitmap(HBITMAP bitmap) : m_bitmap(bitmap), m_dc(CreateCompatibleDC(nullptr))
{
    m_previous = SelectObject(m_dc, m_bitmap);
}

MemoryBitmap::~MemoryBitmap()
{
    // The bitmap must be deselected before it is deleted, since GDI does not delete a selected
    // one.
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}
