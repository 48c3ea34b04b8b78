// The host's state behind the 2D interface: documents, the objects being built, arrays, iterators, input.
// Internal to tvAPI2D5; the application and tests reach it through host_control.h.
#pragma once

#include "document.h"
#include "host_control.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tvhost {

// Error codes kept for ResultNULL / control::LastError.
enum HostError : std::int32_t {
  kErrNone = 0,
  kErrNoDocument = 1,
  kErrBadReference = 2,
  kErrBadRecord = 3,
  kErrBadState = 4,
  kErrInternal = 5,
};

struct OpenObject {
  Ref ref = 0;
  Ref document = 0;
  std::int32_t type = 0;  // kObjectGroup, kObjectMacro, kObjectHatch, kObjectParagraph
};

struct ArrayData {
  std::int32_t type = 0;
  std::vector<std::string> items;  // raw bytes of each item
};

struct IteratorData {
  Ref document = 0;
  std::vector<Ref> refs;
  std::size_t next = 0;
};

struct PendingSpecification {
  Ref document = 0;
  Ref existing = 0;  // the entry being edited, 0 for a new one
  SpecificationData data;
};

struct UndoSpecification {
  Ref entry = 0;
  Ref document = 0;
  bool wasNew = false;
  SpecificationData previous;
};

struct HostState {
  std::vector<std::unique_ptr<Document>> documents;
  Ref current = 0;
  Ref nextRef = 1;
  void* mainWindow = nullptr;

  Ref editedMacro = 0;
  std::vector<Ref> macrosStoredDuringEdit;
  // The edited document as the edit found it: its objects, active view and modified flag.
  std::vector<Ref> objectsAtEdit;
  Ref activeViewAtEdit = 0;
  bool modifiedAtEdit = false;
  std::int32_t runningLibrary = 0;

  InputSource* input = nullptr;
  const InputSource::Request* activeRequest = nullptr;
  bool critical = false;
  HostListener* listener = nullptr;

  std::vector<OpenObject> open;  // innermost last
  std::unordered_map<Ref, ArrayData> arrays;
  std::unordered_map<Ref, IteratorData> iterators;

  Ref stampDocument = 0;          // title block open in this document
  std::int32_t stampCell = 0;
  bool stampCellFresh = false;    // the next new line replaces the cell's old text
  Ref techDemand = 0;             // requirements open
  std::optional<PendingSpecification> pendingSpc;
  std::optional<UndoSpecification> lastSpc;

  std::int32_t lastError = kErrNone;

  Ref NewRef();
  Document* Current();
  Document* FindDocument(Ref ref);
  // The document that holds an object (or is it).
  Document* Owner(Ref ref);
  // Where a new object of the current document goes: the innermost open group or macro of that document.
  Ref OpenContainer(const Document& doc) const;
  const OpenObject* TopOpen() const { return open.empty() ? nullptr : &open.back(); }
  void Refresh(Ref document);
  void Reset();
};

HostState& State();

}  // namespace tvhost
