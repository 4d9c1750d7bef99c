#!/usr/bin/env bash
# Builds the Debian package: a Release build installed under /usr, packed by CPack with its dependencies
# read from the programs' shared libraries. Prints the package's path. Usage: packaging/make-deb.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# dpkg-shlibdeps (dpkg-dev) finds the dependencies; CPack recognises the programs with file.
missing=()
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v file >/dev/null || missing+=(file)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "package: installing ${missing[*]} with apt" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHORALUME_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
ls -t "$build"/*.deb | head -n 1
