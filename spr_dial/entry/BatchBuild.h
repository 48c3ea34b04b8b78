// A spring built from a saved input file without any window: the engine calculates it, then the same
// drawing routines the dialog runs build the detail or assembly drawing in the host (whose input source
// answers the placement), or the report module writes the calculation sheet. For batch runs of the host.
#pragma once

#include <string>
#include <vector>

namespace spr::drawing {

enum class BatchKind { Detail, Assembly, Report, Model, Rebuild };

// What to build; every option not given stands as the drawing dialog opens.
struct BatchRequest {
  std::string input;               // a *.dat_crs file (design or verification); a rebuild may go without
  BatchKind kind = BatchKind::Detail;
  std::string output;              // the report's PDF; the drawing's file is written by the host
  int variant = 1;                 // the K-th proposed spring of a design
  int hookLeft = 0, hookRight = 0; // shapes 0..2
  int orientation = 0;             // 0..3
  std::string scale = "1:1";
  bool stamp = true, requirements = true, diagram = true, billOfMaterials = false;
  bool leftHand = false;           // the hand of coiling; right unless asked
  double legLeft = 0, legRight = 0;  // leg lengths L, mm; 0: in proportion to the wire
  int accuracy = 1;                // accuracy group 1..3 by geometric parameters
  int toleranceOn = 0;             // 0 tolerances on the torques, 1 on the angles
};

enum BatchResult { kBatchDone = 0, kBatchBadInput = 2, kBatchNotWritten = 3 };

// Reads "key=value" items (input, kind detail|assembly|report|model, output, variant, hook-left, hook-right,
// orientation, scale, stamp, requirements, diagram, bom, hand left|right, leg-left, leg-right (mm),
// accuracy 1..3, tolerance torque|angle); false with a message for a bad item.
bool ParseBatchRequest(const std::vector<std::string>& items, BatchRequest& request, std::string& error);

// Runs the request; `error` (UTF-8, Russian) says why when the result is not kBatchDone.
BatchResult RunBatch(const BatchRequest& request, std::string& error);

// The rebuild of the placed spring the host is editing: its block taken as the entry takes it (EditMode 1
// meanwhile, CurrentSpring, EditedBlock), the spring of the request's input file when one is given, drawn
// with the options the spring keeps and placed where it was, into its own document, as an edit builds it.
BatchResult RunRebuild(const BatchRequest& request, std::string& error);

}  // namespace spr::drawing
