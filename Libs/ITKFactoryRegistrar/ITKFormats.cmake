# The image and transform file formats of the image toolkit that Tarnel's
# processes register, in the one order in which they are registered: the
# toolkit asks the registered formats in that order when several could read a
# file. Every list below is this table's order restricted to the formats of
# the list, so that the lists cannot contradict one another.
#
# A line: the toolkit's name of the format (the <Name> of its
# itk::<Name>ImageIOFactory), the toolkit module that has it, the lists it is
# in:
#   REGISTRAR         ITKFactoryRegistrar: the application and every tool run
#                     by the launcher (21 places with the transform formats);
#                     also the plain programs of the tool benchmarks
#                     (Benchmarks/ToolkitFormats.cmake)
#   SUITE             the registration suite's tool libraries and the metric
#                     test (23 places)
#   BRIDGE            vtkToolkitBridge, when it first reads a file
#   BRIDGE_ON_DEMAND  vtkToolkitBridge's module of further formats, loaded on
#                     first use
# Formats of a module that the toolkit at hand does not have (Debian's 5.2
# has no DCMTK, MGH or Scanco image IO) keep their place and are left out.
set(_tarnel_itk_image_format_table
  "BMP          ITKIOBMP        REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "BioRad       ITKIOBioRad     REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "Bruker2dseq  ITKIOBruker               SUITE"
  "DCMTK        ITKIODCMTK      REGISTRAR SUITE"
  "GDCM         ITKIOGDCM       REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "GE4          ITKIOGE                   SUITE"
  "GE5          ITKIOGE                   SUITE"
  "Gipl         ITKIOGIPL       REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "HDF5         ITKIOHDF5                 SUITE BRIDGE_ON_DEMAND"
  "JPEG         ITKIOJPEG       REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "JPEG2000     ITKIOJPEG2000             SUITE"
  "LSM          ITKIOLSM        REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "MGH          MGHIO           REGISTRAR SUITE"
  "MINC         ITKIOMINC       REGISTRAR SUITE"
  "MRC          ITKIOMRC        REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "Meta         ITKIOMeta       REGISTRAR SUITE BRIDGE"
  "Nifti        ITKIONIFTI      REGISTRAR SUITE BRIDGE"
  "Nrrd         ITKIONRRD       REGISTRAR SUITE BRIDGE"
  "PNG          ITKIOPNG        REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "Scanco       IOScanco        REGISTRAR SUITE"
  "Stimulate    ITKIOStimulate  REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "TIFF         ITKIOTIFF       REGISTRAR SUITE BRIDGE_ON_DEMAND"
  "VTK          ITKIOVTK        REGISTRAR SUITE BRIDGE_ON_DEMAND")
# The transform formats (itk::<Name>TransformIOFactory), registered after the
# image formats by ITKFactoryRegistrar and on their own by the suite's tools
# that read or write transform files and by the scene library.
set(_tarnel_itk_transform_format_table
  "HDF5         ITKIOTransformHDF5"
  "Matlab       ITKIOTransformMatlab"
  "Txt          ITKIOTransformInsightLegacy")
set(_tarnel_itk_format_lists REGISTRAR SUITE BRIDGE BRIDGE_ON_DEMAND TRANSFORM)

find_package(ITK 5.2 REQUIRED)
foreach(_list IN LISTS _tarnel_itk_format_lists)
  set(_names_${_list})
  set(_modules_${_list})
endforeach()
foreach(_line IN LISTS _tarnel_itk_image_format_table _tarnel_itk_transform_format_table)
  string(REGEX REPLACE " +" ";" _fields "${_line}")
  list(POP_FRONT _fields _name _module)
  if(_line IN_LIST _tarnel_itk_transform_format_table)
    set(_fields TRANSFORM)
  endif()
  if(NOT _module IN_LIST ITK_MODULES_ENABLED)
    continue()
  endif()
  foreach(_list IN LISTS _fields)
    list(APPEND _names_${_list} ${_name})
    if(NOT _module IN_LIST _modules_${_list})
      list(APPEND _modules_${_list} ${_module})
    endif()
  endforeach()
endforeach()
foreach(_list IN LISTS _tarnel_itk_format_lists)
  set_property(GLOBAL PROPERTY TARNEL_ITK_FORMAT_NAMES_${_list} "${_names_${_list}}")
  set_property(GLOBAL PROPERTY TARNEL_ITK_FORMAT_MODULES_${_list} "${_modules_${_list}}")
endforeach()

# tarnel_itk_formats(<list> [NAMES <var>] [MODULES <var>]): the formats of one
# list that the toolkit has, in order, and the toolkit modules to link for them.
function(tarnel_itk_formats list)
  cmake_parse_arguments(F "" "NAMES;MODULES" "" ${ARGN})
  get_property(_known GLOBAL PROPERTY TARNEL_ITK_FORMAT_NAMES_${list} SET)
  if(NOT _known)
    message(FATAL_ERROR "tarnel_itk_formats: no format list ${list}")
  endif()
  if(F_NAMES)
    get_property(_names GLOBAL PROPERTY TARNEL_ITK_FORMAT_NAMES_${list})
    set(${F_NAMES} "${_names}" PARENT_SCOPE)
  endif()
  if(F_MODULES)
    get_property(_modules GLOBAL PROPERTY TARNEL_ITK_FORMAT_MODULES_${list})
    set(${F_MODULES} "${_modules}" PARENT_SCOPE)
  endif()
endfunction()

# The lists for C++: itkFactoryRegistrarFormatLists.h defines, per list, a
# macro TARNEL_ITK_<list>_FORMATS(X) that applies X to the name of each format
# of the list, in order. itkFactoryRegistrarFormats.h builds on it.
set(_header "// The image toolkit's file formats that Tarnel registers, made by CMake from\n")
string(APPEND _header "// Libs/ITKFactoryRegistrar/ITKFormats.cmake for the toolkit at hand.\n")
string(APPEND _header "#ifndef itkFactoryRegistrarFormatLists_h\n#define itkFactoryRegistrarFormatLists_h\n")
foreach(_list IN LISTS _tarnel_itk_format_lists)
  set(_macro "#define TARNEL_ITK_${_list}_FORMATS(X)")
  foreach(_name IN LISTS _names_${_list})
    string(APPEND _macro " X(${_name})")
  endforeach()
  string(APPEND _header "${_macro}\n")
endforeach()
string(APPEND _header "#endif\n")
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/itkFactoryRegistrarFormatLists.h" CONTENT "${_header}")

add_library(ITKFactoryRegistrarFormats INTERFACE)
target_include_directories(ITKFactoryRegistrarFormats INTERFACE
  "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
