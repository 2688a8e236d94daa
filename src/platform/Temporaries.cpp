/*
 * Tracks this process's temporaries in a fixed table that a signal handler reads without locks:
 * Register claims a free slot, UnregisterTemporary frees it, and the handler installed by
 * RemoveTemporariesOnEndingSignals deletes each ready entry before letting the signal end the
 * process. SignalsHeldBack blocks all signals for a scope, so a create and its registration have
 * no signal between them. NoteLeftoversBeside gathers marked names that no run holds locked, each
 * once per process, for TakeLeftovers to hand over.
 */
#include "platform/Temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "platform/HiddenList.h"
#include "platform/TreeRemoval.h"

namespace quorvane {

namespace {

// Slots a signal handler may read: a path is written while its slot is Writing and read only
// once it is Ready, so the handler never sees half a name.
enum SlotState : int { Free, Writing, Ready };
struct Slot {
  std::atomic<int> state{Free};
  bool folder = false;
  char path[PATH_MAX] = {};
};
// At most 16 temporaries are tracked at once; Register drops a path silently when every slot is
// taken or the path does not fit PATH_MAX.
constexpr std::size_t kSlots = 16;
std::array<Slot, kSlots> g_slots;

extern "C" void RemoveTemporariesAndEnd(int signal) {
  const int savedErrno = errno;
  for (Slot& slot : g_slots) {
    if (slot.state.load() != Ready) continue;
    if (!slot.folder) {
      unlink(slot.path);
      continue;
    }
    // The folder's own folder, then the folder by its name in it.
    char* slash = std::strrchr(slot.path, '/');
    int parent = AT_FDCWD;
    const char* name = slot.path;
    if (slash != nullptr) {
      *slash = '\0';
      // A path such as "/x" leaves an empty folder part, which stands for the root; a folder that
      // cannot be opened is left in place.
      parent = open(slash == slot.path ? "/" : slot.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      name = slash + 1;
    }
    if (parent == AT_FDCWD || parent >= 0) RemoveTreeAt(parent, name);
    if (parent >= 0) close(parent);
  }
  errno = savedErrno;
  // Ended as the signal would have ended the process.
  struct sigaction fallback {};
  // Putting back the default action and raising again ends the process with this signal's own
  // status.
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

constexpr std::size_t kNameMax = 255;  // bytes in one path component

// Six random letters and digits for a temporary's name.
std::string RandomSuffix() {
  static constexpr char kAlphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy source: the exclusive create still refuses a name that is taken.
    static unsigned counter = 0;
    // Mixes the process id with a counter so that successive calls differ; the six bytes are 5-bit
    // steps through that one value.
    const auto seed = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string suffix;
  for (const unsigned char byte : bytes) suffix += kAlphabet[byte % (sizeof kAlphabet - 1)];
  return suffix;
}

}  // namespace

std::string TemporaryNameFor(const std::string& finalName) {
  const PathParts parts = SplitPath(finalName);
  const std::string tail = kTemporaryMark + RandomSuffix();
  // Cuts the name so that it plus the mark and suffix fit one 255-byte component: a 255-byte name
  // loses as many bytes as the tail has.
  std::string name = parts.name.substr(0, kNameMax - tail.size());
  const std::string folder = finalName.find('/') == std::string::npos ? "" : parts.folder;
  if (folder.empty()) return name + tail;
  return (folder == "/" ? "/" : folder + "/") + name + tail;
}

namespace {

std::mutex g_leftoversMutex;
std::set<std::string> g_leftoversTold;
std::vector<std::string> g_leftoversFound;

// True when a running program holds the file (it is an output being written).
bool HeldByARun(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  // Only EWOULDBLOCK counts as held; a file that cannot be opened or locked for another reason is
  // reported as a leftover.
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

}  // namespace

SignalsHeldBack::SignalsHeldBack() noexcept {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &m_saved);
}

SignalsHeldBack::~SignalsHeldBack() {
  pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
}

namespace {

void Register(const std::string& path, bool folder) {
  if (path.size() >= PATH_MAX) return;
  for (Slot& slot : g_slots) {
    int expected = Free;
    // The compare-exchange claims a Free slot, so two threads never write one slot; Ready is
    // stored only after the path is complete.
    if (!slot.state.compare_exchange_strong(expected, Writing)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.folder = folder;
    slot.state.store(Ready);
    return;
  }
}

}  // namespace

void RegisterTemporary(const std::string& path) {
  Register(path, false);
}

void RegisterTemporaryFolder(const std::string& path) {
  Register(path, true);
}

void UnregisterTemporary(const std::string& path) {
  for (Slot& slot : g_slots) {
    int expected = Ready;
    // Every Ready slot with this path is freed, passing through Writing so that the handler never
    // reads a slot while it changes.
    if (slot.state.load() != Ready || path != slot.path) continue;
    if (slot.state.compare_exchange_strong(expected, Writing)) slot.state.store(Free);
  }
}

void RemoveTemporariesOnEndingSignals(std::initializer_list<int> handledElsewhere) {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int signal :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU}) {
    if (std::find(handledElsewhere.begin(), handledElsewhere.end(), signal) !=
        handledElsewhere.end()) {
      continue;
    }
    sigaction(signal, &action, nullptr);
  }
}

void NoteLeftoversBeside(const std::string& finalName) {
  const std::string folder =
      finalName.find('/') == std::string::npos ? "." : SplitPath(finalName).folder;
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return;
  std::vector<std::string> found;
  while (const dirent* entry = readdir(entries)) {
    // Any entry whose name holds the mark counts, file or folder, whatever comes before it.
    if (std::strstr(entry->d_name, kTemporaryMark) == nullptr) continue;
    const std::string path = (folder == "/" ? std::string() : folder) + "/" + entry->d_name;
    if (!HeldByARun(path)) found.push_back(path);
  }
  closedir(entries);
  std::sort(found.begin(), found.end());
  const std::lock_guard lock(g_leftoversMutex);
  for (const std::string& path : found) {
    // Insert succeeds only for a path not told before, so each leftover is handed out once even
    // when outputs share a folder.
    if (g_leftoversTold.insert(path).second) g_leftoversFound.push_back(path);
  }
}

std::vector<std::string> TakeLeftovers() {
  const std::lock_guard lock(g_leftoversMutex);
  // Empties the found list, so each leftover is taken once.
  return std::exchange(g_leftoversFound, {});
}

}  // namespace quorvane
