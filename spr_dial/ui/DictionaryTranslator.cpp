// Dictionary translator: Qt's translate() answered from spring.dic.
#include "DictionaryTranslator.h"

#include "translation.h"

#include <QCoreApplication>

#include <string>

namespace spr::ui {

QString DictionaryTranslator::translate(const char* /*context*/, const char* sourceText,
                                        const char* /*disambiguation*/, int /*n*/) const {
  if (!sourceText || !*sourceText) return QString();
  const std::string source(sourceText);
  const std::string target = Translate(source);
  return target == source ? QString() : QString::fromStdString(target);
}

ScopedDictionaryTranslator::ScopedDictionaryTranslator() {
  if (!DictionaryLoaded() || !QCoreApplication::instance()) return;
  translator_ = new DictionaryTranslator;
  QCoreApplication::installTranslator(translator_);
}

ScopedDictionaryTranslator::~ScopedDictionaryTranslator() {
  if (!translator_) return;
  QCoreApplication::removeTranslator(translator_);
  delete translator_;
}

}  // namespace spr::ui
