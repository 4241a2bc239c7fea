// The storyboard's window: it owns the model, draws it and turns the user's input into edits and
// notifications to the host window.
//
// GUI thread only. Every notification is a SendMessageW to the host, which may call back into the exports
// (delete clips, clear, destroy the view); after each one the view checks that it still exists and finds its
// clips again by identity, never by an index it held before the call.
#pragma once

#include <outside/vistrand/PictureLoaderInternal.h>
#include <outside/vistrand/StoryboardLayout.h>
#include <outside/vistrand/StoryboardModel.h>

#include <platform/win32/Window.h>

#include <QImage>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

class StoryboardView : public std::enable_shared_from_this<StoryboardView> {
public:
    // NULL when the window cannot be made (the reason is in GetLastError).
    static std::shared_ptr<StoryboardView> create(HWND parent, int x, int y, int width, int height);
    ~StoryboardView();
    StoryboardView(const StoryboardView&) = delete;
    StoryboardView& operator=(const StoryboardView&) = delete;

    // Destroys the window; the object lives on until the last message it is handling returns.
    void destroy();
    bool alive() const { return m_hwnd != nullptr; }
    HWND hwnd() const { return m_hwnd; }

    StoryboardModel& model() { return m_model; }
    // After an edit of the model from outside: the scroll range and the picture follow.
    void changed();
    void resizeToParent();
    void setEnabled(bool enabled);
    bool storyboardMode() const { return m_storyboardMode; }
    void zoom(bool zoom_in);
    // Selects the clip alone and scrolls it into view.
    void gotoClip(int index);
    // The selection as the exports answer it: during VM_CLIPMOVED, the indexes from before the move.
    std::vector<int> answeredSelection() const;
    // The language of the header's labels: an index into kHeaderLabels.
    void setLanguage(int language);
    int pendingPictures() const { return m_pictures.pending(); }
    int selectedMusic() const { return m_selectedMusic; }

    // The window procedure of the view's class.
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class Part {
        Nothing,
        Picture,
        Transition,
        Motion,
        ImageEdge,
        TransitionEdge,
        Music,
        MusicStartEdge,
        MusicStopEdge,
        MusicLane,
        MusicHeader,
        StoryboardButton,
        TimelineButton,
        Header,
    };
    struct Hit {
        Part part = Part::Nothing;
        int index = -1;
    };
    enum class DragKind {
        None,
        PressedClip,
        MoveClips,
        StretchImage,
        StretchTransition,
        PressedMusic,
        MoveMusic,
        TrimMusicStart,
        TrimMusicStop
    };
    struct Drag {
        DragKind kind = DragKind::None;
        uint64_t clipId = 0;
        int musicIndex = -1;
        int pressX = 0;
        int pressY = 0;
        int64_t original = 0;      // the duration, start or trim being dragged, as it was
        int64_t originalOther = 0; // a music item's start when its trim start is dragged
        int gap = -1;              // where moved clips would drop
        bool alone = false;        // select the clip alone at release unless it was dragged
    };

    StoryboardView() = default;
    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Sends to the host; 0 without one or while disabled (nothing is sent then).
    LRESULT notify(UINT message, WPARAM wParam, LPARAM lParam);

    Hit hitTest(int x, int y) const;
    int clipIndexOf(uint64_t id) const;
    int clientWidth() const;
    int clientHeight() const;
    int pixelsPerSecond() const { return storyboard::kZoomSteps[m_zoomStep]; }
    int contentWidth() const;
    void setScroll(int scroll);
    void updateScrollBar();
    void invalidate();

    void onLeftDown(int x, int y, WPARAM keys);
    void onMouseMove(int x, int y);
    void onLeftUp();
    void onDoubleClick(int x, int y);
    void onRightDown(int x, int y);
    void onKeyDown(WPARAM key);
    void onDrop(WPARAM drop);
    void onScroll(WORD code);
    void finishClipMove();
    void cancelDrag();

    void paint();
    void render(QPainter& painter);
    void renderHeader(QPainter& painter);
    void renderStoryboard(QPainter& painter);
    void renderTimeline(QPainter& painter);
    void renderMusicLane(QPainter& painter);
    void drawPicture(QPainter& painter, const std::u16string& path, const storyboard::Box& box, bool urgent);
    void prefetchPictures();

    HWND m_hwnd = nullptr;
    HWND m_host = nullptr;
    int m_left = 0;
    int m_top = 0;
    StoryboardModel m_model;
    bool m_storyboardMode = true;
    int m_zoomStep = storyboard::kDefaultZoomStep;
    int m_scroll = 0;
    int m_selectedMusic = -1;
    int m_language = 0;
    Drag m_drag;
    std::optional<std::vector<int>> m_frozenSelection;
    bool m_prefetchDue = false;
    QImage m_canvas;
    std::atomic<bool> m_picturesPosted{false};
    // The window the picture workers post to; NULL once it is gone. Read on the workers' threads.
    std::atomic<HWND> m_pictureTarget{nullptr};
    // Last, so its workers stop before anything they report to goes away.
    PictureLoader m_pictures{[this] { picturesReady(); }};
    void picturesReady();
};
