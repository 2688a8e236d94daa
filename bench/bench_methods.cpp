// Throughput of the block transforms on one 16 KiB block (in cache), in every variant this
// processor runs, and of each method routine over a 64 MiB file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "methods/BlockTransforms.h"
#include "methods/MethodRoutines.h"
#include "methods/TransformVariants.h"
#include "platform/CFile.h"
#include "platform/Notices.h"
#include "platform/ProgressMeter.h"

namespace quorvane {
namespace {

using detail::TransformVariant;

// Uses a fixed seed of 1, so every benchmark and every run starts from the same kCryptBlockSize
// bytes; each 32-bit draw is cut to its low byte.
std::vector<unsigned char> RandomBlock() {
  std::mt19937 engine(1);
  std::vector<unsigned char> block(kCryptBlockSize);
  for (auto& b : block) b = static_cast<unsigned char>(engine());
  return block;
}

// Transforms the same block in place on every iteration, so each pass works on the previous pass's
// output. DoNotOptimize and ClobberMemory keep the compiler from dropping the writes to the block.
void BlockBench(benchmark::State& state, detail::BlockFunction transform) {
  std::vector<unsigned char> block = RandomBlock();
  for (auto _ : state) {
    transform(block.data(), block.size());
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  // The reported throughput is iterations × block size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}

// The generator state starts at 47 and is passed by pointer, so it runs on from one iteration to
// the next instead of restarting.
void TrashBench(benchmark::State& state, detail::TrashFunction trash) {
  std::vector<unsigned char> block = RandomBlock();
  std::uint32_t generator = 47;
  for (auto _ : state) {
    trash(block.data(), block.size(), &generator);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}

// Notices that confirm the Trashed warning and show nothing, and silent meters.
class SilentDesktop : public Notices, public Meters {
 public:
  void Message(const std::string&, MessageIcon) override {}
  // Returning true lets the Trashed routine proceed without anyone answering its warning.
  bool ConfirmTrashed(const std::string&) override { return true; }
  std::unique_ptr<ProgressMeter> NewProgressMeter() override {
    return std::make_unique<QuietProgressMeter>();
  }
  std::unique_ptr<WipeMeter> NewWipeMeter() override { return nullptr; }
};

// A 64 MiB source file in a folder of its own, removed at exit.
class BenchFiles {
 public:
  // 64 << 20 = 67,108,864 bytes.
  static constexpr std::size_t kSourceSize = std::size_t{64} << 20;

  // Uses TMPDIR, or /tmp when TMPDIR is unset or empty. mkdtemp replaces the XXXXXX in the
  // pattern's own buffer, so pattern holds the created folder's path afterwards. The process
  // aborts if the folder or the source file cannot be created. The content uses seed 2, so it
  // differs from RandomBlock's bytes.
  BenchFiles() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvane-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    m_dir = pattern;
    std::vector<unsigned char> content(kSourceSize);
    std::mt19937 engine(2);
    for (auto& b : content) b = static_cast<unsigned char>(engine());
    CFile file;
    if (!file.Open(Source(), CFile::modeCreate | CFile::modeWrite)) std::abort();
    file.Write(content.data(), content.size());
  }
  // Deletes the folder with the source and any target; since Files() keeps a function-local
  // static, this runs at program exit.
  ~BenchFiles() { std::filesystem::remove_all(m_dir); }

  std::string Source() const { return m_dir + "/source.bin"; }
  std::string Target() const { return m_dir + "/target.bin"; }

 private:
  std::string m_dir;
};

// Built once, on the first call, and shared by every routine benchmark.
BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

void RoutineBench(benchmark::State& state, MethodRoutine routine) {
  SilentDesktop desktop;
  Files();  // made before the clock starts
  // Each iteration opens its own pair of files, so the measured time includes the opens as well as
  // the routine.
  for (auto _ : state) {
    CFile source;
    CFile target;
    if (!source.Open(Files().Source(), CFile::modeRead) ||
        !target.Open(Files().Target(), CFile::modeCreate | CFile::modeWrite)) {
      state.SkipWithError("cannot open the bench files");
      return;
    }
    // The routine's result goes to DoNotOptimize so the call cannot be discarded; the result
    // itself is not checked.
    benchmark::DoNotOptimize(routine(source, target, desktop, desktop));
  }
  // Counts the source's bytes per iteration, not what the routine writes to the target.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BenchFiles::kSourceSize));
}

int RegisterAll() {
  const struct {
    const char* name;
    // A pointer to a member of TransformVariant lets one table serve every variant;
    // variant->*t.function reads that variant's function.
    detail::BlockFunction TransformVariant::*function;
  } transforms[] = {
      {"SwapNibbles", &TransformVariant::swapNibbles},
      {"SecureScramble", &TransformVariant::secureScramble},
      {"SecureUnscramble", &TransformVariant::secureUnscramble},
      {"MaximumScramble", &TransformVariant::maximumScramble},
      {"MaximumUnscramble", &TransformVariant::maximumUnscramble},
  };
  for (const TransformVariant* variant : detail::AllTransformVariants()) {
    // Variants whose isSupported() returns false are not registered at all.
    if (!variant->isSupported()) continue;
    for (const auto& t : transforms) {
      benchmark::RegisterBenchmark((std::string(t.name) + "/" + variant->name).c_str(), BlockBench,
                                   variant->*t.function);
    }
    benchmark::RegisterBenchmark((std::string("TrashBytes/") + variant->name).c_str(), TrashBench,
                                 variant->trashBytes);
  }

  const struct {
    const char* name;
    MethodRoutine routine;
  } routines[] = {
      {"EncryptQuick", EncryptQuick},     {"DecryptQuick", DecryptQuick},
      {"EncryptSecure", EncryptSecure},   {"DecryptSecure", DecryptSecure},
      {"EncryptMaximum", EncryptMaximum}, {"DecryptMaximum", DecryptMaximum},
      {"EncryptTrashed", EncryptTrashed},
  };
  for (const auto& r : routines) {
    // Names look like "EncryptQuick/64MiB"; timing uses wall-clock milliseconds because the
    // routines do file I/O.
    benchmark::RegisterBenchmark((std::string(r.name) + "/64MiB").c_str(), RoutineBench, r.routine)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return 0;
}

// Initialising this namespace-scope constant runs RegisterAll during static initialisation; the
// value itself is never read.
const int kRegistered = RegisterAll();

}  // namespace
}  // namespace quorvane
