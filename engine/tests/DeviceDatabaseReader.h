// The device database as an independent reader and writer sees it: fixture databases written, and databases
// read back, by the device library the tests check against (never by the engine's own code).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReadTrack {
    uint32_t id = 0;
    uint64_t databaseId = 0;
    std::string title;
    std::string location;
    std::string fileType;
    uint32_t sizeBytes = 0;
    int32_t lengthMs = 0;
    int32_t bitRate = 0;
    uint32_t sampleRate = 0;
    uint32_t mediaKind = 0;
    bool inMasterPlaylist = false;
};

struct ReadPlaylist {
    std::string name;
    size_t tracks = 0;
};

struct ReadDatabase {
    std::string error; // empty when the file was read
    std::vector<ReadTrack> tracks;
    std::vector<ReadPlaylist> playlists;
};

// Writes a database with the master playlist, a playlist "Holiday" and `tracks` songs, each a member of both.
// Empty, or the library's error.
std::string WriteFixtureDatabase(const std::string& file, int tracks);
ReadDatabase ReadDeviceDatabase(const std::string& file);
