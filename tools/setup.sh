# Set-up shared by ./run and ./test: installs the Debian packages the build
# needs (as root; otherwise prints the exact command and stops), then
# configures and builds a preset. Every message goes to standard error.

vga16_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgif-dev
                googletest libgtest-dev libgmock-dev hershey-fonts-data clang-format
                libcli11-dev chromium xvfb xdotool clang-14 libclang-rt-14-dev)

vga16_say() { printf 'vga16: %s\n' "$*" >&2; }

vga16_missing_packages() {
  local p missing=()
  for p in "${vga16_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] || printf '%s\n' "${missing[@]}"
}

vga16_install_packages() {
  local missing
  mapfile -t missing < <(vga16_missing_packages)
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

# vga16_build PRESET [TARGET...]: configure once, then build incrementally.
vga16_build() {
  local preset=$1
  shift
  local dir="$VGA16_ROOT/build/$preset"
  if [ ! -f "$dir/build.ninja" ]; then
    vga16_say "configuring ($preset)"
    cmake --preset "$preset" -S "$VGA16_ROOT" >&2
  fi
  if [ "$#" -gt 0 ]; then
    cmake --build "$dir" --target "$@" >&2
  else
    cmake --build "$dir" >&2
  fi
}
