#!/usr/bin/env python3
"""The test images that libpng, libtiff and libjpeg-turbo ship in their Debian
source packages, with ImageMagick's decode of each, for the peers'-images test.

The packages' original tarballs are fetched with `apt-get source
--download-only` (the newest version Debian still serves) and their image
files kept in a cache beside the third-party libraries' (ZIR_PEER_IMAGES or
~/.cache/zir-peer-images/<package>_<version>/), so that later runs need no
network. Nothing of them enters the work tree.

Into the folder given, each image is copied under a flat name, with its
reference pixels, and listed in peer_cases.txt:
    <family> <file> <width> <height> <reference file>   raw R, G, B bytes
    <family> <file> unreadable                          ImageMagick refuses it too
PNG references are composited as the photo library composites (on the
file's bKGD colour, else on black) with gamma correction off; other images
with alpha are composited on black, as premultiplied samples are. Without any
package the list holds the single line "unavailable" (the test skips).

usage: peer_images.py <folder>"""
import glob
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile

# package: (family, pattern inside the source tree) of the files kept
PACKAGES = {
    'libpng1.6': [('png', 'contrib/pngsuite/*.png'), ('png', 'contrib/testpngs/*.png'),
                  ('png', 'contrib/testpngs/crashers/*.png')],
    'tiff': [('tiff', 'test/images/*.tif'), ('tiff', 'test/images/*.tiff')],
    'libjpeg-turbo': [('jpeg', 'testimages/*.jpg'), ('bmp', 'testimages/*.bmp')],
}


def cache_root():
    return os.environ.get('ZIR_PEER_IMAGES') or os.path.expanduser('~/.cache/zir-peer-images')


def versions(package):
    try:
        out = subprocess.run(['apt-cache', 'showsrc', package], capture_output=True, text=True).stdout
    except OSError:
        return []
    found = {line.split()[1] for line in out.splitlines() if line.startswith('Version:')}
    # Newest first, as dpkg orders them.
    ordered = []
    for v in found:
        i = 0
        while i < len(ordered) and subprocess.run(['dpkg', '--compare-versions', v, 'lt', ordered[i]]).returncode == 0:
            i += 1
        ordered.insert(i, v)
    return ordered


def cached(package):
    done = sorted(glob.glob(os.path.join(cache_root(), package + '_*', 'done')))
    return os.path.dirname(done[-1]) if done else None


def fetch(package):
    """The package's image files in the cache, fetched when not there yet; None when impossible."""
    folder = cached(package)
    if folder:
        return folder
    for version in versions(package):
        with tempfile.TemporaryDirectory() as work:
            subprocess.run(['apt-get', 'source', '--download-only', '-qq', '%s=%s' % (package, version)],
                           cwd=work, capture_output=True)
            tarballs = glob.glob(os.path.join(work, '*.orig.tar.*'))
            if not tarballs:
                continue
            upstream = version.split(':')[-1].split('-')[0]
            folder = os.path.join(cache_root(), '%s_%s' % (package, upstream))
            shutil.rmtree(folder, ignore_errors=True)
            with tarfile.open(tarballs[0]) as tar:
                members = [m for m in tar.getmembers() if m.isfile() and
                           os.path.splitext(m.name)[1].lower() in ('.png', '.tif', '.tiff', '.jpg', '.bmp')]
                for m in members:
                    # Without the tarball's top folder.
                    m.name = m.name.split('/', 1)[1]
                    tar.extract(m, folder)
            open(os.path.join(folder, 'done'), 'w').close()
            return folder
    return None


def png_background(path):
    """The bKGD colour as 8-bit R, G, B, or black."""
    data = open(path, 'rb').read()
    pos, depth, color_type, palette = 8, 8, 0, b''
    while pos + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR' and len(body) >= 10:
            depth, color_type = body[8], body[9]
        elif kind == b'PLTE':
            palette = body
        elif kind == b'bKGD':
            if color_type == 3 and len(body) >= 1 and 3 * body[0] + 3 <= len(palette):
                return tuple(palette[3 * body[0]:3 * body[0] + 3])
            if color_type in (0, 4) and len(body) >= 2:
                grey = struct.unpack('>H', body[:2])[0]
                grey = grey >> 8 if depth == 16 else grey * 255 // ((1 << depth) - 1)
                return (grey, grey, grey)
            if color_type in (2, 6) and len(body) >= 6:
                rgb = struct.unpack('>3H', body[:6])
                return tuple(v >> 8 if depth == 16 else v for v in rgb)
        elif kind in (b'IDAT', b'IEND'):
            break
        pos += 12 + length
    return (0, 0, 0)


def without_colour_chunks(path, copy):
    """The PNG without gAMA, cHRM, sRGB and iCCP: ImageMagick would convert
    the samples by them, the reader (gamma correction off) takes them as stored."""
    data = open(path, 'rb').read()
    out, pos = [data[:8]], 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        end = min(pos + 12 + length, len(data))
        if kind not in (b'gAMA', b'cHRM', b'sRGB', b'iCCP'):
            out.append(data[pos:end])
        pos = end
    out.append(data[pos:])
    with open(copy, 'wb') as f:
        f.write(b''.join(out))
    return copy


def reference(family, path, scratch):
    """ImageMagick's R, G, B bytes of the first image and its size, or None."""
    args = ['convert']
    if family == 'png':
        args += [without_colour_chunks(path, scratch) + '[0]']
        args += ['-background', 'rgb(%d,%d,%d)' % png_background(path), '-alpha', 'remove']
    else:
        # Alpha as libtiff's RGBA reader gives it at 24 bits: premultiplied.
        args += [path + '[0]', '-background', 'black', '-alpha', 'remove']
    args += ['-alpha', 'off', '-depth', '8']
    size = subprocess.run(['identify', '-format', '%w %h\n', path + '[0]'], capture_output=True, text=True, timeout=60)
    rgb = subprocess.run(args + ['rgb:-'], capture_output=True, timeout=60)
    if size.returncode != 0 or rgb.returncode != 0 or not size.stdout.split():
        return None
    width, height = (int(v) for v in size.stdout.split()[:2])
    if len(rgb.stdout) != width * height * 3:
        return None
    return width, height, rgb.stdout


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    lines = []
    for package, patterns in PACKAGES.items():
        tree = fetch(package)
        if not tree:
            print('%s: no source package could be fetched' % package)
            continue
        for family, pattern in patterns:
            for path in sorted(glob.glob(os.path.join(tree, pattern))):
                name = '%s__%s' % (package, os.path.basename(path))
                shutil.copyfile(path, os.path.join(folder, name))
                try:
                    found = reference(family, path, os.path.join(folder, 'scratch.png'))
                except subprocess.TimeoutExpired:
                    found = None
                if not found:
                    lines.append('%s %s unreadable' % (family, name))
                    continue
                width, height, rgb = found
                with open(os.path.join(folder, name + '.rgb'), 'wb') as f:
                    f.write(rgb)
                lines.append('%s %s %d %d %s.rgb' % (family, name, width, height, name))
    with open(os.path.join(folder, 'peer_cases.txt'), 'w') as f:
        f.write('\n'.join(lines or ['unavailable']) + '\n')
    print('%d peer images listed' % len(lines))


if __name__ == '__main__':
    main()
