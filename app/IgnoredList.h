// The ignored panel's list: the ignore list's entries, each with a box to tick for removal.
#pragma once

#include "workflow/RepairJob.h"
#include "format/CodePage.h"
#include "os/Result.h"
#include "registry/IgnoreList.h"
#include "skin/SkinList.h"

namespace brindle {

// Shows the entries of the ignore list, read afresh (the window's session's, between its
// jobs); one that cannot be read shows why, in a list that cannot be ticked, and is never
// shown as empty.
void FillIgnoredList(skin::CSkinList& list, IgnoreList& ignoreList, const CodePage& codePage);

// Removes the ticked entries from the ignore list under the one-writer locks, then shows
// the list again; why, when nothing could be removed.
Status RemoveTickedIgnored(skin::CSkinList& list, IgnoreList& ignoreList, const LockForWriting& lockForWriting,
                           const CodePage& codePage);

}  // namespace brindle
