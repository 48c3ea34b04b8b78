// Printing and PDF export of prepared reports. Printing goes through a service so that tests never open
// the system's print dialog; the default service shows QPrintDialog and prints through QPrinter.
#pragma once

#include "PreparedReport.h"

#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace spr::report {

class PrintService {
 public:
  virtual ~PrintService() = default;
  // Prints the report after the user confirmed the print dialog; false when cancelled or failed.
  virtual bool Print(const PreparedReport& report, QWidget* parent) = 0;
};

PrintService& Printing();
// Installs a service (not owned); nullptr restores the print-dialog default.
void SetPrintService(PrintService* service);

// A service that records what it was asked to print and answers from `confirm`.
class RecordingPrintService : public PrintService {
 public:
  bool Print(const PreparedReport& report, QWidget* parent) override;
  int calls = 0;
  int lastPageCount = 0;
  bool confirm = true;
};

// Paints every page of the report onto a paged device (printer or PDF writer), one sheet per page, the
// sheet's size taken from the page; false when the device cannot be painted on.
bool PaintReport(const PreparedReport& report, QPagedPaintDevice& device);
// Writes the report as a PDF file, whole (whole_file.h): false with a reason in `error` (untranslated), also
// for a target that is no regular file and for a read-only one unless `replaceReadOnly`.
bool WritePdf(const PreparedReport& report, const QString& fileName, QString* error, bool replaceReadOnly = false);

}  // namespace spr::report
