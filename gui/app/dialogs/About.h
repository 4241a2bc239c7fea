// The About window: the product picture of the settings' language with links to the maker's home and support
// pages. Shown without being modal; it closes when clicked or when another window takes the focus, and frees
// itself. While it is open the main window keeps its play bar away; closing tells the main window it may show it.
//
// GUI thread only.
#pragma once

#include <platform/vcl/TCustomForm.h>

#include <string>

class TImage;
class TRzLabel;

class TFrmAbout : public TForm {
public:
    explicit TFrmAbout(TComponent* AOwner);

    // The links' addresses: the settings' with the language file loaded (the bottom line then takes its text),
    // the built-in ones without it; the picture of the language; the bottom line placed for the language.
    void FormShow(TObject* Sender);
    // Frees the window and posts WM_PLAYBAR_ALLOW and WM_PLAYBAR_SHOW to the main window.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDeactivate(TObject* Sender);
    void img1Click(TObject* Sender);
    // Opens the link's address with the desktop's program for it.
    void lblWebClick(TObject* Sender);
    void lblSupportClick(TObject* Sender);
    void lblWebMouseEnter(TObject* Sender);
    void lblWebMouseLeave(TObject* Sender);

    TImage* img1 = nullptr;
    TRzLabel* lblWeb = nullptr;
    TRzLabel* lblSupport = nullptr;
    TRzLabel* lblVersion = nullptr;
    TRzLabel* lbl1 = nullptr;

    // Set before the window shows: the main window the closing messages go to, and whether the language file
    // was loaded.
    HWND FMainWindow = nullptr;
    bool FLanguageLoaded = false;
};

// The About picture of a language index, relative to the program folder: English for 0 and any unknown index,
// Chinese for 1, traditional Chinese for 2.
std::u16string AboutPicture(int LanguageIndex);

// Makes and shows the About window (not modal); it frees itself when it closes.
TFrmAbout* ShowAbout(HWND MainWindow, bool LanguageLoaded);
