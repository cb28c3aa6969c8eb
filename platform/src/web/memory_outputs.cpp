// Output files on a web page: each one's bytes kept in memory and, once
// committed whole, put under its name for the page to offer.
#include "web/memory_outputs.hpp"

#include <map>

#include "files/output_file.hpp"

namespace vga16 {
namespace web {
namespace {

std::map<std::string, std::string>& outputs() {
  static std::map<std::string, std::string> written;
  return written;
}

}  // namespace

const std::string* written_output(const std::string& path) {
  const auto found = outputs().find(path);
  return found == outputs().end() ? nullptr : &found->second;
}

}  // namespace web

namespace files {

// Any name of a file will do: the page offers it by its last component.
std::string output_problem(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return "names a directory, not a file";
  return {};
}

OutputFile::~OutputFile() {
  discard();
}

bool OutputFile::open(const std::string& path, std::string* /*why*/) {
  discard();
  shown_ = target_ = path;
  fd_ = 0;  // open
  return true;
}

void OutputFile::write(const void* data, std::size_t size) {
  if (fd_ < 0) return;
  const char* bytes = static_cast<const char*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
}

bool OutputFile::commit(std::string* why) {
  if (fd_ < 0) {
    *why = shown_ + ": not open";
    return false;
  }
  web::outputs()[target_].assign(buffer_.begin(), buffer_.end());
  discard();
  return true;
}

void OutputFile::discard() {
  fd_ = -1;
  buffer_.clear();
  buffer_.shrink_to_fit();
  used_ = 0;
}

void remove_temporary_files_now() {}

}  // namespace files
}  // namespace vga16
