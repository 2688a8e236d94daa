#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ops/AppState.h"
#include "ops/Commands.h"
#include "support/SampleBytes.h"
#include "support/ScriptedDesktop.h"
#include "support/TempDir.h"

namespace quorvane::test {

// A fresh folder, the application state, and the scripted desktop of one test. The options are
// the defaults but for the method, Secure, whose steps most tests follow (a profile that names a
// method keeps it; the new user's Strong is tested on its own). Crypts the test needs as input
// are made on desktops of their own, so that Record() holds only what the command under test
// showed.
class OpsTest : public ::testing::Test {
 protected:
  OpsTest() { m_app.options.EncryptionMethod = "Secure"; }
  void TearDown() override;

  std::string Path(const std::string& name) const { return m_dir / name; }

  // Encrypts original into crypt through the Encrypt command (the Trashed warning answered OK).
  void MakeCrypt(const std::string& original, const std::string& crypt, const std::string& password,
                 const std::string& method = "Secure");
  // Decrypts crypt into target through the Decrypt command, keeping the crypt; the outcome.
  Outcome DecryptInto(const std::string& crypt, const std::string& target,
                      const std::string& password);

  TempDir m_dir;
  AppState m_app;
  ScriptedDesktop m_desktop;
};

// The same with small key-derivation limits for new Strong crypts, so that they are quick to
// make.
class StrongOpsTest : public OpsTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Encrypts original into crypt through the Encrypt command on a desktop of its own, without
// statistics, and asserts that it completed.
void MakeCryptQuietly(const std::string& original, const std::string& crypt,
                      const std::string& password, const std::string& method = "Secure");

// What Record() holds for a progress meter's Begin.
std::string MeterLine(const std::string& caption, const std::string& source,
                      const std::string& target, const std::string& methodLine);

// What Record() holds for the meter of a Strong key derivation under the test limits of
// StrongOpsTest, the meter showing shownPath.
std::string DerivationMeterLine(const std::string& shownPath);

// What Record() holds for the statistics of a crypt made from an original of originalSize
// bytes under originalName with the password, the crypt being cryptSize bytes long.
std::string StatisticsLine(const std::string& cryptName, const std::string& originalName,
                           std::uint64_t originalSize, const std::string& password,
                           const std::string& methodLabel);

// The length of the header a crypt of originalName with the password gets.
std::size_t HeaderLength(const std::string& originalName, const std::string& password);

// The lines Record() holds for a whole wipe.
std::vector<std::string> WipeLines();

// True when the file can be opened exclusively now, that is, no one holds it open.
bool NotHeldOpen(const std::string& fileName);

}  // namespace quorvane::test
