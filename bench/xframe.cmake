# xframe (bench/tools/xframe.cpp): the X client that reads a real window's pixels, used by the
# window tests and the launch benchmark. Included from both places; made once.
if(NOT TARGET xframe)
  find_package(X11)
  if(X11_FOUND AND X11_Xext_FOUND)
    add_executable(xframe ${CMAKE_SOURCE_DIR}/bench/tools/xframe.cpp)
    target_link_libraries(xframe PRIVATE X11::X11 X11::Xext PNG::PNG)
    set_target_properties(xframe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endif()
endif()
