// vcdximager: makes the cue/bin image of a VCD or SVCD with vcdxbuild from the engine's document.
//
//   vcdximager -v N -W window -P progress -u log -x block -1 document -2 log-area [-l volume-label]
//
// The UTF-16 document lies in the block at -1 and names the image in <output format="cue">. A volume label (the
// last -l) replaces the document's, up to a video CD's 32 bytes; a longer one is cut, and the log says so. vcdxbuild
// runs in the image's folder, so the cue names its bin without a folder. Exit 0 when the image was made.
#include <outside/tools/ToolProgress.h>
#include <outside/tools/ToolRun.h>
#include <outside/tools/VideoCdDocument.h>

#include <filesystem>

namespace {

int run(const ToolOptions& options)
{
    std::unique_ptr<ToolLink> link = OpenToolLink(options, '2');
    if (!link)
        return kToolBadInput;
    const std::optional<long long> documentOffset = options.number('1', 0, 1LL << 31);
    if (!documentOffset) {
        link->log("vcdximager: the document offset (-1) is not a number in range");
        return kToolBadCommandLine;
    }
    std::string error;
    const std::vector<std::string>& labels = options.all('l');
    const std::string label = labels.empty() ? std::string() : labels.back();
    const std::optional<VideoCdJob> job =
        NormaliseVideoCdDocument(link->text(static_cast<size_t>(*documentOffset)), error, label);
    if (!job) {
        link->log("vcdximager: " + error);
        return kToolBadInput;
    }
    if (!label.empty() && job->m_VolumeLabel != label)
        link->log("vcdximager: the volume label '" + label + "' is longer than " +
                  std::to_string(kVideoCdVolumeLabelBytes) + " bytes: the disc is labelled '" + job->m_VolumeLabel +
                  "'");
    ScratchFolder scratch;
    const std::string document = scratch.write("videocd.xml", job->m_Document);
    if (document.empty()) {
        link->log("vcdximager: cannot write the document to a scratch folder");
        return kToolBadInput;
    }
    const std::filesystem::path base(job->m_ImageBase);
    const std::string name = base.filename().string();
    ChildCommand command;
    command.m_Arguments = {"vcdxbuild", "-p", "--cue-file=" + name + ".cue", "--bin-file=" + name + ".bin", document};
    command.m_Folder = base.has_parent_path() ? base.parent_path().string() : std::string(".");
    // The image holds each stream once more: the work is what the streams hold.
    unsigned long long streamBytes = 0;
    for (const std::string& stream : job->m_Streams) {
        std::error_code failed;
        const uintmax_t size = std::filesystem::file_size(stream, failed);
        streamBytes += failed ? 0 : size;
    }
    return RunToolProgram(*link, command, VcdxbuildPercent, streamBytes);
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, "vcdximager", "vWPux12", "l", run);
}
