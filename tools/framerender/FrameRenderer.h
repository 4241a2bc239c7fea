// Renders chosen frames of one album of a project exactly as the output run composes them (the engine's frame
// callback, in frame order, with its loader thread), but without a filter graph, an encoder or the engine's
// start-up: the tool's and the benchmark's way to see what the engine draws.
//
// One renderer at a time per process (the engine's render state is process-wide); one thread.
#pragma once

#include "ClipPacing.h"

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>
#include <outside/quorrel/FrameResampler.h>
#include <platform/base/Result.h>
#include <platform/win32/Types.h>

#include <functional>
#include <string>
#include <vector>

class FrameRenderer {
public:
    // Starts COM (for the clips' decoding graphs), GDI+ and the effect catalogue from the program folder.
    FrameRenderer();
    // Stops the loader and the clips, frees the work bitmaps, the project it loaded, the catalogue, GDI+ and COM.
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Reads a project file; it becomes the current project.
    Result<void> loadProject(const std::u16string& path);
    // Makes the caller's tree the current project; the caller keeps it alive and frees it.
    void useProject(DiskRec* disk);

    // Checks the project's output settings, times it for output and selects album `album` (a slide, or with
    // `menu` a menu). Returns the album's last frame number. Fails when the settings cannot be used or there is
    // no such album.
    Result<UINT> open(int album, bool menu);

    // Told after each composed frame: its number and the last one this render composes. False stops the
    // render.
    using Progress = std::function<bool(UINT frame, UINT last)>;

    // Composes frames 0 .. the largest wanted one in order and hands each wanted frame to `sink` (frames beyond
    // the album are not composed and not handed over). The first render of an opened album first makes the
    // frame bitmaps at the output size, opens the album's clips and loads its first pictures. Fails when that fails
    // (a picture or a clip that cannot be loaded), when the frame callback or the sink fails, or when `progress`
    // stops it. The clips are decoded as in an output run: each album frame waits for its clips' frames.
    Result<void> render(const std::vector<UINT>& frames, const std::function<Result<void>(UINT, CBitMapEx&)>& sink,
                        const Progress& progress = {});

    // Stops the loader thread and the clips of the open album.
    void close();
    // From the next render on, an album's frames are handed over at width x height, as the output run hands them to
    // an encoder of that size: a frame of one photo alone drawn straight at that size, any other composed at the
    // output size and resampled to it. 0 x 0 (the start): at the output size.
    void setEncoderSize(INT width, INT height);

private:
    Result<void> prepare();
    // The frame composed last as the sink gets it: the work frame, or at the encoder's size.
    Result<CBitMapEx*> encoderFrame(UINT n);
    // The start of frame `n` of the open album, in 100-ns units, as the frame source times it.
    LONGLONG frameTime(UINT n) const;

    bool m_ownsProject = false;
    // The album opened last, as "album N" or "menu N"; empty before.
    std::string m_album;
    int m_albumType = 0;
    bool m_prepared = false;
    bool m_comStarted = false;
    ComPtr<ClipPacing> m_clips = ClipPacing::create();
    INT m_encoderWidth = 0;
    INT m_encoderHeight = 0;
    // A frame composed at the output size, at the encoder's.
    CBitMapEx m_encoderFrame;
    // Keeps its taps from frame to frame, as the frame source's does.
    FrameResampler m_resampler;
};

// "0,12,37" as frame numbers (sorted, duplicates kept once).
Result<std::vector<UINT>> ParseFrameList(const std::string& text);
