"""Writes the images of the writer tests into the given folder: the band-producer
images (each NAME.tif with its NAME.expect), a small RGB image at 150 dpi, an RGB image whose strips after
the third start at the last byte of the file, so that the device delivers fewer
rows than the header announces, the header of a 40000 x 40000 48-bit image
(9.6 GB of samples) whose strips all point at the same few bytes, the
pictures of multi-scan passes, an RGB output profile (output.icc, and
output_large.icc for three JPEG markers) for the writers to embed, and a TIFF
and a PSD that carry two paths, an IPTC block and a resolution among their
resources."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'readers', 'tests'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'session', 'tests'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'color', 'tests'))
import icc_tools  # noqa: E402
import make_device_fixtures  # noqa: E402
import make_psd_fixtures  # noqa: E402
import make_scan_fixtures  # noqa: E402
import make_tiff_fixtures as tiff  # noqa: E402

SHORT_STRIPS = 3  # of four rows: 12 rows can be read


def cut_strips(path):
    data = bytearray(open(path, 'rb').read())
    ifd = struct.unpack_from('<I', data, 4)[0]
    for i in range(struct.unpack_from('<H', data, ifd)[0]):
        tag, kind, count, value = struct.unpack_from('<HHII', data, ifd + 2 + 12 * i)
        if tag == 273:
            for strip in range(SHORT_STRIPS, count):
                struct.pack_into('<I', data, value + 4 * strip, len(data) - 1)
    open(path, 'wb').write(bytes(data))


def huge_header(path, size=40000, rows_per_strip=1000):
    strips = size // rows_per_strip
    tags = [(256, 4, 1, size), (257, 4, 1, size), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 2),
            (273, 4, strips, None), (277, 3, 1, 3), (278, 4, 1, rows_per_strip), (279, 4, strips, None)]
    ifd_size = 2 + 12 * len(tags) + 4
    bits_at = 8 + ifd_size
    offsets_at = bits_at + 6
    counts_at = offsets_at + 4 * strips
    data_at = counts_at + 4 * strips
    pointers = {258: bits_at, 273: offsets_at, 279: counts_at}
    out = bytearray(b'II*\0' + struct.pack('<I', 8) + struct.pack('<H', len(tags)))
    for tag, kind, count, value in tags:
        if value is None:
            out += struct.pack('<HHII', tag, kind, count, pointers[tag])
        elif kind == 3:
            out += struct.pack('<HHIHH', tag, kind, count, value, 0)
        else:
            out += struct.pack('<HHII', tag, kind, count, value)
    out += struct.pack('<I', 0) + struct.pack('<3H', 16, 16, 16)
    out += struct.pack('<%dI' % strips, *([data_at] * strips))
    out += struct.pack('<%dI' % strips, *([rows_per_strip * size * 6] * strips))
    out += bytes(6 * size)  # one row: the reader wants a row to fit in the file
    open(path, 'wb').write(bytes(out))


def resource(rid, name, data):
    """One Photoshop resource block: the name and the data padded to even."""
    pname = bytes([len(name)]) + name
    pname += b'\0' * (len(pname) % 2)
    return b'8BIM' + struct.pack('>H', rid) + pname + struct.pack('>I', len(data)) + data + b'\0' * (len(data) % 2)


# Two paths (2003 named, 2010 unnamed), an IPTC record (1028) and a resolution (1005, not carried over).
SOURCE_RESOURCES = (resource(1005, b'', b'\0\x48\0\0' * 4) + resource(2003, b'Umriss', b'path one data')
                    + resource(1028, b'', b'\x1c\x02\x05\x00\x04Bild') + resource(2010, b'', b'pathtwo!'))


def multi_scan_passes(out):
    """The pictures a device sees on the passes of a multi-scan: grey images of
    one sample value, and the small scan images with an offset added to every
    sample at or below 250."""
    def write(name, img, bits):
        place = lambda t, tags: tiff.add_strips(t, tags, img, bits, 16)
        tiff.compose(out, name, img, bits, '<', place)
    for bits, values in ((8, (10, 20, 31, 100, 101)), (16, (4095, 4096, 65534, 65535))):
        for value in values:
            write('multi_pass_grey%d_%d' % (bits, value), [[[value]] * 37 for _ in range(23)], bits)
    for name, spp, offsets in (('rgb24', 3, (1, 2)), ('grey8', 1, (2,))):
        for offset in offsets:
            img = [[[v + offset if v <= 250 else v for v in px] for px in row] for row in tiff.image(37, 23, spp, 8)]
            write('multi_pass_%s_plus%d' % (name, offset), img, 8)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    sys.argv = [sys.argv[0], out]
    make_scan_fixtures.main()
    multi_scan_passes(out)
    tiff.striped('writer_short_rgb24', 29, 40, 3, 8, '<', 4, out=out)
    cut_strips(os.path.join(out, 'writer_short_rgb24.tif'))
    # Above 72 dpi and small: an EPS preview reduced by the screen factor alone.
    tiff.striped('writer_150dpi_rgb24', 50, 36, 3, 8, '<', 4, out=out, extra=make_device_fixtures.dpi(150))
    huge_header(os.path.join(out, 'writer_huge_rgb48.tif'))
    tiff.striped('writer_paths_rgb24', 30, 20, 3, 8, '<', 5, out=out,
                 extra={34377: (tiff.UNDEFINED, SOURCE_RESOURCES)})
    make_psd_fixtures.write(os.path.join(out, 'writer_paths_rgb24.psd'),
                            make_psd_fixtures.psd(width=30, height=20, resources=SOURCE_RESOURCES))
    primaries = ((0.4361, 0.2225, 0.0139), (0.3851, 0.7169, 0.0971), (0.1431, 0.0606, 0.7141))
    with open(os.path.join(out, 'output.icc'), 'wb') as f:
        f.write(icc_tools.matrix_trc_profile('Ausgabe', [563], primaries))
    # A profile of sampled curves too large for one JPEG marker (three APP2 chunks).
    sampled = [round(65535 * (i / 22999) ** 2.2) for i in range(23000)]
    with open(os.path.join(out, 'output_large.icc'), 'wb') as f:
        f.write(icc_tools.matrix_trc_profile('Ausgabe gross', sampled, primaries))


if __name__ == '__main__':
    main()
