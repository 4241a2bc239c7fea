// Why the running job failed, in words a user can act on ("Cannot write '/x/Holiday.MP4.part': No space left on
// device"), for the failing job's message. The log keeps every line; the GUI shows only job messages, so the
// first cause noted since the job began goes there too.
//
// Any thread: causes are noted where they are found (the composition, the filters' diagnostics), the message is
// sent by the run's thread.
#pragma once

#include <string>

// Forgets the cause of an earlier job; called when a job begins.
void ClearJobFailure();
// Keeps `cause` unless one was noted since the job began: the first failure is the one the later ones follow from.
void NoteJobFailure(std::string cause);
// The cause noted since the job began, or empty; forgets it.
std::string TakeJobFailure();
