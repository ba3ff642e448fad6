#ifndef qTarnelSubjectHierarchySettingsPanel_h
#define qTarnelSubjectHierarchySettingsPanel_h

#include <ctkSettingsPanel.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchySettingsPanelPrivate;

/// \brief The "Subject hierarchy" page of the application settings: the
/// automatic deletion of children, the patient and study tags shown in item
/// names and the use of the terminology selector for colours.
class qTarnelSubjectHierarchySettingsPanel : public ctkSettingsPanel
{
  Q_OBJECT

public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSubjectHierarchySettingsPanel(QWidget* parent = nullptr);
  ~qTarnelSubjectHierarchySettingsPanel() override;

protected Q_SLOTS:
  // The values reach the settings through the registered properties.
  void setAutoDeleteSubjectHierarchyChildrenEnabled(bool on);
  void setDisplayPatientIDEnabled(bool on);
  void setDisplayPatientBirthDateEnabled(bool on);
  void setDisplayStudyIDEnabled(bool on);
  void setDisplayStudyDateEnabled(bool on);
  void setUseTerminology(bool on);

protected:
  QScopedPointer<qTarnelSubjectHierarchySettingsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchySettingsPanel);
  Q_DISABLE_COPY(qTarnelSubjectHierarchySettingsPanel);
};

#endif
