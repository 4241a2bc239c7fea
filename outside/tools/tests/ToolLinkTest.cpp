// The shared block as an authoring tool reads it.
#include <outside/tools/ToolLink.h>

#include <platform/win32/FileMapping.h>
#include <platform/win32/Handles.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Plays the program that owns the shared block: each test creates the named mapping, fills it by
// hand, then opens a ToolLink on the same name and compares what the link reads or writes with the
// raw bytes. The block is 4096 bytes of data followed directly by the log area, and much of the
// checking is about that boundary. A Block has to exist before openLink is called, because the
// link finds it by name alone.
constexpr size_t kLogOffset = 4096;
constexpr size_t kBlockBytes = kLogOffset + ToolLink::kLogBytes;

class Block {
public:
    // INVALID_HANDLE_VALUE asks for a mapping backed by memory, not by a file. The view is made
    // from the handle, so m_mapping must stay declared before m_view.
    explicit Block(size_t bytes)
        : m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(bytes),
                                       u"tool_link_test")),
          m_view(static_cast<BYTE*>(MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, 0)))
    {
    }
    ~Block()
    {
        UnmapViewOfFile(m_view);
        CloseHandle(m_mapping);
    }
    // A copy would unmap the same view and close the same handle a second time.
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    BYTE* bytes() const { return m_view; }

private:
    HANDLE m_mapping;
    BYTE* m_view;
};

std::unique_ptr<ToolLink> openLink(std::string& error)
{
    return ToolLink::open(u"tool_link_test", kLogOffset, nullptr, 1044, 1074, error);
}

TEST(ToolLink, TextWithoutItsTerminatorIsReadNoFurtherThanTheLogArea)
{
    Block block(kBlockBytes);
    // 'A' units everywhere, the log area included: no NUL anywhere before it.
    for (size_t i = 0; i < kBlockBytes; i += 2) {
        block.bytes()[i] = 'A';
        block.bytes()[i + 1] = 0;
    }
    std::string error;
    const std::unique_ptr<ToolLink> link = openLink(error);
    ASSERT_TRUE(link) << error;
    // From byte 64 the text runs for (4096 - 64) / 2 = 2016 units and stops at the log area.
    EXPECT_EQ(link->text(64), std::u16string((kLogOffset - 64) / 2, u'A'));
    EXPECT_EQ(link->text(kLogOffset), u"");
    EXPECT_EQ(link->text(kBlockBytes + 100), u"");

    // Bytes 6 and 7 of the text are its fourth UTF-16 unit; zeroing both ends it after three.
    block.bytes()[64 + 6] = 0;
    block.bytes()[64 + 7] = 0;
    EXPECT_EQ(link->text(64), u"AAA");
}

TEST(ToolLink, AreasMustLieBeforeTheLogArea)
{
    Block block(kBlockBytes);
    std::string error;
    const std::unique_ptr<ToolLink> link = openLink(error);
    ASSERT_TRUE(link) << error;
    ASSERT_NE(link->area(64, kLogOffset - 64), nullptr);
    EXPECT_EQ(link->area(64, kLogOffset - 64) - link->area(0, 1), 64);
    // 64 + 4032 ends exactly at 4096 and is allowed; one byte more reaches into the log area.
    EXPECT_EQ(link->area(64, kLogOffset - 63), nullptr);
    EXPECT_EQ(link->area(kLogOffset + 1, 0), nullptr);
    // The sum of this offset and length wraps round to 5, so a bound check on the plain sum would
    // accept it.
    EXPECT_EQ(link->area(SIZE_MAX - 2, 8), nullptr);
}

TEST(ToolLink, LogLinesAreCutToTheAreaAndTerminated)
{
    Block block(kBlockBytes);
    // With no zero byte in the area beforehand, the terminator found below can only come from
    // log().
    std::memset(block.bytes() + kLogOffset, 'x', ToolLink::kLogBytes);
    std::string error;
    const std::unique_ptr<ToolLink> link = openLink(error);
    ASSERT_TRUE(link) << error;
    link->log("ERR:  short");
    EXPECT_STREQ(reinterpret_cast<const char*>(block.bytes() + kLogOffset), "ERR:  short");
    link->log(std::string(5000, 'L'));
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(block.bytes() + kLogOffset)), ToolLink::kLogBytes - 1);
    // No window: the run is gone, so progress says stop.
    EXPECT_FALSE(link->progress(50));
}

TEST(ToolLink, AMissingOrShortBlockIsRefused)
{
    std::string error;
    // No Block exists yet, so there is nothing of that name to open.
    EXPECT_FALSE(openLink(error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    Block block(kLogOffset + 10);
    EXPECT_FALSE(openLink(error));
    EXPECT_NE(error.find("log area"), std::string::npos);
}

} // namespace
