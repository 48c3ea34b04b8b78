// An advisory lock on a document file open in a window: the lock file ".NAME.lock" beside it, locked with
// flock while the document is open and holding who opened it ("user on host, process N"). A second process
// that opens the file finds it locked, is told who holds it and may open a copy read-only. The lock ends
// with the process, so one a killed host left never blocks anybody.
#pragma once

#include <QString>

#include <memory>

namespace tvhost::app {

class DocumentLock {
 public:
  // The lock of `path`, or null with the holder's description in `holder` when another process holds it.
  // A folder where no lock file can be made gives a lock that holds nothing (`held()` false).
  static std::unique_ptr<DocumentLock> Acquire(const QString& path, QString& holder);
  ~DocumentLock();
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // The lock file of a document path.
  static QString LockFileOf(const QString& path);

 private:
  DocumentLock(int fd, QString lockFile) : fd_(fd), lockFile_(std::move(lockFile)) {}
  int fd_ = -1;
  QString lockFile_;
};

}  // namespace tvhost::app
