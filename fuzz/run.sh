#!/usr/bin/env bash
# fuzz/run.sh SECONDS [TARGET...]  runs each fuzz target (all seven when none
# is named) for SECONDS, one after the other, in one process each.
#
# Needs the fuzz build (see README.md) in build/fuzz, or in $VGA16_FUZZ_BUILD.
# New inputs go to <build>/fuzz-work/<target> (the seeds in
# fuzz/corpus/<target> are read, never written); a finding is saved as
# <build>/fuzz-work/<target>-crash-* (or -timeout-*, -oom-*), and the run's
# output to <build>/fuzz-work/<target>.log. Exit code 1 when a target found
# anything.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${VGA16_FUZZ_BUILD:-$here/../build/fuzz}"
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(graphics console_input console_screen terminal_keys key_script bgi_files dos_path)

status=0
for t in "${targets[@]}"; do
  work="$build/fuzz-work/$t"
  mkdir -p "$work"
  log="$build/fuzz-work/$t.log"
  if "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/fuzz-work/$t-" \
       "$work" "$here/corpus/$t" >"$log" 2>&1; then
    printf 'fuzz %-14s %s\n' "$t" "$(grep -E '^#[0-9]+' "$log" | tail -1)"
  else
    printf 'fuzz %-14s FOUND A FAULT, see %s\n' "$t" "$log"
    grep -E 'ERROR|SUMMARY|fuzz:|Test unit written' "$log" | head -5
    status=1
  fi
done
exit $status
