// The shot as a run shows it: the arm's swing, the flight along the fitted arc from the
// player's position, the drop through the net and the end on a key.
#include <gtest/gtest.h>

#include <cmath>

#include "hoops_run.hpp"

namespace {

using namespace hoops_run;
using vga16::testing::TraceCall;

std::vector<int> Ints(const TraceCall& call) {
  std::vector<int> values;
  for (const std::string& a : call.args) values.push_back(std::stoi(a));
  return values;
}

std::vector<TraceCall> XorPuts(const std::vector<TraceCall>& trace) {
  std::vector<TraceCall> puts;
  for (const TraceCall& c : trace)
    if (c.name == "PutImage" && c.args.size() == 4 && c.args[3] == "1") puts.push_back(c);
  return puts;
}

// The ball's puts between the swing's last arm and the arm at rest: everything put there
// but the upper body, which comes first and erases the raised arm.
std::vector<TraceCall> FlightPuts(const std::vector<TraceCall>& trace) {
  const auto fill_polys = IndicesOf(trace, "FillPoly");
  std::vector<TraceCall> flight;
  if (fill_polys.size() != 104u) {
    ADD_FAILURE() << fill_polys.size() << " FillPoly calls";
    return flight;
  }
  std::string back_image;
  for (std::size_t i = fill_polys[102]; i < fill_polys[103]; ++i) {
    const TraceCall& c = trace[i];
    if (c.name != "PutImage") continue;
    if (back_image.empty()) back_image = c.args.at(2);
    if (c.args.at(2) != back_image) flight.push_back(c);
  }
  return flight;
}

TEST(HoopsSwing, FramesOneAndHundredStandingAtTheStart) {
  const HoopsRun run = RunHoops("@0 x @30ms Space Enter q");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  ASSERT_EQ(ShotPlayerX(run.trace), 0);
  const auto fill_polys = IndicesOf(run.trace, "FillPoly");
  // Body and arm of the sprite, 100 swing frames, the last frame again, the arm at rest.
  ASSERT_EQ(fill_polys.size(), 104u);
  const std::vector<int> frame1 = {15,  101, 316, 103, 315, 117, 325, 132, 326, 135, 323,
                                   139, 325, 141, 329, 138, 332, 134, 332, 132, 330, 113,
                                   331, 107, 327, 100, 318, 99,  318, 101, 316};
  const std::vector<int> frame100 = {15,  100, 321, 99,  319, 107, 304, 105, 289, 103, 287,
                                     103, 282, 107, 280, 110, 282, 111, 286, 110, 289, 113,
                                     307, 110, 314, 103, 323, 103, 323, 100, 321};
  EXPECT_EQ(Ints(run.trace[fill_polys[2]]), frame1);
  EXPECT_EQ(Ints(run.trace[fill_polys[101]]), frame100);
  EXPECT_EQ(Ints(run.trace[fill_polys[102]]), frame100);

  const auto balls = XorPuts(run.trace);
  ASSERT_EQ(balls.size(), 100u);
  EXPECT_EQ(Arg(balls.front(), 0), 127);
  EXPECT_EQ(Arg(balls.front(), 1), 310);
  EXPECT_EQ(Arg(balls.back(), 0), 97);
  EXPECT_EQ(Arg(balls.back(), 1), 267);
}

// Walks to each position with K or M (2 pixels each; the Enter pass takes one more step)
// and checks the flight's puts against the arc of that position.
TEST(HoopsFlight, StartsAtTheFittedReleaseAndEndsAtTheHoop) {
  struct Row {
    int player_x;
    std::string walk;
    long double a, b, c;
    int start_t;
  };
  const Row rows[] = {
      {-70, Repeat("K", 36), 0.003557518L, 0.18678969L, 22.371706L, -280},
      {0, "", 0.0051171675L, -0.016025878L, 19.94748L, -210},
      {106, Repeat("M", 52), 0.010504039L, -0.91741795L, 39.956846L, -104},
      {108, Repeat("M", 53), 0.010249969L, -0.87098693L, 38.439527L, -106},
      {200, Repeat("M", 99), 0.02591824L, -4.098158L, 181.96976L, -14},
      {250, Repeat("M", 126), 0.056507279L, -11.193379L, 574.25526L, 35},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("PlayerX " + std::to_string(row.player_x));
    const HoopsRun run = RunHoops("@0 x @30ms Space " + row.walk + " Enter q");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    ASSERT_EQ(ShotPlayerX(run.trace), row.player_x);
    const auto fill_polys = IndicesOf(run.trace, "FillPoly");
    ASSERT_EQ(fill_polys.size(), 104u);

    const auto flight = FlightPuts(run.trace);
    ASSERT_FALSE(flight.empty());
    EXPECT_EQ(Arg(flight.front(), 0), row.start_t + 300);
    EXPECT_EQ(Arg(flight.back(), 0), 440);

    // One pass per t from StartT to 140; every 201st pass puts no ball.
    std::vector<int> expected_ts, ts;
    for (int pass = 1; pass <= 141 - row.start_t; ++pass)
      if (pass % 201 != 0) expected_ts.push_back(row.start_t + pass - 1);
    for (const TraceCall& put : flight) {
      const int t = Arg(put, 0) - 300;
      ts.push_back(t);
      const long double arc = (row.a * t) * t + row.b * t + row.c;
      EXPECT_TRUE(Arg(put, 1) <= arc + 1e-3L && Arg(put, 1) > arc - 1.0L - 1e-3L)
          << put.line << " arc " << static_cast<double>(arc);
    }
    EXPECT_EQ(ts, expected_ts);
  }
}

TEST(HoopsFlight, BallImagesAlternateEveryHundredSteps) {
  const HoopsRun run = RunHoops("@0 x @30ms Space Enter q");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  // The hand held the first ball image.
  const std::string first_ball = XorPuts(run.trace).at(0).args.at(2);
  std::map<int, std::string> image_at_t;
  for (const TraceCall& c : FlightPuts(run.trace)) image_at_t[Arg(c, 0) - 300] = c.args.at(2);
  ASSERT_EQ(image_at_t.size(), 350u);
  const std::string second_ball = image_at_t.at(-110);
  EXPECT_NE(second_ball, first_ball);
  for (int t = -210; t <= 140; ++t) {
    SCOPED_TRACE("t " + std::to_string(t));
    if (t == -10) {
      EXPECT_EQ(image_at_t.count(t), 0u);
    } else {
      const bool first = t <= -111 || (t >= -9 && t <= 90);
      EXPECT_EQ(image_at_t.at(t), first ? first_ball : second_ball);
    }
  }
}

TEST(HoopsDrop, FallsThroughTheNetAndRestsOnTheFloor) {
  const HoopsRun run = RunHoops("@0 x @30ms Space " + Repeat("M", 20) + " Enter q");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  const auto fill_polys = IndicesOf(run.trace, "FillPoly");
  ASSERT_EQ(fill_polys.size(), 104u);
  // The arm at rest again, shifted to where the player stands (PlayerX 42).
  const std::vector<int> rest_arm = {15,  144, 315, 147, 315, 157, 329, 172, 334, 175, 332,
                                     179, 335, 179, 339, 176, 341, 172, 340, 170, 338, 152,
                                     334, 147, 328, 141, 320, 141, 317, 144, 315};
  EXPECT_EQ(Ints(run.trace[fill_polys[103]]), rest_arm);

  std::vector<int> drop_ys;
  for (std::size_t i = fill_polys[103]; i < run.trace.size(); ++i) {
    const TraceCall& c = run.trace[i];
    if (c.name != "PutImage") continue;
    EXPECT_EQ(Arg(c, 0), 440) << c.line;
    drop_ys.push_back(Arg(c, 1));
  }
  ASSERT_EQ(drop_ys.size(), 261u);
  for (std::size_t i = 0; i < drop_ys.size(); ++i) EXPECT_EQ(drop_ys[i], 111 + static_cast<int>(i));

  // The key ends the game and the device is closed.
  ASSERT_GE(run.trace.size(), 2u);
  EXPECT_EQ(run.trace[run.trace.size() - 2].name, "ReadKey");
  EXPECT_EQ(run.trace[run.trace.size() - 2].results, std::vector<std::string>{"113"});
  EXPECT_EQ(run.trace.back().name, "CloseGraph");

  const auto screen = vga16::testing::read_snapshot(run.dir / "end.png");
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  int lowest_ball_row = -1;
  for (int y = 300; y < 480; ++y)
    for (int x = 440; x <= 471; ++x)
      if (screen.at(x, y) == 14 || screen.at(x, y) == 8) lowest_ball_row = y;
  EXPECT_EQ(lowest_ball_row, 399);
  for (int x = 440; x <= 471; ++x) EXPECT_EQ(screen.at(x, 401), 3) << "floor at x " << x;
  // Value 0 shows blue.
  ASSERT_FALSE(screen.palette.empty());
  EXPECT_EQ(screen.palette[0], (std::array<std::uint8_t, 3>{0, 0, 170}));
}

}  // namespace
