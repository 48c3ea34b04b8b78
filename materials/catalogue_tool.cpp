// materials_catalogue_tool: builds a catalogue file from its SQL script (run by the build), or adds
// generated materials to one (for measurements with large catalogues).
#include "catalogue.h"
#include "catalogue_builder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) {
      materials::BuildCatalogue(argv[2], argv[3]);
      return 0;
    }
    if (command == "generate" && argc == 4) {
      materials::AddGeneratedMaterials(argv[2], std::atoi(argv[3]));
      return 0;
    }
    std::fprintf(stderr, "usage: %s build <script.sql> <catalogue.db> | generate <catalogue.db> <count>\n", argv[0]);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
