// Decoding of the bytes a terminal sends (KeyDecoder) on arbitrary bytes.
//
// Checks: the keys do not depend on how the bytes are split into reads
// (the input's first byte chooses the split); after flush() nothing is
// pending; every extended-key lead 0 is followed by a scan code of a key the
// decoder knows; no key is 0 otherwise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/console_parts.hpp"

namespace {

void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "terminal keys fuzz: %s\n", what);
    std::abort();
  }
}

bool known_scan(std::uint8_t scan) {
  return (scan >= 59 && scan <= 68) || scan == 71 || scan == 72 || scan == 73 || scan == 75 ||
         scan == 77 || scan == 79 || scan == 80 || scan == 81 || scan == 82 || scan == 83;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint32_t split_seed = data[0] * 2654435761u + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<std::uint8_t> whole, split;
  vga16::console::KeyDecoder at_once;
  at_once.feed(bytes, whole);
  at_once.flush(whole);
  expect(!at_once.pending(), "nothing pending after flush");

  vga16::console::KeyDecoder in_pieces;
  for (std::size_t pos = 0; pos < bytes.size();) {
    split_seed = split_seed * 1103515245u + 12345u;
    const std::size_t piece = 1 + (split_seed >> 16) % 7;
    in_pieces.feed(bytes.substr(pos, piece), split);
    pos += piece;
  }
  in_pieces.flush(split);
  expect(split == whole, "the keys do not depend on how the bytes are split");

  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] != 0) continue;
    expect(i + 1 < whole.size() && known_scan(whole[i + 1]), "a 0 is followed by a scan code");
    ++i;
  }
  return 0;
}
