// The name of the block "GetDirectxInfomation" through which the probe answers the process that starts it.
//
// Each process that runs the probe (the engine at start-up, the window's check) names its block after that name
// and its own process id, and the probe opens the block of the process that started it: two programs starting
// at once each read their own probe's line, and one ending, which removes its block's name, takes nothing from
// the other. The probe is always started directly by the block's maker, so its parent's id is that maker's.
#pragma once

#include <platform/win32/Format.h>
#include <platform/win32/Types.h>

#include <string>

constexpr const WCHAR* kProbeBlockName = u"GetDirectxInfomation";

// The block of the process `process_id`: kProbeBlockName, '.', the id.
inline std::u16string ProbeBlockName(DWORD process_id)
{
    return FormatW(u"%ls.%u", kProbeBlockName, static_cast<unsigned>(process_id));
}

// The block of the process that started this one (ProbeBlock.cpp, built into the probe programs).
std::u16string ParentProbeBlockName();
