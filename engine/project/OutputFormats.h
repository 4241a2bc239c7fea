// The output format table and the encode sizes that CheckSetting derives from it.
#pragma once

#include <platform/win32/Types.h>

#include <span>

struct OutputFormatRow {
    int m_Format; // SettingRec DefaultFormat
    int m_Norm;   // 1 (25 frames per second) or 2 (30000/1001)
    int m_Aspect; // 2 is 4:3, 3 is 16:9
    int m_EncodedWidth;
    int m_EncodedHeight;
    int m_DisplayWidth;
    int m_DisplayHeight;
};

// All 36 rows in lookup order.
std::span<const OutputFormatRow> OutputFormatTable();
// The first row with this format, norm (3 is looked up as 1) and aspect; null when none matches.
const OutputFormatRow* FindOutputFormat(int format, int norm, int aspect);

// Set by CheckSetting; read by the graph and output layers.
extern int g_MpegEncWidth; // the size the encoder gets for albums
extern int g_MpegEncHeight;
extern int g_MenuEncWidth; // ... and for menus
extern int g_MenuEncHeight;
extern int g_MenuFormat; // 0 when the output has no menus
