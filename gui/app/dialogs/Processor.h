// The progress window of long loops on the GUI thread (adding media, captions for every slide): a bordered bar
// under a "please wait" line. Its user makes it with an owner, shows it without making it modal, sets the bar's
// Percent as the work goes on and frees it at the end. GUI thread only.
#pragma once

#include <platform/vcl/TCustomForm.h>

class TRzLabel;
class TRzPanel;
class TRzProgressBar;

// Sent or posted to the window: the bar's Percent becomes the low 16 bits of wParam.
constexpr UINT WM_PROCESSOR_PERCENT = WM_USER + 502;

class TfrmProcessor : public TForm {
public:
    explicit TfrmProcessor(TComponent* AOwner);
    ~TfrmProcessor() override;

    void Dispatch(TMessage& Message) override;

    TRzPanel* RzPanel1 = nullptr;
    TRzLabel* lbl1 = nullptr;
    TRzProgressBar* pbProcessor = nullptr;
};
