/*
 * Makes a label act as a link: a click hands its target to ShellExecuteExW, and success sets the
 * visited flag, which picks the font colour. The setters for the flag and the two colours share
 * one path: leave on an unchanged value, store it, reapply the colour, repaint.
 */
#include <gui/widgets/TRzURLLabel.h>

#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Input.h>
#include <platform/win32/Text.h>

#include <cstdio>

namespace {

// SEE_MASK_NOCLOSEPROCESS, SEE_MASK_FLAG_DDEWAIT and SEE_MASK_FLAG_NO_UI.
constexpr ULONG kOpenMask = 0x540;
constexpr int kShowNormal = 1;

} // namespace

TRzURLLabel::TRzURLLabel(TComponent* AOwner) : TRzLabel(AOwner)
{
    // Every platform here has the system's hand cursor.
    Screen->SetCursors(crRzHand, LoadCursorW(nullptr, IDC_HAND));
    SetCursor(crRzHand);
    SetTextStyle(tsNormal);
    // Equals the header's default for the unvisited colour, so the first look agrees with
    // m_visited starting false.
    Font()->SetColor(clHighlight);
    Font()->SetStyle(TFontStyles{fsUnderline});
}

void TRzURLLabel::UpdateLinkColor()
{
    Font()->SetColor(m_visited ? m_visitedColor : m_unvisitedColor);
}

void TRzURLLabel::SetVisited(bool Value)
{
    if (m_visited == Value)
        return;
    m_visited = Value;
    UpdateLinkColor();
    Invalidate();
}

void TRzURLLabel::SetUnvisitedColor(TColor Value)
{
    if (m_unvisitedColor == Value)
        return;
    m_unvisitedColor = Value;
    UpdateLinkColor();
    Invalidate();
}

void TRzURLLabel::SetVisitedColor(TColor Value)
{
    if (m_visitedColor == Value)
        return;
    m_visitedColor = Value;
    UpdateLinkColor();
    Invalidate();
}

void TRzURLLabel::Click()
{
    TRzLabel::Click();
    // Read after the base Click, so a URL set by an OnClick handler is the one opened. Trim only
    // tests for blank; the target itself is passed on untrimmed.
    const String target = Trim(m_url).empty() ? Caption() : m_url;
    if (Trim(target).empty())
        return;
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    request.fMask = kOpenMask;
    request.lpVerb = u"Open";
    request.lpFile = target.c_str();
    request.nShow = kShowNormal;
    if (ShellExecuteExW(&request)) {
        SetVisited(true);
        return;
    }
    std::fprintf(stderr, "widgets: the link '%s' did not open\n", ToUtf8(target).c_str());
}
