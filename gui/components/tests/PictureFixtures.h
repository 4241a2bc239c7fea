// Picture files the view tests make: one colour, written as PNG (or another format) through GDI+ (started once
// for the process).
#pragma once

#include <gui/components/GDIPAPI.h>

#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <string>

inline void StartGdiplusOnce()
{
    static ULONG_PTR token = 0;
    if (!token) {
        const Gdiplus::GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
    }
}

// A picture of one colour in the format of `format` (ImageFormatPNG, ImageFormatJPEG, ...).
inline std::u16string WritePicture(const TempFolder& folder, const std::string& name, int width, int height,
                                   Gdiplus::ARGB color, const GUID& format = Gdiplus::ImageFormatPNG)
{
    using namespace Gdiplus;
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(bitmap, &graphics);
    GdipGraphicsClear(graphics, color);
    GdipDeleteGraphics(graphics);
    const std::u16string path = folder.path(name);
    const ImageCodecInfo codec = GetEncoderByFormat(format);
    EXPECT_EQ(GdipSaveImageToFile(bitmap, path.c_str(), &codec.Clsid, nullptr), Ok);
    GdipDisposeImage(bitmap);
    return path;
}
