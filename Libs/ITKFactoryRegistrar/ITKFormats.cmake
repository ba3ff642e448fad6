# The image, transform and model file formats that Tarnel's processes read
# and write, and the file types the volume and model storage nodes offer.
#
# The image formats of the toolkit, in the one order in which they are
# registered: the toolkit asks the registered formats in that order when
# several could read a file. Every list below is this table's order
# restricted to the formats of the list, so that the lists cannot contradict
# one another.
#
# A line, its columns parted by "|":
#   name     the toolkit's name of the format (the <Name> of its
#            itk::<Name>ImageIOFactory)
#   module   the toolkit module that has it, or the library of ours that
#            reads what the toolkit at hand lacks (Libs/MGHImageIO)
#   lists    the lists it is in:
#     REGISTRAR         ITKFactoryRegistrar: the application and every tool
#                       run by the launcher; also the plain programs of the
#                       tool benchmarks (Benchmarks/ToolkitFormats.cmake)
#     SUITE             the registration suite's tool libraries and the metric
#                       test
#     BRIDGE            vtkToolkitBridge, when it first reads a file
#     BRIDGE_ON_DEMAND  vtkToolkitBridge's module of further formats, loaded on
#                       first use
#   reads    the file types the volume storage node offers for it (formats of
#            the bridge's lists only): a label, then its extensions; groups
#            of another label parted by ","
#   writes   the extensions of those that the volume storage node writes too
# Formats whose module the toolkit at hand does not have (Debian's 5.2 has no
# DCMTK or Scanco image IO) keep their place and are left out, with their
# file types; the configuration says which.
set(_tarnel_itk_image_format_table
  "BMP          | ITKIOBMP        | REGISTRAR SUITE BRIDGE_ON_DEMAND | BMP .bmp                                  |"
  "BioRad       | ITKIOBioRad     | REGISTRAR SUITE BRIDGE_ON_DEMAND | BioRad .pic                               |"
  "Bruker2dseq  | ITKIOBruker     |           SUITE                  |                                           |"
  "DCMTK        | ITKIODCMTK      | REGISTRAR SUITE                  |                                           |"
  "GDCM         | ITKIOGDCM       | REGISTRAR SUITE BRIDGE_ON_DEMAND | DICOM .dcm .ima                           |"
  "GE4          | ITKIOGE         |           SUITE                  |                                           |"
  "GE5          | ITKIOGE         |           SUITE                  |                                           |"
  "Gipl         | ITKIOGIPL       | REGISTRAR SUITE BRIDGE_ON_DEMAND | GIPL .gipl .gipl.gz                       | .gipl .gipl.gz"
  "HDF5         | ITKIOHDF5       |           SUITE BRIDGE_ON_DEMAND | HDF5 .h5 .hdf5                            | .h5"
  "JPEG         | ITKIOJPEG       | REGISTRAR SUITE BRIDGE_ON_DEMAND | JPEG .jpg .jpeg                           |"
  "JPEG2000     | ITKIOJPEG2000   |           SUITE                  |                                           |"
  "LSM          | ITKIOLSM        | REGISTRAR SUITE BRIDGE_ON_DEMAND | LSM .lsm                                  |"
  "MGH          | MGHImageIO      | REGISTRAR SUITE BRIDGE_ON_DEMAND | MGH .mgh .mgz .mgh.gz                     |"
  "MINC         | ITKIOMINC       | REGISTRAR SUITE BRIDGE_ON_DEMAND | MINC .mnc                                 |"
  "MRC          | ITKIOMRC        | REGISTRAR SUITE BRIDGE_ON_DEMAND | MRC .mrc .rec                             | .mrc"
  "Meta         | ITKIOMeta       | REGISTRAR SUITE BRIDGE           | MetaImage .mha .mhd                       | .mha .mhd"
  "Nifti        | ITKIONIFTI      | REGISTRAR SUITE BRIDGE           | NIfTI .nii .nii.gz .hdr, Analyze .img .img.gz | .nii .nii.gz .hdr"
  "Nrrd         | ITKIONRRD       | REGISTRAR SUITE BRIDGE           | NRRD .nrrd .nhdr                          | .nrrd .nhdr"
  "PNG          | ITKIOPNG        | REGISTRAR SUITE BRIDGE_ON_DEMAND | PNG .png                                  |"
  "Scanco       | IOScanco        | REGISTRAR SUITE                  |                                           |"
  "Stimulate    | ITKIOStimulate  | REGISTRAR SUITE BRIDGE_ON_DEMAND | Stimulate .spr                            |"
  "TIFF         | ITKIOTIFF       | REGISTRAR SUITE BRIDGE_ON_DEMAND | TIFF .tif .tiff                           |"
  "VTK          | ITKIOVTK        | REGISTRAR SUITE BRIDGE_ON_DEMAND | VTK .vtk                                  | .vtk")
# The transform formats (itk::<Name>TransformIOFactory), registered after the
# image formats by ITKFactoryRegistrar and on their own by the suite's tools
# that read or write transform files and by the scene library: name | module.
set(_tarnel_itk_transform_format_table
  "HDF5         | ITKIOTransformHDF5"
  "Matlab       | ITKIOTransformMatlab"
  "Txt          | ITKIOTransformInsightLegacy")
# The transform file types, in the order the transform storage node offers
# them: the transform format above whose IO reads and writes the file, or
# Field for a displacement field kept as an image | its extensions.
# Field keeps its own extensions: the image types written add .h5, an HDF5 transform's.
set(_tarnel_transform_file_table
  "HDF5         | .h5 .hdf5 .he5"
  "Txt          | .tfm .txt"
  "Matlab       | .mat"
  "Field        | .nrrd .nhdr .nii .nii.gz .mha .mhd")
# The model (mesh) formats, read and written through VTK by the scene
# library's model module (Libs/KSDL/Core/ModelFileIO), in the order the model
# storage node offers them: name | file types read | extensions written, as
# for the image formats | what a written file holds and how it is written,
# for the model storage node (vtkKSDLModelStorageNode::WriteMesh):
#   PolyData    surface models only (vtkPolyData), Grid unstructured grids
#               only; neither: both;
#   SpaceField  the coordinate system goes into a field array of the file;
#   Surfaces    polygons only: lines and vertex cells are refused;
#   Triangles   the writer is fed triangles; Strips: triangle strips are cut
#               into triangles;
#   CountsLine  comment lines with the coordinate system and the element
#               counts lead the file;
#   SameFaces   the file reads back with the same faces (its reader may split
#               points); SameCells: the same cells; else the same cells and
#               points.
set(_tarnel_model_format_table
  "Legacy       | Poly Data .vtk                | .vtk | "
  "XMLPolyData  | XML Poly Data .vtp            | .vtp | PolyData SpaceField"
  "XMLGrid      | XML Unstructured Grid .vtu    | .vtu | Grid SpaceField"
  "STL          | Stereolithography .stl        | .stl | PolyData Surfaces Triangles SameCells"
  "OBJ          | Wavefront OBJ .obj            | .obj | PolyData Strips CountsLine SameFaces"
  "PLY          | Stanford PLY .ply             | .ply | PolyData Surfaces Strips"
  "BYU          | MOVIE.BYU .g .byu             |      |"
  "UCD          | AVS UCD .ucd                  |      |")
set(_tarnel_model_write_traits PolyData Grid SpaceField Surfaces Triangles Strips CountsLine SameFaces SameCells)
set(_tarnel_itk_format_lists REGISTRAR SUITE BRIDGE BRIDGE_ON_DEMAND TRANSFORM)

# _tarnel_format_columns(<line> <count> <var>): the columns of a table line,
# trimmed; a missing last column is empty.
function(_tarnel_format_columns line count var)
  string(REPLACE "|" ";" _columns "${line}")
  set(_trimmed)
  foreach(_column IN LISTS _columns)
    string(STRIP "${_column}" _column)
    list(APPEND _trimmed "${_column}")
  endforeach()
  list(LENGTH _trimmed _length)
  while(_length LESS count)
    list(APPEND _trimmed "")
    math(EXPR _length "${_length} + 1")
  endwhile()
  if(NOT _length EQUAL count)
    message(FATAL_ERROR "ITKFormats.cmake: a line of ${count} columns holds ${_length}: ${line}")
  endif()
  set(${var} "${_trimmed}" PARENT_SCOPE)
endfunction()

# _tarnel_file_types(<reads> <writes> <read var> <write var>): appends the
# file types of a line ("NRRD (.nrrd)") to the read and write lists; an
# extension written must be one read.
function(_tarnel_file_types reads writes read_var write_var)
  set(_read "${${read_var}}")
  set(_write "${${write_var}}")
  string(REPLACE " " ";" _written "${writes}")
  list(REMOVE_ITEM _written "")
  string(REPLACE "," ";" _groups "${reads}")
  set(_offered)
  foreach(_group IN LISTS _groups)
    string(REGEX REPLACE " +" ";" _words "${_group}")
    list(REMOVE_ITEM _words "")
    set(_label)
    foreach(_word IN LISTS _words)
      if(_word MATCHES "^\\.")
        if("${_label}" STREQUAL "")
          message(FATAL_ERROR "ITKFormats.cmake: the extension ${_word} has no label: ${reads}")
        endif()
        list(APPEND _read "${_label} (${_word})")
        list(APPEND _offered "${_word}")
        if(_word IN_LIST _written)
          list(APPEND _write "${_label} (${_word})")
        endif()
      elseif(NOT "${_label}" STREQUAL "")
        string(APPEND _label " ${_word}")
      else()
        set(_label "${_word}")
      endif()
    endforeach()
  endforeach()
  foreach(_extension IN LISTS _written)
    if(NOT _extension IN_LIST _offered)
      message(FATAL_ERROR "ITKFormats.cmake: ${_extension} is written but not read: ${reads} | ${writes}")
    endif()
  endforeach()
  set(${read_var} "${_read}" PARENT_SCOPE)
  set(${write_var} "${_write}" PARENT_SCOPE)
endfunction()

find_package(ITK 5.2 REQUIRED)
foreach(_list IN LISTS _tarnel_itk_format_lists)
  set(_names_${_list})
  set(_modules_${_list})
  set(_libraries_${_list})
endforeach()
set(_volume_read_types)
set(_volume_write_types)
set(_dropped)
foreach(_line IN LISTS _tarnel_itk_image_format_table _tarnel_itk_transform_format_table)
  if(_line IN_LIST _tarnel_itk_transform_format_table)
    _tarnel_format_columns("${_line}" 2 _columns)
    list(GET _columns 0 _name)
    list(GET _columns 1 _module)
    set(_lists TRANSFORM)
    set(_reads)
    set(_writes)
  else()
    _tarnel_format_columns("${_line}" 5 _columns)
    list(GET _columns 0 _name)
    list(GET _columns 1 _module)
    list(GET _columns 2 _lists)
    list(GET _columns 3 _reads)
    list(GET _columns 4 _writes)
    string(REGEX REPLACE " +" ";" _lists "${_lists}")
  endif()
  # A toolkit module, or a library of ours built before this table.
  set(_own FALSE)
  if(NOT _module IN_LIST ITK_MODULES_ENABLED)
    if(TARGET ${_module})
      get_target_property(_imported ${_module} IMPORTED)
      if(NOT _imported)
        set(_own TRUE)
      endif()
    endif()
    if(NOT _own)
      list(APPEND _dropped "${_name} (${_module})")
      continue()
    endif()
  endif()
  foreach(_list IN LISTS _lists)
    list(APPEND _names_${_list} ${_name})
    if(_own)
      list(APPEND _libraries_${_list} ${_module})
    elseif(NOT _module IN_LIST _modules_${_list})
      list(APPEND _modules_${_list} ${_module})
    endif()
  endforeach()
  if(BRIDGE IN_LIST _lists OR BRIDGE_ON_DEMAND IN_LIST _lists)
    _tarnel_file_types("${_reads}" "${_writes}" _volume_read_types _volume_write_types)
  elseif(NOT "${_reads}" STREQUAL "")
    message(FATAL_ERROR "ITKFormats.cmake: ${_name} offers file types but the volume storage does not read it")
  endif()
endforeach()
if(_dropped)
  list(JOIN _dropped ", " _dropped)
  message(STATUS "File formats left out (the image toolkit at hand has no module for them): ${_dropped}")
endif()
set(_model_read_types)
set(_model_write_types)
set(_model_read_formats)
set(_model_write_formats)
set(_model_write_traits)
foreach(_line IN LISTS _tarnel_model_format_table)
  _tarnel_format_columns("${_line}" 4 _columns)
  list(GET _columns 1 _reads)
  list(GET _columns 2 _writes)
  _tarnel_file_types("${_reads}" "${_writes}" _model_read_types _model_write_types)
  # The written files' traits by extension: X(".<extension>", <traits>), the
  # traits as an expression of the names above (0 for none).
  list(GET _columns 3 _traits)
  string(REGEX REPLACE " +" ";" _traits "${_traits}")
  foreach(_trait IN LISTS _traits)
    if(NOT _trait IN_LIST _tarnel_model_write_traits)
      message(FATAL_ERROR "ITKFormats.cmake: the model file trait ${_trait} is not one of ${_tarnel_model_write_traits}")
    endif()
  endforeach()
  list(JOIN _traits " | " _expression)
  if(_expression STREQUAL "")
    set(_expression "0")
  endif()
  string(REGEX REPLACE "[ ,]+" ";" _written "${_writes}")
  foreach(_word IN LISTS _written)
    if(_word MATCHES "^\\.")
      string(APPEND _model_write_traits " X(\"${_word}\", ${_expression})")
    endif()
  endforeach()
  # The formats by extension, for the model module's and the mesh checker's
  # dispatch: X(<name>, ".<extension>") per extension read and written.
  list(GET _columns 0 _name)
  foreach(_mode read write)
    string(REGEX REPLACE "[ ,]+" ";" _words "${_${_mode}s}")
    set(_extensions)
    foreach(_word IN LISTS _words)
      if(_word MATCHES "^\\.")
        string(APPEND _model_${_mode}_formats " X(${_name}, \"${_word}\")")
        list(APPEND _extensions ${_word})
      endif()
    endforeach()
    string(TOUPPER "${_mode}" _mode_upper)
    set_property(GLOBAL PROPERTY TARNEL_MODEL_FORMAT_${_mode_upper}_${_name} "${_extensions}")
  endforeach()
endforeach()
set(_transform_formats)
foreach(_line IN LISTS _tarnel_itk_transform_format_table)
  _tarnel_format_columns("${_line}" 2 _columns)
  list(GET _columns 0 _name)
  list(APPEND _transform_formats ${_name})
endforeach()
set(_transform_file_types)
set(_transform_extensions)
foreach(_line IN LISTS _tarnel_transform_file_table)
  _tarnel_format_columns("${_line}" 2 _columns)
  list(GET _columns 0 _kind)
  list(GET _columns 1 _extensions)
  if(NOT _kind STREQUAL "Field" AND NOT _kind IN_LIST _transform_formats)
    message(FATAL_ERROR "ITKFormats.cmake: the transform file type ${_kind} is not a transform format")
  endif()
  string(REGEX REPLACE " +" ";" _extensions "${_extensions}")
  foreach(_extension IN LISTS _extensions)
    if(_extension IN_LIST _transform_extensions)
      message(FATAL_ERROR "ITKFormats.cmake: the transform file extension ${_extension} is listed twice")
    endif()
    list(APPEND _transform_extensions ${_extension})
    string(APPEND _transform_file_types " X(${_kind}, \"${_extension}\")")
  endforeach()
endforeach()
foreach(_list IN LISTS _tarnel_itk_format_lists)
  set_property(GLOBAL PROPERTY TARNEL_ITK_FORMAT_NAMES_${_list} "${_names_${_list}}")
  set_property(GLOBAL PROPERTY TARNEL_ITK_FORMAT_MODULES_${_list} "${_modules_${_list}}")
  set_property(GLOBAL PROPERTY TARNEL_ITK_FORMAT_LIBRARIES_${_list} "${_libraries_${_list}}")
endforeach()

# tarnel_itk_formats(<list> [NAMES <var>] [MODULES <var>] [LIBRARIES <var>]):
# the formats of one list that are at hand, in order; the toolkit modules to
# ask find_package(ITK) for and link; the libraries of ours to link.
function(tarnel_itk_formats list)
  cmake_parse_arguments(F "" "NAMES;MODULES;LIBRARIES" "" ${ARGN})
  get_property(_known GLOBAL PROPERTY TARNEL_ITK_FORMAT_NAMES_${list} SET)
  if(NOT _known)
    message(FATAL_ERROR "tarnel_itk_formats: no format list ${list}")
  endif()
  foreach(_output NAMES MODULES LIBRARIES)
    if(F_${_output})
      get_property(_values GLOBAL PROPERTY TARNEL_ITK_FORMAT_${_output}_${list})
      set(${F_${_output}} "${_values}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# tarnel_model_format_extensions(<var> <READ|WRITE> <name>...): the
# extensions that the named model formats read (or write), in the
# order of the names given; a name the table does not have stops the
# configuration.
function(tarnel_model_format_extensions var mode)
  set(_all)
  foreach(_name IN LISTS ARGN)
    get_property(_known GLOBAL PROPERTY TARNEL_MODEL_FORMAT_${mode}_${_name} SET)
    if(NOT _known)
      message(FATAL_ERROR "tarnel_model_format_extensions: no model format ${_name} (${mode})")
    endif()
    get_property(_extensions GLOBAL PROPERTY TARNEL_MODEL_FORMAT_${mode}_${_name})
    list(APPEND _all ${_extensions})
  endforeach()
  set(${var} "${_all}" PARENT_SCOPE)
endfunction()

# The lists for C++: itkFactoryRegistrarFormatLists.h defines, per list, a
# macro TARNEL_ITK_<list>_FORMATS(X) that applies X to the name of each format
# of the list, in order (itkFactoryRegistrarFormats.h builds on it), and the
# file types of the volume and model storage nodes,
# TARNEL_<VOLUME|MODEL>_<READ|WRITE>_FILE_TYPES(X), X applied to each type's
# text ("NRRD (.nrrd)").
set(_header "// The file formats that Tarnel reads and writes, made by CMake from\n")
string(APPEND _header "// Libs/ITKFactoryRegistrar/ITKFormats.cmake for the toolkit at hand.\n")
string(APPEND _header "#ifndef itkFactoryRegistrarFormatLists_h\n#define itkFactoryRegistrarFormatLists_h\n")
foreach(_list IN LISTS _tarnel_itk_format_lists)
  set(_macro "#define TARNEL_ITK_${_list}_FORMATS(X)")
  foreach(_name IN LISTS _names_${_list})
    string(APPEND _macro " X(${_name})")
  endforeach()
  string(APPEND _header "${_macro}\n")
endforeach()
foreach(_kind VOLUME MODEL)
  string(TOLOWER "${_kind}" _lower)
  foreach(_mode READ WRITE)
    string(TOLOWER "${_mode}" _mode_lower)
    set(_macro "#define TARNEL_${_kind}_${_mode}_FILE_TYPES(X)")
    foreach(_type IN LISTS _${_lower}_${_mode_lower}_types)
      string(APPEND _macro " X(\"${_type}\")")
    endforeach()
    string(APPEND _header "${_macro}\n")
  endforeach()
endforeach()
string(APPEND _header "#define TARNEL_MODEL_READ_FORMATS(X)${_model_read_formats}\n")
string(APPEND _header "#define TARNEL_MODEL_WRITE_FORMATS(X)${_model_write_formats}\n")
string(APPEND _header "#define TARNEL_MODEL_WRITE_TRAITS(X)${_model_write_traits}\n")
string(APPEND _header "#define TARNEL_TRANSFORM_FILE_TYPES(X)${_transform_file_types}\n")
string(APPEND _header "#endif\n")
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/itkFactoryRegistrarFormatLists.h" CONTENT "${_header}")

tarnel_add_library(ITKFactoryRegistrarFormats INTERFACE)
