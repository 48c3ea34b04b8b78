#include "document_lock.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tvhost::app {
namespace {

QString UserName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QString::number(::geteuid());
}

QString HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name);
}

QString ReadHolder(int fd) {
  char text[512] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  const QString holder = n > 0 ? QString::fromUtf8(text, static_cast<qsizetype>(n)).trimmed() : QString();
  return holder.isEmpty() ? QStringLiteral("другой процесс") : holder;
}

}  // namespace

QString DocumentLock::LockFileOf(const QString& path) {
  const QFileInfo info(path);
  // The lock belongs to the file the path finally names, so that a link and its target share it.
  const QFileInfo target(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
  return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".lock");
}

std::unique_ptr<DocumentLock> DocumentLock::Acquire(const QString& path, QString& holder) {
  const QString lockFile = LockFileOf(path);
  const QByteArray name = QFile::encodeName(lockFile);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return std::unique_ptr<DocumentLock>(new DocumentLock(-1, QString()));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      holder = errno == EWOULDBLOCK ? ReadHolder(fd) : QStringLiteral("другой процесс");
      ::close(fd);
      return nullptr;
    }
    // The holder before us may have removed the file between our open and our lock: then the lock we hold
    // is on a file nobody else will find, and the one under the name is taken anew.
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    const QByteArray who = (QStringLiteral("%1 на %2, процесс %3")
                                .arg(UserName(), HostName(), QString::number(static_cast<qint64>(::getpid()))))
                               .toUtf8() +
                           '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, who.constData(), static_cast<std::size_t>(who.size()), 0) < 0) {
      // The lock holds even when its note cannot be written.
    }
    return std::unique_ptr<DocumentLock>(new DocumentLock(fd, lockFile));
  }
  return std::unique_ptr<DocumentLock>(new DocumentLock(-1, QString()));
}

DocumentLock::~DocumentLock() {
  if (fd_ < 0) return;
  // Removed while still locked: whoever opened it meanwhile sees it gone and takes the name anew.
  ::unlink(QFile::encodeName(lockFile_).constData());
  ::close(fd_);
}

}  // namespace tvhost::app
