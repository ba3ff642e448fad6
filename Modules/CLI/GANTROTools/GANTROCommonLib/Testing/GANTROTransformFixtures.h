/*
 * Builds a fixed affine and a fixed B-spline transform and writes transforms to a file with ITK's
 * own writer. The values are the same on each call, so tests can compare what they read with what
 * they built.
 */
#ifndef GANTROTransformFixtures_h
#define GANTROTransformFixtures_h

// Transforms the file and resampling tests both write and read.

#include "GenericTransformImage.h"

#include <itkTransformFileWriter.h>

#include <cmath>
#include <string>
#include <vector>

namespace GANTROTest
{
inline itk::AffineTransformType::Pointer SomeAffine()
{
  itk::AffineTransformType::Pointer affine = itk::AffineTransformType::New();
  itk::AffineTransformType::MatrixType matrix;
  // Close to the identity with a determinant of about 1.10, so the inverse exists.
  matrix(0, 0) = 1.1;
  matrix(0, 1) = 0.1;
  matrix(0, 2) = 0.0;
  matrix(1, 0) = -0.05;
  matrix(1, 1) = 0.95;
  matrix(1, 2) = 0.02;
  matrix(2, 0) = 0.0;
  matrix(2, 1) = 0.03;
  matrix(2, 2) = 1.05;
  affine->SetMatrix(matrix);
  itk::AffineTransformType::InputPointType center;
  center.Fill(5.0);
  affine->SetCenter(center);
  itk::AffineTransformType::OutputVectorType translation;
  translation[0] = 1;
  translation[1] = 2;
  translation[2] = 3;
  affine->SetTranslation(translation);
  return affine;
}

inline itk::BSplineTransformType::Pointer SomeBSpline()
{
  itk::BSplineTransformType::Pointer bspline = itk::BSplineTransformType::New();
  itk::BSplineTransformType::PhysicalDimensionsType dimensions;
  dimensions.Fill(40.0);
  itk::BSplineTransformType::MeshSizeType mesh;
  mesh.Fill(3);
  itk::BSplineTransformType::OriginType origin;
  origin.Fill(-5.0);
  bspline->SetTransformDomainOrigin(origin);
  bspline->SetTransformDomainPhysicalDimensions(dimensions);
  bspline->SetTransformDomainMeshSize(mesh);
  // The number of parameters follows from the mesh size, so the domain must be set first.
  itk::BSplineTransformType::ParametersType parameters(bspline->GetNumberOfParameters());
  for (unsigned int i = 0; i < parameters.GetSize(); ++i)
  {
    parameters[i] = 0.4 * std::sin(0.37 * i);
  }
  // Copies the values, since the local array ends with this function.
  bspline->SetParametersByValue(parameters);
  return bspline;
}

// The file keeps the order of the vector. The pointers are raw, so the caller must hold the
// transforms until this returns.
template <typename T>
inline void WriteTransformFile(const std::string& fileName, const std::vector<const itk::Object*>& transforms)
{
  using WriterType = itk::TransformFileWriterTemplate<T>;
  typename WriterType::Pointer writer = WriterType::New();
  for (const itk::Object* transform : transforms)
  {
    writer->AddTransform(transform);
  }
  writer->SetFileName(fileName);
  writer->Update();
}
} // namespace GANTROTest

#endif
