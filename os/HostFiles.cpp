#include "os/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace brindle {

namespace fs = std::filesystem;

namespace {

Error Failure(const fs::path& path, std::string_view doing, int code) {
    return Error(path.string() + ": " + std::string(doing) + ": " + std::strerror(code));
}

EntryKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::RegularFile;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    if (S_ISLNK(mode)) return EntryKind::SymbolicLink;
    return EntryKind::Other;
}

// Closes the folder stream on every way out.
class FolderStream {
public:
    explicit FolderStream(DIR* stream) : m_stream(stream) {}
    ~FolderStream() {
        if (m_stream != nullptr) ::closedir(m_stream);
    }
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;
    DIR* get() const { return m_stream; }

private:
    DIR* m_stream;
};

}  // namespace

Result<FileFacts> LookAtFile(const fs::path& path, FinalLink finalLink) {
    struct stat status {};
    const int answer = finalLink == FinalLink::Follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (answer != 0) {
        if (errno == ENOENT) return FileFacts{};
        return Failure(path, "cannot look at it", errno);
    }
    FileFacts facts;
    facts.kind = KindOf(status.st_mode);
    if (facts.kind == EntryKind::RegularFile) facts.size = static_cast<std::uint64_t>(status.st_size);
    return facts;
}

bool EntryExists(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool IsSameFile(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

Result<fs::path> RealPath(const fs::path& path) {
    std::error_code error;
    fs::path real = fs::canonical(path, error);
    if (error) return Error::In(path.string(), error.message());
    return real;
}

fs::path AbsolutePath(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute;
}

Result<std::vector<FolderEntry>> ListFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure(folder, "cannot list the folder", errno);
    FolderStream stream(::fdopendir(fd));
    if (stream.get() == nullptr) {
        const int code = errno;
        ::close(fd);
        return Failure(folder, "cannot list the folder", code);
    }
    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0) return Failure(folder, "cannot list the folder", errno);
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        // Looked at through the folder already open, so a folder renamed meanwhile cannot
        // swap in another one's entries.
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // removed since it was listed
            return Failure(folder / entry->d_name, "cannot look at it", errno);
        }
        entries.push_back(FolderEntry{folder / entry->d_name, KindOf(status.st_mode)});
    }
    return entries;
}

Status MakeFolders(const fs::path& folder, std::string_view what) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Error(folder.string() + ": cannot create " + std::string(what) + ": " + error.message());
    return {};
}

Status RemoveOwnFile(const fs::path& path, std::string_view what) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
    return Failure(path, "cannot delete " + std::string(what), errno);
}

}  // namespace brindle
