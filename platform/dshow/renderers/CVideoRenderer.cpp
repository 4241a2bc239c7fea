/*
 * Shows video frames by turning each usable sample into a top-down 32-bit picture and handing it
 * to the renderer's window as its back buffer. SetMediaType reduces the connection's format block
 * to a small Format, which Draw copies under m_formatLock before it reads the sample's bytes.
 * DoRenderSample draws and counts frames in their turn, while OnReceiveFirstSample draws without
 * counting. The IVideoWindow methods act on the window itself, and GetCurrentImage reads back the
 * picture last handed to it. The window belongs to the thread that created the renderer, which
 * decides how the destructor gets rid of it.
 */
#include <platform/dshow/renderers/CVideoRenderer.h>

#include <platform/dshow/Uuids.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Threads.h>
#include <platform/win32/Window.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr char16_t kWindowClass[] = u"Tovari Video Renderer";
// Larger frames are no video this renderer can be asked to show; refusing them keeps the sizes in range.
constexpr LONG kMaxFrameSide = 16384;

// Keyboard and mouse messages, which the window hands on to its message drain.
bool IsInputMessage(UINT message)
{
    return (message >= 0x0100 && message <= 0x0109) || (message >= 0x0200 && message <= 0x020E);
}

// The window outlives the renderer when another thread releases the renderer (see ~CVideoRenderer), so the
// procedure keeps nothing of it: the drain is the window's user value.
LRESULT VideoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsInputMessage(message)) {
        // A message that goes to the drain ends here with 0 and gets no default handling; without
        // a drain it falls through to DefWindowProcW.
        if (const auto drain = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            PostMessageW(drain, message, wParam, lParam);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateVideoWindow()
{
    // A static local is initialized once even when several threads create renderers together. The
    // outcome is kept for the life of the process, so a failed registration is not tried again.
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = VideoWindowProc;
        window_class.lpszClassName = kWindowClass;
        // Another copy of this code in the process (a test that links it) may have registered the class first.
        return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered)
        return nullptr;
    // Created without WS_VISIBLE and with no size: the window stays hidden until Pause or an
    // IVideoWindow call shows it, and SetWindowPosition gives it its place.
    return CreateWindowExW(0, kWindowClass, u"Video Renderer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 0, 0,
                           nullptr, nullptr, nullptr, nullptr);
}

// Finds the bitmap header in either kind of video format block. The result points into the type's
// block and lives no longer than it; *frame_time is written only when a header is returned, so
// callers set a default first.
const BITMAPINFOHEADER* BitmapHeaderOf(const AM_MEDIA_TYPE& type, REFERENCE_TIME* frame_time)
{
    if (!type.pbFormat)
        return nullptr;
    if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        *frame_time = info->AvgTimePerFrame;
        return &info->bmiHeader;
    }
    if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        *frame_time = info->AvgTimePerFrame;
        return &info->bmiHeader;
    }
    return nullptr;
}

} // namespace

CVideoRenderer::CVideoRenderer(REFCLSID clsid, LPUNKNOWN outer, HRESULT* phr)
    : CBaseRenderer(clsid, "Video Renderer", outer, phr), m_hwnd(CreateVideoWindow())
{
    // A constructor cannot return a failure, so it goes out through phr; the destructor copes with
    // the null window.
    if (!m_hwnd) {
        std::fprintf(stderr, "dshow/renderers: cannot create the video window (error %u)\n",
                     static_cast<unsigned>(GetLastError()));
        if (phr)
            *phr = E_FAIL;
    }
}

CVideoRenderer::~CVideoRenderer()
{
    if (!IsWindow(m_hwnd))
        return;
    // DestroyWindow works only on the thread that created the window, and the last Release may
    // come from another one.
    if (GetWindowThreadProcessId(m_hwnd, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(m_hwnd);
        return;
    }
    // Only the window's own thread may destroy it: it does so when it next takes its messages.
    SetWindowBackBuffer(m_hwnd, nullptr);
    // WM_CLOSE is no input message, so VideoWindowProc passes it to DefWindowProcW, which destroys
    // the window. Nothing on that path needs the renderer, which is gone by then.
    PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

// The identity is a template argument so that every instantiation has the same plain signature
// (outer, phr), and the object still learns which class it was created as.
template<const CLSID& Identity>
CUnknown* CVideoRenderer::CreateInstance(LPUNKNOWN outer, HRESULT* phr)
{
    return new (std::nothrow) CVideoRenderer(Identity, outer, phr);
}

// The template's body is visible only in this file, so each identity used elsewhere must be
// instantiated here; a new one without its line fails at link time.
template CUnknown* CVideoRenderer::CreateInstance<CLSID_VideoMixingRenderer>(LPUNKNOWN, HRESULT*);
template CUnknown* CVideoRenderer::CreateInstance<CLSID_VideoMixingRenderer9>(LPUNKNOWN, HRESULT*);
template CUnknown* CVideoRenderer::CreateInstance<CLSID_VideoRendererDefault>(LPUNKNOWN, HRESULT*);

STDMETHODIMP CVideoRenderer::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IVideoWindow)
        return GetInterface(static_cast<IVideoWindow*>(this), object);
    if (iid == IID_IBasicVideo)
        return GetInterface(static_cast<IBasicVideo*>(this), object);
    if (iid == IID_IRendererFrameCounts)
        return GetInterface(static_cast<IRendererFrameCounts*>(this), object);
    return CBaseRenderer::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CVideoRenderer::Pause()
{
    // Read before the base changes the state. The counts restart on the way out of Stopped, but
    // pausing a running graph keeps them.
    const bool from_stopped = m_State == State_Stopped;
    if (from_stopped) {
        m_framesDrawn = 0;
        m_framesLate = 0;
    }
    const HRESULT hr = CBaseRenderer::Pause();
    // SW_SHOWNA shows the window without activating it, so playback does not take the focus. A
    // window that is already visible is left alone.
    if (SUCCEEDED(hr) && from_stopped && m_autoShow && !IsWindowVisible(m_hwnd))
        ShowWindow(m_hwnd, SW_SHOWNA);
    return hr;
}

HRESULT CVideoRenderer::CheckMediaType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    REFERENCE_TIME frame_time = 0;
    const BITMAPINFOHEADER* header = BitmapHeaderOf(*type, &frame_time);
    if (type->majortype != MEDIATYPE_Video || !header)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const bool rgb32 = (type->subtype == MEDIASUBTYPE_RGB32 || type->subtype == MEDIASUBTYPE_ARGB32) &&
                       header->biBitCount == 32 && header->biCompression == BI_RGB;
    // Planar 4:2:0, what a decoder offers first: a file played as it is needs no converter in between.
    const bool i420 = type->subtype == MEDIASUBTYPE_I420 && header->biBitCount == 12 && header->biHeight > 0 &&
                      header->biWidth % 2 == 0 && header->biHeight % 2 == 0;
    if (!rgb32 && !i420)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Checked for both layouts. A negative height is legal for RGB and marks top-down rows, so its
    // size is compared without the sign.
    if (header->biWidth <= 0 || header->biWidth > kMaxFrameSide || header->biHeight == 0 ||
        std::abs(header->biHeight) > kMaxFrameSide)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CVideoRenderer::SetMediaType(const CMediaType* type)
{
    // Filled in completely before the lock is taken, then assigned in one step, so the streaming
    // thread never sees half of a new format.
    Format format;
    const BITMAPINFOHEADER* header = BitmapHeaderOf(*type, &format.frame_time);
    if (!header)
        return VFW_E_TYPE_NOT_ACCEPTED;
    format.width = header->biWidth;
    // A biHeight of -480 becomes height 480 with top_down set; 480 becomes the same height with
    // bottom-up rows.
    format.height = std::abs(header->biHeight);
    format.top_down = header->biHeight < 0;
    format.i420 = *type->Subtype() == MEDIASUBTYPE_I420;
    std::lock_guard guard(m_formatLock);
    m_format = format;
    return S_OK;
}

HRESULT CVideoRenderer::BreakConnect()
{
    {
        std::lock_guard guard(m_formatLock);
        // An empty format has no size, so Draw turns away a sample that finds it: the bytes needed
        // come to 0.
        m_format = Format{};
    }
    SetWindowBackBuffer(m_hwnd, nullptr);
    return S_OK;
}

// Converts the sample to a top-down picture and swaps it in as the window's back buffer. It works
// on a copy of the format, so m_formatLock is not held during the pixel work.
void CVideoRenderer::Draw(IMediaSample* sample)
{
    Format format;
    {
        std::lock_guard guard(m_formatLock);
        format = m_format;
    }
    BYTE* bits = nullptr;
    const size_t stride = static_cast<size_t>(format.width) * 4;
    const size_t pixels = static_cast<size_t>(format.width) * static_cast<size_t>(format.height);
    // For 640 x 480 there are 307200 pixels: RGB needs 2560 * 480 = 1228800 bytes, I420 needs
    // 307200 * 3 / 2 = 460800, a full Y plane and two quarter-size chroma planes.
    const size_t needed = format.i420 ? pixels * 3 / 2 : stride * static_cast<size_t>(format.height);
    if (FAILED(sample->GetPointer(&bits)) || !bits || needed == 0 ||
        static_cast<size_t>(sample->GetActualDataLength()) < needed)
        return; // a short or empty sample leaves the last picture up
    // A new buffer for every picture: a reader such as GetCurrentImage may still hold the last
    // one, which must not change under it.
    auto buffer = std::make_shared<WindowBackBuffer>();
    buffer->width = format.width;
    buffer->height = format.height;
    buffer->pixels.resize(pixels);
    if (format.i420) {
        ConvertI420(bits, format.width, format.height, buffer->pixels.data());
        SetWindowBackBuffer(m_hwnd, std::move(buffer));
        return;
    }
    for (LONG row = 0; row < format.height; ++row) {
        // The buffer is top-down. With bottom-up input of height 480, row 0 comes from source row
        // 479 and row 479 from source row 0.
        const LONG source_row = format.top_down ? row : format.height - 1 - row;
        std::memcpy(buffer->pixels.data() + static_cast<size_t>(row) * format.width,
                    bits + static_cast<size_t>(source_row) * stride, stride);
    }
    SetWindowBackBuffer(m_hwnd, std::move(buffer));
}

HRESULT CVideoRenderer::DoRenderSample(IMediaSample* sample)
{
    Draw(sample);
    ++m_framesDrawn;
    // Judged after drawing, so the time the drawing itself took counts towards being late.
    if (DrawnLate(sample))
        ++m_framesLate;
    return S_OK;
}

bool CVideoRenderer::DrawnLate(IMediaSample* sample)
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME end = 0;
    if (FAILED(sample->GetTime(&start, &end)))
        return false;
    // Without a usable stop time the frame is taken to last one frame time of the format: a start
    // of 1000000 and a frame time of 333333 give an end of 1333333.
    if (end <= start) {
        std::lock_guard guard(m_formatLock);
        end = start + m_format.frame_time;
    }
    REFERENCE_TIME stream_start = 0;
    // The clock comes with a reference that this method must give back, so it is released before
    // the result is worked out.
    IReferenceClock* clock = ClockAndStart(&stream_start);
    if (!clock)
        return false;
    REFERENCE_TIME now = 0;
    const bool timed = SUCCEEDED(clock->GetTime(&now));
    clock->Release();
    // Stream time is clock time less the start of the run. With a clock at 50000000 and a start of
    // 40000000 it is 10000000, so a frame ending at 9900000 is late and one ending at exactly
    // 10000000 is not.
    return timed && now - stream_start > end;
}

STDMETHODIMP CVideoRenderer::GetFrameCounts(LONG* drawn, LONG* late, LONG* dropped)
{
    if (!drawn || !late || !dropped)
        return E_POINTER;
    *drawn = m_framesDrawn;
    *late = m_framesLate;
    *dropped = 0;
    return S_OK;
}

void CVideoRenderer::OnReceiveFirstSample(IMediaSample* sample)
{
    // The picture drawn ahead of its time is not counted here; the counts belong to
    // DoRenderSample.
    Draw(sample);
}

STDMETHODIMP CVideoRenderer::put_Caption(LPCWSTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CVideoRenderer::put_WindowStyle(LONG style)
{
    // The cast through DWORD keeps the sign from spreading: a style with the top bit set, such as
    // WS_POPUP, is a negative LONG and would otherwise fill the upper half of a 64-bit LONG_PTR
    // with ones.
    SetWindowLongPtrW(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(static_cast<DWORD>(style)));
    return GetLastError() == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

STDMETHODIMP CVideoRenderer::get_WindowStyle(LONG* style)
{
    if (!style)
        return E_POINTER;
    *style = static_cast<LONG>(GetWindowLongPtrW(m_hwnd, GWL_STYLE));
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_WindowStyleEx(LONG style)
{
    SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(static_cast<DWORD>(style)));
    return GetLastError() == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

STDMETHODIMP CVideoRenderer::get_WindowStyleEx(LONG* style)
{
    if (!style)
        return E_POINTER;
    *style = static_cast<LONG>(GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE));
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_AutoShow(LONG auto_show)
{
    // Any value but OAFALSE switches it on, unlike put_Visible, which accepts just the two
    // constants.
    m_autoShow = auto_show != OAFALSE;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_AutoShow(LONG* auto_show)
{
    if (!auto_show)
        return E_POINTER;
    *auto_show = m_autoShow ? OATRUE : OAFALSE;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_WindowState(LONG state)
{
    if (!IsWindow(m_hwnd))
        return E_FAIL;
    ShowWindow(m_hwnd, state);
    // Hiding is not remembered, so the last shown state survives it: after SW_SHOWMAXIMIZED and
    // put_Visible(OAFALSE), get_WindowState gives SW_HIDE, and once the window is visible again it
    // gives SW_SHOWMAXIMIZED.
    if (state != SW_HIDE)
        m_windowState = state;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_WindowState(LONG* state)
{
    if (!state)
        return E_POINTER;
    *state = IsWindowVisible(m_hwnd) ? m_windowState.load() : SW_HIDE;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_Visible(LONG visible)
{
    if (visible != OATRUE && visible != OAFALSE)
        return E_INVALIDARG;
    if (!IsWindow(m_hwnd))
        return E_FAIL;
    ShowWindow(m_hwnd, visible == OATRUE ? SW_SHOWNA : SW_HIDE);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_Visible(LONG* visible)
{
    if (!visible)
        return E_POINTER;
    *visible = IsWindowVisible(m_hwnd) ? OATRUE : OAFALSE;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_Owner(OAHWND owner)
{
    const auto parent = reinterpret_cast<HWND>(owner);
    // A null owner skips the check and is passed on, which detaches the window from its parent.
    if (parent && !IsWindow(parent))
        return E_INVALIDARG;
    SetParent(m_hwnd, parent);
    return GetLastError() == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

STDMETHODIMP CVideoRenderer::get_Owner(OAHWND* owner)
{
    if (!owner)
        return E_POINTER;
    *owner = reinterpret_cast<OAHWND>(GetParent(m_hwnd));
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_MessageDrain(OAHWND drain)
{
    // The drain is stored in the window, not in the renderer, because VideoWindowProc looks there
    // and may run after the renderer is gone.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(drain));
    return GetLastError() == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

STDMETHODIMP CVideoRenderer::get_MessageDrain(OAHWND* drain)
{
    if (!drain)
        return E_POINTER;
    *drain = static_cast<OAHWND>(GetWindowLongPtrW(m_hwnd, GWLP_USERDATA));
    return S_OK;
}

STDMETHODIMP CVideoRenderer::SetWindowPosition(LONG left, LONG top, LONG width, LONG height)
{
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    if (!SetWindowPos(m_hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        return HRESULT_FROM_WIN32(GetLastError());
    std::lock_guard guard(m_formatLock);
    // Recorded only once the move has succeeded, and kept as edges: 10, 20, 640, 480 is stored as
    // 10, 20, 650, 500. GetWindowPosition turns this back into a size and does not ask the window.
    m_position = RECT{left, top, left + width, top + height};
    return S_OK;
}

STDMETHODIMP CVideoRenderer::GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    std::lock_guard guard(m_formatLock);
    *left = m_position.left;
    *top = m_position.top;
    *width = m_position.right - m_position.left;
    *height = m_position.bottom - m_position.top;
    return S_OK;
}

// Gives the IBasicVideo getters a consistent copy of the format. On failure *format is untouched,
// and the callers then leave their own outputs alone too.
HRESULT CVideoRenderer::ConnectedFormat(Format* format)
{
    if (!m_pInputPin->IsConnected())
        return VFW_E_NOT_CONNECTED;
    std::lock_guard guard(m_formatLock);
    *format = m_format;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_AvgTimePerFrame(REFTIME* time)
{
    if (!time)
        return E_POINTER;
    Format format;
    const HRESULT hr = ConnectedFormat(&format);
    // Frame time is in 100-nanosecond units and UNITS is one second of them, so 333333 becomes
    // about 0.0333 seconds. The cast comes first, as an integer division would give 0.
    if (SUCCEEDED(hr))
        *time = static_cast<REFTIME>(format.frame_time) / UNITS;
    return hr;
}

STDMETHODIMP CVideoRenderer::get_SourceWidth(LONG* width)
{
    // GetVideoSize insists on both pointers, so the side that was not asked for goes into a local.
    LONG height = 0;
    return width ? GetVideoSize(width, &height) : E_POINTER;
}

STDMETHODIMP CVideoRenderer::get_SourceHeight(LONG* height)
{
    LONG width = 0;
    return height ? GetVideoSize(&width, height) : E_POINTER;
}

STDMETHODIMP CVideoRenderer::GetVideoSize(LONG* width, LONG* height)
{
    if (!width || !height)
        return E_POINTER;
    Format format;
    const HRESULT hr = ConnectedFormat(&format);
    if (SUCCEEDED(hr)) {
        *width = format.width;
        *height = format.height;
    }
    return hr;
}

// Meant to be called twice: with a null image it reports the bytes needed in *size, then with a
// buffer of at least that size it fills in the header and the rows.
STDMETHODIMP CVideoRenderer::GetCurrentImage(LONG* size, LONG* image)
{
    if (!size)
        return E_POINTER;
    if (!m_pInputPin->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The shared pointer keeps this picture alive during the copy, even if the streaming thread
    // puts a new one into the window meanwhile.
    const std::shared_ptr<const WindowBackBuffer> picture = GetWindowBackBuffer(m_hwnd);
    if (!picture)
        return E_UNEXPECTED;
    const size_t stride = static_cast<size_t>(picture->width) * 4;
    // For 640 x 480 this is 40 + 2560 * 480 = 1228840 bytes.
    const size_t needed = sizeof(BITMAPINFOHEADER) + stride * static_cast<size_t>(picture->height);
    if (!image) {
        *size = static_cast<LONG>(needed);
        return S_OK;
    }
    // The sign is tested before the cast: a negative size would become a huge size_t and pass as
    // large enough.
    if (*size < 0 || static_cast<size_t>(*size) < needed)
        return E_OUTOFMEMORY;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = picture->width;
    // A positive height declares the rows bottom-up, which the copy loop below must match by
    // writing the last picture row first.
    header.biHeight = picture->height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(needed - sizeof(BITMAPINFOHEADER));
    auto* out = reinterpret_cast<BYTE*>(image);
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    for (int row = 0; row < picture->height; ++row) {
        const size_t source_row = static_cast<size_t>(picture->height - 1 - row);
        std::memcpy(out + static_cast<size_t>(row) * stride, picture->pixels.data() + source_row * picture->width,
                    stride);
    }
    *size = static_cast<LONG>(needed);
    return S_OK;
}

// Each 2 x 2 block of pixels shares one U and one V value. The target needs width * height
// elements and is filled top-down with opaque pixels; the halved plane sizes are exact only for
// even sides, which CheckMediaType demands.
void ConvertI420(const BYTE* planes, LONG width, LONG height, UINT* target)
{
    const BYTE* y_plane = planes;
    // The planes follow one another without padding: at 640 x 480, U starts at byte 307200 and V
    // at 307200 + 320 * 240 = 384000.
    const BYTE* u_plane = planes + static_cast<size_t>(width) * height;
    const BYTE* v_plane = u_plane + static_cast<size_t>(width / 2) * (height / 2);
    // Rounding and strong colours can push a channel outside 0 to 255, and without the clamp the
    // excess would spill into the neighbouring channel's bits.
    const auto clamp = [](int v) { return static_cast<UINT>(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (LONG row = 0; row < height; ++row) {
        for (LONG x = 0; x < width; ++x) {
            // The factors are scaled by 256; adding 128 before the shift by 8 rounds. Factor 298
            // stretches video range to full range: luma 16 gives 0, and 235 gives 298 * 219 + 128
            // = 65390, shifted to 255.
            const int c = 298 * (y_plane[static_cast<size_t>(row) * width + x] - 16);
            // At width 640, the pixel at row 3, x 5 uses chroma entry 1 * 320 + 2 = 322, the same
            // as row 2, x 4.
            const size_t chroma = static_cast<size_t>(row / 2) * (width / 2) + x / 2;
            const int d = u_plane[chroma] - 128;
            const int e = v_plane[chroma] - 128;
            // Y 81, U 90, V 240 gives c 19370, d -38, e 112. Red is 65306 >> 8 = 255, green 2 >> 8
            // = 0, and blue -110 >> 8 = -1, clamped to 0: the pixel is 0xFFFF0000, pure red.
            const UINT red = clamp((c + 409 * e + 128) >> 8);
            const UINT green = clamp((c - 100 * d - 208 * e + 128) >> 8);
            const UINT blue = clamp((c + 516 * d + 128) >> 8);
            target[static_cast<size_t>(row) * width + x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
}
