// What the burner tools run and read: the command lines of genisoimage, xorriso and cdrdao, the drives they
// name, and the volume label they accept.
#pragma once

#include <outside/tools/ToolProcess.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest volume label genisoimage accepts, in bytes.
constexpr size_t kVolumeLabelBytes = 32;

// The drive of a line of "xorriso -devices" ("0  -dev '/dev/sr0' rwrw-- :  'HL-DT-ST' 'DVDRAM'"); null for
// other lines.
std::optional<std::string> XorrisoDeviceName(std::string_view line);
// The drives of a ';'-separated list (TOVARI_BURN_DRIVES), blanks and empty entries left out; none for null.
std::vector<std::string> ConfiguredDrives(const char* list);
// The label cut to 32 bytes at a character's start.
std::string VolumeLabel(std::string_view label);
// A line of genisoimage, xorriso (and libburn) or cdrdao that says what went wrong ("libburn : FAILURE : ...",
// "ERROR: Cannot open data file ...", "genisoimage: ... Unable to open disc image file ..."), as against their
// notes, warnings and progress.
bool IsProblemLine(std::string_view line);
// A pseudo-drive ("stdio:FILE") rather than a device.
bool IsPseudoDrive(std::string_view drive);

// The image of a DVD folder holds its VIDEO_TS and AUDIO_TS alone: whatever else lies at the folder's top (the
// project, photos, an image made there earlier) never goes onto the disc.
std::vector<std::string> IsoImageArguments(const std::string& folder, const std::string& label);

ChildCommand ListDrivesCommand();
ChildCommand DiscInfoCommand(const std::string& drive);
ChildCommand IsoImageCommand(const std::string& iso, const std::string& folder, const std::string& label);
// The image's size in 2048-byte sectors, printed alone on a line.
ChildCommand IsoImageSizeCommand(const std::string& folder, const std::string& label);
// The image on standard output, and the burner reading it from standard input: a pipeline.
std::vector<ChildCommand> BurnDvdCommands(const std::string& drive, const std::string& folder, const std::string& label,
                                          unsigned long long image_bytes);
// cdrdao runs in the cue's folder, where the data file the cue names is.
ChildCommand BurnCueCommand(const std::string& drive, const std::string& cue);
