#!/usr/bin/env python3
"""The built data source under Wine's own builtin source manager (twain_32.dll,
WINEDLLOVERRIDES=twain_32=b), which nobody here wrote: the test host loads the
manager by its file name and reaches the source only through it.

usage: wine_manager_session.py <wine runner> <bin folder> <wine prefix> <bits> <case>

Wine's manager lists only the sources C:\\windows\\twain_<bits>\\sane.ds and
gphoto2.ds (bits 64 for 64-bit programs), so for the run the module takes the
place of Wine's sane.ds in the build tree's prefix, its settings folder beside
it leading to the run's folder seeded by tools/seeded_session.py; both are
put back afterwards. Cases:
  native, memory  the palette's Scan clicked with the mouse: MSG_XFERREADY comes
                  back through the manager and the image, taken in that mode,
                  is pixel-identical to the generated source image
  quit            a mouse click on the palette's "Beenden": MSG_CLOSEDSREQ
  close_box       a mouse click on the close box of the source's window: MSG_CLOSEDSREQ
  conformance_native, conformance_memory
                  over a 24-bit RGB image: every capability CAP_SUPPORTEDCAPS
                  lists, with every message, in states 4 and 5, then the image
                  by that transfer as the answers announced it: grey at the
                  image's own resolution (the stored frame has 100 dpi), each
                  pixel the mean of the source's three samples
  told_native, told_memory
                  over the RGB image with no frame stored by an earlier session:
                  the host sets nothing but the mechanism, and what state 4
                  tells is what DAT_IMAGEINFO and that transfer then give
Exits with 77 (skipped) when this Wine has no twain_32 for the architecture.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from seeded_session import HEIGHT, WIDTH, prepare, run, sample  # noqa: E402
import transfer_expect  # noqa: E402

SOURCE_NAME = 'Quillbrook ZIR (32 Bit)'
COMMON = ['loaded the source manager twain_32.dll', 'MSG_OPENDSM: rc=0',
          'source manager lists "%s"' % SOURCE_NAME, 'ProductName: %s' % SOURCE_NAME, 'MSG_OPENDS: rc=0',
          'MSG_DISABLEDS: rc=0', 'MSG_CLOSEDS: rc=0', 'all answers as expected']
CASES = {
    'native': (['--transfer', 'native', '--palette-scan', '--out', 'received.bmp'],
               ['Scan pressed on the floating palette', 'MSG_XFERREADY seen at the source manager',
                'DAT_IMAGENATIVEXFER: rc=6', 'MSG_ENDXFER: count 0', 'images transferred: 1']),
    'memory': (['--transfer', 'memory', '--palette-scan', '--out', 'received.pgm'],
               ['Scan pressed on the floating palette', 'MSG_XFERREADY seen at the source manager',
                'MSG_ENDXFER: count 0', 'images transferred: 1']),
    'quit': (['--quit-click'], ['"Beenden" clicked on the floating palette', 'MSG_CLOSEDSREQ seen at the source manager']),
    'close_box': (['--close-box'], ['close box clicked', 'MSG_CLOSEDSREQ seen at the source manager']),
    'conformance_native': (['--conformance', 'native', '--out', 'received.bmp'],
                           ['CAP_SUPPORTEDCAPS lists 15 capabilities', 'MSG_ENDXFER: rc=0']),
    'conformance_memory': (['--conformance', 'memory', '--out', 'received.pgm'],
                           ['CAP_SUPPORTEDCAPS lists 15 capabilities', 'MSG_ENDXFER: rc=0']),
    'told_native': (['--negotiate', 'told-native'], ['MSG_ENDXFER: rc=0']),
    'told_memory': (['--negotiate', 'told-memory'], ['MSG_ENDXFER: rc=0']),
}


# No filter, with the sharpening parameters and the screen ruling a new frame has.
FILTER_DEFAULTS = [0, 10, 50, 100, 0, 50, 50, 0]
SCREEN_RULING = 152


def grey_of_rgb(x, y, channel=0, bits=8):
    """The grey sample of a colour pixel: the rounded mean of its three samples."""
    return (sum(sample(x, y, c, bits) for c in range(3)) + 1) // 3


def install(prefix, bits, folder):
    """The module in the prefix's source folder as sane.ds (Wine's own placeholder kept aside in the run
    folder), its settings folder there a link to the run folder's seeded one. The folder to restore."""
    sources = os.path.join(prefix, 'drive_c', 'windows', 'twain_%s' % bits)
    os.makedirs(sources, exist_ok=True)
    module, settings = os.path.join(sources, 'sane.ds'), os.path.join(sources, 'Quillbrook')
    if os.path.exists(module):
        shutil.copy(module, os.path.join(folder, 'sane.ds.kept'))
    shutil.copy(os.path.join(folder, 'QB ZIR.ds'), module)
    if os.path.islink(settings):
        os.unlink(settings)  # left by a run that was stopped
    os.symlink(os.path.join(folder, 'Quillbrook'), settings)
    return sources


def restore(sources, folder):
    """The prefix's source folder as Wine made it."""
    settings, kept = os.path.join(sources, 'Quillbrook'), os.path.join(folder, 'sane.ds.kept')
    if os.path.islink(settings):
        os.unlink(settings)
    if os.path.exists(kept):
        shutil.copy(kept, os.path.join(sources, 'sane.ds'))
    else:
        os.remove(os.path.join(sources, 'sane.ds'))


def main():
    runner, bin_folder, prefix, bits, case = sys.argv[1:6]
    options, wanted = CASES[case]
    folder = tempfile.mkdtemp(prefix='zir_wine_manager_')
    sources = None
    try:
        channels = 3 if case.startswith(('conformance', 'told')) else 1
        # The told cases start as a first session: no frame stored. The conformance table's frame is stored at
        # 100 dpi, so that the image's own 150 dpi the table sets differs from what comes unasked.
        frames = 0 if case.startswith('told') else 1
        stored_at_100 = FILTER_DEFAULTS + [SCREEN_RULING, 100] if case.startswith('conformance') else None
        problems = [] if prepare(folder, bin_folder, runner, channels, frames=frames,
                                 filter=stored_at_100) else ['seeding failed']
        sources = install(prefix, bits, folder)
        # Wine's own manager; the recording one that seeding put beside the host stays unused.
        os.environ['WINEDLLOVERRIDES'] = 'twain_32=b;sane.ds=n'
        ok, lines = run(runner, folder, ['twainhost.exe', SOURCE_NAME, '--manager', 'twain_32.dll'] + options)
        skipped = [line for line in lines if line.startswith('skipped:')]
        if skipped and not problems:
            print(skipped[0])
            sys.exit(77)
        if not ok:
            problems.append('the host failed')
        problems += ['missing line: ' + line for line in COMMON + wanted if line not in lines]
        problems += ['unexpected message box: ' + line for line in lines if line.startswith('notice:')]
        if os.path.exists(os.path.join(folder, 'fakedsm.log')):
            problems.append('the recording source manager was called instead of Wine\'s')
        if '--out' in options:
            name = options[options.index('--out') + 1]
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                problems.append(name + ' not written')
            else:
                # A neutral 8-bit frame hands on the generator's own samples, grey of colour as their mean.
                data = transfer_expect.received(path, 1)
                expected = grey_of_rgb if channels == 3 else sample
                problems += [name + ': ' + p for p in transfer_expect.check_pixels(data, WIDTH, HEIGHT, 1, 8,
                                                                                    list(range(256)), expected)]
    finally:
        if sources:
            restore(sources, folder)
        shutil.rmtree(folder, ignore_errors=True)
    for problem in problems:
        print('FAIL', problem)
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
