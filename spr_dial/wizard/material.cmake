# The Material page and the formula label, appended to spring_wizard; the page reaches the materials
# catalogue through the component registry of spring_materials_client.
target_sources(spring_wizard PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TMathLabel.h ${CMAKE_CURRENT_LIST_DIR}/TMathLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrMaterial.h ${CMAKE_CURRENT_LIST_DIR}/TfrMaterial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaterialPlausibility.h ${CMAKE_CURRENT_LIST_DIR}/MaterialPlausibility.cpp
)
target_link_libraries(spring_wizard PUBLIC spring_materials_client)
