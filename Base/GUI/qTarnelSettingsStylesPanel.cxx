/*
 * Applies the look of the application (widget style, font, tool tips, tool-button text) while the
 * user changes it. Extra style folders go on Qt's library path, the style list is then rebuilt
 * from the style factory, and a selection in the combo box creates and installs that style. Set-up
 * follows the same chain: the folders are restored before the list is filled, and the list is
 * filled before the stored style is selected, since a style from an extra folder cannot be found
 * earlier.
 */
#include "qTarnelSettingsStylesPanel.h"
#include "ui_qTarnelSettingsStylesPanel.h"

#include "qTarnelApplication.h"

#include <qTarnelRelativePathMapper.h>

#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QMainWindow>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

class qTarnelSettingsStylesPanelPrivate : public Ui_qTarnelSettingsStylesPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsStylesPanel);

protected:
  qTarnelSettingsStylesPanel* const q_ptr;

public:
  explicit qTarnelSettingsStylesPanelPrivate(qTarnelSettingsStylesPanel& object)
    : q_ptr(&object)
  {
  }
  void init();
  static QStringList qtStyles();
  static bool isQtStyle(const QString& name);
  void populateStyles();
  int styleIndex(const QString& name) const;

  /// The style folders this panel has put on the library path.
  QStringList AdditionalStylePaths;
};

// The names that availableTarnelStyles() leaves out of the list. They are compared as whole names
// without regard to case, so the factory key "fusion" is dropped because of "Fusion".
QStringList qTarnelSettingsStylesPanelPrivate::qtStyles()
{
  return QStringList() << "Windows"
                       << "WindowsCE"
                       << "WindowsXP"
                       << "WindowsVista"
                       << "Motif"
                       << "CDE"
                       << "Plastique"
                       << "Cleanlooks"
                       << "Macintosh"
                       << "Macintosh (aqua)"
                       << "GTK+"
                       << "Fusion";
}

bool qTarnelSettingsStylesPanelPrivate::isQtStyle(const QString& name)
{
  return qtStyles().contains(name, Qt::CaseInsensitive);
}

void qTarnelSettingsStylesPanelPrivate::init()
{
  Q_Q(qTarnelSettingsStylesPanel);
  const QString name = q->objectName();
  this->setupUi(q);
  q->setObjectName(name.isEmpty() ? QString("qTarnelSettingsStylesPanel") : name);

  // 1-2. Connected before registering, so that stored values act at once.
  QObject::connect(this->FontButton, SIGNAL(currentFontChanged(QFont)), q, SLOT(onFontChanged(QFont)));
  QObject::connect(this->ShowToolTipsCheckBox, SIGNAL(toggled(bool)), q, SLOT(onShowToolTipsToggled(bool)));
  QObject::connect(this->ShowToolButtonTextCheckBox, SIGNAL(toggled(bool)), q, SLOT(onShowToolButtonTextToggled(bool)));
  // Done before "font" is registered, so that a stored font replaces the current one and not the
  // reverse. The slot is already connected, but it can only set the application font to the value
  // it has.
  this->FontButton->setCurrentFont(QApplication::font());
  q->registerProperty("no-tooltip", this->ShowToolTipsCheckBox, "checked", SIGNAL(toggled(bool)));
  q->registerProperty("font", this->FontButton, "currentFont", SIGNAL(currentFontChanged(QFont)));
  q->registerProperty("MainWindow/ShowToolButtonText", this->ShowToolButtonTextCheckBox, "checked",
    SIGNAL(toggled(bool)));
  q->registerProperty("MainWindow/RestoreGeometry", this->RestoreUICheckBox, "checked", SIGNAL(toggled(bool)));

  // 3.
  this->AdditionalStylePathMoreButton->setChecked(false);

  // 4.
  QObject::connect(this->AdditionalStylePathsView, SIGNAL(directoryListChanged()), q,
    SLOT(onAdditionalStylePathsChanged()));
  // The setting holds the mapper's relativePaths, not the directoryList of the view. The slot is
  // connected to the view first, so stored folders are on the library path before the styles are
  // listed below.
  qTarnelRelativePathMapper* pathsMapper =
    new qTarnelRelativePathMapper(this->AdditionalStylePathsView, "directoryList", SIGNAL(directoryListChanged()));
  q->registerProperty("Styles/AdditionalPaths", pathsMapper, "relativePaths", SIGNAL(relativePathsChanged(QStringList)),
    qTarnelSettingsStylesPanel::tr("Additional style paths"), ctkSettingsPanel::OptionRequireRestart);

  // 5.
  this->populateStyles();
  // The style slot is not connected yet, so this only moves the combo box and creates no style.
  this->StyleComboBox->setCurrentIndex(this->styleIndex("Tarnel"));

  // 6.
  QObject::connect(this->StyleComboBox, SIGNAL(currentTextChanged(QString)), q, SLOT(onStyleChanged(QString)));
  // The stored name goes through setCurrentStyle(), and the resulting change of the combo box runs
  // onStyleChanged(), which must be connected by now for the style to be installed.
  q->registerProperty("Styles/Style", q, "currentStyle", SIGNAL(currentStyleChanged(QString)),
    qTarnelSettingsStylesPanel::tr("Current style"));

  // 7.
  QObject::connect(this->AddAdditionalStylePathButton, SIGNAL(clicked()), q, SLOT(onAddStyleAdditionalPathClicked()));
  QObject::connect(this->RemoveAdditionalStylePathButton, SIGNAL(clicked()), q,
    SLOT(onRemoveStyleAdditionalPathClicked()));
}

void qTarnelSettingsStylesPanelPrivate::populateStyles()
{
  const QString current = this->StyleComboBox->currentText();
  // Clearing and refilling change the current text several times; unblocked, each change would
  // make onStyleChanged() create a style.
  const bool wasBlocked = this->StyleComboBox->blockSignals(true);
  this->StyleComboBox->clear();
  for (const QString& key : qTarnelSettingsStylesPanel::availableTarnelStyles())
  {
    // Each word starts with a capital: "light tarnel" shows "Light Tarnel".
    QString text = key;
    for (int i = 0; i < text.size(); ++i)
    {
      if (i == 0 || text.at(i - 1) == QLatin1Char(' '))
      {
        text[i] = text.at(i).toUpper();
      }
    }
    this->StyleComboBox->addItem(text);
  }
  const int index = this->styleIndex(current);
  this->StyleComboBox->blockSignals(wasBlocked);
  // Signals are back on here. Refilling has made item 0 current, so a return to "Light Tarnel" at
  // index 1 emits currentTextChanged() and installs that style again, while a return to index 0
  // emits nothing.
  this->StyleComboBox->setCurrentIndex(index);
}

int qTarnelSettingsStylesPanelPrivate::styleIndex(const QString& name) const
{
  // MatchFixedString ignores case, so the key "light tarnel" finds the entry "Light Tarnel". An
  // unknown or empty name falls back to "Tarnel"; if that is not listed either, the result is -1,
  // which deselects everything.
  int index = this->StyleComboBox->findText(name, Qt::MatchFixedString);
  if (index == -1)
  {
    index = this->StyleComboBox->findText("Tarnel", Qt::MatchFixedString);
  }
  return index;
}

//-----------------------------------------------------------------------------
qTarnelSettingsStylesPanel::qTarnelSettingsStylesPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsStylesPanelPrivate(*this))
{
  Q_D(qTarnelSettingsStylesPanel);
  d->init();
}

qTarnelSettingsStylesPanel::~qTarnelSettingsStylesPanel() = default;

QStringList qTarnelSettingsStylesPanel::availableTarnelStyles()
{
  QStringList styles;
  for (const QString& key : QStyleFactory::keys())
  {
    if (!qTarnelSettingsStylesPanelPrivate::isQtStyle(key))
    {
      styles << key;
    }
  }
  return styles;
}

QString qTarnelSettingsStylesPanel::currentStyle() const
{
  Q_D(const qTarnelSettingsStylesPanel);
  return d->StyleComboBox->currentText();
}

void qTarnelSettingsStylesPanel::setCurrentStyle(const QString& style)
{
  Q_D(qTarnelSettingsStylesPanel);
  d->StyleComboBox->setCurrentIndex(d->styleIndex(style));
}

void qTarnelSettingsStylesPanel::onStyleChanged(const QString& name)
{
  Q_D(qTarnelSettingsStylesPanel);
  if (QApplication::style())
  {
    // The style in use also filters the application's events, so it is detached before another one
    // takes its place.
    qApp->removeEventFilter(QApplication::style());
  }
  // The name is the capitalised text of the combo box; the factory ignores case, so it still
  // matches its key.
  QStyle* style = QStyleFactory::create(name);
  if (!style)
  {
    qWarning().noquote().nospace() << "Style named " << name << " not found !"
                                   << " Defaulting to Tarnel's style.";
    // If this changes the selection, the slot runs again for "Tarnel" and does the installing. If
    // "Tarnel" is already selected, no signal follows, which ends the recursion. The return keeps
    // the rejected name from being announced.
    d->StyleComboBox->setCurrentIndex(d->styleIndex("Tarnel"));
    return;
  }
  // QApplication takes ownership of the style, so it is not deleted here.
  QApplication::setStyle(style);
  qApp->installEventFilter(QApplication::style());
  QApplication::setPalette(QApplication::style()->standardPalette());
  // Emitted last, so that listeners find the style and palette already in place.
  emit this->currentStyleChanged(name);
}

void qTarnelSettingsStylesPanel::onFontChanged(QFont font)
{
  QApplication::setFont(font);
}

// The check box works in the negative, like its key "no-tooltip": checked gives disable = true and
// setToolTipsEnabled(false).
void qTarnelSettingsStylesPanel::onShowToolTipsToggled(bool disable)
{
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    app->setToolTipsEnabled(!disable);
  }
}

void qTarnelSettingsStylesPanel::onShowToolButtonTextToggled(bool enable)
{
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* window = app ? app->mainWindow() : nullptr;
  // A stored value can arrive before there is a main window; it then stays in the check box
  // without effect on any window.
  if (window)
  {
    window->setToolButtonStyle(enable ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  }
}

void qTarnelSettingsStylesPanel::onAdditionalStylePathsChanged()
{
  Q_D(qTarnelSettingsStylesPanel);
  // The view already holds the new list, so the old folders come from the panel's own copy. Going
  // from {A, B} to {B, C} removes A and B, then adds B and C; without the removal, A would stay on
  // the library path.
  for (const QString& path : d->AdditionalStylePaths)
  {
    QCoreApplication::removeLibraryPath(path);
  }
  d->AdditionalStylePaths = d->AdditionalStylePathsView->directoryList(true);
  for (const QString& path : d->AdditionalStylePaths)
  {
    QCoreApplication::addLibraryPath(path);
  }
  // Runs after the library path is updated, because the factory's keys depend on the plug-ins
  // found there.
  d->populateStyles();
}

void qTarnelSettingsStylesPanel::onAddStyleAdditionalPathClicked()
{
  Q_D(qTarnelSettingsStylesPanel);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* revisionSettings = app ? app->revisionUserSettings() : nullptr;
  // Without an application or its revision settings the start folder is an empty string.
  const QString start = app && revisionSettings
                          ? app->toTarnelHomeAbsolutePath(revisionSettings->value("Extensions/InstallPath").toString())
                          : QString();
  QFileDialog dialog(this, tr("Select a path containing a \"styles\" plugin directory"), start);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (qTarnelApplication::runModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
  {
    return;
  }
  const QString folder = dialog.selectedFiles().first();
  if (!folder.isEmpty())
  {
    // The view reports the change through directoryListChanged(), which leads to
    // onAdditionalStylePathsChanged(); nothing else needs updating here.
    d->AdditionalStylePathsView->addDirectory(folder);
  }
}

void qTarnelSettingsStylesPanel::onRemoveStyleAdditionalPathClicked()
{
  Q_D(qTarnelSettingsStylesPanel);
  d->AdditionalStylePathsView->removeSelectedDirectories();
}
