#!/usr/bin/env bash
# Checks the Debian package the way a user meets it, in a fresh Debian system made with debootstrap: the
# package installs with `apt install ./horalume_*.deb`, answers --version and --help without a display,
# opens its window under Xvfb, and goes away again with `apt remove`. Needs root (chroot) and a Debian
# mirror, taken from this machine's own apt sources (or MIRROR); the bare system is kept in
# build/deb-check/base and copied anew for every check.
#
# Usage: packaging/check-deb.sh [PACKAGE.deb]   (default: the newest one in build/package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls -t "$root"/build/package/*.deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "check-deb: no package (make package builds one)" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "check-deb: needs root for chroot" >&2; exit 1; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null

suite=${SUITE:-bookworm}

# The Debian archive this machine's apt uses for the suite: the first source, in the one-line form
# (sources.list, *.list) or the deb822 form (*.sources), that offers the suite's main component.
apt_mirror() {
    local files=() f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && files+=("$f")
    done
    [ ${#files[@]} -gt 0 ] || return 0
    # mawk has no ENDFILE: a deb822 stanza ends at a blank line, at the next file and at the end.
    awk -v suite="$1" '
        function offers(suites, comps) { return (" " suites " ") ~ (" " suite " ") && (" " comps " ") ~ / main / }
        function stanza() {
            if (types ~ /(^| )deb( |$)/ && offers(suites, comps) && !found) { split(uris, u, " "); print u[1]; found = 1 }
            types = uris = suites = comps = ""
        }
        FNR == 1 { stanza() }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^[[:space:]]*$/) stanza()
            else if ($0 ~ /^Types:/) types = substr($0, 7)
            else if ($0 ~ /^URIs:/) uris = substr($0, 6)
            else if ($0 ~ /^Suites:/) suites = substr($0, 8)
            else if ($0 ~ /^Components:/) comps = substr($0, 12)
            next
        }
        /^[[:space:]]*deb[[:space:]]/ {
            line = $0; sub(/\[[^]]*\]/, "", line); n = split(line, w, " ")
            comps = ""; for (i = 4; i <= n; i++) comps = comps " " w[i]
            if (offers(w[3], comps) && !found) { print w[2]; found = 1 }
            comps = ""
        }
        END { stanza() }' "${files[@]}"
}
mirror=${MIRROR:-$(apt_mirror "$suite")}
[ -n "$mirror" ] || { echo "check-deb: no apt source of this machine offers $suite main; name one with MIRROR=" >&2; exit 1; }
work="$root/build/deb-check"
base="$work/base-$suite"
system="$work/system"
if [ ! -x "$base/usr/bin/apt-get" ]; then
    echo "check-deb: making a fresh $suite system (once)"
    rm -rf "$base"
    debootstrap --variant=minbase "$suite" "$base" "$mirror" >"$work.debootstrap.log" 2>&1 ||
        { tail -n 20 "$work.debootstrap.log" >&2; exit 1; }
fi

unmount() {
    for m in proc dev/pts dev; do mountpoint -q "$system/$m" && umount -l "$system/$m"; done
    return 0
}
trap unmount EXIT
unmount
rm -rf "$system"
cp -a "$base" "$system"
mount -t proc proc "$system/proc"
mount --bind /dev "$system/dev"
mount --bind /dev/pts "$system/dev/pts"
cp /etc/resolv.conf "$system/etc/resolv.conf"
cp "$deb" "$system/tmp/"
name=$(basename "$deb")
in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

step() { printf 'check-deb: %s\n' "$*"; }
step "installing $name with apt"
in_system apt-get update -q >/dev/null
in_system apt-get install -y -q "./tmp/$name" >"$work/install.log" 2>&1 || { tail -n 30 "$work/install.log" >&2; exit 1; }
grep -E '^(Setting up horalume|[0-9]+ upgraded)' "$work/install.log" | sed 's/^/  /'

step "without a display"
in_system horalume --version | sed 's/^/  /'
in_system horalume --help | head -n 1 | sed 's/^/  /'
in_system horalume-cli --version | sed 's/^/  /'
in_system horalume-reminders --version | sed 's/^/  /'

step "starting under Xvfb"
in_system apt-get install -y -q --no-install-recommends xvfb xauth x11-utils x11-apps >/dev/null
# The main window is the one with the program's class; Qt's hidden helper windows have none.
in_system xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    main_windows() { xwininfo -root -tree | grep -F "(\"horalume\" \"Horalume\")"; }
    horalume & pid=$!
    sleep 6
    kill -0 $pid 2>/dev/null || { echo "  horalume ended early"; exit 1; }
    main_windows | sed "s/^ */  window: /"
    xwd -root -silent >/tmp/screen.xwd
    horalume
    echo "  a second start returned $? and left $(main_windows | wc -l) window"
    kill $pid; wait $pid 2>/dev/null
    exit 0' || { echo "check-deb: horalume did not start" >&2; exit 1; }
if command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick; then
    convert "$system/tmp/screen.xwd" "$work/screen.png" && echo "  the screen: $work/screen.png"
fi

step "removing"
in_system apt-get remove -y -q horalume >/dev/null
in_system sh -c '! command -v horalume' && echo "  horalume is gone"
step "passed"
