#!/usr/bin/env bash
# Plays one game with the headless runner and writes the pictures of the README.
#   docs/make-captures.sh [path/to/bingo-headless [FOLDER]]
# into docs/images, or FOLDER (the tests compare a run into a scratch folder with docs/images,
# so a picture that no longer shows what the program draws fails them: run this again then).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runner=${1:-$here/../build/release/app/bingo-headless}
out=${2:-$here/images}
mkdir -p "$out"
{
  echo "capture $out/opening.png"
  echo "click 1077"
  # 50 ms into the first roulette: a frame is lit on the grid and on the big display.
  echo "+50 capture $out/roulette.png"
  echo "capture $out/number.png"
  echo "click 1083"
  for i in $(seq 2 75); do
    echo "click 1077"
    echo "click 1083"
  done
  echo "capture $out/finished.png"
  echo "click 1078"
  echo "capture $out/reach.png"
  echo "key Return"
  echo "key Escape"
} | "$runner" --tick 20050219
