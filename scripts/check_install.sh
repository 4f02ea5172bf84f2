#!/usr/bin/env bash
# Checks what the normal build installs and packages, without touching the system: installs into a
# temporary DESTDIR, checks every file and runs the installed programs there (a user folder of its
# own, the built-in virtual processor only), validates the desktop entry, the metainfo, the udev
# rule and the manual pages, then builds the Debian package from the build folder, lists it and
# runs lintian on it (errors fail, everything else is listed).
#   scripts/check_install.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
started=$SECONDS

work=$(mktemp -d)
gui_pid=
cleanup() {
    if [ -n "$gui_pid" ]; then kill "$gui_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "== $*"; }

id=net.qv418n.QV418N
root=$work/root
usr=$root/usr

step "install into a temporary DESTDIR"
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log"

programs=(qv418n qv418n-cli qv418n-sim)
files=(
    lib/udev/rules.d/69-qv418n.rules
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/48x48/apps/$id.png
    share/icons/hicolor/128x128/apps/$id.png
    share/icons/hicolor/256x256/apps/$id.png
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/qv418n.1.gz
    share/man/man1/qv418n-cli.1.gz
    share/man/man1/qv418n-sim.1.gz
    share/doc/qv418n/copyright
    share/doc/qv418n/changelog.gz
)
for p in "${programs[@]}"; do
    [ -x "$usr/bin/$p" ] || fail "usr/bin/$p is missing or not executable"
done
for f in "${files[@]}"; do
    [ -s "$usr/$f" ] || fail "usr/$f is missing or empty"
done
unexpected=$(cd "$root" && find . -type f | sed 's|^\./usr/||' | sort |
    grep -vxF -f <(printf '%s\n' "${files[@]}" "${programs[@]/#/bin/}") || true)
[ -z "$unexpected" ] || fail "files nobody expects: $unexpected"

step "the installed programs"
# No display at all: --help, --version and a bad argument are answered before Qt starts.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
for p in "${programs[@]}"; do
    version=$("${nodisplay[@]}" "$usr/bin/$p" --version) || fail "$p --version failed"
    echo "$version"
    [[ $version =~ ^$p\ [0-9]+\.[0-9]+\.[0-9]+\ \(built\ [0-9]{4}-[0-9]{2}-[0-9]{2}\)$ ]] ||
        fail "$p --version printed '$version'"
    "${nodisplay[@]}" "$usr/bin/$p" --help >/dev/null || fail "$p --help failed"
done
status=0
"${nodisplay[@]}" "$usr/bin/qv418n" --bogus 2>"$work/bogus.err" || status=$?
[ "$status" -eq 2 ] || fail "qv418n --bogus exited with $status, not 2"
grep -q '^Usage: qv418n \[--simulator\]' "$work/bogus.err" || fail "qv418n --bogus printed no usage"

# An installed copy on a fresh account: the client reaches the built-in virtual processor, and a
# preset it saves lands in the user's folder, not beside the program.
home=$work/home
user_env=(env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work/run"
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
"${user_env[@]}" "$usr/bin/qv418n-cli" --link sim --quiet info >"$work/info.out" ||
    fail "qv418n-cli --link sim info failed"
grep -q 5000 "$work/info.out" || fail "qv418n-cli --link sim info did not name model 5000"
"${user_env[@]}" "$usr/bin/qv418n-cli" --link sim --quiet save-preset Check >/dev/null ||
    fail "qv418n-cli --link sim save-preset failed"
[ -f "$home/.local/share/QV418N/Check.keb" ] || fail "the preset is not in \$XDG_DATA_HOME/QV418N/"
[ ! -e "$usr/bin/FileData" ] || fail "the installed client made usr/bin/FileData"

# The desktop program starts from the installed files (offscreen, with its own virtual processor).
"${user_env[@]}" "$usr/bin/qv418n" --simulator >"$work/gui.log" 2>&1 &
gui_pid=$!
sleep 3
if kill -0 "$gui_pid" 2>/dev/null; then
    kill "$gui_pid"
    wait "$gui_pid" 2>/dev/null || true
else
    fail "qv418n --simulator ended at once: $(cat "$work/gui.log")"
fi
gui_pid=

step "desktop entry, metainfo, udev rule, manual pages"
desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
if command -v udevadm >/dev/null && udevadm verify --help >/dev/null 2>&1; then
    udevadm verify "$usr/lib/udev/rules.d/69-qv418n.rules" || fail "udevadm verify"
else
    echo "udevadm verify is not available here (udev 254 or later has it): rule not parsed"
fi
for p in "${programs[@]}"; do
    page=$usr/share/man/man1/$p.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/$p.txt" 2>"$work/$p.warnings" ||
        fail "man -l $p.1.gz"
    [ ! -s "$work/$p.warnings" ] || fail "man -l $p.1.gz warns: $(cat "$work/$p.warnings")"
    grep -q -- "--version" "$work/$p.txt" || fail "$p.1.gz does not describe --version"
done

step "Debian package"
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log") || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB"
}
debs=("$work"/deb/qv418n_*.deb)
deb=${debs[0]}
if [ -f "$deb" ]; then
    echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb"
    depends=$(dpkg-deb --field "$deb" Depends)
    for needed in libqt6widgets6 libhidapi-hidraw0 qt6-qpa-plugins fonts-wqy-microhei; do
        [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed"
    done
    # The package holds exactly the files the install makes.
    diff <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort) \
        <(cd "$root" && find . -type f | sed 's|^\./||' | sort) ||
        fail "the package's files differ from the installed ones"
    # lintian says once that it should not run as root; that line is no finding.
    lintian --fail-on error --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
        fail "lintian found errors"
fi

echo "install check: $((SECONDS - started)) s, $failures failures"
[ "$failures" -eq 0 ]
