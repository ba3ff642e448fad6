// Tests of the subject hierarchy model: the rows mirror the hierarchy with
// their columns and roles, follow added, removed, modified and reordered
// items and batch processing, and write edits and drops back to the node.

#include "qKSDLSubjectHierarchyModel.h"
#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qSubjectHierarchyTestSupport.h"

#include <qKSDLUtils.h>

#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItem>
#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include <QTest>
#include <QUrl>

#include <vtkIdList.h>
#include <vtkKSDLEventIds.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <functional>
#include <memory>

namespace
{
/// The names of the rows below \a item, nested: "A(B,C),D".
QString rowTree(const qKSDLSubjectHierarchyModel& model, QStandardItem* item)
{
  // Each row contributes one string and the commas come from the final join, so nesting stays
  // balanced at any depth. For a scene holding Patient with Study, Folder with Linear, and Text,
  // the three strings are "Patient(Study(Volume,Model))", "Folder(Linear)" and "Text".
  QStringList rows;
  // Testing the item in the loop condition makes a null parent give an empty string, so a test can
  // pass the result of a failed lookup and get a readable mismatch instead of a crash.
  for (int row = 0; item && row < item->rowCount(); ++row)
  {
    QStandardItem* child = item->child(row, model.nameColumn());
    // A row without an item in the name column is left out together with everything below it.
    if (!child)
    {
      continue;
    }
    QString text = child->text();
    if (child->rowCount() > 0)
    {
      text += "(" + rowTree(model, item->child(row, 0)) + ")";
    }
    rows << text;
  }
  return rows.join(",");
}

/// A model whose harden question is answered by the test.
class AnsweringModel : public qKSDLSubjectHierarchyModel
{
public:
  // The answer the next question gets. It has to be set before the edit that triggers the
  // question, because the model asks from inside setData().
  QMessageBox::StandardButton Answer = QMessageBox::Yes;
  // Counts the questions, so a test can prove both that one was asked and that a later edit went
  // through without one.
  int Questions = 0;

protected:
  // Replaces the question to the user, so the tests can run unattended and take each branch of the
  // transform edit in turn.
  QMessageBox::StandardButton askHardenTransformsInBranch() override
  {
    ++this->Questions;
    return this->Answer;
  }
};

/// Moves the row of \a itemID under \a parentID at \a row through the
/// model's drag data, as a view does for an internal move: the drop first,
/// then the removal of the source row.
bool dragAndDrop(qKSDLSubjectHierarchyModel& model, const QList<vtkIdType>& itemIDs, vtkIdType parentID, int row)
{
  // The indexes keep the order of the given IDs. That order matters: dropSeveralRowsKeepsOrder
  // relies on Text being dragged ahead of Volume although it is shown below it.
  QModelIndexList dragged;
  for (vtkIdType itemID : itemIDs)
  {
    dragged << model.indexFromSubjectHierarchyItem(itemID);
  }
  // The caller owns the drag data. It lives until this function returns, thus past the removal of
  // the source rows; the model reacts when drag data goes, as abandonedDragKeepsEdits shows. The
  // list must not be empty, since mimeData() then gives null.
  std::unique_ptr<QMimeData> data(model.mimeData(dragged));
  // Persistent indexes are needed because the drop inserts rows before the sources are removed. If
  // Text at row 2 of the scene is dropped at row 0 of the scene, its source moves to row 3, and a
  // plain index would remove the wrong row.
  QList<QPersistentModelIndex> sources;
  for (const QModelIndex& index : dragged)
  {
    sources << QPersistentModelIndex(index);
  }
  // Row -1 follows Qt's convention for a drop on the parent itself; the tests use it to put the
  // rows after the existing children.
  const bool dropped =
    model.dropMimeData(data.get(), Qt::MoveAction, row, 0, model.indexFromSubjectHierarchyItem(parentID));
  // The sources go only after an accepted drop. Removing them after a refused one would take rows
  // away that have no new copy.
  if (dropped)
  {
    for (const QPersistentModelIndex& source : sources)
    {
      // Row and parent are read from the persistent index at the moment of removal, as each
      // removal can shift the sources that are still to come.
      model.removeRow(source.row(), source.parent());
    }
  }
  // True means that the rows were accepted, not that the hierarchy changed. The node is updated
  // later from the event loop and may still refuse the move, so callers wait with the QTRY macros
  // before they check it.
  return dropped;
}
} // namespace

// QTest runs each private slot as a test, in the order of declaration, and uses a slot ending in
// _data to supply the rows for the test of the same name. Each test builds its own fixture and
// then its own model, so the model is destroyed before the scene it observes. The plug-in handler
// is a singleton shared by the tests, so whatever a test sets there has to be considered for the
// next ones.
class qKSDLSubjectHierarchyModelTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void columnsAndHeaders();
  void hierarchyShown();
  void cellContents();
  void colorCellTerminologyTooltip();
  void parentsVisible();
  void ownerlessAndUnknownOwner();
  void flags();
  void noneRow();
  void noColumns();
  void queries();
  void indexCache();
  void itemAdded();
  void itemRemovedKeepsChildren();
  void itemModifiedAndReparented();
  void childrenReordered();
  void batchProcessing();
  void sameSceneTwice();
  void mimeData();
  void dropReparents();
  void dropSeveralRowsKeepsOrder();
  void dropRefusedIsReverted();
  void dropAboveNoneRowRefused();
  void equalConfidenceAsksOncePerItem();
  void abandonedDragKeepsEdits();
  void dropEvaluationWithoutNodeClearsDrag();
  void editName();
  void editDescription_data();
  void editDescription();
  void editVisibility();
  void editColor();
  void editTransform_data();
  void editTransform();
  void reparentAndMoveToRow();
  void transformSlots();
};

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::columnsAndHeaders()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  QCOMPARE(model.columnCount(), 6);
  QCOMPARE(model.nameColumn(), 0);
  QCOMPARE(model.descriptionColumn(), 1);
  QCOMPARE(model.visibilityColumn(), 2);
  QCOMPARE(model.colorColumn(), 3);
  QCOMPARE(model.transformColumn(), 4);
  QCOMPARE(model.idColumn(), 5);
  // Without a scene the columns and their headers exist already, but there is no row, not even one
  // for the scene.
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Node"));
  QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Description"));
  QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QString("IDs"));
  QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Show/hide branch or node"));
  QVERIFY(!model.headerData(2, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
  QVERIFY(!model.headerData(4, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
  // Move is the sole action offered. The view therefore takes the source row away after a drop,
  // which is the sequence dragAndDrop() imitates.
  QCOMPARE(model.supportedDropActions(), Qt::MoveAction);
  // The default plug-in draws the model's eye icons.
  qTarnelSubjectHierarchyDefaultPlugin* defaultPlugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin();
  QVERIFY(!defaultPlugin->visibilityIcon(1).isNull());
  QVERIFY(!defaultPlugin->visibilityIcon(0).isNull());
  QVERIFY(!defaultPlugin->visibilityIcon(2).isNull());

  // Moving a column refreshes the items and leaves the header labels alone.
  model.setKSDLScene(fixture.Scene);
  // The name now shares column 3 with the colour. The column count follows the highest column
  // number, not the number of distinct columns: the IDs are still in column 5, so the count stays
  // 5 + 1 = 6 although column 0 is no longer assigned.
  model.setNameColumn(3);
  QCOMPARE(model.columnCount(), 6);
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Node"));
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Text, 3)->text(), QString("Text"));
  QCOMPARE(model.maxColumnId(), 5);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::hierarchyShown()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  // The spy is set up before the scene is given to the model, otherwise the signal of the first
  // build would be missed.
  QSignalSpy updated(&model, SIGNAL(subjectHierarchyUpdated()));
  model.setKSDLScene(fixture.Scene);
  QCOMPARE(model.ksdlScene(), fixture.Scene.GetPointer());
  QCOMPARE(model.subjectHierarchyNode(), fixture.Node);
  // The whole tree is announced by one signal, not by one per row.
  QCOMPARE(updated.count(), 1);
  // The scene item is the single top-level row, and the items of the hierarchy are found below it.
  QCOMPARE(model.rowCount(), 1);
  QStandardItem* sceneItem = model.subjectHierarchySceneItem();
  QVERIFY(sceneItem);
  QCOMPARE(sceneItem->text(), QString("Scene"));
  QCOMPARE(model.subjectHierarchyItemFromItem(sceneItem), fixture.Node->GetSceneItemID());
  // The scene row takes drops, which makes an item top-level, but it can't be selected, dragged or
  // renamed.
  QCOMPARE(sceneItem->flags(), Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
  // The invisible root refuses drops, so no row can land beside the scene item, where it would
  // have no parent in the hierarchy.
  QCOMPARE(model.invisibleRootItem()->flags(), Qt::ItemIsEnabled);
  QCOMPARE(rowTree(model, sceneItem), QString("Patient(Study(Volume,Model)),Folder(Linear),Text"));
  // Every cell of a row carries the item ID.
  for (int column = 0; column < model.columnCount(); ++column)
  {
    // Both sides are brought to qlonglong because QCOMPARE wants equal types, and the width of
    // vtkIdType depends on how VTK was built.
    QCOMPARE(model.indexFromSubjectHierarchyItem(fixture.Model, column)
               .data(qKSDLSubjectHierarchyModel::ItemIdRole)
               .toLongLong(),
      static_cast<qlonglong>(fixture.Model));
  }
  // One index per column is returned for a known item, and an empty list for an ID the model does
  // not hold.
  QCOMPARE(model.indexes(fixture.Model).size(), 6);
  QCOMPARE(model.indexes(12345).size(), 0);
  QCOMPARE(model.subjectHierarchyItemFromIndex(model.indexFromSubjectHierarchyItem(fixture.Study)), fixture.Study);
  // An index that belongs to no item gives 0, the value the tests use throughout for "no item".
  QCOMPARE(model.subjectHierarchyItemFromIndex(QModelIndex()), vtkIdType(0));

  // Detaching the scene drops the rows and the node but keeps the column layout, so the model can
  // be given another scene without being set up again.
  model.setKSDLScene(nullptr);
  QCOMPARE(model.rowCount(), 0);
  QVERIFY(!model.subjectHierarchyNode());
  QCOMPARE(model.columnCount(), 6);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::colorCellTerminologyTooltip()
{
  qSubjectHierarchyScene fixture;
  // The plug-in's answers are prepared before the model gets the scene, because the colour cell is
  // filled while the rows are built.
  fixture.Plugin->Colors[fixture.Model] = QColor(10, 200, 30);
  fixture.Plugin->GiveMetadata = true;
  fixture.Plugin->MetadataName = "Liver";
  vtkNew<vtkTarnelTerminologyEntry> entry;
  entry->SetTerminologyContextName("Anatomy");
  // The arguments are value, scheme and meaning, while the tooltip shows them as meaning
  // (scheme:value): "123037004", "SCT" and "Anatomical Structure" become "Anatomical Structure
  // (SCT:123037004)".
  entry->GetCategoryObject()->SetValueSchemeMeaning("123037004", "SCT", "Anatomical Structure");
  entry->GetTypeObject()->SetValueSchemeMeaning("10200004", "SCT", "Liver");
  // The entry travels as a serialized string. The checks below expect that string unchanged in the
  // cell's role, and its parts in readable form in the tooltip.
  fixture.Plugin->MetadataEntry =
    QString::fromStdString(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry));
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QStandardItem* color = model.itemFromSubjectHierarchyItem(fixture.Model, model.colorColumn());
  QCOMPARE(color->data(qKSDLSubjectHierarchyModel::TerminologyEntryRole).toString(), fixture.Plugin->MetadataEntry);
  // The three parts filled in above, context, category and type, give one line each; nothing is
  // shown for parts of the entry that were left unset.
  QCOMPARE(color->toolTip(), QString("Terminology: Anatomy\nCategory: Anatomical Structure (SCT:123037004)\n"
                                     "Type: Liver (SCT:10200004)"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::cellContents()
{
  qSubjectHierarchyScene fixture;
  // No terminology entry is set on the plug-in here, just a colour and a name, so that the cell's
  // behaviour without an entry can be checked further down.
  fixture.Plugin->Colors[fixture.Model] = QColor(10, 200, 30);
  fixture.Plugin->GiveMetadata = true;
  fixture.Plugin->MetadataName = "Liver";
  fixture.ModelNode->SetDescription("A surface");
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);

  QStandardItem* name = model.itemFromSubjectHierarchyItem(fixture.Model, model.nameColumn());
  QCOMPARE(name->text(), QString("Model"));
  QCOMPARE(name->toolTip(), QString(fixture.ModelNode->GetNodeTagName()));
  // QIcon has no equality operator. Copies of an icon share its cache key, so equal keys show that
  // the cell carries the plug-in's own icon.
  QCOMPARE(name->icon().cacheKey(), fixture.Plugin->Icon.cacheKey());
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Model, model.descriptionColumn())->text(), QString("A surface"));
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Model, model.idColumn())->text(),
    QString(fixture.ModelNode->GetID()));

  QStandardItem* visibility = model.itemFromSubjectHierarchyItem(fixture.Model, model.visibilityColumn());
  QCOMPARE(visibility->data(qKSDLSubjectHierarchyModel::VisibilityStateRole).toInt(), 1);
  QCOMPARE(visibility->data(qKSDLSubjectHierarchyModel::ParentsVisibleRole).toBool(), true);
  QVERIFY(!visibility->data(qKSDLSubjectHierarchyModel::VisibilityIconRole).value<QIcon>().isNull());

  QStandardItem* color = model.itemFromSubjectHierarchyItem(fixture.Model, model.colorColumn());
  QCOMPARE(color->data(qKSDLSubjectHierarchyModel::DisplayColorRole).value<QColor>(), QColor(10, 200, 30));
  QCOMPARE(color->data(qKSDLSubjectHierarchyModel::MetadataColorRole).value<QColor>(), QColor(10, 200, 30));
  QCOMPARE(color->data(qKSDLSubjectHierarchyModel::TerminologyNameRole).toString(), QString("Liver"));
  QCOMPARE(color->data(qKSDLSubjectHierarchyModel::ColorAutoUpdateRole).toBool(), true);
  // Without an entry from the plug-in the role holds no value at all, rather than an empty string,
  // and the tooltip stays empty. colorCellTerminologyTooltip covers the opposite case.
  QVERIFY(!color->data(qKSDLSubjectHierarchyModel::TerminologyEntryRole).isValid());
  QVERIFY(color->toolTip().isEmpty());
  // A plug-in without colour reports transparent black.
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Volume, model.colorColumn())
             ->data(qKSDLSubjectHierarchyModel::DisplayColorRole)
             .value<QColor>()
             .alpha(),
    0);

  // Transform cells: under a linear transform, without one, a folder, a leaf
  // that cannot be transformed.
  QStandardItem* modelTransform = model.itemFromSubjectHierarchyItem(fixture.Model, model.transformColumn());
  QCOMPARE(modelTransform->data(Qt::WhatsThisRole).toString(), QString("Transform"));
  // The role stores the ID of the transform node, which stays unique when two transforms share a
  // name. The name appears just in the tooltip, in front of the ID.
  QCOMPARE(modelTransform->data(qKSDLSubjectHierarchyModel::TransformNodeIdRole).toString(),
    QString(fixture.LinearNode->GetID()));
  QCOMPARE(modelTransform->toolTip(), QString("Linear (%1)").arg(fixture.LinearNode->GetID()));
  QVERIFY(!modelTransform->icon().isNull());
  QStandardItem* volumeTransform = model.itemFromSubjectHierarchyItem(fixture.Volume, model.transformColumn());
  // An item that could be transformed but is not has an empty ID and tooltip, and an icon that
  // differs from the one of a transformed item.
  QCOMPARE(volumeTransform->data(qKSDLSubjectHierarchyModel::TransformNodeIdRole).toString(), QString());
  QCOMPARE(volumeTransform->toolTip(), QString());
  QVERIFY(volumeTransform->icon().cacheKey() != modelTransform->icon().cacheKey());
  QStandardItem* folderTransform = model.itemFromSubjectHierarchyItem(fixture.Folder, model.transformColumn());
  QCOMPARE(folderTransform->toolTip(), QString("Apply transform to children"));
  QVERIFY(!folderTransform->icon().isNull());
  // This folder is created while the model is attached, so its row comes from the model's reaction
  // to an added item. Unlike Folder it has no children a transform could reach, hence the other
  // tooltip and the missing icon.
  const vtkIdType emptyFolder = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Empty");
  QStandardItem* emptyTransform = model.itemFromSubjectHierarchyItem(emptyFolder, model.transformColumn());
  QCOMPARE(emptyTransform->toolTip(), QString("This node is not transformable"));
  QVERIFY(emptyTransform->icon().isNull());

  // The scene item keeps its text and is not filled from a plug-in.
  QCOMPARE(model.subjectHierarchySceneItem()->text(), QString("Scene"));
  QVERIFY(model.subjectHierarchySceneItem()->icon().isNull());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::parentsVisible()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // The cell is looked up and read afresh on each call, so the same helper serves before and after
  // a change.
  auto parentsVisibleOf = [&](vtkIdType itemID) {
    return model.itemFromSubjectHierarchyItem(itemID, model.visibilityColumn())
      ->data(qKSDLSubjectHierarchyModel::ParentsVisibleRole)
      .toBool();
  };
  // The icon is copied before the patient is hidden. The copy keeps its cache key and serves as
  // the reference for the comparison further down.
  const QIcon shownIcon = model.itemFromSubjectHierarchyItem(fixture.Volume, model.visibilityColumn())
                            ->data(qKSDLSubjectHierarchyModel::VisibilityIconRole)
                            .value<QIcon>();
  // Hiding the patient refreshes the descendants' parents-visible flags.
  fixture.Node->SetItemDisplayVisibility(fixture.Patient, 0);
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Patient, model.visibilityColumn())
             ->data(qKSDLSubjectHierarchyModel::VisibilityStateRole)
             .toInt(),
    0);
  QVERIFY(!parentsVisibleOf(fixture.Study));
  QVERIFY(!parentsVisibleOf(fixture.Volume));
  // The flag speaks of an item's ancestors, not of the item itself. The hidden patient still has
  // visible parents, and Linear sits in another branch and is not touched.
  QVERIFY(parentsVisibleOf(fixture.Patient));
  QVERIFY(parentsVisibleOf(fixture.Linear));
  const QIcon parentHiddenIcon = model.itemFromSubjectHierarchyItem(fixture.Volume, model.visibilityColumn())
                                   ->data(qKSDLSubjectHierarchyModel::VisibilityIconRole)
                                   .value<QIcon>();
  // The flag is not just stored: the eye icon in Volume's cell changes with it, so a user can see
  // that something above hides the item.
  QVERIFY(parentHiddenIcon.cacheKey() != shownIcon.cacheKey());
  fixture.Node->SetItemDisplayVisibility(fixture.Patient, 1);
  QVERIFY(parentsVisibleOf(fixture.Volume));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::ownerlessAndUnknownOwner()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // An item without owner name shows its plain name and the unknown icon.
  fixture.Node->SetItemOwnerPluginName(fixture.Folder, "");
  QStandardItem* folder = model.itemFromSubjectHierarchyItem(fixture.Folder);
  QCOMPARE(folder->text(), QString("Folder"));
  QVERIFY(!folder->icon().isNull());
  // The key is kept so that the icon for a missing owner can be told from the icon for an owner
  // name nobody bears.
  const qint64 unknownKey = folder->icon().cacheKey();
  QVERIFY(unknownKey != fixture.Plugin->Icon.cacheKey());
  // An owner name that no plug-in bears: plain name, warning icon and tooltip.
  fixture.Node->SetItemOwnerPluginName(fixture.Text, "NoSuchPlugin");
  QStandardItem* text = model.itemFromSubjectHierarchyItem(fixture.Text);
  QCOMPARE(text->text(), QString("Text"));
  QCOMPARE(text->toolTip(), QString("No subject hierarchy role assigned! Please report error"));
  QVERIFY(text->icon().cacheKey() != unknownKey);
  QVERIFY(text->icon().cacheKey() != fixture.Plugin->Icon.cacheKey());

  // Rebuilt, the ownerless item's other cells stay empty.
  model.setSubjectHierarchyNode(nullptr);
  model.setSubjectHierarchyNode(fixture.Node);
  QVERIFY(!model.itemFromSubjectHierarchyItem(fixture.Folder, model.visibilityColumn())
             ->data(qKSDLSubjectHierarchyModel::VisibilityStateRole)
             .isValid());
  QVERIFY(!model.itemFromSubjectHierarchyItem(fixture.Folder, model.colorColumn())
             ->data(qKSDLSubjectHierarchyModel::DisplayColorRole)
             .isValid());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::flags()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  const Qt::ItemFlags nameFlags = model.itemFromSubjectHierarchyItem(fixture.Model, model.nameColumn())->flags();
  QVERIFY(nameFlags & Qt::ItemIsEditable);
  QVERIFY(nameFlags & Qt::ItemIsDragEnabled);
  QVERIFY(nameFlags & Qt::ItemIsDropEnabled);
  QVERIFY(nameFlags & Qt::ItemIsSelectable);
  QVERIFY(model.itemFromSubjectHierarchyItem(fixture.Model, model.descriptionColumn())->flags() & Qt::ItemIsEditable);
  // The editable flag governs the editors that views open. It does not stop setData(), through
  // which editVisibility changes this same kind of cell.
  QVERIFY(!(model.itemFromSubjectHierarchyItem(fixture.Model, model.visibilityColumn())->flags() & Qt::ItemIsEditable));

  // A virtual branch accepts drops; its children do not.
  fixture.Node->SetItemAttribute(fixture.Study, "VirtualBranch", "1");
  QVERIFY(model.itemFromSubjectHierarchyItem(fixture.Study)->flags() & Qt::ItemIsDropEnabled);
  // The attribute was set on the study, but it decides the flags of the study's children.
  // Reporting Volume as modified refreshes Volume's own row before its flags are read.
  fixture.Node->ItemModified(fixture.Volume);
  QVERIFY(!(model.itemFromSubjectHierarchyItem(fixture.Volume)->flags() & Qt::ItemIsDropEnabled));
  // Refusing drops does not pin the item: it can still be picked up and dragged.
  QVERIFY(model.itemFromSubjectHierarchyItem(fixture.Volume)->flags() & Qt::ItemIsDragEnabled);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::noneRow()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // The spy starts after the scene is set, so the first build is not counted and the numbers below
  // refer to the "None" row alone.
  QSignalSpy updated(&model, SIGNAL(subjectHierarchyUpdated()));
  model.setNoneEnabled(true);
  QCOMPARE(updated.count(), 1);
  // Setting the value it already has must not rebuild the rows, which is why the count stays at 1.
  model.setNoneEnabled(true);
  QCOMPARE(updated.count(), 1);
  // The scene item is fetched after the rebuild, since a pointer from an earlier build need not
  // survive it. For the same reason it is asked for anew once the row is switched off at the end.
  QStandardItem* sceneItem = model.subjectHierarchySceneItem();
  // Three top-level items plus the "None" row.
  QCOMPARE(sceneItem->rowCount(), 4);
  QStandardItem* none = sceneItem->child(0, model.nameColumn());
  QCOMPARE(none->text(), QString("None"));
  QCOMPARE(none->data(Qt::WhatsThisRole).toString(), QString("ExtraItem"));
  QCOMPARE(none->toolTip(), QString("Indicate empty selection"));
  // The row can be chosen but not renamed, dragged or used as a drop target, because no item of
  // the hierarchy stands behind it.
  QCOMPARE(none->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  QCOMPARE(sceneItem->child(0, model.visibilityColumn())->flags(), Qt::NoItemFlags);
  QCOMPARE(sceneItem->child(0, model.colorColumn())->data(Qt::WhatsThisRole).toString(), QString("ExtraItem"));
  // The "None" row answers with the same 0 as an invalid index, so selecting it reads as an empty
  // selection.
  QCOMPARE(model.subjectHierarchyItemFromItem(none), vtkIdType(0));
  // Top-level rows come after it.
  QCOMPARE(model.subjectHierarchyItemIndex(fixture.Patient), 1);
  QCOMPARE(model.subjectHierarchyItemIndex(fixture.Text), 3);
  QCOMPARE(model.subjectHierarchyItemIndex(fixture.Volume), 0);
  QCOMPARE(model.indexFromSubjectHierarchyItem(fixture.Text).row(), 3);
  // The text changes in place.
  model.setNoneDisplay("Nothing");
  QCOMPARE(model.noneDisplay(), QString("Nothing"));
  QCOMPARE(sceneItem->child(0, model.nameColumn())->text(), QString("Nothing"));
  // No update is announced for a new text, so nothing was rebuilt and the pointer to the scene
  // item is still usable.
  QCOMPARE(updated.count(), 1);
  // An added top-level item goes after the last one, below the "None" row.
  const vtkIdType added = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Added");
  // The "None" row takes row 0 and the three older items rows 1 to 3, which leaves row 4.
  QCOMPARE(model.indexFromSubjectHierarchyItem(added).row(), 4);
  QCOMPARE(sceneItem->child(0)->data(Qt::WhatsThisRole).toString(), QString("ExtraItem"));
  // Reordering keeps the "None" row first.
  fixture.Node->MoveItem(added, fixture.Patient);
  QCOMPARE(sceneItem->child(0)->data(Qt::WhatsThisRole).toString(), QString("ExtraItem"));
  // The item is now first in the hierarchy, at position 0, and the "None" row shifts it to row 1.
  QCOMPARE(model.indexFromSubjectHierarchyItem(added).row(), 1);

  model.setNoneEnabled(false);
  QCOMPARE(updated.count(), 2);
  // There are four rows again, but other ones: the "None" row is gone and Added has joined. The
  // order is Added, Patient, Folder, Text, so Patient has index 1.
  QCOMPARE(model.subjectHierarchySceneItem()->rowCount(), 4);
  QCOMPARE(model.subjectHierarchyItemIndex(fixture.Patient), 1);
  QCOMPARE(model.subjectHierarchySceneItem()->child(0)->text(), QString("Added"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::noColumns()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  // A column number of -1 switches a column off. With all six off the highest number is -1 as
  // well, and the column count becomes -1 + 1 = 0.
  model.setNameColumn(-1);
  model.setDescriptionColumn(-1);
  model.setVisibilityColumn(-1);
  model.setColorColumn(-1);
  model.setTransformColumn(-1);
  model.setIDColumn(-1);
  QCOMPARE(model.maxColumnId(), -1);
  QCOMPARE(model.columnCount(), 0);
  // The expected message has to be registered before the call that logs it. QTest then fails the
  // test if the message does not come, so this line also checks that the error is reported. The
  // leading ".*: " leaves room for the text in front of the message.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Failed to create subject hierarchy scene item"));
  model.setKSDLScene(fixture.Scene);
  // A row needs at least one cell. Without columns the scene item can't be made, and the model
  // stays empty instead of showing rows without content.
  QVERIFY(!model.subjectHierarchySceneItem());
  QCOMPARE(model.rowCount(), 0);
  // Columns back: the rows are built.
  model.setNameColumn(0);
  QVERIFY(model.subjectHierarchySceneItem());
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Volume,Model)),Folder(Linear),Text"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::queries()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  // Without a node the query answers false and logs an error, so callers may ask before a scene is
  // set.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid subject hierarchy"));
  QVERIFY(!model.canBeAParent(fixture.Patient));
  model.setKSDLScene(fixture.Scene);
  const vtkIdType scene = fixture.Node->GetSceneItemID();
  // The second argument is the possible ancestor, and an item counts as its own ancestor. Code
  // that looks for true ancestors has to rule out equality itself.
  QVERIFY(model.isAncestorItem(fixture.Volume, fixture.Volume));
  QVERIFY(model.isAncestorItem(fixture.Volume, fixture.Patient));
  QVERIFY(model.isAncestorItem(fixture.Volume, scene));
  QVERIFY(!model.isAncestorItem(fixture.Patient, fixture.Volume));
  QVERIFY(!model.isAncestorItem(0, fixture.Patient));
  // Affiliation works in both directions: it holds when either item is an ancestor of the other.
  // Volume and Linear share just the scene above them, which is not enough.
  QVERIFY(model.isAffiliatedItem(fixture.Patient, fixture.Volume));
  QVERIFY(model.isAffiliatedItem(fixture.Volume, fixture.Patient));
  QVERIFY(!model.isAffiliatedItem(fixture.Volume, fixture.Linear));
  // The scene can hold items but can't be placed below one, and the ID 0 can be neither parent nor
  // child.
  QVERIFY(model.canBeAParent(scene));
  QVERIFY(!model.canBeAChild(scene));
  QVERIFY(!model.canBeAParent(0));
  QVERIFY(!model.canBeAChild(0));
  QVERIFY(model.canBeAChild(fixture.Volume));
  QCOMPARE(model.parentSubjectHierarchyItem(fixture.Volume), fixture.Study);
  QCOMPARE(model.subjectHierarchyItemIndex(fixture.Model), 1);
  // Invokable from scripts.
  vtkIdType parent = 0;
  // The call goes by name, as from a script. It works only while the method is known to the
  // meta-object system and its argument and return types are written there as vtkIdType; a change
  // of either breaks such callers without a compile error.
  QVERIFY(QMetaObject::invokeMethod(&model, "parentSubjectHierarchyItem", Q_RETURN_ARG(vtkIdType, parent),
    Q_ARG(vtkIdType, fixture.Model)));
  QCOMPARE(parent, fixture.Study);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::indexCache()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // An ID that was never inserted is not searched for.
  QVERIFY(!model.indexFromSubjectHierarchyItem(987654).isValid());
  QVERIFY(!model.indexFromSubjectHierarchyItem(0).isValid());
  // A row moved behind the cache's back is found again.
  QStandardItem* studyItem = model.itemFromSubjectHierarchyItem(fixture.Study);
  // Between takeRow() and appendRow() no item owns these cells, so the row must be handed on at
  // once. The move goes around the model's own handling, which leaves the position it remembers
  // for this item outdated.
  QList<QStandardItem*> row = studyItem->takeRow(model.itemFromSubjectHierarchyItem(fixture.Model)->row());
  model.subjectHierarchySceneItem()->appendRow(row);
  const QModelIndex found = model.indexFromSubjectHierarchyItem(fixture.Model);
  QVERIFY(found.isValid());
  QCOMPARE(found.parent(), model.subjectHierarchySceneIndex());
  // One lookup serves the whole row: the cell of another column is reached from the same item ID.
  QCOMPARE(model.indexFromSubjectHierarchyItem(fixture.Model, model.colorColumn()).column(), model.colorColumn());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid column 9"));
  // The valid columns here are 0 to 5. A number outside that range gives an error message and an
  // invalid index, even though the item itself exists.
  QVERIFY(!model.indexFromSubjectHierarchyItem(fixture.Model, 9).isValid());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::itemAdded()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // Added items are owned (the handler chose before the model filled the row).
  vtkKSDLNode* second = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "Second text");
  const vtkIdType secondItem = fixture.Node->CreateItem(fixture.Study, second);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(secondItem), std::string("Fake"));
  QStandardItem* item = model.itemFromSubjectHierarchyItem(secondItem);
  QVERIFY(item);
  QCOMPARE(item->parent(), model.itemFromSubjectHierarchyItem(fixture.Study));
  // New items go to the end: Volume has row 0, Model row 1 and the new text row 2.
  QCOMPARE(item->row(), 2);
  QCOMPARE(item->icon().cacheKey(), fixture.Plugin->Icon.cacheKey());
  // A folder goes to the default plug-in.
  const vtkIdType folder = fixture.Node->CreateFolderItem(fixture.Folder, "Inner");
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(folder), std::string("Default"));
  // Linear holds row 0 of the folder, so the inner folder follows at row 1.
  QCOMPARE(model.itemFromSubjectHierarchyItem(folder)->row(), 1);
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Volume,Model,Second text)),Folder(Linear,Inner),Text"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::itemRemovedKeepsChildren()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // Removing the study alone: its children move to the patient at its place.
  QVERIFY(fixture.Node->RemoveItem(fixture.Study, false, false));
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()), QString("Patient(Volume,Model),Folder(Linear),Text"));
  QVERIFY(!model.indexFromSubjectHierarchyItem(fixture.Study).isValid());
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Model)->parent(),
    model.itemFromSubjectHierarchyItem(fixture.Patient));
  // Removing a branch removes its rows.
  QVERIFY(fixture.Node->RemoveItem(fixture.Patient, false, true));
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()), QString("Folder(Linear),Text"));
  // Removing the item of a data node that leaves the scene.
  fixture.Scene->RemoveNode(fixture.TextNode);
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()), QString("Folder(Linear)"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::itemModifiedAndReparented()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QSignalSpy expand(&model, SIGNAL(requestExpandItem(vtkIdType)));
  QSignalSpy collapse(&model, SIGNAL(requestCollapseItem(vtkIdType)));
  fixture.VolumeNode->SetName("Renamed volume");
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Volume)->text(), QString("Renamed volume"));
  // A rename may lead to more than one refresh, and each refresh of an expanded item asks the
  // views to expand it. The test therefore sets a lower bound instead of an exact number.
  QVERIFY(expand.count() >= 1);
  fixture.Node->SetItemExpanded(fixture.Volume, false);
  // The two calls together lead to exactly one collapse request. The explicit modification makes
  // the model read the stored expansion state again.
  fixture.Node->ItemModified(fixture.Volume);
  QCOMPARE(collapse.count(), 1);
  // The outer first() picks the first signal and the inner one its first argument, the ID of the
  // item to collapse.
  QCOMPARE(collapse.first().first().value<vtkIdType>(), fixture.Volume);
  // Reparenting in the node moves the row.
  QVERIFY(fixture.Node->SetItemParent(fixture.Volume, fixture.Folder));
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Model)),Folder(Linear,Renamed volume),Text"));
  // A changed transform updates the transform cell.
  fixture.ModelNode->SetAndObserveTransformNodeID(nullptr);
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Model, model.transformColumn())
             ->data(qKSDLSubjectHierarchyModel::TransformNodeIdRole)
             .toString(),
    QString());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::childrenReordered()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // Both signals are watched because a new order shows up as rows removed and inserted again, not
  // as rowsMoved; that count is still 0 at the end.
  QSignalSpy moved(&model, SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)));
  QSignalSpy removed(&model, SIGNAL(rowsRemoved(QModelIndex, int, int)));
  QVERIFY(fixture.Node->MoveItem(fixture.Text, fixture.Patient));
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Text,Patient(Study(Volume,Model)),Folder(Linear)"));
  // How many removals one move takes is left open. The number is just the baseline for the next
  // step, which must not add to it.
  const int removals = removed.count();
  QVERIFY(removals >= 1);
  // An unchanged order moves nothing.
  vtkNew<vtkIdList> order;
  order->InsertNextId(fixture.Text);
  order->InsertNextId(fixture.Patient);
  order->InsertNextId(fixture.Folder);
  // The list repeats the order left by the move above: Text, Patient, Folder. The model has to
  // notice this, because taking rows out and putting them back would cost the views the selection
  // and the expansion of those rows.
  QVERIFY(fixture.Node->ReorderItemChildren(fixture.Node->GetSceneItemID(), order));
  QCOMPARE(removed.count(), removals);
  QCOMPARE(moved.count(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::batchProcessing()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QSignalSpy aboutToUpdate(&model, SIGNAL(subjectHierarchyAboutToBeUpdated()));
  QSignalSpy updated(&model, SIGNAL(subjectHierarchyUpdated()));
  // Starting the batch announces the coming update once, which lets views save their state before
  // rows change.
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  QCOMPARE(aboutToUpdate.count(), 1);
  // Added during the batch: inserted at once.
  const vtkIdType added = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Added");
  QVERIFY(model.indexFromSubjectHierarchyItem(added).isValid());
  // Removed and renamed during the batch: the model waits for the end.
  fixture.Node->RemoveItem(fixture.Folder, false, true);
  // The row outlives its item until the batch ends. Code running during a batch can therefore meet
  // rows whose item is no longer in the hierarchy.
  QVERIFY(model.indexFromSubjectHierarchyItem(fixture.Folder).isValid());
  fixture.TextNode->SetName("Renamed");
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Text)->text(), QString("Text"));
  QCOMPARE(updated.count(), 0);
  // The end of the batch brings all pending changes in with a single update: Folder's rows go,
  // Text shows its new name, and Added stays last.
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  QCOMPARE(updated.count(), 1);
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()), QString("Patient(Study(Volume,Model)),Renamed,Added"));
  QVERIFY(!model.indexFromSubjectHierarchyItem(fixture.Folder).isValid());

  // A scene close keeps the same node: the end of the batch rebuilds.
  fixture.Scene->Clear(false);
  QCOMPARE(model.subjectHierarchyNode(), vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(fixture.Scene));
  // An empty hierarchy still has its scene row, so there remains a target for drops and new items.
  QVERIFY(model.subjectHierarchySceneItem());
  QCOMPARE(model.subjectHierarchySceneItem()->rowCount(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::sameSceneTwice()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  QSignalSpy updated(&model, SIGNAL(subjectHierarchyUpdated()));
  model.setKSDLScene(fixture.Scene);
  model.setKSDLScene(fixture.Scene);
  model.setSubjectHierarchyNode(fixture.Node);
  // Setting the scene again, or the node that came with it, is recognized as no change and does
  // not rebuild.
  QCOMPARE(updated.count(), 1);
  // No duplicate observers: one added item makes one row.
  fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Once");
  // Three top-level items and the new one make four. A second observer on the same node would have
  // inserted the row twice and given five.
  QCOMPARE(model.subjectHierarchySceneItem()->rowCount(), 4);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::mimeData()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QModelIndexList indexes;
  // Three indexes stand for two items, as views pass every selected cell of a row. Volume must
  // still appear once in the data, and Text stays first although it is shown below Volume.
  indexes << model.indexFromSubjectHierarchyItem(fixture.Text) << model.indexFromSubjectHierarchyItem(fixture.Volume)
          << model.indexFromSubjectHierarchyItem(fixture.Volume, model.colorColumn());
  std::unique_ptr<QMimeData> data(model.mimeData(indexes));
  QVERIFY(data);
  QCOMPARE(data->urls(),
    QList<QUrl>() << QUrl(QString("ksdl://scene/subjecthierarchy/item?id=%1").arg(fixture.Text))
                  << QUrl(QString("ksdl://scene/subjecthierarchy/item?id=%1").arg(fixture.Volume)));
  // Qt's own format must be there beside the URLs: QStandardItemModel uses it to create the
  // dropped rows, while the URLs tell which hierarchy items they stand for.
  QVERIFY(data->hasFormat("application/x-qstandarditemmodeldatalist"));
  // The views read the dragged items back from the URLs.
  vtkNew<vtkIdList> readBack;
  qKSDLUtils::mimeDataToSubjectHierarchyItemIDs(data.get(), readBack);
  QCOMPARE(readBack->GetNumberOfIds(), vtkIdType(2));
  QCOMPARE(readBack->GetId(0), fixture.Text);
  QCOMPARE(readBack->GetId(1), fixture.Volume);
  // An empty selection gives null, so there is no drag to start and nothing to delete.
  QVERIFY(!model.mimeData(QModelIndexList()));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::dropReparents()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QSignalSpy select(&model, SIGNAL(requestSelectItems(QList<vtkIdType>)));
  QSignalSpy aboutToReparent(&model, SIGNAL(aboutToReparentByDragAndDrop(vtkIdType, vtkIdType)));
  QSignalSpy reparented(&model, SIGNAL(reparentedByDragAndDrop(vtkIdType, vtkIdType)));
  // The text goes between the folder's children: under the folder, first.
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Text, fixture.Folder, 0));
  // The node changes once the drop is evaluated.
  QCOMPARE(fixture.Node->GetItemParent(fixture.Text), fixture.Node->GetSceneItemID());
  // The macro runs the event loop until the condition holds or the time is up. A plain QCOMPARE
  // would fail, since the evaluation of the drop needs that loop.
  QTRY_COMPARE(fixture.Node->GetItemParent(fixture.Text), fixture.Folder);
  QCOMPARE(fixture.Node->GetItemPositionUnderParent(fixture.Text), 0);
  QCOMPARE(aboutToReparent.count(), 1);
  QCOMPARE(reparented.count(), 1);
  // The second argument is the new parent; the first is the item that moved.
  QCOMPARE(reparented.first().at(1).value<vtkIdType>(), fixture.Folder);
  QCOMPARE(select.count(), 1);
  // The views are asked once to select the dragged items, because the rows that were selected
  // before the drop no longer exist.
  QCOMPARE(select.first().first().value<QList<vtkIdType>>(), QList<vtkIdType>() << fixture.Text);
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Volume,Model)),Folder(Text,Linear)"));
  // The dropped row is found again and is filled as before.
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Text)->icon().cacheKey(), fixture.Plugin->Icon.cacheKey());
  // Later edits of the dropped item are written at once.
  model.itemFromSubjectHierarchyItem(fixture.Text)->setText("Moved text");
  QCOMPARE(fixture.Node->GetItemName(fixture.Text), std::string("Moved text"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::dropSeveralRowsKeepsOrder()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QSignalSpy reparented(&model, SIGNAL(reparentedByDragAndDrop(vtkIdType, vtkIdType)));
  // Text and Volume are dragged (in that order) to the end of the folder; the
  // drop lays the rows out in their original row order (Volume, row 0 of the
  // study, before Text, row 2 of the scene).
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Text << fixture.Volume, fixture.Folder, -1));
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Model)),Folder(Linear,Volume,Text)"));
  // The wait is for the signals, not for the row tree. The rows have their final layout right
  // after the drop, so a check of the tree would succeed before the node was changed.
  QTRY_COMPARE(reparented.count(), 2);
  // Reparented in drag order...
  QCOMPARE(reparented.at(0).at(0).value<vtkIdType>(), fixture.Text);
  QCOMPARE(reparented.at(1).at(0).value<vtkIdType>(), fixture.Volume);
  QCOMPARE(fixture.Node->GetItemParent(fixture.Text), fixture.Folder);
  // ... then the folder's children take the order of the dropped rows.
  std::vector<vtkIdType> children;
  // Appending in drag order alone would give Linear, Text, Volume. The node must end up with
  // Linear, Volume, Text, the order the user sees, which takes a reordering step after the last
  // item has its new parent.
  fixture.Node->GetItemChildren(fixture.Folder, children);
  QCOMPARE(children, (std::vector<vtkIdType>{ fixture.Linear, fixture.Volume, fixture.Text }));
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Model)),Folder(Linear,Volume,Text)"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::dropRefusedIsReverted()
{
  qSubjectHierarchyScene fixture;
  // Only a specialised plug-in may move items out of or into a virtual branch.
  fixture.Node->SetItemAttribute(fixture.Folder, "VirtualBranch", "1");
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QSignalSpy reparented(&model, SIGNAL(reparentedByDragAndDrop(vtkIdType, vtkIdType)));
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: Failed to reparent virtual item Text under parent Folder"));
  // The drop itself succeeds and the row moves under Folder. The refusal comes later, when the
  // model evaluates the drop, so the return value can't tell the user's side about it.
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Text, fixture.Folder, 0));
  // Here it is the rows that change back, so the wait is for them. Text must return to its old
  // place after Folder.
  QTRY_COMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Volume,Model)),Folder(Linear),Text"));
  QCOMPARE(fixture.Node->GetItemParent(fixture.Text), fixture.Node->GetSceneItemID());
  QCOMPARE(reparented.count(), 0);

  // A plug-in that fails the move: the row goes back too.
  fixture.Node->RemoveItemAttribute(fixture.Folder, "VirtualBranch");
  // The raised confidence makes the fake plug-in the one that handles the move, and the next
  // setting makes it report failure.
  fixture.Plugin->ReparentConfidence = 0.5;
  fixture.Plugin->ReparentSucceeds = false;
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Volume, fixture.Folder, 1));
  // The macro looks at the count between events. Once it sees the call, the evaluation that made
  // it has returned, so the checks below need no further waiting.
  QTRY_COMPARE(fixture.Plugin->ReparentCalls, 1);
  QCOMPARE(fixture.Node->GetItemParent(fixture.Volume), fixture.Study);
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Volume,Model)),Folder(Linear),Text"));
  QCOMPARE(reparented.count(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::dropAboveNoneRowRefused()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  // This time the row is switched on before the scene is set, so it is part of the first build.
  model.setNoneEnabled(true);
  model.setKSDLScene(fixture.Scene);
  QModelIndexList dragged;
  dragged << model.indexFromSubjectHierarchyItem(fixture.Linear);
  std::unique_ptr<QMimeData> data(model.mimeData(dragged));
  // Row 0 belongs to the "None" row. The drop is refused at once, not put right later, so the view
  // keeps its source row.
  QVERIFY(!model.dropMimeData(data.get(), Qt::MoveAction, 0, 0, model.subjectHierarchySceneIndex()));
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Linear, fixture.Node->GetSceneItemID(), 1));
  QTRY_COMPARE(fixture.Node->GetItemParent(fixture.Linear), fixture.Node->GetSceneItemID());
  // Row 1 of the model is position 0 in the hierarchy, as the "None" row has no counterpart there.
  // A drop has to subtract it when it sets the position.
  QCOMPARE(fixture.Node->GetItemPositionUnderParent(fixture.Linear), 0);
  QCOMPARE(model.subjectHierarchySceneItem()->child(0)->data(Qt::WhatsThisRole).toString(), QString("ExtraItem"));
  QCOMPARE(model.indexFromSubjectHierarchyItem(fixture.Linear).row(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::equalConfidenceAsksOncePerItem()
{
  qSubjectHierarchyScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  auto* other = new qFakeSubjectHierarchyPlugin("Other", QStringList());
  // Registration must work, otherwise there would be no second candidate and no question to count.
  QVERIFY(handler->registerPlugin(other));
  // With equal confidence neither plug-in wins by itself, and the handler turns to the chooser.
  fixture.Plugin->ReparentConfidence = 0.5;
  other->ReparentConfidence = 0.5;
  QStringList askedWith;
  // The chooser captures the local list by reference, so it must not stay with the handler, which
  // outlives this test, after the list is gone.
  handler->setPluginChooser([&](const QString& text, const QStringList& names) {
    askedWith << names.join(",");
    Q_UNUSED(text);
    return QString("Other");
  });
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Text << fixture.Volume, fixture.Folder, -1));
  // One call for each of the two dragged items.
  QTRY_COMPARE(other->ReparentCalls, 2);
  // The question is put again for the second item with the same two candidates; the first answer
  // is not reused.
  QCOMPARE(askedWith, QStringList() << "Fake,Other"
                                    << "Fake,Other");
  // The chosen plug-in handles the move alone. The other one is offered but not called.
  QCOMPARE(fixture.Plugin->ReparentCalls, 0);
  QCOMPARE(fixture.Node->GetItemParent(fixture.Volume), fixture.Folder);
  // The handler is shared by all the tests, so the chooser is taken away before its captured
  // variables go out of scope.
  handler->setPluginChooser(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::abandonedDragKeepsEdits()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // A drag that is cancelled: the drag data goes without a drop.
  {
    // The block sets the lifetime of the drag data. Its deletion at the closing brace is how the
    // model learns that the drag ended, as no drop will tell it.
    QModelIndexList dragged;
    dragged << model.indexFromSubjectHierarchyItem(fixture.Text) << model.indexFromSubjectHierarchyItem(fixture.Model);
    std::unique_ptr<QMimeData> data(model.mimeData(dragged));
    QVERIFY(data);
  }
  // Renames and visibility edits of the dragged items reach the node at once.
  model.itemFromSubjectHierarchyItem(fixture.Text)->setText("Renamed after the drag");
  QCOMPARE(fixture.Node->GetItemName(fixture.Text), std::string("Renamed after the drag"));
  model.itemFromSubjectHierarchyItem(fixture.Model, model.visibilityColumn())
    ->setData(0, qKSDLSubjectHierarchyModel::VisibilityStateRole);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Model), 0);

  // A drag dropped on another widget that removed the source row: the row
  // comes back from the hierarchy.
  {
    QModelIndexList dragged;
    dragged << model.indexFromSubjectHierarchyItem(fixture.Volume);
    std::unique_ptr<QMimeData> data(model.mimeData(dragged));
    // The row is removed while the drag data still exists, as a view does after a move. The item
    // itself stays in the hierarchy, so model and node disagree until the block ends.
    model.removeRow(dragged.first().row(), dragged.first().parent());
    QVERIFY(!model.indexFromSubjectHierarchyItem(fixture.Volume).isValid());
  }
  // The row is back as soon as the data is deleted, without a turn of the event loop, and at its
  // old place before Model.
  QVERIFY(model.indexFromSubjectHierarchyItem(fixture.Volume).isValid());
  QCOMPARE(rowTree(model, model.subjectHierarchySceneItem()),
    QString("Patient(Study(Volume,Model)),Folder(Linear),Renamed after the drag"));
  // The cells are new after this. Editing one shows that they are connected to the hierarchy like
  // the first ones.
  model.itemFromSubjectHierarchyItem(fixture.Volume)->setText("Volume edited");
  QCOMPARE(fixture.Node->GetItemName(fixture.Volume), std::string("Volume edited"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::dropEvaluationWithoutNodeClearsDrag()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Text, fixture.Folder, 0));
  // The hierarchy goes before the drop is evaluated.
  model.setSubjectHierarchyNode(nullptr);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*delayedItemChanged.*: Invalid subject hierarchy"));
  // A fixed wait is used because there is no state to poll for: the one visible result is the
  // message expected above. The time has to be longer than the delay of the evaluation.
  QTest::qWait(120);
  model.setSubjectHierarchyNode(fixture.Node);
  // No drag is left pending: edits are written at once, drops evaluated again.
  model.itemFromSubjectHierarchyItem(fixture.Text)->setText("After");
  QCOMPARE(fixture.Node->GetItemName(fixture.Text), std::string("After"));
  QVERIFY(dragAndDrop(model, QList<vtkIdType>() << fixture.Text, fixture.Folder, 0));
  QTRY_COMPARE(fixture.Node->GetItemParent(fixture.Text), fixture.Folder);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::editName()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QVERIFY(model.setData(model.indexFromSubjectHierarchyItem(fixture.Volume), "Brain"));
  // The name reaches the hierarchy and the data node behind the item, and the two have to agree.
  QCOMPARE(fixture.Node->GetItemName(fixture.Volume), std::string("Brain"));
  QCOMPARE(std::string(fixture.VolumeNode->GetName()), std::string("Brain"));
  // Names cross into VTK as UTF-8. The accented letter must arrive as the two bytes C3 A9; a
  // conversion to Latin-1 would give the single byte E9.
  QVERIFY(model.setData(model.indexFromSubjectHierarchyItem(fixture.Folder), QString::fromUtf8("Dossier é")));
  QCOMPARE(fixture.Node->GetItemName(fixture.Folder), std::string("Dossier \xc3\xa9"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::editDescription_data()
{
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("edited");
  // A null string stands for a node whose description was never set, in contrast to one that is
  // set and empty.
  QTest::newRow("node without description") << QString() << "New description";
  QTest::newRow("changed description") << "Old"
                                       << "New";
  // Clearing is a case of its own: an empty text must overwrite the old one and not be taken for
  // "nothing to write".
  QTest::newRow("cleared description") << "Old"
                                       << "";
}

void qKSDLSubjectHierarchyModelTester::editDescription()
{
  QFETCH(QString, before);
  QFETCH(QString, edited);
  qSubjectHierarchyScene fixture;
  // The setter is skipped for the null case, because calling it with an empty text would already
  // give the node a description.
  if (!before.isNull())
  {
    fixture.TextNode->SetDescription(before.toUtf8().constData());
  }
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  QVERIFY(model.setData(model.indexFromSubjectHierarchyItem(fixture.Text, model.descriptionColumn()), edited));
  const char* description = fixture.TextNode->GetDescription();
  // The node may hold a null pointer instead of an empty text. Both are read as empty, so the
  // cleared description passes either way.
  QCOMPARE(QString::fromUtf8(description ? description : ""), edited);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::editVisibility()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // The index is used for all three edits. That works because an edit refreshes the cell in place
  // and does not rebuild the row.
  const QModelIndex cell = model.indexFromSubjectHierarchyItem(fixture.Folder, model.visibilityColumn());
  QVERIFY(model.setData(cell, 0, qKSDLSubjectHierarchyModel::VisibilityStateRole));
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Folder), 0);
  // A negative value changes nothing.
  QVERIFY(model.setData(cell, -1, qKSDLSubjectHierarchyModel::VisibilityStateRole));
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Folder), 0);
  QVERIFY(model.setData(cell, 1, qKSDLSubjectHierarchyModel::VisibilityStateRole));
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Folder), 1);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::editColor()
{
  qSubjectHierarchyScene fixture;
  fixture.Plugin->Colors[fixture.Model] = QColor(Qt::red);
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  const QModelIndex cell = model.indexFromSubjectHierarchyItem(fixture.Model, model.colorColumn());
  // The calls are compared with a baseline taken after the build, and the exact number per edit is
  // left open.
  const int callsBefore = fixture.Plugin->SetColorCalls;
  QVERIFY(model.setData(cell, QColor(Qt::green), qKSDLSubjectHierarchyModel::DisplayColorRole));
  QVERIFY(fixture.Plugin->SetColorCalls > callsBefore);
  QCOMPARE(fixture.Plugin->Colors.value(fixture.Model), QColor(Qt::green));
  // A plain colour edit passes the terminology entry and the name along with the colour, so the
  // plug-in gets the full set. The default entry is left out, as it was not edited.
  QVERIFY(fixture.Plugin->LastMetadata.HasTerminologyEntry);
  QVERIFY(fixture.Plugin->LastMetadata.HasName);
  QVERIFY(!fixture.Plugin->LastMetadata.HasDefaultTerminologyEntry);
  // An invalid colour is not written.
  const int calls = fixture.Plugin->SetColorCalls;
  // As with a negative visibility, setData() still returns true. The unchanged call count is what
  // shows that the colour was dropped before it reached the plug-in.
  QVERIFY(model.setData(cell, QColor(), qKSDLSubjectHierarchyModel::DisplayColorRole));
  QCOMPARE(fixture.Plugin->SetColorCalls, calls);
  // The default terminology entry reaches the data node.
  const QString defaultEntry =
    "Segmentation category and type - general anatomy~SCT^85756007^Tissue~SCT^85756007^Tissue~^^~"
    "Anatomic codes - none~^^~^^";
  // The default entry goes to the item's data node. Reading it back through the terminology logic
  // has to give the same string, so neither writing nor reading may change it.
  QVERIFY(model.setData(cell, defaultEntry, qKSDLSubjectHierarchyModel::DefaultTerminologyEntryRole));
  QCOMPARE(QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(
             fixture.Node->GetItemDataNode(fixture.Model))),
    defaultEntry);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::editTransform_data()
{
  // The answer is stored as int because the button type would first have to be made known to Qt's
  // meta types; the test casts it back.
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("transformed");
  QTest::addColumn<double>("hardenedX");
  // The old transform shifts x by 7 and the model has one point at the origin. Hardening writes
  // the shift into the point, 0 + 7 = 7. Replacing changes the transform but not the point, so x
  // stays 0. Cancelling leaves both as they were.
  QTest::newRow("harden first") << int(QMessageBox::Yes) << true << 7.0;
  QTest::newRow("replace") << int(QMessageBox::No) << true << 0.0;
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << 0.0;
}

void qKSDLSubjectHierarchyModelTester::editTransform()
{
  QFETCH(int, answer);
  QFETCH(bool, transformed);
  QFETCH(double, hardenedX);
  qSubjectHierarchyScene fixture;
  vtkNew<vtkMatrix4x4> matrix;
  // Row 0, column 3 of the matrix is the translation along x.
  matrix->SetElement(0, 3, 7.0);
  fixture.LinearNode->SetMatrixTransformToParent(matrix);
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> points;
  // With a point at the origin, its coordinates after hardening are the translation itself.
  points->InsertNextPoint(0, 0, 0);
  mesh->SetPoints(points);
  fixture.ModelNode->SetAndObservePolyData(mesh);
  auto* other =
    vtkKSDLLinearTransformNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Other"));
  fixture.Node->CreateItem(fixture.Node->GetSceneItemID(), other);
  AnsweringModel model;
  // The answer is in place before the edit, because the question is asked and answered within
  // setData().
  model.Answer = static_cast<QMessageBox::StandardButton>(answer);
  model.setKSDLScene(fixture.Scene);

  // The study's branch holds the model, already under Linear: the question is asked.
  const QModelIndex cell = model.indexFromSubjectHierarchyItem(fixture.Study, model.transformColumn());
  // The study has no transform of its own, but the edit applies to its whole branch, where Model
  // already has one. One question covers the branch.
  QVERIFY(model.setData(cell, QString(other->GetID()), qKSDLSubjectHierarchyModel::TransformNodeIdRole));
  QCOMPARE(model.Questions, 1);
  QCOMPARE(fixture.ModelNode->GetParentTransformNode() == other, transformed);
  // GetPoint() reads the stored coordinates, without the transform the node is under, so just a
  // hardened shift shows up here.
  QCOMPARE(fixture.ModelNode->GetPolyData()->GetPoint(0)[0], hardenedX);
  if (!transformed)
  {
    // Cancelled: the cell shows the transforms that stay.
    QCOMPARE(model.data(cell, qKSDLSubjectHierarchyModel::TransformNodeIdRole).toString(), QString());
    QCOMPARE(fixture.ModelNode->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(fixture.LinearNode));
  }

  // Without a transform the branch loses its transforms, no question asked.
  QVERIFY(model.setData(model.indexFromSubjectHierarchyItem(fixture.Model, model.transformColumn()), QString(),
    qKSDLSubjectHierarchyModel::TransformNodeIdRole));
  QVERIFY(!fixture.ModelNode->GetParentTransformNode());
  QCOMPARE(model.Questions, 1);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::reparentAndMoveToRow()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  // Each registration covers one message, so it is repeated before each of the three refused
  // calls: an item under itself, no item, and no parent.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid input"));
  QVERIFY(!model.reparent(fixture.Text, fixture.Text));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid input"));
  QVERIFY(!model.reparent(0, fixture.Folder));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid input"));
  QVERIFY(!model.reparent(fixture.Text, 0));
  // The current parent: false without a message.
  QVERIFY(!model.reparent(fixture.Text, fixture.Node->GetSceneItemID()));
  // Unlike a drop, this call changes the node before it returns, so no waiting is needed.
  QVERIFY(model.reparent(fixture.Text, fixture.Folder));
  QCOMPARE(fixture.Node->GetItemParent(fixture.Text), fixture.Folder);
  QCOMPARE(model.itemFromSubjectHierarchyItem(fixture.Text)->parent(),
    model.itemFromSubjectHierarchyItem(fixture.Folder));

  // Among siblings: past the end moves to the end; the own position changes nothing.
  QVERIFY(model.moveToRow(fixture.Volume, 5));
  QCOMPARE(fixture.Node->GetItemPositionUnderParent(fixture.Volume), 1);
  // Asking for the position the item already has counts as success, in contrast to reparent(),
  // which returns false for the current parent.
  QVERIFY(model.moveToRow(fixture.Volume, 1));
  QCOMPARE(fixture.Node->GetItemPositionUnderParent(fixture.Volume), 1);
  QVERIFY(model.moveToRow(fixture.Volume, 0));
  QCOMPARE(fixture.Node->GetItemPositionUnderParent(fixture.Volume), 0);
  QCOMPARE(rowTree(model, model.itemFromSubjectHierarchyItem(fixture.Study)), QString("Volume,Model"));
  // The scene has no parent and therefore no siblings to move among.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid input item ID"));
  QVERIFY(!model.moveToRow(fixture.Node->GetSceneItemID(), 0));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyModelTester::transformSlots()
{
  qSubjectHierarchyScene fixture;
  vtkNew<vtkMatrix4x4> matrix;
  // Row 1, column 3 is the translation along y, so hardening has to move the point at the origin
  // to y = 3.
  matrix->SetElement(1, 3, 3.0);
  fixture.LinearNode->SetMatrixTransformToParent(matrix);
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  mesh->SetPoints(points);
  fixture.ModelNode->SetAndObservePolyData(mesh);
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // Several current items: nothing happens.
  handler->setCurrentItems(QList<vtkIdType>() << fixture.Model << fixture.Volume);
  model.onHardenTransformOnBranchOfCurrentItem();
  QCOMPARE(fixture.ModelNode->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(fixture.LinearNode));
  // The transform is on Model, below the study, so this shows that the slot reaches the whole
  // branch and not just the current item.
  handler->setCurrentItem(fixture.Study);
  model.onHardenTransformOnBranchOfCurrentItem();
  QVERIFY(!fixture.ModelNode->GetParentTransformNode());
  QCOMPARE(fixture.ModelNode->GetPolyData()->GetPoint(0)[1], 3.0);
  // The transform is put back on a mesh that already contains its shift. Removing it must leave y
  // at 3; if removal hardened as well, y would become 3 + 3 = 6.
  fixture.ModelNode->SetAndObserveTransformNodeID(fixture.LinearNode->GetID());
  model.onRemoveTransformsFromBranchOfCurrentItem();
  QVERIFY(!fixture.ModelNode->GetParentTransformNode());
  QCOMPARE(fixture.ModelNode->GetPolyData()->GetPoint(0)[1], 3.0);
}

//-----------------------------------------------------------------------------
int runSubjectHierarchyModelTest(int argc, char** argv)
{
  // The caller has to create the application object first, since the tests use icons and the event
  // loop. The result is 0 when all tests pass and can serve as the exit code.
  qKSDLSubjectHierarchyModelTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLSubjectHierarchyModelTest.moc"
