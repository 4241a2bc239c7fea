// A log line for a condition that would otherwise repeat with every item or frame: written the first time only.
#pragma once

#include <outside/kxlog/KxLog.h>

#include <atomic>

class LogOnce {
public:
    // Writes the line (a PRINTF format and its arguments) unless this object wrote one before. Any thread.
    template<typename... Args>
    void operator()(const char* format, Args... args)
    {
        if (!m_written.exchange(true))
            PRINTF(format, args...);
    }

private:
    std::atomic<bool> m_written{false};
};
