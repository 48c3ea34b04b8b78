// The material names offered by the spring class page, per class and grade. The wizard form translates
// them once each time it is shown; the page uses the translated lists.
#pragma once

#include <QStringList>

namespace spr::wizard {

// The seven lists: grade 1; grade 2; class 1 grade 3; class 1 grade 4; class 2 grade 3; class 2 grade 4;
// class 3 (2, 4, 5, 8, 5, 9 and 4 entries), each ending with the other-material entry.
inline constexpr int kMaterialListCount = 7;

// The untranslated lists as the library writes them.
const QStringList& MaterialListSource(int list);
// The lists as last translated (the untranslated ones until the first translation).
const QStringList& MaterialList(int list);
// Translates every entry of the source lists into the lists the page uses.
void TranslateMaterialLists();
// The list index for a class and grade; the torsion spring only reaches grades 1..3 and classes 1..2.
int MaterialListFor(int springClass, int springGrade);

inline constexpr const char* kOtherMaterial = "Другой материал";

}  // namespace spr::wizard
