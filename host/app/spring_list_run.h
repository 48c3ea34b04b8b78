// tvhost --spring-list LIST [--jobs N]: the springs of a list (spring_list.h; "-" reads standard input) built
// by N worker processes (spring_worker.h; by default one per processor this process may run on), each with
// the library loaded once. Every line's result is printed on standard output in the list's order, "ok
// OUTPUT" or "ошибка CODE: строка N: OUTPUT: MESSAGE"; the exit code is the worst of the lines (0, 2, 3). A
// refused line, a damaged input or a worker that dies ends only its own line.
#pragma once

#include "command_line.h"

#include <QString>

namespace tvhost::app {

// Worker processes used when --jobs is not given.
int DefaultSpringJobs();
int RunSpringList(const CommandLine& line, const QString& libraryPath);

}  // namespace tvhost::app
