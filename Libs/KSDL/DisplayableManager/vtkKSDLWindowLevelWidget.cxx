/*
 * Holds the chosen window/level mode and converts modes to and from text. Both directions rely on
 * the one switch in GetAdjustWindowLevelModeAsString, so a mode added to the enum needs a case
 * there.
 */
#include "vtkKSDLWindowLevelWidget.h"

#include <vtkObjectFactory.h>

#include <vtksys/SystemTools.hxx>

vtkStandardNewMacro(vtkKSDLWindowLevelWidget);

vtkKSDLWindowLevelWidget::vtkKSDLWindowLevelWidget() = default;

vtkKSDLWindowLevelWidget::~vtkKSDLWindowLevelWidget() = default;

void vtkKSDLWindowLevelWidget::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "AdjustWindowLevelMode: " << GetAdjustWindowLevelModeAsString(this->AdjustWindowLevelMode) << "\n";
}

const char* vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeAsString(int mode)
{
  switch (mode)
  {
    case ModeAdjust: return "Adjust";
    case ModeRectangle: return "Rectangle";
    case ModeRectangleCentered: return "RectangleCentered";
    default: return "";
  }
}

int vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeFromString(const char* name)
{
  if (!name || !*name)
  {
    return -1;
  }
  // Compares the name with the text of each mode in turn: "rectangle" fails at 0 and returns 1.
  for (int mode = 0; mode < AdjustWindowLevelMode_Last; ++mode)
  {
    if (vtksys::SystemTools::Strucmp(name, GetAdjustWindowLevelModeAsString(mode)) == 0)
    {
      return mode;
    }
  }
  return -1;
}
