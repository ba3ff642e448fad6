#ifndef vtkToolkitBridgeImageIOFactoryRegistration_h
#define vtkToolkitBridgeImageIOFactoryRegistration_h

#include "vtkToolkitBridgeExport.h"

#include <vtkObject.h>

/// Registers the ITK image IO factories this library links (NRRD, NIfTI,
/// MetaImage, GDCM, PNG, TIFF, JPEG, VTK, BMP, GIPL, HDF5, MRC, BioRad, LSM,
/// Stimulate) once per process. Readers and writers call it themselves;
/// other code that uses ITK image IO through this library may call it too.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeImageIOFactoryRegistration : public vtkObject
{
public:
  static vtkToolkitBridgeImageIOFactoryRegistration* New();
  vtkTypeMacro(vtkToolkitBridgeImageIOFactoryRegistration, vtkObject);

  /// Safe to call any number of times from any thread.
  static void RegisterFactories();

protected:
  vtkToolkitBridgeImageIOFactoryRegistration() = default;
  ~vtkToolkitBridgeImageIOFactoryRegistration() override = default;

private:
  vtkToolkitBridgeImageIOFactoryRegistration(const vtkToolkitBridgeImageIOFactoryRegistration&) = delete;
  void operator=(const vtkToolkitBridgeImageIOFactoryRegistration&) = delete;
};

#endif
