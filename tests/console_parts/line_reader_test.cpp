/*
 * Drives LineReader with keys queued in advance and checks the tokens it returns, what it echoes
 * and how many keys it takes. TypedKeys supplies both callbacks, one handing out keys and one
 * recording the echo. LineReader collects a whole line at a time, so a token may come from text
 * already gathered without asking for another key; the counters make that visible.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "console/console_parts.hpp"

namespace vga16::console {
namespace {

// Keys typed in advance; -1 once they are used up. Records the echo and how
// many keys were asked for.
class TypedKeys {
 public:
  // The cast keeps bytes from 0x80 up positive: 0xA4 arrives as 164. Otherwise, where char is
  // signed, 0xFF would become -1 and look like the end of input.
  explicit TypedKeys(std::string_view keys) {
    for (char c : keys) keys_.push_back(static_cast<std::uint8_t>(c));
  }
  void type(std::string_view keys) {
    for (char c : keys) keys_.push_back(static_cast<std::uint8_t>(c));
  }
  // Both callbacks hold a pointer to this object, so it must outlive the reader and stay where it
  // is.
  LineReader reader() {
    return LineReader(
        [this] {
          // Requests made after the keys have run out are counted too.
          ++asked_;
          if (keys_.empty()) return -1;
          const int key = keys_.front();
          keys_.pop_front();
          return key;
        },
        [this](std::uint8_t byte) { echo_ += static_cast<char>(byte); });
  }
  const std::string& echo() const { return echo_; }
  int asked() const { return asked_; }
  std::size_t left() const { return keys_.size(); }

 private:
  std::deque<int> keys_;
  std::string echo_;
  int asked_ = 0;
};

// The first read takes all nine keys up to Enter. The next two tokens come from that line, leaving
// "99\r" in the queue until a fourth token is wanted.
TEST(LineReader, ThreeNumbersOnOneLineAreOneCollection) {
  TypedKeys keys("12 30 45\r99\r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "12");
  EXPECT_EQ(keys.left(), 3u);  // only the first line was collected
  EXPECT_EQ(keys.echo(), "12 30 45\r");
  EXPECT_EQ(reader.read_token(), "30");
  EXPECT_EQ(reader.read_token(), "45");
  EXPECT_EQ(keys.left(), 3u);
  EXPECT_EQ(reader.read_token(), "99");
  EXPECT_EQ(keys.echo(), "12 30 45\r99\r");
}

TEST(LineReader, SkipLineConsumesThePendingLineEnd) {
  TypedKeys keys("12\r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "12");
  // An unchanged count proves that skip_line used up the pending line end without asking for a
  // key.
  const int asked = keys.asked();
  EXPECT_TRUE(reader.skip_line());  // the line end was still pending
  EXPECT_EQ(keys.asked(), asked);

  // Now nothing is pending: skip_line waits for a whole new line.
  keys.type("ignored text\r7\r");
  EXPECT_TRUE(reader.skip_line());
  // The two keys left are "7" and its Enter, so just one line was skipped.
  EXPECT_EQ(keys.left(), 2u);
  EXPECT_EQ(reader.read_token(), "7");
}

TEST(LineReader, SkipLineConsumesTheRestOfTheLine) {
  TypedKeys keys("1.5 rest of it\r2\r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "1.5");
  EXPECT_TRUE(reader.skip_line());
  EXPECT_EQ(reader.read_token(), "2");
}

// Lines without a token are still collected and echoed; read_token just moves on to the next one.
TEST(LineReader, SkipsBlankAndEmptyLinesBeforeAToken) {
  TypedKeys keys("\r   \r  -5  \r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "-5");
  EXPECT_EQ(keys.echo(), "\r   \r  -5  \r");
  EXPECT_FALSE(reader.read_token().has_value());  // only blanks were left
}

TEST(LineReader, BackspaceEditsWithinTheLine) {
  // "1", "2", Backspace, "3"; then Backspace on an empty line does nothing.
  TypedKeys keys("12\b3\r\b\b4\r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "13");
  EXPECT_EQ(keys.echo(), "12\b3\r");
  EXPECT_EQ(reader.read_token(), "4");
  EXPECT_EQ(keys.echo(), "12\b3\r4\r");
}

// Four Backspaces meet two characters, so two of them act and are echoed, and the other two leave
// no trace.
TEST(LineReader, BackspaceCannotErasePastTheLineStart) {
  TypedKeys keys("ab\b\b\b\bc\r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "c");
  EXPECT_EQ(keys.echo(), "ab\b\bc\r");
}

// The last three of the 130 characters are neither stored nor echoed, yet Enter still ends the
// full line.
TEST(LineReader, LineIsLimitedTo127Characters) {
  std::string typed(130, '7');
  TypedKeys keys(typed + "\r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), std::string(127, '7'));
  EXPECT_EQ(keys.echo(), std::string(127, '7') + "\r");
}

// "b" and "c" find the line full and are dropped, so Backspace erases the 127th "a" and "d" takes
// its place.
TEST(LineReader, ErasingAtTheLimitMakesRoomAgain) {
  TypedKeys keys(std::string(127, 'a') + "bc\bd\r");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), std::string(126, 'a') + "d");
}

TEST(LineReader, ExtendedAndControlKeysAreIgnoredWhileCollecting) {
  // Up arrow (0, 72), Esc, Tab, then "5": 72 is 'H' and must not be typed.
  TypedKeys keys(std::string("\0\x48\x1b\t5\r", 6));
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "5");
  EXPECT_EQ(keys.echo(), "5\r");
}

TEST(LineReader, LineFeedEndsALineLikeEnter) {
  TypedKeys keys("8\n9\n");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "8");
  EXPECT_EQ(reader.read_token(), "9");
  EXPECT_EQ(keys.echo(), "8\r9\r");
}

TEST(LineReader, EndOfInputMidLineCountsAsALine) {
  TypedKeys keys("42 x");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "42");
  EXPECT_EQ(reader.read_token(), "x");
  EXPECT_EQ(keys.echo(), "42 x");  // no line end was typed, none echoed
  EXPECT_FALSE(reader.read_token().has_value());
  EXPECT_FALSE(reader.skip_line());
}

// Text already collected when the input ends still has a line end to skip, so the first call
// succeeds and the second finds nothing.
TEST(LineReader, EndOfInputWithPendingRestStillSkips) {
  TypedKeys keys("1 2");
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "1");
  EXPECT_TRUE(reader.skip_line());  // "2" and the line end were pending
  EXPECT_FALSE(reader.skip_line());
}

// Unlike read_token, which accepts a line cut off by the end of input, skip_line reports failure
// when it had to wait for a new line and no Enter came.
TEST(LineReader, WaitingForEnterTypingCutOffByTheEndNeverEndsTheLine) {
  TypedKeys keys("ab");
  LineReader reader = keys.reader();
  EXPECT_FALSE(reader.skip_line());
  EXPECT_EQ(keys.echo(), "ab");
}

// The input ends where the second code of the extended key should follow. The "3" typed before it
// still counts as a line.
TEST(LineReader, EndOfInputInsideAnExtendedKey) {
  TypedKeys keys(std::string("3\0", 2));
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "3");
  EXPECT_FALSE(reader.read_token().has_value());
}

TEST(LineReader, NothingTypedEndsAtOnce) {
  TypedKeys keys("");
  LineReader reader = keys.reader();
  EXPECT_FALSE(reader.read_token().has_value());
  EXPECT_FALSE(reader.skip_line());
  EXPECT_EQ(keys.echo(), "");
}

// The token holds the code page bytes as typed, without conversion to UTF-8.
TEST(LineReader, Cp866CharactersAreTyped) {
  TypedKeys keys("\xA4\xA0 \r");  // "да"
  LineReader reader = keys.reader();
  EXPECT_EQ(reader.read_token(), "\xA4\xA0");
}

}  // namespace
}  // namespace vga16::console
