// Bill-of-materials entries as a table: rows, CSV and the parts list sheet.
#include "bom_table.h"

#include "document_file.h"
#include "text_codec.h"
#include "text_layout.h"

#include <algorithm>
#include <cstdlib>

namespace tvhost::bom {
namespace {

std::string Value(const SpecificationData& e, std::int32_t column) {
  auto it = e.values.find({column, 1});
  return it == e.values.end() ? std::string() : Win1251ToUtf8(it->second.text);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

scene::Item Line(Point a, Point b, std::int32_t style) {
  scene::Item it;
  it.kind = scene::Item::Kind::Line;
  it.style = style;
  it.a = a;
  it.b = b;
  return it;
}

// A text in a cell: centred, or from the left with a margin; shrunk to the cell's width when too long.
scene::Item CellText(const std::string& text, double x1, double x2, double baseline, bool centred) {
  scene::Item it;
  it.kind = scene::Item::Kind::Text;
  it.style = kStyleThin;
  it.text = text;
  it.height = text::kDefaultHeight;
  it.width = text::TextWidth(text, it.height);
  const double room = x2 - x1 - 2;
  if (it.width > room && it.width > 0) {
    it.height *= room / it.width;
    it.width = room;
  }
  it.a = {centred ? (x1 + x2 - it.width) / 2 : x1 + 1, baseline};
  return it;
}

}  // namespace

std::string SectionName(std::int32_t section) {
  // The sections of GOST 2.106 in their order, as the style library numbers them.
  switch (section) {
    case 5: return "Документация";
    case 10: return "Комплексы";
    case 15: return "Сборочные единицы";
    case 20: return "Детали";
    case 25: return "Стандартные изделия";
    case 30: return "Прочие изделия";
    case 35: return "Материалы";
    case 40: return "Комплекты";
    default: return {};
  }
}

std::vector<Row> Rows(const Document& doc) {
  std::vector<Row> rows;
  for (Ref ref : doc.members()) {
    const Object* o = doc.Find(ref);
    const auto* e = o ? std::get_if<SpecificationData>(&o->data) : nullptr;
    if (!e) continue;
    Row row;
    row.entry = ref;
    row.section = e->section;
    row.format = Value(*e, kColumnFormat);
    row.zone = Value(*e, kColumnZone);
    row.position = Value(*e, kColumnPosition);
    row.designation = Value(*e, kColumnDesignation);
    row.name = Value(*e, kColumnName);
    row.quantity = Value(*e, kColumnQuantity);
    row.note = Value(*e, kColumnNote);
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.section < b.section; });
  long next = 1;
  for (Row& row : rows) {
    if (row.position.empty()) {
      row.position = text::IntegerText(next++);
    } else {
      char* end = nullptr;
      const long written = std::strtol(row.position.c_str(), &end, 10);
      if (end && *end == '\0' && written >= next) next = written + 1;
    }
  }
  return rows;
}

std::string Csv(const std::vector<Row>& rows) {
  std::string csv = "Поз.,Обозначение,Наименование,Кол.\r\n";
  for (const Row& r : rows)
    csv += CsvField(r.position) + "," + CsvField(r.designation) + "," + CsvField(r.name) + "," +
           CsvField(r.quantity) + "\r\n";
  return csv;
}

bool ExportCsv(const Document& doc, const std::string& path, std::string& error) {
  const std::string csv = Csv(Rows(doc));
  return file::WriteAtomically(path, csv.data(), csv.size(), error);
}

std::vector<scene::Item> Page(const std::vector<Row>& rows) {
  std::vector<scene::Item> items;
  // Frame 20 mm from the left edge, 5 mm from the others.
  const double left = 20, right = kPageWidth - 5, bottom = 5, top = kPageHeight - 5;
  items.push_back(Line({left, bottom}, {right, bottom}, kStyleMain));
  items.push_back(Line({right, bottom}, {right, top}, kStyleMain));
  items.push_back(Line({right, top}, {left, top}, kStyleMain));
  items.push_back(Line({left, top}, {left, bottom}, kStyleMain));
  // Column widths of form 1: format, zone, position, designation, name, quantity, note.
  static const double kWidths[kColumnCount] = {6, 6, 8, 70, 63, 10, 22};
  static const char* const kHeads[kColumnCount] = {"Формат", "Зона", "Поз.", "Обозначение", "Наименование",
                                                   "Кол.", "Примечание"};
  const double headBottom = top - 15, rowHeight = 8;
  items.push_back(Line({left, headBottom}, {right, headBottom}, kStyleMain));
  double x = left;
  std::vector<double> edges{x};
  for (double w : kWidths) edges.push_back(x += w);
  std::size_t headings = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    headings += (i == 0 || rows[i].section != rows[i - 1].section) && !SectionName(rows[i].section).empty();
  const double lastLine =
      std::max(bottom, headBottom - rowHeight * static_cast<double>(rows.size() + headings));
  for (std::size_t i = 1; i + 1 < edges.size(); ++i)
    items.push_back(Line({edges[i], top}, {edges[i], lastLine}, kStyleMain));
  for (int c = 0; c < kColumnCount; ++c) {
    scene::Item head = CellText(kHeads[c], edges[c], edges[c + 1], headBottom + 6, true);
    const scene::Item upright = head;
    head = CellText(kHeads[c], headBottom, top, 0, true);
    if (upright.height < head.height) {
      // A narrow column writes its head upwards, as the form does for format and zone.
      head.angle = 90;
      head.a = {(edges[c] + edges[c + 1]) / 2 + head.height * 0.35, head.a.x};
      items.push_back(head);
    } else {
      items.push_back(upright);
    }
  }
  double y = headBottom;
  const double nameLeft = edges[kColumnName - 1], nameRight = edges[kColumnName];
  bool first = true;
  std::int32_t section = 0;
  for (const Row& r : rows) {
    // A section opens with its heading, centred and underlined in the name column, on a line of its own.
    if ((first || r.section != section) && !SectionName(r.section).empty()) {
      if (y - 2 * rowHeight < bottom) break;
      scene::Item heading = CellText(SectionName(r.section), nameLeft, nameRight, y - rowHeight + 2.5, true);
      items.push_back(Line({heading.a.x, heading.a.y - 0.8}, {heading.a.x + heading.width, heading.a.y - 0.8},
                           kStyleThin));
      items.push_back(std::move(heading));
      y -= rowHeight;
      items.push_back(Line({left, y}, {right, y}, kStyleThin));
    }
    first = false;
    section = r.section;
    if (y - rowHeight < bottom) break;  // one sheet holds what fits
    const std::string* cells[kColumnCount] = {&r.format, &r.zone,     &r.position, &r.designation,
                                              &r.name,   &r.quantity, &r.note};
    for (int c = 0; c < kColumnCount; ++c) {
      const bool centred = c != kColumnDesignation - 1 && c != kColumnName - 1 && c != kColumnNote - 1;
      items.push_back(CellText(*cells[c], edges[c], edges[c + 1], y - rowHeight + 2.5, centred));
    }
    y -= rowHeight;
    items.push_back(Line({left, y}, {right, y}, kStyleThin));
  }
  return items;
}

}  // namespace tvhost::bom
