// DvdAuthor2: authors a DVD folder with dvdauthor from the engine's document.
//
//   DvdAuthor2 -v N -W window -P progress -u log -x block -1 document -2 log-area -l total-bytes
//
// The UTF-16 document lies in the block at -1; -l is the size of every stream it names, for the progress.
// Exit 0 when dvdauthor made the folder.
#include <outside/tools/DvdauthorDocument.h>
#include <outside/tools/ToolProgress.h>
#include <outside/tools/ToolRun.h>

#include <filesystem>

namespace {

int run(const ToolOptions& options)
{
    std::unique_ptr<ToolLink> link = OpenToolLink(options, '2');
    if (!link)
        return kToolBadInput;
    const std::optional<long long> documentOffset = options.number('1', 0, 1LL << 31);
    const std::optional<long long> total = options.number('l', 0, INT64_MAX);
    if (!documentOffset || !total) {
        link->log("DvdAuthor2: the document offset (-1) or the total size (-l) is not a number in range");
        return kToolBadCommandLine;
    }
    std::string error;
    const std::optional<DvdauthorJob> job =
        ReadDvdauthorDocument(link->text(static_cast<size_t>(*documentOffset)), error);
    if (!job) {
        link->log("DvdAuthor2: " + error);
        return kToolBadInput;
    }
    RemoveEarlierAuthoring(job->m_Dest);
    ScratchFolder scratch;
    const std::string document = scratch.write("dvdauthor.xml", job->m_Document);
    if (document.empty()) {
        link->log("DvdAuthor2: cannot write the document to a scratch folder");
        return kToolBadInput;
    }
    ChildCommand command;
    command.m_Arguments = {"dvdauthor", "-x", document};
    DvdauthorProgress progress(static_cast<uint64_t>(*total), [](const std::string& file) -> uint64_t {
        std::error_code failed;
        const uint64_t size = std::filesystem::file_size(file, failed);
        return failed ? 0 : size;
    });
    return RunToolProgram(
        *link, command,
        [&](std::string_view line) -> std::optional<int> {
            if (!progress.read(line))
                return std::nullopt;
            return progress.percent();
        },
        static_cast<unsigned long long>(*total));
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, "DvdAuthor2", "vWPux12l", "", run);
}
