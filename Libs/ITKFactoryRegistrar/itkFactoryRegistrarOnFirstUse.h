#ifndef itkFactoryRegistrarOnFirstUse_h
#define itkFactoryRegistrarOnFirstUse_h

#include <string>

namespace tarnel_itk
{
/// Makes this process load ITKFactoryRegistrar (the image and transform file
/// formats of every Tarnel process, in their order) the first time the image
/// toolkit's file formats are needed, instead of when the process starts:
/// the registrar brings some forty libraries of formats with it. Called once,
/// before anything reads or writes a file through the toolkit (the
/// application does so before its application object exists).
__attribute__((visibility("default"))) void loadFactoryRegistrarOnFirstUse();

/// Loads ITKFactoryRegistrar, once, when this process asked for it with
/// loadFactoryRegistrarOnFirstUse(); does nothing otherwise. Code that reads
/// or writes through the toolkit's formats calls it before it registers or
/// uses any format, so that the registrar's order comes first. Returns false,
/// with the loader's message in error (when given), when the registrar was
/// asked for and cannot be loaded; every later call gives the same answer.
__attribute__((visibility("default"))) bool loadFactoryRegistrarIfAsked(std::string* error = nullptr);
} // namespace tarnel_itk

#endif
