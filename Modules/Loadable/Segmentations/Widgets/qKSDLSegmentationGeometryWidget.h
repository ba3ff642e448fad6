#ifndef qKSDLSegmentationGeometryWidget_h
#define qKSDLSegmentationGeometryWidget_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

class qKSDLSegmentationGeometryWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSegmentationNode;
class vtkOrientedImageData;

/// \brief Shows the labelmap geometry of a segmentation (dimensions,
/// spacing, origin, directions) and, with editing enabled, derives a new one
/// from a source node (a volume, a segmentation, a model or a box region)
/// with oversampling, isotropic or typed spacing and padding. The geometry
/// logic does the arithmetic; the widget can write its result into the
/// segmentation and resample the labelmaps to it.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentationGeometryWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool editEnabled READ editEnabled WRITE setEditEnabled)
  Q_PROPERTY(double oversamplingFactor READ oversamplingFactor WRITE setOversamplingFactor)
  Q_PROPERTY(bool isotropicSpacing READ isotropicSpacing WRITE setIsotropicSpacing)
  Q_PROPERTY(bool padSegmentation READ padSegmentation WRITE setPadSegmentation)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSegmentationGeometryWidget(QWidget* parent = nullptr);
  ~qKSDLSegmentationGeometryWidget() override;

  vtkKSDLSegmentationNode* segmentationNode() const;
  QString segmentationNodeID() const;
  bool editEnabled() const;
  vtkKSDLNode* sourceNode() const;
  double oversamplingFactor() const;
  bool isotropicSpacing() const;
  bool padSegmentation() const;
  /// Sets the spacing field (the logic follows through the field's signal).
  void setSpacing(double aSpacing[3]);

  /// Copies the computed geometry (extent, spacing, origin, directions)
  /// into \a outputGeometry; nothing for null.
  Q_INVOKABLE void geometryImageData(vtkOrientedImageData* outputGeometry);

public slots:
  void setSegmentationNode(vtkKSDLSegmentationNode* node);
  void setEditEnabled(bool aEditEnabled);
  /// Selects \a sourceNode as source geometry; a node of another scene is
  /// refused.
  void setSourceNode(vtkKSDLNode* sourceNode);
  void setOversamplingFactor(double aOversamplingFactor);
  void setIsotropicSpacing(bool aIsotropicSpacing);
  void setPadSegmentation(bool aPadSegmentation);
  /// Stores the computed geometry as the segmentation's reference geometry.
  void setReferenceImageGeometryForSegmentationNode();
  /// Resamples the segmentation's labelmaps to the computed geometry.
  void resampleLabelmapsInSegmentationNode();

protected slots:
  void updateWidgetFromKSDL();
  void onSourceNodeChanged(vtkKSDLNode* node);
  void onOversamplingFactorChanged(double factor);
  void onIsotropicSpacingChanged(bool isotropic);
  void onUserSpacingChanged(double* spacing);
  void onPadSegmentationChanged(bool pad);

protected:
  QScopedPointer<qKSDLSegmentationGeometryWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentationGeometryWidget);
  Q_DISABLE_COPY(qKSDLSegmentationGeometryWidget);
};

#endif
