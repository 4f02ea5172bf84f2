# The cost of a drag on an output page, and its way to the processor (a timing harness; needs a Qt
# platform, offscreen is fine). Included from bench/CMakeLists.txt.
add_executable(qv_bench_output_page output_page_bench.cpp)
set_target_properties(qv_bench_output_page PROPERTIES AUTOMOC OFF)
target_link_libraries(qv_bench_output_page PRIVATE qv_shell qv_sim Qt6::Widgets)
