#include "dialogs/RecentFiles.h"

#include <dlfcn.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane {
namespace {

// GTK's and GLib's functions, looked up in the GTK library the GTK platform theme loaded (the
// program does not link GTK, and the theme's libraries are not in the global scope).
struct GList {
  void* data;
  GList* next;
  GList* prev;
};
struct GtkRecent {
  void* (*getDefault)();
  GList* (*items)(void*);
  const char* (*uri)(void*);
  void (*unrefInfo)(void*);
  int (*hasItem)(void*, const char*);
  int (*removeItem)(void*, const char*, void**);
  unsigned long (*connect)(void*, const char*, void (*)(), void*, void*, int);
  char* (*toUri)(const char*, const char*, void**);
  void (*free)(void*);
  void (*freeList)(GList*);

  // nullptr where GTK is not loaded.
  static const GtkRecent* InProcess() {
    static const std::optional<GtkRecent> recent = Find();
    return recent ? &*recent : nullptr;
  }

 private:
  static std::optional<GtkRecent> Find() {
    void* library = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return std::nullopt;
    GtkRecent gtk{};
    const auto find = [library](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    if (find(gtk.getDefault, "gtk_recent_manager_get_default") &&
        find(gtk.items, "gtk_recent_manager_get_items") &&
        find(gtk.uri, "gtk_recent_info_get_uri") && find(gtk.unrefInfo, "gtk_recent_info_unref") &&
        find(gtk.hasItem, "gtk_recent_manager_has_item") &&
        find(gtk.removeItem, "gtk_recent_manager_remove_item") &&
        find(gtk.connect, "g_signal_connect_data") && find(gtk.toUri, "g_filename_to_uri") &&
        find(gtk.free, "g_free") && find(gtk.freeList, "g_list_free"))
      return gtk;
    return std::nullopt;
  }
};

QSet<QString> GtkEntries(const GtkRecent& gtk) {
  QSet<QString> entries;
  GList* items = gtk.items(gtk.getDefault());
  for (GList* item = items; item; item = item->next) {
    entries.insert(QString::fromUtf8(gtk.uri(item->data)));
    gtk.unrefInfo(item->data);
  }
  gtk.freeList(items);
  return entries;
}

// The addresses to take out of GTK's list once GTK has added them, with the time they were
// chosen: GTK adds a file within moments, so one it has not added after a minute is forgotten.
std::vector<std::pair<QByteArray, QDateTime>>& Pending() {
  static std::vector<std::pair<QByteArray, QDateTime>> pending;
  return pending;
}

// GTK's list changed (GTK has written it): the pending addresses it now holds are taken out.
void TakeOutPending() {
  const GtkRecent* gtk = GtkRecent::InProcess();
  if (!gtk) return;
  void* manager = gtk->getDefault();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  auto& pending = Pending();
  for (auto entry = pending.begin(); entry != pending.end();) {
    if (gtk->hasItem(manager, entry->first.constData())) {
      gtk->removeItem(manager, entry->first.constData(), nullptr);
      entry = pending.erase(entry);
    } else if (entry->second.secsTo(now) > 60) {
      entry = pending.erase(entry);
    } else {
      ++entry;
    }
  }
}

void OnGtkListChanged(void* /*manager*/, void* /*data*/) {
  TakeOutPending();
}

QSet<QString> EntriesIn(const QString& folder) {
  const QStringList names = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files);
  return QSet<QString>(names.begin(), names.end());
}

}  // namespace

RecentFilesKeeper::RecentFilesKeeper()
    : m_documents(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/RecentDocuments")),
      m_kdeEntries(EntriesIn(m_documents)) {
  if (const GtkRecent* gtk = GtkRecent::InProcess()) m_gtkEntries = GtkEntries(*gtk);
}

RecentFilesKeeper::~RecentFilesKeeper() {
  for (const QString& entry : EntriesIn(m_documents)) {
    if (!m_kdeEntries.contains(entry)) QFile::remove(m_documents + u'/' + entry);
  }
}

void RecentFilesKeeper::Chosen(const QString& path) {
  const GtkRecent* gtk = GtkRecent::InProcess();
  if (!gtk) return;
  char* uri = gtk->toUri(QFile::encodeName(path).constData(), nullptr, nullptr);
  if (!uri) return;
  const QByteArray address(uri);
  gtk->free(uri);
  if (m_gtkEntries.contains(QString::fromUtf8(address))) return;  // the user's own
  static const bool connected = [gtk] {
    using Callback = void (*)();
    gtk->connect(gtk->getDefault(), "changed", reinterpret_cast<Callback>(&OnGtkListChanged),
                 nullptr, nullptr, 0);
    return true;
  }();
  static_cast<void>(connected);
  Pending().emplace_back(address, QDateTime::currentDateTimeUtc());
  TakeOutPending();  // in case GTK added it already
}

}  // namespace quorvane
