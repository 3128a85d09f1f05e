#!/usr/bin/env python3
"""The contact sheets that contact_sheet_print_test printed on the capture
printer, rendered by Ghostscript (png16m at 100 dpi for a person to look at,
ppmraw for the checks) and checked where the layout rules put things: the
page count, each cell's frame, its picture (landscape filling the 30 mm
width, portrait the height) or the red placeholder, and the page head. The
head's text, as Ghostscript extracts it, numbers each page "page/pages".

The capture printer's page comes from tools/printcapture/capture.ppd: 300 dpi,
A4 with the imageable area 18 18 577 824 points.

usage: check_contact_sheet.py <folder of the kept jobs>
Exit code 77 (skipped) when no job was printed.
"""
import os
import re
import subprocess
import sys

import numpy as np

DPI = 300
RENDER_DPI = 100
OFFSET = 18 * DPI // 72                  # PHYSICALOFFSETX and Y: 75
WIDTH = (577 - 18) * DPI // 72           # HORZRES: 2329
HEIGHT = (824 - 18) * DPI // 72          # VERTRES: 3358
PPMM = DPI * 0.03937007874015748

BLUE = (0, 0, 255)
GREEN = (0, 160, 0)


def px(mm):
    return int(mm * PPMM)


def layout(count):
    """The grid as the rules lay it out for count cells (an independent reading of them)."""
    left, top = OFFSET, OFFSET
    width_mm = int((WIDTH - left) / PPMM)
    height_mm = int((HEIGHT - top) / PPMM)
    columns = width_mm // 40
    column_gap = int((width_mm - 40 * columns) * PPMM / (columns - 1)) if columns > 1 else 0
    rows = (height_mm - 10) // 44
    row_gap = int((height_mm - 10 - 44 * rows) * PPMM / (rows - 1)) if rows > 1 else 0
    pages = -(-count // (rows * columns))
    page_columns = columns
    columns = min(columns, count)
    rows = min(rows, -(-count // columns))
    return dict(left=left, top=top, width_mm=width_mm, columns=columns, rows=rows, column_gap=column_gap,
                row_gap=row_gap, pages=pages, page_columns=page_columns)


def origin(grid, k):
    x = grid['left'] + (k % grid['columns']) * (px(40) + grid['column_gap'])
    y = grid['top'] + px(10) + (k // grid['columns']) * (px(44) + grid['row_gap'])
    return x, y


def render(path, device, extension):
    stem = os.path.splitext(path)[0]
    pattern = '%s-%%d.%s' % (stem, extension)
    subprocess.run(['gs', '-q', '-dBATCH', '-dNOPAUSE', '-dSAFER', '-sDEVICE=' + device, '-r%d' % RENDER_DPI,
                    '-sOutputFile=' + pattern, path], check=True)
    return stem


def page_numbers(path):
    """The "Seite p/P" texts of the job's page heads, in the order printed."""
    text = subprocess.run(['gs', '-q', '-dBATCH', '-dNOPAUSE', '-dSAFER', '-sDEVICE=txtwrite', '-sOutputFile=-', path],
                          check=True, stdout=subprocess.PIPE).stdout.decode('utf-8', 'replace')
    return re.findall(r'Seite \d+/\d+', text)


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b'#':
            position = data.index(b'\n', position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    width, height = int(fields[1]), int(fields[2])
    return np.frombuffer(data[position + 1:position + 1 + width * height * 3], np.uint8).reshape(height, width, 3)


def at(d):
    """A device pixel as a pixel of the rendered page."""
    return int(round((d + OFFSET) * RENDER_DPI / DPI))


def region(image, box):
    left, top, right, bottom = box
    return image[at(top):at(bottom), at(left):at(right)].reshape(-1, 3).astype(int)


def is_colour(pixels, colour):
    return np.all(np.abs(pixels - np.array(colour)) <= 40, axis=1)


def dark(pixels):
    return pixels.sum(axis=1) < 200


def red(pixels):
    return (pixels[:, 0] > 180) & (pixels[:, 1] < 90) & (pixels[:, 2] < 90)


def check_cell(image, number, x, y, problems):
    where = 'cell %d' % number
    frame = (x + px(2), y + px(2), x + px(38), y + px(42))
    # The frame's four sides, each a line one device pixel wide (a third of a rendered pixel).
    middle_x, middle_y = (frame[0] + frame[2]) // 2, (frame[1] + frame[3]) // 2
    sides = {'top': image[at(frame[1]) - 1:at(frame[1]) + 2, at(middle_x)],
             'bottom': image[at(frame[3]) - 2:at(frame[3]) + 1, at(middle_x)],
             'left': image[at(middle_y), at(frame[0]) - 1:at(frame[0]) + 2],
             'right': image[at(middle_y), at(frame[2]) - 2:at(frame[2]) + 1]}
    for side, pixels in sides.items():
        if not (pixels.astype(int).sum(axis=1) < 450).any():
            problems.append('%s: no frame on the %s' % (where, side))
    index = number - 1
    placeholder = (x + px(5), y + px(14), x + px(35), y + px(35))
    if index % 3 == 1:
        if red(region(image, placeholder)).sum() < 20:
            problems.append('%s: no red placeholder text' % where)
        return
    if red(region(image, placeholder)).any():
        problems.append('%s: red in a cell with a thumbnail' % where)
    landscape = index % 2 == 0
    colour = BLUE if landscape else GREEN
    side = px(30)
    if landscape:
        height = int(80 / 120 * side)
        box = (x + px(5), y + (side - height) // 2 + px(5), x + px(5) + side, y + (side - height) // 2 + px(5) + height)
    else:
        width = int(80 / 120 * side)
        box = (x + (side - width) // 2 + px(5), y + px(5), x + (side - width) // 2 + px(5) + width, y + px(5) + side)
    inside = (box[0] + 6, box[1] + 6, box[2] - 6, box[3] - 6)
    if not is_colour(region(image, inside), colour).all():
        problems.append('%s: the picture does not fill %s' % (where, inside))
    # Just outside the fitted picture, across its short side, the cell is white.
    if landscape:
        outside = [(box[0] + 6, box[1] - 12, box[2] - 6, box[1] - 6), (box[0] + 6, box[3] + 6, box[2] - 6, box[3] + 12)]
    else:
        outside = [(box[0] - 12, box[1] + 6, box[0] - 6, box[3] - 6), (box[2] + 6, box[1] + 6, box[2] + 12, box[3] - 6)]
    for band in outside:
        if is_colour(region(image, band), colour).any():
            problems.append('%s: the picture reaches past %s' % (where, band))


def check_sheet(folder, name, numbers, title, problems):
    path = os.path.join(folder, name + '.ps')
    with open(path, 'rb') as f:
        job = f.read()
    if b'\n%%Title: Quillbrook ContactSheet\n' not in job:
        problems.append('%s: the document is not named "Quillbrook ContactSheet"' % name)
    pages = job.count(b'%%Page:')
    grid = layout(len(numbers))
    if pages != grid['pages']:
        problems.append('%s: %d pages, the layout makes %d' % (name, pages, grid['pages']))
    expected = ['Seite %d/%d' % (page, grid['pages']) for page in range(1, grid['pages'] + 1)]
    numbered = page_numbers(path)
    if numbered != expected:
        problems.append('%s: the page heads read %s, expected %s' % (name, numbered, expected))
    render(path, 'png16m', 'png')
    stem = render(path, 'ppmraw', 'ppm')
    per_page = grid['rows'] * grid['columns']
    for page in range(1, grid['pages'] + 1):
        image_path = '%s-%d.ppm' % (stem, page)
        if not os.path.exists(image_path):
            problems.append('%s: page %d was not rendered' % (name, page))
            continue
        image = read_ppm(image_path)
        head_top, head_bottom = grid['top'], grid['top'] + px(10)
        number_band = (grid['left'] + px(grid['width_mm'] - 25), head_top, grid['left'] + px(grid['width_mm'] - 2),
                       head_bottom)
        if not dark(region(image, number_band)).any():
            problems.append('%s page %d: no page number in the head' % (name, page))
        title_band = (grid['left'] + px(2), head_top, grid['left'] + px(grid['width_mm'] - 25), head_bottom)
        if dark(region(image, title_band)).any() != title:
            problems.append('%s page %d: the title is %s' % (name, page, 'missing' if title else 'drawn'))
        on_page = numbers[(page - 1) * per_page:page * per_page]
        for k, number in enumerate(on_page):
            check_cell(image, number, *origin(grid, k), problems)
        # Past the last cell, where the page would have room for another, it stays white.
        last_row = (len(on_page) - 1) // grid['columns']
        next_column = len(on_page) - last_row * grid['columns']
        if next_column < grid['page_columns']:
            x = grid['left'] + next_column * (px(40) + grid['column_gap'])
            y = origin(grid, last_row * grid['columns'])[1]
            if dark(region(image, (x, y, x + px(40), y + px(44)))).any():
                problems.append('%s page %d: something printed past the last cell' % (name, page))


def main():
    folder = sys.argv[1]
    sheets = [('sheet_all', list(range(1, 27)), True), ('sheet_selection', [2, 5, 9], False)]
    if not all(os.path.exists(os.path.join(folder, name + '.ps')) for name, _, _ in sheets):
        print('skipped: no contact sheet was printed (no capture printer)')
        return 77
    problems = []
    for name, numbers, title in sheets:
        check_sheet(folder, name, numbers, title, problems)
    for problem in problems:
        print(problem)
    print('%d problems' % len(problems))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
