// Writes the sample detail drawing of the host's tests to a document file, for checks of an installed host
// (its batch export) that need a document. Usage: host_sample_document OUT.tvd
#include "host_control.h"
#include "sample_drawing.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host_sample_document OUT.tvd\n");
    return 2;
  }
  using namespace tvhost;
  ScriptedInputSource input;
  control::SetInputSource(&input);
  Document* doc = control::CreateDocument(DocumentKind::Drawing);
  input.PushPoint(20, 10);
  std::string error = "the sample drawing was refused";
  const bool done = sample::DetailDrawing() != 0 && control::SaveDocument(doc->ref(), argv[1], error);
  control::SetInputSource(nullptr);
  if (!done) std::fprintf(stderr, "host_sample_document: %s\n", error.c_str());
  return done ? 0 : 1;
}
