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
#include <string_view>

namespace spr {
namespace {

constexpr int kLockWaitSteps = 2000;  // 2000 x 5 ms = 10 s
constexpr useconds_t kLockWaitStepMicroseconds = 5000;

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

// "spr_crs.tmp." followed by what mkstemp puts in: "<pid>-XXXXXX", or "XXXXXX" as earlier engines named it.
bool IsExchangeTemporary(const char* name) {
  const std::size_t prefix = std::strlen(kExchangeFile);
  if (std::strncmp(name, kExchangeFile, prefix) != 0 || name[prefix] != '.') return false;
  const std::string_view rest(name + prefix + 1);
  if (rest.size() == 6) return true;
  const std::size_t dash = rest.find('-');
  return dash != std::string_view::npos && dash > 0 && rest.size() == dash + 7 &&
         rest.substr(0, dash).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

ExchangeLock::ExchangeLock(const std::string& folder) {
  if (folder.empty()) return;
  const std::string path = folder + kExchangeLockFile;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return;
  // Another run holds it for a few milliseconds; one that holds it far longer (stopped, say) is not waited
  // for without end: no lock then, and the call that needed it fails rather than read another's spring.
  for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++waited) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kLockWaitSteps) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    ::usleep(kLockWaitStepMicroseconds);
  }
}

ExchangeLock::~ExchangeLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

bool WriteExchange(const std::function<bool()>& write) {
  ClearExchange();
  const ExchangeLock lock(LibraryFolder);
  if (!lock.held()) return false;
  RemoveExchangeTemporaries(LibraryFolder);
  if (!write()) return false;
  return ReadIntoCopy();
}

bool LoadExchangeFile() {
  ClearExchange();
  const ExchangeLock lock(LibraryFolder);
  return lock.held() && ReadIntoCopy();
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
