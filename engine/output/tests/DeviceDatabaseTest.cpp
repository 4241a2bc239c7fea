// Growing a database image by one track: the exact bytes of a small hand-made database before and after, the
// track record's fields by extension and size, and images that do not hold together.
#include <engine/output/DeviceDatabase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t u32(const Bytes& bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

void put(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

// A record: the tag, the header length, the total length (header plus `body`), more header fields, the body.
Bytes record(const char* tag, uint32_t headerBytes, std::vector<std::pair<size_t, uint32_t>> fields,
             const Bytes& body = {}, bool hasTotal = true)
{
    Bytes bytes(headerBytes, 0);
    std::memcpy(bytes.data(), tag, 4);
    put(bytes, 4, headerBytes);
    if (hasTotal)
        put(bytes, 8, uint32_t(headerBytes + body.size()));
    for (const auto& [offset, value] : fields)
        put(bytes, offset, value);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes join(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes item(uint32_t trackId)
{
    Bytes position(20, 0);
    put(position, 0, 1);
    return record("mhip", 76, {{12, 1}, {24, trackId}, {28, 0xC0385B56}}, record("mhod", 24, {{12, 100}}, position));
}

// A database of a track set and a playlist set whose master playlist has seven data objects: a title, a
// preference block and five index lists of `entries` positions each.
Bytes handMade(const std::vector<Bytes>& tracks, uint32_t entries, const std::vector<uint32_t>& items)
{
    std::vector<Bytes> objects{record("mhod", 24, {{12, 1}}, Bytes(24, 0)), record("mhod", 24, {{12, 100}}, Bytes(8))};
    for (int list = 0; list < 5; ++list) {
        Bytes body(48, 0);
        put(body, 4, entries);
        for (uint32_t i = 0; i < entries; ++i) {
            body.resize(body.size() + 4);
            put(body, body.size() - 4, i);
        }
        objects.push_back(record("mhod", 24, {{12, 52}}, body));
    }
    for (uint32_t id : items)
        objects.push_back(item(id));
    const Bytes master = record("mhyp", 108, {{12, 7}, {16, uint32_t(items.size())}}, join(objects));
    const Bytes trackSet = record("mhsd", 96, {{12, 1}},
                                  join({record("mhlt", 92, {{8, uint32_t(tracks.size())}}, {}, false), join(tracks)}));
    const Bytes playlistSet = record("mhsd", 96, {{12, 2}}, join({record("mhlp", 92, {{8, 1}}, {}, false), master}));
    return record("mhbd", 104, {{20, 2}}, join({trackSet, playlistSet}));
}

DeviceTrack movie()
{
    return {u"Pod", u":iPod_Control:Music:F23:AAAA.MP4", u"mp4", 1234567, 60000, 0x0123456789ABCDEFull};
}

} // namespace

// The track record goes after the last track, the item after the last item, and each index list gets the new
// track's position: the file grows by the record, 120 and 5 x 4 bytes, and every length and count follows.
TEST(DeviceDatabase, AHandMadeDatabaseGrowsByTheTrackTheItemAndTheIndexEntries)
{
    const Bytes oldTrack = record("mhit", 244, {{16, 7}});
    const Bytes before = handMade({oldTrack}, 1, {7});
    Result<Bytes> after = AddTrackToDatabase(before, movie());
    ASSERT_TRUE(after) << after.error().message();
    const Bytes newTrack = MakeTrackRecord(movie(), 8);
    ASSERT_EQ(after->size(), before.size() + newTrack.size() + 120 + 20);
    EXPECT_EQ(*after, handMade({oldTrack, newTrack}, 2, {7, 8}));
}

TEST(DeviceDatabase, AnEmptyTrackListStartsTheIdentifiersAt1)
{
    Result<Bytes> after = AddTrackToDatabase(handMade({}, 0, {}), movie());
    ASSERT_TRUE(after) << after.error().message();
    EXPECT_EQ(*after, handMade({MakeTrackRecord(movie(), 1)}, 1, {1}));
}

TEST(DeviceDatabase, TheNewIdentifierFollowsTheLargestNotTheLast)
{
    const Bytes before = handMade({record("mhit", 244, {{16, 40}}), record("mhit", 244, {{16, 9}})}, 2, {40, 9});
    Result<Bytes> after = AddTrackToDatabase(before, movie());
    ASSERT_TRUE(after) << after.error().message();
    EXPECT_EQ(u32(*after, 104 + 96 + 92 + 2 * 244 + 16), 41u);
}

// The file type is the extension's letters read as a big-endian number, blank-padded; audio extensions make an
// audio track; the bit rate is in kbit/s from 64-bit arithmetic, and 0 without a length.
TEST(DeviceDatabase, TheTrackRecordFollowsTheExtensionAndTheSize)
{
    const struct {
        std::u16string extension;
        uint64_t sizeBytes;
        uint32_t lengthMs;
        const char* fileTypeBytes; // in file order
        uint32_t mediaKind;
        uint32_t bitRate;
    } cases[] = {
        {u"mp4", 1200000, 60000, " 4PM", 2, 160},          {u"mp3", 1200000, 60000, " 3PM", 1, 160},
        {u"M4A", 1200000, 60000, " A4M", 1, 160},          {u"m4v", 1200000, 0, " V4M", 2, 0},
        {u"mpeg", 600ull << 20, 1000, "GEPM", 2, 5033164},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension.begin(), c.extension.end()));
        DeviceTrack track = movie();
        track.extension = c.extension;
        track.sizeBytes = c.sizeBytes;
        track.lengthMs = c.lengthMs;
        const Bytes record = MakeTrackRecord(track, 3);
        const std::string fileType(record.begin() + 24, record.begin() + 28);
        EXPECT_EQ(fileType, c.fileTypeBytes);
        EXPECT_EQ(u32(record, 208), c.mediaKind);
        EXPECT_EQ(u32(record, 56), c.bitRate);
        EXPECT_EQ(u32(record, 40), c.lengthMs);
        EXPECT_EQ(u32(record, 112) | uint64_t(u32(record, 116)) << 32, track.databaseId);
        EXPECT_EQ(u32(record, 168) | uint64_t(u32(record, 172)) << 32, track.databaseId);
    }
}

// Every length and tag is checked against its parent before anything is built.
TEST(DeviceDatabase, RecordsThatDoNotHoldTogetherAreRefused)
{
    const Bytes good = handMade({record("mhit", 244, {{16, 7}})}, 1, {7});
    const size_t trackSet = 104;
    const size_t playlistSet = trackSet + 96 + 92 + 244;
    const size_t master = playlistSet + 96 + 92;
    const size_t firstList = master + 108 + 48 + 32;
    const struct {
        const char* name;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"database longer than the file", 8, uint32_t(good.size() + 4)},
        {"one data set more than there is", 20, 3},
        {"a data set past the end", trackSet + 8, 0x7FFFFFFF},
        {"a header longer than its record", trackSet + 4, 0x1000},
        {"a track count past the set", trackSet + 96 + 8, 2},
        {"a track past its set", trackSet + 96 + 92 + 8, 300},
        {"a track with another tag", trackSet + 96 + 92, 0x6E74696D},
        {"no master playlist", playlistSet + 96 + 8, 0},
        {"a data object count past the playlist", master + 12, 9},
        {"an item count past the playlist", master + 16, 2},
        {"an index list count past its entries", firstList + 28, 2},
        {"an index list shorter than its fixed part", firstList + 8, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        put(bad, c.offset, c.value);
        EXPECT_FALSE(AddTrackToDatabase(bad, movie()));
    }
    EXPECT_FALSE(AddTrackToDatabase(Bytes(good.begin(), good.begin() + 50), movie()));
    EXPECT_FALSE(AddTrackToDatabase(Bytes{}, movie()));
    EXPECT_TRUE(AddTrackToDatabase(good, movie()));
}
