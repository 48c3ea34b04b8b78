// tvhost --spring-list LIST [--jobs N]: the springs of a list (spring_list.h; "-" reads standard input) built
// by N worker processes (spring_worker.h; by default one per processor this process may run on), children
// of this one, each with the library loaded once. Every line's result is printed on standard output in the list's order, "ok
// OUTPUT" or "ошибка CODE: строка N: OUTPUT: MESSAGE"; the exit code is the worst of the lines (0, 2, 3). A
// refused line, a damaged input or a worker that dies ends only its own line.
#pragma once

#include "command_line.h"

#include <QString>

#include <functional>

namespace tvhost::app {

// What a worker process runs: makes its Qt application and runs RunSpringWorker; returns its exit code.
using WorkerMain = std::function<int(const QString& libraryPath)>;

// Worker processes used when --jobs is not given.
int DefaultSpringJobs();
// Call before any Qt application object exists: the workers are forked from this process and make their own.
int RunSpringList(const CommandLine& line, const QString& libraryPath, const WorkerMain& workerMain);

}  // namespace tvhost::app
