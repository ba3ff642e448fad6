#ifndef vtkKSDLWindowLevelWidget_h
#define vtkKSDLWindowLevelWidget_h

#include "KSDLDisplayableManagerExport.h"

#include <vtkObject.h>

/// \brief The ways a left-click-and-drag in a slice view sets the window and
/// level of the volume shown there.
///
/// The chosen way is kept on the interaction node as the text attribute
/// "AdjustWindowLevelMode"; the conversions below give that text and read it
/// back.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLWindowLevelWidget : public vtkObject
{
public:
  static vtkKSDLWindowLevelWidget* New();
  vtkTypeMacro(vtkKSDLWindowLevelWidget, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum AdjustWindowLevelModes
  {
    /// Dragging changes window (horizontally) and level (vertically).
    ModeAdjust = 0,
    /// The window and level are those of a rectangular region; the click
    /// position is its corner.
    ModeRectangle,
    /// As ModeRectangle, the click position being the region's centre.
    ModeRectangleCentered,
    AdjustWindowLevelMode_Last
  };

  vtkGetMacro(AdjustWindowLevelMode, int);
  vtkSetClampMacro(AdjustWindowLevelMode, int, ModeAdjust, AdjustWindowLevelMode_Last - 1);

  /// "Adjust", "Rectangle", "RectangleCentered"; an empty text for a number
  /// that is no mode.
  static const char* GetAdjustWindowLevelModeAsString(int mode);
  /// The mode of a text given by GetAdjustWindowLevelModeAsString (letter
  /// case ignored); -1 for a null, empty or unknown text.
  static int GetAdjustWindowLevelModeFromString(const char* name);

protected:
  vtkKSDLWindowLevelWidget();
  ~vtkKSDLWindowLevelWidget() override;

  int AdjustWindowLevelMode = ModeAdjust;

private:
  vtkKSDLWindowLevelWidget(const vtkKSDLWindowLevelWidget&) = delete;
  void operator=(const vtkKSDLWindowLevelWidget&) = delete;
};

#endif
