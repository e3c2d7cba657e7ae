# Shared by the project's scripts: the Debian packages the workstation needs, installed when
# missing, and the configure-and-build step that only rebuilds what changed.

ORTAVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ORTAVEL_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libegl-dev qt6-qpa-plugins
  qt6-translations-l10n
  libjpeg-dev libtelnet-dev
  libsqlite3-dev libpq-dev postgresql libsodium-dev
  fonts-dejavu-core poppler-utils telnet
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  desktop-file-utils dpkg-dev
)

# Fonts a Debian desktop commonly has, which change what "monospace" resolves to: CI installs
# them so that the tests run where the operators' machines are.
ORTAVEL_DESKTOP_FONTS=(fonts-noto-mono fonts-urw-base35)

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

# configure_and_build BUILD_FOLDER [cmake options...]: configures once, then builds what changed;
# with ORTAVEL_TARGET set, only that target and what it needs.
configure_and_build() {
  local folder="$1"
  shift
  if [ ! -f "$folder/build.ninja" ]; then
    cmake -S "$ORTAVEL_ROOT" -B "$folder" -G Ninja -DORTAVEL_WERROR=ON "$@"
  fi
  cmake --build "$folder" --parallel "$(nproc)" ${ORTAVEL_TARGET:+--target "$ORTAVEL_TARGET"}
}

# start_demo_simulators FOLDER READER_SECONDS: the simulated control unit and bin reader on
# pseudo-terminals and the simulated colour unit on loopback ports, with FOLDER/ov7.ini pointed
# at them. The unit holds program 1, so that it grades once initialised, and tips a bin every
# 300 cups; the reader reads a code every READER_SECONDS. Each simulator serves until its
# standard input ends: the calling script holds the writing end of that pipe, so the simulators
# end with the script however it ends (its EXIT trap should also kill "${simulators[@]}").
simulators=()
start_demo_simulators() {
  local folder="$1" reader_seconds="$2"
  _start_simulator "$folder" centralina "$ORTAVEL_ROOT/build/sim/ortavel-sim-centralina" \
    --scheda 4 --programma 1 --cassone-ogni 300
  local unit_port="$_first_line"
  _start_simulator "$folder" lettore "$ORTAVEL_ROOT/build/sim/ortavel-sim-lettore" \
    --ogni "$reader_seconds" \
    --codici 8001234567890,8001234567891,8001234567892,8001234567893
  local reader_port="$_first_line"
  # The colour unit answers on free loopback ports: "porta N telnet N risveglio N".
  _start_simulator "$folder" colore "$ORTAVEL_ROOT/build/sim/ortavel-sim-colore"
  local colour_port telnet_port wake_port
  read -r _ colour_port _ telnet_port _ wake_port <<<"$_first_line"
  # The pseudo-terminals and ports change at every start: point the settings at them.
  sed -i -e "s|^com1=.*|com1=$unit_port\r|" -e "s|^com2=.*|com2=$reader_port\r|" \
    -e "s|^porta_colore=.*|porta_colore=$colour_port\r|" \
    -e "s|^porta_telnet_colore=.*|porta_telnet_colore=$telnet_port\r|" \
    -e "s|^porta_risveglio=.*|porta_risveglio=$wake_port\r|" "$folder/ov7.ini"
}

# The first line a simulator prints (its pseudo-terminal, or its ports) is left in _first_line.
_start_simulator() {
  local folder="$1" name="$2"
  shift 2
  rm -f "$folder/$name.in" "$folder/$name.txt"
  mkfifo "$folder/$name.in"
  "$@" <"$folder/$name.in" >"$folder/$name.txt" 2>&1 &
  simulators+=("$!")
  exec {keep}>"$folder/$name.in"
  for _ in $(seq 50); do
    [ -s "$folder/$name.txt" ] && break
    sleep 0.1
  done
  _first_line="$(head -n 1 "$folder/$name.txt")"
  [ -n "$_first_line" ] || { echo "il simulatore $name non è partito" >&2; exit 1; }
}
