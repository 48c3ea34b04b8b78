#include "whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <vector>

namespace spr {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

WriteResult SystemFault(int error) {
  WriteResult r;
  r.fault = error == ENOSPC || error == EFBIG || error == EDQUOT ? WriteFault::NoSpace : WriteFault::Failed;
  r.systemError = error;
  return r;
}

// Temporaries are "<name>.<pid>-XXXXXX": one whose process is gone was left by a killed write and is removed
// before the next write of that name.
void RemoveDeadTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::size_t slash = target.rfind('/');
  const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() <= prefix.size() + 7 || name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = name.substr(prefix.size());
    long pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || pid <= 0 || end != rest.data() + rest.size() - 7 || *end != '-') continue;
    if (pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

bool FinalTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return true;
    std::string next(buffer.data(), static_cast<std::size_t>(n));
    if (next[0] != '/') next = FolderOf(target) + "/" + next;
    target = std::move(next);
  }
  return false;
}

WriteFault TargetFault(const std::string& path, bool replaceReadOnly) {
  std::string target;
  if (!FinalTarget(path, target)) return WriteFault::LinkLoop;
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return WriteFault::None;  // a new file
  if (!S_ISREG(st.st_mode)) return WriteFault::NotRegular;
  // By the permission bits too: the superuser may write anything, yet a protected file is protected.
  const bool readOnly = (st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
  return readOnly && !replaceReadOnly ? WriteFault::ReadOnly : WriteFault::None;
}

WriteResult WriteWholeFile(const std::string& path, std::string_view bytes, bool replaceReadOnly) {
  WriteResult result;
  std::string target;
  if (path.empty()) return SystemFault(ENOENT);
  if (!FinalTarget(path, target)) {
    result.fault = WriteFault::LinkLoop;
    return result;
  }
  if (const WriteFault fault = TargetFault(target, replaceReadOnly); fault != WriteFault::None) {
    result.fault = fault;
    return result;
  }
  struct stat old {};
  const bool existing = ::stat(target.c_str(), &old) == 0;
  RemoveDeadTemporaries(target);
  std::string temporary = target + "." + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return SystemFault(errno);
  int error = 0;
  if (::fchmod(fd, existing ? (old.st_mode & 07777) : 0644) != 0) error = errno;
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n == 0 ? ENOSPC : errno;
    else done += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // The type is looked at again: a FIFO made under the name meanwhile is not replaced either.
  if (error == 0 && TargetFault(target, replaceReadOnly) == WriteFault::NotRegular) {
    ::unlink(temporary.c_str());
    result.fault = WriteFault::NotRegular;
    return result;
  }
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return SystemFault(error);
  }
  if (const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return result;
}

std::string WriteFaultText(const WriteResult& result) {
  switch (result.fault) {
    case WriteFault::None: return {};
    case WriteFault::NotRegular: return "не обычный файл (устройство, канал или папка)";
    case WriteFault::ReadOnly: return "файл только для чтения";
    case WriteFault::LinkLoop: return "символические ссылки образуют петлю";
    case WriteFault::NoSpace: return "нет места на диске";
    case WriteFault::Failed: break;
  }
  switch (result.systemError) {
    case ENOENT:
    case ENOTDIR: return "папка не найдена";
    case EACCES:
    case EPERM: return "нет прав на запись";
    case EROFS: return "диск только для чтения";
    default: return "ошибка записи (код " + std::to_string(result.systemError) + ")";
  }
}

}  // namespace spr
