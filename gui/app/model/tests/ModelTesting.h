// What the model's tests share: the list invariant and the lines the model writes to the engine log.
#pragma once

#include <outside/kxlog/KxLog.h>
#include <platform/vcl/Exception.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Every item pointer of the list record below the count is the record of the item object in the same slot, and
// every slot from the count on is null.
template<typename TList>
void ExpectLinked(const TList& list)
{
    const auto* record = list.Rec();
    ASSERT_EQ(static_cast<int>(record->m_Count), list.Count());
    for (int i = 0; i < TList::kCapacity; ++i) {
        SCOPED_TRACE(i);
        if (i < list.Count()) {
            ASSERT_NE(list.Items(i), nullptr);
            EXPECT_EQ(record->m_Items[i], list.Items(i)->Rec());
        } else {
            EXPECT_EQ(record->m_Items[i], nullptr);
            EXPECT_EQ(list.Items(i), nullptr);
        }
    }
}

// The lines written to the log while the object lives.
class LogLines {
public:
    LogLines()
    {
        m_previous = SetKxLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~LogLines() { SetKxLogSink(m_previous); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    KxLogSink m_previous;
};

// Expects `action` to raise an Exception with `message`.
inline void ExpectRaises(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "nothing was raised; expected \"" << message << "\"";
    } catch (const Exception& error) {
        EXPECT_EQ(ToUtf8(error.Message), message);
    }
}
