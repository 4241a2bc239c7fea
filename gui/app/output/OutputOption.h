// The output options dialog: the video and audio settings of a movie for a player (video codec, picture size,
// frame rate and quality; audio codec, sample rate and quality), offered from the current device profile and
// written into the open project's settings on OK. GUI thread only.
#pragma once

#include <platform/vcl/TCustomForm.h>

class TImage;
class TLabel;
class TRzBitBtn;
class TRzBmpButton;
class TRzComboBox;
class TRzGroupBox;
class TRzLabel;
class TRzPageControl;
class TRzSpinEdit;
class TRzTabSheet;

class TFrmOutputOption : public TForm {
public:
    explicit TFrmOutputOption(TComponent* AOwner);
    ~TFrmOutputOption() override;

    // The language's captions.
    void FormCreate(TObject* Sender);
    // H.264 (the first codec) takes at most 320 x 240: a larger size silently becomes 320 x 240.
    void cmbVEncoderSelect(TObject* Sender);
    // The size spin edits follow the chosen resolution, and are editable only for "Customize..."; with an MPEG4
    // or 3GP project and H.264, a size wider than 320 is refused with a message and 320 x 240 is shown.
    void lsbResolutionSelect(TObject* Sender);
    // Writes the choices into the settings (device output types only) and ends the dialog with OK.
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void btnTlCloseClick(TObject* Sender);
    void btnDefaultClick(TObject* Sender);

    // Fills the lists from the device profile of `outputType` (6 to 10; the current DeviceProfile when there is
    // one, whatever its device) and selects the open project's settings in them. Types 0 to 5 show the page and
    // load nothing; larger types load nothing.
    void LoadSettings(int outputType);

    // The output type given to the show function.
    int FOutputType = 0;

    TRzPageControl* pgc = nullptr;
    TRzTabSheet* TabSheet3 = nullptr;
    TRzGroupBox* RzGroupBox1 = nullptr;
    TRzLabel* RzLabel5 = nullptr;
    TRzComboBox* cmbVEncoder = nullptr;
    TLabel* Label4 = nullptr;
    TRzComboBox* lsbResolution = nullptr;
    TRzLabel* lblWidth = nullptr;
    TRzSpinEdit* seMWidth = nullptr;
    TRzLabel* lblHeight = nullptr;
    TRzSpinEdit* seMHeight = nullptr;
    TLabel* Label5 = nullptr;
    TRzComboBox* cmbFramerate = nullptr;
    TLabel* Label8 = nullptr;
    TRzComboBox* cmbVQuality = nullptr;
    TImage* Image3 = nullptr;
    TRzGroupBox* RzGroupBox2 = nullptr;
    TRzLabel* RzLabel6 = nullptr;
    TRzComboBox* cmbAEncoder = nullptr;
    TLabel* Label9 = nullptr;
    TRzComboBox* cmbSamplerate = nullptr;
    TLabel* Label10 = nullptr;
    TRzComboBox* cmbAQuality = nullptr;
    TImage* Image1 = nullptr;
    TRzBmpButton* btnOk = nullptr;
    TRzBmpButton* btnCancel = nullptr;
    TRzBmpButton* btnTlClose = nullptr;
    TRzBitBtn* btnDefault = nullptr;

private:
    void showSize(int width, int height);
};

// The dialog ShowOutputOption shows now, null between dialogs.
extern TFrmOutputOption* FrmOutputOption;

// Shows the output options for `outputType` modally: 0 when the user confirmed with OK, -1 otherwise. Blocks,
// delivering the thread's messages; the dialog is freed before the function returns. A profile it made stays in
// DeviceProfile for the next dialog.
int ShowOutputOption(int outputType);
