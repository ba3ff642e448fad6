#ifndef qKSDLSliceControllerWidget_h
#define qKSDLSliceControllerWidget_h

#include "qKSDLViewControllerBar.h"

#include <QColor>

class QButtonGroup;
class QToolButton;
class qKSDLSliceControllerWidgetPrivate;
class qKSDLSliderWidget;
class vtkAlgorithmOutput;
class vtkCollection;
class vtkKSDLNode;
class vtkKSDLSliceCompositeNode;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;

/// \brief Controller bar of one slice view.
///
/// The bar row holds the fit-to-window button and the slice offset slider;
/// the popup holds the link button, the orientation selector, the view
/// option buttons and their menus (3D visibility and slice model, reformat
/// widget, spacing and field of view, rotation to the volume plane,
/// orientation marker, ruler, thick slab), then one row per layer:
/// segmentation, label map, foreground and background.
///
/// Edits of the view's own slice and composite nodes go through the slice
/// logic's interaction brackets so that linked views follow; a few settings
/// (compositing, markers, ruler, slab type, reformat widget, field of view,
/// interpolation) are copied to every view by the controller when linked.
class QKSDLWIDGETS_EXPORT qKSDLSliceControllerWidget : public qKSDLViewControllerBar
{
  Q_OBJECT
  Q_PROPERTY(QString sliceViewName READ sliceViewName WRITE setSliceViewName)
  Q_PROPERTY(QString sliceViewLabel READ sliceViewLabel WRITE setSliceViewLabel)
  Q_PROPERTY(QColor sliceViewColor READ sliceViewColor WRITE setSliceViewColor)
  Q_PROPERTY(double sliceOffsetResolution READ sliceOffsetResolution WRITE setSliceOffsetResolution)
  Q_PROPERTY(bool moreButtonVisibility READ isMoreButtonVisible WRITE setMoreButtonVisible)
  Q_PROPERTY(QString sliceOrientation READ sliceOrientation WRITE setSliceOrientation)
  Q_PROPERTY(bool showSliceOffsetSlider READ showSliceOffsetSlider WRITE setShowSliceOffsetSlider)
public:
  typedef qKSDLViewControllerBar Superclass;
  explicit qKSDLSliceControllerWidget(QWidget* parent = nullptr);
  ~qKSDLSliceControllerWidget() override;

  Q_INVOKABLE void setSliceLogic(vtkKSDLSliceLogic* logic);
  Q_INVOKABLE vtkKSDLSliceLogic* sliceLogic() const;
  Q_INVOKABLE vtkKSDLSliceNode* ksdlSliceNode() const;
  Q_INVOKABLE vtkKSDLSliceCompositeNode* ksdlSliceCompositeNode() const;
  /// The slice logics of all slice views (neither owned nor referenced).
  Q_INVOKABLE void setSliceLogics(vtkCollection* logics);
  /// Must not be exclusive.
  Q_INVOKABLE void setControllerButtonGroup(QButtonGroup* group);
  Q_INVOKABLE vtkAlgorithmOutput* imageDataConnection() const;
  Q_INVOKABLE qKSDLSliderWidget* sliceOffsetSlider() const;
  Q_INVOKABLE QToolButton* fitToWindowToolButton() const;
  Q_INVOKABLE void setSliceOffsetRange(double min, double max);

  QString sliceViewName() const;
  QString sliceViewLabel() const;
  QColor sliceViewColor() const;
  double sliceOffsetResolution() const;
  QString sliceOrientation() const;
  bool showSliceOffsetSlider() const;
  /// With a composite node its linked-control flag, else the link button.
  bool isLinked() const;
  /// Whether the view's layout name begins with "Compare".
  bool isCompareView() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode);
  void setSliceViewSize(const QSize& size);
  void setImageDataConnection(vtkAlgorithmOutput* connection);
  void updateWidgetFromKSDLView() override;

  void setSliceViewName(const QString& name);
  void setSliceViewLabel(const QString& label);
  void setSliceViewColor(const QColor& color);
  void setSliceLink(bool linked);
  void setHotLinked(bool linked);

  // Bar row and popup frame
  void setSliceOffsetResolution(double resolution);
  void setSliceOffsetValue(double offset);
  void trackSliceOffsetValue(double offset);
  void setShowSliceOffsetSlider(bool show);
  void fitSliceToBackground();
  void setSliceOrientation(const QString& orientation);
  void setMoreButtonVisible(bool visible);
  bool isMoreButtonVisible() const;
  void moveBackgroundComboBox(bool move);

  // Layer rows and compositing
  void setLabelMapHidden(bool hide);
  void setForegroundHidden(bool hide);
  void setBackgroundHidden(bool hide);
  void setLabelMapOpacity(double opacity);
  void setForegroundOpacity(double opacity);
  void setBackgroundOpacity(double opacity);
  void showLabelOutline(bool show);
  void setCompositing(int mode);
  void setCompositingToAlphaBlend();
  void setCompositingToReverseAlphaBlend();
  void setCompositingToAdd();
  void setCompositingToSubtract();
  void setClipToBackground(bool clip);
  void setForegroundInterpolation(bool interpolate);
  void setBackgroundInterpolation(bool interpolate);

  // Segmentation row
  void updateSegmentationControlsVisibility();
  void setSegmentationHidden(bool hide);
  void setSegmentationOpacity(double opacity);
  void toggleSegmentationOutlineFill();

  // View option menus
  void setSliceVisible(bool visible);
  void setSliceEdgeVisibility3D(bool visible);
  void showReformatWidget(bool show);
  void lockReformatWidgetToCamera(bool lock);
  void rotateSliceToLowestVolumeAxes();
  void setSliceSpacingMode(bool automatic);
  void setSliceSpacing(double spacing);
  void setSliceFOV(double fov);
  void setSliceModelMode(int mode);
  void setSliceModelModeVolumes();
  void setSliceModelMode2D();
  void setSliceModelMode2D_Volumes();
  void setSliceModelModeVolumes_2D();
  void setSliceModelModeCustom();
  void setSliceModelFOV(int index, double fov);
  void setSliceModelFOVX(double fov);
  void setSliceModelFOVY(double fov);
  void setSliceModelOrigin(int index, double origin);
  void setSliceModelOriginX(double origin);
  void setSliceModelOriginY(double origin);
  void setSliceModelDimension(int index, int dimension);
  void setSliceModelDimensionX(int dimension);
  void setSliceModelDimensionY(int dimension);
  void setOrientationMarkerType(int type);
  void setOrientationMarkerSize(int size);
  void setRulerType(int type);
  void setRulerColor(int color);
  void showSlabReconstructionWidget(bool show);
  void toggleSlabReconstructionInteractive(bool interactive);
  void setSlabReconstructionType(int type);
  void setSlabReconstructionThickness(double thickness);

  // Lightbox (kept for scripts; the layout node's view arrangement replaced it)
  void setLightbox(int rows, int columns);
  void setLightboxTo1x1();
  void setLightboxTo1x2();
  void setLightboxTo1x3();
  void setLightboxTo1x4();
  void setLightboxTo1x6();
  void setLightboxTo1x8();
  void setLightboxTo2x2();
  void setLightboxTo3x3();
  void setLightboxTo6x6();

Q_SIGNALS:
  void imageDataConnectionChanged(vtkAlgorithmOutput*);
  void renderRequested();
  void nodeAboutToBeEdited(vtkKSDLNode* node);

protected:
  qKSDLSliceControllerWidget(qKSDLSliceControllerWidgetPrivate* pimpl, QWidget* parent);

private:
  Q_DECLARE_PRIVATE_D(bar_d_ptr, qKSDLSliceControllerWidget);
  Q_DISABLE_COPY(qKSDLSliceControllerWidget);
};

#endif
