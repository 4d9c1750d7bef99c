#!/usr/bin/env bash
# Regenerates the shipped raster icons from icons/horalume.svg. Needs rsvg-convert (librsvg2-bin),
# ImageMagick and python3. The outputs are committed, so building never needs these tools.
set -euo pipefail
cd "$(dirname "$0")/.."
svg=icons/horalume.svg
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
for n in 16 32 48 64 128 256 512 1024; do rsvg-convert -w "$n" -h "$n" "$svg" -o "$tmp/$n.png"; done
cp "$tmp/32.png" icons/32x32.png
cp "$tmp/128.png" icons/128x128.png
cp "$tmp/256.png" icons/128x128@2x.png
convert "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" "$tmp/64.png" "$tmp/128.png" "$tmp/256.png" icons/icon.ico
python3 - "$tmp" icons/icon.icns <<'PY'
import struct, sys
src, out = sys.argv[1], sys.argv[2]
# PNG-payload icns entries: 32, 64, 128, 256, 512, 1024 pixels.
kinds = [(b'ic11', 32), (b'ic12', 64), (b'ic07', 128), (b'ic08', 256), (b'ic09', 512), (b'ic10', 1024)]
body = b''
for kind, n in kinds:
    data = open(f'{src}/{n}.png', 'rb').read()
    body += kind + struct.pack('>I', len(data) + 8) + data
open(out, 'wb').write(b'icns' + struct.pack('>I', len(body) + 8) + body)
PY
echo "icons regenerated"
