#!/usr/bin/env bash
# Start-up of saldora to its login window with a window theme and a screen font set, under Xvfb:
# the time from starting the program until the window "Saldora" is shown, for each of N runs
# (the first also creates the data files). Prints the figures; the target is 0.5 s.
# Usage: bench/startup_to_login.sh [build-dir] [runs]   (default: build 5)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
RUNS=${2:-5}
DISPLAY_NUMBER=:97

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$BUILD_DIR/programa" "$work/programa"
cp -r "$BUILD_DIR/ESTILOS" "$work/ESTILOS"
mkdir -p "$work/programa/DADOS" "$work/config/saldora"
printf '[Preserved]\r\nGLO:DefaultPath=./DADOS\r\nGLO:SetDefaultPath=1\r\n[]\r\nFontName=DejaVu Sans\r\nFontSize=16\r\nDisable=0\r\n' \
  > "$work/programa/KVELT.INI"
printf '[kvelt]\r\nTheme=Oceano.Sty\r\nEnabled=1\r\n' > "$work/ESTILOS/ESTILOS.INI"
printf '[Temas]\r\nEstilo=1\r\n' > "$work/config/saldora/saldora.INI"

Xvfb "$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp -noreset > /dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$DISPLAY_NUMBER QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"

for run in $(seq "$RUNS"); do
  start=$(date +%s%N)
  "$work/programa/saldora" > /dev/null 2>&1 &
  program=$!
  # Looked for every 10 ms: xdotool's own --sync looks only every half second.
  until xdotool search --onlyvisible --name '^Saldora$' > /dev/null 2>&1; do sleep 0.01; done
  end=$(date +%s%N)
  kill "$program"
  wait "$program" 2> /dev/null || true
  printf 'run %d: %d ms to the login window\n' "$run" $(((end - start) / 1000000))
done
