#include "format/ByteReader.h"

#include <gtest/gtest.h>

#include <string>

namespace brindle {
namespace {

using namespace std::string_literals;

// Every read that does not fit leaves the cursor where it was, so the decoder's message
// can name the offset where the short field began.
TEST(ByteReaderTest, AReadThatDoesNotFitGivesNothingAndStays) {
    struct Case {
        const char* name;
        std::string bytes;
        bool (*read)(ByteReader&);
    };
    const Case cases[] = {
        {"u16 of one byte", "\x01"s, [](ByteReader& r) { return r.u16().has_value(); }},
        {"u32 of three bytes", "\x01\x02\x03"s, [](ByteReader& r) { return r.u32().has_value(); }},
        {"take past the end", "abc"s, [](ByteReader& r) { return r.take(4).has_value(); }},
        {"take of a huge count", "abc"s, [](ByteReader& r) { return r.take(~std::size_t{0}).has_value(); }},
        {"skip past the end", "ab"s, [](ByteReader& r) { return r.skip(3); }},
    };
    for (const Case& c : cases) {
        ByteReader reader(c.bytes);
        EXPECT_FALSE(c.read(reader)) << c.name;
        EXPECT_EQ(0u, reader.offset()) << c.name;
        EXPECT_EQ(c.bytes.size(), reader.remaining()) << c.name;
    }
}

TEST(ByteReaderTest, NumbersAreLittleEndianAndMoveTheCursorByTheirWidth) {
    const std::string bytes = "\x34\x12\x78\x56\x34\xF2\xFF"s;
    ByteReader reader(bytes);
    EXPECT_EQ(0x1234u, reader.peekU16().value());
    EXPECT_EQ(0u, reader.offset());
    EXPECT_EQ(0x1234u, reader.u16().value());
    EXPECT_EQ(0xF2345678u, reader.u32().value());  // the top byte's high bit is no sign
    EXPECT_EQ(6u, reader.offset());
    EXPECT_FALSE(reader.u16().has_value());
    EXPECT_EQ(1u, reader.remaining());
}

TEST(ByteReaderTest, LookingAtComparesWithoutMovingAndStopEndsEveryRead) {
    ByteReader reader("BRNDLNK1rest");
    EXPECT_TRUE(reader.lookingAt("BRNDLNK1"));
    EXPECT_FALSE(reader.lookingAt("BRNDLNK1rest and more"));
    EXPECT_EQ(0u, reader.offset());
    EXPECT_EQ("BRNDLNK1", reader.take(8).value());
    EXPECT_TRUE(reader.lookingAt(""));
    reader.stop();
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.take(1).has_value());
}

}  // namespace
}  // namespace brindle
