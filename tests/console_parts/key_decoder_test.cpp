#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_parts.hpp"

namespace vga16::console {
namespace {

using Keys = std::vector<std::uint8_t>;

Keys decode(std::string_view bytes) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed(bytes, keys);
  return keys;
}

struct SequenceCase {
  const char* bytes;
  Keys keys;
};

TEST(KeyDecoder, EscapeSequencesBecomeExtendedKeys) {
  const SequenceCase cases[] = {
      {"\x1b[A", {0, 72}},
      {"\x1b[B", {0, 80}},
      {"\x1b[C", {0, 77}},
      {"\x1b[D", {0, 75}},
      {"\x1bOA", {0, 72}},
      {"\x1bOB", {0, 80}},
      {"\x1bOC", {0, 77}},
      {"\x1bOD", {0, 75}},
      {"\x1b[H", {0, 71}},
      {"\x1b[1~", {0, 71}},
      {"\x1bOH", {0, 71}},
      {"\x1b[7~", {0, 71}},
      {"\x1b[F", {0, 79}},
      {"\x1b[4~", {0, 79}},
      {"\x1bOF", {0, 79}},
      {"\x1b[8~", {0, 79}},
      {"\x1b[5~", {0, 73}},
      {"\x1b[6~", {0, 81}},
      {"\x1b[2~", {0, 82}},
      {"\x1b[3~", {0, 83}},
      {"\x1bOP", {0, 59}},
      {"\x1bOQ", {0, 60}},
      {"\x1bOR", {0, 61}},
      {"\x1bOS", {0, 62}},
      {"\x1b[11~", {0, 59}},
      {"\x1b[14~", {0, 62}},
      {"\x1b[15~", {0, 63}},
      {"\x1b[17~", {0, 64}},
      {"\x1b[18~", {0, 65}},
      {"\x1b[19~", {0, 66}},
      {"\x1b[20~", {0, 67}},
      {"\x1b[21~", {0, 68}},
      {"\x1b[[A", {0, 59}},
      {"\x1b[[E", {0, 63}},  // Linux console F1, F5
      {"\x1bOM", {13}},      // keypad Enter
      // Unknown sequences are dropped whole.
      {"\x1b[1;5A", {}},
      {"\x1b[16~", {}},
      {"\x1b[99~", {}},
      {"\x1b[Z", {}},
      {"\x1bOx", {}},
      {"\x1b[?25h", {}},
      {"\x1b[[Z", {}},
  };
  for (const SequenceCase& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes + 1;
}

TEST(KeyDecoder, PlainBytes) {
  EXPECT_EQ(decode("a1 "), (Keys{'a', '1', ' '}));
  EXPECT_EQ(decode("\r\n"), (Keys{13, 13}));
  EXPECT_EQ(decode("\x7f\b\t"), (Keys{8, 8, 9}));
  EXPECT_EQ(decode(std::string_view("x\0y", 3)), (Keys{'x', 'y'}));  // 0 would lead a scan code
}

TEST(KeyDecoder, Utf8BecomesCp866) {
  EXPECT_EQ(decode("Да ё"), (Keys{0x84, 0xA0, ' ', 0xF1}));
  EXPECT_EQ(decode("№░"), (Keys{0xFC, 0xB0}));
  // Characters the code page lacks and malformed bytes are dropped.
  EXPECT_EQ(decode("a€b😀c"), (Keys{'a', 'b', 'c'}));
  EXPECT_EQ(decode("\x80"
                   "a\xd0"
                   "b\xc0\xaf"
                   "c"),
            (Keys{'a', 'b', 'c'}));
}

TEST(KeyDecoder, SplitAcrossFeeds) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed("\xd0", keys);  // first byte of 'Ж'
  EXPECT_TRUE(decoder.pending());
  EXPECT_TRUE(keys.empty());
  decoder.feed("\x96\x1b", keys);
  EXPECT_EQ(keys, (Keys{0x86}));
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[", keys);
  decoder.feed("2", keys);
  decoder.feed("1", keys);
  EXPECT_EQ(keys, (Keys{0x86}));
  decoder.feed("~q", keys);
  EXPECT_EQ(keys, (Keys{0x86, 0, 68, 'q'}));
  EXPECT_FALSE(decoder.pending());
  decoder.feed("\xe2\x84", keys);  // '№' in three bytes
  decoder.feed("\x96", keys);
  EXPECT_EQ(keys.back(), 0xFC);
}

TEST(KeyDecoder, LoneEscapeOnFlush) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.pending());
  decoder.flush(keys);
  EXPECT_EQ(keys, (Keys{27}));
  EXPECT_FALSE(decoder.pending());
  decoder.flush(keys);  // nothing more
  EXPECT_EQ(keys, (Keys{27}));
}

TEST(KeyDecoder, FlushOfUnfinishedInput) {
  struct Case {
    const char* bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"\x1b[", {27, '['}},  // Alt+[ on most terminals
      {"\x1bO", {27, 'O'}},
      {"\x1b[2", {}},  // an unfinished sequence is dropped
      {"\xd0", {}},    // so is an unfinished character
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed(c.bytes, keys);
    decoder.flush(keys);
    EXPECT_EQ(keys, c.keys) << c.bytes;
    EXPECT_FALSE(decoder.pending());
  }
}

TEST(KeyDecoder, EscapeFollowedByAnotherKey) {
  // Esc pressed and then a key that cannot continue a sequence: both arrive.
  EXPECT_EQ(decode("\x1bx"), (Keys{27, 'x'}));
  EXPECT_EQ(decode("\x1b\x1b[A"), (Keys{27, 0, 72}));
  EXPECT_EQ(decode("\x1b\r"), (Keys{27, 13}));
  // A sequence broken by a control byte is dropped; the byte is kept.
  EXPECT_EQ(decode("\x1b[1\r"), (Keys{13}));
  EXPECT_EQ(decode("\x1bO\r"), (Keys{13}));
  // A long sequence is dropped whole, up to its final byte.
  EXPECT_EQ(decode("\x1b[" + std::string(40, '1') + "~z"), (Keys{'z'}));
  EXPECT_EQ(decode("\x1b[" + std::string(40, '1') + "Az"), (Keys{'z'}));
}

}  // namespace
}  // namespace vga16::console
