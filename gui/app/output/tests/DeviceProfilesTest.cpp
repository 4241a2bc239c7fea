/*
 * Compares the device profiles that CreateDeviceProfile makes with a table written out by hand.
 * profileCases holds one row per device output type, and the first two tests walk it: one checks
 * the captions, the values and the searches back from value to index, the other asks for indexes
 * and values outside the lists. The remaining tests pin the search rules, the output types that
 * give no profile, and the ownership of the global DeviceProfile. Only the last test touches that
 * global, and it leaves it empty.
 */
#include <gui/app/output/DeviceProfiles.h>

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected row of a resolution list. A size of 0 x 0 belongs to "Customize...", which carries
// no size of its own.
struct Resolution {
    std::u16string caption;
    int32_t width;
    int32_t height;
};
struct Codec {
    std::u16string caption;
    // Needs four characters, filled up with a space as in "AAC ", because fourcc() reads indexes 0
    // to 3 without checking the length.
    const char* fourcc;
};

// The position of a row is the index the tests expect, so order matters. SearchesFollowTheirRules
// repeats some positions as plain numbers (640 x 480 at 4, "Customize..." at 5 for Zune); a row
// inserted here shifts them.
const std::vector<Resolution> kCommonResolutions = {
    {u"320 x 180", 320, 180}, {u"320 x 240", 320, 240}, {u"480 x 270", 480, 270},
    {u"480 x 320", 480, 320}, {u"640 x 480", 640, 480}, {u"Customize...", 0, 0},
};
const std::vector<Resolution> kSmallResolutions = {
    {u"128 x 96", 128, 96},   {u"160 x 120", 160, 120}, {u"176 x 144", 176, 144},
    {u"288 x 224", 288, 224}, {u"320 x 240", 320, 240},
};

// Both lists come in by value, so appending changes a copy and the shared constants keep their
// rows for the other profiles.
std::vector<Resolution> plus(std::vector<Resolution> rows, std::vector<Resolution> more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// What one profile must offer. The name serves only to mark the failing case in the test output.
struct ProfileCase {
    const char* name;
    int outputType;
    std::vector<Resolution> resolutions;
    std::vector<Codec> video;
    std::vector<Codec> audio;
};

const std::vector<ProfileCase>& profileCases()
{
    // Captions are compared exactly, including the leading space of " H.264" that the iPod and
    // iPhone rows have and the 3GP row does not.
    static const std::vector<ProfileCase> cases = {
        {"iPod", kOutputTypeiPod, kSmallResolutions, {{u" H.264", "H264"}, {u"XviD", "XVID"}}, {{u"AAC", "AAC "}}},
        {"Zune",
         kOutputTypeZune,
         kCommonResolutions,
         {{u"Windows Media Video V9", "WMV3"},
          {u"Windows Media Video V8", "WMV2"},
          {u"Windows Media Video V7", "WMV1"}},
         {{u"Windows Media Audio", "WMA "}}},
        {"AVI", kOutputTypeAVI, kCommonResolutions, {{u"XviD", "XVID"}}, {{u"MP3", "MP3 "}}},
        {"3GP",
         kOutputType3GP,
         plus(kSmallResolutions, {{u"352 x 288", 352, 288}, {u"Customize...", 0, 0}}),
         {{u"H.264", "H264"}, {u"XviD", "XVID"}},
         {{u"AAC", "AAC "}, {u"AMR(Adaptive Multi-Rate Narrowband Codec )", "AMRN"}}},
        {"iPhone",
         kOutputTypeiPhone,
         plus(kSmallResolutions, {{u"480 x 320", 480, 320}}),
         {{u" H.264", "H264"}, {u"XviD", "XVID"}},
         {{u"AAC", "AAC "}}},
    };
    return cases;
}

int64_t fourcc(const char* code)
{
    // The first character lands in the lowest byte: "H264" gives 0x34363248. Going through uint8_t
    // keeps a character above 127 from being sign-extended over the higher bytes. The tests build
    // the expected value here on their own, so that the comparison does not lean on FourCCValue.
    return int64_t(uint8_t(code[0])) | int64_t(uint8_t(code[1])) << 8 | int64_t(uint8_t(code[2])) << 16 |
           int64_t(uint8_t(code[3])) << 24;
}

std::vector<std::u16string> names(TStrings* list)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < list->Count(); ++i)
        out.push_back(list->Strings(i));
    return out;
}

TEST(DeviceProfiles, EveryProfileOffersItsRowsWithTheirValues)
{
    for (const ProfileCase& c : profileCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TMove> profile = CreateDeviceProfile(c.outputType);
        // An ASSERT ends the whole test, not just this case, so the dereferences below are never
        // reached with a null profile.
        ASSERT_NE(profile, nullptr);

        ASSERT_EQ(profile->GetResolutions()->Count(), int(c.resolutions.size()));
        for (size_t i = 0; i < c.resolutions.size(); ++i) {
            SCOPED_TRACE(ToUtf8(c.resolutions[i].caption));
            EXPECT_EQ(profile->GetResolutions()->Strings(int(i)), c.resolutions[i].caption);
            // Starts from a size no row has. If GetResolution wrote nothing, the -7 would remain
            // and fail the comparison, even for the 0 x 0 row.
            TSizePair size{-7, -7};
            profile->GetResolution(int(i), size);
            EXPECT_EQ(size, TSizePair(c.resolutions[i].width, c.resolutions[i].height));
        }
        ASSERT_EQ(profile->GetVideoCodecs()->Count(), int(c.video.size()));
        for (size_t i = 0; i < c.video.size(); ++i) {
            EXPECT_EQ(profile->GetVideoCodecs()->Strings(int(i)), c.video[i].caption);
            EXPECT_EQ(profile->GetVideoCodec(int(i)), fourcc(c.video[i].fourcc)) << c.video[i].fourcc;
            // The search must lead back to the same index, which also requires that no FourCC
            // occurs twice within one profile's list.
            EXPECT_EQ(profile->FindVideoCodec(fourcc(c.video[i].fourcc)), int(i));
        }
        ASSERT_EQ(profile->GetAudioCodecs()->Count(), int(c.audio.size()));
        for (size_t i = 0; i < c.audio.size(); ++i) {
            EXPECT_EQ(profile->GetAudioCodecs()->Strings(int(i)), c.audio[i].caption);
            EXPECT_EQ(profile->GetAudioCodec(int(i)), fourcc(c.audio[i].fourcc)) << c.audio[i].fourcc;
            EXPECT_EQ(profile->FindAudioCodec(fourcc(c.audio[i].fourcc)), int(i));
        }

        // The lists no device replaces.
        EXPECT_EQ(names(profile->GetFrameRates()),
                  (std::vector<std::u16string>{u"12 F/S", u"15 F/S", u"20 F/S", u"24 F/S", u"25 F/S (PAL)",
                                               u"29.97 F/S (NTSC)", u"30 F/S"}));
        // A frame rate is a fraction of rate over scale: 30000 / 1001 is about 29.97 for NTSC,
        // while the others are whole numbers over 1.
        const int64_t rates[] = {12, 15, 20, 24, 25, 30000, 30};
        const int64_t scales[] = {1, 1, 1, 1, 1, 1001, 1};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(profile->GetFrameRate(i), rates[i]);
            EXPECT_EQ(profile->GetFrameRateScale(i), scales[i]);
        }
        // The search takes the numerator alone, so NTSC is found by 30000 at index 5 and is kept
        // apart from the plain 30 at index 6.
        EXPECT_EQ(profile->FindFrameRate(30000), 5);
        EXPECT_EQ(profile->FindFrameRate(30), 6);
        EXPECT_EQ(profile->FindFrameRate(1001), -1) << "the scale is never compared";

        const int32_t bitrates[] = {256, 384, 512, 576, 640, 768, 900, 1500, 2000, 2500};
        ASSERT_EQ(profile->GetBitrates()->Count(), 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(profile->GetBitrate(i), bitrates[i]);
            EXPECT_EQ(profile->GetBitrates()->Strings(i), ToUtf16(std::to_string(bitrates[i]) + " kbps"));
        }
        EXPECT_EQ(names(profile->GetQualities()), (std::vector<std::u16string>{u"Low", u"High", u"Very High"}));
        EXPECT_EQ(names(profile->GetSampleRates()),
                  (std::vector<std::u16string>{u"Radio (22.05kHz) ", u"CD (44.1kHz) "}));
        // Qualities are stored as their own index, so the value and the position are the same
        // number in both directions.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(profile->GetQuality(i), i);
            EXPECT_EQ(profile->FindQuality(i), i);
        }
        EXPECT_EQ(profile->GetSampleRate(0), 0);
        EXPECT_EQ(profile->GetSampleRate(1), 1);
        EXPECT_EQ(profile->FindSampleRate(1), 1);
        EXPECT_EQ(profile->GetOthers()->Count(), 0);
    }
}

TEST(DeviceProfiles, LookupsOutsideTheListsAnswerMinusOne)
{
    for (const ProfileCase& c : profileCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TMove> profile = CreateDeviceProfile(c.outputType);
        // The count is the first index past the end, for example 5 for the iPod's five rows, so
        // this catches a bounds check that is off by one.
        const int past = int(c.resolutions.size());
        TSizePair size{11, 22};
        profile->GetResolution(past, size);
        profile->GetResolution(-1, size);
        EXPECT_EQ(size, TSizePair(11, 22)) << "an index outside the list leaves the caller's size";
        EXPECT_EQ(profile->GetQuality(3), -1);
        EXPECT_EQ(profile->GetSampleRate(2), -1);
        EXPECT_EQ(profile->GetFrameRate(7), -1);
        EXPECT_EQ(profile->GetFrameRateScale(-1), -1);
        EXPECT_EQ(profile->GetVideoCodec(int(c.video.size())), -1);
        EXPECT_EQ(profile->GetAudioCodec(-1), -1);
        EXPECT_EQ(profile->GetBitrate(10), -1);
        EXPECT_EQ(profile->FindQuality(-1), -1);
        EXPECT_EQ(profile->FindSampleRate(2), -1);
        EXPECT_EQ(profile->FindResolution(1, 1), -1);
    }
}

TEST(DeviceProfiles, SearchesFollowTheirRules)
{
    struct Case {
        const char* name;
        int outputType;
        int width;
        int height;
        // The index the size search must give. For 3GP, 0 x 0 is at 6: five small rows, then 352 x
        // 288 at 5, then "Customize...".
        int resolution;
        // The index of H.264 in the video codecs, or -1 for the profiles without it.
        int h264;
    };
    // "Customize..." is the last entry with 0 x 0 where a profile has one; 320 x 240 is found in every list.
    const Case cases[] = {
        {"iPod", kOutputTypeiPod, 320, 240, 4, 0},     {"Zune", kOutputTypeZune, 0, 0, 5, -1},
        {"AVI", kOutputTypeAVI, 640, 480, 4, -1},      {"3GP", kOutputType3GP, 0, 0, 6, 0},
        {"iPhone", kOutputTypeiPhone, 480, 320, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TMove> profile = CreateDeviceProfile(c.outputType);
        EXPECT_EQ(profile->FindResolution(c.width, c.height), c.resolution);
        EXPECT_EQ(profile->FindVideoCodec(FourCCValue("H264")), c.h264);
        // A FourCC is its whole 64-bit value: the high half is never ignored.
        EXPECT_EQ(profile->FindVideoCodec(FourCCValue("XVID") | (int64_t{1} << 32)), -1);
    }
}

// A profile that repeats a size: the search answers its last row, not its first.
class RepeatingProfile : public TMoveParent {
protected:
    void FillResolutions() override { SetResolutions({{u"a", 320, 240}, {u"b", 640, 480}, {u"c", 320, 240}}); }
};

TEST(DeviceProfiles, FindResolutionAnswersTheLastMatchAndFillersOfTheDeviceTakeEffect)
{
    // A virtual call made in a base class constructor does not reach the derived override. The
    // three rows therefore show that FillResolutions runs once the object is complete.
    std::unique_ptr<TMove> profile = MakeProfile<RepeatingProfile>();
    EXPECT_EQ(profile->GetResolutions()->Count(), 3);
    EXPECT_EQ(profile->FindResolution(320, 240), 2);
}

TEST(DeviceProfiles, OnlyTheDeviceOutputTypesMakeAProfile)
{
    // 5 and 11 are the direct neighbours of the device types 6 to 10; the other values lie further
    // out.
    for (int type : {-1, 0, 5, 11, 100})
        EXPECT_EQ(CreateDeviceProfile(type), nullptr) << type;
}

// Counts the profiles freed, to show that replacing the current one frees it.
int s_freed = 0;
class CountedProfile : public TMoveParent {
public:
    ~CountedProfile() override { ++s_freed; }
};

TEST(DeviceProfiles, TheCurrentProfileHasOneOwner)
{
    // The counter is global and outlives a test run, so it starts from zero here in case the test
    // is repeated in one process.
    s_freed = 0;
    // Whatever DeviceProfile held before is released here too, but it does not count unless it is
    // a CountedProfile. The next assignment must free exactly this one.
    DeviceProfile = MakeProfile<CountedProfile>();
    DeviceProfile = MakeProfile<CountedProfile>();
    EXPECT_EQ(s_freed, 1) << "the replaced profile is freed";
    // Frees the second profile and leaves the global empty for the tests that follow in the same
    // program.
    DeviceProfile.reset();
    EXPECT_EQ(s_freed, 2);
}

} // namespace
