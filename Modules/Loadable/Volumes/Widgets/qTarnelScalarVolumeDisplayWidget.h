#ifndef qTarnelScalarVolumeDisplayWidget_h
#define qTarnelScalarVolumeDisplayWidget_h

#include "qTarnelVolumesModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

class qTarnelScalarVolumeDisplayWidgetPrivate;
class ctkVTKHistogram;
class vtkColorTransferFunction;
class vtkKSDLNode;
class vtkKSDLScalarVolumeDisplayNode;
class vtkKSDLScalarVolumeNode;

/// \brief Edits how a scalar volume is drawn in the slice views: colour
/// table, interpolation, inverted colours, scalar mapping, window/level,
/// threshold and one-click display presets, with a histogram of the voxel
/// values drawn over the current window/level and threshold mapping. Every
/// control writes into the volume's scalar volume display node, which the
/// widget follows.
class QTARNELVOLUMESMODULEWIDGETS_EXPORT qTarnelScalarVolumeDisplayWidget : public qTarnelWidget
{
  Q_OBJECT
  Q_PROPERTY(bool enableColorTableComboBox READ isColorTableComboBoxEnabled WRITE setColorTableComboBoxEnabled)
  Q_PROPERTY(bool enableKSDLWindowLevelWidget READ isKSDLWindowLevelWidgetEnabled WRITE setKSDLWindowLevelWidgetEnabled)
public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelScalarVolumeDisplayWidget(QWidget* parent = nullptr);
  ~qTarnelScalarVolumeDisplayWidget() override;

  /// The edited volume (null when none).
  Q_INVOKABLE vtkKSDLScalarVolumeNode* volumeNode() const;
  /// Its scalar volume display node (null when none or of another kind).
  Q_INVOKABLE vtkKSDLScalarVolumeDisplayNode* volumeDisplayNode() const;

  /// The mapping chosen in the combo box: 0 linear, 1 logarithmic, 2
  /// inverse logarithmic (0 when none is chosen).
  int scalarMappingMethod() const;

  /// The background drawn behind the histogram bars (for inspection).
  vtkColorTransferFunction* histogramBackground() const;
  /// The histogram of the voxel values (binned only while the widget is
  /// shown with its histogram section expanded, and the data changed).
  ctkVTKHistogram* histogram() const;

  bool isColorTableComboBoxEnabled() const;
  void setColorTableComboBoxEnabled(bool enable);
  bool isKSDLWindowLevelWidgetEnabled() const;
  void setKSDLWindowLevelWidgetEnabled(bool enable);

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLNode* node);
  void setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode);
  void setInterpolate(bool interpolate);
  void setInvert(bool invert);
  void setScalarMappingMethod(int mappingMethod);
  void setColorNode(vtkKSDLNode* colorNode);
  /// Applies the display preset of the volumes logic with that identifier.
  void setPreset(const QString& presetName);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateHistogram();
  void onPresetButtonClicked();
  void onHistogramSectionExpanded(bool);

protected:
  void showEvent(QShowEvent* event) override;

  QScopedPointer<qTarnelScalarVolumeDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScalarVolumeDisplayWidget);
  Q_DISABLE_COPY(qTarnelScalarVolumeDisplayWidget);
};

#endif
