// kx_burn, kxnero and KX_Burner: the engine's burner tools, one program under the three names the engine starts.
//
//   kx_burn   <window> D                      the drives: xorriso's, then those of TOVARI_BURN_DRIVES
//   kx_burn   <window> C DRIVE                the disc's table of contents, into the engine's log
//   kx_burn   <window> I ISO FOLDER LABEL     the DVD folder's image (genisoimage, with the UDF bridge)
//   kx_burn   <window> B DRIVE FOLDER LABEL   the DVD folder's image burned onto the drive (xorriso)
//   kxnero    <window> V | B DRIVE FOLDER LABEL   no Nero here: V reports no version, B burns as kx_burn does
//   KX_Burner <window> B DRIVE CUE            the VCD image burned onto a real drive (cdrdao)
//
// Each reports to the window: its start, the programs' lines, percents (at least once a second while a program
// works, so a cancel reaches it), erase start and end, success or failure (a failure first says why), then always
// its end. A 0 answer to a percent ends the programs and the tool. Exit 0 when the operation succeeded.
#include <outside/tools/BurnerLink.h>
#include <outside/tools/BurnerPrograms.h>
#include <outside/tools/BurnerProtocol.h>
#include <outside/tools/ToolProgress.h>
#include <outside/tools/ToolRun.h>

#include <platform/win32/WindowMessageClient.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kToolName = TOVARI_BURNER_TOOL;
constexpr int kXorrisoNoDrives = 32;

// How a program run ended, as the tool reports it.
enum class Outcome {
    Invalid,
    Done,
    Failed,
    Cancelled,
};

int exitCodeOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return kToolDone;
    case Outcome::Cancelled:
        return kToolCancelled;
    default:
        return kToolProgramFailed;
    }
}

// Why the operation under way fails, for the user: the first problem a program wrote, or what the tool found
// itself. A tool runs one operation.
std::string s_cause;

void noteCause(std::string cause)
{
    if (s_cause.empty())
        s_cause = std::move(cause);
}

// The work of a run of programs, for its time limit: bytes, and how many of them a second is the least to expect.
struct ProgramWork {
    unsigned long long m_Bytes;
    unsigned long long m_BytesPerSecond;
};
// Listing drives, reading a disc's contents or an image's size.
constexpr ProgramWork kNoWork = {0, 1};
// Making an image reads and writes a disk; burning at a quarter of a CD's 1x leaves room for a slow drive.
constexpr unsigned long long kImageBytesPerSecond = 2'000'000;
constexpr unsigned long long kBurnBytesPerSecond = 40'000;

// The lines of the programs running, on their way to the log within bounds; null between runs.
ToolOutputLog* s_output = nullptr;

// A program's line into the log.
void logLine(const BurnerLink& link, std::string_view line)
{
    if (s_output)
        s_output->add(line);
    else
        link.text(line);
}

// Runs the programs under the time limit of `work` (said in the log), their lines going to the log unless
// `read_line` takes them (returning false to stop). With `percent` the last percent is reported at every tick; a 0
// answer stops the programs.
Outcome runPrograms(const BurnerLink& link, const std::vector<ChildCommand>& commands,
                    const std::function<bool(std::string_view)>& read_line, const int* percent,
                    std::vector<int>* exit_codes = nullptr, ProgramWork work = kNoWork)
{
    const std::chrono::milliseconds limit = ToolTimeLimit(work.m_Bytes, work.m_BytesPerSecond);
    const std::string programs = commands.front().m_Arguments[0] + (commands.size() > 1 ? " and the rest" : "");
    link.text(std::string(kToolName) + ": " + programs + " may run for " + ToolTimeText(limit) + " (" +
              std::to_string(work.m_Bytes) + " bytes of work)");
    ToolOutputLog output([&](std::string_view line) { link.text(line); });
    s_output = &output;
    const ChildEnd end = RunPipeline(
        commands,
        [&](std::string_view line) {
            if (IsProblemLine(line))
                noteCause(std::string(line.substr(0, 512)));
            return read_line(line);
        },
        [&] { return !percent || link.percent(*percent); }, limit);
    output.finish();
    s_output = nullptr;
    if (end.m_TimedOut) {
        const std::string cause = programs + " did not end within its time limit of " + ToolTimeText(limit) +
                                  ": stopped" + (output.summary().empty() ? "" : "; " + output.summary());
        link.text(std::string(kToolName) + ": " + cause);
        // What the programs said before they hung is not why the operation fails.
        s_cause = cause;
        return Outcome::Failed;
    }
    if (!end.m_Started) {
        link.text(std::string(kToolName) + ": cannot start " + end.m_Error);
        noteCause("cannot start " + end.m_Error);
        return Outcome::Failed;
    }
    if (exit_codes)
        *exit_codes = end.m_ExitCodes;
    if (end.m_Stopped) {
        link.text(std::string(kToolName) + ": stopped, the run was cancelled");
        return Outcome::Cancelled;
    }
    Outcome outcome = Outcome::Done;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (end.m_ExitCodes[i] == 0)
            continue;
        const std::string failed =
            commands[i].m_Arguments[0] + " failed with exit code " + std::to_string(end.m_ExitCodes[i]);
        if (!exit_codes)
            link.text(failed);
        noteCause(failed);
        outcome = Outcome::Failed;
    }
    return outcome;
}

// Every line to the log.
std::function<bool(std::string_view)> logLines(const BurnerLink& link)
{
    return [&link](std::string_view line) {
        logLine(link, line);
        return true;
    };
}

Outcome listDrives(const BurnerLink& link)
{
    std::vector<std::string> drives;
    std::vector<int> exitCodes;
    Outcome outcome = runPrograms(
        link, {ListDrivesCommand()},
        [&](std::string_view line) {
            logLine(link, line);
            if (std::optional<std::string> name = XorrisoDeviceName(line))
                drives.push_back(std::move(*name));
            return true;
        },
        nullptr, &exitCodes);
    // xorriso ends with 32 when it finds no drive: an empty list, not a failure.
    if (outcome == Outcome::Failed && exitCodes.size() == 1 && exitCodes[0] == kXorrisoNoDrives && drives.empty())
        outcome = Outcome::Done;
    else if (outcome == Outcome::Failed && !exitCodes.empty())
        link.text("xorriso failed with exit code " + std::to_string(exitCodes[0]));
    for (const std::string& drive : ConfiguredDrives(std::getenv("TOVARI_BURN_DRIVES")))
        drives.push_back(drive);
    // The engine keeps a name of this many UTF-16 units, which an 8-bit name of as many bytes never exceeds.
    constexpr size_t kLongestName = kBurnDriveNameUnits - 1;
    for (const std::string& drive : drives) {
        if (drive.size() > kLongestName)
            link.text(std::string(kToolName) + ": drive name longer than " + std::to_string(kLongestName) +
                      " characters left out: " + drive);
        else
            link.driveName(drive);
    }
    return outcome;
}

// Runs the programs, reporting the percents `read_percent` finds in their lines and 100 at their end; every other
// line goes to `other`, or to the log.
Outcome runWithPercent(const BurnerLink& link, const std::vector<ChildCommand>& commands,
                       std::optional<int> (*read_percent)(std::string_view), ProgramWork work,
                       const std::function<void(std::string_view)>& other = nullptr)
{
    int percent = 0;
    const Outcome outcome = runPrograms(
        link, commands,
        [&](std::string_view line) {
            if (const std::optional<int> done = WellFormedLine(line) ? read_percent(line) : std::nullopt) {
                percent = std::max(percent, *done);
                return link.percent(percent);
            }
            if (other)
                other(line);
            else
                logLine(link, line);
            return true;
        },
        &percent, nullptr, work);
    if (outcome != Outcome::Done)
        return outcome;
    return link.percent(100) ? Outcome::Done : Outcome::Cancelled;
}

// Says when genisoimage gets less of the label than was asked for.
void sayLabelCut(const BurnerLink& link, const std::string& label)
{
    const std::string kept = VolumeLabel(label);
    if (kept != label)
        link.text(std::string(kToolName) + ": the volume label '" + label + "' is longer than " +
                  std::to_string(kVolumeLabelBytes) + " bytes: the disc is labelled '" + kept + "'");
}

// What the disc's folders (VIDEO_TS and AUDIO_TS) of `folder` hold, in bytes.
unsigned long long discBytes(const std::string& folder)
{
    unsigned long long bytes = 0;
    for (const char* name : {"VIDEO_TS", "AUDIO_TS"}) {
        std::error_code failed;
        for (std::filesystem::recursive_directory_iterator entry(std::filesystem::path(folder) / name, failed), end;
             !failed && entry != end; entry.increment(failed)) {
            std::error_code unreadable;
            const uintmax_t size = entry->is_regular_file(unreadable) ? entry->file_size(unreadable) : 0;
            bytes += unreadable ? 0 : size;
        }
    }
    return bytes;
}

// Names tried for the image's working file before giving up when each is already taken.
constexpr int kWorkingNameTries = 64;

// Makes the file the image is written into, beside the image under a name nobody holds yet: O_EXCL refuses a
// name taken by anything, a planted link included, so the image never goes through a link. Empty when none could
// be made, with errno set.
std::string makeWorkingFile(const std::string& iso)
{
    static int s_counter = 0;
    for (int attempt = 0; attempt < kWorkingNameTries; ++attempt) {
        const std::string name = iso + "." + std::to_string(getpid()) + "-" + std::to_string(s_counter++) + ".part";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

// The image is written beside its name and takes the name only once it is whole, so an image made before stays
// as it was while this one fails, is stopped or comes out empty, and nothing cut is ever left under the image's
// name. Into a folder that is not there genisoimage is asked all the same: it says why in its own words.
Outcome makeImage(const BurnerLink& link, const std::string& iso, const std::string& folder, const std::string& label)
{
    sayLabelCut(link, label);
    std::string working = makeWorkingFile(iso);
    if (working.empty() && errno != ENOENT && errno != ENOTDIR) {
        const std::string cause = "cannot make the image's working file beside " + iso + ": " + std::strerror(errno);
        link.text(std::string(kToolName) + ": " + cause);
        noteCause(cause);
        return Outcome::Failed;
    }
    const std::string& written = working.empty() ? iso : working;
    Outcome outcome = runWithPercent(link, {IsoImageCommand(written, folder, label)}, GenisoimagePercent,
                                     {discBytes(folder), kImageBytesPerSecond});
    std::error_code ignored;
    // An empty file is no image: the name keeps what it held, and the caller's check finds no new image there.
    if (outcome == Outcome::Done && !working.empty() && std::filesystem::file_size(working, ignored) > 0 &&
        std::rename(working.c_str(), iso.c_str()) != 0) {
        const std::string cause = "cannot name the image " + iso + ": " + std::strerror(errno);
        link.text(std::string(kToolName) + ": " + cause);
        noteCause(cause);
        outcome = Outcome::Failed;
    }
    if (!working.empty())
        std::filesystem::remove(working, ignored);
    else if (outcome != Outcome::Done)
        std::filesystem::remove(iso, ignored);
    return outcome;
}

// The image's size in bytes, 0 when genisoimage cannot tell (its lines logged).
unsigned long long imageBytes(const BurnerLink& link, const std::string& folder, const std::string& label,
                              Outcome& outcome)
{
    constexpr unsigned long long kSectorBytes = 2048;
    unsigned long long sectors = 0;
    const int percent = 0;
    outcome = runPrograms(
        link, {IsoImageSizeCommand(folder, label)},
        [&](std::string_view line) {
            const std::string text(line);
            if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
                sectors = std::strtoull(text.c_str(), nullptr, 10);
            else
                logLine(link, line);
            return true;
        },
        &percent);
    return sectors * kSectorBytes;
}

Outcome burnDvd(const BurnerLink& link, const std::string& drive, const std::string& folder, const std::string& label)
{
    sayLabelCut(link, label);
    Outcome outcome = Outcome::Invalid;
    const unsigned long long bytes = imageBytes(link, folder, label, outcome);
    if (outcome != Outcome::Done)
        return outcome;
    if (bytes == 0) {
        link.text(std::string(kToolName) + ": genisoimage gave no image size for " + folder);
        noteCause("genisoimage gave no image size for " + folder);
        return Outcome::Failed;
    }
    return runWithPercent(link, BurnDvdCommands(drive, folder, label, bytes), XorrisoWrittenPercent,
                          {bytes, kBurnBytesPerSecond}, [&](std::string_view line) {
                              // genisoimage's own progress runs ahead of the burn; the burn's is the one reported.
                              if (GenisoimagePercent(line))
                                  return;
                              logLine(link, line);
                              if (line.find("Beginning to blank") != std::string_view::npos)
                                  link.eraseStart();
                              else if (line.find("Blanking done") != std::string_view::npos)
                                  link.eraseEnd();
                          });
}

Outcome burnCue(const BurnerLink& link, const std::string& drive, const std::string& cue)
{
    if (IsPseudoDrive(drive)) {
        const std::string cause = "a VCD is burned onto a real drive only; " + drive + " is a pseudo-drive";
        link.text(std::string(kToolName) + ": " + cause);
        // What the programs said before they hung is not why the operation fails.
        s_cause = cause;
        return Outcome::Failed;
    }
    std::error_code failed;
    const uintmax_t binBytes = std::filesystem::file_size(std::filesystem::path(cue).replace_extension(".bin"), failed);
    return runWithPercent(link, {BurnCueCommand(drive, cue)}, CdrdaoPercent,
                          {failed ? 0 : binBytes, kBurnBytesPerSecond});
}

// One operation between its start and end reports; a failure says why, `what` failing ("Cannot make the image
// '/x.iso'") and the cause.
int operation(const BurnerLink& link, int32_t code, const std::string& what, const std::function<Outcome()>& work)
{
    link.start(code);
    const Outcome outcome = work();
    if (outcome == Outcome::Done) {
        link.success(code);
    } else {
        if (outcome != Outcome::Cancelled)
            link.reason(what + ": " + (s_cause.empty() ? std::string(kToolName) + " gave no reason" : s_cause));
        link.failure(code);
    }
    link.end(code);
    return exitCodeOf(outcome);
}

int usage(const char* message)
{
    std::fprintf(stderr, "%s: %s\n", kToolName, message);
    return kToolBadCommandLine;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage("usage: <window> <command> [arguments]");
    const HWND window = WindowFromNumber(argv[1]);
    if (!window)
        return usage("the window is not a number");
    const BurnerLink link(window);
    const std::string command = argv[2];
    const std::vector<std::string> arguments(argv + 3, argv + argc);
    const std::string tool = kToolName;
    const bool starBurn = tool == "kx_burn";
    const bool nero = tool == "kxnero";

    if (nero && command == "V" && arguments.empty()) {
        // There is no Nero here: the version operation ends without a version, so the engine never takes it.
        link.end(kBurnOperationVersion);
        return kToolDone;
    }
    if (starBurn && command == "D" && arguments.empty())
        return operation(link, kBurnOperationDriveList, "Cannot list the drives", [&] { return listDrives(link); });
    if (starBurn && command == "C" && arguments.size() == 1)
        return operation(link, kBurnOperationDiscInfo, "Cannot read the disc in '" + arguments[0] + "'",
                         [&] { return runPrograms(link, {DiscInfoCommand(arguments[0])}, logLines(link), nullptr); });
    if (starBurn && command == "I" && arguments.size() == 3)
        return operation(link, kBurnOperationIsoImage, "Cannot make the image '" + arguments[0] + "'",
                         [&] { return makeImage(link, arguments[0], arguments[1], arguments[2]); });
    if ((starBurn || nero) && command == "B" && arguments.size() == 3)
        return operation(link, kBurnOperationBurn, "Cannot burn the DVD onto '" + arguments[0] + "'",
                         [&] { return burnDvd(link, arguments[0], arguments[1], arguments[2]); });
    if (!starBurn && !nero && command == "B" && arguments.size() == 2)
        return operation(link, kBurnOperationBurn,
                         "Cannot burn the disc image '" + arguments[1] + "' onto '" + arguments[0] + "'",
                         [&] { return burnCue(link, arguments[0], arguments[1]); });
    return usage(("unknown command or wrong arguments: " + command).c_str());
}
