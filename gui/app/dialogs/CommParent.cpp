/*
 * Puts a frame of pictures round a dialog and lets its title strip drag the window. The
 * constructor creates the frame controls from a table, mostly without sizes; FormCreate later
 * measures the loaded pictures, places the pieces and cuts the window to a rounded shape. A
 * derived form must therefore have its skin applied before it calls this FormCreate. The free
 * functions at the end give the dialogs their captions, with an English fallback, and their
 * embedded pictures.
 */
#include <gui/app/dialogs/CommParent.h>

#include <platform/base/Diagnostics.h>

#include <gui/components/ComponentClasses.h>
#include <gui/components/FSCommon.h>
#include <gui/components/GPGraphic.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TStream.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

namespace {

constexpr char16_t kProductTitle[] = u"Corvellan Tovari";
// CreateRoundRectRgn takes the width and height of the corner ellipse, so the corner radius is
// about half of this.
constexpr int kCornerDiameter = 41;

using F = TFrmCommParent;

// The frame pictures take their sizes from the skin; FormCreate lays them out round the window.
// clang-format off
const TFormRow kRows[] = {
//   member              name                    class               parent  bounds               layout                  caption
    {{},                 u"FrmCommParent",       u"TForm",           u"",    {},                  {},                     nullptr,
     {{u"ClientWidth", 361}, {u"ClientHeight", 343}, {u"Font.Name", u"Tahoma"}, {u"Font.Height", -11}},
     {{u"OnCreate", u"FormCreate"}}},
    {&F::ImgPLT,         u"ImgPLT",              u"TImage",          u"",    {},                  TAnchors{akLeft, akTop},           nullptr,
     {{u"AutoSize", true}, {u"Stretch", false}}},
    {&F::ImgPTop,        u"ImgPTop",             u"TImage",          u"",    {},                  TAnchors{akLeft, akTop, akRight},  nullptr,
     {{u"AutoSize", false}, {u"Stretch", true}}, {{u"OnMouseDown", u"ImgPTopMouseDown"}}},
    {&F::ImgPRT,         u"ImgPRT",              u"TImage",          u"",    {},                  TAnchors{akTop, akRight},          nullptr,
     {{u"AutoSize", true}, {u"Stretch", false}}},
    {&F::ImgPRight,      u"ImgPRight",           u"TImage",          u"",    {},                  TAnchors{akTop, akRight, akBottom}, nullptr,
     {{u"AutoSize", false}, {u"Stretch", true}}},
    {&F::ImgPRB,         u"ImgPRB",              u"TImage",          u"",    {},                  TAnchors{akRight, akBottom},       nullptr,
     {{u"AutoSize", true}, {u"Stretch", false}}},
    {&F::ImgPbottom,     u"ImgPbottom",          u"TImage",          u"",    {},                  TAnchors{akLeft, akRight, akBottom}, nullptr,
     {{u"AutoSize", false}, {u"Stretch", true}}},
    {&F::ImgPLB,         u"ImgPLB",              u"TImage",          u"",    {},                  TAnchors{akLeft, akBottom},        nullptr,
     {{u"AutoSize", false}, {u"Stretch", false}}},
    {&F::ImgPLeft,       u"ImgPLeft",            u"TImage",          u"",    {},                  TAnchors{akLeft, akTop, akBottom}, nullptr,
     {{u"AutoSize", false}, {u"Stretch", true}}},
    {&F::btnParentTLClose, u"btnParentTLClose",  u"TRzBmpButton",    u"",    {325, 10, 20, 20},   TAnchors{akTop, akRight},          u"",
     {{u"Bitmaps.TransparentColor", clOlive}}, {{u"OnClick", u"btnParentTLCloseClick"}}},
    {&F::RzLabel2007,    u"RzLabel2007",         u"TRzLabel",        u"",    {40, 16},            {},                     kProductTitle,
     {{u"Transparent", true}, {u"ParentFont", false}, {u"Font.Name", u"Tahoma"}, {u"Font.Height", -11},
      {u"Font.Color", clWhite}},
     {{u"OnMouseDown", u"RzLabel2007MouseDown"}}},
    {&F::Image2007,      u"Image2007",           u"TImage",          u"",    {16, 13, 17, 17},    TAnchors{akLeft, akTop}, nullptr,
     {{u"AutoSize", false}, {u"Stretch", false}}},
};

// FormCreate is virtual, so this entry reaches the override of a derived dialog, which then calls
// the base version itself.
const TFormHandler kHandlers[] = {
    {u"FormCreate",             Handler(&F::FormCreate)},
    {u"ImgPTopMouseDown",       Handler(&F::ImgPTopMouseDown)},
    {u"btnParentTLCloseClick",  Handler(&F::btnParentTLCloseClick)},
    {u"RzLabel2007MouseDown",   Handler(&F::RzLabel2007MouseDown)},
};
// clang-format on

} // namespace

TFrmCommParent::TFrmCommParent(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [&] {
        BuildForm(*this, ComponentClasses(), kRows, kHandlers);
        // Comes after BuildForm, which creates Image2007. This icon is compiled in and does not
        // depend on the skin.
        LoadFormPicture(Image2007->Picture(), u"FrmCommParent_Image2007");
    });
}

TFrmCommParent::~TFrmCommParent() = default;

void TFrmCommParent::FormCreate(TObject*)
{
    const int W = Width();
    const int H = Height();
    // The sizes come from the pictures, not the controls: a stretched control has the size of its
    // gap, not of its picture.
    const auto picture_width = [](TImage* image) { return image->Picture()->Width(); };
    const auto picture_height = [](TImage* image) { return image->Picture()->Height(); };

    ImgPLT->SetBounds(0, 0, picture_width(ImgPLT), picture_height(ImgPLT));
    // The top edge fills the gap between the corners. In a window 361 wide with corners 20 and 30
    // wide it starts at 20 and is 311 wide, ending at 331 where the right corner begins.
    ImgPTop->SetBounds(picture_width(ImgPLT), 0, W - picture_width(ImgPLT) - picture_width(ImgPRT),
                       picture_height(ImgPTop));
    ImgPRT->SetBounds(W - picture_width(ImgPRT), 0, picture_width(ImgPRT), picture_height(ImgPRT));
    // The bottom-left corner and the bottom edge reach one pixel past the window's left side, so the corner's
    // rounded edge lines up with the window's rounded shape.
    ImgPLB->SetBounds(-1, H - picture_height(ImgPLB), picture_width(ImgPLB), picture_height(ImgPLB));
    ImgPRB->SetBounds(W - picture_width(ImgPRB), H - picture_height(ImgPRB), picture_width(ImgPRB),
                      picture_height(ImgPRB));
    // The same sum downwards: with a height of 343 and corners 40 and 25 high, the edge starts at
    // 40 and is 278 high, ending at 318.
    ImgPLeft->SetBounds(0, picture_height(ImgPLT), picture_width(ImgPLeft),
                        H - picture_height(ImgPLT) - picture_height(ImgPLB));
    ImgPRight->SetBounds(W - picture_width(ImgPRight), picture_height(ImgPRT), picture_width(ImgPRight),
                         H - picture_height(ImgPRT) - picture_height(ImgPRB));
    // The corner starts at -1, so this edge starts one pixel early and is one pixel wider to end
    // at the right corner. With a width of 361 and corners 20 and 30 wide it starts at 19, is 312
    // wide and ends at 331.
    ImgPbottom->SetBounds(picture_width(ImgPLB) - 1, H - picture_height(ImgPbottom),
                          W - picture_width(ImgPLB) - picture_width(ImgPRB) + 1, picture_height(ImgPbottom));
    // Keeps the margin of the table, where the button stands at 325 in a window 361 wide.
    btnParentTLClose->SetBounds(W - 36, 10, btnParentTLClose->Width(), btnParentTLClose->Height());

    // The system owns the region once it is set, so it must not be deleted here. The region and
    // the layout fit the size the window has now; neither follows a later resize by itself.
    SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, W, H, kCornerDiameter, kCornerDiameter), TRUE);
    // Overwrites any earlier caption, so a dialog with a title of its own sets it after calling
    // this method, as TFrmBackground does.
    RzLabel2007->SetCaption(kProductTitle);
}

void TFrmCommParent::ImgPTopMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    DragWindow();
}

// The label lies over the title strip and takes the presses made on it, so it needs a handler of
// its own to keep the whole strip draggable.
void TFrmCommParent::RzLabel2007MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    DragWindow();
}

void TFrmCommParent::btnParentTLCloseClick(TObject*)
{
    // Derived dialogs that need a definite modal result replace this handler in their FormCreate.
    Close();
}

void TFrmCommParent::DragWindow()
{
    // The press gave the mouse capture to this window. It has to be released first, or the
    // system's own move loop would not get the mouse.
    ReleaseCapture();
    // The move the desktop starts for a press on a caption.
    SendMessageW(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

String LanguageCaption(int id, const String& english)
{
    // An empty text counts as missing, so an entry left blank in the language file also shows the
    // English words.
    const String text = GetHintStringW(id);
    return text.empty() ? english : text;
}

void LoadFormPicture(TPicture* picture, const String& name)
{
    // The stream is opened and decoded before the target is touched, so a missing resource or a
    // damaged PNG leaves the picture as it was.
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

// The initialiser of the local static runs on the first call only, even if calls overlap. Its
// result is kept just to hold that place.
void LoadFormBitmap(TBitmap* bitmap, const String& name)
{
    // The compiled-in pictures become program bitmaps once, on first need.
    static const int registered = RegisterEmbeddedBitmaps(PicturesModule(), u"Tovari");
    (void)registered;
    // Follows the registration, so the name can be found on the very first call too.
    bitmap->LoadFromResourceName(PicturesModule(), name);
}
