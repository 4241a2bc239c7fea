// The engine's one public header: it gathers the export headers of the engine's layers for the GUI, the editors
// and the tools, so they see every function the engine exports, the project records with their text-field
// helpers, the effect records, the messages it sends the GUI and the render bitmaps. The GUI includes this header
// only; the engine's folders hold its internals and never include it, each taking the layers' headers it needs.
// The tools include it too, and beyond it only what a developer tool needs of the internals: the log's folder, the
// record operations and effect lists that build a project, and (FrameRender) the composition it drives frame by
// frame.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/base/BaseExports.h>
#include <engine/compose/ComposeExports.h>
#include <engine/effects/EffectsExports.h>
#include <engine/output/OutputExports.h>
#include <engine/preview/PreviewExports.h>
#include <engine/project/ProjectExports.h>
#include <engine/render/RenderExports.h>
#include <engine/startup/StartupExports.h>
