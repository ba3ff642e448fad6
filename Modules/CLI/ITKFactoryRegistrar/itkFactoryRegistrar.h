#ifndef itkFactoryRegistrar_h
#define itkFactoryRegistrar_h

namespace tarnel_itk
{
/// Does nothing. Calling it links ITKFactoryRegistrar, whose loading
/// registers the image toolkit's image and transform file formats in the
/// process before the caller's own code runs.
__attribute__((visibility("default"))) void itkFactoryRegistrar();
} // namespace tarnel_itk

#endif
