// The window's event loop while a Strong crypt is made: the longest time between two turns of
// the loop, from the password's OK to the completion, for a 64 MiB file under new crypts' real
// key derivation and the real meters over a window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "dialogs/CProgressDlg.h"
#include "ops/AppState.h"
#include "ops/Commands.h"
#include "support/SampleBytes.h"
#include "support/ScriptedDesktop.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

// Answers the dialogs at once, as a person who has typed them would, and shows the real meters.
class MeteredDesktop : public ScriptedDesktop {
 public:
  explicit MeteredDesktop(QWidget* owner) : m_owner(owner) {}
  std::unique_ptr<ProgressMeter> NewProgressMeter() override {
    return std::make_unique<CProgressDlg>(m_owner);
  }

 private:
  QWidget* m_owner;
};

void BM_StrongEncryptionLongestPause(benchmark::State& state) {
  TempDir dir;
  const std::string original = dir / "big.bin";
  const std::string crypt = dir / "big.crp";
  WriteFileBytes(original, SampleBytes(64 << 20));
  QWidget window;
  window.resize(640, 480);
  window.show();

  qint64 longest = 0;
  for (auto _ : state) {
    std::remove(crypt.c_str());
    MeteredDesktop desktop(&window);
    desktop.AnswerEncryptNames(FileNames{original, crypt});
    desktop.AnswerEncryptPassword("kestrel-quiet-harbour-41");
    AppState app;
    app.options.EncryptionMethod = "Strong";
    app.options.AlwaysShowStats = 0;

    QElapsedTimer sinceLastTurn;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceLastTurn.restart()); });
    turn.start();
    sinceLastTurn.start();
    if (OnFileEncrypt(app, desktop, "") != Outcome::Completed) {
      state.SkipWithError("the encryption did not complete");
      break;
    }
    longest = std::max(longest, sinceLastTurn.elapsed());
  }
  state.counters["longest_pause_ms"] = static_cast<double>(longest);
}
BENCHMARK(BM_StrongEncryptionLongestPause)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quorvane::test

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
