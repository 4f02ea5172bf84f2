# The filter curves: a full recompute of the response graph in C++ against scipy's sosfreqz over
# the same sections (run in the same process through the system's python3), and the client's
# `response` command. A timing harness that prints its figures.
find_package(nlohmann_json CONFIG REQUIRED)
set(QV_BENCH_PYTHON "/usr/bin/python3" CACHE STRING "python3 with numpy and scipy for the benches")

add_executable(qv_bench_curves curves_bench.cpp)
target_link_libraries(qv_bench_curves PRIVATE qv_dsp qv_cli_commands qv_params qv_presets
                                              nlohmann_json::nlohmann_json)
target_compile_definitions(qv_bench_curves PRIVATE
    QV_BENCH_PYTHON="${QV_BENCH_PYTHON}"
    QV_CURVES_SCIPY_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/curves_scipy.py"
    QV_CLI_PATH="$<TARGET_FILE:qv418n-cli>")
add_dependencies(qv_bench_curves qv418n-cli)
