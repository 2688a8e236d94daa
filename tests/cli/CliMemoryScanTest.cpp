// The password leaves no trace: the built program's memory, read through /proc/PID/mem while it
// is stopped in the middle of the copy and of the wipe, holds no copy of it.
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "CliFixture.h"

namespace quorvane::test {
namespace {

// The state letter of /proc/PID/stat: 'T' once a SIGSTOP has taken hold.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// How many times each needle occurs in the readable memory of a stopped process.
std::vector<int> CountInMemory(pid_t pid, const std::vector<std::string>& needles) {
  std::vector<int> counts(needles.size(), 0);
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
  if (mem < 0) {
    ADD_FAILURE() << "cannot open the process's memory: " << strerror(errno);
    return counts;
  }
  std::string line;
  std::string region;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    if (perms.empty() || perms[0] != 'r') continue;
    const std::size_t dash = range.find('-');
    const unsigned long long start = std::stoull(range.substr(0, dash), nullptr, 16);
    const unsigned long long end = std::stoull(range.substr(dash + 1), nullptr, 16);
    region.resize(end - start);
    const ssize_t got = pread(mem, region.data(), region.size(), static_cast<off_t>(start));
    if (got <= 0) continue;  // [vvar] and the like cannot be read
    region.resize(static_cast<std::size_t>(got));
    for (std::size_t i = 0; i < needles.size(); ++i) {
      for (std::size_t at = region.find(needles[i]); at != std::string::npos;
           at = region.find(needles[i], at + 1)) {
        ++counts[i];
      }
    }
  }
  close(mem);
  return counts;
}

using CliMemoryScan = CliTest;

TEST_F(CliMemoryScan, NoCopyOfThePasswordDuringTheCopyOrTheWipe) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' allocator keeps freed blocks in quarantine and maps terabytes of shadow
  // memory, so a scan of a sanitized program says nothing about the shipped one. The Release
  // build runs this test.
  GTEST_SKIP() << "not meaningful under AddressSanitizer";
#endif
  const std::string password = "Zq8#mW2$vK9!pL4xR7";
  const std::string marker = "scan-marker-source.bin";  // in the program's memory as a name
  const std::string content = SampleBytes(48u << 20);
  WriteFileBytes(Path(marker), content);
  const std::string head = content.substr(0, 4096);
  const std::string pw = PasswordFile(password + "\n");

  CliProcess process(
      Invocation({"encrypt", "-m", "secure", "--wipe", "--password-file", pw, marker}));
  bool scannedCopy = false;
  bool scannedWipe = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (process.Running() && std::chrono::steady_clock::now() < deadline &&
         !(scannedCopy && scannedWipe)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    kill(process.pid(), SIGSTOP);
    while (process.Running() && ProcessState(process.pid()) != 'T') {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!process.Running()) break;
    // Where the run stands: the crypt is still being written, or the original is overwritten.
    std::uintmax_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name != marker && name != "pw" && name != "config" && entry.is_regular_file()) {
        written += entry.file_size();
      }
    }
    std::string now;
    if (FileExists(Path(marker))) now = ReadFileBytes(Path(marker)).substr(0, 4096);
    const bool copying = written > 0 && written < content.size() && now == head;
    const bool wiping = !now.empty() && now != head;
    if ((copying && !scannedCopy) || (wiping && !scannedWipe)) {
      const std::vector<int> counts = CountInMemory(process.pid(), {password, marker});
      EXPECT_EQ(counts[0], 0) << (copying ? "during the copy" : "during the wipe");
      EXPECT_GT(counts[1], 0) << "the scan reads the process's memory";
      (copying ? scannedCopy : scannedWipe) = true;
    }
    kill(process.pid(), SIGCONT);
  }
  if (process.Running() && std::chrono::steady_clock::now() >= deadline) {
    kill(process.pid(), SIGKILL);
  }
  const CliResult result = process.Wait();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(scannedCopy) << "no stop fell into the copy";
  EXPECT_TRUE(scannedWipe) << "no stop fell into the wipe";
  EXPECT_FALSE(FileExists(Path(marker)));
}

}  // namespace
}  // namespace quorvane::test
