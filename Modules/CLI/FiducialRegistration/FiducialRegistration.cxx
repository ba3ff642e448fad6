// Fits a translation, rigid, similarity or affine transform to matched
// landmark pairs (fixed to moving, least squares), writes it as an affine
// transform file and hands back its RMS residual and a status message as
// return parameters.

#include "FiducialRegistrationCLP.h"

#include "GANTROReplaceFile.h"

#include <itkAffineTransform.h>
#include <itkImage.h>
#include <itkLandmarkBasedTransformInitializer.h>
#include <itkSimilarity3DTransform.h>
#include <itkTransformFileWriter.h>
#include <itkVersorRigid3DTransform.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace
{
using PointType = itk::Point<double, 3>;
using PointList = std::vector<PointType>;
using OutputTransformType = itk::AffineTransform<double, 3>;

PointList ToPoints(const std::vector<std::vector<float>>& landmarks)
{
  PointList points;
  for (const std::vector<float>& landmark : landmarks)
  {
    PointType point;
    for (unsigned int i = 0; i < 3; ++i)
    {
      point[i] = static_cast<double>(landmark[i]);
    }
    points.push_back(point);
  }
  return points;
}

/// The toolkit's landmark fit of a transform of the given type.
template <typename TTransform>
typename TTransform::Pointer InitializeFromLandmarks(const PointList& fixedPoints, const PointList& movingPoints)
{
  using ImageType = itk::Image<short, 3>;
  using InitializerType = itk::LandmarkBasedTransformInitializer<TTransform, ImageType, ImageType>;
  typename TTransform::Pointer transform = TTransform::New();
  transform->SetIdentity();
  typename InitializerType::Pointer initializer = InitializerType::New();
  initializer->SetTransform(transform);
  initializer->SetFixedLandmarks(fixedPoints);
  initializer->SetMovingLandmarks(movingPoints);
  initializer->InitializeTransform();
  return transform;
}

/// A similarity fit: the rigid fit's rotation about the fixed centroid, and
/// the isotropic scale s that minimises the sum of |s R f + t - m|^2 for
/// that rotation (f and m relative to their centroids): s = sum (m . R f) /
/// sum |f|^2. The toolkit's landmark initializer fits no scale.
itk::Similarity3DTransform<double>::Pointer FitSimilarity(const PointList& fixedPoints, const PointList& movingPoints)
{
  itk::VersorRigid3DTransform<double>::Pointer rigid =
    InitializeFromLandmarks<itk::VersorRigid3DTransform<double>>(fixedPoints, movingPoints);
  const PointType fixedCentroid = rigid->GetCenter();
  const PointType movingCentroid = fixedCentroid + rigid->GetTranslation();
  double alignment = 0;
  double spread = 0;
  for (std::size_t i = 0; i < fixedPoints.size(); ++i)
  {
    const auto fixed = fixedPoints[i] - fixedCentroid;
    const auto moving = movingPoints[i] - movingCentroid;
    alignment += moving * (rigid->GetMatrix() * fixed);
    spread += fixed.GetSquaredNorm();
  }
  itk::Similarity3DTransform<double>::Pointer similarity = itk::Similarity3DTransform<double>::New();
  similarity->SetIdentity();
  similarity->SetCenter(fixedCentroid);
  similarity->SetRotation(rigid->GetVersor());
  if (spread > 0 && alignment > 0)
  {
    similarity->SetScale(alignment / spread);
  }
  similarity->SetTranslation(rigid->GetTranslation());
  return similarity;
}

/// Copies a fitted transform into the output transform: center, matrix,
/// then translation.
template <typename TTransform>
void CopyFit(const TTransform* fitted, OutputTransformType* output)
{
  output->SetCenter(fitted->GetCenter());
  output->SetMatrix(fitted->GetMatrix());
  output->SetTranslation(fitted->GetTranslation());
}

void WriteReturnParameters(const std::string& fileName, double rms, const std::string& message)
{
  if (fileName.empty())
  {
    return;
  }
  std::ofstream file(fileName.c_str(), std::ios::out | std::ios::trunc);
  if (!file)
  {
    return;
  }
  file << "rms = " << rms << std::endl;
  file << "outputMessage = " << message << std::endl;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  // The checks: every failing one is reported; the first one's message is
  // handed back with an RMS of -1.
  bool failed = false;
  auto fail = [&](const std::string& message, const std::string& detail = std::string()) {
    std::cerr << message << detail << std::endl;
    if (!failed)
    {
      outputMessage = message;
      rms = -1;
    }
    failed = true;
  };
  if (fixedLandmarks.empty() || fixedLandmarks.size() != movingLandmarks.size())
  {
    fail("Fixed and moving landmark lists must be of the same size and contain at least one point");
  }
  if (saveTransform.empty())
  {
    fail("An output transform must be specified");
  }
  if (transformType != "Translation" && fixedLandmarks.size() < 3)
  {
    fail("At least 3 fixed landmark fiducial points must be specified for Rigid or Similarity transforms",
      ", have " + std::to_string(fixedLandmarks.size()));
  }
  for (const auto* list : { &fixedLandmarks, &movingLandmarks })
  {
    for (const std::vector<float>& landmark : *list)
    {
      if (landmark.size() < 3)
      {
        fail("Every landmark must have three coordinates (x,y,z)");
        break;
      }
    }
  }
  if (failed)
  {
    WriteReturnParameters(returnParameterFile, rms, outputMessage);
    return EXIT_SUCCESS;
  }

  const PointList fixedPoints = ToPoints(fixedLandmarks);
  const PointList movingPoints = ToPoints(movingLandmarks);
  OutputTransformType::Pointer transform = OutputTransformType::New();
  try
  {
    if (transformType == "Rigid" || transformType == "Translation")
    {
      itk::VersorRigid3DTransform<double>::Pointer rigid =
        InitializeFromLandmarks<itk::VersorRigid3DTransform<double>>(fixedPoints, movingPoints);
      if (transformType == "Translation")
      {
        // Keeps the center and the translation: the shift of the centroids.
        itk::VersorRigid3DTransform<double>::VersorType identity;
        identity.SetIdentity();
        rigid->SetRotation(identity);
      }
      CopyFit(rigid.GetPointer(), transform);
    }
    else if (transformType == "Similarity")
    {
      CopyFit(FitSimilarity(fixedPoints, movingPoints).GetPointer(), transform);
    }
    else if (transformType == "Affine")
    {
      CopyFit(InitializeFromLandmarks<itk::AffineTransform<double, 3>>(fixedPoints, movingPoints).GetPointer(),
        transform);
    }
    else
    {
      std::cerr << "Unsupported transform type: " << transformType << std::endl;
      return EXIT_FAILURE;
    }

    // The residual is measured in the fixed space, through the inverse.
    OutputTransformType::Pointer inverse = OutputTransformType::New();
    if (!transform->GetInverse(inverse))
    {
      const std::string message =
        "The fitted " + transformType + " transform cannot be inverted: the landmarks do not span three dimensions";
      std::cerr << message << std::endl;
      WriteReturnParameters(returnParameterFile, -1, message);
      return EXIT_FAILURE;
    }
    double sum = 0;
    for (std::size_t i = 0; i < fixedPoints.size(); ++i)
    {
      sum += inverse->TransformPoint(movingPoints[i]).SquaredEuclideanDistanceTo(fixedPoints[i]);
    }
    const double meanSquare = sum / static_cast<double>(fixedPoints.size());

    // Written beside the target first: a failed write leaves an older file.
    GANTROUtils::WriteFileReplacing(saveTransform, [&](const std::string& path) {
      itk::TransformFileWriterTemplate<double>::Pointer writer = itk::TransformFileWriterTemplate<double>::New();
      writer->SetInput(transform);
      writer->SetFileName(path);
      writer->Update();
    });
    rms = std::sqrt(meanSquare);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Fiducial registration failed: " << exception.GetDescription() << std::endl;
    return EXIT_FAILURE;
  }
  outputMessage = "Success";
  WriteReturnParameters(returnParameterFile, rms, outputMessage);
  return EXIT_SUCCESS;
}
