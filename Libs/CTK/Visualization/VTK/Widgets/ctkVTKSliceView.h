#ifndef ctkVTKSliceView_h
#define ctkVTKSliceView_h

#include "ctkVTKAbstractView.h"

class ctkVTKSliceViewPrivate;
class vtkAlgorithmOutput;
class vtkCornerAnnotation;
class vtkLightBoxRendererManager;

/// A 2D view: a lightbox of renderers (vtkLightBoxRendererManager) showing the
/// slices of an image at one screen pixel per image pixel, and an overlay
/// renderer above them with its own corner annotation.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKSliceView : public ctkVTKAbstractView
{
  Q_OBJECT
  Q_PROPERTY(QColor highlightedBoxColor READ highlightedBoxColor WRITE setHighlightedBoxColor)
  Q_PROPERTY(double colorWindow READ colorWindow WRITE setColorWindow)
  Q_PROPERTY(double colorLevel READ colorLevel WRITE setColorLevel)
  Q_PROPERTY(
    int lightBoxRendererManagerRowCount READ lightBoxRendererManagerRowCount WRITE setLightBoxRendererManagerRowCount)
  Q_PROPERTY(int lightBoxRendererManagerColumnCount READ lightBoxRendererManagerColumnCount WRITE
      setLightBoxRendererManagerColumnCount)
  Q_PROPERTY(RenderWindowLayoutType renderWindowLayoutType READ renderWindowLayoutType WRITE setRenderWindowLayoutType)

public:
  enum RenderWindowLayoutType
  {
    LeftRightTopBottom = 0,
    LeftRightBottomTop
  };
  Q_ENUM(RenderWindowLayoutType)

  typedef ctkVTKAbstractView Superclass;
  explicit ctkVTKSliceView(QWidget* parent = nullptr);
  ~ctkVTKSliceView() override;

  Q_INVOKABLE vtkLightBoxRendererManager* lightBoxRendererManager() const;
  Q_INVOKABLE vtkRenderer* overlayRenderer() const;
  Q_INVOKABLE vtkCornerAnnotation* overlayCornerAnnotation() const;
  vtkAlgorithmOutput* imageDataConnection() const;

  QColor highlightedBoxColor() const;
  double colorWindow() const;
  double colorLevel() const;
  int lightBoxRendererManagerRowCount() const;
  int lightBoxRendererManagerColumnCount() const;
  RenderWindowLayoutType renderWindowLayoutType() const;

public Q_SLOTS:
  /// Shows the image of the given output (null shows none).
  void setImageDataConnection(vtkAlgorithmOutput* newImageDataConnection);
  void setHighlightedBoxColor(const QColor& newHighlightedBoxColor);
  void setColorWindow(double newColorWindow);
  void setColorLevel(double newColorLevel);
  void setLightBoxRendererManagerRowCount(int newRowCount);
  void setLightBoxRendererManagerColumnCount(int newColumnCount);
  void setRenderWindowLayoutType(ctkVTKSliceView::RenderWindowLayoutType layoutType);
  void setRenderWindowLayout(int rowCount, int columnCount);
  void setBackgroundColor(const QColor& newBackgroundColor) override;
  /// Fits the shared camera of the lightbox renderers to their content.
  void resetCamera();

Q_SIGNALS:
  /// The size of the drawing area changed (widget pixels).
  void resized(const QSize& size);

protected:
  ctkVTKSliceView(ctkVTKSliceViewPrivate* pimpl, QWidget* parent);

private:
  Q_DECLARE_PRIVATE(ctkVTKSliceView);
  Q_DISABLE_COPY(ctkVTKSliceView);
};

#endif
