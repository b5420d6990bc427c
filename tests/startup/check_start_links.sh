#!/usr/bin/env bash
# The editor must start without the large libraries that only reading scans
# and drawing the results' plots need: they belong to its modules, loaded on
# first use. glibc loads every library a program names (DT_NEEDED) at start,
# with all that those name in turn, so the editor must not name them, and
# each module must (else the check below proves nothing).
#
#   check_start_links.sh EDITOR SCAN_MODULE CHARTS_MODULE STARTUP_PROBE
set -euo pipefail

editor=$1
scan_module=$2
charts_module=$3
probe=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}

editor_needs=$(needed "$editor")
grep -q '^libQt6Widgets' <<<"$editor_needs" || fail "no libraries read from $editor: $editor_needs"
heavy='^lib(opencv_|ZXing|poppler|Qt6Charts|Qt6OpenGL|tbb|lapack|nss3)'
if grep -E "$heavy" <<<"$editor_needs"; then
    fail "the editor links the libraries above at start"
fi

# Everything loaded at start, the libraries' own needs included.
loaded=$(LD_TRACE_LOADED_OBJECTS=1 "$editor" | awk '{print $1}')
if grep -E "$heavy" <<<"$loaded"; then
    fail "the editor's libraries load the libraries above at start"
fi

grep -Eq '^libopencv_core' <<<"$(needed "$scan_module")" || fail "the scan module does not link OpenCV"
grep -Eq '^libpoppler-qt6' <<<"$(needed "$scan_module")" || fail "the scan module does not link Poppler"
grep -Eq '^libQt6Charts' <<<"$(needed "$charts_module")" || fail "the charts module does not link Qt Charts"
# What the editor opens itself until its window is first painted (the
# probe quits it then): none of its modules, and no image-format plugin,
# which with its own libraries is loaded when a picture is read without
# saying that it is a PNG.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A sanitized build's runtime must be loaded before the probe.
asan=$(LD_TRACE_LOADED_OBJECTS=1 "$editor" | awk '/libasan/ { print $3 }')
# Only the editor gets the probe and the loader's report, not `timeout`.
opened=$(env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
             ASAN_OPTIONS=detect_leaks=0 timeout 60 \
             env LD_PRELOAD="${asan:+$asan:}$probe" LD_DEBUG=files "$editor" 2>&1 >/dev/null |
         sed -n 's/.*file=\([^ ]*\) \[0\];  dynamically loaded by.*/\1/p')
grep -q 'platforms/libqoffscreen' <<<"$opened" || fail "no plugin seen loaded at start: $opened"
if grep -E 'imageformats/|libtestarion_(scanreading|charts)' <<<"$opened"; then
    fail "the editor loads the above before its window is first painted"
fi

echo "the editor starts with $(wc -l <<<"$loaded") libraries"
