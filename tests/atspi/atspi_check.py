#!/usr/bin/python3
"""The window as a screen reader meets it, over AT-SPI on a session bus: the I/O page's meters
offer their reading as value and name and tell each change, lamps carry their state, Tab walks
the page from the meters on, the start page's web address is a link, and the statement pages
of the program page are page tabs.

Usage: atspi_check.py TROVELA_BINARY   (inside an X server and a D-Bus session)
"""
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT = 30.0  # seconds: the bound of every wait for a state, never a measure


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def wait_for(what, probe):
    """Polls probe until it gives something; the state is what is waited for."""
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail("nicht erreicht: " + what)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        yield from walk(child, depth + 1)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def find(app, role, name_start="", only_showing=True):
    return [n for n in walk(app) if n.get_role() == role and n.get_name().startswith(name_start)
            and (not only_showing or showing(n))]


def focused(app):
    for n in walk(app):
        if n.get_state_set().contains(Atspi.StateType.FOCUSED):
            return n
    return None


def labels_of(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name()
                      for i in range(relation.get_n_targets())]
    return " ".join(names).replace("&", "")


def check_labelled(pickers, wanted, where):
    named = [labels_of(n) for n in pickers]
    if len(pickers) < wanted or any(not name.strip() for name in named):
        fail("%s: Auswahlfelder ohne Beschriftung: %r" % (where, named))


def key(window, keys):
    subprocess.run(["xdotool", "key", "--window", window, "--clearmodifiers", keys], check=True)


def main():
    binary = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1", XDG_CONFIG_HOME=work)
    proc = subprocess.Popen([binary], cwd=work, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        check(proc)
    finally:
        proc.kill()
        proc.wait()


def check(proc):
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "Trovela Amber Kite"], capture_output=True, text=True,
                            timeout=WAIT).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    desktop = Atspi.get_desktop(0)

    def the_app():
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            if a is not None and a.get_process_id() == proc.pid:
                return a
        return None

    app = wait_for("Trovela am AT-SPI-Register", the_app)

    links = wait_for("Link der Startseite", lambda: find(app, Atspi.Role.LINK))
    print("ok: Link", links[0].get_name())

    key(window, "alt+e")
    meters = wait_for("Messinstrumente der E/A-Seite",
                      lambda: find(app, Atspi.Role.PROGRESS_BAR, "A-Eingang: "))
    meter = meters[0]
    first = meter.get_current_value()
    print("ok: Messinstrument", meter.get_name(), "Wert", first)

    # A change is told, not only there to be read: wait for the event.
    changes = []
    loop = GLib.MainLoop()

    def on_change(event):
        if event.source.get_name().startswith("A-Eingang: "):
            changes.append(event.source.get_current_value())
            loop.quit()

    listener = Atspi.EventListener.new(on_change)
    listener.register("object:property-change:accessible-value")
    GLib.timeout_add_seconds(int(WAIT), loop.quit)
    loop.run()
    listener.deregister("object:property-change:accessible-value")
    if not changes:
        fail("kein Ereignis für einen neuen Messwert")
    now = meter.get_current_value()
    name = meter.get_name()
    if not name.endswith(", %d" % now):
        fail("Name %r sagt nicht den Wert %d" % (name, now))
    print("ok: Änderung gemeldet, jetzt", name)

    lamps = [n for n in walk(app) if n.get_name().startswith("Digitaler Eingang")]
    if len(lamps) != 8 or any(n.get_role() != Atspi.Role.CHECK_BOX for n in lamps):
        fail("Lampen fehlen oder sind Füllflächen: %r" % [n.get_role_name() for n in lamps])
    values = find(app, Atspi.Role.LABEL, "Wert der digitalen Eingänge: ")
    if not values:
        fail("Wert der digitalen Eingänge ohne Zahl")
    # The lamps say the bits of the value; compared only when the value held still meanwhile.
    before = values[0].get_name()
    lit = [n.get_state_set().contains(Atspi.StateType.CHECKED) for n in lamps]
    number = int(before.rsplit(" ", 1)[1])
    if values[0].get_name() == before and lit != [bool(number >> bit & 1) for bit in range(8)]:
        fail("Lampen %r passen nicht zum Wert %d" % (lit, number))
    print("ok: Lampen", lamps[0].get_role_name(), "und", values[0].get_name())

    # Tab meets meter A, and meter B right after it.
    order = []
    for _ in range(40):
        key(window, "Tab")
        order.append(wait_for("Fokus", lambda: focused(app)).get_name())
        if len(order) >= 2 and order[-2].startswith("A-Eingang"):
            break
    if len(order) < 2 or not order[-2].startswith("A-Eingang") or \
            not order[-1].startswith("B-Eingang"):
        fail("Tab-Reihenfolge: %r" % order)
    print("ok: Tab von", order[-2], "zu", order[-1])

    # Every picker of the recorders is named by a label, not by its value.
    for page, wanted in (("y", 2), ("b", 1), ("x", 3)):
        key(window, "alt+" + page)
        pickers = wait_for("Auswahlfelder der Schreiber-Seite " + page,
                           lambda: find(app, Atspi.Role.COMBO_BOX) or None)
        check_labelled(pickers, wanted, page)
    print("ok: Auswahlfelder der Schreiber mit Beschriftung")

    key(window, "alt+p")
    tabs = wait_for("Seitenreiter der Anweisungen",
                    lambda: find(app, Atspi.Role.PAGE_TAB, "Ausgang", only_showing=False))
    print("ok: Anweisungen als Seitenreiter, etwa", tabs[0].get_name())
    # The statement page "Ausgang" through its tab's action, as a screen reader presses it.
    tabs[0].do_action(0)
    pickers = wait_for("Auswahlfelder der Anweisung",
                       lambda: [n for n in find(app, Atspi.Role.COMBO_BOX)
                                if "Ausgang" in labels_of(n)] or None)
    check_labelled(pickers, 2, "Ausgang")
    print("ok: Auswahlfelder der Anweisung:", [labels_of(n) for n in pickers])
    print("atspi: 8 passed, 0 failed")


if __name__ == "__main__":
    main()
