#include "cli/IgnoreCommand.h"

#include <filesystem>

#include "workflow/IgnoreListEditing.h"
#include "cli/ScanReport.h"

namespace brindle::cli {

int RunIgnoreCommand(Machine& machine, const std::filesystem::path& workFolder, const IgnoreOptions& options,
                     std::ostream& out, std::ostream& err) {
    IgnoreList ignoreList(workFolder);
    IgnoreListEditing list(ignoreList);
    if (const Status loaded = list.loaded(); !loaded) {
        err << "brindle-cli: " << loaded.error().message() << "\n";
        return 2;
    }
    const CodePage& codePage = machine.codePage();
    Result<IgnoreEdit> edit = IgnoreEdit::Unchanged;
    switch (options.action) {
    case IgnoreAction::List:
        for (const std::string& path : list.entries()) out << AnsiToUtf8(codePage, path) << "\n";
        return 0;
    case IgnoreAction::Add:
        edit = list.add(Utf8ToAnsi(codePage, options.path));
        if (edit && *edit == IgnoreEdit::Unchanged) out << options.path << " is already on the ignore list\n";
        break;
    case IgnoreAction::Remove:
        edit = list.remove(Utf8ToAnsi(codePage, options.path));
        // Named as the user typed it, not in the machine's code page.
        if (edit && *edit == IgnoreEdit::NotListed) edit = Error(options.path + " is not on the ignore list");
        break;
    }
    if (edit) return 0;
    err << "brindle-cli: " << edit.error().message() << "\n";
    return 2;
}

}  // namespace brindle::cli
