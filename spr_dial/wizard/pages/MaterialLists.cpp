// Material names of the class page. "60C2ХА" and "60C2ХФА" are written with a Latin capital C, as the
// standard's tables print them; every other name uses Cyrillic letters only.
#include "MaterialLists.h"

#include <array>

#include "translation.h"

namespace spr::wizard {
namespace {

const std::array<QStringList, kMaterialListCount>& Sources() {
  static const std::array<QStringList, kMaterialListCount> lists = {
      QStringList{QStringLiteral("Проволока Б-1"), QStringLiteral("Другой материал")},
      QStringList{QStringLiteral("Проволока Б-2"), QStringLiteral("Проволока Б-2А-П"), QStringLiteral("51ХФА-Ш"),
                  QStringLiteral("Другой материал")},
      QStringList{QStringLiteral("60С2А"), QStringLiteral("65С2ВА"), QStringLiteral("70С3А"),
                  QStringLiteral("51ХФА"), QStringLiteral("Другой материал")},
      QStringList{QStringLiteral("60С2А"), QStringLiteral("65С2ВА"), QStringLiteral("70С3А"),
                  QStringLiteral("51ХФА"), QStringLiteral("60C2ХА"), QStringLiteral("60C2ХФА"),
                  QStringLiteral("60С2"), QStringLiteral("Другой материал")},
      QStringList{QStringLiteral("60С2А"), QStringLiteral("65С2ВА"), QStringLiteral("65Г"),
                  QStringLiteral("51ХФА"), QStringLiteral("Другой материал")},
      QStringList{QStringLiteral("60С2А"), QStringLiteral("65С2ВА"), QStringLiteral("70С3А"),
                  QStringLiteral("51ХФА"), QStringLiteral("60C2ХА"), QStringLiteral("60C2ХФА"),
                  QStringLiteral("60С2"), QStringLiteral("65Г"), QStringLiteral("Другой материал")},
      QStringList{QStringLiteral("60С2А"), QStringLiteral("65С2ВА"), QStringLiteral("70С3А"),
                  QStringLiteral("Другой материал")},
  };
  return lists;
}

std::array<QStringList, kMaterialListCount>& Translated() {
  static std::array<QStringList, kMaterialListCount> lists = Sources();
  return lists;
}

int Clamp(int list) { return list < 0 ? 0 : (list >= kMaterialListCount ? kMaterialListCount - 1 : list); }

}  // namespace

const QStringList& MaterialListSource(int list) { return Sources()[static_cast<std::size_t>(Clamp(list))]; }
const QStringList& MaterialList(int list) { return Translated()[static_cast<std::size_t>(Clamp(list))]; }

void TranslateMaterialLists() {
  for (std::size_t i = 0; i < Sources().size(); ++i) {
    QStringList translated;
    for (const QString& entry : Sources()[i])
      translated.append(QString::fromStdString(Translate(entry.toStdString())));
    Translated()[i] = translated;
  }
}

int MaterialListFor(int springClass, int springGrade) {
  if (springClass >= 3) return 6;
  if (springGrade <= 1) return 0;
  if (springGrade == 2) return 1;
  if (springGrade == 3) return springClass == 2 ? 4 : 2;
  return springClass == 2 ? 5 : 3;
}

}  // namespace spr::wizard
