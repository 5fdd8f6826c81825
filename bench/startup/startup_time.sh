#!/usr/bin/env bash
# Start-up of the game in a window under Xvfb, RUNS times (default 7): when the
# window opens, when the loading picture and when the first menu frame are
# shown, in ms from the start of the process, and the median of each.
#   bench/startup/startup_time.sh BUILD_DIR [RUNS [OTHER_BUILD_DIR...]]
# With more than one build the runs take turns, one start of each build in a
# round, so that a busy moment of the machine weighs on all of them alike.
set -euo pipefail
builds=("$(cd "${1:?build folder}" && pwd)")
runs=${2:-7}
for other in "${@:3}"; do builds+=("$(cd "$other" && pwd)"); done
work=$(mktemp -d)
# A guard folder of its own: a copy of the game running elsewhere for this
# user would otherwise make each start here end at once as a second copy.
mkdir -m 700 "$work/guards"
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < runs; ++i)); do
  for ((b = 0; b < ${#builds[@]}; ++b)); do
    build=${builds[b]}
    (cd "$build/game" &&
      xvfb-run -a env SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/guards" \
        LD_PRELOAD="$build/bench/librb_startup_probe.so" "$build/bench/rb_startup_launch" ./rodster 2>&1) |
      awk '/^window/ {w = $2} /^picture 2 / {l = $3} /^picture 3 / {m = $3} END {print w, l, m}' |
      tee -a "$work/times.$b"
  done
done
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for ((b = 0; b < ${#builds[@]}; ++b)); do
  t="$work/times.$b"
  label=""
  [ ${#builds[@]} -gt 1 ] && label="${builds[b]}: "
  echo "${label}median ms: window $(median "$t" 1), loading picture $(median "$t" 2), first menu frame $(median "$t" 3)"
done
