// Undo and redo of document changes, kept as whole-document snapshots in the document file's format: a
// step is whatever changed a document between two commits (a library's run, a deletion, a bill of materials
// edited), so a spring the library built with all its objects comes and goes as one step.
#pragma once

#include "host_control.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tvhost::app {

class UndoHistory {
 public:
  // Steps kept per document; the oldest goes first.
  static constexpr std::size_t kMaxSteps = 100;

  // Starts the history of `document` at its present state (new, opened); its saved state is this one
  // unless the document is marked modified.
  void Reset(const Document& document);
  // Ends a step: when the document changed since the last state kept, that state becomes an undo step and
  // the redo steps go. Returns whether a step was recorded (never while an undo or redo restores).
  bool Commit(const Document& document);
  // The state is the one in the document's file now.
  void MarkSaved(const Document& document);
  void Forget(Ref document);

  bool CanUndo(Ref document) const;
  bool CanRedo(Ref document) const;
  // Moves the document one step back or forward (control::RestoreDocument) and sets its modified mark to
  // whether that state differs from the saved one. False when there is no step or it cannot be restored.
  bool Undo(Ref document, std::string& error);
  bool Redo(Ref document, std::string& error);

 private:
  struct State {
    std::vector<std::uint8_t> bytes;
    std::uint64_t id = 0;  // states are compared by id: a restored document writes other references
  };
  struct History {
    std::vector<State> undo, redo;
    State present;
    std::uint64_t revision = 0;  // of the document when `present` was taken
    std::uint64_t saved = 0;     // id of the saved state; 0: none of the kept ones
  };
  bool Step(Ref document, bool back, std::string& error);
  State Take(const Document& document);

  std::map<Ref, History> histories_;
  bool stepping_ = false;  // the restore's own refresh is no change of the user's
  std::uint64_t nextId_ = 1;
};

}  // namespace tvhost::app
