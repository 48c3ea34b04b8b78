# The core's own sources: service seams, translation, data files, engine interface, module path.
target_sources(spring_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/message_service.h ${CMAKE_CURRENT_LIST_DIR}/message_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialog_service.h ${CMAKE_CURRENT_LIST_DIR}/file_dialog_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/case_fold.h ${CMAKE_CURRENT_LIST_DIR}/case_fold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translation.h ${CMAKE_CURRENT_LIST_DIR}/translation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file.h ${CMAKE_CURRENT_LIST_DIR}/data_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_abi.h
  ${CMAKE_CURRENT_LIST_DIR}/engine_interface.h ${CMAKE_CURRENT_LIST_DIR}/engine_interface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/working_angle.h ${CMAKE_CURRENT_LIST_DIR}/working_angle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_path.h ${CMAKE_CURRENT_LIST_DIR}/module_path.cpp
)
