/*
 * Fault injection for file tests: one Faults object, made and installed as the file hook on first
 * use, tells the file layer how much of a write may go through, whether an operation fails, and
 * whether a read of a given name fails, while the free functions arm or disarm each fault. Every
 * member runs under one mutex, so setters and hook calls see each other's changes in order.
 */
#include "support/FileFaults.h"

#include <algorithm>
#include <cstddef>
#include <mutex>

#include "platform/FileFaultHook.h"

namespace quorvane::test {
namespace {

class Faults : public FileFaultHook {
 public:
  std::size_t AllowedBytes(std::size_t count, int& error) override {
    std::lock_guard lock(m_mutex);
    error = 0;
    // With no budget set the whole write goes through; error was cleared above, so an earlier
    // fault does not carry into this call.
    if (!m_bytesLeft) return count;
    const std::uint64_t allowed = std::min<std::uint64_t>(count, *m_bytesLeft);
    *m_bytesLeft -= allowed;
    // Budget 10: a 4-byte write gets 4 (6 left), an 8-byte one gets 6 with the error, and every
    // later write gets 0 with the error.
    if (allowed < count) error = m_bytesError;
    return static_cast<std::size_t>(allowed);
  }

  int OperationFault() override {
    std::lock_guard lock(m_mutex);
    ++m_operations;
    if (!m_operationsLeft) return 0;
    // Countdown 2: the first two operations pass (2 to 1 to 0), the third fails and disarms the
    // fault, so it fires once.
    if (*m_operationsLeft == 0) {
      m_operationsLeft.reset();
      return m_operationError;
    }
    --*m_operationsLeft;
    return 0;
  }

  int ReadFault(const std::string& fileName) override {
    std::lock_guard lock(m_mutex);
    // A suffix match on the name; a match disarms it, so only the first matching read fails.
    if (!m_readNameEnd || fileName.size() < m_readNameEnd->size() ||
        fileName.compare(fileName.size() - m_readNameEnd->size(), std::string::npos,
                         *m_readNameEnd) != 0) {
      return 0;
    }
    m_readNameEnd.reset();
    return m_readError;
  }

  void SetRead(std::optional<std::string> nameEnd, int error) {
    std::lock_guard lock(m_mutex);
    m_readNameEnd = std::move(nameEnd);
    m_readError = error;
  }

  void SetWrite(std::optional<std::uint64_t> bytesBeforeFault, int error) {
    std::lock_guard lock(m_mutex);
    m_bytesLeft = bytesBeforeFault;
    m_bytesError = error;
  }

  void SetOperation(std::optional<std::uint64_t> operationsBeforeFault, int error) {
    std::lock_guard lock(m_mutex);
    m_operationsLeft = operationsBeforeFault;
    m_operationError = error;
    // Re-arming also restarts the count that FileOperations reports.
    m_operations = 0;
  }

  std::uint64_t Operations() {
    std::lock_guard lock(m_mutex);
    return m_operations;
  }

 private:
  std::mutex m_mutex;
  std::optional<std::uint64_t> m_bytesLeft;  // bytes before every write fails
  int m_bytesError = ENOSPC;
  std::optional<std::uint64_t> m_operationsLeft;  // operations before one fails
  int m_operationError = EIO;
  std::uint64_t m_operations = 0;
  std::optional<std::string> m_readNameEnd;  // reads of files whose name ends so fail
  int m_readError = EIO;
};

// Installed the first time a test asks for a fault, and kept for the rest of the process.
Faults& TheFaults() {
  // The lambda runs only once, under the language's rule for function statics, and the object is
  // never deleted, so the installed pointer never dangles.
  static Faults* const faults = [] {
    auto* made = new Faults;
    SetFileFaultHook(made);
    return made;
  }();
  return *faults;
}

}  // namespace

void SetWriteFault(std::optional<std::uint64_t> bytesBeforeFault, int error) {
  TheFaults().SetWrite(bytesBeforeFault, error);
}

void SetOperationFault(std::optional<std::uint64_t> operationsBeforeFault, int error) {
  TheFaults().SetOperation(operationsBeforeFault, error);
}

std::uint64_t FileOperations() {
  return TheFaults().Operations();
}

void SetReadFault(std::optional<std::string> nameEnd, int error) {
  TheFaults().SetRead(std::move(nameEnd), error);
}

}  // namespace quorvane::test
