# The fit on the processor's ladders against scipy's continuous least squares rounded to the
# ladders (bench/fit_scipy.py, run through the system's python3 with numpy and scipy), and the
# refit of EQ files. A timing harness that prints its figures.
add_executable(qv_bench_fit fit_bench.cpp)
target_link_libraries(qv_bench_fit PRIVATE qv_eq_fit nlohmann_json::nlohmann_json)
target_compile_definitions(qv_bench_fit PRIVATE
    QV_BENCH_PYTHON="${QV_BENCH_PYTHON}"
    QV_FIT_SCIPY_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/fit_scipy.py")
