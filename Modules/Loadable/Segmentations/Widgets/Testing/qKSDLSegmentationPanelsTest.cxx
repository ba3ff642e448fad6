// Tests of the segmentation panels on segments thresholded from a real T1
// image, in a running application: the display node widget, the conversion
// parameters widget, the representations list, the geometry widget and
// dialog, and the file export widget.
#include "SegmentationWidgetsTestData.h"

#include "qKSDLSegmentationDisplayNodeWidget.h"
#include "qKSDLSegmentsTableView.h"

#include <qTarnelApplication.h>

#include <qKSDLWidget.h>

#include <ctkSliderWidget.h>
#include <ctkVTKSurfaceMaterialPropertyWidget.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkProperty.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

struct ModifiedCounter
{
  int Count = 0;
  vtkNew<vtkCallbackCommand> Callback;
  vtkObject* Observed = nullptr;
  unsigned long Tag = 0;
  explicit ModifiedCounter(vtkObject* object, unsigned long event = vtkCommand::ModifiedEvent)
    : Observed(object)
  {
    this->Callback->SetClientData(this);
    this->Callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*)
      { ++static_cast<ModifiedCounter*>(clientData)->Count; });
    this->Tag = object->AddObserver(event, this->Callback);
  }
  ~ModifiedCounter() { this->Observed->RemoveObserver(this->Tag); }
};

/// Runs \a answer on the next modal widget once it is shown.
void AnswerNextModal(std::function<void(QWidget*)> answer)
{
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [answer, poll]()
  {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
    {
      answer(modal);
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

/// Clicks the button with \a text of the next modal message box, keeping
/// its title and text.
void ClickInNextMessageBox(const QString& text, QString* boxTitle = nullptr, QString* boxText = nullptr)
{
  AnswerNextModal(
    [=](QWidget* modal)
    {
      QMessageBox* box = qobject_cast<QMessageBox*>(modal);
      if (!box)
      {
        modal->close();
        return;
      }
      if (boxTitle)
      {
        *boxTitle = box->windowTitle();
      }
      if (boxText)
      {
        *boxText = box->text();
      }
      for (QAbstractButton* button : box->buttons())
      {
        if (button->text().remove('&') == text)
        {
          button->click();
          return;
        }
      }
      box->reject();
    });
}
} // namespace

class qKSDLSegmentationPanelsTest : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkKSDLScalarVolumeNode* Volume = nullptr;
  vtkKSDLSegmentationNode* Node = nullptr;
  vtkKSDLSegmentationDisplayNode* Display = nullptr;
  vtkIdType Voxels[RegionCount] = { 0, 0, 0 };

  vtkSegmentation* segmentation() { return this->Node->GetSegmentation(); }

private slots:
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
};

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::init()
{
  this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
  this->Volume = ReadVolume(this->Scene);
  QVERIFY2(this->Volume, "the T1 fixture image reads");
  this->Node = MakeSegmentation(this->Scene, this->Volume, this->Voxels);
  QVERIFY(this->Node);
  this->Display = vtkKSDLSegmentationDisplayNode::SafeDownCast(this->Node->GetDisplayNode());
  QVERIFY(this->Display);
}

void qKSDLSegmentationPanelsTest::cleanup()
{
  this->Scene = nullptr;
  this->Volume = nullptr;
  this->Node = nullptr;
  this->Display = nullptr;
}

//----------------------------------------------------------------------------
void qKSDLSegmentationPanelsTest::displayWidgetWithoutNode()
{
  qKSDLSegmentationDisplayNodeWidget widget;
  QVERIFY(!widget.isEnabled());
  QGroupBox* box = widget.findChild<QGroupBox*>("groupBox_SelectedSegment");
  QVERIFY(box);
  QVERIFY(!box->isEnabled());
  QCOMPARE(box->title(), QString("Selected segment: none"));
  QCOMPARE(widget.segmentationDisplayNodeID(), QString(""));
  // No slot touches a node.
  widget.onVisibilityChanged(0);
  widget.onOpacityChanged(0.2);
  widget.setCurrentSegmentID("dark");
  widget.onSegmentOpacity3DChanged(0.1);
  QCOMPARE(this->Display->GetVisibility(), 1);
  QCOMPARE(this->Display->GetSegmentOpacity3D("dark"), 1.0);

  // A segmentation node without a display node, or with one of another
  // class, edits none.
  vtkKSDLSegmentationNode* bare =
    vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Bare"));
  widget.setSegmentationNode(bare);
  QVERIFY(!widget.segmentationDisplayNode());
  widget.setSegmentationNode(nullptr);
  QVERIFY(!widget.segmentationDisplayNode());
}

void qKSDLSegmentationPanelsTest::displayWidgetOtherDisplayable()
{
  // A display node without a segmentation node enables the widget and
  // leaves the controls as they were.
  vtkNew<vtkKSDLSegmentationDisplayNode> lonely;
  lonely->SetOpacity(0.3);
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationDisplayNode(lonely);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity")->value(), 1.0);
  QCOMPARE(lonely->GetOpacity(), 0.3);
}

void qKSDLSegmentationPanelsTest::displayWidgetFollowsNode()
{
  this->Display->SetOpacity(0.4);
  this->Display->SetVisibility2DOutline(false);
  this->Display->SetOpacity2DFill(0.25);
  this->Display->SetOpacity3D(0.75);
  qKSDLSegmentationDisplayNodeWidget widget;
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
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_Visible")->isChecked());
  this->Display->SetOpacity2DOutline(0.6);
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceOutline")->value(), 0.6);
  // Showing the node wrote none of these values back.
  QCOMPARE(this->Display->GetOpacity2DFill(), 0.25);
  QCOMPARE(this->Display->GetOpacity3D(), 0.75);
}

void qKSDLSegmentationPanelsTest::displayWidgetWritesControls()
{
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationNode(this->Node);
  QCheckBox* visible3D = widget.findChild<QCheckBox*>("checkBox_Visibility3D");
  visible3D->setChecked(false);
  QCOMPARE(this->Display->GetVisibility3D(), 0);
  visible3D->setChecked(true);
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
  QVERIFY(this->Display->GetClippingCapSurface());
  QVERIFY(QMetaObject::invokeMethod(&widget, "onCappingOpacityChanged", Q_ARG(double, 0.4)));
  QCOMPARE(this->Display->GetClippingCapOpacity(), 0.4);
  QVERIFY(QMetaObject::invokeMethod(&widget, "onEnableClippingChanged", Q_ARG(int, 2)));
  QCOMPARE(this->Display->GetClipping(), 2);
}

void qKSDLSegmentationPanelsTest::displayWidgetThicknessClamped()
{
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
  QCOMPARE(list3D->count(), 1);
  QCOMPARE(list3D->itemText(0), QString("Closed surface"));
  // The 2D list offers what the converter knows, held or not.
  QCOMPARE(list2D->count(), 2);
  QCOMPARE(list2D->itemText(0), QString("Binary labelmap"));
  QCOMPARE(list2D->itemText(1), QString("Closed surface"));
  QCOMPARE(list2D->currentText(), QString("Binary labelmap"));
  QCOMPARE(QString::fromStdString(this->Display->GetDisplayRepresentationName2D()), QString("Binary labelmap"));
  QVERIFY(this->Display->GetDisplayRepresentationName3D().empty());

  // Choosing a representation writes its name.
  list2D->setCurrentIndex(1);
  QCOMPARE(QString::fromStdString(this->Display->GetPreferredDisplayRepresentationName2D()), QString("Closed surface"));
  // Not held: the source is still what is shown.
  QCOMPARE(QString::fromStdString(this->Display->GetDisplayRepresentationName2D()), QString("Binary labelmap"));

  // Once surfaces exist they are shown in 3D; the first entry selected
  // already writes nothing.
  this->Display->SetPreferredDisplayRepresentationName3D("");
  QVERIFY(this->segmentation()->CreateRepresentation("Closed surface"));
  widget.updateWidgetFromKSDL();
  QCOMPARE(QString::fromStdString(this->Display->GetDisplayRepresentationName3D()), QString("Closed surface"));
  QCOMPARE(list3D->currentText(), QString("Closed surface"));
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
  QVERIFY(this->Display->GetSegmentVisibility3D("grey"));

  // An ID the segmentation does not hold.
  widget.setCurrentSegmentID("missing");
  QVERIFY(!box->isEnabled());
  QCOMPARE(box->title(), QString("Selected segment: none"));

  this->Display->SetSegmentOpacity2DOutline("grey", 0.3);
  this->Display->SetSegmentVisibility2DFill("grey", false);
  widget.setCurrentSegmentID("grey");
  QCOMPARE(widget.currentSegmentID(), QString("grey"));
  QVERIFY(box->isEnabled());
  QCOMPARE(box->title(), QString("Selected segment: Grey matter"));
  QVERIFY(!widget.findChild<QCheckBox*>("checkBox_VisibilitySliceFill_SelectedSegment")->isChecked());
  QVERIFY(widget.findChild<QCheckBox*>("checkBox_Visibility3D_SelectedSegment")->isChecked());
  QCOMPARE(widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceOutline_SelectedSegment")->value(), 0.3);

  // Each control writes only its own value of this segment.
  widget.findChild<QCheckBox*>("checkBox_Visibility3D_SelectedSegment")->setChecked(false);
  QVERIFY(!this->Display->GetSegmentVisibility3D("grey"));
  QVERIFY(this->Display->GetSegmentVisibility3D("dark"));
  widget.findChild<ctkSliderWidget*>("SliderWidget_Opacity3D_SelectedSegment")->setValue(0.45);
  QCOMPARE(this->Display->GetSegmentOpacity3D("grey"), 0.45);
  QCOMPARE(this->Display->GetSegmentOpacity2DOutline("grey"), 0.3);
  widget.findChild<QCheckBox*>("checkBox_VisibilitySliceOutline_SelectedSegment")->setChecked(false);
  QVERIFY(!this->Display->GetSegmentVisibility2DOutline("grey"));
  widget.findChild<ctkSliderWidget*>("SliderWidget_OpacitySliceFill_SelectedSegment")->setValue(0.15);
  QCOMPARE(this->Display->GetSegmentOpacity2DFill("grey"), 0.15);
  QCOMPARE(this->Display->GetOpacity2DFill(), 0.5);
}

void qKSDLSegmentationPanelsTest::displayWidgetSelectionFromTable()
{
  qKSDLSegmentsTableView table;
  table.setSegmentationNode(this->Node);
  qKSDLSegmentationDisplayNodeWidget widget;
  widget.setSegmentationNode(this->Node);
  QObject::connect(&table, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), &widget,
    SLOT(onSegmentSelectionChanged(QItemSelection, QItemSelection)));
  table.setSelectedSegmentIDs(QStringList() << "bright" << "grey");
  QCOMPARE(widget.currentSegmentID(), QString("grey"));
  QCOMPARE(widget.findChild<QGroupBox*>("groupBox_SelectedSegment")->title(), QString("Selected segment: Grey matter"));
  table.clearSelection();
  QCOMPARE(widget.currentSegmentID(), QString());
  QCOMPARE(widget.findChild<QGroupBox*>("groupBox_SelectedSegment")->title(), QString("Selected segment: none"));
  // Other senders are ignored.
  widget.setCurrentSegmentID("dark");
  widget.onSegmentSelectionChanged(QItemSelection(), QItemSelection());
  QCOMPARE(widget.currentSegmentID(), QString("dark"));
}

void qKSDLSegmentationPanelsTest::displayWidgetMaterial()
{
  this->Display->SetAmbient(0.1);
  this->Display->SetPower(30);
  qKSDLSegmentationDisplayNodeWidget widget;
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
  QCOMPARE(counter.Count, 1);
  QCOMPARE(this->Display->GetDiffuse(), 0.42);
  QCOMPARE(this->Display->GetAmbient(), 0.1);
  QCOMPARE(this->Display->GetPower(), 30.0);
  material->property()->SetInterpolation(VTK_PBR);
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
  QVERIFY(!this->Display->GetClipNodeID());
}

void qKSDLSegmentationPanelsTest::displayNodeSavesNewValues()
{
  this->Display->SetOpacity3D(0.3);
  this->Display->SetPreferredDisplayRepresentationName2D("Closed surface");
  this->Display->SetPreferredDisplayRepresentationName3D("Closed surface");
  this->Display->SetSegmentVisibility2DOutline("dark", false);
  std::stringstream xml;
  this->Display->WriteXML(xml, 0);
  // Attribute pairs of the written element.
  std::vector<std::string> pairs;
  const std::string text = xml.str();
  for (const char* key :
    { "opacity3D", "preferredDisplayRepresentationName2D", "preferredDisplayRepresentationName3D",
      "segmentDisplayProperties" })
  {
    const std::string start = std::string(" ") + key + "=\"";
    const size_t at = text.find(start);
    QVERIFY2(at != std::string::npos, key);
    const size_t end = text.find('"', at + start.size());
    pairs.push_back(key);
    pairs.push_back(text.substr(at + start.size(), end - at - start.size()));
  }
  std::vector<const char*> atts;
  for (const std::string& item : pairs)
  {
    atts.push_back(item.c_str());
  }
  atts.push_back(nullptr);
  vtkNew<vtkKSDLSegmentationDisplayNode> read;
  read->ReadXMLAttributes(atts.data());
  QCOMPARE(read->GetOpacity3D(), 0.3);
  QCOMPARE(QString::fromStdString(read->GetPreferredDisplayRepresentationName2D()), QString("Closed surface"));
  QCOMPARE(QString::fromStdString(read->GetPreferredDisplayRepresentationName3D()), QString("Closed surface"));
  QVERIFY(!read->GetSegmentVisibility2DOutline("dark"));
  vtkNew<vtkKSDLSegmentationDisplayNode> copy;
  copy->CopyContent(this->Display, true);
  QCOMPARE(copy->GetOpacity3D(), 0.3);
  QCOMPARE(QString::fromStdString(copy->GetPreferredDisplayRepresentationName3D()), QString("Closed surface"));
}

//----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  QCoreApplication::setOrganizationName("TarnelSegmentationPanelsTest");
  QCoreApplication::setApplicationName("TarnelSegmentationPanelsTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qKSDLSegmentationPanelsTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qKSDLSegmentationPanelsTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qKSDLSegmentationPanelsTest.moc"
