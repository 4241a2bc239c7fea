// The engine's dvdauthor document as dvdauthor 0.7.2 takes it, and the folder it authors into.
#pragma once

#include <optional>
#include <string>

struct DvdauthorJob {
    std::string m_Document; // UTF-8 with a declaration
    std::string m_Dest;     // the output folder named by the root's dest
};

// Parses the UTF-16 document. dvdauthor refuses aspect="1:1" and samplerate="44.1khz": the first is dropped (the
// program then takes the aspect from the stream), the second becomes "48khz", the rate of every DVD stream
// the engine makes. Null with the reason in `error` when it is not a dvdauthor document.
std::optional<DvdauthorJob> ReadDvdauthorDocument(const std::u16string& document, std::string& error);

namespace pugi {
class xml_document;
}
// Parses the engine's UTF-16 document into `xml`; false with the reason in `error` when it is not XML.
bool ParseEngineDocument(const std::u16string& document, pugi::xml_document& xml, std::string& error);

// Removes what an earlier authoring left in dest/VIDEO_TS (VIDEO_TS.IFO/.BUP/.VOB, VTS_nn_n.IFO/.BUP/.VOB):
// dvdauthor adds to what it finds there. Other files stay.
void RemoveEarlierAuthoring(const std::string& dest);
