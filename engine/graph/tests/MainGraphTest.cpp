// The main graph's encoder build, its dump and its release, with the registered frame source and encoder.
#include <engine/tests/LogCapture.h>

#include <engine/graph/MainGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/ProjectRecordOps.h>
#include <platform/com/Com.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MainGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        m_disk = NewRec<DiskRec>();
        SettingRec& s = m_disk->m_Setting;
        s.m_OutFormat = kOutWmv;
        s.m_Width = 160;
        s.m_Height = 120;
        s.m_FrameRateA = 10;
        s.m_FrameRateB = 1;
        s.m_VideoFourCC = MakeFourCC('W', 'M', 'V', '2');
        s.m_AudioFourCC = MakeFourCC('W', 'M', 'A', ' ');
        SetDisk(m_disk);
    }
    void TearDown() override
    {
        ReleaseGraph();
        ReleaseCurrentProject();
        FreeRec(m_disk);
        CoUninitialize();
    }

    DiskRec* m_disk = nullptr;
};

// Both pins of the frame source reach the encoder, as the dump of the graph shows.
TEST_F(MainGraph, BuildsTheEncoderGraphWithBothPinsConnected)
{
    ASSERT_EQ(BuildEncoder(), S_OK);
    ASSERT_NE(g_pEncodrift, nullptr);
    LogCapture log;
    ASSERT_EQ(DumpGraph(g_pGraphBuilder), S_OK);
    std::vector<std::string> connections;
    for (const std::string& line : log.lines()) {
        if (line.find("Connect to") != std::string::npos)
            connections.push_back(line.substr(line.find("Pin [")));
    }
    std::sort(connections.begin(), connections.end());
    const std::vector<std::string> expected = {
        "Pin [Audio In] (Ref=1) Connect to [Audio Out] (Corvellan Source Photo Player)",
        "Pin [Audio Out] (Ref=1) Connect to [Audio In] (Corvellan Movie Encoder Filter)",
        "Pin [Video In] (Ref=1) Connect to [Video Out] (Corvellan Source Photo Player)",
        "Pin [Video Out] (Ref=1) Connect to [Video In] (Corvellan Movie Encoder Filter)",
    };
    ASSERT_EQ(connections.size(), expected.size()) << ::testing::PrintToString(log.lines());
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& line = connections[i];
        const std::string& want = expected[i];
        // The reference counts are the pins' own business; the names and the peers are what the dump is for.
        EXPECT_EQ(line.substr(0, line.find(" (Ref=")), want.substr(0, want.find(" (Ref=")));
        EXPECT_EQ(line.substr(line.find(") Connect")), want.substr(want.find(") Connect")));
    }
}

// A graph someone else still holds is released once, with the count logged, and stays usable for the holder.
TEST_F(MainGraph, ReleaseGivesUpEachReferenceOnce)
{
    struct Case {
        const char* name;
        bool held;
        const char* line;
    };
    for (const Case& c : {Case{"held elsewhere", true, "The GraphBuilder not be Release c=1 !!!."},
                          Case{"held only by the engine", false, nullptr}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CreateDShowInterfaces(), S_OK);
        IFilterGraph2* holder = g_pGraphBuilder;
        if (c.held)
            holder->AddRef();
        LogCapture log;
        ReleaseGraph();
        for (const void* global : {static_cast<const void*>(g_pGraphBuilder), static_cast<const void*>(g_pPhotoFilter),
                                   static_cast<const void*>(g_pStillspring), static_cast<const void*>(g_pMediaControl),
                                   static_cast<const void*>(g_pMediaEventEx), static_cast<const void*>(g_pAudioComplex),
                                   static_cast<const void*>(g_pVideoComplex)})
            EXPECT_EQ(global, nullptr);
        const bool logged = std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.find("The GraphBuilder not be Release") != std::string::npos;
        });
        EXPECT_EQ(logged, c.line != nullptr);
        if (c.line) {
            EXPECT_TRUE(log.has(c.line)) << ::testing::PrintToString(log.lines());
        }
        if (c.held) {
            // Still alive for its holder: it answers, and goes with the holder's release.
            IMediaControl* control = nullptr;
            ASSERT_EQ(holder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)), S_OK);
            control->Release();
            EXPECT_EQ(holder->Release(), 0u);
        }
    }
}

} // namespace
