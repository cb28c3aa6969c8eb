// An output file written whole, never harming what it names.
//
// A regular file, or a name where nothing is yet, is written to a temporary
// file beside it, "<name>.XXXXXX.partial" with a unique XXXXXX, created
// exclusively and never through a link, then renamed over it once complete:
// the target is whole or as it was, and of two runs writing one target the
// last rename wins whole. The temporary file gets what a new file in that
// directory gets (the umask, a default ACL), or the mode of the file it
// replaces.
//
// Anything else that exists there (a character or block device, a FIFO, a
// socket) is written straight through, without truncating it, and never
// replaced. A symbolic link is followed to the file it names, which is then
// written the same way; the link stays.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vga16::files {

// What the temporary name adds to the target's: ".XXXXXX.partial".
inline constexpr std::size_t kTemporarySuffixLength = 15;

// Empty when `path` can be written as an output; otherwise why not, as a
// short phrase ("names a directory, not a file", "cannot be written:
// directory d does not exist", ...).
std::string output_problem(const std::string& path);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // what was not committed is discarded
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts writing `path`. False with the reason (naming the file).
  bool open(const std::string& path, std::string* why);
  bool is_open() const { return fd_ >= 0; }
  // Appends bytes. After a failed write the rest is dropped, and commit
  // says why.
  void write(const void* data, std::size_t size);
  void write(std::string_view text) { write(text.data(), text.size()); }
  bool failed() const { return error_ != 0; }
  // Writes out what is buffered and puts the file in place (renames the
  // temporary file over the target, or closes the target written straight
  // through). False with the reason (naming the file).
  bool commit(std::string* why);
  // Drops what was written: the temporary file is removed, the target
  // stays as it was.
  void discard();

 private:
  bool write_out();
  void close_file();

  int fd_ = -1;
  std::string shown_;      // the name the output was asked for by
  std::string target_;     // the file written: the end of any links
  std::string temporary_;  // empty when written straight through
  int slot_ = -1;          // in the table that a stop signal clears
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;  // errno of the first failed write
};

// Removes every temporary file that is not yet renamed into place. Safe to
// call from a signal handler (it only calls unlink).
void remove_temporary_files_now();

}  // namespace vga16::files
