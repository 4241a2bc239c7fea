/*
 * Drives the picture editor through its PE functions and window messages, then checks what the
 * host is told, what the document holds and what is painted. EditorFixture sets up a host window,
 * an editor and a blank item; HostProcedure appends each message in the editor's range to s_sent,
 * and may run a hook while the editor is still inside the call. Tests clear s_sent before a step
 * and compare the whole list after it, so order and number count as much as content. The record
 * and the hook are shared by all tests in the process, and the fixture resets both. Later tests
 * read window pixels, window classes and cursors in place of messages.
 */
#include "DocumentFixture.h"

#include <pictureeditor/CPixEditorWnd.h>
#include <pictureeditor/LayerRecords.h>
#include <pictureeditor/Layerwell.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/win32/Input.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// One message as the host got it, with wParam as the code and lParam as the value. The defaulted
// comparison lets a whole vector be checked at once, so a missing, extra or reordered message
// fails the test.
struct Sent {
    UINT message;
    WPARAM code;
    LPARAM value;
    bool operator==(const Sent&) const = default;
};

std::vector<Sent> s_sent;
// Runs inside the host's handling of a message, so it can act before the editor's call goes on.
// Empty means that messages are only recorded.
std::function<void(const Sent&)> s_onSent;

LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both ends are included, so the press and release messages are recorded along with the
    // WM_PIXEDIT notifications; anything else gets the default handling.
    if (message >= WM_PIXEDIT && message <= WM_PIXEDIT_MOUSEUP) {
        s_sent.push_back(Sent{message, wParam, lParam});
        // Calling an empty std::function throws, hence the test. The hook gets a reference into
        // s_sent, so it must not cause another recorded message and then go on using its argument:
        // push_back may move the elements.
        if (s_onSent)
            s_onSent(s_sent.back());
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// An editor in an 800 x 600 window with a host window that records what it is sent, over a blank 400 x 300
// item (shown at zoom 1, centred at 200, 150).
class EditorFixture {
public:
    EditorFixture() : item(kMediaBlank)
    {
        // A window class name can be registered only once per process, and each test builds a new
        // fixture. The static runs the registration the first time and keeps its result for the
        // later ones.
        static const bool registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = &HostProcedure;
            window_class.lpszClassName = u"Layerwell Test Host";
            return RegisterClassExW(&window_class) != 0;
        }();
        EXPECT_TRUE(registered);
        // A message-only window is enough, since the host just has to receive messages and is
        // never shown.
        host =
            CreateWindowExW(0, u"Layerwell Test Host", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
        editor = PECreate();
        window = PECreateWindow(editor, nullptr, 0, 0, 800, 600);
        // The host is registered before the item is set, so whatever that step sends lands in
        // s_sent and is cleared below; a test starts with an empty record.
        PERegisterMsgWnd(editor, host);
        item.media.m_Width = 400;
        item.media.m_Height = 300;
        PESetMedia(editor, &item.media, nullptr, 0);
        s_sent.clear();
        s_onSent = nullptr;
    }
    ~EditorFixture()
    {
        // The editor goes before the host, so that anything it sends while closing still has a
        // window to go to. The hook is dropped because it may refer to locals of the test that is
        // ending.
        PEDestroy(editor);
        DestroyWindow(host);
        s_onSent = nullptr;
    }

    // A clip-art layer of one colour, fully opaque; it becomes the current layer.
    void AddClipArt(const std::string& name, int width, int height, uint32_t color)
    {
        const std::u16string path = files.SavePicture(name, width, height, color);
        // The zeroed record supplies the end of the path, since the copy below brings no
        // terminator. The path must therefore be shorter than m_Image.
        ClipArtRec record{};
        std::copy(path.begin(), path.end(), record.m_Image);
        record.m_Alpha = 100;
        PEAddLayer(editor, PELayerClipArt, &record);
    }

    LRESULT Mouse(UINT message, int x, int y, WPARAM keys = 0)
    {
        // Packs x into the low word and y into the high word, each cut to 16 bits first so that a
        // negative x cannot spill into y. For example (228, 178) gives 0x00B200E4. The message is
        // sent, not posted, so its effects are complete when the call returns.
        return SendMessageW(window, message, keys, LPARAM(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16));
    }

    // Members are destroyed after the destructor's body has run, so the item outlives the editor,
    // which keeps a pointer to its media and hands it back from PEGetMedia.
    DocumentFixture files;
    DocumentFixture::Media item;
    HWND host = nullptr;
    HPIXEDITOR editor = nullptr;
    HWND window = nullptr;
};

PictureTextRec Text(std::u16string_view text)
{
    // Zeroing ends both strings, because neither copy below writes a terminator; 11 is the length
    // of the font name. The caption must leave room for its zero, which nothing here checks.
    PictureTextRec record{};
    std::copy(text.begin(), text.end(), record.m_Caption);
    std::copy_n(u"DejaVu Sans", 11, record.m_Font.m_Name);
    record.m_Font.m_Size = 20;
    record.m_Font.m_Color = 0x640000FFu;
    return record;
}

// The message id shared by the notifications; the code in wParam tells them apart.
constexpr UINT kNotify = WM_PIXEDIT;

} // namespace

TEST(CPixEditorWnd, ClickDragAndReleaseTellTheHost)
{
    EditorFixture fixture;
    ASSERT_NE(fixture.window, nullptr);
    EXPECT_EQ(PECreateWindow(fixture.editor, nullptr, 5, 5, 640, 480), fixture.window) << "the same window";
    PictureTextRec text = Text(u"Layer");
    PEAddLayer(fixture.editor, PELayerText, &text);
    // Adding a layer makes it current, so it is deselected here; otherwise the press below would
    // land on a layer that is already selected and behave differently.
    PESetCurrentLayer(fixture.editor, -1);
    s_sent.clear();

    // The layer sits at document (20, 20), window (220, 170).
    fixture.Mouse(WM_LBUTTONDOWN, 228, 178, MK_LBUTTON);
    // The press itself is told first, then the old selection is dropped with -1, then the hit
    // layer is announced. The value of PixEditCurrentLayer is the kind of layer, whereas
    // PEGetCurrentLayer gives its index.
    const std::vector<Sent> down = {{WM_PIXEDIT_MOUSEDOWN, 0, 0},
                                    {kNotify, PixEditButtonDown, 0},
                                    {kNotify, PixEditCurrentLayer, -1},
                                    {kNotify, PixEditCurrentLayer, PELayerText}};
    EXPECT_EQ(s_sent, down);
    EXPECT_EQ(PEGetCurrentLayer(fixture.editor), 0);

    s_sent.clear();
    // The reference stays good for the whole test because no layer is added or removed after this
    // point.
    const BaseLayer& layer = *fixture.editor->Document().Layer(0);
    const LONG left_before = layer.Box().left;
    fixture.Mouse(WM_MOUSEMOVE, 238, 183, MK_LBUTTON);
    fixture.Mouse(WM_MOUSEMOVE, 248, 188, MK_LBUTTON);
    // Dragging is told once per mouse move, even though this drag leaves the layer where it was.
    const std::vector<Sent> moves = {{kNotify, PixEditDragging, PELayerText}, {kNotify, PixEditDragging, PELayerText}};
    EXPECT_EQ(s_sent, moves);
    EXPECT_EQ(layer.Box().left, left_before) << "the press that selected it fixed no handle";

    s_sent.clear();
    fixture.Mouse(WM_LBUTTONUP, 248, 188);
    const std::vector<Sent> up = {{WM_PIXEDIT_MOUSEUP, 0, 0}, {kNotify, PixEditCropChanged, 1}};
    EXPECT_EQ(s_sent, up);

    // Pressed again inside its frame, the layer follows the mouse.
    fixture.Mouse(WM_LBUTTONDOWN, 228, 178, MK_LBUTTON);
    // Two moves of 10 to the right add up to 248 - 228 = 20, and at zoom 1 a window pixel is one
    // document unit, so the left edge ends 20 further on.
    fixture.Mouse(WM_MOUSEMOVE, 238, 183, MK_LBUTTON);
    fixture.Mouse(WM_MOUSEMOVE, 248, 188, MK_LBUTTON);
    fixture.Mouse(WM_LBUTTONUP, 248, 188);
    EXPECT_EQ(layer.Box().left, left_before + 20);
    EXPECT_EQ(PEGetCurrentLayer(fixture.editor), 0);

    // A click on nothing: deselects, and the release is told all the same.
    s_sent.clear();
    fixture.Mouse(WM_LBUTTONDOWN, 550, 400, MK_LBUTTON);
    fixture.Mouse(WM_LBUTTONUP, 550, 400);
    // The second -1 stands where the kind of a hit layer would be, so a click on nothing sends -1
    // twice.
    const std::vector<Sent> empty = {{WM_PIXEDIT_MOUSEDOWN, 0, 0},       {kNotify, PixEditButtonDown, 0},
                                     {kNotify, PixEditCurrentLayer, -1}, {kNotify, PixEditCurrentLayer, -1},
                                     {WM_PIXEDIT_MOUSEUP, 0, 0},         {kNotify, PixEditCropChanged, 1}};
    EXPECT_EQ(s_sent, empty);
}

TEST(CPixEditorWnd, LayersAddedAndCountedBeforeTheRecordIsWritten)
{
    EditorFixture fixture;
    PictureTextRec text = Text(u"Counted");
    // Neither kind is accepted by PEAddLayer. The old selection is dropped before the kind is
    // refused, so the host still hears one -1 although no layer is added.
    for (const int kind : {3, 4}) {
        s_sent.clear();
        PEAddLayer(fixture.editor, kind, &text);
        EXPECT_EQ(PEGetLayersCount(fixture.editor), 0);
        const std::vector<Sent> only_deselect = {{kNotify, PixEditCurrentLayer, -1}};
        EXPECT_EQ(s_sent, only_deselect) << "no code 11 for kind " << kind;
    }
    s_sent.clear();
    PEAddLayer(fixture.editor, PELayerText, &text);
    PEAddLayer(fixture.editor, PELayerText, &text);
    // Each addition sends three messages: deselect, the new layer's kind, then its index. The
    // indexes run 0 and 1 as the layers pile up.
    const std::vector<Sent> added = {{kNotify, PixEditCurrentLayer, -1},
                                     {kNotify, PixEditCurrentLayer, PELayerText},
                                     {kNotify, PixEditLayerAdded, 0},
                                     {kNotify, PixEditCurrentLayer, -1},
                                     {kNotify, PixEditCurrentLayer, PELayerText},
                                     {kNotify, PixEditLayerAdded, 1}};
    EXPECT_EQ(s_sent, added);

    // The host sizes its lists when told the counts; nothing is written before both are told.
    s_sent.clear();
    // The hook plays the host: it stores each count in the item while PEGetMedia is still running.
    // It also looks at the first caption on each message, so a record written before the second
    // count is told would be caught.
    s_onSent = [&](const Sent& sent) {
        EXPECT_EQ(fixture.item.textItems[0].m_Caption[0], 0) << "written before code " << sent.code;
        if (sent.code == PixEditTextCount)
            fixture.item.texts.m_Count = UINT(sent.value);
        if (sent.code == PixEditClipArtCount)
            fixture.item.clips.m_Count = UINT(sent.value);
    };
    EXPECT_EQ(PEGetMedia(fixture.editor), &fixture.item.media);
    const std::vector<Sent> counts = {{kNotify, PixEditTextCount, 2}, {kNotify, PixEditClipArtCount, 0}};
    EXPECT_EQ(s_sent, counts);
    EXPECT_EQ(fixture.item.texts.m_Count, 2u);
    // The second record is checked because it can be right only if the list was filled past its
    // first entry.
    EXPECT_EQ(std::u16string(fixture.item.textItems[1].m_Caption), u"Counted");
}

TEST(CPixEditorWnd, DropsByKind)
{
    EditorFixture fixture;
    // The callback is a plain function pointer made from a lambda without captures, so it can
    // exchange data with the test only through statics.
    static std::u16string s_path;
    static int s_kind = 0;
    static int s_item = 0;
    const std::u16string clip = fixture.files.SavePicture("clip.png", 10, 10, 0xFF00FF00u);
    const std::u16string frame = fixture.files.SavePicture("frame.png", 40, 30, 0x80FF0000u);
    const std::u16string mask = fixture.files.SavePicture("mask.png", 40, 30, 0xFFFFFFFFu);
    uint8_t drag_record[32] = {};
    const int32_t item_index = 17;
    // Only the four bytes from offset 16 are filled in; memcpy puts the index there without
    // relying on the alignment of the byte array.
    std::memcpy(drag_record + 16, &item_index, sizeof item_index);
    const LPARAM record = reinterpret_cast<LPARAM>(drag_record);

    EXPECT_EQ(SendMessageW(fixture.window, WM_PHOTODRAG_ENTER, 0, record), 4096);
    EXPECT_EQ(SendMessageW(fixture.window, WM_PHOTODRAG_OVER, 0, record), 4096);
    EXPECT_EQ(SendMessageW(fixture.window, WM_PHOTODRAG_QUERY, 0, record), 8192);
    s_sent.clear();
    // With no callback there is nothing to turn the item index into a file, so the host is told
    // nothing, yet the drop gets the same answer as a successful one.
    EXPECT_EQ(SendMessageW(fixture.window, WM_PHOTODRAG_DROP, 0, record), 4096) << "no callback";
    EXPECT_TRUE(s_sent.empty());

    PESetFileNameCallBack(fixture.editor, [](int item, WCHAR* path, int* kind) {
        s_item = item;
        std::copy(s_path.begin(), s_path.end(), path);
        // The copy leaves out the terminator, so it is added by hand; the caller's buffer must
        // hold the path and this zero.
        path[s_path.size()] = 0;
        *kind = s_kind;
        return 1;
    });
    struct Case {
        int kind;
        std::u16string path;
        std::vector<Sent> sent;
        // The count after the drop, not the number added. All cases run on one editor, so their
        // order matters: kind 1 adds the layer that the mask and frame cases still count.
        int layers;
    };
    // Kinds 0 and 4 are ignored without a message. For clip art the index comes before the kind
    // and no -1 is sent, unlike a layer added through PEAddLayer.
    const Case cases[] = {
        {0, clip, {}, 0},
        {4, clip, {}, 0},
        {1, clip, {{kNotify, PixEditLayerAdded, 0}, {kNotify, PixEditCurrentLayer, PELayerClipArt}}, 1},
        {2, mask, {{kNotify, PixEditMask, 1}}, 1},
        {3, frame, {{kNotify, PixEditFrame, 1}}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        s_kind = test.kind;
        s_path = test.path;
        s_sent.clear();
        EXPECT_EQ(SendMessageW(fixture.window, WM_PHOTODRAG_DROP, 0, record), 4096);
        EXPECT_EQ(s_item, 17) << "the item index at byte 16 of the drag record";
        EXPECT_EQ(s_sent, test.sent);
        EXPECT_EQ(PEGetLayersCount(fixture.editor), test.layers);
    }
    // Checked after the loop to show that the frame, dropped last, did not displace the mask.
    EXPECT_EQ(fixture.editor->Document().FramePath(), frame);
    EXPECT_EQ(fixture.editor->Document().MaskPath(), mask);
}

TEST(CPixEditorWnd, CropModeAppliesAndCancels)
{
    EditorFixture fixture;
    // Entering, moving the left edge and reading the margins, then cancelling: the crop stays whole.
    s_sent.clear();
    PESetCutState(fixture.editor);
    EXPECT_EQ(s_sent.front(), (Sent{kNotify, PixEditCropChanged, 1}));
    EXPECT_EQ(PERestorePos(fixture.editor), 0) << "no ratio";
    // Edge 1 is the left one: setting it to 100 shows up as the first margin.
    PESetCutPos(fixture.editor, 1, 100);
    float margins[4] = {};
    PEGetCutPostion(fixture.editor, margins);
    EXPECT_FLOAT_EQ(margins[0], 100);
    // The second argument decides the outcome: 0 throws the crop away, 1 applies it. PEGetMedia
    // then writes the document's size into the item, which is where the test reads it.
    PEEndCutState(fixture.editor, 0);
    PEGetMedia(fixture.editor);
    EXPECT_EQ(fixture.item.media.m_Width, 400) << "the cancelled crop was not kept";

    // Applying a crop of the right half.
    PESetCutState(fixture.editor);
    s_sent.clear();
    EXPECT_EQ(PECutSetXYRate(fixture.editor, 0), 1);
    PESetCutPos(fixture.editor, 1, 200);
    // Moving an edge reports 0, while entering crop mode reported 1. With the left edge at 200 the
    // applied width is 400 - 200 = 200, and the height stays 300.
    EXPECT_EQ(s_sent.back(), (Sent{kNotify, PixEditCropChanged, 0}));
    PEEndCutState(fixture.editor, 1);
    EXPECT_EQ(fixture.editor->Document().DocumentWidth(), 200);
    PEGetMedia(fixture.editor);
    EXPECT_EQ(fixture.item.media.m_Width, 200);
    fixture.item.media.m_Type = kMediaBlank;
    const std::u16string output = fixture.files.Path("cropped.png");
    ASSERT_EQ(PEExportPictureFile(fixture.editor, output.c_str(), 0), 1);
    const Picture exported = NewPicture();
    ASSERT_TRUE(DILoadImage32B(exported.get(), output.c_str()));
    EXPECT_EQ(DIGetWidth(exported.get()), 200);
    EXPECT_EQ(DIGetHeight(exported.get()), 300);
}

TEST(CPixEditorWnd, RefusalsAndFontNames)
{
    // This handle never came from PECreate and points at nothing usable, so the call has to refuse
    // it without following it.
    EXPECT_EQ(PEGetLayersCount(reinterpret_cast<HPIXEDITOR>(0x1234)), 0);
    EXPECT_EQ(PEGetMedia(nullptr), nullptr);
    PEDestroy(nullptr);

    // Without a picture there is no crop mode and no edge to set.
    HPIXEDITOR editor = PECreate();
    EXPECT_EQ(PESetCutState(editor), 0);
    EXPECT_EQ(PESetCutPos(editor, 1, 10), 0);
    EXPECT_EQ(PESetCurrentLayer(editor, 0), 0);
    // An index of -1 means no layer and is accepted elsewhere as a way to deselect; -2 is refused.
    EXPECT_EQ(PESetCurrentLayer(editor, -2), 0);
    EXPECT_EQ(PEGetCurrentLayerType(editor, -1), PELayerNone);
    // No result is checked: the call only has to return when there is no picture to filter.
    PEFilterPictureApply(editor, 1, 2);
    PEDestroy(editor);

    const int count = PEGetFontCount();
    ASSERT_GT(count, 0);
    // One element more than the host's 101, so that the last one can show a write past the end.
    WCHAR buffer[102];
    EXPECT_EQ(PEGetFontName(-1, buffer), nullptr);
    EXPECT_EQ(PEGetFontName(count, buffer), nullptr);
    EXPECT_EQ(PEGetFontName(0, nullptr), nullptr);
    EXPECT_EQ(PEGetFontName(0, buffer), buffer);
    // A family name longer than the host's 101 characters is cut to 100 and the zero.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // A name of 150 characters fills indexes 0 to 99 and puts the zero at 100; index 101 must
    // still hold the filler.
    EXPECT_EQ(CopyFontName(std::u16string(150, u'f'), buffer), buffer);
    EXPECT_EQ(std::u16string(buffer), std::u16string(100, u'f'));
    EXPECT_EQ(buffer[101], u'#');
}

TEST(CPixEditorWnd, FilterApplyWithoutAListOnlyRepaints)
{
    EditorFixture fixture;
    PictureTextRec text = Text(u"Kept");
    PEAddLayer(fixture.editor, PELayerText, &text);
    const HDIIMAGE display = fixture.editor->Document().Display();
    const uint32_t before = DocumentFixture::PixelAt(display, 30, 30);
    s_sent.clear();
    EXPECT_EQ(PEFilterApply(fixture.editor, nullptr), 1);
    EXPECT_EQ(DocumentFixture::PixelAt(display, 30, 30), before);
    EXPECT_EQ(PEGetCurrentLayer(fixture.editor), 0) << "nothing changed";
    EXPECT_TRUE(s_sent.empty());
    EXPECT_GE(PEGetFilterCount(fixture.editor), 7);
    // Valid filter numbers end at the count less one, so the count itself is the first to be
    // refused.
    EXPECT_EQ(PEGetFilterName(fixture.editor, unsigned(PEGetFilterCount(fixture.editor))), nullptr);
    int count = -1;
    // Starting from -1 shows which values were really written, since 0 is a genuine default.
    int ranges[4] = {-1, -1, -1, -1};
    int defaults[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(PEGetFilterParaInfo(fixture.editor, 0, &count, ranges, defaults), 1);
    EXPECT_EQ(defaults[0], 0);
    EXPECT_GE(count, 1);
    EXPECT_EQ(ranges[0], 100);
}

TEST(CPixEditorWnd, ClickInsideABigFramePicksTheSmallLayerOverIt)
{
    EditorFixture fixture;
    fixture.AddClipArt("big.png", 300, 250, 0xFF808080u);
    PictureTextRec text = Text(u"Small");
    PEAddLayer(fixture.editor, PELayerText, &text);
    // The text was added last and is current, so the picture is selected first. The click then
    // falls inside the current layer's frame, which is the case where the smaller layer above must
    // still win.
    ASSERT_EQ(PESetCurrentLayer(fixture.editor, 0), 1);
    // Both start at document (20, 20): window (220, 170); the text covers a little of the picture.
    fixture.Mouse(WM_LBUTTONDOWN, 230, 180, MK_LBUTTON);
    fixture.Mouse(WM_LBUTTONUP, 230, 180);
    EXPECT_EQ(PEGetCurrentLayer(fixture.editor), 1);
    // Inside the picture but away from the text, the picture is picked again.
    fixture.Mouse(WM_LBUTTONDOWN, 400, 350, MK_LBUTTON);
    fixture.Mouse(WM_LBUTTONUP, 400, 350);
    EXPECT_EQ(PEGetCurrentLayer(fixture.editor), 0);
}

TEST(CPixEditorWnd, PanningScrollsAgainstTheMouse)
{
    EditorFixture fixture;
    // At zoom 4 the item measures 1600 x 1200, larger than the window, so there is something to
    // scroll.
    ASSERT_EQ(PESetZoom(fixture.editor, 4), 1);
    EXPECT_EQ(PESetZoom(fixture.editor, 0), 1);
    EXPECT_DOUBLE_EQ(PEGetZoom(fixture.editor), 4) << "zoom 0 is ignored";
    const View& view = fixture.editor->GetView();
    ASSERT_TRUE(view.Horizontal().barShown);
    // The position travels in lParam here, not in the high word of wParam as in the usual scroll
    // message.
    SendMessageW(fixture.window, WM_HSCROLL, SB_THUMBTRACK, 400);
    SendMessageW(fixture.window, WM_VSCROLL, SB_THUMBTRACK, 300);
    ASSERT_EQ(view.Horizontal().position, 400);
    fixture.Mouse(WM_LBUTTONDOWN, 300, 300, MK_LBUTTON);
    fixture.Mouse(WM_MOUSEMOVE, 330, 290, MK_LBUTTON);
    fixture.Mouse(WM_LBUTTONUP, 330, 290);
    // The drag goes 30 right and 10 up from (400, 300), giving 400 - 30 = 370 and 300 + 10 = 310.
    // The offset is the same position in document units: 370 / 4 = 92.5.
    EXPECT_EQ(view.Horizontal().position, 370) << "the mouse went right, the view left";
    EXPECT_EQ(view.Vertical().position, 310);
    EXPECT_DOUBLE_EQ(view.Horizontal().offset, 370 / 4.0);
}

namespace {

uint32_t PixelAt(const WindowBackBuffer& pixels, int x, int y)
{
    // Rows follow one another without gaps, so the index is y * width + x; the point must lie
    // inside the buffer. The top byte is masked off so that only the colour is compared.
    return pixels.pixels[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)] & 0xFFFFFFu;
}

} // namespace

TEST(CPixEditorWnd, SelectionHandlesAreWhiteSquaresWithABlackPen)
{
    EditorFixture fixture;
    fixture.AddClipArt("green.png", 100, 60, 0xFF00C000u);
    ASSERT_EQ(PEGetCurrentLayer(fixture.editor), 0);
    // Paints at once, so that the copy below shows the selected layer and not an earlier state.
    fixture.editor->PaintNow();
    const auto pixels = CopyWindowClientPixels(fixture.window);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width, 784) << "the client area beside the scroll bars";

    // The 400 x 300 picture is centred in the 784 x 584 client area at (192, 142), the layer at document
    // (20, 20) covers window (212, 162) to (311, 221): handles on its corner pixels and the middles of its edges,
    // each an 8 x 8 square from 4 left of and above its point.
    const POINT handles[] = {{212, 162}, {261, 162}, {311, 162}, {311, 191},
                             {311, 221}, {261, 221}, {212, 221}, {212, 191}};
    // The far handles sit on the last pixel, 212 + 100 - 1 = 311, and the middles round down: (212
    // + 311) / 2 = 261. Each square runs from 4 before its point to 3 after it, so the pen is at
    // -4 and +3 and the white lies from -3 to +2.
    for (const POINT& handle : handles) {
        SCOPED_TRACE(std::to_string(handle.x) + ", " + std::to_string(handle.y));
        const int x = int(handle.x);
        const int y = int(handle.y);
        EXPECT_EQ(PixelAt(*pixels, x, y), 0xFFFFFFu);
        EXPECT_EQ(PixelAt(*pixels, x - 3, y - 3), 0xFFFFFFu);
        EXPECT_EQ(PixelAt(*pixels, x + 2, y + 2), 0xFFFFFFu);
        for (const POINT& pen : {POINT{x - 4, y}, POINT{x + 3, y}, POINT{x, y - 4}, POINT{x, y + 3}})
            EXPECT_EQ(PixelAt(*pixels, int(pen.x), int(pen.y)), 0u) << pen.x << ", " << pen.y;
    }
    // Between the handles, with no drag, the layer shows to its edge and the frame draws no line.
    EXPECT_EQ(PixelAt(*pixels, 237, 162), 0x00C000u);
    EXPECT_EQ(PixelAt(*pixels, 262, 207), 0x00C000u);
    EXPECT_EQ(PixelAt(*pixels, 100, 100), 0u) << "the back buffer round the picture";
}

// The preview shows the crop at its own size, or smaller to fit, in the middle of the preview window, and
// leaves the rest of the window alone.
TEST(CPixEditorWnd, FilterPreviewIsCentredAtTheCropSizeOrSmaller)
{
    // Declared before the fixture so that the file and the media outlive the editor that is given
    // them.
    DocumentFixture files;
    DocumentFixture::Media photo(kMediaPicture);
    const std::u16string path = files.SavePicture("photo.png", 400, 300, 0xFF3060C0u);
    EditorFixture fixture;
    PESetMedia(fixture.editor, &photo.media, path.c_str(), 0);
    struct Case {
        SIZE window;
        RECT shown; // right and bottom exclusive
    };
    // The scale is the smallest of 1, width / 400 and height / 300. For 200 x 200 that is 0.5, so
    // the picture is 200 x 150 and starts at (200 - 150) / 2 = 25 from the top.
    const Case cases[] = {
        {{200, 200}, {0, 25, 200, 175}},    // 400 x 300 at half size
        {{600, 500}, {100, 100, 500, 400}}, // at its own size, never larger
        {{400, 150}, {100, 0, 300, 150}},   // half, to the height
    };
    // Reads the same with red and blue swapped, so one constant serves both as a GDI colour and as
    // a pixel value.
    constexpr uint32_t kUntouched = 0xFF00FF;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.window.cx) + " x " + std::to_string(test.window.cy));
        // Uses the class registered by the fixture, which must therefore exist by now. A bare
        // popup has no border or caption, so its client area has the full size asked for.
        const HWND preview = CreateWindowExW(0, u"Layerwell Test Host", u"", WS_POPUP, 0, 0, int(test.window.cx),
                                             int(test.window.cy), nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(preview);
        HDC dc = GetDC(preview);
        const RECT all{0, 0, test.window.cx, test.window.cy};
        HBRUSH magenta = CreateSolidBrush(kUntouched);
        // Filled before the preview is drawn, so that any pixel it touches outside the picture
        // loses the magenta.
        FillRect(dc, &all, magenta);
        DeleteObject(magenta);
        ReleaseDC(preview, dc);

        PEFilterPreview(fixture.editor, preview, nullptr);
        const auto pixels = CopyWindowClientPixels(preview);
        ASSERT_TRUE(pixels);
        // Inside by a pixel and outside by two, clear of the smoothing at the picture's edges.
        const int left = int(test.shown.left);
        const int top = int(test.shown.top);
        // Turns the exclusive edges into the last pixels shown: in the first case 200 becomes 199
        // and 175 becomes 174.
        const int right = int(test.shown.right) - 1;
        const int bottom = int(test.shown.bottom) - 1;
        for (const POINT& inside :
             {POINT{left + 1, top + 1}, POINT{right - 1, bottom - 1}, POINT{(left + right) / 2, (top + bottom) / 2}})
            EXPECT_EQ(PixelAt(*pixels, int(inside.x), int(inside.y)), 0x3060C0u) << inside.x << ", " << inside.y;
        std::vector<POINT> outside;
        // Points are taken only on sides that have a margin; where the picture fills the window
        // they would fall outside it.
        if (left > 0)
            outside.insert(outside.end(), {POINT{left - 2, top + 1}, POINT{right + 2, bottom - 1}});
        if (top > 0)
            outside.insert(outside.end(), {POINT{left + 1, top - 2}, POINT{right - 1, bottom + 2}});
        for (const POINT& point : outside)
            EXPECT_EQ(PixelAt(*pixels, int(point.x), int(point.y)), kUntouched) << point.x << ", " << point.y;
        DestroyWindow(preview);
    }
}

namespace {

LRESULT EditStandIn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Earlier editors in this process were made before any edit class existed; the copy is made by the first
// editor window that finds one.
TEST(CPixEditorWnd, WindowClassesAndTheTransparentCopyOfTheEditClass)
{
    WNDCLASSW edit{};
    if (!GetClassInfoW(nullptr, u"edit", &edit)) {
        WNDCLASSEXW stand_in{};
        stand_in.cbSize = sizeof stand_in;
        stand_in.style = CS_DBLCLKS;
        stand_in.lpfnWndProc = &EditStandIn;
        stand_in.lpszClassName = u"edit";
        ASSERT_NE(RegisterClassExW(&stand_in), 0);
        ASSERT_TRUE(GetClassInfoW(nullptr, u"edit", &edit));
    }
    EditorFixture fixture;
    ASSERT_TRUE(fixture.window);

    WNDCLASSW transparent{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"TransparentEdit", &transparent));
    // The copy must keep the procedure and style of whichever edit class was found; its background
    // is set separately.
    EXPECT_EQ(transparent.lpfnWndProc, edit.lpfnWndProc);
    EXPECT_EQ(transparent.style, edit.style);
    EXPECT_EQ(transparent.hbrBackground, reinterpret_cast<HBRUSH>(5));

    for (const WCHAR* name : {u"PixEditor", u"CutoutWindow"}) {
        WNDCLASSW editor_class{};
        ASSERT_TRUE(GetClassInfoW(nullptr, name, &editor_class));
        EXPECT_EQ(editor_class.style, 11u);
        // With no class brush the system erases nothing, so the editor has to paint its whole
        // client area itself.
        EXPECT_EQ(editor_class.hbrBackground, nullptr);
        EXPECT_EQ(editor_class.hCursor, LoadCursorW(nullptr, IDC_ARROW));
    }
}

TEST(CPixEditorWnd, CursorsAreTheLibrarysOwn)
{
    const HINSTANCE module = CPixEditorWnd::CursorModule();
    // A null module would make LoadCursorW look among the system's cursors, so the loop below
    // would prove nothing about the library.
    ASSERT_NE(module, nullptr);
    std::vector<std::vector<uint32_t>> pictures;
    for (int number = 101; number <= 116; ++number) {
        SCOPED_TRACE(number);
        const HCURSOR cursor = LoadCursorW(module, MAKEINTRESOURCEW(number));
        // The two gaps are checked as well, which leaves 14 cursors to compare.
        if (number == 105 || number == 106) {
            EXPECT_EQ(cursor, nullptr) << "the library has no such cursor";
            continue;
        }
        CursorShape shape;
        ASSERT_TRUE(GetCursorShape(cursor, &shape));
        ASSERT_NE(shape.picture, nullptr);
        EXPECT_EQ(shape.picture->width, 32);
        EXPECT_EQ(shape.picture->height, 32);
        EXPECT_EQ(shape.picture->hotSpot.x, 15) << "every editor cursor points with its middle";
        EXPECT_EQ(shape.picture->hotSpot.y, 15);
        pictures.push_back(shape.picture->pixels);
    }
    // Compares each pair once. The numbers in the failure text are places in the list, not
    // resource numbers: after the gap, place 4 is cursor 107.
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "cursors " << a << " and " << b << " look the same";
}

TEST(CPixEditorWnd, HoveringTheFrameShowsItsCursor)
{
    EditorFixture fixture;
    // A 200 x 100 clip art at document (20, 20): window (210, 160) to (410, 260), centre (310, 210).
    fixture.AddClipArt("cursor.png", 200, 100, 0xFF406080u);
    ASSERT_EQ(PEGetCurrentLayer(fixture.editor), 0);
    const HINSTANCE module = CPixEditorWnd::CursorModule();
    struct Case {
        const char* name;
        POINT point;
        int cursor; // 0: the arrow
    };
    // Edges and corners each have their own cursor, and just beyond a corner the turning cursor
    // depends on which corner it is. The last case comes after the turning ones, so it also shows
    // that the arrow is put back.
    const Case cases[] = {
        {"inside", {300, 200}, 108},
        {"right edge's handle", {410, 210}, 102},
        {"bottom edge's handle", {310, 262}, 101},
        {"bottom-right corner", {408, 260}, 103},
        {"top-right corner", {410, 160}, 104},
        {"turning beyond the bottom-right corner", {420, 270}, 110},
        {"turning beyond the top-left corner", {200, 150}, 114},
        {"away from the layer", {600, 500}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // No button is passed, so this is a hover and cannot start a drag that would move the
        // layer between cases.
        fixture.Mouse(WM_MOUSEMOVE, int(test.point.x), int(test.point.y));
        const HCURSOR expected =
            test.cursor ? LoadCursorW(module, MAKEINTRESOURCEW(test.cursor)) : LoadCursorW(nullptr, IDC_ARROW);
        // Without this check a cursor that failed to load would match a window that shows none.
        // Comparing handles works because LoadCursorW gives the same handle each time for the same
        // resource.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(GetCursor(), expected);
    }
}
