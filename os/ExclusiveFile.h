// Creating a host file that must never replace anything: a backup holds what a repair
// removed, and a name someone else chose or planted (a symbolic link to a file of the
// user's) must keep what it is.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "os/RegularFile.h"
#include "os/Result.h"

namespace brindle {

// What a creation that did not fail did; a failure says what and where, and leaves
// nothing behind.
enum class ExclusiveCreate {
    Created,    // the file holds content, complete and on disk
    NameTaken,  // a file, folder or link already has the name; nothing was changed
};

// Writes content to a hidden temporary file beside path, syncs it, then gives it path's
// name only when no entry of that name exists (a symbolic link counts as one and is
// never followed), and syncs the folder. A crash leaves no file or a complete one.
Result<ExclusiveCreate> CreateFileExclusively(const std::filesystem::path& path, std::string_view content);

struct ExclusiveStream {
    ExclusiveCreate outcome = ExclusiveCreate::NameTaken;
    FileStream stream;  // when Created
};

// Creates the file under its own name at once and opens it for writing, only when no
// entry has the name (a symbolic link counts as one and is never followed): for a file
// written while a long job runs, whose bytes show how far the job came even when it
// stops half-way. Nothing is renamed, so it is never replaced by nor replaces anything.
// A failure names the file and the system's reason ("Permission denied").
Result<ExclusiveStream> CreateFileStreamExclusively(const std::filesystem::path& path);

// What a move that did not fail did; a failure says what and where.
enum class ExclusiveMove {
    Moved,          // from now has to's name, and the folder is synced
    SourceMissing,  // there is no from (yet); nothing was changed
    NameTaken,      // to already names a file, folder or link; nothing was changed
};

// Renames from to to, both in one file system, only when no entry has to's name (a
// symbolic link counts as one and is never followed), then syncs to's folder.
Result<ExclusiveMove> MoveFileExclusively(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace brindle
