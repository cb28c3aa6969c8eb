// Benchmark names are "<operation>/<case>/<side>", side one of ours, opencv,
// memset and memcpy; the ratio table pairs them by operation and case.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

namespace vga16::bench {

inline constexpr const char* kOurs = "ours";
inline constexpr const char* kOpenCv = "opencv";
inline constexpr const char* kMemset = "memset";
inline constexpr const char* kMemcpy = "memcpy";

template <class Fn>
void add_benchmark(const std::string& operation, const std::string& case_name, const char* side,
                   Fn&& fn) {
  const std::string name = operation + "/" + case_name + "/" + side;
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Fn>(fn));
}

void register_ours();
void register_opencv();  // defined only when OpenCV was found
void register_memory();

}  // namespace vga16::bench
