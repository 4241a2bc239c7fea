/*
 * Changes one kind of caption across an album and makes the pictures of the affected items again.
 * Both commands first walk the album on the calling thread, edit the records and collect a job for
 * each item to draw; Finish then starts the workers, so no record is edited by these commands
 * while a worker reads it. ParallelRenders runs RenderMediaPicture for the jobs, and Deliver
 * passes the results to the host in album order. A picture whose source is missing ends the walk,
 * but the jobs collected before it are still drawn, and the file is reported last.
 */
#include <gui/app/slideeditor/AlbumCaptions.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/editors/LayerwellImports.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/app/slideeditor/PictureEditorMessages.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/components/CommUnt.h>
#include <platform/base/Diagnostics.h>
#include <platform/win32/Files.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

bool FileExists(const std::u16string& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Carries the result and both output strings of RenderMediaPicture from a worker to the calling
// thread.
struct Rendered {
    bool made = false;
    std::u16string path;
    std::u16string failure;
};

// `index` is the place in the album, not among the jobs. The item is borrowed and has to live
// until the workers are joined.
struct Job {
    int index = 0;
    TMedia* item = nullptr;
};

// Renders the jobs on up to one worker per processor; each job's result is taken in the jobs' order, so the
// window hears of the items as they stand in the album while later ones are still being drawn.
class ParallelRenders {
public:
    ParallelRenders(const LayerwellImports& layerwell, std::vector<Job> jobs, std::u16string folder)
        : m_layerwell(layerwell), m_jobs(std::move(jobs)), m_folder(std::move(folder)), m_results(m_jobs.size())
    {
        for (auto& result : m_results)
            m_futures.push_back(result.get_future());
        // hardware_concurrency may return 0 when the number is unknown, hence at least one. There
        // are never more workers than jobs: 8 processors and 3 jobs start 3 threads, and no jobs
        // start none.
        const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
        const size_t workers = std::min<size_t>(processors, m_jobs.size());
        for (size_t i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    // Waits for every job, taken or not; destroying a thread that was not joined would end the
    // process.
    ~ParallelRenders()
    {
        for (auto& worker : m_workers)
            worker.join();
    }
    size_t size() const { return m_jobs.size(); }
    const Job& job(size_t i) const { return m_jobs[i]; }
    // Blocks until job `i` is drawn. Call it once per job, since get leaves the future empty.
    Rendered take(size_t i) { return m_futures[i].get(); }

private:
    void work()
    {
        // The atomic counter gives each index to exactly one worker, so each promise is set once.
        // A worker ends when the number it draws is past the last job.
        for (size_t i = m_next++; i < m_jobs.size(); i = m_next++) {
            Rendered rendered;
            rendered.made = RenderMediaPicture(m_layerwell, *m_jobs[i].item, m_folder, rendered.path, rendered.failure);
            m_results[i].set_value(std::move(rendered));
        }
    }

    const LayerwellImports& m_layerwell;
    std::vector<Job> m_jobs;
    std::u16string m_folder;
    // Sized from m_jobs in the constructor, so it must stay declared after m_jobs.
    std::vector<std::promise<Rendered>> m_results;
    std::vector<std::future<Rendered>> m_futures;
    std::atomic<size_t> m_next{0};
    std::vector<std::thread> m_workers;
};

int Percent(int index, int count)
{
    // The index counts from 0 and the division cuts off: index 2 of 8 gives 300 / 8 = 37.
    return count > 0 ? (index + 1) * 100 / count : 100;
}

// Hands the made pictures to the window in the album's order; a failed one keeps its item's picture.
int Deliver(ParallelRenders& renders, int count, const AlbumCaptionHost& host)
{
    int made = 0;
    for (size_t i = 0; i < renders.size(); ++i) {
        const Rendered rendered = renders.take(i);
        const int index = renders.job(i).index;
        if (host.progress)
            host.progress(Percent(index, count));
        if (rendered.made) {
            ++made;
            if (host.picture_made)
                host.picture_made(rendered.path, index);
        } else if (!rendered.failure.empty()) {
            // A false result with an empty failure means there was nothing to apply, and is passed
            // over without a log entry.
            WriteLog(3, ToUtf8(rendered.failure));
            Diagnose(DiagnosticLevel::Warning, "app/slideeditor", "item %d of the album keeps its picture (%s)", index,
                     ToUtf8(renders.job(i).item->File()).c_str());
        }
    }
    // Items without a job report nothing: if the last job is index 6 of 10, the loop ends at 70.
    // This closes the gap, also when there were no jobs.
    if (host.progress)
        host.progress(100);
    return made;
}

// Draws the prepared items, hands them to the window, then names the missing source that ended the command early.
int Finish(const LayerwellImports& layerwell, std::vector<Job> jobs, const std::u16string& working_folder, int count,
           const std::u16string& missing, const AlbumCaptionHost& host)
{
    int made = 0;
    {
        // The inner block joins the workers before source_missing is called, so nothing is being
        // drawn any more when the window hears of the missing file.
        ParallelRenders renders(layerwell, std::move(jobs), working_folder);
        made = Deliver(renders, count, host);
    }
    if (!missing.empty() && host.source_missing)
        host.source_missing(missing);
    return made;
}

TPictureText* FirstCaptionOfKind(TFrameInfo& info, int kind)
{
    for (int i = 0; i < info.PictureTextCount(); ++i) {
        if (info.PictureTexts(i)->TextType() == kind)
            return info.PictureTexts(i);
    }
    return nullptr;
}

void ShiftByCropOrigin(TMedia& item, TPictureText& caption)
{
    if (!IsPicture(item))
        return;
    const RectRec* cut = item.PictureParameter()->Cut();
    // All four fields move: with a cut at 5, 8 the values 10, 20, 110, 60 become 15, 28, 115, 68.
    // A second call would shift again, so the caption must be freshly copied from the model.
    for (RectRec* rect : {caption.Rect(), caption.RectEx()}) {
        rect->m_X += cut->m_X;
        rect->m_Y += cut->m_Y;
        rect->m_Width += cut->m_X;
        rect->m_Height += cut->m_Y;
    }
}

// Whether the item takes part, and for a picture whose source is gone, the file to name (the command stops).
enum class Eligibility { Take, Skip, Missing };

Eligibility CheckItem(TMedia& item, int kind)
{
    // Comes before the source check, so a missing file does not stop the command at an item that
    // takes no part anyway.
    if (IsVideo(item) || !CaptionKindFits(kind, item))
        return Eligibility::Skip;
    // Every kind looks at the source first: a picture whose file is gone cannot be drawn again.
    if (!CheckMediaSource(item) && IsPicture(item))
        return Eligibility::Missing;
    return Eligibility::Take;
}

} // namespace

bool RenderMediaPicture(const LayerwellImports& layerwell, TMedia& item, const std::u16string& working_folder,
                        std::u16string& path, std::u16string& failure)
{
    path.clear();
    failure.clear();
    if (IsVideo(item))
        return false;
    std::u16string source;
    std::u16string rotated;
    int frame = 0;
    if (IsPicture(item)) {
        const TPictureParameter& picture = *item.PictureParameter();
        source = picture.OldFile();
        frame = picture.IndexFrame();
        if (picture.Rotation() != 0) {
            rotated = working_folder + GetGuidFileName(u".jpg");
            // The library takes quarter turns, so a rotation of 270 is passed as 3.
            if (!layerwell.PERotate(source.c_str(), rotated.c_str(), frame, picture.Rotation() / 90) ||
                !FileExists(rotated)) {
                failure = u"Failed to rotate Picture.";
                DeleteFileW(rotated.c_str());
                return false;
            }
            source = rotated;
            // The frame was already picked while turning; the turned copy is read from its first
            // frame.
            frame = 0;
        }
    }
    const std::u16string output = working_folder + GetGuidFileName(u".jpg");
    if (layerwell.PEOutputPictureFile(item.Rec(), source.empty() ? nullptr : source.c_str(), output.c_str(), frame) &&
        FileExists(output)) {
        if (!rotated.empty())
            DeleteFileW(rotated.c_str());
        path = output;
        return true;
    }
    // Removes whatever a failed render may have left, before the turned copy is considered.
    DeleteFileW(output.c_str());
    // With nothing to apply to a turned picture, the turned copy is the picture.
    if (!rotated.empty()) {
        path = rotated;
        return true;
    }
    // No frame information and no filters: the source can be shown as it is, so this is no failure
    // and `failure` stays empty.
    if (!item.Rec()->m_FrameInfo && item.FilterCount() == 0)
        return false;
    failure = u"Cannot make the picture of " + (source.empty() ? std::u16string(u"a colour item") : source);
    return false;
}

int AddCaptionForAll(const LayerwellImports& layerwell, TSlide& album, int current, int kind,
                     const PictureTextRec* model, const std::u16string& working_folder, const AlbumCaptionHost& host)
{
    if (!model) {
        WriteLog(3, kind == kCaptionFileName || kind == kCaptionDateTaken ? "PictextInfo can't empty!!!!"
                                                                          : "PictextInfo can't empty!!!");
        return 0;
    }
    const int count = album.MediaCount();
    std::vector<Job> jobs;
    std::u16string missing;
    for (int i = 0; i < count && missing.empty(); ++i) {
        TMedia& item = *album.Medias(i);
        if (i == current)
            continue;
        const Eligibility eligibility = CheckItem(item, kind);
        if (eligibility == Eligibility::Missing) {
            missing = item.PictureParameter()->OldFile();
            break;
        }
        if (eligibility == Eligibility::Skip)
            continue;
        TFrameInfo& info = *item.FrameInfo();
        TPictureText* target = FirstCaptionOfKind(info, kind);
        if (!target)
            target = info.AddPictureText();
        // Assign overwrites an existing caption with the unshifted model, so repeating the command
        // does not add up the crop shifts.
        target->Assign(model);
        ShiftByCropOrigin(item, *target);
        // The album's name is the same for every item, so the model's text stays.
        if (kind != kCaptionAlbumName)
            target->SetCaption(CaptionText(kind, item, album, i));
        jobs.push_back({i, &item});
    }
    return Finish(layerwell, std::move(jobs), working_folder, count, missing, host);
}

int DeleteCaptionForAll(const LayerwellImports& layerwell, TSlide& album, int current, int kind,
                        const std::u16string& working_folder, const AlbumCaptionHost& host)
{
    const int count = album.MediaCount();
    std::vector<Job> jobs;
    std::u16string missing;
    for (int i = 0; i < count; ++i) {
        TMedia& item = *album.Medias(i);
        if (i == current)
            continue;
        // Checked before the frame information, so a picture without captions also ends the
        // command when its file is gone.
        if (!CheckMediaSource(item) && IsPicture(item)) {
            missing = item.PictureParameter()->OldFile();
            break;
        }
        if (IsVideo(item) || !item.Rec()->m_FrameInfo)
            continue;
        TFrameInfo& info = *item.FrameInfo();
        for (int c = 0; c < info.PictureTextCount(); ++c) {
            if (info.PictureTexts(c)->TextType() == kind) {
                info.PictureTexts()->Delete(c);
                break;
            }
        }
        // Queued even when no caption of this kind was found; having frame information is enough.
        jobs.push_back({i, &item});
    }
    return Finish(layerwell, std::move(jobs), working_folder, count, missing, host);
}
