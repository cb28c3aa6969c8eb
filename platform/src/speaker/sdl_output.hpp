// The speaker through the host's audio (SDL): a square wave at the speaker's
// quiet level, at whatever rate the device plays, silent between tones.
//
// Each change is placed in the device's stream by its clock time: the first
// one a little ahead of what the device plays now, each later one as far
// after it as the clock moved, so that a tone lasts what the clock says to
// the sample, however the program's calls fall between the device's buffers.
// A change that would land in what is already played (the run fell behind)
// or far ahead of it (the run stood still) is placed afresh.
#pragma once

#include <memory>
#include <string>

#include "speaker/speaker.hpp"

namespace vga16::speaker {

// Opens SDL's audio (the driver SDL_AUDIODRIVER names, or the system's);
// nullptr with the reason when no device opens.
std::unique_ptr<LiveOutput> open_sdl_output(std::string* why);

}  // namespace vga16::speaker
