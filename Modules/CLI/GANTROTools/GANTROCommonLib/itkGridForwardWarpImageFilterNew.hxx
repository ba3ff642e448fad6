/*
 * Draws the warped grid by visiting the output's voxels, picking the grid nodes by index and
 * joining each node to its next neighbour along every axis with a positive spacing. Both ends of a
 * line go through the same warpedIndex step, so lines that meet at a node still meet after
 * warping. Only positions are read from the output during the walk, so voxels already drawn do not
 * affect later nodes.
 */
#ifndef itkGridForwardWarpImageFilterNew_hxx
#define itkGridForwardWarpImageFilterNew_hxx

#include "itkGridForwardWarpImageFilterNew.h"

#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkLineIterator.h>

#include <cstdlib>

namespace itk
{
template <typename TDisplacementField, typename TOutputImage>
GridForwardWarpImageFilterNew<TDisplacementField, TOutputImage>::GridForwardWarpImageFilterNew()
{
  this->m_GridPixelSpacing.Fill(10);
  this->SetNumberOfRequiredInputs(1);
}

template <typename TDisplacementField, typename TOutputImage>
void GridForwardWarpImageFilterNew<TDisplacementField, TOutputImage>::GenerateData()
{
  const DisplacementFieldType* field = this->GetInput();
  OutputImageType* output = this->GetOutput();
  output->SetLargestPossibleRegion(field->GetLargestPossibleRegion());
  output->SetBufferedRegion(field->GetRequestedRegion());
  output->SetRequestedRegion(field->GetRequestedRegion());
  output->SetOrigin(field->GetOrigin());
  output->SetSpacing(field->GetSpacing());
  output->SetDirection(field->GetDirection());
  output->Allocate();
  // Drawing touches only the voxels on lines, so the rest must hold the background beforehand.
  output->FillBuffer(static_cast<PixelType>(this->m_BackgroundValue));

  const GridSpacingType& spacing = this->m_GridPixelSpacing;
  const typename OutputImageType::RegionType& whole = output->GetLargestPossibleRegion();
  const typename DisplacementFieldType::RegionType& fieldRegion = field->GetBufferedRegion();
  const PixelType foreground = static_cast<PixelType>(this->m_ForegroundValue);

  // The node's physical point moved by the field, on the axes that are not
  // pinned; false when it leaves the image.
  auto warpedIndex = [&](const typename OutputImageType::IndexType& index,
                       typename OutputImageType::IndexType& warped) {
    typename OutputImageType::PointType point;
    output->TransformIndexToPhysicalPoint(index, point);
    // GetPixel does no bounds check, so the index must lie in the field's buffer; this is why a
    // neighbour is tested against fieldRegion before it is warped.
    const typename DisplacementFieldType::PixelType& displacement = field->GetPixel(index);
    for (unsigned int axis = 0; axis < ImageDimension; ++axis)
    {
      if (spacing[axis] != 0)
      {
        point[axis] += displacement[axis];
      }
    }
    output->TransformPhysicalPointToIndex(point, warped);
    return whole.IsInside(warped);
  };

  ImageRegionConstIteratorWithIndex<OutputImageType> it(output, output->GetRequestedRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    const typename OutputImageType::IndexType index = it.GetIndex();
    bool node = true;
    for (unsigned int axis = 0; axis < ImageDimension && node; ++axis)
    {
      // With spacing (10, 10, 0) index (20, 30, 7) is a node and (20, 35, 7) is not. A pinned axis
      // is not tested, so the grid repeats in every slice along it; this test also keeps the
      // remainder from dividing by zero.
      if (spacing[axis] != 0 && index[axis] % std::abs(spacing[axis]) != 0)
      {
        node = false;
      }
    }
    if (!node)
    {
      continue;
    }
    typename OutputImageType::IndexType start;
    if (!warpedIndex(index, start))
    {
      continue;
    }
    for (unsigned int axis = 0; axis < ImageDimension; ++axis)
    {
      if (spacing[axis] <= 0)
      {
        continue;
      }
      typename OutputImageType::IndexType neighbour = index;
      // Only the neighbour in the positive direction is joined, so each grid segment is drawn
      // once, from its lower node.
      neighbour[axis] += spacing[axis];
      if (!fieldRegion.IsInside(neighbour))
      {
        continue;
      }
      typename OutputImageType::IndexType end;
      if (!warpedIndex(neighbour, end))
      {
        continue;
      }
      // The line is straight between the two warped nodes; displacements at the voxels between
      // them have no influence.
      for (LineIterator<OutputImageType> line(output, start, end); !line.IsAtEnd(); ++line)
      {
        line.Set(foreground);
      }
    }
  }
}

template <typename TDisplacementField, typename TOutputImage>
void GridForwardWarpImageFilterNew<TDisplacementField, TOutputImage>::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << indent << "BackgroundValue: " << this->m_BackgroundValue << std::endl;
  os << indent << "ForegroundValue: " << this->m_ForegroundValue << std::endl;
}
} // end namespace itk

#endif
