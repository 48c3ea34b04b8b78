// The bill of materials of a document as a table (position, designation, name,
// quantity), written as CSV and drawn as a parts list sheet (GOST 2.106 form 1) for the PDF.
#pragma once

#include "document.h"
#include "scene.h"

#include <string>
#include <vector>

namespace tvhost::bom {

// Columns of an entry (GOST 2.106 form 1): 1 format, 2 zone, 3 position, 4 designation, 5 name,
// 6 quantity, 7 note.
constexpr std::int32_t kColumnFormat = 1, kColumnZone = 2, kColumnPosition = 3, kColumnDesignation = 4,
                       kColumnName = 5, kColumnQuantity = 6, kColumnNote = 7;
constexpr std::int32_t kColumnCount = 7;

// One line of the table, UTF-8; `entry` is the bill-of-materials object.
struct Row {
  Ref entry = 0;
  std::int32_t section = 0;  // of the style library: 20 parts ("Детали")
  std::string format, zone, position, designation, name, quantity, note;
};

// The heading of a section of the bill of materials (GOST 2.106), UTF-8; empty for a section without one.
TVHOST_EXPORT std::string SectionName(std::int32_t section);

// The entries of the document by section, in drawing order within one. An entry without position of its
// own is numbered after the positions written before it (1 for the first).
TVHOST_EXPORT std::vector<Row> Rows(const Document& doc);

// The head "Поз.,Обозначение,Наименование,Кол." and one line per row: comma-separated, RFC 4180 quoting,
// CR LF, UTF-8.
TVHOST_EXPORT std::string Csv(const std::vector<Row>& rows);
// Writes the CSV of the document through a temporary file; false with a UTF-8 message.
TVHOST_EXPORT bool ExportCsv(const Document& doc, const std::string& path, std::string& error);

// The parts list sheet: an A4 portrait page (210 x 297 mm, y up) with frame, column heads, each section's
// heading underlined in the name column and one line per row, as scene pieces in page millimetres.
constexpr double kPageWidth = 210, kPageHeight = 297;
TVHOST_EXPORT std::vector<scene::Item> Page(const std::vector<Row>& rows);

}  // namespace tvhost::bom
