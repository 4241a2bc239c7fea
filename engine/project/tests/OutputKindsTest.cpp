// What a project's output kind decides: disc or not, its menus, its names and the aspect it fits to.
#include <engine/project/OutputKinds.h>

#include <engine/records/ProjectRecordOps.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each kind as the project file, the output run and the encoder know it.
struct KindCase {
    // Compared with the literal number below, so that renumbering the constant fails the test.
    int constant;
    int number;
    const char16_t* name;
    // Null for the two DvdDisc kinds, whose rows must then hold null as well.
    const char16_t* extension;
    OutputClass output_class;
    bool to_device;
    int file_format;
    SoundRate sound;
};

// Position and number part ways at the end: HD-DVD stands at index 9 but has number 10, so a
// look-up that used the number as an index would fail here. Its file format is 0, the same as
// DVD's.
constexpr KindCase kKindCases[] = {
    {kOutDvd, 0, u"DVD", nullptr, OutputClass::DvdDisc, false, 0, SoundRate::DefaultSamples},
    {kOutSvcd, 1, u"SVCD", u"MPG", OutputClass::VcdDisc, false, 1, SoundRate::Cd},
    {kOutVcd, 2, u"VCD", u"MPG", OutputClass::VcdDisc, false, 2, SoundRate::Cd},
    {kOutMpeg1, 3, u"MPEG1", u"MPG", OutputClass::MpegFile, false, 3, SoundRate::Cd},
    {kOutMpeg2, 4, u"MPEG2", u"MPG", OutputClass::MpegFile, false, 4, SoundRate::DefaultSamples},
    {kOutMp4, 5, u"MPEG4", u"MP4", OutputClass::Movie, true, 5, SoundRate::MovieSettings},
    {kOutWmv, 6, u"WMV", u"WMV", OutputClass::Movie, false, 6, SoundRate::MovieSettings},
    {kOutAvi, 7, u"AVI", u"AVI", OutputClass::Movie, false, 7, SoundRate::MovieSettings},
    {kOut3gp, 8, u"3GP", u"3GP", OutputClass::Movie, false, 8, SoundRate::MovieSettings},
    {kOutHdDvd, 10, u"HD-DVD", nullptr, OutputClass::DvdDisc, false, 0, SoundRate::DefaultSamples},
};

// Gives null a comparable value, because building a u16string from a null pointer is undefined.
std::u16string text(const WCHAR* value)
{
    return value ? std::u16string(value) : u"(none)";
}

} // namespace

// The table holds exactly these kinds, in this order, and every look-up answers from it.
TEST(OutputKinds, EveryKindAsTheProjectTheRunAndTheEncoderKnowIt)
{
    // Stops the test on a size mismatch, since the loop indexes both tables with the same i.
    ASSERT_EQ(OutputKinds().size(), std::size(kKindCases));
    for (size_t i = 0; i < std::size(kKindCases); ++i) {
        const KindCase& c = kKindCases[i];
        SCOPED_TRACE(ToUtf8(c.name));
        EXPECT_EQ(c.constant, c.number);
        const OutputKind& row = OutputKinds()[i];
        EXPECT_EQ(row.m_Number, c.number);
        EXPECT_EQ(text(row.m_Name), text(c.name));
        EXPECT_EQ(text(row.m_Extension), text(c.extension));
        EXPECT_EQ(row.m_Class, c.output_class);
        EXPECT_EQ(row.m_ToDevice, c.to_device);
        EXPECT_EQ(row.m_FileFormat, c.file_format);
        EXPECT_EQ(row.m_Sound, c.sound);

        // Compares addresses: the look-up must return the table's own row, not an equal copy.
        EXPECT_EQ(FindOutputKind(c.number), &row);
        EXPECT_EQ(OutputClassOf(c.number), c.output_class);
        EXPECT_EQ(text(OutFormatName(c.number)), text(c.name));
        EXPECT_EQ(IsMovieKind(c.number), c.output_class == OutputClass::Movie);
        // Kinds with a null extension are left out, so the test does not pin what the look-up
        // answers for them.
        if (c.extension) {
            EXPECT_EQ(text(AlbumFileExtension(c.number)), text(c.extension));
        }
        SettingRec setting{};
        setting.m_OutFormat = c.number;
        const bool disc = c.output_class == OutputClass::DvdDisc || c.output_class == OutputClass::VcdDisc;
        EXPECT_EQ(IsDisk(setting), disc);
        EXPECT_EQ(text(FormatName(setting)), disc ? text(c.name) : u"???");
    }
}

// 9 and every number outside the table is no kind: no row, the unknown names, and plain MPEG files.
TEST(OutputKinds, NumbersWithoutAKind)
{
    // One number below the table, the gap between 8 and 10, and two above the last kind.
    for (int number : {-1, 9, 11, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(FindOutputKind(number), nullptr);
        EXPECT_EQ(OutputClassOf(number), OutputClass::Invalid);
        EXPECT_FALSE(IsMovieKind(number));
        EXPECT_EQ(text(OutFormatName(number)), u"????");
        EXPECT_EQ(text(AlbumFileExtension(number)), u"MPG");
        SettingRec setting{};
        setting.m_OutFormat = number;
        EXPECT_FALSE(IsDisk(setting));
        EXPECT_EQ(text(FormatName(setting)), u"???");
    }
}

TEST(OutputKinds, FitToAspect)
{
    struct Case {
        const char* name;
        int out_format, aspect, own_width, own_height;
        bool force;
        int width, height, fitted_width, fitted_height;
    };
    // At 4:3 a width of 400 gives 400 * 3 / 4 = 300, while 800 by 400 is bound by its height: 400
    // * 4 / 3 = 533.33, cut to 533. The box 330 wide ends at 320 by 180, which is 20 times 16 by
    // 9. Forcing gives 4:3 although the aspect is 3. A 640 by 360 movie keeps its own ratio, 400 *
    // 360 / 640 = 225; without a size there is no ratio to apply.
    const Case cases[] = {
        {"4:3, square box", kOutDvd, 2, 0, 0, false, 400, 400, 400, 300},
        {"4:3, wide box", kOutDvd, 2, 0, 0, false, 800, 400, 533, 400},
        {"16:9, tall box", kOutDvd, 3, 0, 0, false, 330, 400, 320, 180},
        {"forced 4:3", kOutDvd, 3, 0, 0, true, 400, 400, 400, 300},
        {"movie: its own size", kOutAvi, 3, 640, 360, false, 400, 400, 400, 225},
        {"movie without a size is left alone", kOutAvi, 2, 0, 0, false, 400, 400, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingRec setting{};
        setting.m_OutFormat = c.out_format;
        setting.m_DefaultAspect = c.aspect;
        setting.m_Width = c.own_width;
        setting.m_Height = c.own_height;
        int width = c.width;
        int height = c.height;
        // Width and height go in as the box and come back as the fitted size.
        FitToAspect(setting, width, height, c.force);
        EXPECT_EQ(width, c.fitted_width);
        EXPECT_EQ(height, c.fitted_height);
    }
}

TEST(OutputKinds, DiscsMenusAndNames)
{
    DiskRec* disk = NewRec<DiskRec>();
    SettingRec& setting = disk->m_Setting;
    // A fresh record has output format 0, which is DVD.
    EXPECT_EQ(std::u16string(FormatName(setting)), u"DVD");
    EXPECT_EQ(std::u16string(OutFormatName(9)), u"????");
    EXPECT_EQ(std::u16string(OutFormatName(10)), u"HD-DVD");
    EXPECT_FALSE(HasMenus(*disk));
    disk->m_Menus = NewRec<MenusRec>();
    AddItem(EnsureList(disk->m_Menus->m_Menus));
    EXPECT_TRUE(HasMenus(*disk));
    // The menu stays in the list; the flag alone makes HasMenus answer false.
    setting.m_NoMenu = 1;
    EXPECT_FALSE(HasMenus(*disk));
    setting.m_OutFormat = kOutMp4;
    EXPECT_FALSE(IsDisk(setting));
    EXPECT_EQ(std::u16string(FormatName(setting)), u"???");
    FreeRec(disk);
}
