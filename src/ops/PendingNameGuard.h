#pragma once

#include <string>
#include <utility>

#include "ops/AppState.h"

namespace quorvane {

// Clears the pending file name when the command that holds it ends, on every path, a file error
// passing through included, so that a later command starts with empty dialog fields.
class PendingNameGuard {
 public:
  explicit PendingNameGuard(AppState& app) noexcept : m_app(app) {}
  ~PendingNameGuard() { m_app.m_strPendingFile.clear(); }

  // The pending name, taken over by the command and cleared at once: a command started while
  // this one runs (Encrypt from the menu while the meter pumps events) must not be offered the
  // file this one holds.
  std::string Take() { return std::exchange(m_app.m_strPendingFile, std::string()); }
  PendingNameGuard(const PendingNameGuard&) = delete;
  PendingNameGuard& operator=(const PendingNameGuard&) = delete;

 private:
  AppState& m_app;
};

}  // namespace quorvane
