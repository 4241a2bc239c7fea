/*
 * Pins down the binary layout of the media format records and the behaviour of CMediaType: copies
 * that own their format block, and matching against partly specified types.
 */
#include <platform/dshow/DShow.h>

#include <gtest/gtest.h>

namespace {

TEST(MediaType, RecordsKeepTheirWindowsLayout)
{
    // The members add up to 18 bytes; natural alignment to 4 would pad the record to 20.
    EXPECT_EQ(sizeof(WAVEFORMATEX), 18u);
    EXPECT_EQ(offsetof(VIDEOINFOHEADER, bmiHeader), 48u);
    // Before the header come 32 bytes of rectangles, 8 of bit rates, 8 of frame time and 24 of
    // DWORDs: 72.
    EXPECT_EQ(offsetof(VIDEOINFOHEADER2, bmiHeader), 72u);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
}

TEST(MediaType, CopiesOwnTheirFormatBlock)
{
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    const WAVEFORMATEX wave = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    ASSERT_TRUE(type.SetFormat(reinterpret_cast<const BYTE*>(&wave), sizeof(wave)));

    AM_MEDIA_TYPE* copy = CreateMediaType(&type);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pbFormat, type.pbFormat);
    EXPECT_EQ(CMediaType(*copy), type);
    // Byte 4 is the low byte of nSamplesPerSec, 0x44 in 44100 (0xAC44), so clearing it makes the
    // copy differ.
    copy->pbFormat[4] = 0;
    EXPECT_NE(CMediaType(*copy), type);
    DeleteMediaType(copy);
}

TEST(MediaType, PartialTypesMatchWhatTheySpecify)
{
    CMediaType full(&MEDIATYPE_Video);
    full.SetSubtype(&MEDIASUBTYPE_YUY2);
    full.SetFormatType(&FORMAT_VideoInfo);
    struct Case {
        const char* name;
        GUID major;
        GUID sub;
        bool matches;
    };
    const Case cases[] = {
        {"nothing specified", GUID_NULL, GUID_NULL, true},
        {"major only", MEDIATYPE_Video, GUID_NULL, true},
        {"both", MEDIATYPE_Video, MEDIASUBTYPE_YUY2, true},
        {"other subtype", MEDIATYPE_Video, MEDIASUBTYPE_UYVY, false},
        {"other major", MEDIATYPE_Audio, GUID_NULL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType partial;
        partial.SetType(&c.major);
        partial.SetSubtype(&c.sub);
        EXPECT_EQ(full.MatchesPartial(&partial) != FALSE, c.matches);
    }
    // The FOURCC is stored little-endian: 'Y' 0x59, 'U' 0x55, 'Y' 0x59, '2' 0x32.
    EXPECT_EQ(MEDIASUBTYPE_YUY2.Data1, 0x32595559u);
}

} // namespace
