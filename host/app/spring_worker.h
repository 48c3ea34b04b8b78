// A worker process of "tvhost --spring-list", forked by the list run: it loads the library once and builds
// one spring per request until its requests end.
//
// Requests come on standard input, one a line: the arguments of a "--spring" command line, each followed by
// a NUL byte. Each answer goes to descriptor kWorkerResultFd, one a line: the exit code, then the message
// and the notes, each followed by a NUL byte, line breaks inside them made blanks. Standard output is sent
// to standard error, so nothing the library prints can break an answer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tvhost::app {

inline constexpr int kWorkerResultFd = 3;

QByteArray EncodeWorkerRequest(const QStringList& arguments);
QStringList DecodeWorkerRequest(const QByteArray& line);  // without its line break

struct WorkerAnswer {
  int code = 0;
  QString message;
  QStringList notes;
};
QByteArray EncodeWorkerAnswer(const WorkerAnswer& answer);
// False for a line that is no answer.
bool DecodeWorkerAnswer(const QByteArray& line, WorkerAnswer& answer);

// The worker's loop; returns its exit code.
int RunSpringWorker(const QString& libraryPath);

}  // namespace tvhost::app
