#ifndef qTarnelSettingsUserInformationPanel_h
#define qTarnelSettingsUserInformationPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>
#include <ctkVTKObject.h>

class qTarnelSettingsUserInformationPanelPrivate;
class vtkPersonInformation;

/// \brief The "User" page of the settings dialog: name, login, e-mail,
/// organization and roles of the person using the application.
///
/// Each committed field edits the application logic's user information at
/// once (which the application stores); apply and reset act on a text
/// snapshot of it.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsUserInformationPanel : public ctkSettingsPanel
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsUserInformationPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsUserInformationPanel() override;

  Q_INVOKABLE virtual void setUserInformation(vtkPersonInformation* userInfo);

public slots:
  void resetSettings() override;
  void applySettings() override;
  void updateFromUserInformation();
  void onNameChanged();
  void onLoginChanged();
  void onEmailChanged(QString value);
  void onOrganizationChanged();
  void onOrganizationRoleChanged();
  void onProcedureRoleChanged();

protected:
  void resetWarnings();

  QScopedPointer<qTarnelSettingsUserInformationPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsUserInformationPanel);
  Q_DISABLE_COPY(qTarnelSettingsUserInformationPanel);
};

#endif
