# Reference data sources, part of spring_core: number and text functions, the dBase reader, the diameter base.
target_sources(spring_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/text_functions.h ${CMAKE_CURRENT_LIST_DIR}/text_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dbf_file.h ${CMAKE_CURRENT_LIST_DIR}/dbf_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diameter_base.h ${CMAKE_CURRENT_LIST_DIR}/diameter_base.cpp
)
