#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace spr {

RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxSize) {
  RegularFileRead result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.fault = errno == ENOENT || errno == ENOTDIR ? RegularFileFault::Missing : RegularFileFault::Unreadable;
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    result.fault = RegularFileFault::Unreadable;
  } else if (!S_ISREG(st.st_mode)) {
    result.fault = RegularFileFault::NotRegular;
  } else if (static_cast<unsigned long long>(st.st_size) > maxSize) {
    result.fault = RegularFileFault::TooLarge;
  } else {
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    bool ok = true;
    // The file may grow or shrink meanwhile: read up to the limit and one byte beyond to notice growth.
    while (ok) {
      if (done == bytes.size()) bytes.resize(std::min(maxSize + 1, bytes.size() + 4096));
      if (done == bytes.size()) break;
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    if (!ok)
      result.fault = RegularFileFault::Unreadable;
    else if (done > maxSize)
      result.fault = RegularFileFault::TooLarge;
    else
      result.bytes = std::move(bytes);
  }
  ::close(fd);
  return result;
}

std::string RegularFileFaultText(RegularFileFault fault) {
  switch (fault) {
    case RegularFileFault::None: return {};
    case RegularFileFault::Missing: return "файл не найден";
    case RegularFileFault::NotRegular: return "не обычный файл (устройство, канал или папка)";
    case RegularFileFault::TooLarge: return "файл слишком велик";
    case RegularFileFault::Unreadable: break;
  }
  return "файл не читается";
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace spr
