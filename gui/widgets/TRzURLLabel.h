// A label that opens its URL (or, when that is blank, its caption) with the desktop's program when clicked and
// takes the visited colour once it has. GUI thread only.
#pragma once

#include <gui/widgets/TRzLabel.h>

// The screen cursor number of the library's hand cursor.
constexpr TCursor crRzHand = 26000;

class TRzURLLabel : public TRzLabel {
public:
    explicit TRzURLLabel(TComponent* AOwner);

    const String& URL() const { return m_url; }
    void SetURL(const String& Value) { m_url = Value; }
    bool Visited() const { return m_visited; }
    virtual void SetVisited(bool Value);
    TColor UnvisitedColor() const { return m_unvisitedColor; }
    virtual void SetUnvisitedColor(TColor Value);
    TColor VisitedColor() const { return m_visitedColor; }
    virtual void SetVisitedColor(TColor Value);

    // Fires OnClick, then opens the link; a failed open is logged and shows nothing.
    void Click() override;

protected:
    virtual void UpdateLinkColor();

private:
    String m_url;
    bool m_visited = false;
    TColor m_unvisitedColor = clHighlight;
    TColor m_visitedColor = clPurple;
};
