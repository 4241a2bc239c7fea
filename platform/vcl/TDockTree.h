// Docking of controls into a panel (the dock site), as little of it as the panels need: the docked clients share
// the site's client area in equal zones, one each, side by side; each zone begins with a grabber band that the
// manager paints over the site. The band runs down the left of a zone when the site is aligned to the top or
// bottom, else along its top. GUI thread.
#pragma once

#include <platform/vcl/TControl.h>

#include <vector>

class TCanvas;
class TWinControl;

class TOVARI_EXPORT TDockTree : public TObject {
public:
    // `DockSite` owns the manager and outlives it.
    explicit TDockTree(TWinControl* DockSite);

    TWinControl* DockSite() const { return m_dockSite; }
    // Makes `Control` a client of the site (the site becomes its parent) and lays the clients out again.
    void InsertControl(TControl* Control);
    // Takes `Control` out of the clients (its parent stays) and lays the others out again.
    void RemoveControl(TControl* Control);
    // Lays the clients out over `Rect`, the site's area for its children.
    void ResetBounds(const TRect& Rect);
    // The clients still on the site, in docking order.
    std::vector<TControl*> Clients() const;
    // Paints the grabber band of every visible client on the site's device context.
    virtual void PaintSite(HDC DC);

protected:
    // Takes the grabber band off a client's zone, leaving the client's own rectangle.
    virtual void AdjustDockRect(TControl* Control, TRect& ARect);
    // Paints the band of `Control`, whose zone is `ARect`: two raised bars.
    virtual void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect);
    // Whether the bands run down the left of the zones.
    bool GrabbersOnLeft() const;

    int GrabberSize = 12;

private:
    TWinControl* m_dockSite;
    // Compared only against the site's own children, so that a freed client is never reached.
    std::vector<TControl*> m_clients;
    TRect m_area;
};
