// The program's message box: a skinned dialog with an icon, the message and one row of buttons (OK, Yes/No or
// Yes/No/Cancel). The program's windows ask their questions and report their errors through ShowGenerateMsgbox.
// GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>
#include <platform/win32/MessageBox.h>

#include <functional>
#include <string>

class TRzPanel;
class TRzPageControl;
class TRzTabSheet;
class TRzRichEdit;

// The kinds of box: the buttons each shows.
constexpr int kMsgboxOk = 0;
constexpr int kMsgboxYesNo = 1;
constexpr int kMsgboxYesNoCancel = 2;

class TFrmGenerateMsgbox : public TFrmCommParent {
public:
    explicit TFrmGenerateMsgbox(TComponent* AOwner);
    ~TFrmGenerateMsgbox() override;

    // The frame's close button leaves the box without an answer; the buttons take the language's captions; the
    // skin, then the frame's layout.
    void FormCreate(TObject* Sender) override;
    // A press anywhere on the window's own surface moves it with the mouse.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Each button stores its code as the box's answer and ends the box.
    void btnOkClick(TObject* Sender);
    void btnYes1Click(TObject* Sender);
    void BtnNo1Click(TObject* Sender);
    void btnYes2Click(TObject* Sender);
    void btnNo2Click(TObject* Sender);
    void btnCancel2Click(TObject* Sender);
    // Ends the box without touching the stored answer.
    void btnTlCloseClick(TObject* Sender);

    TRzPanel* RzPanel1 = nullptr;
    TImage* Image1 = nullptr;
    TRzPageControl* PclBtn = nullptr;
    TRzTabSheet* tsOk = nullptr;
    TRzTabSheet* tsYesno = nullptr;
    TRzTabSheet* tsYesnocancel = nullptr;
    TRzRichEdit* RzRichEdit1 = nullptr;
    TRzBmpButton* btnOk = nullptr;
    TRzBmpButton* btnYes1 = nullptr;
    TRzBmpButton* btnNo1 = nullptr;
    TRzBmpButton* btnYes2 = nullptr;
    TRzBmpButton* btnNo2 = nullptr;
    TRzBmpButton* btnCancel2 = nullptr;

private:
    void answer(int code);
};

// The box ShowGenerateMsgbox shows now, null between boxes.
extern TFrmGenerateMsgbox* FrmGenerateMsgbox;

// Shows `text` in a new box of `kind` (kMsgboxOk, kMsgboxYesNo, kMsgboxYesNoCancel), modally, and returns the
// answer as a message-box code (platform/win32/MessageBox.h): IDOK for kind 0 however it was closed; IDYES or IDNO for
// kind 1, IDNO when it was closed without a button; IDYES, IDNO or IDCANCEL for kind 2, IDCANCEL when closed without a
// button. The icon comes from the skin folder ("Information.png" for kind 0, "Question.png" otherwise; the program
// registers the picture formats first, see RegisterGPGraphics); a missing or unreadable icon is reported on the
// diagnostics channel and the box shows without it. Another kind shows nothing and gives IDCANCEL. Blocks, delivering
// the thread's messages, until the box is closed; the box is freed before the function returns.
int ShowGenerateMsgbox(const std::u16string& text, int kind);

// Tests answer the program's questions without a window: while an answerer is installed, ShowGenerateMsgbox
// shows nothing and returns what the answerer returns for the text and kind. nullptr shows the box again.
using GenerateMsgboxAnswerer = std::function<int(const std::u16string& text, int kind)>;
void SetGenerateMsgboxAnswerer(GenerateMsgboxAnswerer answerer);
