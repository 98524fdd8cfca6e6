// filesave.h -- writing a whole file, the twin of filereader.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes size bytes from data to path, replacing the file atomically: the bytes go to a new
// temporary file in the same folder (created exclusively under a name no one can guess, never
// through a link), which is flushed and renamed over the file; then the folder is flushed. The
// new file keeps the old one's permission bits (and owner, where that can be given). When path is
// a symbolic link, the file it leads to is replaced and the link kept. When the folder cannot be
// written, or will not let the new file replace the old one (a sticky folder, another user's
// file), but the file can be written, the file is rewritten where it stands, as a plain save
// would; a write that fails then leaves it cut short, but the way out never does: it lets the write
// end first (signals.h).
//
// Gives 1 on success and 0, writing nothing, when the file cannot be created or written (a
// missing folder, a folder or other non-regular file at path, a read-only file, no permission).
// Gives -1 when a write fails after that (a full volume: the platform's "Error writing to
// stream"); the earlier file is left as it was (except in place, above) and the temporary file
// is removed, as it is when the process ends at once while it is written (signals.h). Main
// thread.
int SaveFile(const std::string& path, const uint8_t* data, size_t size);
