#ifndef ctkMessageBox_h
#define ctkMessageBox_h

#include "ctkWidgetsExport.h"

#include <QMessageBox>
#include <QScopedPointer>

class ctkMessageBoxPrivate;

/// \brief A message box with a "Don't show this message again" check box.
///
/// With a dontShowAgainSettingsKey, the answer given while the box is
/// checked is stored in the application settings (QSettings()) under that
/// key: the exec() result, i.e. the standard button (e.g. 1024 for Ok) or
/// the index of a custom button. Only answers of the accept, yes and no
/// roles are remembered (never a cancel). While a remembered answer is
/// stored (any value other than -1), exec() returns it without showing the
/// box. Without a key, the choice lasts for the life of the box.
class CTKWIDGETS_EXPORT ctkMessageBox : public QMessageBox
{
  Q_OBJECT
  Q_PROPERTY(bool dontShowAgain READ dontShowAgain WRITE setDontShowAgain)
  Q_PROPERTY(bool dontShowAgainVisible READ isDontShowAgainVisible WRITE setDontShowAgainVisible)
  Q_PROPERTY(QString dontShowAgainSettingsKey READ dontShowAgainSettingsKey WRITE setDontShowAgainSettingsKey)

public:
  explicit ctkMessageBox(QWidget* newParent = nullptr);
  ctkMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons = NoButton,
    QWidget* parent = nullptr, Qt::WindowFlags f = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  ~ctkMessageBox() override;

  bool dontShowAgain() const;
  void setDontShowAgainVisible(bool visible);
  bool isDontShowAgainVisible() const;
  QString dontShowAgainSettingsKey() const;
  /// Setting a key also shows the check box.
  void setDontShowAgainSettingsKey(const QString& key);

  /// Asks "Are you sure you want to exit?" (Ok/Cancel), remembering the
  /// answer under the key; returns true to exit.
  static bool confirmExit(const QString& dontShowAgainKey = QString(), QWidget* parent = nullptr);

public Q_SLOTS:
  /// Checking it (with a key) remembers the accept answer; unchecking
  /// forgets any remembered answer.
  void setDontShowAgain(bool dontShow);
  int exec() override;
  void setVisible(bool visible) override;

protected:
  QScopedPointer<ctkMessageBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkMessageBox)
  Q_DISABLE_COPY(ctkMessageBox)
};

#endif
