#ifndef vtkLightBoxRendererManager_h
#define vtkLightBoxRendererManager_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <vtkObject.h>

#include <memory>
#include <string>

class vtkAlgorithmOutput;
class vtkCamera;
class vtkCornerAnnotation;
class vtkRenderWindow;
class vtkRenderer;

/// Lays out a grid of renderers (a "lightbox") in a render window. Each
/// renderer shows one z slice of the input image at one screen pixel per
/// image pixel, with a color window and level, an optional highlight box and
/// the corner annotation text. Renderer 0 is the top-left one (layout
/// LeftRightTopBottom) or the bottom-left one (LeftRightBottomTop); renderer
/// i shows slice i of the image (counted from the first slice of its extent).
class CTKVISUALIZATIONVTKWIDGETS_EXPORT vtkLightBoxRendererManager : public vtkObject
{
public:
  static vtkLightBoxRendererManager* New();
  vtkTypeMacro(vtkLightBoxRendererManager, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum RenderWindowLayoutType
  {
    LeftRightTopBottom = 0,
    LeftRightBottomTop
  };

  /// Creates one renderer in the window; the layout grows it to rows x columns.
  void Initialize(vtkRenderWindow* renderWindow);
  bool IsInitialized() const;
  vtkRenderWindow* GetRenderWindow() const;

  void SetImageDataConnection(vtkAlgorithmOutput* input);
  vtkAlgorithmOutput* GetImageDataConnection() const;

  void SetRenderWindowLayoutType(int layoutType);
  int GetRenderWindowLayoutType() const;

  /// Grid size; both at least 1.
  void SetRenderWindowLayout(int rowCount, int columnCount);
  void SetRenderWindowRowCount(int rowCount);
  int GetRenderWindowRowCount() const;
  void SetRenderWindowColumnCount(int columnCount);
  int GetRenderWindowColumnCount() const;
  int GetNumberOfRenderers() const;

  /// Index of the renderer at a grid cell, -1 outside the grid.
  int ComputeRendererId(int rowId, int columnId) const;
  /// Null outside the grid.
  vtkRenderer* GetRenderer(int id) const;
  vtkRenderer* GetRenderer(int rowId, int columnId) const;

  void SetHighlighted(int rowId, int columnId, bool highlighted);
  void SetHighlightedById(int id, bool highlighted);
  bool GetHighlighted(int rowId, int columnId) const;
  bool GetHighlightedById(int id) const;

  void SetHighlightedBoxColor(double newHighlightedBoxColor[3]);
  double* GetHighlightedBoxColor() const;

  void SetColorWindowAndLevel(double colorWindow, double colorLevel);
  double GetColorWindow() const;
  double GetColorLevel() const;

  void SetBackgroundColor(const double newBackgroundColor[3]);
  double* GetBackgroundColor() const;

  void SetCornerAnnotationText(const std::string& text);
  const std::string& GetCornerAnnotationText() const;
  /// The annotation of renderer `id`, made when first asked for or when
  /// the annotation text is not empty (an empty one draws nothing).
  vtkCornerAnnotation* GetCornerAnnotation(int id) const;

  void SetActiveCamera(vtkCamera* newActiveCamera);
  vtkCamera* GetActiveCamera() const;
  void ResetCamera();

protected:
  vtkLightBoxRendererManager();
  ~vtkLightBoxRendererManager() override;

private:
  vtkLightBoxRendererManager(const vtkLightBoxRendererManager&) = delete;
  void operator=(const vtkLightBoxRendererManager&) = delete;

  class vtkInternal;
  std::unique_ptr<vtkInternal> Internal;
};

#endif
