#!/usr/bin/env bash
# Measures trv against the tools people use to index and search source code: GNU idutils
# (mkid, lid), GNU Global (gtags, global), cscope, Universal Ctags and ripgrep. Run by
# hand, never by the tests: it installs the peers (and hyperfine) from Debian with
# apt-get and copies the Boost headers as the corpus.
#
#   bash bench/peers.sh [TRV]      TRV defaults to build/release/cli/trv
#
# Environment: RUNS (default 5) runs of each command, QUERY_RUNS (default 21) runs of each
# query on the Boost headers (they take milliseconds: a few runs would measure the
# machine's drift more than the command), BENCH_DIR (default
# /tmp/trovine-bench) for the corpus and every index. Each pair of commands runs
# alternately, so both see the same machine state; the files are in the page cache
# (the corpus is read once before measuring). Every run is timed by hyperfine, which
# starts the command itself (no shell) and measures its wall-clock time alone; times
# are medians. The peak memory ("maximum resident set size") comes from one more run
# of each command under /usr/bin/time.
set -euo pipefail
set -f  # commands below are split into words, never globbed

here=$(cd "$(dirname "$0")/.." && pwd)
trv=$(realpath "${1:-$here/build/release/cli/trv}")
runs=${RUNS:-5}
build_runs=$runs
query_runs=${QUERY_RUNS:-21}
work=${BENCH_DIR:-/tmp/trovine-bench}

[ -x "$trv" ] || { echo "No trv at $trv: build it first (cmake --build build/release --target trv)." >&2; exit 2; }

install_peers() {
    local packages=(global id-utils cscope universal-ctags ripgrep hyperfine time libboost-dev)
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

install_peers
rm -rf "$work"
mkdir -p "$work"/{corpus,config,trv,id,gtags,cscope,ctags}
corpus=$work/corpus
cp -a /usr/include/boost "$corpus/"
find "$corpus" -type f -print0 | xargs -0 cat > /dev/null  # into the page cache

# trv keeps its profile and log inside the benchmark folder.
export XDG_CONFIG_HOME=$work/config
cd "$work"
wildcards='*.hpp;*.h;*.ipp;*.cpp;*.c;*.inl'
trv_db="--db $work/trv/db"
export GTAGSROOT=$corpus GTAGSDBPATH=$work/gtags

# milliseconds COMMAND: the wall-clock time of one run of COMMAND (a string split into
# words, started without a shell), its output discarded.
milliseconds() {
    hyperfine --shell=none --ignore-failure --runs 1 --style none \
        --export-json "$work/run.json" "$1" > /dev/null 2>&1
    awk -F': *' '/"median"/ { sub(/,$/, "", $2); printf "%.2f\n", $2 * 1000 }' "$work/run.json"
}

# peak_kilobytes COMMAND: the maximum resident set size of one run of COMMAND.
peak_kilobytes() {
    /usr/bin/time -f %M -o "$work/time.out" $1 > /dev/null 2> "$work/stderr.out" || true
    tail -n 1 "$work/time.out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# pair LABEL GOAL PREPARE TRV-COMMAND PEER-LABEL PEER-COMMAND: alternate runs, then one
# table row. PREPARE (or "-") runs before each command.
results=()
pair() {
    local label=$1 goal=$2 prepare=$3 mine=$4 peer_label=$5 theirs=$6
    local my_times=() their_times=()
    for ((i = 0; i < runs; i++)); do
        [ "$prepare" != - ] && $prepare
        my_times+=("$(milliseconds "$mine")")
        [ "$prepare" != - ] && $prepare
        their_times+=("$(milliseconds "$theirs")")
    done
    local a b pa pb ratio
    [ "$prepare" != - ] && $prepare
    pa=$(peak_kilobytes "$mine")
    [ "$prepare" != - ] && $prepare
    pb=$(peak_kilobytes "$theirs")
    a=$(printf '%s\n' "${my_times[@]}" | median)
    b=$(printf '%s\n' "${their_times[@]}" | median)
    ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')
    results+=("$(printf '| %-30s | %9.1f ms | %6d MB | %-22s | %9.1f ms | %6d MB | %5s | %-7s |' \
        "$label" "$a" $((pa / 1024)) "$peer_label" "$b" $((pb / 1024)) "$ratio" "$goal")")
}

# Each touch gives the file a time it never had (now, plus one second per earlier touch):
# times are recorded in whole seconds, so two touches within a second would look like
# none to the second scan.
touches=0
touch_one() {
    touches=$((touches + 1))
    touch -d "@$(($(date +%s) + touches))" "$corpus/boost/config.hpp"
}
fresh_cscope() { rm -rf "$work/cscope"; mkdir -p "$work/cscope"; }  # no globbing here
in_corpus="env -C $corpus"

echo "Machine: $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Corpus: $(find "$corpus" -type f | wc -l) files, $(du -sm "$corpus" | cut -f1) MiB"

# Full index builds: trv against each indexer.
trv_index="$trv $trv_db index --wildcards $wildcards $corpus"
pair "full index" "<= 0.25" - "$trv_index" "mkid" "mkid -o $work/id/ID $corpus"
pair "full index" "-" - "$trv_index" "gtags -c" "$in_corpus gtags -c $work/gtags"
pair "full index" "-" - "$trv_index" "ctags -R" "ctags -R -f $work/ctags/tags $corpus"
pair "full index" "-" fresh_cscope "$trv_index" "cscope -b -q -R -k" \
    "$in_corpus cscope -b -q -R -k -f $work/cscope/cscope.out"

# Rescans: nothing changed, then one file touched.
pair "scan, nothing changed" "<= 0.1" - "$trv $trv_db scan" "global -u" "$in_corpus global -u"
pair "scan, nothing changed" "<= 1" - "$trv $trv_db scan" "cscope -b -q -R -k" \
    "$in_corpus cscope -b -q -R -k -f $work/cscope/cscope.out"
pair "scan, one file touched" "<= 0.1" touch_one "$trv $trv_db scan" "global -u" "$in_corpus global -u"

# Queries.
runs=$query_runs
pair "words make_" "<= 1" - "$trv $trv_db words make_" "lid -r ^make_" "lid -f $work/id/ID -r ^make_"
pair "files value_type" "<= 1.5" - "$trv $trv_db files value_type" "lid -w value_type" \
    "lid -f $work/id/ID -w value_type"
pair "files value_type" "<= 0.5" - "$trv $trv_db files value_type" "rg -lw value_type" \
    "rg -lw value_type $corpus"
pair "items value_type" "<= 0.5" - "$trv $trv_db items value_type" "rg -nw value_type" \
    "rg -nw value_type $corpus"
# The callers of a method: cscope lists the calls its parser saw when it built its index;
# trv calls finds them at query time and works out each receiver's class.
pair "calls push_back" "-" - "$trv $trv_db calls push_back" "cscope -d -L -3" \
    "$in_corpus cscope -d -f $work/cscope/cscope.out -L -3 push_back"
pair "calls push_back" "<= 2" - "$trv $trv_db calls push_back" "trv items push_back" \
    "$trv $trv_db items push_back"
runs=$build_runs

# One generated C file of 170 MB (2.5 million lines): functions that call each other
# through pointers to structures, with comments and strings between them; every
# hundredth function calls push_back, twelve times.
big=$work/big
mkdir -p "$big/src" "$big/trv" "$big/gtags"
awk 'BEGIN {
    for (f = 0; lines < 2500000; f++) {
        printf "/* Function %d: forwards its record to the next stage of the pipeline and adds up the totals. */\n", f
        printf "static int stage_%d(struct record *rec, const char *label)\n{\n", f
        printf "    int total = rec->count + %d;  /* running total of the stage */\n", f
        for (i = 0; i < 12; i++) {
            call = f % 100 == 0 ? "push_back" : "append_" i
            printf "    total += rec->ops->%s(rec, \"stage %d, step %d of the pipeline\", total);\n", call, f, i
        }
        printf "    return stage_%d(rec, label) + total;\n}\n\n", f + 1
        lines += 19
    }
}' > "$big/src/big.c"
echo "Generated: $(($(stat -c %s "$big/src/big.c") / 1000000)) MB, $(wc -l < "$big/src/big.c") lines"
big_db="--db $big/trv/db"
pair "big file: full index" "<= 0.5" - "$trv $big_db index --wildcards *.c $big/src" "gtags -c" \
    "env -C $big/src gtags -c $big/gtags"
pair "big file: items push_back" "<= 0.5 s" - "$trv $big_db items push_back" "rg -nw push_back" \
    "rg -nw push_back $big/src"
pair "big file: calls push_back" "<= 2" - "$trv $big_db calls push_back" "trv items push_back" \
    "$trv $big_db items push_back"

# The window's calls view of push_back on the Boost database (its model, without drawing).
"$here/build/release/bench/item_list_bench" --benchmark_filter=CallsView 2>/dev/null \
    | awk '/^BM_/ { split($1, name, "/"); print "Calls view push_back (window model), " name[2] \
                    " request: " $2 " " $3 " (goal <= 300 ms)" }' \
    || echo "Calls view: build bench/item_list_bench to measure it."

echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg); medians of $query_runs runs of each query on the Boost headers, $build_runs of the others"
echo
echo "| what                           |       trv    | trv peak | peer                   |      peer    | peak     | ratio | goal    |"
echo "|--------------------------------|--------------|----------|------------------------|--------------|----------|-------|---------|"
printf '%s\n' "${results[@]}"
echo
echo "Index sizes:"
echo "  trv       $(du -sk "$work/trv/db" | cut -f1) KiB"
echo "  mkid      $(du -sk "$work/id" | cut -f1) KiB"
echo "  gtags -c  $(du -sk "$work/gtags" | cut -f1) KiB"
echo "  ctags     $(du -sk "$work/ctags" | cut -f1) KiB"
echo "  cscope    $(du -sk "$work/cscope" | cut -f1) KiB"
echo
echo "Files indexed: trv $("$trv" $trv_db stats | sed -n 's/^files: //p'), mkid $(fnid -f "$work/id/ID" | wc -l)"
