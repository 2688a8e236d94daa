#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/SampleBytes.h"
#include "support/TempDir.h"

namespace quorvane::test {

// A fresh folder for each test, with a private config home under it and the program run with
// that folder as its current folder. Its profile names Secure, whose crypts most tests make (a
// profile that names a method keeps it; the new user's Strong is tested on its own).
class CliTest : public ::testing::Test {
 protected:
  CliTest() { WriteProfile("[Options]\nEncryptionMethod=Secure\n"); }

  std::string Path(const std::string& name) const { return m_dir / name; }
  const std::string& Folder() const { return m_dir.Path(); }
  std::string ProfilePath() const { return m_dir / "config/quorvane/quorvane.ini"; }

  // Writes the profile INI file.
  void WriteProfile(const std::string& text) const;
  // A password file holding exactly these bytes; returns its path.
  std::string PasswordFile(const std::string& bytes, const std::string& name = "pw") const;

  CliResult Cli(std::vector<std::string> args,
                std::optional<std::string> descriptor3 = std::nullopt) const;
  CliInvocation Invocation(std::vector<std::string> args) const;

  // encrypt -q --password-file with the password "secret" (plus extra args), asserted to complete
  // with nothing on stderr but the warnings on what the crypts protect: a classic crypt's, or
  // that of the weak passphrase for a Strong one.
  void EncryptOk(const std::vector<std::string>& args) const;

 private:
  TempDir m_dir;
};

// The warning the CLI gives, also under -q, on a classic crypt of this method (its CLI word).
std::string ClassicWarning(const std::string& method);

// The method byte (offset 3) of a crypt on disk.
int MethodByte(const std::string& cryptName);
// The lines of a file's contents.
std::vector<std::string> FileLines(const std::string& fileName);

}  // namespace quorvane::test
