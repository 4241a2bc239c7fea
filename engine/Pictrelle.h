// The engine's one public header: every function the engine exports, the project records with their text-field
// helpers, the effect records, the messages it sends the GUI and the render bitmaps. The GUI includes this header
// only; the engine's folders hold its internals. The tools include it too, and beyond it only what a developer
// tool needs of the internals: the log's folder, the record operations and effect lists that build a project,
// and (FrameRender) the composition it drives frame by frame.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/base/EngineMessages.h>
#include <engine/base/JobState.h>
#include <engine/base/TextFields.h>
#include <engine/records/EffectRecords.h>
#include <engine/records/ProjectRecords.h>
#include <engine/render/GlobalParam.h>
#include <outside/kxlog/KxLog.h>
#include <outside/quorrel/CBitMapEx.h>
#include <platform/dshow/Control.h>
#include <platform/win32/Window.h>

#include <cstdarg>

extern "C" {

// ---- The log ----

// Writes `text` as one line, unchanged: a percent sign in it is plain text. NULL writes nothing. Any thread.
TOVARI_EXPORT void LogMessage(const char* text);
// The stream filters' log callback: formats `format` with `args` and writes one line of the prefix, a blank
// (unless the prefix ends with one) and the message. Any thread.
TOVARI_EXPORT void LogMessageV(const char* prefix, const char* format, va_list args);

// ---- The effect catalogue: transitions, motions, caption effects, filters ----

// Transitions. Indexes at or beyond the count give NULL (GetTransitionType: -1).
TOVARI_EXPORT int GetTransitionCount();
TOVARI_EXPORT const TransitionEntry* GetTransitionName(UINT index);
// As GetTransitionName; also stores the entry's kind in *kind (nothing is stored for an unknown index).
TOVARI_EXPORT const TransitionEntry* GetTransitionNameEx(UINT index, int* kind);
TOVARI_EXPORT int GetTransitionType(UINT index);
// The id when it names a transition of the catalogue or a filled custom slot, else 0 (0 itself gives 0).
TOVARI_EXPORT UINT CheckTransitionId(UINT id);
// Identifier to flat index: 0 gives -1, and so does every id from 6000 on; within a range it is not validated.
TOVARI_EXPORT int ConvertTransitionIdToIndex(UINT id);
// Flat index to identifier; -1 beyond the last block.
TOVARI_EXPORT int ConvertTransitionIndexToId(UINT index);

// Custom transitions. Names and data exist for the filled slots only: other indexes and identifiers give NULL
// and leave the destination untouched. The two "Out" names are formatted into one buffer of 64 units, which
// the next call of either overwrites.
TOVARI_EXPORT int GetCustomFadeInTransitionCount();
TOVARI_EXPORT int GetCustomFadeOutTransitionCount();
TOVARI_EXPORT const WCHAR* GetCustomFadeInTransitionName(UINT index);
TOVARI_EXPORT const WCHAR* GetCustomFadeOutTransitionName(UINT index); // "<name> (Fade Out)"
TOVARI_EXPORT CustomFadeRec* GetCustomFadeTransitionData(CustomFadeRec* destination, UINT id);
// The next free identifier, -1 when the table is full.
TOVARI_EXPORT int GetNewCustomFadeTransitionDataId();
TOVARI_EXPORT int GetCombineTransitionCount();
TOVARI_EXPORT const WCHAR* GetCombineTransitionName(UINT index);
TOVARI_EXPORT CombineTransitionRec* GetCombineTransitionData(CombineTransitionRec* destination, UINT id);
TOVARI_EXPORT int GetNewCombineTransitionDataId();
TOVARI_EXPORT int GetPathInTransitionCount();
TOVARI_EXPORT int GetPathOutTransitionCount();
TOVARI_EXPORT const WCHAR* GetPathInTransitionName(UINT index);
TOVARI_EXPORT const WCHAR* GetPathOutTransitionName(UINT index); // "<name> 2"
TOVARI_EXPORT PathTransitionRec* GetPathTransitionData(PathTransitionRec* destination, UINT id);
TOVARI_EXPORT int GetNewPathTransitionDataId();

// Motions.
TOVARI_EXPORT int GetMotionIntramuralCount(); // 23, "None" included
TOVARI_EXPORT int GetMotionCustomCount();
// The name of motion slot `id` (empty for the slots 23..99 and the unfilled custom ones); "Ivaild Parameter"
// from 300 on.
TOVARI_EXPORT const WCHAR* GetMotionName(UINT id);
// Copies the motion of `id` when it is a built-in or filled custom slot; else NULL, destination untouched.
TOVARI_EXPORT MotionRec* GetMotionInfomation(MotionRec* destination, UINT id);
TOVARI_EXPORT int GetNewMotionInfomationId();
// The id when it names a built-in or designed motion, else 0.
TOVARI_EXPORT UINT CheckMotionId(UINT id);
TOVARI_EXPORT int ConvertMotionIdToIndex(UINT id);
TOVARI_EXPORT int ConvertMotionIndexToId(UINT index);

// Caption effects: three lists, each "None" at index 0 and then the library's effects of its kind in library
// order, or empty when the library has none of that kind. Indexes at or beyond the count give NULL.
TOVARI_EXPORT int GetTextEntranceEffectCount();
TOVARI_EXPORT int GetTextExitEffectCount();
TOVARI_EXPORT int GetTextEmphasisEffectCount();
TOVARI_EXPORT const CaptionEffectEntry* GetTextEntranceEffectName(UINT index);
TOVARI_EXPORT const CaptionEffectEntry* GetTextExitEffectName(UINT index);
TOVARI_EXPORT const CaptionEffectEntry* GetTextEmphasisEffectName(UINT index);

// Picture filters: "None" at index 0, then the library's filters; empty without the library. A FilterRec's ID is
// an index into this list.
TOVARI_EXPORT int GetFilterCount();
TOVARI_EXPORT const PictureFilterEntry* GetFilterName(UINT index);
// The parameters of filter `index`: *count (0..4, whatever the library claims), the library's 16-byte
// description and, in `defaults`, ID = index and each parameter's default (0 beyond the count). Every output
// may be NULL and is cleared first. 1, or 0 for an index at or beyond GetFilterCount().
TOVARI_EXPORT int GetFilterParaInfo(UINT index, int* count, int32_t description[4], FilterRec* defaults);

// ---- Designed transitions and motions ----

// Write `record` under `id` into the registry and then into the table, raising the table's count to cover the
// slot. 1 = saved; 0 = refused (an identifier outside base .. base + 255 of the table, or a null record) or a
// registry call failed (logged); the table is then unchanged. A text that fills its field is saved cut to the
// field's capacity - 1 units, as it reads back.
TOVARI_EXPORT BOOL SaveCustomFadeTransitionData(UINT id, const CustomFadeRec* record);
TOVARI_EXPORT BOOL SaveCombineTransitionData(UINT id, const CombineTransitionRec* record);
TOVARI_EXPORT BOOL SavePathTransitionData(UINT id, const PathTransitionRec* record);
// Identifiers 100..299 only, and record->m_ID must be `id`; each refusal is logged.
TOVARI_EXPORT BOOL SaveMotionInfomation(UINT id, const MotionRec* record);

// ---- The current project ----

// Makes the caller's tree the current project without taking it over: the engine never frees it. The
// project folder and the temporary folder ("<ProjectPath>/Temp/", created) follow its ProjectPath.
TOVARI_EXPORT void SetDisk(DiskRec* disk);
// Sets the temporary folder (at most 259 characters) and creates it; null is ignored.
TOVARI_EXPORT void SetTempPath(const WCHAR* path);

// ---- The project file ----

// Reads a project file into a new tree that the engine owns (it becomes the current project), checks and
// times it, and returns it; the tree is returned also when the check fails. Null when the file could not be
// read: missing, malformed, hostile or with a refused duplicate element; the reason is logged with the file.
// Reading changes the disk only inside the project's folders: the project's Temp folder (moved from its old
// place when the project was moved), the output folder and PNG copies of GIF pictures.
TOVARI_EXPORT DiskRec* LoadDiskFromXmlFile(const WCHAR* path);
// The "vision" of the last file read that had one; 0 before.
TOVARI_EXPORT int GetCurrentVersion();
// Writes the tree as a project file. 1 when the whole file was written. On any failure (the folder is
// missing, the disk is full) the log says why, 0 is returned and a file already at `path` is left as it was:
// the new file is written beside it and renamed over it only when complete.
TOVARI_EXPORT int SaveDiskToXmlFile(DiskRec* disk, const WCHAR* path);

// ---- Checks of a project ----

// Derives the frame size, the encode sizes (OutputFormats.h) and the frame rate from the output settings.
// 0 when the settings cannot be made: an unknown output kind or format, or a size or frame rate of 0 or
// below.
TOVARI_EXPORT int CheckSetting(DiskRec* disk);
// Checks and corrects the whole project; with checkFiles, the files it names are looked for, and missing
// temporary and output folders are created. 0 for a project without albums, and when the output kind, the
// settings, a menu body or a menu's buttons failed.
TOVARI_EXPORT int CheckDisk(DiskRec* disk, int checkFiles);
// Always 1: the findings are logged.
TOVARI_EXPORT int CheckMpeg(MpegRec* body, int isMenu, int checkFiles);
// 0 when a picture's OldFile is missing while checkFiles is set.
TOVARI_EXPORT int CheckVideo(VideoRec* video, int isMenu, int checkFiles);
// 0 on a music time or volume-effect error.
TOVARI_EXPORT int CheckAudio(AudioRec* audio);
// 0 on any text error; 1 for an absent or empty list.
TOVARI_EXPORT int CheckText(TextList* texts);
// 0 on a caption-layer or clip-art error.
TOVARI_EXPORT int CheckFrameInfo(FrameInfoRec* info, int checkFiles);
// 0 when there is no button or a button is wrong; a title button needs 0 <= ID < slideCount.
TOVARI_EXPORT int CheckButtons(ButtonList* buttons, int menuCount, int slideCount);
// 0 when one effect fails; 1 for an absent list.
TOVARI_EXPORT int CheckVolEffectList(VolEffectList* effects, INT64 ownerLength);
// 0 when start >= stop.
TOVARI_EXPORT int CheckVolEffect(VolEffectRec* effect, INT64 ownerLength);
// 0 when the style is outside 0 to 11.
TOVARI_EXPORT int CheckColor(ColorRec* color);
// 0 when the name is empty or the colour has no alpha.
TOVARI_EXPORT int CheckFont(FontRec font);

// ---- Text for XML ----

// Writes the escaped copy of `source` into `destination`, zero-terminated; `destination` must hold
// 5 x (source length) + 1 units. Null arguments do nothing.
TOVARI_EXPORT void EscapeXml(WCHAR* destination, const WCHAR* source);

// ---- Pictures ----

// Fills the stretch's rectangle (fractions of the source) for its mode: 0 fit, 1 centre at pixel scale,
// 2 fill, 3 stretch. A mode above 3 leaves the record as it is and gives 0; else 1.
TOVARI_EXPORT int SetStretchValue(StretchRec* stretch, FLOAT source_width, FLOAT source_height, FLOAT target_width,
                                  FLOAT target_height);
// SetStretchValue on the item's stretch with its own Width and Height as the source size.
TOVARI_EXPORT int SetStretchValueEx(MediaRec* media, FLOAT target_width, FLOAT target_height);
// The part of `source` that the stretch selects for dest's size, stretched over the whole of dest. 1 / 0.
TOVARI_EXPORT int StretchBitmap(CBitMapEx* dest, CBitMapEx* source, StretchRec* stretch);

// ---- Colour items and backgrounds ----

// Draws colour item `type` (11 solid, 12 two colours, 13 three colours) over (0, 0, width, height); other
// types draw nothing. The status of the fill; InvalidParameter for another type, no record or a style whose
// geometry is above 5.
TOVARI_EXPORT Gdiplus::Status DrawColorMediaEx(Gdiplus::Graphics* graphics, int width, int height, int type,
                                               ColorRec* color);
// DrawColorMediaEx over the whole bitmap.
TOVARI_EXPORT Gdiplus::Status DrawColorMediaEx2(CBitMapEx* bitmap, int type, ColorRec* color);
// DrawColorMediaEx on the device context.
TOVARI_EXPORT Gdiplus::Status DrawColorMedia(HDC hdc, int width, int height, int type, ColorRec* color);
// Draws the item into a new width x height bitmap without alpha and saves it as a JPEG file. 1 = saved.
TOVARI_EXPORT int SaveColorMediaAsPicture(int width, int height, int type, ColorRec* color, const WCHAR* path);
// Makes the colour-media work bitmap (32 bits, no alpha) of width x height. 1 = made.
TOVARI_EXPORT int BeginDrawColorMedia(int width, int height);
// Releases the colour-media work bitmap.
TOVARI_EXPORT void EndDrawColorMedia();
// Draws the checkered background and the colour item into the work bitmap, then the bitmap at (0, 0) of the
// device context. Does nothing without a work bitmap (no BeginDrawColorMedia).
TOVARI_EXPORT void RedrawColorMedia(HDC hdc, int type, ColorRec* color);
// The checkered background over (0, 0, width, height), or over the whole bitmap.
TOVARI_EXPORT Gdiplus::Status DrawBackgroundGrid(HDC hdc, int width, int height);
TOVARI_EXPORT Gdiplus::Status DrawBackgroundGridEx(Gdiplus::Graphics* graphics, int width, int height);
TOVARI_EXPORT Gdiplus::Status DrawBackgroundGridEx2(CBitMapEx* bitmap);

// ---- Picture filters ----

// The video bridge's frame callback for a clip: `mask` is the clip's mask picture (a Gdiplus::Image*) or 0,
// `filters` the item's FilterList* or 0. Filters the frame, then draws the mask picture over the whole of it.
// Always 0, so the bridge goes on.
TOVARI_EXPORT int ClipFilterCallback(CBitMapEx* frame, intptr_t mask, intptr_t filters);

// Loads the picture (page `frame` when above 0) fitted into a view_width x view_height view into the three
// workbench bitmaps. 1 = ok, 0 = failed (logged).
TOVARI_EXPORT int FilterPictureLoad(const WCHAR* path, int frame, int view_width, int view_height);
// The same from a bitmap; 0 when it has no pixels.
TOVARI_EXPORT int FilterPictureLoadEx(CBitMapEx* picture, int view_width, int view_height);
// RunFilterList over any bitmap.
TOVARI_EXPORT void FilterPictureUse(CBitMapEx* bitmap, FilterList* list);
// The loaded picture filtered by the list (none: unfiltered) becomes what is shown. The status of the last
// copy (0 = success).
TOVARI_EXPORT Gdiplus::Status FilterPictureApply(FilterList* list);
// What is shown goes back to the picture as loaded. The status of the last copy.
TOVARI_EXPORT Gdiplus::Status FilterPictureUndo();
// Draws what is shown at the draw position with a red 1-pixel frame along its edge.
TOVARI_EXPORT Gdiplus::Status FilterPictureDraw(HDC hdc);
// The draw position: the fitted picture's rectangle in the view.
TOVARI_EXPORT void FilterPictureGetDrawPosition(RECT* rect);
// The bitmap that is shown.
TOVARI_EXPORT CBitMapEx* FilterPictureGetBitmap();
// Loads the picture at its own size, filters it and saves it as a JPEG file. 1 = saved.
TOVARI_EXPORT int FilterPictureSaveAs(const WCHAR* path, int frame, const WCHAR* destination, FilterList* list);
// Releases the three workbench bitmaps.
TOVARI_EXPORT void FilterPictureFree();

// ---- The composed frame ----

// Saves g_para.m_Target as a JPEG file. 1 = saved, 0 = failed (logged).
TOVARI_EXPORT int SaveCurrentFrame(const WCHAR* path);
// Draws g_para.m_Target into (x, y, width, height) of the device context. 1 = drawn, 0 = failed or no frame.
TOVARI_EXPORT int DrawCurrentFrame(HDC hdc, int x, int y, int width, int height);

// ---- The output run ----

// Starts a run of the current project: 1 when started; 0 without a project, while a run is under way, or
// when the thread cannot start (each logged). GUI thread.
TOVARI_EXPORT int CreateDiskImage();
// Cancels the run under way and keeps delivering the messages the run sends until the run has stopped its
// work (at most about three seconds); the result of the final SetEvent. GUI thread.
TOVARI_EXPORT BOOL CancelProgress();

// ---- The iPod, access rights and shutdown ----

// 1 when an iPod is connected and its database opens for reading; otherwise 0, with the reason logged.
TOVARI_EXPORT int iPodIsReady();
// Grants the account ("Everyone", or the file's own owner or group by name) the access `mask` (read, write,
// execute bits, generic or file rights) on a file or folder. Nothing is ever made writable by every user:
// for "Everyone" write and delete are withheld (logged), and the result is then 0. 1 when the file's
// permissions now grant the whole mask.
TOVARI_EXPORT int AddAccessRights(const WCHAR* path, const WCHAR* account, DWORD mask);
// 1 when the registry key opens and its hive file already grants the account `mask`; changes nothing.
TOVARI_EXPORT int SetRegPermission(HKEY root, const WCHAR* subKey, const WCHAR* account, DWORD mask);
// Asks the system to power the machine off: nonzero when the request was started. GUI thread.
TOVARI_EXPORT BOOL MySystemShutdown();
// 1 when the user may shut the machine down (an administrator or a member of the administering groups).
TOVARI_EXPORT int CanShutDown();

// ---- Disc drives ----

// The drive list comes from the burner tool that start-up asks (it arrives as the tool reports it). The drive's
// name, or NULL for an index outside the drive list.
TOVARI_EXPORT const WCHAR* GetBurnDriveName(int index);
// Starts the burner tool that reads the drive's disc into the log: 1 when it started, 0 for an index outside the
// drive list or a tool that did not start.
TOVARI_EXPORT int GetDiskInfo(int index);
// 1 once the Nero tool has reported a major version above 5, else 0.
TOVARI_EXPORT int NeroIsVaild();

// ---- The album preview: transport and windows ----

// Runs, pauses or stops the main graph: 0, 1 when there is no main graph, E_FAIL after logging the failure.
// Stop also releases the graph.
TOVARI_EXPORT int DirectShowPlay();
TOVARI_EXPORT int DirectShowRealTimePlay(int ignored);
TOVARI_EXPORT int DirectShowPause();
TOVARI_EXPORT int DirectShowStop();
// *percent := the running stream's progress; 0 when there is no main graph.
TOVARI_EXPORT HRESULT DirectShowGetPercent(int* percent);
// The window the preview is shown in (NULL: none) and the window told about play events. A handle that is no
// window is logged and cleared (0); otherwise 1.
TOVARI_EXPORT int SetPlayWindowTo(HWND hwnd);
TOVARI_EXPORT int SetPlayEventWindowTo(HWND hwnd);

// ---- The album preview: what it plays ----

// Checks the current project: 1 valid, 0 not (logged).
TOVARI_EXPORT int StartDisk();
// Stops any preview, checks the project and times it for previews: 1, or 0 when the check failed.
TOVARI_EXPORT int PlayDisk();
// Stops any preview and previews slide (type 0) or menu (type 1) `index`: 1 started, 0 failed.
TOVARI_EXPORT int GotoSlide(int type, int index);
// As GotoSlide, timing the album's pictures and captions first.
TOVARI_EXPORT int PlayMpeg(int type, int index);

// ---- Effect previews ----

// Results: 1 playing, 0 not started (the failed step is logged).
// The catalogue transition `rec->m_ID` (an index below GetTransitionCount) from begin.jpg to end.jpg over 25
// frames. The caller's record is normalised in place: Tile down to 0, 2, 4 or 8, and SubID 1 for an entry with
// the default fade.
TOVARI_EXPORT int PlayTransition(TransitionRec* rec);
// The transition of media item `iMedia` of album `index` (type 0 slide, 1 menu) from its picture to the next
// item's (an empty picture after the last item).
TOVARI_EXPORT int PlayTransitionEx(int type, int index, int iMedia);
// A custom fade, combine or path transition being designed, from Transit.jpg to Motion.jpg over 25 frames.
TOVARI_EXPORT int PlayPngTransition(CustomFadeRec* rec, BOOL reversed);
TOVARI_EXPORT int PlayCombineTransition(CombineTransitionRec* rec);
TOVARI_EXPORT int PlayPathTransition(PathTransitionRec* rec, BOOL reversed);
// Motion `id` (1 .. 299) over begin.jpg for 25 frames.
TOVARI_EXPORT int PlayMotion(UINT id);
// The motion of a media item over its own picture; 1 without playing when the item has no motion.
TOVARI_EXPORT int PlayMotionEx(int type, int index, int iMedia);
// A motion being designed over Motion.jpg for 25 frames.
TOVARI_EXPORT int PlayMotion2(MotionRec* rec);
// The caption with its entrance, emphasis and exit played one after the other over the checkered background,
// at the menu's (menu) or the slides' aspect of `setting`.
TOVARI_EXPORT int PlayText(BOOL menu, TextRec* text, SettingRec* setting);

// ---- The clip edit player ----

// Builds the player for media item `mediaIndex` of album `index` (type 0 slide, 1 menu); the main preview is
// stopped first. 1 ready, 0 or an error HRESULT (logged) when it failed; what was built waits for the end.
TOVARI_EXPORT int BeginVideoPlayer(int type, int index, int mediaIndex);
// Stops and releases the player; the play and event windows are forgotten.
TOVARI_EXPORT void EndVideoPlayer();
TOVARI_EXPORT int VideoPlayerPlay();
TOVARI_EXPORT int VideoPlayerPause();
// The position in media time.
TOVARI_EXPORT int VideoPlayerGetTime(INT64* time);
TOVARI_EXPORT int VideoPlayerSeekTo(INT64 time);
// A seek that waits up to 100 ms for the frame of the new position, for editing caption `caption`.
TOVARI_EXPORT int VideoPlayerSeekToForEdit(INT64 time, int caption);
TOVARI_EXPORT int VideoPlayerSetStartStop(INT64 start, INT64 stop);
// The item changed while the player shows it: its trim (clips), length (others), motion, filters (clips),
// captions, stretch or mask (clips). Each pauses and redraws the present frame.
TOVARI_EXPORT int VideoPlayerStartStopChanged();
TOVARI_EXPORT int VideoPlayerLengthChanged();
TOVARI_EXPORT int VideoPlayerMotionChanged();
TOVARI_EXPORT int VideoPlayerMeidaFilterChanged();
TOVARI_EXPORT int VideoPlayerMeidaTextListChanged();
TOVARI_EXPORT int VideoPlayerStretchChanged();
TOVARI_EXPORT int VideoPlayerMaskedChanged();
// The text edit window: the paused frame, its captions, and the caption chosen by VideoPlayerSeekToForEdit
// outlined to be dragged with the mouse; the video window is hidden while it is open. BeginEdit: 1 open.
TOVARI_EXPORT int VideoPlayerBeginEdit();
TOVARI_EXPORT void VideoPlayerEndEdit();
// The window the player shows in and the window its mouse and key messages go to. A handle that is no window is
// logged and cleared (0).
TOVARI_EXPORT int VideoPlayerSetPlayWindow(HWND hwnd);
TOVARI_EXPORT int VideoPlayerSetPlayEventWindow(HWND hwnd);
// The picture's rectangle in the play window; the item's stretch rectangle in source pixels (x, y, w, h); the
// font scale of its captions.
TOVARI_EXPORT int VideoPlayerGetWindowPosition(RECT* rect);
TOVARI_EXPORT int VideoPlayerGetImageRange(FLOAT range[4]);
TOVARI_EXPORT FLOAT VideoPlayerGetTextScale();
// The player's picture at a stage: 0 the source frame, 1 filtered, 2 with the mask, 3 composed at the player's
// size, 4 and above with the captions. NULL (logged) before BeginVideoPlayer.
TOVARI_EXPORT CBitMapEx* VideoPlayerGetBitmapEx(int stage);
// Pauses and saves the decoded frame as a JPEG file: 1 saved.
TOVARI_EXPORT int VideoPlayerSaveToJpegFile(const WCHAR* path);

// ---- The single-file player ----

// Opens the file in a video window over the parent's client area (or its sound alone), positioned at start
// (100 ns units, 0 = its beginning) and ending at stop (0 = its end). 1, or 0 / an error HRESULT (logged).
TOVARI_EXPORT int SinglePlayerBeginVideo(HWND parent, const WCHAR* file, INT64 start, INT64 stop);
TOVARI_EXPORT int SinglePlayerBeginAudio(const WCHAR* file, INT64 start, INT64 stop);
TOVARI_EXPORT int SinglePlayerPlay();
TOVARI_EXPORT int SinglePlayerPause();
// Times are counted from the start given to the begin.
TOVARI_EXPORT int SinglePlayerSeekTo(INT64 time);
TOVARI_EXPORT int SinglePlayerGetTime(INT64* time);
// Volume 0 .. 100: 100 full, 0 silent (-10000 hundredths of a decibel).
TOVARI_EXPORT int SinglePlayerSetVolume(int volume);
TOVARI_EXPORT int SinglePlayerGetVolume(int* volume);
// Stops and releases the player.
TOVARI_EXPORT void SinglePlayerEnd();

// ---- The music preview ----

// Plays the sound of media item `media` of album or menu `index` (type 0 album, 1 menu). 1 when it plays; 0
// after a logged failure: no such item, no sound, a file that cannot be loaded, no audio output.
TOVARI_EXPORT int AudioPlayerBeginMedia(int type, int index, int media);
// Plays the sound of album or menu `index` as the output would mix it, unfitted to the album's length. 1 when
// it plays, 0 otherwise (logged).
TOVARI_EXPORT int AudioPlayerBeginMpeg(int type, int index);

// ---- Start-up and shut-down ----

// Starts the engine: 1 when ready, 0 when a step failed (its log line or box has said which). A second call
// returns 1 at once, also after a failed first one (the GUI ends after a failure and never calls again).
TOVARI_EXPORT int InitPictrelle();
// Releases what the engine holds (players, graphs, effect libraries, bitmaps, GDI+, the log, an owned project).
// A failure on the way shows "Exception On Uninitance !!" and stops there.
TOVARI_EXPORT void UnInitPictrelle();
TOVARI_EXPORT GlobalParam* GetGlobalParam();
TOVARI_EXPORT UINT GetDllVersion();
// Stores the window and returns it; the engine does not otherwise use it.
TOVARI_EXPORT void* SetMainWnd(void* window);

// ---- Messages to the GUI ----

// Registers the GUI's procedure (NULL removes it) and returns `proc`. GUI thread.
TOVARI_EXPORT PictrelleMessageProc SetPictrelleMessageProc(PictrelleMessageProc proc);

} // extern "C"
