// Walking and growing the player's music database.
#include <engine/output/DeviceDatabase.h>

#include <platform/win32/Format.h>

#include <algorithm>
#include <cctype>

namespace {

// Adds a track in two phases: the record tree is walked and checked while the changes are noted in
// offsets of the original image, and then they are applied to a copy. Walker does the checked
// reading. AddTrackToDatabase handles the sets and the track list, planPlaylistSet one playlist
// set, and both fill the same lists of insertions and increments. Increments are applied before
// insertions, since an insertion shifts the bytes behind it. A failed check returns before the
// copy is made, so no half-changed database can come out.
constexpr uint32_t kTrackHeaderBytes = 244;
constexpr uint32_t kItemBytes = 120;
constexpr uint32_t kItemHeaderBytes = 76;
constexpr uint32_t kStringHeaderBytes = 40;
// The record's times, in the device's clock (seconds since 1904).
constexpr uint32_t kDeviceTime = 0xC0385B56;

constexpr uint32_t kTrackSet = 1;
constexpr uint32_t kPlaylistSet = 2;
constexpr uint32_t kPodcastSet = 3;
constexpr uint32_t kIndexList = 52;
// An index list's fixed part: its entries start after it.
constexpr uint32_t kIndexListEntries = 72;

// Builds the number byte by byte, so the offset needs no alignment: the bytes 34 12 00 00 give
// 0x1234. There is no bounds check; the caller must know that four bytes are there.
uint32_t readU32(std::span<const uint8_t> image, size_t offset)
{
    return uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 | uint32_t(image[offset + 2]) << 16 |
           uint32_t(image[offset + 3]) << 24;
}

void writeU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

void appendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.resize(bytes.size() + 4);
    writeU32(bytes, bytes.size() - 4, value);
}

void appendTag(std::vector<uint8_t>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

// One record found in the image: where it starts, its header and total lengths.
struct Record {
    size_t offset = 0;
    uint32_t headerBytes = 0;
    uint32_t totalBytes = 0;
    // One past the record's last byte, which is also where a following sibling starts.
    size_t end() const { return offset + totalBytes; }
};

// A change to the image, in the original image's offsets: bytes inserted, or a 32-bit field added to.
struct Insertion {
    // The bytes go in front of the original byte at this offset; an offset equal to the image's
    // size appends them.
    size_t offset;
    std::vector<uint8_t> bytes;
};
struct Increment {
    size_t offset;
    uint32_t amount;
};

// Holds only a view, so the image must outlive it. u32() does not check its offset: get the record
// from record() first, then read fields within the length that was checked.
class Walker {
public:
    explicit Walker(std::span<const uint8_t> image) : m_image(image) {}

    // The record tagged `tag` at `offset`, inside [offset, limit): its header must hold `minHeader` bytes and
    // its total length, when it has one, must cover the header and stay inside the limit.
    Result<Record> record(size_t offset, size_t limit, const char* tag, uint32_t minHeader, bool hasTotal = true) const
    {
        // Twelve bytes hold the tag and the two numbers read below. Passing this test also means
        // offset is below limit, so the subtraction further down cannot wrap.
        if (limit > m_image.size() || offset + 12 > limit)
            return corrupt(tag, offset, "runs past its parent");
        if (!std::equal(tag, tag + 4, m_image.begin() + offset))
            return corrupt(tag, offset, "has another tag");
        Record found{offset, readU32(m_image, offset + 4), 0};
        // The list records mhlt and mhlp keep a child count at offset 8 instead of a total length,
        // so they are taken to end with their header and their children follow.
        found.totalBytes = hasTotal ? readU32(m_image, offset + 8) : found.headerBytes;
        // Callers ask for at least 12 header bytes, so an accepted record has a positive length. A
        // walk therefore moves forward, and a count that is too large ends in an error at the
        // limit.
        if (found.headerBytes < minHeader || found.totalBytes < found.headerBytes)
            return corrupt(tag, offset, "has a wrong header length");
        if (found.totalBytes > limit - offset)
            return corrupt(tag, offset, "has a wrong total length");
        return found;
    }

    uint32_t u32(size_t offset) const { return readU32(m_image, offset); }

    static Error corrupt(const char* tag, size_t offset, const char* cause)
    {
        return Error("read", FormatA("the database's %.4s record at offset %u", tag, unsigned(offset)), cause);
    }

private:
    std::span<const uint8_t> m_image;
};

bool isAudio(const std::u16string& upper)
{
    return upper == u"M4A" || upper == u"MP3";
}

std::u16string upperCase(std::u16string text)
{
    // Only a to z change, whatever the locale.
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return text;
}

std::u16string kindText(const std::u16string& upper)
{
    if (upper == u"M4A")
        return u"MPEG-4 Audio";
    if (upper == u"M4V")
        return u"MPEG-4 Video";
    if (upper == u"MP3")
        return u"MPEG-1 Layer 3";
    if (upper == u"MP4")
        return u"MPEG-4";
    return u"";
}

// The extension's first four characters, blank-padded, as a big-endian number.
uint32_t fileTypeCode(const std::u16string& upper)
{
    uint32_t code = 0;
    // "M4V" becomes 0x4D345620. Characters after the fourth are dropped.
    for (size_t i = 0; i < 4; ++i)
        code = code << 8 | (i < upper.size() ? uint8_t(upper[i]) : uint8_t(' '));
    return code;
}

// Appends a 40-byte fixed part (the tag and nine numbers), then the text as UTF-16, low byte
// first, without a terminator. The total length counts both parts: the 6 characters of "MPEG-4"
// take 12 bytes and give 52.
void appendText(std::vector<uint8_t>& bytes, uint32_t type, const std::u16string& text)
{
    const uint32_t textBytes = uint32_t(text.size() * 2);
    appendTag(bytes, "mhod");
    for (uint32_t value : {24u, kStringHeaderBytes + textBytes, type, 0u, 0u, 1u, textBytes, 1u, 0u})
        appendU32(bytes, value);
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
}

// The 120 bytes are a 76-byte header and a nested mhod record that fills the other 44. `trackId`
// must be the identifier written into the new mhit record, since it is what ties the item to the
// track.
std::vector<uint8_t> makeItem(uint32_t trackId)
{
    std::vector<uint8_t> item(kItemBytes, 0);
    std::copy_n("mhip", 4, item.begin());
    writeU32(item, 4, kItemHeaderBytes);
    writeU32(item, 8, kItemBytes);
    writeU32(item, 12, 1);
    writeU32(item, 24, trackId);
    writeU32(item, 28, kDeviceTime);
    std::copy_n("mhod", 4, item.begin() + kItemHeaderBytes);
    writeU32(item, kItemHeaderBytes + 4, 24);
    writeU32(item, kItemHeaderBytes + 8, kItemBytes - kItemHeaderBytes);
    writeU32(item, kItemHeaderBytes + 12, 100);
    writeU32(item, kItemHeaderBytes + 24, 1); // the item's position
    return item;
}

// The changes that add the item to the master playlist of the playlist set `set`.
Result<void> planPlaylistSet(const Walker& walk, const Record& set, uint32_t trackId, uint32_t position,
                             std::vector<Insertion>& insertions, std::vector<Increment>& increments)
{
    const Record list = TRY(walk.record(set.offset + set.headerBytes, set.end(), "mhlp", 12, false));
    if (walk.u32(list.offset + 8) == 0)
        return Walker::corrupt("mhlp", list.offset, "holds no master playlist");
    // The first playlist of the list is taken as the master; those behind it are neither read nor
    // changed.
    const Record master = TRY(walk.record(list.end(), set.end(), "mhyp", 20));
    const uint32_t objects = walk.u32(master.offset + 12);
    const uint32_t items = walk.u32(master.offset + 16);
    size_t at = master.offset + master.headerBytes;
    uint32_t grown = 0;
    // Each index list among these children gets one more entry; children of other types are only
    // stepped over.
    for (uint32_t i = 0; i < objects; ++i) {
        const Record object = TRY(walk.record(at, master.end(), "mhod", 16));
        if (walk.u32(object.offset + 12) == kIndexList) {
            // The count at offset 28 may be read only once the record is known to reach its
            // entries.
            if (object.totalBytes < kIndexListEntries)
                return Walker::corrupt("mhod", object.offset, "is an index list too short for its count");
            const uint32_t count = walk.u32(object.offset + 28);
            // Dividing the room, rather than multiplying the count, keeps a huge count from
            // overflowing. A record of 80 bytes has room for (80 - 72) / 4 = 2 entries.
            if (count > (object.totalBytes - kIndexListEntries) / 4)
                return Walker::corrupt("mhod", object.offset, "is an index list too short for its count");
            std::vector<uint8_t> entry;
            appendU32(entry, position);
            // The entry goes right behind the last counted one, even if the record has spare bytes
            // after it.
            insertions.push_back({object.offset + kIndexListEntries + size_t(count) * 4, std::move(entry)});
            increments.push_back({object.offset + 8, 4});
            increments.push_back({object.offset + 28, 1});
            grown += 4;
        }
        at = object.end();
    }
    // The items are walked only to prove that they end exactly where the playlist does, which is
    // where the new item goes.
    for (uint32_t i = 0; i < items; ++i)
        at = TRY(walk.record(at, master.end(), "mhip", 28)).end();
    if (at != master.end())
        return Walker::corrupt("mhyp", master.offset, "has a wrong total length");
    insertions.push_back({master.end(), makeItem(trackId)});
    // With two index lists the playlist grows by 120 + 2 * 4 = 128 bytes, and the set around it
    // must grow by the same amount. The mhlp record needs no change: it has no total length, and
    // the number of playlists stays the same.
    increments.push_back({master.offset + 8, kItemBytes + grown});
    increments.push_back({master.offset + 16, 1});
    increments.push_back({set.offset + 8, kItemBytes + grown});
    return {};
}

} // namespace

std::vector<uint8_t> MakeTrackRecord(const DeviceTrack& track, uint32_t trackId)
{
    const std::u16string upper = upperCase(track.extension);
    std::vector<uint8_t> record(kTrackHeaderBytes, 0);
    std::copy_n("mhit", 4, record.begin());
    // Bits per millisecond are kilobits per second: 6,000,000 bytes over 60,000 ms give 800. The
    // test keeps a length of 0 from dividing by zero.
    const uint64_t bitRate = track.lengthMs ? track.sizeBytes * 8 / track.lengthMs : 0;
    // Header bytes not named in this table stay zero. The 3 at offset 12 agrees with the three
    // text records appended below, and databaseId is stored twice, low half first. A size above
    // UINT32_MAX is held at that maximum, because wrapping would record a small file.
    const struct {
        size_t offset;
        uint32_t value;
    } fields[] = {
        {4, kTrackHeaderBytes},
        {12, 3},
        {16, trackId},
        {20, 1},
        {24, fileTypeCode(upper)},
        {32, kDeviceTime},
        {36, uint32_t(std::min<uint64_t>(track.sizeBytes, UINT32_MAX))},
        {40, track.lengthMs},
        {56, uint32_t(std::min<uint64_t>(bitRate, UINT32_MAX))},
        {60, 24000u << 16},
        {104, kDeviceTime},
        {112, uint32_t(track.databaseId)},
        {116, uint32_t(track.databaseId >> 32)},
        {124, 0xFFFF0000},
        {136, 0x46BB8000}, // 24000.0f
        {144, 0x01000033},
        {164, 0x00010102},
        {168, uint32_t(track.databaseId)},
        {172, uint32_t(track.databaseId >> 32)},
        {176, 0x00020100},
        {208, isAudio(upper) ? 1u : 2u},
    };
    for (const auto& field : fields)
        writeU32(record, field.offset, field.value);
    appendText(record, 1, track.title);
    appendText(record, 6, kindText(upper));
    appendText(record, 2, track.location);
    // The total is known only once the texts are in. The title "Trip", the extension MP4 and a
    // 32-character location give 244 + 48 + 52 + 104 = 448.
    writeU32(record, 8, uint32_t(record.size()));
    return record;
}

Result<std::vector<uint8_t>> AddTrackToDatabase(std::span<const uint8_t> image, const DeviceTrack& track)
{
    const Walker walk(image);
    const Record database = TRY(walk.record(0, image.size(), "mhbd", 24));
    // The record must fill the file exactly, because its new total is later taken from the size of
    // the whole result.
    if (database.end() != image.size())
        return Walker::corrupt("mhbd", 0, "has a total length other than the file's");
    const uint32_t sets = walk.u32(20);

    // The track set first: the new identifier and position come from it.
    std::vector<Record> found;
    size_t at = database.headerBytes;
    for (uint32_t i = 0; i < sets; ++i) {
        found.push_back(TRY(walk.record(at, database.end(), "mhsd", 16)));
        at = found.back().end();
    }
    if (at != database.end())
        return Walker::corrupt("mhbd", 0, "has a child count that does not cover its total length");
    const auto trackSet = std::find_if(found.begin(), found.end(),
                                       [&](const Record& set) { return walk.u32(set.offset + 12) == kTrackSet; });
    if (trackSet == found.end())
        return Walker::corrupt("mhbd", 0, "holds no track list");
    const Record trackList =
        TRY(walk.record(trackSet->offset + trackSet->headerBytes, trackSet->end(), "mhlt", 12, false));
    const uint32_t tracks = walk.u32(trackList.offset + 8);
    uint32_t largestId = 0;
    at = trackList.end();
    for (uint32_t i = 0; i < tracks; ++i) {
        const Record record = TRY(walk.record(at, trackSet->end(), "mhit", 20));
        largestId = std::max(largestId, walk.u32(record.offset + 16));
        at = record.end();
    }
    if (at != trackSet->end())
        return Walker::corrupt("mhsd", trackSet->offset, "has a wrong total length");
    // Adding 1 to this identifier would wrap to 0.
    if (largestId == UINT32_MAX)
        return Walker::corrupt("mhit", trackList.end(), "uses the last track identifier");
    const uint32_t trackId = largestId + 1;

    std::vector<Insertion> insertions;
    std::vector<Increment> increments;
    std::vector<uint8_t> trackRecord = MakeTrackRecord(track, trackId);
    // Read before the move below, after which the vector's size can no longer be relied on.
    const uint32_t trackBytes = uint32_t(trackRecord.size());
    insertions.push_back({trackSet->end(), std::move(trackRecord)});
    increments.push_back({trackSet->offset + 8, trackBytes});
    increments.push_back({trackList.offset + 8, 1});
    bool hasPlaylists = false;
    for (const Record& set : found) {
        const uint32_t type = walk.u32(set.offset + 12);
        if (type != kPlaylistSet && type != kPodcastSet)
            continue;
        // `tracks`, the count before the addition, is the new track's zero-based position: with 5
        // tracks present, the index lists receive 5.
        TRY_VOID(planPlaylistSet(walk, set, trackId, tracks, insertions, increments));
        hasPlaylists = true;
    }
    if (!hasPlaylists)
        return Walker::corrupt("mhbd", 0, "holds no playlist set");

    std::vector<uint8_t> patched(image.begin(), image.end());
    for (const Increment& increment : increments)
        writeU32(patched, increment.offset, readU32(patched, increment.offset) + increment.amount);
    // Two insertions can share an offset: in a playlist without items, an index list may end where
    // the playlist ends. The stable sort keeps them in planning order, so the index entry stays
    // inside its list and the item follows it.
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const Insertion& a, const Insertion& b) { return a.offset < b.offset; });
    std::vector<uint8_t> result;
    size_t copied = 0;
    for (const Insertion& insertion : insertions) {
        result.insert(result.end(), patched.begin() + copied, patched.begin() + insertion.offset);
        result.insert(result.end(), insertion.bytes.begin(), insertion.bytes.end());
        copied = insertion.offset;
    }
    result.insert(result.end(), patched.begin() + copied, patched.end());
    // The insertions all lie behind the mhbd header, so its total is still at offset 8. It is set
    // here from the final size and therefore has no planned increment.
    writeU32(result, 8, uint32_t(result.size()));
    return result;
}
