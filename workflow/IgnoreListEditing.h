// The ignore list as the user edits it: the window's ignored-items panel (delete the
// checked rows, select all) and `brindle-cli ignore` both go through here, so that the
// rules are the same: one non-empty line per path, no path twice, and a list that is
// there but cannot be read is never shown as empty nor written over.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "os/Result.h"
#include "registry/IgnoreList.h"

namespace brindle {

// What an edit that did not fail did. It fails, changing nothing, when the path is empty
// or more than one line, or when the list cannot be read or written (saying which and
// where).
enum class IgnoreEdit {
    Changed,    // the list on disk now holds the change
    Unchanged,  // nothing to do: already listed, or nothing checked
    NotListed,  // the path to remove is not on the list
};

class IgnoreListEditing {
public:
    // Reads "ignore.lst" in the work folder; the programs pass the current directory.
    explicit IgnoreListEditing(const std::filesystem::path& workFolder);

    // Succeeds when the list was read (or is not there); otherwise fails with why it could
    // not be.
    Status loaded() const;
    // The paths in list order, in the machine's ANSI code page as they are stored.
    std::vector<std::string> entries();

    Result<IgnoreEdit> add(const std::string& path);
    Result<IgnoreEdit> remove(const std::string& path);
    // Removes the entries whose flag is set, by their place in entries(); a list of
    // flags shorter than the list leaves the rest.
    Result<IgnoreEdit> removeChecked(const std::vector<bool>& checked);

private:
    Result<IgnoreEdit> save();
    Error unreadable() const;

    IgnoreList m_list;
};

}  // namespace brindle
