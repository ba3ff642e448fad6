#ifndef ctkLanguageComboBox_h
#define ctkLanguageComboBox_h

#include "ctkWidgetsExport.h"

#include <QComboBox>
#include <QScopedPointer>

class ctkLanguageComboBoxPrivate;

/// \brief A combo box of the languages that have translation files.
///
/// The items are the default language, then one per translation file
/// ("<name>_<locale>.qm", e.g. "app_fr.qm" or "app_pt_BR.qm") found in the
/// directories. currentLanguage is the locale name ("fr", "pt_BR").
class CTKWIDGETS_EXPORT ctkLanguageComboBox : public QComboBox
{
  Q_OBJECT
  Q_PROPERTY(QString defaultLanguage READ defaultLanguage WRITE setDefaultLanguage)
  Q_PROPERTY(
    QString currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageNameChanged USER true)
  Q_PROPERTY(QStringList directories READ directories WRITE setDirectories)
  Q_PROPERTY(bool countryFlagsVisible READ countryFlagsVisible WRITE setCountryFlagsVisible)

public:
  explicit ctkLanguageComboBox(QWidget* parent = nullptr);
  ctkLanguageComboBox(const QString& defaultLanguage, QWidget* parent = nullptr);
  ~ctkLanguageComboBox() override;

  QString defaultLanguage() const;
  void setDefaultLanguage(const QString& localeCode);
  QString currentLanguage() const;
  QStringList directories() const;
  void setDirectories(const QStringList& dir);
  bool countryFlagsVisible() const;
  void setCountryFlagsVisible(bool visible);

  /// The locale names listed, in item order.
  QStringList languages() const;

public Q_SLOTS:
  /// Selects a listed language; false (and no change) when it is not listed.
  bool setCurrentLanguage(const QString& localeCode);
  /// Scans the directories again.
  void refresh();

Q_SIGNALS:
  void currentLanguageNameChanged(const QString& name);

protected Q_SLOTS:
  void onLanguageChanged(int index);

protected:
  QScopedPointer<ctkLanguageComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkLanguageComboBox)
  Q_DISABLE_COPY(ctkLanguageComboBox)
};

#endif
