# The response graph's cost per drag event: a timing harness that prints its figures (needs a Qt
# platform; offscreen is fine).
add_executable(qv_bench_graph graph_bench.cpp)
target_link_libraries(qv_bench_graph PRIVATE qv_graph qv_controls qv_ui qv_skin Qt6::Widgets)
