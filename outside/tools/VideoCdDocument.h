// The engine's videocd document as vcdxbuild validates it, and the image it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct VideoCdJob {
    std::string m_Document;    // UTF-8, tab-indented, with the declaration, DOCTYPE and namespace
    std::string m_ImageBase;   // the text of <output format="cue">: the image's path without ".cue"/".bin"
    std::string m_VolumeLabel; // the label the disc gets: the one asked for, within the limit, or the document's
    std::vector<std::string> m_Streams = {}; // the sequence items' streams, by absolute path
};

// The longest volume label of a video CD, in bytes: what vcdxbuild keeps of a longer one.
constexpr size_t kVideoCdVolumeLabelBytes = 32;

// Normalises the UTF-16 document: DOCTYPE and namespace added, <output> taken out, the two <sequence-items>
// merged with the stray text between them dropped, and each selection's children put in the order the DTD
// asks (bsn, prev, next, return, default, wait, loop, play-item, select), keeping the first prev and the
// first next; a stream named by a relative path is named by its absolute path, as the image is made in
// another folder. A `volume_label` that is not empty replaces the document's volume id, cut to the limit at a
// character's start. Null with the reason in `error` when it is not a videocd document with a cue output.
std::optional<VideoCdJob> NormaliseVideoCdDocument(const std::u16string& document, std::string& error,
                                                   const std::string& volume_label = {});
