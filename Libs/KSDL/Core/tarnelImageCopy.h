#ifndef tarnelImageCopy_h
#define tarnelImageCopy_h

#include "KSDLCoreExport.h"

#include <vtkSmartPointer.h>

class vtkImageData;

namespace tarnel
{
/// Makes \a kept a copy of \a image, or nothing for a null \a image: a node
/// that keeps a captured image (a snapshot's, a scene view's screenshot)
/// holds its own, since the caller's (often a view capture) changes on the
/// next grab. False when nothing changed (no image kept and none given).
KSDLCORE_EXPORT bool KeepImageCopy(vtkSmartPointer<vtkImageData>& kept, vtkImageData* image);
} // namespace tarnel

#endif
