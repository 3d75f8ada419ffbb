#include "format/BackupFile.h"

#include <algorithm>

#include "os/AtomicFile.h"
#include "os/RegularFile.h"
#include "format/RecordReader.h"
#include "format/RegistryKeyPath.h"

namespace brindle {

bool BackupKeyContent::operator==(const BackupKeyContent& other) const {
    return values == other.values && subKeys == other.subKeys;
}

namespace {

void AppendU32(std::string& out, std::uint32_t number) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((number >> shift) & 0xFFu));
}

void AppendText(std::string& out, std::string_view text) {
    AppendU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

void AppendKeyContent(std::string& out, const BackupKeyContent& content) {
    AppendU32(out, static_cast<std::uint32_t>(content.values.size()));
    for (const BackupValue& value : content.values) {
        AppendText(out, value.name);
        AppendU32(out, value.type);
        AppendText(out, value.data);
    }
    AppendU32(out, static_cast<std::uint32_t>(content.subKeys.size()));
    for (const BackupSubKey& subKey : content.subKeys) {
        AppendText(out, subKey.name);
        AppendKeyContent(out, subKey.content);
    }
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The editor writes its newer format as UTF-16LE with a byte-order mark; its older one
// as 8-bit text, which other tools sometimes save with a UTF-8 mark.
bool IsTextExport(std::string_view bytes) {
    std::string_view text = bytes;
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string narrowed;
    if (StartsWith(bytes, "\xFF\xFE")) {
        for (std::size_t i = 2; i + 1 < bytes.size() && narrowed.size() < 32; i += 2) {
            if (bytes[i + 1] != '\0') break;
            narrowed.push_back(bytes[i]);
        }
        text = narrowed;
    }
    return std::any_of(kTextExportSignatures.begin(), kTextExportSignatures.end(),
                       [&](std::string_view signature) { return StartsWith(text, signature); });
}

std::string Hex(std::uint32_t number) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kDigits[(number >> shift) & 0xFu]);
    return text;
}

// Reads one file's records front to back; the first fault stops it.
class BackupDecoder {
public:
    BackupDecoder(std::string_view bytes, std::string_view fileName)
        : m_bytes(bytes), m_fileName(fileName), m_reader(bytes, fileName, "the file ends inside a record,") {}

    DecodedBackup decode() {
        if (IsTextExport(m_bytes)) {
            return Error(std::string(m_fileName) +
                         ": the file is a text export of the registry editor, not a binary backup; it cannot be restored");
        }
        std::vector<BackupRecord> records;
        while (!m_reader.atEnd() && !m_reader.failed()) {
            BackupRecord record;
            if (readRecord(record)) records.push_back(std::move(record));
        }
        if (m_reader.failed()) return Error(m_reader.takeError());
        return records;
    }

private:
    bool readRecord(BackupRecord& record) {
        const std::size_t start = m_reader.offset();
        std::uint32_t root = 0;
        if (!m_reader.u32(root, "the root of a key record")) return false;
        if (std::find(kBackupRoots.begin(), kBackupRoots.end(), root) == kBackupRoots.end()) {
            return m_reader.failAt(start, "root " + Hex(root) + " is not one of the four predefined roots a backup holds");
        }
        record.root = root;
        if (!m_reader.text(record.path, kMaxBackupKeyPathBytes, "key path")) return false;
        if (!checkNoNul(record.path, "key path")) return false;
        const std::size_t levels = BackupKeyLevels(record.root, record.path);
        if (levels > kMaxBackupKeyDepth) {
            return m_reader.failAt(start, "the key " + BackupRootName(record.root) + "\\" + record.path.substr(0, 60) +
                                              "... lies " + std::to_string(levels) + " levels deep, deeper than the " +
                                              std::to_string(kMaxBackupKeyDepth) + " the registry files hold");
        }
        return readKeyContent(record.content, levels);
    }

    // depth: how deep the key whose content this is lies in its registry file.
    bool readKeyContent(BackupKeyContent& content, std::size_t depth) {
        std::uint32_t valueCount = 0;
        if (!m_reader.u32(valueCount, "a value count")) return false;
        // No reservation by count: a count is only as good as the bytes behind it.
        for (std::uint32_t index = 0; index < valueCount; ++index) {
            BackupValue value;
            if (!m_reader.text(value.name, kMaxBackupValueNameBytes, "value name")) return false;
            if (!checkNoNul(value.name, "value name")) return false;
            if (!m_reader.u32(value.type, "a value type")) return false;
            if (!m_reader.text(value.data, kMaxBackupValueDataBytes, "value data")) return false;
            content.values.push_back(std::move(value));
        }
        std::uint32_t subKeyCount = 0;
        if (!m_reader.u32(subKeyCount, "a sub-key count")) return false;
        if (subKeyCount != 0 && depth >= kMaxBackupKeyDepth) {
            return m_reader.failAt(m_reader.offset() - 4, "sub-keys nested deeper than the " +
                                                              std::to_string(kMaxBackupKeyDepth) +
                                                              " levels the registry files hold");
        }
        for (std::uint32_t index = 0; index < subKeyCount; ++index) {
            BackupSubKey subKey;
            const std::size_t nameOffset = m_reader.offset();
            if (!m_reader.text(subKey.name, kMaxBackupSubKeyNameBytes, "sub-key name")) return false;
            if (subKey.name.empty()) return m_reader.failAt(nameOffset, "a sub-key name is empty");
            if (subKey.name.find('\\') != std::string::npos)
                return m_reader.failAt(nameOffset, "sub-key name \"" + subKey.name + "\" contains a backslash");
            if (!checkNoNul(subKey.name, "sub-key name")) return false;
            if (!readKeyContent(subKey.content, depth + 1)) return false;
            content.subKeys.push_back(std::move(subKey));
        }
        return true;
    }

    // Names reach the registry as C strings, where a NUL would silently cut them short
    // and write under another name. Called right after the text was read.
    bool checkNoNul(std::string_view text, std::string_view what) {
        const auto nul = text.find('\0');
        if (nul == std::string_view::npos) return true;
        return m_reader.failAt(m_reader.offset() - text.size() + nul, std::string(what) + " contains a NUL byte");
    }

    std::string_view m_bytes;
    std::string_view m_fileName;
    RecordReader m_reader;
};

}  // namespace

std::string BackupRootName(win::HKEY root) {
    const bool held = std::find(kBackupRoots.begin(), kBackupRoots.end(), root) != kBackupRoots.end();
    return held ? std::string(RegistryRootNameOf(root)) : Hex(static_cast<std::uint32_t>(root));
}

std::string EncodeBackup(const std::vector<BackupRecord>& records) {
    std::string out;
    for (const BackupRecord& record : records) {
        AppendU32(out, static_cast<std::uint32_t>(record.root));
        AppendText(out, record.path);
        AppendKeyContent(out, record.content);
    }
    return out;
}

DecodedBackup DecodeBackup(std::string_view bytes, std::string_view fileName) {
    return BackupDecoder(bytes, fileName).decode();
}

DecodedBackup ReadBackupFile(const std::filesystem::path& path) {
    const RegularFileRead read = ReadRegularFile(path, kMaxBackupFileBytes, FinalLink::Follow, Ownership::ThisUser);
    if (read.ok()) return DecodeBackup(read.bytes, path.string());
    // A whole-registry text export is larger than any binary backup; name it for what it is.
    if (read.status == RegularFileRead::Status::TooLarge && IsTextExport(read.bytes))
        return DecodeBackup(read.bytes, path.string());
    return Error(read.error);
}

Status WriteBackupFile(const std::filesystem::path& path, const std::vector<BackupRecord>& records) {
    return WriteFileAtomically(path, EncodeBackup(records));
}

}  // namespace brindle
