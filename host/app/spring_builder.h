// Springs built one after another by a loaded spring library (its SPRINGBATCH export) without a window: the
// host's scripted input places each at the origin, and the drawing or model is written by the host.
#pragma once

#include "command_line.h"
#include "library_loader.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tvhost::app {

// Exit codes of a build, as the command line gives them.
enum SpringBuildCode : int { kSpringBuilt = 0, kSpringBadInput = 2, kSpringNotWritten = 3 };

struct SpringBuildOutcome {
  int code = kSpringBuilt;
  QString message;    // why, when code is not kSpringBuilt (may hold several lines)
  QStringList notes;  // what the host says about a file it wrote
};

class SpringBuilder {
 public:
  // Loads the library; false (a failure of code kSpringNotWritten) with `error` when it cannot be loaded or
  // cannot build without a window.
  bool Load(const QString& libraryPath, QString& error);
  // Builds the spring of a parsed "--spring" command line. Every build starts from an empty host, as a
  // process of its own would, so that a spring's files do not depend on the springs built before it.
  SpringBuildOutcome Build(const CommandLine& line);

 private:
  using BatchEntry = std::int32_t (*)(const char* const*, std::int32_t, char*, std::int32_t);
  ApplicationLibrary library_;
  BatchEntry entry_ = nullptr;
};

}  // namespace tvhost::app
