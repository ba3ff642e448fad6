/*
 * Fills a combo box with languages derived from the names of .qm files, with the locale code as
 * item data and a readable name as text. Setting the default language or the directories runs
 * refresh(), which rebuilds the list with signals blocked and reports a changed selection once at
 * the end. A selection made by the user or by setCurrentLanguage() reaches the same signal through
 * onLanguageChanged().
 */
#include "ctkLanguageComboBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

class ctkLanguageComboBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkLanguageComboBox);

protected:
  ctkLanguageComboBox* const q_ptr;

public:
  explicit ctkLanguageComboBoxPrivate(ctkLanguageComboBox& object)
    : q_ptr(&object)
  {
  }
  void addLanguage(const QString& localeCode);
  static QString localeCodeOfFile(const QString& fileName);

  QString DefaultLanguage;
  QStringList Directories;
  bool CountryFlagsVisible = true;
};

QString ctkLanguageComboBoxPrivate::localeCodeOfFile(const QString& fileName)
{
  // "name_fr.qm" -> "fr", "name_pt_BR.qm" -> "pt_BR".
  const QString base = QFileInfo(fileName).completeBaseName();
  const QStringList parts = base.split(QLatin1Char('_'));
  if (parts.size() < 2)
  {
    return QString();
  }
  const QString last = parts.last();
  // Three parts are needed because with two the part before the last is the file's own name. The
  // upper-case test tells a country from a language: "my_app_fr" also has three parts, but gives
  // "fr", not "app_fr".
  if (parts.size() >= 3 && last.size() == 2 && last.at(0).isUpper())
  {
    return parts.at(parts.size() - 2) + QLatin1Char('_') + last;
  }
  return last;
}

void ctkLanguageComboBoxPrivate::addLanguage(const QString& localeCode)
{
  Q_Q(ctkLanguageComboBox);
  // The data lookup keeps codes unique: a default language that also has a file stays at its first
  // place and is not added again.
  if (localeCode.isEmpty() || q->findData(localeCode) >= 0)
  {
    return;
  }
  const QLocale locale(localeCode);
  // QLocale turns a name it cannot interpret into the C locale, so a file whose last part names no
  // language adds no item.
  if (locale.language() == QLocale::C)
  {
    return;
  }
  QString name = QLocale::languageToString(locale.language());
  if (localeCode.contains(QLatin1Char('_')))
  {
    name += QStringLiteral(" (%1)").arg(QLocale::countryToString(locale.country()));
  }
  q->addItem(name, localeCode);
}

//-----------------------------------------------------------------------------
ctkLanguageComboBox::ctkLanguageComboBox(QWidget* parent)
  : QComboBox(parent)
  , d_ptr(new ctkLanguageComboBoxPrivate(*this))
{
  connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ctkLanguageComboBox::onLanguageChanged);
}

ctkLanguageComboBox::ctkLanguageComboBox(const QString& defaultLanguage, QWidget* parent)
  : ctkLanguageComboBox(parent)
{
  setDefaultLanguage(defaultLanguage);
}

ctkLanguageComboBox::~ctkLanguageComboBox() = default;

QString ctkLanguageComboBox::defaultLanguage() const
{
  Q_D(const ctkLanguageComboBox);
  return d->DefaultLanguage;
}

void ctkLanguageComboBox::setDefaultLanguage(const QString& localeCode)
{
  Q_D(ctkLanguageComboBox);
  d->DefaultLanguage = localeCode;
  refresh();
}

QString ctkLanguageComboBox::currentLanguage() const
{
  // Without a current item the data is an invalid variant, which gives an empty string.
  return currentData().toString();
}

bool ctkLanguageComboBox::setCurrentLanguage(const QString& localeCode)
{
  const int index = findData(localeCode);
  if (index < 0)
  {
    return false;
  }
  setCurrentIndex(index);
  return true;
}

QStringList ctkLanguageComboBox::directories() const
{
  Q_D(const ctkLanguageComboBox);
  return d->Directories;
}

void ctkLanguageComboBox::setDirectories(const QStringList& dirs)
{
  Q_D(ctkLanguageComboBox);
  d->Directories = dirs;
  refresh();
}

bool ctkLanguageComboBox::countryFlagsVisible() const
{
  Q_D(const ctkLanguageComboBox);
  return d->CountryFlagsVisible;
}

void ctkLanguageComboBox::setCountryFlagsVisible(bool visible)
{
  Q_D(ctkLanguageComboBox);
  // No flag pictures are shipped: the setting is kept for the caller.
  d->CountryFlagsVisible = visible;
}

QStringList ctkLanguageComboBox::languages() const
{
  QStringList result;
  for (int i = 0; i < count(); ++i)
  {
    result << itemData(i).toString();
  }
  return result;
}

void ctkLanguageComboBox::refresh()
{
  Q_D(ctkLanguageComboBox);
  const QString current = currentLanguage();
  // Clearing and filling move the current index; blocked signals keep these steps from
  // onLanguageChanged(). The former state is restored below, so a block set by the caller stays in
  // force.
  const bool wasBlocked = blockSignals(true);
  clear();
  d->addLanguage(d->DefaultLanguage);
  QStringList codes;
  for (const QString& directory : d->Directories)
  {
    // An empty name is no folder (not the current folder).
    if (directory.isEmpty())
    {
      continue;
    }
    for (const QFileInfo& file : QDir(directory).entryInfoList({ QStringLiteral("*.qm") }, QDir::Files, QDir::Name))
    {
      codes << ctkLanguageComboBoxPrivate::localeCodeOfFile(file.fileName());
    }
  }
  codes.removeDuplicates();
  // The order is by code across all directories, not by shown name. The default language is
  // already in the list and stays first.
  codes.sort();
  for (const QString& code : codes)
  {
    d->addLanguage(code);
  }
  int index = findData(current);
  // The former selection wins if it is still listed, then the default. If neither is listed, index
  // stays -1 and nothing is selected.
  if (index < 0)
  {
    index = findData(d->DefaultLanguage);
  }
  setCurrentIndex(index);
  blockSignals(wasBlocked);
  if (currentLanguage() != current)
  {
    emit currentLanguageNameChanged(currentLanguage());
  }
}

void ctkLanguageComboBox::onLanguageChanged(int)
{
  emit currentLanguageNameChanged(currentLanguage());
}
