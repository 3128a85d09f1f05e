#!/usr/bin/env python3
"""Writes the image files of the device-layer tests into the given folder, with the
reader tests' own TIFF composer: a 48-bit colour scan at 300 dpi, grey images at
72 and 40 dpi, a colour image with an embedded profile and text fields, one
carrying a described ICC profile in its own tag (and a PSD image carrying it as
its profile resource), seven
small images for the recent-image list (and one of the same name in a
sub-folder), a file that is no TIFF, and a TIFF cut short in its pixels."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'readers', 'tests'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'color', 'tests'))
import icc_tools  # noqa: E402
import make_psd_fixtures as psd  # noqa: E402
import make_tiff_fixtures as tiff  # noqa: E402


def dpi(value):
    return {296: (tiff.SHORT, [2]), 282: (tiff.RATIONAL, [(value, 1)]), 283: (tiff.RATIONAL, [(value, 1)])}


def profile_resources():
    """Photoshop image resources: an ICC profile header (id 1039, named "ICC") and a
    resource that is no profile (id 1040)."""
    profile = bytearray(160)
    profile[0:4] = (160).to_bytes(4, 'big')
    profile[36:40] = b'acsp'

    def block(rid, name, payload):
        pname = bytes([len(name)]) + name
        if len(pname) % 2:
            pname += b'\0'
        pad = b'\0' if len(payload) % 2 else b''
        return b'8BIM' + rid.to_bytes(2, 'big') + pname + len(payload).to_bytes(4, 'big') + payload + pad
    return block(1039, b'ICC', bytes(profile)) + block(1040, b'', b'not a profile')


def write_cut_short(path, width=40, height=30):
    """An 8-bit grey TIFF whose directory comes first and whose one strip the file holds only half of,
    as a copy broken off leaves it: the header reads whole, the lower rows are missing."""
    entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 0),
               (277, 3, 1), (278, 4, height), (279, 4, width * height), (296, 3, 2)]
    data_offset = 8 + 2 + 12 * len(entries) + 4
    ifd = struct.pack('<H', len(entries))
    for tag, kind, value in entries:
        value = data_offset if tag == 273 else value
        ifd += struct.pack('<HHI', tag, kind, 1) + (struct.pack('<HH', value, 0) if kind == 3 else
                                                    struct.pack('<I', value))
    pixels = bytes((x * 5 + y * 3) % 256 for y in range(height) for x in range(width))
    with open(path, 'wb') as f:
        f.write(b'II*\0' + struct.pack('<I', 8) + ifd + struct.pack('<I', 0) + pixels[:len(pixels) // 2])


def write_profiled_with_reduced(out):
    """The profiled image followed by a reduced subimage without its text fields or resources,
    as scanning programs store a thumbnail: what the image tells is the full image's."""
    full, small = tiff.image(8, 4, 3, 8), tiff.image(4, 2, 3, 8)
    composer = tiff.Tiff('<')
    full_tags = tiff.base_tags(8, 4, 3, 8)
    full_tags.update({**dpi(150), 254: (tiff.LONG, [0]), 34377: (tiff.UNDEFINED, profile_resources()),
                      269: (tiff.ASCII, b'Scan 7\0'), 315: (tiff.ASCII, b'Quill\0')})
    tiff.add_strips(composer, full_tags, full, 8, 4)
    small_tags = tiff.base_tags(4, 2, 3, 8)
    small_tags[254] = (tiff.LONG, [1])
    tiff.add_strips(composer, small_tags, small, 8, 2)
    composer.new_ifd().update(full_tags)
    composer.new_ifd().update(small_tags)
    data, _ = composer.build()
    with open(os.path.join(out, 'profiled_with_reduced.tif'), 'wb') as f:
        f.write(data)


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, 'other'), exist_ok=True)
    tiff.striped('rgb48', 64, 40, 3, 16, rows_per_strip=8, out=out, extra=dpi(300))
    tiff.striped('grey72', 20, 10, 1, 8, out=out, extra=dpi(72))
    tiff.striped('profiled', 8, 4, 3, 8, out=out,
                 extra={**dpi(150), 34377: (tiff.UNDEFINED, profile_resources()),
                        269: (tiff.ASCII, b'Scan 7\0'), 315: (tiff.ASCII, b'Quill\0')})
    write_profiled_with_reduced(out)
    tiff.striped('grey40', 20, 10, 1, 8, out=out, extra=dpi(40))
    described = icc_tools.matrix_trc_profile('Scanner Sieben', [461], [(0.43, 0.22, 0.01), (0.39, 0.72, 0.1),
                                                                       (0.14, 0.06, 0.71)])
    tiff.striped('described_profile', 8, 4, 3, 8, out=out, extra={**dpi(150), 34675: (tiff.UNDEFINED, described)})
    with open(os.path.join(out, 'described_profile.psd'), 'wb') as f:
        f.write(psd.psd(width=8, height=4, resources=psd.resolution(150) + psd.resource(1039, described)))
    for i in range(1, 8):
        tiff.striped('img%d' % i, 4, 3, 1, 8, out=out, extra=dpi(100), expect=False)
    tiff.striped('img1', 6, 5, 1, 8, out=os.path.join(out, 'other'), extra=dpi(100), expect=False)
    with open(os.path.join(out, 'broken.tif'), 'wb') as f:
        f.write(b'not an image at all')
    write_cut_short(os.path.join(out, 'cut_short.tif'))


if __name__ == '__main__':
    main()
