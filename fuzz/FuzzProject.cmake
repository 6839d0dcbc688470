# Hooked into the program's own project by fuzz/run-short (CMAKE_PROJECT_vellicor_INCLUDE): once
# the whole tree has been read, the harnesses are added next to the libraries they exercise, so
# they link exactly the code the program runs, instrumented for coverage.
set(VELLICOR_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${VELLICOR_FUZZ_DIR}/Harnesses.cmake)
