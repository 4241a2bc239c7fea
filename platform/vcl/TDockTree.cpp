/*
 * Keeps a list of docked controls and divides the site's area among them. InsertControl and
 * RemoveControl change the list and then realign the site, whose layout passes the area to
 * ResetBounds. PaintSite works back from a client's bounds to its zone, so it must give back what
 * AdjustDockRect took. Both go through Clients, which leaves out entries that are no longer
 * children of the site.
 */
#include <platform/vcl/TDockTree.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TWinControl.h>

#include <algorithm>

TDockTree::TDockTree(TWinControl* DockSite) : m_dockSite(DockSite) {}

std::vector<TControl*> TDockTree::Clients() const
{
    std::vector<TControl*> clients;
    for (TControl* client : m_clients) {
        for (int index = 0; index < m_dockSite->ControlCount(); ++index) {
            if (m_dockSite->Controls(index) == client) {
                clients.push_back(client);
                break;
            }
        }
    }
    return clients;
}

void TDockTree::InsertControl(TControl* Control)
{
    if (!Control || std::find(m_clients.begin(), m_clients.end(), Control) != m_clients.end())
        return;
    // Listed before SetParent, so a layout set off by the new parent already counts the control.
    m_clients.push_back(Control);
    Control->SetParent(m_dockSite);
    m_dockSite->Realign();
    m_dockSite->Invalidate();
}

void TDockTree::RemoveControl(TControl* Control)
{
    std::erase(m_clients, Control);
    m_dockSite->Realign();
    m_dockSite->Invalidate();
}

bool TDockTree::GrabbersOnLeft() const
{
    // The answer also picks the split: these sites are divided across their width, others down
    // their height.
    return m_dockSite->Align() == alTop || m_dockSite->Align() == alBottom;
}

void TDockTree::ResetBounds(const TRect& Rect)
{
    m_area = Rect;
    const std::vector<TControl*> clients = Clients();
    const int count = int(clients.size());
    const bool across = GrabbersOnLeft();
    const int length = across ? Rect.Width() : Rect.Height();
    for (int index = 0; index < count; ++index) {
        // Equal zones; the last one takes what the division leaves.
        const int start = length * index / count;
        // With length 100 and three clients the zones are 0 to 33, 33 to 66 and 66 to 100. Without
        // clients the loop never runs, so nothing is divided by zero.
        const int end = length * (index + 1) / count;
        TRect zone = across ? TRect(Rect.Left + start, Rect.Top, Rect.Left + end, Rect.Bottom)
                            : TRect(Rect.Left, Rect.Top + start, Rect.Right, Rect.Top + end);
        AdjustDockRect(clients[size_t(index)], zone);
        clients[size_t(index)]->SetBoundsRect(zone);
    }
}

void TDockTree::AdjustDockRect(TControl*, TRect& ARect)
{
    // The clamp leaves a zone narrower than the band empty instead of inverted.
    if (GrabbersOnLeft())
        ARect.Left = std::min(ARect.Left + GrabberSize, ARect.Right);
    else
        ARect.Top = std::min(ARect.Top + GrabberSize, ARect.Bottom);
}

void TDockTree::PaintSite(HDC DC)
{
    TCanvas canvas;
    canvas.SetHandle(DC);
    for (TControl* client : Clients()) {
        if (!client->Visible())
            continue;
        // The zone is the client's rectangle with the band given back.
        TRect zone = client->BoundsRect();
        if (GrabbersOnLeft())
            zone.Left -= GrabberSize;
        else
            zone.Top -= GrabberSize;
        PaintDockFrame(&canvas, client, zone);
    }
    // The DC is the caller's, so the canvas lets go of it before being destroyed.
    canvas.SetHandle(nullptr);
}

void TDockTree::PaintDockFrame(TCanvas* Canvas, TControl*, const TRect& ARect)
{
    // Two raised bars along the band, as a handle to grab.
    for (int bar = 0; bar < 2; ++bar) {
        // The bars start at 3 and 6 and are 3 thick, covering 3 to 9 of a band of 12.
        const int offset = 3 + bar * 3;
        const TRect rect = GrabbersOnLeft()
                               ? TRect(ARect.Left + offset, ARect.Top + 2, ARect.Left + offset + 3, ARect.Bottom - 2)
                               : TRect(ARect.Left + 2, ARect.Top + offset, ARect.Right - 2, ARect.Top + offset + 3);
        TRect frame = rect;
        Frame3D(Canvas, frame, clBtnHighlight, clBtnShadow, 1);
    }
}
