// Reading the dvdauthor document of the engine.
#include <outside/tools/DvdauthorDocument.h>

#include <platform/win32/Text.h>

#include <pugixml.hpp>

#include <filesystem>
#include <regex>
#include <sstream>

// Prepares dvdauthor's input and its output folder. ReadDvdauthorDocument parses through
// ParseEngineDocument, edits the tree and serialises it as UTF-8 beside the root's dest.
// RemoveEarlierAuthoring takes that dest and works on the disk alone, so it has to run before
// dvdauthor does.
bool ParseEngineDocument(const std::u16string& document, pugi::xml_document& xml, std::string& error)
{
    const std::string text = ToUtf8(document);
    // The encoding is passed explicitly, so one named in the document's own declaration is not
    // consulted. A failure offset therefore counts UTF-8 bytes, not UTF-16 units.
    const pugi::xml_parse_result parsed =
        xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        error = std::string("the document is not XML: ") + parsed.description() + " at offset " +
                std::to_string(parsed.offset);
    return static_cast<bool>(parsed);
}

std::optional<DvdauthorJob> ReadDvdauthorDocument(const std::u16string& document, std::string& error)
{
    pugi::xml_document xml;
    if (!ParseEngineDocument(document, xml, error))
        return std::nullopt;
    pugi::xml_node root = xml.child("dvdauthor");
    if (!root || !root.attribute("dest")) {
        error = "the document has no dvdauthor element with a dest";
        return std::nullopt;
    }
    // The node set is complete before the loop starts, so removing the attribute it matched on
    // cannot disturb the walk.
    for (pugi::xpath_node found : xml.select_nodes("//video[@aspect='1:1']"))
        found.node().remove_attribute("aspect");
    for (pugi::xpath_node found : xml.select_nodes("//audio[@samplerate='44.1khz']"))
        found.node().attribute("samplerate").set_value("48khz");
    std::ostringstream out;
    // parse_default drops the source's declaration; save writes a new one.
    xml.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return DvdauthorJob{out.str(), root.attribute("dest").value()};
}

void RemoveEarlierAuthoring(const std::string& dest)
{
    // Matched against the whole name: VTS_01_1.VOB goes, VTS_01_1.VOB.bak stays.
    static const std::regex kAuthored(R"((VIDEO_TS|VTS_\d\d_\d)\.(IFO|BUP|VOB))");
    const std::filesystem::path folder = std::filesystem::path(dest) / "VIDEO_TS";
    std::error_code failed;
    // A missing folder yields an end iterator, so nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (entry.is_regular_file(failed) && std::regex_match(entry.path().filename().string(), kAuthored))
            std::filesystem::remove(entry.path(), failed);
    }
}
