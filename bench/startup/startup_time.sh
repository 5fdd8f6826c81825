#!/usr/bin/env bash
# Start-up of the game in a window under Xvfb, RUNS times (default 7): when the
# window opens, when the loading picture and when the first menu frame are
# shown, in ms from the start of the process, and the median of each.
#   bench/startup/startup_time.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-7}
probe="$build/bench/librb_startup_probe.so"
launch="$build/bench/rb_startup_launch"
times=$(mktemp)
# A guard folder of its own: a copy of the game running elsewhere for this
# user would otherwise make each start here end at once as a second copy.
guards=$(mktemp -d)
trap 'rm -rf "$times" "$guards"' EXIT
cd "$build/game"
for ((i = 0; i < runs; ++i)); do
  xvfb-run -a env SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$guards" LD_PRELOAD="$probe" "$launch" ./rodster 2>&1 |
    awk '/^window/ {w = $2} /^picture 2 / {l = $3} /^picture 3 / {m = $3} END {print w, l, m}' |
    tee -a "$times"
done
median() { cut -d' ' -f"$1" "$times" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "median ms: window $(median 1), loading picture $(median 2), first menu frame $(median 3)"
