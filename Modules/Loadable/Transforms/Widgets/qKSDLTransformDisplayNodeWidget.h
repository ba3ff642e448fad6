#ifndef qKSDLTransformDisplayNodeWidget_h
#define qKSDLTransformDisplayNodeWidget_h

#include "qTarnelTransformsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

class qKSDLTransformDisplayNodeWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLTransformDisplayNode;
class vtkKSDLTransformNode;

/// \brief Edits how a transform is shown in the views and its interaction
/// handles.
///
/// The widget is bound to the transform display node of the transform node
/// it is given: every control writes straight into that display node and
/// every modification of the display node refreshes every control. Two
/// groups: "Interaction" (handles in 3D and slice views, the kinds and
/// components enabled, their size) and "Visualization" (visibility in slice
/// and 3D views, region, glyph, grid or contour drawing with their
/// parameters, colours). Without a transform display node the widget is
/// disabled; it never creates one.
class QTARNELTRANSFORMSMODULEWIDGETS_EXPORT qKSDLTransformDisplayNodeWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLTransformDisplayNodeWidget(QWidget* parent = nullptr);
  ~qKSDLTransformDisplayNodeWidget() override;

  /// The display node edited (null when none).
  vtkKSDLTransformDisplayNode* ksdlTransformDisplayNode() const;

public Q_SLOTS:
  void setKSDLTransformNode(vtkKSDLTransformNode* transformNode);
  void setKSDLTransformNode(vtkKSDLNode* node);

  void setVisibility(bool);
  void setVisibility2d(bool);
  void setVisibility3d(bool);
  void setGlyphVisualizationMode(bool);
  void setGridVisualizationMode(bool);
  void setContourVisualizationMode(bool);
  void regionNodeChanged(vtkKSDLNode* node);
  void glyphPointsNodeChanged(vtkKSDLNode* node);
  void setGlyphSpacingMm(double);
  void setGlyphScalePercent(double);
  void setGlyphDisplayRangeMm(double min, double max);
  void setGlyphType(int);
  void setGlyphTipLengthPercent(double);
  void setGlyphDiameterMm(double);
  void setGlyphShaftDiameterPercent(double);
  void setGlyphResolution(double);
  void setSliceIntersectionThickness(int);
  void setGlyphResolution2D(double);
  void setGlyphTipLengthPercent2D(double);
  void setGridScalePercent(double);
  void setGridSpacingMm(double);
  void setGridLineDiameterMm(double);
  void setGridResolutionMm(double);
  void setGridShowNonWarped(bool);
  void setContourLevelsMm(QString);
  void setContourResolutionMm(double);
  void setContourOpacityPercent(double);

  void setEditorVisibility(bool);
  void setEditorVisibility3d(bool);
  void setEditorVisibility2d(bool);
  void setEditorTranslationEnabled(bool);
  void setEditorRotationEnabled(bool);
  void setEditorScalingEnabled(bool);
  void setEditorTranslationSliceEnabled(bool);
  void setEditorRotationSliceEnabled(bool);
  void setEditorScalingSliceEnabled(bool);
  void updateEditorBounds();
  void updateTranslationComponentVisibility();
  void updateRotationComponentVisibility();
  void updateScalingComponentVisibility();
  void updateInteractionHandleScale();

  void setColorTableNode(vtkKSDLNode* colorNode);
  void colorUpdateRange();
  void onColorInteractionEvent();
  void onColorModifiedEvent();

protected Q_SLOTS:
  void updateWidgetFromDisplayNode();
  void updateInteraction3DWidgetsFromDisplayNode();
  void updateInteractionSliceWidgetsFromDisplayNode();

protected:
  QScopedPointer<qKSDLTransformDisplayNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLTransformDisplayNodeWidget);
  Q_DISABLE_COPY(qKSDLTransformDisplayNodeWidget);
};

#endif
