// The floating play bar: a frameless, stay-on-top window of three buttons (play, pause, stop) over the bottom
// edge of the main window's preview panel. Its pictures are composed with their alpha and shown as a layered
// window; where the desktop does not blend windows (no compositing manager) the bar is laid opaque over the
// panel's pixels instead. It fades out in ten steps and talks to the main window only by posted messages
// (gui/app/base/PlayBarMessages.h).
//
// GUI thread only.
#pragma once

#include <gui/app/preview/BarPicture.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/TCustomForm.h>

#include <cstdint>
#include <map>
#include <string>

class TRzPanel;
class TTimer;

// A button's look: its picture, and whether it takes the mouse (a disabled one ignores it).
enum : uint8_t { kLookNormal = 0, kLookHot = 1, kLookPressed = 2, kLookDisabled = 3 };

class TFrmPlayToolBar : public TForm {
public:
    explicit TFrmPlayToolBar(TComponent* AOwner);

    // Each sets the button's look and draws the bar again at full alpha.
    void SetPlayLook(uint8_t Look);
    void SetPauseLook(uint8_t Look);
    void SetStopLook(uint8_t Look);
    // Drawn at full alpha and shown; a fade under way stops.
    void ShowBar();
    // Fades the bar out from full opacity, 10 percent each TimerFade tick.
    void StartFade();
    // Only the background, at alpha 0: nothing shows. Logs nothing.
    void HideBar();
    // The window the buttons' messages go to and the panel the bar sits on; the bar moves there.
    void Attach(HWND MainWindow, HWND PreviewWindow);
    // Centred on the preview panel's screen rectangle, its bottom on the panel's bottom.
    void PlaceBar();
    // The background and the buttons in their looks at `Opacity` percent (100: constant alpha 255). A failed
    // update is logged "Failed to UpdateLayeredWindow" (level 3).
    void DrawBar(int Opacity);

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void PnlPlayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PnlPlayMouseEnter(TObject* Sender);
    void PnlPlayMouseLeave(TObject* Sender);
    void PnlPlayMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PnlPauseMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PnlPauseMouseEnter(TObject* Sender);
    void PnlPauseMouseLeave(TObject* Sender);
    void PnlPauseMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PnlStopMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PnlStopMouseEnter(TObject* Sender);
    void PnlStopMouseLeave(TObject* Sender);
    void PnlStopMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RzPanel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RzPanel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TimerFadeTimer(TObject* Sender);
    // WM_PLAYBAR_FOLLOW and the bar's own WM_MOVE place it again; the rest as a form.
    void Dispatch(TMessage& Message) override;

    TRzPanel* RzPanel1 = nullptr;
    TRzPanel* PnlPlay = nullptr;
    TRzPanel* PnlPause = nullptr;
    TRzPanel* PnlStop = nullptr;
    TTimer* TimerFade = nullptr;

    HWND FMainWindow = nullptr;
    HWND FPreviewWindow = nullptr;
    BLENDFUNCTION FBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    uint8_t FShown = 0;
    uint8_t FPlayLook = kLookNormal;
    uint8_t FStopLook = kLookNormal;
    uint8_t FPauseLook = kLookNormal;
    int FOpacity = 100;
    std::u16string FSkinFolder;

    // What the last DrawBar gave the window: the composed picture (premultiplied, before the constant alpha)
    // and whether it was laid opaque over the panel.
    const BarPicture& LastPicture() const { return m_picture; }
    bool DrawnOpaque() const { return m_drawnOpaque; }

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    // A button's look changes (Look) unless it is disabled; a release posts `Message` to the main window.
    void Press(uint8_t& Look, uint8_t NewLook);
    void Release(uint8_t& Look, UINT Message);
    BarPicture Compose(bool BackgroundOnly);
    // The picture file, read once; an empty picture of the size given when it cannot be read.
    const BarPicture& Picture(const std::u16string& Path, int Width, int Height);
    bool Present(const BarPicture& Picture, uint8_t Alpha);
    // The panel's pixels (the engine's frame included) under the bar's window, 0xFFRRGGBB rows of the bar's width.
    std::vector<uint32_t> PixelsUnder(int Width, int Height) const;

    BarPicture m_picture;
    bool m_drawnOpaque = false;
    std::map<std::u16string, BarPicture> m_pictures;
};
