"""A Windows program of a session test, started under the runner, whose report lines are read as they
come, so that the test can act between them."""
import queue
import subprocess
import threading

from seeded_session import run, wait_factor


PROCESS_LINE = 'interactive: process '


def process_of(lines):
    """The Windows process the test host announced in its report lines, or None."""
    return next((line[len(PROCESS_LINE):] for line in lines if line.startswith(PROCESS_LINE)), None)


def close_by_message(runner, folder, process):
    """Closes one process's windows by a message, as their close box does (taskkill without /f). By process, not
    by image name: another test's program of the same name may be running under the same wine server. True when
    the message was sent."""
    return run(runner, folder, ['taskkill.exe', '/pid', process])[0]


class Program:
    """A Windows program whose report lines are read as they come."""

    def __init__(self, runner, folder, args):
        self.lines = []
        self._queue = queue.Queue()
        self.process = subprocess.Popen(([runner] if runner else []) + args, cwd=folder, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self._queue.put(line.rstrip('\r\n'))
        self._queue.put(None)

    def wait_for(self, start, seconds=120):
        """The first line from now on that starts with start, or None when the program ended or went quiet
        for seconds (stretched by ZIR_WAIT_FACTOR)."""
        while True:
            try:
                line = self._queue.get(timeout=seconds * wait_factor())
            except queue.Empty:
                return None
            if line is None:
                return None
            print(line)
            self.lines.append(line)
            if line.startswith(start):
                return line

    def end(self, runner, folder, image):
        """Closes the program's windows by a message, as their close box does; its exit status. The test host is
        closed by the process it announced; another program by its image name, which only it may use."""
        # On a loaded machine the runner can fail to start taskkill itself; the close is then sent again.
        for _ in range(3):
            if self.process.poll() is not None:
                break
            process = process_of(self.lines)
            sent = (close_by_message(runner, folder, process) if process
                    else run(runner, folder, ['taskkill.exe', '/im', image])[0])
            if sent:
                break
        self.wait_for('\0', 300)
        return self.process.wait(timeout=300 * wait_factor())
