// The settings of key logs: VGA16_KEYS naming a file, VGA16_KEYLOG as an
// output, and the key log's first line, which names the program and the
// settings that replay it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "read_entries.hpp"
#include "settings/key_log_header.hpp"
#include "settings/settings.hpp"
#include "support/files.hpp"

namespace vga16 {
namespace {

using testing::read;

// Joins the key codes with single spaces so a whole script compares as one string; no keys gives
// an empty string. One named key can add two codes, as Up adds 0 and 72.
std::string codes(const std::vector<console::ScriptKey>& keys) {
  std::string out;
  for (const auto& k : keys) out += (out.empty() ? "" : " ") + std::to_string(k.code);
  return out;
}

// Each test works in a directory of its own, which TearDown deletes with everything in it, so
// nothing a test writes there may be needed after it ends.
class KeyLogSettings : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::temp_dir("keylog-settings"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file_with(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller can have the file read. Binary mode keeps the newlines as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path dir_;
};

// "file:" and a name: the script is the file's text, whose errors give their
// line and column; anything else is a script as before.
TEST_F(KeyLogSettings, KeysFromAFile) {
  // The first line and the tail after Up start with # and add no keys, which leaves Space as 32,
  // %E0 as 224 and Up as 0 72.
  const std::string log =
      file_with("run.keys",
                "# vga16 key log: hoops VGA16_TIME=10:00:00.00 VGA16_SPEED=period\n"
                "@0 Space\n@1500.000001 %E0 Up # a comment\n");
  const std::string bad = file_with("bad.keys", "# a key log\n@5 x\n  @4 y\n");
  // The blank belongs to the file name: the value must be taken whole after "file:", not split
  // into tokens as a script is.
  const std::string spaced = file_with("a b.keys", "x");
  const struct {
    std::string value;
    std::string codes_or_error;
  } cases[] = {
      {"file:" + log, "32 224 0 72"},
      {"file:" + spaced, "120"},
      {"file:" + bad, "VGA16_KEYS=\"file:" + bad + "\": in " + bad +
                          ": key script time \"@4\" at line 3, column 3 goes back before 5 ms"},
      {"file:" + (dir_ / "none.keys").string(),
       "VGA16_KEYS=\"file:" + (dir_ / "none.keys").string() + "\": cannot read " +
           (dir_ / "none.keys").string() + ": No such file or directory"},
      {"file:" + dir_.string(), "VGA16_KEYS=\"file:" + dir_.string() + "\": cannot read " +
                                    dir_.string() + ": it is a directory"},
      {"file:", "VGA16_KEYS=\"file:\": names no file after file:"},
      // Not the file form: a script whose token is malformed, as always.
      {"File:x", "VGA16_KEYS=\"File:x\": bad key script token \"File:x\" at position 1"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto s = read({"VGA16_KEYS=" + c.value}, &error);
    // A case that is wrongly accepted shows its codes against the expected message, and one
    // wrongly refused shows its error against the expected codes. Reading through keys relies on
    // every case setting VGA16_KEYS.
    EXPECT_EQ(s ? codes(*s->keys) : error, c.codes_or_error) << c.value;
  }
}

TEST_F(KeyLogSettings, KeyLogIsAnOutputOfItsOwn) {
  std::string error;
  const std::string target = (dir_ / "run.keys").string();
  const auto s = read({"VGA16_KEYLOG=" + target}, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->keylog, target);
  // Both outputs are given the same path, and the refusal names VGA16_KEYLOG with its value and
  // VGA16_TRACE as the other holder.
  EXPECT_FALSE(read({"VGA16_TRACE=" + target, "VGA16_KEYLOG=" + target}, &error));
  EXPECT_EQ(error, "VGA16_KEYLOG=\"" + target + "\": names the same file as VGA16_TRACE");
  // Replaying a log into itself reads it before it is written.
  EXPECT_TRUE(read({"VGA16_KEYS=file:" + file_with("again.keys", "x"),
                    "VGA16_KEYLOG=" + (dir_ / "again.keys").string()},
                   &error))
      << error;
}

TEST(KeyLogHeader, WrittenAndReadBack) {
  // The last value has blanks, quotes, a backslash and a newline, so it has to be quoted and
  // escaped; the other three are written bare. Writing the newline as \x0A keeps the header on one
  // line.
  const KeyLogHeader header{"heartshot",
                            {{"VGA16_TIME", "23:59:59.99"},
                             {"VGA16_SPEED", "0.25"},
                             {"VGA16_UNTIL", "4016.666667ms"},
                             {"VGA16_DRIVE_C", "/data/my \"BGI\" \\ files\n"}}};
  const std::string line = key_log_header_line(header);
  EXPECT_EQ(line,
            "# vga16 key log: heartshot VGA16_TIME=23:59:59.99 VGA16_SPEED=0.25 "
            "VGA16_UNTIL=4016.666667ms VGA16_DRIVE_C=\"/data/my \\\"BGI\\\" \\\\ files\\x0A\"\n");
  std::string why;
  // The script line after the header checks that parsing stops at the line's end; read on, "@0"
  // would be a word that is no setting.
  const auto back = parse_key_log_header(line + "@0 x\n", &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->program, header.program);
  EXPECT_EQ(back->settings, header.settings);
}

TEST(KeyLogHeader, WhatIsNoHeaderIsRefused) {
  // The cases go from the prefix to the program name, then the settings' names and last their
  // values. VGA16_KEYS and VGA16_TRACE are real settings but not ones a key log may carry. The
  // three malformed values are an unclosed quote, the unknown escape \q and text after the closing
  // quote.
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"@0 x\n", "is no key log: its first line does not start with \"# vga16 key log: \""},
      {"# vga16 key log:hoops",
       "is no key log: its first line does not start with \"# vga16 "
       "key log: \""},
      {"# vga16 key log: ", "names no program in its first line"},
      {"# vga16 key log: VGA16_TIME=10:00:00", "names no program in its first line"},
      {"# vga16 key log: hoops VGA16_KEYS=x",
       "has \"VGA16_KEYS\" in its first line, which is no setting of a key log"},
      {"# vga16 key log: hoops VGA16_TRACE=/tmp/t",
       "has \"VGA16_TRACE\" in its first line, which is no setting of a key log"},
      {"# vga16 key log: hoops extra",
       "has \"extra\" in its first line, which is no setting of "
       "a key log"},
      {"# vga16 key log: hoops VGA16_DRIVE_C=\"/a",
       "has a malformed value of VGA16_DRIVE_C in its "
       "first line"},
      {"# vga16 key log: hoops VGA16_DRIVE_C=\"/a\\q\"",
       "has a malformed value of VGA16_DRIVE_C in its first line"},
      {"# vga16 key log: hoops VGA16_DRIVE_C=\"/a\"b",
       "has a malformed value of VGA16_DRIVE_C in its first line"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(parse_key_log_header(c.text, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

}  // namespace
}  // namespace vga16
