// The missing media dialog: lists the files a project refers to that are no longer on disk and asks whether the
// project may be repaired (Ok) or the command that asked is to be abandoned (Cancel or close). What a repair
// does to the project is its caller's; the dialog only asks. GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>

#include <functional>
#include <string>
#include <vector>

class TRzLabel;
class TRzMemo;

class TFrmLoseDlg : public TFrmCommParent {
public:
    explicit TFrmLoseDlg(TComponent* AOwner);
    ~TFrmLoseDlg() override;

    // The skin, the frame's layout, then the language's captions.
    void FormCreate(TObject* Sender) override;
    void btnDelClick(TObject* Sender);
    void BtnCancelClick(TObject* Sender);
    void btnTlCloseClick(TObject* Sender);

    TRzLabel* Label1 = nullptr;
    TRzMemo* RzMemo1 = nullptr;
    TRzBmpButton* btnDel = nullptr;
    TRzBmpButton* btnCancel = nullptr;
};

// Shows the dialog modally with one line per file, in the order given (a file listed twice shows twice). True
// when the user pressed Ok; false for Cancel or a close. Blocks, delivering the thread's messages; the dialog
// is freed before the function returns.
bool ShowLoseDlg(const std::vector<std::u16string>& files);

// Tests answer the dialog without a window: while an answerer is installed, ShowLoseDlg shows nothing and
// returns what the answerer returns for the list. nullptr shows the dialog again.
using LoseDlgAnswerer = std::function<bool(const std::vector<std::u16string>& files)>;
void SetLoseDlgAnswerer(LoseDlgAnswerer answerer);
