#ifndef qTarnelPresetComboBox_h
#define qTarnelPresetComboBox_h

#include "qTarnelVolumeRenderingModuleWidgetsExport.h"

#include <qKSDLNodeComboBox.h>

#include <QScopedPointer>
#include <QSize>

class qTarnelPresetComboBoxPrivate;

/// \brief Selector of volume rendering presets (the volume property nodes
/// of its scene), each shown with an icon and a tooltip picture of its
/// colours, as an icon grid or as a plain list.
///
/// A preset's icon is its "IconVolume" node reference's image when it has
/// one, else the resource image ":/presets/<name>", else a stock icon.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelPresetComboBox : public qKSDLNodeComboBox
{
  Q_OBJECT
  Q_PROPERTY(bool showIcons READ showIcons WRITE setShowIcons)
  Q_PROPERTY(bool showLabelsInPopup READ showLabelsInPopup WRITE setShowLabelsInPopup)
  Q_PROPERTY(QSize iconSizeInPopup READ iconSizeInPopup WRITE setIconSizeInPopup)

public:
  typedef qKSDLNodeComboBox Superclass;
  explicit qTarnelPresetComboBox(QWidget* parent = nullptr);
  ~qTarnelPresetComboBox() override;

  bool showIcons() const;
  void setShowIcons(bool show);
  bool showLabelsInPopup() const;
  void setShowLabelsInPopup(bool show);
  QSize iconSizeInPopup() const;
  void setIconSizeInPopup(const QSize& size);

public Q_SLOTS:
  /// Gives the preset's item its icon and tooltip.
  void setIconToPreset(vtkKSDLNode* presetNode);

protected Q_SLOTS:
  /// Text and icon of the closed combo box.
  void updateComboBoxTitleAndIcon(vtkKSDLNode* presetNode);

protected:
  QScopedPointer<qTarnelPresetComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelPresetComboBox);
  Q_DISABLE_COPY(qTarnelPresetComboBox);
};

#endif
