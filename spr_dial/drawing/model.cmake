# The solid part model built through the host's automation interface.
target_sources(spring_drawing PRIVATE
)
