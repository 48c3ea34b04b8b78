// A drawing in the host for the sheet builds, a sample spring, and the drawn objects read back as text lines
// that golden files compare.
#pragma once

#include "DrawingContext.h"
#include "host_control.h"
#include "message_service.h"
#include "records.h"
#include "spring_material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // D 20, d 2, Lb 10; M 100/300/400 N*mm at 30/90/120 degrees; 8.25 turns; 60С2А.
  static spr::SpringResult SampleSpring();
  // What the engine writes of the sample spring's material: the standard and condition of 60С2А, no arbor.
  static spr::SpringMaterial SampleMaterial();
  // The library's drawing session the sheet routines are handed; its host references are cleared for each
  // test.
  static spr::drawing::DrawingContext Drawing() { return spr::drawing::LibraryDrawing().Context(); }
  // The top-level objects of the document (of one type, 0 all), one line each, in drawing order.
  std::vector<std::string> Describe(std::int32_t type = 0) const;
  // Compares lines with data/<name>; on a difference the actual lines are written beside the build.
  void ExpectGolden(const std::vector<std::string>& lines, const std::string& name) const;
  // Texts of the messages shown, UTF-8.
  std::vector<std::string> MessageTexts() const;

  tvhost::ScriptedInputSource input;
  spr::RecordingMessageService messages;
  tvhost::Document* doc = nullptr;
};

// What a shell command prints on its standard output (empty when it cannot run).
std::string Shell(const std::string& command);
// A QGuiApplication for the tests that render (fonts of the PDF, pictures), made once.
void EnsureGuiApplication();

// A number as the golden files write it: shortest form, six decimals at most, no "-0".
std::string Num(double x);
// Windows-1251 bytes of the host as UTF-8.
std::string Utf8(const std::string& bytes);
