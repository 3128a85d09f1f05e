#!/usr/bin/env python3
"""Writes "Negative Guide.pdf", the short guide to the negative tool that the
tool's help image opens: two A4 pages of German text in Helvetica, set line
by line (WinAnsiEncoding, so the umlauts are single bytes of code page 1252).

Usage: negative_guide.py OUTPUT.pdf
"""
import sys

TITLE = 'Das Negativ-Werkzeug'

# (kind, text): 'h' a heading, 'p' a paragraph (wrapped), '-' a list item, '' a page break.
CONTENT = [
    ('p', 'Diese kurze Anleitung beschreibt, wie Sie Farbnegative mit dem Negativ-Werkzeug in ein '
          'ausgewogenes Positiv umwandeln. Das Werkzeug erscheint, sobald Sie im Bildrahmen "Negativ" '
          'w\u00e4hlen, und bleibt ge\u00f6ffnet, solange der aktuelle Rahmen ein Negativ ist.'),
    ('h', '1. Filmtyp und Belichtung'),
    ('p', 'W\u00e4hlen Sie in den drei Listen oben nacheinander den Hersteller, die Filmreihe und das '
          'Filmprofil. Kennen Sie den Film nicht, w\u00e4hlen Sie "<Andere>": dann stehen alle Profile '
          'zur Wahl, die keinem bekannten Hersteller angeh\u00f6ren.'),
    ('p', 'Mit dem Regler darunter gleichen Sie eine Unter- oder \u00dcberbelichtung des Films aus. '
          'Im Feld daneben k\u00f6nnen Sie den Wert in Blenden eintippen, zwischen -3,0 und +3,0. '
          'Hat das Profil nur eine Kurve, bleiben Regler und Feld gesperrt.'),
    ('h', '2. Die Seite "Expansion"'),
    ('p', 'Ein Klick auf die Pfeiltaste klappt das Werkzeug auf. Die Seite "Expansion" zeigt das '
          'Histogramm des Vorschaubildes mit den Grenzen der Filmmaske: zwischen der unteren und der '
          'oberen Marke wird das Negativ auf den vollen Tonwertumfang gedehnt.'),
    ('-', 'Ziehen Sie eine Marke mit der Maus, um die Grenze eines Kanals von Hand zu setzen.'),
    ('-', '"Auto" erkennt die Filmmaske selbst. Bei 8-Bit-Bildern wird das Vorschaubild dazu einmal '
          'neutral gelesen und die Grenzen werden aus seinem Histogramm bestimmt.'),
    ('-', 'Der Regler "Auto-Toleranz" l\u00e4sst in den Lichtern einen kleinen Teil der Bildpunkte '
          'unber\u00fccksichtigt; nach dem Loslassen wird die Maske neu erkannt.'),
    ('-', '"Reset" setzt die Maske auf den vollen Umfang zur\u00fcck.'),
    ('-', 'Bei 8-Bit-Bildern \u00fcbernimmt "\u00dcbernehmen" die neuen Grenzen; die Vorschau wird '
          'danach neu eingelesen. Die Schaltfl\u00e4che ist nur aktiv, solange sich die Werte der Seite '
          'von den geltenden unterscheiden.'),
    ('', ''),
    ('h', '3. Farbr\u00e4nder bei 16-Bit-Bildern'),
    ('p', 'Bei Bildern mit 16 Bit je Kanal zeigt die Seite zwei Farbr\u00e4der: links die Farbe, die '
          'der dunkelste Teil des Bildes erhalten soll, rechts die Farbe der hellsten Stelle. Ziehen '
          'Sie im Rad, um Farbwinkel und S\u00e4ttigung zu w\u00e4hlen, und im Balken daneben, um die '
          'Helligkeit zu \u00e4ndern. "Umschalten RGB-CMY" vertauscht die Darstellung.'),
    ('h', '4. Negativ-Daten speichern und laden'),
    ('p', 'In der Liste der Negativ-Daten sichern Sie eine gelungene Filmmaske unter einem eigenen '
          'Namen ("Speichern...") und laden sie sp\u00e4ter f\u00fcr Filme derselben Sorte wieder. '
          'Gespeicherte Daten passen jeweils nur zur Bittiefe, mit der sie angelegt wurden.'),
    ('h', '5. Die Seite "Kurven"'),
    ('p', 'Auf der Seite "Kurven" bearbeiten Sie die Kennlinien des gew\u00e4hlten Filmprofils. Mit der '
          'Pipette klicken Sie in der Vorschau auf eine Stelle, die neutral grau sein soll; das Werkzeug '
          'passt die Kurven daraufhin an. Ge\u00e4nderte Profile speichern Sie unter einem neuen Namen.'),
    ('h', 'Tipps'),
    ('-', 'Legen Sie den Rahmen so, dass er nur das Bild und keinen unbelichteten Filmrand enth\u00e4lt.'),
    ('-', 'Arbeiten Sie zuerst mit "Auto" und korrigieren Sie danach einzelne Kan\u00e4le von Hand.'),
    ('-', 'Schlie\u00dfen Sie das Werkzeug, um zum Positiv zur\u00fcckzukehren.'),
]

PAGE_WIDTH, PAGE_HEIGHT = 595, 842
MARGIN = 64
BODY_SIZE, HEADING_SIZE, TITLE_SIZE = 11, 13, 20
# Helvetica's advance widths (1/1000 em) of the printable ASCII characters;
# other characters count as an average letter.
HELVETICA = dict(zip(
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~',
    [278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278] + [556] * 10 +
    [278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
     667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556,
     278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334,
     260, 334, 584]))


def text_width(text, size, bold=False):
    units = sum(HELVETICA.get(c, 556) for c in text)
    return units * size / 1000.0 * (1.05 if bold else 1.0)


def wrap(text, size, width):
    lines, line = [], ''
    for word in text.split():
        candidate = word if not line else line + ' ' + word
        if text_width(candidate, size) <= width:
            line = candidate
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def pdf_string(text):
    data = text.encode('cp1252')
    for special in (b'\\', b'(', b')'):
        data = data.replace(special, b'\\' + special)
    return b'(' + data + b')'


def layout():
    """The pages as lists of (font, size, x, y, text)."""
    pages, page = [], []
    y = PAGE_HEIGHT - MARGIN - TITLE_SIZE
    page.append(('F2', TITLE_SIZE, MARGIN, y, TITLE))
    y -= 2 * BODY_SIZE
    width = PAGE_WIDTH - 2 * MARGIN
    for kind, text in CONTENT:
        if kind == '':
            pages.append(page)
            page, y = [], PAGE_HEIGHT - MARGIN - HEADING_SIZE
            continue
        if kind == 'h':
            y -= HEADING_SIZE * 0.6
            page.append(('F2', HEADING_SIZE, MARGIN, y, text))
            y -= HEADING_SIZE * 1.5
            continue
        indent = 14 if kind == '-' else 0
        for i, line in enumerate(wrap(text, BODY_SIZE, width - indent)):
            if kind == '-' and i == 0:
                page.append(('F1', BODY_SIZE, MARGIN, y, '\u2013'))
            page.append(('F1', BODY_SIZE, MARGIN + indent, y, line))
            y -= BODY_SIZE * 1.4
        y -= BODY_SIZE * 0.5
    pages.append(page)
    return pages


def page_stream(lines, number, count):
    out = [b'BT']
    for font, size, x, y, text in lines:
        out.append(b'/%s %d Tf 1 0 0 1 %.1f %.1f Tm %s Tj' % (font.encode(), size, x, y, pdf_string(text)))
    footer = f'Seite {number} von {count}'
    out.append(b'/F1 9 Tf 1 0 0 1 %.1f %d Tm %s Tj' % (PAGE_WIDTH - MARGIN - text_width(footer, 9), MARGIN // 2,
                                                       pdf_string(footer)))
    out.append(b'ET')
    return b'\n'.join(out) + b'\n'


def build():
    pages = layout()
    objects = []  # object n is objects[n - 1]

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    tree = add(None)
    regular = add(b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>')
    bold = add(b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>')
    kids = []
    for number, lines in enumerate(pages, 1):
        stream = page_stream(lines, number, len(pages))
        content = add(b'<< /Length %d >>\nstream\n' % len(stream) + stream + b'endstream')
        kids.append(add(b'<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R '
                        b'/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> >>'
                        % (tree, PAGE_WIDTH, PAGE_HEIGHT, content, regular, bold)))
    objects[catalog - 1] = b'<< /Type /Catalog /Pages %d 0 R >>' % tree
    objects[tree - 1] = (b'<< /Type /Pages /Kids [' + b' '.join(b'%d 0 R' % k for k in kids) +
                         b'] /Count %d >>' % len(kids))
    info = add(b'<< /Title %s /Producer (negative_guide.py) >>' % pdf_string('Negative Guide'))

    data = bytearray(b'%PDF-1.4\n%\xe2\xe3\xcf\xd3\n')
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b'%d 0 obj\n' % n + body + b'\nendobj\n'
    xref = len(data)
    data += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    data += b''.join(b'%010d 00000 n \n' % offset for offset in offsets)
    data += b'trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (
        len(objects) + 1, catalog, info, xref)
    return bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], 'wb') as out:
        out.write(build())


if __name__ == '__main__':
    main()
