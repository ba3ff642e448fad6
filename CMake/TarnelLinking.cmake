# How the project's own libraries are built and linked, set once here for every
# target of the tree (a target's own properties may still ask for more, such as
# hidden visibility of everything but its export macros).
#
# Loading the program, its module plug-ins and their Python modules makes the
# dynamic linker resolve every symbolic relocation of every library it opens,
# a quarter of the start-up time. Two settings cut that work:
# - inline functions are hidden: each library keeps its own copy of what it
#   inlines instead of exporting it and looking it up at load time;
# - shared libraries and plug-ins are linked with -Bsymbolic-functions: a
#   library's calls to its own functions are bound when it is linked instead
#   of going through the PLT and the dynamic linker.
# Data symbols (class statics, meta-objects, type information, the statics of
# inline functions) are still one per process. What code must not rely on:
# the address of an inline function or of a template instance, which each
# library using it has its own copy of, being the same in two libraries.
# Every program and library is linked with --as-needed (no DT_NEEDED entry,
# so no load at start, for a library nothing of it uses) and -O1 (smaller
# symbol hash tables), set here rather than left to the compiler's defaults.
# Relative relocations (most of a C++ library's: its vtables and tables of
# pointers into itself) are stored packed when the linker can (DT_RELR): far
# smaller relocation sections, fewer pages read and touched at load.
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(_tarnel_shared_object
  "$<OR:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>>")
add_link_options("$<${_tarnel_shared_object}:LINKER:-Bsymbolic-functions>")
add_link_options("LINKER:-O1")
if(NOT TARNEL_SANITIZE)
  # (The sanitizers' run-times are to be loaded whether used or not.)
  add_link_options("LINKER:--as-needed")
endif()
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" TARNEL_LINKER_PACKS_RELATIVE_RELOCATIONS)
if(TARNEL_LINKER_PACKS_RELATIVE_RELOCATIONS)
  add_link_options("LINKER:-z,pack-relative-relocs")
endif()

# tarnel_install_run_path(<target> <destination> [SIBLINGS])
#
# Gives an installed target a run path relative to its own file ($ORIGIN):
# the library folder (and, with SIBLINGS or in the library folder itself, the
# target's own folder), then the folders of the libraries from outside the
# tree it links; the build tree is laid out like an installation, so the same
# run path serves both and is the one the build tree gets. A target's own
# INSTALL_RPATH, when it has one, is kept. Left to CMake, the build-tree run
# path of an installed target ends with an empty entry (room for rewriting it
# at installation), which the dynamic linker reads as the current folder: the
# program would look for every library it loads in the folder it was started
# from first.
function(tarnel_install_run_path target destination)
  get_target_property(_path ${target} INSTALL_RPATH)
  if(NOT _path)
    file(RELATIVE_PATH _to_lib "/${destination}" "/${Tarnel_LIB_DIR}")
    if(_to_lib STREQUAL "")
      set(_path "$ORIGIN")
    else()
      set(_path "$ORIGIN/${_to_lib}")
      if("SIBLINGS" IN_LIST ARGN)
        list(PREPEND _path "$ORIGIN")
      endif()
    endif()
  endif()
  set_target_properties(${target} PROPERTIES
    INSTALL_RPATH "${_path}" BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH_USE_LINK_PATH ON)
endfunction()
