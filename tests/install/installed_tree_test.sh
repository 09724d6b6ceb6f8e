#!/usr/bin/env bash
# An installed tree runs on its own: with the build and source trees hidden behind empty folders, it
# prints its version, loads its module, prints the menu, runs a scripted session and draws the menu
# in a terminal; moved elsewhere it still runs, and with a sibling library taken away it names the
# missing file. The tree is either installed into a DESTDIR from a build tree, or unpacked from the
# Debian packages, whose dependencies, lint and desktop entry are checked too.
# Usage: installed_tree_test.sh install BUILD_DIR SOURCE_DIR VERSION SANITIZERS
#        installed_tree_test.sh packages BUILD_DIR SOURCE_DIR VERSION   (after scripts/package)
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The commands run from the installed tree under PREFIX, with HOME in the scratch folder.
run_installed() {
    local prefix=$1 version=$2 scratch=$3
    local host=$prefix/bin/kevo-host
    export HOME=$scratch/home DISPLAY= WAYLAND_DISPLAY=
    unset XDG_CONFIG_HOME XDG_STATE_HOME XDG_DATA_HOME
    # No site file of the machine takes part.
    export KEVO_SYSTEM_INI=$scratch/none.ini XDG_CONFIG_DIRS=$scratch/none
    mkdir -p "$HOME"

    [ "$("$host" --version)" = "kevo-host $version" ] || fail "--version printed another line"
    local status=0
    "$host" --version print-menu 2>"$scratch/err" || status=$?
    [ "$status" -eq 2 ] || fail "--version with a command exited $status, not 2"

    "$host" check --verbose >"$scratch/check" || fail "check exited non-zero: $(cat "$scratch/check")"
    grep -qxF "kevo-host $version" "$scratch/check" || fail "check does not show the version"
    grep -qF "siblings, initialised and terminated in this order (26):" "$scratch/check" ||
        fail "check does not list the 26 siblings: $(cat "$scratch/check")"
    local libraries
    libraries=$(grep -cE "^  [A-Z]+  $prefix/[^ ]+/lib[a-z]+\.so  init [0-9.]+ ms  kill [0-9.]+ ms$" \
        "$scratch/check")
    [ "$libraries" -eq 26 ] || fail "check names $libraries installed sibling libraries, not 26"

    "$host" print-menu >"$scratch/menu" || fail "print-menu exited non-zero"
    local rows=$(($(wc -l <"$scratch/menu") - 1))
    [ "$rows" -eq 141 ] || fail "print-menu printed $rows rows, not 141"

    printf '%s\n' 'press ?BUTTON7' 'accept Historia Ocupacional' 'wait-launch' 'close' \
        'accept Ausentismo' 'close menu' >"$scratch/session.script"
    "$host" run-script "$scratch/session.script" >"$scratch/transcript" 2>"$scratch/err" ||
        fail "run-script exited non-zero: $(cat "$scratch/transcript")"
    grep -qF "HOC:BRWEMPF" "$scratch/transcript" || fail "the procedure was not launched"
    grep -qF "XAUS.exe" "$scratch/transcript" || fail "the executable was not launched"
    # The executable is not waited for: its line reaches the log when it has run.
    for _ in $(seq 100); do
        grep -q "^XAUS.exe" "$HOME/.local/state/kevo/kevo-host.log" && break
        sleep 0.1
    done
    grep -q "^XAUS.exe" "$HOME/.local/state/kevo/kevo-host.log" ||
        fail "the installed stand-in executable did not run"

    # The desktop program, where the tree has it, draws the window with the installed images.
    if [ -x "$prefix/libexec/kevo/kevo-host-desktop" ]; then
        "$host" screenshot "$scratch/menu.png" --expand >/dev/null 2>"$scratch/err" ||
            fail "screenshot exited non-zero: $(cat "$scratch/err")"
        [ "$(head -c 4 "$scratch/menu.png" | tail -c 3)" = PNG ] || fail "screenshot wrote no PNG"
        if grep "cannot read the image\|cannot read the hot spot" "$HOME/.local/state/kevo/kevo-host.log"; then
            fail "the desktop window did not find the installed images"
        fi
    fi

    local socket=kevo-install-$$ shown=""
    tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 60 \
        "'$host' --front-end terminal; echo \$? >'$scratch/terminal-status'"
    for _ in $(seq 100); do
        shown=$(tmux -L "$socket" capture-pane -p 2>/dev/null || true)
        case $shown in *"Sistema de Salud Ocupacional"*) break ;; esac
        sleep 0.1
    done
    case $shown in *"Sistema de Salud Ocupacional"*) ;; *)
        tmux -L "$socket" kill-server 2>/dev/null || true
        fail "the terminal menu was not drawn: $shown" ;;
    esac
    tmux -L "$socket" send-keys F10
    for _ in $(seq 100); do
        [ -s "$scratch/terminal-status" ] && break
        sleep 0.1
    done
    tmux -L "$socket" kill-server 2>/dev/null || true
    [ "$(cat "$scratch/terminal-status" 2>/dev/null)" = 0 ] || fail "F10 did not end the menu"
}

# The packages' dependencies are the ones computed from their binaries, with Qt only in
# kevo-desktop; lintian finds no error and the desktop entry is valid. Both are unpacked under
# scratch/unpacked.
check_packages() {
    local packages=$1 version=$2 scratch=$3
    local kevo desktop
    kevo=$(ls "$packages"/kevo_"$version"_*.deb) desktop=$(ls "$packages"/kevo-desktop_"$version"_*.deb)
    local kevo_depends desktop_depends
    kevo_depends=$(dpkg-deb -f "$kevo" Depends) desktop_depends=$(dpkg-deb -f "$desktop" Depends)
    for library in libsqlite3 libncursesw6 libcrypt1 libstdc++6; do
        case $kevo_depends in *"$library"*) ;; *) fail "kevo does not depend on $library: $kevo_depends" ;; esac
    done
    case $kevo_depends in *qt6*) fail "kevo depends on Qt: $kevo_depends" ;; esac
    case $desktop_depends in *libqt6widgets6*) ;; *) fail "kevo-desktop does not depend on Qt 6 Widgets: $desktop_depends" ;; esac
    case $desktop_depends in *"kevo (= $version)"*) ;; *) fail "kevo-desktop does not depend on kevo $version: $desktop_depends" ;; esac
    lintian --fail-on error --tag-display-limit 0 "$kevo" "$desktop" >&2 || fail "lintian found errors"
    mkdir -p "$scratch/unpacked"
    dpkg-deb -x "$kevo" "$scratch/unpacked"
    dpkg-deb -x "$desktop" "$scratch/unpacked"
    desktop-file-validate "$scratch/unpacked/usr/share/applications/kevo.desktop" ||
        fail "the desktop entry is not valid"
    for size in 16 22 24 32 48 64 128 256; do
        [ -s "$scratch/unpacked/usr/share/icons/hicolor/${size}x$size/apps/kevo.png" ] ||
            fail "no icon of $size x $size"
    done
}

if [ "${1:-}" = inside ]; then
    shift
    run_installed "$@"
    exit 0
fi

mode=$1
build=$(cd "$2" && pwd) source=$(cd "$3" && pwd) version=$4 sanitizers=${5:-}
scratch=$(mktemp -d)
[ -n "${KEVO_KEEP:-}" ] || trap 'rm -rf "$scratch"' EXIT
if [ "$mode" = install ]; then
    prefix=/opt/kevo
    DESTDIR=$scratch/stage cmake --install "$build" --prefix "$prefix" --strip >/dev/null
    installed=$scratch/stage$prefix
else
    check_packages "$build/packages" "$version" "$scratch"
    installed=$scratch/unpacked/usr
fi

# No installed file holds a path of the build machine. A sanitizer's instrumentation names the
# source files in the programs; such a build is for tests only and never packaged.
if [ -z "$sanitizers" ] && grep -rlF -e "$build" -e "$source" "$installed"; then
    fail "the installed files above hold the path of the build or source tree"
fi

# The tree runs with both trees hidden, from where it was put and moved elsewhere.
cp "$0" "$scratch/installed_tree_test.sh"
# The build tree first: it may lie inside the source tree, which then covers it.
# In a sanitizer build, the reports folder and the suppressions stay where the sanitizers look.
hide="mount -t tmpfs none '$build' && mount -t tmpfs none '$source'"
if [ -n "$sanitizers" ]; then
    kept=0
    for folder in "$build/sanitizer-reports" "$source/sanitizers"; do
        [ -d "$folder" ] || continue
        kept=$((kept + 1))
        mkdir -p "$scratch/kept/$kept"
        hide="mount --bind '$folder' '$scratch/kept/$kept' && $hide && mkdir -p '$folder' &&
            mount --bind '$scratch/kept/$kept' '$folder'"
    done
fi
unshare --mount sh -c "$hide && exec bash '$scratch/installed_tree_test.sh' inside \
    '$installed' '$version' '$scratch'" || fail "the installed tree did not run on its own"
mv "$installed" "$scratch/moved"
unshare --mount sh -c "$hide && exec bash '$scratch/installed_tree_test.sh' inside \
    '$scratch/moved' '$version' '$scratch'" || fail "the moved tree did not run"

# A sibling library missing is named, with exit status 1.
rm "$(find "$scratch/moved" -name libxacc.so)"
status=0
HOME=$scratch/home KEVO_SYSTEM_INI=$scratch/none.ini XDG_CONFIG_DIRS=$scratch/none \
    "$scratch/moved/bin/kevo-host" check >/dev/null 2>"$scratch/err" || status=$?
[ "$status" -eq 1 ] || fail "check without libxacc.so exited $status, not 1"
grep -qF "libxacc.so" "$scratch/err" || fail "the missing library is not named: $(cat "$scratch/err")"
echo "the installed tree runs on its own"
