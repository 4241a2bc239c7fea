// The skinned base window of the program's dialogs: eight frame pictures round the edge, a title strip with the
// program's icon and title, a close button at the top right, rounded corners, and dragging by the title strip.
//
// A derived dialog builds its own controls in its constructor and overrides FormCreate: there it applies the
// skin to itself (ApplySkin) and then calls TFrmCommParent::FormCreate, which lays the frame out from the sizes
// of the pictures the skin gave. GUI thread only.
#pragma once

#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TPicture.h>

class TImage;
class TRzBmpButton;
class TRzLabel;

class TFrmCommParent : public TForm {
public:
    explicit TFrmCommParent(TComponent* AOwner);
    ~TFrmCommParent() override;

    // Lays the frame out round the window's outer size (each piece as large as its picture, the edges
    // stretched between the corners), gives the window its rounded shape and the product title.
    virtual void FormCreate(TObject* Sender);
    // A press of any mouse button on the title strip or the title moves the window with the mouse.
    void ImgPTopMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RzLabel2007MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void btnParentTLCloseClick(TObject* Sender);

    TImage* ImgPLT = nullptr;
    TImage* ImgPTop = nullptr;
    TImage* ImgPRT = nullptr;
    TImage* ImgPRight = nullptr;
    TImage* ImgPRB = nullptr;
    TImage* ImgPbottom = nullptr;
    TImage* ImgPLB = nullptr;
    TImage* ImgPLeft = nullptr;
    TRzBmpButton* btnParentTLClose = nullptr;
    TRzLabel* RzLabel2007 = nullptr;
    TImage* Image2007 = nullptr;

protected:
    // Hands the mouse to the desktop, which moves the window as if its caption were dragged.
    void DragWindow();
};

// The language file's text `id`, or `english` (the form's own text) when the file has none for it, so that a
// missing language file leaves readable captions rather than blank ones.
String LanguageCaption(int id, const String& english);

// Loads one of the pictures the forms keep compiled into the program ("<form>_<component>[_<state>]"): a PNG into
// a picture (the picture formats must be registered, see RegisterGPGraphics), a BMP into a bitmap. A missing
// picture leaves the target empty and is reported on the diagnostics channel.
void LoadFormPicture(TPicture* picture, const String& name);
void LoadFormBitmap(TBitmap* bitmap, const String& name);
