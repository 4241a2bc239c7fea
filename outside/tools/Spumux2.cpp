// spumux2: muxes a DVD menu's buttons into its stream as a subpicture, with spumux.
//
//   spumux2 -v N -W window -P progress -u log -t ms -w width -h height -i input -o output -x block
//           -1 palette -2 plane -3 log-area [-b x0*y0-x1*y1 ...]
//
// The block holds the twelve palette colours at -1 and the width x height button plane at -2; the three
// pictures come from them. Exit 0 when the output stream was made.
#include <outside/tools/SpuPictures.h>
#include <outside/tools/ToolProgress.h>
#include <outside/tools/ToolRun.h>

#include <filesystem>

namespace {

constexpr int kPalLines = 576;
constexpr long long kLargestSide = 4096;

int run(const ToolOptions& options)
{
    std::unique_ptr<ToolLink> link = OpenToolLink(options, '3');
    if (!link)
        return kToolBadInput;
    const std::optional<long long> width = options.number('w', 1, kLargestSide);
    const std::optional<long long> height = options.number('h', 1, kLargestSide);
    const std::optional<long long> paletteOffset = options.number('1', 0, 1LL << 31);
    const std::optional<long long> planeOffset = options.number('2', 0, 1LL << 31);
    if (!width || !height || !paletteOffset || !planeOffset) {
        link->log("spumux2: the size (-w, -h) or the offsets (-1, -2) are not numbers in range");
        return kToolBadCommandLine;
    }
    const BYTE* paletteBytes = link->area(static_cast<size_t>(*paletteOffset), 48);
    const BYTE* plane = link->area(static_cast<size_t>(*planeOffset), static_cast<size_t>(*width * *height));
    if (!paletteBytes || !plane) {
        link->log("spumux2: the palette or the button plane does not lie before the log area");
        return kToolBadInput;
    }
    std::array<uint32_t, 12> palette{};
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = paletteBytes[4 * i] | (paletteBytes[4 * i + 1] << 8) | (paletteBytes[4 * i + 2] << 16) |
                     (static_cast<uint32_t>(paletteBytes[4 * i + 3]) << 24);
    std::vector<SpuButton> buttons;
    for (const std::string& text : options.all('b')) {
        const std::optional<SpuButton> button = ParseSpuButton(text);
        if (!button || button->m_X1 >= *width || button->m_Y1 >= *height) {
            link->log("spumux2: button \"" + text + "\" is not a rectangle inside the menu");
            return kToolBadCommandLine;
        }
        buttons.push_back(*button);
    }

    ScratchFolder scratch;
    std::string error;
    if (scratch.path().empty() ||
        !WriteSpuPictures(plane, static_cast<int>(*width), static_cast<int>(*height), palette, scratch.path(), error)) {
        link->log("spumux2: " + (error.empty() ? "no scratch folder" : error));
        return kToolBadInput;
    }
    const std::string document = scratch.write("spu.xml", SpumuxDocument(scratch.path(), buttons));
    std::error_code sizeError;
    const uint64_t inputBytes = std::filesystem::file_size(options.text('i'), sizeError);
    if (document.empty() || sizeError) {
        link->log("spumux2: cannot read " + options.text('i') + " or write the subpicture document");
        return kToolBadInput;
    }
    ChildCommand command;
    command.m_Arguments = {"spumux", "-P", document};
    command.m_Input = options.text('i');
    command.m_Output = options.text('o');
    command.m_Environment = {*height == kPalLines ? "VIDEO_FORMAT=PAL" : "VIDEO_FORMAT=NTSC"};
    return RunToolProgram(
        *link, command, [&](std::string_view line) { return SpumuxPercent(line, inputBytes); }, inputBytes);
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, "spumux2", "vWPutwhixo123", "b", run);
}
