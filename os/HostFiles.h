// The host file operations the layers above os/ need besides reading and writing whole
// files (os/RegularFile.h, os/AtomicFile.h, os/ExclusiveFile.h): looking at an entry,
// listing a folder, making folders and removing a file Brindle made. Each failure names
// the path. Nothing here follows a symbolic link unless asked to, and what is removed is
// always the entry of that name itself, never what a link leads to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "os/RegularFile.h"
#include "os/Result.h"

namespace brindle {

enum class EntryKind {
    None,          // no entry has the name (following links: the link leads nowhere)
    RegularFile,
    Folder,
    SymbolicLink,  // only when the link is not followed
    Other,         // a named pipe, a device, a socket
};

struct FileFacts {
    EntryKind kind = EntryKind::None;
    std::uint64_t size = 0;  // in bytes, for a regular file
};

// What has the name. FinalLink::Refuse looks at the entry itself, so a link is a
// SymbolicLink whatever it leads to; FinalLink::Follow looks at what it leads to. A name
// that nothing has is kind None, not an error; a failure to look (a folder that may not
// be searched) is.
Result<FileFacts> LookAtFile(const std::filesystem::path& path, FinalLink finalLink = FinalLink::Refuse);

// Whether an entry of that name is there (a link that leads nowhere counts): false as
// well when it cannot be looked at.
bool EntryExists(const std::filesystem::path& path);

// Whether the two names lead to one file (or folder), links followed; false as well when
// either cannot be looked at.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The path with every link and "." and ".." resolved, as the host sees it. A failure's
// message is "<path>: <reason>".
Result<std::filesystem::path> RealPath(const std::filesystem::path& path);

// The path taken against the process's current folder when it is relative (nothing is
// looked up); the path as given when the current folder cannot be told (it was removed),
// so that the file's own open fails later and says so.
std::filesystem::path AbsolutePath(const std::filesystem::path& path);

struct FolderEntry {
    std::filesystem::path path;  // the folder's path joined with the entry's name
    EntryKind kind = EntryKind::None;  // of the entry itself: a link is a SymbolicLink
};

// The folder's entries other than "." and "..", in no particular order.
Result<std::vector<FolderEntry>> ListFolder(const std::filesystem::path& folder);

// Makes the folder and the folders above it that are missing (new ones get the process's
// umask); a folder that is already there is fine, anything else of that name is not.
// `what` names the folder in the message: "cannot create the backup folder".
Status MakeFolders(const std::filesystem::path& folder, std::string_view what = "the folder");

// Removes the entry of that name, which must be one Brindle made itself: a file, or a
// link that is removed without following it. A name that nothing has is fine; a folder
// is refused. `what` names the file in the message.
Status RemoveOwnFile(const std::filesystem::path& path, std::string_view what = "the file");

}  // namespace brindle
