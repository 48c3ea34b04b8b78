# The sheet around the side view: load diagram, hook scheme, drawing document, title block, technical
# requirements, bill-of-materials entry.
target_sources(spring_drawing PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SheetSupport.h ${CMAKE_CURRENT_LIST_DIR}/SheetSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawingNumbers.h ${CMAKE_CURRENT_LIST_DIR}/DrawingNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadDiagram.h ${CMAKE_CURRENT_LIST_DIR}/LoadDiagram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HookScheme.h ${CMAKE_CURRENT_LIST_DIR}/HookScheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawingDocument.h ${CMAKE_CURRENT_LIST_DIR}/DrawingDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpecObject.h ${CMAKE_CURRENT_LIST_DIR}/SpecObject.cpp
)
# The material cell names the standard of the engine's material data, or the catalogue's designation.
target_link_libraries(spring_drawing PUBLIC spr_crs_engine materials_catalogue)
