# libFuzzer harnesses, included by FuzzProject.cmake. Not part of the normal build: fuzz/run-short
# configures the project with clang, -fsanitize=fuzzer-no-link,address,undefined and this hooked in.
set(harnesses datafile language config bmp script)
foreach(name ${harnesses})
  add_executable(fuzz_${name} ${VELLICOR_FUZZ_DIR}/fuzz_${name}.cpp)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  vellicor_program(fuzz_${name})
endforeach()
target_link_libraries(fuzz_datafile PRIVATE vc_tool vc_sheets)
target_link_libraries(fuzz_language PRIVATE vc_services)
target_link_libraries(fuzz_config PRIVATE vc_services)
target_link_libraries(fuzz_bmp PRIVATE vc_graphics)
target_link_libraries(fuzz_script PRIVATE vc_platform)
