// Large blocks (decoded photos, full-size frames) straight from the system, on 2 MB pages where it gives them, and
// the process's rule for which blocks get such pages.
//
// A block written for the first time costs the system a page fault per 4 KB page (some 2,000 for a decoded photo),
// each tens of microseconds on a virtual machine. A block of at least 2 MB is mapped on its own, aligned to 2 MB, and
// asks for transparent huge pages over the whole 2 MB stretches it holds, so such a photo costs a handful of faults;
// the part past the last whole stretch stays on small pages, so a block never takes more memory than its own bytes
// rounded to 4 KB. A huge page is resident whole once any byte of it is written: only blocks that are written all
// over (pixels) belong here. Smaller blocks come from the C heap as before.
//
// Blocks are zero-filled, aligned to 16 bytes (the large ones to 2 MB) and returned to the system when freed. Any
// thread; a block may be freed on another thread than the one that allocated it.
#pragma once

#include <platform/win32/Types.h>

#include <cstddef>

// A zero-filled block of `bytes` (0 gives a distinct block), NULL when the system has no memory for it. Free it with
// FreeLargeBlock and the same `bytes`.
TOVARI_EXPORT void* AllocateLargeBlock(size_t bytes);
// Frees a block of AllocateLargeBlock; `bytes` is what was asked for. NULL is ignored.
TOVARI_EXPORT void FreeLargeBlock(void* block, size_t bytes);
// Has the system give the whole pages of `bytes` at `block` at once, for memory about to be written all over: one
// call for them all costs about half of a fault for each page on a virtual machine. The contents stay as they are;
// where the system cannot do it, the pages come with their first write as before. Any memory of the process.
TOVARI_EXPORT void FillInPages(void* block, size_t bytes);

// Which blocks of the process get huge pages. At start every process of ours gives them only where they are asked
// for (AllocateLargeBlock asks, and so do some libraries), or, on a system that cannot tell those apart, nowhere.
enum class HugePages { WhereAsked, Never };
// From now on, for every block of the process, those already made included (the pages already given stay). For a
// process about to load a library that asks for huge pages for blocks it writes only in part, such as x264's
// frames, where each would be resident whole. Returns the rule in force: Never where the system cannot tell the
// blocks apart. Any thread.
TOVARI_EXPORT HugePages SetHugePages(HugePages rule);
