// vga16_bench: every graphics operation of our drawing core beside OpenCV
// (when built with it) and beside memset/memcpy for the block operations,
// then the table of ratios and targets. Google Benchmark's flags apply; by
// default each benchmark runs 9 times for 0.03 s, interleaved with the
// others at random, and the medians count.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

#include "ratio_table.hpp"
#include "registry.hpp"

int main(int argc, char** argv) {
  // Defaults first, so that the same flags given on the command line win.
  // Repetitions are interleaved at random, so that a change in the
  // machine's load during the run falls on both sides of a comparison alike.
  std::vector<std::string> defaults = {"--benchmark_repetitions=9", "--benchmark_min_time=0.03",
                                       "--benchmark_enable_random_interleaving=true",
                                       "--benchmark_report_aggregates_only=true"};
  std::vector<char*> args{argv[0]};
  for (std::string& d : defaults) args.push_back(d.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  vga16::bench::register_ours();
  vga16::bench::register_memory();
#ifdef VGA16_BENCH_WITH_OPENCV
  vga16::bench::register_opencv();
#else
  std::cout << "built without OpenCV: only our side and memset/memcpy are measured\n";
#endif

  vga16::bench::RatioTable table;
  benchmark::ConsoleReporter console;
  vga16::bench::TableReporter reporter(console, table);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  table.print(std::cout);
  benchmark::Shutdown();
  return 0;
}
