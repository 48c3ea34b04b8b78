// SVG and PDF through Qt's paint devices with the shared painter; DXF through our own writer.
#include "export.h"

#include "document_file.h"
#include "dxf_writer.h"
#include "painter.h"
#include "part_control.h"
#include "scene.h"
#include "bom_table.h"
#include "text_codec.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>

namespace tvhost::exporting {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Sheet mm (y up) onto a device of `k` units per mm whose origin is the sheet's top-left corner.
QTransform SheetToDevice(const Box& extent, double k) {
  QTransform t;
  t.scale(k, -k);
  t.translate(-extent.x1, -extent.y2);
  return t;
}

// The document's comment is Windows-1251, like every text of the interface.
QString Title(const Document& doc) {
  std::string name = Win1251ToUtf8(FieldText(doc.sheet().Document.Comment));
  return name.empty() ? QStringLiteral("Чертёж") : QString::fromStdString(name);
}

// The PDF's text font, built into the program (drawing_font.py): the outlines of DejaVu Sans without its
// hinting instructions, which Qt's PDF writer would otherwise have FreeType run for every glyph of every
// document (a fifth of a sheet's time). Empty, and the system's DejaVu Sans drawn, should it not load.
QString PdfFontFamily() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSansDrawing.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

}  // namespace

// SVG and PDF are drawn into memory and written like every other file (temporary file, flush, rename), so a
// failing disk gives the same messages as saving a document.
bool ExportSvg(const Document& doc, const std::string& path, std::string& error) {
  Box e = scene::Extent(doc);
  const double k = 10;  // 0.1 mm per SVG unit
  QByteArray bytes;
  bool ok = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(static_cast<int>((e.x2 - e.x1) * k), static_cast<int>((e.y2 - e.y1) * k)));
    svg.setViewBox(QRectF(0, 0, (e.x2 - e.x1) * k, (e.y2 - e.y1) * k));
    svg.setResolution(254);
    svg.setTitle(Title(doc));
    QPainter p;
    if (p.begin(&svg)) {
      p.fillRect(QRectF(0, 0, (e.x2 - e.x1) * k, (e.y2 - e.y1) * k), Qt::white);
      scene::Options opt;
      opt.temporary = false;
      paint::Paint(p, scene::Build(doc, opt), SheetToDevice(e, k), paint::Style{});
      ok = p.end();
    }
  }
  if (!ok || bytes.isEmpty()) {
    error = "Не удалось построить SVG: " + path;
    return false;
  }
  return file::WriteAtomically(path, bytes.constData(), static_cast<std::size_t>(bytes.size()), error);
}

bool ExportPdf(const Document& doc, const std::string& path, std::string& error) {
  Box e = scene::Extent(doc);
  paint::Style pdfStyle;
  pdfStyle.fontFamily = PdfFontFamily();
  QByteArray bytes;
  bool ok = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    const int dpi = 1200;
    pdf.setResolution(dpi);
    pdf.setTitle(Title(doc));
    pdf.setCreator(QStringLiteral("tvhost"));
    QPageSize size(QSizeF(e.x2 - e.x1, e.y2 - e.y1), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    if (p.begin(&pdf)) {
      scene::Options opt;
      opt.temporary = false;
      paint::Paint(p, scene::Build(doc, opt), SheetToDevice(e, dpi / 25.4), pdfStyle);
      // The document's bill of materials follows the drawing as its parts list sheet.
      const std::vector<bom::Row> rows = bom::Rows(doc);
      bool pages = true;
      if (!rows.empty()) {
        QPageSize a4(QSizeF(bom::kPageWidth, bom::kPageHeight), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(a4, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pages = pdf.newPage();
        const Box page{0, 0, bom::kPageWidth, bom::kPageHeight, true};
        paint::Paint(p, bom::Page(rows), SheetToDevice(page, dpi / 25.4), pdfStyle);
      }
      ok = p.end() && pages;
    }
  }
  if (!ok || bytes.isEmpty()) {
    error = "Не удалось построить PDF: " + path;
    return false;
  }
  return file::WriteAtomically(path, bytes.constData(), static_cast<std::size_t>(bytes.size()), error);
}

bool ExportDocument(const Document& doc, const std::string& path, std::string& error, dxf::Version dxfVersion) {
  if (doc.kind() == DocumentKind::Part) return part::ExportPart(doc.ref(), path, error);
  std::string lower = Lower(path);
  if (EndsWith(lower, ".dxf")) return dxf::Export(doc, path, error, dxfVersion);
  if (EndsWith(lower, ".svg")) return ExportSvg(doc, path, error);
  if (EndsWith(lower, ".pdf")) return ExportPdf(doc, path, error);
  if (EndsWith(lower, ".csv")) return bom::ExportCsv(doc, path, error);
  error = "Неизвестный формат файла (ожидается .dxf, .svg, .pdf или .csv): " + path;
  return false;
}

}  // namespace tvhost::exporting
