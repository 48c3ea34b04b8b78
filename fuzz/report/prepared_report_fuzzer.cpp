// Any bytes as a prepared report file ("Загрузить отчет"): refused with a reason, or read into pages that
// write out and read back to the same file.
#include "PreparedReport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString error;
  const auto report = spr::report::PreparedReport::Deserialize(bytes, &error);
  if (!report) {
    if (error.isEmpty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const QByteArray written = report->Serialize();
  QString again;
  const auto back = spr::report::PreparedReport::Deserialize(written, &again);
  if (!back || back->Serialize() != written) __builtin_trap();
  return 0;
}
