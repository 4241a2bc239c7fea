// The canvas beside QPainter on the same 32-bit image: fills, lines, the arrow polygon, copies and masks,
// stretching, a caption, turned text; and a window's paint cycle (invalidate, paint, present) at two sizes.
#include <platform/gdi/Paint.h>
#include <platform/qt/QtApplication.h>
#include <platform/qt/QtBridge.h>
#include <platform/win32/Messages.h>
#include <platform/win32/SystemMetrics.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Measures GDI calls against their QPainter counterparts, then a window's whole paint cycle. A
// Surface ties a QImage to a DC that draws straight into the image's pixels, so both sides work on
// the same kind of memory. Brushes, fonts and source images are prepared before the timed loops,
// while each QPainter is opened and closed inside its loop and so counts towards the time. main
// has to create the Qt application before the benchmarks run, since fonts and widgets depend on
// it.
struct Surface {
    Surface(int width, int height) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        // The DC keeps to the buffer that bits() returns here, so the image has to hold on to that
        // buffer for as long as the DC is used.
        dc = CreateSurfaceDC(DeviceSurface{image.bits(), width, height, static_cast<INT>(image.bytesPerLine())});
    }
    // The destructor body runs before the members are destroyed, so the DC goes while its pixels
    // still exist.
    ~Surface() { DeleteDC(dc); }
    QImage image;
    HDC dc = nullptr;
};

// The arguments arrive as range(0) for width and range(1) for height. With 2,400 pixels the cost
// of the call itself shows; with 786,432 the cost per pixel dominates.
void Size(benchmark::internal::Benchmark* b)
{
    b->Args({80, 30})->Args({1024, 768});
}

void BM_FillRect_Gdi(benchmark::State& state)
{
    Surface surface(int(state.range(0)), int(state.range(1)));
    const HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    const RECT rect{0, 0, int(state.range(0)), int(state.range(1))};
    for (auto _ : state)
        FillRect(surface.dc, &rect, brush);
    DeleteObject(brush);
}
BENCHMARK(BM_FillRect_Gdi)->Apply(Size);

void BM_FillRect_QPainter(benchmark::State& state)
{
    Surface surface(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // Ending the painter at the close of each pass is part of what is timed, as it would be
        // for a painter opened per paint event.
        QPainter painter(&surface.image);
        painter.fillRect(surface.image.rect(), QColor(30, 20, 10));
    }
}
BENCHMARK(BM_FillRect_QPainter)->Apply(Size);

void BM_LineTo100_Gdi(benchmark::State& state)
{
    Surface surface(400, 300);
    for (auto _ : state) {
        // One iteration is a hundred lines, so the reported time is for the whole batch. The lines
        // run from (0,0)-(399,299) to (99,0)-(300,299), which varies the slope.
        for (int i = 0; i < 100; ++i) {
            // LineTo starts at the current position and moves it, so each line needs its own start
            // point.
            MoveToEx(surface.dc, i, 0, nullptr);
            LineTo(surface.dc, 399 - i, 299);
        }
    }
}
BENCHMARK(BM_LineTo100_Gdi);

void BM_LineTo100_QPainter(benchmark::State& state)
{
    Surface surface(400, 300);
    for (auto _ : state) {
        QPainter painter(&surface.image);
        painter.setPen(Qt::black);
        for (int i = 0; i < 100; ++i)
            painter.drawLine(i, 0, 399 - i, 299);
    }
}
BENCHMARK(BM_LineTo100_QPainter);

// A small triangle pointing down, with its tip at (40,20) under a top edge on row 16. The QPainter
// version repeats the same points and must be changed along with it.
const POINT kArrow[3] = {{40, 20}, {37, 16}, {44, 16}};

void BM_ArrowPolygon_Gdi(benchmark::State& state)
{
    Surface surface(80, 30);
    // Without a pen only the interior is painted, matching Qt::NoPen in the counterpart. Stock
    // objects need no deletion afterwards.
    SelectObject(surface.dc, GetStockObject(NULL_PEN));
    SelectObject(surface.dc, GetStockObject(BLACK_BRUSH));
    for (auto _ : state)
        Polygon(surface.dc, kArrow, 3);
}
BENCHMARK(BM_ArrowPolygon_Gdi);

void BM_ArrowPolygon_QPainter(benchmark::State& state)
{
    Surface surface(80, 30);
    const QPoint points[3] = {{40, 20}, {37, 16}, {44, 16}};
    for (auto _ : state) {
        QPainter painter(&surface.image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(points, 3);
    }
}
BENCHMARK(BM_ArrowPolygon_QPainter);

// The raster operation is a template argument, so each one is registered as a benchmark under its
// own name.
template<DWORD kRop>
void BM_BitBlt_Gdi(benchmark::State& state)
{
    Surface target(int(state.range(0)), int(state.range(1)));
    Surface source(int(state.range(0)), int(state.range(1)));
    // Filled through Qt but read through source.dc, which works because both refer to the same
    // pixels.
    source.image.fill(QColor(200, 100, 50));
    for (auto _ : state)
        BitBlt(target.dc, 0, 0, int(state.range(0)), int(state.range(1)), source.dc, 0, 0, kRop);
}
BENCHMARK_TEMPLATE(BM_BitBlt_Gdi, SRCCOPY)->Apply(Size);
// The target settles after the first pass: red goes from 255 AND 200 to 200, and 200 AND 200 stays
// 200. Later passes do the same work on unchanged values.
BENCHMARK_TEMPLATE(BM_BitBlt_Gdi, SRCAND)->Apply(Size);

// CompositionMode_Source replaces the target's pixels without blending, which makes it the partner
// of SRCCOPY.
template<QPainter::CompositionMode kMode>
void BM_DrawImage_QPainter(benchmark::State& state)
{
    Surface target(int(state.range(0)), int(state.range(1)));
    Surface source(int(state.range(0)), int(state.range(1)));
    source.image.fill(QColor(200, 100, 50));
    for (auto _ : state) {
        QPainter painter(&target.image);
        painter.setCompositionMode(kMode);
        painter.drawImage(0, 0, source.image);
    }
}
// SRCAND's counterpart: a bitwise AND of source and destination.
BENCHMARK_TEMPLATE(BM_DrawImage_QPainter, QPainter::CompositionMode_Source)->Apply(Size);
BENCHMARK_TEMPLATE(BM_DrawImage_QPainter, QPainter::RasterOp_SourceAndDestination)->Apply(Size);

// The scale is 3.2 in both directions, so source pixels are repeated unevenly, three or four
// times.
void BM_StretchBlt_Gdi(benchmark::State& state)
{
    Surface target(1024, 768);
    Surface source(320, 240);
    for (auto _ : state)
        StretchBlt(target.dc, 0, 0, 1024, 768, source.dc, 0, 0, 320, 240, SRCCOPY);
}
BENCHMARK(BM_StretchBlt_Gdi);

void BM_StretchBlt_QPainter(benchmark::State& state)
{
    Surface target(1024, 768);
    Surface source(320, 240);
    for (auto _ : state) {
        QPainter painter(&target.image);
        painter.drawImage(QRect(0, 0, 1024, 768), source.image);
    }
}
BENCHMARK(BM_StretchBlt_QPainter);

void BM_DrawTextCaption_Gdi(benchmark::State& state)
{
    Surface surface(200, 30);
    // A negative height asks for a character height of 11 pixels rather than a cell height, which
    // corresponds to setPixelSize(11) in the counterpart.
    const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    SelectObject(surface.dc, font);
    SetBkMode(surface.dc, TRANSPARENT);
    RECT rect{0, 0, 200, 30};
    for (auto _ : state)
        DrawTextW(surface.dc, u"A caption of twenty.", -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextCaption_Gdi);

void BM_DrawTextCaption_QPainter(benchmark::State& state)
{
    Surface surface(200, 30);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    for (auto _ : state) {
        QPainter painter(&surface.image);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 200, 30), Qt::AlignCenter, QStringLiteral("A caption of twenty."));
    }
}
BENCHMARK(BM_DrawTextCaption_QPainter);

void BM_TurnedTextOut_Gdi(benchmark::State& state)
{
    Surface surface(200, 200);
    // The angles are in tenths of a degree, so 900 is a quarter turn counter-clockwise. Qt counts
    // clockwise as positive, hence rotate(-90) in the counterpart.
    const HFONT font = CreateFontW(-13, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    SelectObject(surface.dc, font);
    SetBkMode(surface.dc, TRANSPARENT);
    for (auto _ : state)
        TextOutW(surface.dc, 100, 150, u"Turned text", 11);
    DeleteObject(font);
}
BENCHMARK(BM_TurnedTextOut_Gdi);

void BM_TurnedTextOut_QPainter(benchmark::State& state)
{
    Surface surface(200, 200);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    for (auto _ : state) {
        QPainter painter(&surface.image);
        painter.setFont(font);
        painter.translate(100, 150);
        painter.rotate(-90);
        // drawText places the baseline, while TextOutW by default places the top of the text; the
        // 12 moves the baseline down to make up for it.
        painter.drawText(0, 12, QStringLiteral("Turned text"));
    }
}
BENCHMARK(BM_TurnedTextOut_QPainter);

// A window painted in full: invalidate, WM_PAINT through BeginPaint (erase and fill), and the widget's
// repaint on the offscreen platform.
LRESULT PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint{};
    // BeginPaint also validates the update region. Without it the window would stay invalid and
    // WM_PAINT would keep coming.
    const HDC hdc = BeginPaint(hwnd, &paint);
    FillRect(hdc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
    EndPaint(hwnd, &paint);
    return 0;
}

void BM_PaintCycle(benchmark::State& state)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = PaintProc;
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = u"Bench Paint";
    // The library may call this function several times, so the class can already exist here. The
    // result is ignored because the windows find the class by name.
    RegisterClassExW(&window_class);
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const HWND top = CreateWindowExW(0, u"Bench Paint", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                     nullptr, nullptr);
    // The large case measures the top-level window itself; the small one measures a child placed
    // inside it.
    const HWND hwnd = width == 1024 ? top
                                    : CreateWindowExW(0, u"Bench Paint", u"", WS_CHILD | WS_VISIBLE, 10, 10, width,
                                                      height, top, nullptr, nullptr, nullptr);
    QWidget* widget = WidgetOfWindow(hwnd);
    for (auto _ : state) {
        // RDW_UPDATENOW delivers WM_PAINT before the call returns, so the painting falls inside
        // the timed pass. repaint() is likewise immediate, where update() would only queue the
        // work.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        if (widget)
            widget->repaint();
    }
    // Destroying the top-level window takes the child with it.
    DestroyWindow(top);
}
BENCHMARK(BM_PaintCycle)->Args({1024, 768})->Args({80, 30});

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment. The variable must be in place
    // before the Qt application is created, which is when it is read.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt gets an argument list of its own, so the benchmark flags in argv are left for
    // benchmark::Initialize.
    int qt_argc = 1;
    char program[] = "gdi_bench";
    char* qt_argv[] = {program, nullptr};
    MakeQtApplication(qt_argc, qt_argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
