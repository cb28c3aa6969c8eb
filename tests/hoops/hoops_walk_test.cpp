// The title, the instruction screen and the walk, played headless from key scripts: where
// the player stands at the shot, the bounds of the walk and the keys that leave each screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "hoops_run.hpp"

namespace {

using namespace hoops_run;

// Every script leaves the title at 0, the instruction screen at 10 ms, walks from 20 ms and
// shoots at the time given in the walk's own keys.
std::string Script(const std::string& walk) {
  return "@0 x @10ms y @20ms " + walk;
}

// The sprite's x at every pass of the walk, up to the shot (whose puts are its own).
std::vector<int> WalkBeforeShot(const std::vector<TraceCall>& trace) {
  auto shot = std::find_if(trace.begin(), trace.end(), [](const TraceCall& c) {
    return c.name == "PutImage" && c.args.size() >= 2 && c.args[1] == "250";
  });
  return WalkXs(std::vector<TraceCall>(trace.begin(), shot));
}

TEST(HoopsWalk, KeysMoveTheStraightWalkAsTheyShould) {
  struct Case {
    const char* what;
    std::string walk;
    int shot_player_x;
  };
  const Case cases[] = {
      {"no key stands still", "@30ms Enter", 0},
      // The first 0 finds no step yet; every later character moves 2.
      {"each arrow character moves 2", "Left*3 @30ms Enter", -10},
      {"capital K and M move like the arrows", "K K K M @30ms Enter", -4},
      {"lower-case k and m do nothing", "k k m m @30ms Enter", 0},
      {"space stops, other keys keep the step", "K Space x x @30ms Enter", -2},
      {"other keys keep the step", "K x x @30ms Enter", -6},
      {"scan code then Enter moves once more", "Right Enter", 4},
      {"a pass without a key stops the player", "Right @25ms Enter", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoopsRun run = RunHoops(Script(c.walk));
    EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(ShotPlayerX(run.trace), c.shot_player_x);
  }
}

TEST(HoopsWalk, HoldingAnArrowBouncesOffTheBounds) {
  struct Case {
    const char* what;
    std::string walk;
    int bound, back;
  };
  // 200 key characters: enough to reach either bound from the start and bounce several times.
  const Case cases[] = {{"left", Repeat("Left", 100) + " @30ms Enter", -70, -68},
                        {"right", Repeat("Right", 200) + " @30ms Enter", 250, 248}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoopsRun run = RunHoops(Script(c.walk));
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    std::vector<int> xs = WalkBeforeShot(run.trace);
    ASSERT_FALSE(xs.empty());
    auto [lowest, highest] = std::minmax_element(xs.begin(), xs.end());
    // The sprite's x is PlayerX + 86; its left edge never left of 16, its right never past 405.
    EXPECT_GE(*lowest, 16);
    EXPECT_LE(*highest + 69, 405);
    EXPECT_EQ(c.bound < 0 ? *lowest : *highest, c.bound + 86);
    std::vector<int> path = Path(xs);
    auto at_bound = std::find(path.begin(), path.end(), c.bound + 86);
    ASSERT_NE(at_bound, path.end());
    ASSERT_NE(at_bound + 1, path.end());
    EXPECT_EQ(*(at_bound + 1), c.back + 86) << "pushed back by 2 on the next pass";
    // The walk moves by 2 every time it moves.
    for (std::size_t i = 1; i < path.size(); ++i) EXPECT_EQ(std::abs(path[i] - path[i - 1]), 2);
  }
}

TEST(HoopsScreens, KeysThatLeaveTheTitleAndTheInstructions) {
  // As the trace writes it: quoted, with the text's own quotation marks escaped.
  const std::string instruction_text =
      R"("Press \"<\", \">\" to move and press \"Enter\" to shoot")";
  struct Case {
    const char* what;
    std::string keys;
    bool instruction_drawn;
    int shot_player_x;
  };
  const Case cases[] = {
      // Its scan code waits, so the instruction loop never runs and ReadKey takes it.
      {"an extended key leaves the title", "@0 Right @20ms Enter", false, 0},
      {"any plain key leaves the title", "@0 x @10ms y @20ms Enter", true, 0},
      // The instruction screen's ReadKey takes the 0; the scan code moves the player (the
      // instruction loop looks for a key every 20 ms, so Enter comes well after).
      {"an arrow leaves the instructions", "@0 x @10ms Right @100ms Enter", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoopsRun run = RunHoops(c.keys);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    bool drawn = std::any_of(run.trace.begin(), run.trace.end(), [&](const TraceCall& call) {
      return call.name == "OutTextXY" && call.args.size() == 3 && call.args[0] == "80" &&
             call.args[1] == "420" && call.args[2] == instruction_text;
    });
    EXPECT_EQ(drawn, c.instruction_drawn);
    EXPECT_EQ(ShotPlayerX(run.trace), c.shot_player_x);
  }
}

}  // namespace
