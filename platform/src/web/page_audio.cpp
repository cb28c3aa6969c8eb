#include "web/page_audio.hpp"

#include "services/runtime.hpp"
#include "web/page.hpp"

namespace vga16::web {
namespace {

class PageAudio : public speaker::LiveOutput {
 public:
  // The tone stops where the run's clock stands when the speaker closes.
  ~PageAudio() override { vga16_page_tone(0, runtime().clock.now()); }

  void play(std::uint16_t hz, double t_ms) override { vga16_page_tone(hz, t_ms); }
};

}  // namespace

std::unique_ptr<speaker::LiveOutput> open_page_audio(std::string* /*why*/) {
  return std::make_unique<PageAudio>();
}

}  // namespace vga16::web
