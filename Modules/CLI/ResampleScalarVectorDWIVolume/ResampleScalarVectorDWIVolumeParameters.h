#ifndef ResampleScalarVectorDWIVolumeParameters_h
#define ResampleScalarVectorDWIVolumeParameters_h

#include <string>
#include <vector>

/// Every option of the scalar, vector and diffusion-weighted resampling
/// tool as a plain value. The transform set-up rewrites transformType,
/// transformMatrix and rotationPoint for each transform it takes from a
/// transform file.
struct parameters
{
  int numberOfThread = 0;
  std::string interpolationType;
  std::string transformType;
  std::vector<double> transformMatrix;
  std::string inputVolume;
  std::string outputVolume;
  std::string referenceVolume;
  std::vector<float> rotationPoint;
  std::string transformationFile;
  bool inverseITKTransformation = false;
  std::string windowFunction;
  int splineOrder = 3;
  bool space = false;
  bool centeredTransform = false;
  std::vector<double> outputImageSpacing;
  std::vector<double> outputImageSize;
  std::vector<float> outputImageOrigin;
  std::vector<double> directionMatrix;
  std::string deffield;
  std::string typeOfField;
  double defaultPixelValue = 0;
  std::string imageCenter;
  std::string transformsOrder;
  bool notbulk = false;
};

#endif
