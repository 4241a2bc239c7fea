// The device library behind the fixture writer and the reader.
#include <engine/tests/DeviceDatabaseReader.h>

#include <gpod/itdb.h>

namespace {

// Takes over the error and frees it, so the text is copied first. A null error still gives a
// non-empty text, which matters because WriteFixtureDatabase reports success as an empty string.
std::string takeError(GError* error)
{
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

} // namespace

std::string WriteFixtureDatabase(const std::string& file, int tracks)
{
    Itdb_iTunesDB* database = itdb_new();
    Itdb_Playlist* master = itdb_playlist_new("iPod", FALSE);
    itdb_playlist_set_mpl(master);
    // The master goes in first, as libgpod expects it at the head of the playlists; -1 appends.
    itdb_playlist_add(database, master, -1);
    Itdb_Playlist* holiday = itdb_playlist_new("Holiday", FALSE);
    itdb_playlist_add(database, holiday, -1);
    for (int i = 0; i < tracks; ++i) {
        Itdb_Track* track = itdb_track_new();
        // The strings are allocated with GLib because the track owns them and releases them with
        // g_free.
        track->title = g_strdup_printf("Song %d", i + 1);
        track->artist = g_strdup("Band");
        track->album = g_strdup("Album");
        track->ipod_path = g_strdup_printf(":iPod_Control:Music:F00:SONG%d.mp3", i + 1);
        track->filetype = g_strdup("MPEG audio file");
        track->size = 4000 + i;
        track->tracklen = 60000;
        track->bitrate = 128;
        track->samplerate = 44100;
        track->mediatype = 1;
        // The database owns the track from here on. The two playlists only refer to it, so the one
        // itdb_free below releases everything once.
        itdb_track_add(database, track, -1);
        itdb_playlist_add_track(master, track, -1);
        itdb_playlist_add_track(holiday, track, -1);
    }
    GError* error = nullptr;
    const bool written = itdb_write_file(database, file.c_str(), &error);
    itdb_free(database);
    return written ? std::string() : takeError(error);
}

ReadDatabase ReadDeviceDatabase(const std::string& file)
{
    ReadDatabase read;
    GError* error = nullptr;
    Itdb_iTunesDB* database = itdb_parse_file(file.c_str(), &error);
    if (!database) {
        read.error = takeError(error);
        return read;
    }
    // A returned database counts as read, so an error set beside it is dropped here rather than
    // leaked.
    if (error)
        g_error_free(error);
    Itdb_Playlist* master = itdb_playlist_mpl(database);
    for (GList* node = database->tracks; node; node = node->next) {
        const auto* track = static_cast<Itdb_Track*>(node->data);
        // Null strings become empty ones, since a std::string cannot be built from null. Without a
        // master playlist each track reads as not in it.
        read.tracks.push_back({track->id, track->dbid, track->title ? track->title : "",
                               track->ipod_path ? track->ipod_path : "", track->filetype ? track->filetype : "",
                               track->size, track->tracklen, track->bitrate, track->samplerate, track->mediatype,
                               master && itdb_playlist_contains_track(master, const_cast<Itdb_Track*>(track))});
    }
    for (GList* node = database->playlists; node; node = node->next) {
        const auto* playlist = static_cast<Itdb_Playlist*>(node->data);
        read.playlists.push_back({playlist->name ? playlist->name : "", g_list_length(playlist->members)});
    }
    // The result holds its own copies of the texts, so it outlives the database.
    itdb_free(database);
    return read;
}
