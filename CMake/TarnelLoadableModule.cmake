# tarnel_add_loadable_module(<Name> <part> <part options>... [<part> <part options>...])
#
# Adds a loadable module from its folder Modules/Loadable/<Name>: each part
# named in the call is one library made from the sources of its folder, and
# the part MODULE is the module plug-in made from the files at the top of the
# folder. See Modules/Loadable/README.md for a worked example.
#
#   part                       folder                    target
#   KSDL                       KSDL/                     vtkTarnel<Name>ModuleKSDL
#   LOGIC                      Logic/                    vtkTarnel<Name>ModuleLogic
#   KSDLDM                     KSDLDM/                   vtkTarnel<Name>ModuleKSDLDisplayableManager
#   VTKWIDGETS                 VTKWidgets/               vtkTarnel<Name>ModuleVTKWidgets
#   WIDGETS                    Widgets/                  qTarnel<Name>ModuleWidgets
#   EDITOR_EFFECTS             EditorEffects/            qTarnel<Name>EditorEffects
#   SUBJECT_HIERARCHY_PLUGINS  SubjectHierarchyPlugins/  qTarnel<Name>SubjectHierarchyPlugins
#   MODULE                     the module folder         qTarnel<Name>Module, in the loadable-module folder
#
# Options of a part (each applies to the part it follows):
#   LINK <item>...          libraries linked publicly
#   PRIVATE <item>...       libraries linked privately
#   SOURCES <file>...       sources besides the folder's own (relative to the part's folder)
#   AUTOINIT <vtk module>... VTK modules whose object factories the library registers when it loads
#   WRAP_EXCLUDE <header>... VTK headers left out of the Python wrapping
#   NO_WRAP                 a library that is not wrapped for Python
#   EXPORT_MACRO <name>     the export macro's name (default <TARGET>_EXPORT, upper case)
#   TESTS                   the part's folder has a Testing/ folder with its tests
#
# A part's sources are the folder's *.cxx and *.h files, its forms
# (Resources/UI/*.ui) and its resource files (Resources/*.qrc). Every library
# is shared and has an export header <target>Export.h; the vtk* libraries are
# wrapped for Python (tarnel_wrap_python) and the Qt classes of the others
# reach Python through the bridge (tarnel_wrap_python_qt), unless NO_WRAP is
# given. Each
# library's folder is a public include folder.
#
# Nothing is skipped: a part whose folder is missing or has no sources, a
# TESTS whose Testing/CMakeLists.txt is missing, or a Testing/ folder that the
# call does not claim with TESTS stops the configuration. Whether every
# linked name is a target of the build is checked once everything is
# configured (tarnel_check_links).

# Each part: its folder and its target, <Name> standing for the module's name.
set(_tarnel_module_part_layouts
  "KSDL|KSDL|vtkTarnel<Name>ModuleKSDL"
  "LOGIC|Logic|vtkTarnel<Name>ModuleLogic"
  "KSDLDM|KSDLDM|vtkTarnel<Name>ModuleKSDLDisplayableManager"
  "VTKWIDGETS|VTKWidgets|vtkTarnel<Name>ModuleVTKWidgets"
  "WIDGETS|Widgets|qTarnel<Name>ModuleWidgets"
  "EDITOR_EFFECTS|EditorEffects|qTarnel<Name>EditorEffects"
  "SUBJECT_HIERARCHY_PLUGINS|SubjectHierarchyPlugins|qTarnel<Name>SubjectHierarchyPlugins"
  "MODULE|.|qTarnel<Name>Module")
set(_tarnel_module_parts)
foreach(_layout IN LISTS _tarnel_module_part_layouts)
  string(REPLACE "|" ";" _fields "${_layout}")
  list(GET _fields 0 _part)
  list(APPEND _tarnel_module_parts ${_part})
endforeach()
set(_tarnel_module_part_options LINK PRIVATE SOURCES AUTOINIT WRAP_EXCLUDE EXPORT_MACRO)
set(_tarnel_module_part_flags NO_WRAP TESTS)

function(_tarnel_module_part_layout name part out_folder out_target)
  foreach(_layout IN LISTS _tarnel_module_part_layouts)
    string(REPLACE "|" ";" _fields "${_layout}")
    list(GET _fields 0 _part)
    if(_part STREQUAL part)
      list(GET _fields 1 _folder)
      list(GET _fields 2 _target)
      string(REPLACE "<Name>" "${name}" _target "${_target}")
      set(${out_folder} ${_folder} PARENT_SCOPE)
      set(${out_target} ${_target} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "tarnel_add_loadable_module: no part ${part}")
endfunction()

function(tarnel_add_loadable_module name)
  if(NOT name OR name IN_LIST _tarnel_module_parts)
    message(FATAL_ERROR "tarnel_add_loadable_module: the first argument is the module's name")
  endif()
  # Split the arguments into parts, and each part's into its options.
  set(_parts)
  set(_part "")
  set(_option "")
  foreach(_arg IN LISTS ARGN)
    if(_arg IN_LIST _tarnel_module_parts)
      if(_arg IN_LIST _parts)
        message(FATAL_ERROR "tarnel_add_loadable_module(${name}): part ${_arg} is given twice")
      endif()
      set(_part ${_arg})
      set(_option "")
      list(APPEND _parts ${_part})
      foreach(_o IN LISTS _tarnel_module_part_options _tarnel_module_part_flags)
        set(_${_part}_${_o})
      endforeach()
    elseif(NOT _part)
      list(JOIN _tarnel_module_parts ", " _known)
      message(FATAL_ERROR "tarnel_add_loadable_module(${name}): \"${_arg}\" comes before any part (${_known})")
    elseif(_arg IN_LIST _tarnel_module_part_flags)
      set(_${_part}_${_arg} TRUE)
      set(_option "")
    elseif(_arg IN_LIST _tarnel_module_part_options)
      set(_option ${_arg})
    elseif(NOT _option)
      list(JOIN _tarnel_module_part_options ", " _known)
      message(FATAL_ERROR "tarnel_add_loadable_module(${name}): \"${_arg}\" in part ${_part} follows no option "
        "(${_known}) and is no flag (NO_WRAP, TESTS)")
    else()
      list(APPEND _${_part}_${_option} "${_arg}")
    endif()
  endforeach()
  if(NOT _parts)
    message(FATAL_ERROR "tarnel_add_loadable_module(${name}): no part is given")
  endif()

  # A Testing/ folder that no part claims would be left out silently.
  set(_claimed)
  foreach(_part IN LISTS _parts)
    _tarnel_module_part_layout(${name} ${_part} _folder _target)
    list(APPEND _claimed "${_folder}")
  endforeach()
  foreach(_part IN LISTS _tarnel_module_parts)
    _tarnel_module_part_layout(${name} ${_part} _folder _target)
    if(NOT _part STREQUAL "MODULE" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_folder}/CMakeLists.txt")
      message(FATAL_ERROR "tarnel_add_loadable_module(${name}): ${_folder}/CMakeLists.txt is not read: "
        "the part's folder is described by the module's call")
    endif()
    if(_part STREQUAL "MODULE")
      set(_testing Testing)
    else()
      set(_testing ${_folder}/Testing)
    endif()
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_testing}/CMakeLists.txt")
      if(NOT _folder IN_LIST _claimed)
        message(FATAL_ERROR "tarnel_add_loadable_module(${name}): ${_testing} holds tests, "
          "but part ${_part} is not in the call")
      endif()
      if(NOT _${_part}_TESTS)
        message(FATAL_ERROR "tarnel_add_loadable_module(${name}): ${_testing} holds tests "
          "that part ${_part} does not claim with TESTS")
      endif()
    endif()
  endforeach()

  foreach(_part IN LISTS _parts)
    _tarnel_module_part_layout(${name} ${_part} _folder _target)
    _tarnel_add_module_part(${name} ${_part} ${_folder} ${_target}
      "${_${_part}_LINK}" "${_${_part}_PRIVATE}" "${_${_part}_SOURCES}" "${_${_part}_AUTOINIT}"
      "${_${_part}_WRAP_EXCLUDE}" "${_${_part}_EXPORT_MACRO}" "${_${_part}_NO_WRAP}")
  endforeach()

  # The tests, once every library of the module exists.
  foreach(_part IN LISTS _parts)
    _tarnel_module_part_layout(${name} ${_part} _folder _target)
    if(_${_part}_TESTS)
      if(_folder STREQUAL ".")
        set(_testing Testing)
      else()
        set(_testing ${_folder}/Testing)
      endif()
      if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_testing}/CMakeLists.txt")
        message(FATAL_ERROR "tarnel_add_loadable_module(${name}): part ${_part} says TESTS "
          "but ${_testing}/CMakeLists.txt is missing")
      endif()
      add_subdirectory(${_testing})
    endif()
  endforeach()
endfunction()

function(_tarnel_add_module_part name part folder target link private sources autoinit wrap_exclude export_macro no_wrap)
  if(folder STREQUAL ".")
    set(_dir "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    set(_dir "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
  endif()
  if(NOT IS_DIRECTORY "${_dir}")
    message(FATAL_ERROR "tarnel_add_loadable_module(${name}): part ${part} needs the folder ${_dir}")
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS "${_dir}/*.cxx")
  file(GLOB _hdrs CONFIGURE_DEPENDS "${_dir}/*.h")
  file(GLOB _uis CONFIGURE_DEPENDS "${_dir}/Resources/UI/*.ui")
  file(GLOB _qrcs CONFIGURE_DEPENDS "${_dir}/Resources/*.qrc")
  set(_extra)
  foreach(_source IN LISTS sources)
    get_filename_component(_path "${_source}" ABSOLUTE BASE_DIR "${_dir}")
    list(APPEND _extra "${_path}")
  endforeach()
  if(NOT _srcs AND NOT _extra)
    message(FATAL_ERROR "tarnel_add_loadable_module(${name}): part ${part} has no source in ${_dir}")
  endif()

  add_library(${target} SHARED ${_srcs} ${_extra} ${_hdrs} ${_uis} ${_qrcs})
  if(target MATCHES "^vtk")
    # VTK classes: no Qt meta-object code.
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON
      AUTOUIC_SEARCH_PATHS "${_dir}/Resources/UI")
  endif()
  if(part STREQUAL "MODULE")
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${Tarnel_QTLOADABLEMODULES_LIB_DIR}")
    tarnel_install_run_path(${target} "${Tarnel_QTLOADABLEMODULES_LIB_DIR}")
    install(TARGETS ${target} LIBRARY DESTINATION "${Tarnel_QTLOADABLEMODULES_LIB_DIR}")
  else()
    tarnel_install_run_path(${target} "${Tarnel_LIB_DIR}")
    install(TARGETS ${target} LIBRARY DESTINATION "${Tarnel_LIB_DIR}")
  endif()
  if(export_macro)
    generate_export_header(${target}
      BASE_NAME ${target}
      EXPORT_MACRO_NAME ${export_macro}
      EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/${target}Export.h")
    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    tarnel_export_header(${target} ${target})
  endif()
  target_include_directories(${target} PUBLIC "${_dir}")
  target_link_libraries(${target} PUBLIC ${link} PRIVATE ${private})
  if(autoinit)
    vtk_module_autoinit(TARGETS ${target} MODULES ${autoinit})
  endif()
  if(target MATCHES "^vtk" AND NOT no_wrap)
    tarnel_wrap_python(${target} EXCLUDE ${wrap_exclude})
  elseif(wrap_exclude)
    message(FATAL_ERROR "tarnel_add_loadable_module(${name}): WRAP_EXCLUDE in part ${part}, "
      "which is not wrapped for Python")
  elseif(NOT target MATCHES "^vtk" AND NOT no_wrap)
    # The Qt classes of the part reach Python as their own classes.
    tarnel_wrap_python_qt(${target})
  endif()
endfunction()
