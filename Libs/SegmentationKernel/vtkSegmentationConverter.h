#ifndef vtkSegmentationConverter_h
#define vtkSegmentationConverter_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include "vtkSegmentationConversionParameters.h"

#include <set>
#include <string>

class vtkMatrix4x4;
class vtkOrientedImageData;
class vtkSegmentationConversionParameters;
class vtkSegmentationConversionPath;
class vtkSegmentationConversionPaths;

/// Conversion knowledge of one segmentation: finds conversion paths through
/// the registered rules and holds the segmentation's conversion parameters.
///
/// Parameters that were never set read as the default value of the rule that
/// declares them. Also home of the representation names and of the text form
/// of an image geometry.
class SEGMENTATIONKERNEL_EXPORT vtkSegmentationConverter : public vtkObject
{
public:
  static vtkSegmentationConverter* New();
  vtkTypeMacro(vtkSegmentationConverter, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// "Binary labelmap"
  static const char* GetBinaryLabelmapRepresentationName() { return "Binary labelmap"; }
  /// "Closed surface"
  static const char* GetClosedSurfaceRepresentationName() { return "Closed surface"; }
  /// "Reference image geometry": the serialised geometry labelmaps are made in.
  static const char* GetReferenceImageGeometryParameterName() { return "Reference image geometry"; }

  /// Copies the stored parameters.
  void DeepCopy(vtkSegmentationConverter* source);

  /// Every representation name that a registered rule reads or writes (sorted).
  void GetAvailableRepresentationNames(std::set<std::string>& representationNames);

  /// Every path (no representation visited twice) from \a source to
  /// \a target, cheapest first. Clears \a paths first.
  void GetPossibleConversions(const std::string& sourceRepresentationName, const std::string& targetRepresentationName,
    vtkSegmentationConversionPaths* paths);
  /// The cheapest path, null when there is none.
  vtkSmartPointer<vtkSegmentationConversionPath> GetCheapestPath(const std::string& sourceRepresentationName,
    const std::string& targetRepresentationName);
  static vtkSegmentationConversionPath* GetCheapestPath(vtkSegmentationConversionPaths* paths);

  /// Fills \a parameters (after clearing it) with the current value and the
  /// description of every parameter the rules of \a path use.
  void GetConversionParametersForPath(vtkSegmentationConversionParameters* parameters,
    vtkSegmentationConversionPath* path);
  /// The parameters explicitly set on this segmentation.
  vtkSegmentationConversionParameters* GetStoredConversionParameters() { return this->ConversionParameters; }

  /// Stores one value; an empty \a description keeps the known one.
  void SetConversionParameter(const std::string& name, const std::string& value, const std::string& description = "");
  /// Stored value, else the declaring rule's default, else "".
  std::string GetConversionParameter(const std::string& name);
  std::string GetConversionParameterDescription(const std::string& name);

  /// Text form of an image geometry: the 16 elements of the image-to-world
  /// matrix row by row, then the 6 extent values, each followed by ';'.
  static std::string SerializeImageGeometry(vtkMatrix4x4* imageToWorldMatrix, const int extent[6]);
  static std::string SerializeImageGeometry(vtkOrientedImageData* image);
  /// Reads the text form into \a image (geometry and extent). With
  /// \a allocateScalars the voxels are allocated with \a scalarType and
  /// \a numberOfScalarComponents and set to 0. False for malformed text
  /// (the image is left unchanged).
  static bool DeserializeImageGeometry(const std::string& geometryString, vtkOrientedImageData* image,
    bool allocateScalars = true, int scalarType = 3 /*VTK_UNSIGNED_CHAR*/, int numberOfScalarComponents = 1);
  static bool DeserializeImageGeometry(const std::string& geometryString, vtkMatrix4x4* imageToWorldMatrix,
    int extent[6]);

protected:
  vtkSegmentationConverter();
  ~vtkSegmentationConverter() override;

  vtkSmartPointer<vtkSegmentationConversionParameters> ConversionParameters;

private:
  vtkSegmentationConverter(const vtkSegmentationConverter&) = delete;
  void operator=(const vtkSegmentationConverter&) = delete;
};

#endif
