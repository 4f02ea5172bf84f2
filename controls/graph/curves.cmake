# The filter response mathematics: plain C++, shared by the response graph and qv418n-cli.
qv_library(qv_curves SOURCES filter_curves.cpp crossover_sections.cpp)
# The column loops of the curves vectorise only with the full optimiser, and the square root only
# when it need not set errno (its argument is never negative). Products are never fused, so the
# vector and scalar paths give the same bits. Debug builds stay unoptimised.
set_source_files_properties(filter_curves.cpp PROPERTIES
    COMPILE_OPTIONS "-ffp-contract=off;$<$<NOT:$<CONFIG:Debug>>:-O3;-fno-math-errno>")
