// The print dialog behind its seam, and painting prepared pages onto printers and PDF writers.
#include "ReportPrinting.h"

#include "whole_file.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace spr::report {
namespace {

QPageLayout LayoutOf(const PreparedPage& page) {
  const QSizeF size = page.size;
  const bool landscape = size.width() > size.height();
  const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter);
  return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

class DialogPrintService : public PrintService {
 public:
  bool Print(const PreparedReport& report, QWidget* parent) override {
    if (report.IsEmpty()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setFullPage(true);
    printer.setPageLayout(LayoutOf(report.pages.front()));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, report.PageCount());
    if (dialog.exec() != QDialog::Accepted) return false;
    return PaintReport(report, printer);
  }
};

DialogPrintService& DefaultService() {
  static DialogPrintService service;
  return service;
}

PrintService* installed = nullptr;

}  // namespace

PrintService& Printing() { return installed ? *installed : DefaultService(); }
void SetPrintService(PrintService* service) { installed = service; }

bool RecordingPrintService::Print(const PreparedReport& report, QWidget*) {
  ++calls;
  lastPageCount = report.PageCount();
  return confirm;
}

bool PaintReport(const PreparedReport& report, QPagedPaintDevice& device) {
  if (report.IsEmpty()) return false;
  device.setPageLayout(LayoutOf(report.pages.front()));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (int i = 0; i < report.PageCount(); ++i) {
    const PreparedPage& page = report.pages[static_cast<std::size_t>(i)];
    if (i > 0) {
      device.setPageLayout(LayoutOf(page));
      if (!device.newPage()) return false;
    }
    // The device's full page in its own pixels: the page is painted edge to edge.
    const QRectF target(0, 0, device.width(), device.height());
    report.RenderPage(painter, i, target);
  }
  return painter.end();
}

bool WritePdf(const PreparedReport& report, const QString& fileName, QString* error, bool replaceReadOnly) {
  if (report.IsEmpty()) {
    if (error) *error = QStringLiteral("отчет пуст");
    return false;
  }
  // Drawn into memory and then written whole: a full disk or a killed run leaves the old file, never a
  // broken one, and a device or FIFO under the name is left as it is.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Проектирование и расчет пружин кручения"));
    if (!PaintReport(report, writer)) {
      if (error) *error = QStringLiteral("не удалось подготовить страницы");
      return false;
    }
  }
  const QByteArray& bytes = buffer.data();
  const WriteResult written = WriteWholeFile(QFile::encodeName(fileName).toStdString(),
                                             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                             replaceReadOnly);
  if (!written) {
    if (error) *error = QString::fromStdString(WriteFaultText(written));
    return false;
  }
  return true;
}

}  // namespace spr::report
