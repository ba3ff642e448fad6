#ifndef qTarnelCropVolumeModuleWidget_h
#define qTarnelCropVolumeModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelCropVolumeModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Panel of the Crop Volume module: an editor of a crop parameter
/// node (input volume, ROI, output volume, interpolation), the fitting of
/// the ROI to the volume, the reorientation of the input, and "Apply".
///
/// Every control writes one property of the parameter node; every change of
/// the node, of its input volume or of its ROI refreshes the whole panel.
/// Problems with the inputs are listed in red under the sections; "Fix"
/// repairs those that can be repaired.
class qTarnelCropVolumeModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelCropVolumeModuleWidget(QWidget* parent = nullptr);
  ~qTarnelCropVolumeModuleWidget() override;

  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  void enter() override;

  /// True when the inputs can be cropped; \a message lists the problems,
  /// \a autoFixAvailable whether "Fix" can repair them (repaired at once
  /// when \a autoFixProblems).
  bool checkInputs(bool& autoFixAvailable, QString& message, bool autoFixProblems);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setParametersNode(vtkKSDLNode* node);
  void setInputVolume(vtkKSDLNode* node);
  void setInputROI(vtkKSDLNode* node);
  void setOutputVolume(vtkKSDLNode* node);
  void setFitROIMode(int mode);
  void updateWidgetFromKSDL();
  void onApply();
  void onROIFit();

protected Q_SLOTS:
  void initializeInputROI(vtkKSDLNode* node);
  void onInputROIAdded(vtkKSDLNode* node);
  void onROIVisibilityChanged(bool visible);
  void onInterpolationEnabled(bool interpolationEnabled);
  void onSpacingScalingValueChanged(double value);
  void onIsotropicModeChanged(bool isotropic);
  void onInterpolationModeChanged();
  void onFillValueChanged(double value);
  void onVolumeInformationSectionClicked(bool isOpen);
  void onReorientInputVolumeInitialize();
  void onReorientInputVolumeApply();
  void onReorientInputVolumeCancel();
  void onFixAlignment();
  void onKSDLSceneEndBatchProcessEvent();
  void updateVolumeInfo();
  /// A change of the parameter node, the input volume or the ROI.
  void onInputsModified();

protected:
  void setup() override;

  QScopedPointer<qTarnelCropVolumeModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCropVolumeModuleWidget);
  Q_DISABLE_COPY(qTarnelCropVolumeModuleWidget);
};

#endif
