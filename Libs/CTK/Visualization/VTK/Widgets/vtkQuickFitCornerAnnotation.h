#ifndef vtkQuickFitCornerAnnotation_h
#define vtkQuickFitCornerAnnotation_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <vtkCornerAnnotation.h>

/// A corner annotation that fits its font in a few steps.
///
/// A corner annotation fits its font again whenever its texts, its text
/// property or its viewport's size change: it steps the font size a point at
/// a time from the size its texts are drawn at, rendering every text at each
/// size, until it finds the largest size at which they fit, and draws them
/// at that size scaled and clamped to its maximum font size. The texts are
/// drawn at the clamped size (14 points in the slice views) while the fitted
/// size is about twice that, so each fitting climbed through some fifteen
/// sizes again (in the first drawing of a volume in the three slice views,
/// with its name and the orientation letters, 14 to 21 ms each).
///
/// This annotation starts each fitting from the size its last fitting found,
/// and its first one from the size its line height limit allows: two or
/// three steps when little changed. The fitting finds the largest size that
/// fits from whatever size it starts, so the texts come out the same as a
/// plain corner annotation's.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT vtkQuickFitCornerAnnotation : public vtkCornerAnnotation
{
public:
  static vtkQuickFitCornerAnnotation* New();
  vtkTypeMacro(vtkQuickFitCornerAnnotation, vtkCornerAnnotation);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  int RenderOpaqueGeometry(vtkViewport* viewport) override;

protected:
  vtkQuickFitCornerAnnotation();
  ~vtkQuickFitCornerAnnotation() override;

private:
  vtkQuickFitCornerAnnotation(const vtkQuickFitCornerAnnotation&) = delete;
  void operator=(const vtkQuickFitCornerAnnotation&) = delete;

  /// Whether the next drawing fits the font again: the texts, the text
  /// property or the viewport's size changed since the last fitting.
  bool WillFit(vtkViewport* viewport);
  bool HasText() const;
  /// Where the next fitting starts; 0 leaves the start to the fitting.
  int StartingFontSize(int viewportHeight) const;
  void SetDrawnFontSize(int size);
  static void OnFontSizeSet(vtkObject* caller, unsigned long event, void* self, void* callData);

  /// The size the last fitting found; 0 before the first.
  int FittedFontSize = 0;
  /// Sizes the fitting tried, in order, while it runs.
  bool Recording = false;
  int SizesTried[2] = { 0, 0 };
  int NumberOfSizesTried = 0;
  unsigned long ObserverTag = 0;
};

#endif
