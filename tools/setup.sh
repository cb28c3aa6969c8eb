# Set-up shared by ./run and ./test: installs Debian packages (as root; otherwise prints
# the exact command and stops), reads the list of programs, and configures and builds a
# preset. Every message goes to standard error.

# What building and running the programs needs (the launcher included, for ./run gallery).
vga16_run_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgif-dev
                    hershey-fonts-data libcli11-dev)
# What only the tests need: GoogleTest, the format check, the browser and X tools of the
# window and web tests, and clang for the fuzz targets.
vga16_test_packages=(googletest libgtest-dev libgmock-dev clang-format chromium xvfb xdotool
                     clang-14 libclang-rt-14-dev)

vga16_say() { printf 'vga16: %s\n' "$*" >&2; }

# vga16_programs: the program names of programs/catalogue.txt, then those of
# samples/catalogue.txt, one a line, in their order.
vga16_programs() {
  local line
  while IFS= read -r line; do
    case $line in '#'* | '') continue ;; esac
    printf '%s\n' "${line%% | *}"
  done < <(cat "$VGA16_ROOT/programs/catalogue.txt" "$VGA16_ROOT/samples/catalogue.txt")
}

# vga16_program_kind NAME: graphics or text for a listed program; nothing for another name.
vga16_program_kind() {
  local line rest
  while IFS= read -r line; do
    case $line in "$1 | "*) ;; *) continue ;; esac
    rest=${line#* | }
    printf '%s\n' "${rest%% | *}"
  done < <(cat "$VGA16_ROOT/programs/catalogue.txt" "$VGA16_ROOT/samples/catalogue.txt")
}

# vga16_program_lines: each program with its line, as `vga16 list` shows them.
vga16_program_lines() {
  local line name rest
  while IFS= read -r line; do
    case $line in '#'* | '') continue ;; esac
    name=${line%% | *}
    rest=${line#* | * | }
    printf '%-10s %s\n' "$name" "${rest%% | *}"
  done < <(cat "$VGA16_ROOT/programs/catalogue.txt" "$VGA16_ROOT/samples/catalogue.txt")
}

# vga16_install_packages PACKAGE...: installs those of them that are missing.
vga16_install_packages() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    vga16_say "missing Debian packages: ${missing[*]}"
    vga16_say "install them with:  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  vga16_say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; then
    apt-get update -q >&2
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
  fi
}

# vga16_configure PRESET: configures the preset's build directory, quietly but for
# warnings and errors. Run again on a configured directory it picks up what changed
# since, such as GoogleTest installed after a first ./run.
vga16_configure() {
  cmake --preset "$1" -S "$VGA16_ROOT" --log-level=WARNING >/dev/null
}

# vga16_build PRESET [TARGET...]: configures once, then builds the targets (all without
# any) incrementally. Ninja's lines pass through only when there is something to build:
# its check of the globbed folders and its "no work to do" are dropped.
vga16_build() {
  local preset=$1
  shift
  local dir="$VGA16_ROOT/build/$preset"
  if [ ! -f "$dir/build.ninja" ]; then
    vga16_say "configuring build/$preset"
    vga16_configure "$preset"
  fi
  cmake --build "$dir" --target "${@:-all}" | awk -v what="${*:-everything}" -v dir="build/$preset" '
    /^\[[0-9]+\/[0-9]+\] Re-checking globbed directories\.\.\.$/ || /^ninja: no work to do\.$/ { next }
    !said { print "vga16: building " what " in " dir; said = 1 }
    { print; fflush() }' >&2
}
