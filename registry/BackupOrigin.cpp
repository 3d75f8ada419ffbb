#include "registry/BackupOrigin.h"

#include "os/ExclusiveFile.h"
#include "os/RegularFile.h"

namespace brindle {

std::filesystem::path BackupOriginPathFor(const std::filesystem::path& registryBackup) {
    std::filesystem::path companion = registryBackup;
    companion.replace_extension(kBackupOriginExtension);
    return companion;
}

Status WriteBackupOriginBeside(const std::filesystem::path& registryBackup, const std::string& origin) {
    const Result<ExclusiveCreate> created = CreateFileExclusively(BackupOriginPathFor(registryBackup), origin);
    if (!created) return Error("the backup's prefix could not be recorded: " + created.error().message());
    if (created.value() == ExclusiveCreate::NameTaken)
        return Error(BackupOriginPathFor(registryBackup).string() +
                     " is already there, so the backup's prefix could not be recorded");
    return {};
}

Result<std::optional<std::string>> ReadBackupOrigin(const std::filesystem::path& registryBackup) {
    const std::filesystem::path file = BackupOriginPathFor(registryBackup);
    RegularFileRead read = ReadRegularFile(file, kMaxBackupOriginBytes, FinalLink::Refuse, Ownership::ThisUser);
    if (read.status == RegularFileRead::Status::Missing) return std::optional<std::string>();
    if (!read.ok()) return Error("the record of the backup's prefix: " + read.error);
    if (read.bytes.empty()) return Error(file.string() + " is empty; it should name the prefix the backup came from");
    return std::optional<std::string>(std::move(read.bytes));
}

}  // namespace brindle
