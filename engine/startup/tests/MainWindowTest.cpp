/*
 * Sends real window messages to the engine's hidden window and checks what the registered
 * procedure receives, what the sender is answered and what is logged. The fixture makes the window
 * on the test's thread and registers recordingProc, which stores what it gets in s_received and
 * answers s_answer. Messages come straight from that thread, from a worker thread or from a
 * separate tool process. With a worker the test's thread has to pump, since a send across threads
 * is handled only while the window's own thread takes messages.
 */
#include <engine/tests/LogCapture.h>

#include <engine/base/JobState.h>
#include <engine/output/DiscSteps.h>
#include <engine/startup/MainWindowProc.h>
#include <engine/startup/Startup.h>
#include <platform/testing/PeerProcess.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Format.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Messages.h>
#include <platform/win32/NamedObjects.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/Threads.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text; // CM_JOB_MESSAGE's text, copied while it is valid
};

std::vector<Received> s_received;
int s_answer = 0;

// Only CM_JOB_MESSAGE has its wParam followed as narrow text. Elsewhere it is kept as a bare
// number, because it may be a count or, for CM_JOB_ADD, a pointer to wide text.
int recordingProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    Received received{message, wParam, lParam, {}};
    if (message == CM_JOB_MESSAGE)
        received.text = reinterpret_cast<const char*>(wParam);
    s_received.push_back(received);
    return s_answer;
}

// The hidden window, made once per process on the test's thread, which pumps it.
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // This suite does not run InitPictrelle, so the display size is set by hand before
        // InitInstance makes the window.
        g_DisplayWidth = 1024;
        g_DisplayHeight = 768;
        ASSERT_TRUE(g_hwndMain || InitInstance());
    }
    void SetUp() override
    {
        s_received.clear();
        s_answer = 1;
        g_JobState.m_bCancel = 0;
        SetPictrelleMessageProc(recordingProc);
    }
    void TearDown() override
    {
        // The tool log test leaves g_pShareBuffer pointing at a view it has unmapped; clearing it
        // here keeps later tests from reading through it.
        SetPictrelleMessageProc(nullptr);
        g_JobState.m_bCancel = 0;
        g_pShareBuffer = nullptr;
    }

    // Sends from another thread, as the output run does, while this thread pumps; returns the answer.
    static LRESULT sendFromWorker(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The worker sets `done` before it posts WM_NULL, so the wake-up finds it true; the other
        // way round the pump could block again. Its SendMessageW cannot return before this thread
        // pumps, by which time s_pumpThread is set.
        LRESULT answer = -1;
        bool done = false;
        std::thread worker([&] {
            answer = SendMessageW(g_hwndMain, message, wParam, lParam);
            done = true;
            PostThreadMessageW(s_pumpThread, WM_NULL, 0, 0);
        });
        // Joining before pumping would deadlock: the worker waits for this thread to handle its
        // message.
        pumpUntil(done);
        worker.join();
        return answer;
    }
    // `done` is taken by reference because it changes during the loop. WM_NULL has no window to go
    // to and serves only to end the wait in GetMessageW. A quit message (0) or an error (-1) also
    // ends the loop.
    static void pumpUntil(const bool& done)
    {
        s_pumpThread = GetCurrentThreadId();
        MSG msg;
        while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    }
    static inline DWORD s_pumpThread = 0;
};

} // namespace

TEST_F(MainWindowTest, GuiFacingMessagesReachTheProcedureWithTheirParameters)
{
    // 77 is neither 0 nor 1, so getting it back shows that the procedure's own answer is passed
    // through.
    s_answer = 77;
    const WCHAR title[] = u"Job one";
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {{CM_PLAY_END, 1, 0},    {CM_JOB_ADD_BEGIN, 0, 0}, {CM_JOB_ADD, reinterpret_cast<WPARAM>(title), 12},
                 {CM_JOB_ADD_END, 3, 0}, {CM_JOB_BEGIN, 2, 0},     {CM_JOB_OK, 2, 0},
                 {CM_JOB_FAIL, 2, 5},    {CM_ERASE_DISC, 1, 0},    {CM_JOB_COMPLETE, 7, kJobCompleteCancelled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        s_received.clear();
        EXPECT_EQ(SendMessageW(g_hwndMain, c.message, c.wParam, c.lParam), 77);
        ASSERT_EQ(s_received.size(), 1u);
        EXPECT_EQ(s_received[0].message, c.message);
        EXPECT_EQ(s_received[0].wParam, c.wParam);
        EXPECT_EQ(s_received[0].lParam, c.lParam);
    }
    // These four numbers stop at the window: they are answered 0, although the procedure would
    // have answered 77.
    s_received.clear();
    for (const UINT quiet : {1035u, 1046u, 1061u, 1063u})
        EXPECT_EQ(SendMessageW(g_hwndMain, quiet, 1, 1), 0);
    EXPECT_TRUE(s_received.empty());
}

TEST_F(MainWindowTest, ProgressIsCutToOneHundredAndAnswersTheCancelFlag)
{
    s_answer = 1;
    EXPECT_EQ(sendFromWorker(CM_SET_PROGRESS, 250, 0), 1);
    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].wParam, 100u);

    // The procedure still answers 1, so the 0 comes from the cancel flag. The progress of 40 is
    // delivered all the same.
    g_JobState.m_bCancel = 1;
    EXPECT_EQ(sendFromWorker(CM_SET_PROGRESS, 40, 0), 0);
    ASSERT_EQ(s_received.size(), 2u);
    EXPECT_EQ(s_received[1].wParam, 40u);
}

TEST_F(MainWindowTest, WithoutAProcedureMessagesAreDropped)
{
    // Without a procedure, progress is still answered from the cancel flag, 1 to go on and 0 to
    // stop. Registering one again brings no earlier message back.
    SetPictrelleMessageProc(nullptr);
    EXPECT_EQ(SendMessageW(g_hwndMain, CM_PLAY_END, 1, 0), 0);
    EXPECT_EQ(SendMessageW(g_hwndMain, CM_SET_PROGRESS, 50, 0), 1);
    g_JobState.m_bCancel = 1;
    EXPECT_EQ(SendMessageW(g_hwndMain, CM_SET_PROGRESS, 50, 0), 0);
    EXPECT_EQ(SetPictrelleMessageProc(recordingProc), recordingProc);
    EXPECT_TRUE(s_received.empty());
}

TEST_F(MainWindowTest, JobMessageIsLoggedAndArrivesCutTo255)
{
    LogCapture log;
    // 300 letters are cut to 255 both in the delivered text and in the log line.
    const std::u16string title(300, u'x');
    bool done = false;
    std::thread worker([&] {
        SendJobMessage(u"%ls", title.c_str());
        SendJobMessage(u"Job %d of %ls", 2, u"Film");
        done = true;
        PostThreadMessageW(s_pumpThread, WM_NULL, 0, 0);
    });
    pumpUntil(done);
    worker.join();
    ASSERT_EQ(s_received.size(), 2u);
    EXPECT_EQ(s_received[0].message, CM_JOB_MESSAGE);
    EXPECT_EQ(s_received[0].lParam, 1);
    EXPECT_EQ(s_received[0].text, std::string(255, 'x'));
    EXPECT_EQ(s_received[1].text, "Job 2 of Film");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{std::string(255, 'x'), "Job 2 of Film"}));
}

// The tool's text is written as text (a "%s%n" in it is not a format), at most the 1,024-byte area is read,
// and nothing is read while the block is not mapped.
TEST_F(MainWindowTest, ToolLogLineFromAnotherProcess)
{
    const size_t blockBytes = kToolLogOffset + kToolLogBytes;
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(blockBytes), u"pictrelle_share_buffer");
    ASSERT_NE(mapping, nullptr);
    auto* block = static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(block, nullptr);
    char* area = reinterpret_cast<char*>(block + kToolLogOffset);

    // The tool gets the window handle and the message as decimal numbers on its command line, and
    // its result carries the window's answer back.
    const auto runTool = [](UINT message) {
        // Delivered while the tool waits for its answer.
        return RunDelivering(FormatW(u"\"%hs\" %d %u 0", TOVARI_TOOL_PEER_FILE,
                                     static_cast<int>(reinterpret_cast<LONG_PTR>(g_hwndMain)), message));
    };

    LogCapture log;
    // g_pShareBuffer is still null for the first run, so the waiting text is not logged; the same
    // message logs it once the pointer is set.
    std::strcpy(area, "spumux: %s%n page 1 done");
    EXPECT_EQ(runTool(CM_TOOL_LOG), 0u);
    EXPECT_TRUE(log.lines().empty());

    g_pShareBuffer = block;
    EXPECT_EQ(runTool(CM_TOOL_LOG), 0u);
    // Filling the whole area leaves no terminating zero, so only the area's length can end the
    // read.
    std::memset(area, 'A', kToolLogBytes);
    EXPECT_EQ(runTool(CM_TOOL_LOG), 0u);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"spumux: %s%n page 1 done", std::string(kToolLogBytes, 'A')}));

    // A tool's progress report reaches the GUI cut to 100; the answer tells the tool to go on or stop.
    EXPECT_EQ(runTool(CM_SET_PROGRESS), 1u);
    g_JobState.m_bCancel = 1;
    EXPECT_EQ(runTool(CM_SET_PROGRESS), 0u);

    UnmapViewOfFile(block);
    CloseHandle(mapping);
}

// The procedure would answer 1, so the 0 shows that the cancel flag decides here too.
TEST_F(MainWindowTest, CopyDataWhileCancelledIsAnsweredZero)
{
    const char record[] = "reply";
    COPYDATASTRUCT data{5, sizeof record, const_cast<char*>(record)};
    g_JobState.m_bCancel = 1;
    EXPECT_EQ(SendMessageW(g_hwndMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
}
