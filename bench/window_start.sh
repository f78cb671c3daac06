#!/usr/bin/env bash
# Measures how long Trovine takes from its start to its main window on screen, under a
# virtual X server (xvfb-run; xdotool finds the window by its title). Run by hand:
#
#   bash bench/window_start.sh [DATABASE] [RUNS]
#
# DATABASE defaults to the Boost database that bench/peers.sh builds. Prints each run's
# time in milliseconds and their median. The profile and desktop files go to a scratch
# folder, so the user's own are not touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
database=${1:-/tmp/trovine-bench/trv/db}
runs=${2:-5}
program=$here/build/release/ui/Trovine
[ -x "$program" ] || { echo "Build Trovine first (cmake --build build/release --target Trovine)." >&2; exit 2; }
command -v xvfb-run > /dev/null && command -v xdotool > /dev/null ||
    { echo "This needs xvfb-run and xdotool (apt-get install xvfb xdotool)." >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat > "$scratch/measure.sh" << 'INNER'
#!/usr/bin/env bash
set -euo pipefail
program=$1 database=$2 runs=$3
times=()
for ((run = 0; run < runs; run++)); do
    start=$(date +%s%N)
    "$program" "$database" 2> /dev/null &
    pid=$!
    # Polled every 10 ms: xdotool's own --sync waits half a second between looks.
    until xdotool search --onlyvisible --name "The Search Utility" > /dev/null 2>&1; do
        sleep 0.01
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2> /dev/null || true
    times+=($(((end - start) / 1000000)))
    echo "run $((run + 1)): ${times[-1]} ms"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print "median: " a[int((NR + 1) / 2)] " ms" }'
INNER
XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
    xvfb-run -a -s "-screen 0 1280x800x24" bash "$scratch/measure.sh" "$program" "$database" "$runs"
