// The storyboard's pictures, decoded at the size they are shown on worker threads and kept by file and size.
//
// find() and collect() belong to the GUI thread; the workers call `ready` (from their own thread) each time a
// picture is done, so the view can post itself a message and collect it.
#pragma once

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class PictureLoader {
public:
    explicit PictureLoader(std::function<void()> ready);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    struct Found {
        const QImage* image = nullptr; // fitted into the box, aspect kept; NULL while pending or failed
        bool failed = false;           // the file cannot be read as a picture
    };
    // The picture of `path` fitted into `box`. One not asked for yet is queued: `urgent` (a visible cell)
    // before everything else, otherwise behind it; an urgent ask also moves a queued one to the front.
    Found find(const std::u16string& path, QSize box, bool urgent);
    // Takes the finished pictures into the cache; true when there were any.
    bool collect();
    // Pictures queued or being decoded.
    int pending() const;

private:
    struct Job {
        std::string key;
        std::u16string path;
        QSize box;
    };
    struct Done {
        std::string key;
        QImage image;
    };
    void work();
    static std::string keyOf(const std::u16string& path, QSize box);

    std::function<void()> m_ready;
    std::unordered_map<std::string, QImage> m_cache; // a null image for a file that failed; GUI thread
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;                 // guarded by m_lock
    std::unordered_set<std::string> m_asked; // queued, being decoded or done but not collected; m_lock
    std::vector<Done> m_done;                // guarded by m_lock
    bool m_stopping = false;                 // guarded by m_lock
    std::vector<std::thread> m_workers;
};
