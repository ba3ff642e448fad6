# Helpers shared by every folder of the build.

# tarnel_add_qt_test(NAME name SOURCES ... [LIBRARIES ...] [LABELS ...] [ENVIRONMENT ...])
# Builds one Qt Test executable and registers it with CTest. Widget tests run
# with the offscreen platform unless the "render" label asks for a real
# (Xvfb) display.
function(tarnel_add_qt_test)
  cmake_parse_arguments(T "" "NAME;WORKING_DIRECTORY" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBRARIES})
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/Testing/bin")
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS} WORKING_DIRECTORY "${T_WORKING_DIRECTORY}")
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set(env
    "TARNEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "TARNEL_BINARY_DIR=${CMAKE_BINARY_DIR}"
    ${T_ENVIRONMENT})
  if(NOT "render" IN_LIST T_LABELS)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}")
endfunction()

# tarnel_add_plain_test(NAME name SOURCES ... [LIBRARIES ...] [LABELS ...])
# A test program without Qt: it returns non-zero on failure.
function(tarnel_add_plain_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBRARIES;LABELS;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES})
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/Testing/bin")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS} WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}"
    ENVIRONMENT "TARNEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TARNEL_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# tarnel_export_header(target BASENAME) writes <BASENAME>Export.h with the
# visibility macro <BASENAME>_EXPORT for a shared library.
include(GenerateExportHeader)
function(tarnel_export_header target basename)
  string(TOUPPER "${basename}" upper)
  generate_export_header(${target}
    BASE_NAME ${basename}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/${basename}Export.h")
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# TARNEL_BUILD_ONLY: an optional list of source folders (relative to the top,
# e.g. "Libs/KSDL/Core;Modules/CLI") that limits which folders are configured.
# Empty means all. Useful to work on one layer while others are in progress.
set(TARNEL_BUILD_ONLY "" CACHE STRING "Configure only these source folders (empty: all)")

# tarnel_add_subdirectories(dir...) adds each folder below the current one
# that has a CMakeLists.txt and passes the TARNEL_BUILD_ONLY filter.
function(tarnel_add_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      # Configure again once the folder appears: the parent's time stamp
      # changes when an entry is added to it.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}")
      continue()
    endif()
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    set(wanted TRUE)
    if(TARNEL_BUILD_ONLY)
      set(wanted FALSE)
      foreach(only ${TARNEL_BUILD_ONLY})
        string(FIND "${rel}/" "${only}/" at)
        string(FIND "${only}/" "${rel}/" at2)
        if(at EQUAL 0 OR at2 EQUAL 0)
          set(wanted TRUE)
        endif()
      endforeach()
    endif()
    if(wanted)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# tarnel_wrap_python(library): Python wrapping of a VTK-based library.
include(TarnelWrapPython)
