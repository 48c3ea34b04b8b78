// The worker of a spring list: requests in, one build each, answers out.
#include "spring_worker.h"

#include "command_line.h"
#include "spring_batch.h"
#include "spring_builder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace tvhost::app {

namespace {

QByteArray Fields(const QStringList& fields) {
  QByteArray out;
  for (const QString& f : fields) {
    QByteArray bytes = f.toUtf8();
    bytes.replace('\0', ' ');
    out += bytes;
    out += '\0';
  }
  return out;
}

QStringList SplitFields(const QByteArray& line) {
  QStringList fields;
  qsizetype begin = 0;
  for (qsizetype end; (end = line.indexOf('\0', begin)) >= 0; begin = end + 1)
    fields << QString::fromUtf8(line.mid(begin, end - begin));
  return fields;
}

QString OneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return text.trimmed();
}

bool WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace

QByteArray EncodeWorkerRequest(const QStringList& arguments) { return Fields(arguments) + '\n'; }

QStringList DecodeWorkerRequest(const QByteArray& line) { return SplitFields(line); }

QByteArray EncodeWorkerAnswer(const WorkerAnswer& answer) {
  QStringList fields{QString::number(answer.code), OneLine(answer.message)};
  for (const QString& note : answer.notes) fields << OneLine(note);
  return Fields(fields) + '\n';
}

bool DecodeWorkerAnswer(const QByteArray& line, WorkerAnswer& answer) {
  const QStringList fields = SplitFields(line);
  if (fields.size() < 2) return false;
  bool ok = false;
  answer.code = fields[0].toInt(&ok);
  if (!ok) return false;
  answer.message = fields[1];
  answer.notes = fields.mid(2);
  return true;
}

int RunSpringWorker(const QString& libraryPath) {
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  SpringBuilder builder;
  QString loadError;
  const bool loaded = builder.Load(libraryPath, loadError);
  // Read from the descriptor, not through the C stream: a forked worker's stream may still hold the state
  // its parent left in it (the end of a list read from standard input).
  std::string pending;
  for (;;) {
    const std::size_t end = pending.find('\n');
    if (end == std::string::npos) {
      char buffer[4096];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    WorkerAnswer answer;
    if (!loaded) {
      answer.code = kSpringNotWritten;
      answer.message = loadError;
    } else {
      CommandLine parsed;
      ParseSpringArguments(QStringList{QStringLiteral("tvhost")} + DecodeWorkerRequest(QByteArray::fromStdString(line)),
                           1, parsed);
      if (!parsed.error.isEmpty()) {
        answer.code = kSpringBadInput;
        answer.message = parsed.error;
      } else {
        const SpringBuildOutcome outcome = builder.Build(parsed);
        answer.code = outcome.code;
        answer.message = outcome.message;
        answer.notes = outcome.notes;
      }
    }
    if (!WriteAll(kWorkerResultFd, EncodeWorkerAnswer(answer))) return 3;
  }
  return 0;
}

}  // namespace tvhost::app
