#!/usr/bin/env bash
# Takes the screenshots of the user guide again (doc/screenshot-*.png): Trovine on an
# index of its own source tree, under a virtual X server, driven by xdotool and shot
# with ImageMagick. It uses a profile and a database of its own in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
for tool in xvfb-run:xvfb xdotool:xdotool import:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || missing+=" ${tool##*:}"
done
if [ -n "${missing:-}" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target Trovine EditorRelay trv

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Trovine"
printf '[Settings]\nShowTips=0\n' > "$work/config/Trovine/Trovine.ini"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
build/release/cli/trv --db "$work/guide.trv" index --quiet \
  --wildcards "*.cpp;*.h" "$root/index" "$root/search" "$root/view" "$root/ui"

export ROOT="$root" WORK="$work"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -e
  shot() { sleep "$1"; import -window root "$ROOT/doc/screenshot-$2.png"; }
  "$ROOT/build/release/ui/Trovine" "$WORK/guide.trv" &
  sleep 3
  xdotool mousemove 240 42 click 1          # the word box
  xdotool type --delay 50 "ExpandHeader"
  sleep 1.5
  xdotool key Return                        # List Items: the files, expanded
  shot 2 file-view
  xdotool mousemove 570 41 click 1          # the Logical View tab
  shot 2 logical-view
  xdotool mousemove 190 611 click 1         # Settings...
  shot 2 settings
  xdotool key Escape
  kill %1
'
# Long file names and long lines, in columns widened by dragging their borders, and the
# Rescan dialog: a small tree of its own, in a window that fills the screen.
long="$work/tree/src/proj"
deep="$long/view/rendering_pipeline_with_a_long_folder_name"
mkdir -p "$long/ui" "$deep"
for file in "$long/view/IndexSearch.h" "$long/view/IndexSearchBindingForTheMainWindow.h" \
            "$deep/ColumnWidthsOfTheSearchWindowLayout.cpp" "$long/ui/a.cpp"; do
  cat > "$file" <<'SOURCE'
// The widths of the columns when the window is wider than its design: ColumnLayout keeps them.
struct ColumnLayout {
    int Widen(int indexListWidth, int itemListWidth, int previewWidth, int minimumPreviewWidth);
};
int ColumnLayout::Widen(int indexListWidth, int itemListWidth, int previewWidth, int minimumPreviewWidth) { return indexListWidth + itemListWidth + previewWidth - minimumPreviewWidth; }
SOURCE
done
build/release/cli/trv --db "$work/long.trv" index --quiet --wildcards "*.cpp;*.h" "$work/tree/src"
printf '[Settings]\nMaximize-1280-800=0\nLeft-1280-800=0\nTop-1280-800=0\nRight-1280-800=1280\nBottom-1280-800=800\n' \
  > "$work/long.trv"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -e
  "$ROOT/build/release/ui/Trovine" "$WORK/long.trv" &
  sleep 3
  xdotool mousemove 108 22 click 1          # the word box
  xdotool type --delay 50 "ColumnLayout"
  sleep 1.5
  xdotool key Return
  sleep 1
  # The border right of the index list 60 pixels, the one right of the item list 150.
  xdotool mousemove 243 300 mousedown 1 mousemove 270 300 mousemove 303 300 mouseup 1
  xdotool mousemove 696 300 mousedown 1 mousemove 750 300 mousemove 846 300 mouseup 1
  sleep 1
  import -window root "$ROOT/doc/screenshot-long-names.png"
  xdotool mousemove 182 592 click 1         # Rescan...
  sleep 2
  import -window "$(xdotool search --name "^Rescan\$" | head -1)" "$ROOT/doc/screenshot-rescan.png"
  xdotool key Escape
  kill %1
'
echo "Screenshots written to doc/."
