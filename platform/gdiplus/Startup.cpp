// Start-up and shut-down of the GDI+ stand-in. Text needs Qt's application object, which can only be made on
// the main thread: the first start-up there makes one on the offscreen platform when the process has none,
// so rendering threads can draw text later. It stays until the process ends, because fonts made from it may
// still be in use on other threads.
#include <platform/gdiplus/GdiplusInternal.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <mutex>

#include <unistd.h>

namespace {

std::mutex s_mutex;
int s_startups = 0;
int s_argc = 3;
char s_program[] = "tovari";
char s_platformOption[] = "-platform";
char s_platform[] = "offscreen";
char* s_argv[] = {s_program, s_platformOption, s_platform, nullptr};

bool IsMainThread()
{
    return gettid() == getpid();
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
    if (!QCoreApplication::instance() && IsMainThread())
        new QGuiApplication(s_argc, s_argv);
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
}

} // extern "C"
