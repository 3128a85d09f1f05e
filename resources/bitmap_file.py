"""The 24-bit bottom-up BMP writer the artwork scripts share."""
import struct


def write_bmp(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b) with y from the top."""
    pad = (4 - width * 3 % 4) % 4
    data = bytearray()
    for y in reversed(range(height)):
        for x in range(width):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r))
        data += bytes(pad)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)
