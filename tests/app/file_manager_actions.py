"""The file managers' actions as installed, read the way each file manager reads them.

Installs the build under a temporary prefix, then checks: the Thunar "Send To" entries with
desktop-file-validate; Dolphin's service menus against KDE's keys (Type=Service, MimeType,
Actions with a [Desktop Action ...] group each); the Nemo actions' keys; the Caja actions'
keys; and the GNOME Files extension, imported with Debian's Nautilus typelib, listing its items
for a plain file, a folder, crypts and a mixed selection, and starting the program with the
item's switch and the files when an item is activated.

    file_manager_actions.py <build folder>

Exit status 0 when every check passes, 1 on a failure, 77 when a tool is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile

try:
    import gi

    gi.require_version("Nautilus", "4.0")
    from gi.repository import Gio, GLib, GObject, Nautilus
except (ImportError, ValueError) as missing:
    print(f"SKIP: {missing}")
    sys.exit(77)

CRYPT_TYPE = "application/x-quorvane-crypt"
# The action texts, character for character, and the switch each passes to the program.
ENCRYPT = ("Encrypt with Quorvane", "-encrypt")
CRYPT_ACTIONS = [("Decrypt with Quorvane", "-decrypt"), ("Check Password", "-check"),
                 ("Upgrade to Strong", "-upgrade")]
ALL_ACTIONS = [ENCRYPT] + CRYPT_ACTIONS

failures = []


def check(condition, message):
    if condition:
        print("ok:", message)
    else:
        print("FAIL:", message)
        failures.append(message)


def key_file(path):
    keys = GLib.KeyFile()
    keys.load_from_file(path, GLib.KeyFileFlags.NONE)
    return keys


def value(keys, group, key):
    try:
        return keys.get_string(group, key)
    except GLib.Error:
        return None


def split(text):
    return [part for part in (text or "").split(";") if part]


def expect_exec(where, exec_line, switch):
    check(exec_line == f"quorvane {switch} %F", f"{where}: Exec is '{exec_line}'")


def check_thunar(share):
    folder = os.path.join(share, "Thunar", "sendto")
    names = sorted(os.listdir(folder))
    check(names == [f"quorvane{s}.desktop" for _, s in sorted(ALL_ACTIONS, key=lambda a: a[1])],
          f"Thunar: the entries are {names}")
    labels = {}
    for name in names:
        path = os.path.join(folder, name)
        result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        check(result.returncode == 0 and not result.stdout.strip(),
              f"Thunar: desktop-file-validate {name}: {result.stdout.strip() or 'clean'}")
        keys = key_file(path)
        group = "Desktop Entry"
        label = value(keys, group, "Name")
        labels[label] = value(keys, group, "Exec")
        # An entry without MimeType is offered for every file and folder; the crypt entries
        # only for crypts.
        mime = split(value(keys, group, "MimeType"))
        check(mime == ([] if label == ENCRYPT[0] else [CRYPT_TYPE]),
              f"Thunar: {label} is for {mime or 'every file and folder'}")
    for label, switch in ALL_ACTIONS:
        expect_exec(f"Thunar: {label}", labels.get(label), switch)


def check_dolphin(share):
    folder = os.path.join(share, "kio", "servicemenus")
    offered = {}  # label -> (MimeType, excluded, Exec)
    for name in sorted(os.listdir(folder)):
        keys = key_file(os.path.join(folder, name))
        entry = "Desktop Entry"
        check(value(keys, entry, "Type") == "Service", f"Dolphin: {name} is Type=Service")
        mime = split(value(keys, entry, "MimeType"))
        check(bool(mime), f"Dolphin: {name} names the types it is for: {mime}")
        excluded = (value(keys, entry, "ExcludeServiceTypes") or "").split(",")
        actions = split(value(keys, entry, "Actions"))
        check(bool(actions), f"Dolphin: {name} lists its actions: {actions}")
        groups = [g for g in keys.get_groups()[0] if g != entry]
        check(sorted(groups) == sorted(f"Desktop Action {a}" for a in actions),
              f"Dolphin: {name} has one [Desktop Action ...] group per action: {groups}")
        for action in actions:
            group = f"Desktop Action {action}"
            label = value(keys, group, "Name")
            check(value(keys, group, "Icon") == "quorvane", f"Dolphin: {label} has the icon")
            offered[label] = (mime, excluded, value(keys, group, "Exec"))
    check(sorted(offered) == sorted(label for label, _ in ALL_ACTIONS),
          f"Dolphin: the actions are {sorted(offered)}")
    for label, switch in ALL_ACTIONS:
        mime, excluded, exec_line = offered.get(label, ([], [], None))
        expect_exec(f"Dolphin: {label}", exec_line, switch)
        if label == ENCRYPT[0]:
            check(mime == ["all/allfiles", "inode/directory"] and excluded == [CRYPT_TYPE],
                  f"Dolphin: {label} is for files and folders but crypts: {mime}, {excluded}")
        else:
            check(mime == [CRYPT_TYPE], f"Dolphin: {label} is for crypts: {mime}")


def check_nemo(share):
    folder = os.path.join(share, "nemo", "actions")
    labels = {}
    for name in sorted(os.listdir(folder)):
        check(name.endswith(".nemo_action"), f"Nemo: {name} ends in .nemo_action")
        keys = key_file(os.path.join(folder, name))
        group = "Nemo Action"
        label = value(keys, group, "Name")
        # Name, Exec and Selection are mandatory, and Extensions or Mimetypes.
        check(value(keys, group, "Selection") == "notnone",
              f"Nemo: {label} needs a selection")
        extensions = split(value(keys, group, "Extensions"))
        mime = split(value(keys, group, "Mimetypes"))
        expected = (["any"], []) if label == ENCRYPT[0] else ([], [CRYPT_TYPE])
        check((extensions, mime) == expected,
              f"Nemo: {label} is for Extensions={extensions} Mimetypes={mime}")
        check(value(keys, group, "Quote") == "double", f"Nemo: {label} quotes each path")
        check(split(value(keys, group, "Dependencies")) == ["quorvane"],
              f"Nemo: {label} depends on the program")
        labels[label] = value(keys, group, "Exec")
    check(sorted(labels) == sorted(label for label, _ in ALL_ACTIONS),
          f"Nemo: the actions are {sorted(labels)}")
    for label, switch in ALL_ACTIONS:
        expect_exec(f"Nemo: {label}", labels.get(label), switch)


def check_caja(share):
    folder = os.path.join(share, "file-manager", "actions")
    labels = {}
    for name in sorted(os.listdir(folder)):
        keys = key_file(os.path.join(folder, name))
        entry = "Desktop Entry"
        label = value(keys, entry, "Name")
        check(value(keys, entry, "Type") == "Action", f"Caja: {label} is Type=Action")
        profiles = split(value(keys, entry, "Profiles"))
        check(len(profiles) == 1, f"Caja: {label} has one profile: {profiles}")
        group = f"X-Action-Profile {profiles[0]}" if profiles else ""
        mime = split(value(keys, group, "MimeTypes"))
        expected = ["all/all", "!" + CRYPT_TYPE] if label == ENCRYPT[0] else [CRYPT_TYPE]
        check(mime == expected, f"Caja: {label} is for {mime}")
        check(value(keys, group, "SelectionCount") == ">0", f"Caja: {label} needs a selection")
        labels[label] = value(keys, group, "Exec")
    check(sorted(labels) == sorted(label for label, _ in ALL_ACTIONS),
          f"Caja: the actions are {sorted(labels)}")
    for label, switch in ALL_ACTIONS:
        expect_exec(f"Caja: {label}", labels.get(label), switch)


class SelectedFile(GObject.GObject, Nautilus.FileInfo):
    """A file as GNOME Files hands it to an extension: a local one, or one at a URI."""

    # One class for both: PyGObject installs a subclass's interface methods for its parent too.
    def __init__(self, path, mime_type, uri=None):
        super().__init__()
        self.path = path
        self.mime_type = mime_type
        self.location = Gio.File.new_for_uri(uri) if uri else Gio.File.new_for_path(path)

    def do_get_location(self):
        return self.location

    def do_get_uri(self):
        return self.location.get_uri()

    def do_get_mime_type(self):
        return self.mime_type

    def do_is_directory(self):
        return self.mime_type == "inode/directory"


def check_nautilus(share, work):
    folder = os.path.join(share, "nautilus-python", "extensions")
    sys.path.insert(0, folder)
    import quorvane  # noqa: E402  the installed extension

    # The program the items start: a stand-in on PATH that writes down its arguments.
    bin_folder = os.path.join(work, "bin")
    os.makedirs(bin_folder)
    record = os.path.join(work, "started")
    stand_in = os.path.join(bin_folder, "quorvane")
    with open(stand_in, "w") as script:
        script.write(f'#!/bin/sh\nprintf "%s\\n" "$@" > "{record}.tmp"\nmv "{record}.tmp" "{record}"\n')
    os.chmod(stand_in, 0o755)
    os.environ["PATH"] = bin_folder + os.pathsep + os.environ.get("PATH", "")

    menu = quorvane.QuorvaneMenu()
    plain = SelectedFile("/home/me/Tax papers/letter.txt", "text/plain")
    folder_item = SelectedFile("/home/me/Tax papers", "inode/directory")
    crypt = SelectedFile("/home/me/letter.crp", CRYPT_TYPE)
    other_crypt = SelectedFile("/home/me/photo.qzv7", CRYPT_TYPE)
    selections = [
        ("a file", [plain], [ENCRYPT[0]]),
        ("a folder", [folder_item], [ENCRYPT[0]]),
        ("a file and a folder", [plain, folder_item], [ENCRYPT[0]]),
        ("a crypt", [crypt], [label for label, _ in CRYPT_ACTIONS]),
        ("two crypts", [crypt, other_crypt], [label for label, _ in CRYPT_ACTIONS]),
        ("a file and a crypt", [plain, crypt], []),
        ("a remote file", [SelectedFile("", "text/plain", "sftp://host/letter.txt")], []),
        ("nothing", [], []),
    ]
    items_of = {}
    for name, files, expected in selections:
        items = menu.get_file_items(files)
        labels = [item.get_property("label") for item in items]
        print(f"GNOME Files: {name}: {labels}")
        check(labels == expected, f"GNOME Files: the items for {name} are {labels}")
        items_of[name] = items
    check(menu.get_background_items(None) == [], "GNOME Files: no item on the background")

    # Activating an item starts the program with its switch and the selected paths.
    for name, files, switch in [("two crypts", [crypt, other_crypt], "-check"),
                                ("a file and a folder", [plain, folder_item], "-encrypt")]:
        label = dict((s, l) for l, s in ALL_ACTIONS)[switch]
        item = next(i for i in items_of[name] if i.get_property("label") == label)
        if os.path.exists(record):
            os.remove(record)
        item.activate()
        context = GLib.MainContext.default()
        deadline = GLib.get_monotonic_time() + 10_000_000
        while not os.path.exists(record) and GLib.get_monotonic_time() < deadline:
            context.iteration(False)
            GLib.usleep(10_000)
        started = open(record).read().splitlines() if os.path.exists(record) else None
        expected = [switch, "--"] + [f.path for f in files]
        check(started == expected, f"GNOME Files: {label} started quorvane {started}")

    # Without the program on PATH, no item is offered.
    os.environ["PATH"] = os.pathsep.join(
        p for p in os.environ["PATH"].split(os.pathsep) if p != bin_folder)
    if GLib.find_program_in_path("quorvane") is None:
        check(menu.get_file_items([plain]) == [], "GNOME Files: no item without the program")


def main():
    build = sys.argv[1]
    for tool in ("desktop-file-validate", "cmake"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return 77
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        share = os.path.join(prefix, "share")
        check_thunar(share)
        check_dolphin(share)
        check_nemo(share)
        check_caja(share)
        check_nautilus(share, work)
    print(f"{len(failures)} failed" if failures else "every check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
