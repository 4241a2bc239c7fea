// Captures the engine log's lines for the life of the object: the PRINTF lines and, as the running engine writes
// them, the house diagnostics ("module: level: text").
#pragma once

#include <engine/base/EngineLog.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class LogCapture {
public:
    LogCapture()
    {
        m_previous = SetKxLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
        m_previousDiagnostics = SetDiagnosticSink(LogDiagnostic);
    }
    ~LogCapture()
    {
        SetDiagnosticSink(std::move(m_previousDiagnostics));
        SetKxLogSink(m_previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    size_t count(const std::string& line) const { return std::count(m_lines.begin(), m_lines.end(), line); }
    bool has(const std::string& line) const { return count(line) > 0; }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    KxLogSink m_previous;
    DiagnosticSink m_previousDiagnostics;
};
