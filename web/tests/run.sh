#!/usr/bin/env bash
# The web build played in a real browser: installs emscripten, node-acorn and
# zopfli (as root), builds the web preset, installs playwright-core from the npm
# registry (package-lock.json), runs the tests of the call graph reader and of
# the file server, and browser.test.mjs in Chromium, headless and (every page,
# under Xvfb) in a window.
# Where emscripten, Chromium, Node or the npm registry cannot be had, it says
# so and skips (exit 0); a failing build or test fails (exit 1).
set -euo pipefail
VGA16_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$VGA16_ROOT/tools/setup.sh"
tests_dir="$VGA16_ROOT/web/tests"

skip() {
  vga16_say "web tests skipped: $*"
  exit 0
}

web_packages=(emscripten node-acorn zopfli)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || skip "missing ${missing[*]} (sudo apt-get install -y ${missing[*]})"
  vga16_say "installing ${missing[*]} for the web build"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2 ||
    { apt-get update -q >&2 && apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; } ||
    skip "${missing[*]} cannot be installed"
fi
chromium_path="${WEB_TEST_CHROMIUM:-$(command -v chromium || true)}"
[ -n "$chromium_path" ] && [ -x "$chromium_path" ] || skip "no Chromium (apt-get install chromium)"
command -v node > /dev/null && command -v npm > /dev/null || skip "no node and npm"
node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 18 ? 0 : 1)' ||
  skip "node $(node --version) is older than 18"

vga16_build web
if [ ! -d "$tests_dir/node_modules/playwright-core" ] ||
  [ "$tests_dir/package-lock.json" -nt "$tests_dir/node_modules/.package-lock.json" ]; then
  (cd "$tests_dir" && npm ci --no-audit --no-fund >&2) ||
    skip "playwright-core cannot be installed from the npm registry"
fi

cd "$tests_dir"
export WEB_TEST_CHROMIUM="$chromium_path" WEB_TEST_PAGES="$VGA16_ROOT/build/web/web" \
  WEB_TEST_NATIVE_BIN="$VGA16_ROOT/build/default/bin"
vga16_say "running the browser tests (web, headless Chromium)"
node --test waiting_functions.test.mjs serve.test.mjs imports.test.mjs browser.test.mjs </dev/null
# Every page once more in a Chromium window, on a virtual X display.
if command -v xvfb-run > /dev/null; then
  vga16_say "running every page in a Chromium window (web, headful under Xvfb)"
  WEB_TEST_HEADFUL=1 xvfb-run -a -s "-screen 0 1920x1200x24" \
    node --test --test-name-pattern='starts and shows its first picture' browser.test.mjs </dev/null
else
  vga16_say "no xvfb-run: the pages are not run in a Chromium window"
fi
