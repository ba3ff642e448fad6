// The vertical slice offset slider beside a slice view: its form, the
// refresh from the slice logic, the unit-aware step, and the offsets it
// writes through the logic's offset interaction.

#include <qKSDLSliceVerticalControllerWidget.h>
#include <qKSDLSliderWidget.h>

#include <ctkDoubleSlider.h>

#include <QLayout>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <vtkCallbackCommand.h>
#include <vtkImageData.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLUnitNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QApplication>

Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
/// A scene with the "Red" slice node showing a 5 x 5 x 5 volume whose
/// slices are 2 mm apart (so the offset resolution is 2).
struct VerticalSetup
{
  VerticalSetup()
  {
    vtkNew<vtkKSDLSliceLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->SliceNode = maker->AddSliceNode("Red");
    maker->SetKSDLScene(nullptr);
    vtkNew<vtkImageData> image;
    image->SetDimensions(5, 5, 5);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    this->Scene->AddNode(volume);
    volume->SetSpacing(2.0, 2.0, 2.0);
    volume->SetAndObserveImageData(image);
    this->Volume = volume;
    this->compositeNode()->SetBackgroundVolumeID(volume->GetID());
  }
  vtkKSDLSliceCompositeNode* compositeNode()
  {
    return vtkKSDLSliceCompositeNode::SafeDownCast(this->Scene->GetSingletonNode("Red", "vtkKSDLSliceCompositeNode"));
  }
  /// A "length" unit with the given display coefficient.
  void addLengthUnit(double coefficient)
  {
    auto* selection = vtkKSDLSelectionNode::SafeDownCast(this->Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
    if (!selection)
    {
      vtkNew<vtkKSDLSelectionNode> node;
      selection = vtkKSDLSelectionNode::SafeDownCast(this->Scene->AddNode(node));
    }
    vtkNew<vtkKSDLUnitNode> unit;
    unit->SetQuantity("length");
    unit->SetSuffix("cm");
    unit->SetDisplayCoefficient(coefficient);
    this->Scene->AddNode(unit);
    selection->SetUnitNodeID("length", unit->GetID());
  }
  static void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
    }
  }
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLSliceNode> SliceNode;
  vtkKSDLScalarVolumeNode* Volume = nullptr;
};

int pauseEvents = 0;
int resumeEvents = 0;
void countRenderPauses(vtkObject*, unsigned long event, void*, void*)
{
  if (event == vtkKSDLApplicationLogic::PauseRenderEvent)
  {
    ++pauseEvents;
  }
  else if (event == vtkKSDLApplicationLogic::ResumeRenderEvent)
  {
    ++resumeEvents;
  }
}
} // namespace

class qKSDLSliceVerticalControllerTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testForm();
  void testMetaObject();
  void testRefreshFromLogic();
  void testResolution_data();
  void testResolution();
  void testWriteOffset();
  void testDragThroughSlider();
  void testShowSliceOffsetSlider();
  void testReplaceLogic();
  void testOwnLogicWhenFirstNeeded_data();
  void testOwnLogicWhenFirstNeeded();
};

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testForm()
{
  QWidget parent; // the widget shows itself: not as a window of its own
  qKSDLSliceVerticalControllerWidget widget(&parent);
  QCOMPARE(widget.objectName(), QString("qKSDLSliceVerticalControllerWidget"));
  QCOMPARE(widget.windowTitle(), QString("Vertical Slice Controller"));
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.minimumWidth(), 12);
  QCOMPARE(widget.maximumWidth(), 12);
  QCOMPARE(widget.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  QCOMPARE(widget.layout()->objectName(), QString("verticalLayout"));
  QCOMPARE(widget.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
  QVERIFY(widget.showSliceOffsetSlider());

  qKSDLSliderWidget* slider = widget.sliceVerticalOffsetSlider();
  QVERIFY(slider);
  QCOMPARE(slider, widget.findChild<qKSDLSliderWidget*>("SliceVerticalOffsetSlider"));
  QCOMPARE(slider->quantity(), QString("length"));
  QCOMPARE(slider->orientation(), Qt::Vertical);
  QVERIFY(!slider->isSpinBoxVisible());
  QVERIFY(!slider->hasTracking());
  QCOMPARE(slider->toolTip(), QString("Slice distance from RAS origin"));
  QCOMPARE(slider->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  QCOMPARE(slider->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  QVERIFY(slider->styleSheet().contains("QSlider::groove:vertical { background: black; margin: 0px; border: none; "
                                        "width: 12px; }"));
  QVERIFY(slider->styleSheet().contains("QSlider::handle:vertical:pressed { background: rgba(0, 150, 150, 200);"));
  // The slider itself is given no scene.
  QVERIFY(!slider->ksdlScene());

  // A logic of its own, held only by the widget, with no slice node yet.
  vtkKSDLSliceLogic* logic = widget.sliceLogic();
  QVERIFY(logic);
  QCOMPARE(logic->GetReferenceCount(), 1);
  QVERIFY(!widget.ksdlSliceNode());
  QCOMPARE(widget.sliceOffsetResolution(), 1.0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testMetaObject()
{
  const QMetaObject& meta = qKSDLSliceVerticalControllerWidget::staticMetaObject;
  QStringList methods;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
  {
    methods << QString::fromLatin1(meta.method(i).methodSignature());
  }
  QCOMPARE(methods,
    QStringList({ "renderRequested()", "setKSDLScene(vtkKSDLScene*)", "setKSDLSliceNode(vtkKSDLSliceNode*)",
      "setShowSliceOffsetSlider(bool)", "setSliceOffsetValue(double)", "trackSliceOffsetValue(double)",
      "onSliceLogicModifiedEvent()", "ksdlSliceNode()", "setSliceOffsetRange(double,double)", "sliceLogic()",
      "setSliceLogic(vtkKSDLSliceLogic*)", "sliceVerticalOffsetSlider()" }));
  const int property = meta.indexOfProperty("showSliceOffsetSlider");
  QVERIFY(property >= meta.propertyOffset());
  QVERIFY(meta.property(property).isWritable());
  QVERIFY(!meta.property(property).hasNotifySignal());
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testRefreshFromLogic()
{
  VerticalSetup setup;
  QWidget parent; // the widget shows itself: not as a window of its own
  qKSDLSliceVerticalControllerWidget widget(&parent);
  QSignalSpy renders(&widget, SIGNAL(renderRequested()));
  QSignalSpy sceneChanged(&widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  widget.setKSDLSliceNode(setup.SliceNode);
  QCOMPARE(widget.ksdlScene(), setup.Scene.GetPointer());
  QCOMPARE(sceneChanged.count(), 1);
  QCOMPARE(widget.ksdlSliceNode(), setup.SliceNode.GetPointer());
  QCOMPARE(widget.sliceLogic()->GetKSDLScene(), setup.Scene.GetPointer());
  QVERIFY(widget.isEnabled());
  QVERIFY(renders.count() >= 1);

  double range[2] = { 0., 0. };
  double resolution = 0.;
  QVERIFY(widget.sliceLogic()->GetSliceOffsetRangeResolution(range, resolution));
  qKSDLSliderWidget* slider = widget.sliceVerticalOffsetSlider();
  QCOMPARE(slider->minimum(), range[0]);
  QCOMPARE(slider->maximum(), range[1]);
  QCOMPARE(resolution, 2.0);
  QCOMPARE(widget.sliceOffsetResolution(), 2.0);
  QCOMPARE(slider->singleStep(), 2.0);
  QCOMPARE(slider->pageStep(), 2.0);

  // The node's offset comes back into the slider, without writing it back.
  QSignalSpy sliderChanged(slider, SIGNAL(valueChanged(double)));
  setup.SliceNode->SetSliceOffset(range[0] + 2.0);
  QCOMPARE(slider->value(), range[0] + 2.0);
  QCOMPARE(sliderChanged.count(), 0);

  // A logic that cannot tell a range leaves the slider and asks no render.
  setup.compositeNode()->SetBackgroundVolumeID(nullptr);
  double none[2];
  QVERIFY(!widget.sliceLogic()->GetSliceOffsetRangeResolution(none, resolution));
  renders.clear();
  setup.SliceNode->Modified();
  QCOMPARE(renders.count(), 0);
  QCOMPARE(slider->minimum(), range[0]);
  QCOMPARE(slider->maximum(), range[1]);
  QVERIFY(widget.isEnabled());
  // It still shows where the slice is (after Close Scene the slices are back
  // at 0), the range reaching out to an offset beyond it, again without
  // writing it back.
  for (double offset : { range[0] + 4.0, range[1] + 50.0, 0.0 })
  {
    setup.SliceNode->SetSliceOffset(offset);
    QCOMPARE(slider->value(), offset);
  }
  QCOMPARE(slider->maximum(), range[1] + 50.0);
  QCOMPARE(sliderChanged.count(), 0);
  QCOMPARE(renders.count(), 0);

  // Without a slice node the widget is disabled.
  widget.setKSDLSliceNode(nullptr);
  QVERIFY(!widget.isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testResolution_data()
{
  QTest::addColumn<double>("coefficient");
  QTest::addColumn<double>("resolution");
  QTest::addColumn<double>("step");
  // coefficient 0: no length unit in the scene
  QTest::newRow("no unit") << 0.0 << 0.5 << 0.5;
  QTest::newRow("no unit, zero resolution") << 0.0 << 0.0 << 1e-8;
  QTest::newRow("unit") << 10.0 << 0.5 << 5.0;
  QTest::newRow("unit, zero resolution") << 10.0 << 0.0 << 1e-7;
  QTest::newRow("unit, negative resolution") << 2.0 << -3.0 << 2e-8;
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testResolution()
{
  QFETCH(double, coefficient);
  QFETCH(double, resolution);
  QFETCH(double, step);
  VerticalSetup setup;
  if (coefficient != 0.)
  {
    setup.addLengthUnit(coefficient);
  }
  QWidget parent; // the widget shows itself: not as a window of its own
  qKSDLSliceVerticalControllerWidget widget(&parent);
  widget.setKSDLScene(setup.Scene);
  widget.setSliceOffsetRange(-1., 1.);
  widget.setSliceOffsetResolution(resolution);
  QCOMPARE(widget.sliceOffsetResolution(), resolution);
  QCOMPARE(widget.sliceVerticalOffsetSlider()->singleStep(), step);
  QCOMPARE(widget.sliceVerticalOffsetSlider()->pageStep(), step);
  QCOMPARE(widget.sliceVerticalOffsetSlider()->minimum(), -1.0);
  QCOMPARE(widget.sliceVerticalOffsetSlider()->maximum(), 1.0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testWriteOffset()
{
  VerticalSetup setup;
  QWidget parent; // the widget shows itself: not as a window of its own
  qKSDLSliceVerticalControllerWidget widget(&parent);
  widget.setKSDLSliceNode(setup.SliceNode);
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetCallback(countRenderPauses);
  appLogic->AddObserver(vtkKSDLApplicationLogic::PauseRenderEvent, counter);
  appLogic->AddObserver(vtkKSDLApplicationLogic::ResumeRenderEvent, counter);
  vtkKSDLSliceViewDisplayableManagerFactory* factory = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
  vtkSmartPointer<vtkKSDLApplicationLogic> previous = factory->GetKSDLApplicationLogic();
  factory->SetKSDLApplicationLogic(appLogic);
  pauseEvents = resumeEvents = 0;

  // While dragging: the offset moves and the interaction stays open.
  widget.trackSliceOffsetValue(2.0);
  QCOMPARE(setup.SliceNode->GetSliceOffset(), 2.0);
  QCOMPARE(setup.SliceNode->GetInteracting(), 1);
  widget.trackSliceOffsetValue(-2.0);
  QCOMPARE(setup.SliceNode->GetSliceOffset(), -2.0);
  QCOMPARE(setup.SliceNode->GetInteracting(), 1);
  // The settled value closes it.
  widget.setSliceOffsetValue(4.0);
  QCOMPARE(setup.SliceNode->GetSliceOffset(), 4.0);
  QCOMPARE(setup.SliceNode->GetInteracting(), 0);
  // Rendering paused and resumed around each change.
  QCOMPARE(pauseEvents, 3);
  QCOMPARE(resumeEvents, 3);

  // Without an application logic the offset is still written.
  factory->SetKSDLApplicationLogic(previous);
  widget.setSliceOffsetValue(0.0);
  QCOMPARE(setup.SliceNode->GetSliceOffset(), 0.0);
  QCOMPARE(pauseEvents, 3);

  // Without a logic nothing is written.
  vtkSmartPointer<vtkKSDLSliceLogic> kept = widget.sliceLogic();
  widget.setSliceLogic(nullptr);
  QVERIFY(!widget.isEnabled());
  QVERIFY(!widget.ksdlSliceNode());
  widget.setSliceOffsetValue(2.0);
  widget.trackSliceOffsetValue(2.0);
  QCOMPARE(setup.SliceNode->GetSliceOffset(), 0.0);
  QCOMPARE(setup.SliceNode->GetInteracting(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testDragThroughSlider()
{
  VerticalSetup setup;
  QWidget parent; // the widget shows itself: not as a window of its own
  qKSDLSliceVerticalControllerWidget widget(&parent);
  widget.setKSDLSliceNode(setup.SliceNode);
  qKSDLSliderWidget* slider = widget.sliceVerticalOffsetSlider();
  QSlider* handle = slider->slider()->findChild<QSlider*>();
  QVERIFY(handle);
  const double start = slider->value();
  const double moved = start + 2.0;
  QVERIFY(moved <= slider->maximum());

  handle->setSliderDown(true);
  slider->slider()->setValue(moved);
  // Queued: nothing happens before the event loop runs.
  QCOMPARE(setup.SliceNode->GetInteracting(), 0);
  VerticalSetup::settle();
  QCOMPARE(setup.SliceNode->GetSliceOffset(), moved);
  QCOMPARE(setup.SliceNode->GetInteracting(), 1);

  handle->setSliderDown(false);
  VerticalSetup::settle();
  QCOMPARE(setup.SliceNode->GetSliceOffset(), moved);
  QCOMPARE(setup.SliceNode->GetInteracting(), 0);
  QCOMPARE(slider->value(), moved);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testShowSliceOffsetSlider()
{
  QWidget parent;
  qKSDLSliceVerticalControllerWidget* widget = new qKSDLSliceVerticalControllerWidget(&parent);
  parent.show();
  QVERIFY(widget->isVisibleTo(&parent));
  widget->setShowSliceOffsetSlider(false);
  QVERIFY(!widget->showSliceOffsetSlider());
  // The whole widget goes, not only the slider.
  QVERIFY(!widget->isVisibleTo(&parent));
  QVERIFY(widget->sliceVerticalOffsetSlider()->isHidden());
  QVERIFY(widget->setProperty("showSliceOffsetSlider", true));
  QVERIFY(widget->showSliceOffsetSlider());
  QVERIFY(widget->isVisibleTo(&parent));
  QVERIFY(widget->sliceVerticalOffsetSlider()->isVisibleTo(&parent));
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testReplaceLogic()
{
  VerticalSetup setup;
  QWidget parent; // the widget shows itself: not as a window of its own
  qKSDLSliceVerticalControllerWidget widget(&parent);
  vtkWeakPointer<vtkKSDLSliceLogic> initial = widget.sliceLogic();
  vtkNew<vtkKSDLSliceLogic> logic;
  logic->SetKSDLScene(setup.Scene);
  logic->SetSliceNode(setup.SliceNode);
  widget.setSliceLogic(logic);
  // The initial logic is released; the new one's scene is taken.
  QVERIFY(!initial);
  QCOMPARE(widget.sliceLogic(), logic.GetPointer());
  QCOMPARE(widget.ksdlScene(), setup.Scene.GetPointer());
  QCOMPARE(widget.ksdlSliceNode(), setup.SliceNode.GetPointer());
  QVERIFY(widget.isEnabled());

  QSignalSpy renders(&widget, SIGNAL(renderRequested()));
  widget.setSliceLogic(logic);
  QCOMPARE(renders.count(), 0);
  logic->Modified();
  QCOMPARE(renders.count(), 1);

  // The observation moves to the next logic.
  vtkNew<vtkKSDLSliceLogic> other;
  widget.setSliceLogic(other);
  QVERIFY(!widget.isEnabled());
  renders.clear();
  logic->Modified();
  QCOMPARE(renders.count(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerTester::testOwnLogicWhenFirstNeeded_data()
{
  QTest::addColumn<int>("way");
  QTest::newRow("given a scene") << 0;
  QTest::newRow("given a slice node") << 1;
  QTest::newRow("logic given first") << 2;
}

void qKSDLSliceVerticalControllerTester::testOwnLogicWhenFirstNeeded()
{
  // A controller used alone makes its slice logic when first given a scene
  // or a node and then drives that node; one given a logic first (as the
  // slice widget gives its controller's) keeps that one.
  QFETCH(int, way);
  VerticalSetup setup;
  QWidget parent;
  qKSDLSliceVerticalControllerWidget widget(&parent);
  QVERIFY(!widget.isEnabled());
  vtkNew<vtkKSDLSliceLogic> given;
  if (way == 2)
  {
    widget.setSliceLogic(given);
  }
  if (way == 1)
  {
    widget.setKSDLSliceNode(setup.SliceNode);
  }
  else
  {
    widget.setKSDLScene(setup.Scene);
    widget.setKSDLSliceNode(setup.SliceNode);
  }
  vtkKSDLSliceLogic* logic = widget.sliceLogic();
  QVERIFY(logic);
  QCOMPARE(logic == given.GetPointer(), way == 2);
  QCOMPARE(logic->GetKSDLScene(), setup.Scene.GetPointer());
  QCOMPARE(widget.ksdlSliceNode(), setup.SliceNode.GetPointer());
  QVERIFY(widget.isEnabled());
  // the slider reaches the node through that logic
  const double before = setup.SliceNode->GetSliceOffset();
  widget.setSliceOffsetValue(before + 2.0);
  QCOMPARE(setup.SliceNode->GetSliceOffset(), before + 2.0);
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  qKSDLSliceVerticalControllerTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLSliceVerticalControllerTest.moc"
