// Runs a piece of code as a program's main block, the way the platform's main runs one: in a
// child process of its own (so every run starts from a fresh platform, seed 0 and clock 0),
// with the settings read from the given environment and the one way out that completes every
// output. The parent sees what a person would: exit code, standard output and standard error.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "run/main_block.hpp"
#include "support/process.hpp"

namespace vga16::testing {

// The launch of `block` in a forked child, whose platform reads its settings from
// child_environment(settings), as a program started with them would.
inline Launch block_launch(const Environment& settings, std::function<void()> block) {
  Launch launch;
  launch.code = [settings, block = std::move(block)] {
    std::vector<std::string> strings = child_environment(settings);
    std::vector<char*> environment;
    for (auto& s : strings) environment.push_back(s.data());
    environment.push_back(nullptr);
    return run::run_main_block(environment.data(), {.main_block = block});
  };
  return launch;
}

// Standard input is a pipe holding `input`, closed after it.
inline RunResult run_block(const Environment& settings, std::function<void()> block,
                           const std::string& input = "", double timeout_s = 30) {
  Launch launch = block_launch(settings, std::move(block));
  launch.input = input;
  launch.timeout_s = timeout_s;
  return run(launch);
}

// A block on a terminal of its own, as a shell's job when asked (see Launch::shell_job).
inline Launch terminal_block(const Environment& settings, std::function<void()> block,
                             bool shell_job = false) {
  Launch launch = on_terminal(block_launch(settings, std::move(block)));
  launch.shell_job = shell_job;
  return launch;
}

}  // namespace vga16::testing
