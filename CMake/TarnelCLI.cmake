# tarnel_add_cli(NAME <Name> [XML <file>] [LOGO <file> | NO_LOGO] [HIDE_LOGO_PIXEL_SIZE]
#                [SOURCES ...] [LIBRARIES ...] [OUTPUT_DIRECTORY <folder>]
#                [SPLIT_BY_VOXEL_TYPE [VOXEL_TYPES <type>...]])
#
# Builds the command-line tool library <Name>Cli, written as lib<Name>Lib.so
# into the command-line module folder of the build tree (and installed into
# the same folder of the installation). The tool's XML self-description
# (default <Name>.xml beside the sources) is turned at build time into
# <Name>CLP.h, which defines the exported description and logo data, their
# getters and the PARSE_ARGS block of the generated argument parsing. The
# tool's one source (default <Name>.cxx) includes it and defines
# ModuleEntryPoint. The shared tool code (image type probe, splitters,
# progress watcher, entry point support) is compiled into every tool.
# The exported description is also written beside the library as <Name>.xml,
# from which the application lists the tool without loading the library.
# OUTPUT_DIRECTORY builds the library elsewhere, without the description
# file, and does not install it (test fixtures that the application must
# not find). NO_LOGO builds a tool
# without logo data and without the "--logo" switch; HIDE_LOGO_PIXEL_SIZE
# keeps the logo's pixel size out of the exported data. SPLIT_BY_VOXEL_TYPE
# compiles the first source once more for each voxel type the tools
# dispatch on, with TARNEL_CLI_VOXEL_TYPE defined (TarnelCLIVoxelTypes.h);
# VOXEL_TYPES names the types instead, for a tool that handles fewer.
#
# Each tool also gets its program form, <Name> in the command-line program
# folder (lib/Tarnel-5.12/cli-programs; "<OUTPUT_DIRECTORY>/programs" for
# fixtures): the library's entry point called from main(), for running the
# tool as a separate process (add that folder to the module search paths).
# NO_PROGRAM leaves it out.
#
# A tool library exports the tool contract and the four helpers every tool
# carries, nothing else (TarnelCLIExports.map): the toolkit's templates it
# instantiates stay inside it, so that loading it binds only what it calls.
# It records only the libraries it calls into.
set(TARNEL_CLI_EXPORTS_MAP "${CMAKE_CURRENT_LIST_DIR}/TarnelCLIExports.map")
set(TARNEL_CLI_PROGRAM_MAIN "${CMAKE_CURRENT_LIST_DIR}/../Modules/CLI/ToolScaffolding/TarnelCLIProgramMain.cxx")
if(NOT DEFINED Tarnel_CLIPROGRAMS_DIR)
  set(Tarnel_CLIPROGRAMS_DIR "${Tarnel_LIB_DIR}/cli-programs")
endif()
function(tarnel_add_cli)
  cmake_parse_arguments(CLI "NO_LOGO;HIDE_LOGO_PIXEL_SIZE;NO_PROGRAM;SPLIT_BY_VOXEL_TYPE" "NAME;XML;LOGO;OUTPUT_DIRECTORY"
    "SOURCES;LIBRARIES;VOXEL_TYPES" ${ARGN})
  if(NOT CLI_NAME)
    message(FATAL_ERROR "tarnel_add_cli: NAME is required")
  endif()
  if(NOT CLI_XML)
    set(CLI_XML "${CMAKE_CURRENT_SOURCE_DIR}/${CLI_NAME}.xml")
  endif()
  if(NOT CLI_SOURCES)
    set(CLI_SOURCES "${CLI_NAME}.cxx")
  endif()
  if(CLI_NO_LOGO)
    set(CLI_LOGO "")
  elseif(NOT CLI_LOGO)
    set(CLI_LOGO "${TARNEL_CLI_DEFAULT_LOGO}")
  endif()
  if(NOT TARGET CliCodeGenerator OR NOT TARGET TarnelCLIToolScaffolding)
    message(FATAL_ERROR "tarnel_add_cli: configure Libs/CliDescriptionParser and Modules/CLI/ToolScaffolding first")
  endif()

  set(header "${CMAKE_CURRENT_BINARY_DIR}/${CLI_NAME}CLP.h")
  # The exported description beside the library (not for fixtures): the
  # application lists the tool from it at start-up and loads the library
  # only when the tool first runs.
  set(description_args)
  set(description)
  if(NOT CLI_OUTPUT_DIRECTORY)
    set(description "${CMAKE_BINARY_DIR}/${Tarnel_CLIMODULES_LIB_DIR}/${CLI_NAME}.xml")
    set(description_args --description-output "${description}")
  endif()
  set(logo_args)
  if(CLI_LOGO)
    set(logo_args --logo "${CLI_LOGO}")
    if(CLI_HIDE_LOGO_PIXEL_SIZE)
      list(APPEND logo_args --hide-logo-pixel-size)
    endif()
  endif()
  add_custom_command(
    OUTPUT "${header}" ${description}
    COMMAND CliCodeGenerator --xml "${CLI_XML}" ${logo_args} --output "${header}" ${description_args}
    DEPENDS CliCodeGenerator "${CLI_XML}" ${CLI_LOGO}
    COMMENT "Generating the argument code of ${CLI_NAME}"
    VERBATIM)

  # One more unit per voxel type for the tool's per-type work (see
  # TarnelCLIVoxelTypes.h), so that no single object takes minutes.
  set(voxel_units)
  if(CLI_SPLIT_BY_VOXEL_TYPE)
    list(GET CLI_SOURCES 0 main_source)
    get_filename_component(main_source "${main_source}" ABSOLUTE)
    if(NOT CLI_VOXEL_TYPES)
      set(CLI_VOXEL_TYPES "unsigned char" "char" "unsigned short" "short" "unsigned int" "int" "unsigned long" "long"
        "float" "double")
    endif()
    set(index 0)
    foreach(voxel_type IN LISTS CLI_VOXEL_TYPES)
      set(unit "${CMAKE_CURRENT_BINARY_DIR}/${CLI_NAME}VoxelType${index}.cxx")
      set(text "// Generated: the work of ${CLI_NAME} for ${voxel_type} voxels.\n#define TARNEL_CLI_VOXEL_TYPE ${voxel_type}\n#include \"${main_source}\"\n")
      if(EXISTS "${unit}")
        file(READ "${unit}" old_text)
      else()
        set(old_text "")
      endif()
      if(NOT old_text STREQUAL text)
        file(WRITE "${unit}" "${text}")
      endif()
      list(APPEND voxel_units "${unit}")
      math(EXPR index "${index} + 1")
    endforeach()
  endif()

  set(target ${CLI_NAME}Cli)
  add_library(${target} SHARED ${CLI_SOURCES} ${voxel_units} "${header}" ${description})
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE TarnelCLIToolScaffolding ${CLI_LIBRARIES})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    LINK_DEPENDS "${TARNEL_CLI_EXPORTS_MAP}")
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${TARNEL_CLI_EXPORTS_MAP}" "LINKER:--as-needed")
  if(CLI_OUTPUT_DIRECTORY)
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME ${CLI_NAME}Lib
      LIBRARY_OUTPUT_DIRECTORY "${CLI_OUTPUT_DIRECTORY}")
  else()
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME ${CLI_NAME}Lib
      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${Tarnel_CLIMODULES_LIB_DIR}")
    tarnel_install_run_path(${target} "${Tarnel_CLIMODULES_LIB_DIR}")
    install(TARGETS ${target} LIBRARY DESTINATION "${Tarnel_CLIMODULES_LIB_DIR}")
    install(FILES "${description}" DESTINATION "${Tarnel_CLIMODULES_LIB_DIR}")
  endif()

  if(NOT CLI_NO_PROGRAM)
    set(program ${CLI_NAME}Program)
    add_executable(${program} "${TARNEL_CLI_PROGRAM_MAIN}")
    # The registrar's header comes with the registrar.
    target_link_libraries(${program} PRIVATE ${target} ITKFactoryRegistrar)
    if(CLI_OUTPUT_DIRECTORY)
      set_target_properties(${program} PROPERTIES
        OUTPUT_NAME ${CLI_NAME}
        RUNTIME_OUTPUT_DIRECTORY "${CLI_OUTPUT_DIRECTORY}/programs")
    else()
      set_target_properties(${program} PROPERTIES
        OUTPUT_NAME ${CLI_NAME}
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${Tarnel_CLIPROGRAMS_DIR}"
        INSTALL_RPATH "$ORIGIN/../cli-modules;$ORIGIN/..")
      tarnel_install_run_path(${program} "${Tarnel_CLIPROGRAMS_DIR}")
      install(TARGETS ${program} RUNTIME DESTINATION "${Tarnel_CLIPROGRAMS_DIR}")
    endif()
  endif()
endfunction()

# tarnel_add_cli_tools(<Name>...): the tool folders below the current one,
# each with its tests (<Name>/Testing) unless the tests are switched off
# (_tarnel_cli_tests). A missing folder or test folder stops the
# configuration. Each tool folder is a folder of its own for the link and
# include checks (tarnel_check_links, tarnel_check_includes), in the order
# given: a tool reaches another tool's code only by linking a library, never
# through its sources or include folder.
function(tarnel_add_cli_tools)
  _tarnel_folder_rank("${CMAKE_CURRENT_SOURCE_DIR}" _parent_rank _parent_folder)
  # One count over every call, so that the tools of the suites below come
  # after the general ones.
  get_property(_index GLOBAL PROPERTY TARNEL_CLI_TOOL_INDEX)
  if(NOT _index)
    set(_index 0)
  endif()
  foreach(tool ${ARGN})
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${tool}/CMakeLists.txt")
      message(FATAL_ERROR "The tool folder ${CMAKE_CURRENT_SOURCE_DIR}/${tool} has no CMakeLists.txt")
    endif()
    math(EXPR _index "${_index} + 1")
    string(LENGTH "${_index}" _digits)
    math(EXPR _pad "4 - ${_digits}")
    string(REPEAT "0" ${_pad} _zeros)
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${tool}")
    if(_parent_rank)
      set_property(GLOBAL PROPERTY "TARNEL_FOLDER_RANK:${_rel}" "${_parent_rank}.${_zeros}${_index}")
    else()
      set_property(GLOBAL PROPERTY "TARNEL_FOLDER_RANK:${_rel}" "${_zeros}${_index}")
    endif()
    set_property(GLOBAL APPEND PROPERTY TARNEL_RANKED_FOLDERS "${_rel}")
    set_property(GLOBAL PROPERTY TARNEL_CLI_TOOL_INDEX "${_index}")
    add_subdirectory(${tool})
    if(_tarnel_cli_tests)
      if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${tool}/Testing/CMakeLists.txt")
        message(FATAL_ERROR "The tool ${tool} has no tests (${tool}/Testing/CMakeLists.txt)")
      endif()
      add_subdirectory(${tool}/Testing)
    endif()
  endforeach()
endfunction()
