#ifndef qTarnelSettingsDeveloperPanel_h
#define qTarnelSettingsDeveloperPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

class qTarnelSettingsDeveloperPanelPrivate;

/// \brief The "Developer" page of the settings dialog: developer mode,
/// keeping the data files of command-line modules, the GUI-test recorder and
/// the self-test message delay, and a button that starts the form designer.
///
/// The values are only stored: they act where they are read, most at the
/// next start.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsDeveloperPanel : public ctkSettingsPanel
{
  Q_OBJECT
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsDeveloperPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsDeveloperPanel() override;

protected slots:
  void enableDeveloperMode(bool value);
  void enableQtTesting(bool value);
  void preserveCLIModuleDataFiles(bool value);

protected:
  QScopedPointer<qTarnelSettingsDeveloperPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsDeveloperPanel);
  Q_DISABLE_COPY(qTarnelSettingsDeveloperPanel);
};

#endif
