// Reads the length-prefixed records of Brindle's own binary files (the registry backup and
// the shortcut backup) front to back: u32 numbers, and texts as a u32 length then that many
// bytes, each length checked against its named limit and the bytes left before anything is
// taken. The first fault stops it and every later read fails too, so a decoder checks once
// per loop; the fault names the file, the byte offset and what was due there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/ByteReader.h"

namespace brindle {

class RecordReader {
public:
    // endsWhere begins the message of a number cut short: "<endsWhere> where the entry count
    // (4 bytes) was due".
    RecordReader(std::string_view bytes, std::string_view fileName, std::string_view endsWhere = "the file ends")
        : m_reader(bytes), m_fileName(fileName), m_endsWhere(endsWhere) {}

    bool u32(std::uint32_t& number, std::string_view what);
    // A text of at most `limit` bytes; `what` names it ("key path").
    bool text(std::string& text, std::uint32_t limit, std::string_view what);
    // Whether the bytes from here start with `expected`; taken when they do.
    bool takeIf(std::string_view expected);
    // Records the fault (the first one only) and stops the reading.
    bool failAt(std::size_t offset, std::string_view message);

    std::size_t offset() const { return m_reader.offset(); }
    std::size_t remaining() const { return m_reader.remaining(); }
    bool atEnd() const { return m_reader.atEnd(); }
    bool failed() const { return !m_error.empty(); }
    std::string takeError() { return std::move(m_error); }

private:
    ByteReader m_reader;
    std::string_view m_fileName;
    std::string_view m_endsWhere;
    std::string m_error;
};

}  // namespace brindle
