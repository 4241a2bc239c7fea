// Renders chosen frames of one album of a project exactly as the output run composes them (the engine's frame
// callback, in frame order, with its loader thread), but without a filter graph, an encoder or the engine's
// start-up: the tool's and the benchmark's way to see what the engine draws.
//
// One renderer at a time per process (the engine's render state is process-wide); one thread.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>
#include <platform/win32/Result.h>

#include <functional>
#include <string>
#include <vector>

class FrameRenderer {
public:
    // Starts GDI+ and the effect catalogue from the program folder.
    FrameRenderer();
    // Stops the loader, frees the work bitmaps, the project it loaded, the catalogue and GDI+.
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Reads a project file; it becomes the current project.
    Result<void> loadProject(const std::u16string& path);
    // Makes the caller's tree the current project; the caller keeps it alive and frees it.
    void useProject(DiskRec* disk);

    // Times the project for output and prepares album `album` (a slide, or with `menu` a menu) at the output
    // size. Returns the album's last frame number.
    Result<UINT> open(int album, bool menu);

    // Composes frames 0 .. the largest wanted one in order and hands each wanted frame to `sink` (frames beyond
    // the album are not composed and not handed over). Fails when the frame callback or the sink fails.
    Result<void> render(const std::vector<UINT>& frames, const std::function<Result<void>(UINT, CBitMapEx&)>& sink);

    // Stops the loader thread of the open album.
    void close();

private:
    bool m_ownsProject = false;
};

// "0,12,37" as frame numbers (sorted, duplicates kept once).
Result<std::vector<UINT>> ParseFrameList(const std::string& text);
