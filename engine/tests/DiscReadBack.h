// A disc read back by the programs a user or a player would read it with: xorriso for the files of an image or a
// burned disc, dvdunauthor (libdvdread, as DVD players read a disc) for the titles and menus of a DVD.
#pragma once

#include <platform/testing/CommandOutput.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// What xorriso reads from an image, a `stdio:` drive or a drive: the paths of its files and folders below the
// root ("/VIDEO_TS", "/VIDEO_TS/VIDEO_TS.IFO"), sorted, and its volume id. A medium xorriso cannot read has no
// paths, and `report` holds xorriso's own lines to show why.
struct DiscListing {
    std::vector<std::string> paths;
    std::string volume;
    std::string report;
};

inline DiscListing ReadDiscListing(const std::string& medium)
{
    DiscListing listing;
    listing.report = CommandOutput("xorriso -indev '" + medium + "' -find / 2>&1");
    std::istringstream lines(listing.report);
    const std::string volumeTag = "Volume id    : '";
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 3 && line.front() == '\'' && line.back() == '\'' && line != "'/'")
            listing.paths.push_back(line.substr(1, line.size() - 2));
        else if (line.rfind(volumeTag, 0) == 0 && line.back() == '\'')
            listing.volume = line.substr(volumeTag.size(), line.size() - volumeTag.size() - 1);
    }
    std::sort(listing.paths.begin(), listing.paths.end());
    return listing;
}

// The paths a disc made of the given folders of `root` holds, as ReadDiscListing gives them: each folder and
// everything below it, sorted.
inline std::vector<std::string> FolderListing(const std::filesystem::path& root,
                                              const std::vector<std::string>& folders)
{
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        paths.push_back("/" + folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
            paths.push_back("/" + std::filesystem::relative(entry.path(), root).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The dvdauthor document dvdunauthor reads back from a DVD: a VIDEO_TS folder, an image or a burned disc's file.
// `scratch` is a folder of the caller's that dvdunauthor writes into (emptied first); empty when the DVD cannot
// be read.
inline std::string ReadDvdDocument(const std::string& dvd, const std::filesystem::path& scratch)
{
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    CommandOutput("cd '" + scratch.string() + "' && dvdunauthor '" + dvd + "' > /dev/null 2>&1");
    std::ifstream document(scratch / "dvdauthor.xml");
    std::ostringstream text;
    text << document.rdbuf();
    return text.str();
}
