// Captures the house diagnostics (platform/base/Diagnostics.h) for the life of the object and puts the sink it
// replaced back. Lines may come from any thread.
#pragma once

#include <platform/base/Diagnostics.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct CapturedDiagnostic {
    DiagnosticLevel m_level;
    std::string m_module;
    std::string m_text;

    bool operator==(const CapturedDiagnostic&) const = default;
};

class CapturedDiagnostics {
public:
    CapturedDiagnostics()
        : m_previous(SetDiagnosticSink([this](DiagnosticLevel level, std::string_view module, std::string_view text) {
              std::lock_guard lock(m_mutex);
              m_lines.push_back({level, std::string(module), std::string(text)});
          }))
    {
    }
    ~CapturedDiagnostics() { SetDiagnosticSink(std::move(m_previous)); }
    CapturedDiagnostics(const CapturedDiagnostics&) = delete;
    CapturedDiagnostics& operator=(const CapturedDiagnostics&) = delete;

    std::vector<CapturedDiagnostic> lines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<CapturedDiagnostic> m_lines;
    DiagnosticSink m_previous;
};
