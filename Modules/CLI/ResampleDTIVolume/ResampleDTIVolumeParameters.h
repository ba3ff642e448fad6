#ifndef ResampleDTIVolumeParameters_h
#define ResampleDTIVolumeParameters_h

#include <string>
#include <vector>

namespace resample_dti
{
/// Every option of the tensor resampling tool as a plain value. The
/// transform set-up rewrites transformType, transformMatrix and
/// rotationPoint for each transform it takes from a transform file.
struct parameters
{
  std::vector<double> outputImageSpacing;
  std::vector<double> outputImageSize;
  std::vector<float> outputImageOrigin;
  int numberOfThread = 0;
  std::string interpolationType;
  std::string transformType;
  std::vector<double> directionMatrix;
  std::vector<double> transformMatrix;
  std::string inputVolume;
  std::string outputVolume;
  std::vector<float> rotationPoint;
  std::string transformationFile;
  bool inverseITKTransformation = false;
  std::string windowFunction;
  int splineOrder = 3;
  std::string referenceVolume;
  bool space = false;
  bool centeredTransform = false;
  std::string ppd;
  std::string correction;
  std::string deffield;
  std::string typeOfField;
  double defaultPixelValue = 1e-10;
  std::string imageCenter;
  std::string transformsOrder;
  bool notbulk = false;
  bool noMeasurementFrame = false;
};
} // namespace resample_dti

#endif
