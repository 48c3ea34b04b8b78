// A laid-out report: pages of positioned texts, lines, boxes and spring pictures in millimetres. Painted by
// the preview, the printer and the PDF writer alike, and saved to / loaded from a prepared-report file.
#pragma once

#include "SpringPicture.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace spr::report {

struct PageItem {
  enum class Kind { Text, Line, Box, Spring };
  Kind kind = Kind::Text;
  // Text and Box: the item's rectangle; Line: from topLeft() to bottomRight(); Spring: the picture area.
  QRectF rect;
  // Text: one laid-out line, drawn unwrapped in `rect` with `align` (Qt::Alignment bits).
  QString text;
  double fontSize = 9;  // points
  bool bold = false;
  bool italic = false;
  int align = 0;
  // Line and Box outline width in millimetres (0: no outline); Box fill (invalid: none).
  double penWidth = 0.2;
  QColor fill;
  SpringPictureData spring;
};

struct PreparedPage {
  QSizeF size{210, 297};  // millimetres, A4 portrait unless the template says otherwise
  std::vector<PageItem> items;
};

class PreparedReport {
 public:
  QString title;
  QString fontFamily = QStringLiteral("DejaVu Sans");
  std::vector<PreparedPage> pages;

  bool IsEmpty() const { return pages.empty(); }
  int PageCount() const { return static_cast<int>(pages.size()); }

  // Paints page `index` so that it fills `target` (device coordinates of the painter); the painter's
  // state is restored afterwards.
  void RenderPage(QPainter& painter, int index, const QRectF& target) const;
  // The texts of a page in reading order, one item per line (tests and search).
  QString PageText(int index) const;

  // The prepared-report file: UTF-8 JSON, see docs/report.md.
  QByteArray Serialize() const;
  static std::optional<PreparedReport> Deserialize(const QByteArray& data, QString* error);
};

}  // namespace spr::report
