// The authoring shared memory ("pictrelle_share_buffer"): the block through which the authoring tools get
// their input (button palette and plane, or a document) and leave their log lines.
//
// Each process names its block after that name and its process id (ShareBufferName), and gives that name to
// the tools on their command lines: two runs at once (two projects, or the window and OutputDriver) each write
// their own input, and one run ending, which removes its block's name, leaves the other's tools their block.
//
// Layout: the button palette at 0 (kButtonPaletteBytes), zeros to kShareDataOffset, the tool's input from
// kShareDataOffset up to kToolLogOffset, then the log text area of kToolLogBytes. Disc-image thread, except
// that the hidden window reads the log area on the GUI thread while a tool runs.
#pragma once

#include <platform/win32/Types.h>

#include <cstddef>

// Null while the block is not mapped.
extern BYTE* g_pShareBuffer;

constexpr const WCHAR* kShareBufferName = u"pictrelle_share_buffer";
constexpr size_t kShareBufferBytes = 2090048;
constexpr size_t kButtonPaletteBytes = 48;
constexpr size_t kShareDataOffset = 64;
constexpr size_t kToolLogOffset = 0x1FE040;
constexpr size_t kToolLogBytes = 1024;
constexpr size_t kShareDataBytes = kToolLogOffset - kShareDataOffset;
static_assert(kToolLogOffset + kToolLogBytes == kShareBufferBytes);

// This process's name for the block: kShareBufferName, '.', the process id. Same text for the whole process.
const WCHAR* ShareBufferName();

// Twelve colours (alpha in the top byte): entries 0-3 draw the plane values 0-3 of a button at rest, 4-7
// highlighted, 8-11 selected.
extern const UINT kButtonPalette[12];

// Creates and maps the block; 1 at once when it is mapped already (its content is kept). 0 on failure, logged.
BOOL InitDvdauthorShareMemory();
// Unmaps the block and removes its name; 1, or 0 when it was not mapped.
BOOL FreeDvdauthorShareMemory();
// Writes kButtonPalette, little-endian, at the start of the mapped block.
void WriteButtonPalette();
