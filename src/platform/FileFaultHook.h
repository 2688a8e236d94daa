#pragma once

#include <cstddef>
#include <string>

namespace quorvane {

// What the file layer asks before each read, write, flush, rename and remove, so that tests can
// make them fail. The programs install none, so all they carry is the test of a null pointer; the
// hook the tests install is in tests/support/FileFaults.h.
class FileFaultHook {
 public:
  virtual ~FileFaultHook() = default;
  // How many of count bytes a write may put before it fails, and the errno it then fails with
  // in error (0: it does not fail).
  virtual std::size_t AllowedBytes(std::size_t count, int& error) = 0;
  // Counts one write, flush, rename or remove; the errno it must fail with, 0 for none.
  virtual int OperationFault() = 0;
  // The errno a read of the file of this name must fail with, 0 for none.
  virtual int ReadFault(const std::string& fileName) = 0;
};

// Installs the hook for every CFile in the process; nullptr removes it.
void SetFileFaultHook(FileFaultHook* hook) noexcept;

}  // namespace quorvane
