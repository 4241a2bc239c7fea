// What each authoring and image tool was to make, looked at once the tool has said it succeeded. The tools are
// programs of their own: one that ends with 0 having written nothing, or having written somewhere else, must not
// pass for one that made the disc. Each check fails naming the tool and what is missing or cut short, in words
// for the job's message. Disc-image thread; each reads only the files it names and changes nothing.
#pragma once

#include <platform/base/Result.h>

#include <cstdint>
#include <string>

// The DVD folder dvdauthor was to write into `dest`: VIDEO_TS with the video manager's IFO and the title set's IFO,
// and with `has_titles` the title set's first title VOB, each with its header and of whole sectors. A failure names
// `named_as` (the output folder the disc is authored for) when given, else `dest`.
Result<void> CheckDvdFolder(const std::u16string& dest, bool has_titles, const std::u16string& named_as = {});
// The image vcdxbuild was to write at `base`: a cue naming its data file, and that bin of whole raw sectors. A
// failure names `named_as` when given, else `base`.
Result<void> CheckVideoCdImage(const std::u16string& base, const std::u16string& named_as = {});

// A folder of the run's own beside a disc's output, where its tool writes the disc: the earlier disc under the
// final names stays the user's until the new one is made whole and swapped in by rename (the same file system, so
// nothing under a final name is ever cut). Whatever is left in it when it goes (a failed, cancelled or killed
// tool's part) goes with it.
class AuthoringFolder {
public:
    // Made in `beside` (made first when missing) under a name of this process that no other run uses.
    explicit AuthoringFolder(const std::u16string& beside);
    ~AuthoringFolder();
    AuthoringFolder(const AuthoringFolder&) = delete;
    AuthoringFolder& operator=(const AuthoringFolder&) = delete;
    // Empty when it could not be made; why is in `error()`.
    const std::u16string& path() const { return m_Path; }
    const Error& error() const { return m_Error; }

private:
    std::u16string m_Path;
    Error m_Error;
};

// Moves the DVD authored into `authored` (its VIDEO_TS and AUDIO_TS) into `dest`, each file by rename, the title
// VOBs before the IFOs that name them. Only the files the new disc has are replaced, with the earlier title set's
// files it no longer has; files of another disc in VIDEO_TS are kept, and named in the log. A VIDEO_TS or AUDIO_TS
// of `dest` that is a symbolic link is refused by name, never followed out of the output folder.
Result<void> SwapInDvdFolder(const std::u16string& authored, const std::u16string& dest);
// Moves the cue and bin made at `authored_base` (in an AuthoringFolder, named as `base` is) to `base`: the bin
// first, so a cue is never beside a bin it does not describe for longer than a rename.
Result<void> SwapInVideoCdImage(const std::u16string& authored_base, const std::u16string& base);
// The file's last write as a number that changes with every write (0 when there is no such file).
uint64_t WriteStamp(const std::u16string& path);
// The image genisoimage was to write at `iso` from the DVD folder `dvd_folder`: of whole sectors, no smaller than
// the VIDEO_TS and AUDIO_TS files it holds, and written anew when an earlier image of `earlier_stamp` (WriteStamp,
// taken before the tool ran; 0 for none) lay there. The earlier image is the user's until a new one replaces it,
// so it is kept rather than deleted before the tool runs, and must not pass for the new one.
Result<void> CheckDvdImage(const std::u16string& iso, const std::u16string& dvd_folder, uint64_t earlier_stamp);
// The menu stream spumux was to write at `stream`: an MPEG program stream.
Result<void> CheckMenuStream(const std::u16string& stream);

// Whether `made` holds; when not, its reason becomes the job's failure (JobFailure.h), for the job's message.
bool MadeAsAsked(const Result<void>& made);
