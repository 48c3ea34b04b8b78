// tvhost --rebuild DOC.tvd [--spring NEW.dat_crs [--variant K]] OUT: every spring placed in a document built
// again without a window, by the spring library's own edit code (its SPRINGBATCH export with kind=rebuild,
// run while the host edits the placed spring, as the edit command does), each with the drawing options it
// keeps; with --spring, from the spring of that input file instead of its own. OUT by its suffix: .tvd,
// .dxf, .svg, .pdf. Exit codes as the batch build: 0 written, 2 bad input, 3 output not written.
#pragma once

#include "command_line.h"

#include <QString>
#include <QStringList>

namespace tvhost::app {

// Parses everything after "--rebuild" (arguments[i]) into `line`; sets line.error on a fault.
void ParseRebuildArguments(const QStringList& arguments, int i, CommandLine& line);
// Loads the library (`libraryPath`), rebuilds and writes; returns the exit code, messages on stderr.
int RunSpringRebuild(const CommandLine& line, const QString& libraryPath);

}  // namespace tvhost::app
