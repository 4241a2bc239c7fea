// Normalising the videocd document of the engine.
#include <outside/tools/VideoCdDocument.h>

#include <outside/tools/DvdauthorDocument.h>
#include <platform/win32/Text.h>

#include <pugixml.hpp>

#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// Rewrites the engine's videocd document into the text handed to vcdxbuild, changing one pugixml
// tree in place. NormaliseVideoCdDocument takes out the cue output, merges the item lists, makes
// stream paths absolute, reorders each selection through reorderSelection and applies the volume
// label. The job's fields are filled along the way, each after the step that settles its value,
// and the tree is turned into text last.
constexpr const char* kNamespace = "http://www.gnu.org/software/vcdimager/1.0/";
constexpr const char* kDoctype =
    R"(videocd PUBLIC "-//GNU//DTD VideoCD//EN" "http://www.gnu.org/software/vcdimager/videocd.dtd")";
// The order of a rebuilt selection's children. A child whose name is not listed here is dropped.
constexpr const char* kSelectionOrder[] = {"bsn",  "prev", "next",      "return", "default",
                                           "wait", "loop", "play-item", "select"};

void reorderSelection(pugi::xml_node selection)
{
    std::vector<pugi::xml_node> ordered;
    for (const char* name : kSelectionOrder) {
        // Only the first prev and the first next are kept; other names keep all their children in
        // document order. So select, prev, bsn, prev becomes bsn, prev, select.
        const bool single = std::string(name) == "prev" || std::string(name) == "next";
        for (pugi::xml_node child : selection.children(name)) {
            ordered.push_back(child);
            if (single)
                break;
        }
    }
    // The handles in ordered point into selection, and removing a node destroys it, so the
    // children are copied elsewhere before the selection is emptied.
    pugi::xml_document holder;
    for (pugi::xml_node child : ordered)
        holder.append_copy(child);
    while (selection.first_child())
        selection.remove_child(selection.first_child());
    for (pugi::xml_node child : holder.children())
        selection.append_copy(child);
}

} // namespace

std::optional<VideoCdJob> NormaliseVideoCdDocument(const std::u16string& document, std::string& error,
                                                   const std::string& volume_label)
{
    pugi::xml_document xml;
    if (!ParseEngineDocument(document, xml, error))
        return std::nullopt;
    pugi::xml_node root = xml.child("videocd");
    pugi::xml_node output = root.find_child_by_attribute("output", "format", "cue");
    // pugixml's null nodes accept these calls, so a missing root, a missing output and an empty
    // image name all end here.
    if (!root || !output || !*output.text().get()) {
        error = "the document has no videocd element with a cue output";
        return std::nullopt;
    }
    // The image name is read before the next line removes the node holding it.
    VideoCdJob job{{}, output.text().get(), {}};
    root.remove_child(output);
    root.prepend_attribute("xmlns").set_value(kNamespace);

    pugi::xml_node items = root.child("sequence-items");
    // Each turn searches again from items, because the list just merged has been removed.
    for (pugi::xml_node more = items.next_sibling("sequence-items"); more;
         more = items.next_sibling("sequence-items")) {
        for (pugi::xml_node item : more.children("sequence-item"))
            items.append_copy(item);
        root.remove_child(more);
    }
    // The text the engine leaves between the items (">") is not part of any item.
    for (pugi::xml_node child = items.first_child(); child;) {
        // Taken before the removal, which would leave child unusable for finding its neighbour.
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata)
            items.remove_child(child);
        child = next;
    }
    // vcdxbuild runs in the image's folder: a stream named relative to the engine's folder (which is this
    // tool's) would be looked for there.
    for (pugi::xml_node item : items.children("sequence-item")) {
        const std::filesystem::path source = item.attribute("src").value();
        if (source.is_relative())
            item.attribute("src").set_value(std::filesystem::absolute(source).string().c_str());
        // Read back after the rewrite, so the caller gets the same absolute path that the document
        // names.
        job.m_Streams.emplace_back(item.attribute("src").value());
    }
    for (pugi::xml_node selection : root.child("pbc").children("selection"))
        reorderSelection(selection);
    pugi::xml_node volume = root.child("pvd").child("volume-id");
    if (!volume_label.empty()) {
        if (!volume)
            volume = root.child("pvd").append_child("volume-id");
        volume.text().set(volume_label.substr(0, CodePointCut(volume_label, kVideoCdVolumeLabelBytes)).c_str());
    }
    // Read from the tree after any cut, so the caller can compare it with the label it asked for
    // and log the difference.
    job.m_VolumeLabel = volume.text().get();

    xml.prepend_child(pugi::node_doctype).set_value(kDoctype);
    std::ostringstream out;
    xml.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    job.m_Document = out.str();
    return job;
}
