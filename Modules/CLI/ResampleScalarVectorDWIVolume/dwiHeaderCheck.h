#ifndef dwiHeaderCheck_h
#define dwiHeaderCheck_h

// The diffusion entries of a resampled volume's header: the gradient
// directions ("DWMRI_gradient_NNNN", one text of three numbers each) and
// the measurement frame ("NRRD_measurement frame", a list of the frame's
// columns: list j holds the image of the measurement frame's axis j in
// patient space, as a NRRD file's measurement frame vectors are).

#include "ResampleScalarVectorDWIVolumeTransforms.h"

#include <itkAffineTransform.h>
#include <itkMetaDataDictionary.h>
#include <itkMetaDataObject.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace resample_dwi
{
using FrameType = std::vector<std::vector<double>>;

/// Reads the three numbers of a gradient text, separated by white space or
/// by a separator set off by white space ("1 , 0 , 0"). False when the text
/// does not hold three such numbers.
inline bool ReadGradient(const std::string& text, double gradient[3])
{
  {
    std::istringstream in(text);
    if (in >> gradient[0] >> gradient[1] >> gradient[2])
      return true;
  }
  std::istringstream in(text);
  std::string separator;
  return static_cast<bool>(in >> gradient[0] >> separator >> gradient[1] >> separator >> gradient[2]);
}

/// The gradient text written back: the three numbers with two blanks
/// between them, in the stream's default notation.
inline std::string WriteGradient(const double gradient[3])
{
  std::ostringstream out;
  out << gradient[0] << "  " << gradient[1] << "  " << gradient[2];
  return out.str();
}

inline bool IsGradientKey(const std::string& key)
{
  return key.find("DWMRI_gradient") != std::string::npos;
}

inline bool IsMeasurementFrameKey(const std::string& key)
{
  return key.find("NRRD_measurement frame") != std::string::npos;
}

/// Checks a header's diffusion entries before a run, so that a header the
/// run cannot carry over is refused before anything is written: every
/// gradient entry reads as three numbers, a measurement frame holds three
/// lists of three numbers, and the gradient entries (each counted as often
/// as a "DWMRI_NEX_NNNN" entry repeats it) are as many as the volume's
/// components. Returns an empty text, or what is wrong.
inline std::string CheckDWMRIHeader(const itk::MetaDataDictionary& dictionary, unsigned int components)
{
  unsigned long directions = 0;
  for (const std::string& key : dictionary.GetKeys())
  {
    if (IsMeasurementFrameKey(key))
    {
      FrameType frame;
      if (itk::ExposeMetaData<FrameType>(dictionary, key, frame))
      {
        bool complete = frame.size() >= 3;
        for (std::size_t i = 0; complete && i < 3; ++i)
          complete = frame[i].size() >= 3;
        if (!complete)
          return "the measurement frame does not hold three vectors of three numbers";
      }
    }
    else if (IsGradientKey(key))
    {
      std::string text;
      if (!itk::ExposeMetaData<std::string>(dictionary, key, text))
        continue;
      double gradient[3];
      if (!ReadGradient(text, gradient))
        return "the gradient entry " + key + " (\"" + text + "\") does not hold three numbers";
      ++directions;
    }
    else if (key.find("DWMRI_NEX_") == 0)
    {
      std::string text;
      if (itk::ExposeMetaData<std::string>(dictionary, key, text))
      {
        const long repeats = std::strtol(text.c_str(), nullptr, 10);
        if (repeats > 1)
          directions += static_cast<unsigned long>(repeats - 1);
      }
    }
  }
  if (directions > 0 && directions != components)
  {
    return "the header holds " + std::to_string(directions) + " gradient directions for a volume of " +
           std::to_string(components) + " components";
  }
  return std::string();
}

/// Brings the gradient directions of a resampled diffusion-weighted header
/// in line with the resampling transform: each direction is taken into
/// patient space through the measurement frame (the identity when the
/// header has none) and through the inverse of the transform's matrix; the
/// measurement frame becomes the identity. Only a matrix transform can be
/// inverted here: with any other, the header is left as it is and, when it
/// holds gradient entries, 1 is returned after a warning.
inline int CheckDWMRI(itk::MetaDataDictionary& dictionary, const TransformType::Pointer& transform)
{
  MatrixTransformType::Pointer inverse;
  try
  {
    if (transform && IsMatrixTransformName(transform->GetNameOfClass()))
    {
      const MatrixTransformType* matrix = dynamic_cast<const MatrixTransformType*>(transform.GetPointer());
      MatrixTransformType::Pointer candidate;
      if (std::string(transform->GetNameOfClass()).find("AffineTransform") != std::string::npos)
        candidate = itk::AffineTransform<double, 3>::New().GetPointer();
      else
        candidate = MatrixTransformType::New();
      if (matrix && matrix->GetInverse(candidate))
        inverse = candidate;
    }
  }
  catch (itk::ExceptionObject&)
  {
    std::cerr << "Exception Detected" << std::endl;
    inverse = nullptr;
  }

  double frame[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
  const std::vector<std::string> keys = dictionary.GetKeys();
  for (const std::string& key : keys)
  {
    FrameType value;
    if (!IsMeasurementFrameKey(key) || !itk::ExposeMetaData<FrameType>(dictionary, key, value))
      continue;
    for (unsigned int i = 0; i < 3; ++i)
      for (unsigned int j = 0; j < 3; ++j)
        frame[i][j] = value[i][j];
    if (inverse)
    {
      for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int j = 0; j < 3; ++j)
          value[i][j] = i == j ? 1.0 : 0.0;
      itk::EncapsulateMetaData<FrameType>(dictionary, key, value);
    }
  }

  bool gradientMet = false;
  for (const std::string& key : keys)
  {
    std::string text;
    if (!IsGradientKey(key) || !itk::ExposeMetaData<std::string>(dictionary, key, text))
      continue;
    if (!inverse)
    {
      gradientMet = true;
      break;
    }
    double gradient[3] = { 0, 0, 0 };
    if (!ReadGradient(text, gradient))
    {
      // Refused before the run; a gradient that does not read stays as it is.
      std::cerr << "Error reading a DWMRI gradient value" << std::endl;
      continue;
    }
    const double length = std::sqrt(gradient[0] * gradient[0] + gradient[1] * gradient[1] + gradient[2] * gradient[2]);
    double result[3] = { gradient[0], gradient[1], gradient[2] };
    if (length > 1e-5)
    {
      MatrixTransformType::InputVectorType world;
      for (unsigned int j = 0; j < 3; ++j)
        world[j] = gradient[0] * frame[0][j] + gradient[1] * frame[1][j] + gradient[2] * frame[2][j];
      const MatrixTransformType::OutputVectorType turned = inverse->TransformVector(world);
      for (unsigned int j = 0; j < 3; ++j)
        result[j] = turned[j];
    }
    itk::EncapsulateMetaData<std::string>(dictionary, key, WriteGradient(result));
  }
  if (!inverse && gradientMet)
  {
    std::cerr << "The gradient transformation is not handle correctly with the current" << std::string(21, ' ')
              << "transformation." << std::endl
              << "The gradient direction of the output image is probably wrong" << std::endl;
    return 1;
  }
  return 0;
}
} // namespace resample_dwi

#endif
