// One page of the page control: a child that fills the card, shown only while it is the active page, whose
// caption, images, state and colour make its tab.
#pragma once

#include <gui/widgets/TRzCustomTabControl.h>

class TRzPageControl;

class TRzTabSheet : public TCustomControl {
public:
    explicit TRzTabSheet(TComponent* AOwner);
    ~TRzTabSheet() override;

    TRzPageControl* PageControl() const { return m_pageControl; }
    // Leaves the old control and joins the new one (null: none).
    void SetPageControl(TRzPageControl* Value);
    // The position among the pages, -1 without a page control.
    int PageIndex() const;
    // Moves the page; outside 0 .. PageCount - 1 throws.
    void SetPageIndex(int Value);
    // -1 without a tab, else the number of pages with tabs before this one.
    int TabIndex() const;

    TColor Color() const { return TControl::Color(); }
    // With a page control, a colour other than the control's turns coloured tabs on.
    void SetColor(TColor Value);
    int DisabledIndex() const { return m_disabledIndex; }
    void SetDisabledIndex(int Value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int Value);
    bool TabEnabled() const { return m_tabEnabled; }
    void SetTabEnabled(bool Value);
    bool TabVisible() const { return m_tabVisible; }
    void SetTabVisible(bool Value);
    // The page control alone shows and hides its pages.
    void SetVisible(bool Value);

    TRzPaintBackgroundEvent OnPaintBackground;

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;

private:
    friend class TRzPageControl;
    void tabsChanged();

    TRzPageControl* m_pageControl = nullptr;
    int m_disabledIndex = -1;
    int m_imageIndex = -1;
    bool m_tabEnabled = true;
    bool m_tabVisible = true;
};
