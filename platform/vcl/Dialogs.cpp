/*
 * Copies a dialog component's fields into a call to the desktop backend, which shows the dialog,
 * and writes the answer back into the component. Without a backend Execute returns false and
 * changes nothing. The active form owns the dialog if its window handle already exists; otherwise
 * the owner is null.
 */
#include <platform/vcl/Dialogs.h>

#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Desktop.h>

bool TOpenDialog::Execute()
{
    const std::shared_ptr<DesktopBackend> desktop = GetDesktopBackend();
    if (!desktop)
        return false;
    FileDialogRequest request;
    request.save = saving();
    request.owner =
        Screen->ActiveForm() && Screen->ActiveForm()->HandleAllocated() ? Screen->ActiveForm()->Handle() : nullptr;
    request.title = Title;
    request.folder = InitialDir;
    request.fileName = FileName;
    request.defaultExtension = DefaultExt;
    // Splits at every second bar. For "A|*.a|B|*.b" the first round has bar 1 and end 5, takes "A"
    // and "*.a" and goes on at 6; in the last round end is npos and substr stops at the end of the
    // text.
    size_t start = 0;
    while (start < Filter.size()) {
        const size_t bar = Filter.find(u'|', start);
        const size_t end = bar == String::npos ? Filter.size() : Filter.find(u'|', bar + 1);
        const String description = Filter.substr(start, (bar == String::npos ? Filter.size() : bar) - start);
        const String patterns = bar == String::npos ? String() : Filter.substr(bar + 1, end - bar - 1);
        request.filters.emplace_back(description, patterns);
        start = end == String::npos ? Filter.size() : end + 1;
    }
    // The request counts from 0, so 2 becomes 1; a FilterIndex of 0 or less selects the first
    // filter.
    request.filterIndex = std::max(0, FilterIndex - 1);
    request.multiSelect = Options.Contains(ofAllowMultiSelect);
    request.overwritePrompt = Options.Contains(ofOverwritePrompt);
    request.fileMustExist = Options.Contains(ofFileMustExist);
    for (;;) {
        const FileDialogAnswer answer = desktop->chooseFile(request);
        if (answer.paths.empty())
            return false;
        m_files.BeginUpdate();
        m_files.Clear();
        for (const String& path : answer.paths)
            m_files.Add(path);
        m_files.EndUpdate();
        // Set before OnCanClose runs, so the handler sees the new choice and a FileName it changes
        // goes into the next round.
        FileName = answer.paths.front();
        FilterIndex = answer.filterIndex + 1;
        bool can_close = true;
        if (OnCanClose)
            OnCanClose(this, can_close);
        if (can_close)
            return true;
        // The choice did not stand: the dialog shows again where the user left it.
        request.fileName = FileName;
        request.filterIndex = answer.filterIndex;
    }
}

bool TColorDialog::Execute()
{
    const std::shared_ptr<DesktopBackend> desktop = GetDesktopBackend();
    if (!desktop)
        return false;
    COLORREF custom[16];
    for (int i = 0; i < 16; ++i) {
        const String name = String(u"Color") + char16_t(u'A' + i);
        const String value = m_customColors.Values(name);
        // "0000FF" is read as hex 255, which is red; a missing or unreadable entry gives white.
        custom[i] = value.empty() ? 0xFFFFFF : COLORREF(StrToIntDef(u"$" + value, 0xFFFFFF));
    }
    const HWND owner =
        Screen->ActiveForm() && Screen->ActiveForm()->HandleAllocated() ? Screen->ActiveForm()->Handle() : nullptr;
    const std::optional<COLORREF> chosen =
        desktop->chooseColor(owner, ColorToRGB(Color), custom, Options.Contains(cdFullOpen));
    // Written back before the test for a cancel, so the custom colours are kept even when no
    // colour was chosen.
    m_customColors.BeginUpdate();
    for (int i = 0; i < 16; ++i)
        m_customColors.SetValues(String(u"Color") + char16_t(u'A' + i), Format(u"%.6x", {int(custom[i])}));
    m_customColors.EndUpdate();
    if (!chosen)
        return false;
    Color = TColor(*chosen);
    return true;
}
