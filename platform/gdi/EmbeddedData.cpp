/*
 * Keeps one resource folder per module behind a mutex and, on request, reads a named file of that
 * folder into a byte vector.
 */
#include <platform/gdi/EmbeddedData.h>

#include <QFile>
#include <QString>

#include <map>
#include <mutex>

namespace {

std::mutex s_mutex;

std::map<HINSTANCE, QString>& Folders()
{
    // Built on first use, so a registration during static initialisation still meets a constructed
    // map.
    static std::map<HINSTANCE, QString> folders;
    return folders;
}

} // namespace

void RegisterEmbeddedData(HINSTANCE module, const char16_t* folder)
{
    if (!folder)
        return;
    const std::lock_guard lock(s_mutex);
    Folders()[module] = QString::fromUtf16(folder);
}

std::optional<std::vector<uint8_t>> FindEmbeddedData(HINSTANCE module, std::u16string_view name)
{
    QString folder;
    {
        const std::lock_guard lock(s_mutex);
        const auto found = Folders().find(module);
        if (found == Folders().end())
            return std::nullopt;
        // Copied so that the file is read after the lock is released.
        folder = found->second;
    }
    // A name with a slash would reach into another binary's folder.
    const QString file_name = QString::fromUtf16(name.data(), qsizetype(name.size()));
    // An empty name would address the folder itself.
    if (file_name.isEmpty() || file_name.contains(u'/'))
        return std::nullopt;
    QFile file(":/" + folder + "/" + file_name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
