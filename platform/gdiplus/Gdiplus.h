// The GDI+ stand-in: the flat interface and the classes over it.
#pragma once

#include <platform/gdiplus/Bitmap.h>
#include <platform/gdiplus/Blur.h>
#include <platform/gdiplus/Font.h>
#include <platform/gdiplus/Graphics.h>
#include <platform/gdiplus/HatchBrush.h>
#include <platform/gdiplus/LinearGradientBrush.h>
#include <platform/gdiplus/PathGradientBrush.h>
#include <platform/gdiplus/SolidBrush.h>
