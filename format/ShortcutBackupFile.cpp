#include "format/ShortcutBackupFile.h"

#include "format/RecordReader.h"
#include "os/RegularFile.h"

namespace brindle {

namespace {

void AppendU32(std::string& out, std::uint32_t number) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((number >> shift) & 0xFFu));
}

class ShortcutBackupDecoder {
public:
    ShortcutBackupDecoder(std::string_view bytes, std::string_view fileName) : m_reader(bytes, fileName) {}

    DecodedShortcutBackup decode() {
        std::vector<ShortcutBackupEntry> entries;
        if (!m_reader.takeIf(kShortcutBackupMagic)) {
            m_reader.failAt(0, "the file does not start with \"" + std::string(kShortcutBackupMagic) +
                                   "\"; it is not a shortcut backup");
        } else {
            readEntries(entries);
        }
        if (!m_reader.failed() && !m_reader.atEnd()) {
            m_reader.failAt(m_reader.offset(), std::to_string(m_reader.remaining()) + " bytes follow the last entry");
        }
        if (m_reader.failed()) return Error(m_reader.takeError());
        return entries;
    }

private:
    void readEntries(std::vector<ShortcutBackupEntry>& entries) {
        std::uint32_t count = 0;
        const std::size_t countOffset = m_reader.offset();
        if (!m_reader.u32(count, "the entry count")) return;
        if (count > kMaxShortcutBackupEntries) {
            m_reader.failAt(countOffset, "entry count " + std::to_string(count) + " exceeds the limit of " +
                                             std::to_string(kMaxShortcutBackupEntries));
            return;
        }
        // No reservation by count: a count is only as good as the bytes behind it.
        for (std::uint32_t index = 0; index < count; ++index) {
            ShortcutBackupEntry entry;
            const std::size_t pathOffset = m_reader.offset();
            if (!m_reader.text(entry.path, kMaxShortcutBackupPathBytes, "shortcut path")) return;
            if (entry.path.empty()) return void(m_reader.failAt(pathOffset, "a shortcut path is empty"));
            if (entry.path.find('\0') != std::string::npos) {
                return void(m_reader.failAt(pathOffset, "shortcut path contains a NUL byte"));
            }
            if (!m_reader.u32(entry.attributes, "the attributes of " + entry.path)) return;
            if (!m_reader.text(entry.bytes, kMaxShortcutBackupDataBytes, "shortcut's data")) return;
            entries.push_back(std::move(entry));
        }
    }

    RecordReader m_reader;
};

}  // namespace

std::filesystem::path ShortcutBackupPathFor(const std::filesystem::path& registryBackup) {
    std::filesystem::path companion = registryBackup;
    companion.replace_extension(kShortcutBackupExtension);
    return companion;
}

std::string EncodeShortcutBackup(const std::vector<ShortcutBackupEntry>& entries) {
    std::string out(kShortcutBackupMagic);
    AppendU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const ShortcutBackupEntry& entry : entries) {
        AppendU32(out, static_cast<std::uint32_t>(entry.path.size()));
        out.append(entry.path);
        AppendU32(out, entry.attributes);
        AppendU32(out, static_cast<std::uint32_t>(entry.bytes.size()));
        out.append(entry.bytes);
    }
    return out;
}

DecodedShortcutBackup DecodeShortcutBackup(std::string_view bytes, std::string_view fileName) {
    return ShortcutBackupDecoder(bytes, fileName).decode();
}

DecodedShortcutBackup ReadShortcutBackupFile(const std::filesystem::path& path) {
    const RegularFileRead read = ReadRegularFile(path, kMaxShortcutBackupFileBytes, FinalLink::Follow, Ownership::ThisUser);
    if (!read.ok()) return Error(read.error);
    return DecodeShortcutBackup(read.bytes, path.string());
}

}  // namespace brindle
