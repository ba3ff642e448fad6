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

# tarnel_add_module_test_home(<target> HOME <dir> MODULES <module target>...
#                             [DIRECTORIES <dir>...])
# Adds the custom target <target> that makes <dir> an application home whose
# loadable-modules folder holds the given modules only (and creates the extra
# DIRECTORIES). The modules are symbolic links to the built libraries, never
# copies: a test that also links a module it finds in the home then has one
# library in its process, not two with the same classes. Tests that use the
# home depend on <target>.
function(tarnel_add_module_test_home target)
  cmake_parse_arguments(PARSE_ARGV 1 H "" "HOME" "MODULES;DIRECTORIES")
  if(NOT H_HOME OR NOT H_MODULES)
    message(FATAL_ERROR "tarnel_add_module_test_home(${target}): HOME and MODULES are required")
  endif()
  set(modules_dir "${H_HOME}/${Tarnel_QTLOADABLEMODULES_LIB_DIR}")
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory "${modules_dir}" ${H_DIRECTORIES})
  foreach(module IN LISTS H_MODULES)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E create_symlink
      "$<TARGET_FILE:${module}>" "${modules_dir}/$<TARGET_FILE_NAME:${module}>")
  endforeach()
  add_custom_target(${target} ${commands} DEPENDS ${H_MODULES} VERBATIM)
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

# tarnel_import_itk(): the image toolkit's targets for the whole tree,
# imported once at the top, with the toolkit's include folders as their usage
# requirements. Include folders of imported targets are system folders
# (-isystem): whatever links a toolkit library compiles the toolkit's headers
# without warnings of ours, even where a folder also names them
# (${ITK_INCLUDE_DIRS}). The folders' own find_package(ITK COMPONENTS ...)
# calls then find the targets already there and only set ITK_LIBRARIES.
# VTK's and Qt's targets carry their include folders themselves.
function(tarnel_import_itk)
  find_package(ITK 5.2 REQUIRED COMPONENTS ITKCommon)
  set(_folders ${ITK_INCLUDE_DIRS})
  list(REMOVE_DUPLICATES _folders)
  list(REMOVE_ITEM _folders ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  get_property(_imported DIRECTORY PROPERTY IMPORTED_TARGETS)
  foreach(_target IN LISTS _imported)
    if(NOT _target MATCHES "^(ITK|itk)")
      continue()
    endif()
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      continue()
    endif()
    set_property(TARGET ${_target} APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_folders})
  endforeach()
endfunction()

# tarnel_add_subdirectories(dir...) adds each folder below the current one, in
# the order given, which is the order of dependency: a folder's targets may
# link those of the folders listed before it (and of the folders those are
# in), never those listed after it (tarnel_check_links). A listed folder
# without a CMakeLists.txt stops the configuration.
function(tarnel_add_subdirectories)
  file(RELATIVE_PATH _parent "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  get_property(_parent_rank GLOBAL PROPERTY "TARNEL_FOLDER_RANK:${_parent}")
  set(_index 0)
  foreach(dir ${ARGN})
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      message(FATAL_ERROR "tarnel_add_subdirectories: ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt "
        "does not exist (a folder listed in ${CMAKE_CURRENT_LIST_FILE})")
    endif()
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    math(EXPR _index "${_index} + 1")
    string(LENGTH "${_index}" _digits)
    math(EXPR _pad "4 - ${_digits}")
    string(REPEAT "0" ${_pad} _zeros)
    if(_parent_rank)
      set(_rank "${_parent_rank}.${_zeros}${_index}")
    else()
      set(_rank "${_zeros}${_index}")
    endif()
    set_property(GLOBAL PROPERTY "TARNEL_FOLDER_RANK:${_rel}" "${_rank}")
    set_property(GLOBAL APPEND PROPERTY TARNEL_RANKED_FOLDERS "${_rel}")
    add_subdirectory(${dir})
  endforeach()
endfunction()

# The rank of the folder that holds a source folder: that of the nearest
# folder added by tarnel_add_subdirectories ("" for the top).
function(_tarnel_folder_rank source_dir out_rank out_folder)
  file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${source_dir}")
  while(_rel)
    get_property(_rank GLOBAL PROPERTY "TARNEL_FOLDER_RANK:${_rel}")
    if(_rank)
      set(${out_rank} "${_rank}" PARENT_SCOPE)
      set(${out_folder} "${_rel}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(_rel "${_rel}" DIRECTORY)
  endwhile()
  set(${out_rank} "" PARENT_SCOPE)
  set(${out_folder} "." PARENT_SCOPE)
endfunction()

function(_tarnel_collect_targets dir out)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _tarnel_collect_targets("${_sub}" _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} "${_targets}" PARENT_SCOPE)
endfunction()

# tarnel_check_links(): run once every folder is configured. Every name that
# a target of the build links must be a target (of the build, or an imported
# one such as VTK::CommonCore or ITKCommon): a misspelt or missing library
# stops the configuration instead of failing at link time or being dropped.
# And no target links one of a folder that comes after its own in the order
# of tarnel_add_subdirectories (no upward link).
function(tarnel_check_links)
  _tarnel_collect_targets("${CMAKE_SOURCE_DIR}" _targets)
  set(_errors)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "UTILITY" OR _type STREQUAL "GLOBAL_TARGET")
      continue()
    endif()
    get_target_property(_source_dir ${_target} SOURCE_DIR)
    _tarnel_folder_rank("${_source_dir}" _rank _folder)
    # The imported targets seen from the target's folder: those of its folder
    # and of the folders above it.
    set(_visible)
    set(_dir "${_source_dir}")
    while(TRUE)
      get_property(_imports DIRECTORY "${_dir}" PROPERTY IMPORTED_TARGETS)
      list(APPEND _visible ${_imports})
      if(_dir STREQUAL CMAKE_SOURCE_DIR)
        break()
      endif()
      get_property(_dir DIRECTORY "${_dir}" PROPERTY PARENT_DIRECTORY)
    endwhile()
    set(_items)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_link ${_target} LINK_LIBRARIES)
      if(_link)
        list(APPEND _items ${_link})
      endif()
    endif()
    get_target_property(_interface ${_target} INTERFACE_LINK_LIBRARIES)
    if(_interface)
      list(APPEND _items ${_interface})
    endif()
    list(REMOVE_DUPLICATES _items)
    foreach(_item IN LISTS _items)
      if(_item MATCHES "^\\$<LINK_ONLY:([^$<>]*)>$")
        set(_item "${CMAKE_MATCH_1}")
      endif()
      if(_item MATCHES "^\\$<" OR _item MATCHES "^-" OR IS_ABSOLUTE "${_item}")
        continue()
      endif()
      if(_item IN_LIST _visible OR _item IN_LIST CMAKE_DL_LIBS)
        continue()
      endif()
      if(NOT TARGET "${_item}")
        list(APPEND _errors "  ${_target} (${_folder}) links ${_item}, which is not a target of the build")
        continue()
      endif()
      get_target_property(_imported "${_item}" IMPORTED)
      if(_imported)
        continue()
      endif()
      get_target_property(_item_dir "${_item}" SOURCE_DIR)
      _tarnel_folder_rank("${_item_dir}" _item_rank _item_folder)
      if(_item_rank STRGREATER _rank AND NOT _item_rank MATCHES "^${_rank}\\.")
        list(APPEND _errors "  ${_target} (${_folder}) links ${_item} of ${_item_folder}, which comes after it")
      endif()
    endforeach()
  endforeach()
  if(_errors)
    list(JOIN _errors "\n" _text)
    message(FATAL_ERROR "Wrong links: a target links targets of the build, of its own folder or of the "
      "folders listed before it (tarnel_add_subdirectories):\n${_text}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tarnel_check_links)

# tarnel_add_loadable_module(Name ...): a loadable module with its libraries
# and tests.
include(TarnelLoadableModule)

# tarnel_wrap_python(library): Python wrapping of a VTK-based library.
include(TarnelWrapPython)

# How every library of the tree is built and linked.
include(TarnelLinking)
