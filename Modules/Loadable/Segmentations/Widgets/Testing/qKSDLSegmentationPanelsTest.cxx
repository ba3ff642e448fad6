// Tests of the segmentation panels on segments thresholded from a real T1
// image, in a running application: the display node widget, the conversion
// parameters widget, the representations list, the geometry widget and
// dialog, and the file export widget.
#include "SegmentationWidgetsTestData.h"

#include "qKSDLSegmentationConversionParametersWidget.h"
#include "qKSDLSegmentationDisplayNodeWidget.h"
#include "qKSDLSegmentationFileExportWidget.h"
#include "qKSDLSegmentationRepresentationsListView.h"
#include "qKSDLSegmentationGeometryDialog.h"
#include "qKSDLSegmentationGeometryWidget.h"
#include "qKSDLSegmentsTableView.h"

#include <qTarnelApplication.h>

#include <qKSDLCoordinatesWidget.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include <ctkDirectoryButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkMatrixWidget.h>
#include <ctkMenuButton.h>
#include <ctkSliderWidget.h>
#include <ctkVTKSurfaceMaterialPropertyWidget.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTableWidget>
#include <QLabel>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <sstream>

namespace
{
using namespace SegmentationWidgetsTestData;

// Counts how often a VTK object fires one event, ModifiedEvent by default. Observation starts in
// the constructor, so what happens before a counter is built is not counted, and a test chooses
// its window by where it declares one.
struct ModifiedCounter
{
  int Count = 0;
  vtkNew<vtkCallbackCommand> Callback;
  // Borrowed pointer. The destructor calls through it, so the observed object must still exist
  // when the counter goes out of scope; the fixture's nodes do, since the scene is released in
  // cleanup(), after the test function has returned.
  vtkObject* Observed = nullptr;
  // Handle returned by AddObserver. The destructor needs it to remove exactly this observer and
  // leave the others on the object in place.
  unsigned long Tag = 0;
  explicit ModifiedCounter(vtkObject* object, unsigned long event = vtkCommand::ModifiedEvent)
    : Observed(object)
  {
    // The callback receives the address of this counter, so the counter has to stay where it was
    // constructed.
    this->Callback->SetClientData(this);
    // VTK takes a plain function pointer here, so the lambda captures nothing and finds the
    // counter again through its client data.
    this->Callback->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<ModifiedCounter*>(clientData)->Count; });
    this->Tag = object->AddObserver(event, this->Callback);
  }
  // Without this removal a later event on the object would still call back into a counter that no
  // longer exists.
  ~ModifiedCounter() { this->Observed->RemoveObserver(this->Tag); }
};

} // namespace

// Qt Test fixture whose private slots are the test functions. A fresh scene with one volume, one
// segmentation and its display node is built before every test function and data row, so a test
// may change nodes freely. Widgets are local to each test and are found by the object names given
// in their designs, which makes those names part of what is tested.
class qKSDLSegmentationPanelsTest : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Plain pointers to nodes of Scene. They own nothing and are valid only between init() and
  // cleanup().
  vtkKSDLScalarVolumeNode* Volume = nullptr;
  vtkKSDLSegmentationNode* Node = nullptr;
  vtkKSDLSegmentationDisplayNode* Display = nullptr;
  // Voxel count of each region, filled by MakeSegmentation in the order of Regions. Index 1 is the
  // segment "grey". The export and geometry tests compare their results with these counts.
  vtkIdType Voxels[RegionCount] = { 0, 0, 0 };

  // Looks the segmentation up through the node at each call, so no second pointer has to be kept
  // in step with it.
  vtkSegmentation* segmentation() { return this->Node->GetSegmentation(); }
  /// Texts of the buttons of each row of a representations list, by row name.
  static QMap<QString, QStringList> rowButtons(qKSDLSegmentationRepresentationsListView& view)
  {
    // A row without buttons still gets an entry holding an empty list, so keys() names it too. If
    // the list widget is not found the map stays empty.
    QMap<QString, QStringList> rows;
    QListWidget* list = view.findChild<QListWidget*>("RepresentationsList");
    for (int i = 0; list && i < list->count(); ++i)
    {
      QListWidgetItem* item = list->item(i);
      QStringList buttons;
      // The search is recursive and also finds ctkMenuButton objects, which are push buttons, so
      // plain and menu buttons are reported alike.
      for (QPushButton* button : list->itemWidget(item)->findChildren<QPushButton*>())
      {
        buttons << button->text();
      }
      // Rows are keyed by the representation name stored under Qt::UserRole rather than by what
      // the row displays.
      rows[item->data(Qt::UserRole).toString()] = buttons;
    }
    return rows;
  }
  // Finds the button by the same row name and text that rowButtons() reports, and returns null
  // when nothing matches. The pointer belongs to a row of the list and rows are rebuilt when the
  // segmentation changes, so look the button up again after each change instead of keeping it.
  static QPushButton* rowButton(qKSDLSegmentationRepresentationsListView& view, const QString& row, const QString& text)
  {
    QListWidget* list = view.findChild<QListWidget*>("RepresentationsList");
    for (int i = 0; list && i < list->count(); ++i)
    {
      QListWidgetItem* item = list->item(i);
      if (item->data(Qt::UserRole).toString() != row)
      {
        continue;
      }
      for (QPushButton* button : list->itemWidget(item)->findChildren<QPushButton*>())
      {
        if (button->text() == text)
        {
          return button;
        }
      }
    }
    return nullptr;
  }
  /// Voxels of each region in its labelmap.
  QVector<vtkIdType> regionVoxels()
  {
    // The result follows the order of Regions, so two calls can be compared index by index, as
    // surfaceRoundTripKeepsVoxels() does.
    QVector<vtkIdType> counts;
    for (int r = 0; r < RegionCount; ++r)
    {
      vtkSegment* segment = this->segmentation()->GetSegment(Regions[r].ID);
      vtkOrientedImageData* labelmap =
        vtkOrientedImageData::SafeDownCast(segment->GetRepresentation("Binary labelmap"));
      // Counts the voxels equal to the segment's own label value rather than all nonzero ones, so
      // the count stays right when a labelmap also holds other labels. A segment without a binary
      // labelmap counts as 0.
      counts << (labelmap ? CountValue(labelmap, segment->GetLabelValue()) : 0);
    }
    return counts;
  }
  /// Dimensions shown by a geometry widget.
  static QVector<int> shownDimensions(qKSDLSegmentationGeometryWidget& widget)
  {
    // Asks the widget for the geometry it would deliver instead of reading its controls, so
    // oversampling and isotropic spacing are included. An empty geometry gives 0, 0, 0.
    vtkNew<vtkOrientedImageData> geometry;
    widget.geometryImageData(geometry);
    int dimensions[3];
    geometry->GetDimensions(dimensions);
    return { dimensions[0], dimensions[1], dimensions[2] };
  }
  /// A model node holding a sphere of \a radius at the volume's centre.
  vtkKSDLModelNode* sphereModel(double radius)
  {
    // The bounds come in pairs of minimum and maximum for each axis, so half the sum of a pair is
    // the centre on that axis: 10 and 50 give 30.
    double bounds[6];
    vtkNew<vtkOrientedImageData> geometry;
    vtkTarnelSegmentationsModuleLogic::GetVolumeGeometry(this->Volume, geometry);
    geometry->GetWorldBounds(bounds);
    vtkNew<vtkSphereSource> sphere;
    sphere->SetCenter(0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5]));
    sphere->SetRadius(radius);
    // The source makes its polygons only when it is updated; before this call the output would be
    // empty.
    sphere->Update();
    // The scene holds the node, so the returned pointer is good until cleanup().
    vtkKSDLModelNode* model =
      vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", "Sphere"));
    model->SetAndObservePolyData(sphere->GetOutput());
    return model;
  }

private slots:
  // Qt Test runs init() before and cleanup() after every test function, once per data row where
  // there is a matching function ending in _data. Other private slots without arguments run as
  // tests in the order declared here, so a helper must not be declared among them.
  void init();
  void cleanup();

  void displayWidgetWithoutNode();
  void displayWidgetOtherDisplayable();
  void displayWidgetFollowsNode();
  void displayWidgetWritesControls();
  void displayWidgetThicknessClamped();
  void displayWidgetRepresentationLists();
  void displayWidgetSelectedSegment();
  void displayWidgetSelectionFromTable();
  void displayWidgetMaterial();
  void displayWidgetClipNode();
  void displayNodeSavesNewValues();

  void geometryWidgetWithoutNode();
  void geometryWidgetShowsStoredGeometry();
  void geometryWidgetSources_data();
  void geometryWidgetSources();
  void geometryWidgetVolumeOptions();
  void geometryWidgetPaddingWarning();
  void geometryWidgetRefusesOtherScene();
  void geometryDialogWithoutEditing();
  void geometryDialogCancel();
  void geometryDialogApplies_data();
  void geometryDialogApplies();

  void conversionWidgetLabels();
  void conversionWidgetPaths();
  void conversionWidgetEditsAndConverts();
  void conversionWidgetWithoutPath();
  void conversionFailureNamesNodeVerbatim();
  void conversionWidgetReferenceGeometry();
  void representationsListRows();
  void representationsListCreateUpdateRemove();
  void representationsListMakeSource_data();
  void representationsListMakeSource();
  void representationsListEmptySegmentation();
  void representationsListAdvancedWindow();
  void surfaceRoundTripKeepsVoxels();

  void exportWidgetEnabledWithNode();
  void exportWidgetSettings();
  void exportWidgetFolderInsideHome();
  void exportWidgetFormats_data();
  void exportWidgetFormats();
  void exportWidgetColorTable();
  void exportWidgetReferenceVolume();
  void exportLabelmapFilesReload_data();
  void exportLabelmapFilesReload();
  void exportSurfaceFilesReload();
  void exportVisibleOnlyWithNoneVisible();
  void exportCropQuestion_data();
  void exportCropQuestion();
  void exportCropQuestionWhileReferenceRemoved();
  void exportFailureIsReported();
  void exportFailureNamesNodeVerbatim();
  void showDestinationFolderOpensFoldersOnly();

public slots:
  /// Stands in for the desktop's handler of file URLs.
  void openFileUrl(const QUrl& url) { this->OpenedUrls << url; }

private:
  // URLs passed to openFileUrl() since init() cleared the list, so its size is the number of times
  // the current test opened something. The slot is public because Qt Test would take a private one
  // without arguments for a test, and QDesktopServices has to reach it by name.
  QList<QUrl> OpenedUrls;
};

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::init()
{
  // File URLs opened through QDesktopServices now go to this object, so no file manager appears
  // during the run and the tests can check what was opened. The slot is named as text, so renaming
  // openFileUrl() means changing this string too.
  QDesktopServices::setUrlHandler("file", this, "openFileUrl");
  this->OpenedUrls.clear();
  this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
  this->Volume = ReadVolume(this->Scene);
  // A failed check in init() makes Qt Test skip the test function, so the tests can use Volume,
  // Node and Display without checking them again.
  QVERIFY2(this->Volume, "the T1 fixture image reads");
  // Besides creating the node, this fills Voxels with the reference counts, so it must run after
  // the volume has been read.
  this->Node = MakeSegmentation(this->Scene, this->Volume, this->Voxels);
  QVERIFY(this->Node);
  this->Display = vtkKSDLSegmentationDisplayNode::SafeDownCast(this->Node->GetDisplayNode());
  QVERIFY(this->Display);
}

void qKSDLSegmentationPanelsTest::cleanup()
{
  // The handler refers to this object, so it is taken out again rather than left registered with
  // QDesktopServices.
  QDesktopServices::unsetUrlHandler("file");
  // Drops the fixture's reference to the scene. The node pointers below are cleared with it
  // because they do not keep their nodes alive.
  this->Scene = nullptr;
  this->Volume = nullptr;
  this->Node = nullptr;
  this->Display = nullptr;
}

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::displayWidgetWithoutNode()
{
  // The widget is given neither scene nor node. The fixture's display node exists all the same, so
  // the checks further down would notice a slot that wrote to it.
  qKSDLSegmentationDisplayNodeWidget widget;
  QVERIFY(!widget.isEnabled());
  QGroupBox* box = widget.findChild<QGroupBox*>("groupBox_SelectedSegment");
  QVERIFY(box);
  QVERIFY(!box->isEnabled());
  QCOMPARE(box->title(), QString("Selected segment: none"));
  QCOMPARE(widget.segmentationDisplayNodeID(), QString(""));
  // No slot touches a node.
  widget.onVisibilityChanged(0);
  // The slots are called directly because the controls of a disabled widget cannot be reached by a
  // user. Each value differs from the one held by the node, so a stray write would show.
  widget.onOpacityChanged(0.2);
  widget.setCurrentSegmentID("dark");
  widget.onSegmentOpacity3DChanged(0.1);
  // Both values are still those the node had after init(): visible, and fully opaque in 3D for
  // "dark".
  QCOMPARE(this->Display->GetVisibility(), 1);
  QCOMPARE(this->Display->GetSegmentOpacity3D("dark"), 1.0);

  // A segmentation node without a display node, or with one of another
  // class, edits none.
  vtkKSDLSegmentationNode* bare =
    vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Bare"));
  widget.setSegmentationNode(bare);
  QVERIFY(!widget.segmentationDisplayNode());
  // Going from a segmentation without display node to none at all must also leave the widget
  // without a display node.
  widget.setSegmentationNode(nullptr);
  QVERIFY(!widget.segmentationDisplayNode());
}

void qKSDLSegmentationPanelsTest::displayWidgetOtherDisplayable()
{
  // A display node without a segmentation node enables the widget and
  // leaves the controls as they were.
  vtkNew<vtkKSDLSegmentationDisplayNode> lonely;
  // A value other than the slider's 1.0 lets the two checks below tell reading from writing: the
  // slider does not take 0.3, and the node does not receive 1.0.
  lonely->SetOpacity(0.3);
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationDisplayNode(lonely);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity")->value(), 1.0);
  QCOMPARE(lonely->GetOpacity(), 0.3);
}

void qKSDLSegmentationPanelsTest::displayWidgetFollowsNode()
{
  // The four values are set before the widget exists, and the three opacities all differ, so a
  // control connected to the wrong property would show the wrong number.
  this->Display->SetOpacity(0.4);
  this->Display->SetVisibility2DOutline(false);
  this->Display->SetOpacity2DFill(0.25);
  this->Display->SetOpacity3D(0.75);
  qKSDLSegmentationDisplayNodeWidget widget;
  // The scene is set before the node, the order kept throughout these tests wherever a widget is
  // given both.
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  QCOMPARE(widget.segmentationDisplayNode(), this->Display);
  QCOMPARE(widget.segmentationDisplayNodeID(), QString(this->Display->GetID()));
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity")->value(), 0.4);
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_VisibilitySliceOutline")->isChecked());
  QVERIFY(widget.findChild<QCheckBox*>("checkBox_VisibilitySliceFill")->isChecked());
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceFill")->value(), 0.25);
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity3D")->value(), 0.75);
  // Later changes of the node show at once.
  this->Display->SetVisibility(0);
  // The widget is not told to update here. It has to notice the change by observing the display
  // node.
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_Visible")->isChecked());
  this->Display->SetOpacity2DOutline(0.6);
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceOutline")->value(), 0.6);
  // Showing the node wrote none of these values back.
  QCOMPARE(this->Display->GetOpacity2DFill(), 0.25);
  // A widget that wrote its controls while filling them would have replaced 0.25 and 0.75 by the
  // values its sliders held earlier.
  QCOMPARE(this->Display->GetOpacity3D(), 0.75);
}

void qKSDLSegmentationPanelsTest::displayWidgetWritesControls()
{
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationNode(this->Node);
  QCheckBox* visible3D = widget.findChild<QCheckBox*>("checkBox_Visibility3D");
  // A check box signals only when its state changes. The box is checked after the node is shown,
  // so unchecking comes first and checking it again is the second real change.
  visible3D->setChecked(false);
  QCOMPARE(this->Display->GetVisibility3D(), 0);
  visible3D->setChecked(true);
  // The 3D visibility takes the Qt check state as it is, and Qt::Checked is 2. The overall
  // visibility below is stored as 0 or 1 instead, so the same click gives 1 there.
  QCOMPARE(this->Display->GetVisibility3D(), 2);
  QCheckBox* overall = widget.findChild<QCheckBox*>("checkBox_Visible");
  overall->setChecked(false);
  QCOMPARE(this->Display->GetVisibility(), 0);
  overall->setChecked(true);
  QCOMPARE(this->Display->GetVisibility(), 1);
  widget.findChild<QCheckBox*>("checkBox_VisibilitySliceFill")->setChecked(false);
  QVERIFY(!this->Display->GetVisibility2DFill());
  widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceOutline")->setValue(0.35);
  QCOMPARE(this->Display->GetOpacity2DOutline(), 0.35);
  widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity")->setValue(0.5);
  QCOMPARE(this->Display->GetOpacity(), 0.5);
  widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity3D")->setValue(0.65);
  QCOMPARE(this->Display->GetOpacity3D(), 0.65);
  widget.findChild<QSpinBox*>("spinBox_SliceIntersectionThickness")->setValue(4);
  QCOMPARE(this->Display->GetSliceIntersectionThickness(), 4);
  // The clipping slots reached through the meta-object.
  QVERIFY(QMetaObject::invokeMethod(&widget, "onEnableCappingChanged", Q_ARG(int, 2)));
  // The argument 2 is again Qt::Checked. Capping turns it into a flag, while clipping, checked
  // last, keeps the 2 itself.
  QVERIFY(this->Display->GetClippingCapSurface());
  QVERIFY(QMetaObject::invokeMethod(&widget, "onCappingOpacityChanged", Q_ARG(double, 0.4)));
  QCOMPARE(this->Display->GetClippingCapOpacity(), 0.4);
  QVERIFY(QMetaObject::invokeMethod(&widget, "onEnableClippingChanged", Q_ARG(int, 2)));
  QCOMPARE(this->Display->GetClipping(), 2);
}

void qKSDLSegmentationPanelsTest::displayWidgetThicknessClamped()
{
  // 15 lies above the spin box's maximum of 10. The box therefore shows 10, and the node ends up
  // with 10 as well, so here showing a node does change it, unlike in displayWidgetFollowsNode().
  this->Display->SetSliceIntersectionThickness(15);
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationNode(this->Node);
  QCOMPARE(widget.findChild<QSpinBox*>("spinBox_SliceIntersectionThickness")->value(), 10);
  QCOMPARE(this->Display->GetSliceIntersectionThickness(), 10);
}

void qKSDLSegmentationPanelsTest::displayWidgetRepresentationLists()
{
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationNode(this->Node);
  QComboBox* list3D = widget.findChild<QComboBox*>("comboBox_DisplayedRepresentation3D");
  QComboBox* list2D = widget.findChild<QComboBox*>("comboBox_DisplayedRepresentation2D");
  // Closed surface is listed for 3D although the segmentation holds only labelmaps at this point.
  // An entry in the list does not mean that the representation exists.
  QCOMPARE(list3D->count(), 1);
  QCOMPARE(list3D->itemText(0), QString("Closed surface"));
  // The 2D list offers what the converter knows, held or not.
  QCOMPARE(list2D->count(), 2);
  QCOMPARE(list2D->itemText(0), QString("Binary labelmap"));
  QCOMPARE(list2D->itemText(1), QString("Closed surface"));
  QCOMPARE(list2D->currentText(), QString("Binary labelmap"));
  QCOMPARE(QString::fromStdString(this->Display->GetDisplayRepresentationName2D()), QString("Binary labelmap"));
  // Nothing can be drawn in 3D until surfaces have been created, so the name of the displayed 3D
  // representation is empty.
  QVERIFY(this->Display->GetDisplayRepresentationName3D().empty());

  // Choosing a representation writes its name.
  list2D->setCurrentIndex(1);
  // The preferred name is what was asked for and the display name is what can be shown now. They
  // differ until the preferred representation exists.
  QCOMPARE(QString::fromStdString(this->Display->GetPreferredDisplayRepresentationName2D()), QString("Closed surface"));
  // Not held: the source is still what is shown.
  QCOMPARE(QString::fromStdString(this->Display->GetDisplayRepresentationName2D()), QString("Binary labelmap"));

  // Once surfaces exist they are shown in 3D; the first entry selected
  // already writes nothing.
  this->Display->SetPreferredDisplayRepresentationName3D("");
  QVERIFY(this->segmentation()->CreateRepresentation("Closed surface"));
  // After the surfaces are created the controls are refreshed explicitly, so the checks below do
  // not depend on a notification having arrived.
  widget.updateWidgetFromKSDL();
  QCOMPARE(QString::fromStdString(this->Display->GetDisplayRepresentationName3D()), QString("Closed surface"));
  QCOMPARE(list3D->currentText(), QString("Closed surface"));
  // The preference was emptied above, so an empty name here shows that refreshing the list did not
  // store its current entry as a choice of the user.
  QVERIFY(this->Display->GetPreferredDisplayRepresentationName3D().empty());
}

void qKSDLSegmentationPanelsTest::displayWidgetSelectedSegment()
{
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationNode(this->Node);
  QGroupBox* box = widget.findChild<QGroupBox*>("groupBox_SelectedSegment");
  QVERIFY(!box->isEnabled());
  QCOMPARE(box->title(), QString("Selected segment: none"));
  // Per-segment slots write nothing without a current segment.
  widget.onSegmentVisibility3DChanged(0);
  widget.onSegmentOpacitySliceFillChanged(0.2);
  // With no current segment the two slot calls above have no target, so "grey" keeps its
  // visibility.
  QVERIFY(this->Display->GetSegmentVisibility3D("grey"));

  // An ID the segmentation does not hold.
  widget.setCurrentSegmentID("missing");
  // An unknown ID is treated like no selection: the box is disabled and its title says none.
  QVERIFY(!box->isEnabled());
  QCOMPARE(box->title(), QString("Selected segment: none"));

  // Set before the segment is selected, so the controls can match these values only by reading
  // them from the node.
  this->Display->SetSegmentOpacity2DOutline("grey", 0.3);
  this->Display->SetSegmentVisibility2DFill("grey", false);
  widget.setCurrentSegmentID("grey");
  QCOMPARE(widget.currentSegmentID(), QString("grey"));
  QVERIFY(box->isEnabled());
  // The title shows the segment's name, "Grey matter", while selection and display properties go
  // by its ID, "grey".
  QCOMPARE(box->title(), QString("Selected segment: Grey matter"));
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_VisibilitySliceFill_SelectedSegment")->isChecked());
  QVERIFY(widget.findChild<QCheckBox*>("checkBox_Visibility3D_SelectedSegment")->isChecked());
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceOutline_SelectedSegment")->value(), 0.3);

  // Each control writes only its own value of this segment.
  widget.findChild<QCheckBox*>("checkBox_Visibility3D_SelectedSegment")->setChecked(false);
  QVERIFY(!this->Display->GetSegmentVisibility3D("grey"));
  // The neighbouring segment is checked too, since a slot using the wrong ID or writing to all
  // segments would still pass the check on "grey" alone.
  QVERIFY(this->Display->GetSegmentVisibility3D("dark"));
  widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity3D_SelectedSegment")->setValue(0.45);
  QCOMPARE(this->Display->GetSegmentOpacity3D("grey"), 0.45);
  // Still the value set before the selection: moving the 3D slider wrote the 3D opacity and did
  // not save the other controls along with it.
  QCOMPARE(this->Display->GetSegmentOpacity2DOutline("grey"), 0.3);
  widget.findChild<QCheckBox*>("checkBox_VisibilitySliceOutline_SelectedSegment")->setChecked(false);
  QVERIFY(!this->Display->GetSegmentVisibility2DOutline("grey"));
  widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceFill_SelectedSegment")->setValue(0.15);
  QCOMPARE(this->Display->GetSegmentOpacity2DFill("grey"), 0.15);
  // The opacity of the segment and the overall 2D fill opacity are separate values. Setting 0.15
  // for "grey" leaves the overall 0.5 as it was.
  QCOMPARE(this->Display->GetOpacity2DFill(), 0.5);
}

void qKSDLSegmentationPanelsTest::displayWidgetSelectionFromTable()
{
  qKSDLSegmentsTableView table;
  table.setSegmentationNode(this->Node);
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationNode(this->Node);
  // The connection uses the string form of the signal and slot, so a wrong signature would show up
  // only at run time, as a current segment that never changes.
  QObject::connect(&table, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), &widget,
    SLOT(onSegmentSelectionChanged(QItemSelection, QItemSelection)));
  // "bright" is given first, yet "grey" becomes the current segment: with several rows selected,
  // the order of the IDs passed in does not decide.
  table.setSelectedSegmentIDs(QStringList() << "bright"
                                            << "grey");
  QCOMPARE(widget.currentSegmentID(), QString("grey"));
  QCOMPARE(widget.findChild<QGroupBox*>("groupBox_SelectedSegment")->title(), QString("Selected segment: Grey matter"));
  // Clearing the selection passes through the same connection and has to reset the current
  // segment, otherwise the controls would go on editing "grey".
  table.clearSelection();
  QCOMPARE(widget.currentSegmentID(), QString());
  QCOMPARE(widget.findChild<QGroupBox*>("groupBox_SelectedSegment")->title(), QString("Selected segment: none"));
  // Other senders are ignored.
  widget.setCurrentSegmentID("dark");
  widget.onSegmentSelectionChanged(QItemSelection(), QItemSelection());
  // A direct call has no sender, unlike one made by the connected table. The empty selection it
  // carries therefore does not clear the current segment.
  QCOMPARE(widget.currentSegmentID(), QString("dark"));
}

void qKSDLSegmentationPanelsTest::displayWidgetMaterial()
{
  this->Display->SetAmbient(0.1);
  this->Display->SetPower(30);
  qKSDLSegmentationDisplayNodeWidget widget;
  // The counter starts before the node is set, so a write made while the widget fills itself would
  // be counted.
  ModifiedCounter counter(this->Display);
  widget.setSegmentationNode(this->Node);
  // Showing the node does not write the material back.
  QCOMPARE(counter.Count, 0);
  ctkVTKSurfaceMaterialPropertyWidget* material =
    widget.findChild<ctkVTKSurfaceMaterialPropertyWidget*>("MaterialPropertyWidget");
  QVERIFY(material);
  QCOMPARE(material->property()->GetAmbient(), 0.1);
  QCOMPARE(material->property()->GetSpecularPower(), 30.0);

  // One change of the material: all seven values in one modification.
  material->property()->SetDiffuse(0.42);
  // A change of the property must reach the node as one event. Seven separate events would make
  // each observer of the display node update seven times for one edit.
  QCOMPARE(counter.Count, 1);
  QCOMPARE(this->Display->GetDiffuse(), 0.42);
  // Ambient and power are written back together with diffuse, so they must have been read from the
  // node first. Otherwise this edit would replace 0.1 and 30 by defaults of the property.
  QCOMPARE(this->Display->GetAmbient(), 0.1);
  QCOMPARE(this->Display->GetPower(), 30.0);
  material->property()->SetInterpolation(VTK_PBR);
  // VTK and the display node each have their own constants for the interpolation, so this checks
  // the translation between them and not just a copied number.
  QCOMPARE(this->Display->GetInterpolation(), int(vtkKSDLDisplayNode::PBRInterpolation));
}

void qKSDLSegmentationPanelsTest::displayWidgetClipNode()
{
  vtkKSDLNode* clip = this->Scene->AddNewNodeByClass("vtkKSDLClipNode", "Clip");
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  widget.onClipNodeChanged(clip);
  QCOMPARE(QString(this->Display->GetClipNodeID()), QString(clip->GetID()));
  widget.onClipNodeChanged(this->Volume);
  // A volume is not a clip node. Passing one clears the reference instead of storing the ID of a
  // node that cannot clip.
  QVERIFY(!this->Display->GetClipNodeID());
}

void qKSDLSegmentationPanelsTest::displayNodeSavesNewValues()
{
  this->Display->SetOpacity3D(0.3);
  this->Display->SetPreferredDisplayRepresentationName2D("Closed surface");
  this->Display->SetPreferredDisplayRepresentationName3D("Closed surface");
  this->Display->SetSegmentVisibility2DOutline("dark", false);
  std::stringstream xml;
  // Writes only the attributes of the node, without an enclosing element. That is why the values
  // are cut out of plain text below instead of being read by an XML parser.
  this->Display->WriteXML(xml, 0);
  // Attribute pairs of the written element.
  std::vector<std::string> pairs;
  const std::string text = xml.str();
  for (const char* key : { "opacity3D", "preferredDisplayRepresentationName2D", "preferredDisplayRepresentationName3D",
         "segmentDisplayProperties" })
  {
    // The leading space and the closing =" make the whole attribute name match, so a key is not
    // found inside a longer name that ends in the same letters.
    const std::string start = std::string(" ") + key + "=\"";
    const size_t at = text.find(start);
    QVERIFY2(at != std::string::npos, key);
    const size_t end = text.find('"', at + start.size());
    pairs.push_back(key);
    // The value starts behind the opening quote and ends before the next one. For the text '
    // opacity3D="0.3"' found at 0, start has 12 characters and the closing quote is at 15, so 15 -
    // 0 - 12 = 3 characters, "0.3", are taken.
    pairs.push_back(text.substr(at + start.size(), end - at - start.size()));
  }
  // Filled only after pairs is complete. Adding to pairs can move its strings, which would leave
  // pointers taken earlier dangling. pairs must also stay unchanged until the attributes have been
  // read.
  std::vector<const char*> atts;
  for (const std::string& item : pairs)
  {
    atts.push_back(item.c_str());
  }
  // ReadXMLAttributes takes names and values in turn and stops at a null pointer, so the
  // terminator is required.
  atts.push_back(nullptr);
  vtkNew<vtkKSDLSegmentationDisplayNode> read;
  read->ReadXMLAttributes(atts.data());
  QCOMPARE(read->GetOpacity3D(), 0.3);
  QCOMPARE(QString::fromStdString(read->GetPreferredDisplayRepresentationName2D()), QString("Closed surface"));
  QCOMPARE(QString::fromStdString(read->GetPreferredDisplayRepresentationName3D()), QString("Closed surface"));
  QVERIFY(!read->GetSegmentVisibility2DOutline("dark"));
  vtkNew<vtkKSDLSegmentationDisplayNode> copy;
  // The copy is checked separately from the file round trip because a new property has to be added
  // to both paths, and leaving it out of one would not show in the other.
  copy->CopyContent(this->Display, true);
  QCOMPARE(copy->GetOpacity3D(), 0.3);
  QCOMPARE(QString::fromStdString(copy->GetPreferredDisplayRepresentationName3D()), QString("Closed surface"));
}

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::geometryWidgetWithoutNode()
{
  qKSDLSegmentationGeometryWidget widget;
  QVERIFY(!widget.isEnabled());
  QLabel* error = widget.findChild<QLabel*>("label_Error");
  QVERIFY(error);
  QVERIFY(!error->isHidden());
  QCOMPARE(error->text(), QString("No segmentation node specified!"));
  // isHidden() tells whether the frame itself was hidden. isVisible() would be false for
  // everything here, since the widget is never shown on screen.
  QVERIFY(widget.findChild<QFrame*>("frame_SourceGeometry")->isHidden());
  QCOMPARE(widget.segmentationNodeID(), QString(""));
  // The expected message must be announced before the call that prints it, and its text has to
  // match exactly, function signature included. Qt Test fails the test if the message does not
  // come.
  QTest::ignoreMessage(QtCriticalMsg,
    "void qKSDLSegmentationGeometryWidget::setReferenceImageGeometryForSegmentationNode(): No input segmentation specified");
  widget.setReferenceImageGeometryForSegmentationNode();
  // A null output is ignored.
  widget.geometryImageData(nullptr);
}

void qKSDLSegmentationPanelsTest::geometryWidgetShowsStoredGeometry()
{
  qKSDLSegmentationGeometryWidget widget;
  widget.setSegmentationNode(this->Node);
  QVERIFY(widget.isEnabled());
  QVERIFY(widget.findChild<QLabel*>("label_Error")->isHidden());
  // No stored parameter: the reset (empty) geometry.
  QCOMPARE(shownDimensions(widget), QVector<int>({ 0, 0, 0 }));

  // The stored geometry is taken from a labelmap of the fixture, so the expected size, spacing and
  // directions are those of the T1 volume.
  vtkOrientedImageData* labelmap =
    vtkOrientedImageData::SafeDownCast(this->segmentation()->GetSegment("dark")->GetRepresentation("Binary labelmap"));
  this->segmentation()->GetConverter()->SetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
    vtkSegmentationConverter::SerializeImageGeometry(labelmap));
  // The parameter is set on the converter, deep inside the node. Modified() is called by hand so
  // that observers of the node hear of the change before the widget is checked.
  this->Node->Modified();
  QCOMPARE(shownDimensions(widget), QVector<int>({ 128, 128, 62 }));
  QVERIFY(widget.findChild<QFrame*>("frame_SourceGeometry")->isHidden());
  ctkMatrixWidget* directions = widget.findChild<ctkMatrixWidget*>("MatrixWidget_Directions");
  vtkNew<vtkMatrix4x4> expected;
  labelmap->GetDirectionMatrix(expected);
  // Only the upper left 3 x 3 part of the 4 x 4 matrix holds directions; the last row and column
  // are left out.
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      QCOMPARE(directions->value(row, column), expected->GetElement(row, column));
    }
  }
  qKSDLCoordinatesWidget* spacing = widget.findChild<qKSDLCoordinatesWidget*>("KSDLCoordinatesWidget_Spacing");
  // The voxels of the fixture measure 2 x 2 x 3. The first and third values are checked because
  // they differ, so swapped axes would show.
  QCOMPARE(spacing->coordinates()[0], 2.0);
  QCOMPARE(spacing->coordinates()[2], 3.0);
}

void qKSDLSegmentationPanelsTest::geometryWidgetSources_data()
{
  QTest::addColumn<QString>("source");
  QTest::addColumn<bool>("volumeOptionsShown");
  // A volume or a labelmap segmentation brings its own grid, so its spacing is only scaled through
  // the volume options. A model has no grid, so its spacing has to be typed.
  QTest::addColumn<bool>("spacingEditable");
  QTest::newRow("none") << "none" << false << false;
  QTest::newRow("scalar volume") << "volume" << true << false;
  QTest::newRow("model") << "model" << false << true;
  QTest::newRow("labelmap segmentation") << "segmentation" << true << false;
}

void qKSDLSegmentationPanelsTest::geometryWidgetSources()
{
  QFETCH(QString, source);
  QFETCH(bool, volumeOptionsShown);
  QFETCH(bool, spacingEditable);
  vtkKSDLNode* node = nullptr;
  if (source == "volume")
  {
    node = this->Volume;
  }
  else if (source == "model")
  {
    node = this->sphereModel(20.0);
  }
  else if (source == "segmentation")
  {
    // A local array receives the counts of the second segmentation, so the fixture's Voxels go on
    // describing this->Node.
    vtkIdType voxels[RegionCount];
    node = MakeSegmentation(this->Scene, this->Volume, voxels);
  }
  qKSDLSegmentationGeometryWidget widget;
  widget.setSegmentationNode(this->Node);
  // Editing is enabled before a source is set. With it on, the source frame is shown even when the
  // source is null, as the "none" row checks.
  widget.setEditEnabled(true);
  widget.setSourceNode(node);
  QCOMPARE(widget.sourceNode(), node);
  QVERIFY(!widget.findChild<QFrame*>("frame_SourceGeometry")->isHidden());
  QCOMPARE(!widget.findChild<QGroupBox*>("groupBox_VolumeSpacingOptions")->isHidden(), volumeOptionsShown);
  QCOMPARE(widget.findChild<qKSDLCoordinatesWidget*>("KSDLCoordinatesWidget_Spacing")->isEnabled(), spacingEditable);
  // Without a source there is no geometry to compute, so the remaining checks apply only to the
  // rows that have one.
  if (node)
  {
    QVERIFY(widget.findChild<QLabel*>("label_Error")->isHidden());
    QVERIFY(shownDimensions(widget)[0] > 0);
  }
}

void qKSDLSegmentationPanelsTest::geometryWidgetVolumeOptions()
{
  qKSDLSegmentationGeometryWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setEditEnabled(true);
  widget.setSourceNode(this->Volume);
  QCOMPARE(shownDimensions(widget), QVector<int>({ 128, 128, 62 }));
  vtkNew<vtkOrientedImageData> geometry;

  // Oversampling by a half: half as many voxels along each axis.
  widget.setOversamplingFactor(0.5);
  QCOMPARE(widget.oversamplingFactor(), 0.5);
  // The factor multiplies the size and divides the spacing: 128 x 0.5 = 64 and 62 x 0.5 = 31
  // voxels, and 2.0 / 0.5 = 4.0 below. The covered extent stays the same.
  QCOMPARE(shownDimensions(widget), QVector<int>({ 64, 64, 31 }));
  widget.geometryImageData(geometry);
  QCOMPARE(geometry->GetSpacing()[0], 4.0);
  // Back to 1.0, so that the isotropic figures below are not scaled by this factor as well.
  widget.setOversamplingFactor(1.0);

  // Isotropic: cubic voxels of the smallest spacing.
  widget.setIsotropicSpacing(true);
  QVERIFY(widget.isotropicSpacing());
  widget.geometryImageData(geometry);
  QCOMPARE(geometry->GetSpacing()[2], 2.0);
  // 62 slices of 3.0 cover 186, and 186 / 2.0 = 93 slices of the smaller spacing.
  QCOMPARE(shownDimensions(widget)[2], 93);
  // Showing a computed spacing never becomes the typed spacing.
  qKSDLCoordinatesWidget* spacing = widget.findChild<qKSDLCoordinatesWidget*>("KSDLCoordinatesWidget_Spacing");
  QCOMPARE(spacing->coordinates()[2], 2.0);

  // A model takes the typed spacing.
  widget.setIsotropicSpacing(false);
  // The volume options are switched off before the change of source, so that the typed spacing
  // alone decides the grid of the model.
  widget.setSourceNode(this->sphereModel(20.0));
  double typed[3] = { 1.0, 1.0, 1.0 };
  widget.setSpacing(typed);
  widget.geometryImageData(geometry);
  // The spacing is the typed 1.0 and not the 2.0 computed for the volume above, which would have
  // halved the number of voxels.
  QCOMPARE(geometry->GetSpacing()[0], 1.0);
  // About the sphere's diameter (its polygons lie inside the round sphere).
  QVERIFY(shownDimensions(widget)[0] >= 38 && shownDimensions(widget)[0] <= 42);
}

void qKSDLSegmentationPanelsTest::geometryWidgetPaddingWarning()
{
  qKSDLSegmentationGeometryWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setEditEnabled(true);
  // A small box in the middle: the segments reach beyond it.
  widget.setSourceNode(this->sphereModel(10.0));
  QCheckBox* pad = widget.findChild<QCheckBox*>("CheckBox_PadSegmentation");
  QCOMPARE(pad->text(), QString("The current segmentation may not fit into the new geometry."));
  // The warning consists of text and icon on the padding check box itself, so both have to be set
  // and cleared together.
  QVERIFY(!pad->icon().isNull());
  // With padding on, the segments no longer risk being cut off, so the same small geometry gives
  // no warning.
  widget.setPadSegmentation(true);
  QVERIFY(widget.padSegmentation());
  QVERIFY(pad->text().isEmpty());
  QVERIFY(pad->icon().isNull());
  // The whole volume holds every segment.
  widget.setPadSegmentation(false);
  widget.setSourceNode(this->Volume);
  // Padding is off again here, so the empty text comes from the fit of the volume and not from the
  // padding option.
  QVERIFY(pad->text().isEmpty());
}

void qKSDLSegmentationPanelsTest::geometryWidgetRefusesOtherScene()
{
  // Declared before the widget, so it is destroyed after it and the foreign node stays valid for
  // as long as the widget could refer to it.
  vtkNew<vtkKSDLScene> otherScene;
  vtkKSDLNode* foreign = otherScene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Foreign");
  qKSDLSegmentationGeometryWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setEditEnabled(true);
  widget.setSourceNode(this->Volume);
  QTest::ignoreMessage(QtCriticalMsg, "void qKSDLSegmentationGeometryWidget::setSourceNode(vtkKSDLNode*): KSDL "
                                      "scene of the given source node and the widget are different, cannot set node");
  widget.setSourceNode(foreign);
  // A refused node leaves the earlier source in place. The source is not reset to null, so the
  // geometry shown stays usable.
  QCOMPARE(widget.sourceNode(), static_cast<vtkKSDLNode*>(this->Volume));
}

void qKSDLSegmentationPanelsTest::geometryDialogWithoutEditing()
{
  qKSDLSegmentationGeometryDialog dialog(this->Node);
  QVERIFY(!dialog.editEnabled());
  QVERIFY(!dialog.resampleLabelmaps());
  bool cancelShown = true;
  QString okToolTip;
  // The answer has to be arranged before exec(), which does not return until the dialog closes.
  // The lambda captures locals by reference, which works because they live until exec() has
  // returned.
  AnswerNextModal([&](QWidget* modal) {
    cancelShown = modal->findChild<QPushButton*>("CancelButton")->isVisible();
    QPushButton* ok = modal->findChild<QPushButton*>("OKButton");
    okToolTip = ok->toolTip();
    ok->click();
  });
  // Built after the dialog, so only what happens while it is open and accepted is counted.
  ModifiedCounter counter(this->Node);
  QVERIFY(dialog.exec());
  QVERIFY(!cancelShown);
  QCOMPARE(okToolTip, QString("Set reference image geometry (do not resample)"));
  // Without editing, pressing OK only closes the dialog: the node is not modified and no geometry
  // is stored.
  QCOMPARE(counter.Count, 0);
  QVERIFY(this->segmentation()->GetConverter()->GetConversionParameter("Reference image geometry").empty());
}

void qKSDLSegmentationPanelsTest::geometryDialogCancel()
{
  qKSDLSegmentationGeometryDialog dialog(this->Node);
  dialog.setEditEnabled(true);
  AnswerNextModal([&](QWidget* modal) {
    qKSDLSegmentationGeometryWidget* widget = modal->findChild<qKSDLSegmentationGeometryWidget*>();
    // A source is chosen before cancelling, so there is a pending change that Cancel has to
    // discard. Cancelling an untouched dialog would prove nothing.
    widget->setSourceNode(this->Volume);
    modal->findChild<QPushButton*>("CancelButton")->click();
  });
  QVERIFY(!dialog.exec());
  QVERIFY(this->segmentation()->GetConverter()->GetConversionParameter("Reference image geometry").empty());
}

void qKSDLSegmentationPanelsTest::geometryDialogApplies_data()
{
  QTest::addColumn<bool>("resample");
  QTest::newRow("geometry only") << false;
  QTest::newRow("geometry and labelmaps") << true;
}

void qKSDLSegmentationPanelsTest::geometryDialogApplies()
{
  QFETCH(bool, resample);
  qKSDLSegmentationGeometryDialog dialog(this->Node);
  dialog.setEditEnabled(true);
  dialog.setResampleLabelmaps(resample);
  // The options are read through the meta-object as well, since code that sets them by property
  // name depends on the names declared there.
  QVERIFY(dialog.property("editEnabled").toBool());
  QCOMPARE(dialog.property("resampleLabelmaps").toBool(), resample);
  QString okToolTip;
  AnswerNextModal([&](QWidget* modal) {
    qKSDLSegmentationGeometryWidget* widget = modal->findChild<qKSDLSegmentationGeometryWidget*>();
    widget->setSourceNode(this->Volume);
    // A factor other than 1.0 makes the new geometry differ from the labelmaps already held, so
    // the two data rows can be told apart by spacing and voxel count.
    widget->setOversamplingFactor(0.5);
    QPushButton* ok = modal->findChild<QPushButton*>("OKButton");
    okToolTip = ok->toolTip();
    ok->click();
  });
  ModifiedCounter counter(this->Node);
  QVERIFY(dialog.exec());
  // Storing the parameter, setting the node reference and resampling must reach observers as one
  // change. Separate events would make them update on a half-applied geometry.
  QCOMPARE(counter.Count, 1);
  QCOMPARE(okToolTip, resample ? QString("Set reference image geometry and resample all segment labelmaps")
                               : QString("Set reference image geometry (do not resample)"));
  vtkNew<vtkOrientedImageData> reference;
  QVERIFY(vtkSegmentationConverter::DeserializeImageGeometry(
    this->segmentation()->GetConverter()->GetConversionParameter("Reference image geometry"), reference, false));
  int dimensions[3];
  reference->GetDimensions(dimensions);
  // 128 voxels at half the sampling give 64. The stored parameter therefore holds the scaled
  // geometry and not that of the source volume.
  QCOMPARE(dimensions[0], 64);
  // The chosen volume is also recorded as a node reference. The export widget reads the same
  // reference to preselect its reference volume.
  QCOMPARE(QString(this->Node->GetNodeReferenceID("referenceImageGeometryRef")), QString(this->Volume->GetID()));
  vtkOrientedImageData* labelmap =
    vtkOrientedImageData::SafeDownCast(this->segmentation()->GetSegment("grey")->GetRepresentation("Binary labelmap"));
  const vtkIdType voxels = CountValue(labelmap, this->segmentation()->GetSegment("grey")->GetLabelValue());
  if (resample)
  {
    // Four times coarser in plane, twice along the slices: about an eighth.
    QVERIFY(labelmap->GetSpacing()[0] == 4.0);
    // The spacing doubles on all three axes, so one new voxel covers 2 x 2 x 2 = 8 old ones. For
    // 8000 voxels about 1000 are expected, and 501 to 1999 are accepted, since the boundary of a
    // region does not scale exactly.
    QVERIFY(voxels > this->Voxels[1] / 16 && voxels < this->Voxels[1] / 4);
  }
  else
  {
    // Without resampling only the parameter changes. The labelmaps keep their spacing and their
    // exact voxel count until something converts them again.
    QCOMPARE(labelmap->GetSpacing()[0], 2.0);
    QCOMPARE(voxels, this->Voxels[1]);
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::conversionWidgetLabels()
{
  qKSDLSegmentationConversionParametersWidget widget;
  QTableWidget* paths = widget.findChild<QTableWidget*>("PathsTable");
  QTableWidget* parameters = widget.findChild<QTableWidget*>("ParametersTable");
  QLabel* target = widget.findChild<QLabel*>("label_RepresentationName");
  QLabel* segmentationName = widget.findChild<QLabel*>("label_SegmentationName");
  // The labels keep their placeholder texts and the tables stay empty until a segmentation and a
  // target are set.
  QCOMPARE(target->text(), QString("Closed surface model"));
  QCOMPARE(segmentationName->text(), QString("Segmentation"));
  QCOMPARE(paths->rowCount(), 0);
  QCOMPARE(parameters->rowCount(), 0);
  QCOMPARE(paths->columnCount(), 2);

  widget.setSegmentationNode(this->Volume);
  // A node of another class is reported in the label and not kept, so segmentationNode() is null.
  QCOMPARE(segmentationName->text(), QString("Invalid segmentation"));
  QVERIFY(!widget.segmentationNode());
  widget.setSegmentationNode(this->Node);
  QCOMPARE(segmentationName->text(), QString("Regions"));
  widget.setTargetRepresentationName("");
  QCOMPARE(target->text(), QString("Invalid representation"));
  QCOMPARE(paths->rowCount(), 0);
  QCOMPARE(widget.property("targetRepresentationName").toString(), QString());

  QTest::ignoreMessage(QtCriticalMsg,
    "void qKSDLSegmentationConversionParametersWidget::onSpecifyGeometryButtonClicked() failed: segmentation node is invalid");
  widget.setSegmentationNode(nullptr);
  // The slot is invoked by name through the meta-object, so it does not have to be accessible from
  // here.
  QVERIFY(QMetaObject::invokeMethod(&widget, "onSpecifyGeometryButtonClicked"));
  QSignalSpy done(&widget, SIGNAL(conversionDone()));
  QTest::ignoreMessage(QtWarningMsg,
    "void qKSDLSegmentationConversionParametersWidget::applyConversion() failed: segmentation node is invalid");
  QVERIFY(QMetaObject::invokeMethod(&widget, "applyConversion"));
  // With no segmentation node there was no conversion to finish, so the signal stays silent. A
  // conversion that is tried and fails does emit it; see conversionWidgetWithoutPath().
  QCOMPARE(done.count(), 0);
}

void qKSDLSegmentationPanelsTest::conversionWidgetPaths()
{
  qKSDLSegmentationConversionParametersWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setTargetRepresentationName("Closed surface");
  QTableWidget* paths = widget.findChild<QTableWidget*>("PathsTable");
  QTableWidget* parameters = widget.findChild<QTableWidget*>("ParametersTable");
  QVERIFY(paths->rowCount() >= 1);
  QCOMPARE(paths->item(0, 1)->text(), QString("Binary labelmap -> Closed surface"));
  // toUInt() reports through the flag whether the whole text is a number. The cost itself is not
  // compared, since it depends on the conversion rules that are registered.
  bool isNumber = false;
  paths->item(0, 0)->text().toUInt(&isNumber);
  QVERIFY(isNumber);
  QVERIFY(!(paths->item(0, 1)->flags() & Qt::ItemIsEditable));
  // The hidden data of the first column is the position of the path, which links a table row to
  // the path it stands for.
  QCOMPARE(paths->item(0, 0)->data(Qt::UserRole).toInt(), 0);
  // Nothing selected yet.
  QVERIFY(!widget.selectedPath());
  // The parameters table then has one bold row of text. A row count of 1 therefore does not mean
  // one parameter, and conversionParameters() is empty beside it.
  QCOMPARE(parameters->rowCount(), 1);
  QCOMPARE(parameters->item(0, 1)->text(), QString("No path selected"));
  // 75 is the value of QFont::Bold in Qt 5, the Qt version this comparison is written for.
  QCOMPARE(parameters->item(0, 1)->font().weight(), 75);
  QCOMPARE(widget.conversionParameters()->GetNumberOfParameters(), 0);

  paths->selectRow(0);
  QVERIFY(widget.selectedPath());
  QVERIFY(parameters->rowCount() >= 2);
  QStringList names;
  for (int row = 0; row < parameters->rowCount(); ++row)
  {
    names << parameters->item(row, 0)->text();
    QVERIFY(!(parameters->item(row, 0)->flags() & Qt::ItemIsEditable));
    // Only the value column can be edited. The name serves as the key of the parameter, so
    // changing it in the table would break the link to the converter.
    QVERIFY(parameters->item(row, 1)->flags() & Qt::ItemIsEditable);
    QVERIFY(!parameters->item(row, 0)->toolTip().isEmpty());
  }
  QVERIFY(names.contains("Smoothing factor"));
  // One row per parameter of the selected path: the table neither drops nor adds an entry.
  QCOMPARE(widget.conversionParameters()->GetNumberOfParameters(), parameters->rowCount());

  // A new target rebuilds the tables and clears the selection.
  widget.setTargetRepresentationName("Binary labelmap");
  // Binary labelmap is already the source, so there is nothing to convert. The table then has a
  // single row that only carries a message.
  QCOMPARE(paths->rowCount(), 1);
  QCOMPARE(paths->item(0, 1)->text(), QString("No path available!"));
  QCOMPARE(paths->item(0, 1)->font().weight(), 75);
  paths->selectRow(0);
  // The message row can be selected like a path, but it stands for none, so selectedPath() stays
  // null.
  QVERIFY(!widget.selectedPath());
  QCOMPARE(parameters->item(0, 1)->text(), QString("No path selected"));
}

void qKSDLSegmentationPanelsTest::conversionWidgetEditsAndConverts()
{
  qKSDLSegmentationConversionParametersWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setTargetRepresentationName("Closed surface");
  QTableWidget* paths = widget.findChild<QTableWidget*>("PathsTable");
  QTableWidget* parameters = widget.findChild<QTableWidget*>("ParametersTable");
  paths->selectRow(0);
  // -1 marks "not found" and is checked before use, since the position of the parameter in the
  // table is not fixed.
  int smoothingRow = -1;
  for (int row = 0; row < parameters->rowCount(); ++row)
  {
    if (parameters->item(row, 0)->text() == "Smoothing factor")
    {
      smoothingRow = row;
    }
  }
  QVERIFY(smoothingRow >= 0);
  // An edit reaches the segmentation's converter at once.
  parameters->item(smoothingRow, 1)->setText("0.2");
  QCOMPARE(QString::fromStdString(this->segmentation()->GetConverter()->GetConversionParameter("Smoothing factor")),
    QString("0.2"));
  // The widget's own parameter list must agree with the converter, or the conversion below could
  // run with a value other than the one shown.
  QCOMPARE(QString::fromStdString(widget.conversionParameters()->GetValue("Smoothing factor")), QString("0.2"));

  QSignalSpy done(&widget, SIGNAL(conversionDone()));
  ModifiedCounter counter(this->Node);
  // The button starts applyConversion() with the path selected above and the edited parameters.
  widget.findChild<QPushButton*>("pushButton_Convert")->click();
  QCOMPARE(done.count(), 1);
  // At most one event: creating a surface for every segment must not make observers update once
  // per segment.
  QVERIFY(counter.Count <= 1);
  QVERIFY(this->segmentation()->ContainsRepresentation("Closed surface"));
  // The waiting cursor must be taken back when the conversion ends. One left behind would stay
  // over the whole application.
  QVERIFY(QApplication::overrideCursor() == nullptr);
}

void qKSDLSegmentationPanelsTest::conversionWidgetWithoutPath()
{
  qKSDLSegmentationConversionParametersWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setTargetRepresentationName("Closed surface");
  QSignalSpy done(&widget, SIGNAL(conversionDone()));
  QString title;
  QString text;
  // Arranged before the click, because the message box blocks until it is answered. Title and text
  // are copied out while it is open, for the checks afterwards.
  ClickInNextMessageBox("OK", &title, &text);
  widget.findChild<QPushButton*>("pushButton_Convert")->click();
  QCOMPARE(title, QString("Conversion failed"));
  QCOMPARE(text, QString("Failed to convert Regions to Closed surface!"));
  // conversionDone() means that the attempt has ended and not that it succeeded. Listeners have to
  // look for the representation to know the outcome.
  QCOMPARE(done.count(), 1);
  QVERIFY(!this->segmentation()->ContainsRepresentation("Closed surface"));
}

void qKSDLSegmentationPanelsTest::conversionFailureNamesNodeVerbatim()
{
  // A placeholder in the node name stays as typed in the message.
  this->Node->SetName("Regions %2");
  qKSDLSegmentationConversionParametersWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setTargetRepresentationName("Closed surface");
  QString text;
  ClickInNextMessageBox("OK", nullptr, &text);
  widget.findChild<QPushButton*>("pushButton_Convert")->click();
  // With chained QString::arg() calls the "%2" brought in by the name would be filled as well,
  // giving "Regions Closed surface to Closed surface!". Both values must be inserted in one step.
  QCOMPARE(text, QString("Failed to convert Regions %2 to Closed surface!"));
}

void qKSDLSegmentationPanelsTest::conversionWidgetReferenceGeometry()
{
  // A segmentation whose source is the closed surface converts back to
  // labelmaps on a reference geometry.
  QVERIFY(this->segmentation()->CreateRepresentation("Closed surface"));
  // Needs the surfaces created just above, since the source must be a representation that the
  // segmentation holds.
  this->segmentation()->SetSourceRepresentationName("Closed surface");
  qKSDLSegmentationConversionParametersWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.setTargetRepresentationName("Binary labelmap");
  QTableWidget* paths = widget.findChild<QTableWidget*>("PathsTable");
  QTableWidget* parameters = widget.findChild<QTableWidget*>("ParametersTable");
  QVERIFY(paths->rowCount() >= 1);
  paths->selectRow(0);
  int geometryRow = -1;
  for (int row = 0; row < parameters->rowCount(); ++row)
  {
    if (parameters->item(row, 0)->text() == "Reference image geometry")
    {
      geometryRow = row;
    }
  }
  QVERIFY(geometryRow >= 0);
  // The row of this parameter has a widget instead of a text item, so code that walks the value
  // column must allow for a null item.
  QVERIFY(!parameters->item(geometryRow, 1));
  QWidget* cell = parameters->cellWidget(geometryRow, 1);
  QVERIFY(cell);
  QPushButton* specify = cell->findChild<QPushButton*>();
  QVERIFY(specify);
  QCOMPARE(specify->text(), QString("Specify geometry"));

  // The geometry dialog edits and does not resample; its result shows.
  bool cancelShown = false;
  AnswerNextModal([&](QWidget* modal) {
    cancelShown = modal->findChild<QPushButton*>("CancelButton")->isVisible();
    // Editing must be enabled in the dialog for a source to take effect; the visible Cancel
    // button, checked below, is the sign of that.
    modal->findChild<qKSDLSegmentationGeometryWidget*>()->setSourceNode(this->Volume);
    modal->findChild<QPushButton*>("OKButton")->click();
  });
  specify->click();
  QVERIFY(cancelShown);
  const QString stored =
    QString::fromStdString(this->segmentation()->GetConverter()->GetConversionParameter("Reference image geometry"));
  QVERIFY(!stored.isEmpty());
  // The cell is fetched again because the table may have replaced its widget after the dialog
  // closed; the earlier pointer must not be used any more.
  cell = parameters->cellWidget(geometryRow, 1);
  QVERIFY(cell);
  QCOMPARE(cell->findChild<QLabel*>()->text(), stored);
}

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::representationsListRows()
{
  // The first checks use the view as constructed, without a node: a message takes the place of
  // rows.
  qKSDLSegmentationRepresentationsListView view;
  QLabel* message = view.findChild<QLabel*>("RepresentationsListMessageLabel");
  QListWidget* list = view.findChild<QListWidget*>("RepresentationsList");
  QCOMPARE(message->text(), QString("No node is selected"));
  QVERIFY(!message->isHidden());
  QCOMPARE(list->count(), 0);
  QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);

  view.setSegmentationNode(this->Volume);
  QVERIFY(!view.segmentationNode());
  view.setSegmentationNode(this->Node);
  QVERIFY(message->isHidden());
  // One row for each representation the converter knows, not just for those the segmentation
  // holds, so Closed surface has a row before it exists.
  QCOMPARE(list->count(), 2);
  QMap<QString, QStringList> rows = rowButtons(view);
  // QMap returns its keys sorted, so this compares which rows exist. Their order in the view is
  // covered by the item(0) and item(1) checks below.
  QCOMPARE(rows.keys(), QStringList() << "Binary labelmap"
                                      << "Closed surface");
  // The source row has no buttons; a missing one offers "Create".
  QCOMPARE(rows["Binary labelmap"], QStringList());
  QCOMPARE(rows["Closed surface"], QStringList() << "Create");
  QVERIFY(list->item(0)->toolTip().startsWith("This is the source representation."));
  QCOMPARE(list->item(1)->toolTip(), QString("This representation is not present"));
  ctkMenuButton* create = qobject_cast<ctkMenuButton*>(rowButton(view, "Closed surface", "Create"));
  QVERIFY(create);
  QCOMPARE(create->menu()->actions().size(), 1);
  QCOMPARE(create->menu()->actions()[0]->text(), QString("Advanced create..."));
  // A button narrower than its size hint would cut off its text.
  QVERIFY(create->minimumWidth() >= create->sizeHint().width());

  // Segment changes rebuild the rows: no segment, no "Create".
  for (int r = 0; r < RegionCount; ++r)
  {
    this->segmentation()->RemoveSegment(Regions[r].ID);
  }
  // With no segments there is nothing to create, but the source can still be chosen, so the row
  // offers that instead.
  QCOMPARE(rowButtons(view)["Closed surface"], QStringList() << "Make source");
  this->segmentation()->AddEmptySegment("new", "New");
  QCOMPARE(rowButtons(view)["Closed surface"], QStringList() << "Create");
}

void qKSDLSegmentationPanelsTest::representationsListCreateUpdateRemove()
{
  qKSDLSegmentationRepresentationsListView view;
  view.setSegmentationNode(this->Node);
  ModifiedCounter counter(this->Node);
  // Clicking the button itself converts straight away with the current parameters. The advanced
  // window is reached through the button's menu.
  rowButton(view, "Closed surface", "Create")->click();
  QVERIFY(this->segmentation()->ContainsRepresentation("Closed surface"));
  QVERIFY(counter.Count <= 1);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  QCOMPARE(rowButtons(view)["Closed surface"], QStringList() << "Update"
                                                             << "Make source");
  QListWidget* list = view.findChild<QListWidget*>("RepresentationsList");
  QCOMPARE(list->item(1)->toolTip(), QString("This representation is present"));

  ctkMenuButton* update = qobject_cast<ctkMenuButton*>(rowButton(view, "Closed surface", "Update"));
  // The cast is checked because the next lines open the button's menu, which a plain push button
  // from this list would not provide.
  QVERIFY(update);
  QCOMPARE(update->menu()->actions()[0]->text(), QString("Remove"));
  update->menu()->actions()[0]->trigger();
  // The removal is triggered from the menu of a button whose row has to be replaced. Processing
  // events lets pending work of that kind finish before the rows are read again.
  QCoreApplication::processEvents();
  QVERIFY(!this->segmentation()->ContainsRepresentation("Closed surface"));
  QCOMPARE(rowButtons(view)["Closed surface"], QStringList() << "Create");
}

void qKSDLSegmentationPanelsTest::representationsListMakeSource_data()
{
  // The column holds the caption of the button to press, so the same test covers both answers to
  // the question.
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("changed");
  QTest::newRow("no") << "No" << false;
  QTest::newRow("yes") << "Yes" << true;
}

void qKSDLSegmentationPanelsTest::representationsListMakeSource()
{
  QFETCH(QString, answer);
  QFETCH(bool, changed);
  // The surfaces must exist first, because only then does a segmentation with segments offer "Make
  // source" in this row.
  QVERIFY(this->segmentation()->CreateRepresentation("Closed surface"));
  qKSDLSegmentationRepresentationsListView view;
  view.setSegmentationNode(this->Node);
  QString title;
  ClickInNextMessageBox(answer, &title);
  rowButton(view, "Closed surface", "Make source")->click();
  QCOMPARE(title, QString("Confirm source representation change"));
  QCOMPARE(QString::fromStdString(this->segmentation()->GetSourceRepresentationName()),
    changed ? QString("Closed surface") : QString("Binary labelmap"));
  // The source row has no buttons. After "No" that is still the labelmap row, after "Yes" it is
  // the surface row.
  QCOMPARE(rowButtons(view)[changed ? "Closed surface" : "Binary labelmap"], QStringList());
}

void qKSDLSegmentationPanelsTest::representationsListEmptySegmentation()
{
  vtkKSDLSegmentationNode* empty =
    vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Empty"));
  // The node is added without a source representation having been chosen, so one is set here to
  // have a known state to change from.
  empty->GetSegmentation()->SetSourceRepresentationName("Binary labelmap");
  qKSDLSegmentationRepresentationsListView view;
  view.setSegmentationNode(empty);
  QCOMPARE(rowButtons(view)["Closed surface"], QStringList() << "Make source");
  // No question without segments.
  rowButton(view, "Closed surface", "Make source")->click();
  // No answer was arranged before the click, so a question here would block the test. Without
  // segments, changing the source loses no data and needs no confirmation.
  QCOMPARE(QString::fromStdString(empty->GetSegmentation()->GetSourceRepresentationName()), QString("Closed surface"));
  QCOMPARE(rowButtons(view)["Binary labelmap"], QStringList() << "Make source");
}

void qKSDLSegmentationPanelsTest::representationsListAdvancedWindow()
{
  QSettings* settings = qTarnelApplication::application()->userSettings();
  // A size stored by an earlier run would change the first opening, and the later check that the
  // key exists would prove nothing.
  settings->remove("Segmentations/SegmentationConversionParametersWindowGeometry");
  qKSDLSegmentationRepresentationsListView view;
  view.setSegmentationNode(this->Node);
  ctkMenuButton* create = qobject_cast<ctkMenuButton*>(rowButton(view, "Closed surface", "Create"));
  QString target;
  AnswerNextModal([&](QWidget* modal) {
    // These comparisons leave only the lambda when they fail, not the test function, although the
    // failure is still recorded for the test.
    QCOMPARE(modal->objectName(), QString("SegmentationConversionParametersWindow"));
    QCOMPARE(modal->windowTitle(), QString("Advanced segmentation conversion"));
    qKSDLSegmentationConversionParametersWidget* widget =
      modal->findChild<qKSDLSegmentationConversionParametersWidget*>();
    target = widget->targetRepresentationName();
    // Resized before the conversion closes the window, so that this is the size that gets stored.
    modal->resize(520, 300);
    // A conversion closes the window.
    widget->findChild<QTableWidget*>("PathsTable")->selectRow(0);
    widget->findChild<QPushButton*>("pushButton_Convert")->click();
  });
  // This is the "Advanced create..." entry. The call returns after the window has closed, so the
  // values copied out in the lambda are ready below.
  create->menu()->actions()[0]->trigger();
  QCOMPARE(target, QString("Closed surface"));
  QVERIFY(this->segmentation()->ContainsRepresentation("Closed surface"));
  QVERIFY(settings->contains("Segmentations/SegmentationConversionParametersWindowGeometry"));
  QCOMPARE(rowButtons(view)["Closed surface"], QStringList() << "Update"
                                                             << "Make source");

  // It reopens at the size it was left at.
  QSize reopened;
  AnswerNextModal([&](QWidget* modal) {
    reopened = modal->size();
    // Leaves the window without converting, so only its size is taken from the second opening.
    qobject_cast<QDialog*>(modal)->reject();
  });
  // For a representation that exists, a click on "Update" opens the advanced window, whereas a
  // click on "Create" converts directly.
  rowButton(view, "Closed surface", "Update")->click();
  QCOMPARE(reopened, QSize(520, 300));
}

void qKSDLSegmentationPanelsTest::surfaceRoundTripKeepsVoxels()
{
  // Labelmaps to closed surfaces and back, on the same grid, through the
  // representations list: each region keeps its voxel count to within 10%.
  const QVector<vtkIdType> before = this->regionVoxels();
  vtkOrientedImageData* labelmap =
    vtkOrientedImageData::SafeDownCast(this->segmentation()->GetSegment("dark")->GetRepresentation("Binary labelmap"));
  // Fixes the grid of the way back to that of the original labelmaps. On another grid the voxel
  // counts would not be comparable.
  this->segmentation()->GetConverter()->SetConversionParameter("Reference image geometry",
    vtkSegmentationConverter::SerializeImageGeometry(labelmap));
  // Smoothing moves the surface and would change the volume of a region, so it is switched off to
  // measure the conversion alone.
  this->segmentation()->GetConverter()->SetConversionParameter("Smoothing factor", "0");
  qKSDLSegmentationRepresentationsListView view;
  view.setSegmentationNode(this->Node);
  rowButton(view, "Closed surface", "Create")->click();
  ClickInNextMessageBox("Yes");
  rowButton(view, "Closed surface", "Make source")->click();
  QCOMPARE(QString::fromStdString(this->segmentation()->GetSourceRepresentationName()), QString("Closed surface"));
  // Changing the source may or may not drop the old labelmaps, so they are removed only if still
  // there. Had they stayed, the counts afterwards could be those of the original data.
  if (this->segmentation()->ContainsRepresentation("Binary labelmap"))
  {
    ctkMenuButton* update = qobject_cast<ctkMenuButton*>(rowButton(view, "Binary labelmap", "Update"));
    QVERIFY(update);
    // The first menu entry of an "Update" button is "Remove", as
    // representationsListCreateUpdateRemove() checks.
    update->menu()->actions()[0]->trigger();
    QCoreApplication::processEvents();
  }
  QVERIFY(!this->segmentation()->ContainsRepresentation("Binary labelmap"));
  rowButton(view, "Binary labelmap", "Create")->click();
  QVERIFY(this->segmentation()->ContainsRepresentation("Binary labelmap"));
  const QVector<vtkIdType> after = this->regionVoxels();
  for (int r = 0; r < RegionCount; ++r)
  {
    // 1000 voxels before allow 901 to 1099 after. If a region had been empty before, the division
    // would give infinity or NaN, and either one fails the check.
    const double ratio = double(after[r]) / double(before[r]);
    QVERIFY2(ratio > 0.9 && ratio < 1.1,
      qPrintable(QString("%1: %2 voxels, then %3").arg(Regions[r].ID).arg(before[r]).arg(after[r])));
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::exportWidgetEnabledWithNode()
{
  qKSDLSegmentationFileExportWidget widget;
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.segmentationNodeID(), QString(""));
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.segmentationNode(), this->Node);
  QCOMPARE(widget.segmentationNodeID(), QString(this->Node->GetID()));
  // The cast selects the overload for general nodes, the one a node selector would use. The volume
  // is no segmentation, so the widget drops its node and is disabled.
  widget.setSegmentationNode(static_cast<vtkKSDLNode*>(this->Volume));
  QVERIFY(!widget.segmentationNode());
  QVERIFY(!widget.isEnabled());
  // Designed states before any format is applied.
  widget.setSegmentationNode(this->Node);
  QCOMPARE(widget.findChild<QComboBox*>("FileFormatComboBox")->currentText(), QString("STL"));
  QVERIFY(widget.findChild<QCheckBox*>("MergeIntoSingleOBJFileCheckBox")->isChecked());
  // The box is checked but disabled: it shows how the file will be written without offering a
  // choice.
  QVERIFY(!widget.findChild<QCheckBox*>("MergeIntoSingleOBJFileCheckBox")->isEnabled());
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("SizeScaleSpinBox")->value(), 1.0);
}

void qKSDLSegmentationPanelsTest::exportWidgetSettings()
{
  QSettings* settings = qTarnelApplication::application()->userSettings();
  // Removes the whole group, so settings left by another test cannot stand in for the defaults
  // checked below.
  settings->remove("ExportSegmentsToFiles");
  settings->setValue("ExportSegmentsToFiles/FileFormat", "NIFTI");
  settings->setValue("ExportSegmentsToFiles/SizeScale", 2.5);
  settings->setValue("ExportSegmentsToFiles/CoordinateSystem", "RAS");
  settings->setValue("ExportSegmentsToFiles/VisibleSegmentsOnly", true);

  // Without a key nothing is read.
  qKSDLSegmentationFileExportWidget widget;
  QComboBox* format = widget.findChild<QComboBox*>("FileFormatComboBox");
  QCOMPARE(format->currentText(), QString("STL"));
  QCOMPARE(widget.settingsKey(), QString());

  // Setting the key reads the stored values at once. No segmentation node is needed for that, and
  // none is set in this test.
  widget.setSettingsKey("ExportSegmentsToFiles");
  QCOMPARE(widget.property("settingsKey").toString(), QString("ExportSegmentsToFiles"));
  QCOMPARE(format->currentText(), QString("NIFTI"));
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("SizeScaleSpinBox")->value(), 2.5);
  QCOMPARE(widget.findChild<QComboBox*>("CoordinateSystemComboBox")->currentText(), QString("RAS"));
  QVERIFY(widget.findChild<QCheckBox*>("VisibleSegmentsOnlyCheckBox")->isChecked());
  // Absent keys take their defaults.
  QVERIFY(widget.findChild<QCheckBox*>("ShowDestinationFolderOnExportCompleteCheckBox")->isChecked());
  QVERIFY(!widget.findChild<QCheckBox*>("MergeIntoSingleSTLFileCheckBox")->isChecked());
  const QString home = qTarnelApplication::application()->toTarnelHomeAbsolutePath(".");
  // Both sides go through QDir, so that a difference in the way the path is written does not count
  // as a difference of folder.
  QCOMPARE(QDir(widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->directory()).absolutePath(),
    QDir(home).absolutePath());
  // A NIFTI format enables the labelmap options.
  QVERIFY(widget.findChild<QCheckBox*>("UseCompressionCheckBox")->isEnabledTo(&widget));

  // Saved back under the same keys (compression is not kept).
  format->setCurrentText("OBJ");
  widget.findChild<QCheckBox*>("MergeIntoSingleSTLFileCheckBox")->setChecked(true);
  widget.updateSettingsFromWidget();
  QCOMPARE(settings->value("ExportSegmentsToFiles/FileFormat").toString(), QString("OBJ"));
  // The check box of the STL format is what is stored, under a key that names no format. The
  // format itself is OBJ here, so the two are saved independently.
  QCOMPARE(settings->value("ExportSegmentsToFiles/MergeIntoSingleFile").toBool(), true);
  QVERIFY(!settings->contains("ExportSegmentsToFiles/UseCompression"));

  // An unknown stored format leaves the combo without a current item.
  settings->setValue("ExportSegmentsToFiles/FileFormat", "PLY");
  widget.updateWidgetFromSettings();
  QCOMPARE(format->currentIndex(), -1);
  // isEnabledTo() ignores the state of the widget itself, which is disabled because it has no
  // segmentation node. isEnabled() would be false here whatever the format.
  QVERIFY(widget.findChild<QCheckBox*>("UseCompressionCheckBox")->isEnabledTo(&widget));
  settings->remove("ExportSegmentsToFiles");
}

void qKSDLSegmentationPanelsTest::exportWidgetFolderInsideHome()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QSettings* settings = app->userSettings();
  settings->remove("ExportSegmentsToFiles");
  // The folder is made inside the application's home, because paths there are stored relative to
  // it. It must exist before the directory button is pointed at it.
  const QString inside = QDir(app->toTarnelHomeAbsolutePath(".")).filePath("segmentation-exports");
  QVERIFY(QDir().mkpath(inside));
  qKSDLSegmentationFileExportWidget widget;
  widget.setSettingsKey("ExportSegmentsToFiles");
  widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->setDirectory(inside);
  widget.updateSettingsFromWidget();
  // Only the part below the home folder is stored, so the setting stays valid when the application
  // is moved.
  QCOMPARE(settings->value("ExportSegmentsToFiles/DestinationFolder").toString(), QString("segmentation-exports"));
  qKSDLSegmentationFileExportWidget other;
  other.setSettingsKey("ExportSegmentsToFiles");
  // A second widget reads the relative path back and must expand it to the same absolute folder.
  QCOMPARE(QDir(other.findChild<ctkDirectoryButton*>("DestinationFolderButton")->directory()).absolutePath(),
    QDir(inside).absolutePath());
  // The folder lies in the home of the running application and not in a temporary directory of
  // this test, so it is removed by hand.
  QDir(inside).removeRecursively();
  settings->remove("ExportSegmentsToFiles");
}

void qKSDLSegmentationPanelsTest::exportWidgetFormats_data()
{
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("stlMergeShown");
  QTest::addColumn<bool>("objMergeShown");
  // stlMergeShown and objMergeShown say which of the two merge boxes is on view, and mergeEnabled
  // whether that one can be changed. For the labelmap formats the box on view is the OBJ one,
  // disabled.
  QTest::addColumn<bool>("mergeEnabled");
  QTest::addColumn<bool>("modelOptions");
  QTest::newRow("STL") << "STL" << true << false << true << true;
  QTest::newRow("OBJ") << "OBJ" << false << true << true << true;
  QTest::newRow("NRRD") << "NRRD" << false << true << false << false;
  QTest::newRow("NIFTI") << "NIFTI" << false << true << false << false;
}

void qKSDLSegmentationPanelsTest::exportWidgetFormats()
{
  QFETCH(QString, format);
  QFETCH(bool, stlMergeShown);
  QFETCH(bool, objMergeShown);
  QFETCH(bool, mergeEnabled);
  QFETCH(bool, modelOptions);
  qKSDLSegmentationFileExportWidget widget;
  widget.setSegmentationNode(this->Node);
  QComboBox* combo = widget.findChild<QComboBox*>("FileFormatComboBox");
  // Choosing the entry that is already current sends no signal. Going through another format first
  // makes sure the choice below is really handled.
  combo->setCurrentText(format == "STL" ? "OBJ" : "STL");
  combo->setCurrentText(format);
  QCOMPARE(!widget.findChild<QCheckBox*>("MergeIntoSingleSTLFileCheckBox")->isHidden(), stlMergeShown);
  QCOMPARE(!widget.findChild<QCheckBox*>("MergeIntoSingleOBJFileCheckBox")->isHidden(), objMergeShown);
  // Only the merge box on view is checked; the state of the hidden one does not matter to the
  // user.
  QCOMPARE(
    widget.findChild<QCheckBox*>(stlMergeShown ? "MergeIntoSingleSTLFileCheckBox" : "MergeIntoSingleOBJFileCheckBox")
      ->isEnabled(),
    mergeEnabled);
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("SizeScaleSpinBox")->isEnabled(), modelOptions);
  QCOMPARE(widget.findChild<QComboBox*>("CoordinateSystemComboBox")->isEnabled(), modelOptions);
  // The reference volume, compression and colour table concern labelmaps, so they are enabled
  // exactly when the model options are not.
  QCOMPARE(widget.findChild<qKSDLNodeComboBox*>("ReferenceVolumeComboBox")->isEnabled(), !modelOptions);
  QCOMPARE(widget.findChild<QCheckBox*>("UseCompressionCheckBox")->isEnabled(), !modelOptions);
  QCOMPARE(widget.findChild<QCheckBox*>("UseColorTableValuesCheckBox")->isEnabled(), !modelOptions);
  // The colour selector follows its box, and stays off for models.
  QCheckBox* useColors = widget.findChild<QCheckBox*>("UseColorTableValuesCheckBox");
  qKSDLNodeComboBox* colors = widget.findChild<qKSDLNodeComboBox*>("ColorTableNodeSelector");
  useColors->setChecked(true);
  // Two conditions have to hold for the selector: the box is checked and the format writes
  // labelmaps. For STL and OBJ checking the box is not enough.
  QCOMPARE(colors->isEnabled(), !modelOptions);
  useColors->setChecked(false);
  QVERIFY(!colors->isEnabled());
}

void qKSDLSegmentationPanelsTest::exportWidgetColorTable()
{
  vtkKSDLColorTableNode* table =
    vtkKSDLColorTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLColorTableNode", "Atlas"));
  qKSDLSegmentationFileExportWidget widget;
  // The selector lists nodes of the scene, so the scene has to be set before the table can be
  // chosen in it.
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  qKSDLNodeComboBox* colors = widget.findChild<qKSDLNodeComboBox*>("ColorTableNodeSelector");
  QVERIFY(!colors->currentNode());
  colors->setCurrentNode(table);
  QCOMPARE(QString(this->Node->GetLabelmapConversionColorTableNodeID()), QString(table->GetID()));
  QCOMPARE(this->Node->GetLabelmapConversionColorTableNode(), table);
  // The same ID again changes nothing.
  ModifiedCounter counter(this->Node);
  QVERIFY(QMetaObject::invokeMethod(&widget, "setColorNodeID", Q_ARG(QString, QString(table->GetID()))));
  // No event for an unchanged ID. Otherwise the node and a widget that follows it could keep
  // notifying each other.
  QCOMPARE(counter.Count, 0);
  colors->setCurrentNode(nullptr);
  // Choosing nothing in the selector removes the ID from the node rather than leaving the earlier
  // table in use.
  QVERIFY(!this->Node->GetLabelmapConversionColorTableNodeID());
  // The node's choice shows in another widget.
  this->Node->SetLabelmapConversionColorTableNodeID(table->GetID());
  qKSDLSegmentationFileExportWidget other;
  other.setKSDLScene(this->Scene);
  other.setSegmentationNode(this->Node);
  QCOMPARE(other.findChild<qKSDLNodeComboBox*>("ColorTableNodeSelector")->currentNode(), table);
}

void qKSDLSegmentationPanelsTest::exportWidgetReferenceVolume()
{
  this->Node->SetNodeReferenceID("referenceImageGeometryRef", this->Volume->GetID());
  qKSDLSegmentationFileExportWidget widget;
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  qKSDLNodeComboBox* reference = widget.findChild<qKSDLNodeComboBox*>("ReferenceVolumeComboBox");
  // The selector starts with the volume the reference geometry was taken from, the reference that
  // the geometry dialog stores.
  QCOMPARE(reference->currentNode(), static_cast<vtkKSDLNode*>(this->Volume));
  // Setting the same node again leaves the choice.
  reference->setCurrentNode(nullptr);
  widget.setSegmentationNode(this->Node);
  // The volume reference is still on the node, but it is applied only when the node changes.
  // Calling setSegmentationNode() again must not undo the user's choice.
  QVERIFY(!reference->currentNode());
  // A new reference geometry moves the selector.
  vtkKSDLScalarVolumeNode* second = ReadVolume(this->Scene);
  // The reference is changed before the event is sent, so a handler that looks it up already finds
  // the second volume.
  this->Node->SetNodeReferenceID("referenceImageGeometryRef", second->GetID());
  this->Node->InvokeEvent(23000);
  QCOMPARE(reference->currentNode(), static_cast<vtkKSDLNode*>(second));
}

void qKSDLSegmentationPanelsTest::exportLabelmapFilesReload_data()
{
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("compression");
  QTest::addColumn<QString>("fileName");
  // NRRD keeps its file name when compressed, while a compressed NIFTI file gets the additional
  // ending .gz.
  QTest::newRow("NRRD") << "NRRD" << false << "Regions.nrrd";
  QTest::newRow("NRRD compressed") << "NRRD" << true << "Regions.nrrd";
  QTest::newRow("NIFTI") << "NIFTI" << false << "Regions.nii";
  QTest::newRow("NIFTI compressed") << "NIFTI" << true << "Regions.nii.gz";
}

void qKSDLSegmentationPanelsTest::exportLabelmapFilesReload()
{
  QFETCH(QString, format);
  QFETCH(bool, compression);
  QFETCH(QString, fileName);
  // Deletes itself and its content at the end of the row, so each format starts with an empty
  // folder and the file list below shows only its own output.
  QTemporaryDir folder;
  qKSDLSegmentationFileExportWidget widget;
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->setDirectory(folder.path());
  widget.findChild<QComboBox*>("FileFormatComboBox")->setCurrentText(format);
  // Set after the format, because the option is enabled only for the labelmap formats.
  widget.findChild<QCheckBox*>("UseCompressionCheckBox")->setChecked(compression);
  widget.findChild<QCheckBox*>("ShowDestinationFolderOnExportCompleteCheckBox")->setChecked(true);
  QSignalSpy done(&widget, SIGNAL(exportToFilesDone()));
  widget.findChild<QPushButton*>("ExportToFilesButton")->click();
  QCOMPARE(done.count(), 1);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  // The full list is compared, so a file left over from writing would be noticed as well as a
  // missing one.
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList() << fileName);
  // The folder was opened through the desktop.
  QCOMPARE(this->OpenedUrls.size(), 1);
  QCOMPARE(QDir(this->OpenedUrls[0].toLocalFile()).absolutePath(), QDir(folder.path()).absolutePath());

  // Read back: each region's voxels under its own label.
  vtkNew<vtkKSDLLabelMapVolumeNode> reloaded;
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  reader->SetFileName(QDir(folder.path()).filePath(fileName).toUtf8().constData());
  QVERIFY(reader->ReadData(reloaded));
  for (int r = 0; r < RegionCount; ++r)
  {
    // The regions were written in the order of Regions with labels counted from 1, since 0 is the
    // background. The counts must match exactly: exporting to a labelmap may not resample.
    QCOMPARE(CountValue(reloaded->GetImageData(), r + 1), this->Voxels[r]);
  }
}

void qKSDLSegmentationPanelsTest::exportSurfaceFilesReload()
{
  QTemporaryDir folder;
  qKSDLSegmentationFileExportWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->setDirectory(folder.path());
  widget.findChild<QComboBox*>("FileFormatComboBox")->setCurrentText("STL");
  // Turned off here to check that nothing is opened then. exportLabelmapFilesReload() covers the
  // other setting.
  widget.findChild<QCheckBox*>("ShowDestinationFolderOnExportCompleteCheckBox")->setChecked(false);
  QSignalSpy done(&widget, SIGNAL(exportToFilesDone()));
  widget.exportToFiles();
  QCOMPARE(done.count(), 1);
  QVERIFY(this->OpenedUrls.isEmpty());
  const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
  // Merging is not selected, so each segment gets a file of its own, named after the segment's
  // name and not its ID.
  QCOMPARE(files.size(), RegionCount);
  for (int r = 0; r < RegionCount; ++r)
  {
    const QString file = QString(Regions[r].Name) + ".stl";
    QVERIFY2(files.contains(file), qPrintable(files.join(",")));
    vtkPolyData* surface =
      vtkPolyData::SafeDownCast(this->segmentation()->GetSegment(Regions[r].ID)->GetRepresentation("Closed surface"));
    // The segmentation started with labelmaps only, so the surface found here was created by the
    // export, which leaves it in the segment.
    QVERIFY(surface);
    auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
    vtkNew<vtkKSDLModelStorageNode> reader;
    reader->SetFileName(QDir(folder.path()).filePath(file).toUtf8().constData());
    QVERIFY(reader->ReadData(model));
    // Cells are compared and not points, because STL stores the corners of each triangle
    // separately and a reader may merge them differently.
    QCOMPARE(model->GetPolyData()->GetNumberOfCells(), surface->GetNumberOfCells());
    double expected[6];
    double read[6];
    surface->GetBounds(expected);
    model->GetPolyData()->GetBounds(read);
    for (int i = 0; i < 6; ++i)
    {
      // STL holds coordinates in single precision, so the bounds agree only to within a tolerance.
      QVERIFY(std::abs(expected[i] - read[i]) < 1e-3);
    }
  }
}

void qKSDLSegmentationPanelsTest::exportVisibleOnlyWithNoneVisible()
{
  // An empty list of visible segments exports nothing (not every segment).
  QTemporaryDir folder;
  // Hides the segments one by one in the display node, so that a single one can be switched on
  // again below.
  this->Display->SetAllSegmentsVisibility(false);
  qKSDLSegmentationFileExportWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->setDirectory(folder.path());
  widget.findChild<QCheckBox*>("VisibleSegmentsOnlyCheckBox")->setChecked(true);
  widget.findChild<QCheckBox*>("ShowDestinationFolderOnExportCompleteCheckBox")->setChecked(false);
  // With nothing to export the user gets a message box. It has to be answered or exportToFiles()
  // would not return.
  ClickInNextMessageBox("OK");
  widget.exportToFiles();
  QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());

  // One visible segment: one file.
  this->Display->SetSegmentVisibility("grey", true);
  widget.exportToFiles();
  // Only the visible segment is written, and this time no answer to a message box is arranged.
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList() << "Grey matter.stl");
}

void qKSDLSegmentationPanelsTest::exportCropQuestion_data()
{
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("written");
  QTest::newRow("cancel") << "Cancel" << false;
  QTest::newRow("ok") << "OK" << true;
}

void qKSDLSegmentationPanelsTest::exportCropQuestion()
{
  QFETCH(QString, answer);
  QFETCH(bool, written);
  // A remembered answer would suppress the question this test waits for.
  qTarnelApplication::application()->userSettings()->remove("Segmentations/AlwaysCropDuringSegmentationFileExport");
  // A reference volume covering only the middle of the segments.
  vtkNew<vtkImageData> small;
  small->SetDimensions(8, 8, 8);
  small->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // Allocating leaves the voxels without defined values, so they are filled. Only the geometry of
  // this volume matters here.
  small->GetPointData()->GetScalars()->Fill(0);
  vtkKSDLScalarVolumeNode* reference =
    vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Small"));
  reference->SetAndObserveImageData(small);
  // 8 voxels of 2 x 2 x 3 cover a box of 16 x 16 x 24, against 256 x 256 x 186 for the whole T1
  // volume, so the segments cannot fit into it.
  reference->SetSpacing(2.0, 2.0, 3.0);
  double bounds[6];
  vtkOrientedImageData::SafeDownCast(this->segmentation()->GetSegment("grey")->GetRepresentation("Binary labelmap"))
    ->GetWorldBounds(bounds);
  // Puts the first voxel at the centre of the "grey" labelmap, which keeps the small box inside
  // the area of the segments.
  reference->SetOrigin(0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5]));

  QTemporaryDir folder;
  qKSDLSegmentationFileExportWidget widget;
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->setDirectory(folder.path());
  widget.findChild<QComboBox*>("FileFormatComboBox")->setCurrentText("NRRD");
  widget.findChild<QCheckBox*>("ShowDestinationFolderOnExportCompleteCheckBox")->setChecked(true);
  // Chosen after the scene and the node have been set, because setting the node can itself move
  // this selector to the node's reference volume.
  widget.findChild<qKSDLNodeComboBox*>("ReferenceVolumeComboBox")->setCurrentNode(reference);
  QSignalSpy done(&widget, SIGNAL(exportToFilesDone()));
  QString title;
  QString text;
  ClickInNextMessageBox(answer, &title, &text);
  widget.exportToFiles();
  QCOMPARE(title, QString("Exporting may erase data"));
  QCOMPARE(text, QString("The current segmentation does not completely fit into the new geometry.\nDo you want to "
                         "crop the segmentation?\n"));
  QVERIFY(QApplication::overrideCursor() == nullptr);
  // Cancelling must leave no trace: no completion signal, no file and no opened folder. The three
  // counts are checked together for that reason.
  QCOMPARE(done.count(), written ? 1 : 0);
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), written ? 1 : 0);
  QCOMPARE(this->OpenedUrls.size(), written ? 1 : 0);
}

void qKSDLSegmentationPanelsTest::exportCropQuestionWhileReferenceRemoved()
{
  qTarnelApplication::application()->userSettings()->remove("Segmentations/AlwaysCropDuringSegmentationFileExport");
  // A reference volume covering only the middle of the segments.
  vtkNew<vtkImageData> small;
  small->SetDimensions(8, 8, 8);
  small->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  small->GetPointData()->GetScalars()->Fill(0);
  vtkKSDLScalarVolumeNode* reference =
    vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Small"));
  reference->SetAndObserveImageData(small);
  reference->SetSpacing(2.0, 2.0, 3.0);
  double bounds[6];
  vtkOrientedImageData::SafeDownCast(this->segmentation()->GetSegment("grey")->GetRepresentation("Binary labelmap"))
    ->GetWorldBounds(bounds);
  reference->SetOrigin(0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5]));

  QTemporaryDir folder;
  qKSDLSegmentationFileExportWidget widget;
  widget.setKSDLScene(this->Scene);
  widget.setSegmentationNode(this->Node);
  widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->setDirectory(folder.path());
  widget.findChild<QComboBox*>("FileFormatComboBox")->setCurrentText("NRRD");
  widget.findChild<QCheckBox*>("ShowDestinationFolderOnExportCompleteCheckBox")->setChecked(true);
  widget.findChild<qKSDLNodeComboBox*>("ReferenceVolumeComboBox")->setCurrentNode(reference);
  QSignalSpy done(&widget, SIGNAL(exportToFilesDone()));
  // While the crop question is open the reference volume leaves the scene;
  // then the user answers OK.
  bool asked = false;
  // A plain pointer that the lambda can capture by value. The fixture holds the scene until the
  // test has ended.
  vtkKSDLScene* scene = this->Scene;
  AnswerNextModal([&asked, scene, reference](QWidget* modal) {
    QMessageBox* box = qobject_cast<QMessageBox*>(modal);
    // Some other dialog is closed, so the test does not hang, and asked stays false, which fails
    // the check after the export.
    if (!box)
    {
      modal->close();
      return;
    }
    asked = true;
    // The node is removed while exportToFiles() is still waiting for the answer. The export must
    // therefore look its reference up again afterwards and not go on with a pointer taken before
    // the question.
    scene->RemoveNode(reference);
    for (QAbstractButton* button : box->buttons())
    {
      // The button is found by its standard role, so the test does not depend on a translated
      // caption.
      if (box->standardButton(button) == QMessageBox::Ok)
      {
        button->click();
        // Leaves at once, because the click ends the message box whose buttons are being walked.
        return;
      }
    }
  });
  widget.exportToFiles();
  QVERIFY(asked);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  // Agreeing to crop does not help when the geometry to crop to is gone: the export ends without
  // files, without the completion signal and without opening the folder.
  QCOMPARE(done.count(), 0);
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 0);
  QVERIFY(this->OpenedUrls.isEmpty());
}

void qKSDLSegmentationPanelsTest::exportFailureIsReported()
{
  // A destination below a plain file cannot be made: the export fails, the
  // user is told, and nothing reports completion.
  QTemporaryDir folder;
  QFile blocker(QDir(folder.path()).filePath("file"));
  // Opening for writing creates the file, and closing it leaves an empty one. A folder cannot be
  // made below it, whatever the rights of the user running the test.
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qKSDLSegmentationFileExportWidget widget;
  widget.setSegmentationNode(this->Node);
  widget.findChild<ctkDirectoryButton*>("DestinationFolderButton")->setDirectory(blocker.fileName() + "/below");
  widget.findChild<QComboBox*>("FileFormatComboBox")->setCurrentText("NRRD");
  widget.findChild<QCheckBox*>("ShowDestinationFolderOnExportCompleteCheckBox")->setChecked(true);
  QSignalSpy done(&widget, SIGNAL(exportToFilesDone()));
  QString title;
  ClickInNextMessageBox("OK", &title);
  widget.exportToFiles();
  QCOMPARE(title, QString("Export failed"));
  // Unlike conversionDone(), this signal is sent only when files were written, so a listener may
  // take it as success.
  QCOMPARE(done.count(), 0);
  QVERIFY(this->OpenedUrls.isEmpty());
  QVERIFY(QApplication::overrideCursor() == nullptr);
}

void qKSDLSegmentationPanelsTest::exportFailureNamesNodeVerbatim()
{
  QTemporaryDir folder;
  QFile blocker(QDir(folder.path()).filePath("file"));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Two placeholders this time, since the message also has places for the format and the folder.
  // Filling the places one after another would put those into the name.
  this->Node->SetName("Regions %2 %3");
  qKSDLSegmentationFileExportWidget widget;
  widget.setSegmentationNode(this->Node);
  ctkDirectoryButton* destination = widget.findChild<ctkDirectoryButton*>("DestinationFolderButton");
  destination->setDirectory(blocker.fileName() + "/below");
  widget.findChild<QComboBox*>("FileFormatComboBox")->setCurrentText("NRRD");
  QString text;
  ClickInNextMessageBox("OK", nullptr, &text);
  widget.exportToFiles();
  // The folder is read back from the button and not rebuilt from the path passed in, because the
  // button may write the path in another form.
  QCOMPARE(text, "Failed to export the segments of Regions %2 %3 to NRRD files in " + destination->directory() + ".");
}

void qKSDLSegmentationPanelsTest::showDestinationFolderOpensFoldersOnly()
{
  QTemporaryDir folder;
  qKSDLSegmentationFileExportWidget widget;
  ctkDirectoryButton* button = widget.findChild<ctkDirectoryButton*>("DestinationFolderButton");
  button->setDirectory(folder.path());
  // Called directly, without an export before it: showing the folder depends only on what the
  // directory button holds.
  widget.showDestinationFolder();
  QCOMPARE(this->OpenedUrls.size(), 1);
  QVERIFY(this->OpenedUrls[0].isLocalFile());
  QCOMPARE(QDir(this->OpenedUrls[0].toLocalFile()).absolutePath(), QDir(folder.path()).absolutePath());
  // A file is never handed to the desktop.
  QFile file(QDir(folder.path()).filePath("run.sh"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  // The button accepts the path of a file, so the check whether it is a folder has to be made by
  // showDestinationFolder().
  button->setDirectory(file.fileName());
  widget.showDestinationFolder();
  // Still the one URL from the first call: the file was not passed on.
  QCOMPARE(this->OpenedUrls.size(), 1);
}

//----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first, so it is deleted last, after the application has ended and no longer writes
  // settings or caches into it.
  QTemporaryDir home;
  // The environment must be set before the application is created, since settings and cache
  // locations are derived from it. This way the settings the tests remove and write are not those
  // of the user running them.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  QCoreApplication::setOrganizationName("TarnelSegmentationPanelsTest");
  QCoreApplication::setApplicationName("TarnelSegmentationPanelsTest");
  // Has to run before the application object is constructed, because it sets up what must be in
  // place when Qt starts.
  qKSDLWidget::preInitializeApplication();
  // Writable arrays, because argv has the type char** and a string literal may not be passed as
  // one.
  char program[] = "qKSDLSegmentationPanelsTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // QApplication keeps a reference to the count and the pointer to the arguments, so both must
  // outlive the application object and are declared before it.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the fixture, with what it holds of the scene, while the application
    // still exists.
    qKSDLSegmentationPanelsTest tester;
    // The real command line goes to Qt Test, so options and names of single test functions work as
    // usual. The application sees only its own fixed arguments.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qKSDLSegmentationPanelsTest.moc"
