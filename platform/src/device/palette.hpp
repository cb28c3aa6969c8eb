// The colours the 16 colour values show: the standard ones of the VGA's
// 16-colour mode.
#pragma once

#include "display/frame.hpp"

namespace vga16 {

inline constexpr Colours kPalette = {{{0, 0, 0},
                                      {0, 0, 170},
                                      {0, 170, 0},
                                      {0, 170, 170},
                                      {170, 0, 0},
                                      {170, 0, 170},
                                      {170, 85, 0},
                                      {170, 170, 170},
                                      {85, 85, 85},
                                      {85, 85, 255},
                                      {85, 255, 85},
                                      {85, 255, 255},
                                      {255, 85, 85},
                                      {255, 85, 255},
                                      {255, 255, 85},
                                      {255, 255, 255}}};

}  // namespace vga16
