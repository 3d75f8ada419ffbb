#include "app/IgnoredList.h"

#include <vector>

#include "app/ScreenText.h"
#include "workflow/IgnoreListEditing.h"

namespace brindle {

void FillIgnoredList(skin::CSkinList& list, IgnoreList& ignoreList, const CodePage& codePage) {
    list.RemoveAllRows();
    IgnoreListEditing editing(ignoreList);
    if (const Status loaded = editing.loaded(); !loaded) {
        list.AddRow({QString(), QString::fromStdString(loaded.error().message())});
        list.setEnabled(false);
        return;
    }
    list.setEnabled(true);
    for (const std::string& path : editing.entries()) list.AddRow({QString(), ScreenText(codePage, path)});
}

Status RemoveTickedIgnored(skin::CSkinList& list, IgnoreList& ignoreList, const LockForWriting& lockForWriting,
                           const CodePage& codePage) {
    std::vector<bool> ticked;
    for (int row = 0; row < list.rowCount(); ++row) ticked.push_back(list.IsRowChecked(row));
    Status result;
    {
        auto locks = lockForWriting ? lockForWriting() : Result<WriterLocks>(WriterLocks());
        if (!locks) return locks.error();
        IgnoreListEditing editing(ignoreList);
        if (Result<IgnoreEdit> edit = editing.removeChecked(ticked); !edit) result = edit.error();
    }
    FillIgnoredList(list, ignoreList, codePage);
    return result;
}

}  // namespace brindle
