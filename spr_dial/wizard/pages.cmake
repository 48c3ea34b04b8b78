# Sources of the design input, verification input and variants table pages, the user variant panel, the
# about box and their helper widgets; included by spr_dial/wizard/CMakeLists.txt, appends to spring_wizard.
set(SPRING_PAGES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NumericKeyFilter.h ${CMAKE_CURRENT_LIST_DIR}/NumericKeyFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepeatTimer.h ${CMAKE_CURRENT_LIST_DIR}/RepeatTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TurnsStripRules.h ${CMAKE_CURRENT_LIST_DIR}/TurnsStripRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TightCellDelegate.h ${CMAKE_CURRENT_LIST_DIR}/TightCellDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TurnsStrip.h ${CMAKE_CURRENT_LIST_DIR}/TurnsStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DropDownEdit.h ${CMAKE_CURRENT_LIST_DIR}/DropDownEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageTools.h ${CMAKE_CURRENT_LIST_DIR}/PageTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClearanceWatcher.h ${CMAKE_CURRENT_LIST_DIR}/ClearanceWatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndFigurePanel.h ${CMAKE_CURRENT_LIST_DIR}/EndFigurePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrInputPage.h ${CMAKE_CURRENT_LIST_DIR}/TfrInputPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrProjekt.h ${CMAKE_CURRENT_LIST_DIR}/TfrProjekt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrVerify.h ${CMAKE_CURRENT_LIST_DIR}/TfrVerify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VariantsModel.h ${CMAKE_CURRENT_LIST_DIR}/VariantsModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TitleHeaderView.h ${CMAKE_CURRENT_LIST_DIR}/TitleHeaderView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserVariantPanel.h ${CMAKE_CURRENT_LIST_DIR}/UserVariantPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrResulTable.h ${CMAKE_CURRENT_LIST_DIR}/TfrResulTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TagURLLabel.h ${CMAKE_CURRENT_LIST_DIR}/TagURLLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TAboutForm.h ${CMAKE_CURRENT_LIST_DIR}/TAboutForm.cpp
)
target_sources(spring_wizard PRIVATE ${SPRING_PAGES_SOURCES})
# The about box reads the engine's version record without loading the engine.
target_link_libraries(spring_wizard PUBLIC spr_crs_version)

# The about box's links, the maker's notice and its picture are settings of the installation.
spring_install_file(${CMAKE_CURRENT_LIST_DIR}/../../install/about.ini about.ini)
spring_install_file(${CMAKE_CURRENT_LIST_DIR}/../../install/Forms/Plus/about.svg Forms/Plus/about.svg)
