# The desktop program's start-up and memory (a timing harness; needs a Qt platform, offscreen is
# fine). Included from bench/CMakeLists.txt.
add_executable(qv_bench_shell shell_bench.cpp)
set_target_properties(qv_bench_shell PROPERTIES AUTOMOC OFF)
target_link_libraries(qv_bench_shell PRIVATE qv_shell qv_sim Qt6::Widgets)
