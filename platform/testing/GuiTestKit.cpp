/*
 * Lets tests drive windows without a user: it makes the Qt application, replaces the tick clock
 * and the desktop's dialogs, sends input and compares the screen with what was drawn. Most waiting
 * helpers rest on Pump, which works through both the Win32-style message queue and Qt's events.
 * The fake clock, the trace and the scripted desktop install themselves in process-wide hooks when
 * made and step out when destroyed, so their lifetimes should nest. Scripted answers must be
 * queued before the code under test asks for them.
 */
#include <platform/testing/GuiTestKit.h>

#include <platform/qt/QtApplication.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Time.h>
#include <platform/win32/Window.h>

#include <platform/qt/QtBridge.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testkit {
namespace {

// One value for the whole process: a second FakeClock would overwrite the time of the first.
std::atomic<DWORD> s_now{0};

DWORD FakeTicks()
{
    return s_now.load();
}

} // namespace

const char16_t* const kFixedFace = u"Tovari Fixed Test";

// The argument variables are static because QCoreApplication keeps references to them for as long
// as it lives.
void EnsureGuiApplication()
{
    static int argc = 1;
    static char program[] = "tovari-tests";
    static char* argv[] = {program, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Scale 1 and 96 DPI make the pixel numbers in tests hold. The last argument 0 keeps a value
    // already set, which is how a test program can choose scale 2 beforehand. Qt reads these while
    // the application is being made, so they must come first.
    setenv("QT_SCALE_FACTOR", "1", 0);
    setenv("QT_FONT_DPI", "96", 0);
    MakeQtApplication(argc, argv);
}

HFONT CreateFixedFont(int escapement)
{
    // The face must be registered before a font asks for it by name. The negative height below
    // asks for a character height, not a cell height.
    RegisterFixedMetricsFace(FixedMetricsFace{kFixedFace, kFixedAdvance, kFixedAscent, kFixedDescent});
    return CreateFontW(-(kFixedAscent + kFixedDescent), 0, escapement, escapement, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                       0, 0, 0, 0, kFixedFace);
}

DcTrace::DcTrace()
{
    SetDcTraceForTesting([this](const DcTraceEntry& entry) { m_entries.push_back(entry); });
}

DcTrace::~DcTrace()
{
    // The installed function holds this object's address, so it must be replaced before the
    // entries go away.
    SetDcTraceForTesting({});
}

std::vector<DcTraceEntry> DcTrace::of(DcTraceKind kind) const
{
    std::vector<DcTraceEntry> found;
    for (const DcTraceEntry& entry : m_entries) {
        if (entry.kind == kind)
            found.push_back(entry);
    }
    return found;
}

FakeClock::FakeClock(DWORD start_ms)
{
    // The start time is stored before the clock is installed, so the first reading already sees
    // it.
    s_now = start_ms;
    SetTickClockForTesting(FakeTicks);
}

FakeClock::~FakeClock()
{
    SetTickClockForTesting(nullptr);
}

DWORD FakeClock::now() const
{
    return s_now.load();
}

// Time jumps in one step and the pump follows: code run by it sees the final time, not the moments
// between.
void FakeClock::advance(DWORD ms)
{
    s_now += ms;
    Pump();
}

void Pump()
{
    // Handling Qt events may post new messages and the other way round, so rounds repeat until one
    // finds no message, with a limit of 100.
    for (int round = 0; round < 100; ++round) {
        bool any = false;
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            // WM_QUIT is removed without being dispatched or posted again. It ends only this inner
            // loop; the next round goes on with the rest of the queue.
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (!any)
            break;
    }
}

void TypeText(HWND hwnd, const std::u16string& text)
{
    QWidget* widget = WidgetOfWindow(hwnd);
    ASSERT_NE(widget, nullptr) << "the window has no widget to type into";
    // Pumping after each UTF-16 unit lets the window handle one key before the next arrives.
    for (char16_t unit : text) {
        QTest::keyClicks(widget, QString(QChar(unit)));
        Pump();
    }
}

bool DropUrls(HWND hwnd, const std::vector<std::string>& urls, POINT client_point)
{
    QWidget* widget = WidgetOfWindow(hwnd);
    if (!widget)
        return false;
    QList<QUrl> list;
    for (const std::string& url : urls)
        list.append(QUrl(QString::fromStdString(url)));
    QMimeData data;
    data.setUrls(list);
    // The widget covers the whole window, its frame included.
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    RECT window{};
    GetWindowRect(hwnd, &window);
    // Turns the client point into a widget point by adding the frame's offset. With the window at
    // (50, 50) and its client area at (58, 80), client point (10, 10) becomes (18, 40).
    const QPointF at(client_point.x + client.x - window.left, client_point.y + client.y - window.top);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // event() is protected in QWidget but public in QObject, hence the cast. The call is direct
    // and returns when handled, so the event and its data can live on the stack.
    static_cast<QObject*>(widget)->event(&drop);
    Pump();
    return drop.isAccepted();
}

bool UnderWindowManager()
{
    const char* manager = std::getenv("TOVARI_WINDOW_MANAGER");
    return manager && *manager;
}

bool WaitUntilShown(HWND hwnd, int timeout_ms)
{
    QElapsedTimer timer;
    timer.start();
    // This timer runs on real time, so a FakeClock does not stop the wait. A window counts as
    // shown once Qt reports it exposed, not merely when its widget exists.
    while (timer.elapsed() < timeout_ms) {
        Pump();
        QWidget* widget = WidgetOfWindow(hwnd);
        if (widget && widget->windowHandle() && widget->windowHandle()->isExposed())
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool PumpUntil(const std::function<bool()>& done, int timeout_ms)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested after each pump. With a timeout of 0 the loop is not entered and the
    // result is false without asking.
    while (timer.elapsed() < timeout_ms) {
        Pump();
        if (done())
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool PointerButtonsReleased()
{
    return QGuiApplication::mouseButtons() == Qt::NoButton;
}

ScreenGrab GrabScreen(const std::string& file_name)
{
    ScreenGrab grab;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return grab;
    const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
#ifdef TOVARI_SCREENSHOT_DIR
    // Runs under a window manager save to a folder of their own, so they do not overwrite the
    // pictures of runs without one.
    const QString folder =
        QStringLiteral(TOVARI_SCREENSHOT_DIR) + (UnderWindowManager() ? QStringLiteral("/wm/") : QStringLiteral("/"));
    const QFileInfo file(folder + QString::fromStdString(file_name));
    QDir().mkpath(file.absolutePath());
    if (!image.save(file.filePath()))
        ADD_FAILURE() << "cannot save the screenshot " << file.filePath().toStdString();
#else
    (void)file_name;
#endif
    grab.width = image.width();
    grab.height = image.height();
    grab.pixels.resize(size_t(grab.width) * size_t(grab.height));
    // Rows are packed without gaps, so pixel (x, y) ends up at y * width + x.
    for (int y = 0; y < grab.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        std::copy_n(row, grab.width, grab.pixels.data() + size_t(y) * size_t(grab.width));
    }
    return grab;
}

// Probes are client coordinates: with the client origin at (50, 50), probe (3, 4) compares screen
// pixel (53, 54) with drawn pixel 4 * width + 3. The mask drops the top byte, which holds no
// colour.
void ExpectShownAsDrawn(const ScreenGrab& grab, HWND hwnd, std::initializer_list<POINT> probes)
{
    const auto surface = CopyWindowClientPixels(hwnd);
    ASSERT_TRUE(surface);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    for (const POINT& probe : probes) {
        SCOPED_TRACE(testing::Message() << "probe (" << probe.x << ", " << probe.y << ")");
        const uint32_t shown = grab.at(origin.x + probe.x, origin.y + probe.y) & 0xFFFFFF;
        const uint32_t drawn = surface->pixels[size_t(probe.y) * size_t(surface->width) + size_t(probe.x)] & 0xFFFFFF;
        EXPECT_EQ(shown, drawn);
    }
}

// Holds one queue of answers for each kind of question and records what was asked. It is shared
// between the ScriptedDesktop and the installed backend.
struct ScriptedDesktop::Script final : DesktopBackend {
    std::deque<FileDialogAnswer> files;
    std::deque<std::pair<std::optional<COLORREF>, std::vector<COLORREF>>> colors;
    std::deque<std::optional<std::u16string>> folders;
    std::deque<bool> opens;
    std::deque<int> menus;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::u16string> opened;
    std::vector<COLORREF> colorRequests;
    std::vector<std::u16string> folderStarts;
    std::vector<MenuRequest> menuRequests;
    int beeps = 0;

    // Hands out answers in the order they were queued. On an empty queue it fails the test but
    // leaves *answer alone, so the caller returns its own default, such as false or no folder.
    template<typename Queue>
    static bool Take(Queue& queue, const char* what, typename Queue::value_type* answer)
    {
        if (queue.empty()) {
            ADD_FAILURE() << "unscripted " << what;
            return false;
        }
        *answer = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    FileDialogAnswer chooseFile(const FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        FileDialogAnswer answer;
        Take(files, request.save ? "save dialog" : "open dialog", &answer);
        return answer;
    }
    std::optional<COLORREF> chooseColor(HWND, COLORREF initial, COLORREF custom[16], bool) override
    {
        colorRequests.push_back(initial);
        std::pair<std::optional<COLORREF>, std::vector<COLORREF>> answer;
        if (!Take(colors, "colour dialog", &answer))
            return std::nullopt;
        // At most 16 custom colours are written, the size of the caller's array; slots without a
        // scripted colour keep their values. They are written even when the answer holds no chosen
        // colour.
        for (size_t i = 0; i < answer.second.size() && i < 16; ++i)
            custom[i] = answer.second[i];
        return answer.first;
    }
    std::optional<std::u16string> chooseFolder(HWND, const std::u16string&, const std::u16string& start_folder) override
    {
        folderStarts.push_back(start_folder);
        std::optional<std::u16string> answer;
        Take(folders, "folder dialog", &answer);
        return answer;
    }
    bool open(const std::u16string& target) override
    {
        opened.push_back(target);
        bool answer = false;
        Take(opens, "shell open", &answer);
        return answer;
    }
    void beep(UINT) override { ++beeps; }
    int choosePopupMenuItem(HWND, const std::vector<PopupMenuItem>& items, POINT screen, UINT align) override
    {
        menuRequests.push_back(MenuRequest{items, screen, align});
        int answer = 0;
        Take(menus, "popup menu", &answer);
        return answer;
    }
};

ScriptedDesktop::ScriptedDesktop() : m_script(std::make_shared<Script>())
{
    m_previous = SetDesktopBackend(m_script);
}

ScriptedDesktop::~ScriptedDesktop()
{
    // Puts back the backend found at construction, so nested objects must end in reverse order.
    SetDesktopBackend(m_previous);
}

void ScriptedDesktop::answerFile(std::vector<std::u16string> paths, int filter_index)
{
    m_script->files.push_back(FileDialogAnswer{std::move(paths), filter_index});
}

void ScriptedDesktop::answerColor(std::optional<COLORREF> color, std::vector<COLORREF> custom)
{
    m_script->colors.emplace_back(color, std::move(custom));
}

void ScriptedDesktop::answerFolder(std::optional<std::u16string> folder)
{
    m_script->folders.push_back(std::move(folder));
}

void ScriptedDesktop::answerOpen(bool opened)
{
    m_script->opens.push_back(opened);
}

void ScriptedDesktop::answerMenu(int id)
{
    m_script->menus.push_back(id);
}

// The result refers to the live record: later requests appear in it, and may move its elements, so
// do not keep references to them.
const std::vector<FileDialogRequest>& ScriptedDesktop::fileRequests() const
{
    return m_script->fileRequests;
}

const std::vector<std::u16string>& ScriptedDesktop::opened() const
{
    return m_script->opened;
}

const std::vector<COLORREF>& ScriptedDesktop::colorRequests() const
{
    return m_script->colorRequests;
}

const std::vector<std::u16string>& ScriptedDesktop::folderStarts() const
{
    return m_script->folderStarts;
}

const std::vector<ScriptedDesktop::MenuRequest>& ScriptedDesktop::menuRequests() const
{
    return m_script->menuRequests;
}

int ScriptedDesktop::beeps() const
{
    return m_script->beeps;
}

} // namespace testkit
