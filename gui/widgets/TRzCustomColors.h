// Sixteen named custom colours for the colour picker, as lines "ColorA=RRGGBB" .. "ColorP=RRGGBB" (six hex digits).
// Kept in memory only. GUI thread only.
#pragma once

#include <platform/vcl/TComponent.h>
#include <platform/vcl/TStrings.h>

class TRzRegIniFile;

class TRzCustomColors : public TComponent {
public:
    explicit TRzCustomColors(TComponent* AOwner);
    ~TRzCustomColors() override;

    TStrings* Colors() { return &m_colors; }
    // Takes the lines and writes each value back as six hex digits; EConvertError for a value that is not hex
    // (the lines before it are already normalised).
    virtual void SetColors(TStrings* Value);
    TRzRegIniFile* RegIniFile() const { return m_regIniFile; }
    virtual void SetRegIniFile(TRzRegIniFile* Value);

protected:
    // Sixteen white colours.
    virtual void InitColors();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TStringList m_colors;
    TRzRegIniFile* m_regIniFile = nullptr;
};
