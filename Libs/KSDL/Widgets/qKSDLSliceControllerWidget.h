#ifndef qKSDLSliceControllerWidget_h
#define qKSDLSliceControllerWidget_h

#include "qKSDLViewControllerBar.h"

#include <QColor>

class QButtonGroup;
class QToolButton;
class ctkSliderWidget;
class qKSDLSliceControllerWidgetPrivate;
class vtkAlgorithmOutput;
class vtkCollection;
class vtkKSDLNode;
class vtkKSDLSliceCompositeNode;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;

/// \brief Controller bar of one slice view: offset slider, orientation,
/// fit to window, linking and the label-map, foreground and background
/// layers of the view's slice logic.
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
  /// The slice logics of all slice views (not owned).
  Q_INVOKABLE void setSliceLogics(vtkCollection* logics);
  /// Must not be exclusive.
  Q_INVOKABLE void setControllerButtonGroup(QButtonGroup* group);
  Q_INVOKABLE vtkAlgorithmOutput* imageDataConnection() const;
  Q_INVOKABLE ctkSliderWidget* sliceOffsetSlider() const;
  Q_INVOKABLE QToolButton* fitToWindowToolButton() const;
  Q_INVOKABLE void setSliceOffsetRange(double min, double max);
  /// Snapshot of the scene's nodes of a class for undo (null without scene).
  Q_INVOKABLE vtkCollection* saveNodesForUndo(const QString& className);

  QString sliceViewName() const;
  QString sliceViewLabel() const;
  QColor sliceViewColor() const;
  double sliceOffsetResolution() const;
  QString sliceOrientation() const;
  bool showSliceOffsetSlider() const;
  bool isLinked() const;
  bool isCompareView() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode);
  void setSliceViewSize(const QSize& size);
  void setImageDataConnection(vtkAlgorithmOutput* connection);

  void setSliceViewName(const QString& name);
  void setSliceViewLabel(const QString& label);
  void setSliceViewColor(const QColor& color);
  void setSliceLink(bool linked);
  void setHotLinked(bool linked);

  void setSliceOffsetResolution(double resolution);
  void setSliceOffsetValue(double offset);
  void trackSliceOffsetValue(double offset);
  void setShowSliceOffsetSlider(bool show);
  void fitSliceToBackground();
  void setSliceOrientation(const QString& orientation);
  void setMoreButtonVisible(bool visible);
  bool isMoreButtonVisible() const;
  void moveBackgroundComboBox(bool move);

  void setLabelMapOpacity(double opacity);
  void setForegroundOpacity(double opacity);
  void showLabelOutline(bool show);
  void setCompositing(int mode);
  void setCompositingToAlphaBlend();
  void setCompositingToReverseAlphaBlend();
  void setCompositingToAdd();
  void setCompositingToSubtract();
  void setForegroundInterpolation(bool interpolate);
  void setBackgroundInterpolation(bool interpolate);

  // View options (visibility in 3D, spacing, field of view, markers)
  void setSliceVisible(bool visible);
  void setSliceEdgeVisibility3D(bool visible);
  void rotateSliceToLowestVolumeAxes();
  void setSliceSpacingMode(bool automatic);
  void setSliceSpacing(double spacing);
  void setSliceFOV(double fov);
  void setOrientationMarkerType(int type);
  void setOrientationMarkerSize(int size);
  void setRulerType(int type);
  void setRulerColor(int color);

  void updateWidgetFromKSDLView() override;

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
