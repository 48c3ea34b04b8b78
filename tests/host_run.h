// The host program built beside the tests, run as a separate process the way a shell runs it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace spring_test {

struct HostRun {
  bool finished = false;  // false: still running when the time was up (then killed)
  int code = -1;          // the exit code, -1 when it did not finish
  std::string out, err;   // standard output and error as UTF-8
};

inline HostRun RunHost(const QStringList& arguments, int timeoutMs = 120000) {
  QProcess p;
  p.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), arguments);
  HostRun r;
  r.finished = p.waitForFinished(timeoutMs);
  if (!r.finished) {
    p.kill();
    p.waitForFinished();
  } else {
    r.code = p.exitCode();
  }
  r.out = QString::fromUtf8(p.readAllStandardOutput()).toStdString();
  r.err = QString::fromUtf8(p.readAllStandardError()).toStdString();
  return r;
}

}  // namespace spring_test
