/*
 * Floats three picture buttons over the bottom of a preview panel and reports their releases to
 * the main window. Mouse events change a look field through Press or Release, DrawBar composes the
 * background and button pictures into m_picture, and Present hands that to the layered window and
 * to the panels on it. Paints repeat m_picture at the alpha kept in FBlend. Pictures are cached by
 * path after their first load. A timer fades the bar step by step until it hides, and pointer
 * movement over it brings back full alpha. Attach supplies the two windows that positioning and
 * messages depend on.
 */
#include <gui/app/preview/PlayToolBar.h>

#include <gui/app/base/PlayBarMessages.h>
#include <gui/app/base/WriteLog.h>
#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/qt/Dwm.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Path.h>
#include <platform/win32/Rects.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using F = TFrmPlayToolBar;

// clang-format off
const TFormRow kRows[] = {
//   member          name              class         parent        bounds                layout   caption
    {{},             u"FrmPlayToolBar", u"TForm",     u"",          {0, 0, 177, 66},      {},      u"FrmPlayToolBar",
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 177}, {u"ClientHeight", 66},
      {u"Color", clBlack}},
     {{u"OnCreate", u"FormCreate"}}},
    {&F::RzPanel1,   u"RzPanel1",      u"TRzPanel",  u"",          {0, 0, 177, 66},      alClient, u"",
     {{u"BorderOuter", fsNone}, {u"Color", clBlack}}, {{u"OnMouseDown", u"RzPanel1MouseDown"}}},
    {&F::PnlPlay,    u"PnlPlay",       u"TRzPanel",  u"RzPanel1",  {13, 10, 45, 45},     {},      u"",
     {{u"BorderOuter", fsNone}, {u"Color", clBlack}}, {{u"OnMouseDown", u"PnlPlayMouseDown"}}},
    {&F::PnlPause,   u"PnlPause",      u"TRzPanel",  u"RzPanel1",  {66, 10, 45, 45},     {},      u"",
     {{u"BorderOuter", fsNone}, {u"Color", clBlack}}, {{u"OnMouseDown", u"PnlPauseMouseDown"}}},
    {&F::PnlStop,    u"PnlStop",       u"TRzPanel",  u"RzPanel1",  {119, 10, 45, 45},    {},      u"",
     {{u"BorderOuter", fsNone}, {u"Color", clBlack}}, {{u"OnMouseDown", u"PnlStopMouseDown"}}},
    {&F::TimerFade,  u"TimerFade",     u"TTimer",    u"",          {},                   {},      nullptr,
     {{u"Enabled", false}, {u"Interval", 50}}, {{u"OnTimer", u"TimerFadeTimer"}}},
};

// The names must match the handler names in kRows, which is how a row's event finds its method.
// Enter, leave, up, move and paint are not here: the constructor binds them directly.
const TFormHandler kHandlers[] = {
    {u"FormCreate",        Handler(&F::FormCreate)},
    {u"RzPanel1MouseDown", Handler(&F::RzPanel1MouseDown)},
    {u"PnlPlayMouseDown",  Handler(&F::PnlPlayMouseDown)},
    {u"PnlPauseMouseDown", Handler(&F::PnlPauseMouseDown)},
    {u"PnlStopMouseDown",  Handler(&F::PnlStopMouseDown)},
    {u"TimerFadeTimer",    Handler(&F::TimerFadeTimer)},
};

// Each button's pictures by look: normal, hot, pressed, disabled.
using LookPictures = std::array<std::u16string_view, 4>;
// Compose uses the look value as the index, so the order here must follow the kLook constants.
constexpr LookPictures kPlayPictures{kResPlayButton, kResPlayButtonHot, kResPlayButtonDown, kResPlayButtonDisabled};
constexpr LookPictures kPausePictures{kResPauseButton, kResPauseButtonHot, kResPauseButtonDown,
                                      kResPauseButtonDisabled};
constexpr LookPictures kStopPictures{kResStopButton, kResStopButtonHot, kResStopButtonDown, kResStopButtonDisabled};
// clang-format on

// The skin's picture, relative to the program folder, moved into the bar's own skin folder.
std::u16string SkinPicture(const std::u16string& skin_folder, std::u16string_view resource)
{
    std::u16string_view relative = resource;
    const std::u16string_view default_folder = kResSkinFolder;
    // A resource under the default folder loses that folder's name and, by the + 1, the separator
    // after it; a folder name of 4 characters removes 5. Other resources keep their whole relative
    // path.
    if (relative.substr(0, default_folder.size()) == default_folder)
        relative.remove_prefix(default_folder.size() + 1);
    return path::Join(path::Join(ProgramFolder(), skin_folder), std::u16string(relative));
}

// Writes `picture`'s part under the window (its top left corner at `origin` in the picture) into the window's
// retained pixels and shows them.
void ShowPart(HWND window, const BarPicture& picture, POINT origin, bool per_pixel_alpha)
{
    WindowPixels pixels{};
    if (!window || !GetWindowPixels(window, &pixels))
        return;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const int px = origin.x + x;
            const int py = origin.y + y;
            // The window may reach beyond the picture; those pixels are written as 0 so that
            // nothing from an earlier draw stays in the retained bits.
            const bool inside = px >= 0 && py >= 0 && px < picture.width && py < picture.height;
            pixels.bits[pixels.stride * y + x] = inside ? picture.at(px, py) : 0;
        }
    }
    WindowLayering layering;
    layering.perPixelAlpha = per_pixel_alpha;
    SetWindowLayering(window, layering);
    WindowPixelsChanged(window, RECT{0, 0, pixels.width, pixels.height});
}

// Carries the target of LayChildFrame through the LPARAM of EnumChildWindows. The pixel vector is
// borrowed from PixelsUnder, which outlives the enumeration because that call returns after the
// last child. `origin` is the panel's client corner on the screen.
struct ChildFrames {
    HWND panel;
    POINT origin;
    std::vector<uint32_t>* pixels;
    int width;
    int height;
};

// Lays a child window's back buffer (the engine's video window) over the panel's pixels, stretched over the
// child's rectangle as its surface shows it.
BOOL CALLBACK LayChildFrame(HWND child, LPARAM lParam)
{
    auto& frames = *reinterpret_cast<ChildFrames*>(lParam);
    const std::shared_ptr<const WindowBackBuffer> frame = GetWindowBackBuffer(child);
    // TRUE skips this child and goes on with the next; FALSE would end the enumeration and leave
    // later children out.
    if (!frame || frame->width <= 0 || frame->height <= 0 || !IsWindowVisible(child))
        return TRUE;
    RECT place{};
    GetWindowRect(child, &place);
    // From screen to panel coordinates, the ones the pixel vector is indexed by.
    OffsetRect(&place, -frames.origin.x, -frames.origin.y);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    for (int y = std::max(0, int(place.top)); y < std::min(frames.height, int(place.bottom)); ++y) {
        // Picks the nearest earlier source row. A frame 240 high on a child 480 high reads row 239
        // for the child's row 479, so the index stays inside the frame.
        const int sy = (y - place.top) * frame->height / std::max(height, 1);
        for (int x = std::max(0, int(place.left)); x < std::min(frames.width, int(place.right)); ++x) {
            const int sx = (x - place.left) * frame->width / std::max(width, 1);
            (*frames.pixels)[size_t(y) * size_t(frames.width) + size_t(x)] =
                frame->pixels[size_t(sy) * size_t(frame->width) + size_t(sx)];
        }
    }
    return TRUE;
}

} // namespace

TFrmPlayToolBar::TFrmPlayToolBar(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [this] {
        // Has to come before the bind calls: it creates the components and fills the panel members
        // they use.
        BuildForm(*this, ComponentClasses(), kRows, kHandlers);
        // The class tables name only the mouse events the other forms bind; the bar's buttons need the rest.
        const auto bind = [this](TRzPanel* panel, auto enter, auto leave, auto up) {
            panel->OnMouseEnter = [this, enter](TObject* sender) { (this->*enter)(sender); };
            panel->OnMouseLeave = [this, leave](TObject* sender) { (this->*leave)(sender); };
            panel->OnMouseUp = [this, up](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
                (this->*up)(sender, button, shift, x, y);
            };
            // The buttons are windows that cover parts of RzPanel1, so moves over them are passed
            // on here; otherwise pointing at a button would not stop a fade.
            panel->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
                RzPanel1MouseMove(sender, shift, x, y);
            };
            // A paint of one panel presents the whole bar again, since Present fills the bar and
            // its panels from the same picture.
            panel->OnPaint = [this](TObject*) { FormPaint(this); };
        };
        bind(PnlPlay, &F::PnlPlayMouseEnter, &F::PnlPlayMouseLeave, &F::PnlPlayMouseUp);
        bind(PnlPause, &F::PnlPauseMouseEnter, &F::PnlPauseMouseLeave, &F::PnlPauseMouseUp);
        bind(PnlStop, &F::PnlStopMouseEnter, &F::PnlStopMouseLeave, &F::PnlStopMouseUp);
        RzPanel1->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
            RzPanel1MouseMove(sender, shift, x, y);
        };
        RzPanel1->OnPaint = [this](TObject*) { FormPaint(this); };
        OnPaint = [this](TObject* sender) { FormPaint(sender); };
    });
}

void TFrmPlayToolBar::CreateParams(TCreateParams& Params)
{
    // The base fills in its styles first and the flags are then added to them. WS_EX_LAYERED is
    // left to Present, which sets it when it is absent.
    TForm::CreateParams(Params);
    // Over everything, without a task bar entry, and never taking the focus from the main window.
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

// Sets the skin folder before drawing because Compose builds its picture paths from it. The draw
// also gives m_picture its first content, without which FormPaint does nothing.
void TFrmPlayToolBar::FormCreate(TObject*)
{
    FSkinFolder = kResSkinFolder;
    FPlayLook = kLookNormal;
    FPauseLook = kLookNormal;
    FStopLook = kLookNormal;
    DrawBar(100);
}

void TFrmPlayToolBar::FormPaint(TObject*)
{
    // A paint shows what the bar last composed; the looks change only through their setters.
    if (m_picture.width > 0)
        Present(m_picture, FBlend.SourceConstantAlpha);
}

const BarPicture& TFrmPlayToolBar::Picture(const std::u16string& Path, int Width, int Height)
{
    auto known = m_pictures.find(Path);
    if (known != m_pictures.end())
        return known->second;
    Result<BarPicture> picture = LoadBarPicture(Path);
    // A picture that cannot be read leaves its place empty and says which, once; the bar still works.
    if (!picture)
        WriteLog(3, picture.error().message());
    return m_pictures.emplace(Path, picture ? std::move(picture.value()) : EmptyBarPicture(Width, Height))
        .first->second;
}

BarPicture TFrmPlayToolBar::Compose(bool BackgroundOnly)
{
    // A copy, so that drawing the buttons does not alter the cached background. Its size is that
    // of the picture file; the client size counts only if the file cannot be read.
    BarPicture picture = Picture(SkinPicture(FSkinFolder, kResPlayBar), ClientWidth(), ClientHeight());
    if (BackgroundOnly)
        return picture;
    // A look above 3 falls back to the disabled picture, which keeps the index inside the four
    // entries. The panel's Left and Top serve directly as picture coordinates because RzPanel1
    // fills the form from its corner: the pause button goes to (66, 10) as laid out in kRows.
    const auto button = [&](const LookPictures& pictures, uint8_t look, TRzPanel* panel) {
        const BarPicture& face =
            Picture(SkinPicture(FSkinFolder, pictures[std::min<size_t>(look, 3)]), panel->Width(), panel->Height());
        DrawOver(picture, face, panel->Left(), panel->Top());
    };
    button(kPlayPictures, FPlayLook, PnlPlay);
    button(kPausePictures, FPauseLook, PnlPause);
    button(kStopPictures, FStopLook, PnlStop);
    return picture;
}

// Copies the panel's client pixels, lays its child windows over them and cuts out the part beneath
// the bar. Places outside the panel stay 0, and so does the whole result without a preview window
// or when the copy fails; FlattenOver treats those zeros as opaque black.
std::vector<uint32_t> TFrmPlayToolBar::PixelsUnder(int Width, int Height) const
{
    std::vector<uint32_t> under(size_t(std::max(Width, 0)) * size_t(std::max(Height, 0)), 0);
    if (!FPreviewWindow || !IsWindow(FPreviewWindow) || under.empty())
        return under;
    RECT bar{};
    GetWindowRect(const_cast<TFrmPlayToolBar*>(this)->Handle(), &bar);
    POINT origin{0, 0};
    ::ClientToScreen(FPreviewWindow, &origin);
    std::vector<uint32_t> panel;
    int panel_width = 0;
    int panel_height = 0;
    if (const auto copy = CopyWindowClientPixels(FPreviewWindow)) {
        panel = copy->pixels;
        panel_width = copy->width;
        panel_height = copy->height;
        ChildFrames frames{FPreviewWindow, origin, &panel, panel_width, panel_height};
        // Runs after the panel's own pixels are in place, since the children lie on top of them
        // and overwrite what they cover.
        EnumChildWindows(FPreviewWindow, LayChildFrame, reinterpret_cast<LPARAM>(&frames));
    }
    for (int y = 0; y < Height; ++y) {
        // With the bar's top at 500 on the screen and the panel's client area starting at 200, the
        // bar's row 0 reads panel row 300.
        const int py = bar.top - origin.y + y;
        for (int x = 0; x < Width; ++x) {
            const int px = bar.left - origin.x + x;
            if (px >= 0 && py >= 0 && px < panel_width && py < panel_height)
                under[size_t(y) * size_t(Width) + size_t(x)] = panel[size_t(py) * size_t(panel_width) + size_t(px)];
        }
    }
    return under;
}

// Shows a premultiplied picture at a constant alpha, either blended by the desktop or flattened
// here first. The mode is chosen afresh on each call, so a change of composition takes effect at
// the next draw. The result reports the layered update alone, not the panels.
bool TFrmPlayToolBar::Present(const BarPicture& Picture, uint8_t Alpha)
{
    // UpdateLayeredWindow fails on a window without this style. Testing on each call also covers a
    // window handle that was created anew, as CreateParams does not set it.
    if ((GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
    FBlend.SourceConstantAlpha = Alpha;
    BOOL composed = FALSE;
    DwmIsCompositionEnabled(&composed);
    m_drawnOpaque = !composed;
    BarPicture shown = Picture;
    // A copy, so that the opaque settings below do not replace the alpha in FBlend, which
    // FormPaint uses to repeat the draw.
    BLENDFUNCTION blend = FBlend;
    if (m_drawnOpaque) {
        // Nothing on the desktop blends the bar with the preview: it is laid over the panel's pixels here and
        // shown opaque, faded by its constant alpha against them.
        shown = FlattenOver(WithConstantAlpha(Picture, Alpha), PixelsUnder(Picture.width, Picture.height).data(),
                            size_t(Picture.width));
        // WithConstantAlpha has already applied the fade to the pixels; passing Alpha on again
        // would fade them twice.
        blend.SourceConstantAlpha = 255;
        blend.AlphaFormat = 0;
    }
    // The bar is a window of its own and its panels are windows too: each shows its part of the picture.
    const bool per_pixel = !m_drawnOpaque;
    std::vector<uint32_t> bits = shown.pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = shown.width;
    // A negative height makes the bitmap top down, the row order of BarPicture. At 32 bits a pixel
    // the rows have no padding, so one straight copy fills it.
    info.bmiHeader.biHeight = -shown.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* dib_bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &dib_bits, nullptr, 0);
    bool updated = false;
    if (dib && dib_bits) {
        std::copy(bits.begin(), bits.end(), static_cast<uint32_t*>(dib_bits));
        HGDIOBJ previous = SelectObject(memory, dib);
        SIZE size{shown.width, shown.height};
        POINT source{0, 0};
        // The null position leaves the window where it is, since placing is PlaceBar's task; the
        // size makes the window as large as the picture.
        updated = UpdateLayeredWindow(Handle(), nullptr, nullptr, &size, memory, &source, 0, &blend,
                                      per_pixel ? ULW_ALPHA : ULW_OPAQUE) != FALSE;
        // The bitmap must leave the device context before DeleteObject, which fails on a selected
        // one.
        SelectObject(memory, previous);
    }
    if (dib)
        DeleteObject(dib);
    DeleteDC(memory);
    ShowPart(RzPanel1->Handle(), shown, POINT{RzPanel1->Left(), RzPanel1->Top()}, per_pixel);
    // The buttons' positions are relative to RzPanel1, so its own offset is added to reach picture
    // coordinates.
    for (TRzPanel* panel : {PnlPlay, PnlPause, PnlStop})
        ShowPart(panel->Handle(), shown, POINT{RzPanel1->Left() + panel->Left(), RzPanel1->Top() + panel->Top()},
                 per_pixel);
    return updated;
}

// Keeps the composed picture in m_picture before presenting it, so a later paint repeats this draw
// even if the update failed. FOpacity and the timer are left alone.
void TFrmPlayToolBar::DrawBar(int Opacity)
{
    m_picture = Compose(false);
    const uint8_t alpha = Opacity >= 100 ? 255 : FadeAlpha(Opacity);
    if (!Present(m_picture, alpha))
        WriteLog(3, "Failed to UpdateLayeredWindow");
}

// Draws before showing, so the window does not appear with an older picture or a faded alpha.
// FOpacity keeps its value, as StartFade resets it.
void TFrmPlayToolBar::ShowBar()
{
    DrawBar(100);
    if (!Visible())
        Show();
    FShown = 1;
    TimerFade->SetEnabled(false);
}

// Nothing is drawn until the first tick. FShown drops to 0 at once, although the bar stays visible
// while it fades; calling this during a fade starts again from 100.
void TFrmPlayToolBar::StartFade()
{
    FOpacity = 100;
    TimerFade->SetEnabled(true);
    FShown = 0;
}

// Replaces m_picture with the bare background and stores alpha 0, so a later paint repeats the
// invisible state rather than the last buttons.
void TFrmPlayToolBar::HideBar()
{
    m_picture = Compose(true);
    Present(m_picture, 0);
    // Alpha 0 shows nothing; without a blending desktop only a hidden window shows nothing.
    if (Visible())
        Hide();
    FShown = 0;
}

void TFrmPlayToolBar::TimerFadeTimer(TObject*)
{
    // Tested before the step, so opacity 0 is still presented for one tick. From 100, ten ticks
    // draw 90 down to 0 and the eleventh hides the bar, about 550 ms at the 50 ms interval.
    if (FOpacity < 1) {
        TimerFade->SetEnabled(false);
        HideBar();
        return;
    }
    FOpacity -= 10;
    m_picture = Compose(false);
    if (!Present(m_picture, FadeAlpha(FOpacity)))
        WriteLog(3, "failed to UpdateLayeredWindow");
}

void TFrmPlayToolBar::Attach(HWND MainWindow, HWND PreviewWindow)
{
    FMainWindow = MainWindow;
    FPreviewWindow = PreviewWindow;
    PlaceBar();
}

// Centres with integer division: for a panel from 100 to 900 and a bar 177 wide, left = 100 + 623
// / 2 = 411.
void TFrmPlayToolBar::PlaceBar()
{
    if (!FPreviewWindow)
        return;
    RECT preview{};
    GetWindowRect(FPreviewWindow, &preview);
    const int left = preview.left + ((preview.right - preview.left) - Width()) / 2;
    const int top = preview.bottom - Height();
    // Moving the bar brings a WM_MOVE, for which Dispatch calls this method again; the comparison
    // ends that loop once the bar is in place.
    if (left != Left() || top != Top())
        SetBounds(left, top, Width(), Height());
}

// Unlike Press, the three look setters also act on a disabled button, which makes them the way to
// enable it again.
void TFrmPlayToolBar::SetPlayLook(uint8_t Look)
{
    FPlayLook = Look;
    DrawBar(100);
}

void TFrmPlayToolBar::SetPauseLook(uint8_t Look)
{
    FPauseLook = Look;
    DrawBar(100);
}

void TFrmPlayToolBar::SetStopLook(uint8_t Look)
{
    FStopLook = Look;
    DrawBar(100);
}

// Look refers to one of the three look fields, so the assignment changes what Compose reads in the
// DrawBar that follows. A disabled button returns early, without a redraw.
void TFrmPlayToolBar::Press(uint8_t& Look, uint8_t NewLook)
{
    if (Look == kLookDisabled)
        return;
    Look = NewLook;
    DrawBar(100);
}

// The look goes back to normal, not hot, even with the pointer still over the button. The message
// is posted, so this handler returns without waiting for the main window to act on it.
void TFrmPlayToolBar::Release(uint8_t& Look, UINT Message)
{
    if (Look == kLookDisabled)
        return;
    Look = kLookNormal;
    DrawBar(100);
    if (FMainWindow)
        PostMessageW(FMainWindow, Message, 0, 0);
}

void TFrmPlayToolBar::PnlPlayMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    Press(FPlayLook, kLookPressed);
}

void TFrmPlayToolBar::PnlPlayMouseEnter(TObject*)
{
    Press(FPlayLook, kLookHot);
}

// Leaving also ends a pressed look, so the button does not stay down when the pointer moves away.
void TFrmPlayToolBar::PnlPlayMouseLeave(TObject*)
{
    Press(FPlayLook, kLookNormal);
}

void TFrmPlayToolBar::PnlPlayMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Release(FPlayLook, WM_PLAYBAR_PLAY);
}

// Pause and stop follow the play button's pattern, each with its own look field and message.
void TFrmPlayToolBar::PnlPauseMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    Press(FPauseLook, kLookPressed);
}

void TFrmPlayToolBar::PnlPauseMouseEnter(TObject*)
{
    Press(FPauseLook, kLookHot);
}

void TFrmPlayToolBar::PnlPauseMouseLeave(TObject*)
{
    Press(FPauseLook, kLookNormal);
}

void TFrmPlayToolBar::PnlPauseMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Release(FPauseLook, WM_PLAYBAR_PAUSE);
}

void TFrmPlayToolBar::PnlStopMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    Press(FStopLook, kLookPressed);
}

void TFrmPlayToolBar::PnlStopMouseEnter(TObject*)
{
    Press(FStopLook, kLookHot);
}

void TFrmPlayToolBar::PnlStopMouseLeave(TObject*)
{
    Press(FStopLook, kLookNormal);
}

void TFrmPlayToolBar::PnlStopMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Release(FStopLook, WM_PLAYBAR_STOP);
}

// Does nothing, but kRows and kHandlers name it; removing it means changing both tables.
void TFrmPlayToolBar::RzPanel1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

// Reached from the background and, through the constructor's bindings, from the buttons. It
// cancels a running fade and redraws the bar on each move.
void TFrmPlayToolBar::RzPanel1MouseMove(TObject*, TShiftState, int, int)
{
    ShowBar();
}

void TFrmPlayToolBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PLAYBAR_FOLLOW) {
        PlaceBar();
        return;
    }
    // The form processes a move first, so PlaceBar compares against the position after it and puts
    // the bar back over the panel.
    TForm::Dispatch(Message);
    if (Message.Msg == WM_MOVE)
        PlaceBar();
}
