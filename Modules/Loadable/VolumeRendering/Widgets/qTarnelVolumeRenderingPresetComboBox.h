#ifndef qTarnelVolumeRenderingPresetComboBox_h
#define qTarnelVolumeRenderingPresetComboBox_h

#include "qTarnelVolumeRenderingModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QScopedPointer>

class qTarnelVolumeRenderingPresetComboBoxPrivate;
class vtkKSDLNode;
class vtkKSDLVolumePropertyNode;

/// \brief The "Preset:" row of the volume rendering panel: a preset
/// selector over the widget's scene (the scene of presets) and a "Shift:"
/// slider. Choosing a preset copies it into the volume property node being
/// edited; moving the slider asks for the transfer functions to be shifted
/// (presetOffsetChanged), by the distance moved.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelVolumeRenderingPresetComboBox : public qTarnelWidget
{
  Q_OBJECT
  Q_PROPERTY(bool showIcons READ showIcons WRITE setShowIcons)

public:
  typedef qTarnelWidget Superclass;
  explicit qTarnelVolumeRenderingPresetComboBox(QWidget* parent = nullptr);
  ~qTarnelVolumeRenderingPresetComboBox() override;

  Q_INVOKABLE vtkKSDLNode* currentNode() const;
  Q_INVOKABLE QString currentNodeID() const;
  Q_INVOKABLE vtkKSDLVolumePropertyNode* ksdlVolumePropertyNode() const;

  bool showIcons() const;
  void setShowIcons(bool show);

public Q_SLOTS:
  void setCurrentNode(vtkKSDLNode* node);
  void setCurrentNodeID(const QString& nodeID);
  /// The volume property node presets are copied into (others count as none).
  void setKSDLVolumePropertyNode(vtkKSDLNode* node);
  /// Fits the slider to the target's effective range.
  void updatePresetSliderRange();
  /// Copies \a volumePropertyNode (a preset) into the target.
  void applyPreset(vtkKSDLNode* volumePropertyNode);

Q_SIGNALS:
  void currentNodeChanged(vtkKSDLNode* node);
  void currentNodeIDChanged(QString id);
  void presetOffsetChanged(double xOffset, double yOffset, bool dontMoveFirstAndLast);

protected Q_SLOTS:
  void startInteraction();
  void interaction();
  void endInteraction();
  void offsetPreset(double newPosition);
  void resetOffset();

protected:
  QScopedPointer<qTarnelVolumeRenderingPresetComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumeRenderingPresetComboBox);
  Q_DISABLE_COPY(qTarnelVolumeRenderingPresetComboBox);
};

#endif
