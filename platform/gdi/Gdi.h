// The GDI canvas: drawing objects, device-context state, drawing with the Windows pixel rules, blits with
// raster operations, text, and the classic interface pieces (edges, frame controls, focus rectangles).
//
// The pixel rules: rectangles exclude their right and bottom edges; a line leaves out its end point; a
// polygon fills pixel (x, y) when the point (x, y) lies inside it by the fill mode, points on its left and top
// edges in and on its right and bottom edges out; raster operations work bit by bit on R, G and B.
// Coordinates are logical: device = logical - window origin + viewport origin. Clipping (SelectClipRgn and
// the rest) cuts lines, fills, text and blits alike.
//
// Failures: a bad or deleted handle gives FALSE or NULL with ERROR_INVALID_HANDLE, a NULL pointer where one
// is needed ERROR_INVALID_PARAMETER, a bitmap too large for memory NULL with ERROR_NOT_ENOUGH_MEMORY; negative
// or empty extents draw nothing (a blit's mirroring aside).
//
// Threads: objects may be made, used and deleted on any thread; one device context is used by one thread at a
// time. Text needs the Qt application object (the GUI's, or the one GDI+ start-up makes).
#pragma once

#include <platform/gdi/DeviceContext.h>

// Pens.
constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;
constexpr UINT PS_STYLE_MASK = 0x0F;

// Brushes.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = 1;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// Background modes, binary raster operations, fill and stretch modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = 1;
constexpr int STRETCH_ORSCANS = 2;
constexpr int STRETCH_DELETESCANS = 3;
constexpr int STRETCH_HALFTONE = 4;

// Ternary raster operations (the index byte in bits 16-23).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Regions.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Text.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
constexpr int LF_FACESIZE = 32;

// Edges and frame controls.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = 0x000F;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTON3STATE = 0x0008;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;

// Device capabilities.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTW) == 92);

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct NEWTEXTMETRICW {
    TEXTMETRICW tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[64];
    WCHAR elfStyle[32];
    WCHAR elfScript[32];
};

typedef int (*FONTENUMPROCW)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD font_type, LPARAM lParam);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

extern "C" {
// Objects. Deleting a stock object does nothing and answers TRUE; deleting one selected into a DC answers
// FALSE. A pen wider than 1 draws round-ended lines; PS_INSIDEFRAME keeps a rectangle's outline inside it.
TOVARI_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
TOVARI_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
TOVARI_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The pattern is copied: the bitmap may be deleted afterwards. A 1-bit pattern paints its 0 bits in the DC's
// text colour and its 1 bits in the background colour.
TOVARI_EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap);
TOVARI_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
TOVARI_EXPORT HFONT CreateFontIndirectW(const LOGFONTW* font);
TOVARI_EXPORT HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                                DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face);
TOVARI_EXPORT HGDIOBJ GetStockObject(int index);
// The brush of a system colour: shared, never deleted.
TOVARI_EXPORT HBRUSH GetSysColorBrush(int index);
// A 32-bit bitmap, or a monochrome one when the DC holds a monochrome bitmap; 0 x 0 gives the stock 1 x 1
// monochrome bitmap.
TOVARI_EXPORT HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// 1-bit bitmaps (rows of whole 16-bit words, bit 7 first, 1 white) and 32-bit ones (B, G, R, x).
TOVARI_EXPORT HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
// BITMAP, LOGPEN, LOGBRUSH or LOGFONTW by the object; with a NULL buffer the size it needs. 0 on failure.
TOVARI_EXPORT int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
TOVARI_EXPORT DWORD GetObjectType(HGDIOBJ object);
TOVARI_EXPORT HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// Regions.
TOVARI_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
TOVARI_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect);
TOVARI_EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height);
TOVARI_EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// Fewer than three points give an empty region.
TOVARI_EXPORT HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode);
// Returns NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
TOVARI_EXPORT int CombineRgn(HRGN target, HRGN source1, HRGN source2, int mode);
TOVARI_EXPORT int OffsetRgn(HRGN region, int dx, int dy);
TOVARI_EXPORT BOOL PtInRegion(HRGN region, int x, int y);
TOVARI_EXPORT BOOL RectInRegion(HRGN region, const RECT* rect);
TOVARI_EXPORT int GetRgnBox(HRGN region, LPRECT rect);
TOVARI_EXPORT BOOL EqualRgn(HRGN a, HRGN b);
TOVARI_EXPORT BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
TOVARI_EXPORT BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
TOVARI_EXPORT BOOL PaintRgn(HDC hdc, HRGN region);

// DC state. SaveDC returns the new depth (0 on failure); RestoreDC takes a depth or, negative, a count back.
TOVARI_EXPORT int SaveDC(HDC hdc);
TOVARI_EXPORT BOOL RestoreDC(HDC hdc, int saved);
TOVARI_EXPORT BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
TOVARI_EXPORT BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
TOVARI_EXPORT BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
TOVARI_EXPORT BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
TOVARI_EXPORT BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin);
TOVARI_EXPORT BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);
TOVARI_EXPORT BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin);
TOVARI_EXPORT BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
TOVARI_EXPORT BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
// The previous value, or 0 (CLR_INVALID for colours, GDI_ERROR for the alignment) on failure.
TOVARI_EXPORT int SetBkMode(HDC hdc, int mode);
TOVARI_EXPORT int GetBkMode(HDC hdc);
TOVARI_EXPORT COLORREF SetBkColor(HDC hdc, COLORREF color);
TOVARI_EXPORT COLORREF GetBkColor(HDC hdc);
TOVARI_EXPORT COLORREF SetTextColor(HDC hdc, COLORREF color);
TOVARI_EXPORT COLORREF GetTextColor(HDC hdc);
TOVARI_EXPORT UINT SetTextAlign(HDC hdc, UINT align);
TOVARI_EXPORT UINT GetTextAlign(HDC hdc);
TOVARI_EXPORT int SetROP2(HDC hdc, int mode);
TOVARI_EXPORT int GetROP2(HDC hdc);
TOVARI_EXPORT int SetPolyFillMode(HDC hdc, int mode);
TOVARI_EXPORT int GetPolyFillMode(HDC hdc);
TOVARI_EXPORT int SetStretchBltMode(HDC hdc, int mode);
TOVARI_EXPORT int GetStretchBltMode(HDC hdc);

// Clipping, in logical coordinates at the time of the call. A NULL region removes the application's clip.
TOVARI_EXPORT int SelectClipRgn(HDC hdc, HRGN region);
TOVARI_EXPORT int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
TOVARI_EXPORT int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
TOVARI_EXPORT int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
TOVARI_EXPORT int OffsetClipRgn(HDC hdc, int dx, int dy);
// The smallest rectangle round what may be drawn now (logical); NULLREGION with an empty one.
TOVARI_EXPORT int GetClipBox(HDC hdc, LPRECT rect);
// 1 and a copy of the application's clip (device coordinates), 0 when there is none, -1 on failure.
TOVARI_EXPORT int GetClipRgn(HDC hdc, HRGN region);
TOVARI_EXPORT BOOL PtVisible(HDC hdc, int x, int y);
TOVARI_EXPORT BOOL RectVisible(HDC hdc, const RECT* rect);

// Drawing.
TOVARI_EXPORT BOOL LineTo(HDC hdc, int x, int y);
TOVARI_EXPORT BOOL Polyline(HDC hdc, const POINT* points, int count);
TOVARI_EXPORT BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
TOVARI_EXPORT BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
TOVARI_EXPORT BOOL Polygon(HDC hdc, const POINT* points, int count);
TOVARI_EXPORT BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
// Fills with the brush, copying, whatever the DC's raster operation.
TOVARI_EXPORT int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// A one-pixel frame just inside the rectangle, in the brush.
TOVARI_EXPORT int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
TOVARI_EXPORT BOOL InvertRect(HDC hdc, const RECT* rect);
// The previous colour of the pixel as drawn, or CLR_INVALID (-1) outside the clip or on failure.
TOVARI_EXPORT COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
TOVARI_EXPORT BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
TOVARI_EXPORT COLORREF GetPixel(HDC hdc, int x, int y);
TOVARI_EXPORT BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// Blits: every ternary raster operation by its index byte. Extents of different signs mirror; StretchBlt
// takes the nearest source pixel except in HALFTONE mode, which smooths. A monochrome source paints its 0
// pixels in the target's text colour and its 1 pixels in the target's background colour; a colour source
// becomes 1 in a monochrome target where it has the source DC's background colour.
TOVARI_EXPORT BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                          DWORD rop);
TOVARI_EXPORT BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                              int source_width, int source_height, DWORD rop);

// Text. `count` -1 reads to the terminator. DrawTextW returns the height of the text (from the rectangle's
// top, for vertically centred or bottom text), 0 on failure.
TOVARI_EXPORT BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
TOVARI_EXPORT BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                               const INT* spacing);
TOVARI_EXPORT int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);
TOVARI_EXPORT BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
TOVARI_EXPORT BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
// The face name as the font asked for it when a family answers to it, else the family drawn with; the length
// copied (without the terminator), or with a NULL buffer the length needed with it.
TOVARI_EXPORT int GetTextFaceW(HDC hdc, int count, LPWSTR face);
// Each installed family once, sorted by name; the callback's last answer is returned (1 when it never ran).
TOVARI_EXPORT int EnumFontFamiliesExW(HDC hdc, LOGFONTW* filter, FONTENUMPROCW callback, LPARAM lParam, DWORD flags);

// The classic interface pieces in the system colours.
TOVARI_EXPORT BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
TOVARI_EXPORT BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state);
// Inverts every other pixel of the rectangle's outline, so a second call restores it.
TOVARI_EXPORT BOOL DrawFocusRect(HDC hdc, const RECT* rect);

TOVARI_EXPORT int GetDeviceCaps(HDC hdc, int index);
}

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;
