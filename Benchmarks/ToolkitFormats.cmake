# The image and transform formats that ITKFactoryRegistrar registers in a
# tool's process, taken from the tree's one table of formats
# (Libs/ITKFactoryRegistrar/ITKFormats.cmake), for the plain programs of the
# tool benchmarks: TARNEL_BENCHMARK_FORMAT_MODULES, the toolkit modules to ask
# find_package(ITK) for, so that ITK_USE_FILE registers the same formats when
# a plain program starts. Included by a benchmark folder, in the tree or
# configured on its own.
if(NOT COMMAND tarnel_itk_formats)
  include("${CMAKE_CURRENT_LIST_DIR}/../Libs/ITKFactoryRegistrar/ITKFormats.cmake")
endif()
tarnel_itk_formats(REGISTRAR MODULES _tarnel_benchmark_image_formats)
tarnel_itk_formats(TRANSFORM MODULES _tarnel_benchmark_transform_formats)
set(TARNEL_BENCHMARK_FORMAT_MODULES
  ${_tarnel_benchmark_image_formats} ITKIOTransformBase ${_tarnel_benchmark_transform_formats})
