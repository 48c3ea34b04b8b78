// The records, codes and text conventions of the host's 2D interface: fixed memory images, little-endian and
// packed. Every value the calling libraries rely on is defined here once; docs/host.md explains them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvhost {

// Document kinds (tvGetCurrentDocument, the new-document record).
constexpr std::int32_t kDocumentDrawing = 1;
constexpr std::int32_t kDocumentPart = 3;
// GetReferenceDocumentPart
constexpr std::int32_t kPartTechnicalDemand = 1;

// Object types: CreateIterator filters and GetObjParam / SetObjParam kinds.
constexpr std::int32_t kObjectAny = 0;
constexpr std::int32_t kObjectSegment = 1;
constexpr std::int32_t kObjectCircle = 2;
constexpr std::int32_t kObjectArc = 3;
constexpr std::int32_t kObjectHatch = 4;
constexpr std::int32_t kObjectLinearDimension = 5;
constexpr std::int32_t kObjectAngularDimension = 6;
constexpr std::int32_t kObjectParagraph = 7;
constexpr std::int32_t kObjectGroup = 8;
constexpr std::int32_t kObjectMacro = 9;
constexpr std::int32_t kObjectTechnicalDemand = 10;
constexpr std::int32_t kObjectSpecification = 11;
constexpr std::int32_t kObjectView = 123;
// GetObjParam / SetObjParam of a document reference.
constexpr std::int32_t kParamSheet = 200;
// GetObjParam of a macro (0: the macro being edited): int32, the number of its companions (tvAttachToMacro).
constexpr std::int32_t kParamMacroCompanions = 201;
// GetObjParam of any object but a view (0: the macro being edited): int32, the view it belongs to.
constexpr std::int32_t kParamObjectView = 202;

// Line styles (ESKD, GOST 2.303): main solid, thin solid, dash-dot axial, dashed hidden.
constexpr std::int32_t kStyleMain = 1;
constexpr std::int32_t kStyleThin = 2;
constexpr std::int32_t kStyleAxial = 3;
constexpr std::int32_t kStyleHidden = 4;

// View states; exactly one view of a drawing is active.
constexpr std::int16_t kViewPassive = 0;
constexpr std::int16_t kViewActive = 3;

// Array types of CreateArray.
constexpr std::int32_t kArrayText = 1;
constexpr std::int32_t kArrayRectangles = 8;
constexpr std::int32_t kTextItemMax = 130;

// Sheet formats (byte 772 of the sheet record) and orientations (byte 774).
constexpr std::uint8_t kFormatA0 = 0, kFormatA1 = 1, kFormatA2 = 2, kFormatA3 = 3, kFormatA4 = 4;
constexpr std::uint8_t kPortrait = 0, kLandscape = 1;

// Run flags of TextLine. The low three bits place the run, 0x1000 starts a new line.
constexpr std::int32_t kTextNewLine = 0x1000;  // 4096: a new line in the normal height
constexpr std::int32_t kTextRaised = 4;        // upper index or upper deviation, 0.6 of the height
constexpr std::int32_t kTextLowered = 5;       // lower index or lower deviation; under a raised run before it
constexpr std::int32_t kTextNormal = 6;        // continues the line in the normal height

// Text flags of dimension records: which items the text array holds, in this order.
constexpr std::int32_t kDimMeasured = 0x01;    // no value item: the host writes the measured value
constexpr std::int32_t kDimPrefix = 0x04;      // first item: a prefix in the markup below
constexpr std::int32_t kDimDeviations = 0x20;  // two items after the value: upper and lower deviation
constexpr std::int32_t kDimTrailer = 0x40;     // one item after the deviations, shown after them
constexpr std::int32_t kDimSuffix = 0x80;      // one last item, shown right after the value ("*", "&01")
// Text kinds of dimension records: a sign written before the value.
constexpr std::int32_t kDimKindPlain = 0;
constexpr std::int32_t kDimKindDiameter = 1;   // "⌀"
constexpr std::int32_t kDimKindRadius = 2;     // "R"
// Arrow kinds of dimension records.
constexpr std::uint8_t kArrowNone = 0, kArrowOpen = 1, kArrowFilled = 2;

// Phantom kinds of Cursor / Placement.
constexpr std::int16_t kPhantomNone = 0;
constexpr std::int16_t kPhantomGroup = 1;      // the group at `Group` follows the pointer (and turns)
constexpr std::int16_t kPhantomRectangle = 2;  // a rectangle from (X, Y) to the pointer

// Cursor results.
constexpr std::int32_t kCursorFixed = -1;
constexpr std::int32_t kCursorCancelled = 0;
constexpr std::int32_t kCursorRepeat = 1;

constexpr std::int32_t kMacroBlockMax = 65536;
// SetMacroParam's last argument: -1 stands for the library the host is running now.
constexpr std::int32_t kLibraryRunning = -1;

#pragma pack(push, 1)

// PascalCreateDocument. Texts are zero-terminated Windows-1251.
struct NewDocumentRecord {
  std::uint8_t FromPrototype;  //   0 0: a new empty document
  char FileName[255];          //   1
  char Comment[128];           // 256
  char Author[128];            // 384
  char Prototype[255];         // 512 a further name (prototype file); empty
  std::int32_t Sheets;         // 767 1
  std::uint8_t Kind;           // 771 kDocumentDrawing
  std::uint8_t Format;         // 772 kFormatA3
  std::uint8_t Frame;          // 773 1: frame and title block
  std::uint8_t Orientation;    // 774 kLandscape
};
static_assert(sizeof(NewDocumentRecord) == 775);
static_assert(offsetof(NewDocumentRecord, FileName) == 1);
static_assert(offsetof(NewDocumentRecord, Comment) == 256);
static_assert(offsetof(NewDocumentRecord, Author) == 384);
static_assert(offsetof(NewDocumentRecord, Prototype) == 512);
static_assert(offsetof(NewDocumentRecord, Sheets) == 767);
static_assert(offsetof(NewDocumentRecord, Kind) == 771);
static_assert(offsetof(NewDocumentRecord, Format) == 772);
static_assert(offsetof(NewDocumentRecord, Frame) == 773);
static_assert(offsetof(NewDocumentRecord, Orientation) == 774);

// Sheet parameters of a document (kParamSheet): the new-document record and the sheet size.
struct SheetRecord {
  NewDocumentRecord Document;  //   0 Format at 772, Orientation at 774
  std::uint8_t Units;          // 775 1 millimetres
  std::int32_t Width;          // 776 sheet width in mm (read only: follows format and orientation)
  std::int32_t Height;         // 780
  std::int32_t Reserved;       // 784
};
static_assert(sizeof(SheetRecord) == 788);
static_assert(offsetof(SheetRecord, Document) + offsetof(NewDocumentRecord, Format) == 772);
static_assert(offsetof(SheetRecord, Document) + offsetof(NewDocumentRecord, Orientation) == 774);
static_assert(offsetof(SheetRecord, Units) == 775);
static_assert(offsetof(SheetRecord, Width) == 776);
static_assert(offsetof(SheetRecord, Height) == 780);

// A view: sheet point = Origin + Scale * rotate(Angle) * view point.
struct ViewRecord {
  std::int16_t State;   //   0 kViewPassive / kViewActive
  double X;             //   2 origin on the sheet, mm
  double Y;             //  10
  double Scale;         //  18
  double Angle;         //  26 degrees
  std::uint32_t Colour; //  34 0x00BBGGRR
  char Name[128];       //  38
};
static_assert(sizeof(ViewRecord) == 166);
static_assert(offsetof(ViewRecord, X) == 2);
static_assert(offsetof(ViewRecord, Y) == 10);
static_assert(offsetof(ViewRecord, Scale) == 18);
static_assert(offsetof(ViewRecord, Angle) == 26);
static_assert(offsetof(ViewRecord, Colour) == 34);
static_assert(offsetof(ViewRecord, Name) == 38);

// Linear dimension. The dimension line passes through point 1 + (Dx, Dy), horizontal or vertical.
struct LinearDimensionRecord {
  std::int32_t TextKind;     //  0 kDimKind*
  std::int32_t TextFlags;    //  4 kDim* bits
  std::int32_t TextArray;    //  8 array of type 1
  std::uint8_t Reserved12;   // 12 0
  std::uint8_t Reserved13;   // 13 0
  std::uint8_t Arrow1;       // 14 kArrow*
  std::uint8_t Arrow2;       // 15
  std::uint8_t Orientation;  // 16 0 horizontal, 1 vertical
  double X1;                 // 17
  double Y1;                 // 25
  double X2;                 // 33
  double Y2;                 // 41
  double Dx;                 // 49
  double Dy;                 // 57
  std::uint8_t ExtensionLines;  // 65 1: extension lines drawn
  std::uint8_t Reserved66[24];  // 66 0
};
static_assert(sizeof(LinearDimensionRecord) == 90);
static_assert(offsetof(LinearDimensionRecord, TextFlags) == 4);
static_assert(offsetof(LinearDimensionRecord, TextArray) == 8);
static_assert(offsetof(LinearDimensionRecord, Arrow1) == 14);
static_assert(offsetof(LinearDimensionRecord, Orientation) == 16);
static_assert(offsetof(LinearDimensionRecord, X1) == 17);
static_assert(offsetof(LinearDimensionRecord, Y2) == 41);
static_assert(offsetof(LinearDimensionRecord, Dx) == 49);
static_assert(offsetof(LinearDimensionRecord, Dy) == 57);
static_assert(offsetof(LinearDimensionRecord, ExtensionLines) == 65);

// Angular dimension between the rays from the centre through point 1 and point 2, its arc at Radius.
struct AngularDimensionRecord {
  std::int32_t TextKind;    //   0
  std::int32_t TextFlags;   //   4
  std::int32_t TextArray;   //   8
  std::uint8_t Reserved12;  //  12 0
  std::uint8_t Reserved13;  //  13 0
  std::uint8_t Arrow1;      //  14
  std::uint8_t Arrow2;      //  15
  double Xc;                //  16
  double Yc;                //  24
  double X1;                //  32
  double Y1;                //  40
  double X2;                //  48
  double Y2;                //  56
  double Radius;            //  64
  std::int32_t Sense;       //  72 -1 the smaller angle, 0 counter-clockwise, 1 clockwise from point 1
  std::uint8_t Reserved76[40];
};
static_assert(sizeof(AngularDimensionRecord) == 116);
static_assert(offsetof(AngularDimensionRecord, Arrow1) == 14);
static_assert(offsetof(AngularDimensionRecord, Xc) == 16);
static_assert(offsetof(AngularDimensionRecord, X1) == 32);
static_assert(offsetof(AngularDimensionRecord, X2) == 48);
static_assert(offsetof(AngularDimensionRecord, Radius) == 64);
static_assert(offsetof(AngularDimensionRecord, Sense) == 72);

// Paragraph: the first line's baseline starts at (X, Y).
struct ParagraphRecord {
  std::int16_t Flags;      //  0 0
  double X;                //  2
  double Y;                // 10
  double Height;           // 18 0: 3.5 mm (GOST 2.304)
  double Angle;            // 26 degrees
  std::int32_t Style;      // 34 0: thin
  std::int32_t Reserved;   // 38
};
static_assert(sizeof(ParagraphRecord) == 42);
static_assert(offsetof(ParagraphRecord, X) == 2);
static_assert(offsetof(ParagraphRecord, Y) == 10);
static_assert(offsetof(ParagraphRecord, Height) == 18);
static_assert(offsetof(ParagraphRecord, Angle) == 26);

// An item of an array of type 8.
struct RectangleItem {
  double X1, Y1, X2, Y2;
};
static_assert(sizeof(RectangleItem) == 32);

// Cursor / Placement request. The prompt is shown to the user while he points.
struct CursorRequest {
  std::int32_t Mode;       //  0 0
  std::int32_t Flags;      //  4 0
  const char* Prompt;      //  8 Windows-1251, may be null
  std::int32_t Reserved[3];  // 16
};
static_assert(sizeof(CursorRequest) == 28);
static_assert(offsetof(CursorRequest, Prompt) == 8);

// What follows the pointer while the user points.
struct PhantomRecord {
  std::int16_t Type;     //  0 kPhantom*
  double X;              //  2 anchor of a rectangle phantom
  double Y;              // 10
  double Angle;          // 18 rotation in degrees; Placement writes the chosen one here
  double Scale;          // 26 1.0
  std::int32_t Group;    // 34 the group of a group phantom, drawn about its (0, 0)
};
static_assert(sizeof(PhantomRecord) == 38);
static_assert(offsetof(PhantomRecord, X) == 2);
static_assert(offsetof(PhantomRecord, Y) == 10);
static_assert(offsetof(PhantomRecord, Angle) == 18);
static_assert(offsetof(PhantomRecord, Scale) == 26);
static_assert(offsetof(PhantomRecord, Group) == 34);

// GetObjParam / SetObjParam records of the primitives (view coordinates).
struct SegmentRecord {
  double X1, Y1, X2, Y2;
  std::int32_t Style;
};
static_assert(sizeof(SegmentRecord) == 36);
struct CircleRecord {
  double Xc, Yc, R;
  std::int32_t Style;
};
static_assert(sizeof(CircleRecord) == 28);
// An arc keeps its start and end angles and its direction; the end points follow from them.
struct ArcRecord {
  double Xc, Yc, R, A1, A2;
  std::int32_t Direction;  // +1 counter-clockwise, -1 clockwise
  std::int32_t Style;
  double X1, Y1, X2, Y2;   // read only: start and end point
};
static_assert(sizeof(ArcRecord) == 80);
static_assert(offsetof(ArcRecord, Direction) == 40);
static_assert(offsetof(ArcRecord, X1) == 48);
struct HatchRecord {
  std::int32_t Style;
  double Angle, Step, Width, X0, Y0;
  std::int32_t BoundaryCurves;  // read only
};
static_assert(sizeof(HatchRecord) == 48);
struct GroupRecord {
  std::int32_t Temporary;  // read only
  std::int32_t Members;    // read only
};
static_assert(sizeof(GroupRecord) == 8);
struct MacroRecord {
  std::int32_t Members;     // read only
  std::int32_t BlockSize;   // read only
  std::int32_t Library;     // the library that stored the block (its LIBRARYID), 0 none
};
static_assert(sizeof(MacroRecord) == 12);
// The technical requirements, read before they are replaced (8 bytes).
struct TechnicalDemandRecord {
  std::int32_t Lines;
  std::int32_t Areas;
};
static_assert(sizeof(TechnicalDemandRecord) == 8);

#pragma pack(pop)

}  // namespace tvhost
