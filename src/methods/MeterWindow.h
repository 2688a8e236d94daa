#pragma once

#include "platform/ProgressMeter.h"

namespace quorvane::detail {

// Takes the meter's window down when an exception leaves the loop, as destroying the meter
// object would.
class MeterWindow {
 public:
  explicit MeterWindow(ProgressMeter& meter) : m_meter(meter) {}
  ~MeterWindow() {
    if (!m_closed) {
      try {
        m_meter.DestroyWindow();
      } catch (...) {  // an exception is already on its way out
      }
    }
  }
  MeterWindow(const MeterWindow&) = delete;
  MeterWindow& operator=(const MeterWindow&) = delete;

  void Destroy() {
    m_closed = true;
    m_meter.DestroyWindow();
  }

 private:
  ProgressMeter& m_meter;
  bool m_closed = false;
};

}  // namespace quorvane::detail
