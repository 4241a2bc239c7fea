// Memos: a multi-line edit whose Lines are the window's text cut at its line breaks. Reading Lines reads the
// window's text; changing them writes the text back (once for the changes between BeginUpdate and EndUpdate; a
// line added at the end goes in where the text ends), so OnChange fires once per change either way. Each read
// cuts the whole text again: a loop over many lines belongs inside BeginUpdate and EndUpdate. Enter and Tab reach the
// memo only when it wants them (WantReturns, WantTabs); otherwise they go to the form (the default button, the next
// control).
//
// GUI thread only.
#pragma once

#include <platform/vcl/TCustomEdit.h>
#include <platform/vcl/TStrings.h>

#include <memory>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TOVARI_EXPORT TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    // Owned by the memo; bound to it for its whole life.
    TStrings* Lines() { return m_lines.get(); }
    void SetLines(TStrings* value) { m_lines->Assign(value); }
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle value);
    // Lines break at the memo's width (never with a horizontal scroll bar).
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    bool WantReturns() const { return m_wantReturns; }
    void SetWantReturns(bool value) { m_wantReturns = value; }
    bool WantTabs() const { return m_wantTabs; }
    void SetWantTabs(bool value) { m_wantTabs = value; }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
    void KeyPress(char16_t& Key) override;
    bool MultiLine() const override { return true; }

private:
    template<typename T>
    void recreateOnChange(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        RecreateWnd();
    }

    std::unique_ptr<TStrings> m_lines;
    TScrollStyle m_scrollBars = ssNone;
    bool m_wordWrap = true;
    bool m_wantReturns = true;
    bool m_wantTabs = false;
    TAlignment m_alignment = taLeftJustify;
};

class TOVARI_EXPORT TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};
