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

# tarnel_add_library(<name> [SHARED | STATIC | MODULE | OBJECT | INTERFACE]
#                    [SOURCES <file>...]
#                    [LINK_PUBLIC <item>...] [LINK_PRIVATE <item>...]
#                    [EXPORT_HEADER <basename>] [HIDDEN] [NO_QT] [PUBLIC_FORMS]
#                    [DESTINATION <folder>] [NO_INSTALL] [AUTOINIT <vtk module>...]
#                    [WRAP_PYTHON [WRAP_EXCLUDE <header>...]] [WRAP_PYTHON_QT])
#
# One library of the tree (shared unless another kind is given), built the
# same way everywhere:
# - its include folders are its own source and build folders (public, in the
#   build tree); the headers of other folders come from the targets it links
#   (LINK_PUBLIC, LINK_PRIVATE; an INTERFACE library's links are its usage
#   requirements), never from raw paths (tarnel_check_includes);
# - EXPORT_HEADER writes <basename>Export.h with <BASENAME>_EXPORT
#   (tarnel_export_header);
# - Qt's code generators follow its files: moc unless NO_QT, uic when the
#   folder has forms (Resources/UI, also the search path of the forms), rcc
#   when a resource file is among the sources; PUBLIC_FORMS makes the
#   generated forms a public include folder, for a library whose private
#   headers, included by others, include them;
# - HIDDEN: only what the export macros mark is exported, inline functions
#   are hidden;
# - a shared library or a module is written into and installed in
#   DESTINATION (default the library folder, Tarnel_LIB_DIR), with a run
#   path relative to itself (tarnel_install_run_path); NO_INSTALL leaves
#   it out of the installation;
# - AUTOINIT registers the object factories of VTK modules when it loads;
# - WRAP_PYTHON wraps its VTK classes for Python (tarnel_wrap_python, less
#   the WRAP_EXCLUDE headers), WRAP_PYTHON_QT hands its Qt classes to
#   Python (tarnel_wrap_python_qt).
# What is particular to one library (definitions, link options, further
# dependencies) follows the call as plain target_* calls.
function(tarnel_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 L
    "SHARED;STATIC;MODULE;OBJECT;INTERFACE;HIDDEN;NO_QT;PUBLIC_FORMS;NO_INSTALL;WRAP_PYTHON;WRAP_PYTHON_QT"
    "EXPORT_HEADER;DESTINATION"
    "SOURCES;LINK_PUBLIC;LINK_PRIVATE;AUTOINIT;WRAP_EXCLUDE")
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tarnel_add_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  set(_kind)
  foreach(_k SHARED STATIC MODULE OBJECT INTERFACE)
    if(L_${_k})
      list(APPEND _kind ${_k})
    endif()
  endforeach()
  list(LENGTH _kind _kinds)
  if(_kinds GREATER 1)
    message(FATAL_ERROR "tarnel_add_library(${name}): one kind of library, not ${_kind}")
  elseif(NOT _kind)
    set(_kind SHARED)
  endif()
  if(NOT L_SOURCES AND NOT _kind STREQUAL "INTERFACE")
    message(FATAL_ERROR "tarnel_add_library(${name}): no SOURCES")
  endif()
  if(L_WRAP_EXCLUDE AND NOT L_WRAP_PYTHON)
    message(FATAL_ERROR "tarnel_add_library(${name}): WRAP_EXCLUDE without WRAP_PYTHON")
  endif()

  add_library(${name} ${_kind} ${L_SOURCES})
  if(_kind STREQUAL "INTERFACE")
    set(_public INTERFACE)
    if(L_LINK_PRIVATE OR L_EXPORT_HEADER OR L_AUTOINIT OR L_WRAP_PYTHON OR L_WRAP_PYTHON_QT OR L_HIDDEN)
      message(FATAL_ERROR "tarnel_add_library(${name}): an INTERFACE library has only LINK_PUBLIC and SOURCES")
    endif()
  else()
    set(_public PUBLIC)
  endif()
  target_include_directories(${name} ${_public}
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>" "$<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}>")
  if(L_LINK_PUBLIC)
    target_link_libraries(${name} ${_public} ${L_LINK_PUBLIC})
  endif()
  if(L_LINK_PRIVATE)
    target_link_libraries(${name} PRIVATE ${L_LINK_PRIVATE})
  endif()
  if(_kind STREQUAL "INTERFACE")
    return()
  endif()

  if(L_EXPORT_HEADER)
    tarnel_export_header(${name} ${L_EXPORT_HEADER})
  endif()
  if(L_HIDDEN)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  set(_moc ON)
  set(_uic OFF)
  set(_rcc OFF)
  if(L_NO_QT)
    set(_moc OFF)
  else()
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/Resources/UI")
      set(_uic ON)
      set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS "${CMAKE_CURRENT_SOURCE_DIR}/Resources/UI")
    endif()
    foreach(_source IN LISTS L_SOURCES)
      if(_source MATCHES "\\.ui$")
        set(_uic ON)
      elseif(_source MATCHES "\\.qrc$")
        set(_rcc ON)
      endif()
    endforeach()
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ${_moc} AUTOUIC ${_uic} AUTORCC ${_rcc})
  if(L_PUBLIC_FORMS)
    if(NOT _uic)
      message(FATAL_ERROR "tarnel_add_library(${name}): PUBLIC_FORMS, but the library has no forms")
    endif()
    target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include>")
  endif()

  if(_kind STREQUAL "SHARED" OR _kind STREQUAL "MODULE")
    if(NOT L_DESTINATION)
      set(L_DESTINATION "${Tarnel_LIB_DIR}")
    endif()
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${L_DESTINATION}")
    tarnel_install_run_path(${name} "${L_DESTINATION}")
    if(NOT L_NO_INSTALL)
      install(TARGETS ${name} LIBRARY DESTINATION "${L_DESTINATION}")
    endif()
  elseif(L_DESTINATION)
    message(FATAL_ERROR "tarnel_add_library(${name}): DESTINATION for a ${_kind} library")
  endif()
  if(L_AUTOINIT)
    vtk_module_autoinit(TARGETS ${name} MODULES ${L_AUTOINIT})
  endif()
  if(L_WRAP_PYTHON)
    tarnel_wrap_python(${name} EXCLUDE ${L_WRAP_EXCLUDE})
  endif()
  if(L_WRAP_PYTHON_QT)
    tarnel_wrap_python_qt(${name})
  endif()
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

# The targets of the build that compile or link something (no custom or
# global targets).
function(_tarnel_checked_targets out)
  _tarnel_collect_targets("${CMAKE_SOURCE_DIR}" _all)
  set(_targets)
  foreach(_target IN LISTS _all)
    get_target_property(_type ${_target} TYPE)
    if(NOT _type STREQUAL "UTILITY" AND NOT _type STREQUAL "GLOBAL_TARGET")
      list(APPEND _targets ${_target})
    endif()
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
  _tarnel_checked_targets(_targets)
  set(_errors)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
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

# The folder added by tarnel_add_subdirectories that an absolute path lies in,
# in the source tree or in the build tree (whose folders mirror the source
# folders): its rank ("" for none) and its name relative to the top.
function(_tarnel_path_folder path out_rank out_folder)
  set(${out_rank} "" PARENT_SCOPE)
  set(${out_folder} "" PARENT_SCOPE)
  cmake_path(NORMAL_PATH path)
  foreach(_top IN ITEMS "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
    cmake_path(IS_PREFIX _top "${path}" NORMALIZE _inside)
    if(_inside)
      file(RELATIVE_PATH _rel "${_top}" "${path}")
      _tarnel_folder_rank("${CMAKE_SOURCE_DIR}/${_rel}" _rank _folder)
      set(${out_rank} "${_rank}" PARENT_SCOPE)
      set(${out_folder} "${_folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The values of the given properties of a target, together, once each.
function(_tarnel_target_values target out)
  set(_values)
  foreach(_property IN LISTS ARGN)
    get_target_property(_items ${target} ${_property})
    if(_items)
      list(APPEND _values ${_items})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _values)
  set(${out} "${_values}" PARENT_SCOPE)
endfunction()

# tarnel_check_includes(): run once every folder is configured, beside
# tarnel_check_links. A target's include folders (INCLUDE_DIRECTORIES and
# INTERFACE_INCLUDE_DIRECTORIES, with the paths of $<BUILD_INTERFACE:...>
# and of the other generator expressions that can be read here) lie in its
# own folder, source or build, or outside the folders of the tree: the
# headers of another folder come with the usage requirements of a target of
# that folder that it links, never through a raw path, which the link check
# cannot see. Nor does a target read the include folders of a target it
# does not link.
function(tarnel_check_includes)
  _tarnel_checked_targets(_targets)
  set(_errors)
  foreach(_target IN LISTS _targets)
    get_target_property(_source_dir ${_target} SOURCE_DIR)
    _tarnel_folder_rank("${_source_dir}" _rank _folder)
    _tarnel_target_values(${_target} _linked LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    _tarnel_target_values(${_target} _paths INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
    foreach(_entry IN LISTS _paths)
      # Another target's include folders, read instead of linked.
      if(_entry MATCHES "\\$<TARGET_PROPERTY:([^,>]+),(INTERFACE_)?INCLUDE_DIRECTORIES>")
        set(_other "${CMAKE_MATCH_1}")
        if(NOT _other STREQUAL _target AND NOT _other IN_LIST _linked
            AND NOT "$<LINK_ONLY:${_other}>" IN_LIST _linked)
          list(APPEND _errors "  ${_target} (${_folder}) reads the include folders of ${_other}, which it does not link: ${_entry}")
        endif()
        continue()
      endif()
      if(_entry MATCHES "\\$<INSTALL_INTERFACE:")
        continue()
      endif()
      # The folders of targets, as they are read here.
      set(_path "${_entry}")
      while(_path MATCHES "\\$<TARGET_PROPERTY:([^,>]+),(SOURCE_DIR|BINARY_DIR)>")
        set(_match "${CMAKE_MATCH_0}")
        get_target_property(_value "${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
        string(REPLACE "${_match}" "${_value}" _path "${_path}")
      endwhile()
      # What a condition guards ($<BUILD_INTERFACE:path>, $<$<CONFIG:...>:path>).
      while(TRUE)
        if(_path MATCHES "^\\$<\\$<[^<>]*>:(.*)>$")
          set(_path "${CMAKE_MATCH_1}")
        elseif(_path MATCHES "^\\$<[A-Z_]+:(.*)>$")
          set(_path "${CMAKE_MATCH_1}")
        else()
          break()
        endif()
      endwhile()
      if(_path MATCHES "\\$<" OR NOT IS_ABSOLUTE "${_path}")
        continue()
      endif()
      cmake_path(NORMAL_PATH _path)
      _tarnel_path_folder("${_path}" _path_rank _path_folder)
      if(_path_rank AND NOT _path_folder STREQUAL _folder)
        list(APPEND _errors "  ${_target} (${_folder}) includes ${_path}, a folder of ${_path_folder}")
      endif()
    endforeach()
  endforeach()
  if(_errors)
    list(JOIN _errors "\n" _text)
    message(FATAL_ERROR "Wrong include folders: a target includes its own folder (source and build) and "
      "gets those of other folders by linking their targets:\n${_text}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tarnel_check_includes)

# tarnel_add_loadable_module(Name ...): a loadable module with its libraries
# and tests.
include(TarnelLoadableModule)

# tarnel_wrap_python(library): Python wrapping of a VTK-based library.
include(TarnelWrapPython)

# How every library of the tree is built and linked.
include(TarnelLinking)
