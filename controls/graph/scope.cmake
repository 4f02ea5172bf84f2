# The response graph window: points, setters, drawing and interaction (Qt).
set(CMAKE_AUTOMOC ON)

qv_library(qv_scope
    SOURCES kel_new_scope.cpp kel_new_scope_input.cpp scope_geometry.cpp scope_ladders.cpp
            scope_paths.cpp scope_grid.cpp scope_sprites.cpp scope_label.cpp
    DEPS qv_dsp qv_controls qv_params qv_ui Qt6::Widgets)
