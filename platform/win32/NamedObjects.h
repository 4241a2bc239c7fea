// The one place that turns a Windows object name into the name of a Linux object.
//
// Windows names kernel objects (file mappings, mutexes, events shared between processes) in one
// machine-wide namespace; on Linux those become POSIX shared-memory objects, socket paths and the like.
// Every module that shares an object by name across processes goes through NamedObjectName, so that the
// same Windows name always meets the same Linux object, and parallel test runs never meet at all.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <string_view>

// The Linux name for the Windows object name `name` (UTF-16, not empty), without a leading '/':
// - a "Local\" or "Global\" prefix (any case) is dropped: there is one namespace per machine here;
// - the value of $TOVARI_IPC_SUFFIX, read at each call, is appended, so a process and the children it
//   starts share names while other runs with another suffix never collide;
// - the result is UTF-8 in which '/', '\' and '%' are written as "%2F", "%5C" and "%25", so it is a single
//   path component and two different names never map to the same one.
// The callers prepend whatever their kind of object needs ("/" for shm_open, a folder for sockets).
// Thread-safe as long as nobody changes the environment at the same time.
TOVARI_EXPORT std::string NamedObjectName(std::u16string_view name);
