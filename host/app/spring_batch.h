// tvhost --spring FILE.dat_crs --detail|--assembly|--report|--model OUT [options]: a spring built from its input
// file without a window by the spring library's own code (its SPRINGBATCH export), placed at the origin by
// the host's scripted input, and written to OUT (the drawing by the host: .tvd, .dxf, .svg, .pdf; the
// report by the library: .pdf; the model by the host: .step, .stl, .tvd). Exit codes: 0 written, 2 bad input, 3 output not written.
#pragma once

#include "command_line.h"

#include <QString>
#include <QStringList>

namespace tvhost::app {

// Parses everything after "--spring" (arguments[i]) into `line`; sets line.error on a fault.
void ParseSpringArguments(const QStringList& arguments, int i, CommandLine& line);
// Loads the library (`libraryPath`), builds and writes; returns the exit code, messages on stderr.
int RunSpringBatch(const CommandLine& line, const QString& libraryPath);

}  // namespace tvhost::app
