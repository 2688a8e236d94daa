#include "platform/Writeback.h"

#include <fcntl.h>
#include <linux/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/CFile.h"

namespace quorvane {

namespace {

// True when the file's file system takes writes around the cache at our alignment, as its
// direct I/O alignment (reported since Linux 6.1) says; false when it does not say.
bool TakesUncachedWrites(int fd) noexcept {
#if defined(STATX_DIOALIGN) && defined(SYS_statx)
  struct statx details {};
  if (syscall(SYS_statx, fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &details) != 0) return false;
  const auto fits = [](unsigned alignment) {
    return alignment != 0 && kUncachedAlignment % alignment == 0;
  };
  return (details.stx_mask & STATX_DIOALIGN) != 0 && fits(details.stx_dio_mem_align) &&
         fits(details.stx_dio_offset_align);
#else
  (void)fd;
  return false;
#endif
}

}  // namespace

void StartWriteback(const CFile& file, std::uint64_t offset, std::uint64_t length) noexcept {
#ifdef SYNC_FILE_RANGE_WRITE
  // Errors show again at the flush that must follow; nothing to do with them here.
  (void)sync_file_range(file.Descriptor(), static_cast<off64_t>(offset),
                        static_cast<off64_t>(length), SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
  (void)offset;
  (void)length;
#endif
}

bool WriteAroundCache(const CFile& file, bool on) noexcept {
#ifdef O_DIRECT
  const int fd = file.Descriptor();
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  const int wanted = on ? (flags | O_DIRECT) : (flags & ~O_DIRECT);
  if (wanted == flags) return true;
  if (on && !TakesUncachedWrites(fd)) return false;
  return fcntl(fd, F_SETFL, wanted) == 0;
#else
  (void)file;
  return !on;
#endif
}

}  // namespace quorvane
