#!/usr/bin/python3
"""Drives the window program as a screen reader user would, through AT-SPI, and walks what it shows.

    atspi_walk.py PROGRAM FILE

Encrypts FILE (the profile wipes the original) by filling the dialogs through AT-SPI, reads the wipe
meter's pass and percentage while it wipes, then opens the guide and walks it. Every window met is
walked: an interactive control without a name is listed and fails the run. Runs on a private D-Bus
session with the accessibility bus (dbus-run-session), under an X server.
"""
import os
import subprocess
import sys
import time

import pyatspi

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_SCROLL_BAR,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU,
    pyatspi.ROLE_LINK, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PROGRESS_BAR,
}
problems = []
walked = []


def say(text):
    print(text, flush=True)


def application(pid, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    sys.exit("the program never reached the accessibility bus")


def windows(app):
    found = []
    for index in range(app.childCount):
        try:
            found.append(app.getChildAtIndex(index))
        except Exception:
            pass
    return found


def window(app, name, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        for candidate in windows(app):
            try:
                if candidate.name == name and candidate.getState().contains(pyatspi.STATE_SHOWING):
                    return candidate
            except Exception:
                pass
        time.sleep(0.1)
    sys.exit("no window named %r; there are %r" % (name, [w.name for w in windows(app)]))


def descendants(node, depth=0):
    yield node, depth
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from descendants(child, depth + 1)


def walk(win):
    """Lists the window's tree and notes every interactive control without a name."""
    name = win.name
    say("window %r" % name)
    try:
        for node, depth in descendants(win):
            role = node.getRole()
            say("  %s%s %r" % ("  " * depth, node.getRoleName(), node.name))
            if role in INTERACTIVE and not node.name.strip():
                problems.append("%s: a %s without a name" % (name, node.getRoleName()))
    except Exception as error:  # the program must answer for every window it shows
        problems.append("%s could not be read: %s" % (name, error))
        return
    walked.append(name)


def find(win, role, name=None):
    for node, _ in descendants(win):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    raise LookupError("no %s %r in %r" % (role, name, win.name))


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click", "activate", "Toggle"):
            action.doAction(index)
            return
    action.doAction(0)


def open_modal(node):
    """Presses an item that opens a modal dialog: the press answers only once the dialog closes,
    so its answer is not waited for."""
    pyatspi.setTimeout(500, 60000)
    try:
        press(node)
    except Exception:
        pass
    pyatspi.setTimeout(25000, 60000)


def type_into(node, text):
    node.queryEditableText().setTextContents(text)


def main():
    program, original = sys.argv[1], sys.argv[2]
    crypt = original + ".crp"
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    # The X server takes connections a moment after it is started.
    for _ in range(100):
        if subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            break
        time.sleep(0.1)
    process = subprocess.Popen([program, "-encrypt", original], env=env)
    try:
        app = application(process.pid)
        names = window(app, "Specify File Names (Encrypting)")
        walk(names)
        type_into(find(names, pyatspi.ROLE_TEXT, "Name of Encrypted Version Of File"), crypt)
        press(find(names, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        password = window(app, "Enter Encryption Password")
        walk(password)
        for field in ("Enter the password to use to encrypt the file",
                      "Type the password again to confirm"):
            type_into(find(password, pyatspi.ROLE_PASSWORD_TEXT, field), "Tiger7 Lamp Ocean")
        press(find(password, pyatspi.ROLE_PUSH_BUTTON, "OK"))

        wipe = window(app, "Wiping Original File", timeout=120)
        walk(wipe)
        readings = []
        while True:
            try:
                if not wipe.getState().contains(pyatspi.STATE_SHOWING):
                    break
                bar = find(wipe, pyatspi.ROLE_PROGRESS_BAR)
                label = find(wipe, pyatspi.ROLE_LABEL)
                reading = (label.name, bar.queryValue().currentValue, bar.description)
            except Exception as error:  # the meter must answer as long as it shows
                if "Wiping Original File" in [w.name for w in windows(app)]:
                    problems.append("the wipe meter could not be read: %s" % error)
                break
            if not readings or readings[-1] != reading:
                readings.append(reading)
                say("  wipe meter: %r" % (reading,))
            time.sleep(0.05)
        # How many readings a pass gives depends on the disk's speed: on a fast one the first
        # pass can end while the meter is walked. Two readings from two passes show that the
        # meter answers and moves.
        passes = {pass_ for pass_, _, _ in readings}
        if len(readings) < 2 or len(passes) < 2:
            problems.append("the wipe meter was read only as %r" % readings)

        message = window(app, "Quorvane 1.0", timeout=60)
        walk(message)
        press(find(message, pyatspi.ROLE_PUSH_BUTTON, "OK"))

        main_window = [w for w in windows(app) if w.name.endswith("Quorvane")][0]
        walk(main_window)
        # The options and the About box, each walked and closed.
        for item, title, button in (
                ("Options...", "Select Encryption and Decryption Options", "Cancel"),
                ("About Quorvane...", "About Quorvane 1.0", "OK")):
            open_modal(find(main_window, pyatspi.ROLE_MENU_ITEM, item))
            dialog = window(app, title)
            walk(dialog)
            press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, button))
        press(find(main_window, pyatspi.ROLE_MENU_ITEM, "Quorvane Help"))
        help_window = window(app, "Quorvane Help")
        walk(help_window)
        roles = [node.getRole() for node, _ in descendants(help_window)]
        for role, what in ((pyatspi.ROLE_DOCUMENT_FRAME, "a document"),
                           (pyatspi.ROLE_HEADING, "headings"), (pyatspi.ROLE_LINK, "links")):
            if role not in roles:
                problems.append("the help window shows no %s" % what)
    finally:
        process.terminate()
        process.wait(timeout=10)
    for problem in problems:
        say("PROBLEM: " + problem)
    say("walked: %r" % walked)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
