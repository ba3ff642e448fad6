#ifndef qTarnelSettingsInternationalizationPanel_h
#define qTarnelSettingsInternationalizationPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

class qTarnelSettingsInternationalizationPanelPrivate;

/// \brief The "Internationalization" page of the settings dialog: the switch
/// that translates the user interface into the language chosen on the
/// General page, from the next start.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsInternationalizationPanel : public ctkSettingsPanel
{
  Q_OBJECT
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsInternationalizationPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsInternationalizationPanel() override;

protected slots:
  void enableInternationalization(bool value);

protected:
  QScopedPointer<qTarnelSettingsInternationalizationPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsInternationalizationPanel);
  Q_DISABLE_COPY(qTarnelSettingsInternationalizationPanel);
};

#endif
