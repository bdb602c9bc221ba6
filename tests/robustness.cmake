# Interface and robustness tests: games under xboard, the stress,
# reproducibility and resource-limit runs of the engine program.
add_subdirectory(gui)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/stress/CMakeLists.txt)
  add_subdirectory(stress)
endif()
