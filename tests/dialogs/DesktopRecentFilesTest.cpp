// The desktop's recent files after a chooser: GTK's chooser for real (run as
// dialogs_under_gtk_theme, with Debian's qt6-gtk-platformtheme under Xvfb), and KDE's folder of
// recent documents.
#include <dlfcn.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "GuiTest.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

// The few GTK functions the test drives the chooser with, looked up in the process (the GTK
// theme loaded GTK).
struct GList {
  void* data;
  GList* next;
  GList* prev;
};
struct Gtk {
  GList* (*listToplevels)(void*);
  const char* (*title)(void*);
  char* (*filename)(void*);
  int (*isChooser)(void*, unsigned long);
  unsigned long (*chooserType)();
  void (*response)(void*, int);
  void (*free)(void*);
  void (*freeList)(GList*);

  static std::optional<Gtk> InProcess() {
    Gtk gtk{};
    void* library = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return std::nullopt;
    const auto find = [library](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    if (find(gtk.listToplevels, "gtk_window_list_toplevels") &&
        find(gtk.title, "gtk_window_get_title") &&
        find(gtk.filename, "gtk_file_chooser_get_filename") &&
        find(gtk.isChooser, "g_type_check_instance_is_a") &&
        find(gtk.chooserType, "gtk_file_chooser_get_type") &&
        find(gtk.response, "gtk_dialog_response") && find(gtk.free, "g_free") &&
        find(gtk.freeList, "g_list_free"))
      return gtk;
    return std::nullopt;
  }

  // The chooser with this title, once it shows the file; nullptr until then.
  void* ChooserShowing(const QString& wanted, const std::string& file) const {
    void* found = nullptr;
    GList* windows = listToplevels(nullptr);
    for (GList* item = windows; item && !found; item = item->next) {
      const char* name = title(item->data);
      if (!name || QString::fromUtf8(name) != wanted || !isChooser(item->data, chooserType()))
        continue;
      char* shown = filename(item->data);
      if (shown && file == shown) found = item->data;
      free(shown);
    }
    freeList(windows);
    return found;
  }
};

// A list of recent files with one entry of the user's own, an hour old (GTK drops entries
// older than its maximum age when it writes the list), as GTK writes it.
std::string UsersList() {
  const std::string when = QDateTime::currentDateTimeUtc()
                               .addSecs(-3600)
                               .toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz000Z"))
                               .toStdString();
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xbel version=\"1.0\"\n"
         "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
         "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
         ">\n"
         "  <bookmark href=\"file:///home/ada/mine.odt\" added=\"" +
         when + "\" modified=\"" + when + "\" visited=\"" + when +
         "\">\n"
         "    <info>\n"
         "      <metadata owner=\"http://freedesktop.org\">\n"
         "        <mime:mime-type type=\"application/vnd.oasis.opendocument.text\"/>\n"
         "        <bookmark:applications>\n"
         "          <bookmark:application name=\"Writer\" exec=\"&apos;soffice %u&apos;\" "
         "modified=\"" +
         when +
         "\" count=\"1\"/>\n"
         "        </bookmark:applications>\n"
         "      </metadata>\n"
         "    </info>\n"
         "  </bookmark>\n"
         "</xbel>";
}

using DesktopRecentFiles = GuiTest;

TEST_F(DesktopRecentFiles, GtksChooserLeavesTheUsersListAsItWas) {
  const std::optional<Gtk> gtk = Gtk::InProcess();
  if (!gtk) GTEST_SKIP() << "runs where the GTK platform theme is loaded (dialogs_under_gtk_theme)";
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  ASSERT_TRUE(QDir().mkpath(data));
  const std::string list = (data + QStringLiteral("/recently-used.xbel")).toStdString();
  const std::string users = UsersList();
  WriteFileBytes(list, users);
  TempDir dir;
  const std::string chosen = dir / "secret-report.txt";
  WriteFileBytes(chosen, "to be wiped");

  // The desktop's own chooser, not Qt's.
  qputenv(kQtFileDialogVariable, "0");
  FileRequest request;
  request.title = QStringLiteral("Select File To Be Encrypted");
  request.filters = AllFilesFilters();
  request.initialName = QString::fromStdString(chosen);
  bool answered = false;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (void* chooser = gtk->ChooserShowing(request.title, chosen)) {
      poll.stop();
      answered = true;
      gtk->response(chooser, -5);  // GTK_RESPONSE_OK, as the chooser's Open button gives it
    } else if (waited.elapsed() > 10000) {
      poll.stop();
      ADD_FAILURE() << "GTK's chooser never showed the file";
    }
  });
  poll.start(20);
  const std::optional<QString> result = PlatformFileDialogs().Choose(nullptr, request);
  qputenv(kQtFileDialogVariable, "1");
  ASSERT_TRUE(answered);
  EXPECT_EQ(result, QString::fromStdString(chosen));
  // GTK adds the file and writes its list a moment after the chooser closes (a quarter of a
  // second on its timer); the list is looked at once GTK has had three seconds of its events.
  QTest::qWait(3000);
  EXPECT_EQ(ReadFileBytes(list), users);
}

TEST_F(DesktopRecentFiles, KdesNewEntriesGoAndTheUsersStay) {
  TempDir home;
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home / "data"));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/RecentDocuments");
  ASSERT_TRUE(QDir().mkpath(documents));
  const std::string mine = (documents + QStringLiteral("/mine.odt.desktop")).toStdString();
  const std::string entry = "[Desktop Entry]\nType=Link\nURL[$e]=file:///home/ada/mine.odt\n";
  WriteFileBytes(mine, entry);
  TempDir dir;
  FileRequest request;
  request.title = QStringLiteral("Select File To Be Encrypted");
  request.filters = AllFilesFilters();
  // What KDE's chooser does when it closes with a file: an entry of its own for the file.
  const std::string ours = (documents + QStringLiteral("/secret-report.txt.desktop")).toStdString();
  ModalScript script;
  script.Window([](QWidget* w) { return w->inherits("QFileDialog"); },
                [&](QWidget* w) {
                  WriteFileBytes(
                      ours, "[Desktop Entry]\nType=Link\nURL[$e]=file:///tmp/secret-report.txt\n");
                  qobject_cast<QDialog*>(w)->reject();
                },
                "file dialog");
  script.Start();
  EXPECT_EQ(PlatformFileDialogs().Choose(nullptr, request), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(ours));
  EXPECT_EQ(ReadFileBytes(mine), entry);
  qputenv("XDG_DATA_HOME", dataHome);
}

}  // namespace
}  // namespace quorvane::test
