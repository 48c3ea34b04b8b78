// Undo history: snapshots taken, compared, stepped through and restored.
#include "undo_history.h"

#include "document_file.h"

namespace tvhost::app {

UndoHistory::State UndoHistory::Take(const Document& document) {
  return State{file::Write(document), nextId_++};
}

void UndoHistory::Reset(const Document& document) {
  History history;
  history.present = Take(document);
  history.revision = document.revision;
  history.saved = document.modified ? 0 : history.present.id;
  histories_[document.ref()] = std::move(history);
}

bool UndoHistory::Commit(const Document& document) {
  if (stepping_) return false;
  auto it = histories_.find(document.ref());
  if (it == histories_.end()) {
    Reset(document);
    return false;
  }
  History& history = it->second;
  if (document.revision == history.revision) return false;
  State now = Take(document);
  history.revision = document.revision;
  // A repaint or a run that changed nothing bumps the revision too: only different contents make a step.
  if (now.bytes == history.present.bytes) return false;
  history.undo.push_back(std::move(history.present));
  if (history.undo.size() > kMaxSteps) history.undo.erase(history.undo.begin());
  history.present = std::move(now);
  history.redo.clear();
  return true;
}

void UndoHistory::MarkSaved(const Document& document) {
  Commit(document);
  histories_[document.ref()].saved = histories_[document.ref()].present.id;
}

void UndoHistory::Forget(Ref document) { histories_.erase(document); }

bool UndoHistory::CanUndo(Ref document) const {
  auto it = histories_.find(document);
  return it != histories_.end() && !it->second.undo.empty();
}

bool UndoHistory::CanRedo(Ref document) const {
  auto it = histories_.find(document);
  return it != histories_.end() && !it->second.redo.empty();
}

bool UndoHistory::Undo(Ref document, std::string& error) { return Step(document, true, error); }
bool UndoHistory::Redo(Ref document, std::string& error) { return Step(document, false, error); }

bool UndoHistory::Step(Ref document, bool back, std::string& error) {
  auto it = histories_.find(document);
  if (it == histories_.end()) return false;
  History& history = it->second;
  if (Document* d = control::FindDocument(document)) Commit(*d);  // a change not yet committed is a step too
  std::vector<State>& from = back ? history.undo : history.redo;
  std::vector<State>& to = back ? history.redo : history.undo;
  if (from.empty()) return false;
  stepping_ = true;
  const bool restored = control::RestoreDocument(document, from.back().bytes, error);
  stepping_ = false;
  if (!restored) return false;
  to.push_back(std::move(history.present));
  history.present = std::move(from.back());
  from.pop_back();
  Document* d = control::FindDocument(document);
  if (!d) return false;
  d->modified = history.present.id != history.saved;
  history.revision = d->revision;
  return true;
}

}  // namespace tvhost::app
