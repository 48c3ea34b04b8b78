// The command line of tvhost: "--export DOCUMENT OUTPUT" exports without a window, "DOCUMENT" opens one,
// "--version" prints the version, "--help" the usage, "--spring" builds a spring, "--spring-list LIST
// [--jobs N] [--line-timeout SECONDS]" a list of them.
#pragma once

#include <QStringList>

namespace tvhost::app {

inline constexpr int kMaxSpringJobs = 256;
// The time a line of a spring list may take unless --line-timeout says otherwise: far beyond any real
// build (a detail sheet takes milliseconds, a model a second), short enough that a build caught in an
// endless loop does not hold the list for good.
inline constexpr double kDefaultLineTimeout = 600;
inline constexpr double kMaxLineTimeout = 7 * 24 * 3600;

struct CommandLine {
  bool exportOnly = false;
  bool version = false;  // --version: print the version and stop
  bool help = false;     // --help, -h: print the usage and stop
  QString document, output;
  QString library;  // --library FILE
  QString error;    // non-empty: print it and stop
  // --spring FILE ...: a spring built from its input file (spring_batch.h); the library's items and the
  // drawing's output file.
  bool springBatch = false;
  QStringList springItems;
  QString springOutput;
  // --spring-list LIST [--jobs N] [--line-timeout SECONDS] (spring_list_run.h): LIST a file or "-"; jobs 0
  // is one per processor.
  bool springListRun = false;
  QString springList;
  int jobs = 0;
  double lineTimeout = kDefaultLineTimeout;
  // --rebuild DOCUMENT ... OUT (spring_rebuild.h): the document in `document`, OUT in springOutput.
  bool springRebuild = false;
};

CommandLine ParseCommandLine(const QStringList& arguments);
// What --help prints: the forms of the command line and every key, in the interface language.
QString UsageText();
// Opens and exports; returns the process exit code (0 success) and writes errors to stderr.
int RunExport(const CommandLine& line);

}  // namespace tvhost::app
