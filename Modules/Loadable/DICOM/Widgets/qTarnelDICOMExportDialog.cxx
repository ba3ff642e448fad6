#include "qTarnelDICOMExportDialog.h"

#include "qTarnelDICOMExportable.h"
#include "qTarnelDICOMTagEditorWidget.h"

#include "ui_qTarnelDICOMExportDialog.h"

#include <qKSDLSubjectHierarchyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelCorePythonManager.h>

#include <ctkDICOMDatabase.h>
#include <ctkDICOMIndexer.h>
#include <ctkPathLineEdit.h>
#include <ctkSettingsDialog.h>

#include <vtkKSDLNode.h>
#include <vtkKSDLSubjectHierarchyConstants.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkWeakPointer.h>

#include <PythonQt.h>

#include <QDateTime>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMultiMap>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

//-----------------------------------------------------------------------------
class qTarnelDICOMExportDialogPrivate : public QDialog, public Ui_qTarnelDICOMExportDialog
{
  Q_DECLARE_PUBLIC(qTarnelDICOMExportDialog);

protected:
  qTarnelDICOMExportDialog* const q_ptr;

public:
  qTarnelDICOMExportDialogPrivate(qTarnelDICOMExportDialog& object);
  ~qTarnelDICOMExportDialogPrivate() override;

  void init();
  /// The settings the dialog keeps its choices in.
  static QSettings* settings();
  /// Runs a script in the interpreter's main module; false without Python.
  static bool runScript(const QString& script);

  /// Remembers the DICOM tags of an item to examine and of its study and
  /// patient items, as they are before the dialog first shows them.
  void rememberTags(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID);
  /// The tags of the items the tag editor shows were just saved into them:
  /// they stay as they are now.
  void keepShownTags();
  /// Gives every remembered item its DICOM tags back as they were.
  void restoreTags();
  /// Saves the tag editor's values into the items (and keeps them there).
  void commitTags();

  vtkKSDLScene* Scene = nullptr;
  vtkIdType ItemToSelect = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;

  /// The DICOM tags ("DICOM." attributes) of the items the dialog has
  /// shown, as they were before. Looking at an item writes into it: the
  /// plug-ins propose values (a series number still free in the study) by
  /// storing them on the series item, since the tag editor shows what the
  /// series item stores, and the tag editor adds the standard patient and
  /// study tags it lacks. Those reach the scene only when the tags are saved
  /// ("Save modified tags"); otherwise the items get their tags back when
  /// the dialog closes, exported or not.
  QMap<vtkIdType, std::vector<std::pair<std::string, std::string>>> TagsBefore;
  vtkWeakPointer<vtkKSDLSubjectHierarchyNode> TagsHierarchy;
};

qTarnelDICOMExportDialogPrivate::qTarnelDICOMExportDialogPrivate(qTarnelDICOMExportDialog& object)
  : QDialog(nullptr)
  , q_ptr(&object)
{
  this->setupUi(this);
  this->PathLineEdit_OutputFolder->setFilters(ctkPathLineEdit::Dirs | ctkPathLineEdit::Drives |
                                              ctkPathLineEdit::Readable | ctkPathLineEdit::Writable |
                                              ctkPathLineEdit::Executable | ctkPathLineEdit::NoDotAndDotDot);
  this->PathLineEdit_OutputFolder->setOptions(QFileDialog::ShowDirsOnly);
}

qTarnelDICOMExportDialogPrivate::~qTarnelDICOMExportDialogPrivate()
{
  this->restoreTags();
}

namespace
{
/// The "DICOM." attributes of an item, in the item's order.
std::vector<std::pair<std::string, std::string>> dicomTagsOf(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID)
{
  const std::string prefix = vtkKSDLSubjectHierarchyConstants::GetDICOMAttributePrefix();
  std::vector<std::pair<std::string, std::string>> tags;
  for (const std::string& name : shNode->GetItemAttributeNames(itemID))
  {
    if (name.compare(0, prefix.size(), prefix) == 0)
    {
      tags.emplace_back(name, shNode->GetItemAttribute(itemID, name));
    }
  }
  return tags;
}
} // namespace

namespace
{
using ItemTags = QMap<vtkIdType, std::vector<std::pair<std::string, std::string>>>;

/// Remembers the DICOM tags of an item, its study and its patient.
void rememberItemTags(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID, ItemTags& tags)
{
  for (int level = 0; level < 3 && itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID; ++level)
  {
    if (itemID == shNode->GetSceneItemID())
    {
      break;
    }
    if (!tags.contains(itemID))
    {
      tags.insert(itemID, dicomTagsOf(shNode, itemID));
    }
    itemID = shNode->GetItemParent(itemID);
  }
}

/// Gives every remembered item its DICOM tags back as they were.
void restoreItemTags(vtkKSDLSubjectHierarchyNode* shNode, const ItemTags& before)
{
  for (auto it = before.constBegin(); it != before.constEnd(); ++it)
  {
    const vtkIdType itemID = it.key();
    if (!shNode->HasItem(itemID))
    {
      continue;
    }
    const std::vector<std::pair<std::string, std::string>>& tags = it.value();
    for (const std::pair<std::string, std::string>& now : dicomTagsOf(shNode, itemID))
    {
      const bool held = std::any_of(tags.begin(), tags.end(),
        [&](const std::pair<std::string, std::string>& tag) { return tag.first == now.first; });
      if (!held)
      {
        shNode->RemoveItemAttribute(itemID, now.first);
      }
    }
    // Values set again in place keep the item's order of its tags.
    for (const std::pair<std::string, std::string>& tag : tags)
    {
      shNode->SetItemAttribute(itemID, tag.first, tag.second);
    }
  }
}

/// The items a selected item stands for: a study's direct children, or a
/// data item itself; none otherwise.
QList<vtkIdType> itemsToExamine(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType selectedItemID)
{
  QList<vtkIdType> items;
  if (shNode->IsItemLevel(selectedItemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy()))
  {
    std::vector<vtkIdType> children;
    shNode->GetItemChildren(selectedItemID, children, false);
    for (vtkIdType child : children)
    {
      items << child;
    }
  }
  else if (shNode->GetItemDataNode(selectedItemID))
  {
    items << selectedItemID;
  }
  return items;
}

/// Asks every DICOM plug-in for exportables of one item; valid ones become
/// children of \a owner. False without the interpreter.
bool examineItem(vtkIdType itemID, const QString& selectedName, QObject* owner, QList<qTarnelDICOMExportable*>& found)
{
  const QString script = QString("exportables = []\n"
                                 "import tarnel\n"
                                 "for pluginClass in tarnel.modules.dicomPlugins:\n"
                                 "  plugin = tarnel.modules.dicomPlugins[pluginClass]()\n"
                                 "  try:\n"
                                 "    exportables.extend(plugin.examineForExport(%1))\n"
                                 "  except Exception as e:\n"
                                 "    import logging, traceback\n"
                                 "    logging.error('Failed to get exportables from plugin ' + type(plugin).__name__)\n"
                                 "    traceback.print_exc()\n")
                           .arg(itemID);
  if (!qTarnelDICOMExportDialogPrivate::runScript(script))
  {
    return false;
  }
  PythonQt* python = PythonQt::self();
  for (const QVariant& element : python->getVariable(python->getMainModule(), "exportables").toList())
  {
    qTarnelDICOMExportable* exportable = qobject_cast<qTarnelDICOMExportable*>(element.value<QObject*>());
    if (!exportable)
    {
      qCritical() << "qTarnelDICOMExportDialog::examineSelectedItem: Invalid exportable returned by DICOM plugin for "
                  << selectedName;
      continue;
    }
    exportable->setParent(owner);
    found << exportable;
  }
  return true;
}

/// What the registered DICOM plug-ins export, for the user: their
/// exportDescription texts.
QString exportableDataText()
{
  if (!qTarnelDICOMExportDialogPrivate::runScript(
        "import tarnel\n"
        "exportDescriptions = []\n"
        "for pluginClass in getattr(tarnel.modules, 'dicomPlugins', {}).values():\n"
        "  description = getattr(pluginClass, 'exportDescription', '')\n"
        "  if description and description not in exportDescriptions:\n"
        "    exportDescriptions.append(description)\n"))
  {
    return QString();
  }
  PythonQt* python = PythonQt::self();
  const QStringList descriptions = python->getVariable(python->getMainModule(), "exportDescriptions").toStringList();
  return descriptions.isEmpty()
           ? qTarnelDICOMExportDialog::tr("No DICOM plug-in exports data.")
           : qTarnelDICOMExportDialog::tr("Data that can be exported: %1.").arg(descriptions.join(", "));
}

/// Why nothing of an item can be exported, for the user.
QString nothingToExportText(const std::string& itemName)
{
  return qTarnelDICOMExportDialog::tr("No DICOM plug-in can export '%1'. %2")
    .arg(QString::fromUtf8(itemName.c_str()), exportableDataText());
}
} // namespace

void qTarnelDICOMExportDialogPrivate::rememberTags(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID)
{
  if (!shNode)
  {
    return;
  }
  if (this->TagsHierarchy.GetPointer() != shNode)
  {
    // Another subject hierarchy: the items remembered belong to the old one.
    this->restoreTags();
    this->TagsHierarchy = shNode;
  }
  rememberItemTags(shNode, itemID, this->TagsBefore);
}

void qTarnelDICOMExportDialogPrivate::keepShownTags()
{
  vtkKSDLSubjectHierarchyNode* shNode = this->TagsHierarchy;
  if (!shNode)
  {
    return;
  }
  for (qTarnelDICOMExportable* exportable : this->DICOMTagEditorWidget->exportables())
  {
    vtkIdType itemID = exportable->subjectHierarchyItemID();
    for (int level = 0; level < 3 && itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID; ++level)
    {
      this->TagsBefore.remove(itemID);
      itemID = shNode->GetItemParent(itemID);
    }
  }
}

void qTarnelDICOMExportDialogPrivate::restoreTags()
{
  vtkKSDLSubjectHierarchyNode* shNode = this->TagsHierarchy;
  const ItemTags before = this->TagsBefore;
  this->TagsBefore.clear();
  if (shNode)
  {
    restoreItemTags(shNode, before);
  }
}

void qTarnelDICOMExportDialogPrivate::commitTags()
{
  this->DICOMTagEditorWidget->commitChangesToItems();
  this->keepShownTags();
}

QSettings* qTarnelDICOMExportDialogPrivate::settings()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->settingsDialog() && app->settingsDialog()->settings())
  {
    return app->settingsDialog()->settings();
  }
  // Without a settings dialog: the user's settings of the application.
  qTarnelCoreApplication* coreApp = qTarnelCoreApplication::application();
  if (coreApp && coreApp->userSettings())
  {
    return coreApp->userSettings();
  }
  static QSettings fallback;
  return &fallback;
}

bool qTarnelDICOMExportDialogPrivate::runScript(const QString& script)
{
  PythonQt::init(PythonQt::IgnoreSiteModule | PythonQt::RedirectStdOut, QByteArray());
  PythonQt* python = PythonQt::self();
  if (!python)
  {
    qCritical() << "qTarnelDICOMExportDialog: the Python interpreter is not available";
    return false;
  }
  PythonQtObjectPtr context = python->getMainModule();
  python->evalScript(context, script, Py_file_input);
  return true;
}

void qTarnelDICOMExportDialogPrivate::init()
{
  Q_Q(qTarnelDICOMExportDialog);
  this->SubjectHierarchyTreeView->setKSDLScene(this->Scene);
  this->SubjectHierarchyTreeView->expandToDepth(4);
  this->SubjectHierarchyTreeView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  if (qKSDLSubjectHierarchyModel* model = this->SubjectHierarchyTreeView->model())
  {
    this->SubjectHierarchyTreeView->setColumnHidden(model->idColumn(), true);
    this->SubjectHierarchyTreeView->setColumnHidden(model->visibilityColumn(), true);
    this->SubjectHierarchyTreeView->setColumnHidden(model->transformColumn(), true);
  }
  this->ErrorLabel->setText(QString());

  QObject::connect(this->SubjectHierarchyTreeView, SIGNAL(currentItemChanged(vtkIdType)), q,
    SLOT(onCurrentItemChanged(vtkIdType)), Qt::UniqueConnection);
  QObject::connect(this->ExportablesListWidget, SIGNAL(currentRowChanged(int)), q, SLOT(onExportableSelectedAtRow(int)),
    Qt::UniqueConnection);
  QObject::connect(this->DICOMTagEditorWidget, SIGNAL(tagEdited()), q, SLOT(onTagEdited()), Qt::UniqueConnection);
  QObject::connect(this->ExportButton, SIGNAL(clicked()), q, SLOT(onExport()), Qt::UniqueConnection);
  QObject::connect(this->SaveTagsCheckBox, SIGNAL(toggled(bool)), q, SLOT(onSaveTagsCheckBoxToggled(bool)),
    Qt::UniqueConnection);
  QObject::connect(this->ExportToFolderCheckBox, SIGNAL(toggled(bool)), q, SLOT(onExportToFolderCheckBoxToggled(bool)),
    Qt::UniqueConnection);
}

//-----------------------------------------------------------------------------
qTarnelDICOMExportDialog::qTarnelDICOMExportDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDICOMExportDialogPrivate(*this))
{
  qRegisterMetaType<vtkIdType>("vtkIdType");
}

qTarnelDICOMExportDialog::~qTarnelDICOMExportDialog() = default;

void qTarnelDICOMExportDialog::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelDICOMExportDialog);
  d->Scene = scene;
}

bool qTarnelDICOMExportDialog::exec(const vtkIdType& itemToSelect)
{
  Q_D(qTarnelDICOMExportDialog);
  d->init();
  d->ItemToSelect = itemToSelect;
  QTimer::singleShot(0, this, SLOT(makeDialogSelections()));
  const bool accepted = qTarnelApplication::runModal(d) == QDialog::Accepted;
  // What was only looked at, not saved, leaves the items as they were.
  d->restoreTags();
  return accepted;
}

bool qTarnelDICOMExportDialog::execDialog(vtkIdType itemToSelect)
{
  return this->exec(itemToSelect);
}

int qTarnelDICOMExportableCount(vtkKSDLScene* scene, vtkIdType itemID, QString* nothingToExport)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  if (!shNode || itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return 0;
  }
  // Looking at an item writes the plug-ins' proposals into it: they go.
  ItemTags before;
  QObject owner;
  int count = 0;
  for (vtkIdType examined : itemsToExamine(shNode, itemID))
  {
    rememberItemTags(shNode, examined, before);
    QList<qTarnelDICOMExportable*> found;
    examineItem(examined, QString::fromUtf8(shNode->GetItemName(itemID).c_str()), &owner, found);
    count += found.size();
  }
  restoreItemTags(shNode, before);
  if (count == 0 && nothingToExport)
  {
    *nothingToExport = nothingToExportText(shNode->GetItemName(itemID));
  }
  return count;
}

bool qTarnelDICOMExportDialogExec(vtkKSDLScene* scene, vtkIdType itemToSelect)
{
  qTarnelDICOMExportDialog dialog;
  dialog.setKSDLScene(scene);
  return dialog.exec(itemToSelect);
}

//-----------------------------------------------------------------------------
void qTarnelDICOMExportDialog::makeDialogSelections()
{
  Q_D(qTarnelDICOMExportDialog);
  if (d->ItemToSelect != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    d->SubjectHierarchyTreeView->setCurrentItem(d->ItemToSelect);
  }
  QSettings* settings = qTarnelDICOMExportDialogPrivate::settings();
  if (settings->contains("DICOM/ExportToFolder"))
  {
    d->ExportToFolderCheckBox->setChecked(settings->value("DICOM/ExportToFolder").toBool());
  }
}

void qTarnelDICOMExportDialog::onCurrentItemChanged(vtkIdType itemID)
{
  Q_D(qTarnelDICOMExportDialog);
  Q_UNUSED(itemID);
  d->ErrorLabel->setText(QString());
  this->examineSelectedItem();
}

void qTarnelDICOMExportDialog::examineSelectedItem()
{
  Q_D(qTarnelDICOMExportDialog);
  const vtkIdType selectedItemID = d->SubjectHierarchyTreeView->currentItem();
  if (selectedItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Unable to get current subject hierarchy item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyTreeView->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get subject hierarchy node";
    return;
  }
  d->ExportablesListWidget->clear();
  d->DICOMTagEditorWidget->clear();

  // A study: its direct children; a data node: itself.
  const QList<vtkIdType> examined = itemsToExamine(shNode, selectedItemID);
  if (examined.isEmpty())
  {
    // A user's choice in the tree, told in the dialog: not a failure.
    qInfo() << Q_FUNC_INFO << ": Can only export data node or study item";
    d->ErrorLabel->setText(tr("Select a data node or a study to export."));
    return;
  }

  // Every plug-in is asked for exportables of each item.
  QMultiMap<QString, qTarnelDICOMExportable*> exportablesByPlugin;
  for (vtkIdType itemID : examined)
  {
    d->rememberTags(shNode, itemID);
    QList<qTarnelDICOMExportable*> found;
    examineItem(itemID, QString::fromUtf8(shNode->GetItemName(selectedItemID).c_str()), this, found);
    for (qTarnelDICOMExportable* exportable : found)
    {
      exportablesByPlugin.insert(exportable->pluginClass(), exportable);
    }
  }
  if (exportablesByPlugin.isEmpty())
  {
    d->ErrorLabel->setText(nothingToExportText(shNode->GetItemName(selectedItemID)));
  }

  // One row per plug-in class, the highest mean confidence first.
  QMultiMap<double, QList<qTarnelDICOMExportable*>> groupsBySortKey;
  for (const QString& pluginClass : exportablesByPlugin.uniqueKeys())
  {
    const QList<qTarnelDICOMExportable*> group = exportablesByPlugin.values(pluginClass);
    double sum = 0;
    for (qTarnelDICOMExportable* exportable : group)
    {
      sum += exportable->confidence();
    }
    groupsBySortKey.insert(1.0 - sum / group.size(), group);
  }
  for (const double sortKey : groupsBySortKey.uniqueKeys())
  {
    for (const QList<qTarnelDICOMExportable*>& group : groupsBySortKey.values(sortKey))
    {
      qTarnelDICOMExportable* first = group.first();
      QListWidgetItem* row = new QListWidgetItem(QString("%1 (%2%, %3 series) (%4)")
                                                   .arg(first->name())
                                                   .arg((1.0 - sortKey) * 100.0, 0, 'f', 0)
                                                   .arg(group.size())
                                                   .arg(first->pluginClass()));
      row->setToolTip(first->tooltip());
      QVariantList exportables;
      for (qTarnelDICOMExportable* exportable : group)
      {
        exportables << QVariant::fromValue<QObject*>(exportable);
      }
      row->setData(Qt::UserRole, exportables);
      d->ExportablesListWidget->addItem(row);
    }
  }
  d->ExportablesListWidget->setCurrentRow(0);
}

void qTarnelDICOMExportDialog::onExportableSelectedAtRow(int row)
{
  Q_D(qTarnelDICOMExportDialog);
  d->ErrorLabel->setText(QString());
  QListWidgetItem* item = d->ExportablesListWidget->item(row);
  if (!item)
  {
    return;
  }
  QList<qTarnelDICOMExportable*> exportables;
  for (const QVariant& element : item->data(Qt::UserRole).toList())
  {
    qTarnelDICOMExportable* exportable = qobject_cast<qTarnelDICOMExportable*>(element.value<QObject*>());
    if (!exportable)
    {
      const QString error("Unable to extract exportable");
      qCritical() << Q_FUNC_INFO << ": " << error;
      d->ErrorLabel->setText(error);
      return;
    }
    exportables << exportable;
  }
  d->DICOMTagEditorWidget->setKSDLScene(d->Scene);
  const QString error = d->DICOMTagEditorWidget->setExportables(exportables);
  if (!error.isEmpty())
  {
    d->ErrorLabel->setText(error);
  }
}

void qTarnelDICOMExportDialog::onTagEdited()
{
  Q_D(qTarnelDICOMExportDialog);
  if (d->SaveTagsCheckBox->isChecked())
  {
    d->commitTags();
  }
}

void qTarnelDICOMExportDialog::onSaveTagsCheckBoxToggled(bool on)
{
  Q_D(qTarnelDICOMExportDialog);
  if (on)
  {
    d->commitTags();
  }
}

void qTarnelDICOMExportDialog::onExportToFolderCheckBoxToggled(bool on)
{
  qTarnelDICOMExportDialogPrivate::settings()->setValue("DICOM/ExportToFolder", on);
}

//-----------------------------------------------------------------------------
void qTarnelDICOMExportDialog::onExport()
{
  Q_D(qTarnelDICOMExportDialog);
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  const bool toFolder = d->ExportToFolderCheckBox->isChecked();
  if (toFolder)
  {
    d->PathLineEdit_OutputFolder->addCurrentPathToHistory();
  }
  d->ErrorLabel->setText(QString());
  // Data the tag editor refused (not placed under a study and a patient)
  // is told, not passed over in silence.
  if (d->DICOMTagEditorWidget->exportables().isEmpty())
  {
    QApplication::restoreOverrideCursor();
    vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyTreeView->subjectHierarchyNode();
    const vtkIdType selected = d->SubjectHierarchyTreeView->currentItem();
    if (!shNode || selected == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
        itemsToExamine(shNode, selected).isEmpty())
    {
      d->ErrorLabel->setText(tr("Nothing to export: select a data node or a study in the tree."));
      return;
    }
    if (d->ExportablesListWidget->count() == 0)
    {
      // No plug-in offered anything: placing the data elsewhere would not help.
      d->ErrorLabel->setText(tr("Nothing to export: ") + nothingToExportText(shNode->GetItemName(selected)));
      return;
    }
    d->ErrorLabel->setText(tr("Nothing to export: the selected data must be under a study item, itself under a "
                              "patient item, in the data tree ('Export to DICOM...' in the data tree's menu "
                              "offers to create them)."));
    return;
  }

  QDir outputFolder(d->PathLineEdit_OutputFolder->currentPath());
  QString temporaryName;
  if (!toFolder)
  {
    // Into the database: written into a folder of the export's own, imported
    // from there, and the folder removed.
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    const QString temporaryPath = app ? app->temporaryPath() : QDir::tempPath();
    temporaryName =
      QString("DICOMExportTemp_%1")
        .arg(
          QLocale(QLocale::English, QLocale::UnitedStates).toString(QDateTime::currentDateTime(), "yyyyMMdd_hhmmss"));
    outputFolder.setPath(temporaryPath);
    // A folder of that name left by another export is not this export's.
    for (int attempt = 2; outputFolder.exists(temporaryName); ++attempt)
    {
      temporaryName = temporaryName.section("_", 0, 2) + QString("_%1").arg(attempt);
    }
    if (!outputFolder.mkdir(temporaryName) || !outputFolder.cd(temporaryName))
    {
      d->ErrorLabel->setText(
        tr("The temporary folder %1 cannot be made in %2").arg(temporaryName, QDir::toNativeSeparators(temporaryPath)));
      QApplication::restoreOverrideCursor();
      return;
    }
  }

  const bool exported = this->exportSeries(outputFolder);

  if (!toFolder)
  {
    if (exported)
    {
      qTarnelCoreApplication* app = qTarnelCoreApplication::application();
      ctkDICOMDatabase* database = app ? app->dicomDatabase() : nullptr;
      if (database && !database->isOpen())
      {
        // The DICOM module opens the database of its settings at first use.
        d->runScript("import DICOMLib\nDICOMLib.DICOMUtils.database()\n");
      }
      if (!database)
      {
        d->ErrorLabel->setText(
          "No DICOM database is set, so the data (that was successfully exported) cannot be imported back");
        QApplication::restoreOverrideCursor();
        return; // the exported files stay in the folder
      }
      ctkDICOMIndexer indexer;
      indexer.setDatabase(database);
      indexer.addDirectory(outputFolder.absolutePath(), true, true);
      if (!indexer.refusedFiles().isEmpty() || indexer.importedCount() == 0)
      {
        // Not all of the export reached the database: told, and the files
        // are kept where they were written.
        d->ErrorLabel->setText(tr("The exported files could not all be imported into the DICOM database (%1); "
                                  "they are kept in %2")
                                 .arg(indexer.refusedFiles().value(0, tr("no file was imported")),
                                   QDir::toNativeSeparators(outputFolder.absolutePath())));
        QApplication::restoreOverrideCursor();
        return;
      }
    }
    // Only the export's own files go, and its folder when it is then empty.
    for (const QString& entry : outputFolder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
    {
      outputFolder.remove(entry);
    }
    outputFolder.cdUp();
    outputFolder.rmdir(temporaryName);
  }

  QApplication::restoreOverrideCursor();
  if (!exported)
  {
    return;
  }
  QMessageBox box(QMessageBox::Information, tr("Export successful"),
    tr("DICOM dataset successfully exported to ") + (toFolder ? outputFolder.absolutePath() : tr("the DICOM database")),
    QMessageBox::Ok);
  box.setObjectName("ExportSuccessfulMessageBox");
  qTarnelApplication::runModal(&box);
  if (!toFolder)
  {
    qTarnelDICOMExportDialog::showUpdatedDICOMBrowser();
  }
  d->done(0);
}

bool qTarnelDICOMExportDialog::exportSeries(const QDir& outputFolder)
{
  Q_D(qTarnelDICOMExportDialog);
  if (d->SaveTagsCheckBox->isChecked())
  {
    d->commitTags();
  }
  const QList<qTarnelDICOMExportable*> exportables = d->DICOMTagEditorWidget->exportables();
  if (exportables.isEmpty())
  {
    return false;
  }
  QVariantList exportableList;
  for (qTarnelDICOMExportable* exportable : exportables)
  {
    exportable->setDirectory(outputFolder.absolutePath());
    exportableList << QVariant::fromValue<QObject*>(exportable);
  }

  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  PythonQt::init(PythonQt::IgnoreSiteModule | PythonQt::RedirectStdOut, QByteArray());
  PythonQt* python = PythonQt::self();
  if (!python)
  {
    QApplication::restoreOverrideCursor();
    d->ErrorLabel->setText("Error occurred in exporter");
    return false;
  }
  PythonQtObjectPtr context = python->getMainModule();
  python->addVariable(context, "exportables", exportableList);
  // errorMessage is reset first: a plug-in that fails before it answers
  // leaves no answer of an earlier export behind, so its failure is never
  // taken for a success.
  const QString script = QString("errorMessage = None\n"
                                 "import tarnel\n"
                                 "plugin = tarnel.modules.dicomPlugins[%1]()\n"
                                 "try:\n"
                                 "  errorMessage = plugin.export(exportables)\n"
                                 "except Exception as e:\n"
                                 "  errorMessage = 'DICOM export failed. See application log for details'\n"
                                 "  import logging, traceback\n"
                                 "  logging.error('Failed to export using plugin ' + type(plugin).__name__)\n"
                                 "  traceback.print_exc()\n")
                           .arg(qTarnelCorePythonManager::toPythonStringLiteral(exportables.first()->pluginClass()));
  python->evalScript(context, script, Py_file_input);
  QApplication::restoreOverrideCursor();

  const QVariant answer = python->getVariable(context, "errorMessage");
  const QString errorMessage = answer.isValid() ? answer.toString() : QString();
  if (!answer.isValid() || answer.isNull())
  {
    d->ErrorLabel->setText("Error occurred in exporter");
    return false;
  }
  if (!errorMessage.isEmpty())
  {
    d->ErrorLabel->setText(errorMessage);
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelDICOMExportDialog::showUpdatedDICOMBrowser()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app || !app->dicomDatabase())
  {
    qCritical() << Q_FUNC_INFO << ": No DICOM database is set";
    return;
  }
  qTarnelDICOMExportDialogPrivate::runScript(
    "import tarnel\n"
    "tarnel.util.selectModule('DICOM')\n"
    "tarnel.modules.DICOMInstance.browserWidget.dicomBrowser.dicomTableManager().updateTableViews()\n");
}
