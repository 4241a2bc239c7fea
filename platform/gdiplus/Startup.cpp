// Start-up and shut-down of the GDI+ stand-in. Text needs Qt's application object, which can only be made on
// the main thread: the first start-up there makes one on the offscreen platform when the process has none,
// so rendering threads can draw text later. It stays until the process ends, because fonts made from it may
// still be in use on other threads.
//
// Such an application belongs to a program without a window (a tool, a test, a filter library in a player):
// Qt's notes on its platform never reach the person who runs it (see quietenQtStartup).
#include <platform/gdiplus/GdiplusInternal.h>

#include <platform/base/Diagnostics.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QThreadPool>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex s_mutex;
int s_startups = 0;
bool s_codecsFound = false;
// Set when the start-up made the process's application itself: the program has no windows.
bool s_headless = false;
int s_argc = 3;
char s_program[] = "tovari";
char s_platformOption[] = "-platform";
char s_platform[] = "offscreen";
char* s_argv[] = {s_program, s_platformOption, s_platform, nullptr};

bool IsMainThread()
{
    return gettid() == getpid();
}

QtMessageHandler s_previousHandler = nullptr;

DiagnosticLevel diagnosticLevelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return DiagnosticLevel::Debug;
    case QtInfoMsg:
        return DiagnosticLevel::Info;
    case QtWarningMsg:
        return DiagnosticLevel::Warning;
    case QtCriticalMsg:
    case QtFatalMsg:
        return DiagnosticLevel::Error;
    }
    return DiagnosticLevel::Error;
}

// Notes of Qt's platform layer (font look-ups, the offscreen plugin) are dropped; everything else goes on to the
// handler that was there before, or else to the house diagnostics.
void passOnAllButPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool platformNote = type != QtCriticalMsg && type != QtFatalMsg && context.category &&
                              std::strncmp(context.category, "qt.qpa.", 7) == 0;
    if (platformNote)
        return;
    if (s_previousHandler) {
        s_previousHandler(type, context, text);
        return;
    }
    Diagnose(diagnosticLevelOf(type), "qt", "%s", qPrintable(qFormatLogMessage(type, context, text)));
}

// Qt wants a private runtime folder and, in a session without one (a service, a container, a CI run), warns
// that it falls back to one under /tmp. The process gets that folder of its own instead, made as Qt would
// make it (this user's, closed to others); when the name is taken by something else, Qt's own fallback and
// its warning stay.
void provideRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return;
    const char* temp = std::getenv("TMPDIR");
    const std::string folder =
        std::string(temp && *temp ? temp : "/tmp") + "/tovari-runtime-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 0777) != 0700)
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 0);
}

// Before the application is made: its start-up is where Qt speaks.
void quietenQtStartup()
{
    provideRuntimeFolder();
    s_previousHandler = qInstallMessageHandler(passOnAllButPlatformNotes);
}

} // namespace

extern "C" {

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2)
        return UnsupportedGdiplusVersion;
    std::lock_guard lock(s_mutex);
    if (!QCoreApplication::instance() && IsMainThread()) {
        quietenQtStartup();
        new QGuiApplication(s_argc, s_argv);
        s_headless = true;
    }
    // Like GDI+, which reads its codec list when it starts: Qt's readers look for their plugins on first use,
    // some 20 ms that would otherwise fall on the first picture a program shows. A program without windows (a
    // tool) shows none, and one that reads no picture at all (MakeBenchProject) would load every plugin and the
    // libraries behind it for nothing; its first read, if any, loads them then.
    if (!s_codecsFound && !s_headless && QCoreApplication::instance()) {
        QImageReader::supportedImageFormats();
        s_codecsFound = true;
    }
    if (output)
        *output = GdiplusStartupOutput();
    *token = ULONG_PTR(++s_startups);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR /*token*/)
{
    std::lock_guard lock(s_mutex);
    if (s_startups > 0)
        --s_startups;
    // Qt's image code hands large conversions and scalings to Qt's own pool. Its workers end here, while Qt's
    // global state still stands: left to the process's exit, one could still run while that state is torn down.
    if (s_startups == 0 && QCoreApplication::instance())
        QThreadPool::globalInstance()->waitForDone();
}

} // extern "C"
