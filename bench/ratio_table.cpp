/*
 * Turns benchmark runs into a comparison table and a pass or fail verdict. TableReporter forwards
 * each batch of runs to the wrapped reporter, then converts the usable ones to nanoseconds and
 * hands them to RatioTable::add, which files them by operation, case and side. Once the runs are
 * in, print divides the other sides' times by ours. While writing the rows it keeps the lowest
 * ratio of each target operation, and the closing summary and the return value come from those.
 */
#include "ratio_table.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "registry.hpp"

namespace vga16::bench {
namespace {

// At least this many times the other side's speed (its time over ours).
struct Target {
  const char* operation;
  const char* against;
  double min_speed;
};

// The operation must equal the first part of the benchmark name exactly. A minimum of 0.8 against
// memset lets ours take up to 1 / 0.8 = 1.25 times as long.
constexpr Target kTargets[] = {
    {"Line", kOpenCv, 1.5},         {"Circle", kOpenCv, 1.5},      {"Arc", kOpenCv, 1.5},
    {"Ellipse", kOpenCv, 1.5},      {"FillEllipse", kOpenCv, 1.5}, {"FloodFill", kOpenCv, 2.0},
    {"FillPoly", kOpenCv, 1.0},     {"Bar", kMemset, 0.8},         {"ClearDevice", kMemset, 0.8},
    {"PutImageCopy", kMemcpy, 0.8},
};

const Target* target_of(const std::string& operation) {
  for (const Target& t : kTargets)
    if (operation == t.operation) return &t;
  return nullptr;
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; {4, 1, 3,
// 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The unit is chosen before rounding, so 999.7 prints as "1000 ns", not "1.00 us".
std::string format_time(double ns) {
  char buf[32];
  if (ns >= 1e6)
    std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
  else if (ns >= 1e3)
    std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
  else
    std::snprintf(buf, sizeof buf, "%.0f ns", ns);
  return buf;
}

std::string format_ratio(double r) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fx", r);
  return buf;
}

}  // namespace

void RatioTable::add(const std::string& name, long order, double cpu_ns, double footprint,
                     bool is_median) {
  // Splitting at the first and last slash lets a case name hold slashes itself: "Bar/a/b/ours" is
  // case "a/b". Names with fewer than two slashes are ignored.
  const std::size_t a = name.find('/'), b = name.rfind('/');
  if (a == std::string::npos || a == b) return;
  const std::string operation = name.substr(0, a), case_name = name.substr(a + 1, b - a - 1);
  const std::string side = name.substr(b + 1);
  auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) {
    return r.operation == operation && r.case_name == case_name;
  });
  // Growing the vector may invalidate row, so the iterator that insert returns replaces it.
  if (row == rows_.end()) row = rows_.insert(rows_.end(), Row{operation, case_name, order, {}});
  // The row takes the place of its earliest registered side, whichever side is recorded first.
  row->order = std::min(row->order, order);
  Measurements& m = row->sides[side];
  if (is_median)
    m.median_ns = cpu_ns;
  else
    m.cpu_ns.push_back(cpu_ns);
  m.footprint = footprint;
}

bool RatioTable::print(std::ostream& out) const {
  std::vector<const Row*> rows;
  for (const Row& r : rows_) rows.push_back(&r);
  std::sort(rows.begin(), rows.end(),
            [](const Row* a, const Row* b) { return a->order < b->order; });
  char line[512];
  std::snprintf(line, sizeof line, "%-42s %10s %10s %9s %10s %9s  %-22s %s\n",
                "operation/case (median cpu time per call)", "ours", "opencv", "speed", "mem bound",
                "of bound", "pixels ours/cv/mem", "target");
  out << '\n' << line << std::string(140, '-') << '\n';
  struct Worst {
    double speed;
    std::string case_name;
  };
  std::map<std::string, Worst> worst;  // per target operation
  for (const Row* row : rows) {
    const Row& r = *row;
    // A recorded median wins over the single repetitions; without one, the median is worked out
    // here. A side with neither has no time.
    auto time_of = [&](const char* side) -> std::optional<double> {
      auto it = r.sides.find(side);
      if (it == r.sides.end()) return std::nullopt;
      if (it->second.median_ns) return it->second.median_ns;
      if (it->second.cpu_ns.empty()) return std::nullopt;
      return median(it->second.cpu_ns);
    };
    auto pixels_of = [&](const char* side) -> std::string {
      auto it = r.sides.find(side);
      return it == r.sides.end() ? "-" : std::to_string(static_cast<long>(it->second.footprint));
    };
    const std::optional<double> ours = time_of(kOurs), cv = time_of(kOpenCv);
    const char* mem_side = r.sides.count(kMemset) ? kMemset : kMemcpy;
    const std::optional<double> mem = time_of(mem_side);
    // Without our time there is no ratio, so the row is dropped and cannot count towards a target.
    if (!ours) continue;
    const std::optional<double> cv_speed = cv ? std::optional(*cv / *ours) : std::nullopt;
    const std::optional<double> mem_share = mem ? std::optional(*mem / *ours) : std::nullopt;
    std::string target_text;
    if (const Target* t = target_of(r.operation)) {
      const bool vs_cv = std::string(t->against) == kOpenCv;
      const std::optional<double> got = vs_cv ? cv_speed : mem_share;
      if (got) {
        // The unrounded ratio is compared: 1.499 against 1.5 prints as 1.50x but is not met.
        const bool met = *got >= t->min_speed;
        std::snprintf(line, sizeof line, ">= %.1fx %s: %s", t->min_speed, t->against,
                      met ? "met" : "NOT MET");
        // Copied out because the same buffer is formatted again for the whole row.
        target_text = line;
        auto [it, fresh] = worst.try_emplace(r.operation, Worst{*got, r.case_name});
        // On a tie the case higher in the table stays.
        if (!fresh && *got < it->second.speed) it->second = Worst{*got, r.case_name};
      } else {
        target_text = std::string("(no ") + t->against + " figure)";
      }
    }
    const std::string pixels = pixels_of(kOurs) + "/" + pixels_of(kOpenCv) + "/" +
                               (mem ? pixels_of(mem_side) : std::string("-"));
    std::snprintf(
        line, sizeof line, "%-42s %10s %10s %9s %10s %9s  %-22s %s\n",
        (r.operation + "/" + r.case_name).c_str(), format_time(*ours).c_str(),
        cv ? format_time(*cv).c_str() : "-", cv_speed ? format_ratio(*cv_speed).c_str() : "-",
        mem ? (format_time(*mem) + " " + mem_side[3]).c_str() : "-",
        mem_share ? format_ratio(*mem_share).c_str() : "-", pixels.c_str(), target_text.c_str());
    out << line;
  }
  out << "\nspeed = opencv time / ours (above 1: ours faster); of bound = memset or memcpy time / "
         "ours (1: at memory speed)\n\ntargets (worst case of each operation):\n";
  bool all_met = true;
  for (const Target& t : kTargets) {
    auto it = worst.find(t.operation);
    if (it == worst.end()) {
      std::snprintf(line, sizeof line, "  %-13s >= %.1fx %-7s not measured\n", t.operation,
                    t.min_speed, t.against);
      // An unmeasured target counts as missed, so a run of selected benchmarks can return false.
      all_met = false;
    } else {
      const bool met = it->second.speed >= t.min_speed;
      all_met = all_met && met;
      std::snprintf(line, sizeof line, "  %-13s >= %.1fx %-7s reached %.2fx (%s)  %s\n",
                    t.operation, t.min_speed, t.against, it->second.speed,
                    it->second.case_name.c_str(), met ? "met" : "NOT MET");
    }
    out << line;
  }
  return all_met;
}

bool TableReporter::ReportContext(const Context& context) {
  return display_.ReportContext(context);
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
  display_.ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool is_median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Other aggregates, such as the mean or deviation, would otherwise be stored as repetitions.
    if (run.run_type != Run::RT_Iteration && !is_median) continue;
    // The multiplier is the number of time units in a second: 2.5 us / 1e6 * 1e9 = 2500 ns.
    const double ns =
        run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    auto px = run.counters.find("px");
    // function_name lacks the suffixes the library appends for settings such as repetitions, which
    // would otherwise be taken for the side.
    table_.add(run.run_name.function_name, static_cast<long>(run.family_index), ns,
               px == run.counters.end() ? 0 : px->second.value, is_median);
  }
}

}  // namespace vga16::bench
