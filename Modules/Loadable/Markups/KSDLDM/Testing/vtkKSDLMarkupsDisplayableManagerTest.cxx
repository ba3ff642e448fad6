// Markups in real views of a four-up layout with a volume: points placed by
// mouse clicks in slice and 3D views land where the views show them, drags
// move them, locked points and lists stay, hovering highlights, persistent
// place mode makes new lists, the glyph is drawn where the point is, lines
// and curves project into slices, ROIs and planes are cut by them, handles
// resize a box, move and turn a whole markup (with the handle widget
// registered for its type), and measurements follow the points.

#include <vtkKSDLMarkupsDisplayableManager.h>
#include <vtkTarnelMarkupsInteractionWidget.h>
#include <vtkTarnelMarkupsLogic.h>
#include <vtkTarnelMarkupsWidget.h>

#include <qKSDLLayoutManager.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMeasurement.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLUnitNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkActor2D.h>
#include <vtkActor2DCollection.h>
#include <vtkImageData.h>
#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkGlyph3DMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPropCollection.h>
#include <vtkTexture.h>
#include <vtkTexturedActor2D.h>
#include <vtkPointData.h>
#include <vtkStringArray.h>
#include <vtkTextProperty.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QProcess>
#include <QVector>
#include <QVector3D>
#include <QTest>

#include "vtkBoundedChildProcess.h"

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>

// The objects a list makes (listCostsOnlyWhatItShows) are counted by the
// program's own allocation functions.
#include "tarnelCountedAllocation.h"

namespace
{
const char* ManagerClass = "vtkKSDLMarkupsDisplayableManager";

/// A four-up layout on a scene with a 64 x 64 x 40 volume of 1 x 1 x 2.5 mm
/// voxels, an application logic with the markups logic, and the markups
/// manager in every view.
struct Layout
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLApplicationLogic> AppLogic;
  vtkNew<vtkTarnelMarkupsLogic> Logic;
  QWidget Viewport;
  std::unique_ptr<qKSDLLayoutManager> Manager;

  Layout()
  {
    this->AppLogic->SetKSDLScene(this->Scene);
    this->Logic->SetKSDLApplicationLogic(this->AppLogic);
    this->Logic->SetKSDLScene(this->Scene);
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(this->AppLogic);
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(this->AppLogic);
    vtkTarnelMarkupsModuleKSDLDisplayableManager_AutoInit_Construct();
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(ManagerClass);
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(ManagerClass);

    this->Manager.reset(new qKSDLLayoutManager(&this->Viewport, nullptr));
    this->Viewport.resize(800, 700);
    this->Viewport.show();
    if (!QTest::qWaitForWindowExposed(&this->Viewport))
    {
      qWarning("the viewport window was not exposed");
    }
    this->Manager->setKSDLScene(this->Scene);
    this->Manager->setLayout(vtkKSDLLayoutNode::LayoutFourUpView);

    vtkNew<vtkImageData> image;
    image->SetDimensions(64, 64, 40);
    image->AllocateScalars(VTK_SHORT, 1);
    short* voxels = static_cast<short*>(image->GetScalarPointer());
    for (int k = 0; k < 40; ++k)
      for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i)
          *voxels++ = static_cast<short>((i / 8 + j / 8 + k / 4) % 2 ? 300 : 100);
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    this->Scene->AddNode(volume);
    volume->SetOrigin(-32.0, -32.0, -50.0);
    volume->SetSpacing(1.0, 1.0, 2.5);
    volume->SetAndObserveImageData(image);
    volume->CreateDefaultDisplayNodes();
    if (auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()))
    {
      display->SetAutoWindowLevel(0);
      display->SetWindowLevel(400.0, 200.0);
    }
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      if (qKSDLSliceWidget* widget = this->Manager->sliceWidget(name))
      {
        widget->ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
      }
    }
    this->Manager->resetSliceViews();
    this->settle();
  }
  ~Layout()
  {
    this->Manager->setKSDLScene(nullptr);
    this->Manager.reset();
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(nullptr);
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(nullptr);
  }
  void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
  qKSDLSliceView* slice(const char* name = "Red") { return this->Manager->sliceWidget(name)->sliceView(); }
  vtkKSDLSliceNode* sliceNode(const char* name = "Red") { return this->Manager->sliceWidget(name)->ksdlSliceNode(); }
  qKSDLThreeDView* threeD() { return this->Manager->threeDWidget(0)->threeDView(); }
  vtkKSDLMarkupsDisplayableManager* manager(const char* name = "Red")
  {
    return vtkKSDLMarkupsDisplayableManager::SafeDownCast(
      this->slice(name)->displayableManagerByClassName(ManagerClass));
  }
  vtkKSDLMarkupsDisplayableManager* manager3D()
  {
    return vtkKSDLMarkupsDisplayableManager::SafeDownCast(this->threeD()->displayableManagerByClassName(ManagerClass));
  }
  vtkKSDLInteractionNode* interaction() { return this->AppLogic->GetInteractionNode(); }
  /// The 3D view looks at \a focalR (on the R axis) from 300 mm in front (-A), S up.
  vtkRenderer* lookFromFront(double focalR = 0.0)
  {
    qKSDLThreeDView* view = this->threeD();
    vtkRenderer* renderer = view->renderer();
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(focalR, 0.0, 0.0);
    camera->SetPosition(focalR, -300.0, 0.0);
    camera->SetViewUp(0.0, 0.0, 1.0);
    renderer->ResetCameraClippingRange();
    view->forceRender();
    return renderer;
  }
  vtkKSDLSelectionNode* selection() { return this->AppLogic->GetSelectionNode(); }

  /// Starts placing markups of \a className (a new node is made by the logic).
  vtkKSDLMarkupsNode* startPlacing(const char* className, bool persistent = false)
  {
    vtkKSDLMarkupsNode* node = this->Logic->AddNewMarkupsNode(className);
    this->interaction()->SetPlaceModePersistence(persistent ? 1 : 0);
    this->interaction()->SetCurrentInteractionMode(vtkKSDLInteractionNode::Place);
    return node;
  }

  /// RAS position the slice's XY-to-RAS matrix gives for pixel (x, y).
  static vtkVector3d xyToRAS(vtkKSDLSliceNode* slice, int x, int y)
  {
    const double xy[4] = { static_cast<double>(x), static_cast<double>(y), 0.0, 1.0 };
    double ras[4];
    slice->GetXYToRAS()->MultiplyPoint(xy, ras);
    return vtkVector3d(ras[0], ras[1], ras[2]);
  }
  static vtkVector2d rasToXY(vtkKSDLSliceNode* slice, const double ras[3])
  {
    vtkNew<vtkMatrix4x4> rasToXY;
    vtkMatrix4x4::Invert(slice->GetXYToRAS(), rasToXY);
    const double in[4] = { ras[0], ras[1], ras[2], 1.0 };
    double xy[4];
    rasToXY->MultiplyPoint(in, xy);
    return vtkVector2d(xy[0], xy[1]);
  }
};

/// Sends a mouse or key event to a view's interactor at display (x, y).
void send(vtkRenderWindowInteractor* interactor, unsigned long event, int x, int y, const char* key = nullptr)
{
  interactor->SetEventInformation(x, y, 0, 0, 0, 0, key);
  interactor->InvokeEvent(event);
}
void click(vtkRenderWindowInteractor* interactor, int x, int y)
{
  send(interactor, vtkCommand::MouseMoveEvent, x, y);
  send(interactor, vtkCommand::LeftButtonPressEvent, x, y);
  send(interactor, vtkCommand::LeftButtonReleaseEvent, x, y);
}
void drag(vtkRenderWindowInteractor* interactor, int x0, int y0, int x1, int y1)
{
  send(interactor, vtkCommand::MouseMoveEvent, x0, y0);
  send(interactor, vtkCommand::LeftButtonPressEvent, x0, y0);
  for (int step = 1; step <= 4; ++step)
  {
    send(interactor, vtkCommand::MouseMoveEvent, x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4);
  }
  send(interactor, vtkCommand::LeftButtonReleaseEvent, x1, y1);
}

vtkVector3d worldOf(vtkKSDLMarkupsNode* node, int n)
{
  double p[3];
  node->GetNthControlPointPositionWorld(n, p);
  return vtkVector3d(p[0], p[1], p[2]);
}

double measurement(vtkKSDLMarkupsNode* node, const char* name)
{
  vtkKSDLMeasurement* m = node->GetMeasurement(name);
  return m && m->GetValueDefined() ? m->GetValue() : std::nan("");
}

/// The display pixel nearest to the grip of handle \a index of kind \a type
/// that \a widget draws; false when it draws no such handle.
bool gripPixel(vtkTarnelMarkupsWidget* widget, int type, int index, int pixel[2])
{
  double world[3];
  if (!widget->GetInteractionWidget()->GetHandlePosition(type, index, world))
  {
    return false;
  }
  double display[2];
  widget->WorldToDisplay(world, display);
  pixel[0] = static_cast<int>(std::lround(display[0]));
  pixel[1] = static_cast<int>(std::lround(display[1]));
  return true;
}

/// Adds an opaque white square model of half-size \a half (mm) in the plane
/// A = \a a to \a scene.
vtkKSDLModelNode* addWall(vtkKSDLScene* scene, double half, double a)
{
  vtkNew<vtkPoints> corners;
  corners->InsertNextPoint(-half, a, -half);
  corners->InsertNextPoint(half, a, -half);
  corners->InsertNextPoint(half, a, half);
  corners->InsertNextPoint(-half, a, half);
  vtkNew<vtkCellArray> quad;
  const vtkIdType ids[4] = { 0, 1, 2, 3 };
  quad->InsertNextCell(4, ids);
  vtkNew<vtkPolyData> wall;
  wall->SetPoints(corners);
  wall->SetPolys(quad);
  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  model->SetAndObservePolyData(wall);
  model->CreateDefaultDisplayNodes();
  model->GetDisplayNode()->SetColor(1.0, 1.0, 1.0);
  return model;
}

/// Handles that count the drags they start.
class CountingHandles : public vtkTarnelMarkupsInteractionWidget
{
public:
  static CountingHandles* New();
  vtkTypeMacro(CountingHandles, vtkTarnelMarkupsInteractionWidget);
  static int Started;
  bool StartInteraction(int type, int index, const double position[2]) override
  {
    const bool started = this->Superclass::StartInteraction(type, index, position);
    Started += started ? 1 : 0;
    return started;
  }

protected:
  CountingHandles() = default;
  ~CountingHandles() override = default;

private:
  CountingHandles(const CountingHandles&) = delete;
  void operator=(const CountingHandles&) = delete;
};
int CountingHandles::Started = 0;
vtkStandardNewMacro(CountingHandles);

struct MenuRecorder
{
  int Count = 0;
  int Type = -1;
  int Index = -1;
  static void Callback(vtkObject*, unsigned long, void* clientData, void* callData)
  {
    auto* self = static_cast<MenuRecorder*>(clientData);
    auto* data = static_cast<vtkKSDLInteractionEventData*>(callData);
    ++self->Count;
    self->Type = data ? data->GetComponentType() : -1;
    self->Index = data ? data->GetComponentIndex() : -1;
  }
};
} // namespace

class vtkKSDLMarkupsDisplayableManagerTester : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void managerInEveryView();
  void placePointsInSliceView_data();
  void placePointsInSliceView();
  void glyphDrawnWherePlaced();
  void sphereGlyphDrawnIn3D();
  void previewFollowsMouse();
  void dragMovesPoint();
  void lockedPointsStay();
  void hoverHighlights();
  void singlePlacementEnds();
  void curvePlacementGoesOnUntilEscape_data();
  void curvePlacementGoesOnUntilEscape();
  void persistentLinesMakeNewLists();
  void placementFillsUndefinedPoints();
  void placeOnSurfaceIn3D();
  void placeOnFocalPlaneIn3D();
  void dragIn3D();
  void pointsOutsideSliceHidden();
  void lineProjectedIntoSlice();
  void occludedPointsShowThrough();
  void sliceCrossingsMarked_data();
  void sliceCrossingsMarked();
  void directionMarkers_data();
  void directionMarkers();
  void directionMarkersDrawnInSlice();
  void measurementsFollowPoints();
  void curveMeasures_data();
  void curveMeasures();
  void angleMeasures_data();
  void angleMeasures();
  void roiCutAndResized();
  void noHandlesWhereNotCut();
  void handlesMoveWholeMarkup_data();
  void handlesMoveWholeMarkup();
  void handlesIn3D_data();
  void handlesIn3D();
  void registeredHandlesUsedForType();
  void planeTakesSliceNormal();
  void lineDragMovesWholeMarkup();
  void rightClickAsksForMenu();
  void deleteKeyRemovesPoint();
  void escapeStopsPlacing();
  void pointByPointEditsStayLinear();
  void labelsKeptWhilePointsChange();
  void listsAddOnlyWhatTheyDraw();
  void listCostsOnlyWhatItShows();
  void labelsMovedInTextureKeepTheirPixels();
  void sharedDrawingKeepsEachListsLook_data();
  void sharedDrawingKeepsEachListsLook();
  void labelsBeyondOneTextureDrawn();
  void firstRenderDrawsNewList();
  void propsMadeWhenTurnedOn_data();
  void propsMadeWhenTurnedOn();
  void degenerateCurveDrawnWithinBounds();
  void cleanupTestCase() { this->View.reset(); }

private:
  std::unique_ptr<Layout> View;
  void clearMarkups()
  {
    vtkKSDLScene* scene = this->View->Scene;
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLMarkupsNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      scene->RemoveNode(node);
    }
    this->View->interaction()->SetPlaceModePersistence(0);
    this->View->interaction()->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
    this->View->settle();
  }
};

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::initTestCase()
{
  this->View.reset(new Layout);
  QVERIFY(this->View->slice("Red")->isVisible());
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::managerInEveryView()
{
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    vtkKSDLMarkupsDisplayableManager* manager = this->View->manager(name);
    QVERIFY2(manager, name);
    QVERIFY(manager->Is2D());
  }
  QVERIFY(this->View->manager3D());
  QVERIFY(!this->View->manager3D()->Is2D());
  // A node added to the scene gets a widget in every view.
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  QVERIFY(node);
  QVERIFY(this->View->manager("Red")->GetWidget(node->GetMarkupsDisplayNode()));
  QVERIFY(this->View->manager3D()->GetWidget(node->GetMarkupsDisplayNode()));
  this->clearMarkups();
  QCOMPARE(this->View->manager("Red")->GetNumberOfWidgets(), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::placePointsInSliceView_data()
{
  QTest::addColumn<QString>("view");
  QTest::newRow("axial") << "Red";
  QTest::newRow("sagittal") << "Yellow";
  QTest::newRow("coronal") << "Green";
}

void vtkKSDLMarkupsDisplayableManagerTester::placePointsInSliceView()
{
  QFETCH(QString, view);
  const QByteArray name = view.toLatin1();
  vtkKSDLMarkupsNode* node = this->View->startPlacing("vtkKSDLMarkupsFiducialNode", true);
  QVERIFY(node);
  vtkRenderWindowInteractor* interactor = this->View->slice(name)->interactor();
  vtkKSDLSliceNode* slice = this->View->sliceNode(name);
  const int pixels[3][2] = { { 40, 50 }, { 120, 90 }, { 77, 33 } };
  for (const auto& p : pixels)
  {
    click(interactor, p[0], p[1]);
  }
  // A preview point may follow the mouse: the placed ones are the defined ones.
  QCOMPARE(node->GetNumberOfDefinedControlPoints(), 3);
  for (int n = 0; n < 3; ++n)
  {
    const vtkVector3d expected = Layout::xyToRAS(slice, pixels[n][0], pixels[n][1]);
    const vtkVector3d placed = worldOf(node, n);
    const double pixel = Layout::xyToRAS(slice, 1, 0)[0] - Layout::xyToRAS(slice, 0, 0)[0];
    const double tolerance =
      0.5 * std::max(std::fabs(pixel),
              vtkMath::Norm((Layout::xyToRAS(slice, 1, 0) - Layout::xyToRAS(slice, 0, 0)).GetData()));
    QVERIFY2((placed - expected).Norm() <= tolerance,
      qPrintable(QString("point %1 at (%2, %3, %4), expected (%5, %6, %7)")
                   .arg(n)
                   .arg(placed[0])
                   .arg(placed[1])
                   .arg(placed[2])
                   .arg(expected[0])
                   .arg(expected[1])
                   .arg(expected[2])));
    QCOMPARE(node->GetNthControlPointPositionStatus(n), int(vtkKSDLMarkupsNode::PositionDefined));
  }
  // Leaving place mode takes back the preview point.
  this->View->interaction()->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  QCOMPARE(node->GetNumberOfControlPoints(), 3);
  QCOMPARE(QString::fromStdString(node->GetNthControlPointLabel(2)), QString("%1-3").arg(node->GetName()));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::glyphDrawnWherePlaced()
{
  vtkKSDLMarkupsNode* node = this->View->startPlacing("vtkKSDLMarkupsFiducialNode");
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  display->SetSelectedColor(1.0, 0.0, 1.0);
  display->SetGlyphType(vtkKSDLMarkupsDisplayNode::Circle2D);
  display->SetGlyphScale(4.0);
  display->SetPropertiesLabelVisibility(false);
  qKSDLSliceView* view = this->View->slice("Red");
  click(view->interactor(), 150, 120);
  QCOMPARE(node->GetNumberOfDefinedControlPoints(), 1);
  QCOMPARE(this->View->interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));
  this->View->settle();
  view->forceRender();
  const QImage image = ctk::grabVTKWidget(view);
  const double ratio = view->devicePixelRatioF();
  // The glyph's colour at the clicked pixel (image rows run downwards).
  const QPoint at(static_cast<int>(std::lround(150.5 / ratio)),
    image.height() - 1 - static_cast<int>(std::lround(120.5 / ratio)));
  const QColor color = image.pixelColor(at);
  QVERIFY2(color.red() > 200 && color.green() < 60 && color.blue() > 200,
    qPrintable(QString("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue())));
  // Far from it the volume shows.
  const QColor far = image.pixelColor(at + QPoint(60, 0));
  QVERIFY(!(far.red() > 200 && far.green() < 60 && far.blue() > 200));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::sphereGlyphDrawnIn3D()
{
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(0);
  }
  qKSDLThreeDView* view = this->View->threeD();
  this->View->lookFromFront(0.0);
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  display->SetGlyphType(vtkKSDLMarkupsDisplayNode::Sphere3D);
  display->SetSelectedColor(1.0, 0.0, 1.0);
  display->SetGlyphScale(8.0);
  display->SetPointLabelsVisibility(false);
  display->SetPropertiesLabelVisibility(false);
  const double start[3] = { 0.0, 0.0, 0.0 };
  node->AddControlPointWorld(start);
  this->View->settle();
  vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(display);
  QVERIFY(widget);
  double at[2];
  widget->WorldToDisplay(start, at);
  view->forceRender();
  const QImage image = ctk::grabVTKWidget(view);
  const double ratio = view->devicePixelRatioF();
  auto pixel = [&](double dx) {
    return image.pixelColor(static_cast<int>(std::lround((at[0] + dx) / ratio)),
      image.height() - 1 - static_cast<int>(std::lround(at[1] / ratio)));
  };
  // The sphere faces the camera at its centre: its colour, lit.
  const QColor centre = pixel(0.0);
  QVERIFY2(centre.red() > 150 && centre.blue() > 150 && centre.green() < 90,
    qPrintable(QString("(%1, %2, %3)").arg(centre.red()).arg(centre.green()).arg(centre.blue())));
  // Its diameter is the glyph scale's share of the view's height.
  const double radius = 0.5 * 0.08 * view->height() * ratio;
  const QColor inside = pixel(0.6 * radius);
  QVERIFY(inside.red() > 100 && inside.blue() > 100 && inside.green() < 90);
  const QColor outside = pixel(1.6 * radius);
  QVERIFY(!(outside.red() > 100 && outside.blue() > 100 && outside.green() < 90));
  this->clearMarkups();
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(1);
  }
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::previewFollowsMouse()
{
  vtkKSDLMarkupsLineNode* line =
    vtkKSDLMarkupsLineNode::SafeDownCast(this->View->startPlacing("vtkKSDLMarkupsLineNode"));
  QVERIFY(line);
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  click(interactor, 50, 50);
  send(interactor, vtkCommand::MouseMoveEvent, 130, 50);
  // The second point follows the mouse as a preview, and the line measures it.
  QCOMPARE(line->GetNumberOfControlPoints(), 2);
  QCOMPARE(line->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionPreview));
  QVERIFY((worldOf(line, 1) - Layout::xyToRAS(slice, 130, 50)).Norm() < 1e-6);
  const double expected = (Layout::xyToRAS(slice, 130, 50) - Layout::xyToRAS(slice, 50, 50)).Norm();
  QVERIFY(std::fabs(measurement(line, "length") - expected) < 1e-6);
  send(interactor, vtkCommand::MouseMoveEvent, 90, 100);
  QVERIFY((worldOf(line, 1) - Layout::xyToRAS(slice, 90, 100)).Norm() < 1e-6);
  send(interactor, vtkCommand::LeftButtonPressEvent, 90, 100);
  send(interactor, vtkCommand::LeftButtonReleaseEvent, 90, 100);
  QCOMPARE(line->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionDefined));
  // The line is complete: placing ends.
  QCOMPARE(this->View->interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::dragMovesPoint()
{
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  const vtkVector3d start = Layout::xyToRAS(slice, 100, 100);
  node->AddControlPointWorld(start.GetData());
  node->AddControlPointWorld(Layout::xyToRAS(slice, 200, 60).GetData());
  this->View->settle();
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  drag(interactor, 101, 99, 160, 140);
  // The dragged point is under the mouse; the other one has not moved.
  QVERIFY((worldOf(node, 0) - Layout::xyToRAS(slice, 160, 140)).Norm() < 1e-6);
  QVERIFY((worldOf(node, 1) - Layout::xyToRAS(slice, 200, 60)).Norm() < 1e-6);
  // The slice view did not take the drag (no window/level change).
  QCOMPARE(node->GetNumberOfControlPoints(), 2);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::lockedPointsStay()
{
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  node->AddControlPointWorld(Layout::xyToRAS(slice, 100, 100).GetData());
  node->AddControlPointWorld(Layout::xyToRAS(slice, 200, 60).GetData());
  node->SetNthControlPointLocked(0, true);
  this->View->settle();
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  drag(interactor, 100, 100, 150, 150);
  QVERIFY((worldOf(node, 0) - Layout::xyToRAS(slice, 100, 100)).Norm() < 1e-6);
  // The other point moves, until the whole list is locked.
  drag(interactor, 200, 60, 210, 70);
  QVERIFY((worldOf(node, 1) - Layout::xyToRAS(slice, 210, 70)).Norm() < 1e-6);
  node->SetLocked(1);
  drag(interactor, 210, 70, 240, 90);
  QVERIFY((worldOf(node, 1) - Layout::xyToRAS(slice, 210, 70)).Norm() < 1e-6);
  // A locked list takes no new points either.
  this->View->selection()->SetActivePlaceNodeClassName("vtkKSDLMarkupsFiducialNode");
  this->View->selection()->SetActivePlaceNodeID(node->GetID());
  this->View->interaction()->SetPlaceModePersistence(0);
  this->View->interaction()->SetCurrentInteractionMode(vtkKSDLInteractionNode::Place);
  click(interactor, 60, 60);
  QCOMPARE(node->GetNumberOfControlPoints(), 2);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::hoverHighlights()
{
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  node->AddControlPointWorld(Layout::xyToRAS(slice, 80, 80).GetData());
  node->AddControlPointWorld(Layout::xyToRAS(slice, 180, 80).GetData());
  this->View->settle();
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  send(interactor, vtkCommand::MouseMoveEvent, 181, 79);
  QCOMPARE(display->GetActiveControlPoint(), 1);
  vtkTarnelMarkupsWidget* widget = this->View->manager("Red")->GetWidget(display);
  QCOMPARE(widget->GetActiveComponentType(), int(vtkTarnelMarkupsWidget::ComponentControlPoint));
  send(interactor, vtkCommand::MouseMoveEvent, 130, 200);
  QCOMPARE(display->GetActiveControlPoint(), -1);
  // Locked lists are not highlighted.
  node->SetLocked(1);
  send(interactor, vtkCommand::MouseMoveEvent, 80, 80);
  QCOMPARE(display->GetActiveControlPoint(), -1);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::singlePlacementEnds()
{
  vtkKSDLMarkupsNode* node = this->View->startPlacing("vtkKSDLMarkupsFiducialNode", false);
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  click(interactor, 70, 70);
  QCOMPARE(this->View->interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));
  click(interactor, 90, 90);
  // The second click was not placing any more.
  QCOMPARE(node->GetNumberOfControlPoints(), 1);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::curvePlacementGoesOnUntilEscape_data()
{
  QTest::addColumn<QString>("className");
  QTest::newRow("open curve") << "vtkKSDLMarkupsCurveNode";
  QTest::newRow("closed curve") << "vtkKSDLMarkupsClosedCurveNode";
}

void vtkKSDLMarkupsDisplayableManagerTester::curvePlacementGoesOnUntilEscape()
{
  QFETCH(QString, className);
  // A curve has no fixed size: without persistence it still takes every
  // click of the placement, which the user ends.
  vtkKSDLMarkupsNode* node = this->View->startPlacing(className.toLatin1().constData(), false);
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  const int clicks[4][2] = { { 30, 30 }, { 60, 40 }, { 90, 30 }, { 110, 60 } };
  for (const auto& xy : clicks)
  {
    click(interactor, xy[0], xy[1]);
    QCOMPARE(this->View->interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
  }
  QCOMPARE(node->GetNumberOfDefinedControlPoints(), 4);
  send(interactor, vtkCommand::MouseMoveEvent, 120, 90);
  send(interactor, vtkCommand::KeyPressEvent, 120, 90, "Escape");
  QCOMPARE(this->View->interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));
  QCOMPARE(node->GetNumberOfControlPoints(), 4);
  std::vector<vtkKSDLNode*> curves;
  this->View->Scene->GetNodesByClass(className.toLatin1().constData(), curves);
  QCOMPARE(static_cast<int>(curves.size()), 1);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::persistentLinesMakeNewLists()
{
  vtkKSDLMarkupsNode* first = this->View->startPlacing("vtkKSDLMarkupsLineNode", true);
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  click(interactor, 40, 40);
  click(interactor, 90, 40);
  QCOMPARE(first->GetNumberOfDefinedControlPoints(), 2);
  QCOMPARE(this->View->interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
  click(interactor, 40, 90);
  click(interactor, 90, 90);
  std::vector<vtkKSDLNode*> lines;
  this->View->Scene->GetNodesByClass("vtkKSDLMarkupsLineNode", lines);
  QCOMPARE(static_cast<int>(lines.size()), 2);
  vtkKSDLMarkupsNode* second = vtkKSDLMarkupsNode::SafeDownCast(lines[1]);
  QCOMPARE(second->GetNumberOfDefinedControlPoints(), 2);
  QCOMPARE(QString(this->View->selection()->GetActivePlaceNodeID()), QString(second->GetID()));
  QCOMPARE(first->GetNumberOfControlPoints(), 2);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::placementFillsUndefinedPoints()
{
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  node->AddControlPointWorld(Layout::xyToRAS(slice, 30, 30).GetData());
  node->AddControlPointUndefined("skipped");
  node->AddControlPointWorld(Layout::xyToRAS(slice, 60, 30).GetData());
  this->View->interaction()->SetCurrentInteractionMode(vtkKSDLInteractionNode::Place);
  click(this->View->slice("Red")->interactor(), 100, 100);
  QCOMPARE(node->GetNumberOfControlPoints(), 3);
  QCOMPARE(node->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionDefined));
  QCOMPARE(QString::fromStdString(node->GetNthControlPointLabel(1)), QString("skipped"));
  QVERIFY((worldOf(node, 1) - Layout::xyToRAS(slice, 100, 100)).Norm() < 1e-6);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::placeOnSurfaceIn3D()
{
  // A sphere of radius 20 at the origin; the camera looks at it from the front.
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(20.0);
  sphere->SetThetaResolution(64);
  sphere->SetPhiResolution(64);
  sphere->Update();
  vtkNew<vtkKSDLModelNode> model;
  this->View->Scene->AddNode(model);
  model->SetAndObservePolyData(sphere->GetOutput());
  model->CreateDefaultDisplayNodes();
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(0);
  }
  qKSDLThreeDView* view = this->View->threeD();
  vtkRenderer* renderer = this->View->lookFromFront(0.0);
  this->View->settle();

  vtkKSDLMarkupsNode* node = this->View->startPlacing("vtkKSDLMarkupsFiducialNode");
  // The centre of the view is the front of the sphere.
  const int* size = renderer->GetSize();
  const int* origin = renderer->GetOrigin();
  click(view->interactor(), origin[0] + size[0] / 2, origin[1] + size[1] / 2);
  QCOMPARE(node->GetNumberOfDefinedControlPoints(), 1);
  const vtkVector3d p = worldOf(node, 0);
  QVERIFY2(std::fabs(p.Norm() - 20.0) < 0.5, qPrintable(QString("%1 %2 %3").arg(p[0]).arg(p[1]).arg(p[2])));
  QVERIFY(p[1] < -19.0);
  this->View->Scene->RemoveNode(model);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::placeOnFocalPlaneIn3D()
{
  qKSDLThreeDView* view = this->View->threeD();
  vtkRenderer* renderer = this->View->lookFromFront(5.0);
  vtkKSDLMarkupsNode* node = this->View->startPlacing("vtkKSDLMarkupsFiducialNode");
  // Nothing under the mouse: the point is on the plane through the focal point.
  const int* size = renderer->GetSize();
  const int* origin = renderer->GetOrigin();
  click(view->interactor(), origin[0] + size[0] / 2 + 30, origin[1] + size[1] / 2 + 20);
  QCOMPARE(node->GetNumberOfDefinedControlPoints(), 1);
  const vtkVector3d p = worldOf(node, 0);
  QVERIFY(std::fabs(p[1]) < 1e-3);
  QVERIFY(p[0] > 5.0);
  QVERIFY(p[2] > 0.0);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::dragIn3D()
{
  qKSDLThreeDView* view = this->View->threeD();
  this->View->lookFromFront(0.0);
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  node->GetMarkupsDisplayNode()->SetSnapMode(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained);
  const double start[3] = { 0.0, 0.0, 0.0 };
  node->AddControlPointWorld(start);
  this->View->settle();
  vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(node->GetMarkupsDisplayNode());
  double display[2];
  widget->WorldToDisplay(start, display);
  const int x = static_cast<int>(std::lround(display[0]));
  const int y = static_cast<int>(std::lround(display[1]));
  drag(view->interactor(), x, y, x + 40, y);
  // The point moved right (R), in the plane facing the camera.
  const vtkVector3d p = worldOf(node, 0);
  QVERIFY2(p[0] > 1.0 && std::fabs(p[1]) < 1e-3 && std::fabs(p[2]) < 0.5,
    qPrintable(QString("%1 %2 %3").arg(p[0]).arg(p[1]).arg(p[2])));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::pointsOutsideSliceHidden()
{
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  vtkVector3d inSlice = Layout::xyToRAS(slice, 80, 80);
  vtkVector3d above = inSlice;
  above[2] += 10.0;
  node->AddControlPointWorld(inSlice.GetData());
  node->AddControlPointWorld(above.GetData());
  this->View->settle();
  vtkTarnelMarkupsWidget* widget = this->View->manager("Red")->GetWidget(node->GetMarkupsDisplayNode());
  std::vector<int> indices;
  std::vector<vtkVector2d> positions;
  widget->GetDrawnControlPoints(indices, positions);
  QCOMPARE(static_cast<int>(indices.size()), 1);
  QCOMPARE(indices[0], 0);
  // With slice projection both are drawn (changes are drawn at the next render).
  node->GetMarkupsDisplayNode()->SetSliceProjection(true);
  this->View->settle();
  widget->GetDrawnControlPoints(indices, positions);
  QCOMPARE(static_cast<int>(indices.size()), 2);
  // Moving the slice to the second point shows it alone.
  node->GetMarkupsDisplayNode()->SetSliceProjection(false);
  slice->SetSliceOffset(slice->GetSliceOffset() + 10.0);
  this->View->settle();
  widget->GetDrawnControlPoints(indices, positions);
  QCOMPARE(static_cast<int>(indices.size()), 1);
  QCOMPARE(indices[0], 1);
  slice->SetSliceOffset(slice->GetSliceOffset() - 10.0);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::lineProjectedIntoSlice()
{
  vtkKSDLMarkupsNode* line = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  // From the axial slice up through it: the red view shows the part near the slice.
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  vtkVector3d a = Layout::xyToRAS(slice, 60, 60);
  vtkVector3d b = Layout::xyToRAS(slice, 160, 60);
  line->AddControlPointWorld(a.GetData());
  line->AddControlPointWorld(b.GetData());
  this->View->settle();
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(line->GetMarkupsDisplayNode());
  QVERIFY(red->GetNumberOfDrawnLinePoints() >= 2);
  vtkTarnelMarkupsWidget* threeD = this->View->manager3D()->GetWidget(line->GetMarkupsDisplayNode());
  QCOMPARE(threeD->GetNumberOfDrawnLinePoints(), 2);
  // 30 mm away from the slice the line fades out completely.
  a[2] += 30.0;
  b[2] += 30.0;
  line->SetNthControlPointPositionWorld(0, a.GetData());
  line->SetNthControlPointPositionWorld(1, b.GetData());
  this->View->settle();
  QCOMPARE(red->GetNumberOfDrawnLinePoints(), 0);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::occludedPointsShowThrough()
{
  // An opaque white wall between the camera and a magenta point.
  vtkKSDLModelNode* model = addWall(this->View->Scene, 80.0, -20.0);
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(0);
  }
  qKSDLThreeDView* view = this->View->threeD();
  this->View->lookFromFront(0.0);
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  display->SetGlyphType(vtkKSDLMarkupsDisplayNode::Sphere3D);
  display->SetSelectedColor(1.0, 0.0, 1.0);
  display->SetColor(1.0, 0.0, 1.0);
  display->SetGlyphScale(8.0);
  display->SetPointLabelsVisibility(false);
  display->SetPropertiesLabelVisibility(false);
  const double a[3] = { 0.0, 0.0, 0.0 };
  const double b[3] = { 40.0, 0.0, 0.0 };
  node->AddControlPointWorld(a);
  node->AddControlPointWorld(b);
  this->View->settle();
  vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(display);
  QVERIFY(widget);
  double at[2], onLine[2];
  widget->WorldToDisplay(a, at);
  const double middle[3] = { 20.0, 0.0, 0.0 };
  widget->WorldToDisplay(middle, onLine);
  auto colorAt = [&](const double position[2]) {
    view->forceRender();
    const QImage image = ctk::grabVTKWidget(view);
    const double ratio = view->devicePixelRatioF();
    return image.pixelColor(static_cast<int>(std::lround(position[0] / ratio)),
      image.height() - 1 - static_cast<int>(std::lround(position[1] / ratio)));
  };
  auto describe = [](const QColor& c) { return QString("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()); };
  // Hidden: the wall's colour (grey to white, as lit) at the point and on the line.
  for (const double* position : { at, onLine })
  {
    const QColor hidden = colorAt(position);
    QVERIFY2(std::abs(hidden.red() - hidden.green()) < 20 && hidden.green() > 100, qPrintable(describe(hidden)));
  }
  // Occluded visibility: both show through the wall, faded.
  display->SetOccludedVisibility(true);
  display->SetOccludedOpacity(0.6);
  this->View->settle();
  for (const double* position : { at, onLine })
  {
    const QColor through = colorAt(position);
    QVERIFY2(through.red() - through.green() > 60 && through.blue() - through.green() > 60,
      qPrintable(describe(through)));
  }
  // Opacity 0 hides them again.
  display->SetOccludedOpacity(0.0);
  this->View->settle();
  const QColor none = colorAt(at);
  QVERIFY2(std::abs(none.red() - none.green()) < 20, qPrintable(describe(none)));
  this->View->Scene->RemoveNode(model);
  this->clearMarkups();
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(1);
  }
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::sliceCrossingsMarked_data()
{
  // Control points as XY pixels of the red slice and heights above it (mm);
  // the XY pixels where the markup is to be marked as crossing the slice.
  QTest::addColumn<QString>("className");
  QTest::addColumn<QVector<QVector3D>>("points");
  QTest::addColumn<bool>("marked");
  QTest::addColumn<QVector<QPointF>>("crossings");
  const QVector<QVector3D> rising = { QVector3D(60, 60, -10), QVector3D(160, 60, 10) };
  QTest::newRow("line through the slice")
    << "vtkKSDLMarkupsLineNode" << rising << true << QVector<QPointF>{ QPointF(110, 60) };
  QTest::newRow("marks not shown") << "vtkKSDLMarkupsLineNode" << rising << false << QVector<QPointF>();
  QTest::newRow("line beside the slice") << "vtkKSDLMarkupsLineNode"
                                         << QVector<QVector3D>{ QVector3D(60, 60, 3), QVector3D(160, 60, 5) } << true
                                         << QVector<QPointF>();
  QTest::newRow("curve crossing twice") << "vtkKSDLMarkupsCurveNode"
                                        << QVector<QVector3D>{ QVector3D(60, 60, -4), QVector3D(100, 60, 4),
                                             QVector3D(140, 60, -4) }
                                        << true << QVector<QPointF>{ QPointF(80, 60), QPointF(120, 60) };
  QTest::newRow("closed curve across the slice") << "vtkKSDLMarkupsClosedCurveNode"
                                                 << QVector<QVector3D>{ QVector3D(60, 60, -5), QVector3D(160, 60, -5),
                                                      QVector3D(160, 160, 5), QVector3D(60, 160, 5) }
                                                 << true << QVector<QPointF>{ QPointF(160, 110), QPointF(60, 110) };
}

void vtkKSDLMarkupsDisplayableManagerTester::sliceCrossingsMarked()
{
  QFETCH(QString, className);
  QFETCH(QVector<QVector3D>, points);
  QFETCH(bool, marked);
  QFETCH(QVector<QPointF>, crossings);
  vtkKSDLMarkupsNode* markup = this->View->Logic->AddNewMarkupsNode(className.toStdString());
  QVERIFY(markup);
  if (vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(markup))
  {
    curve->SetCurveTypeToLinear();
  }
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  double normal[3] = { slice->GetSliceToRAS()->GetElement(0, 2), slice->GetSliceToRAS()->GetElement(1, 2),
    slice->GetSliceToRAS()->GetElement(2, 2) };
  vtkMath::Normalize(normal);
  for (const QVector3D& p : points)
  {
    vtkVector3d world = Layout::xyToRAS(slice, p.x(), p.y());
    for (int k = 0; k < 3; ++k)
    {
      world[k] += p.z() * normal[k];
    }
    markup->AddControlPointWorld(world.GetData());
  }
  markup->GetMarkupsDisplayNode()->SetLineSliceIntersectionPointVisibility(marked);
  this->View->settle();
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(markup->GetMarkupsDisplayNode());
  QVERIFY(red);
  std::vector<vtkVector2d> drawn;
  red->GetDrawnSliceCrossings(drawn);
  QCOMPARE(int(drawn.size()), crossings.size());
  for (int i = 0; i < crossings.size(); ++i)
  {
    const QPointF& expected = crossings[i];
    QVERIFY2(std::hypot(drawn[i][0] - expected.x(), drawn[i][1] - expected.y()) < 0.5,
      qPrintable(QString("crossing %1 at %2, %3").arg(i).arg(drawn[i][0]).arg(drawn[i][1])));
  }
  // 3D views mark nothing.
  vtkTarnelMarkupsWidget* threeD = this->View->manager3D()->GetWidget(markup->GetMarkupsDisplayNode());
  threeD->GetDrawnSliceCrossings(drawn);
  QVERIFY(drawn.empty());
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::directionMarkers_data()
{
  QTest::addColumn<QString>("className");
  QTest::addColumn<bool>("visible");
  QTest::addColumn<bool>("visible2D");
  QTest::addColumn<bool>("visible3D");
  QTest::addColumn<bool>("forward");
  QTest::newRow("line") << "vtkKSDLMarkupsLineNode" << true << true << true << true;
  QTest::newRow("line reversed") << "vtkKSDLMarkupsLineNode" << true << true << true << false;
  QTest::newRow("markers hidden") << "vtkKSDLMarkupsLineNode" << false << true << true << true;
  QTest::newRow("3D only") << "vtkKSDLMarkupsLineNode" << true << false << true << true;
  QTest::newRow("slices only") << "vtkKSDLMarkupsLineNode" << true << true << false << false;
  QTest::newRow("curve") << "vtkKSDLMarkupsCurveNode" << true << true << true << true;
  QTest::newRow("point list has no direction") << "vtkKSDLMarkupsFiducialNode" << true << true << true << true;
}

void vtkKSDLMarkupsDisplayableManagerTester::directionMarkers()
{
  QFETCH(QString, className);
  QFETCH(bool, visible);
  QFETCH(bool, visible2D);
  QFETCH(bool, visible3D);
  QFETCH(bool, forward);
  // A markup from pixel (60, 60) to (260, 60) of the red slice, lines 4 mm
  // thick, markers 1.5 times that, two marker lengths apart.
  vtkKSDLMarkupsNode* markup = this->View->Logic->AddNewMarkupsNode(className.toStdString());
  QVERIFY(markup);
  if (vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(markup))
  {
    curve->SetCurveTypeToLinear();
  }
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  const vtkVector3d a = Layout::xyToRAS(slice, 60, 60);
  const vtkVector3d b = Layout::xyToRAS(slice, 260, 60);
  markup->AddControlPointWorld(a.GetData());
  markup->AddControlPointWorld(b.GetData());
  vtkKSDLMarkupsDisplayNode* display = markup->GetMarkupsDisplayNode();
  display->SetCurveLineSizeMode(vtkKSDLMarkupsDisplayNode::UseLineDiameter);
  display->SetLineDiameter(4.0);
  display->SetLineDirectionMarkerScale(1.5);
  display->SetLineDirectionMarkerSpacingScale(2.0);
  display->SetLineDirectionVisibility(visible);
  display->SetLineDirectionVisibility2D(visible2D);
  display->SetLineDirectionVisibility3D(visible3D);
  display->SetLineDirectionMarkerForward(forward);
  this->View->lookFromFront(0.0);
  this->View->settle();
  const bool directed = className != "vtkKSDLMarkupsFiducialNode";
  const double sign = forward ? 1.0 : -1.0;

  // 3D: cones 6 mm long every 12 mm, the first 6 mm from the start.
  vtkTarnelMarkupsWidget* threeD = this->View->manager3D()->GetWidget(display);
  QVERIFY(threeD);
  std::vector<vtkVector3d> centers, directions;
  threeD->GetDrawnDirectionMarkers(centers, directions);
  const double length = (b - a).Norm();
  const vtkVector3d unit = (b - a).Normalized();
  if (directed && visible && visible3D)
  {
    QCOMPARE(int(centers.size()), int(std::floor((length - 6.0) / 12.0)) + 1);
    for (size_t i = 0; i < centers.size(); ++i)
    {
      const vtkVector3d expected = a + unit * (6.0 + 12.0 * i);
      QVERIFY2((centers[i] - expected).Norm() < 1e-4,
        qPrintable(QString("marker %1 %2 mm from where it belongs; %3 mm from the start")
                     .arg(i)
                     .arg((centers[i] - expected).Norm())
                     .arg((centers[i] - a).Norm())));
      QVERIFY((directions[i] - unit * sign).Norm() < 1e-9);
    }
    QVERIFY(threeD->GetDirectionMarkerPolyData()->GetNumberOfPolys() > 0);
  }
  else
  {
    QVERIFY(centers.empty());
    QCOMPARE(int(threeD->GetDirectionMarkerPolyData()->GetNumberOfPolys()), 0);
  }

  // Slice view: triangles sized by the drawn line width in pixels.
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(display);
  QVERIFY(red);
  red->GetDrawnDirectionMarkers(centers, directions);
  if (directed && visible && visible2D)
  {
    const double pixel = (Layout::xyToRAS(slice, 1, 0) - Layout::xyToRAS(slice, 0, 0)).Norm();
    const double lineWidth = std::max(1.0, std::min(50.0, 4.0 / pixel));
    const double height = std::max(8.0, 1.5 * lineWidth);
    const double spacing = 2.0 * height;
    QCOMPARE(int(centers.size()), int(std::floor((200.0 - 0.5 * spacing) / spacing)) + 1);
    for (size_t i = 0; i < centers.size(); ++i)
    {
      QVERIFY2(std::fabs(centers[i][0] - (60.0 + 0.5 * spacing + spacing * i)) < 1e-3 &&
                 std::fabs(centers[i][1] - 60.0) < 1e-3,
        qPrintable(
          QString("marker %1 at %2, %3, spacing %4").arg(i).arg(centers[i][0]).arg(centers[i][1]).arg(spacing)));
      QVERIFY((directions[i] - vtkVector3d(sign, 0.0, 0.0)).Norm() < 1e-9);
    }
  }
  else
  {
    QVERIFY(centers.empty());
  }
  // Moving the end point moves the markers with the line.
  if (directed && visible && visible3D)
  {
    const vtkVector3d longer = a + unit * (2.0 * length);
    markup->SetNthControlPointPositionWorld(1, longer.GetData());
    this->View->settle();
    threeD->GetDrawnDirectionMarkers(centers, directions);
    QCOMPARE(int(centers.size()), int(std::floor((2.0 * length - 6.0) / 12.0)) + 1);
  }
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::directionMarkersDrawnInSlice()
{
  // A yellow line across the red slice with its markers: beside the line,
  // at the wide end of a marker, the marker's colour shows; half-way
  // between two markers, at the same distance from the line, it does not.
  vtkKSDLMarkupsNode* line = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  line->AddControlPointWorld(Layout::xyToRAS(slice, 40, 100).GetData());
  line->AddControlPointWorld(Layout::xyToRAS(slice, 240, 100).GetData());
  vtkKSDLMarkupsDisplayNode* display = line->GetMarkupsDisplayNode();
  display->SetSelectedColor(1.0, 1.0, 0.0);
  display->SetPropertiesLabelVisibility(false);
  display->SetPointLabelsVisibility(false);
  display->SetCurveLineSizeMode(vtkKSDLMarkupsDisplayNode::UseLineDiameter);
  const double pixel = (Layout::xyToRAS(slice, 1, 0) - Layout::xyToRAS(slice, 0, 0)).Norm();
  display->SetLineDiameter(6.0 * pixel);     // 6 pixels wide
  display->SetLineDirectionMarkerScale(3.0); // markers 18 pixels long and wide
  display->SetLineDirectionVisibility(true);
  this->View->settle();
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(display);
  std::vector<vtkVector3d> centers, directions;
  red->GetDrawnDirectionMarkers(centers, directions);
  QVERIFY(centers.size() >= 3);
  qKSDLSliceView* view = this->View->slice("Red");
  view->forceRender();
  const QImage image = ctk::grabVTKWidget(view);
  const double ratio = view->devicePixelRatioF();
  auto colorAt = [&](double x, double y) {
    return image.pixelColor(static_cast<int>(std::lround((x + 0.5) / ratio)),
      image.height() - 1 - static_cast<int>(std::lround((y + 0.5) / ratio)));
  };
  auto yellow = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; };
  const double spacing = centers[2][0] - centers[1][0];
  QCOMPARE(spacing, 36.0);
  // 5 pixels behind the marker's centre and 5 pixels off the line: the
  // line reaches 3 pixels to each side, the marker 7 there (9 at its base).
  const QColor marker = colorAt(centers[1][0] - 5.0, 105.0);
  const QColor gap = colorAt(centers[1][0] + 0.5 * spacing, 105.0);
  const QColor onLine = colorAt(centers[1][0] + 0.5 * spacing, 100.0);
  QVERIFY2(yellow(marker),
    qPrintable(QString("marker (%1, %2, %3)").arg(marker.red()).arg(marker.green()).arg(marker.blue())));
  QVERIFY2(!yellow(gap), qPrintable(QString("gap (%1, %2, %3)").arg(gap.red()).arg(gap.green()).arg(gap.blue())));
  QVERIFY(yellow(onLine));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::measurementsFollowPoints()
{
  vtkKSDLMarkupsNode* line = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  const double a[3] = { 0.0, 0.0, 0.0 };
  const double b[3] = { 30.0, 40.0, 0.0 };
  line->AddControlPointWorld(a);
  line->AddControlPointWorld(b);
  QCOMPARE(measurement(line, "length"), 50.0);
  // The 3D view shows it in the properties label, and follows a drag.
  this->View->settle();
  vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(line->GetMarkupsDisplayNode());
  QVERIFY(QString(widget->GetPropertiesLabelText()).contains("50"));
  // The label is written in the scene's length unit and follows a change of it.
  vtkKSDLUnitNode* unit = vtkKSDLUnitNode::SafeDownCast(this->View->Scene->AddNewNodeByClass("vtkKSDLUnitNode"));
  unit->SetSuffix("cm");
  unit->SetPrecision(4);
  unit->SetDisplayCoefficient(0.1);
  const std::string previousUnit =
    this->View->selection()->GetUnitNodeID("length") ? this->View->selection()->GetUnitNodeID("length") : "";
  this->View->selection()->SetUnitNodeID("length", unit->GetID());
  this->View->settle();
  QCOMPARE(QString(widget->GetPropertiesLabelText()), QString("L\nlength: 5.0000 cm"));
  unit->SetSuffix("dm");
  unit->SetDisplayCoefficient(0.01);
  this->View->settle();
  QCOMPARE(QString(widget->GetPropertiesLabelText()), QString("L\nlength: 0.5000 dm"));
  this->View->selection()->SetUnitNodeID("length", previousUnit.empty() ? nullptr : previousUnit.c_str());
  this->View->Scene->RemoveNode(unit);
  this->View->settle();
  QVERIFY(!QString(widget->GetPropertiesLabelText()).contains("dm"));
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  const vtkVector2d xy = Layout::rasToXY(slice, b);
  drag(this->View->slice("Red")->interactor(), static_cast<int>(std::lround(xy[0])),
    static_cast<int>(std::lround(xy[1])), static_cast<int>(std::lround(xy[0])) + 20,
    static_cast<int>(std::lround(xy[1])));
  const double moved = worldOf(line, 1).Norm();
  QVERIFY(std::fabs(moved - 50.0) > 1.0);
  QVERIFY(std::fabs(measurement(line, "length") - moved) < 1e-9);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::curveMeasures_data()
{
  QTest::addColumn<int>("curveType");
  QTest::newRow("cardinal spline") << int(vtkKSDLMarkupsCurveNode::CardinalSpline);
  QTest::newRow("Kochanek spline") << int(vtkKSDLMarkupsCurveNode::KochanekSpline);
}

void vtkKSDLMarkupsDisplayableManagerTester::curveMeasures()
{
  QFETCH(int, curveType);
  vtkKSDLMarkupsCurveNode* curve =
    vtkKSDLMarkupsCurveNode::SafeDownCast(this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsClosedCurveNode"));
  QVERIFY(curve);
  curve->SetCurveType(curveType);
  const double radius = 50.0;
  for (int k = 0; k < 72; ++k)
  {
    const double t = 2.0 * vtkMath::Pi() * k / 72;
    const double p[3] = { radius * std::cos(t), radius * std::sin(t), 0.0 };
    curve->AddControlPointWorld(p);
  }
  const double expected = 2.0 * vtkMath::Pi() * radius;
  QVERIFY2(std::fabs(measurement(curve, "length") - expected) / expected < 0.005,
    qPrintable(QString::number(measurement(curve, "length"))));
  // The closed curve is drawn closed and filled in 3D, cut by the axial slice.
  this->View->settle();
  vtkTarnelMarkupsWidget* threeD = this->View->manager3D()->GetWidget(curve->GetMarkupsDisplayNode());
  QVERIFY(threeD->GetFillPolyData()->GetNumberOfCells() > 0);
  QVERIFY(threeD->GetNumberOfDrawnLinePoints() >= 72);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::angleMeasures_data()
{
  QTest::addColumn<double>("degrees");
  QTest::newRow("30") << 30.0;
  QTest::newRow("90") << 90.0;
  QTest::newRow("135") << 135.0;
}

void vtkKSDLMarkupsDisplayableManagerTester::angleMeasures()
{
  QFETCH(double, degrees);
  vtkKSDLMarkupsNode* angle = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsAngleNode");
  const double t = vtkMath::RadiansFromDegrees(degrees);
  const double a[3] = { 20.0, 0.0, 5.0 };
  const double vertex[3] = { 0.0, 0.0, 5.0 };
  const double c[3] = { 30.0 * std::cos(t), 30.0 * std::sin(t), 5.0 };
  angle->AddControlPointWorld(a);
  angle->AddControlPointWorld(vertex);
  angle->AddControlPointWorld(c);
  QVERIFY(std::fabs(measurement(angle, "angle") - degrees) < 1e-9);
  // The 3D view draws the arms and the arc.
  this->View->settle();
  vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(angle->GetMarkupsDisplayNode());
  QVERIFY(widget->GetLinePolyData()->GetNumberOfCells() == 2);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::roiCutAndResized()
{
  vtkKSDLMarkupsROINode* roi =
    vtkKSDLMarkupsROINode::SafeDownCast(this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsROINode"));
  QVERIFY(roi);
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  const vtkVector3d center = Layout::xyToRAS(slice, 150, 150);
  roi->SetCenterWorld(center.GetData());
  roi->SetSize(20.0, 30.0, 40.0);
  this->View->settle();
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(roi->GetMarkupsDisplayNode());
  // The axial slice through the centre cuts a 20 x 30 rectangle: a closed
  // outline of four corners, filled.
  vtkPolyData* outline = red->GetOutlinePolyData();
  QCOMPARE(outline->GetNumberOfPoints(), vtkIdType(4));
  QVERIFY(red->GetFillPolyData()->GetNumberOfCells() > 0);
  // Handles are on for ROIs: dragging the +R face handle (in the slice)
  // moves that face only.
  QVERIFY(roi->GetMarkupsDisplayNode()->GetHandlesInteractive());
  QVERIFY(red->GetHandlePolyData()->GetNumberOfPoints() > 0);
  double face[3] = { center[0] + 10.0, center[1], center[2] };
  double moved[3] = { center[0] + 16.0, center[1], center[2] };
  const vtkVector2d from = Layout::rasToXY(slice, face);
  const vtkVector2d to = Layout::rasToXY(slice, moved);
  const double pixel = (Layout::xyToRAS(slice, 1, 0) - Layout::xyToRAS(slice, 0, 0)).Norm();
  drag(this->View->slice("Red")->interactor(), static_cast<int>(std::lround(from[0])),
    static_cast<int>(std::lround(from[1])), static_cast<int>(std::lround(to[0])), static_cast<int>(std::lround(to[1])));
  double size[3];
  roi->GetSize(size);
  QVERIFY2(std::fabs(size[0] - 26.0) < 2.0 * pixel, qPrintable(QString::number(size[0])));
  QCOMPARE(size[1], 30.0);
  double now[3];
  roi->GetCenterWorld(now);
  // The -R face stayed.
  QVERIFY(std::fabs((now[0] - size[0] / 2) - (center[0] - 10.0)) < 1e-6);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::noHandlesWhereNotCut()
{
  vtkKSDLMarkupsROINode* roi =
    vtkKSDLMarkupsROINode::SafeDownCast(this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsROINode"));
  QVERIFY(roi);
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  // Centred 40 mm below the axial slice, 20 mm tall: the slice misses it.
  vtkVector3d center = Layout::xyToRAS(slice, 150, 150);
  double normal[3];
  for (int i = 0; i < 3; ++i)
  {
    normal[i] = slice->GetSliceToRAS()->GetElement(i, 2);
  }
  for (int i = 0; i < 3; ++i)
  {
    center[i] -= 40.0 * normal[i];
  }
  roi->SetCenterWorld(center.GetData());
  roi->SetSize(20.0, 30.0, 20.0);
  this->View->settle();
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(roi->GetMarkupsDisplayNode());
  QCOMPARE(red->GetOutlinePolyData()->GetNumberOfCells(), vtkIdType(0));
  QCOMPARE(red->GetHandlePolyData()->GetNumberOfPoints(), vtkIdType(0));
  // A click where the centre projects is no handle: nothing moves.
  double before[3];
  roi->GetCenterWorld(before);
  const vtkVector2d xy = Layout::rasToXY(slice, center.GetData());
  drag(this->View->slice("Red")->interactor(), static_cast<int>(std::lround(xy[0])),
    static_cast<int>(std::lround(xy[1])), static_cast<int>(std::lround(xy[0])) + 30,
    static_cast<int>(std::lround(xy[1])));
  double after[3];
  roi->GetCenterWorld(after);
  QCOMPARE(vtkVector3d(after[0], after[1], after[2]), vtkVector3d(before[0], before[1], before[2]));
  // Moved into the slice, it is cut and offers its handles again.
  for (int i = 0; i < 3; ++i)
  {
    center[i] += 40.0 * normal[i];
  }
  roi->SetCenterWorld(center.GetData());
  this->View->settle();
  QVERIFY(red->GetOutlinePolyData()->GetNumberOfCells() > 0);
  QVERIFY(red->GetHandlePolyData()->GetNumberOfPoints() > 0);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::handlesMoveWholeMarkup_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("index");
  // How much of the drag's x and y (pixels) the markup follows.
  QTest::addColumn<int>("alongX");
  QTest::addColumn<int>("alongY");
  const int translation = vtkTarnelMarkupsWidget::ComponentTranslationHandle;
  QTest::newRow("translate along R") << translation << 0 << 1 << 0;
  QTest::newRow("translate along A") << translation << 1 << 0 << 1;
  QTest::newRow("translate in the view plane") << translation << 3 << 1 << 1;
  QTest::newRow("rotate about S") << int(vtkTarnelMarkupsWidget::ComponentRotationHandle) << 2 << 0 << 0;
}

void vtkKSDLMarkupsDisplayableManagerTester::handlesMoveWholeMarkup()
{
  QFETCH(int, type);
  QFETCH(int, index);
  QFETCH(int, alongX);
  QFETCH(int, alongY);
  // A line across the axial slice, its centre on pixel (150, 150).
  vtkKSDLMarkupsNode* line = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  line->AddControlPointWorld(Layout::xyToRAS(slice, 110, 150).GetData());
  line->AddControlPointWorld(Layout::xyToRAS(slice, 190, 150).GetData());
  line->GetMarkupsDisplayNode()->SetHandlesInteractive(true);
  this->View->settle();
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(line->GetMarkupsDisplayNode());
  QVERIFY(red);
  int grip[2] = { 0, 0 };
  QVERIFY(gripPixel(red, type, index, grip));
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  vtkVector3d expected[2];
  if (type == vtkTarnelMarkupsWidget::ComponentRotationHandle)
  {
    // The grip of the ring lies between the axes; the mouse turns a quarter
    // (counter-clockwise on the screen) about the centre.
    const int dx = grip[0] - 150;
    const int dy = grip[1] - 150;
    QVERIFY(dx != 0 && dy != 0);
    drag(interactor, grip[0], grip[1], 150 - dy, 150 + dx);
    // The line turned a quarter about its centre.
    expected[0] = Layout::xyToRAS(slice, 150, 110);
    expected[1] = Layout::xyToRAS(slice, 150, 190);
  }
  else
  {
    drag(interactor, grip[0], grip[1], grip[0] + 13, grip[1] + 7);
    expected[0] = Layout::xyToRAS(slice, 110 + 13 * alongX, 150 + 7 * alongY);
    expected[1] = Layout::xyToRAS(slice, 190 + 13 * alongX, 150 + 7 * alongY);
  }
  for (int n = 0; n < 2; ++n)
  {
    const vtkVector3d p = worldOf(line, n);
    const double off = (p - expected[n]).Norm();
    QVERIFY2(off < 1e-9, qPrintable(QString("point %1 is %2 mm from where it should be").arg(n).arg(off)));
  }
  // Without handles the grip is no handle any more: nothing moves.
  line->GetMarkupsDisplayNode()->SetHandlesInteractive(false);
  this->View->settle();
  QCOMPARE(red->GetInteractionWidget()->GetNumberOfHandles(), 0);
  QCOMPARE(red->GetHandlePolyData()->GetNumberOfPoints(), vtkIdType(0));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::handlesIn3D_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("index");
  QTest::newRow("translate along R") << int(vtkTarnelMarkupsWidget::ComponentTranslationHandle) << 0;
  QTest::newRow("rotate about A") << int(vtkTarnelMarkupsWidget::ComponentRotationHandle) << 1;
}

void vtkKSDLMarkupsDisplayableManagerTester::handlesIn3D()
{
  QFETCH(int, type);
  QFETCH(int, index);
  // A line along R through the origin, seen from the front (R to the right,
  // S up): the ring about A faces the camera.
  this->View->lookFromFront(0.0);
  vtkKSDLMarkupsNode* line = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  const vtkVector3d start[2] = { vtkVector3d(-20.0, 0.0, 0.0), vtkVector3d(20.0, 0.0, 0.0) };
  line->AddControlPointWorld(start[0].GetData());
  line->AddControlPointWorld(start[1].GetData());
  line->GetMarkupsDisplayNode()->SetHandlesInteractive(true);
  this->View->settle();
  vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(line->GetMarkupsDisplayNode());
  QVERIFY(widget);
  int press[2] = { 0, 0 };
  QVERIFY(gripPixel(widget, type, index, press));
  const double center[3] = { 0.0, 0.0, 0.0 };
  int release[2] = { press[0] + 15, press[1] + 10 };
  if (type == vtkTarnelMarkupsWidget::ComponentRotationHandle)
  {
    // A quarter turn of the mouse about the centre, to the nearest pixel.
    double c[2];
    widget->WorldToDisplay(center, c);
    release[0] = static_cast<int>(std::lround(c[0] - (press[1] - c[1])));
    release[1] = static_cast<int>(std::lround(c[1] + (press[0] - c[0])));
  }
  // Where the mouse is on the plane through the centre facing the camera.
  double from[3], to[3];
  const double pressDisplay[2] = { static_cast<double>(press[0]), static_cast<double>(press[1]) };
  const double releaseDisplay[2] = { static_cast<double>(release[0]), static_cast<double>(release[1]) };
  widget->DisplayToWorld(pressDisplay, center, from);
  widget->DisplayToWorld(releaseDisplay, center, to);
  QVERIFY(std::fabs(from[1]) < 1e-9 && std::fabs(to[1]) < 1e-9);
  drag(this->View->threeD()->interactor(), press[0], press[1], release[0], release[1]);

  vtkVector3d expected[2];
  if (type == vtkTarnelMarkupsWidget::ComponentRotationHandle)
  {
    // The line turned about A through the origin by the angle the mouse
    // swept there, a quarter turn to the rounding of the pixels.
    const double angle = std::atan2(from[2] * to[0] - from[0] * to[2], from[0] * to[0] + from[2] * to[2]);
    QVERIFY2(std::fabs(std::fabs(angle) - vtkMath::Pi() / 2.0) < 0.1, qPrintable(QString::number(angle)));
    for (int n = 0; n < 2; ++n)
    {
      const vtkVector3d& p = start[n];
      expected[n] = vtkVector3d(p[0] * std::cos(angle) + p[2] * std::sin(angle), p[1],
        -p[0] * std::sin(angle) + p[2] * std::cos(angle));
    }
  }
  else
  {
    // Along R only: the upward part of the drag is dropped.
    for (int n = 0; n < 2; ++n)
    {
      expected[n] = start[n] + vtkVector3d(to[0] - from[0], 0.0, 0.0);
    }
    QVERIFY(to[0] - from[0] > 1.0);
  }
  for (int n = 0; n < 2; ++n)
  {
    const double off = (worldOf(line, n) - expected[n]).Norm();
    QVERIFY2(off < 1e-9, qPrintable(QString("point %1 is %2 mm from where it should be").arg(n).arg(off)));
  }
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::registeredHandlesUsedForType()
{
  vtkTarnelMarkupsLogic* logic = this->View->Logic;
  vtkSmartPointer<vtkKSDLMarkupsNode> prototype = logic->GetNodeByMarkupsType("Line");
  vtkSmartPointer<vtkTarnelMarkupsWidget> widgetPrototype = logic->GetWidgetByMarkupsType("Line");
  QVERIFY(prototype && widgetPrototype);
  vtkNew<CountingHandles> handles;
  logic->RegisterMarkupsNode(prototype, widgetPrototype, true, handles);

  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  vtkKSDLMarkupsNode* line = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  line->AddControlPointWorld(Layout::xyToRAS(slice, 110, 150).GetData());
  line->AddControlPointWorld(Layout::xyToRAS(slice, 190, 150).GetData());
  line->GetMarkupsDisplayNode()->SetHandlesInteractive(true);
  vtkKSDLMarkupsNode* points = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(Layout::xyToRAS(slice, 60, 260).GetData());
  points->GetMarkupsDisplayNode()->SetHandlesInteractive(true);
  this->View->settle();

  // Every view's line widget has handles of the registered class, its own.
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(line->GetMarkupsDisplayNode());
  vtkTarnelMarkupsWidget* threeD = this->View->manager3D()->GetWidget(line->GetMarkupsDisplayNode());
  QVERIFY(red && threeD);
  QCOMPARE(QString(red->GetInteractionWidget()->GetClassName()), QString("CountingHandles"));
  QCOMPARE(QString(threeD->GetInteractionWidget()->GetClassName()), QString("CountingHandles"));
  QVERIFY(red->GetInteractionWidget() != threeD->GetInteractionWidget());
  QVERIFY(red->GetInteractionWidget() != handles.GetPointer());
  QCOMPARE(red->GetInteractionWidget()->GetMarkupsWidget(), red);
  QVERIFY(red->GetInteractionWidget()->GetNumberOfHandles() > 0);
  // Another type keeps the default handles.
  vtkTarnelMarkupsWidget* pointsWidget = this->View->manager("Red")->GetWidget(points->GetMarkupsDisplayNode());
  QVERIFY(pointsWidget);
  QCOMPARE(QString(pointsWidget->GetInteractionWidget()->GetClassName()), QString("vtkTarnelMarkupsInteractionWidget"));
  QVERIFY(pointsWidget->GetInteractionWidget()->GetNumberOfHandles() > 0);

  // Dragging the line's centre grip goes through the registered handles.
  CountingHandles::Started = 0;
  int grip[2] = { 0, 0 };
  QVERIFY(gripPixel(red, vtkTarnelMarkupsWidget::ComponentTranslationHandle, 3, grip));
  drag(this->View->slice("Red")->interactor(), grip[0], grip[1], grip[0], grip[1] + 20);
  QCOMPARE(CountingHandles::Started, 1);
  QVERIFY((worldOf(line, 0) - Layout::xyToRAS(slice, 110, 170)).Norm() < 1e-6);
  QVERIFY((worldOf(points, 0) - Layout::xyToRAS(slice, 60, 260)).Norm() < 1e-6);

  // Registered again without handles: new lines get the default ones.
  logic->RegisterMarkupsNode(prototype, widgetPrototype, true);
  this->clearMarkups();
  vtkKSDLMarkupsNode* again = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  again->AddControlPointWorld(Layout::xyToRAS(slice, 110, 150).GetData());
  this->View->settle();
  vtkTarnelMarkupsWidget* plain = this->View->manager("Red")->GetWidget(again->GetMarkupsDisplayNode());
  QVERIFY(plain);
  QCOMPARE(QString(plain->GetInteractionWidget()->GetClassName()), QString("vtkTarnelMarkupsInteractionWidget"));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::planeTakesSliceNormal()
{
  vtkKSDLMarkupsPlaneNode* plane =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(this->View->startPlacing("vtkKSDLMarkupsPlaneNode"));
  QVERIFY(plane);
  click(this->View->slice("Yellow")->interactor(), 120, 100);
  QCOMPARE(plane->GetNumberOfDefinedControlPoints(), 1);
  double normal[3];
  QVERIFY(plane->GetNormalWorld(normal));
  // The sagittal view's normal is R.
  QVERIFY2(std::fabs(std::fabs(normal[0]) - 1.0) < 1e-6,
    qPrintable(QString("%1 %2 %3").arg(normal[0]).arg(normal[1]).arg(normal[2])));
  // The axial view shows where the plane cuts it: a line.
  this->View->settle();
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(plane->GetMarkupsDisplayNode());
  QCOMPARE(red->GetOutlinePolyData()->GetNumberOfPoints(), vtkIdType(2));
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::lineDragMovesWholeMarkup()
{
  vtkKSDLMarkupsNode* line = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  line->AddControlPointWorld(Layout::xyToRAS(slice, 60, 60).GetData());
  line->AddControlPointWorld(Layout::xyToRAS(slice, 160, 60).GetData());
  this->View->settle();
  // Grab the middle of the line and move it up by 30 pixels.
  drag(this->View->slice("Red")->interactor(), 110, 60, 110, 90);
  QVERIFY((worldOf(line, 0) - Layout::xyToRAS(slice, 60, 90)).Norm() < 1e-6);
  QVERIFY((worldOf(line, 1) - Layout::xyToRAS(slice, 160, 90)).Norm() < 1e-6);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::rightClickAsksForMenu()
{
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  node->AddControlPointWorld(Layout::xyToRAS(slice, 70, 70).GetData());
  node->AddControlPointWorld(Layout::xyToRAS(slice, 140, 70).GetData());
  this->View->settle();
  MenuRecorder recorder;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&recorder);
  callback->SetCallback(&MenuRecorder::Callback);
  node->GetMarkupsDisplayNode()->AddObserver(vtkKSDLDisplayNode::MenuEvent, callback);
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  send(interactor, vtkCommand::MouseMoveEvent, 140, 71);
  send(interactor, vtkCommand::RightButtonPressEvent, 140, 71);
  send(interactor, vtkCommand::RightButtonReleaseEvent, 140, 71);
  QCOMPARE(recorder.Count, 1);
  QCOMPARE(recorder.Type, int(vtkTarnelMarkupsWidget::ComponentControlPoint));
  QCOMPARE(recorder.Index, 1);
  // A right drag is the view's zoom, no menu.
  send(interactor, vtkCommand::RightButtonPressEvent, 300, 300);
  send(interactor, vtkCommand::MouseMoveEvent, 300, 320);
  send(interactor, vtkCommand::RightButtonReleaseEvent, 300, 320);
  QCOMPARE(recorder.Count, 1);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::deleteKeyRemovesPoint()
{
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  node->AddControlPointWorld(Layout::xyToRAS(slice, 70, 70).GetData());
  node->AddControlPointWorld(Layout::xyToRAS(slice, 140, 70).GetData());
  this->View->settle();
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  send(interactor, vtkCommand::MouseMoveEvent, 70, 70);
  send(interactor, vtkCommand::KeyPressEvent, 70, 70, "Delete");
  QCOMPARE(node->GetNumberOfControlPoints(), 1);
  QVERIFY((worldOf(node, 0) - Layout::xyToRAS(slice, 140, 70)).Norm() < 1e-6);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::escapeStopsPlacing()
{
  vtkKSDLMarkupsNode* node = this->View->startPlacing("vtkKSDLMarkupsFiducialNode", true);
  vtkRenderWindowInteractor* interactor = this->View->slice("Red")->interactor();
  click(interactor, 50, 50);
  send(interactor, vtkCommand::MouseMoveEvent, 80, 80);
  QCOMPARE(node->GetNumberOfControlPoints(), 2);
  send(interactor, vtkCommand::KeyPressEvent, 80, 80, "Escape");
  QCOMPARE(this->View->interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));
  QCOMPARE(node->GetNumberOfControlPoints(), 1);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
// Every point added or moved made each view draw every point of the list
// again at once: adding N points one by one took N^2 steps (10,000 points in
// the four views took minutes). Now the views draw what changed once, when
// they render next: four times the points take about four times as long,
// and what is drawn then is the list as it is.
void vtkKSDLMarkupsDisplayableManagerTester::pointByPointEditsStayLinear()
{
  auto edit = [this](int count) {
    vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
    this->View->settle();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
    {
      node->AddControlPoint(vtkVector3d(0.01 * i, 0.0, 0.0));
    }
    for (int i = 0; i < count; ++i)
    {
      node->SetNthControlPointPosition(i, 0.01 * i, 5.0, 0.0);
    }
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      this->View->slice(name)->forceRender();
    }
    this->View->threeD()->forceRender();
    const double seconds = timer.nsecsElapsed() * 1e-9;
    return std::make_pair(node, seconds);
  };
  // Best of two runs of each size, each list removed before the next.
  double small = 1e30;
  double large = 1e30;
  for (int run = 0; run < 2; ++run)
  {
    small = std::min(small, edit(1000).second);
    this->clearMarkups();
    auto edited = edit(4000);
    large = std::min(large, edited.second);
    // The views draw the points where they are now.
    vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(edited.first->GetMarkupsDisplayNode());
    QVERIFY(widget);
    std::vector<int> indices;
    std::vector<vtkVector2d> positions;
    widget->GetDrawnControlPoints(indices, positions);
    QCOMPARE(static_cast<int>(indices.size()), 4000);
    double display[2];
    const double last[3] = { 0.01 * 3999, 5.0, 0.0 };
    widget->WorldToDisplay(last, display);
    QVERIFY(std::fabs(positions.back()[0] - display[0]) < 0.5 && std::fabs(positions.back()[1] - display[1]) < 0.5);
    this->clearMarkups();
  }
  const double ratio = large / small;
  qInfo("1000 points: %.3f s, 4000 points: %.3f s, ratio %.1f", small, large, ratio);
  QVERIFY2(ratio < 8.0, qPrintable(QString("ratio %1").arg(ratio)));
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::labelsKeptWhilePointsChange()
{
  // The point labels of the 3D view: added and moved points update the
  // labels' texts and places, while the style of the labels (whose change
  // renders every label's text again) stays as it was; a change of the
  // display's text scale restyles them.
  this->View->lookFromFront(0.0);
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  display->SetPointLabelsVisibility(true);
  display->SetPropertiesLabelVisibility(false);
  auto labels = [&](std::vector<std::string>& texts, std::vector<vtkVector2d>& positions) {
    vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(display);
    QVERIFY(widget);
    widget->GetDrawnLabels(texts, positions);
  };
  auto style = [&]() -> vtkTextProperty* {
    vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(display);
    return widget ? widget->GetLabelTextProperty() : nullptr;
  };
  node->AddControlPoint(vtkVector3d(0.0, 0.0, 0.0));
  this->View->threeD()->forceRender();
  vtkTextProperty* text = style();
  QVERIFY(text);
  const vtkMTimeType styled = text->GetMTime();
  for (int i = 1; i < 40; ++i)
  {
    node->AddControlPoint(vtkVector3d(i, 0.0, 0.0));
    this->View->threeD()->forceRender();
  }
  node->SetNthControlPointPosition(3, 3.0, 0.0, 20.0);
  this->View->threeD()->forceRender();
  QCOMPARE(style(), text);
  std::vector<std::string> texts;
  std::vector<vtkVector2d> positions;
  labels(texts, positions);
  QCOMPARE(static_cast<int>(texts.size()), 40);
  QVERIFY(texts[39] == node->GetNthControlPointLabel(39));
  // The moved point's label went with it (up, as the point, by what 20 mm
  // are on the screen).
  double low[2], high[2];
  vtkTarnelMarkupsWidget* widget = this->View->manager3D()->GetWidget(display);
  const double p2[3] = { 2.0, 0.0, 0.0 };
  const double p3[3] = { 3.0, 0.0, 20.0 };
  widget->WorldToDisplay(p2, low);
  widget->WorldToDisplay(p3, high);
  QVERIFY(std::fabs((positions[3][1] - positions[2][1]) - (high[1] - low[1])) < 1.0);
  QVERIFY(high[1] - low[1] > 10.0);
  QCOMPARE(text->GetMTime(), styled);

  const int size = text->GetFontSize();
  display->SetTextScale(2.0 * display->GetTextScale());
  this->View->threeD()->forceRender();
  QVERIFY(text->GetMTime() > styled);
  QVERIFY(text->GetFontSize() > size);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
// Each list built sixteen props with their pipelines in every view, and two
// label mappers of fifty text mappers each, whether it drew them or not: a
// list of five points cost about 15 MiB. Then each list drew its glyphs and
// its labels with props of its own (over half a megabyte a list, most of it
// the software renderer's for each mapper). The lists of a view now draw
// their glyphs of one style with one prop and their labels with another, and
// share their glyph shapes.
void vtkKSDLMarkupsDisplayableManagerTester::listsAddOnlyWhatTheyDraw()
{
  this->View->lookFromFront(0.0);
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  auto propCounts = [this]() {
    std::vector<int> counts;
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      counts.push_back(this->View->manager(name)->GetRenderer()->GetViewProps()->GetNumberOfItems());
    }
    counts.push_back(this->View->manager3D()->GetRenderer()->GetViewProps()->GetNumberOfItems());
    return counts;
  };
  auto drawAll = [this]() {
    this->View->settle();
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      this->View->slice(name)->forceRender();
      ctk::grabVTKWidget(this->View->slice(name));
    }
    this->View->threeD()->forceRender();
    ctk::grabVTKWidget(this->View->threeD());
  };
  drawAll();
  const std::vector<int> before = propCounts();
  std::vector<vtkKSDLMarkupsNode*> lists;
  auto addLists = [&](int count, int glyphType) {
    for (int l = 0; l < count; ++l)
    {
      vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
      node->GetMarkupsDisplayNode()->SetGlyphType(glyphType);
      const int row = static_cast<int>(lists.size());
      for (int i = 0; i < 5; ++i)
      {
        node->AddControlPointWorld(Layout::xyToRAS(slice, 40 + 25 * i, 20 + 12 * row).GetData());
      }
      lists.push_back(node);
    }
    drawAll();
  };
  addLists(4, vtkKSDLMarkupsDisplayNode::Sphere3D);
  const std::vector<int> four = propCounts();
  // In the red slice and the 3D view the lists draw their glyphs (circles in
  // the slice, points shaded as spheres in 3D) with one prop and their
  // properties labels with one more; the other slices do not cut the points
  // and draw none.
  QCOMPARE(four[0] - before[0], 2);
  QCOMPARE(four[1] - before[1], 0);
  QCOMPARE(four[2] - before[2], 0);
  QCOMPARE(four[3] - before[3], 2);
  // More lists of the same look add no props.
  addLists(4, vtkKSDLMarkupsDisplayNode::Sphere3D);
  QCOMPARE(propCounts(), four);
  for (vtkKSDLMarkupsNode* node : lists)
  {
    std::vector<std::string> texts;
    std::vector<vtkVector2d> positions;
    this->View->manager("Red")->GetWidget(node->GetMarkupsDisplayNode())->GetDrawnLabels(texts, positions);
    QCOMPARE(static_cast<int>(texts.size()), 1);
    QCOMPARE(texts[0], std::string(node->GetName()));
  }

  // Octahedra are drawn as instances of a shape, by a prop of each list in
  // the 3D view (its glyph size follows its depth); the shape is one for
  // every list of every view. In the slice they are diamonds, of one prop.
  constexpr int Diamonds = 3;
  addLists(Diamonds, vtkKSDLMarkupsDisplayNode::Diamond3D);
  const std::vector<int> after = propCounts();
  QCOMPARE(after[0] - four[0], 1);
  QCOMPARE(after[3] - four[3], Diamonds);
  std::set<vtkAlgorithm*> sources;
  vtkPropCollection* props = this->View->manager3D()->GetRenderer()->GetViewProps();
  props->InitTraversal();
  while (vtkProp* prop = props->GetNextProp())
  {
    vtkActor* actor = vtkActor::SafeDownCast(prop);
    auto* glyphs = actor ? vtkGlyph3DMapper::SafeDownCast(actor->GetMapper()) : nullptr;
    if (glyphs && actor->GetVisibility())
    {
      sources.insert(glyphs->GetInputAlgorithm(1, 0));
    }
  }
  QCOMPARE(static_cast<int>(sources.size()), 1);
  // What a list draws goes when it goes.
  this->clearMarkups();
  drawAll();
  QCOMPARE(propCounts(), before);
}

//-----------------------------------------------------------------------------
// Every list made the interaction widget of its handles (with the handles'
// geometry) in every view, and kept the pixels of its labels' texts besides
// the copy in the view's label texture: about 26 kB and 135 objects a list in
// the four views, handles shown or not. A list whose handles are not shown
// makes no interaction widget, and the texture is the one copy of its
// labels' pixels; turning the handles on makes them.
void vtkKSDLMarkupsDisplayableManagerTester::listCostsOnlyWhatItShows()
{
  this->clearMarkups();
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(1);
  }
  this->View->Manager->resetSliceViews();
  this->View->lookFromFront(0.0);
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  auto drawAll = [this]() {
    this->View->settle();
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      this->View->slice(name)->forceRender();
    }
    this->View->threeD()->forceRender();
    this->View->settle();
  };
  auto propCount = [this]() {
    int count = this->View->manager3D()->GetRenderer()->GetViewProps()->GetNumberOfItems();
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      count += this->View->manager(name)->GetRenderer()->GetViewProps()->GetNumberOfItems();
    }
    return count;
  };
  std::vector<vtkKSDLMarkupsNode*> lists;
  auto addLists = [&](int count) {
    for (int l = 0; l < count; ++l)
    {
      vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
      node->GetMarkupsDisplayNode()->SetPointLabelsVisibility(true);
      node->GetMarkupsDisplayNode()->SetPropertiesLabelVisibility(true);
      const int row = static_cast<int>(lists.size());
      for (int i = 0; i < 5; ++i)
      {
        node->AddControlPointWorld(Layout::xyToRAS(slice, 30 + 30 * i, 15 + 9 * row).GetData());
      }
      lists.push_back(node);
    }
    drawAll();
  };
  // The first lists make the views' shared drawing.
  addLists(2);
  constexpr int Lists = 16;
  const long long objectsBefore = tarnelCountedAllocation::LiveBlocks.load();
  const size_t bytesBefore = mallinfo2().uordblks;
  const int propsBefore = propCount();
  addLists(Lists);
  const double objects = static_cast<double>(tarnelCountedAllocation::LiveBlocks.load() - objectsBefore) / Lists;
  const double bytes = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(bytesBefore)) / Lists;
  qInfo("a list of 5 points with its labels, no handles shown, in four views: %.1f objects, %.0f bytes", objects,
    bytes);
  // What each list needs: its widget in each view (with the drawn points and
  // labels it hands the views' shared drawing), its nodes.
  QCOMPARE(propCount(), propsBefore);
  QVERIFY2(objects < 230.0, qPrintable(QString::number(objects)));
  QVERIFY2(bytes < 80000.0, qPrintable(QString::number(bytes)));
  for (vtkKSDLMarkupsNode* node : lists)
  {
    std::vector<std::string> texts;
    std::vector<vtkVector2d> positions;
    this->View->manager3D()->GetWidget(node->GetMarkupsDisplayNode())->GetDrawnLabels(texts, positions);
    QCOMPARE(static_cast<int>(texts.size()), 6);
  }

  // Handles turned on: made in the views that show the list, and drawn.
  vtkKSDLMarkupsDisplayNode* display = lists.back()->GetMarkupsDisplayNode();
  const long long objectsShown = tarnelCountedAllocation::LiveBlocks.load();
  display->SetHandlesInteractive(true);
  drawAll();
  QVERIFY(tarnelCountedAllocation::LiveBlocks.load() - objectsShown > 20);
  QVERIFY(propCount() > propsBefore);
  vtkTarnelMarkupsWidget* red = this->View->manager("Red")->GetWidget(display);
  QVERIFY(red->GetHandlePolyData()->GetNumberOfPoints() > 0);
  QVERIFY(red->GetInteractionWidget()->GetNumberOfHandles() > 0);
  vtkTarnelMarkupsWidget* threeD = this->View->manager3D()->GetWidget(display);
  QVERIFY(threeD->GetInteractionWidget()->GetNumberOfHandles() > 0);
  // Asked for by a script, the handles of a list that shows none are there
  // (with nothing drawn).
  vtkTarnelMarkupsWidget* other = this->View->manager("Red")->GetWidget(lists.front()->GetMarkupsDisplayNode());
  QVERIFY(other->GetInteractionWidget());
  QCOMPARE(other->GetInteractionWidget()->GetMarkupsWidget(), other);
  QCOMPARE(other->GetInteractionWidget()->GetRenderer(), other->GetRenderer());
  QCOMPARE(other->GetInteractionWidget()->GetNumberOfHandles(), 0);
  QCOMPARE(other->GetHandlePolyData()->GetNumberOfPoints(), vtkIdType(0));
  // Turned off again: no handle drawn.
  display->SetHandlesInteractive(false);
  drawAll();
  QCOMPARE(red->GetInteractionWidget()->GetNumberOfHandles(), 0);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
// The view's label texture is the one copy of the labels' pixels: packed
// again (a list before them gone, one after them added), the labels of the
// other lists are copied within the texture, and draw the same pixels as
// when rendered afresh.
void vtkKSDLMarkupsDisplayableManagerTester::labelsMovedInTextureKeepTheirPixels()
{
  this->clearMarkups();
  qKSDLSliceView* view = this->View->slice("Red");
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  auto addList = [&](int row, double r, double g, double b) {
    vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
    vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
    display->SetPointLabelsVisibility(true);
    display->SetPropertiesLabelVisibility(true);
    display->SetSelectedColor(r, g, b);
    for (int i = 0; i < 4; ++i)
    {
      node->AddControlPointWorld(Layout::xyToRAS(slice, 30 + 45 * i, 40 + 60 * row).GetData());
    }
    return node;
  };
  auto grab = [&]() {
    this->View->settle();
    view->forceRender();
    return ctk::grabVTKWidget(view);
  };
  vtkKSDLMarkupsNode* first = addList(0, 1.0, 0.3, 0.3);
  vtkKSDLMarkupsNode* kept = addList(1, 0.3, 1.0, 0.3);
  grab();
  // The first list gone: the kept list's labels move to the texture's start.
  this->View->Scene->RemoveNode(first);
  const QImage moved = grab();
  // Another list, packed after the kept one, and gone again.
  vtkKSDLMarkupsNode* later = addList(2, 0.3, 0.3, 1.0);
  grab();
  this->View->Scene->RemoveNode(later);
  const QImage again = grab();
  // The kept list's texts rendered afresh (a change of style renders them
  // again; the style back as it was).
  vtkKSDLMarkupsDisplayNode* display = kept->GetMarkupsDisplayNode();
  const double scale = display->GetTextScale();
  display->SetTextScale(2.0 * scale);
  grab();
  display->SetTextScale(scale);
  const QImage fresh = grab();
  std::vector<std::string> texts;
  std::vector<vtkVector2d> positions;
  this->View->manager("Red")->GetWidget(display)->GetDrawnLabels(texts, positions);
  QCOMPARE(static_cast<int>(texts.size()), 5);
  QCOMPARE(moved.size(), fresh.size());
  // Somewhere labels are drawn: pixels of the list's colour near its labels.
  int labelled = 0;
  for (int y = 0; y < fresh.height(); ++y)
  {
    for (int x = 0; x < fresh.width(); ++x)
    {
      const QColor c = fresh.pixelColor(x, y);
      labelled += c.green() > 200 && c.red() < 150 && c.blue() < 150 ? 1 : 0;
    }
  }
  QVERIFY2(labelled > 50, qPrintable(QString::number(labelled)));
  QVERIFY(moved == fresh);
  QVERIFY(again == fresh);
  this->clearMarkups();
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::sharedDrawingKeepsEachListsLook_data()
{
  QTest::addColumn<QString>("view");
  QTest::newRow("Red") << "Red";
  QTest::newRow("3D") << "3D";
}

// The lists of a view are drawn together: each keeps its own colours,
// selection and visibility, and its labels.
void vtkKSDLMarkupsDisplayableManagerTester::sharedDrawingKeepsEachListsLook()
{
  QFETCH(QString, view);
  const bool in3D = view == "3D";
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(in3D ? 0 : 1);
  }
  this->View->lookFromFront(0.0);
  ctkVTKAbstractView* widget = in3D ? static_cast<ctkVTKAbstractView*>(this->View->threeD())
                                    : static_cast<ctkVTKAbstractView*>(this->View->slice("Red"));
  vtkKSDLMarkupsDisplayableManager* markups = in3D ? this->View->manager3D() : this->View->manager("Red");
  QVERIFY(markups);
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  vtkKSDLMarkupsNode* lists[2];
  const double colors[2][3] = { { 1.0, 0.0, 1.0 }, { 0.0, 1.0, 0.0 } };
  for (int l = 0; l < 2; ++l)
  {
    lists[l] = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
    vtkKSDLMarkupsDisplayNode* display = lists[l]->GetMarkupsDisplayNode();
    display->SetSelectedColor(colors[l][0], colors[l][1], colors[l][2]);
    display->SetColor(0.0, 0.0, 1.0);
    display->SetGlyphScale(6.0);
    display->SetPropertiesLabelVisibility(true);
    display->SetPointLabelsVisibility(true);
    lists[l]->AddControlPointWorld(Layout::xyToRAS(slice, 80 + 80 * l, 110).GetData());
  }
  auto colorOf = [&](int l) {
    this->View->settle();
    widget->forceRender();
    const QImage image = ctk::grabVTKWidget(widget);
    const double ratio = widget->devicePixelRatioF();
    double world[3];
    lists[l]->GetNthControlPointPositionWorld(0, world);
    double at[2];
    markups->GetWidget(lists[l]->GetMarkupsDisplayNode())->WorldToDisplay(world, at);
    return image.pixelColor(static_cast<int>(std::lround(at[0] / ratio)),
      image.height() - 1 - static_cast<int>(std::lround(at[1] / ratio)));
  };
  auto near = [](const QColor& color, int r, int g, int b) {
    return std::abs(color.red() - r) < 110 && std::abs(color.green() - g) < 110 && std::abs(color.blue() - b) < 110 &&
           std::max({ color.red(), color.green(), color.blue() }) > 100;
  };
  auto describe = [](const QColor& c) {
    return qPrintable(QString("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()));
  };
  QColor first = colorOf(0);
  QColor second = colorOf(1);
  QVERIFY2(near(first, 255, 0, 255), describe(first));
  QVERIFY2(near(second, 0, 255, 0), describe(second));
  // The second list's point unselected: drawn in its colour, the first
  // list's unchanged.
  lists[1]->SetNthControlPointSelected(0, false);
  first = colorOf(0);
  second = colorOf(1);
  QVERIFY2(near(first, 255, 0, 255), describe(first));
  QVERIFY2(near(second, 0, 0, 255), describe(second));
  // The first list hidden: its glyph and labels go, the second list's stay.
  lists[0]->GetMarkupsDisplayNode()->SetVisibility(false);
  first = colorOf(0);
  second = colorOf(1);
  QVERIFY2(!near(first, 255, 0, 255), describe(first));
  QVERIFY2(near(second, 0, 0, 255), describe(second));
  std::vector<std::string> texts;
  std::vector<vtkVector2d> positions;
  markups->GetWidget(lists[0]->GetMarkupsDisplayNode())->GetDrawnLabels(texts, positions);
  QVERIFY(texts.empty());
  markups->GetWidget(lists[1]->GetMarkupsDisplayNode())->GetDrawnLabels(texts, positions);
  QCOMPARE(static_cast<int>(texts.size()), 2);
  // Shown again, it is drawn as before.
  lists[0]->GetMarkupsDisplayNode()->SetVisibility(true);
  first = colorOf(0);
  QVERIFY2(near(first, 255, 0, 255), describe(first));
  this->clearMarkups();
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(1);
  }
}

//-----------------------------------------------------------------------------
// The lists of a view are drawn by a drawing they share, brought up to date at
// the start of each render: made by the first list drawn in the view, during
// a render, it missed that render, and a list added to a view without lists
// was not drawn by the next render. The view's manager makes it beforehand.
void vtkKSDLMarkupsDisplayableManagerTester::firstRenderDrawsNewList()
{
  this->clearMarkups();
  this->View->lookFromFront(0.0);
  qKSDLSliceView* view = this->View->slice("Red");
  view->forceRender();
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  display->SetSelectedColor(1.0, 0.0, 1.0);
  display->SetGlyphType(vtkKSDLMarkupsDisplayNode::Circle2D);
  display->SetGlyphScale(6.0);
  node->AddControlPointWorld(Layout::xyToRAS(slice, 150, 120).GetData());
  // One render, no events handled before it.
  view->forceRender();
  const QImage image = ctk::grabVTKWidget(view);
  const double ratio = view->devicePixelRatioF();
  const QColor color = image.pixelColor(static_cast<int>(std::lround(150.5 / ratio)),
    image.height() - 1 - static_cast<int>(std::lround(120.5 / ratio)));
  const bool drawn = color.red() > 200 && color.green() < 60 && color.blue() > 200;
  this->clearMarkups();
  QVERIFY2(drawn, qPrintable(QString("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue())));
}

//-----------------------------------------------------------------------------
// The labels of a view are packed into one texture of at most 2048 x 8192
// pixels; those that do not fit go into another (each list's own texture
// used to drop them).
void vtkKSDLMarkupsDisplayableManagerTester::labelsBeyondOneTextureDrawn()
{
  this->View->lookFromFront(0.0);
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  display->SetPointLabelsVisibility(true);
  display->SetPropertiesLabelVisibility(false);
  // Texts wider than half the texture, one to a row: more rows than one
  // texture holds.
  display->SetTextScale(12.0);
  constexpr int Points = 320;
  const std::string text(40, 'W');
  for (int i = 0; i < Points; ++i)
  {
    node->AddControlPointWorld(Layout::xyToRAS(slice, 20 + (i % 10) * 20, 20 + (i / 10) * 5).GetData());
    node->SetNthControlPointLabel(i, text + std::to_string(i));
  }
  qKSDLSliceView* view = this->View->slice("Red");
  // The labels drawn (one quad each) and the textures they are drawn from;
  // \a fits: every texture within the largest size.
  bool fits = true;
  auto quads = [&](int& textures) {
    this->View->settle();
    view->forceRender();
    ctk::grabVTKWidget(view);
    int drawn = 0;
    textures = 0;
    vtkPropCollection* props = this->View->manager("Red")->GetRenderer()->GetViewProps();
    props->InitTraversal();
    while (vtkProp* prop = props->GetNextProp())
    {
      auto* labels = vtkTexturedActor2D::SafeDownCast(prop);
      auto* mapper = labels ? vtkPolyDataMapper2D::SafeDownCast(labels->GetMapper()) : nullptr;
      vtkPolyData* input = mapper ? vtkPolyData::SafeDownCast(mapper->GetInput()) : nullptr;
      if (input && labels->GetVisibility())
      {
        ++textures;
        drawn += static_cast<int>(input->GetNumberOfCells());
        int size[3];
        vtkImageData::SafeDownCast(labels->GetTexture()->GetInput())->GetDimensions(size);
        fits = fits && size[0] <= 2048 && size[1] <= 8192;
      }
    }
    return drawn;
  };
  int textures = 0;
  QCOMPARE(quads(textures), Points);
  QVERIFY2(textures >= 2, qPrintable(QString::number(textures)));
  QVERIFY(fits);
  // Fewer labels: one texture again.
  display->SetTextScale(3.0);
  QCOMPARE(quads(textures), Points);
  QCOMPARE(textures, 1);
  this->clearMarkups();
  QCOMPARE(quads(textures), 0);
  QCOMPARE(textures, 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManagerTester::propsMadeWhenTurnedOn_data()
{
  // What a markup draws is made the first time it is needed: after the
  // first draw, turning a display property on must show its drawing.
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("view");
  QTest::addColumn<QString>("property");
  const char* views[] = { "Red", "3D" };
  for (const char* view : views)
  {
    const QString v = view;
    QTest::newRow(qPrintable("glyphs, " + v)) << "vtkKSDLMarkupsFiducialNode" << v << "visibility";
    QTest::newRow(qPrintable("flat glyphs, " + v)) << "vtkKSDLMarkupsFiducialNode" << v << "flat glyphs visibility";
    QTest::newRow(qPrintable("point labels, " + v)) << "vtkKSDLMarkupsFiducialNode" << v << "point labels";
    QTest::newRow(qPrintable("properties label, " + v)) << "vtkKSDLMarkupsFiducialNode" << v << "properties label";
    QTest::newRow(qPrintable("handles, " + v)) << "vtkKSDLMarkupsFiducialNode" << v << "handles";
    QTest::newRow(qPrintable("line, " + v)) << "vtkKSDLMarkupsLineNode" << v << "second point";
    QTest::newRow(qPrintable("direction markers, " + v)) << "vtkKSDLMarkupsCurveNode" << v << "direction";
    QTest::newRow(qPrintable("ROI outline, " + v)) << "vtkKSDLMarkupsROINode" << v << "outline";
    QTest::newRow(qPrintable("ROI fill, " + v)) << "vtkKSDLMarkupsROINode" << v << "fill";
  }
  QTest::newRow("slice projection, Red") << "vtkKSDLMarkupsFiducialNode"
                                         << "Red"
                                         << "projection";
  QTest::newRow("slice crossings, Red") << "vtkKSDLMarkupsLineNode"
                                        << "Red"
                                        << "crossings";
  QTest::newRow("occluded copy, 3D") << "vtkKSDLMarkupsLineNode"
                                     << "3D"
                                     << "occluded";
}

void vtkKSDLMarkupsDisplayableManagerTester::propsMadeWhenTurnedOn()
{
  QFETCH(QString, className);
  QFETCH(QString, view);
  QFETCH(QString, property);
  const bool in3D = view == "3D";
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(in3D ? 0 : 1);
  }
  this->View->lookFromFront(0.0);
  ctkVTKAbstractView* widget = nullptr;
  if (in3D)
  {
    widget = this->View->threeD();
  }
  else
  {
    widget = this->View->slice("Red");
  }
  vtkKSDLSliceNode* slice = this->View->sliceNode("Red");
  auto inSlice = [&](int x, int y, double above = 0.0) {
    vtkVector3d p = Layout::xyToRAS(slice, x, y);
    p[2] += above;
    return p;
  };
  vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode(className.toLatin1().constData());
  QVERIFY(node);
  vtkKSDLMarkupsDisplayNode* display = node->GetMarkupsDisplayNode();
  // Everything optional off: the first draw makes only what these need.
  display->SetPropertiesLabelVisibility(false);
  display->SetPointLabelsVisibility(false);
  display->SetHandlesInteractive(false);
  display->SetSliceProjection(false);
  display->SetLineSliceIntersectionPointVisibility(false);
  display->SetLineDirectionVisibility(false);
  display->SetOccludedVisibility(false);
  display->SetSelectedColor(1.0, 0.0, 1.0);
  display->SetColor(1.0, 0.0, 1.0);
  display->SetGlyphScale(5.0);
  if (node->IsA("vtkKSDLMarkupsROINode"))
  {
    auto* roi = vtkKSDLMarkupsROINode::SafeDownCast(node);
    const vtkVector3d center = inSlice(120, 110);
    roi->SetCenterWorld(center.GetData());
    roi->SetSize(30.0, 30.0, 30.0);
    display->SetFillVisibility(property != "fill");
    display->SetOutlineVisibility(property != "outline");
    display->SetFillOpacity(0.8);
  }
  else if (property == "projection")
  {
    node->AddControlPointWorld(inSlice(120, 110, 12.0).GetData());
  }
  else if (property == "crossings")
  {
    node->AddControlPointWorld(inSlice(80, 110, -10.0).GetData());
    node->AddControlPointWorld(inSlice(180, 110, 10.0).GetData());
  }
  else
  {
    node->AddControlPointWorld(inSlice(80, 110).GetData());
    if (property != "second point")
    {
      node->AddControlPointWorld(inSlice(170, 130).GetData());
      node->AddControlPointWorld(inSlice(120, 60).GetData());
    }
  }
  if (property == "visibility")
  {
    in3D ? display->SetVisibility3D(false) : display->SetVisibility2D(false);
  }
  else if (property == "flat glyphs visibility")
  {
    display->SetGlyphType(vtkKSDLMarkupsDisplayNode::Diamond2D);
    in3D ? display->SetVisibility3D(false) : display->SetVisibility2D(false);
  }
  else if (property == "occluded")
  {
    // A wall in front hides the line.
    addWall(this->View->Scene, 100.0, -60.0);
  }
  this->View->settle();
  auto grab = [&]() {
    this->View->settle();
    widget->forceRender();
    return ctk::grabVTKWidget(widget);
  };
  const QImage first = grab();
  if (property == "visibility" || property == "flat glyphs visibility")
  {
    in3D ? display->SetVisibility3D(true) : display->SetVisibility2D(true);
  }
  else if (property == "point labels")
  {
    display->SetPointLabelsVisibility(true);
  }
  else if (property == "properties label")
  {
    display->SetPropertiesLabelVisibility(true);
  }
  else if (property == "handles")
  {
    display->SetHandlesInteractive(true);
  }
  else if (property == "second point")
  {
    node->AddControlPointWorld(inSlice(180, 130).GetData());
  }
  else if (property == "direction")
  {
    display->SetLineDirectionMarkerScale(8.0);
    display->SetLineDirectionVisibility(true);
  }
  else if (property == "outline")
  {
    display->SetOutlineVisibility(true);
  }
  else if (property == "fill")
  {
    display->SetFillVisibility(true);
  }
  else if (property == "projection")
  {
    display->SetSliceProjection(true);
  }
  else if (property == "crossings")
  {
    display->SetLineSliceIntersectionPointVisibility(true);
  }
  else if (property == "occluded")
  {
    display->SetOccludedVisibility(true);
    display->SetOccludedOpacity(1.0);
  }
  const QImage second = grab();
  QCOMPARE(second.size(), first.size());
  // Pixels that turned markup magenta (labels and handles are drawn in
  // other colours: any change counts for them).
  const bool anyChange = property == "point labels" || property == "properties label" || property == "handles" ||
                         property == "crossings" || property == "outline";
  int changed = 0;
  for (int y = 0; y < first.height(); ++y)
  {
    for (int x = 0; x < first.width(); ++x)
    {
      const QColor a = first.pixelColor(x, y);
      const QColor b = second.pixelColor(x, y);
      const bool magenta = b.red() > 150 && b.blue() > 150 && b.green() < 100;
      const bool differs =
        std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
      changed += differs && (anyChange || magenta) ? 1 : 0;
    }
  }
  QVERIFY2(changed >= 15, qPrintable(QString("%1 pixels changed").arg(changed)));
  std::vector<vtkKSDLNode*> models;
  this->View->Scene->GetNodesByClass("vtkKSDLModelNode", models);
  for (vtkKSDLNode* model : models)
  {
    this->View->Scene->RemoveNode(model);
  }
  this->clearMarkups();
  for (const char* name : { "Red", "Yellow", "Green" })
  {
    this->View->sliceNode(name)->SetSliceVisible(1);
  }
}

//-----------------------------------------------------------------------------
// A closed curve of 100,000 control points all in one place took a gigabyte
// to draw (the software renderer drew every control point as an instance of
// a sphere, at several kilobytes each) and ran out of memory under a 4 GB
// address-space cap. The test runs itself again in a child process that
// draws the curve in the four views with its address space allowed to grow
// by 700 MB at most, and requires it to finish within two minutes.
void vtkKSDLMarkupsDisplayableManagerTester::degenerateCurveDrawnWithinBounds()
{
  constexpr int Count = 100000;
  if (qEnvironmentVariableIsSet("MARKUPS_TEST_DEGENERATE_CURVE_CHILD"))
  {
    // The child: the views are up (initTestCase); from here on the address
    // space is bounded.
    QVERIFY(vtkBoundedChildProcess::LimitAddressSpaceGrowth(700ULL << 20));
    vtkKSDLMarkupsNode* node = this->View->Logic->AddNewMarkupsNode("vtkKSDLMarkupsClosedCurveNode");
    QVERIFY(node);
    // All in one place, in the red slice: drawn there and in the 3D view.
    const vtkVector3d place = Layout::xyToRAS(this->View->sliceNode("Red"), 100, 100);
    vtkNew<vtkPoints> same;
    same->SetNumberOfPoints(Count);
    for (vtkIdType i = 0; i < Count; ++i)
    {
      same->SetPoint(i, place.GetData());
    }
    QVERIFY(node->SetControlPointPositionsWorld(same));
    this->View->settle();
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      this->View->slice(name)->forceRender();
    }
    this->View->threeD()->forceRender();
    for (vtkKSDLMarkupsDisplayableManager* manager : { this->View->manager3D(), this->View->manager("Red") })
    {
      vtkTarnelMarkupsWidget* widget = manager->GetWidget(node->GetMarkupsDisplayNode());
      QVERIFY(widget);
      std::vector<int> indices;
      std::vector<vtkVector2d> positions;
      widget->GetDrawnControlPoints(indices, positions);
      QCOMPARE(static_cast<int>(indices.size()), Count);
      QVERIFY(widget->GetNumberOfDrawnLinePoints() > 0);
    }
    return;
  }
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("MARKUPS_TEST_DEGENERATE_CURVE_CHILD", "1");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), { "degenerateCurveDrawnWithinBounds" });
  QVERIFY(child.waitForStarted());
  const bool finished = child.waitForFinished(120000);
  if (!finished)
  {
    child.kill();
    child.waitForFinished();
  }
  const QByteArray output = child.readAll();
  QVERIFY2(finished, output.constData());
  QCOMPARE(child.exitStatus(), QProcess::NormalExit);
  QVERIFY2(child.exitCode() == 0, output.constData());
  QVERIFY2(output.contains("PASS   : vtkKSDLMarkupsDisplayableManagerTester::degenerateCurveDrawnWithinBounds()"),
    output.constData());
}

QTEST_MAIN(vtkKSDLMarkupsDisplayableManagerTester)
#include "vtkKSDLMarkupsDisplayableManagerTest.moc"
