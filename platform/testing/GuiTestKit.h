// The GUI test kit: the offscreen application, the fixed-metrics test font, a trace of drawing calls and the
// fake clock with a message pump. Every piece runs on the test's main thread.
#pragma once

#include <platform/gdi/GdiTesting.h>
#include <platform/win32/Desktop.h>

#include <deque>
#include <memory>
#include <optional>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace testkit {

// Makes the process's QApplication once, on the offscreen platform unless QT_QPA_PLATFORM says otherwise
// (the xvfb tests run on xcb), at 96 dpi with the pinned fonts and colours, and starts the message pump.
void EnsureGuiApplication();

// The face with fixed metrics: every character 6 pixels wide, ascent 8, descent 2 (see GdiTesting.h); it is
// registered on first use.
extern const char16_t* const kFixedFace;
constexpr int kFixedAdvance = 6;
constexpr int kFixedAscent = 8;
constexpr int kFixedDescent = 2;
HFONT CreateFixedFont(int escapement = 0);

// Records the drawing calls of every DC while it lives.
class DcTrace {
public:
    DcTrace();
    ~DcTrace();
    DcTrace(const DcTrace&) = delete;
    DcTrace& operator=(const DcTrace&) = delete;
    const std::vector<DcTraceEntry>& entries() const { return m_entries; }
    std::vector<DcTraceEntry> of(DcTraceKind kind) const;
    void clear() { m_entries.clear(); }

private:
    std::vector<DcTraceEntry> m_entries;
};

// GetTickCount and every timer on it follow this clock while it lives; it starts near the 32-bit wrap, so
// code that subtracts ticks the wrong way fails.
class FakeClock {
public:
    explicit FakeClock(DWORD start_ms = 0xFFFFF000u);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    DWORD now() const;
    // Moves the clock on and delivers what fell due (see Pump).
    void advance(DWORD ms);
};

// Delivers the thread's messages and Qt's events until both are idle.
void Pump();

// Types `text` as a user would, one key click per character with Qt's test events on the window's widget;
// the keys go where the focus is. Pumps after each key.
void TypeText(HWND hwnd, const std::u16string& text);

// Drops the URLs (as text: "file:///...", "https://...") on the window's widget at the client point, as the
// desktop's drag and drop hands a drop from a file manager to it (no drag manager runs offscreen); pumps after.
// True when the window took the drop.
bool DropUrls(HWND hwnd, const std::vector<std::string>& urls, POINT client_point);

// The xvfb runner's side: real windows on the test's own X display (see add_xvfb_tests).
// Whether a window manager manages the display (the "wm." run of a program registered WINDOW_MANAGER).
bool UnderWindowManager();
// Waits until the window system shows the window (true), pumping meanwhile; at most `timeout_ms` of real time.
bool WaitUntilShown(HWND hwnd, int timeout_ms = 5000);
// Pumps until `done` answers true (true), at most `timeout_ms` of real time: for input sent through the X server,
// which reaches the program when the server and a loaded machine get to it, not after a fixed number of pumps.
bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 5000);
// Whether the program holds no pointer button down: true again once it has taken a drag's release.
bool PointerButtonsReleased();
// The whole screen as the X server has it, saved as build/screenshots/<file_name> (a PNG; build/screenshots/wm/
// <file_name> under a window manager, subfolders made as needed) for a person to look at.
struct ScreenGrab {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xFFRRGGBB
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
ScreenGrab GrabScreen(const std::string& file_name);
// Checks that the screen shows, at each probe of the window's client area, the pixel the window drew there.
void ExpectShownAsDrawn(const ScreenGrab& grab, HWND hwnd, std::initializer_list<POINT> probes);

// The desktop backend of a test: each dialog, shell call and menu takes the next scripted answer of its kind;
// a call without one fails the test (and is cancelled). Installed while it lives; what was asked is kept.
class ScriptedDesktop {
public:
    ScriptedDesktop();
    ~ScriptedDesktop();
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    void answerFile(std::vector<std::u16string> paths, int filter_index = 0);
    void answerColor(std::optional<COLORREF> color, std::vector<COLORREF> custom = {});
    void answerFolder(std::optional<std::u16string> folder);
    void answerOpen(bool opened);
    void answerMenu(int id);

    const std::vector<FileDialogRequest>& fileRequests() const;
    // What was asked to open, each colour dialog's initial colour, the beeps.
    const std::vector<std::u16string>& opened() const;
    const std::vector<COLORREF>& colorRequests() const;
    // The folder each folder picker was asked to open at (empty: none).
    const std::vector<std::u16string>& folderStarts() const;
    int beeps() const;
    // Each popup menu shown: its items, its screen point and its alignment (TPM_*).
    struct MenuRequest {
        std::vector<PopupMenuItem> items;
        POINT screen{0, 0};
        UINT align = 0;
    };
    const std::vector<MenuRequest>& menuRequests() const;

    struct Script;

private:
    std::shared_ptr<Script> m_script;
    std::shared_ptr<DesktopBackend> m_previous;
};

} // namespace testkit
