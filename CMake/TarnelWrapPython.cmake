# Python wrapping of our VTK-based libraries with VTK's own wrapping tools
# (vtkWrapHierarchy, vtkWrapPython, vtkWrapPythonInit from Debian's VTK).
#
#   tarnel_wrap_python(<library> [EXCLUDE <header>...])
#
# One call after a library's target_link_libraries wraps every public VTK
# header of the library (the vtk*.h files among its sources, private "_p.h"
# headers and the EXCLUDE list left out) into the Python extension module
# <library>Python, built by the target <library>Python. The library target
# itself is not touched.
#
# Where the module goes:
# - libraries under Libs/: into the application's package,
#   lib/Tarnel-X.Y/python/tarnel/<library>Python.<ext>; "import tarnel" loads
#   every one of them and gives their classes as tarnel.<class>;
# - module libraries under Modules/ (and the example modules under
#   Utilities/Templates/Modules/): beside the loadable modules, in
#   lib/Tarnel-X.Y/qt-loadable-modules, as the top-level Python module
#   <library>Python that module loading imports into the tarnel package.
#
# The wrapped classes take and return VTK's own Python objects (vtkmodules)
# and those of the other wrapped libraries: each extension module first imports
# the Python modules of the libraries it links. The work is done once every
# folder is configured, so that a library may link one that is configured
# after it.

# The Qt classes of our Qt libraries reach Python through the application's
# Python bridge (Libs/PythonBridge), not through VTK's wrapping:
#
#   tarnel_wrap_python_qt(<library>)
#
# One call after a Qt library's target_link_libraries makes the Python
# extension module <library>PythonQt, whose import registers every class
# with Q_OBJECT of the library's public headers (private "_p.h" headers left
# out) with the bridge: objects of these classes handed out by slots,
# invokable methods and properties arrive in Python as their own class, and
# a class whose public constructor takes its parent can be created from
# Python. Libraries under Libs/ and Base/ go into the package (the windowed
# application's start-up script adds them, see tarnel.importQtLibraries);
# module libraries under Modules/ go beside the loadable modules. Each module
# has the index of its classes beside it (<module>.classes): the start-up
# script and module loading make those classes attributes of tarnel, and a
# module is imported when one of its classes is first asked for. The module
# can only be imported inside the running application.

find_program(TARNEL_VTK_WRAP_HIERARCHY NAMES vtkWrapHierarchy-9.1 REQUIRED)
find_program(TARNEL_VTK_WRAP_PYTHON NAMES vtkWrapPython-9.1 REQUIRED)
find_program(TARNEL_VTK_WRAP_PYTHON_INIT NAMES vtkWrapPythonInit-9.1 REQUIRED)

# The package folder of the build tree (also used by Base/Python).
set(TARNEL_PYTHON_PACKAGE_DIR "${CMAKE_BINARY_DIR}/${Tarnel_LIB_DIR}/python"
  CACHE INTERNAL "Folder holding the application's Python package")
set(_tarnel_wrap_dir "${CMAKE_BINARY_DIR}/Wrapping/Python")
# Every wrapped class, one a line: its Python module, the module's folder
# (relative to the build tree) and the class name. Written for the tests.
set(TARNEL_PYTHON_WRAPPED_CLASSES_FILE "${_tarnel_wrap_dir}/classes.txt")
# Depends on every Python-wrapped library: what the Python tests need built.
add_custom_target(TarnelPythonWrapping)

# A Python extension module built into the build tree's folder destination.
function(_tarnel_python_extension_properties module destination)
  set_target_properties(${module} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${module}"
    SUFFIX "${TARNEL_PYTHON_EXTENSION_SUFFIX}"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${destination}"
    AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
    CXX_VISIBILITY_PRESET hidden)
endfunction()

# tarnel_copy_python_file(<source> <output>)
#
# Adds the command that copies the Python file <source> to <output> in the
# build tree and compiles it there to byte code (its __pycache__ entry), so
# that the program does not compile it at every start where byte code cannot
# be written.
function(tarnel_copy_python_file source output)
  get_filename_component(_name "${output}" NAME)
  get_filename_component(_folder "${output}" DIRECTORY)
  get_filename_component(_stem "${output}" NAME_WE)
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${output}"
    COMMAND "${Python3_EXECUTABLE}" -c "import py_compile, sys; py_compile.compile(sys.argv[1], doraise=True)"
      "${output}"
    BYPRODUCTS "${_folder}/__pycache__/${_stem}.cpython-${Python3_VERSION_MAJOR}${Python3_VERSION_MINOR}.pyc"
    DEPENDS "${source}"
    COMMENT "Copying ${_name}"
    VERBATIM)
endfunction()

# tarnel_add_python_package(<target> <folder> [DESTINATION <dir>] [FOR <target>...])
#
# The one way a module ships Python. Copies the Python package <folder> (a
# folder of .py files below the current source folder, such as
# "Python/SubjectHierarchyLib") into the build tree's package folder
# (TARNEL_PYTHON_PACKAGE_DIR/<folder name>) with the target <target>, which
# the FOR targets depend on, and installs it beside the package "tarnel".
# With DESTINATION (a folder of the installation, such as
# ${Tarnel_QTSCRIPTEDMODULES_LIB_DIR}), the .py files of <folder> go into
# that folder of the build tree and of the installation instead, as they
# are: a scripted module, or a panel script beside its module.
function(tarnel_add_python_package target folder)
  cmake_parse_arguments(P "" "DESTINATION" "FOR" ${ARGN})
  get_filename_component(_name "${folder}" NAME)
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.py")
  if(NOT _sources)
    message(FATAL_ERROR "tarnel_add_python_package: ${CMAKE_CURRENT_SOURCE_DIR}/${folder} holds no Python file")
  endif()
  if(P_DESTINATION)
    set(_build_folder "${CMAKE_BINARY_DIR}/${P_DESTINATION}")
  else()
    set(_build_folder "${TARNEL_PYTHON_PACKAGE_DIR}/${_name}")
  endif()
  set(_outputs)
  foreach(_source IN LISTS _sources)
    get_filename_component(_file "${_source}" NAME)
    set(_output "${_build_folder}/${_file}")
    tarnel_copy_python_file("${_source}" "${_output}")
    list(APPEND _outputs "${_output}")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${_outputs})
  foreach(_dependent IN LISTS P_FOR)
    add_dependencies(${_dependent} ${target})
  endforeach()
  if(P_DESTINATION)
    install(FILES ${_sources} DESTINATION "${P_DESTINATION}")
  else()
    install(DIRECTORY "${folder}" DESTINATION "${Tarnel_LIB_DIR}/python" FILES_MATCHING PATTERN "*.py")
  endif()
endfunction()

# The wrappers are made once every folder is configured (see below).
function(_tarnel_wrap_python_defer)
  get_property(_deferred GLOBAL PROPERTY TARNEL_PYTHON_WRAPPING_DEFERRED)
  if(NOT _deferred)
    set_property(GLOBAL PROPERTY TARNEL_PYTHON_WRAPPING_DEFERRED ON)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _tarnel_wrap_python_all)
  endif()
endfunction()

function(tarnel_wrap_python library)
  cmake_parse_arguments(W "" "" "EXCLUDE" ${ARGN})
  if(NOT TARGET ${library})
    message(FATAL_ERROR "tarnel_wrap_python: ${library} is not a target")
  endif()
  get_target_property(_sources ${library} SOURCES)
  get_target_property(_source_dir ${library} SOURCE_DIR)
  set(_headers)
  foreach(_source IN LISTS _sources)
    get_filename_component(_name "${_source}" NAME)
    if(NOT _name MATCHES "^vtk.*\\.h$" OR _name MATCHES "_p\\.h$" OR _name IN_LIST W_EXCLUDE)
      continue()
    endif()
    get_filename_component(_path "${_source}" ABSOLUTE BASE_DIR "${_source_dir}")
    list(APPEND _headers "${_path}")
  endforeach()
  list(REMOVE_DUPLICATES _headers)
  list(SORT _headers)
  if(NOT _headers)
    message(FATAL_ERROR "tarnel_wrap_python: ${library} has no VTK header to wrap")
  endif()

  file(RELATIVE_PATH _relative "${CMAKE_SOURCE_DIR}" "${_source_dir}")
  if(_relative MATCHES "^(Modules|Utilities/Templates/Modules)/")
    set(_package "")
    set(_destination "${Tarnel_QTLOADABLEMODULES_LIB_DIR}")
    set(_import "${library}Python")
  else()
    set(_package "tarnel")
    set(_destination "${Tarnel_LIB_DIR}/python/tarnel")
    set(_import "tarnel.${library}Python")
  endif()
  set_target_properties(${library} PROPERTIES
    TARNEL_PYTHON_HEADERS "${_headers}"
    TARNEL_PYTHON_PACKAGE "${_package}"
    TARNEL_PYTHON_DESTINATION "${_destination}"
    TARNEL_PYTHON_IMPORT "${_import}"
    TARNEL_PYTHON_HIERARCHY "${_tarnel_wrap_dir}/${library}/${library}Python-hierarchy.txt")
  set_property(GLOBAL APPEND PROPERTY TARNEL_PYTHON_WRAPPED_LIBRARIES ${library})

  _tarnel_wrap_python_defer()
endfunction()

function(tarnel_wrap_python_qt library)
  if(NOT TARGET ${library})
    message(FATAL_ERROR "tarnel_wrap_python_qt: ${library} is not a target")
  endif()
  get_target_property(_sources ${library} SOURCES)
  get_target_property(_source_dir ${library} SOURCE_DIR)
  # The headers among the sources, and the header beside each source (a
  # library may list only its .cxx files and leave the headers to moc).
  set(_headers)
  foreach(_source IN LISTS _sources)
    get_filename_component(_path "${_source}" ABSOLUTE BASE_DIR "${_source_dir}")
    if(_path MATCHES "\\.(cxx|cpp)$")
      string(REGEX REPLACE "\\.(cxx|cpp)$" ".h" _path "${_path}")
      if(NOT EXISTS "${_path}")
        continue()
      endif()
    endif()
    if(NOT _path MATCHES "\\.h$" OR _path MATCHES "_p\\.h$")
      continue()
    endif()
    list(APPEND _headers "${_path}")
  endforeach()
  list(REMOVE_DUPLICATES _headers)
  list(SORT _headers)
  if(NOT _headers)
    message(FATAL_ERROR "tarnel_wrap_python_qt: ${library} has no header to look through")
  endif()
  set_target_properties(${library} PROPERTIES TARNEL_PYTHON_QT_HEADERS "${_headers}")
  set_property(GLOBAL APPEND PROPERTY TARNEL_PYTHON_QT_LIBRARIES ${library})
  _tarnel_wrap_python_defer()
endfunction()

# The dependencies of a library that have Python wrappings, read from the
# library's link property (LINK_LIBRARIES: every dependency;
# INTERFACE_LINK_LIBRARIES: the public ones): their hierarchy files and their
# Python module names. Our own targets that are not wrapped are looked
# through.
function(_tarnel_wrap_python_dependencies library property out_hierarchies out_imports)
  set(_hierarchies)
  set(_imports)
  set(_seen ${library})
  get_target_property(_queue ${library} ${property})
  if(NOT _queue)
    set(_queue)
  endif()
  while(_queue)
    list(POP_FRONT _queue _item)
    if(_item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(_item "${CMAKE_MATCH_1}")
    endif()
    if(NOT TARGET "${_item}" OR _item IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen "${_item}")
    get_target_property(_aliased "${_item}" ALIASED_TARGET)
    if(_aliased)
      set(_item "${_aliased}")
    endif()
    get_target_property(_hierarchy "${_item}" TARNEL_PYTHON_HIERARCHY)
    if(_hierarchy)
      get_target_property(_import "${_item}" TARNEL_PYTHON_IMPORT)
      list(APPEND _hierarchies "${_hierarchy}")
      list(APPEND _imports "${_import}")
      continue()
    endif()
    get_target_property(_imported "${_item}" IMPORTED)
    if(_imported)
      get_target_property(_vtk_hierarchy "${_item}" INTERFACE_vtk_module_hierarchy)
      get_target_property(_vtk_exclude "${_item}" INTERFACE_vtk_module_exclude_wrap)
      get_target_property(_vtk_name "${_item}" INTERFACE_vtk_module_library_name)
      if(_vtk_hierarchy AND EXISTS "${_vtk_hierarchy}" AND NOT _vtk_exclude AND _vtk_name)
        list(APPEND _hierarchies "${_vtk_hierarchy}")
        list(APPEND _imports "vtkmodules.${_vtk_name}")
      endif()
      continue()
    endif()
    # One of our libraries without wrapping: what it brings along counts.
    get_target_property(_next "${_item}" INTERFACE_LINK_LIBRARIES)
    if(_next)
      list(APPEND _queue ${_next})
    endif()
  endwhile()
  set(${out_hierarchies} "${_hierarchies}" PARENT_SCOPE)
  set(${out_imports} "${_imports}" PARENT_SCOPE)
endfunction()

function(_tarnel_wrap_python_library library)
  get_target_property(_headers ${library} TARNEL_PYTHON_HEADERS)
  get_target_property(_package ${library} TARNEL_PYTHON_PACKAGE)
  get_target_property(_destination ${library} TARNEL_PYTHON_DESTINATION)
  get_target_property(_hierarchy ${library} TARNEL_PYTHON_HIERARCHY)
  set(_module "${library}Python")
  set(_dir "${_tarnel_wrap_dir}/${library}")
  file(MAKE_DIRECTORY "${_dir}")
  # The wrapper sees the types of every dependency; the module imports those
  # of the public ones (where base classes and the types of the interface
  # come from) before its own classes are made.
  _tarnel_wrap_python_dependencies(${library} LINK_LIBRARIES _dep_hierarchies _unused)
  _tarnel_wrap_python_dependencies(${library} INTERFACE_LINK_LIBRARIES _unused _dep_imports)

  # Preprocessor view of the library: its definitions and include folders.
  set(_defs "$<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>")
  set(_incs "$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>")
  set(_preprocessor
    "$<$<BOOL:${_defs}>:\n-D\'$<JOIN:${_defs},\'\n-D\'>\'>\n$<$<BOOL:${_incs}>:\n-I\'$<JOIN:${_incs},\'\n-I\'>\'>\n")
  file(GENERATE OUTPUT "${_dir}/hierarchy.args" CONTENT "${_preprocessor}")

  # The class hierarchy of the library, merged with that of its dependencies.
  set(_data "")
  foreach(_header IN LISTS _headers)
    string(APPEND _data "${_header};${_module}\n")
  endforeach()
  file(GENERATE OUTPUT "${_dir}/hierarchy.data" CONTENT "${_data}")
  set(_depends_args "")
  foreach(_file IN LISTS _dep_hierarchies)
    string(APPEND _depends_args "\"${_file}\"\n")
  endforeach()
  file(GENERATE OUTPUT "${_dir}/hierarchy.depends.args" CONTENT "${_depends_args}")
  add_custom_command(OUTPUT "${_hierarchy}"
    COMMAND "${TARNEL_VTK_WRAP_HIERARCHY}" "@${_dir}/hierarchy.args" -o "${_hierarchy}"
            "${_dir}/hierarchy.data" "@${_dir}/hierarchy.depends.args"
    DEPENDS ${_headers} ${_dep_hierarchies}
            "${_dir}/hierarchy.args" "${_dir}/hierarchy.data" "${_dir}/hierarchy.depends.args"
    COMMENT "Generating the Python wrapping hierarchy of ${library}"
    VERBATIM)

  set(_types "")
  foreach(_file IN ITEMS "${_hierarchy}" ${_dep_hierarchies})
    string(APPEND _types "--types \"${_file}\"\n")
  endforeach()
  file(GENERATE OUTPUT "${_dir}/python.args" CONTENT "${_preprocessor}${_types}")

  set(_wrapped_sources)
  set(_classes)
  foreach(_header IN LISTS _headers)
    get_filename_component(_class "${_header}" NAME_WE)
    set(_output "${_dir}/${_class}Python.cxx")
    add_custom_command(OUTPUT "${_output}"
      COMMAND "${TARNEL_VTK_WRAP_PYTHON}" "@${_dir}/python.args" -o "${_output}" "${_header}"
      DEPENDS "${_header}" "${_hierarchy}" "${_dir}/python.args"
      COMMENT "Generating Python wrapper sources for ${_class}"
      VERBATIM)
    list(APPEND _wrapped_sources "${_output}")
    list(APPEND _classes "${_class}")
  endforeach()

  # The module's init function: imports the dependencies' modules, then adds
  # every class.
  list(JOIN _classes "\n" _class_lines)
  list(JOIN _dep_imports "\n" _import_lines)
  file(GENERATE OUTPUT "${_dir}/init.data"
    CONTENT "${_module}\n${_class_lines}\nDEPENDS\n${_import_lines}\n")
  set(_init "${_dir}/${_module}Init.cxx")
  set(_init_impl "${_dir}/${_module}InitImpl.cxx")
  add_custom_command(OUTPUT "${_init}" "${_init_impl}"
    COMMAND "${TARNEL_VTK_WRAP_PYTHON_INIT}" "${_dir}/init.data" "${_init}" "${_init_impl}"
    DEPENDS "${_dir}/init.data"
    COMMENT "Generating the Python module initialization of ${library}"
    VERBATIM)

  add_library(${_module} MODULE ${_wrapped_sources} "${_init}" "${_init_impl}")
  _tarnel_python_extension_properties(${_module} "${_destination}")
  # Generated code: its warnings are the wrapper generator's, not ours.
  target_compile_options(${_module} PRIVATE -w)
  if(_package)
    target_compile_definitions(${_module} PRIVATE "PYTHON_PACKAGE=\"${_package}\"")
  endif()
  target_link_libraries(${_module} PRIVATE ${library} VTK::WrappingPythonCore VTK::Python)
  tarnel_install_run_path(${_module} "${_destination}" SIBLINGS)
  install(TARGETS ${_module} LIBRARY DESTINATION "${_destination}")
  add_dependencies(TarnelPythonWrapping ${_module})
endfunction()

# The Python module of the Qt classes of one library: its source is written
# by TarnelWrapPythonQt.py from the library's headers.
function(_tarnel_wrap_python_qt_library library out_package_module)
  get_target_property(_headers ${library} TARNEL_PYTHON_QT_HEADERS)
  get_target_property(_source_dir ${library} SOURCE_DIR)
  file(RELATIVE_PATH _relative "${CMAKE_SOURCE_DIR}" "${_source_dir}")
  set(_module "${library}PythonQt")
  if(_relative MATCHES "^(Modules|Utilities/Templates/Modules)/")
    set(_destination "${Tarnel_QTLOADABLEMODULES_LIB_DIR}")
    set(${out_package_module} "" PARENT_SCOPE)
  else()
    set(_destination "${Tarnel_LIB_DIR}/python/tarnel")
    set(${out_package_module} "${_module}" PARENT_SCOPE)
  endif()
  set(_dir "${_tarnel_wrap_dir}/${library}")
  file(MAKE_DIRECTORY "${_dir}")
  set(_script "${CMAKE_SOURCE_DIR}/CMake/TarnelWrapPythonQt.py")
  set(_output "${_dir}/${_module}.cxx")
  # Beside the module, the index of its classes (<module>.classes, one name a
  # line), written with the source: module loading (for a module's library)
  # and tarnel.importQtLibraries (for the package's) read it to add the
  # classes to the tarnel package without importing the module, which is
  # imported when one of its classes is first asked for.
  set(_index "${CMAKE_BINARY_DIR}/${_destination}/${_module}.classes")
  set(_index_arguments --classes "${_index}")
  install(FILES "${_index}" DESTINATION "${_destination}")
  add_custom_command(OUTPUT "${_output}" ${_index}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/${_destination}"
    COMMAND "${Python3_EXECUTABLE}" "${_script}" ${_index_arguments} "${_module}" "${_output}" ${_headers}
    DEPENDS ${_headers} "${_script}"
    COMMENT "Generating the Python module of the Qt classes of ${library}"
    VERBATIM)
  add_library(${_module} MODULE "${_output}")
  _tarnel_python_extension_properties(${_module} "${_destination}")
  # The headers are read as the library reads them (its private include
  # folders and definitions too).
  target_include_directories(${_module} PRIVATE "${_source_dir}" "$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>")
  target_compile_definitions(${_module} PRIVATE "$<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>")
  target_link_libraries(${_module} PRIVATE ${library} PythonBridge Qt5::Widgets)
  tarnel_install_run_path(${_module} "${_destination}" SIBLINGS)
  install(TARGETS ${_module} LIBRARY DESTINATION "${_destination}")
  add_dependencies(TarnelPythonWrapping ${_module})
endfunction()

function(_tarnel_wrap_python_all)
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" -c "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'), end='')"
    OUTPUT_VARIABLE _suffix RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0 OR NOT _suffix)
    message(FATAL_ERROR "Cannot ask ${Python3_EXECUTABLE} for its extension module suffix")
  endif()
  set(TARNEL_PYTHON_EXTENSION_SUFFIX "${_suffix}")

  get_property(_libraries GLOBAL PROPERTY TARNEL_PYTHON_WRAPPED_LIBRARIES)
  set(_package_modules)
  set(_class_list "")
  foreach(_library IN LISTS _libraries)
    _tarnel_wrap_python_library(${_library})
    get_target_property(_package ${_library} TARNEL_PYTHON_PACKAGE)
    get_target_property(_import ${_library} TARNEL_PYTHON_IMPORT)
    get_target_property(_destination ${_library} TARNEL_PYTHON_DESTINATION)
    if(_package)
      list(APPEND _package_modules "${_library}Python")
    endif()
    get_target_property(_headers ${_library} TARNEL_PYTHON_HEADERS)
    foreach(_header IN LISTS _headers)
      get_filename_component(_class "${_header}" NAME_WE)
      string(APPEND _class_list "${_import} ${_destination} ${_class}\n")
    endforeach()
  endforeach()
  file(GENERATE OUTPUT "${TARNEL_PYTHON_WRAPPED_CLASSES_FILE}" CONTENT "${_class_list}")

  get_property(_qt_libraries GLOBAL PROPERTY TARNEL_PYTHON_QT_LIBRARIES)
  set(_package_qt_modules)
  if(_qt_libraries AND NOT TARGET PythonBridge)
    message(FATAL_ERROR "Qt libraries are wrapped for Python (${_qt_libraries}) but the PythonBridge library is not built")
  endif()
  foreach(_library IN LISTS _qt_libraries)
    _tarnel_wrap_python_qt_library(${_library} _package_module)
    if(_package_module)
      list(APPEND _package_qt_modules "${_package_module}")
    endif()
  endforeach()

  # The list of the package's wrapped libraries, imported by tarnel/__init__.py.
  set(_content "# Written by the build: the Python-wrapped libraries of the package.\nLIBRARIES = (\n")
  foreach(_name IN LISTS _package_modules)
    string(APPEND _content "    \"${_name}\",\n")
  endforeach()
  string(APPEND _content ")\n")
  string(APPEND _content "# The package's Python modules of Qt classes, imported inside the application.\nQT_LIBRARIES = (\n")
  foreach(_name IN LISTS _package_qt_modules)
    string(APPEND _content "    \"${_name}\",\n")
  endforeach()
  string(APPEND _content ")\n")
  # Written beside the build's other generated files and copied into the
  # package by the copy rule, which compiles it to byte code as well.
  set(_generated "${CMAKE_BINARY_DIR}/CMakeFiles/TarnelPythonPackage/_libraries.py")
  set(_output "${TARNEL_PYTHON_PACKAGE_DIR}/tarnel/_libraries.py")
  file(GENERATE OUTPUT "${_generated}" CONTENT "${_content}")
  tarnel_copy_python_file("${_generated}" "${_output}")
  add_custom_target(TarnelPythonPackageLibraries ALL DEPENDS "${_output}")
  if(TARGET TarnelPythonPackage)
    add_dependencies(TarnelPythonPackage TarnelPythonPackageLibraries)
  endif()
  install(FILES "${_output}" DESTINATION "${Tarnel_LIB_DIR}/python/tarnel")
endfunction()
