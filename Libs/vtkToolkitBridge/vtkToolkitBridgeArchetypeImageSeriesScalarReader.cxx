/*
 * Construction sets the required component count to 1, the one setting that distinguishes this
 * reader.
 */
#include "vtkToolkitBridgeArchetypeImageSeriesScalarReader.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkToolkitBridgeArchetypeImageSeriesScalarReader);

vtkToolkitBridgeArchetypeImageSeriesScalarReader::vtkToolkitBridgeArchetypeImageSeriesScalarReader()
{
  this->RequiredNumberOfComponents = 1;
}
