// The library's dictionary as a Qt translator, so that a component which only knows Qt's own translation
// (the materials catalogue's dialog) speaks the library's language while it runs inside it.
#pragma once

#include <QTranslator>

namespace spr::ui {

class DictionaryTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // The dictionary's translation of `sourceText` (UTF-8), whatever the context; a null string when it
  // has none, so that Qt asks the next translator or keeps the text.
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

// Installs a DictionaryTranslator for its lifetime when a dictionary is loaded (Russian needs none).
class ScopedDictionaryTranslator {
 public:
  ScopedDictionaryTranslator();
  ~ScopedDictionaryTranslator();
  ScopedDictionaryTranslator(const ScopedDictionaryTranslator&) = delete;
  ScopedDictionaryTranslator& operator=(const ScopedDictionaryTranslator&) = delete;

 private:
  DictionaryTranslator* translator_ = nullptr;
};

}  // namespace spr::ui
