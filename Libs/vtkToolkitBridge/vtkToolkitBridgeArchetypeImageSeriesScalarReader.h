/*
 * Narrows the archetype series reader to one component per voxel through a value set in the
 * constructor. No reading method is overridden, so finding files, geometry and error reporting
 * stay with the base class.
 */
#ifndef vtkToolkitBridgeArchetypeImageSeriesScalarReader_h
#define vtkToolkitBridgeArchetypeImageSeriesScalarReader_h

#include "vtkToolkitBridgeArchetypeImageSeriesReader.h"

/// Reads single-component (scalar) volumes; an image with more components is refused.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeArchetypeImageSeriesScalarReader
  : public vtkToolkitBridgeArchetypeImageSeriesReader
{
public:
  static vtkToolkitBridgeArchetypeImageSeriesScalarReader* New();
  vtkTypeMacro(vtkToolkitBridgeArchetypeImageSeriesScalarReader, vtkToolkitBridgeArchetypeImageSeriesReader);

protected:
  // Protected, as is the destructor: instances come from New() and are released through VTK
  // reference counting.
  vtkToolkitBridgeArchetypeImageSeriesScalarReader();
  ~vtkToolkitBridgeArchetypeImageSeriesScalarReader() override = default;

private:
  vtkToolkitBridgeArchetypeImageSeriesScalarReader(const vtkToolkitBridgeArchetypeImageSeriesScalarReader&) = delete;
  void operator=(const vtkToolkitBridgeArchetypeImageSeriesScalarReader&) = delete;
};

#endif
