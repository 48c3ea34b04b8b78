// The batch build of a spring: the library's batch export and the written file (its arguments in
// spring_arguments.cpp).
#include "spring_batch.h"

#include "host_language.h"
#include "spring_builder.h"

#include <cstdio>

namespace tvhost::app {

int RunSpringBatch(const CommandLine& line, const QString& libraryPath) {
  SpringBuilder builder;
  QString error;
  if (!builder.Load(libraryPath, error)) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(error)));
    return kSpringNotWritten;
  }
  const SpringBuildOutcome outcome = builder.Build(line);
  if (outcome.code != kSpringBuilt) std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(outcome.message)));
  for (const QString& note : outcome.notes) std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(note)));
  return outcome.code;
}

}  // namespace tvhost::app
