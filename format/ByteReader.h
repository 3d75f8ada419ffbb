// A cursor over bytes held in memory, the one every binary decoder reads through. It moves
// only forward and never past the end: a read that does not fit gives nothing and leaves
// the cursor where it was, so a decoder can say what was due at that offset. Numbers are
// little-endian, as in every format Brindle reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brindle {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t offset() const { return m_offset; }
    std::size_t size() const { return m_bytes.size(); }
    std::size_t remaining() const { return m_bytes.size() - m_offset; }
    bool atEnd() const { return m_offset == m_bytes.size(); }

    std::optional<std::uint16_t> peekU16() const {
        if (remaining() < 2) return std::nullopt;
        return static_cast<std::uint16_t>(byteAt(0) | byteAt(1) << 8);
    }
    std::optional<std::uint32_t> peekU32() const {
        if (remaining() < 4) return std::nullopt;
        return byteAt(0) | byteAt(1) << 8 | byteAt(2) << 16 | byteAt(3) << 24;
    }
    std::optional<std::uint16_t> u16() { return advancedBy(peekU16(), 2); }
    std::optional<std::uint32_t> u32() { return advancedBy(peekU32(), 4); }

    // The next count bytes, or nothing when fewer are left.
    std::optional<std::string_view> take(std::size_t count) {
        if (remaining() < count) return std::nullopt;
        const std::string_view taken = m_bytes.substr(m_offset, count);
        m_offset += count;
        return taken;
    }
    bool skip(std::size_t count) { return take(count).has_value(); }
    // Whether the bytes from here start with `expected`; the cursor stays.
    bool lookingAt(std::string_view expected) const { return m_bytes.substr(m_offset).starts_with(expected); }
    // Gives up on the rest: every later read fails.
    void stop() { m_offset = m_bytes.size(); }

private:
    std::uint32_t byteAt(std::size_t index) const {
        return static_cast<unsigned char>(m_bytes[m_offset + index]);
    }
    template <typename Number>
    std::optional<Number> advancedBy(std::optional<Number> number, std::size_t width) {
        if (number) m_offset += width;
        return number;
    }

    std::string_view m_bytes;
    std::size_t m_offset = 0;
};

}  // namespace brindle
