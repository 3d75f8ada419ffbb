#include "format/RecordReader.h"

namespace brindle {

bool RecordReader::u32(std::uint32_t& number, std::string_view what) {
    const auto read = m_reader.u32();
    if (!read) {
        return failAt(offset(), std::string(m_endsWhere) + " where " + std::string(what) + " (4 bytes) was due");
    }
    number = *read;
    return true;
}

bool RecordReader::text(std::string& text, std::uint32_t limit, std::string_view what) {
    const std::size_t lengthOffset = offset();
    std::uint32_t length = 0;
    if (!u32(length, "the length of a " + std::string(what))) return false;
    if (length > limit) {
        return failAt(lengthOffset, std::string(what) + " length " + std::to_string(length) + " exceeds the limit of " +
                                        std::to_string(limit) + " bytes");
    }
    const auto taken = m_reader.take(length);
    if (!taken) {
        return failAt(offset(), "the file ends inside a " + std::string(what) + " of " + std::to_string(length) +
                                    " bytes (" + std::to_string(remaining()) + " left)");
    }
    text.assign(*taken);
    return true;
}

bool RecordReader::takeIf(std::string_view expected) {
    if (failed() || !m_reader.lookingAt(expected)) return false;
    m_reader.skip(expected.size());
    return true;
}

bool RecordReader::failAt(std::size_t offset, std::string_view message) {
    if (m_error.empty()) {
        m_error = std::string(m_fileName) + ": byte offset " + std::to_string(offset) + ": " + std::string(message);
    }
    m_reader.stop();
    return false;
}

}  // namespace brindle
