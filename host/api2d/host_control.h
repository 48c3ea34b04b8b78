// The C++ side of the host for the host application and for tests: documents, the main window, edit-macro
// mode, the input source of Cursor / Placement and change notifications. Single-threaded (the UI thread).
#pragma once

#include "document.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tvhost {

// Where Cursor and Placement get their points: the canvas of the host application or a script.
class TVHOST_EXPORT InputSource {
 public:
  struct Request {
    std::string prompt;         // UTF-8
    bool rotation = false;      // Placement: the user may turn the phantom
    bool hasPhantom = false;
    PhantomRecord phantom{};    // as passed in
    Ref document = 0;
    Ref view = 0;               // points are answered in this view's coordinates
  };
  enum class Outcome { Fixed, Cancelled, Repeat };
  struct Answer {
    Outcome outcome = Outcome::Cancelled;
    double x = 0, y = 0, angle = 0;  // view coordinates; angle in degrees (Placement)
  };
  virtual ~InputSource();
  virtual Answer GetPoint(const Request& request) = 0;
  // The host's editing window of a bill-of-materials entry; false when the user cancels it.
  virtual bool EditSpecification(Document& document, Ref entry);
};

// A queue of answers for tests; an empty queue cancels. Records what it was asked.
class TVHOST_EXPORT ScriptedInputSource : public InputSource {
 public:
  void PushPoint(double x, double y);
  void PushPlacement(double x, double y, double angle);
  void PushCancel();
  void PushRepeat();
  void PushSpecificationAnswer(bool accept);
  Answer GetPoint(const Request& request) override;
  bool EditSpecification(Document& document, Ref entry) override;

  std::vector<Request> requests;
  std::vector<Ref> editedEntries;

 private:
  std::deque<Answer> answers_;
  std::deque<bool> specAnswers_;
};

// Told about changes so windows can follow; every method has an empty default.
class TVHOST_EXPORT HostListener {
 public:
  virtual ~HostListener();
  virtual void DocumentsChanged() {}
  virtual void CurrentDocumentChanged(Ref /*document*/) {}
  virtual void RefreshRequested(Ref /*document*/) {}
  virtual void ZoomChanged(Ref /*document*/) {}
  // Called while an input request runs, before and after (the phantom changed).
  virtual void InputStateChanged() {}
};

namespace control {

// Closes every document and returns the host to its state after loading (tests).
TVHOST_EXPORT void Reset();

// A new empty document (a drawing: A3 landscape with frame and title block) that becomes current.
TVHOST_EXPORT Document* CreateDocument(DocumentKind kind);

// The section in which a document keeps the language it was made in ("en"; none: Russian, as every document
// made before). Its form's printed labels are drawn in that language, whoever opens or exports it.
inline constexpr const char* kLanguageSection = "language";
// The language of the documents made from now on: "en" or "ru" (the default).
TVHOST_EXPORT void SetDocumentLanguage(const std::string& code);
// The language a document was made in: "en" or "ru".
TVHOST_EXPORT std::string DocumentLanguage(const Document& document);
// Opens a document file; on failure returns null, fills `error` (UTF-8) and changes nothing.
TVHOST_EXPORT Document* OpenDocument(const std::string& path, std::string& error);
// Saves through a temporary file and a rename; on failure the old file stays as it was.
TVHOST_EXPORT bool SaveDocument(Ref document, const std::string& path, std::string& error);
// A reader of a named document section that the document file itself keeps as bytes (the part model's):
// a document whose section it refuses is neither opened nor saved. One check per name; null removes it.
using SectionCheck = std::function<bool(const std::vector<std::uint8_t>& bytes, std::string& error)>;
TVHOST_EXPORT void SetSectionCheck(const std::string& name, SectionCheck check);
TVHOST_EXPORT bool CloseDocument(Ref document);
// Replaces a document's contents by those of document file bytes (an undo step), keeping its reference, its
// file name, its zoom and its place among the documents; its objects get fresh references. Refused (false,
// `error` filled, nothing changed) while a library builds or edits in it, or when the bytes do not read.
TVHOST_EXPORT bool RestoreDocument(Ref document, const std::vector<std::uint8_t>& bytes, std::string& error);
TVHOST_EXPORT Document* FindDocument(Ref document);
// The document holding an object, or null.
TVHOST_EXPORT Document* DocumentOf(Ref object);
TVHOST_EXPORT std::vector<Document*> Documents();
TVHOST_EXPORT Document* CurrentDocument();
TVHOST_EXPORT bool SetCurrentDocument(Ref document);

// What GetHWindow returns (a QWidget* of the host application).
TVHOST_EXPORT void SetMainWindow(void* window);

// Edit-macro mode: EditMacroMode() is non-zero and GetMacroParam(0, ...) reads this macro's block.
TVHOST_EXPORT bool BeginEditMacro(Ref macro);
// Ends the mode. With `replace`, a macro the library stored meanwhile in the same document takes the place
// of the edited one (which is deleted, its bill-of-materials links moving over); returns that new macro.
TVHOST_EXPORT Ref EndEditMacro(bool replace);
TVHOST_EXPORT Ref EditedMacro();

// LIBRARYID of the library whose entry runs now (kept with the blocks it stores); 0 when none.
TVHOST_EXPORT void SetRunningLibrary(std::int32_t libraryId);
// The source of Cursor / Placement answers (not owned; null: input is refused).
TVHOST_EXPORT void SetInputSource(InputSource* source);
TVHOST_EXPORT InputSource* GetInputSource();
// The request being answered now (null when none): the canvas draws its phantom.
TVHOST_EXPORT const InputSource::Request* ActiveRequest();
TVHOST_EXPORT void SetListener(HostListener* listener);

// Removes the temporary groups left in a document (after a library's entry returned).
TVHOST_EXPORT int DiscardTemporaryGroups(Ref document);
// Closes groups, macros, hatches, paragraphs, title block and requirements a library left open.
TVHOST_EXPORT void CloseOpenObjects();
// The error code of the last refused call (0 none); ResultNULL clears it.
TVHOST_EXPORT std::int32_t LastError();

}  // namespace control
}  // namespace tvhost
