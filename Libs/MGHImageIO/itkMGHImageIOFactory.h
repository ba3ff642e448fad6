#ifndef itkMGHImageIOFactory_h
#define itkMGHImageIOFactory_h

#include "MGHImageIOExport.h"

#include <itkObjectFactoryBase.h>

namespace itk
{
/// \brief The toolkit factory that makes MGHImageIO objects.
///
/// Registered with the other image formats of the process, in their order
/// (Libs/ITKFactoryRegistrar/ITKFormats.cmake), through
/// MGHImageIOFactoryRegister__Private(), which registers it once per process.
class MGHIMAGEIO_EXPORT MGHImageIOFactory : public ObjectFactoryBase
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(MGHImageIOFactory);

  using Self = MGHImageIOFactory;
  using Superclass = ObjectFactoryBase;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  const char* GetITKSourceVersion() const override;
  const char* GetDescription() const override;

  itkFactorylessNewMacro(Self);
  itkTypeMacro(MGHImageIOFactory, ObjectFactoryBase);

  /// Registers one factory of this kind with the toolkit.
  static void RegisterOneFactory();

protected:
  MGHImageIOFactory();
  ~MGHImageIOFactory() override;
};

/// Registers the factory the first time it is called in a process.
MGHIMAGEIO_EXPORT void MGHImageIOFactoryRegister__Private();
} // namespace itk

#endif
