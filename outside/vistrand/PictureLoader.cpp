/*
 * Decodes pictures on worker threads and caches them by file identity and box size. find() answers
 * from the cache or queues a job; a worker decodes it, leaves the result in m_done and calls
 * m_ready, and collect() moves results into the cache. m_lock guards the queue, m_asked and m_done
 * but not m_cache, so find() and collect() must run on the same thread. m_ready runs on a worker.
 */
#include <outside/vistrand/PictureLoaderInternal.h>

#include <platform/win32/Path.h>

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

#include <algorithm>

namespace {

// Two workers keep a screenful of large photographs coming while leaving cores to the rest of the program.
constexpr int kWorkers = 2;

QImage decode(const std::u16string& path, QSize box)
{
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path::ToNative(path))));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // 4000 x 3000 in a 160 x 160 box becomes 160 x 120; 4000 x 10 would become 160 x 0, so each
    // side is kept at 1 or more.
    if (full.isValid() && !full.isEmpty()) {
        // Formats that can (JPEG) decode straight at the smaller size; the rest are scaled after reading.
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Also catches pictures the automatic transform turned: 120 x 90 fits a 160 x 90 box, but
    // turned to 90 x 120 it no longer does.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

PictureLoader::PictureLoader(std::function<void()> ready) : m_ready(std::move(ready))
{
    for (int i = 0; i < kWorkers; ++i)
        m_workers.emplace_back([this] { work(); });
}

PictureLoader::~PictureLoader()
{
    {
        // A worker busy decoding finishes its picture and then drops it. m_ready may still be
        // called until the joins return.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

std::string PictureLoader::keyOf(const std::u16string& path, QSize box)
{
    std::string key = path::ToNative(path);
    // The same file under several names (links, copies the host made by linking) is decoded once.
    struct stat status {};
    // Size and modification time make an edited file a new key, so it is decoded again. If stat
    // fails, the path itself is the key.
    if (stat(key.c_str(), &status) == 0)
        key = std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino) + ':' +
              std::to_string(status.st_size) + ':' + std::to_string(status.st_mtim.tv_sec) + '.' +
              std::to_string(status.st_mtim.tv_nsec);
    return key + '|' + std::to_string(box.width()) + 'x' + std::to_string(box.height());
}

PictureLoader::Found PictureLoader::find(const std::u16string& path, QSize box, bool urgent)
{
    const std::string key = keyOf(path, box);
    // A null image in the cache records a failed decode, which is reported as such and not tried
    // again under this key.
    if (auto cached = m_cache.find(key); cached != m_cache.end())
        return cached->second.isNull() ? Found{nullptr, true} : Found{&cached->second, false};
    if (path.empty())
        return {nullptr, true};
    std::lock_guard<std::mutex> lock(m_lock);
    // The insert succeeds only for a key not yet asked for, so repeated calls queue one job.
    if (m_asked.insert(key).second) {
        Job job{key, path, box};
        if (urgent)
            m_queue.push_front(std::move(job));
        else
            m_queue.push_back(std::move(job));
        m_wake.notify_one();
    } else if (urgent) {
        // A job already taken by a worker is no longer in the queue, and there is nothing to move.
        auto queued = std::find_if(m_queue.begin(), m_queue.end(), [&](const Job& job) { return job.key == key; });
        if (queued != m_queue.begin() && queued != m_queue.end()) {
            Job job = std::move(*queued);
            m_queue.erase(queued);
            m_queue.push_front(std::move(job));
        }
    }
    return {};
}

bool PictureLoader::collect()
{
    std::vector<Done> done;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Keys leave m_asked only here, so a find() between decoding and collecting queues no
        // second job.
        done.swap(m_done);
        for (const Done& picture : done)
            m_asked.erase(picture.key);
    }
    for (Done& picture : done)
        m_cache[picture.key] = std::move(picture.image);
    return !done.empty();
}

int PictureLoader::pending() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Counts pictures queued, being decoded, or decoded but not yet collected.
    return int(m_asked.size());
}

void PictureLoader::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Decoding runs without the lock, so find() and the other worker need not wait for it.
        QImage image = decode(job.path, job.box);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping)
                return;
            m_done.push_back({std::move(job.key), std::move(image)});
        }
        // Called with the lock released, so the callback may itself take it, for instance through
        // pending().
        m_ready();
    }
}
