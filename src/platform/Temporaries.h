#pragma once

#include <signal.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace quorvane {

// The temporaries this process is writing (outputs not yet in place), so that a signal that
// ends the process takes them with it: they may hold decrypted data.
void RegisterTemporary(const std::string& path);
// A folder being filled (a folder being restored): removed with everything in it.
void RegisterTemporaryFolder(const std::string& path);
void UnregisterTemporary(const std::string& path);

// Holds back every signal while it lives; they arrive when it ends.
class SignalsHeldBack {
 public:
  SignalsHeldBack() noexcept;
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t m_saved{};  // the caller's mask
};

// Every catchable signal whose default action ends the process, but for those the program
// handles itself (handledElsewhere): on one of them the registered temporaries are removed and
// the process then ends as the signal would have ended it.
void RemoveTemporariesOnEndingSignals(std::initializer_list<int> handledElsewhere);

// Looks in the folder of finalName for temporaries that earlier runs left (killed, or cut off
// by a power failure): "*.quorvane-partial-*" files and folders that no running program holds. Each
// found is kept for TakeLeftovers, once in the life of the process.
void NoteLeftoversBeside(const std::string& finalName);
// The leftovers noted since the last call, each named once.
std::vector<std::string> TakeLeftovers();

// The mark in the name of every temporary output.
inline constexpr char kTemporaryMark[] = ".quorvane-partial-";

// A free-looking temporary name beside finalName: "<folder>/<name>.quorvane-partial-XXXXXX"
// (six random letters and digits), the name cut so that the component stays within the file
// system's limit.
std::string TemporaryNameFor(const std::string& finalName);

}  // namespace quorvane
