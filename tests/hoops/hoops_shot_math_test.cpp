// The shot's arithmetic, computed by the program's own procedures: the arm table and the
// fitted arc. The program's file is linked into this test (hoops_program.hpp says how); the
// refit count shows in TopX, which moves one step per refit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hoops_program.hpp"

namespace {

// Half a unit of the last digit given.
long double HalfDigit(int decimals) {
  return 0.5L * std::pow(10.0L, -decimals);
}

TEST(HoopsArmTable, RadiiAndAnglesAboutTheShoulder) {
  struct Row {
    int point;
    long double radius, angle;
  };
  // Points 13 and 14 keep their odd angles: 3.78 and 3.77, not their directions 2.90, 3.61.
  const Row rows[] = {
      {1, 4.1231L, 4.467410L},   {2, 4.4721L, -1.107149L},  {3, 15.6205L, 0.694738L},
      {4, 30.8869L, 0.507099L},  {5, 32.6956L, 0.408908L},  {6, 37.5766L, 0.439843L},
      {7, 39.4462L, 0.531724L},  {8, 38.0132L, 0.617191L},  {9, 34.2053L, 0.661043L},
      {10, 31.4006L, 0.649870L}, {11, 16.5529L, 1.134169L}, {12, 9.2195L, 1.352127L},
      {13, 4.1231L, 3.780151L},  {14, 4.4721L, 3.765939L},  {15, 4.1231L, 4.467410L}};
  BuildArmTable();
  for (const Row& row : rows) {
    SCOPED_TRACE("point " + std::to_string(row.point));
    EXPECT_NEAR(static_cast<double>(ArmRadius[row.point]), static_cast<double>(row.radius),
                static_cast<double>(HalfDigit(4)));
    EXPECT_NEAR(static_cast<double>(ArmAngle[row.point]), static_cast<double>(row.angle),
                static_cast<double>(HalfDigit(6)));
  }
}

// Runs the fit as the program does after the swing, from the state of program start.
void FitFromStart(std::int16_t player_x) {
  PlayerX = player_x;
  CoefA = CoefB = CoefC = 0.0L;
  FitArc();
}

long double ReleaseOffset(std::int16_t player_x) {
  return static_cast<long double>(player_x) - (player_x >= 108 ? 215.0L : 210.0L);
}

int RefitsInLoop(std::int16_t player_x) {
  return static_cast<int>(TopX - (ReleaseOffset(player_x) + 1.0L));
}

TEST(HoopsArc, FitTable) {
  struct Row {
    std::int16_t player_x;
    bool anchored_at_release;
    int refits;
    long double a;
    int a_decimals;
    long double b;
    int b_decimals;
    long double c;
    int c_decimals;
    long double start_t;
  };
  const Row rows[] = {
      {-70, true, 249, 0.003557518L, 9, 0.18678969L, 8, 22.371706L, 6, -280},
      {0, true, 208, 0.0051171675L, 10, -0.016025878L, 9, 19.94748L, 5, -210},
      {106, true, 145, 0.010504039L, 9, -0.91741795L, 8, 39.956846L, 6, -104},
      {108, false, 147, 0.010249969L, 9, -0.87098693L, 8, 38.439527L, 6, -106},
      {200, false, 93, 0.02591824L, 8, -4.098158L, 6, 181.96976L, 5, -14},
      {250, false, 63, 0.056507279L, 9, -11.193379L, 6, 574.25526L, 5, 35},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("PlayerX " + std::to_string(row.player_x));
    FitFromStart(row.player_x);
    const long double release = ReleaseOffset(row.player_x);
    if (row.anchored_at_release) {
      EXPECT_EQ(AnchorX, release);
      EXPECT_EQ(AnchorY, 248.98L);
      EXPECT_EQ(GuideX, 141.0L);
    } else {
      EXPECT_EQ(AnchorX, 141.0L);
      EXPECT_EQ(AnchorY, 119.41L);
      EXPECT_EQ(GuideX, release);
    }
    EXPECT_EQ(RefitsInLoop(row.player_x), row.refits);
    EXPECT_NEAR(static_cast<double>(CoefA), static_cast<double>(row.a),
                static_cast<double>(HalfDigit(row.a_decimals)));
    EXPECT_NEAR(static_cast<double>(CoefB), static_cast<double>(row.b),
                static_cast<double>(HalfDigit(row.b_decimals)));
    EXPECT_NEAR(static_cast<double>(CoefC), static_cast<double>(row.c),
                static_cast<double>(HalfDigit(row.c_decimals)));
    EXPECT_EQ(StartT, row.start_t);
  }
}

// Every place the player can stand ends the fit after 63 to 249 refits with a positive
// parabola; when the release is the anchor the arc leaves from the release itself.
TEST(HoopsArc, EveryReachablePositionFits) {
  for (std::int16_t x = -70; x <= 250; x = static_cast<std::int16_t>(x + 2)) {
    SCOPED_TRACE("PlayerX " + std::to_string(x));
    FitFromStart(x);
    const int refits = RefitsInLoop(x);
    EXPECT_GE(refits, 63);
    EXPECT_LE(refits, 249);
    EXPECT_GT(CoefA, 0.0L);
    ASSERT_TRUE(std::isfinite(StartT));
    if (x < 108) {
      const long double release = ReleaseOffset(x);
      EXPECT_TRUE(StartT == release || StartT == release + 1.0L) << "StartT " << StartT;
    }
  }
}

}  // namespace
