// The stream state of the album being streamed: which album is selected, which media items, backgrounds, frame
// pictures and album captions are on show or prepared next, and the loader thread that prepares them.
//
// One album at a time. Selection and set-up run on the GUI thread (or the output run's thread) while no frame is
// being composed; the frame callback then advances the state on the streaming thread, and the loader thread
// reads only what the streaming thread named before posting it a message (the queue orders the two).
#pragma once

#include <engine/records/ProjectRecords.h>

#include <atomic>

// Album types of the selection: 0 a slide, 1 a menu (2 is looked up as a menu too).
constexpr int kAlbumSlide = 0;
constexpr int kAlbumMenu = 1;

struct MakerState {
    // The selection.
    int m_Type;
    SlideRec* m_pSlide;     // the selected slide, or null for a menu
    MenusRec* m_pMenus;     // the menus record, for a menu
    MpegRec* m_pMpeg;       // the selected album's body
    ButtonList* m_pButtons; // the menu's buttons, null for a slide

    // The album's lists (any may be null or empty).
    VideoRec* m_Video;
    GroundList* m_pGroundList;
    MediaList* m_pMediaList;
    FrameList* m_pFrameList;
    TextList* m_pTextList;
    AudioRec* m_pAudio;

    // Media slots: on show, coming in during the transition, and prepared after that.
    MediaRec* m_CurrentMedia;
    MediaRec* m_TransitMedia;
    MediaRec* m_ReadyMedia;
    int m_MediaIndex;

    // Backgrounds: the next one to prepare and the frame at which the next change happens (-1: none). The loader
    // raises m_NextGround after each load it was asked for.
    int m_NextGround;
    INT64 m_NextGroundFrame;

    // Frame pictures.
    int m_FrameIndex;
    FrameRec* m_CurrentFrame;
    FrameRec* m_NextFrame;

    // The first album caption not yet over.
    int m_TextIndex;

    // Set by StopStreamThread and by a loader failure; read by the frame callback on the streaming thread.
    std::atomic<int> m_Stop;
    std::atomic<int> m_Error;

    // Auto-reset events of the loader hand-over (null when the album needs none) and the loader thread. A stop
    // closes the events and forgets the thread while the streaming thread may still be reading them on its way
    // out, so those two sides share them as atomics.
    std::atomic<HANDLE> m_hReadyGround;
    std::atomic<HANDLE> m_hReadyMedia;
    std::atomic<HANDLE> m_hReadyFrame;
    HANDLE m_hThread;
    std::atomic<DWORD> m_dwThreadId;
};

extern MakerState maker;

// Points the state at the selected body's lists and resets every slot and index; the flags, events and thread
// are left alone.
void InitMakerState();
