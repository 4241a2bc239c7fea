/*
 * Rethrows the exception being handled to sort it by type, then passes it to the installed handler
 * or, without one, to a message box.
 */
#include <platform/vcl/ExceptionGuard.h>

#include <platform/win32/MessageBox.h>
#include <platform/win32/Text.h>

namespace {

std::function<void(const Exception&)>& Handler()
{
    static std::function<void(const Exception&)> handler;
    return handler;
}

void Report(const Exception& error)
{
    if (Handler()) {
        Handler()(error);
        return;
    }
    String text = error.Message;
    // Compares character codes: "Disk full" gets a full stop, while "Stop!" stays as it is because
    // '!' comes before '.'.
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    MessageBoxW(nullptr, text.c_str(), u"Error", MB_OK | MB_ICONSTOP);
}

} // namespace

void SetExceptionHandler(std::function<void(const Exception&)> handler)
{
    Handler() = std::move(handler);
}

void HandleCurrentException()
{
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        Report(error);
    } catch (const std::exception& error) {
        Report(Exception(ToUtf16(error.what())));
    } catch (...) {
        Report(Exception(u"Unknown exception"));
    }
}
