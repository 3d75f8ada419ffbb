#include "os/ExclusiveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/AtomicFile.h"
#include "os/RenameSteps.h"

namespace brindle {

Result<ExclusiveCreate> CreateFileExclusively(const std::filesystem::path& path, std::string_view content) {
    AtomicFileWriter writer(path, AtomicTarget::NewName);
    Status written = writer.open();
    if (written) written = writer.append(content);
    if (!written) return written.error();
    Result<FileCommit> committed = writer.commit();
    if (!committed) return committed.error();
    return *committed == FileCommit::Committed ? ExclusiveCreate::Created : ExclusiveCreate::NameTaken;
}

Result<ExclusiveStream> CreateFileStreamExclusively(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int code = errno;
        if (code == EEXIST) return ExclusiveStream{ExclusiveCreate::NameTaken, nullptr};
        return Error::In(path.string(), std::strerror(code));
    }
    FileStream stream(::fdopen(fd, "wb"));
    if (!stream) {
        const int code = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return Error::In(path.string(), std::strerror(code));
    }
    return ExclusiveStream{ExclusiveCreate::Created, std::move(stream)};
}

Result<ExclusiveMove> MoveFileExclusively(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int code = LinkWithoutReplacing(from, to);
    if (code == ENOENT) return ExclusiveMove::SourceMissing;
    if (code == EEXIST) return ExclusiveMove::NameTaken;
    if (code != 0) return Error("cannot move " + from.string() + " to " + to.string() + ": " + std::strerror(code));
    SyncFolder(FolderOf(to));
    return ExclusiveMove::Moved;
}

}  // namespace brindle
