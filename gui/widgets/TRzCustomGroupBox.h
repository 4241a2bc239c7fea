// A panel with a caption and a group frame in one of six looks; the custom look paints like a panel.
// GUI thread only.
#pragma once

#include <gui/widgets/TRzCustomPanel.h>

enum TRzGroupBoxStyle { gsStandard, gsCustom, gsTopLine, gsFlat, gsBanner, gsUnderline };

class TRzCustomGroupBox : public TRzCustomPanel {
public:
    explicit TRzCustomGroupBox(TComponent* AOwner);

    TRzGroupBoxStyle GroupStyle() const { return m_groupStyle; }
    virtual void SetGroupStyle(TRzGroupBoxStyle Value);

    // The frame controller counts only for the custom look.
    void CustomFramingChanged() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void EraseBackground(TMessage& Message) override;

private:
    TRect captionRect();

    TRzGroupBoxStyle m_groupStyle = gsFlat;
};

class TRzGroupBox : public TRzCustomGroupBox {
public:
    using TRzCustomGroupBox::TRzCustomGroupBox;
};
