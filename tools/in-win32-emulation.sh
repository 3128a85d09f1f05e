#!/usr/bin/env bash
# Runs a command where this machine's kernel runs no 32-bit programs itself:
# in a user and mount namespace of its own, a binfmt_misc instance of its own
# hands i386 ELF programs (Wine's 32-bit loader first) to Debian's
# qemu-i386-static. Nothing outside the namespace sees the registration.
#   in-win32-emulation.sh --probe
#       exits with 0 when Wine's 32-bit loader starts that way
#   in-win32-emulation.sh BUILD_DIR COMMAND...
#       runs COMMAND with the machine's shared 32-bit Wine prefix (made once,
#       ~/.cache/zir-wine32-prefix) in place of BUILD_DIR/wineprefix and one
#       wine server alive from start to end, then stops that server and the
#       display the build's wine-run.sh started; exits with COMMAND's code
set -u
qemu=/usr/bin/qemu-i386-static

if [ -z "${ZIR_IN_WIN32_EMULATION:-}" ]; then
  [ -x "$qemu" ] || { echo "no $qemu (Debian's qemu-user-static)" >&2; exit 1; }
  export ZIR_IN_WIN32_EMULATION=1
  exec unshare --user --map-root-user --mount --propagation private -- bash "$0" "$@"
fi

# An instance of its own: a binfmt_misc mounted in a new user namespace is
# that namespace's alone. Flag F opens qemu now, whatever the mounts later.
mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 1
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
echo ":zir-i386:M::$magic:$mask:$qemu:F" > /proc/sys/fs/binfmt_misc/register || exit 1

if [ "${1:-}" = --probe ]; then
  exec /usr/lib/wine/wine --version >/dev/null 2>&1
fi
[ $# -ge 2 ] || { echo "usage: $0 --probe | BUILD_DIR COMMAND..." >&2; exit 2; }
build=$(realpath -- "$1") || exit 2
shift

export WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
# A program runs 20 to 50 times slower through qemu: test drivers stretch their waits so much.
export ZIR_WAIT_FACTOR=${ZIR_WAIT_FACTOR:-20}
# Under qemu a prefix takes many minutes to make: one per machine, beside the
# third-party cache, made under a lock into a folder of its own that gets its
# name only once complete.
prefix=${ZIR_WINE32_PREFIX:-$HOME/.cache/zir-wine32-prefix}
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    echo "making the shared 32-bit Wine prefix $prefix (once per machine)..."
    started=$SECONDS
    rm -rf "$prefix.new"
    WINEPREFIX=$prefix.new wine wineboot -i >/dev/null 2>&1 9>&-
    # No window manager under Xvfb: Wine draws captions and frames itself.
    WINEPREFIX=$prefix.new wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 9>&-
    WINEPREFIX=$prefix.new wineserver -w 9>&-
    [ -f "$prefix.new/system.reg" ] || { echo "the 32-bit Wine prefix could not be made" >&2; exit 1; }
    mv "$prefix.new" "$prefix"
    echo "the shared 32-bit Wine prefix took $((SECONDS - started)) s"
  fi
) 9>"$prefix.lock" || exit 1

# The build's wine-run.sh finds the shared prefix where it keeps its own.
mkdir -p "$build/wineprefix"
mount --bind "$prefix" "$build/wineprefix" || exit 1
export WINEPREFIX=$build/wineprefix

# Each new wine server starts the prefix's system processes again, minutes
# under qemu: one persistent server serves every program of the run.
wineserver -p
"$@"
status=$?
# The display the run started, and the server with it.
[ -x "$build/stop-display.sh" ] && "$build/stop-display.sh"
wineserver -k >/dev/null 2>&1
exit "$status"
