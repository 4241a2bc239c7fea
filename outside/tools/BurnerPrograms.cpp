// The burner tools' programs and their command lines.
#include <outside/tools/BurnerPrograms.h>

#include <platform/win32/Text.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// What goes onto a DVD: the folder's other entries (the project, its photos, an earlier image, intermediate
// streams of an output folder reused for the disc) stay off the disc.
bool isDvdFolder(const std::filesystem::path& entry)
{
    const std::string name = entry.filename().string();
    return name == "VIDEO_TS" || name == "AUDIO_TS";
}

} // namespace

std::optional<std::string> XorrisoDeviceName(std::string_view line)
{
    constexpr std::string_view kMark = "-dev '";
    const size_t at = line.find(kMark);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = line.substr(at + kMark.size());
    const size_t close = rest.find('\'');
    if (close == std::string_view::npos || close == 0)
        return std::nullopt;
    return std::string(rest.substr(0, close));
}

std::vector<std::string> ConfiguredDrives(const char* list)
{
    std::vector<std::string> drives;
    if (!list)
        return drives;
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view entry = trimmed(rest.substr(0, end));
        if (!entry.empty())
            drives.emplace_back(entry);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return drives;
}

std::string VolumeLabel(std::string_view label)
{
    return std::string(label.substr(0, CodePointCut(label, kVolumeLabelBytes)));
}

bool IsProblemLine(std::string_view line)
{
    // xorriso and libburn name a line's severity in capitals, cdrdao opens its errors with "ERROR:", genisoimage
    // words its own.
    constexpr std::string_view kMarks[] = {"FAILURE", "SORRY",   "FATAL",  "ERROR",
                                           "Unable",  "No such", "Cannot", "cannot"};
    return std::any_of(std::begin(kMarks), std::end(kMarks),
                       [&](std::string_view mark) { return line.find(mark) != std::string_view::npos; });
}

bool IsPseudoDrive(std::string_view drive)
{
    return drive.substr(0, 6) == "stdio:";
}

std::vector<std::string> IsoImageArguments(const std::string& folder, const std::string& label)
{
    std::vector<std::string> arguments{"genisoimage", "-dvd-video", "-V", VolumeLabel(label)};
    // genisoimage's DVD layout reads VIDEO_TS from the folder's top, so the folder stays the source and every
    // other entry of its top is left out by its path.
    std::error_code error;
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (!isDvdFolder(entry.path()))
            others.push_back(entry.path().string());
    // Listed in a fixed order, so the same folder always gives the same command.
    std::sort(others.begin(), others.end());
    for (const std::string& other : others) {
        arguments.push_back("-x");
        arguments.push_back(FileArgument(other));
    }
    return arguments;
}

ChildCommand ListDrivesCommand()
{
    return {{"xorriso", "-devices"}, {}, {}, {}, {}};
}

ChildCommand DiscInfoCommand(const std::string& drive)
{
    return {{"xorriso", "-outdev", drive, "-toc"}, {}, {}, {}, {}};
}

ChildCommand IsoImageCommand(const std::string& iso, const std::string& folder, const std::string& label)
{
    ChildCommand command{IsoImageArguments(folder, label), {}, {}, {}, {}};
    command.m_Arguments.insert(command.m_Arguments.end(), {"-o", FileArgument(iso), FileArgument(folder)});
    return command;
}

ChildCommand IsoImageSizeCommand(const std::string& folder, const std::string& label)
{
    ChildCommand command{IsoImageArguments(folder, label), {}, {}, {}, {}};
    command.m_Arguments.insert(command.m_Arguments.end(), {"-print-size", "-quiet", FileArgument(folder)});
    return command;
}

std::vector<ChildCommand> BurnDvdCommands(const std::string& drive, const std::string& folder, const std::string& label,
                                          unsigned long long image_bytes)
{
    ChildCommand image{IsoImageArguments(folder, label), {}, {}, {}, {}};
    image.m_Arguments.push_back(FileArgument(folder));
    ChildCommand burn{{"xorriso", "-as", "cdrecord", "-v", "dev=" + drive, "blank=as_needed",
                       "tsize=" + std::to_string(image_bytes), "-"},
                      {},
                      {},
                      {},
                      {}};
    return {image, burn};
}

ChildCommand BurnCueCommand(const std::string& drive, const std::string& cue)
{
    // The cue names its data file without a folder, and cdrdao looks for it from its working folder.
    const std::filesystem::path folder = std::filesystem::path(cue).parent_path();
    return {{"cdrdao", "write", "--device", drive, FileArgument(cue)},
            {},
            {},
            folder.empty() ? std::string() : folder.string(),
            {}};
}
