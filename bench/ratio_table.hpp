// Collects every benchmark's median processor time and footprint, and
// prints them side by side per operation and case: ours, OpenCV's, the
// memset/memcpy bound, the ratios, and whether each target is met.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vga16::bench {

class RatioTable {
 public:
  // Records one repetition of benchmark "<operation>/<case>/<side>", or the
  // median of its repetitions, which then stands for them all.
  // order: the benchmark's place among those registered; the table follows it.
  void add(const std::string& name, long order, double cpu_ns, double footprint, bool is_median);
  // The table and the targets; false when some target is missed.
  bool print(std::ostream& out) const;

 private:
  struct Measurements {
    std::vector<double> cpu_ns;
    std::optional<double> median_ns;
    double footprint = 0;
  };
  struct Row {
    std::string operation, case_name;
    long order;
    std::map<std::string, Measurements> sides;
  };
  std::vector<Row> rows_;
};

// Passes every run on to the console reporter and records it in the table.
class TableReporter : public benchmark::BenchmarkReporter {
 public:
  TableReporter(benchmark::BenchmarkReporter& display, RatioTable& table)
      : display_(display), table_(table) {}
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override { display_.Finalize(); }

 private:
  benchmark::BenchmarkReporter& display_;
  RatioTable& table_;
};

}  // namespace vga16::bench
