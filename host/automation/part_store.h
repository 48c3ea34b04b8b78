// The live part model kept with an open part document: its feature list and geometry cache. Internal to
// tvAPI5.
#pragma once

#include "part_geometry.h"
#include "part_model.h"

#include <functional>
#include <string>

namespace tvhost::part {

struct Model {
  PartData data;
  Geometry geometry;
};

// The model of a part document, made (from the document's section, when it has one) on first use; null
// with a UTF-8 reason for a drawing or an unreadable section.
Model* ModelOf(Ref document, std::string& error);
// Runs `work` on a worker thread with the progress hook called meanwhile (directly when no hook is set).
TVHOST_EXPORT void RunLong(const std::function<void()>& work);
// Writes the feature list back into the document's section and marks the document changed.
void Store(Ref document, const Model& model);

}  // namespace tvhost::part
