// The host's 2D interface: C functions, doubles by value, objects as 32-bit references (0 = none or failure).
// The formats and values the host defines itself are documented in host_records.h.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define TV_API __stdcall
#else
#define TV_API
#endif

#if defined(TVAPI2D5_BUILD)
#define TV_EXPORT __attribute__((visibility("default")))
#else
#define TV_EXPORT
#endif

// Texts passed in and out are zero-terminated Windows-1251. Records are the packed structs of host_records.h.
// Angles are degrees, counter-clockwise from the x axis; lengths are millimetres in the active view.
extern "C" {

// ---- Entry of an application library --------------------------------------------------------------
// The host's main window as a QWidget* (nullptr when the host runs without windows).
TV_EXPORT void* TV_API GetHWindow();
// Non-zero while the host edits an existing macro object of the calling library.
TV_EXPORT std::int32_t TV_API EditMacroMode();
// Copies the parameter block of macro `ref` (0: the macro being edited) into buffer; returns the bytes copied.
TV_EXPORT std::int32_t TV_API GetMacroParam(std::int32_t ref, void* buffer, std::int32_t length);

// ---- Documents -------------------------------------------------------------------------------------
// Creates a drawing from a NewDocumentRecord (775 bytes) and makes it current; its reference or 0.
TV_EXPORT std::int32_t TV_API PascalCreateDocument(const void* record);
// The current document when it is of `kind` (kDocumentDrawing 1, kDocumentPart 3), else 0.
TV_EXPORT std::int32_t TV_API tvGetCurrentDocument(std::int32_t kind);
// A part of the current document: kPartTechnicalDemand (1) gives the technical requirements, 0 when none.
TV_EXPORT std::int32_t TV_API GetReferenceDocumentPart(std::int32_t part);
// Reads or writes the parameter record of `ref` (kind: see host_records.h); returns the bytes moved or 0.
TV_EXPORT std::int32_t TV_API GetObjParam(std::int32_t ref, void* buffer, std::int32_t size, std::int32_t kind);
TV_EXPORT std::int32_t TV_API SetObjParam(std::int32_t ref, const void* buffer, std::int32_t size,
                                          std::int32_t kind);
// Makes a view of the current drawing from a ViewRecord (166 bytes); number 0 takes the next free one.
TV_EXPORT std::int32_t TV_API CreateSheetView(const void* record, std::int32_t number);

// ---- Iteration -------------------------------------------------------------------------------------
// An iterator over the objects of `type` (kObject*, 0 every object) of the current document.
TV_EXPORT std::int32_t TV_API CreateIterator(std::int32_t type, std::int32_t flags);
// mode 'F' first, 'N' next; returns the object or 0 at the end.
TV_EXPORT std::int32_t TV_API MoveIterator(std::int32_t iterator, char mode);

// ---- Groups and macros -----------------------------------------------------------------------------
// kind 0 permanent, 1 temporary; new objects go into the innermost open group until EndGroup.
TV_EXPORT std::int32_t TV_API NewGroup(std::int32_t kind);
TV_EXPORT std::int32_t TV_API EndGroup();
// Opens a macro object (flags 0); EndObj closes it.
TV_EXPORT std::int32_t TV_API Macro(std::int32_t flags);
// Closes the innermost open macro, hatch or paragraph and returns its reference.
TV_EXPORT std::int32_t TV_API EndObj();
TV_EXPORT std::int32_t TV_API tvAddObjectToMacro(std::int32_t macro, std::int32_t object);
// Makes `object` part of the build `macro` stands for: it is deleted with the macro and goes when the macro
// is replaced after an edit (a view only when nothing else is left in it). A group holding the macro gives
// its other members instead. Returns how many objects were attached, 0 when refused (a macro, the macro's
// own members, the sheet view, a companion of another macro).
TV_EXPORT std::int32_t TV_API tvAttachToMacro(std::int32_t macro, std::int32_t object);
TV_EXPORT std::int32_t TV_API SetMacroParam(std::int32_t macro, const void* block, std::int32_t size,
                                            std::int32_t reserved1, std::int32_t reserved2,
                                            std::int32_t library);
TV_EXPORT std::int32_t TV_API DeleteObj(std::int32_t ref);
TV_EXPORT std::int32_t TV_API MoveObj(std::int32_t ref, double dx, double dy);
TV_EXPORT std::int32_t TV_API RotateObj(std::int32_t ref, double x, double y, double angle);
// Reflects an object and everything it holds across the horizontal line at height y (texts stay readable).
TV_EXPORT std::int32_t TV_API MirrorObj(std::int32_t ref, double y);
// Turns a temporary group into a permanent one of its document.
TV_EXPORT std::int32_t TV_API StoreTmpGroup(std::int32_t group);
// Dissolves a group: its members stay where the group stood, the group itself goes.
TV_EXPORT std::int32_t TV_API ClearGroup(std::int32_t group);
// Promises that `ref` stays valid across StoreTmpGroup (it always does here); 1 for a live object.
TV_EXPORT std::int32_t TV_API KeepReference(std::int32_t ref);

// ---- Primitives ------------------------------------------------------------------------------------
// style: kStyleMain 1, kStyleThin 2, kStyleAxial 3, kStyleHidden 4 (see host_records.h).
TV_EXPORT std::int32_t TV_API LineSeg(double x1, double y1, double x2, double y2, std::int32_t style);
TV_EXPORT std::int32_t TV_API Circle(double xc, double yc, double r, std::int32_t style);
// direction +1 counter-clockwise, -1 clockwise from a1 to a2.
TV_EXPORT std::int32_t TV_API ArcByAngle(double xc, double yc, double r, double a1, double a2,
                                         std::int32_t direction, std::int32_t style);
// Centre, start point and end point (the radius is the start point's distance).
TV_EXPORT std::int32_t TV_API ArcByPoint(double xc, double yc, double x1, double y1, double x2, double y2,
                                         std::int32_t direction, std::int32_t style);
// Through three points, from the first over the second to the third.
TV_EXPORT std::int32_t TV_API ArcBy3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                                           std::int32_t style);
// Opens a hatch; curves created until EndObj (or added with HatchBoundary) form its boundary.
TV_EXPORT std::int32_t TV_API Hatch(std::int32_t style, double angle, double step, double width, double x0,
                                    double y0);
TV_EXPORT std::int32_t TV_API HatchBoundary(std::int32_t curve);
// Direction of the line from (x1, y1) to (x2, y2), 0 <= angle < 360.
TV_EXPORT double TV_API Angle(double x1, double y1, double x2, double y2);
// Points where two curves (segments, circles, arcs) meet: up to maxPoints pairs x, y; returns how many.
TV_EXPORT std::int32_t TV_API IntersectCurvCurv(std::int32_t curve1, std::int32_t curve2, double* xy,
                                                std::int32_t maxPoints);
// The meeting point of the straight lines through (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4); 0 when parallel.
TV_EXPORT std::int32_t TV_API IntersectLinSLinS(double x1, double y1, double x2, double y2, double x3,
                                                double y3, double x4, double y4, double* x, double* y);

// ---- Dimensions and texts --------------------------------------------------------------------------
// arrayType kArrayText 1 (items of up to 130 bytes), kArrayRectangles 8 (RectangleItem, 32 bytes).
TV_EXPORT std::int32_t TV_API CreateArray(std::int32_t arrayType);
TV_EXPORT std::int32_t TV_API AddArrayItem(std::int32_t array, const void* item, std::int32_t size);
// From a LinearDimensionRecord (90 bytes) / AngularDimensionRecord (116 bytes).
TV_EXPORT std::int32_t TV_API LinDimension(const void* record, std::int32_t size);
TV_EXPORT std::int32_t TV_API AngDimension(const void* record, std::int32_t size);
// Opens a paragraph from a ParagraphRecord (42 bytes); TextLine adds runs, EndObj closes it.
TV_EXPORT std::int32_t TV_API Paragraph(const void* record, std::int32_t size);
// Adds a run to the open paragraph, title block cell or technical requirements. flags: host_records.h.
// height 0 takes the container's height; reserved is 0.
TV_EXPORT std::int32_t TV_API TextLine(std::int32_t flags, double height, double reserved, const char* text);

// ---- Title block and technical requirements --------------------------------------------------------
TV_EXPORT std::int32_t TV_API OpenStamp();
TV_EXPORT std::int32_t TV_API ColumnNumber(std::int32_t cell);
TV_EXPORT std::int32_t TV_API CloseStamp();
// `areas` is an array of type 8 holding the rectangles the requirements are written into.
TV_EXPORT std::int32_t TV_API OpenTechnicalDemand(std::int32_t areas, std::int32_t flags);
TV_EXPORT std::int32_t TV_API CloseTechnicalDemand();

// ---- Bill of materials -----------------------------------------------------------------------------
TV_EXPORT std::int32_t TV_API tvSpcObjectCreate(const char* styleLibrary, std::int32_t objectType,
                                                std::int32_t section, std::int32_t reserved1,
                                                std::int32_t reserved2, std::int32_t reserved3,
                                                std::int32_t reserved4);
TV_EXPORT std::int32_t TV_API tvSpcChangeValue(std::int32_t column, std::int32_t item, const char* value,
                                               std::int32_t valueType);
TV_EXPORT std::int32_t TV_API tvSpcIncludeReference(std::int32_t geometry, std::int32_t mode);
TV_EXPORT std::int32_t TV_API tvSpcObjectEnd();
TV_EXPORT std::int32_t TV_API tvEditWindowSpcObject(std::int32_t spcObject);
// The entry linked to `geometry` (0: the macro being edited); 0 when none.
TV_EXPORT std::int32_t TV_API tvGetSpcObjForGeom(const char* styleLibrary, std::int32_t objectType,
                                                 std::int32_t geometry, std::int32_t reserved1,
                                                 std::int32_t reserved2);
TV_EXPORT std::int32_t TV_API tvSpcObjectEdit(std::int32_t spcObject);
// The text of an entry's cell (Windows-1251, zero-terminated, cut to the buffer); its length, 0 when empty.
TV_EXPORT std::int32_t TV_API tvSpcGetValue(std::int32_t spcObject, std::int32_t column, std::int32_t item,
                                            char* buffer, std::int32_t size);
// Clears the host's error state.
TV_EXPORT void TV_API ResultNULL();

// ---- Cursor input ----------------------------------------------------------------------------------
TV_EXPORT std::int32_t TV_API IsEnableTaskAccess();
TV_EXPORT std::int32_t TV_API tvSetCriticalProcess(std::int32_t on);
// request: CursorRequest (28 bytes); phantom: PhantomRecord (38 bytes) or null.
// Returns -1 when a point is fixed (x, y written), 0 when cancelled, 1 to ask again.
TV_EXPORT std::int32_t TV_API Cursor(const void* request, double* x, double* y, void* phantom);
// As Cursor, with a rotation the user turns; the angle is also written to the phantom.
TV_EXPORT std::int32_t TV_API Placement(const void* request, double* x, double* y, double* angle,
                                        void* phantom);

// ---- Display ---------------------------------------------------------------------------------------
TV_EXPORT std::int32_t TV_API tvZoom(double x1, double y1, double x2, double y2);
// 0 previous, 1 next, 2 show all.
TV_EXPORT std::int32_t TV_API tvZoomPrevNextOrAll(std::int32_t mode);
TV_EXPORT std::int32_t TV_API tvRefreshActiveWindow();
// Repaints the area a (temporary) group covers; a temporary group has then served and is removed.
TV_EXPORT std::int32_t TV_API tvClearRegion(std::int32_t mode, std::int32_t group, std::int32_t flags);

// ---- Text metrics ----------------------------------------------------------------------------------
// The advance width in sheet millimetres of a one-line text at a height in sheet millimetres, as the host
// lays out paragraphs, dimension texts and requirements; 0 for no text.
TV_EXPORT double TV_API tvTextWidth(const char* text, double height);

}  // extern "C"
