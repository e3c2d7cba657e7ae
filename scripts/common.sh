# Shared by the project's scripts: the Debian packages the workstation needs, installed when
# missing, and the configure-and-build step that only rebuilds what changed.

ORTAVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ORTAVEL_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libegl-dev qt6-qpa-plugins
  qt6-translations-l10n
  libjpeg-dev libtelnet-dev
  fonts-dejavu-core poppler-utils telnet
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  desktop-file-utils dpkg-dev
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installazione dei pacchetti mancanti: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      "${missing[@]}"
  fi
}

# configure_and_build BUILD_FOLDER [cmake options...]: configures once, then builds what changed.
configure_and_build() {
  local folder="$1"
  shift
  if [ ! -f "$folder/build.ninja" ]; then
    cmake -S "$ORTAVEL_ROOT" -B "$folder" -G Ninja -DORTAVEL_WERROR=ON "$@"
  fi
  cmake --build "$folder" --parallel "$(nproc)"
}
