/*
 * Opens the archetype series reader to voxels of any component count through a value set in the
 * constructor. The pipeline methods are inherited unchanged, so a single-component image is not
 * excluded by this setting.
 */
#ifndef vtkToolkitBridgeArchetypeImageSeriesVectorReader_h
#define vtkToolkitBridgeArchetypeImageSeriesVectorReader_h

#include "vtkToolkitBridgeArchetypeImageSeriesReader.h"

/// Reads multi-component (vector, colour, diffusion) volumes; any number of components.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeArchetypeImageSeriesVectorReader
  : public vtkToolkitBridgeArchetypeImageSeriesReader
{
public:
  static vtkToolkitBridgeArchetypeImageSeriesVectorReader* New();
  vtkTypeMacro(vtkToolkitBridgeArchetypeImageSeriesVectorReader, vtkToolkitBridgeArchetypeImageSeriesReader);

protected:
  // Protected, so callers cannot build one on the stack and must use New() and Delete().
  vtkToolkitBridgeArchetypeImageSeriesVectorReader();
  ~vtkToolkitBridgeArchetypeImageSeriesVectorReader() override = default;

private:
  vtkToolkitBridgeArchetypeImageSeriesVectorReader(const vtkToolkitBridgeArchetypeImageSeriesVectorReader&) = delete;
  void operator=(const vtkToolkitBridgeArchetypeImageSeriesVectorReader&) = delete;
};

#endif
