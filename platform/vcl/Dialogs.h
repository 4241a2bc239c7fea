// The common dialogs over the desktop's (Qt's in the program, a script in tests): opening and saving files,
// and choosing a colour. Execute blocks, delivering messages, and answers whether the user chose. GUI thread.
#pragma once

#include <platform/vcl/Colors.h>
#include <platform/vcl/TComponent.h>
#include <platform/vcl/TStrings.h>

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofAllowMultiSelect,
    ofPathMustExist,
    ofFileMustExist,
    ofNoChangeDir,
    ofEnableSizing
};
using TOpenOptions = Set<TOpenOption>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TOVARI_EXPORT TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

    // "description|patterns" pairs: "Slideshows (*.pss)|*.pss|All files|*.*".
    String Filter;
    // 1-based, as the user sees the list.
    int FilterIndex = 1;
    String Title;
    String InitialDir;
    String FileName;
    // Without the dot.
    String DefaultExt;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
    TStrings* Files() { return &m_files; }

    // Shows the dialog until the user cancels or OnCanClose lets the choice stand. True when files were chosen:
    // FileName, Files and FilterIndex then hold them.
    virtual bool Execute();
    TCloseQueryEvent OnCanClose;

protected:
    virtual bool saving() const { return false; }

private:
    TStringList m_files;
};

class TOVARI_EXPORT TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool saving() const override { return true; }
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = Set<TColorDialogOption>;

class TOVARI_EXPORT TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

    TColor Color = clBlack;
    TColorDialogOptions Options;
    // "ColorA=FFFFFF" to "ColorP=...": the sixteen custom colours as 00BBGGRR hex, kept across the dialog.
    TStrings* CustomColors() { return &m_customColors; }
    virtual bool Execute();

private:
    TStringList m_customColors;
};
