#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>

#include "ops/Original.h"
#include "platform/CFileException.h"
#include "platform/CoreTexts.h"
#include "platform/ProgressMeter.h"

namespace quorvane {

namespace {

constexpr std::size_t kInputBufferBytes = std::size_t{1} << 20;

// Standard input's bytes until it ends, read in order; it is never read again, so the crypt
// cannot be compared with it, and there is nothing to wipe.
class InputOriginal final : public Original {
 public:
  InputOriginal() {
    m_source.kind = SourceKind::Stream;
    m_source.path = QUORVANE_TEXT("Core", "standard input");
    // Restored as a new file: the owner's alone, made when it was encrypted.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    m_source.stamp = {0600, now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec)};
    m_source.unchanged = [] { return true; };
    m_source.writeContents = [path = m_source.path](const ContentsSink& sink,
                                                    ProgressMeter& meter) {
      const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kInputBufferBytes);
      std::uint64_t done = 0;
      for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer.get(), kInputBufferBytes);
        if (got < 0 && errno != EINTR) {
          throw CFileException(CFileException::CauseFromErrno(errno), path, errno);
        }
        // A read that a signal broke off is a moment to look at the cancel.
        if (got > 0) {
          sink(buffer.get(), static_cast<std::size_t>(got));
          done += static_cast<std::uint64_t>(got);
          meter.ShowProgress(path, done, 0);
        }
        if (meter.IsCancelled()) return false;
        if (got == 0) return true;
      }
    };
  }

  const PlainSource& Source() const override { return m_source; }
  // A crypt needs no secrecy of its own: a new file's bits.
  unsigned CryptPermissions() const override { return 0666; }
  bool CanBeWiped() const override { return false; }
  bool WipeAndDelete(bool, const std::string&, Desktop&) override { return true; }
  void Close() override {}

 private:
  PlainSource m_source;
};

}  // namespace

std::unique_ptr<Original> StandardInputOriginal() {
  return std::make_unique<InputOriginal>();
}

}  // namespace quorvane
