/*
 * Construction sets the required component count to 0, the base class's value for any number.
 */
#include "vtkToolkitBridgeArchetypeImageSeriesVectorReader.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkToolkitBridgeArchetypeImageSeriesVectorReader);

vtkToolkitBridgeArchetypeImageSeriesVectorReader::vtkToolkitBridgeArchetypeImageSeriesVectorReader()
{
  this->RequiredNumberOfComponents = 0;
}
