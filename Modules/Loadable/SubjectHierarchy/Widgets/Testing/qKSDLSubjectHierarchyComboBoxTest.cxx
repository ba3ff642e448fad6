// Tests of the subject hierarchy combo box: the title with the ancestors'
// names, picking an item in the popup tree, the popup's size and its
// messages, forwarded filters and the scene close.

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyComboBox.h"
#include "qKSDLSubjectHierarchyModel.h"
#include "qKSDLSubjectHierarchyTreeView.h"
#include "qSubjectHierarchyTestSupport.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace
{
// The search goes through all levels of child widgets and gives null if there is no tree.
// defaults() checks this; the other tests use the result directly.
qKSDLSubjectHierarchyTreeView* treeOf(qKSDLSubjectHierarchyComboBox& comboBox)
{
  return comboBox.findChild<qKSDLSubjectHierarchyTreeView*>();
}

// Looks for the label in the widget that holds the popup's view, not in the combo box itself.
// Returns null when the view has no parent.
QLabel* labelOf(qKSDLSubjectHierarchyComboBox& comboBox)
{
  QWidget* container = comboBox.view()->parentWidget();
  return container ? container->findChild<QLabel*>() : nullptr;
}

// QComboBox places its view in a container widget that serves as the popup window, so visibility
// and size are checked on that parent.
QWidget* popupOf(qKSDLSubjectHierarchyComboBox& comboBox)
{
  return comboBox.view()->parentWidget();
}
} // namespace

// Each test builds its own scene fixture and combo box, so no state passes from one test to the
// next. Slots ending in _data supply the rows for the test of the same name. Tests that open the
// popup first show the combo box and wait until its window is exposed, because geometry and
// visibility mean nothing before that.
class qKSDLSubjectHierarchyComboBoxTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void defaults();
  void pickItemInTwoLevelTree();
  void titleShortensAncestors_data();
  void titleShortensAncestors();
  void noneTitle();
  void popupSize_data();
  void popupSize();
  void popupMessages();
  void rightClickDoesNotOpen();
  void filtersReapplyRoot();
  void sceneClose_data();
  void sceneClose();
};

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::defaults()
{
  qSubjectHierarchyScene fixture;
  // No scene is set, so the values below come from the widget alone.
  qKSDLSubjectHierarchyComboBox comboBox;
  QCOMPARE(comboBox.defaultText(), QString("Select subject hierarchy item"));
  QVERIFY(comboBox.defaultIcon().isNull());
  QVERIFY(comboBox.isDefaultForced());
  QCOMPARE(comboBox.maximumNumberOfShownItems(), 20);
  QVERIFY(comboBox.alignPopupVertically());
  QVERIFY(comboBox.showCurrentItemParents());
  QVERIFY(comboBox.showEmptyHierarchyItems());
  QCOMPARE(comboBox.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  qKSDLSubjectHierarchyTreeView* tree = treeOf(comboBox);
  QVERIFY(tree);
  QVERIFY(!tree->multiSelection());
  QVERIFY(!tree->contextMenuEnabled());
  QVERIFY(!tree->visibilityColumnVisible());
  QVERIFY(!tree->transformColumnVisible());
  QVERIFY(!tree->idColumnVisible());
  QCOMPARE(tree->dragDropMode(), QAbstractItemView::NoDragDrop);
  // The combo box and its tree share one model and one proxy, so a filter set through either acts
  // on the same rows.
  QCOMPARE(comboBox.model(), tree->model());
  QCOMPARE(comboBox.sortFilterProxyModel(), tree->sortFilterProxyModel());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::pickItemInTwoLevelTree()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.resize(300, comboBox.sizeHint().height());
  comboBox.setKSDLScene(fixture.Scene);
  QCOMPARE(comboBox.ksdlScene(), fixture.Scene.GetPointer());
  QCOMPARE(comboBox.subjectHierarchyNode(), fixture.Node);
  QCOMPARE(comboBox.rootItem(), fixture.Node->GetSceneItemID());
  comboBox.show();
  // Without an exposed window the click, the popup and the row positions below could not be relied
  // on.
  QVERIFY(QTest::qWaitForWindowExposed(&comboBox));
  QSignalSpy changed(&comboBox, SIGNAL(currentItemChanged(vtkIdType)));

  // Open the popup and click the transform row below the folder.
  QTest::mouseClick(&comboBox, Qt::LeftButton);
  QWidget* popup = popupOf(comboBox);
  QVERIFY(popup->isVisible());
  qKSDLSubjectHierarchyTreeView* tree = treeOf(comboBox);
  QVERIFY(tree->isVisible());
  // The tree shows the proxy's rows, so the position has to be asked with a proxy index and not
  // with one of the source model.
  const QModelIndex linearIndex = tree->sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Linear);
  const QRect rect = tree->visualRect(linearIndex);
  // A valid rectangle also shows that Folder is expanded in the popup, since a row below a
  // collapsed parent has none.
  QVERIFY(rect.isValid());
  // Item views receive mouse events in their viewport, and visualRect() is given in viewport
  // coordinates, so press and release go there and not to the tree itself.
  QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  // The click both picks the item and closes the popup, with no call to hide it.
  QVERIFY(!popup->isVisible());
  QCOMPARE(comboBox.currentItem(), fixture.Linear);
  QCOMPARE(comboBox.currentNode(), static_cast<vtkKSDLNode*>(fixture.LinearNode));
  // More than one signal is allowed; the last one must carry the picked item.
  QVERIFY(changed.count() >= 1);
  QCOMPARE(changed.last().first().value<vtkIdType>(), fixture.Linear);
  // The title is the item's name after its parent's.
  QCOMPARE(comboBox.defaultText(), QString("Folder / Linear"));
  // QIcon has no equality operator, so the cache keys are compared to see that the title uses the
  // plugin's icon.
  QCOMPARE(comboBox.defaultIcon().cacheKey(), fixture.Plugin->Icon.cacheKey());

  // Two levels up, and without the parents.
  comboBox.setCurrentItem(fixture.Volume);
  // All ancestors up to the scene appear, the topmost first; the scene itself is not named.
  QCOMPARE(comboBox.defaultText(), QString("Patient / Study / Volume"));
  // The item is changed after the option is switched, and the title is only checked then.
  comboBox.setShowCurrentItemParents(false);
  comboBox.setCurrentItem(fixture.Model);
  QCOMPARE(comboBox.defaultText(), QString("Model"));
  // A renamed current item updates the title.
  comboBox.setShowCurrentItemParents(true);
  // Parents are shown again at this point. The rename alone, without a new selection, has to
  // rebuild the whole title.
  fixture.ModelNode->SetName("Liver");
  QCOMPARE(comboBox.defaultText(), QString("Patient / Study / Liver"));
  comboBox.setCurrentNode(fixture.TextNode);
  // Text stands directly under the scene, so there is no ancestor to put before it even though
  // parents are shown.
  QCOMPARE(comboBox.defaultText(), QString("Text"));
  comboBox.clearSelection();
  QCOMPARE(comboBox.defaultText(), QString("Select subject hierarchy item"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::titleShortensAncestors_data()
{
  QTest::addColumn<QString>("ancestorName");
  QTest::addColumn<QString>("itemName");
  QTest::addColumn<QString>("title");
  // The longest ancestor name that is left as it is. A shortened name is just as long: 9
  // characters, 3 dots and 9 characters make 21.
  QTest::newRow("21 characters stay") << "abcdefghijklmnopqrstu"
                                      << "Item"
                                      << "abcdefghijklmnopqrstu / Item";
  // One character more: the first nine, "abcdefghi", and the last nine, "nopqrstuv", remain, and
  // "jklm" is replaced by the dots.
  QTest::newRow("22 characters are shortened") << "abcdefghijklmnopqrstuv"
                                               << "Item"
                                               << "abcdefghi...nopqrstuv / Item";
  // The limit applies to ancestors only, so the selected item stays fully readable.
  QTest::newRow("the item's own name is never shortened") << "Short"
                                                          << "An item with a very long name indeed"
                                                          << "Short / An item with a very long name indeed";
}

void qKSDLSubjectHierarchyComboBoxTester::titleShortensAncestors()
{
  QFETCH(QString, ancestorName);
  QFETCH(QString, itemName);
  QFETCH(QString, title);
  qSubjectHierarchyScene fixture;
  // The ancestor is put directly under the scene so that the title has exactly one name before the
  // item's own.
  const vtkIdType ancestor = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), ancestorName.toStdString());
  const vtkIdType item = fixture.Node->CreateFolderItem(ancestor, itemName.toStdString());
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.setKSDLScene(fixture.Scene);
  comboBox.setCurrentItem(item);
  QCOMPARE(comboBox.defaultText(), title);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::noneTitle()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.setNoneEnabled(true);
  comboBox.setNoneDisplay("No volume");
  QVERIFY(comboBox.noneEnabled());
  QCOMPARE(comboBox.noneDisplay(), QString("No volume"));
  comboBox.setKSDLScene(fixture.Scene);
  comboBox.setCurrentItem(fixture.Volume);
  comboBox.clearSelection();
  // With the none row enabled, an empty selection shows that row's text in place of the default
  // text.
  QCOMPARE(comboBox.defaultText(), QString("No volume"));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::popupSize_data()
{
  QTest::addColumn<int>("items");
  QTest::addColumn<bool>("noneEnabled");
  QTest::addColumn<int>("rows");
  // The expected rows are the number of items, at most 20, plus one for the none row. 25 items
  // with the none row thus give 20 + 1 = 21: the extra row does not use up one of the 20.
  QTest::newRow("3 items") << 3 << false << 3;
  QTest::newRow("3 items and the none row") << 3 << true << 4;
  QTest::newRow("25 items") << 25 << false << 20;
  QTest::newRow("25 items and the none row") << 25 << true << 21;
}

void qKSDLSubjectHierarchyComboBoxTester::popupSize()
{
  QFETCH(int, items);
  QFETCH(bool, noneEnabled);
  QFETCH(int, rows);
  qSubjectHierarchyScene fixture;
  // Empties the fixture's tree, so that the popup holds exactly the items created below.
  fixture.Node->RemoveItem(fixture.Node->GetSceneItemID(), true, true);
  for (int i = 0; i < items; ++i)
  {
    fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), QString("Item %1").arg(i).toStdString());
  }
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.setNoneEnabled(noneEnabled);
  comboBox.setKSDLScene(fixture.Scene);
  comboBox.resize(250, comboBox.sizeHint().height());
  comboBox.show();
  QVERIFY(QTest::qWaitForWindowExposed(&comboBox));
  comboBox.showPopup();
  qKSDLSubjectHierarchyTreeView* tree = treeOf(comboBox);
  QWidget* popup = popupOf(comboBox);
  QVERIFY(popup->isVisible());
  QVERIFY(tree->isVisible());
  QCOMPARE(popup->width(), comboBox.width());
  // With the none row enabled, row 0 is that row, so the height is measured on row 1, the first
  // real item.
  const int rowHeight = tree->sizeHintForRow(noneEnabled ? 1 : 0);
  QVERIFY(rowHeight > 0);
  const QMargins treeMargins = tree->contentsMargins();
  const QMargins popupMargins = popup->contentsMargins();
  // The popup must fit the rows exactly: row height times the expected rows, plus the top and
  // bottom margins of both the tree and the popup. For 3 items that is three row heights and the
  // margins.
  QCOMPARE(popup->height(),
    treeMargins.top() + treeMargins.bottom() + rowHeight * rows + popupMargins.top() + popupMargins.bottom());
  // The cast calls hidePopup() through QComboBox, where it is public.
  static_cast<QComboBox&>(comboBox).hidePopup();
  QVERIFY(!popup->isVisible());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::popupMessages()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.resize(250, comboBox.sizeHint().height());
  comboBox.show();
  QVERIFY(QTest::qWaitForWindowExposed(&comboBox));
  // No scene yet.
  comboBox.showPopup();
  QCOMPARE(labelOf(comboBox)->text(), QString("No subject hierarchy"));
  // The label takes the place of the tree, so exactly one of the two may be visible.
  QVERIFY(labelOf(comboBox)->isVisible());
  QVERIFY(!treeOf(comboBox)->isVisible());
  static_cast<QComboBox&>(comboBox).hidePopup();

  comboBox.setKSDLScene(fixture.Scene);
  // Every child fails the filters.
  comboBox.setNodeTypes(QStringList() << "vtkKSDLSliceNode");
  // Folder-like items would otherwise still be shown, and the popup would not be empty.
  comboBox.setShowEmptyHierarchyItems(false);
  comboBox.showPopup();
  QCOMPARE(labelOf(comboBox)->text(), QString("No items accepted by current filters"));
  static_cast<QComboBox&>(comboBox).hidePopup();
  // A root without children.
  const vtkIdType empty = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Empty");
  // The node type filter from the step before is still set. For a root without children the
  // message names the branch and does not blame the filters.
  comboBox.setRootItem(empty);
  comboBox.showPopup();
  QCOMPARE(labelOf(comboBox)->text(), QString("No items in branch: Empty"));
  static_cast<QComboBox&>(comboBox).hidePopup();
  // An empty scene.
  fixture.Node->RemoveItem(fixture.Node->GetSceneItemID(), true, true);
  // The former root "Empty" was removed with all other items, so the root has to be put back to
  // the scene before the popup is opened again.
  comboBox.setRootItem(fixture.Node->GetSceneItemID());
  comboBox.showPopup();
  QCOMPARE(labelOf(comboBox)->text(), QString("No items in scene"));
  static_cast<QComboBox&>(comboBox).hidePopup();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::rightClickDoesNotOpen()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.setKSDLScene(fixture.Scene);
  comboBox.resize(250, comboBox.sizeHint().height());
  comboBox.show();
  QVERIFY(QTest::qWaitForWindowExposed(&comboBox));
  QTest::mouseClick(&comboBox, Qt::RightButton);
  QVERIFY(!popupOf(comboBox)->isVisible());
  // The same box opens with the left button, which shows that it stayed closed because of the
  // right button and not because it could not open.
  QTest::mouseClick(&comboBox, Qt::LeftButton);
  QVERIFY(popupOf(comboBox)->isVisible());
  static_cast<QComboBox&>(comboBox).hidePopup();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::filtersReapplyRoot()
{
  qSubjectHierarchyScene fixture;
  fixture.Node->SetItemAttribute(fixture.Volume, "Kind", "x");
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.setKSDLScene(fixture.Scene);
  // The root is set before the filters change, as the test is about the root surviving each new
  // filtering.
  comboBox.setRootItem(fixture.Study);
  qKSDLSubjectHierarchyTreeView* tree = treeOf(comboBox);
  comboBox.addItemAttributeFilter("Kind", QString(), false);
  QCOMPARE(comboBox.excludeItemAttributeNamesFilter(), QStringList() << "Kind");
  QCOMPARE(tree->rootItem(), fixture.Study);
  // Filtering may give the root item a new index in the proxy, so the tree's root index is
  // compared with one looked up just now.
  QCOMPARE(tree->rootIndex(), tree->sortFilterProxyModel()->indexFromSubjectHierarchyItem(fixture.Study));
  // Study has two children; Volume carries the excluded attribute, so only Model is left. Removing
  // the filter below brings the count back to 2.
  QCOMPARE(tree->sortFilterProxyModel()->rowCount(tree->rootIndex()), 1);
  comboBox.removeItemAttributeFilter("Kind", false);
  QCOMPARE(tree->sortFilterProxyModel()->rowCount(tree->rootIndex()), 2);
  comboBox.setIncludeNodeAttributeNamesFilter(QStringList() << "Tag");
  QCOMPARE(comboBox.includeNodeAttributeNamesFilter(), QStringList() << "Tag");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qKSDLSubjectHierarchyComboBox::setPluginBlacklist is "
                                                        "deprecated. Use setPluginBlocklist instead."));
  comboBox.setPluginBlacklist(QStringList() << "Fake");
  // The old setter still works: apart from the warning, it passes its list on to the tree's block
  // list.
  QCOMPARE(tree->pluginBlockList(), QStringList() << "Fake");
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxTester::sceneClose_data()
{
  QTest::addColumn<bool>("noneEnabled");
  // Empty means that the row sets no text of its own and closes the scene with Text still
  // selected.
  QTest::addColumn<QString>("callerText");
  QTest::addColumn<QString>("titleAfterClose");
  QTest::newRow("default") << false << QString() << QString("Select subject hierarchy item");
  QTest::newRow("none row") << true << QString() << QString("No volume");
  // A default text a caller set on the combo box itself is a title like any
  // other: the close puts the no-item title back.
  QTest::newRow("caller text") << false << QString("Export to new labelmap")
                               << QString("Select subject hierarchy item");
}

void qKSDLSubjectHierarchyComboBoxTester::sceneClose()
{
  QFETCH(bool, noneEnabled);
  QFETCH(QString, callerText);
  QFETCH(QString, titleAfterClose);
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyComboBox comboBox;
  comboBox.setNoneEnabled(noneEnabled);
  comboBox.setNoneDisplay("No volume");
  comboBox.setKSDLScene(fixture.Scene);
  comboBox.setCurrentItem(fixture.Text);
  QCOMPARE(comboBox.defaultText(), QString("Text"));
  if (!callerText.isEmpty())
  {
    // The selection is cleared first, so that the caller's text is set as the title while no item
    // is selected. The close must still send one signal, although this row has no selected item
    // left by then.
    comboBox.clearSelection();
    comboBox.setDefaultText(callerText);
  }
  // The combo box tells of the emptied selection once, its title already
  // updated when it does.
  QSignalSpy changed(&comboBox, SIGNAL(currentItemChanged(vtkIdType)));
  // Records the title at the moment of each signal. Checking it only after the close would not
  // show whether listeners were told before the title was updated.
  QStringList titlesAtSignal;
  QObject::connect(&comboBox, &qKSDLSubjectHierarchyComboBox::currentItemChanged,
    [&]() { titlesAtSignal << comboBox.defaultText(); });
  fixture.Scene->Clear(false);
  QCOMPARE(comboBox.defaultText(), titleAfterClose);
  QCOMPARE(comboBox.currentItem(), vtkIdType(0));
  QCOMPARE(changed.count(), 1);
  // The signal carries 0, the ID for no item, which agrees with currentItem().
  QCOMPARE(changed.first().first().value<vtkIdType>(), vtkIdType(0));
  // One entry with the final title: the title was already right when the only signal was sent.
  QCOMPARE(titlesAtSignal, QStringList() << titleAfterClose);
}

//-----------------------------------------------------------------------------
int runSubjectHierarchyComboBoxTest(int argc, char** argv)
{
  // As in any QTest program, the returned value is 0 only if no test failed.
  qKSDLSubjectHierarchyComboBoxTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLSubjectHierarchyComboBoxTest.moc"
