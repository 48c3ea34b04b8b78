// Any bytes as the engine's exchange file, as the report answers its variables from it: every name the
// sheets ask for, and one taken from the input. An answer other than a material, its standard or its
// delivery condition has its blanks removed.
#include "ReportVariables.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const char* const names[] = {"Mat_Spring", "InpMat_Spring", "MatStandard", "Rm", "d", "#", ""};
  const QString other = QStringLiteral("Другой материал");
  // A name from the first line of the input too, so that the fuzzer can ask for what it wrote.
  const std::size_t end = bytes.find_first_of(" \r\n");
  const QString own = QString::fromLatin1(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end));
  auto ask = [&](const QString& name) {
    const auto answer = spr::report::AnswerVariable(bytes, name, other, QStringLiteral("1,600"));
    if (!answer) return;
    const bool words = name == u"Mat_Spring" || name == u"MatStandard" || name == u"MatCondition";
    if (!words && answer->contains(QLatin1Char(' '))) __builtin_trap();
  };
  for (const char* name : names) ask(QString::fromLatin1(name));
  ask(own);
  return 0;
}
