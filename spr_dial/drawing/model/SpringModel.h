// The solid part model of the torsion spring, built through the host's automation interface: the wire's
// section, the two hook paths in sketches, the helix of the coils and one sweep along hook, helix and hook.
#pragma once

#include "DrawOptions.h"
#include "records.h"

#include <string>
#include <vector>

namespace spr::drawing {

// The drawing dialog's entry for kind 2: a new part document (ModelDocument 0) or the active one (1), then
// the features. Refuses silently when a hook shape is 0 (the dialog's hook check says why, see
// ModelHookMessage). The hooks are the sides' parameters the drawing keeps: for a shape-1 hook the side's A
// becomes 90 and stays so.
void BuildSpringModel(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left,
                      HookParams& right);

// A new part document with the comment "ЛОРАНТ. Пружина кручения" and the names given (empty unless their
// flags are set); false when the host gives no document or refuses to create it.
bool CreateModelDocument(const std::string& fileName, const std::string& author, bool useFileName,
                         bool useAuthor);

// The construction in the current part document (the one CreateModelDocument made, else the host's active
// part document). True when the sweep, and so the solid, was created; else `reason` says why (translated,
// lines joined by CR LF): a spring or hook the model cannot have (no turns, a body no longer than the wire,
// a hook that would run through the coil) or a feature the host refused. The coil winds by
// `options.Hand`; its body is the spring's L0 long (the engine's pitch, close-wound turns with a micrometre
// of air so that they do not overlap).
bool BuildModelFeatures(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left,
                        HookParams& right);
bool BuildModelFeatures(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left,
                        HookParams& right, std::string& reason);

// The hook check of a model build: empty when both shapes are non-zero, else the whole translated message
// ("Внимание!", "Невозможно создать пружину c указанными зацепами." and which side to change).
std::string ModelHookMessage(const DrawOptions& options);

// The model of a batch run (no window): the hook check, a new part document and the features. 0 built, 2 a
// hook of shape 0 (`error` holds the hook message, lines joined by line feeds), 3 the solid not built
// (`error` says why).
int BuildModelBatch(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left, HookParams& right,
                    std::string& error);

// A point of the part's space, mm: the coil's axis is y, the helix starts at y = 0 and runs along -y.
struct ModelPoint {
  double x = 0, y = 0, z = 0;
};

// The check the model makes of each hook before any feature: the least distance, mm, between a path's
// centre line (points in order from where it leaves the coil, at most a wire's eighth apart) and the coil's
// centre line as the model winds it for these options, spring and hooks, leaving out the half circle of the
// wire's radius where the path runs out of the coil (at its start for `atStart`, else at its end). A hook
// nearer than the wire's diameter is refused with "Зацеп слева (справа) проходит сквозь витки пружины".
// NaN for a spring the model cannot have at all.
double HookCoilClearance(const DrawOptions& options, const spr::SpringResult& spring, const HookParams& left,
                         const HookParams& right, const std::vector<ModelPoint>& path, bool atStart);

}  // namespace spr::drawing
