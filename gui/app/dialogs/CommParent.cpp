#include <gui/app/dialogs/CommParent.h>

#include <platform/base/Diagnostics.h>

#include <gui/components/FSCommon.h>
#include <gui/components/GPGraphic.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TStream.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

namespace {

constexpr char16_t kProductTitle[] = u"Corvellan Tovari";
constexpr int kCornerDiameter = 41;

TImage* MakeImage(TForm* form, const char16_t* name, bool auto_size, bool stretch, TAnchors anchors)
{
    auto* image = new TImage(form);
    image->SetName(name);
    image->SetParent(form);
    image->SetAutoSize(auto_size);
    image->SetStretch(stretch);
    image->SetAnchors(anchors);
    return image;
}

} // namespace

TFrmCommParent::TFrmCommParent(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [&] {
        SetName(u"FrmCommParent");
        SetClientWidth(361);
        SetClientHeight(343);
        Font()->SetName(u"Tahoma");
        Font()->SetHeight(-11);

        ImgPLT = MakeImage(this, u"ImgPLT", true, false, {akLeft, akTop});
        ImgPTop = MakeImage(this, u"ImgPTop", false, true, {akLeft, akTop, akRight});
        ImgPTop->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            ImgPTopMouseDown(Sender, Button, Shift, X, Y);
        };
        ImgPRT = MakeImage(this, u"ImgPRT", true, false, {akTop, akRight});
        ImgPRight = MakeImage(this, u"ImgPRight", false, true, {akTop, akRight, akBottom});
        ImgPRB = MakeImage(this, u"ImgPRB", true, false, {akRight, akBottom});
        ImgPbottom = MakeImage(this, u"ImgPbottom", false, true, {akLeft, akRight, akBottom});
        ImgPLB = MakeImage(this, u"ImgPLB", false, false, {akLeft, akBottom});
        ImgPLeft = MakeImage(this, u"ImgPLeft", false, true, {akLeft, akTop, akBottom});

        btnParentTLClose = new TRzBmpButton(this);
        btnParentTLClose->SetName(u"btnParentTLClose");
        btnParentTLClose->SetParent(this);
        btnParentTLClose->SetBounds(ClientWidth() - 36, 10, 20, 20);
        btnParentTLClose->SetAnchors({akTop, akRight});
        btnParentTLClose->SetCaption(u"");
        btnParentTLClose->Bitmaps()->SetTransparentColor(clOlive);
        btnParentTLClose->OnClick = [this](TObject* Sender) { btnParentTLCloseClick(Sender); };

        RzLabel2007 = new TRzLabel(this);
        RzLabel2007->SetName(u"RzLabel2007");
        RzLabel2007->SetParent(this);
        RzLabel2007->SetLeft(40);
        RzLabel2007->SetTop(16);
        RzLabel2007->SetTransparent(true);
        RzLabel2007->SetParentFont(false);
        RzLabel2007->Font()->SetName(u"Tahoma");
        RzLabel2007->Font()->SetHeight(-11);
        RzLabel2007->Font()->SetColor(clWhite);
        RzLabel2007->SetCaption(kProductTitle);
        RzLabel2007->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            RzLabel2007MouseDown(Sender, Button, Shift, X, Y);
        };

        Image2007 = MakeImage(this, u"Image2007", false, false, {akLeft, akTop});
        Image2007->SetBounds(16, 13, 17, 17);
        LoadFormPicture(Image2007->Picture(), u"FrmCommParent_Image2007");
    });
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TFrmCommParent::~TFrmCommParent() = default;

void TFrmCommParent::FormCreate(TObject*)
{
    const int W = Width();
    const int H = Height();
    const auto picture_width = [](TImage* image) { return image->Picture()->Width(); };
    const auto picture_height = [](TImage* image) { return image->Picture()->Height(); };

    ImgPLT->SetBounds(0, 0, picture_width(ImgPLT), picture_height(ImgPLT));
    ImgPTop->SetBounds(picture_width(ImgPLT), 0, W - picture_width(ImgPLT) - picture_width(ImgPRT),
                       picture_height(ImgPTop));
    ImgPRT->SetBounds(W - picture_width(ImgPRT), 0, picture_width(ImgPRT), picture_height(ImgPRT));
    // The bottom-left corner and the bottom edge reach one pixel past the window's left side, so the corner's
    // rounded edge lines up with the window's rounded shape.
    ImgPLB->SetBounds(-1, H - picture_height(ImgPLB), picture_width(ImgPLB), picture_height(ImgPLB));
    ImgPRB->SetBounds(W - picture_width(ImgPRB), H - picture_height(ImgPRB), picture_width(ImgPRB),
                      picture_height(ImgPRB));
    ImgPLeft->SetBounds(0, picture_height(ImgPLT), picture_width(ImgPLeft),
                        H - picture_height(ImgPLT) - picture_height(ImgPLB));
    ImgPRight->SetBounds(W - picture_width(ImgPRight), picture_height(ImgPRT), picture_width(ImgPRight),
                         H - picture_height(ImgPRT) - picture_height(ImgPRB));
    ImgPbottom->SetBounds(picture_width(ImgPLB) - 1, H - picture_height(ImgPbottom),
                          W - picture_width(ImgPLB) - picture_width(ImgPRB) + 1, picture_height(ImgPbottom));
    btnParentTLClose->SetBounds(W - 36, 10, btnParentTLClose->Width(), btnParentTLClose->Height());

    SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, W, H, kCornerDiameter, kCornerDiameter), TRUE);
    RzLabel2007->SetCaption(kProductTitle);
}

void TFrmCommParent::ImgPTopMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    DragWindow();
}

void TFrmCommParent::RzLabel2007MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    DragWindow();
}

void TFrmCommParent::btnParentTLCloseClick(TObject*)
{
    Close();
}

void TFrmCommParent::DragWindow()
{
    ReleaseCapture();
    // The move the desktop starts for a press on a caption.
    SendMessageW(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

String LanguageCaption(int id, const String& english)
{
    const String text = GetHintStringW(id);
    return text.empty() ? english : text;
}

void LoadFormPicture(TPicture* picture, const String& name)
{
    try {
        TResourceStream stream(PicturesModule(), name);
        GDIPOBJ::TPNGImage graphic;
        graphic.LoadFromStream(&stream);
        picture->SetGraphic(&graphic);
    } catch (const std::exception& failure) {
        // The form shows without the picture, as a form whose stored picture is empty does.
        Diagnose(DiagnosticLevel::Warning, "dialogs", "no form picture %s: %s", ToUtf8(name).c_str(), failure.what());
    }
}

void LoadFormBitmap(TBitmap* bitmap, const String& name)
{
    // The compiled-in pictures become program bitmaps once, on first need.
    static const int registered = RegisterEmbeddedBitmaps(PicturesModule(), u"Tovari");
    (void)registered;
    bitmap->LoadFromResourceName(PicturesModule(), name);
}
