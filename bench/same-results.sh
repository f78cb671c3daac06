#!/usr/bin/env bash
# Checks that two builds of trv write the same databases and give the same listings:
# for speed work, where nothing a user sees may change. Run by hand, never by the tests.
#
#   bash bench/same-results.sh OLD_TRV NEW_TRV [CORPUS]
#
# CORPUS (default /usr/include/boost) is copied to a temporary folder. Each trv makes a
# full index of the copy; then one file is touched and another gains a word, and each
# rescans. After both steps the database files must be byte for byte the same. Then
# words, files, items and calls of common words must print the same. Both databases
# use the analysis ANALYSIS (default classic; a build older than the choice reads every
# database as classic).
set -euo pipefail

old=$(realpath "$1")
new=$(realpath "$2")
corpus=${3:-/usr/include/boost}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

mkdir -p "$work/corpus" "$work/old" "$work/new"
cp -a "$corpus" "$work/corpus/"
wildcards='*.hpp;*.h;*.ipp;*.cpp;*.c;*.inl'
status=0

same_databases() {
    for file in Symbols.Idx Symbols.txt; do
        if ! cmp -s "$work/old/db/$file" "$work/new/db/$file"; then
            echo "DIFFERENT after $1: $file"
            status=1
        fi
    done
}

for side in old new; do
    printf '[Settings]\nAnalysis=%s\n' "${ANALYSIS:-classic}" > "$work/$side/db.trv"
done
"$old" --db "$work/old/db" index --quiet --wildcards "$wildcards" "$work/corpus"
"$new" --db "$work/new/db" index --quiet --wildcards "$wildcards" "$work/corpus"
same_databases "the full index"

files=$(find "$work/corpus" -type f | sort)
first=${files%%$'\n'*}
last=${files##*$'\n'}
touch -d "@$(($(date +%s) + 5))" "$first"
echo "int same_results_new_word;" >> "$last"
"$old" --db "$work/old/db" scan --quiet
"$new" --db "$work/new/db" scan --quiet
same_databases "a rescan"

# One after the other: a database has one user at a time.
listing() {
    "$old" --db "$work/new/db" "$@" > "$work/old.out" 2>&1 || true
    "$new" --db "$work/new/db" "$@" > "$work/new.out" 2>&1 || true
    if ! cmp -s "$work/old.out" "$work/new.out"; then
        echo "DIFFERENT: trv $*"
        status=1
    fi
}
listing words make_
listing words '*_type'
for word in value_type push_back size iterator allocator begin swap get same_results_new_word; do
    listing files "$word"
    listing items "$word"
done
for word in push_back insert get swap; do
    listing calls "$word"
done

[ "$status" -eq 0 ] && echo "Same databases and listings."
exit "$status"
