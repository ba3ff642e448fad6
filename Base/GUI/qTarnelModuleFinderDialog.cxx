/*
 * Runs a dialog that searches the modules list and shows details of the selected module. Typed
 * text and check boxes change the filter model behind ModuleListView, after which
 * makeSelectedItemVisible() makes sure a row is current if one is left. The resulting selection
 * change reaches onSelectionChanged(), which stores the module name, fills the description browser
 * and enables or disables the OK button. An event filter on the search box and the list viewport
 * adds keyboard navigation and accepting by double click.
 */
#include "qTarnelModuleFinderDialog.h"

#include "qTarnelAbstractModule.h"
#include "qTarnelModuleFactoryFilterModel.h"
#include "ui_qTarnelModuleFinderDialog.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelUtils.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QTextDocument>
#include <QUrl>

// Holds the widgets created by setupUi() and the name of the selected module, which is empty while
// nothing is selected.
class qTarnelModuleFinderDialogPrivate : public Ui_qTarnelModuleFinderDialog
{
  Q_DECLARE_PUBLIC(qTarnelModuleFinderDialog);

protected:
  qTarnelModuleFinderDialog* const q_ptr;

public:
  explicit qTarnelModuleFinderDialogPrivate(qTarnelModuleFinderDialog& object)
    : q_ptr(&object)
  {
  }
  void init();
  void makeSelectedItemVisible();
  QString description(qTarnelAbstractCoreModule* module);

  QString CurrentModuleName;
};

namespace
{
// Falls back to false when there is no application object or no user settings.
bool developerMode()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* settings = app ? app->userSettings() : nullptr;
  return settings ? settings->value("Developer/DeveloperMode", false).toBool() : false;
}

// Replaces the two characters backslash and n, as they stand in module texts, not real line feeds.
QString withLineBreaks(QString text)
{
  return text.replace("\\n", "<br>");
}
} // namespace

void qTarnelModuleFinderDialogPrivate::init()
{
  Q_Q(qTarnelModuleFinderDialog);
  const QString name = q->objectName();
  this->setupUi(q);
  if (!name.isEmpty())
  {
    q->setObjectName(name);
  }
  qTarnelModuleFactoryFilterModel* filterModel = this->ModuleListView->filterModel();
  // Hidden modules stay out for good, as no control here turns them on; testing modules can be
  // turned on by their check box, which is visible only in developer mode. That mode is read once,
  // so a later change of the setting does not affect an open dialog.
  filterModel->setShowHidden(false);
  filterModel->setShowTesting(false);
  this->ShowTestingCheckBox->setVisible(developerMode());
  filterModel->setFilterRole(qTarnelModuleFactoryFilterModel::TitleAndNameRole);
  this->makeSelectedItemVisible();

  QObject::connect(this->SearchInAllTextCheckBox, SIGNAL(toggled(bool)), q, SLOT(setSearchInAllText(bool)));
  QObject::connect(this->ShowBuiltInCheckBox, SIGNAL(toggled(bool)), q, SLOT(setShowBuiltInModules(bool)));
  QObject::connect(this->ShowTestingCheckBox, SIGNAL(toggled(bool)), q, SLOT(setShowTestingModules(bool)));
  QObject::connect(this->FilterTitleSearchBox, SIGNAL(textChanged(QString)), q, SLOT(onModuleTitleFilterTextChanged()));
  QObject::connect(this->ModuleListView->selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), q,
    SLOT(onSelectionChanged(QItemSelection, QItemSelection)));

  // The search box is watched for navigation keys. For the list it has to be the viewport, because
  // a scroll area's mouse events go there and not to the view itself.
  this->FilterTitleSearchBox->installEventFilter(q);
  this->ModuleListView->viewport()->installEventFilter(q);

  this->ButtonBox->button(QDialogButtonBox::Ok)->setText(qTarnelModuleFinderDialog::tr("Switch to module"));
  if (filterModel->rowCount() > 0)
  {
    this->ModuleListView->setCurrentIndex(filterModel->index(0, 0));
  }
}

// Called after changes to the filter or the list, since these can remove the current row. A
// current row that survived is kept and scrolled into view; otherwise the first row becomes
// current. With no rows left nothing happens.
void qTarnelModuleFinderDialogPrivate::makeSelectedItemVisible()
{
  qTarnelModuleFactoryFilterModel* filterModel = this->ModuleListView->filterModel();
  if (!this->ModuleListView->currentIndex().isValid() && filterModel->rowCount() > 0)
  {
    this->ModuleListView->setCurrentIndex(filterModel->index(0, 0));
  }
  if (this->ModuleListView->currentIndex().isValid())
  {
    this->ModuleListView->scrollTo(this->ModuleListView->currentIndex());
  }
}

// Builds the HTML page for one module, which must not be null. Sections whose data is empty, such
// as contributors or dependencies, are left out. It also stores the logo in the browser's
// document, so the page is meant for that browser.
QString qTarnelModuleFinderDialogPrivate::description(qTarnelAbstractCoreModule* module)
{
  QString html = QString("<h2>%1</h2>").arg(module->title());
  QStringList categories;
  // The loop variable is a copy because replace() changes it in place. "Filtering.Denoising" is
  // shown as "Filtering->Denoising", and an empty category as "[main]".
  for (QString category : module->categories())
  {
    categories << (category.isEmpty() ? QString("[main]") : category.replace(".", "->"));
  }
  html +=
    QString("<p><b>") + qTarnelModuleFinderDialog::tr("Category:") + QString("</b> %1</p>").arg(categories.join(", "));
  QString help = module->helpText();
  if (!help.trimmed().isEmpty())
  {
    // The links in the help text are adapted only when an application object exists to give the
    // documentation host and version; otherwise the text is used as it is.
    if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
    {
      help = qTarnelUtils::replaceDocumentationUrlVersion(help, QUrl(app->documentationBaseUrl()).host(),
        app->documentationVersion());
    }
    html += withLineBreaks(help).trimmed();
  }
  qTarnelAbstractModule* guiModule = qobject_cast<qTarnelAbstractModule*>(module);
  if (guiModule && !guiModule->logo().isNull())
  {
    // The image is registered under the same URL that the img tag below uses; if the two differ,
    // the logo is not found.
    this->ModuleDescriptionBrowser->document()->addResource(QTextDocument::ImageResource, QUrl("module://logo.png"),
      QVariant(guiModule->logo()));
    html += "<center><img src=\"module://logo.png\"/></center><br>";
  }
  if (!module->acknowledgementText().isEmpty())
  {
    html += "<p>" + withLineBreaks(module->acknowledgementText()).trimmed();
  }
  if (!module->contributors().isEmpty())
  {
    html +=
      "<p><b>" + qTarnelModuleFinderDialog::tr("Contributors:") + "</b> " + module->contributors().join(", ") + "</p>";
  }
  // Shown only when it tells the reader something the title does not.
  if (module->name() != module->title())
  {
    html +=
      QString("<p><b>") + qTarnelModuleFinderDialog::tr("Internal name:") + QString("</b> %1</p>").arg(module->name());
  }
  // The kind is found by class name, given as text, and subclasses count too. The first match
  // wins, so a renamed class would silently end up as "Unknown type".
  QString type = qTarnelModuleFinderDialog::tr("Unknown type");
  if (module->inherits("qTarnelScriptedLoadableModule"))
  {
    type = qTarnelModuleFinderDialog::tr("Python Scripted Loadable");
  }
  else if (module->inherits("qTarnelLoadableModule"))
  {
    type = qTarnelModuleFinderDialog::tr("C++ Loadable");
  }
  else if (module->inherits("qTarnelCLIModule"))
  {
    type = qTarnelModuleFinderDialog::tr("Command-Line Interface (CLI)");
  }
  // Added to the kind found above, as in "C++ Loadable, built-in".
  if (module->isBuiltIn())
  {
    type += ", " + qTarnelModuleFinderDialog::tr("built-in");
  }
  html += QString("<p><b>") + qTarnelModuleFinderDialog::tr("Type:") + QString("</b> %1</p>").arg(type);
  if (!module->dependencies().isEmpty())
  {
    html += QString("<p><b>") + qTarnelModuleFinderDialog::tr("Require:") +
            QString("</b> %1</p>").arg(module->dependencies().join(", "));
  }
  html += QString("<p><b>") + qTarnelModuleFinderDialog::tr("Location:") + QString("</b> %1</p>").arg(module->path());
  return html;
}

//-----------------------------------------------------------------------------
qTarnelModuleFinderDialog::qTarnelModuleFinderDialog(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModuleFinderDialogPrivate(*this))
{
  Q_D(qTarnelModuleFinderDialog);
  d->init();
}

qTarnelModuleFinderDialog::~qTarnelModuleFinderDialog() = default;

QString qTarnelModuleFinderDialog::currentModuleName() const
{
  Q_D(const qTarnelModuleFinderDialog);
  return d->CurrentModuleName;
}

// The new manager can change the rows, so a current row is chosen again afterwards.
void qTarnelModuleFinderDialog::setFactoryManager(qTarnelAbstractModuleFactoryManager* manager)
{
  Q_D(qTarnelModuleFinderDialog);
  d->ModuleListView->setFactoryManager(manager);
  d->makeSelectedItemVisible();
}

// Goes through the search box, whose textChanged signal does the filtering; setting the text it
// already holds does nothing.
void qTarnelModuleFinderDialog::setModuleTitleFilterText(const QString& text)
{
  Q_D(qTarnelModuleFinderDialog);
  d->FilterTitleSearchBox->setText(text);
}

// Switches only the role that is searched; the pattern typed so far stays in force and is applied
// to the new role.
void qTarnelModuleFinderDialog::setSearchInAllText(bool searchAll)
{
  Q_D(qTarnelModuleFinderDialog);
  d->ModuleListView->filterModel()->setFilterRole(searchAll ? qTarnelModuleFactoryFilterModel::FullTextSearchRole
                                                            : qTarnelModuleFactoryFilterModel::TitleAndNameRole);
  d->makeSelectedItemVisible();
}

// Changes the filter but not the check box, so a direct call from code leaves the box as it was.
void qTarnelModuleFinderDialog::setShowBuiltInModules(bool show)
{
  Q_D(qTarnelModuleFinderDialog);
  d->ModuleListView->filterModel()->setShowBuiltIn(show);
  d->makeSelectedItemVisible();
}

void qTarnelModuleFinderDialog::setShowTestingModules(bool show)
{
  Q_D(qTarnelModuleFinderDialog);
  d->ModuleListView->filterModel()->setShowTesting(show);
  d->makeSelectedItemVisible();
}

void qTarnelModuleFinderDialog::setFocusToModuleTitleFilter()
{
  Q_D(qTarnelModuleFinderDialog);
  d->FilterTitleSearchBox->setFocus();
  d->makeSelectedItemVisible();
}

void qTarnelModuleFinderDialog::onModuleTitleFilterTextChanged()
{
  Q_D(qTarnelModuleFinderDialog);
  qTarnelModuleFactoryFilterModel* filterModel = d->ModuleListView->filterModel();
  filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
  const QString text = d->FilterTitleSearchBox->text();
  // A fixed string takes special characters literally, so typing "C++" looks for exactly that and
  // is not read as a pattern.
  filterModel->setFilterFixedString(d->FilterTitleSearchBox->text());
  // The module whose title (or name) is the text typed is the one looked
  // for: it is preselected over the row that happened to be current ("Data"
  // for "data", not "Data Probe").
  for (int row = 0; !text.isEmpty() && row < filterModel->rowCount(); ++row)
  {
    const QModelIndex index = filterModel->index(row, 0);
    if (index.data(Qt::DisplayRole).toString().compare(text, Qt::CaseInsensitive) == 0 ||
        index.data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString().compare(text, Qt::CaseInsensitive) == 0)
    {
      d->ModuleListView->setCurrentIndex(index);
      break;
    }
  }
  // Scrolls to the match chosen above or, when the filter removed the current row and nothing
  // matched, falls back to the first row.
  d->makeSelectedItemVisible();
}

void qTarnelModuleFinderDialog::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
  Q_D(qTarnelModuleFinderDialog);
  Q_UNUSED(selected);
  Q_UNUSED(deselected);
  QPushButton* okButton = d->ButtonBox->button(QDialogButtonBox::Ok);
  // Reads the whole selection from the selection model, because the signal's arguments carry only
  // what changed.
  const QModelIndexList rows = d->ModuleListView->selectionModel()->selectedIndexes();
  if (rows.isEmpty())
  {
    d->CurrentModuleName.clear();
    d->ModuleDescriptionBrowser->clear();
    okButton->setEnabled(false);
    return;
  }
  const QString name = rows.first().data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString();
  d->CurrentModuleName = name;
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  qTarnelAbstractCoreModule* module = nullptr;
  // The module object is requested only once the factory manager reports it as loaded; in all
  // other cases the pointer stays null and the message below is shown.
  if (moduleManager && moduleManager->factoryManager()->isLoaded(name))
  {
    module = moduleManager->module(name);
  }
  if (module)
  {
    d->ModuleDescriptionBrowser->setHtml(d->description(module));
    okButton->setEnabled(true);
  }
  else
  {
    d->ModuleDescriptionBrowser->setText(tr("%1 module is not loaded").arg(name));
    okButton->setEnabled(false);
  }
  // Makes a long description start at its top.
  d->ModuleDescriptionBrowser->moveCursor(QTextCursor::Start);
}

bool qTarnelModuleFinderDialog::eventFilter(QObject* target, QEvent* event)
{
  Q_D(qTarnelModuleFinderDialog);
  qTarnelModuleFactoryFilterModel* filterModel = d->ModuleListView->filterModel();
  // Navigation needs at least one row: with an empty list, last would be -1 and no valid target
  // would exist.
  if (target == d->FilterTitleSearchBox && event->type() == QEvent::KeyPress && filterModel->rowCount() > 0)
  {
    QKeyEvent* keyEvent = static_cast<QKeyEvent*>(event);
    const int last = filterModel->rowCount() - 1;
    // Without a current row the moves count from row 0, so Down goes to row 1 if there is one.
    const int current = d->ModuleListView->currentIndex().isValid() ? d->ModuleListView->currentIndex().row() : 0;
    // Stays -1 for keys that do not navigate; these reach the search box as usual and are typed.
    int next = -1;
    switch (keyEvent->key())
    {
      case Qt::Key_Up: next = qMax(0, current - 1); break;
      case Qt::Key_PageUp: next = qMax(0, current - 5); break;
      case Qt::Key_Home: next = 0; break;
      case Qt::Key_Down: next = qMin(last, current + 1); break;
      // Steps are clamped to the list: with 4 rows and row 1 current, Page Down gives min(3, 6) =
      // 3 and Page Up gives max(0, -4) = 0.
      case Qt::Key_PageDown: next = qMin(last, current + 5); break;
      case Qt::Key_End: next = last; break;
      default: break;
    }
    if (next >= 0)
    {
      d->ModuleListView->setCurrentIndex(filterModel->index(next, 0));
      d->ModuleListView->scrollTo(d->ModuleListView->currentIndex());
      // Consumes the key, so Home and End move through the list and not the text cursor in the
      // search box.
      return true;
    }
  }
  if (target == d->ModuleListView->viewport() && event->type() == QEvent::MouseButtonDblClick)
  {
    this->accept();
    return true;
  }
  // Events not handled above go to the base class, so both widgets keep their normal behaviour.
  return this->Superclass::eventFilter(target, event);
}
