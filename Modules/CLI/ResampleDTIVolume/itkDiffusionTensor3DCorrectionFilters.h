/*
 * Provides three image filters that repair tensors voxel by voxel, each a thin class around a
 * functor. A functor widens the six stored components to a full 3x3 double matrix, works on its
 * eigenvalues, and narrows the rebuilt matrix to the output component type. The helpers in
 * DiffusionTensor3DCorrection carry out these steps and are shared by the functors. No functor has
 * data members, so the result for a voxel depends on that voxel's tensor alone.
 */
#ifndef itkDiffusionTensor3DCorrectionFilters_h
#define itkDiffusionTensor3DCorrectionFilters_h

// Corrections of tensors that are not positive definite after component-
// wise interpolation and re-orientation. Each functor eigen-decomposes the
// tensor, changes its eigenvalues and rebuilds it with the same
// eigenvectors:
//   zero     eigenvalues <= 0 become 1e-10;
//   abs      eigenvalues become their absolute values;
//   nearest  the nearest symmetric positive semi-definite matrix in the
//            Frobenius norm (the mean of the matrix and its polar factor),
//            followed by the zero rule.

#include <itkDiffusionTensor3D.h>
#include <itkImage.h>
#include <itkMatrix.h>
#include <itkSymmetricEigenAnalysis.h>
#include <itkUnaryFunctorImageFilter.h>

#include <cmath>

namespace itk
{
namespace Functor
{
namespace DiffusionTensor3DCorrection
{
using MatrixType = Matrix<double, 3, 3>;
using ValuesType = FixedArray<double, 3>;

/// Eigenvalues and eigenvectors (rows) of a symmetric matrix.
inline void Decompose(const MatrixType& matrix, ValuesType& values, MatrixType& vectors)
{
  // The argument 3 is the matrix dimension. Entry k of values belongs to row k of vectors, so
  // callers may change a value in place but must not reorder one without the other.
  SymmetricEigenAnalysis<MatrixType, ValuesType, MatrixType> eigen(3);
  eigen.ComputeEigenValuesAndVectors(matrix, values, vectors);
}

/// sum_k values[k] v_k v_k^T for the eigenvectors v_k (rows of vectors).
inline MatrixType Rebuild(const ValuesType& values, const MatrixType& vectors)
{
  MatrixType result;
  // The loops below accumulate with +=, so the matrix has to start at zero.
  result.Fill(0.0);
  for (unsigned int k = 0; k < 3; ++k)
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        // This relies on unit-length rows: a row of length s would scale its term by s squared.
        // With the coordinate axes as rows and values (2, 1, 3), the sum is the diagonal matrix
        // with 2, 1, 3.
        result[i][j] += vectors[k][i] * values[k] * vectors[k][j];
      }
    }
  }
  return result;
}

// Fills both triangles, since tensor(i, j) and tensor(j, i) read the same stored component. Double
// is used whatever T is, so precision is reduced only once, in ToTensor.
template <typename T>
MatrixType ToMatrix(const DiffusionTensor3D<T>& tensor)
{
  MatrixType matrix;
  for (unsigned int i = 0; i < 3; ++i)
  {
    for (unsigned int j = 0; j < 3; ++j)
    {
      matrix[i][j] = static_cast<double>(tensor(i, j));
    }
  }
  return matrix;
}

/// The upper triangle of a matrix; the result is symmetric up to rounding.
template <typename T>
DiffusionTensor3D<T> ToTensor(const MatrixType& matrix)
{
  DiffusionTensor3D<T> tensor;
  // Components are stored row by row along the upper triangle: (0,0), (0,1), (0,2), (1,1), (1,2),
  // (2,2). The lower triangle is never read.
  tensor[0] = static_cast<T>(matrix[0][0]);
  tensor[1] = static_cast<T>(matrix[0][1]);
  tensor[2] = static_cast<T>(matrix[0][2]);
  tensor[3] = static_cast<T>(matrix[1][1]);
  tensor[4] = static_cast<T>(matrix[1][2]);
  tensor[5] = static_cast<T>(matrix[2][2]);
  return tensor;
}

// Eigenvalues (-0.2, 0, 0.5) become (1e-10, 1e-10, 0.5), for example. A matrix that is already
// positive definite is decomposed and rebuilt as well, so it may come back with rounding
// differences.
inline MatrixType ZeroRule(const MatrixType& matrix)
{
  ValuesType values;
  MatrixType vectors;
  Decompose(matrix, values, vectors);
  for (unsigned int k = 0; k < 3; ++k)
  {
    // Written as a negation so that a NaN eigenvalue is replaced too; a test for <= 0 would let it
    // through.
    if (!(values[k] > 0))
    {
      values[k] = 1e-10;
    }
  }
  return Rebuild(values, vectors);
}
} // namespace DiffusionTensor3DCorrection

template <typename TInput, typename TOutput>
class DiffusionTensor3DZero
{
public:
  DiffusionTensor3D<TOutput> operator()(const DiffusionTensor3D<TInput>& tensor) const
  {
    using namespace DiffusionTensor3DCorrection;
    return ToTensor<TOutput>(ZeroRule(ToMatrix(tensor)));
  }
  // Without state, any two functors of this type are interchangeable. The ITK functor filter
  // compares functors when one is set, to decide whether it has been modified.
  bool operator==(const DiffusionTensor3DZero&) const { return true; }
  bool operator!=(const DiffusionTensor3DZero&) const { return false; }
};

// Keeps the magnitude of negative eigenvalues: (-0.3, 0, 1) becomes (0.3, 0, 1). A zero eigenvalue
// stays zero, because the zero rule is not applied here.
template <typename TInput, typename TOutput>
class DiffusionTensor3DAbs
{
public:
  DiffusionTensor3D<TOutput> operator()(const DiffusionTensor3D<TInput>& tensor) const
  {
    using namespace DiffusionTensor3DCorrection;
    ValuesType values;
    MatrixType vectors;
    Decompose(ToMatrix(tensor), values, vectors);
    for (unsigned int k = 0; k < 3; ++k)
    {
      values[k] = std::abs(values[k]);
    }
    return ToTensor<TOutput>(Rebuild(values, vectors));
  }
  bool operator==(const DiffusionTensor3DAbs&) const { return true; }
  bool operator!=(const DiffusionTensor3DAbs&) const { return false; }
};

// H has the same eigenvectors as B and the absolute eigenvalues, so averaging the two cancels the
// negative ones and keeps the others. For eigenvalues (-0.2, 0.5, 1), B^T B has (0.04, 0.25, 1), H
// has (0.2, 0.5, 1) and the mean has (0, 0.5, 1); the zero rule then lifts the 0 to 1e-10.
template <typename TInput, typename TOutput>
class DiffusionTensor3DNearest
{
public:
  DiffusionTensor3D<TOutput> operator()(const DiffusionTensor3D<TInput>& tensor) const
  {
    using namespace DiffusionTensor3DCorrection;
    const MatrixType a = ToMatrix(tensor);
    MatrixType b;
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        // Takes the symmetric part, on which the averaging with the polar factor depends; a matrix
        // that is already symmetric keeps its values.
        b[i][j] = 0.5 * (a[i][j] + a[j][i]);
      }
    }
    // H = (B^T B)^(1/2), the symmetric polar factor of B.
    ValuesType values;
    MatrixType vectors;
    Decompose(MatrixType(b.GetTranspose()) * b, values, vectors);
    for (unsigned int k = 0; k < 3; ++k)
    {
      // In exact arithmetic B^T B has no negative eigenvalues, but rounding can push one slightly
      // below zero, where the square root would give NaN.
      values[k] = values[k] > 0 ? std::sqrt(values[k]) : 0.0;
    }
    const MatrixType h = Rebuild(values, vectors);
    MatrixType x;
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        x[i][j] = 0.5 * (b[i][j] + h[i][j]);
      }
    }
    // Cancelled eigenvalues end up at zero or within rounding of it on either side, so a second
    // decomposition is needed to raise those that are not positive.
    return ToTensor<TOutput>(ZeroRule(x));
  }
  bool operator==(const DiffusionTensor3DNearest&) const { return true; }
  bool operator!=(const DiffusionTensor3DNearest&) const { return false; }
};
} // namespace Functor

// Defines a filter class whose functor is instantiated with the component types of the input and
// output pixels, which may differ. In-place operation is off, so the input buffer is not reused
// for the output. With dynamic multithreading, regions are processed in parallel, so a functor
// used here must not keep changing state between calls.
#define TARNEL_TENSOR_CORRECTION_FILTER(FilterName, FunctorName)                            \
  template <typename TInputImage, typename TOutputImage>                                    \
  class FilterName : public UnaryFunctorImageFilter<TInputImage, TOutputImage,              \
                       Functor::FunctorName<typename TInputImage::PixelType::ComponentType, \
                         typename TOutputImage::PixelType::ComponentType>>                  \
  {                                                                                         \
  public:                                                                                   \
    ITK_DISALLOW_COPY_AND_MOVE(FilterName);                                                 \
    using Self = FilterName;                                                                \
    using Superclass = UnaryFunctorImageFilter<TInputImage, TOutputImage,                   \
      Functor::FunctorName<typename TInputImage::PixelType::ComponentType,                  \
        typename TOutputImage::PixelType::ComponentType>>;                                  \
    using Pointer = SmartPointer<Self>;                                                     \
    using ConstPointer = SmartPointer<const Self>;                                          \
    itkNewMacro(Self);                                                                      \
    itkTypeMacro(FilterName, UnaryFunctorImageFilter);                                      \
                                                                                            \
  protected:                                                                                \
    FilterName()                                                                            \
    {                                                                                       \
      this->SetNumberOfRequiredInputs(1);                                                   \
      this->InPlaceOff();                                                                   \
      this->DynamicMultiThreadingOn();                                                      \
    }                                                                                       \
    ~FilterName() override = default;                                                       \
  }

// The second argument is given without a namespace because the macro puts Functor:: in front of
// it. The closing semicolon here completes the class definition.
TARNEL_TENSOR_CORRECTION_FILTER(DiffusionTensor3DZeroCorrectionFilter, DiffusionTensor3DZero);
TARNEL_TENSOR_CORRECTION_FILTER(DiffusionTensor3DAbsCorrectionFilter, DiffusionTensor3DAbs);
TARNEL_TENSOR_CORRECTION_FILTER(DiffusionTensor3DNearestCorrectionFilter, DiffusionTensor3DNearest);
#undef TARNEL_TENSOR_CORRECTION_FILTER
} // namespace itk

#endif
