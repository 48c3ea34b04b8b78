#include "exchange_file.h"

#include "data_file.h"
#include "library_state.h"
#include "regular_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace spr {
namespace {

std::string& Kept() {
  static std::string bytes;
  return bytes;
}

bool ReadIntoCopy() {
  RegularFileRead read = ReadRegularFile(LibraryFolder + kExchangeFile, kMaxExchangeSize);
  if (!read.bytes) return false;
  Kept() = std::move(*read.bytes);
  return true;
}

// "spr_crs.tmp." followed by the six characters mkstemp puts in.
bool IsExchangeTemporary(const char* name) {
  const std::size_t prefix = std::strlen(kExchangeFile) + 1;
  return std::strncmp(name, kExchangeFile, prefix - 1) == 0 && name[prefix - 1] == '.' &&
         std::strlen(name) == prefix + 6;
}

}  // namespace

ExchangeLock::ExchangeLock(const std::string& folder) {
  if (folder.empty()) return;
  const std::string path = folder + kExchangeLockFile;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

ExchangeLock::~ExchangeLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

bool WriteExchange(const std::function<bool()>& write) {
  ClearExchange();
  const ExchangeLock lock(LibraryFolder);
  if (lock.held()) RemoveExchangeTemporaries(LibraryFolder);
  if (!write()) return false;
  return ReadIntoCopy();
}

bool LoadExchangeFile() {
  ClearExchange();
  const ExchangeLock lock(LibraryFolder);
  return ReadIntoCopy();
}

const std::string& ExchangeBytes() { return Kept(); }

void ClearExchange() {
  Kept().clear();
  Kept().shrink_to_fit();
}

void RemoveExchangeTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir))
    if (IsExchangeTemporary(entry->d_name)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  ::closedir(dir);
}

}  // namespace spr
