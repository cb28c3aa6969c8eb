// Checks a table of expected pixel values against a final picture.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "support/snapshot_read.hpp"

namespace vga16::testing {

// One pixel of a picture and the colour value it must hold; `what` names the
// part of the picture it belongs to.
struct PixelExpectation {
  int x, y, colour;
  const char* what;
};

// Expects every listed pixel of `shot` to hold its colour value. A pixel
// outside the picture is a failure of its own.
inline void expect_pixels(const Snapshot& shot, std::span<const PixelExpectation> pixels) {
  for (const PixelExpectation& p : pixels) {
    if (p.x < 0 || p.y < 0 || p.x >= shot.width || p.y >= shot.height) {
      ADD_FAILURE() << p.what << " at (" << p.x << ", " << p.y << ") lies outside the "
                    << shot.width << " x " << shot.height << " picture";
      continue;
    }
    EXPECT_EQ(int(shot.at(p.x, p.y)), p.colour) << p.what << " at (" << p.x << ", " << p.y << ")";
  }
}

}  // namespace vga16::testing
