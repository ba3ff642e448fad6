#ifndef qTarnelSettingsGeneralPanel_h
#define qTarnelSettingsGeneralPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

class qTarnelSettingsGeneralPanelPrivate;

/// \brief The "General" page of the settings dialog: default scene folder,
/// splash screen, start-up script, language, confirmations, application
/// update check, documentation addresses, recent-files count and maximum
/// file-name length.
///
/// The default scene folder, the maximum file-name length and the update
/// check act at once; the other values are read where they act.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsGeneralPanel : public ctkSettingsPanel
{
  Q_OBJECT
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsGeneralPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsGeneralPanel() override;

public slots:
  void setDefaultScenePath(const QString& path);
  /// Opens the start-up script in the "Python/Editor" program, or with the
  /// desktop's handler; a missing script is first made from a template.
  void openTarnelRCFile();
  void setMaximumFileNameLength(int length);
  void updateAutoUpdateApplicationFromManager();

protected:
  QScopedPointer<qTarnelSettingsGeneralPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsGeneralPanel);
  Q_DISABLE_COPY(qTarnelSettingsGeneralPanel);
};

#endif
