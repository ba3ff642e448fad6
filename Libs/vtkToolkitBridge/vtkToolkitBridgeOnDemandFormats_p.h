#ifndef vtkToolkitBridgeOnDemandFormats_p_h
#define vtkToolkitBridgeOnDemandFormats_p_h

//  This file is not part of the public interface of the library.

#include <itkImageIOBase.h>

#include <memory>
#include <string>
#include <vector>

/// \brief The image formats that the library loads on first use.
///
/// The library itself links the image IO of the formats met most (NRRD,
/// NIfTI, MetaImage). The others, and with them their large libraries (the
/// DICOM toolkit with its dictionaries, HDF5 with its network stack), live in
/// the module libvtkToolkitBridgeOnDemandFormats.so next to the library,
/// loaded the first time a file is not one of the common formats. Their
/// factories come after the common ones, in the order the library always
/// used, so the reader chosen for a file does not change.
class vtkToolkitBridgeOnDemandFormats
{
public:
  virtual ~vtkToolkitBridgeOnDemandFormats() = default;

  /// Registers the image IO factories of the module's formats (once).
  virtual void RegisterFactories() = 0;

  /// A new DICOM image IO.
  virtual itk::ImageIOBase::Pointer NewDicomImageIO() = 0;

  /// Finds the files of a DICOM series in a folder.
  class SeriesScanner
  {
  public:
    virtual ~SeriesScanner() = default;
    /// The files of the series of \a folder that holds \a realArchetype (a
    /// real path), in the series' order; empty when no series holds it.
    virtual std::vector<std::string> FileNamesOfSeriesWith(const std::string& folder,
      const std::string& realArchetype) = 0;
  };
  virtual std::unique_ptr<SeriesScanner> NewSeriesScanner() = 0;
};

/// The module's entry point, looked up by this name.
#define VTK_TOOLKIT_BRIDGE_ON_DEMAND_FORMATS_ENTRY "vtkToolkitBridgeOnDemandFormatsInstance"
extern "C" typedef vtkToolkitBridgeOnDemandFormats* (*vtkToolkitBridgeOnDemandFormatsEntry)();

/// Loads the module (once per process; thread-safe) and registers its
/// factories. Null, with the reason in \a error, when it cannot be loaded.
vtkToolkitBridgeOnDemandFormats* vtkToolkitBridgeLoadOnDemandFormats(std::string& error);

/// Whether \a io is the DICOM image IO of the module.
bool vtkToolkitBridgeIsDicomImageIO(const itk::ImageIOBase* io);

#endif
