# Small helpers shared by every folder's build file.

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order.
function(quillon_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Same, at any depth (tests/, fuzz/ mirror the source tree).
function(quillon_add_subfolders_recursive)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# quillon_test(NAME <name> SOURCES <files…> [LIBS <targets…>] [LABELS <labels…>])
# A GoogleTest program registered with CTest as one test. Programs land in build/tests.
function(quillon_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QUILLON_BACKEND=headless;QUILLON_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUILLON_BUILD_DIR=${CMAKE_BINARY_DIR}"
    LABELS "${T_LABELS}")
endfunction()

# quillon_module(<name> SOURCES <files…> [LIBS <targets…>])
# A loadable control module: build/modules/<name>.so, no "lib" prefix, entry points with C linkage.
function(quillon_module NAME)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${NAME} MODULE ${M_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${M_LIBS})
  set_target_properties(${NAME} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${QUILLON_MODULE_DIR}
    INSTALL_RPATH "$ORIGIN/../..")
  # Every module outside tests/ is installed; test controls stay in the build tree.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
  if(NOT in_tests EQUAL 0)
    install(TARGETS ${NAME} LIBRARY DESTINATION ${QUILLON_INSTALL_MODULEDIR})
  endif()
endfunction()

# quillon_fuzzer(<name> SOURCES <files…> [LIBS <targets…>])
# A libFuzzer target; only built when QUILLON_FUZZ is on (clang, Asan build type). It also becomes the
# CTest <name>_seeds, which starts it as scripts/fuzz does and runs it over fuzz/seeds/<name> only, so a
# target that cannot start or fails on a seed fails the suite. Names are listed in fuzz/targets.txt
# of the build folder (scripts/fuzz list).
function(quillon_fuzzer NAME)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QUILLON_FUZZ)
    return()
  endif()
  add_executable(${NAME} ${F_SOURCES})
  target_compile_options(${NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${NAME} PRIVATE ${F_LIBS})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_test(NAME ${NAME}_seeds
    COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run_seeds.sh $<TARGET_FILE:${NAME}> ${PROJECT_SOURCE_DIR}/fuzz/seeds/${NAME}
            ${CMAKE_BINARY_DIR}/fuzz/seed-runs/${NAME})
  set_tests_properties(${NAME}_seeds PROPERTIES
    ENVIRONMENT "QUILLON_BACKEND=headless;QUILLON_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUILLON_BUILD_DIR=${CMAKE_BINARY_DIR}"
    LABELS fuzz)
  set_property(GLOBAL APPEND PROPERTY QUILLON_FUZZ_TARGETS ${NAME})
endfunction()

# quillon_resources(<target> FILES <files…>)
# Compiles a module's resources into it: each file becomes an entry of the module's resource table
# (exported as quillonResourceTable, read by platform/res). File names say what they hold:
#   strings.txt                lines "<number> <text>" (UTF-8; the text runs to the end of the line)
#   bitmap<N>.bmp  icon<N>.ico  cursor<N>.cur  data<N>.<any>     resource number N
function(quillon_resources TARGET)
  cmake_parse_arguments(R "" "" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.cpp)
  set(abs_files)
  foreach(f ${R_FILES})
    get_filename_component(a ${f} ABSOLUTE)
    list(APPEND abs_files ${a})
  endforeach()
  string(REPLACE ";" "," joined "${abs_files}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFILES=${joined} -P ${PROJECT_SOURCE_DIR}/cmake/quillon_resources.cmake
    DEPENDS ${abs_files} ${PROJECT_SOURCE_DIR}/cmake/quillon_resources.cmake
    COMMENT "Resource table of ${TARGET}" VERBATIM)
  target_sources(${TARGET} PRIVATE ${out})
endfunction()
