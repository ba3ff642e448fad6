/*
 * Gives patient and study items their role, icon and context menu actions in the subject
 * hierarchy, and opens the DICOM export. The plug-in handler supplies the shared state: the
 * hierarchy node and the current item, on which the actions' slots work, as they take no argument.
 * An export first makes sure that the dialog's library can be loaded; for data not yet under a
 * study of a patient it then asks whether a plug-in can export it and whether the user agrees, and
 * only after that moves anything. The dialog then runs on the same item.
 */
#include "qTarnelSubjectHierarchyDICOMPlugin.h"

#include <qKSDLSortFilterSubjectHierarchyProxyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelApplication.h>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyConstants.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <dcmtk/dcmdata/dcuid.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QMessageBox>
#include <QRandomGenerator>

#include <tarnelLibraryLoader.h>

#include <algorithm>

namespace
{
using ExportDialogExec = bool (*)(vtkKSDLScene*, vtkIdType);
using ExportableCount = int (*)(vtkKSDLScene*, vtkIdType, QString*);

/// The entries of the export dialog in the DICOM module's widgets library,
/// which lies beside this library: the dialog (qTarnelDICOMExportDialogExec)
/// and the count of what the DICOM plug-ins offer to export of an item
/// (qTarnelDICOMExportableCount). The library is loaded the first time the
/// dialog opens, not with the plug-in, which is registered at start-up (the
/// widgets bring the DICOM writers and codecs). False, with the reason in
/// \a error, when it cannot be loaded; it stays loaded once it is.
bool exportDialogEntries(ExportDialogExec& exec, ExportableCount& count, QString& error)
{
  // Both are set together after a complete success, so a failed attempt leaves them null and the
  // next call tries again.
  static ExportDialogExec execEntry = nullptr;
  static ExportableCount countEntry = nullptr;
  if (!execEntry || !countEntry)
  {
    // The address of this very function tells which folder this library was loaded from. With an
    // empty answer the path is the bare library name, without a leading slash that would point at
    // the root folder.
    const std::string folder = tarnel::FolderOfCodeAt(reinterpret_cast<void*>(&exportDialogEntries));
    const std::string path = (folder.empty() ? std::string() : folder + "/") + TARNEL_DICOM_WIDGETS_LIBRARY;
    std::string reason;
    void* handle = tarnel::OpenLibrary(path, &reason);
    // Each step runs when the one before gave something, so count is null whichever of the three
    // failed, and reason tells of that failure. The void pointers exec and count hide the
    // parameters of the same names, which are set at the end.
    void* exec = handle ? tarnel::LibrarySymbol(handle, path, "qTarnelDICOMExportDialogExec", &reason) : nullptr;
    void* count = exec ? tarnel::LibrarySymbol(handle, path, "qTarnelDICOMExportableCount", &reason) : nullptr;
    if (!count)
    {
      error = QString::fromStdString(reason);
      return false;
    }
    execEntry = reinterpret_cast<ExportDialogExec>(exec);
    countEntry = reinterpret_cast<ExportableCount>(count);
  }
  // Reached with both entries set, either just now or by an earlier call, so after true a caller
  // may use both without checking for null.
  exec = execEntry;
  count = countEntry;
  return true;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyDICOMPluginPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qTarnelSubjectHierarchyDICOMPlugin);

protected:
  qTarnelSubjectHierarchyDICOMPlugin* const q_ptr;

public:
  qTarnelSubjectHierarchyDICOMPluginPrivate(qTarnelSubjectHierarchyDICOMPlugin& object);
  ~qTarnelSubjectHierarchyDICOMPluginPrivate() override = default;

  /// After a subject or a study was made from a tree view: the view shows
  /// empty hierarchy items, so that the new empty item stays visible.
  void onItemCreated();
  /// The handler's current item, with the subject hierarchy node; the
  /// invalid item ID (the reason logged) when there is no node or no item.
  vtkIdType currentItem(vtkKSDLSubjectHierarchyNode*& shNode, const char* function) const;

  QIcon PatientIcon;
  QIcon StudyIcon;
  // The actions are children of the plug-in, which deletes them; the pointers here own nothing.
  // They are null until the plug-in's constructor has filled them.
  QAction* CreatePatientAction = nullptr;
  QAction* CreateStudyAction = nullptr;
  QAction* ConvertFolderToPatientAction = nullptr;
  QAction* ConvertFolderToStudyAction = nullptr;
  QAction* OpenDICOMExportDialogAction = nullptr;
};

qTarnelSubjectHierarchyDICOMPluginPrivate::qTarnelSubjectHierarchyDICOMPluginPrivate(
  qTarnelSubjectHierarchyDICOMPlugin& object)
  : q_ptr(&object)
{
  this->PatientIcon = QIcon(":Icons/Patient.png");
  this->StudyIcon = QIcon(":Icons/Study.png");
}

// Does nothing when no tree view is current or no folder plug-in is registered. The item itself
// has been made by then and stays; just the view is left as it was.
void qTarnelSubjectHierarchyDICOMPluginPrivate::onItemCreated()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qKSDLSubjectHierarchyTreeView* treeView = handler->currentTreeView();
  qTarnelSubjectHierarchyFolderPlugin* folderPlugin =
    qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(handler->pluginByName("Folder"));
  if (!treeView || !folderPlugin)
  {
    return;
  }
  if (qKSDLSortFilterSubjectHierarchyProxyModel* proxy = treeView->sortFilterProxyModel())
  {
    proxy->setShowEmptyHierarchyItems(true);
  }
  folderPlugin->emptyFolderCreatedFromTreeView(treeView);
}

// shNode is set even when there is no current item, so callers must go by the returned ID: a valid
// one means that shNode is not null. function is the caller's name, so the log tells which slot
// failed.
vtkIdType qTarnelSubjectHierarchyDICOMPluginPrivate::currentItem(vtkKSDLSubjectHierarchyNode*& shNode,
  const char* function) const
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << function << ": Failed to access subject hierarchy node";
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  const vtkIdType currentItemID = handler->currentItem();
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << function << ": Invalid current item";
  }
  return currentItemID;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDICOMPlugin::qTarnelSubjectHierarchyDICOMPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyDICOMPluginPrivate(*this))
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  // The name is an identifier and not a text for the user, so unlike the action texts it does not
  // go through tr().
  this->m_Name = QStringLiteral("DICOM");

  d->CreatePatientAction = new QAction(tr("Create new subject"), this);
  // Positions 20 to 23 keep the four hierarchy actions together in the folder section, in this
  // order; the export has its place in the default section.
  setActionPosition(d->CreatePatientAction, SectionFolder, 20);
  // String-based connections are resolved at run time: if a slot is renamed, this still compiles,
  // and the action then does nothing.
  connect(d->CreatePatientAction, SIGNAL(triggered()), this, SLOT(createSubjectItem()));

  d->CreateStudyAction = new QAction(tr("Create child study"), this);
  setActionPosition(d->CreateStudyAction, SectionFolder, 21);
  connect(d->CreateStudyAction, SIGNAL(triggered()), this, SLOT(createChildStudyUnderCurrentItem()));

  d->ConvertFolderToPatientAction = new QAction(tr("Convert folder to subject"), this);
  setActionPosition(d->ConvertFolderToPatientAction, SectionFolder, 22);
  connect(d->ConvertFolderToPatientAction, SIGNAL(triggered()), this, SLOT(convertCurrentItemToPatient()));

  d->ConvertFolderToStudyAction = new QAction(tr("Convert folder to study"), this);
  setActionPosition(d->ConvertFolderToStudyAction, SectionFolder, 23);
  connect(d->ConvertFolderToStudyAction, SIGNAL(triggered()), this, SLOT(convertCurrentItemToStudy()));

  d->OpenDICOMExportDialogAction = new QAction(tr("Export to DICOM..."), this);
  setActionPosition(d->OpenDICOMExportDialogAction, SectionDefault, 30);
  connect(d->OpenDICOMExportDialogAction, SIGNAL(triggered()), this, SLOT(openDICOMExportDialog()));
}

qTarnelSubjectHierarchyDICOMPlugin::~qTarnelSubjectHierarchyDICOMPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyDICOMPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) const
{
  // The answer is the same for every node, null too: data nodes are left to other plug-ins, and
  // the items made here have no data node.
  Q_UNUSED(node);
  Q_UNUSED(parentItemID);
  return 0.0;
}

double qTarnelSubjectHierarchyDICOMPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return 0.0;
  }
  // Ownership follows from the level alone, so the answer for a folder changes from 0.0 to 0.9
  // once it is converted.
  if (shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient()) ||
      shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy()))
  {
    return 0.9;
  }
  return 0.0;
}

const QString qTarnelSubjectHierarchyDICOMPlugin::roleForPlugin() const
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The number of current items is checked before the current one is asked for: with two selected
  // there is no single role to give, and the result is the invalid ID.
  const vtkIdType currentItemID =
    handler->currentItems().size() == 1 ? handler->currentItem() : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item";
    return "Error!";
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return "Error!";
  }
  if (shNode->IsItemLevel(currentItemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient()))
  {
    return "Subject";
  }
  if (shNode->IsItemLevel(currentItemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy()))
  {
    return "Study";
  }
  // Reached for a valid item of neither level; unlike an invalid item, it is not logged here.
  return "Error!";
}

const QString qTarnelSubjectHierarchyDICOMPlugin::helpText() const
{
  return QString(
    "<p style=\" margin-top:4px; margin-bottom:1px; margin-left:0px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-family:'sans-serif'; font-size:9pt; "
    "font-weight:600; color:#000000;\">Create new Subject from scratch</span></p>"
    "<p style=\" margin-top:0px; margin-bottom:11px; margin-left:26px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-family:'sans-serif'; font-size:9pt; "
    "color:#000000;\">"
    "Right-click the top-level item 'Scene' (or the empty area if scene item is not visible) and select 'Create new subject'."
    "</span></p>\n"
    "<p style=\" margin-top:4px; margin-bottom:1px; margin-left:0px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-family:'sans-serif'; font-size:9pt; "
    "font-weight:600; color:#000000;\">Create new hierarchy item</span></p>"
    "<p style=\" margin-top:0px; margin-bottom:11px; margin-left:26px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-family:'sans-serif'; font-size:9pt; "
    "color:#000000;\">"
    "Right-click on an existing item and select 'Create ...'. The possible types depend on the parent."
    "</span></p>");
}

QIcon qTarnelSubjectHierarchyDICOMPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return QIcon();
  }
  if (shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient()))
  {
    return d->PatientIcon;
  }
  if (shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy()))
  {
    return d->StudyIcon;
  }
  // A null icon tells the caller that the plug-in has none for this item.
  return QIcon();
}

QIcon qTarnelSubjectHierarchyDICOMPlugin::visibilityIcon(int visible)
{
  // The default plug-in is asked at each call and must be set in the handler by then, as its
  // pointer is not checked.
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

void qTarnelSubjectHierarchyDICOMPlugin::editProperties(vtkIdType itemID)
{
  // The request is accepted without effect: there is no editor for these items here.
  Q_UNUSED(itemID);
}

QList<QAction*> qTarnelSubjectHierarchyDICOMPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyDICOMPlugin);
  // These are all the item actions, whatever the item; which of them are seen is decided in
  // showContextMenuActionsForItem().
  return QList<QAction*>() << d->CreateStudyAction << d->ConvertFolderToPatientAction << d->ConvertFolderToStudyAction
                           << d->OpenDICOMExportDialogAction;
}

QList<QAction*> qTarnelSubjectHierarchyDICOMPlugin::sceneContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyDICOMPlugin);
  return QList<QAction*>() << d->CreatePatientAction;
}

// Turns actions on and turns none off, so the caller must have hidden them first. The tests form a
// chain, and an item gets one group at most: a folder that has a data node, for example, gets the
// conversions and not the export.
void qTarnelSubjectHierarchyDICOMPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  if (itemID == shNode->GetSceneItemID())
  {
    d->CreatePatientAction->setVisible(true);
    return;
  }
  if (shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient()))
  {
    d->CreateStudyAction->setVisible(true);
  }
  else if (shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelFolder()))
  {
    d->ConvertFolderToPatientAction->setVisible(true);
    d->ConvertFolderToStudyAction->setVisible(true);
  }
  else if (shNode->IsItemLevel(itemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy()) ||
           shNode->GetItemDataNode(itemID))
  {
    // A study is recognised by its level because it may have no data node; other items need one. A
    // place under a study and patient is not required here, as openDICOMExportDialog() sees to it.
    d->OpenDICOMExportDialogAction->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDICOMPlugin::createSubjectItem()
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  // The name is "NewSubject" while that is free and a different one when it is taken, so repeated
  // clicks make items that can be told apart.
  const std::string name = shNode->GenerateUniqueItemName("NewSubject");
  const vtkIdType patientItemID = shNode->CreateHierarchyItem(shNode->GetSceneItemID(), name,
    vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient());
  emit this->requestExpandItem(patientItemID);
  d->onItemCreated();
}

void qTarnelSubjectHierarchyDICOMPlugin::createChildStudyUnderCurrentItem()
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = nullptr;
  const vtkIdType currentItemID = d->currentItem(shNode, Q_FUNC_INFO);
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // The current item becomes the parent whatever its level; the menu is what ties the action to
  // patients.
  const std::string name = shNode->GenerateUniqueItemName("NewStudy");
  const vtkIdType studyItemID =
    shNode->CreateHierarchyItem(currentItemID, name, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy());
  emit this->requestExpandItem(studyItemID);
  d->onItemCreated();
}

void qTarnelSubjectHierarchyDICOMPlugin::convertCurrentItemToPatient()
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = nullptr;
  const vtkIdType currentItemID = d->currentItem(shNode, Q_FUNC_INFO);
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // Just the level is changed, on the same item: its name and attributes stay, and no DICOM
  // attributes are added as createDefaultPatientItem() does.
  shNode->SetItemLevel(currentItemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient());
}

void qTarnelSubjectHierarchyDICOMPlugin::convertCurrentItemToStudy()
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = nullptr;
  const vtkIdType currentItemID = d->currentItem(shNode, Q_FUNC_INFO);
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  shNode->SetItemLevel(currentItemID, vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy());
}

//-----------------------------------------------------------------------------
vtkIdType qTarnelSubjectHierarchyDICOMPlugin::createDefaultPatientItem()
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  // Six letters of the whole alphabet, A to Z: a draw modulo 25 would never
  // give the last letter and leave the IDs fewer than they can be.
  QString patientID;
  for (int i = 0; i < 6; ++i)
  {
    // bounded(26u) gives 0 to 25, hence 'A' to 'Z', and six draws make 26^6 = 308,915,776 possible
    // IDs.
    patientID += QChar('A' + static_cast<int>(QRandomGenerator::global()->bounded(26u)));
  }
  const QString patientName = tr("Anonymous");
  const QString itemName = QString("%1 (%2)").arg(patientName, patientID);
  const vtkIdType patientItemID = shNode->CreateHierarchyItem(shNode->GetSceneItemID(), itemName.toUtf8().constData(),
    vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient());
  // Prefix and tag name together form the key of an attribute: "DICOM." and "PatientID" give
  // "DICOM.PatientID". The same two values make up the item's name, for example "Anonymous
  // (QWERTY)".
  const std::string prefix = vtkKSDLSubjectHierarchyConstants::GetDICOMAttributePrefix();
  shNode->SetItemAttribute(patientItemID, prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMPatientNameTagName(),
    patientName.toUtf8().constData());
  shNode->SetItemAttribute(patientItemID, prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMPatientIDTagName(),
    patientID.toUtf8().constData());
  return patientItemID;
}

vtkIdType qTarnelSubjectHierarchyDICOMPlugin::createDefaultStudyItem()
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  // The clock is read once, so that the date in the name and the date and time attributes belong
  // to the same moment, even around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QString date = now.toString("yyyyMMdd");
  // Without an AM/PM mark in the format the hours run from 00 to 23, and each part has two digits:
  // seven seconds past 9:05 in the morning is "090507".
  const QString time = now.toString("hhmmss");
  char uid[100];
  // A DICOM UID has at most 64 characters, so with its closing null it fits into the 100 of the
  // buffer. The root comes first and a generated part follows, which makes the UID differ from
  // study to study.
  dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT);
  const QString description = tr("No study description");
  const QString itemName = QString("%1 (%2)").arg(description, date);
  const vtkIdType studyItemID = shNode->CreateHierarchyItem(shNode->GetSceneItemID(), itemName.toUtf8().constData(),
    vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy());
  // The UID is kept twice, as the item's DICOM UID and as the StudyInstanceUID attribute below;
  // code that changes one must change the other.
  shNode->SetItemUID(studyItemID, vtkKSDLSubjectHierarchyConstants::GetDICOMUIDName(), uid);
  const std::string prefix = vtkKSDLSubjectHierarchyConstants::GetDICOMAttributePrefix();
  shNode->SetItemAttribute(studyItemID, prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMStudyInstanceUIDTagName(),
    uid);
  shNode->SetItemAttribute(studyItemID, prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMStudyDescriptionTagName(),
    description.toUtf8().constData());
  shNode->SetItemAttribute(studyItemID, prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMStudyDateTagName(),
    date.toUtf8().constData());
  shNode->SetItemAttribute(studyItemID, prefix + vtkKSDLSubjectHierarchyConstants::GetDICOMStudyTimeTagName(),
    time.toUtf8().constData());
  return studyItemID;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDICOMPlugin::openDICOMExportDialog()
{
  Q_D(qTarnelSubjectHierarchyDICOMPlugin);
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSubjectHierarchyNode* shNode = nullptr;
  const vtkIdType currentItemID = d->currentItem(shNode, Q_FUNC_INFO);
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // The dialog first: the data is not moved for an export that cannot open.
  QString error;
  ExportDialogExec exec = nullptr;
  ExportableCount exportableCount = nullptr;
  if (!exportDialogEntries(exec, exportableCount, error))
  {
    qCritical() << Q_FUNC_INFO << ": The DICOM export dialog cannot be opened:" << error;
    QMessageBox box(QMessageBox::Critical, tr("DICOM export"),
      tr("The DICOM export dialog cannot be opened: %1").arg(error), QMessageBox::Ok);
    box.setObjectName("DICOMExportUnavailable");
    // runModal() instead of the box's own exec() lets an installed modal runner answer when nobody
    // is there to click.
    qTarnelApplication::runModal(&box);
    return;
  }
  const std::string patientLevel = vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelPatient();
  const std::string studyLevel = vtkKSDLSubjectHierarchyConstants::GetSubjectHierarchyLevelStudy();
  const vtkIdType invalid = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  const bool isStudy = shNode->IsItemLevel(currentItemID, studyLevel);

  // Placed for export: a study under a patient, or an item under such a study.
  bool placed = false;
  const vtkIdType parentItemID = shNode->GetItemParent(currentItemID);
  if (isStudy)
  {
    placed = shNode->IsItemLevel(parentItemID, patientLevel);
  }
  else
  {
    // Two direct steps are needed: a volume in a study of a patient is placed, whereas one in a
    // folder inside that study is not, as its parent is the folder. The parent is checked first,
    // so that no level is asked of an invalid item.
    placed = parentItemID != invalid && shNode->IsItemLevel(parentItemID, studyLevel) &&
             shNode->IsItemLevel(shNode->GetItemParent(parentItemID), patientLevel);
  }

  if (!placed)
  {
    // Nothing is moved for data that no DICOM plug-in exports.
    QString nothingToExport;
    // Asked just for items that would have to be moved; a placed item goes straight to the dialog.
    // The function also fills in the text that the box shows when the count is 0.
    if (exportableCount(handler->ksdlScene(), currentItemID, &nothingToExport) == 0)
    {
      QMessageBox box(QMessageBox::Information, tr("DICOM export"), nothingToExport, QMessageBox::Ok);
      box.setObjectName("NothingToExportMessageBox");
      qTarnelApplication::runModal(&box);
      return;
    }
    QMessageBox question(QMessageBox::Question, tr("Create new patient and study for DICOM export?"),
      tr("Data to export need to be under a study item, placed under a patient item in the subject hierarchy.\n"
         "Default patient and study will be created and the selected data and its related datasets will be moved "
         "in it for export.\n\nClick Cancel, to create the patient/study hierarchy manually and drag-and-drop the "
         "exportable data under the study."),
      QMessageBox::Ok | QMessageBox::Cancel);
    question.setObjectName("CreatePatientAndStudyQuestion");
    question.setDefaultButton(QMessageBox::Ok);
    // Any answer but Ok ends here, closing the box included, with the hierarchy still unchanged.
    if (qTarnelApplication::runModal(&question) != QMessageBox::Ok)
    {
      qWarning()
        << Q_FUNC_INFO
        << ": DICOM export cannot be performed without a parent patient and study. Manual interaction has been selected.";
      return;
    }
    if (isStudy)
    {
      const vtkIdType patientItemID = this->createDefaultPatientItem();
      // Just the study is moved; the items under it come along because the study is still their
      // parent.
      shNode->SetItemParent(currentItemID, patientItemID, true);
    }
    else
    {
      // The items the data references, by DICOM and as nodes, each once.
      std::vector<vtkIdType> related = shNode->GetItemsReferencedFromItemByDICOM(currentItemID);
      vtkKSDLNode* dataNode = shNode->GetItemDataNode(currentItemID);
      vtkKSDLScene* scene = handler->ksdlScene();
      if (dataNode && scene)
      {
        // GetReferencedNodes() returns a collection that the caller must release. Take() adopts
        // that reference without adding another, so the collection is freed at the end of this
        // block.
        vtkSmartPointer<vtkCollection> referenced =
          vtkSmartPointer<vtkCollection>::Take(scene->GetReferencedNodes(dataNode, true));
        for (int i = 0; i < referenced->GetNumberOfItems(); ++i)
        {
          vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(referenced->GetItemAsObject(i));
          const vtkIdType itemID = node ? shNode->GetItemByDataNode(node) : invalid;
          // Left out are nodes without an item, the exported data itself, which is moved on its
          // own below, and items already listed. With item 5 current and 7 known from DICOM, nodes
          // of the items 5, 7 and 9 add just 9.
          if (itemID != invalid && itemID != currentItemID &&
              std::find(related.begin(), related.end(), itemID) == related.end())
          {
            related.push_back(itemID);
          }
        }
      }
      // The first study found among them is the study of the export.
      vtkIdType studyItemID = invalid;
      for (vtkIdType itemID : related)
      {
        const vtkIdType study = shNode->GetItemAncestorAtLevel(itemID, studyLevel);
        // An item with no study above it has no say in the choice, yet it is moved with the others
        // below.
        if (study == invalid)
        {
          continue;
        }
        if (studyItemID == invalid)
        {
          studyItemID = study;
        }
        else if (study != studyItemID)
        {
          // A further study causes a warning and not a stop. With related items in studies A, B
          // and B the choice is A, and two warnings are logged, one for each item found elsewhere.
          qWarning() << Q_FUNC_INFO << ": Items referenced by '" << shNode->GetItemName(currentItemID).c_str()
                     << "' are in multiple studies. The first found study will be used as parent for referenced data";
        }
      }
      if (studyItemID != invalid)
      {
        // A patient already above the study is kept; a default one is made just when there is
        // none, and the study goes under it with all it holds.
        if (shNode->GetItemAncestorAtLevel(studyItemID, patientLevel) == invalid)
        {
          const vtkIdType patientItemID = this->createDefaultPatientItem();
          shNode->SetItemParent(studyItemID, patientItemID, true);
        }
      }
      else
      {
        // Both default items are made at the top level, so it takes the SetItemParent() below to
        // join them.
        studyItemID = this->createDefaultStudyItem();
        const vtkIdType patientItemID = this->createDefaultPatientItem();
        shNode->SetItemParent(studyItemID, patientItemID, true);
      }
      // The data and what it references end in one study. Items of other studies are taken out of
      // theirs, and a study emptied this way remains in the hierarchy.
      shNode->SetItemParent(currentItemID, studyItemID, true);
      for (vtkIdType itemID : related)
      {
        shNode->SetItemParent(itemID, studyItemID, true);
      }
    }
  }

  // Moving an item does not change its ID, so the dialog gets the same item whether or not
  // anything had to be placed.
  exec(handler->ksdlScene(), currentItemID);
}
