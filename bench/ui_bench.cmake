# Links the UI timing harness to the kit; include this from bench/CMakeLists.txt after
# qv_bench_ui is defined.
set_target_properties(qv_bench_ui PROPERTIES AUTOMOC OFF)
target_link_libraries(qv_bench_ui PRIVATE qv_controls qv_ui qv_skin Qt6::Widgets)
