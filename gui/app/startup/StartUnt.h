// The splash window: the program's picture with its notice and version lines, shown while the start-up loads
// the skin and checks the platform, and freed before the main window is made.
//
// GUI thread only.
#pragma once

#include <platform/vcl/TCustomForm.h>

class TImage;
class TRzLabel;

class TFrmStartUp : public TForm {
public:
    explicit TFrmStartUp(TComponent* AOwner);

    // The picture of the language that the LanguageIndex setting names (the English one without the language
    // file), and with the language file the notice line's language text. A picture that cannot be read goes to
    // the application's exception handling; the splash then shows without it.
    void FormCreate(TObject* Sender);

    TImage* imgStart = nullptr;
    TRzLabel* lbl1 = nullptr;
    TRzLabel* lblVersion = nullptr;
    TRzLabel* RzLabel1 = nullptr;
};
