// The user's mirror of a read-only library installation.
#include "library_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <atomic>

namespace tvhost::app {
namespace {

bool Writable(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK) == 0; }

// Files a run writes for itself (the engine's exchange file, its lock, its temporaries): an installation
// that holds one from a run there is no file of the library's, and each user keeps his own.
bool RunFile(const QString& relative) {
  static const QString exchange = QStringLiteral("spr_crs.tmp");
  return relative == exchange || relative == QLatin1String("spr_crs.lck") || relative.startsWith(exchange + u'.');
}

bool LinksTo(const QString& link, const QString& target) {
  const QFileInfo existing(link);
  return existing.isSymLink() && existing.symLinkTarget() == target;
}

// Makes `link` a symbolic link to `target` in one step: made under a name of this process's own and renamed
// over `link`, so a stale link is replaced without a moment in which the name is missing, and runs started
// at the same time each end with the same link.
bool PlaceLink(const QString& target, const QString& link) {
  static std::atomic<unsigned> counter{0};
  const QByteArray to = QFile::encodeName(target), at = QFile::encodeName(link);
  const QByteArray temporary =
      at + ".link-" + QByteArray::number(static_cast<qint64>(::getpid())) + "-" + QByteArray::number(counter++);
  ::unlink(temporary.constData());
  if (::symlink(to.constData(), temporary.constData()) != 0) return false;
  if (::rename(temporary.constData(), at.constData()) != 0) {
    ::unlink(temporary.constData());
    return false;
  }
  return true;
}

// Links every file under `installed` from the same place under `mirror`; false when one cannot be made.
bool LinkFiles(const QDir& installed, const QDir& mirror) {
  QDirIterator it(installed.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  bool complete = true;
  while (it.hasNext()) {
    const QString file = it.next();
    const QString relative = installed.relativeFilePath(file);
    if (RunFile(relative)) continue;
    const QString link = mirror.filePath(relative);
    const QString target = QFileInfo(file).absoluteFilePath();
    if (LinksTo(link, target)) continue;
    const QFileInfo existing(link);
    if (!existing.isSymLink() && existing.exists()) continue;  // the user's own file under that name is his
    // A link another run made meanwhile is as good as our own.
    if ((!QDir().mkpath(existing.absolutePath()) || !PlaceLink(target, link)) && !LinksTo(link, target))
      complete = false;
  }
  return complete;
}

// Links into `installed` whose file is gone (a file dropped by an update).
void RemoveStaleLinks(const QDir& installed, const QDir& mirror) {
  const QString root = QFileInfo(installed.path()).absoluteFilePath() + u'/';
  QDirIterator it(mirror.path(), QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo link(it.next());
    if (link.isSymLink() && link.symLinkTarget().startsWith(root) && !QFileInfo::exists(link.symLinkTarget()))
      QFile::remove(link.filePath());
  }
}

}  // namespace

bool MirrorLibraryFolder(const QString& installed, const QString& mirror) {
  if (!QDir().mkpath(mirror)) return false;
  RemoveStaleLinks(QDir(installed), QDir(mirror));
  return LinkFiles(QDir(installed), QDir(mirror));
}

QString UserLibraryFolder() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  return data + QStringLiteral("/tvhost/spring");
}

QString UsableLibraryPath(const QString& library, const QString& userFolder) {
  const QFileInfo info(library);
  const QString folder = info.absolutePath();
  if (!info.exists() || Writable(folder)) return library;
  if (QFileInfo(userFolder).absoluteFilePath() == QFileInfo(folder).absoluteFilePath()) return library;
  if (!MirrorLibraryFolder(folder, userFolder) || !Writable(userFolder)) return library;
  return QDir(userFolder).filePath(info.fileName());
}

}  // namespace tvhost::app
