// The engine event component: which engine message calls which event with what, and the one-instance rule.
#include <gui/app/base/PictrelleEvent.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/ExceptionGuard.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets every slot of `events` to a handler that notes its call in `calls`.
void recordEveryEvent(TPictrelleEvent& events, std::vector<std::string>& calls)
{
    // The handlers outlive this function, so they take their own copy of this helper. They refer
    // to `calls` by reference, so the caller must keep that vector alive for as long as messages
    // are dispatched.
    const auto number = [](auto value) { return std::to_string(value); };
    events.OnPlayEnd = [&calls, number](uint32_t code) { calls.push_back("PlayEnd " + number(code)); };
    events.OnSetProgress = [&calls, number](int32_t percent) { calls.push_back("SetProgress " + number(percent)); };
    events.OnJobMessage = [&calls](const char* text) { calls.push_back("JobMessage " + std::string(text)); };
    events.OnJobAddBegin = [&calls] { calls.push_back("JobAddBegin"); };
    events.OnJobAdd = [&calls, number](const char16_t* title, uint32_t seconds) {
        calls.push_back("JobAdd " + ToUtf8(title) + " " + number(seconds));
    };
    events.OnJobAddEnd = [&calls] { calls.push_back("JobAddEnd"); };
    events.OnJobBegin = [&calls, number](int32_t index) { calls.push_back("JobBegin " + number(index)); };
    events.OnJobOk = [&calls, number](int32_t index) { calls.push_back("JobOk " + number(index)); };
    events.OnJobFail = [&calls, number](int32_t index, int32_t code) {
        calls.push_back("JobFail " + number(index) + " " + number(code));
    };
    events.OnJobComplete = [&calls, number](uint32_t mask, uint32_t value) {
        calls.push_back("JobComplete " + number(mask) + " " + number(value));
    };
}

TEST(PictrelleEvent, EachEngineMessageCallsItsEventAndEveryNumberAnswersZero)
{
    // The message parameters carry the addresses of these texts, which must therefore stay valid
    // until the calls are made.
    static const char kText[] = "Encoding album 1";
    static const char16_t kTitle[] = u"Album 1";
    struct Row {
        WPARAM wParam;
        LPARAM lParam;
        const char* call;
    };
    // The values show the conversions: 0xFFFFFFFE arrives as the unsigned 4294967294, while the
    // error code -2 stays negative. The 1 sent with the job message and the 7 sent with the end of
    // adding appear in no call, since their handlers do not receive them.
    const std::map<UINT, Row> rows = {
        {CM_PLAY_END, {0xFFFFFFFE, 0, "PlayEnd 4294967294"}},
        {CM_SET_PROGRESS, {100, 0, "SetProgress 100"}},
        {CM_JOB_MESSAGE, {reinterpret_cast<WPARAM>(kText), 1, "JobMessage Encoding album 1"}},
        {CM_JOB_ADD_BEGIN, {0, 0, "JobAddBegin"}},
        {CM_JOB_ADD, {reinterpret_cast<WPARAM>(kTitle), 12, "JobAdd Album 1 12"}},
        {CM_JOB_ADD_END, {7, 0, "JobAddEnd"}},
        {CM_JOB_BEGIN, {3, 0, "JobBegin 3"}},
        {CM_JOB_OK, {4, 0, "JobOk 4"}},
        {CM_JOB_FAIL, {5, -2, "JobFail 5 -2"}},
        {CM_JOB_COMPLETE, {3, 0x100, "JobComplete 3 256"}},
    };
    TComponent owner(nullptr);
    // Freed by `owner` at the end of the test, so there is no delete here.
    auto* events = new TPictrelleEvent(&owner);
    ASSERT_EQ(EventInstance, events);

    // First with no handler set, then with every one.
    for (const bool handled : {false, true}) {
        // A new list for each pass. The handlers of the second pass refer to it, and no message is
        // sent after it is gone.
        std::vector<std::string> calls;
        if (handled)
            recordEveryEvent(*events, calls);
        // The range also takes in numbers without a row. These are sent with 9 in both parameters,
        // and must call nothing even when every handler is set.
        for (UINT message = 1033; message <= 1065; ++message) {
            SCOPED_TRACE(message);
            const auto row = rows.find(message);
            const WPARAM wParam = row != rows.end() ? row->second.wParam : 9;
            const LPARAM lParam = row != rows.end() ? row->second.lParam : 9;
            calls.clear();
            EXPECT_EQ(EngineMessageProc(message, wParam, lParam), 0);
            if (handled && row != rows.end())
                EXPECT_EQ(calls, std::vector<std::string>{row->second.call});
            else
                EXPECT_TRUE(calls.empty());
        }
    }
}

TEST(PictrelleEvent, SecondInstanceRaisesAndTheFirstStaysRegistered)
{
    TComponent owner(nullptr);
    auto* first = new TPictrelleEvent(&owner);
    try {
        // The constructor throws while it works out the argument for its base class, before the
        // owner has heard of the new component. That is why the owner still counts one component
        // below.
        new TPictrelleEvent(&owner);
        FAIL() << "a second instance was made";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, u"只能创建一个。");
        // what() must give the same message as narrow text.
        EXPECT_EQ(std::string(error.what()), "只能创建一个。");
    }
    EXPECT_EQ(EventInstance, first);
    EXPECT_EQ(owner.ComponentCount(), 1);
    int ended = 0;
    // Shows that the refused attempt left the procedure connected to the first instance, beyond
    // the pointer being unchanged.
    first->OnPlayEnd = [&ended](uint32_t) { ++ended; };
    EngineMessageProc(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ended, 1);

    // Once the first is gone, the procedure calls nothing, and a new instance may be made.
    delete first;
    // The engine may still call the procedure after this, so it has to cope with having no
    // instance.
    EXPECT_EQ(EventInstance, nullptr);
    EXPECT_EQ(EngineMessageProc(CM_PLAY_END, 0, 0), 0);
    auto* next = new TPictrelleEvent(&owner);
    EXPECT_EQ(EventInstance, next);
}

TEST(PictrelleEvent, ExceptionOfAHandlerGoesToTheApplicationsHandler)
{
    std::vector<String> handled;
    SetExceptionHandler([&handled](const Exception& error) { handled.push_back(error.Message); });
    {
        // The inner block destroys the component while the exception handler is still set.
        TComponent owner(nullptr);
        auto* events = new TPictrelleEvent(&owner);
        events->OnJobOk = [](int32_t) { throw Exception(u"list full"); };
        // The exception must not leave the procedure: the call returns 0 as if the handler had
        // succeeded.
        EXPECT_EQ(EngineMessageProc(CM_JOB_OK, 1, 0), 0);
    }
    // Removed before `handled` goes out of scope, as the handler refers to it and would otherwise
    // write to a dead vector in a later test.
    SetExceptionHandler({});
    EXPECT_EQ(handled, std::vector<String>{u"list full"});
}

} // namespace
