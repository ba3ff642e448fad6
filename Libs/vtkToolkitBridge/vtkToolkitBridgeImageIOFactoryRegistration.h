#ifndef vtkToolkitBridgeImageIOFactoryRegistration_h
#define vtkToolkitBridgeImageIOFactoryRegistration_h

#include "vtkToolkitBridgeExport.h"

#include <vtkObject.h>

#include <string>

/// Registers the ITK image IO factories of this library's formats (NRRD,
/// NIfTI, MetaImage, LSM, PNG, TIFF, JPEG, VTK, BMP, GIPL, HDF5, MRC, BioRad,
/// Stimulate, DICOM, in this order) once per process.
///
/// The first three are linked by the library. The others live in a module
/// beside it (libvtkToolkitBridgeOnDemandFormats.so), so that a process pays
/// for their libraries (the DICOM toolkit and its dictionaries, HDF5) only
/// when it meets one of those files: the library's readers and writers
/// register the common formats and load the module when no common format
/// reads or writes a file. Code that uses ITK image IO itself calls
/// RegisterFactories() for all of them.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeImageIOFactoryRegistration : public vtkObject
{
public:
  static vtkToolkitBridgeImageIOFactoryRegistration* New();
  vtkTypeMacro(vtkToolkitBridgeImageIOFactoryRegistration, vtkObject);

  /// All formats (loads the module). Safe to call any number of times from
  /// any thread.
  static void RegisterFactories();
  /// NRRD, NIfTI and MetaImage only.
  static void RegisterCommonFactories();
  /// Loads the module and registers its formats after the common ones.
  /// False, with the reason in \a error, when the module cannot be loaded.
  static bool RegisterOnDemandFactories(std::string* error = nullptr);
  static bool AreOnDemandFactoriesRegistered();

protected:
  vtkToolkitBridgeImageIOFactoryRegistration() = default;
  ~vtkToolkitBridgeImageIOFactoryRegistration() override = default;

private:
  vtkToolkitBridgeImageIOFactoryRegistration(const vtkToolkitBridgeImageIOFactoryRegistration&) = delete;
  void operator=(const vtkToolkitBridgeImageIOFactoryRegistration&) = delete;
};

#endif
