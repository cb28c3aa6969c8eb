// The speaker through the page's audio: each change of the tone goes to the
// page at its clock time, where the player schedules a square wave on its
// audio clock (once the person has pressed a key or clicked; silent before).
#pragma once

#include <memory>
#include <string>

#include "speaker/speaker.hpp"

namespace vga16::web {

// The page's audio as the speaker's host output; it always opens.
std::unique_ptr<speaker::LiveOutput> open_page_audio(std::string* why);

}  // namespace vga16::web
