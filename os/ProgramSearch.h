// Finding a program by its name along a search path in the form of $PATH, for every
// place Brindle starts a program it does not know the path of.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brindle {

struct ProgramSearch {
    // Folders separated by ':', as in $PATH. Empty names no folder at all.
    std::string searchPath;
    // Unset: only absolute entries are searched; an empty or relative entry (which would
    // mean wherever the program happens to run) is passed over. Set: the program is
    // looked for in this folder first, and an empty or relative entry is taken against
    // it, as a shell takes it against its own current folder.
    std::optional<std::filesystem::path> currentFolder;
};

// The first executable regular file of that name (a link to one counts) where the search
// looks, as the folder and the name joined (not cleaned: ".." after a link is not where
// the text says); nothing when there is none.
std::optional<std::filesystem::path> FindProgram(std::string_view name, const ProgramSearch& search);

}  // namespace brindle
