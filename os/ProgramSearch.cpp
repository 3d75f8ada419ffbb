#include "os/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace brindle {

namespace fs = std::filesystem;

namespace {

// stat() follows links, so a link to the program counts; a folder of that name does not.
bool IsExecutableFile(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<fs::path> Found(const fs::path& candidate) {
    if (!IsExecutableFile(candidate)) return std::nullopt;
    return candidate;
}

}  // namespace

std::optional<fs::path> FindProgram(std::string_view name, const ProgramSearch& search) {
    if (search.currentFolder) {
        if (auto found = Found(*search.currentFolder / name)) return found;
    }
    const std::string& path = search.searchPath;
    if (path.empty()) return std::nullopt;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find(':', at), path.size());
        const fs::path folder = path.substr(at, end - at);
        at = end + 1;
        if (folder.is_absolute()) {
            if (auto found = Found(folder / name)) return found;
        } else if (search.currentFolder) {
            // An empty entry is the current folder itself.
            if (auto found = Found(*search.currentFolder / folder / name)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace brindle
