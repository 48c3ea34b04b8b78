// Speed of the host: painting a 10,000-primitive drawing on the canvas (target: under 30 ms a frame), its
// DXF export (under 50 ms), saving and opening it (under 50 ms each), and adding a primitive to an open group
// through the C interface (under 1 µs a call on average over 100,000 calls), opening a document of a
// hundred placed builds and deleting them (under 50 ms), an undo step of the 10,000-primitive drawing (one
// segment added, the step committed) and an undo with its redo (under 100 ms each, what a user waits for
// after a command).
#include "canvas.h"
#include "document_file.h"
#include "dxf_writer.h"
#include "host_control.h"
#include "painter.h"
#include "scene.h"
#include "tvAPI2D5.h"
#include "undo_history.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tvhost;

namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "host_bench";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(argc, argv);
  }
}

// Frames the size of a large screen.
constexpr int kFrameWidth = 1600, kFrameHeight = 1000;

QImage FrameImage() { return QImage(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied); }

// The canvas at frame size with the whole drawing in view.
void ShowWhole(app::Canvas& canvas) {
  canvas.resize(kFrameWidth, kFrameHeight);
  canvas.ShowAll();
}

// 10,000 primitives: segments, circles and arcs in groups of a hundred, a few with hatches and dimensions.
Document* TenThousand() {
  control::Reset();
  Document* doc = control::CreateDocument(DocumentKind::Drawing);
  int made = 0;
  for (int g = 0; made < 10000; ++g) {
    NewGroup(0);
    double ox = 30 + (g % 10) * 36, oy = 70 + (g / 10) * 22;
    for (int i = 0; i < 100 && made < 10000; ++i, ++made) {
      double a = i * 0.0628;
      switch (i % 4) {
        case 0: LineSeg(ox, oy, ox + 15 * std::cos(a), oy + 15 * std::sin(a), kStyleMain); break;
        case 1: Circle(ox + 8, oy + 8, 1 + (i % 7) * 0.5, kStyleThin); break;
        case 2: ArcByAngle(ox + 4, oy + 4, 3 + (i % 5), i * 3.0, i * 3.0 + 120, 1, kStyleMain); break;
        default: LineSeg(ox, oy + (i % 20), ox + 30, oy + (i % 20), kStyleAxial); break;
      }
    }
    EndGroup();
  }
  return doc;
}

void BM_CanvasPaint10k(benchmark::State& state) {
  EnsureApplication();
  Document* doc = TenThousand();
  app::Canvas canvas(doc->ref());
  ShowWhole(canvas);
  QImage image = FrameImage();
  canvas.render(&image);  // builds the scene once, as the first frame on screen does
  for (auto _ : state) {
    canvas.Invalidate();  // every frame paints the whole drawing (a zoom or pan does)
    canvas.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["items"] = static_cast<double>(canvas.items().size());
}
BENCHMARK(BM_CanvasPaint10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture painted by one thread only, for comparison.
void BM_PaintOneThread10k(benchmark::State& state) {
  EnsureApplication();
  Document* doc = TenThousand();
  std::vector<scene::Item> items = scene::Build(*doc, scene::Options{});
  QImage image = FrameImage();
  Box e = scene::Extent(*doc);
  double k = std::min(kFrameWidth / (e.x2 - e.x1), kFrameHeight / (e.y2 - e.y1));
  QTransform t;
  t.scale(k, -k);
  t.translate(-e.x1, -e.y2);
  paint::Style style;
  style.minimumPixels = 1.0;
  for (auto _ : state) {
    image.fill(Qt::white);
    paint::PaintImage(image, items, t, style, 1);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_PaintOneThread10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame while the pointer moves: the painted drawing is reused, only the phantom is drawn anew.
void BM_CanvasFrameWithPhantom10k(benchmark::State& state) {
  EnsureApplication();
  Document* doc = TenThousand();
  std::int32_t group = NewGroup(1);
  for (int i = 0; i < 100; ++i) LineSeg(0, i, 50, i, kStyleMain);
  EndGroup();
  app::Canvas canvas(doc->ref());
  ShowWhole(canvas);
  InputSource::Request request;
  request.hasPhantom = true;
  request.phantom.Type = kPhantomGroup;
  request.phantom.Group = group;
  request.document = doc->ref();
  request.view = doc->ActiveView();
  canvas.BeginInput(request);
  QImage image = FrameImage();
  canvas.render(&image);
  int step = 0;
  for (auto _ : state) {
    canvas.MovePointer(QPointF(400 + (step++ % 200), 300));
    canvas.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_CanvasFrameWithPhantom10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame after a change: the scene is rebuilt before painting.
void BM_CanvasPaintAfterChange10k(benchmark::State& state) {
  EnsureApplication();
  Document* doc = TenThousand();
  app::Canvas canvas(doc->ref());
  ShowWhole(canvas);
  QImage image = FrameImage();
  for (auto _ : state) {
    doc->Touch();
    canvas.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_CanvasPaintAfterChange10k)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string TempPath(const char* name) { return "/tmp/host_bench_" + std::to_string(::getpid()) + name; }

void BM_DxfExport10k(benchmark::State& state) {
  Document* doc = TenThousand();
  std::string path = TempPath(".dxf"), error;
  for (auto _ : state) {
    if (!dxf::Export(*doc, path, error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_DxfExport10k)->Unit(benchmark::kMillisecond);

void BM_Save10k(benchmark::State& state) {
  Document* doc = TenThousand();
  std::string path = TempPath(".tvd"), error;
  for (auto _ : state) {
    if (!control::SaveDocument(doc->ref(), path, error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_Save10k)->Unit(benchmark::kMillisecond);

void BM_Open10k(benchmark::State& state) {
  Document* doc = TenThousand();
  std::string path = TempPath(".tvd"), error;
  control::SaveDocument(doc->ref(), path, error);
  for (auto _ : state) {
    Document* opened = control::OpenDocument(path, error);
    if (!opened) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    control::CloseDocument(opened->ref());
    state.ResumeTiming();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_Open10k)->Unit(benchmark::kMillisecond);

void BM_UndoStep10k(benchmark::State& state) {
  Document* doc = TenThousand();
  app::UndoHistory history;
  history.Reset(*doc);
  double x = 0;
  for (auto _ : state) {
    LineSeg(x, 0, x + 1, 1, kStyleMain);
    doc->Touch();
    if (!history.Commit(*doc)) state.SkipWithError("no step recorded");
    x += 0.5;
  }
}
BENCHMARK(BM_UndoStep10k)->Unit(benchmark::kMillisecond);

void BM_UndoRedo10k(benchmark::State& state) {
  Document* doc = TenThousand();
  const Ref ref = doc->ref();
  app::UndoHistory history;
  history.Reset(*doc);
  LineSeg(0, 0, 1, 1, kStyleMain);
  doc->Touch();
  history.Commit(*doc);
  std::string error;
  for (auto _ : state) {
    if (!history.Undo(ref, error) || !history.Redo(ref, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_UndoRedo10k)->Unit(benchmark::kMillisecond);

// A hundred placed builds of a hundred objects each, every object the companion of its macro: the file
// opened (each companion checked and indexed), then every macro deleted with its build (target: under 50 ms
// together, as for opening 10,000 primitives).
void BM_OpenAndDelete100Builds(benchmark::State& state) {
  control::Reset();
  Document* doc = control::CreateDocument(DocumentKind::Drawing);
  for (int b = 0; b < 100; ++b) {
    const std::int32_t phantom = NewGroup(1);
    for (int i = 0; i < 99; ++i) LineSeg(b, i, b + 1, i + 1, kStyleThin);
    const std::int32_t macro = Macro(0);
    EndObj();
    EndGroup();
    const unsigned char block[16] = {};
    SetMacroParam(macro, block, sizeof block, 0, 0, 0);
    StoreTmpGroup(phantom);
    tvAttachToMacro(macro, phantom);
    ClearGroup(phantom);
  }
  std::string path = TempPath(".tvd"), error;
  if (!control::SaveDocument(doc->ref(), path, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    Document* opened = control::OpenDocument(path, error);
    if (!opened) {
      state.SkipWithError(error.c_str());
      break;
    }
    std::vector<Ref> macros;
    for (Ref r : opened->members())
      if (opened->Find(r)->type == kObjectMacro) macros.push_back(r);
    for (Ref m : macros) DeleteObj(m);
    if (opened->objects().size() != 1) {  // the sheet view alone
      state.SkipWithError("a build was left");
      break;
    }
    state.PauseTiming();
    control::CloseDocument(opened->ref());
    state.ResumeTiming();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_OpenAndDelete100Builds)->Unit(benchmark::kMillisecond);

void BM_LineSegIntoOpenGroup(benchmark::State& state) {
  control::Reset();
  control::CreateDocument(DocumentKind::Drawing);
  NewGroup(0);
  double x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LineSeg(x, 0, x + 1, 1, kStyleMain));
    x += 0.001;
  }
  EndGroup();
  control::Reset();
}
BENCHMARK(BM_LineSegIntoOpenGroup)->Iterations(100000)->Unit(benchmark::kNanosecond);

}  // namespace
