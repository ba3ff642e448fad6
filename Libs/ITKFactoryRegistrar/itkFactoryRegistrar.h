#ifndef itkFactoryRegistrar_h
#define itkFactoryRegistrar_h

namespace tarnel_itk
{
/// Does nothing. Calling it links ITKFactoryRegistrar, whose loading
/// registers the image toolkit's image and transform file formats in the
/// process before the caller's own code runs.
__attribute__((visibility("default"))) void itkFactoryRegistrar();
/// The same, under the name the application's start-up code calls.
__attribute__((visibility("default"))) void itkFactoryRegistration();
} // namespace tarnel_itk

#endif
