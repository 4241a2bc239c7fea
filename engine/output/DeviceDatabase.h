// The player's music database: adding one movie to an image of its file.
//
// The database is a tree of little-endian records, each tagged with four letters ("mhbd", "mhsd", ...) and
// carrying its header length and its total length. Adding a track appends one track record to the track list
// and one item to the master playlist of every playlist set; everything else is kept byte for byte, so records
// this code does not know survive. Pure functions over bytes; any thread.
#pragma once

#include <platform/base/Result.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What the database records of one copied movie.
struct DeviceTrack {
    std::u16string title;
    std::u16string location;  // the file's place on the device, ":iPod_Control:Music:F23:AAAA.MP4"
    std::u16string extension; // the file's extension without the dot, any case
    uint64_t sizeBytes = 0;
    uint32_t lengthMs = 0;
    uint64_t databaseId = 0; // the device's own 64-bit identifier of the track
};

// The database with `track` added: the new track's identifier is the largest present plus 1 (1 in an empty
// list). Fails, naming the record and its offset, when a tag, a header length, a total length or a count does
// not fit the records around it; the image is then unusable and must be left as it is.
Result<std::vector<uint8_t>> AddTrackToDatabase(std::span<const uint8_t> image, const DeviceTrack& track);

// The track record alone (header and its three text records), as it goes into the database.
std::vector<uint8_t> MakeTrackRecord(const DeviceTrack& track, uint32_t trackId);
