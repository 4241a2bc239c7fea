// What each authoring and image tool was to make, looked at once the tool has said it succeeded. The tools are
// programs of their own: one that ends with 0 having written nothing, or having written somewhere else, must not
// pass for one that made the disc. Each check fails naming the tool and what is missing or cut short, in words
// for the job's message. Disc-image thread; each reads only the files it names and changes nothing.
#pragma once

#include <platform/base/Result.h>

#include <cstdint>
#include <string>

// The DVD folder dvdauthor was to write into `dest`: VIDEO_TS with the video manager's IFO and the title set's IFO,
// and with `has_titles` the title set's first title VOB, each with its header and of whole sectors.
Result<void> CheckDvdFolder(const std::u16string& dest, bool has_titles);
// The image vcdxbuild was to write at `base`: a cue naming its data file, and that bin of whole raw sectors.
Result<void> CheckVideoCdImage(const std::u16string& base);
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
