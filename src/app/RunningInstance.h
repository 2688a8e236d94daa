#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"

class QLocalServer;

namespace quorvane {

// The socket through which a later start hands its files to the program already running: in
// the user's runtime folder ($XDG_RUNTIME_DIR, which only the user may enter), else in a folder
// under /tmp that the program makes the user's alone; empty when no such place can be had.
std::string InstanceSocketPath();

// The files of a start with their names made absolute against the current folder, so that
// another process finds them.
CommandLineInfo WithAbsoluteNames(CommandLineInfo files);

// Hands the files of this start to the program listening on socketPath; true once it took
// them (this start then ends), false when no program listens or it did not answer in time.
bool HandToRunningInstance(const std::string& socketPath, const CommandLineInfo& files);

// Listens, for the running program, for later starts, and passes their files to take on the
// window's thread.
class InstanceServer : public QObject {
  Q_OBJECT

 public:
  InstanceServer(std::string socketPath, std::function<void(const CommandLineInfo&)> take);
  ~InstanceServer() override;
  // Starts listening, taking over a socket that no program answers on; false when it cannot.
  bool Listen();

 private:
  void OnConnection();

  std::string m_socketPath;
  std::function<void(const CommandLineInfo&)> m_take;
  std::unique_ptr<QLocalServer> m_server;
};

}  // namespace quorvane
