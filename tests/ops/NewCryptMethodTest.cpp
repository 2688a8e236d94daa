// The method of new crypts: Strong for a new user, the profile's own method kept, names in any
// case, and a name that names no method made Strong with a word to the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpsFixture.h"
#include "settings/OptionsProfile.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

class NewCryptMethod : public StrongOpsTest {
 protected:
  // The options a profile with these lines gives ("" for no profile file at all).
  AppOptions ProfileOptions(const std::string& lines) {
    const std::string ini = Path("quorvane.ini");
    if (!lines.empty()) WriteFileBytes(ini, "[Options]\n" + lines);
    return OptionsProfile(ini).Load();
  }

  // Encrypts a fresh original with the state's options; the crypt's method byte.
  int EncryptedMethodByte(const std::string& name) {
    const std::string original = Path(name + ".txt");
    WriteFileBytes(original, "to be kept");
    m_desktop.AnswerEncryptNames(FileNames{original, Path(name + ".crp")});
    m_desktop.AnswerEncryptPassword("a passphrase of several words");
    if (FindMethodByName(m_app.options.EncryptionMethod) &&
        !FindMethodByName(m_app.options.EncryptionMethod)->decryptable) {
      m_desktop.AnswerConfirm(true);
    }
    EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Completed) << name;
    const std::string crypt = ReadFileBytes(Path(name + ".crp"));
    return crypt.size() > 3 ? crypt[3] : -1;
  }
};

// A new user (no profile) gets Strong; a profile that names a method keeps it, in any case.
TEST_F(NewCryptMethod, ANewProfileEncryptsWithStrongAndANamedMethodIsKept) {
  const struct {
    const char* profile;
    int methodByte;
  } cases[] = {
      {"", MethodStrong},
      {"AlwaysShowStats=1\n", MethodStrong},
      {"EncryptionMethod=Secure\n", MethodSecure},
      {"EncryptionMethod=strong\n", MethodStrong},
      {"EncryptionMethod=STRONG\n", MethodStrong},
      {"EncryptionMethod=maximum\n", MethodMaximum},
      {"EncryptionMethod=trashed (see help)\n", MethodTrashed},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    m_app.options = ProfileOptions(c.profile);
    m_app.options.AlwaysShowStats = 0;
    m_desktop.ClearRecord();
    EXPECT_EQ(EncryptedMethodByte("file" + std::to_string(n++)), c.methodByte);
    const bool strong = c.methodByte == MethodStrong;
    EXPECT_EQ(m_desktop.Record().at(1), strong ? "encrypt password (Strong)" : "encrypt password");
  }
}

// A name no method has makes a Strong crypt, never a keyless one, and the user is told once in
// the run, before the first dialog.
TEST_F(NewCryptMethod, AnUnknownNameGivesStrongAndIsToldOncePerRun) {
  m_app.options = ProfileOptions("EncryptionMethod=Secure (default)\n");
  m_app.options.AlwaysShowStats = 0;
  EXPECT_EQ(EncryptedMethodByte("first"), MethodStrong);
  EXPECT_EQ(EncryptedMethodByte("second"), MethodStrong);
  const Lines told = {
      "message information: The profile names no known method (Secure (default)); Strong is "
      "used.",
      "encrypt names"};
  EXPECT_EQ(Lines(m_desktop.Record().begin(), m_desktop.Record().begin() + 2), told);
  int times = 0;
  for (const std::string& line : m_desktop.Record()) {
    if (line.find("names no known method") != std::string::npos) ++times;
  }
  EXPECT_EQ(times, 1);
}

}  // namespace
}  // namespace quorvane::test
