#ifndef qTarnelVolumeRenderingModuleWidget_h
#define qTarnelVolumeRenderingModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelVolumeRenderingModuleWidgetPrivate;
class qTarnelVolumeRenderingPropertiesWidget;
class vtkKSDLDisplayableNode;
class vtkKSDLMarkupsROINode;
class vtkKSDLNode;
class vtkKSDLVolumeNode;
class vtkKSDLVolumePropertyNode;
class vtkKSDLVolumeRenderingDisplayNode;

/// \brief Panel of the Volume Rendering module.
///
/// The user picks a volume in the tree; the panel finds its volume
/// rendering display node through the logic, making a hidden one when the
/// volume has none, and edits it: visibility, preset, transfer functions,
/// cropping by a markups ROI, rendering method and its options, clipping,
/// the synchronisation with the volume's own display, and the rendering
/// techniques of the 3D views showing it. Display nodes are looked up each
/// time, never kept.
class qTarnelVolumeRenderingModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelVolumeRenderingModuleWidget(QWidget* parent = nullptr);
  ~qTarnelVolumeRenderingModuleWidget() override;

  Q_INVOKABLE vtkKSDLVolumeNode* ksdlVolumeNode() const;
  Q_INVOKABLE vtkKSDLDisplayableNode* ksdlROINode() const;
  Q_INVOKABLE vtkKSDLMarkupsROINode* ksdlMarkupsROINode() const;
  Q_INVOKABLE vtkKSDLVolumePropertyNode* ksdlVolumePropertyNode() const;
  Q_INVOKABLE vtkKSDLVolumeRenderingDisplayNode* ksdlDisplayNode() const;

  /// Adds the page of a rendering method's options, for its display node class.
  void addRenderingMethodWidget(const QString& methodClassName, qTarnelVolumeRenderingPropertiesWidget* widget);

  void enter() override;
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  double nodeEditable(vtkKSDLNode* node) override;

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLNode* node);
  void setKSDLROINode(vtkKSDLNode* node);
  void setKSDLVolumePropertyNode(vtkKSDLNode* node);
  void fitROIToVolume();

protected Q_SLOTS:
  void onCurrentKSDLVolumeNodeChanged(vtkKSDLNode* node);
  void onVisibilityChanged(bool visible);
  void onCropToggled(bool crop);
  void onCurrentKSDLROINodeChanged(vtkKSDLNode* node);
  void onCurrentKSDLVolumePropertyNodeChanged(vtkKSDLNode* node);
  void onNewVolumePropertyAdded(vtkKSDLNode* node);
  void onCurrentRenderingMethodChanged(int index);
  void onCurrentMemorySizeChanged();
  void onCurrentQualityControlChanged(int index);
  void onCurrentFramerateChanged(double fps);
  void onAutoReleaseGraphicsResourcesCheckBoxToggled(bool autoRelease);
  void updateWidgetFromKSDL();
  void updateWidgetFromROINode();
  void synchronizeScalarDisplayNode();
  void setFollowVolumeDisplayNode(bool follow);
  void setIgnoreVolumesThreshold(bool ignore);
  void onThresholdChanged(bool threshold);
  void onROICropDisplayCheckBoxToggled(bool toggle);
  void onChartsExtentChanged();
  void onEffectiveRangeModified();
  void setClippingEnabled(bool state);
  void setSoftEdgeVoxels(double softEdgeVoxels);
  void setClippingBlankVoxelValueAuto(bool state);
  void setClippingBlankVoxelValue(double value);
  void setKSDLClipNode(vtkKSDLNode* clipNode);
  void updateNumberOfComponents();

protected:
  void setup() override;

  QScopedPointer<qTarnelVolumeRenderingModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumeRenderingModuleWidget);
  Q_DISABLE_COPY(qTarnelVolumeRenderingModuleWidget);
};

#endif
