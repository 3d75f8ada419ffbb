// The ignore list as the user edits it: the window's ignored-items panel (delete the
// checked rows, select all) and `brindle-cli ignore` both go through here, so that the
// rules are the same: one non-empty line per path, no path twice, and a list that is
// there but cannot be read is never shown as empty nor written over.
#pragma once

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
    // Reads the list afresh from its file: edits made elsewhere since it was last read
    // are kept. The list is the scan session's (or, without one, the caller's) and
    // outlives the editing; no job may use it meanwhile.
    explicit IgnoreListEditing(IgnoreList& list);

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

    IgnoreList& m_list;
};

}  // namespace brindle
