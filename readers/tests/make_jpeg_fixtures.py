#!/usr/bin/env python3
"""Makes the JPEG reader's fixtures in the working folder: ramps compressed by
the cjpeg of each library build, the djpeg output of the same build as the
reference samples, and variants made by editing the markers.
    make_jpeg_fixtures.py <cjpeg8> <djpeg8> <cjpeg12> <djpeg12> [runner...]"""
import struct
import subprocess
import sys

WIDTH, HEIGHT = 61, 37  # odd sizes: partial blocks at both edges
PROFILE_BYTES = 150000  # more than two APP2 markers hold
BIG = (320, 240)  # decoded at a quarter for a target size of 60


def ramp(maxval, channels):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            rgb = (x * maxval // (WIDTH - 1), y * maxval // (HEIGHT - 1), (x + y) * maxval // (WIDTH + HEIGHT - 2))
            yield rgb[:channels]


def write_pnm(path, maxval, channels, pixels=None):
    data = bytearray()
    for pixel in pixels or ramp(maxval, channels):
        for v in pixel:
            data += bytes([v]) if maxval < 256 else v.to_bytes(2, "big")
    magic = b"P6" if channels == 3 else b"P5"
    width, height = BIG if pixels else (WIDTH, HEIGHT)
    with open(path, "wb") as f:
        f.write(magic + b"\n%d %d\n%d\n" % (width, height, maxval) + data)


def segments(jpeg):
    """Splits a JPEG into (marker, whole segment bytes) up to the scan, then the rest."""
    assert jpeg[:2] == b"\xff\xd8"
    out, at = [], 2
    while True:
        marker = jpeg[at + 1]
        if marker == 0xDA:
            return out, jpeg[at:]
        length = struct.unpack(">H", jpeg[at + 2:at + 4])[0]
        out.append((marker, jpeg[at:at + 2 + length]))
        at += 2 + length


def join(segs, rest):
    return b"\xff\xd8" + b"".join(s for _, s in segs) + rest


def app_segment(marker, content):
    return (marker, bytes([0xFF, marker]) + struct.pack(">H", len(content) + 2) + content)


def resource_block(resource_id, data):
    block = b"8BIM" + struct.pack(">H", resource_id) + b"\x00\x00" + struct.pack(">I", len(data)) + data
    return block + (b"\x00" if len(data) % 2 else b"")


THUMB = (16, 12)
THUMB_RGB = (200, 40, 90)


def thumbnail_resource(jpeg):
    """The 28-byte header of an embedded thumbnail, then its JPEG data."""
    width, height = THUMB
    row = (width * 24 + 31) // 32 * 4
    return struct.pack(">IIIIIIHH", 1, width, height, row, row * height, len(jpeg), 24, 1) + jpeg


def scan_starts(jpeg):
    """Offsets of the SOS markers."""
    return [i for i in range(len(jpeg) - 1) if jpeg[i] == 0xFF and jpeg[i + 1] == 0xDA]


def with_frame_size(jpeg, width, height):
    """The file with its frame header's size replaced."""
    at = next(i for i in range(len(jpeg) - 1) if jpeg[i] == 0xFF and jpeg[i + 1] in (0xC0, 0xC1, 0xC2, 0xC9, 0xCA))
    return jpeg[:at + 5] + struct.pack(">HH", height, width) + jpeg[at + 9:]


class BitWriter:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, bits):
        for i in range(bits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def finish(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)
        return bytes(self.out)


def flat_progressive(width, height):
    """A progressive RGB file of mid grey with chroma at full resolution, made
    by hand so that its size stays small: a DC scan whose every difference is
    the one-bit code of 0, then one AC scan per component of end-of-band runs."""
    def segment(marker, content):
        return bytes([0xFF, marker]) + struct.pack(">H", len(content) + 2) + content
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    out = b"\xff\xd8" + segment(0xDB, b"\x00" + bytes([1] * 64))
    out += segment(0xC2, struct.pack(">BHHB", 8, height, width, 3) + b"".join(bytes([c, 0x11, 0]) for c in (1, 2, 3)))
    out += segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x00")  # DC: category 0 is the code 0
    eob_symbols = bytes(n << 4 for n in range(15))
    out += segment(0xC4, b"\x10" + bytes([0, 0, 0, 15] + [0] * 12) + eob_symbols)  # AC: EOBn is the code n
    out += segment(0xDA, bytes([3, 1, 0, 2, 0, 3, 0, 0, 0, 0]))
    dc_bits = 3 * blocks
    out += bytes(dc_bits // 8) + (bytes([(1 << (8 - dc_bits % 8)) - 1]) if dc_bits % 8 else b"")
    for component in (1, 2, 3):
        out += segment(0xDA, bytes([1, component, 0x00, 1, 63, 0]))
        bits, left = BitWriter(), blocks
        while left:
            run = min(left, 32767)
            n = run.bit_length() - 1
            bits.put(n, 4)
            bits.put(run - (1 << n), n)
            left -= run
        out += bits.finish()
    return out + b"\xff\xd9"


# The largest frame the JPEG reader's memory limit is made for: 6 x 9 cm at 4000 dpi.
LIMIT_FRAME = (9449, 14173)


def main():
    cjpeg8, djpeg8, cjpeg12, djpeg12 = sys.argv[1:5]
    runner = sys.argv[5:]

    def run(*args):
        subprocess.run(runner + list(args), check=True)

    with open("profile.icc", "wb") as f:
        f.write(bytes((i * 7 + i // 251) & 0xFF for i in range(PROFILE_BYTES)))
    builds = ((8, 255, cjpeg8, djpeg8), (12, 4095, cjpeg12, djpeg12))
    for bits, maxval, cjpeg, djpeg in builds:
        for channels, kind in ((3, "rgb"), (1, "grey")):
            name = "%s%d" % (kind, bits)
            write_pnm(name + ".pnm", maxval, channels)
            run(cjpeg, "-quality", "95", "-outfile", name + ".jpg", name + ".pnm")
            run(djpeg, "-dct", "float", "-pnm", "-outfile", name + ".ref.pnm", name + ".jpg")
        run(cjpeg, "-quality", "95", "-icc", "profile.icc", "-outfile", "icc%d.jpg" % bits, "rgb%d.pnm" % bits)

    run(cjpeg8, "-quality", "90", "-progressive", "-outfile", "progressive8.jpg", "rgb8.pnm")
    run(djpeg8, "-dct", "float", "-pnm", "-outfile", "progressive8.ref.pnm", "progressive8.jpg")

    # The same size with other pixels, to rewrite a file in place.
    inverse = bytes(255 - v for p in ramp(255, 3) for v in p)
    with open("other8.pnm", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + inverse)
    run(cjpeg8, "-quality", "95", "-outfile", "other8.jpg", "other8.pnm")
    run(djpeg8, "-dct", "float", "-pnm", "-outfile", "other8.ref.pnm", "other8.jpg")

    big = [((x * 255) // (BIG[0] - 1), (y * 255) // (BIG[1] - 1), ((x ^ y) & 0xFF)) for y in range(BIG[1])
           for x in range(BIG[0])]
    write_pnm("big8.pnm", 255, 3, big)
    run(cjpeg8, "-quality", "90", "-outfile", "big8.jpg", "big8.pnm")
    run(djpeg8, "-dct", "float", "-scale", "1/4", "-pnm", "-outfile", "big8.quarter.ref.pnm", "big8.jpg")
    run(djpeg8, "-dct", "float", "-pnm", "-outfile", "big8.ref.pnm", "big8.jpg")
    run(cjpeg8, "-quality", "90", "-restart", "1", "-outfile", "restart8.jpg", "big8.pnm")
    run(djpeg8, "-dct", "float", "-pnm", "-outfile", "restart8.ref.pnm", "restart8.jpg")

    subprocess.run(["convert", "rgb8.pnm", "-colorspace", "CMYK", "cmyk8.jpg"], check=True)

    rgb8 = open("rgb8.jpg", "rb").read()
    segs, rest = segments(rgb8)

    # JFIF density of 118 dots per centimetre.
    jfif = [(m, s) for m, s in segs]
    marker, app0 = jfif[0]
    assert marker == 0xE0 and app0[4:9] == b"JFIF\x00"
    app0 = app0[:11] + struct.pack(">BHH", 2, 118, 118) + app0[16:]
    jfif[0] = (marker, app0)
    open("density118.jpg", "wb").write(join(jfif, rest))

    # Chunk 2 of 3 left out: chunk 3 follows chunk 1.
    icc_segs, icc_rest = segments(open("icc8.jpg", "rb").read())
    chunks = [s for m, s in icc_segs if m == 0xE2]
    assert len(chunks) == 3, "the profile should need three markers"
    broken = [(m, s) for m, s in icc_segs if not (m == 0xE2 and s[16] == 2)]
    open("icc_gap8.jpg", "wb").write(join(broken, icc_rest))
    # Only chunks 1 and 2 of 3.
    short = [(m, s) for m, s in icc_segs if not (m == 0xE2 and s[16] == 3)]
    open("icc_short8.jpg", "wb").write(join(short, icc_rest))

    # APP13 image resources: a resource 1000 with odd-sized data before 1028.
    resources = resource_block(1000, b"abc") + resource_block(1028, b"IPTC-DATA")
    app13 = app_segment(0xED, b"Photoshop 3.0\x00" + resources)
    open("app13.jpg", "wb").write(join(segs[:1] + [app13] + segs[1:], rest))

    # Embedded thumbnails in APP13: a good one, and one whose JPEG data is damaged.
    with open("thumb.ppm", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % THUMB + bytes(THUMB_RGB) * (THUMB[0] * THUMB[1]))
    run(cjpeg8, "-quality", "95", "-outfile", "thumb.jpg", "thumb.ppm")
    thumb = thumbnail_resource(open("thumb.jpg", "rb").read())
    for name, data in (("thumb1036.jpg", thumb), ("thumbbad.jpg", thumb[:28] + b"\xff\xd8garbage" * 5)):
        app13 = app_segment(0xED, b"Photoshop 3.0\x00" + resource_block(1036, data))
        open(name, "wb").write(join(segs[:1] + [app13] + segs[1:], rest))

    # Damaged files.
    open("truncated8.jpg", "wb").write(rgb8[:len(rgb8) - len(rest) // 2])
    open("empty.jpg", "wb").write(b"")
    open("notjpeg.jpg", "wb").write(b"GIF89a" + bytes(100))
    open("headeronly8.jpg", "wb").write(join(segs, b""))
    # Frame headers with a width of 0 and with a data precision of 16.
    sof = next(i for i, (m, _) in enumerate(segs) if m == 0xC0)
    for name, offset, value in (("zerowidth8.jpg", 7, b"\x00\x00"), ("precision16.jpg", 4, b"\x10")):
        edited = list(segs)
        frame = edited[sof][1]
        edited[sof] = (0xC0, frame[:offset] + value + frame[offset + len(value):])
        open(name, "wb").write(join(edited, rest))
    # The data cut at half: the lines below the cut have nothing to come from.
    big8 = open("big8.jpg", "rb").read()
    _, big_rest = segments(big8)
    open("cut_big8.jpg", "wb").write(big8[:len(big8) - len(big_rest) // 2])
    # Half of the third restart interval's data gone: the decoder meets the next
    # restart marker early and takes up the data after it.
    restart8 = open("restart8.jpg", "rb").read()
    rst = [i for i in range(len(restart8) - 1) if restart8[i] == 0xFF and 0xD0 <= restart8[i + 1] <= 0xD7]
    start, end = rst[1] + 2, rst[2]
    open("restart_gap8.jpg", "wb").write(restart8[:start] + restart8[start:end][:(end - start) // 2] + restart8[end:])
    # Headers that claim 64250 x 64250 pixels over a few hundred bytes of data.
    open("huge_progressive8.jpg", "wb").write(with_frame_size(open("progressive8.jpg", "rb").read(), 64250, 64250))
    open("huge_sequential8.jpg", "wb").write(with_frame_size(rgb8, 64250, 64250))
    run(cjpeg8, "-quality", "90", "-arithmetic", "-outfile", "arithmetic_big8.jpg", "big8.pnm")
    open("huge_arithmetic8.jpg", "wb").write(with_frame_size(open("arithmetic_big8.jpg", "rb").read(), 64250, 64250))
    # A real progressive frame just under the memory limit.
    limit = flat_progressive(*LIMIT_FRAME)
    open("limit_progressive8.jpg", "wb").write(limit)
    open("over_limit_progressive8.jpg", "wb").write(with_frame_size(limit, LIMIT_FRAME[0], 15000))
    # A progressive file cut inside its first scan, right after it, and inside a later scan.
    run(cjpeg8, "-quality", "90", "-progressive", "-outfile", "progressive_big8.jpg", "big8.pnm")
    progressive = open("progressive_big8.jpg", "rb").read()
    sos = scan_starts(progressive)
    assert len(sos) > 4, "the progressive file should have several scans"
    first_end = next(i for i in range(sos[0] + 2, len(progressive) - 1)
                     if progressive[i] == 0xFF and progressive[i + 1] not in (0x00,) + tuple(range(0xD0, 0xD8)))
    open("cut_first_scan8.jpg", "wb").write(progressive[:(sos[0] + first_end) // 2])
    open("cut_after_first_scan8.jpg", "wb").write(progressive[:first_end])
    open("cut_later_scan8.jpg", "wb").write(progressive[:(sos[3] + sos[4]) // 2])
    # An embedded thumbnail whose JPEG data ends at half.
    thumb_jpeg = open("thumb.jpg", "rb").read()
    _, thumb_rest = segments(thumb_jpeg)
    cut_thumb = thumbnail_resource(thumb_jpeg[:len(thumb_jpeg) - len(thumb_rest) // 2])
    app13 = app_segment(0xED, b"Photoshop 3.0\x00" + resource_block(1036, cut_thumb))
    open("thumbcut.jpg", "wb").write(join(segs[:1] + [app13] + segs[1:], rest))
    garbled = bytearray(rgb8)
    for i in range(len(rest) // 3, len(rest) // 3 + 40):
        garbled[len(rgb8) - len(rest) + i] = 0x55
    open("garbled8.jpg", "wb").write(bytes(garbled))


if __name__ == "__main__":
    main()
