// Reading the progress lines of the authoring and burning programs. Every other line of a program goes to the
// engine's log.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// spumux: "INFO: N bytes of data written" as a percent of the input's size; null for any other line.
std::optional<int> SpumuxPercent(std::string_view line, uint64_t input_bytes);

// dvdauthor: "STAT: Processing FILE..." starts the next stream of the document and "STAT: VOBU n at xMB" tells
// how far into it the program is; both count against the sum of the document's streams.
class DvdauthorProgress {
public:
    // `size_of` gives a stream's size in bytes (0 when unknown).
    DvdauthorProgress(uint64_t total_bytes, std::function<uint64_t(const std::string&)> size_of);
    // True when the line was a progress line.
    bool read(std::string_view line);
    int percent() const;

private:
    uint64_t m_totalBytes;
    std::function<uint64_t(const std::string&)> m_sizeOf;
    uint64_t m_doneBytes = 0;    // streams finished before the current one
    uint64_t m_currentBytes = 0; // size of the current one
    uint64_t m_intoCurrent = 0;
};

// vcdxbuild: "#scan[ITEM]: a/b (p%)" (the first fifth) and "#write[i/n]: a/b (p%)" (the rest; p passes 100
// near the end and is clamped). Null for any other line.
std::optional<int> VcdxbuildPercent(std::string_view line);

// genisoimage: " 33.73% done, estimate finish ...", the whole percent. Null for any other line.
std::optional<int> GenisoimagePercent(std::string_view line);
// xorriso: "xorriso : UPDATE :   12 of   34 MB written ..." as n of m. Null for any other line.
std::optional<int> XorrisoWrittenPercent(std::string_view line);
// cdrdao: "Wrote 12 of 345 MB (Buffers 100%  98%)." as n of m. Null for any other line.
std::optional<int> CdrdaoPercent(std::string_view line);
