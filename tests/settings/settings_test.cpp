// The run's settings as read from an environment: every VGA16_ variable is
// checked, a bad or unknown one is refused with a message naming it, other
// variables are none of our business.
#include "settings/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "read_entries.hpp"
#include "support/files.hpp"

namespace vga16 {
namespace {

using testing::read;

TEST(Settings, GoodValuesAreTaken) {
  const auto dir = testing::temp_dir("settings");
  std::string error;
  const auto s =
      read({"HOME=/root", "VGA16_VIDEO=headless", "VGA16_SPEED=2.5", "VGA16_TIME=23:59:58.50",
            "VGA16_UNTIL=1.5s", "VGA16_SNAPSHOT=" + (dir / "a.png").string(),
            "VGA16_RECORD=" + (dir / "a.gif").string(), "VGA16_TRACE=" + (dir / "t").string(),
            "VGA16_SCALE=3", "VGA16_DRIVE_C=" + dir.string(), "VGA16_DRIVE_e=" + dir.string(),
            "VGA16_KEYS=@0 x Enter", "VGA16_CAPTURE_DIR=" + dir.string(),
            "VGA16_AUDIO=" + (dir / "a.wav").string(), "OTHER=1"},
           &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->video, VideoMode::headless);
  EXPECT_DOUBLE_EQ(s->speed_factor, 2.5);
  EXPECT_DOUBLE_EQ(*s->start_time_s, 23 * 3600 + 59 * 60 + 58.5);
  EXPECT_DOUBLE_EQ(*s->until_ms, 1500);
  EXPECT_EQ(s->scale, 3);
  EXPECT_EQ(s->drives.at('C'), dir.string());
  EXPECT_EQ(s->drives.at('E'), dir.string());
  EXPECT_TRUE(s->keys.has_value());
  EXPECT_EQ(s->trace, (dir / "t").string());
  EXPECT_EQ(s->capture_dir, dir.string());
  EXPECT_EQ(s->audio, (dir / "a.wav").string());

  const auto plain = read({"PATH=/bin"}, &error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->video, VideoMode::automatic);
  EXPECT_DOUBLE_EQ(plain->speed_factor, 1.0);
  EXPECT_FALSE(plain->start_time_s);
  EXPECT_TRUE(plain->drives.empty());

  for (const char* entry : {"VGA16_SPEED=fast", "VGA16_SPEED=period", "VGA16_UNTIL=250",
                            "VGA16_UNTIL=250ms", "VGA16_VIDEO=none", "VGA16_VIDEO=window"})
    EXPECT_TRUE(read({entry}, &error)) << entry << ": " << error;
  std::filesystem::remove_all(dir);
}

TEST(Settings, ABadOrUnknownSettingIsRefusedByName) {
  struct Bad {
    std::string entry;
    const char* name;
  } cases[] = {
      {"VGA16_VIDEO=Headless", "VGA16_VIDEO"},
      {"VGA16_SPEED=-2", "VGA16_SPEED"},
      {"VGA16_SPEED=1e3", "VGA16_SPEED"},
      {"VGA16_SPEED=.", "VGA16_SPEED"},
      {"VGA16_TIME=24:00:00", "VGA16_TIME"},
      {"VGA16_TIME=12:60:00", "VGA16_TIME"},
      {"VGA16_TIME=12:00:00.5", "VGA16_TIME"},
      {"VGA16_UNTIL=-5", "VGA16_UNTIL"},
      {"VGA16_UNTIL=5m", "VGA16_UNTIL"},
      {"VGA16_SNAPSHOT=", "VGA16_SNAPSHOT"},
      {"VGA16_SNAPSHOT=end.PNG", "VGA16_SNAPSHOT"},
      {"VGA16_SNAPSHOT=/no/such/dir/end.png", "VGA16_SNAPSHOT"},
      {"VGA16_SNAPSHOT=/tmp", "VGA16_SNAPSHOT"},
      {"VGA16_RECORD=run.png", "VGA16_RECORD"},
      {"VGA16_TRACE=", "VGA16_TRACE"},
      {"VGA16_CONSOLE=/no/such/dir/screen.txt", "VGA16_CONSOLE"},
      {"VGA16_AUDIO=", "VGA16_AUDIO"},
      {"VGA16_AUDIO=tune.mp3", "VGA16_AUDIO"},
      {"VGA16_AUDIO=/no/such/dir/tune.wav", "VGA16_AUDIO"},
      {"VGA16_SCALE=0", "VGA16_SCALE"},
      {"VGA16_SCALE=10", "VGA16_SCALE"},
      {"VGA16_DRIVE_C=/no/such/dir", "VGA16_DRIVE_C"},
      {"VGA16_DRIVE_C=", "VGA16_DRIVE_C"},
      {"VGA16_DRIVE_1=/tmp", "VGA16_DRIVE_1"},
      {"VGA16_DRIVE_=/tmp", "VGA16_DRIVE_"},
      {"VGA16_CAPTURE_DIR=/no/such/dir", "VGA16_CAPTURE_DIR"},
      {"VGA16_CAPTURE_DIR=", "VGA16_CAPTURE_DIR"},
      {"VGA16_CAPTURE_DIR=/proc/self/status", "VGA16_CAPTURE_DIR"},  // a file
      {"VGA16_KEYS=\"unclosed", "VGA16_KEYS"},
      {"VGA16_KEYS=@2s x @1s y", "VGA16_KEYS"},
      {"VGA16_KEYLOG=", "VGA16_KEYLOG"},
      {"VGA16_KEYLOG=/no/such/dir/run.keys", "VGA16_KEYLOG"},
      {"VGA16_KEYLOG=/tmp", "VGA16_KEYLOG"},
      {"VGA16_SNAPHOT=end.png", "VGA16_SNAPHOT"},
      {"VGA16_=1", "VGA16_"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(read({"VGA16_VIDEO=headless", c.entry}, &error)) << c.entry;
    EXPECT_EQ(error.rfind(c.name, 0), 0u) << c.entry << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Clock times (a stop time, a key script's times) span at most 100 days and
// speed factors 1e-6 to 1e6: the limits themselves are taken, anything beyond
// is refused with the limit in the message, however many digits it has.
TEST(Settings, TimesAndSpeedsHaveBounds) {
  struct Case {
    std::string entry;
    const char* refusal;  // a part of the message, or nullptr when taken
  };
  const Case cases[] = {
      {"VGA16_UNTIL=8640000000", nullptr},
      {"VGA16_UNTIL=8640000s", nullptr},
      {"VGA16_UNTIL=8640000000.001", "must be at most 100 days (8640000000 ms)"},
      {"VGA16_UNTIL=8640000.001s", "must be at most 100 days (8640000000 ms)"},
      {"VGA16_UNTIL=99999999999999999999", "must be at most 100 days (8640000000 ms)"},
      {"VGA16_UNTIL=100000000000s", "must be at most 100 days (8640000000 ms)"},
      {"VGA16_KEYS=@8640000s x", nullptr},
      {"VGA16_KEYS=@0 x @8640000000ms y", nullptr},
      {"VGA16_KEYS=@8640000.001s x", "is beyond the limit of 100 days (8640000000 ms)"},
      {"VGA16_KEYS=x @99999999999999999999 y",
       "key script time \"@99999999999999999999\" at position 3 is beyond the limit of 100 days"},
      {"VGA16_KEYS=@100000000000s", "is beyond the limit of 100 days (8640000000 ms)"},
      {"VGA16_SPEED=0.000001", nullptr},
      {"VGA16_SPEED=1000000", nullptr},
      {"VGA16_SPEED=0.0000009", "must be period, fast or a number from 0.000001 to 1000000"},
      {"VGA16_SPEED=1000000.5", "must be period, fast or a number from 0.000001 to 1000000"},
      {"VGA16_SPEED=0.000000000000000000000000000001",
       "must be period, fast or a number from 0.000001 to 1000000"},
      {"VGA16_SPEED=99999999999999999999",
       "must be period, fast or a number from 0.000001 to 1000000"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto s = read({c.entry}, &error);
    if (!c.refusal) {
      ASSERT_TRUE(s) << c.entry << ": " << error;
      continue;
    }
    EXPECT_FALSE(s) << c.entry;
    const std::string name = c.entry.substr(0, c.entry.find('='));
    EXPECT_EQ(error.rfind(name + "=\"", 0), 0u) << c.entry << ": " << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << c.entry << ": " << error;
  }
  // The limits are taken as they stand.
  std::string error;
  const auto at_limits =
      read({"VGA16_UNTIL=8640000s", "VGA16_SPEED=0.000001", "VGA16_KEYS=@8640000s x"}, &error);
  ASSERT_TRUE(at_limits) << error;
  EXPECT_EQ(*at_limits->until_ms, 8640000000.0);
  EXPECT_EQ(at_limits->speed_factor, 1e-6);
  ASSERT_TRUE(at_limits->keys && at_limits->keys->size() == 1u);
  EXPECT_EQ(at_limits->keys->front().time_ms, 8640000000.0);
}

// A refused value stands in the message escaped, so that nothing in it ends
// the quotes, breaks the line or acts on the terminal: C0 and C1 controls and
// bytes that are not UTF-8 as \xHH, valid text as it is; a long value is cut.
TEST(Settings, ARefusedValueIsShownEscapedAndCut) {
  struct Case {
    std::string entry, message_start;
  } cases[] = {
      {"VGA16_SPEED=a\"b\\c\n\x1B[2J\x7F", "VGA16_SPEED=\"a\\\"b\\\\c\\x0A\\x1B[2J\\x7F\": "},
      {"VGA16_SPEED=\xC2\x85|\xC2\x9B|\xFF|\xC3|\xE2\x80\xA6|\xD0\x96",
       "VGA16_SPEED=\"\\xC2\\x85|\\xC2\\x9B|\\xFF|\\xC3|\xE2\x80\xA6|\xD0\x96\": "},
      {"VGA16_SPEED=\xC0\xAF\xED\xA0\x80", "VGA16_SPEED=\"\\xC0\\xAF\\xED\\xA0\\x80\": "},
      {"VGA16_SPEED=" + std::string(120000, '7'),
       "VGA16_SPEED=\"" + std::string(100, '7') + "...\": must be"},
      // Cut before a character, never inside it.
      {"VGA16_SPEED=" + std::string(99, '7') + "\xD0\x96\xD0\x96",
       "VGA16_SPEED=\"" + std::string(99, '7') + "...\": must be"},
      {"VGA16_SNAPSHOT=/no/\x1B[2J/x.png",
       "VGA16_SNAPSHOT=\"/no/\\x1B[2J/x.png\": cannot be written: directory \"/no/\\x1B[2J\" does "
       "not exist"},
      {"VGA16_" + std::string(120000, 'X') + "=1",
       "VGA16_" + std::string(94, 'X') + "...: unknown"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(read({"VGA16_VIDEO=headless", c.entry}, &error));
    EXPECT_EQ(error.rfind(c.message_start, 0), 0u) << error;
    EXPECT_LT(error.size(), 300u);
  }
}

// An unknown VGA16_ name near a setting's, case aside, is answered with the
// setting it was most likely meant to be; one far from all with none.
TEST(Settings, AMisspeltNameGetsTheNearestSetting) {
  struct Case {
    const char* name;
    const char* suggested;  // nullptr: no suggestion
  } cases[] = {
      {"VGA16_SPED", "VGA16_SPEED"},
      {"VGA16_SPEEED", "VGA16_SPEED"},
      {"VGA16_VIDOE", "VGA16_VIDEO"},
      {"VGA16_video", "VGA16_VIDEO"},
      {"VGA16_TIMR", "VGA16_TIME"},
      {"VGA16_SNAPHOT", "VGA16_SNAPSHOT"},
      {"VGA16_SNAPSOHT", "VGA16_SNAPSHOT"},
      {"VGA16_CONSLE", "VGA16_CONSOLE"},
      {"VGA16_RECROD", "VGA16_RECORD"},
      {"VGA16_AUIDO", "VGA16_AUDIO"},
      {"VGA16_KEY", "VGA16_KEYS"},
      {"VGA16_KEYLGO", "VGA16_KEYLOG"},
      {"VGA16_KEY_LOG", "VGA16_KEYLOG"},
      {"VGA16_CAPTUREDIR", "VGA16_CAPTURE_DIR"},
      {"VGA16_DRIVE_1", "VGA16_DRIVE_C (any letter)"},
      {"VGA16_DRIVEC", "VGA16_DRIVE_C (any letter)"},
      {"VGA16_BOGUS", nullptr},
      {"VGA16_", nullptr},
      {"VGA16_SPEEDY_GONZALES", nullptr},
      {"VGA16_TM", nullptr},
      {"VGA16_RECORDING", nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(read({std::string(c.name) + "=1"}, &error)) << c.name;
    const std::string expected =
        std::string(c.name) + ": unknown setting" +
        (c.suggested ? std::string("; did you mean ") + c.suggested + "?" : std::string());
    EXPECT_EQ(error, expected);
  }
}

// A variable whose name is a setting's in another case is not read; the run
// goes on, with one note for each such variable.
TEST(Settings, ANameInAnotherCaseIsNotReadButNoted) {
  const auto dir = testing::temp_dir("case");
  std::string error;
  const auto s = read({"vga16_until=5s", "Vga16_Speed=fast", "vga16_drive_d=" + dir.string(),
                       "VGA16_SCALE=2", "vga16_bogus=1", "VGA16X=1", "vga16=1"},
                      &error);
  ASSERT_TRUE(s) << error;
  EXPECT_FALSE(s->until_ms);
  EXPECT_DOUBLE_EQ(s->speed_factor, 1.0);
  EXPECT_TRUE(s->drives.empty());
  EXPECT_EQ(s->scale, 2);
  EXPECT_EQ(s->notes, (std::vector<std::string>{
                          "vga16_until is not read: setting names are upper case (VGA16_UNTIL)",
                          "Vga16_Speed is not read: setting names are upper case (VGA16_SPEED)",
                          "vga16_drive_d is not read: setting names are upper case (VGA16_DRIVE_D)",
                      }));
  const auto plain = read({"VGA16_UNTIL=5s"}, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_TRUE(plain->notes.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vga16
