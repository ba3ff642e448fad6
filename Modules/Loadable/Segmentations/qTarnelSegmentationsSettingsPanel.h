#ifndef qTarnelSegmentationsSettingsPanel_h
#define qTarnelSegmentationsSettingsPanel_h

#include "qTarnelSegmentationsModuleExport.h"

#include <ctkSettingsPanel.h>

#include <QScopedPointer>

class qTarnelSegmentationsSettingsPanelPrivate;
class vtkTarnelSegmentationsModuleLogic;

/// \brief The "Segmentations" page of the settings dialog: automatic
/// opacities of loaded segmentations, default surface smoothing, the
/// terminology selector in segment tables, the default terminology entry of
/// new segments, the default overwrite mode and what editing a hidden
/// segment does (keys of the group "Segmentations"). Surface smoothing and
/// the overwrite mode are pushed into the segmentations logic at start-up
/// completion and on every change.
class QTARNELSEGMENTATIONSMODULE_EXPORT qTarnelSegmentationsSettingsPanel : public ctkSettingsPanel
{
  Q_OBJECT
  Q_PROPERTY(QString defaultTerminologyEntry READ defaultTerminologyEntry WRITE setDefaultTerminologyEntry NOTIFY
      defaultTerminologyEntryChanged)
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSegmentationsSettingsPanel(QWidget* parent = nullptr);
  ~qTarnelSegmentationsSettingsPanel() override;

  /// The logic is held weakly.
  Q_INVOKABLE vtkTarnelSegmentationsModuleLogic* segmentationsLogic() const;
  Q_INVOKABLE void setSegmentationsLogic(vtkTarnelSegmentationsModuleLogic* logic);

  QString defaultTerminologyEntry() const;

Q_SIGNALS:
  void defaultTerminologyEntryChanged(QString terminologyStr);

public Q_SLOTS:
  void setAutoOpacities(bool on);
  void setDefaultSurfaceSmoothing(bool on);
  void setUseTerminology(bool on);
  void onEditDefaultTerminologyEntry();
  /// Stores the entry and shows it on the edit button ("category/type");
  /// does not emit defaultTerminologyEntryChanged.
  void setDefaultTerminologyEntry(QString entry);
  void updateDefaultSegmentationNodeFromWidget();
  void setDefaultOverwriteMode(QString mode);
  void updateDefaultOverwriteModeFromWidget();

protected:
  QScopedPointer<qTarnelSegmentationsSettingsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentationsSettingsPanel);
  Q_DISABLE_COPY(qTarnelSegmentationsSettingsPanel);
};

#endif
