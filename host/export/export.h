// Exports of a document: DXF, SVG and PDF chosen by the file's extension. Every export writes a temporary
// file beside the target and renames it, so a failed export never spoils a good file.
#pragma once

#include "document.h"
#include "dxf_writer.h"

#include <string>

namespace tvhost::exporting {

// ".dxf", ".svg", ".pdf" or ".csv" (the bill of materials table; any letter case); false with a UTF-8 message
// for anything else or a failure. A part document goes to ".step" / ".stp" (AP214) or ".stl" instead.
bool ExportDocument(const Document& doc, const std::string& path, std::string& error,
                    dxf::Version dxfVersion = dxf::Version::R2007);
bool ExportSvg(const Document& doc, const std::string& path, std::string& error);
// Needs a QGuiApplication (fonts).
bool ExportPdf(const Document& doc, const std::string& path, std::string& error);

}  // namespace tvhost::exporting
