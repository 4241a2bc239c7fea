// The output run's test fixture: a project made at test time, the engine's job messages recorded as the GUI
// would see them, and the helpers that pump until the run completes or cancel it part-way.
#pragma once

#include <engine/tests/LogCapture.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/base/JobState.h>
#include <engine/base/ProcessFacts.h>
#include <engine/base/TextFields.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/graph/ClipGraphs.h>
#include <engine/graph/MainGraph.h>
#include <engine/output/OutputRun.h>
#include <engine/preview/MusicPreview.h>
#include <engine/project/CurrentProject.h>
#include <engine/startup/MainWindowProc.h>
#include <engine/startup/Startup.h>
#include <outside/quorrel/Quorrel.h>
#include <outside/tarnix/Tarnix.h>
#include <outside/tunewick/Tunewick.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/testing/CommandOutput.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text; // job titles and job messages, copied while they are valid
};

inline std::vector<Received> s_received;
// The highest progress a job has reported: above 0, the run is in the middle of an album.
inline WPARAM s_progress = 0;

inline int recordingProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    Received received{message, wParam, lParam, {}};
    if (message == CM_SET_PROGRESS)
        s_progress = std::max(s_progress, wParam);
    if (message == CM_JOB_MESSAGE)
        received.text = reinterpret_cast<const char*>(wParam);
    if (message == CM_JOB_ADD)
        received.text = ToUtf8(reinterpret_cast<const WCHAR*>(wParam));
    s_received.push_back(received);
    return 1;
}

// "codec_name,width,height,r_frame_rate,nb_read_frames" of the video, "codec_name,sample_rate" of the audio.
inline std::string probe(const std::string& file, const char* stream, const char* entries)
{
    std::string text = CommandOutput(std::string("ffprobe -v error -count_frames -select_streams ") + stream +
                                     " -show_entries stream=" + entries + " -of csv=p=0 '" + file + "'");
    while (!text.empty() && (text.back() == '\n' || text.back() == ','))
        text.pop_back();
    return text;
}

inline bool mentions(const LogCapture& log, const std::string& text)
{
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class OutputRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_DisplayWidth = 1024;
        g_DisplayHeight = 768;
        // As the engine's start-up does, on this thread: otherwise the first picture a run reads is Qt's first
        // use in the process, on the run's short-lived thread, and Qt's image plugins are made there. Deleted by
        // Qt at exit after that thread had ended, they corrupted the heap in about one run in ten.
        ASSERT_TRUE(InitGdiPlusFunctions());
        ASSERT_TRUE(g_hwndMain || InitInstance());
        ASSERT_TRUE(LoadHintFile((ProgramFolder() + u"/pictrelle.xml").c_str(), u"pictrelle"));
    }
    void SetUp() override
    {
        s_received.clear();
        s_progress = 0;
        SetPictrelleMessageProc(recordingProc);
    }
    void TearDown() override
    {
        SetPictrelleMessageProc(nullptr);
        ReleaseCurrentProject();
        FreeRec(m_disk);
    }

    // A project of `out_format` whose albums last the given seconds, one colour item each.
    void makeProject(int out_format, const std::vector<std::pair<std::u16string, INT64>>& albums)
    {
        m_disk = NewRec<DiskRec>();
        SettingRec& s = m_disk->m_Setting;
        s.m_OutFormat = out_format;
        CopyText(s.m_Name, u"show");
        CopyText(s.m_ProjectPath, ToUtf16(m_folder.root() + "/project/"));
        CopyText(s.m_OutPath, ToUtf16(m_folder.root() + "/out/"));
        s.m_PlayMode = 0;
        if (out_format == kOutDvd) {
            s.m_DefaultFormat = 8;
            s.m_DefaultNorm = 2;
            s.m_DefaultAspect = 2;
            s.m_NoMenu = 1;
            s.m_VideoFourCC = MakeFourCC('M', 'P', 'G', '2');
            s.m_AudioFourCC = MakeFourCC('M', 'P', '2', ' ');
        } else {
            s.m_Width = 160;
            s.m_Height = 120;
            s.m_FrameRateA = 10;
            s.m_FrameRateB = 1;
            s.m_VideoFourCC = out_format == kOutWmv ? MakeFourCC('W', 'M', 'V', '2') : MakeFourCC('H', '2', '6', '4');
            s.m_AudioFourCC = out_format == kOutWmv ? MakeFourCC('W', 'M', 'A', ' ') : MakeFourCC('A', 'A', 'C', ' ');
        }
        for (const auto& [name, tenths] : albums) {
            SlideRec* slide = AddItem(m_disk->m_Slides);
            CopyText(slide->m_Name, name);
            MediaRec* item = AddItem(slide->m_Body.m_Video.m_Media);
            item->m_Type = kMediaColor;
            item->m_Length = tenths * 1000000;
            item->m_Parameter = new ColorRec{0xFF336699u, 0, 0, 0};
        }
        SetDisk(m_disk);
    }

    // Delivers the engine's messages until the run has completed.
    static void pumpUntilComplete()
    {
        while (!completed() || g_JobState.m_bRunning.load()) {
            MSG message;
            if (GetMessageW(&message, nullptr, 0, 0) <= 0)
                return;
            DispatchMessageW(&message);
        }
    }
    // Until the run's first job has ended well. Sent messages arrive inside PeekMessageW; GetMessageW would hold
    // them until a posted one comes.
    static void pumpUntilAJobIsDone()
    {
        while (of(CM_JOB_OK).empty()) {
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
    }
    static bool completed()
    {
        for (const Received& r : s_received) {
            if (r.message == CM_JOB_COMPLETE)
                return true;
        }
        return false;
    }
    static std::vector<Received> of(UINT message)
    {
        std::vector<Received> found;
        for (const Received& r : s_received) {
            if (r.message == message)
                found.push_back(r);
        }
        return found;
    }
    std::string out(const std::string& name) const { return m_folder.root() + "/out/" + name; }

    // Runs a project of two albums whose second fails on `file`: the first is done, the second ends the run
    // with its job failure and the file named in the log (with a failed call's HRESULT when `failed_call` is set).
    void runWithSecondAlbumFailing(const std::string& file, bool failed_call = true)
    {
        LogCapture log;
        ASSERT_EQ(CreateDiskImage(), 1);
        pumpUntilComplete();
        EXPECT_EQ(of(CM_JOB_OK).size(), 1u);
        const std::vector<Received> failed = of(CM_JOB_FAIL);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].wParam, 1u);
        EXPECT_EQ(failed[0].lParam, 2);
        EXPECT_EQ(of(CM_JOB_COMPLETE)[0].lParam, 0);
        EXPECT_TRUE(mentions(log, "Exit CreateDvdImage [Error]"));
        EXPECT_TRUE(mentions(log, file));
        if (failed_call) {
            EXPECT_TRUE(mentions(log, "FAILED(hr=0x"));
        }
    }
    // Cancels the run once a job has reported more than `percent`, then waits for its completion, which must
    // carry the cancelled bit and follow no job failure.
    void cancelPast(WPARAM percent)
    {
        while (s_progress <= percent) {
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        cancelNow();
    }
    // Cancels the run under way and waits for its completion, as cancelPast does.
    static void cancelNow()
    {
        EXPECT_TRUE(CancelProgress());
        pumpUntilComplete();
        EXPECT_TRUE(of(CM_JOB_FAIL).empty());
        const Received complete = of(CM_JOB_COMPLETE)[0];
        EXPECT_EQ(complete.lParam & static_cast<LPARAM>(kResultCancelled), static_cast<LPARAM>(kResultCancelled));
        EXPECT_EQ(complete.lParam & static_cast<LPARAM>(kResultMainOutput), 0);
    }

    TempFolder m_folder;
    DiskRec* m_disk = nullptr;
};
