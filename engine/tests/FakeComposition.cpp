/*
 * Stands in for the composition's drawing: CreateVideoImages sizes the shared target in g_para to
 * the project's settings, and StreamCallback then fills it with one grey per frame.
 */
#include "FakeComposition.h"

#include <engine/CurrentProject.h>
#include <engine/FrameComposition.h>
#include <engine/GlobalParam.h>
#include <engine/JobState.h>
#include <engine/PendingSteps.h>
#include <engine/StreamLoader.h>

#include <cstring>
#include <thread>

std::atomic<int> g_FakeHoldAtFrame {-1};
std::atomic<bool> g_FakeHeld {false};

BYTE FakeFrameGrey(DWORD frame)
{
    // Stays within 16 to 239 and wraps: frame 74 gives 238, frame 75 gives 17.
    return static_cast<BYTE>(16 + (frame * 3) % 224);
}

BOOL CreateVideoImages(int, BOOL)
{
    const SettingRec& setting = *g_Project.m_Setting;
    return g_para.m_Target.InstanceEx(setting.m_Width, setting.m_Height) == Gdiplus::Ok;
}

BOOL PrevLoader()
{
    return TRUE;
}

void StopStreamThread() {}

int StreamCallback(DWORD frame, int* drawn)
{
    if (static_cast<int>(frame) == g_FakeHoldAtFrame.load()) {
        // Set before the wait, so another thread can see the hold and cancel; the frame is still
        // drawn afterwards.
        g_FakeHeld = true;
        while (!g_JobState.m_bCancel.load())
            std::this_thread::yield();
    }
    CBitMapEx& target = g_para.m_Target;
    std::memset(target.Bits(), FakeFrameGrey(frame), static_cast<size_t>(target.Stride()) * target.Height());
    *drawn = 1;
    return 0;
}
