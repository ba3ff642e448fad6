#ifndef qTarnelSettingsStylesPanel_h
#define qTarnelSettingsStylesPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

#include <QFont>
#include <QStringList>

class qTarnelSettingsStylesPanelPrivate;

/// \brief The "Appearance" page of the settings dialog: tool tips, the
/// application font, tool-button text, geometry restore, the widget style
/// (the styles of Qt's style factory other than Qt's own) and additional
/// folders holding style plug-ins.
///
/// Every choice acts at once; the style folders also ask for a restart.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsStylesPanel : public ctkSettingsPanel
{
  Q_OBJECT
  Q_PROPERTY(QString currentStyle READ currentStyle WRITE setCurrentStyle NOTIFY currentStyleChanged)
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsStylesPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsStylesPanel() override;

  QString currentStyle() const;

  /// The keys of Qt's style factory that are not Qt's own styles.
  static QStringList availableTarnelStyles();

signals:
  void currentStyleChanged(const QString& style);

public slots:
  void setCurrentStyle(const QString& style);

protected slots:
  void onAdditionalStylePathsChanged();
  void onAddStyleAdditionalPathClicked();
  void onRemoveStyleAdditionalPathClicked();
  void onStyleChanged(const QString& name);
  void onFontChanged(QFont font);
  void onShowToolTipsToggled(bool disable);
  void onShowToolButtonTextToggled(bool enable);

protected:
  QScopedPointer<qTarnelSettingsStylesPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsStylesPanel);
  Q_DISABLE_COPY(qTarnelSettingsStylesPanel);
};

#endif
