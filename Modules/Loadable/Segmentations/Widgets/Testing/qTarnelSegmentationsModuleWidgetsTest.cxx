// Tests of the segmentation widgets: the segments model following a
// segmentation node (rows, columns, roles, events) and writing edits back,
// the segment filter proxy and the opacity delegate.
#include "qKSDLDoubleSpinBoxDelegate.h"
#include "qKSDLSegmentsModel.h"
#include "qKSDLSortFilterSegmentsProxyModel.h"
#include "SegmentListFilterParameters.h"
#include "qKSDLSegmentationShow3DButton.h"

#include <ctkSliderWidget.h>
#include <vtkBinaryLabelmapToClosedSurfaceConversionRule.h>

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <sstream>

// Registers the pointer as a type a QVariant can hold and hand back. ownRefreshWritesNothing()
// records itemChanged(QStandardItem*) with a QSignalSpy and takes the item out of the recorded
// arguments with value<QStandardItem*>().
Q_DECLARE_METATYPE(QStandardItem*)

namespace
{
using Logic = vtkTarnelSegmentationsModuleLogic;
using Model = qKSDLSegmentsModel;

// One segment of the fixture: init() writes these values into the segmentation, and the tests
// compare what the widgets report against the same values.
struct SegmentSpec
{
  // Key given to AddSegment() and used in the lookups. It differs from Name in every entry, if
  // only by case ("liver" and "Liver"), so code that mixes up ID and name fails a test.
  const char* ID;
  const char* Name;
  // Red, green and blue from 0 to 1, the range that QColor::setRgbF() accepts.
  double Color[3];
  // Index from 0 to 3, in the order of the tooltips in statusColumn_data(): 0 is "Not started" and
  // 3 is "Flagged".
  int Status;
  // Stored as the segment's "Organ" tag. None of these words occurs in a segment name, so a text
  // filter hit on "abdomen" can only come from the tag.
  const char* Organ;
};
// The tests address these entries by position, so their order and values are part of many expected
// results. Entry n is model row n and also has status n. The letter "e" is in every name but
// "Tumor", and "abdomen" tags exactly the first two, which is what the filter tests count on.
const SegmentSpec Specs[] = {
  { "liver", "Liver", { 0.8, 0.3, 0.2 }, 0, "abdomen" },
  { "spleen", "Spleen", { 0.2, 0.6, 0.9 }, 1, "abdomen" },
  { "kidney", "Left kidney", { 0.9, 0.8, 0.1 }, 2, "retroperitoneum" },
  { "tumor", "Tumor", { 1.0, 0.0, 0.0 }, 3, "lesion" },
};

// Makes a filled cube of 4 x 4 x 4 voxels, moved along the first axis by offset, as a small
// labelmap from which a closed surface can be made.
vtkSmartPointer<vtkOrientedImageData> Box(int offset)
{
  auto image = vtkSmartPointer<vtkOrientedImageData>::New();
  // Both ends of an extent are included: offset 5 gives 5 to 8, which is four voxels. It has to be
  // set before AllocateScalars(), which sizes the array from it.
  image->SetExtent(offset, offset + 3, 0, 3, 0, 3);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars() leaves the voxel values undefined, so the whole box gets its value here.
  image->FillScalars(1.0);
  return image;
}

// Builds the expected colour for a comparison. QColor rounds its components when it stores them,
// so the expected doubles go through setRgbF() too instead of being compared as doubles.
QColor Rgb(const double c[3])
{
  QColor color;
  color.setRgbF(c[0], c[1], c[2]);
  return color;
}
} // namespace

// Qt Test calls each private slot as a test, with init() before it and cleanup() after it, and
// repeats this for each row of a matching _data() slot. Every test therefore starts with a new
// scene and the four segments of Specs, and no edit reaches the next one. The tests work in both
// directions: they change the node and read the model or button, or they edit an item and read the
// segment or display node.
class qTarnelSegmentationsModuleWidgetsTest : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Borrowed: the scene owns the node, so this pointer is good only while Scene holds that scene.
  vtkKSDLSegmentationNode* Node = nullptr;
  // Borrowed as well. init() takes it from the node after the default display node was made, and
  // cleanup() clears it together with Node.
  vtkKSDLSegmentationDisplayNode* Display = nullptr;

  // Asks the node each time instead of keeping a pointer. Node must be set, so this works only
  // between init() and cleanup().
  vtkSegmentation* segmentation() { return this->Node->GetSegmentation(); }
  // The segment belongs to the segmentation, so the pointer should not be kept past the segment's
  // removal.
  vtkSegment* segment(const char* id) { return this->segmentation()->GetSegment(id); }

private slots:
  // Runs before each test function and each data row. A QVERIFY that fails here keeps the test
  // function from running on a half-built fixture.
  void init();
  // Runs after each test function, when the models, proxies and buttons that the test made as
  // local variables are already gone.
  void cleanup();

  void emptyModelHasHeaders();
  void rowsAndRoles();
  void statusColumn_data();
  void statusColumn();
  void visibilityColumn_data();
  void visibilityColumn();
  void sameNodeDoesNotRebuild();
  void nullNodeEmptiesAndStopsObserving();
  void addedRemovedAndReordered();
  void eventsWithoutID();
  void renameThroughNameRole();
  void displayTextAloneRenamesNothing();
  void colorAndTerminologyWriteBack();
  void opacityWriteBack_data();
  void opacityWriteBack();
  void visibilityAndStatusWriteBack();
  void ownRefreshWritesNothing();
  void columns();
  void invalidLookups();
  void tooltipWithoutTerminologies();

  void proxyFilters_data();
  void proxyFilters();
  void proxyHiddenAndSignals();
  void proxyFlagsAndLookup();
  void proxyEdgeCases();

  void delegate();
  void displayPropertiesSaved();

  void filterParametersText_data();
  void filterParametersText();
  void filterParametersRoundTrip_data();
  void filterParametersRoundTrip();
  void filterKeptInNode();

  void show3DButtonWithoutSegmentation();
  void show3DButton();
  void show3DButtonSmoothing_data();
  void show3DButtonSmoothing();
  void show3DButtonEnabledStates();
};

//----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetsTest::init()
{
  // A new scene for each test; nothing is reused from the one before.
  this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
  this->Node =
    vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Abdomen"));
  // Has to come before GetDisplayNode(): a new node gets its display node from this call, and the
  // visibility and opacity tests need one.
  this->Node->CreateDefaultDisplayNodes();
  this->Display = vtkKSDLSegmentationDisplayNode::SafeDownCast(this->Node->GetDisplayNode());
  QVERIFY(this->Display);
  // The segments below carry binary labelmaps, so that representation is named as the source. The
  // Show 3D tests convert from it to closed surfaces, and show3DButtonEnabledStates() switches the
  // source to see the button refuse.
  this->segmentation()->SetSourceRepresentationName(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());
  int offset = 0;
  for (const SegmentSpec& spec : Specs)
  {
    // The segment is filled in completely before it is added. This reference ends with the loop
    // pass; from then on the segmentation keeps the segment alive.
    vtkNew<vtkSegment> segment;
    segment->SetName(spec.Name);
    segment->SetColor(spec.Color[0], spec.Color[1], spec.Color[2]);
    segment->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), Box(offset));
    segment->SetTag("Organ", spec.Organ);
    Logic::SetSegmentStatus(segment, spec.Status);
    // The ID is given explicitly because the tests look segments up by it.
    QVERIFY(this->segmentation()->AddSegment(segment, spec.ID));
    // A box is four voxels wide, so a step of 5 leaves one empty voxel between neighbours: 0 to 3,
    // 5 to 8, 10 to 13 and 15 to 18. The segments never overlap.
    offset += 5;
  }
}

void qTarnelSegmentationsModuleWidgetsTest::cleanup()
{
  // Releases the fixture's hold on the scene and its nodes. Node and Display would dangle after
  // this, so they are cleared right away.
  this->Scene = nullptr;
  this->Node = nullptr;
  this->Display = nullptr;
}

//----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetsTest::emptyModelHasHeaders()
{
  // No node is set: columns and headers have to be there from construction, so that a view can be
  // laid out before a segmentation is chosen.
  Model model;
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(model.columnCount(), 6);
  QCOMPARE(model.visibilityColumn(), 0);
  QCOMPARE(model.colorColumn(), 1);
  QCOMPARE(model.opacityColumn(), 2);
  QCOMPARE(model.nameColumn(), 3);
  QCOMPARE(model.layerColumn(), 4);
  QCOMPARE(model.statusColumn(), 5);
  QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Opacity"));
  QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("Name"));
  QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QString("Layer"));
  // The visibility column has no header text; its meaning is given by the tooltip checked next.
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
  QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Segment visibility"));
  QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Segment color"));
  QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Segment opacity (3D views)"));
  QCOMPARE(model.headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Segment status"));
  QVERIFY(!model.headerData(5, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
  // The layer column already has a text header, and its tooltip stays unset.
  QVERIFY(model.headerData(4, Qt::Horizontal, Qt::ToolTipRole).isNull());
  // Published to scripts.
  QCOMPARE(model.property("nameColumn").toInt(), 3);
  // The meta-object is searched by exact normalized signature and returns -1 when nothing matches.
  // Changing an argument type therefore breaks these checks even if C++ callers still compile.
  QVERIFY(model.metaObject()->indexOfSignal("segmentAboutToBeModified(QString)") >= 0);
  QVERIFY(model.metaObject()->indexOfSignal("requestSelectItems(QList<vtkIdType>)") >= 0);
  QVERIFY(model.metaObject()->indexOfMethod("terminologyTooltipForSegment(vtkSegment*)") >= 0);
}

void qTarnelSegmentationsModuleWidgetsTest::rowsAndRoles()
{
  Model model;
  // Attaching the node fills the model at once; no separate update call is needed.
  model.setSegmentationNode(this->Node);
  QCOMPARE(model.segmentationNode(), this->Node);
  QCOMPARE(model.rowCount(), 4);
  for (int row = 0; row < 4; ++row)
  {
    const SegmentSpec& spec = Specs[row];
    for (int column = 0; column < 6; ++column)
    {
      // Each item of a row carries the segment's ID and index, not just the first one, so any cell
      // a view hands over leads back to its segment.
      QCOMPARE(model.item(row, column)->data(Model::SegmentIDRole).toString(), QString(spec.ID));
      QCOMPARE(model.item(row, column)->data(Model::SegmentIndexRole).toInt(), row);
    }
    QStandardItem* name = model.item(row, 3);
    QCOMPARE(name->text(), QString(spec.Name));
    QCOMPARE(name->data(Model::NameRole).toString(), QString(spec.Name));
    // The name item holds the colour as well as the colour item does, so both have to be refreshed
    // when a segment's colour changes.
    QCOMPARE(name->data(Model::ColorRole).value<QColor>(), Rgb(spec.Color));
    QCOMPARE(model.item(row, 1)->data(Model::ColorRole).value<QColor>(), Rgb(spec.Color));
    QVERIFY(name->flags() & Qt::ItemIsEditable);
    // These flags only govern whether a view opens an editor. Code can still call setData() on the
    // visibility and colour items, and the write-back tests do so.
    QVERIFY(!(model.item(row, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(!(model.item(row, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(model.item(row, 2)->flags() & Qt::ItemIsEditable);
    // Opacity is kept as text with two decimals, so 1.0 reads "1.00".
    QCOMPARE(model.item(row, 2)->data(Qt::EditRole).toString(), QString("1.00"));
    QCOMPARE(model.item(row, 0)->data(Model::VisibilityRole).toBool(), true);
    QCOMPARE(model.item(row, 5)->data(Model::StatusRole).toInt(), spec.Status);
    // The expected layer is asked from the segmentation rather than written as a number, since the
    // segmentation decides which layer a segment is in.
    QCOMPARE(model.item(row, 4)->text(), QString::number(this->segmentation()->GetLayerIndex(spec.ID)));
    QCOMPARE(model.item(row, 4)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // No terminology: nothing written to the role or the tooltip.
    QVERIFY(!name->data(Model::TerminologyRole).isValid());
    QVERIFY(name->toolTip().isEmpty());
    QVERIFY(!model.item(row, 0)->data(Qt::UserRole + 13).isValid());
  }
  // The root is enabled but does not accept drops, unlike a default QStandardItem root. Qt would
  // otherwise allow drops between the top-level rows.
  QCOMPARE(model.invisibleRootItem()->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
  QCOMPARE(model.segmentIDFromIndex(model.index(2, 3)), QString("kidney"));
  QCOMPARE(model.indexFromSegmentID("tumor", 5), model.index(3, 5));
  QCOMPARE(model.itemFromSegmentID("spleen", 3), model.item(1, 3));
  // One index for each of the six columns, starting at column 0.
  QCOMPARE(model.indexes("liver").size(), 6);
  QCOMPARE(model.indexes("liver").first(), model.index(0, 0));
}

void qTarnelSegmentationsModuleWidgetsTest::statusColumn_data()
{
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("tooltip");
  QTest::newRow("0") << 0 << "Not started";
  QTest::newRow("1") << 1 << "In progress";
  QTest::newRow("2") << 2 << "Completed";
  QTest::newRow("3") << 3 << "Flagged";
}

void qTarnelSegmentationsModuleWidgetsTest::statusColumn()
{
  QFETCH(int, status);
  QFETCH(QString, tooltip);
  Model model;
  model.setSegmentationNode(this->Node);
  // The status is changed after the model was attached, so the item can only be right if the model
  // followed the segment's event.
  Logic::SetSegmentStatus(this->segment("liver"), status);
  QStandardItem* item = model.item(0, model.statusColumn());
  QCOMPARE(item->data(Model::StatusRole).toInt(), status);
  QCOMPARE(item->toolTip(), tooltip);
  QVERIFY(!item->data(Model::StatusIconRole).value<QIcon>().isNull());
}

void qTarnelSegmentationsModuleWidgetsTest::visibilityColumn_data()
{
  QTest::addColumn<bool>("visible");
  QTest::addColumn<bool>("visible3D");
  QTest::addColumn<bool>("fill");
  QTest::addColumn<bool>("outline");
  // The expected role value is visible and at least one of 3D, fill and outline. "only outline"
  // gives true and (false or false or true), which is shown; "on but every view off" gives true
  // and false, which is not; "off" is not shown although all three views are on.
  QTest::addColumn<bool>("shown");
  QTest::newRow("all on") << true << true << true << true << true;
  QTest::newRow("only 3D") << true << true << false << false << true;
  QTest::newRow("only outline") << true << false << false << true << true;
  QTest::newRow("on but every view off") << true << false << false << false << false;
  QTest::newRow("off") << false << true << true << true << false;
}

void qTarnelSegmentationsModuleWidgetsTest::visibilityColumn()
{
  QFETCH(bool, visible);
  QFETCH(bool, visible3D);
  QFETCH(bool, fill);
  QFETCH(bool, outline);
  QFETCH(bool, shown);
  Model model;
  model.setSegmentationNode(this->Node);
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  // Starts from the stored properties, so that writing them back changes the four flags and leaves
  // colours and opacities as they were.
  QVERIFY(this->Display->GetSegmentDisplayProperties("spleen", properties));
  properties.Visible = visible;
  properties.Visible3D = visible3D;
  properties.Visible2DFill = fill;
  properties.Visible2DOutline = outline;
  this->Display->SetSegmentDisplayProperties("spleen", properties);
  // The display node still reports the plain flag. For "on but every view off" this is true while
  // the model's role below is false, because the role combines the flag with the three views.
  QCOMPARE(this->Display->GetSegmentVisibility("spleen"), visible);
  QStandardItem* item = model.item(1, model.visibilityColumn());
  QCOMPARE(item->data(Model::VisibilityRole).toBool(), shown);
  QVERIFY(!item->data(Model::VisibilityIconRole).value<QIcon>().isNull());
  // The other rows are untouched.
  QCOMPARE(model.item(0, 0)->data(Model::VisibilityRole).toBool(), true);
}

void qTarnelSegmentationsModuleWidgetsTest::sameNodeDoesNotRebuild()
{
  Model model;
  model.setSegmentationNode(this->Node);
  // The spy is made after the first fill, so it would count only a reset caused by setting the
  // same node again.
  QSignalSpy reset(&model, SIGNAL(modelReset()));
  model.setSegmentationNode(this->Node);
  QCOMPARE(reset.count(), 0);
  QCOMPARE(model.rowCount(), 4);
}

void qTarnelSegmentationsModuleWidgetsTest::nullNodeEmptiesAndStopsObserving()
{
  Model model;
  model.setSegmentationNode(this->Node);
  model.setSegmentationNode(nullptr);
  QCOMPARE(model.rowCount(), 0);
  QVERIFY(!model.segmentationNode());
  // The segmentation lives on after the model let go of it. If the model still observed the node,
  // this segment would appear as a row.
  this->segmentation()->AddEmptySegment("new", "New");
  QCOMPARE(model.rowCount(), 0);
}

void qTarnelSegmentationsModuleWidgetsTest::addedRemovedAndReordered()
{
  Model model;
  model.setSegmentationNode(this->Node);
  // The spies start after the first fill, so the counts below belong to the three edits alone.
  QSignalSpy reset(&model, SIGNAL(modelReset()));
  QSignalSpy inserted(&model, SIGNAL(rowsInserted(QModelIndex, int, int)));
  QSignalSpy removed(&model, SIGNAL(rowsRemoved(QModelIndex, int, int)));
  QSignalSpy layout(&model, SIGNAL(layoutChanged()));

  this->segmentation()->AddEmptySegment("bone", "Bone");
  QCOMPARE(model.rowCount(), 5);
  QCOMPARE(inserted.count(), 1);
  // A new segment goes to the end, here row 4 after the four of the fixture.
  QCOMPARE(model.item(4, 3)->text(), QString("Bone"));

  this->segmentation()->RemoveSegment("spleen");
  QCOMPARE(model.rowCount(), 4);
  QCOMPARE(removed.count(), 1);
  // With the spleen gone from row 1, the kidney moves up from row 2.
  QCOMPARE(model.segmentIDFromItem(model.item(1, 0)), QString("kidney"));

  // Moves the bone from the last place to the first. The model reports it as one layout change
  // with no row inserted or removed, so the two counts stay at 1.
  QVERIFY(this->segmentation()->SetSegmentIndex("bone", 0));
  QCOMPARE(model.rowCount(), 4);
  QCOMPARE(layout.count(), 1);
  QCOMPARE(inserted.count(), 1);
  QCOMPARE(removed.count(), 1);
  QStringList order;
  for (int row = 0; row < model.rowCount(); ++row)
  {
    order << model.segmentIDFromItem(model.item(row, 0));
  }
  QCOMPARE(order, QStringList() << "bone"
                                << "liver"
                                << "kidney"
                                << "tumor");
  // None of the edits fell back on a full rebuild. A reset would make attached views lose their
  // selection.
  QCOMPARE(reset.count(), 0);
}

void qTarnelSegmentationsModuleWidgetsTest::eventsWithoutID()
{
  Model model;
  model.setSegmentationNode(this->Node);
  // A row missing from the model is inserted, a surplus row removed.
  model.removeRow(1);
  // A row whose ID no segment has. One item is enough because rows are recognised by
  // SegmentIDRole; appendRow() takes ownership of it.
  QList<QStandardItem*> stray;
  stray << new QStandardItem("stray");
  stray[0]->setData("ghost", Model::SegmentIDRole);
  model.appendRow(stray);
  // Null call data names no segment, so the model compares its rows with the whole segmentation.
  // Four rows less the spleen plus the stray make 4; this event puts the spleen back, making 5,
  // and leaves the stray alone.
  this->Node->InvokeEvent(vtkSegmentation::SegmentAdded, nullptr);
  QCOMPARE(model.rowCount(), 5);
  QVERIFY(model.indexFromSegmentID("spleen").isValid());
  // The removal event does the other half: it drops the row whose ID is not in the segmentation
  // and adds nothing.
  this->Node->InvokeEvent(vtkSegmentation::SegmentRemoved, nullptr);
  QCOMPARE(model.rowCount(), 4);
  QVERIFY(!model.indexFromSegmentID("ghost").isValid());

  // Modified without an ID refreshes rows but adds none.
  this->segment("tumor")->SetName("Lesion");
  // The tumor being in row 3 also shows that the spleen was put back in its own place. Added at
  // the end, it would have left the tumor in row 2.
  QCOMPARE(model.item(3, 3)->text(), QString("Lesion"));
  // Takes away the liver's row only; the segment itself remains. A modified event without an ID
  // must not bring the row back, so the count stays at 3.
  model.removeRow(0);
  this->Node->InvokeEvent(vtkSegmentation::SegmentModified, nullptr);
  QCOMPARE(model.rowCount(), 3);

  // Removing an ID that has no row removes nothing.
  this->Node->InvokeEvent(vtkSegmentation::SegmentRemoved, const_cast<char*>("liver"));
  QCOMPARE(model.rowCount(), 3);

  // The rebuild event restores the full list.
  this->Node->InvokeEvent(23001, nullptr);
  QCOMPARE(model.rowCount(), 4);
}

void qTarnelSegmentationsModuleWidgetsTest::renameThroughNameRole()
{
  Model model;
  model.setSegmentationNode(this->Node);
  QSignalSpy about(&model, SIGNAL(segmentAboutToBeModified(QString)));
  QString nameWhenEmitted;
  // Reads the segment's name at the moment of the signal. It must still be "Liver" then, so a
  // listener can store the state before the edit.
  connect(&model, &Model::segmentAboutToBeModified,
    [&](const QString&) { nameWhenEmitted = QString::fromUtf8(this->segment("liver")->GetName()); });
  QStandardItem* name = model.item(0, model.nameColumn());
  // The new name differs only in case, so the model has to compare names case-sensitively to see a
  // change at all.
  name->setData("liver", Model::NameRole);
  QCOMPARE(QString(this->segment("liver")->GetName()), QString("liver"));
  QCOMPARE(about.count(), 1);
  QCOMPARE(about[0][0].toString(), QString("liver"));
  QCOMPARE(nameWhenEmitted, QString("Liver"));
  // Writing the same name again emits nothing.
  name->setData("liver", Model::NameRole);
  name->setData(true, Model::NameAutoGeneratedRole);
  QCOMPARE(about.count(), 1);
  QVERIFY(this->segment("liver")->GetNameAutoGenerated());
  // UTF-8 names survive the round trip.
  name->setData(QString::fromUtf8("Foie é"), Model::NameRole);
  QCOMPARE(QString::fromUtf8(this->segment("liver")->GetName()), QString::fromUtf8("Foie é"));
  // Only NameRole was set; the display text follows from the renamed segment.
  QCOMPARE(name->text(), QString::fromUtf8("Foie é"));
}

void qTarnelSegmentationsModuleWidgetsTest::displayTextAloneRenamesNothing()
{
  Model model;
  model.setSegmentationNode(this->Node);
  // setText() changes the display text, not NameRole. Only the role counts as an edit of the
  // segment, so the segment's name must stay.
  model.item(1, model.nameColumn())->setText("Renamed");
  QCOMPARE(QString(this->segment("spleen")->GetName()), QString("Spleen"));
}

void qTarnelSegmentationsModuleWidgetsTest::colorAndTerminologyWriteBack()
{
  Model model;
  model.setSegmentationNode(this->Node);
  QColor green;
  green.setRgbF(0.0, 1.0, 0.0);
  // Edits the colour item; the check on the name item further down shows that both items of the
  // row follow.
  model.item(2, model.colorColumn())->setData(green, Model::ColorRole);
  double color[3];
  this->segment("kidney")->GetColor(color);
  QCOMPARE(color[0], 0.0);
  QCOMPARE(color[1], 1.0);
  // The name item follows through the segment's event.
  QCOMPARE(model.item(2, model.nameColumn())->data(Model::ColorRole).value<QColor>(), green);

  QStandardItem* name = model.item(2, model.nameColumn());
  // The terminology goes to the segment as an opaque string and comes back character for
  // character.
  name->setData("ctx~category~type", Model::TerminologyRole);
  QCOMPARE(QString::fromStdString(this->segment("kidney")->GetTerminology()), QString("ctx~category~type"));
}

void qTarnelSegmentationsModuleWidgetsTest::opacityWriteBack_data()
{
  QTest::addColumn<double>("initial");
  QTest::addColumn<QString>("edit");
  QTest::addColumn<double>("expected");
  QTest::newRow("new value") << 1.0 << "0.25" << 0.25;
  QTest::newRow("0.5 over 0.5 written") << 0.5 << "0.5" << 0.5;
  // Text that is no number converts to 0, so the edit "opaque" takes the opacity from 0.8 to 0.0
  // and the item then reads "0.00".
  QTest::newRow("not a number") << 0.8 << "opaque" << 0.0;
}

void qTarnelSegmentationsModuleWidgetsTest::opacityWriteBack()
{
  QFETCH(double, initial);
  QFETCH(QString, edit);
  QFETCH(double, expected);
  // Set before the model is attached, so the first fill already has to show it: 0.8 reads "0.80".
  this->Display->SetSegmentOpacity3D("tumor", initial);
  Model model;
  model.setSegmentationNode(this->Node);
  QStandardItem* item = model.item(3, model.opacityColumn());
  QCOMPARE(item->data(Qt::EditRole).toString(), QString::number(initial, 'f', 2));
  item->setData(edit, Qt::EditRole);
  QCOMPARE(this->Display->GetSegmentOpacity3D("tumor"), expected);
  // With 0.5 over 0.5 the value does not change, and the item may still hold the typed "0.5"
  // instead of "0.50". The text is therefore compared only when the opacity really changed.
  if (expected != initial)
  {
    // The display event refreshes the text.
    QCOMPARE(item->data(Qt::EditRole).toString(), QString::number(expected, 'f', 2));
  }
}

void qTarnelSegmentationsModuleWidgetsTest::visibilityAndStatusWriteBack()
{
  Model model;
  model.setSegmentationNode(this->Node);
  // The item is not editable in a view, yet setting its role writes through to the display node.
  model.item(0, model.visibilityColumn())->setData(false, Model::VisibilityRole);
  QVERIFY(!this->Display->GetSegmentVisibility("liver"));
  model.item(1, model.statusColumn())->setData(3, Model::StatusRole);
  QCOMPARE(Logic::GetSegmentStatus(this->segment("spleen")), 3);
}

void qTarnelSegmentationsModuleWidgetsTest::ownRefreshWritesNothing()
{
  Model model;
  model.setSegmentationNode(this->Node);
  // VTK raises an object's modification time when it changes, so equal times before and after show
  // that nothing was written. If the model took its own refresh for a user's edit, it would write
  // to the node, whose event would refresh the model again.
  const vtkMTimeType segmentTime = this->segment("liver")->GetMTime();
  const vtkMTimeType displayTime = this->Display->GetMTime();
  model.setNameColumn(3); // refreshes every row
  this->Node->InvokeEvent(vtkSegmentation::SegmentModified, nullptr);
  this->Node->InvokeEvent(17000, nullptr);
  QCOMPARE(this->segment("liver")->GetMTime(), segmentTime);
  QCOMPARE(this->Display->GetMTime(), displayTime);

  // An unchanged refresh raises no item-changed notification for the
  // compared roles.
  QSignalSpy changed(&model, SIGNAL(itemChanged(QStandardItem*)));
  // The items already hold the current values, so this second event has nothing new to set in the
  // visibility column.
  this->Node->InvokeEvent(17000, nullptr);
  for (const QList<QVariant>& call : changed)
  {
    QStandardItem* item = call[0].value<QStandardItem*>();
    // Only the visibility column is required to stay quiet; items of other columns may still
    // report a change.
    QVERIFY(item->column() != model.visibilityColumn());
  }
}

void qTarnelSegmentationsModuleWidgetsTest::columns()
{
  Model model;
  model.setSegmentationNode(this->Node);
  // The column count follows the highest column in use: 7 gives 8 columns. Column 4, which held
  // the layer until now, is left without a property.
  model.setLayerColumn(7);
  QCOMPARE(model.columnCount(), 8);
  QCOMPARE(model.item(0, 7)->text(), QString::number(this->segmentation()->GetLayerIndex("liver")));
  // Headers stay where they were put at construction.
  QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QString("Layer"));
  // A column of no property: editable, only the row roles.
  QStandardItem* plain = model.item(0, 4);
  QVERIFY(plain->flags() & Qt::ItemIsEditable);
  QCOMPARE(plain->data(Model::SegmentIDRole).toString(), QString("liver"));

  Model empty;
  for (const char* property :
    { "visibilityColumn", "colorColumn", "opacityColumn", "nameColumn", "layerColumn", "statusColumn" })
  {
    // Sets the columns by property name, the way scripts and forms reach them. With all six at -1
    // the count becomes -1 + 1 = 0.
    empty.setProperty(property, -1);
  }
  QCOMPARE(empty.columnCount(), 0);
}

void qTarnelSegmentationsModuleWidgetsTest::invalidLookups()
{
  Model model;
  // A null item is accepted and gives an empty ID, here even before a node is set.
  QCOMPARE(model.segmentIDFromItem(nullptr), QString());
  model.setSegmentationNode(this->Node);
  QVERIFY(!model.indexFromSegmentID("").isValid());
  QVERIFY(!model.indexFromSegmentID("nothing").isValid());
  QVERIFY(!model.itemFromSegmentID("nothing", 2));
  QVERIFY(model.indexes("nothing").isEmpty());
  // Columns run from 0 to columnCount() - 1, so 6 is the first invalid one. The expected message
  // has to be announced before the call, and the test fails if it never arrives. The pattern
  // leaves out the start of the message, which holds the full function signature.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("indexFromSegmentID.*: Invalid column 6$"));
  QVERIFY(!model.indexFromSegmentID("liver", model.columnCount()).isValid());
}

void qTarnelSegmentationsModuleWidgetsTest::tooltipWithoutTerminologies()
{
  // The function is static, so it is called without a model. A null segment is reported as
  // critical and gives an empty text instead of crashing.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("terminologyTooltipForSegment.*: Invalid segment$"));
  QCOMPARE(Model::terminologyTooltipForSegment(nullptr), QString());
  // A plain application has no module logics.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(": Terminologies logic is not found$"));
  QCOMPARE(Model::terminologyTooltipForSegment(this->segment("liver")), QString());
}

//----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetsTest::proxyFilters_data()
{
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QString>("nameFilter");
  QTest::addColumn<QString>("textFilter");
  QTest::addColumn<QList<int>>("statuses");
  QTest::addColumn<QStringList>("shown");
  const QStringList all = { "liver", "spleen", "kidney", "tumor" };
  // With filtering off the name filter is ignored: "xyz" matches no segment, yet all four are
  // shown.
  QTest::newRow("off") << false << "xyz"
                       << "" << QList<int>() << all;
  // An empty filter or an empty status list sets no condition; it does not mean that nothing
  // matches.
  QTest::newRow("on, nothing set") << true << ""
                                   << "" << QList<int>() << all;
  QTest::newRow("name, any case") << true << "LIVER"
                                  << "" << QList<int>() << QStringList{ "liver" };
  // Any part of the name counts: Liver, Spleen and Left kidney contain an "e", Tumor does not.
  QTest::newRow("name part") << true << "e"
                             << "" << QList<int>() << QStringList{ "liver", "spleen", "kidney" };
  QTest::newRow("text in name") << true << ""
                                << "kid" << QList<int>() << QStringList{ "kidney" };
  QTest::newRow("text in tag") << true << ""
                               << "abdomen" << QList<int>() << QStringList{ "liver", "spleen" };
  // Tag values are matched with their case, unlike the name filter above, so "ABDOMEN" finds
  // nothing.
  QTest::newRow("tag is case-sensitive") << true << ""
                                         << "ABDOMEN" << QList<int>() << QStringList();
  // Several statuses widen the choice: a segment with status 1 or 3 is shown.
  QTest::newRow("status") << true << ""
                          << "" << QList<int>{ 1, 3 } << QStringList{ "spleen", "tumor" };
  // Different filters narrow it: "abdomen" leaves liver and spleen, and status 0 of these leaves
  // the liver.
  QTest::newRow("status and text") << true << ""
                                   << "abdomen" << QList<int>{ 0 } << QStringList{ "liver" };
}

void qTarnelSegmentationsModuleWidgetsTest::proxyFilters()
{
  QFETCH(bool, enabled);
  QFETCH(QString, nameFilter);
  QFETCH(QString, textFilter);
  QFETCH(QList<int>, statuses);
  QFETCH(QStringList, shown);
  Model model;
  model.setSegmentationNode(this->Node);
  qKSDLSortFilterSegmentsProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.setFilterEnabled(enabled);
  proxy.setNameFilter(nameFilter);
  proxy.setTextFilter(textFilter);
  for (int status : statuses)
  {
    proxy.setShowStatus(status, true);
  }
  QStringList actual;
  for (int row = 0; row < proxy.rowCount(); ++row)
  {
    // Takes an index of the proxy, not of the source model, and so also checks the mapping between
    // the two.
    actual << proxy.segmentIDFromIndex(proxy.index(row, 0));
  }
  QCOMPARE(actual, shown);
  QCOMPARE(proxy.segmentationNode(), this->Node);
}

void qTarnelSegmentationsModuleWidgetsTest::proxyHiddenAndSignals()
{
  Model model;
  model.setSegmentationNode(this->Node);
  qKSDLSortFilterSegmentsProxyModel proxy;
  proxy.setSourceModel(&model);
  QSignalSpy modified(&proxy, SIGNAL(filterModified()));
  proxy.setHideSegments({ "spleen" });
  QCOMPARE(modified.count(), 1);
  // The hidden list works although filtering was never switched on: four segments less the spleen.
  QCOMPARE(proxy.rowCount(), 3);
  proxy.setHideSegments({ "spleen" });
  QCOMPARE(modified.count(), 2); // always emitted
  QCOMPARE(proxy.hideSegments(), QStringList{ "spleen" });
  // These three calls leave the proxy as it was: the same flag, the same empty name, and a status
  // outside 0 to 3. Unlike setHideSegments(), they must not signal, so the count stays at 2.
  proxy.setFilterEnabled(false); // unchanged
  proxy.setNameFilter("");
  proxy.setShowStatus(7, true); // ignored
  QCOMPARE(modified.count(), 2);
  QVERIFY(!proxy.showStatus(7));
  // Goes through the property system, which must end in the same setter and emit the same signal.
  proxy.setProperty("filterEnabled", true);
  QCOMPARE(modified.count(), 3);
  QVERIFY(proxy.filterEnabled());
  proxy.setShowStatus(2, true);
  QVERIFY(proxy.showStatus(2));
  QCOMPARE(modified.count(), 4);
  // Filtering is on now, so only the kidney, the one segment with status 2, is left.
  QCOMPARE(proxy.rowCount(), 1);
  // The filter follows source changes.
  Logic::SetSegmentStatus(this->segment("liver"), 2);
  // The liver now has status 2 as well and joins the kidney, without any call on the proxy.
  QCOMPARE(proxy.rowCount(), 2);
}

void qTarnelSegmentationsModuleWidgetsTest::proxyFlagsAndLookup()
{
  Model model;
  model.setSegmentationNode(this->Node);
  qKSDLSortFilterSegmentsProxyModel proxy;
  proxy.setSourceModel(&model);
  // The column defaults to 0; the second form asks for a given one.
  QCOMPARE(proxy.indexFromSegmentID("kidney"), proxy.index(2, 0));
  QCOMPARE(proxy.indexFromSegmentID("kidney", 3), proxy.index(2, 3));
  QVERIFY(proxy.flags(proxy.index(2, 3)) & Qt::ItemIsSelectable);
  QVERIFY(proxy.flags(proxy.index(2, 3)) & Qt::ItemIsEditable);
  proxy.setHideSegments({ "kidney" });
  // A segment that is filtered out has no row in the proxy, so its lookup gives an invalid index.
  QVERIFY(!proxy.indexFromSegmentID("kidney").isValid());
  QCOMPARE(proxy.flags(QModelIndex()), Qt::ItemFlags());
  // Published with its short form.
  QModelIndex result;
  // A call by name finds the one-argument form because moc publishes a separate entry for each
  // default argument that can be left out. Scripts depend on it.
  QVERIFY(QMetaObject::invokeMethod(&proxy, "indexFromSegmentID", Q_RETURN_ARG(QModelIndex, result),
    Q_ARG(QString, "tumor")));
  // With the kidney hidden, the tumor moves up from row 3 to row 2.
  QCOMPARE(result, proxy.index(2, 0));
}

namespace
{
/// A proxy whose filter can reject a segment without refiltering, to see
/// that flags and filterAcceptsRow reach filterAcceptsItem virtually.
class RejectingProxy : public qKSDLSortFilterSegmentsProxyModel
{
public:
  // Assigning this does not make the proxy filter again. A row can therefore stay in the proxy
  // while its segment is already rejected, the state proxyEdgeCases() needs to look at flags().
  QString Rejected;
  bool filterAcceptsItem(QString segmentID) const override
  {
    // Adds one more condition to the base class filter, so the usual rules stay in force.
    return segmentID != this->Rejected && qKSDLSortFilterSegmentsProxyModel::filterAcceptsItem(segmentID);
  }
};
} // namespace

void qTarnelSegmentationsModuleWidgetsTest::proxyEdgeCases()
{
  Model model;
  model.setSegmentationNode(this->Node);
  qKSDLSortFilterSegmentsProxyModel proxy;
  proxy.setSourceModel(&model);

  // Source items: the root for an invalid index, the item of a valid one.
  QCOMPARE(proxy.sourceItem(QModelIndex()), model.invisibleRootItem());
  // sourceItem() takes an index of the source model, not one of the proxy.
  QCOMPARE(proxy.sourceItem(model.index(1, 0)), model.item(1, 0));

  // Only the statuses asked for are shown.
  proxy.setFilterEnabled(true);
  // Made after filtering was switched on, so that signal is not counted.
  QSignalSpy modified(&proxy, SIGNAL(filterModified()));
  proxy.setShowStatus(2, true);
  QStringList shown;
  for (int row = 0; row < proxy.rowCount(); ++row)
  {
    shown << proxy.segmentIDFromIndex(proxy.index(row, 0));
  }
  QCOMPARE(shown, QStringList({ "kidney" }));
  // 4 and -1 lie just outside the valid statuses 0 to 3. Both are ignored, and the one signal
  // counted comes from status 2.
  proxy.setShowStatus(4, true);
  proxy.setShowStatus(-1, true);
  QCOMPARE(modified.count(), 1);
  QVERIFY(!proxy.showStatus(5));
  QVERIFY(!proxy.showStatus(-1));
  // Set twice, counted once: the second call changes nothing, so the count goes from 1 to 2.
  proxy.setNameFilter("liv");
  proxy.setNameFilter("liv");
  QCOMPARE(modified.count(), 2);

  // A hidden segment stays hidden with filtering off.
  proxy.setShowStatus(2, false);
  // A null string clears the name filter just as an empty one does.
  proxy.setNameFilter(QString());
  proxy.setFilterEnabled(false);
  proxy.setHideSegments({ "tumor" });
  QCOMPARE(proxy.rowCount(), 3);
  QVERIFY(!proxy.indexFromSegmentID("tumor").isValid());

  // Any other source model: every row rejected, no node, no lookups.
  QStandardItemModel other(2, 2);
  // The source is a plain item model and not a segments model, so the proxy has neither a node nor
  // segment IDs to work with. It has to answer with empty results.
  qKSDLSortFilterSegmentsProxyModel foreign;
  foreign.setSourceModel(&other);
  QCOMPARE(foreign.rowCount(), 0);
  QVERIFY(!foreign.segmentationNode());
  QVERIFY(!foreign.sourceItem(QModelIndex()));
  QCOMPARE(foreign.segmentIDFromIndex(foreign.index(0, 0)), QString());
  QVERIFY(!foreign.indexFromSegmentID("liver").isValid());

  // A row that names no segment of the segmentation is hidden once
  // filtering is on.
  qKSDLSortFilterSegmentsProxyModel stale;
  stale.setSourceModel(&model);
  model.appendRow(new QStandardItem("not a segment"));
  // The row without an ID is let through as long as filtering is off: four segments and this one.
  QCOMPARE(stale.rowCount(), 5);
  stale.setFilterEnabled(true);
  QCOMPARE(stale.rowCount(), 4);
  // Removes the extra row from the shared model, so that the next proxy sees segments only.
  model.removeRow(4);

  // flags ask the virtual filter: a rejected row is not selectable.
  RejectingProxy rejecting;
  rejecting.setSourceModel(&model);
  // The index is fetched before the segment is rejected and stays usable, since nothing filters
  // again in between.
  const QModelIndex liver = rejecting.indexFromSegmentID("liver", model.nameColumn());
  QVERIFY(liver.isValid());
  QVERIFY(rejecting.flags(liver) & Qt::ItemIsSelectable);
  rejecting.Rejected = "liver";
  // Only selection is taken away from a rejected row; it stays enabled for editing, as the next
  // check shows.
  QVERIFY(!(rejecting.flags(liver) & Qt::ItemIsSelectable));
  QVERIFY(rejecting.flags(liver) & Qt::ItemIsEditable);
  // The list is empty before and after, but setHideSegments() filters again on every call. This is
  // what finally removes the rejected liver from the proxy.
  rejecting.setHideSegments(QStringList());
  QVERIFY(!rejecting.indexFromSegmentID("liver").isValid());
}

void qTarnelSegmentationsModuleWidgetsTest::delegate()
{
  QStandardItemModel model(1, 1);
  // Text with two decimals, the form in which the segments model holds an opacity.
  model.setData(model.index(0, 0), "0.50", Qt::EditRole);
  qKSDLDoubleSpinBoxDelegate delegate;
  // Owns the editor made below and deletes it at the end of the test; neither widget is shown.
  QWidget parent;
  QStyleOptionViewItem option;
  // Stands for the cell's rectangle in a view. The editor has to take exactly this geometry.
  option.rect = QRect(3, 4, 50, 20);
  QWidget* editor = delegate.createEditor(&parent, option, model.index(0, 0));
  auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor);
  QVERIFY(spinBox);
  QCOMPARE(spinBox->parentWidget(), &parent);
  QCOMPARE(spinBox->minimum(), 0.0);
  QCOMPARE(spinBox->maximum(), 1.0);
  QCOMPARE(spinBox->singleStep(), 0.1);
  // Two decimals match the opacity text of the model, so opening and closing the editor does not
  // change "0.50".
  QCOMPARE(spinBox->decimals(), 2);
  delegate.setEditorData(editor, model.index(0, 0));
  QCOMPARE(spinBox->value(), 0.5);
  delegate.updateEditorGeometry(editor, option, model.index(0, 0));
  QCOMPARE(editor->geometry(), option.rect);
  // Typed text is interpreted before the value is written; out of range
  // values are clamped by the spin box.
  QLineEdit* line = spinBox->findChild<QLineEdit*>();
  QVERIFY(line);
  // Changes the text without a key press or Enter, like a user who leaves the editor right after
  // typing.
  line->setText("0.75");
  delegate.setModelData(editor, &model, model.index(0, 0));
  QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toDouble(), 0.75);
  QSignalSpy commit(&delegate, SIGNAL(commitData(QWidget*)));
  // Called directly instead of through an editor's signal, so there is no sender. The signal is
  // still emitted, but with a null editor.
  delegate.commitSenderData();
  QCOMPARE(commit.count(), 1);
  QVERIFY(!commit[0][0].value<QWidget*>());
}

void qTarnelSegmentationsModuleWidgetsTest::displayPropertiesSaved()
{
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  // An empty ID is refused, while an ID with no stored properties succeeds and yields the
  // defaults.
  QVERIFY(!this->Display->GetSegmentDisplayProperties("", properties));
  QVERIFY(this->Display->GetSegmentDisplayProperties("never set", properties));
  QVERIFY(properties == vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties());
  // Only red is overridden. The other components keep the "no override" value, which has to
  // survive saving too.
  properties.OverrideColor[0] = 0.25;
  properties.Visible = false;
  properties.Visible2DFill = false;
  properties.Opacity3D = 1.5; // clamped
  properties.Opacity2DOutline = 0.3;
  properties.Pickable = false;
  const vtkMTimeType before = this->Display->GetMTime();
  this->Display->SetSegmentDisplayProperties("tumor", properties);
  QVERIFY(this->Display->GetMTime() > before);
  const vtkMTimeType after = this->Display->GetMTime();
  this->Display->SetSegmentDisplayProperties("tumor", properties);
  // The structure still holds 1.5 while the node stores the clamped 1.0. The time stays the same
  // only if the node compares after clamping; otherwise each repeated write would count as a
  // change.
  QCOMPARE(this->Display->GetMTime(), after); // unchanged: no event

  // Written to the scene file and read back.
  std::stringstream xml;
  this->Display->WriteXML(xml, 0);
  std::vector<std::string> keys;
  std::vector<std::string> values;
  std::string text = xml.str();
  // Cuts the two attribute values out of the XML text: from behind key=" up to the next quote
  // character. This spares the test an XML parser and a whole scene file.
  for (const char* key : { "segmentVisibility", "segmentDisplayProperties" })
  {
    const std::string start = std::string(key) + "=\"";
    const size_t at = text.find(start);
    QVERIFY(at != std::string::npos);
    const size_t end = text.find('"', at + start.size());
    keys.push_back(key);
    values.push_back(text.substr(at + start.size(), end - at - start.size()));
  }
  // ReadXMLAttributes() takes names and values in turn, ended by a null pointer. The entries point
  // into the strings of keys and values, so neither vector may change before the call is done.
  const char* atts[] = { keys[0].c_str(), values[0].c_str(), keys[1].c_str(), values[1].c_str(), nullptr };
  vtkNew<vtkKSDLSegmentationDisplayNode> read;
  read->ReadXMLAttributes(atts);
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties reread;
  QVERIFY(read->GetSegmentDisplayProperties("tumor", reread));
  QCOMPARE(reread.OverrideColor[0], 0.25);
  QCOMPARE(reread.OverrideColor[1], vtkKSDLSegmentationDisplayNode::SEGMENT_COLOR_NO_OVERRIDE);
  QCOMPARE(reread.Visible, false);
  QCOMPARE(reread.Visible2DFill, false);
  // Never changed above, so this is the default coming back beside the changed values.
  QCOMPARE(reread.Visible2DOutline, true);
  QCOMPARE(reread.Opacity3D, 1.0);
  QCOMPARE(reread.Opacity2DOutline, 0.3);
  QCOMPARE(reread.Pickable, false);
  // Copying the content must carry the properties of each segment as well, not only the node's own
  // settings.
  vtkNew<vtkKSDLSegmentationDisplayNode> copy;
  copy->CopyContent(this->Display, true);
  QVERIFY(!copy->GetSegmentVisibility("tumor"));
  QCOMPARE(copy->GetSegmentOpacity3D("tumor"), 1.0);
}

//----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetsTest::filterParametersText_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("textFilter");
  QTest::addColumn<QList<int>>("statuses");
  QTest::newRow("empty") << ""
                         << "" << QList<int>();
  QTest::newRow("text, no status") << "text:abc;status:"
                                   << "abc" << QList<int>();
  QTest::newRow("status only") << "status:inprogress,flagged"
                               << "" << QList<int>{ 1, 3 };
  // The text is split at semicolons first, then each part at its colons. "text:a:b" gives three
  // pieces instead of two, so the whole part is skipped and the filter stays empty.
  QTest::newRow("two colons skipped") << "text:a:b;status:"
                                      << "" << QList<int>();
  // The parts are "text:a", "b" and "status:". The middle one has no colon and is dropped, leaving
  // "a".
  QTest::newRow("part without separator") << "text:a;b;status:"
                                          << "a" << QList<int>();
  QTest::newRow("keys are case-sensitive") << "Text:abc;status:completed"
                                           << "" << QList<int>{ 2 };
  QTest::newRow("empty status items") << "status:,,"
                                      << "" << QList<int>();
  QTest::newRow("last text wins") << "text:one;text:two"
                                  << "two" << QList<int>();
  QTest::newRow("status parts add up") << "status:notstarted;status:completed"
                                       << "" << QList<int>{ 0, 2 };
  // An unknown status word or key is passed over without losing the rest: "flagged" is still read.
  QTest::newRow("unknown word and key") << "status:done,flagged;colour:red"
                                        << "" << QList<int>{ 3 };
  QTest::newRow("utf-8") << QString::fromUtf8("text:rein é;status:") << QString::fromUtf8("rein é") << QList<int>();
  // A colon or semicolon inside the text is stored as %3A or %3B, and the hexadecimal letters are
  // read in either case.
  QTest::newRow("escaped separators, any case") << "text:a%3ab%3Bc;status:"
                                                << "a:b;c" << QList<int>();
  QTest::newRow("other percent signs as they stand") << "text:50%;status:"
                                                     << "50%" << QList<int>();
  // "%41" would be an "A" in general percent decoding, but it stands for no separator and is left
  // as it is.
  QTest::newRow("percent of no separator") << "text:%41%2;status:"
                                           << "%41%2" << QList<int>();
}

void qTarnelSegmentationsModuleWidgetsTest::filterParametersText()
{
  QFETCH(QString, text);
  QFETCH(QString, textFilter);
  QFETCH(QList<int>, statuses);
  SegmentListFilterParameters parameters;
  // Leftovers from an earlier use. Reading must clear both the text and the statuses first; the
  // "empty" row fails if "previous" or status 2 survives.
  parameters.TextFilter = "previous";
  parameters.ShowStatus[2] = true;
  parameters.deserializeStatusFilter(text);
  QCOMPARE(parameters.TextFilter, textFilter);
  for (int status = 0; status < 4; ++status)
  {
    QCOMPARE(parameters.ShowStatus[status], statuses.contains(status));
  }
}

void qTarnelSegmentationsModuleWidgetsTest::filterParametersRoundTrip_data()
{
  QTest::addColumn<QString>("textFilter");
  QTest::addColumn<QList<int>>("statuses");
  QTest::addColumn<QString>("text");
  // Both keys are written even when there is nothing to store.
  QTest::newRow("nothing") << "" << QList<int>() << "text:;status:";
  // Statuses are written in index order and not in the order they were set: 3 and 1 come out as
  // "inprogress,flagged".
  QTest::newRow("text and two statuses") << "abc" << QList<int>{ 3, 1 } << "text:abc;status:inprogress,flagged";
  QTest::newRow("all statuses") << "x y" << QList<int>{ 2, 0, 3, 1 }
                                << "text:x y;status:notstarted,inprogress,completed,flagged";
  QTest::newRow("colon in the text") << "a:b" << QList<int>{ 2 } << "text:a%3Ab;status:completed";
  QTest::newRow("semicolon in the text") << "x;y" << QList<int>() << "text:x%3By;status:";
  // Each percent sign is written as %25, so "50%3A%" becomes "50%253A%25". Without this the typed
  // "%3A" would come back as a colon.
  QTest::newRow("percent signs in the text") << "50%3A%" << QList<int>() << "text:50%253A%25;status:";
}

void qTarnelSegmentationsModuleWidgetsTest::filterParametersRoundTrip()
{
  QFETCH(QString, textFilter);
  QFETCH(QList<int>, statuses);
  QFETCH(QString, text);
  SegmentListFilterParameters parameters;
  parameters.TextFilter = textFilter;
  for (int status : statuses)
  {
    parameters.ShowStatus[status] = true;
  }
  // The exact text is compared because it is stored in scene files; a symmetrical change to writer
  // and reader would pass a pure round trip.
  QCOMPARE(parameters.serializeStatusFilter(), text);
  SegmentListFilterParameters read;
  read.deserializeStatusFilter(text);
  QCOMPARE(read.TextFilter, textFilter);
  for (int status = 0; status < 4; ++status)
  {
    QCOMPARE(read.ShowStatus[status], statuses.contains(status));
  }
}

void qTarnelSegmentationsModuleWidgetsTest::filterKeptInNode()
{
  this->Node->SetSegmentListFilterEnabled(true);
  // The node keeps the filter as plain text. SegmentListFilterParameters is what turns it into a
  // filter and back.
  this->Node->SetSegmentListFilterOptions("text:liv;status:completed");
  std::stringstream xml;
  this->Node->WriteXML(xml, 0);
  const std::string text = xml.str();
  QVERIFY(text.find("segmentListFilterEnabled=\"true\"") != std::string::npos);
  QVERIFY(text.find("segmentListFilterOptions=\"text:liv;status:completed\"") != std::string::npos);
  // Written by hand rather than cut from the output above, so reading is checked against the fixed
  // attribute names.
  const char* atts[] = { "segmentListFilterEnabled", "true", "segmentListFilterOptions", "text:liv;status:completed",
    nullptr };
  vtkNew<vtkKSDLSegmentationNode> read;
  read->ReadXMLAttributes(atts);
  QVERIFY(read->GetSegmentListFilterEnabled());
  QCOMPARE(QString::fromStdString(read->GetSegmentListFilterOptions()), QString("text:liv;status:completed"));
  vtkNew<vtkKSDLSegmentationNode> copy;
  copy->CopyContent(this->Node, true);
  QCOMPARE(QString::fromStdString(copy->GetSegmentListFilterOptions()), QString("text:liv;status:completed"));
}

void qTarnelSegmentationsModuleWidgetsTest::show3DButtonWithoutSegmentation()
{
  qKSDLSegmentationShow3DButton button;
  QCOMPARE(button.text(), QString("Show 3D"));
  QVERIFY(button.isCheckable());
  QVERIFY(!button.isEnabled());
  QVERIFY(button.menu());
  QCOMPARE(button.menu()->title(), QString("Show 3D"));
  const QList<QAction*> entries = button.menu()->actions();
  QCOMPARE(entries.size(), 3);
  QCOMPARE(entries[0]->text(), QString("Surface smoothing"));
  QVERIFY(entries[0]->isChecked());
  QVERIFY(entries[1]->menu());
  QCOMPARE(entries[1]->menu()->objectName(), QString("surfaceSmoothingFactorMenu"));
  QVERIFY(entries[2]->menu());
  QCOMPARE(entries[2]->menu()->objectName(), QString("show3DExperimentalMenu"));
  ctkSliderWidget* slider = button.findChild<ctkSliderWidget*>();
  QVERIFY(slider);
  // 0.5 is the strength shown before any segmentation is set. show3DButtonSmoothing_data() has the
  // same value as the result of switching a stored 0 on.
  QCOMPARE(slider->value(), 0.5);
  QVERIFY(slider->isEnabled());
  // Without tracking the slider reports a value when it is released, not at each step of a drag.
  // Each reported change can re-create the surfaces of all segments.
  QVERIFY(!slider->hasTracking());
  const QList<QAction*> experimental = entries[2]->menu()->actions();
  QCOMPARE(experimental.size(), 2);
  QCOMPARE(experimental[0]->text(), QString("Use Surface Nets (fast)"));
  QCOMPARE(experimental[1]->text(), QString("Use Surface Nets Smoothing (faster)"));
  QVERIFY(!experimental[0]->isChecked());
  QVERIFY(!experimental[1]->isChecked());
  // Surface Nets smoothing depends on the Surface Nets method, so its entry stays disabled until
  // that method is chosen.
  QVERIFY(!experimental[1]->isEnabled());

  // The menu slots refuse to work without a segmentation.
  QTest::ignoreMessage(QtCriticalMsg,
    "void qKSDLSegmentationShow3DButton::onEnableSurfaceSmoothingToggled(bool) : No segmentation selected");
  // invokeMethod() finds the slot by name and returns true once it was called, even though the
  // slot itself refuses. The refusal shows only in the message, which is compared as a whole,
  // signature included.
  QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceSmoothingToggled", Q_ARG(bool, false)));
  QTest::ignoreMessage(QtCriticalMsg, "void qKSDLSegmentationShow3DButton::onEnableSurfaceNetsToggled(bool) : "
                                      "No segmentation selected in onEnableSurfaceNetsToggled");
  QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceNetsToggled", Q_ARG(bool, true)));
  QTest::ignoreMessage(QtCriticalMsg, "void qKSDLSegmentationShow3DButton::onEnableSurfaceNetsSmoothingToggled(bool) "
                                      ": No segmentation selected in onEnableSurfaceNetsSmoothingToggled");
  QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceNetsSmoothingToggled", Q_ARG(bool, true)));
  QTest::ignoreMessage(QtCriticalMsg,
    "void qKSDLSegmentationShow3DButton::onSurfaceSmoothingFactorChanged(double) : No segmentation selected");
  QVERIFY(QMetaObject::invokeMethod(&button, "onSurfaceSmoothingFactorChanged", Q_ARG(double, 0.2)));
  // Toggling without a segmentation does nothing, silently.
  QVERIFY(QMetaObject::invokeMethod(&button, "onToggled", Q_ARG(bool, true)));
}

void qTarnelSegmentationsModuleWidgetsTest::show3DButton()
{
  qKSDLSegmentationShow3DButton button;
  button.setSegmentationNode(this->Node);
  QCOMPARE(button.segmentationNode(), this->Node);
  QVERIFY(button.isEnabled());
  // No closed surface exists yet, and the check state stands for just that.
  QVERIFY(!button.isChecked());
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  // Both names are set to the opposite of what the button should choose, so the checks below
  // cannot pass on values that were there already.
  this->Display->SetPreferredDisplayRepresentationName3D("Binary labelmap");
  this->Display->SetPreferredDisplayRepresentationName2D("Closed surface");

  // Checking creates the surfaces and shows them in 3D; unchecking removes them.
  button.setChecked(true);
  QVERIFY(this->segmentation()->ContainsRepresentation(surface));
  QVERIFY(button.isChecked());
  QCOMPARE(QString::fromStdString(this->Display->GetPreferredDisplayRepresentationName3D()), QString("Closed surface"));
  QCOMPARE(QString::fromStdString(this->Display->GetPreferredDisplayRepresentationName2D()),
    QString("Binary labelmap"));
  button.setChecked(false);
  QVERIFY(!this->segmentation()->ContainsRepresentation(surface));
  QVERIFY(!button.isChecked());

  // The button follows surfaces made and removed elsewhere.
  QVERIFY(this->segmentation()->CreateRepresentation(surface));
  // The change was made on the segmentation directly; the button follows its events without an
  // update call.
  QVERIFY(button.isChecked());
  QVERIFY(this->segmentation()->RemoveRepresentation(surface));
  QVERIFY(!button.isChecked());

  // The short form of onToggled passes true.
  QVERIFY(QMetaObject::invokeMethod(&button, "onToggled"));
  QVERIFY(this->segmentation()->ContainsRepresentation(surface));

  // A changed parameter re-creates existing surfaces at once.
  vtkSmartPointer<vtkDataObject> before = this->segment("liver")->GetRepresentation(surface);
  // The smart pointer keeps the old surface alive while the new one is made. Its address cannot be
  // reused, so the comparison of the two pointers below is reliable.
  QVERIFY(before);
  QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceNetsToggled", Q_ARG(bool, true)));
  // Conversion parameters are stored as text, so the method's number is converted before
  // comparing.
  QCOMPARE(QString::fromStdString(this->segmentation()->GetConverter()->GetConversionParameter("Conversion method")),
    QString::number(vtkBinaryLabelmapToClosedSurfaceConversionRule::CONVERSION_METHOD_SURFACE_NETS));
  vtkPolyData* after = vtkPolyData::SafeDownCast(this->segment("liver")->GetRepresentation(surface));
  QVERIFY(after);
  QVERIFY(after != before.GetPointer());
  QVERIFY(after->GetNumberOfPoints() > 0);
  // The third menu entry holds the experimental submenu, with the Surface Nets entry first and its
  // smoothing second. show3DButtonWithoutSegmentation() checks this order.
  QList<QAction*> experimental = button.menu()->actions()[2]->menu()->actions();
  QVERIFY(experimental[0]->isChecked());
  QVERIFY(experimental[1]->isEnabled());
  QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceNetsSmoothingToggled", Q_ARG(bool, true)));
  QCOMPARE(
    QString::fromStdString(this->segmentation()->GetConverter()->GetConversionParameter("SurfaceNets smoothing")),
    QString("1"));
  QVERIFY(experimental[1]->isChecked());

  // Smoothing off disables the slider and the surface-nets smoothing entry.
  QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceSmoothingToggled", Q_ARG(bool, false)));
  QVERIFY(!button.findChild<ctkSliderWidget*>()->isEnabled());
  // Surface Nets is still the method here, so the entry is disabled by smoothing being off. It
  // needs both.
  QVERIFY(!experimental[1]->isEnabled());
  QVERIFY(!button.menu()->actions()[0]->isChecked());

  // Without a closed surface only the parameter changes.
  button.setChecked(false);
  QVERIFY(!this->segmentation()->ContainsRepresentation(surface));
  QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceNetsToggled", Q_ARG(bool, false)));
  QCOMPARE(QString::fromStdString(this->segmentation()->GetConverter()->GetConversionParameter("Conversion method")),
    QString::number(vtkBinaryLabelmapToClosedSurfaceConversionRule::CONVERSION_METHOD_FLYING_EDGES));
  // A changed parameter re-creates surfaces only where they exist; it must not switch the 3D
  // display on by itself.
  QVERIFY(!this->segmentation()->ContainsRepresentation(surface));
  QVERIFY(!experimental[0]->isChecked());
}

void qTarnelSegmentationsModuleWidgetsTest::show3DButtonSmoothing_data()
{
  // The text stored as the smoothing factor before the button sees the node. Its sign says whether
  // smoothing is on and its magnitude how strong it is, so switching off keeps the strength for
  // later.
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("toggle");
  // Has two uses: with toggle set, 0 means off and anything else on; otherwise it is the new
  // slider value.
  QTest::addColumn<double>("argument");
  QTest::addColumn<QString>("expected");

  QTest::newRow("off from 0.3") << "0.3" << true << 0.0 << "-0.3";
  QTest::newRow("on from -0.3") << "-0.3" << true << 1.0 << "0.3";
  // Zero has no strength to bring back, so switching on takes 0.5, and switching off in the next
  // row stores -0.5.
  QTest::newRow("on from 0") << "0" << true << 1.0 << "0.5";
  QTest::newRow("off from 0") << "0" << true << 0.0 << "-0.5";
  // The trailing zero is the evidence: writing the same number again would turn "0.30" into "0.3".
  QTest::newRow("on while on: unchanged") << "0.30" << true << 1.0 << "0.30";
  // A new strength keeps smoothing off: 0.7 takes the sign of the stored -0.3 and becomes -0.7.
  QTest::newRow("factor while off") << "-0.3" << false << 0.7 << "-0.7";
  QTest::newRow("factor while on") << "0.3" << false << 0.7 << "0.7";
  // Only magnitudes are compared, so -0.70 and 0.7 count as equal and the stored text stays.
  QTest::newRow("same magnitude: unchanged") << "-0.70" << false << 0.7 << "-0.70";
  // Text that is no number reads as 0, which is not negative. Smoothing counts as on, and 0.25 is
  // stored with a plus sign.
  QTest::newRow("not a number reads 0") << "abc" << false << 0.25 << "0.25";
}

void qTarnelSegmentationsModuleWidgetsTest::show3DButtonSmoothing()
{
  QFETCH(QString, stored);
  QFETCH(bool, toggle);
  QFETCH(double, argument);
  QFETCH(QString, expected);
  vtkSegmentationConverter* converter = this->segmentation()->GetConverter();
  // Stored before the button gets its node, so the button's first update already has to read it.
  converter->SetConversionParameter("Smoothing factor", stored.toStdString());
  qKSDLSegmentationShow3DButton button;
  button.setSegmentationNode(this->Node);
  ctkSliderWidget* slider = button.findChild<ctkSliderWidget*>();
  QVERIFY(slider);
  QCOMPARE(slider->isEnabled(), stored.toDouble() >= 0.0);
  QCOMPARE(button.menu()->actions()[0]->isChecked(), stored.toDouble() >= 0.0);
  if (toggle)
  {
    QVERIFY(QMetaObject::invokeMethod(&button, "onEnableSurfaceSmoothingToggled", Q_ARG(bool, argument != 0.0)));
  }
  else
  {
    QVERIFY(QMetaObject::invokeMethod(&button, "onSurfaceSmoothingFactorChanged", Q_ARG(double, argument)));
  }
  // An unchanged value is not written again (the stored text stays as it was).
  QCOMPARE(QString::fromStdString(converter->GetConversionParameter("Smoothing factor")), expected);
}

void qTarnelSegmentationsModuleWidgetsTest::show3DButtonEnabledStates()
{
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  qKSDLSegmentationShow3DButton button;
  button.setSegmentationNode(this->Node);
  // Made directly on the segmentation, so the button is checked without having been clicked.
  QVERIFY(this->segmentation()->CreateRepresentation(surface));
  QVERIFY(button.isEnabled());
  QVERIFY(button.isChecked());

  // Locked: disabled, but still shows that the surface exists.
  button.setProperty("locked", true);
  QVERIFY(button.locked());
  QVERIFY(!button.isEnabled());
  QVERIFY(button.isChecked());
  button.setLocked(false);
  QVERIFY(button.isEnabled());

  // A closed-surface source is never removed: disabled, checked, kept.
  this->segmentation()->SetSourceRepresentationName(surface);
  // Brings the button up to date with the changed source representation before its state is read.
  button.updateWidgetFromKSDL();
  QVERIFY(!button.isEnabled());
  QVERIFY(button.isChecked());
  // A disabled button cannot be clicked, so the slot is called directly. It has to protect the
  // source itself, since removing it would remove the data the segments are made from.
  QVERIFY(QMetaObject::invokeMethod(&button, "onToggled", Q_ARG(bool, false)));
  QVERIFY(this->segmentation()->ContainsRepresentation(surface));

  // No segments: disabled.
  vtkKSDLSegmentationNode* empty =
    vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Empty"));
  empty->GetSegmentation()->SetSourceRepresentationName("Binary labelmap");
  button.setSegmentationNode(empty);
  QVERIFY(!button.isEnabled());
  // The check state follows the new node; the closed surface of the previous one does not count.
  QVERIFY(!button.isChecked());

  // Without a node the button is disabled and its check state is left alone.
  this->segmentation()->SetSourceRepresentationName("Binary labelmap");
  button.setSegmentationNode(this->Node);
  QVERIFY(button.isEnabled());
  // The surface made at the start still exists, so the button is checked again. The next step
  // relies on this to see that a null node leaves the check state alone.
  QVERIFY(button.isChecked());
  button.setSegmentationNode(nullptr);
  QVERIFY(!button.isEnabled());
  QVERIFY(button.isChecked());
  QVERIFY(!button.segmentationNode());
}

// Provides main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(qTarnelSegmentationsModuleWidgetsTest)
#include "qTarnelSegmentationsModuleWidgetsTest.moc"
