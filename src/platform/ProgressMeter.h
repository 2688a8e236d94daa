#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quorvane {

// The operation meter that the method routines drive while they copy a file.
class ProgressMeter {
 public:
  virtual ~ProgressMeter() = default;
  // Shows the meter with its four texts and the bar at 0.
  virtual void Begin(const std::string& caption, const std::string& sourcePath,
                     const std::string& targetPath, const std::string& methodLine) = 0;
  // Shows the meter for a step that moves no bytes (a key's derivation): its caption, the file it
  // is for and a detail, with no target; the bar moves through SetPercent. A meter that counts
  // bytes shows none for it.
  virtual void BeginStep(const std::string& caption, const std::string& path,
                         const std::string& detail) {
    Begin(caption, path, std::string(), detail);
  }
  // Moves the bar (0..100) and lets pending user-interface events run a bounded number of times.
  virtual void SetPercent(int percent) = 0;
  // True once the user has asked to cancel; never reset.
  virtual bool IsCancelled() const = 0;
  // Removes the meter from the screen.
  virtual void DestroyWindow() = 0;
  // For a run over many files, or over contents whose length is known only at their end: the
  // file now being read or written, and the bytes done of bytesTotal (0 when not known). The
  // bar still moves only through SetPercent. A meter that shows only its bar ignores it.
  virtual void ShowProgress(const std::string& /*currentPath*/, std::uint64_t /*bytesDone*/,
                            std::uint64_t /*bytesTotal*/) {}
};

// A meter that shows nothing and is never cancelled: for runs nobody watches.
class QuietProgressMeter : public ProgressMeter {
 public:
  void Begin(const std::string&, const std::string&, const std::string&,
             const std::string&) override {}
  void SetPercent(int) override {}
  bool IsCancelled() const override { return false; }
  void DestroyWindow() override {}
};

// The wipe meter: a title, a pass label and a bar, no button, no events pumped.
class WipeMeter {
 public:
  virtual ~WipeMeter() = default;
  // Shows the meter with the label "Pass 1" and the bar at 0.
  virtual void Begin() = 0;
  virtual void SetBar(int position) = 0;
  virtual void SetPassLabel(const std::string& text) = 0;
  // Called while a pass writes, after each part: a meter in a window answers the window system
  // and screen readers here (no user input); the bar does not move.
  virtual void Working() {}
  // Removes the meter from the screen.
  virtual void Close() = 0;
};

// Where the file routines get their meters from: each call puts up a new one.
class Meters {
 public:
  virtual ~Meters() = default;
  virtual std::unique_ptr<ProgressMeter> NewProgressMeter() = 0;
  virtual std::unique_ptr<WipeMeter> NewWipeMeter() = 0;
};

}  // namespace quorvane
