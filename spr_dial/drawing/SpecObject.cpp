// The bill-of-materials entry: created for a new spring, re-opened for a spring being edited.
#include "SpecObject.h"

#include "SheetSupport.h"
#include "tvAPI2D5.h"

namespace spr::drawing {
namespace {

constexpr std::int32_t kObjectType = 1;
constexpr std::int32_t kSection = 20;       // the section of parts in the style library
constexpr std::int32_t kColumnName = 5;
constexpr std::int32_t kColumnQuantity = 6;
constexpr std::int32_t kValueText = 8;

}  // namespace

std::int32_t CreateSpecObject(std::int32_t geometry) {
  try {
    bool reopened = false;
    if (EditMacroMode() != 0) {
      const std::int32_t existing = tvGetSpcObjForGeom(kSpecificationStyles, kObjectType, 0, 1, 1);
      reopened = existing != 0 && tvSpcObjectEdit(existing) != 0;
    }
    ResultNULL();
    if (!reopened) {
      if (tvSpcObjectCreate(kSpecificationStyles, kObjectType, kSection, 0, 0, 0, 0) == 0) return 0;
      // A re-opened entry keeps what the user wrote into it (a quantity of more than one, for example).
      const std::string name = HostText("Пружина кручения");
      tvSpcChangeValue(kColumnName, 1, name.c_str(), kValueText);
      tvSpcChangeValue(kColumnQuantity, 1, "1", kValueText);
    }
    if (geometry != 0) tvSpcIncludeReference(geometry, 1);
    const std::int32_t entry = tvSpcObjectEnd();
    if (entry == 0) return 0;
    return tvEditWindowSpcObject(entry) != 0 ? entry : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace spr::drawing
