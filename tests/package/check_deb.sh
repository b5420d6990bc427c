#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks what its control
# file declares and what it holds, unpacks it into a clean folder tree (not
# into the system) and checks the files there.
#
#   check_deb.sh BUILD_DIR SCAN_TOOL_BUILT(0|1)
set -euo pipefail

build=$1
scan=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
shopt -s nullglob
packages=("$work"/out/testarion_*.deb)
[ "${#packages[@]}" -eq 1 ] || fail "cpack made ${#packages[@]} packages named testarion_*.deb: $(ls "$work/out")"
deb=${packages[0]}

# The control file: the name, and the dependencies dpkg-shlibdeps found
# together with those loaded at run time.
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = testarion ] || fail "the package is named $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
# The editor's modules need OpenCV, Poppler and Qt Charts; the editor itself
# does not, so only the modules bring them into Depends.
for needed in libqt6widgets6 libqt6core6 libc6 qt6-qpa-plugins shared-mime-info \
              libopencv-core406 libpoppler-qt6-3 libzxing2 libqt6charts6; do
    [[ ",$depends," =~ [,\ ]$needed[\ ,\(] ]] || fail "Depends lacks $needed: $depends"
done
[ -n "$(field Description)" ] || fail "no description: $info"

# What it holds.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(
    ./usr/lib/testarion/testarion
    ./usr/lib/testarion/testarion-runner
    ./usr/lib/testarion/libtestarion_scanreading.so
    ./usr/lib/testarion/libtestarion_charts.so
    ./usr/bin/testarion
    ./usr/bin/testarion-runner
    ./usr/lib/testarion/Testy/Geografia.test
    ./usr/share/applications/testarion.desktop
    ./usr/share/applications/testarion-runner.desktop
    ./usr/share/mime/packages/testarion.xml
    ./usr/share/icons/hicolor/48x48/apps/testarion.png
    ./usr/share/icons/hicolor/256x256/apps/testarion.png
)
[ "$scan" = 1 ] && expected+=(./usr/lib/testarion/testarion-scan ./usr/bin/testarion-scan)
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done
# The administrator's file is not the package's to replace.
! grep -q 'mimeapps.list$' <<<"$listing" || fail "the package ships a mimeapps.list"
! grep -q '^\./usr/local\|^\./home\|^\./tmp' <<<"$listing" || fail "files outside /usr: $listing"

# Unpacked into a folder tree of its own.
root="$work/root"
dpkg -x "$deb" "$root"
for path in "${expected[@]}"; do
    [ -e "$root/$path" ] || fail "$path is missing after unpacking"
done
[ "$(readlink "$root/usr/bin/testarion-runner")" = ../lib/testarion/testarion-runner ] \
    || fail "bin/testarion-runner points at $(readlink "$root/usr/bin/testarion-runner")"
[ -x "$root/usr/lib/testarion/testarion-runner" ] || fail "the runner is not executable"
file "$root/usr/lib/testarion/testarion-runner" 2>/dev/null | grep -q 'not stripped' \
    && fail "the runner is not stripped"

# The editor loads its modules from beside itself (app/Modules.h): each is
# there, stripped, loads with this system's libraries and gives its entry.
for module in scanreading charts; do
    path="$root/usr/lib/testarion/libtestarion_$module.so"
    file "$path" 2>/dev/null | grep -q 'not stripped' && fail "the module $module is not stripped"
    # A sanitized build's module needs the sanitizer's runtime loaded first.
    asan=$(ldd "$path" | awk '/libasan/ { print $3 }')
    env ${asan:+LD_PRELOAD="$asan" ASAN_OPTIONS=detect_leaks=0} \
        python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).testarion_module' "$path" \
        || fail "the module $module does not load or has no entry"
done

# The runner is the one program that opens .test files.
handlers=$(grep -l '^MimeType=.*application/x-testarion-test' "$root"/usr/share/applications/*.desktop)
[ "$handlers" = "$root/usr/share/applications/testarion-runner.desktop" ] \
    || fail "the programs for .test files are: $handlers"
grep -qx 'Exec=testarion-runner %f' "$root/usr/share/applications/testarion-runner.desktop" \
    || fail "the runner's launcher does not start it with the file"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "a launcher is not valid"
fi
if command -v update-mime-database >/dev/null; then
    update-mime-database "$root/usr/share/mime" \
        && grep -q 'application/x-testarion-test:\*\.test' "$root/usr/share/mime/globs" \
        || fail "the type of .test files does not register"
fi

# The unpacked runner runs (with this system's libraries) and speaks Polish.
help=$(QT_QPA_PLATFORM=offscreen "$root/usr/lib/testarion/testarion-runner" --help) \
    || fail "the unpacked runner does not start"
grep -q -- '--time-limit MIN' <<<"$help" || fail "the runner's help is $help"

echo "PASS: $(basename "$deb") holds the programs, launchers and the .test type; $(wc -l <<<"$listing") entries"
