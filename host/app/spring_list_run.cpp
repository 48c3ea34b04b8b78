// The list run: the list read and checked here, the builds handed out one at a time to worker processes
// started from this program, the answers printed in the list's order as soon as all before them are in.
#include "spring_list_run.h"

#include "file_error.h"
#include "host_language.h"
#include "spring_builder.h"
#include "spring_list.h"
#include "spring_worker.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <deque>
#include <optional>
#include <vector>

namespace tvhost::app {

namespace {

struct Worker {
  pid_t pid = -1;
  int requests = -1;  // our end of its standard input
  int answers = -1;   // our end of its answer descriptor
  QByteArray pending;
  int job = -1;       // index into the list, -1 when idle
  std::chrono::steady_clock::time_point deadline;  // of its line
};

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Starts a worker into `w`: a child of this process (which has made no Qt application yet), so that the
// worker need not load the program and its libraries again, as a new program would (about 40 ms each).
// Returns 0, or the system's error number.
int Start(Worker& w, const WorkerMain& main, const QString& library) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return errno;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(in[0]);
    ::close(in[1]);
    return error;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int error = errno;
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    return error;
  }
  if (pid == 0) {
    // The child keeps its request and answer pipes only: a pipe of another worker left open here would
    // keep that worker from ever seeing the end of its requests.
    std::signal(SIGPIPE, SIG_DFL);
    if (::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out[1], kWorkerResultFd) < 0) ::_exit(kSpringNotWritten);
    ::close_range(kWorkerResultFd + 1, ~0U, 0);
    const int code = main(library);
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
  }
  ::close(in[0]);
  ::close(out[1]);
  w = Worker{};
  w.pid = pid;
  w.requests = in[1];
  w.answers = out[0];
  return 0;
}

// Reaps the worker and says how it ended.
QString Ended(Worker& w) {
  CloseFd(w.requests);
  CloseFd(w.answers);
  int status = 0;
  while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  w.pid = -1;
  if (WIFSIGNALED(status))
    return QStringLiteral("рабочий процесс построения прерван сигналом %1").arg(WTERMSIG(status));
  return QStringLiteral("рабочий процесс построения завершился с кодом %1").arg(WEXITSTATUS(status));
}

bool Send(const Worker& w, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(w.requests, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

std::optional<QByteArray> ReadList(const QString& name, QString& error) {
  if (name == QLatin1String("-")) {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
      error = QStringLiteral("список не прочитан со стандартного ввода");
      return std::nullopt;
    }
    return in.readAll();
  }
  const QByteArray path = QFile::encodeName(name);
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = QString::fromStdString(file::FileErrorText(errno, file::FileAction::Read, path.toStdString()));
    return std::nullopt;
  }
  QFile in;
  if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    error = QStringLiteral("список не прочитан: %1").arg(name);
    return std::nullopt;
  }
  return in.readAll();
}

// In the host's language, as the single command speaks: the fixed parts and the message are translated each
// on its own, so that nothing of the OUTPUT's name is taken for a text of the table.
QString ResultLine(const SpringListEntry& entry, const WorkerAnswer& answer) {
  if (answer.code == kSpringBuilt) return QStringLiteral("ok ") + entry.output;
  QString text = HostText(QStringLiteral("ошибка %1: строка %2:").arg(answer.code).arg(entry.lineNumber)) +
                 QLatin1Char(' ');
  if (!entry.output.isEmpty()) text += entry.output + QStringLiteral(": ");
  return text + HostText(answer.message);
}

QString TimeoutText(double seconds) {
  return QStringLiteral("построение не закончено за %1 с (предел --line-timeout): рабочий процесс остановлен")
      .arg(seconds, 0, 'g', 6);
}

}  // namespace

int DefaultSpringJobs() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

int RunSpringList(const CommandLine& line, const QString& libraryPath, const WorkerMain& workerMain) {
  QString error;
  const std::optional<QByteArray> text = ReadList(line.springList, error);
  if (!text) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(error)));
    return kSpringBadInput;
  }
  const QList<SpringListEntry> entries = ParseSpringList(*text);
  std::vector<std::optional<WorkerAnswer>> answers(static_cast<std::size_t>(entries.size()));
  std::deque<int> queue;
  for (int i = 0; i < entries.size(); ++i) {
    if (entries[i].error.isEmpty()) queue.push_back(i);
    else answers[static_cast<std::size_t>(i)] = WorkerAnswer{kSpringBadInput, entries[i].error, {}};
  }

  int worst = 0;
  std::size_t printed = 0;
  auto printReady = [&] {
    for (; printed < answers.size() && answers[printed]; ++printed) {
      const WorkerAnswer& a = *answers[printed];
      const SpringListEntry& entry = entries[static_cast<int>(printed)];
      std::printf("%s\n", qPrintable(ResultLine(entry, a)));
      for (const QString& note : a.notes)
        std::fprintf(stderr, "tvhost: %s %s\n", qPrintable(HostText(QStringLiteral("строка %1:").arg(entry.lineNumber))),
                     qPrintable(HostText(note)));
      worst = std::max(worst, a.code == kSpringBuilt || a.code == kSpringBadInput ? a.code : int{kSpringNotWritten});
    }
    std::fflush(stdout);
  };
  printReady();

  // A worker that died is seen as an end of its pipe; a write to it must not end this process.
  std::signal(SIGPIPE, SIG_IGN);
  const int jobs = std::max(1, std::min<int>(line.jobs > 0 ? line.jobs : DefaultSpringJobs(), static_cast<int>(queue.size())));
  std::vector<Worker> workers(queue.empty() ? 0 : static_cast<std::size_t>(jobs));

  // A line's time runs from when it is handed to its worker (a new worker's start counts in it).
  const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(line.lineTimeout));
  auto assign = [&](Worker& w, int job) {
    w.job = job;
    w.deadline = std::chrono::steady_clock::now() + limit;
  };
  auto finish = [&](int job, WorkerAnswer answer) {
    answers[static_cast<std::size_t>(job)] = std::move(answer);
    printReady();
  };
  // Hands the next line to an idle worker, starting one when needed; a worker that cannot be started
  // fails the line it was meant for.
  auto feed = [&](Worker& w) {
    while (w.job < 0 && !queue.empty()) {
      const int job = queue.front();
      queue.pop_front();
      // A worker that ended while idle (killed from outside) is replaced before the line goes to it.
      const QByteArray request = EncodeWorkerRequest(entries[job].arguments);
      if (w.pid >= 0 && !Send(w, request)) Ended(w);
      else if (w.pid >= 0) {
        assign(w, job);
        continue;
      }
      if (const int failure = Start(w, workerMain, libraryPath); failure != 0) {
        finish(job, WorkerAnswer{kSpringNotWritten,
                                 QStringLiteral("рабочий процесс построения не запущен (ошибка %1)").arg(failure), {}});
        continue;
      }
      if (!Send(w, request)) {
        finish(job, WorkerAnswer{kSpringNotWritten, Ended(w), {}});
        continue;
      }
      assign(w, job);
    }
    // No line left for it: it is told so now, and ends while the others still build, not after them.
    if (w.job < 0 && queue.empty()) CloseFd(w.requests);
  };
  for (Worker& w : workers) feed(w);

  for (;;) {
    std::vector<pollfd> fds;
    std::vector<Worker*> owners;
    for (Worker& w : workers)
      if (w.pid >= 0 && w.job >= 0) {
        fds.push_back(pollfd{w.answers, POLLIN, 0});
        owners.push_back(&w);
      }
    if (fds.empty()) break;
    // A worker over its line's time is stopped: only that line fails (as a crash would), the rest go to a
    // new worker.
    const auto now = std::chrono::steady_clock::now();
    auto next = std::chrono::steady_clock::time_point::max();
    bool stopped = false;
    for (Worker* w : owners) {
      if (w->deadline <= now) {
        ::kill(w->pid, SIGKILL);
        const int job = w->job;
        w->job = -1;
        Ended(*w);
        finish(job, WorkerAnswer{kSpringNotWritten, TimeoutText(line.lineTimeout), {}});
        feed(*w);
        stopped = true;
      } else {
        next = std::min(next, w->deadline);
      }
    }
    if (stopped) continue;
    // Rounded up, so that the wait never ends just short of a deadline.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    const int timeout = static_cast<int>(std::min<decltype(wait)>(wait, 24 * 3600 * 1000));
    if (::poll(fds.data(), fds.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].revents == 0) continue;
      Worker& w = *owners[k];
      char buffer[4096];
      const ssize_t n = ::read(w.answers, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        // The worker ended in the middle of its line (a crash on this spring): only that line fails, the
        // rest go to a new worker.
        const int job = w.job;
        w.job = -1;
        finish(job, WorkerAnswer{kSpringNotWritten, Ended(w), {}});
        feed(w);
        continue;
      }
      w.pending.append(buffer, n);
      const qsizetype end = w.pending.indexOf('\n');
      if (end < 0) continue;
      WorkerAnswer answer;
      if (!DecodeWorkerAnswer(w.pending.left(end), answer))
        answer = WorkerAnswer{kSpringNotWritten, QStringLiteral("рабочий процесс построения ответил непонятно"), {}};
      w.pending.remove(0, end + 1);
      const int job = w.job;
      w.job = -1;
      finish(job, answer);
      feed(w);
    }
  }
  // No more lines: the workers see the end of their input and leave, all at once.
  for (Worker& w : workers) CloseFd(w.requests);
  for (Worker& w : workers)
    if (w.pid >= 0) Ended(w);
  // Lines that no worker could take (none is left undone otherwise).
  for (std::size_t i = 0; i < answers.size(); ++i)
    if (!answers[i]) answers[i] = WorkerAnswer{kSpringNotWritten, QStringLiteral("строка не построена"), {}};
  printReady();
  return worst;
}

}  // namespace tvhost::app
