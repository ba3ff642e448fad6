#ifndef qTarnelScalarVolumeDisplayWidget_h
#define qTarnelScalarVolumeDisplayWidget_h

#include "qTarnelVolumesModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

class qTarnelScalarVolumeDisplayWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLScalarVolumeDisplayNode;
class vtkKSDLScalarVolumeNode;

/// \brief Edits how a scalar volume is drawn in the slice views: colour
/// table, interpolation, window/level, threshold and one-click display
/// presets. Every control writes into the volume's scalar volume display
/// node, which the widget follows.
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

  bool isColorTableComboBoxEnabled() const;
  void setColorTableComboBoxEnabled(bool enable);
  bool isKSDLWindowLevelWidgetEnabled() const;
  void setKSDLWindowLevelWidgetEnabled(bool enable);

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLNode* node);
  void setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode);
  void setInterpolate(bool interpolate);
  void setColorNode(vtkKSDLNode* colorNode);
  /// Applies the display preset of the volumes logic with that identifier.
  void setPreset(const QString& presetName);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void onPresetButtonClicked();

protected:
  QScopedPointer<qTarnelScalarVolumeDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScalarVolumeDisplayWidget);
  Q_DISABLE_COPY(qTarnelScalarVolumeDisplayWidget);
};

#endif
