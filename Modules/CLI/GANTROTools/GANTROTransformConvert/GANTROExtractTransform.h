#ifndef GANTROExtractTransform_h
#define GANTROExtractTransform_h

// Conversion of a linear transform into one of four linear classes, only
// ever upwards: translation or versor, then versor-rigid, then
// scale-versor, then scale-skew-versor; an affine target takes any
// matrix-and-offset transform and a translation. A source of a lower order is expressed
// exactly by the target; nothing is projected down to a lower order.
//
// Classes are recognised by the name each object reports, so a subclass
// with its own name is not taken for its base class.

#include <itkAffineTransform.h>
#include <itkMatrixOffsetTransformBase.h>
#include <itkScaleSkewVersor3DTransform.h>
#include <itkScaleVersor3DTransform.h>
#include <itkTransform.h>
#include <itkTranslationTransform.h>
#include <itkVersorRigid3DTransform.h>
#include <itkVersorTransform.h>

#include <iostream>
#include <string>

namespace GANTROTransformConvert
{
template <typename TTarget, typename TSource>
void CopyParameters(TTarget& target, const TSource& source)
{
  target->SetParameters(source->GetParameters());
  target->SetFixedParameters(source->GetFixedParameters());
}

inline bool IsClass(const itk::LightObject* object, const char* name)
{
  return std::string(object->GetNameOfClass()) == name;
}

/// Fills an affine target from the source: a copy of an affine source, the
/// centre, matrix and translation of any other matrix-and-offset transform,
/// the offset of a translation.
template <typename T>
bool ExtractTransform(typename itk::AffineTransform<T, 3>::Pointer& result, const itk::Transform<T, 3, 3>* source)
{
  result->SetIdentity();
  if (IsClass(source, "AffineTransform"))
  {
    CopyParameters(result, source);
    return true;
  }
  if (IsClass(source, "TranslationTransform"))
  {
    // A translation is an affine transform of identity matrix: it converts
    // exactly, as it does to the versor-based classes.
    result->SetOffset(static_cast<const itk::TranslationTransform<T, 3>*>(source)->GetOffset());
    return true;
  }
  const auto* matrixOffset = dynamic_cast<const itk::MatrixOffsetTransformBase<T, 3, 3>*>(source);
  if (matrixOffset == nullptr)
  {
    return false;
  }
  result->SetCenter(matrixOffset->GetCenter());
  result->SetMatrix(matrixOffset->GetMatrix());
  result->SetTranslation(matrixOffset->GetTranslation());
  return true;
}

/// Fills a versor-rigid target from a versor-rigid, translation or versor
/// source.
template <typename T>
bool ExtractTransform(typename itk::VersorRigid3DTransform<T>::Pointer& result, const itk::Transform<T, 3, 3>* source)
{
  result->SetIdentity();
  if (IsClass(source, "VersorRigid3DTransform"))
  {
    CopyParameters(result, source);
    return true;
  }
  if (IsClass(source, "TranslationTransform"))
  {
    const auto* translation = static_cast<const itk::TranslationTransform<T, 3>*>(source);
    // The offset of an identity rotation about a zero centre is its
    // translation.
    result->SetOffset(translation->GetOffset());
    return true;
  }
  if (IsClass(source, "VersorTransform"))
  {
    const auto* versor = static_cast<const itk::VersorTransform<T>*>(source);
    result->SetRotation(versor->GetVersor());
    result->SetCenter(versor->GetCenter());
    return true;
  }
  return false;
}

/// Fills a scale-versor target from a scale-versor source, or from anything
/// a versor-rigid transform takes (scale one).
template <typename T>
bool ExtractTransform(typename itk::ScaleVersor3DTransform<T>::Pointer& result, const itk::Transform<T, 3, 3>* source)
{
  result->SetIdentity();
  if (IsClass(source, "ScaleVersor3DTransform"))
  {
    CopyParameters(result, source);
    return true;
  }
  if (!IsClass(source, "VersorRigid3DTransform"))
  {
    typename itk::VersorRigid3DTransform<T>::Pointer versorRigid = itk::VersorRigid3DTransform<T>::New();
    if (!ExtractTransform<T>(versorRigid, source))
    {
      return false;
    }
    return ExtractTransform<T>(result, versorRigid.GetPointer());
  }
  const auto* versorRigid = static_cast<const itk::VersorRigid3DTransform<T>*>(source);
  result->SetCenter(versorRigid->GetCenter());
  result->SetRotation(versorRigid->GetVersor());
  result->SetTranslation(versorRigid->GetTranslation());
  return true;
}

/// Fills a scale-skew-versor target from a scale-skew-versor source, or
/// from anything a scale-versor transform takes (skew zero). The target is
/// taken as it comes: the caller's new identity transform.
template <typename T>
bool ExtractTransform(typename itk::ScaleSkewVersor3DTransform<T>::Pointer& result,
  const itk::Transform<T, 3, 3>* source)
{
  if (IsClass(source, "ScaleSkewVersor3DTransform"))
  {
    CopyParameters(result, source);
    return true;
  }
  if (!IsClass(source, "ScaleVersor3DTransform"))
  {
    typename itk::ScaleVersor3DTransform<T>::Pointer scaleVersor = itk::ScaleVersor3DTransform<T>::New();
    if (!ExtractTransform<T>(scaleVersor, source))
    {
      return false;
    }
    return ExtractTransform<T>(result, scaleVersor.GetPointer());
  }
  const auto* scaleVersor = static_cast<const itk::ScaleVersor3DTransform<T>*>(source);
  result->SetCenter(scaleVersor->GetCenter());
  result->SetRotation(scaleVersor->GetVersor());
  result->SetTranslation(scaleVersor->GetTranslation());
  result->SetScale(scaleVersor->GetScale());
  return true;
}

/// The refusal of a conversion, one line on standard error.
template <typename T>
void TransformConvertError(const itk::Transform<T, 3, 3>* source, const std::string& label)
{
  std::cerr << "Can't convert transform of type " << source->GetTransformTypeAsString() << " to " << label << std::endl;
}
} // namespace GANTROTransformConvert

#endif
