# The sheet around the side view: load diagram, hook scheme, drawing document, title block, technical
# requirements, bill-of-materials entry.
target_sources(spring_drawing PRIVATE
)
