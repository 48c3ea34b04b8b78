// The locale of a Russian desktop for a test: the C library's (a decimal comma in printf, strtod and
// streams) and, in the widgets tests, Qt's default locale. Both are put back when the scope ends.
#pragma once

#include <clocale>
#include <string>

namespace spring_test {

inline constexpr const char* kRussianLocale = "ru_RU.UTF-8";
inline constexpr const char* kNoRussianLocale =
    "ru_RU.UTF-8 is not generated here (localedef -i ru_RU -f UTF-8 ru_RU.UTF-8)";

class CLocaleScope {
 public:
  explicit CLocaleScope(const char* name = kRussianLocale) : previous_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~CLocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;
  // False when the locale is not installed; the test is then skipped.
  bool ok() const { return ok_; }

 private:
  std::string previous_;
  bool ok_ = false;
};

}  // namespace spring_test

#ifdef QT_CORE_LIB
#include <QLocale>

namespace spring_test {

// The C library's locale and Qt's default locale both Russian.
class RussianDesktop {
 public:
  RussianDesktop() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  ~RussianDesktop() { QLocale::setDefault(previous_); }
  RussianDesktop(const RussianDesktop&) = delete;
  RussianDesktop& operator=(const RussianDesktop&) = delete;
  bool ok() const { return c_.ok(); }

 private:
  QLocale previous_;
  CLocaleScope c_;
};

}  // namespace spring_test
#endif
