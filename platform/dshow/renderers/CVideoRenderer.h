// The stock video renderer: shows 32-bit RGB frames in a window of the message layer.
//
// The renderer owns one window, made on the thread that creates the renderer (the GUI thread in the program),
// which must also be the thread that calls the IVideoWindow methods that show, hide or move it. Each frame goes
// into the window's back buffer (see Window.h) from the streaming thread, and the window's surface (a Qt widget
// in the GUI, none offscreen) repaints from there. While paused the window keeps the poster frame.
//
// One class serves the three renderer identities the callers try in turn (the two mixing renderers and the
// default video renderer): each reports the class it was created as.
#pragma once

#include <platform/dshow/CBaseRenderer.h>
#include <platform/dshow/Control.h>

#include <atomic>
#include <mutex>

class CVideoRenderer : public CBaseRenderer, public IVideoWindow, public IBasicVideo, public IRendererFrameCounts {
public:
    CVideoRenderer(REFCLSID clsid, LPUNKNOWN outer, HRESULT* phr);
    ~CVideoRenderer() override;

    // One creation function per identity, for the library's template table.
    template<const CLSID& Identity>
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // With AutoShow on, the window shows when the renderer leaves Stopped.
    STDMETHODIMP Pause() override;

    // Top-down or bottom-up 32-bit RGB in a VIDEOINFOHEADER or VIDEOINFOHEADER2 block.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    // The window forgets the picture of the connection.
    HRESULT BreakConnect() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;

    // IVideoWindow. The window starts hidden, without an owner, with AutoShow on. E_NOTIMPL for the caption.
    STDMETHODIMP put_Caption(LPCWSTR caption) override;
    STDMETHODIMP put_WindowStyle(LONG style) override;
    STDMETHODIMP get_WindowStyle(LONG* style) override;
    STDMETHODIMP put_WindowStyleEx(LONG style) override;
    STDMETHODIMP get_WindowStyleEx(LONG* style) override;
    STDMETHODIMP put_AutoShow(LONG auto_show) override;
    STDMETHODIMP get_AutoShow(LONG* auto_show) override;
    // SW_HIDE hides, any other show command shows.
    STDMETHODIMP put_WindowState(LONG state) override;
    STDMETHODIMP get_WindowState(LONG* state) override;
    // OATRUE or OAFALSE, else E_INVALIDARG.
    STDMETHODIMP put_Visible(LONG visible) override;
    STDMETHODIMP get_Visible(LONG* visible) override;
    // The owner becomes the window's parent (0: none); E_INVALIDARG for a handle that is no window.
    STDMETHODIMP put_Owner(OAHWND owner) override;
    STDMETHODIMP get_Owner(OAHWND* owner) override;
    // Mouse and keyboard messages of the window are posted on to the drain (0: none).
    STDMETHODIMP put_MessageDrain(OAHWND drain) override;
    STDMETHODIMP get_MessageDrain(OAHWND* drain) override;
    // In the owner's client coordinates; E_INVALIDARG for a negative size.
    STDMETHODIMP SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override;
    STDMETHODIMP GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override;

    // IBasicVideo: VFW_E_NOT_CONNECTED before a connection.
    STDMETHODIMP get_AvgTimePerFrame(REFTIME* time) override;
    STDMETHODIMP get_SourceWidth(LONG* width) override;
    STDMETHODIMP get_SourceHeight(LONG* height) override;
    STDMETHODIMP GetVideoSize(LONG* width, LONG* height) override;
    // The picture the window shows, as a BITMAPINFOHEADER followed by bottom-up 32-bit rows. E_UNEXPECTED while
    // no frame has been shown since the connection; E_OUTOFMEMORY when *size is too small for it.
    STDMETHODIMP GetCurrentImage(LONG* size, LONG* image) override;

    // IRendererFrameCounts. Nothing is dropped: every frame that reaches its time is drawn, late or not.
    STDMETHODIMP GetFrameCounts(LONG* drawn, LONG* late, LONG* dropped) override;

private:
    struct Format {
        LONG width = 0;
        LONG height = 0;
        bool top_down = false;
        bool i420 = false;
        REFERENCE_TIME frame_time = 0;
    };

    void Draw(IMediaSample* sample);
    HRESULT ConnectedFormat(Format* format);
    // Whether the clock had passed the sample's stop time when it was drawn; false without a clock or times.
    bool DrawnLate(IMediaSample* sample);

    HWND m_hwnd = nullptr;
    std::mutex m_formatLock;
    Format m_format;
    std::atomic<bool> m_autoShow{true};
    std::atomic<LONG> m_windowState{1}; // SW_SHOWNORMAL: the state a shown window is in
    RECT m_position{};                  // under m_formatLock
    std::atomic<LONG> m_framesDrawn{0};
    std::atomic<LONG> m_framesLate{0};
};

// Planar Y, U, V (4:2:0, video range, even sides) to 32-bit pixels of width x height, BT.601 in integers.
void ConvertI420(const BYTE* planes, LONG width, LONG height, UINT* target);
