// VCD and SVCD authoring: the videocd document of the current project, handed to vcdximager through the
// authoring shared memory. Disc-image thread.
#pragma once

#include <engine/records/ProjectRecords.h>

#include <string>
#include <string_view>

// The image step of a VCD run: writes the document, runs the tool into an AuthoringFolder beside the image. 1 when
// the tool ended with 0, its cue and bin are whole (AuthoredOutputs.h) and they replaced the earlier ones; else 0,
// the missing part noted as the job's failure, and the earlier cue and bin as they were.
BOOL PictrelleVcdImager();
// The whole document of `disk` into `out`, one CR LF line each: 0 when a button type is unknown (logged). The image
// is made at `image` (the project's image file when empty).
BOOL CreateVcdXml(const DiskRec& disk, std::u16string& out, std::u16string_view image = {});
void CreateVcdXml_Head(const DiskRec& disk, std::u16string& out, std::u16string_view image = {});
void CreateVcdXml_MenuItems(const DiskRec& disk, std::u16string& out);
void CreateVcdXml_MovieItems(const DiskRec& disk, std::u16string& out);
BOOL CreateMenuButton(const DiskRec& disk, std::u16string& out);
// One line: `level` tabs, the formatted text (cut at 511 characters), CR LF.
void WriteVcdLine(std::u16string& out, int level, const WCHAR* format, ...);
// Writes the document into the shared memory and runs vcdximager: its exit code, -1 when it did not start.
// A `volume` label that is not empty goes to vcdximager, which labels the disc with it.
int RunVcdImager(const std::u16string& document, std::u16string_view volume = {});
