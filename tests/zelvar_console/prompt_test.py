#!/usr/bin/env python3
"""zelvar_console's prompt at a real terminal (a pseudo-terminal): a person's
keys go in, what the terminal shows comes out. Linux runs the console
itself, the Windows builds run it under Wine, whose console then reads the
terminal.

  prompt_test.py CONSOLE OTHER_LIBRARY [wine-run ARCH]
"""
import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time

console, other = sys.argv[1], sys.argv[2]
launcher = sys.argv[3:]
UP, CTRL_D = "\x1b[A", "\x04"
TIMEOUT = 60 if launcher else 15
failures = []


def visible(data):
    """The text a person reads: colours, cursor moves and carriage returns left out."""
    text = data.decode("utf-8", "replace")
    # Wine's console draws blanks by moving the cursor on.
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
    text = re.sub(r"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07|\x1b[()][0-9A-Za-z]|\x1b[=>]", "", text)
    return text.replace("\r", "")


class Terminal:
    def __init__(self, *args):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # A wide terminal, so that no message is folded at 80 columns.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 250, 0, 0))
            os.execvp(launcher[0] if launcher else console, launcher + [console] + list(args))
        self.seen = b""
        self.checked = 0

    def read_for(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    return False
                if not chunk:
                    return False
                self.seen += chunk
        return True

    def expect(self, what, why):
        """Waits until what shows after everything checked so far."""
        end = time.time() + TIMEOUT
        while time.time() < end:
            text = visible(self.seen)
            at = text.find(what, self.checked)
            if at >= 0:
                self.checked = at + len(what)
                return True
            if not self.read_for(0.1):
                break
        text = visible(self.seen)
        at = text.find(what, self.checked)
        if at >= 0:
            self.checked = at + len(what)
            return True
        failures.append(f"{why}: {what!r} not shown; the terminal showed:\n{text[self.checked:]}")
        print("FAIL:", failures[-1], flush=True)
        return False

    def type(self, keys):
        os.write(self.fd, keys.encode("utf-8"))

    def ends(self, why):
        """Waits for the program's end; its exit status, or None."""
        end = time.time() + TIMEOUT
        while time.time() < end:
            self.read_for(0.1)
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(status)
        failures.append(f"{why}: the console did not end; it showed:\n{visible(self.seen)[self.checked:]}")
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        return None


# A suggestion, the history brought back by the Up arrow, and Ctrl-D.
t = Terminal()
t.expect("zelvar> ", "the prompt")
t.type("Opn\r")
t.expect("did you mean Open?", "a suggestion")
t.expect("zelvar> ", "the prompt after a mistake")
t.type("call DeviceTst\r")
t.expect('no method "DeviceTst"; did you mean DeviceTest?', "the command line's call before a name")
t.expect("zelvar> ", "the prompt after a mistake")
t.type("GetInterfaceRevision\r")
t.expect("= 3001", "a call")
t.expect("zelvar> ", "the prompt after a call")
t.type(UP + "\r")
t.expect("> GetInterfaceRevision()", "the Up arrow brings the last line back")
t.expect("= 3001", "the line from the history runs")
t.expect("zelvar> ", "the prompt")
# The first line, edited: Opn -> Op -> Open. The Windows console keeps a
# line run again from the history once more; the console's own history does not.
t.type(UP * (4 if launcher else 3) + "\x7f" + "en\r")
t.expect("> Open()", "an edited line from the history")
t.expect("= true", "Open answers")
t.expect("zelvar> ", "the prompt")
t.type(CTRL_D)
status = t.ends("Ctrl-D on an empty line ends the prompt")
if status is not None and status != 0:
    failures.append(f"exit status {status} after a session with typos ended by Ctrl-D, not 0")

# Typed before the prompt shows, while the program starts: the terminal still
# has its own line discipline then, which turns Enter into a line feed.
t = Terminal()
t.type("GetInterfaceRevision\r")
t.expect("= 3001", "a line typed before the prompt showed")
t.expect("zelvar> ", "the prompt after it")
t.type(CTRL_D)
t.ends("Ctrl-D ends the prompt")

# Russian at the prompt.
t = Terminal("--lang", "ru")
t.expect("ККТ> ", "the Russian prompt")
t.type("ТестУстройство\r")
t.expect('у компоненты нет метода "ТестУстройство"; может быть, ТестУстройства?', "a Russian error and suggestion")
t.expect("ККТ> ", "the prompt")
t.type("Отключить zelvar1 лишний\r")
t.expect("Отключить принимает 1 аргумент", "a Russian error naming the method as typed")
t.type(CTRL_D)
t.ends("Ctrl-D ends the Russian prompt")

# A register that is not the emulator: asked once before a fiscal document.
t = Terminal("--library", other)
t.expect("zelvar> ", "the prompt with another library")
t.type('OpenShift zelvar1 ""\r')
t.expect("prints a real fiscal document", "the question before a fiscal document")
t.expect("[y/N] ", "the question's answers")
t.type("n\r")
t.expect("OpenShift was not sent", "a no leaves the call unsent")
t.expect("zelvar> ", "the prompt after a no")
t.type('OpenShift zelvar1 ""\r')
t.expect("[y/N] ", "asked again after a no")
t.type("y\r")
t.expect('> OpenShift(zelvar1, "")', "a yes sends the call")
t.expect("zelvar> ", "the prompt")
t.type('CloseShift zelvar1 ""\r')
t.expect("> CloseShift(zelvar1", "not asked again after a yes")
t.type(CTRL_D)
t.ends("Ctrl-D ends the prompt")
if visible(t.seen).count("[y/N]") != 2:
    failures.append(f"asked {visible(t.seen).count('[y/N]')} times, not twice (a no, then a yes for good)")

for f in failures:
    print("FAIL:", f)
print("prompt test:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
