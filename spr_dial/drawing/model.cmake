# The solid part model built through the host's automation interface.
target_sources(spring_drawing PRIVATE
  SpringModel.h SpringModel.cpp
)
target_link_libraries(spring_drawing PUBLIC tvAPI5)
