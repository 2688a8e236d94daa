/*
 * Lets a later start of the program pass its command line to the instance already running, over a
 * local socket. InstanceSocketPath picks a socket in a folder only the user may enter. The
 * starting process sends WithAbsoluteNames' result through HandToRunningInstance as one
 * length-prefixed QByteArray and waits for a single kTaken byte. The running process's
 * InstanceServer, once Listen succeeds, reads that array on each connection, decodes it, answers
 * and passes the files to its callback. Encode and Decode must keep the same field order.
 */
#include "app/RunningInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdlib>
#include <filesystem>

namespace quorvane {

namespace {

// Bounds each separate wait (connect, write, each read), not the hand-over as a whole.
constexpr int kWaitMilliseconds = 3000;
// Any other answer, or none, counts as not taken.
constexpr char kTaken = 'k';

// True when path is a folder of the user's that no one else may enter (or creates it so).
bool PrivateFolder(const std::string& path) {
  // An existing path is accepted only after the checks below. lstat does not follow a symlink, so
  // a link there fails S_ISDIR. A folder with any group or other permission bit set, such as 0755,
  // is refused, not changed.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

QByteArray Encode(const CommandLineInfo& files) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Layout: the start's file name, a quint32 count, then per action a qint32 action and a name.
  out << QByteArray::fromStdString(files.fileName) << static_cast<quint32>(files.actions.size());
  for (const CommandLineInfo::ActionFile& file : files.actions) {
    out << static_cast<qint32>(file.action) << QByteArray::fromStdString(file.fileName);
  }
  return bytes;
}

bool Decode(const QByteArray& bytes, CommandLineInfo& files) {
  QDataStream in(bytes);
  QByteArray name;
  quint32 count = 0;
  in >> name >> count;
  files.fileName = name.toStdString();
  // Reading stops as soon as the stream fails, so a large count in short data does not loop to its
  // end.
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    qint32 action = 0;
    in >> action >> name;
    // Only action values from 0 through Upgrade's value are accepted; any other value rejects the
    // whole request.
    if (action < 0 || action > static_cast<qint32>(CommandLineInfo::FileAction::Upgrade)) {
      return false;
    }
    files.actions.push_back({static_cast<CommandLineInfo::FileAction>(action), name.toStdString()});
  }
  // Data cut short leaves the stream failed, and this returns false; fileName may already be set
  // by then.
  return in.status() == QDataStream::Ok;
}

std::string Absolute(const std::string& name) {
  // An empty or absolute name is returned unchanged; if absolute() fails, the relative name is
  // kept.
  if (name.empty() || name.front() == '/') return name;
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.string();
}

}  // namespace

std::string InstanceSocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // XDG_RUNTIME_DIR is used only when it holds an absolute path; otherwise euid 1000 gives
  // "/tmp/quorvane-1000".
  std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/quorvane"
                                                    : "/tmp/quorvane-" + std::to_string(geteuid());
  if (!PrivateFolder(folder)) return {};
  return folder + "/instance";
}

CommandLineInfo WithAbsoluteNames(CommandLineInfo files) {
  files.fileName = Absolute(files.fileName);
  for (CommandLineInfo::ActionFile& file : files.actions) file.fileName = Absolute(file.fileName);
  return files;
}

bool HandToRunningInstance(const std::string& socketPath, const CommandLineInfo& files) {
  // An empty path means no private place was found, so no running program can be reached.
  if (socketPath.empty()) return false;
  QLocalSocket socket;
  socket.connectToServer(QFile::decodeName(socketPath.c_str()));
  if (!socket.waitForConnected(kWaitMilliseconds)) return false;
  const QByteArray request = Encode(files);
  QDataStream out(&socket);
  // This outer write adds its own length prefix to the encoded bytes, which the server's read
  // transaction needs to tell when the whole request has arrived.
  out << request;
  if (!socket.waitForBytesWritten(kWaitMilliseconds)) return false;
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(kWaitMilliseconds)) return false;
  }
  char answer = 0;
  return socket.getChar(&answer) && answer == kTaken;
}

InstanceServer::InstanceServer(std::string socketPath,
                               std::function<void(const CommandLineInfo&)> take)
    : m_socketPath(std::move(socketPath)), m_take(std::move(take)) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen() {
  if (m_socketPath.empty()) return false;
  m_server = std::make_unique<QLocalServer>();
  // UserAccessOption limits the socket to the user who runs the program.
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = QFile::decodeName(m_socketPath.c_str());
  if (!m_server->listen(name)) {
    // A socket left by a program that ended without closing it: nobody answers there.
    QLocalSocket probe;
    probe.connectToServer(name);
    // An answer within 500 ms means a live program owns the socket, so it is left alone.
    if (probe.waitForConnected(500)) return false;  // another program of the user runs
    // Removes the stale socket before listening again.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) return false;
  }
  connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceServer::OnConnection);
  return true;
}

void InstanceServer::OnConnection() {
  // Takes every pending connection; each socket deletes itself once it disconnects.
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream in(socket);
      in.startTransaction();
      QByteArray request;
      in >> request;
      // A failed commit rolls the stream back, and the next readyRead tries the whole read again.
      if (!in.commitTransaction()) return;  // the rest is still on its way
      CommandLineInfo files;
      // When decoding fails no kTaken is sent, so the starting process gets false and opens its
      // own window. The answer is flushed before m_take runs.
      if (Decode(request, files)) {
        socket->putChar(kTaken);
        socket->flush();
        m_take(files);
      }
      socket->disconnectFromServer();
    });
  }
}

}  // namespace quorvane
