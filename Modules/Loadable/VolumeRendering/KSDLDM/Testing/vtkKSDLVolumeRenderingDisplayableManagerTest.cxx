// Volume rendering drawn in real 3D views with a real MRI: the pixels inside
// the volume's projected outline differ from the empty view, those outside
// do not; CPU, GPU and multi-volume ray casting all render; colours follow
// the volume property; an ROI crops away its outside; clipping by a slice
// (planes) and by the union of two planes (voxel by voxel) removes the
// clipped side; a display node limited to another view, or hidden, draws
// nothing; the view's techniques reach the mappers.

#include <vtkKSDLVolumeRenderingDisplayableManager.h>

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLMultiVolumeRenderingDisplayNode.h>
#include <vtkKSDLShaderPropertyNode.h>
#include <vtkKSDLVolumePropertyNode.h>

#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkCubeSource.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTest>

#include <memory>

// Qt Test runs the private slots in the order declared, initTestCase first, and feeds a slot from
// the table that its "_data" partner fills. The drawing tests share one pattern: build a
// ViewSetup, grab the view with the rendering hidden, show it, then count the pixels that changed
// inside the projected outline of the volume. The camera must stay the same between two grabs that
// are compared, or the count measures the camera move.
class vtkKSDLVolumeRenderingDisplayableManagerTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void registeredByClassName();
  void rendersInsideOutline_data();
  void rendersInsideOutline();
  void colorsFollowVolumeProperty();
  void croppingByROI();
  void clippingBySlice_data();
  void clippingBySlice();
  void otherViewOrHidden();
  void techniquesOfView();
  void methodChangeKeepsDrawing();
  void cpuVolumeInsideTranslucentBox();
};

namespace
{
// Used both to register the manager with the factory and to look it up in the view, so the two
// cannot drift apart.
const char* ManagerClass = "vtkKSDLVolumeRenderingDisplayableManager";

// Handling one event may post others, so the queue is emptied in three rounds with a 10 ms wait in
// each, at least 30 ms in all.
void settle()
{
  for (int i = 0; i < 3; ++i)
  {
    QApplication::processEvents();
    QTest::qWait(10);
  }
}

/// A scene with the T1 MRI, a 3D view of it and the volume's rendering.
struct ViewSetup
{
  // Members are destroyed in reverse order, so the widget goes first and the scene last. Moving
  // Scene below Widget would leave the widget alive after this owner of the scene is gone.
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLViewNode> ViewNode;
  // Owned by the scene. Null when no volume was asked for or when reading it failed, so tests
  // check it before they use it.
  vtkKSDLScalarVolumeNode* Volume = nullptr;
  vtkSmartPointer<vtkKSDLVolumePropertyNode> Property;
  std::unique_ptr<qKSDLThreeDWidget> Widget;

  explicit ViewSetup(bool withVolume = true)
  {
    // The logic serves only to make the view node and is detached from the scene before it goes
    // out of scope. The smart pointer and the scene keep the view node.
    vtkNew<vtkKSDLViewLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->ViewNode = maker->AddViewNode("1");
    maker->SetKSDLScene(nullptr);
    // A plain background: no box, no labels.
    this->ViewNode->SetBoxVisible(0);
    this->ViewNode->SetAxisLabelsVisible(0);
    if (withVolume)
    {
      this->Volume =
        vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
      vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
      // The folder comes from the environment. When the variable is not set the path begins at the
      // root, and a failed read then shows up as a null Volume in the tests.
      reader->SetFileName(
        (qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/KmeansTest_T1UCharRaw.nii.gz").toUtf8().constData());
      if (!reader->ReadData(this->Volume))
      {
        this->Volume = nullptr;
      }
    }
    // A property that shows the whole head in one colour.
    this->Property = vtkSmartPointer<vtkKSDLVolumePropertyNode>::New();
    // Opacity is interpolated linearly between the points. Values up to 20 are fully transparent,
    // which removes the dark background; a value of 40, halfway from 20 to 60, gets 0.3.
    this->Property->GetScalarOpacity()->AddPoint(0, 0.0);
    this->Property->GetScalarOpacity()->AddPoint(20, 0.0);
    this->Property->GetScalarOpacity()->AddPoint(60, 0.6);
    this->Property->GetScalarOpacity()->AddPoint(255, 0.9);
    // Both ends have the same colour and shading is off, so neither the voxel value nor the
    // direction of a surface changes the hue.
    this->Property->GetColor()->AddRGBPoint(0, 1.0, 0.9, 0.8);
    this->Property->GetColor()->AddRGBPoint(255, 1.0, 0.9, 0.8);
    this->Property->GetVolumeProperty()->ShadeOff();
    // Adding the property gives it the ID that addDisplayNode refers to.
    this->Scene->AddNode(this->Property);
    this->Widget.reset(new qKSDLThreeDWidget);
    this->Widget->setKSDLScene(this->Scene);
    this->Widget->setKSDLViewNode(this->ViewNode);
    // The fixed pixel limits in the tests, such as 500 or 100, go with this window size.
    this->Widget->resize(320, 320);
    this->Widget->show();
  }

  qKSDLThreeDView* view() const { return this->Widget->threeDView(); }
  vtkRenderer* renderer() const { return this->view()->renderWindow()->GetRenderers()->GetFirstRenderer(); }
  vtkKSDLVolumeRenderingDisplayableManager* manager() const
  {
    // Null when the view has no manager of that name, which registeredByClassName checks for.
    return vtkKSDLVolumeRenderingDisplayableManager::SafeDownCast(
      this->view()->displayableManagerByClassName(ManagerClass));
  }

  // Makes a display node of class T for the volume, which must have been read. The node joins the
  // scene before the volume refers to it, because the volume needs its ID. The local vtkNew lets
  // go on return, so the pointer handed back is valid only while others, such as the scene, hold
  // the node.
  template <class T>
  T* addDisplayNode()
  {
    vtkNew<T> node;
    node->SetAndObserveVolumePropertyNodeID(this->Property->GetID());
    this->Scene->AddNode(node);
    this->Volume->AddAndObserveDisplayNodeID(node->GetID());
    return node;
  }

  // Pending events are handled first, so that node changes have reached the view, then a render is
  // forced, and only then are the pixels read.
  QImage grab()
  {
    settle();
    this->view()->forceRender();
    return ctk::grabVTKWidget(this->view());
  }

  /// The projected outline of a box (world bounds), in image pixels.
  QRect outlineOf(const double bounds[6], const QImage& image)
  {
    // Projects with the camera the renderer has at this moment; the image only gives the scale.
    // Call it after the camera has been placed.
    vtkRenderer* renderer = this->renderer();
    // An inverted, empty range: the first corner replaces both ends.
    double minimum[2] = { 1e300, 1e300 };
    double maximum[2] = { -1e300, -1e300 };
    // The three bits of corner choose the low or high bound of x, y and z. Corner 5, binary 101,
    // takes bounds[1], bounds[2] and bounds[5]: high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner)
    {
      renderer->SetWorldPoint(bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)],
        1.0);
      renderer->WorldToDisplay();
      double display[3];
      renderer->GetDisplayPoint(display);
      for (int i = 0; i < 2; ++i)
      {
        minimum[i] = std::min(minimum[i], display[i]);
        maximum[i] = std::max(maximum[i], display[i]);
      }
    }
    // Display coordinates count from the bottom, image rows from the top;
    // the grab may be scaled.
    const int* size = renderer->GetRenderWindow()->GetSize();
    // With a 320 pixel window grabbed at 640 pixels the scale is 2. A highest display y of 300
    // then lies 20 pixels below the top of the window, which is image row 40.
    const double sx = image.width() / static_cast<double>(size[0]);
    const double sy = image.height() / static_cast<double>(size[1]);
    return QRect(QPoint(int(minimum[0] * sx), int((size[1] - maximum[1]) * sy)),
      QPoint(int(maximum[0] * sx), int((size[1] - minimum[1]) * sy)));
  }

  /// The projected outline of the volume's box.
  QRect outline(const QImage& image)
  {
    double bounds[6];
    this->Volume->GetRASBounds(bounds);
    return this->outlineOf(bounds, image);
  }

  /// The outlines of the volume's halves below and above x = middle, each
  /// shrunk by a few pixels so that they do not overlap.
  void halves(const QImage& image, QRect& lower, QRect& upper)
  {
    double bounds[6];
    this->Volume->GetRASBounds(bounds);
    // Both boxes share the plane x = middle, so their outlines touch or overlap there until they
    // are trimmed below.
    const double middle = (bounds[0] + bounds[1]) / 2.0;
    double low[6] = { bounds[0], middle, bounds[2], bounds[3], bounds[4], bounds[5] };
    double high[6] = { middle, bounds[1], bounds[2], bounds[3], bounds[4], bounds[5] };
    lower = this->outlineOf(low, image);
    upper = this->outlineOf(high, image);
    // Seen from the front the halves are side by side; a margin keeps
    // the edge out of both.
    if (lower.center().x() < upper.center().x())
    {
      // If both edges lie at column 160, lower now ends at 154 and upper starts at 166. The second
      // line uses the new right edge of lower, so the order of the two matters.
      lower.setRight(std::min(lower.right(), upper.left() - 6));
      upper.setLeft(std::max(upper.left(), lower.right() + 12));
    }
    else
    {
      // The same trimming mirrored, for a camera that shows the upper half of x on the left.
      upper.setRight(std::min(upper.right(), lower.left() - 6));
      lower.setLeft(std::max(lower.left(), upper.right() + 12));
    }
  }

  void showVolume()
  {
    // Moves the camera, so a test calls it before the first of the grabs it compares, or again in
    // the same way before each.
    this->view()->resetFocalPoint();
    this->view()->resetCamera();
  }
};

// True when at least one channel differs by more than the tolerance. Greens of 100 and 112 count
// as equal, 100 and 113 do not, so slight rendering noise is not counted.
bool differs(const QColor& a, const QColor& b, int tolerance = 12)
{
  return std::abs(a.red() - b.red()) > tolerance || std::abs(a.green() - b.green()) > tolerance ||
         std::abs(a.blue() - b.blue()) > tolerance;
}

/// Pixels of \a area that differ between two grabs.
int differingPixels(const QImage& a, const QImage& b, const QRect& area)
{
  int count = 0;
  // An outline can reach past the image, where there are no pixels to read. If nothing is left
  // after the intersection, the loops do not run and the count is 0.
  const QRect inside = area.intersected(a.rect()).intersected(b.rect());
  // The limits are inclusive, because bottom() and right() of a QRect are its last row and column.
  for (int y = inside.top(); y <= inside.bottom(); ++y)
  {
    for (int x = inside.left(); x <= inside.right(); ++x)
    {
      count += differs(a.pixelColor(x, y), b.pixelColor(x, y)) ? 1 : 0;
    }
  }
  return count;
}

/// Pixels outside \a area (with a margin) that differ.
int differingPixelsOutside(const QImage& a, const QImage& b, const QRect& area, int margin = 4)
{
  // The margin forgives rounding in the projection and smoothing at the edge. Both images must
  // have the same size, since b is read at the coordinates of a.
  const QRect grown = area.adjusted(-margin, -margin, margin, margin);
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
  {
    for (int x = 0; x < a.width(); ++x)
    {
      if (!grown.contains(x, y) && differs(a.pixelColor(x, y), b.pixelColor(x, y)))
      {
        ++count;
      }
    }
  }
  return count;
}

/// Mean colour of the pixels of \a area that differ from the empty view.
QColor meanOfDiffering(const QImage& image, const QImage& empty, const QRect& area)
{
  double sum[3] = { 0, 0, 0 };
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
  {
    for (int x = inside.left(); x <= inside.right(); ++x)
    {
      const QColor color = image.pixelColor(x, y);
      // Only pixels the volume has changed enter the mean; otherwise the background inside the
      // outline would dilute the colour.
      if (differs(color, empty.pixelColor(x, y)))
      {
        sum[0] += color.red();
        sum[1] += color.green();
        sum[2] += color.blue();
        ++count;
      }
    }
  }
  // With no differing pixel the colour is invalid and its channels read 0. The tests ask for one
  // channel to exceed another by 40, so a volume that was not drawn fails them.
  return count ? QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)) : QColor();
}
} // namespace

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::initTestCase()
{
  // The auto-init of the module is run by hand, before the manager is registered and created by
  // its name.
  vtkTarnelVolumeRenderingModuleKSDLDisplayableManager_AutoInit_Construct();
  // Registering may be refused because the class is already known, and the second check accepts
  // that case.
  QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(ManagerClass) ||
          vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->IsDisplayableManagerRegistered(ManagerClass));
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::registeredByClassName()
{
  QVERIFY(vtkKSDLDisplayableManagerGroup::IsADisplayableManager(ManagerClass));
  ViewSetup setup(false);
  // Rendering and grabbing need a window that is really on screen, so each test waits for it
  // before doing anything else with the view.
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  QVERIFY(setup.manager());
  QCOMPARE(setup.manager()->GetNumberOfDisplayedVolumes(), 0);
  QVERIFY(vtkKSDLVolumeRenderingDisplayableManager::IsMethodSupported("vtkKSDLCPURayCastVolumeRenderingDisplayNode"));
  // The common base class stands for no rendering method, so it must be refused although the
  // subclasses derive from it.
  QVERIFY(!vtkKSDLVolumeRenderingDisplayableManager::IsMethodSupported("vtkKSDLVolumeRenderingDisplayNode"));
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::rendersInsideOutline_data()
{
  // Each row runs rendersInsideOutline once. The test treats any text other than CPU and GPU as
  // the multi-volume method.
  QTest::addColumn<QString>("method");
  QTest::newRow("CPU") << "CPU";
  QTest::newRow("GPU") << "GPU";
  QTest::newRow("multi-volume") << "Multi";
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::rendersInsideOutline()
{
  QFETCH(QString, method);
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* node = nullptr;
  if (method == "CPU")
  {
    node = setup.addDisplayNode<vtkKSDLCPURayCastVolumeRenderingDisplayNode>();
  }
  else if (method == "GPU")
  {
    node = setup.addDisplayNode<vtkKSDLGPURayCastVolumeRenderingDisplayNode>();
  }
  else
  {
    node = setup.addDisplayNode<vtkKSDLMultiVolumeRenderingDisplayNode>();
  }
  // The node is in place but hidden for the reference grab, so the later difference comes from the
  // volume alone.
  node->SetVisibility(0);
  setup.showVolume();
  const QImage empty = setup.grab();
  node->SetVisibility(1);
  setup.showVolume();
  const QImage shown = setup.grab();
  QCOMPARE(setup.manager()->GetNumberOfDisplayedVolumes(), 1);
  // Both are checked for null before they are used below.
  QVERIFY(setup.manager()->GetVolumeActor(node));
  QVERIFY(setup.manager()->GetVolumeMapper(node));
  if (method == "CPU")
  {
    QVERIFY(vtkFixedPointVolumeRayCastMapper::SafeDownCast(setup.manager()->GetVolumeMapper(node)));
  }
  else
  {
    // The multi-volume method is expected to use a GPU ray cast mapper as well.
    QVERIFY(vtkGPUVolumeRayCastMapper::SafeDownCast(setup.manager()->GetVolumeMapper(node)));
  }
  // The prop sits where the volume is (voxel centres: half a voxel in).
  if (method != "Multi")
  {
    double bounds[6];
    setup.Volume->GetRASBounds(bounds);
    const double* actorBounds = setup.manager()->GetVolumeActor(node)->GetBounds();
    for (int i = 0; i < 6; ++i)
    {
      // With 2 mm voxels, bounds taken at voxel centres lie 1 mm inside the outer faces. The limit
      // of 1.51 allows that and a little more, but not a shift of a whole voxel.
      QVERIFY2(std::abs(actorBounds[i] - bounds[i]) <= 1.51, qPrintable(QString("bound %1").arg(i)));
    }
  }
  const QRect outline = setup.outline(shown);
  // Saving the picture is an aid for looking at results. It happens only when the variable names a
  // folder, and its success is not checked.
  if (!qEnvironmentVariableIsEmpty("VR_TEST_GRABS"))
  {
    shown.save(qEnvironmentVariable("VR_TEST_GRABS") + "/shown-" + method + ".png");
  }
  // An outline that is nearly empty would make the pixel counts below meaningless, so its size is
  // checked first.
  QVERIFY2(outline.width() > 40 && outline.height() > 40,
    qPrintable(QString("%1x%2").arg(outline.width()).arg(outline.height())));
  const int inside = differingPixels(shown, empty, outline);
  const int outside = differingPixelsOutside(shown, empty, outline);
  // The head does not fill its box, so a fifth is enough: an outline of 200 by 200 pixels needs
  // more than 8000 changed ones.
  QVERIFY2(inside > outline.width() * outline.height() / 5,
    qPrintable(QString("inside %1 of %2").arg(inside).arg(outline.width() * outline.height())));
  // No tolerance in number here: beyond the 4 pixel margin not a single pixel may change.
  QVERIFY2(outside == 0, qPrintable(QString("outside %1").arg(outside)));
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::colorsFollowVolumeProperty()
{
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* node = setup.addDisplayNode<vtkKSDLCPURayCastVolumeRenderingDisplayNode>();
  node->SetVisibility(0);
  setup.showVolume();
  const QImage empty = setup.grab();
  node->SetVisibility(1);
  // The functions of the property node are edited in place and the display node is not touched, so
  // the view has to notice the change through the property itself.
  vtkColorTransferFunction* color = setup.Property->GetColor();
  color->RemoveAllPoints();
  color->AddRGBPoint(0, 1, 0, 0);
  color->AddRGBPoint(255, 1, 0, 0);
  const QImage red = setup.grab();
  // An edit of the node's functions shows at the next render.
  color->RemoveAllPoints();
  color->AddRGBPoint(0, 0, 1, 0);
  color->AddRGBPoint(255, 0, 1, 0);
  const QImage green = setup.grab();
  // The camera does not move after showVolume, so this outline serves all the grabs of the test.
  const QRect outline = setup.outline(red);
  const QColor redMean = meanOfDiffering(red, empty, outline);
  const QColor greenMean = meanOfDiffering(green, empty, outline);
  // The volume is translucent and mixes with the background, so the test asks for a clear lead of
  // one channel and not for pure red.
  QVERIFY2(redMean.red() > redMean.green() + 40, qPrintable(redMean.name()));
  QVERIFY2(greenMean.green() > greenMean.red() + 40, qPrintable(greenMean.name()));
  // Another property node replaces the look.
  vtkNew<vtkKSDLVolumePropertyNode> blue;
  // The copy brings the opacities along, so only the colour has to be replaced.
  blue->CopyContent(setup.Property);
  blue->GetColor()->RemoveAllPoints();
  blue->GetColor()->AddRGBPoint(0, 0, 0, 1);
  blue->GetColor()->AddRGBPoint(255, 0, 0, 1);
  setup.Scene->AddNode(blue);
  node->SetAndObserveVolumePropertyNodeID(blue->GetID());
  const QColor blueMean = meanOfDiffering(setup.grab(), empty, outline);
  QVERIFY2(blueMean.blue() > blueMean.red() + 40, qPrintable(blueMean.name()));
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::croppingByROI()
{
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* node = setup.addDisplayNode<vtkKSDLGPURayCastVolumeRenderingDisplayNode>();
  node->SetVisibility(0);
  // Seen from the front without perspective, the two halves of x are side by side.
  setup.ViewNode->SetRenderMode(vtkKSDLViewNode::Orthographic);
  // Projection and direction are set before the camera is fitted and the empty view is grabbed,
  // because all the later grabs are compared with that one.
  setup.view()->rotateToViewAxis(3);
  setup.showVolume();
  const QImage empty = setup.grab();
  node->SetVisibility(1);
  const QImage whole = setup.grab();
  const QRect outline = setup.outline(whole);
  QRect lower;
  QRect upper;
  setup.halves(whole, lower, upper);
  const int wholeLower = differingPixels(whole, empty, lower);
  const int wholeUpper = differingPixels(whole, empty, upper);
  // Makes sure that both halves show enough to measure. With at least 501 pixels the limit of a
  // fiftieth used below is still 10.
  QVERIFY(wholeLower > 500 && wholeUpper > 500);
  // An ROI over the half of the volume below the middle of x.
  double bounds[6];
  setup.Volume->GetRASBounds(bounds);
  vtkNew<vtkKSDLMarkupsROINode> roi;
  setup.Scene->AddNode(roi);
  const double middle = (bounds[0] + bounds[1]) / 2.0;
  // For x from 0 to 200 the middle is 100, so the centre is 50 and the size 100, which covers 0 to
  // 100. The extra 2 in y and z puts the faces 1 mm outside the volume, so only x is cut.
  roi->SetCenter((bounds[0] + middle) / 2.0, (bounds[2] + bounds[3]) / 2.0, (bounds[4] + bounds[5]) / 2.0);
  roi->SetSize(middle - bounds[0], bounds[3] - bounds[2] + 2, bounds[5] - bounds[4] + 2);
  node->SetAndObserveROINodeID(roi->GetID());
  // Not cropping yet.
  QVERIFY(differingPixels(setup.grab(), whole, outline) < 20);
  // Until here the ROI was only referenced, which must not change the picture. This flag alone
  // starts the cropping.
  node->SetCroppingEnabled(true);
  const QImage cropped = setup.grab();
  const int lowerShown = differingPixels(cropped, empty, lower);
  const int upperShown = differingPixels(cropped, empty, upper);
  // Multiplying first matters, as 6 / 10 is 0 in integers. Of 1000 pixels more than 600 must
  // remain on the kept side, while the removed side below may keep fewer than 20.
  QVERIFY2(lowerShown > wholeLower * 6 / 10, qPrintable(QString("%1 of %2").arg(lowerShown).arg(wholeLower)));
  QVERIFY2(upperShown < wholeUpper / 50, qPrintable(QString("%1 of %2").arg(upperShown).arg(wholeUpper)));
  // Moving the ROI moves the cut.
  roi->SetCenter((middle + bounds[1]) / 2.0, (bounds[2] + bounds[3]) / 2.0, (bounds[4] + bounds[5]) / 2.0);
  // The size is unchanged, so in the example of 0 to 200 the centre goes from 50 to 150 and the
  // ROI covers 100 to 200. The two halves swap roles in the checks below.
  const QImage moved = setup.grab();
  if (!qEnvironmentVariableIsEmpty("VR_TEST_GRABS"))
  {
    cropped.save(qEnvironmentVariable("VR_TEST_GRABS") + "/cropped.png");
    moved.save(qEnvironmentVariable("VR_TEST_GRABS") + "/moved.png");
  }
  QVERIFY2(differingPixels(moved, empty, lower) < wholeLower / 50,
    qPrintable(QString("%1 of %2").arg(differingPixels(moved, empty, lower)).arg(wholeLower)));
  QVERIFY2(differingPixels(moved, empty, upper) > wholeUpper * 6 / 10,
    qPrintable(QString("%1 of %2").arg(differingPixels(moved, empty, upper)).arg(wholeUpper)));
  // Cropping off again: the whole volume.
  node->SetCroppingEnabled(false);
  // The ROI is still referenced; switching the flag off is enough to get the whole volume back.
  QVERIFY(differingPixels(setup.grab(), whole, outline) < 20);
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::clippingBySlice_data()
{
  // Both rows expect the same picture, reached in the two ways that IsFastClippingAvailable tells
  // apart.
  QTest::addColumn<bool>("unionOfTwo");
  QTest::newRow("one plane (fast)") << false;
  QTest::newRow("union of two planes (voxel by voxel)") << true;
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::clippingBySlice()
{
  QFETCH(bool, unionOfTwo);
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* node = setup.addDisplayNode<vtkKSDLCPURayCastVolumeRenderingDisplayNode>();
  node->SetVisibility(0);
  setup.ViewNode->SetRenderMode(vtkKSDLViewNode::Orthographic);
  setup.view()->rotateToViewAxis(3);
  setup.showVolume();
  const QImage empty = setup.grab();
  node->SetVisibility(1);
  const QImage whole = setup.grab();
  const QRect outline = setup.outline(whole);
  QRect lower;
  QRect upper;
  setup.halves(whole, lower, upper);
  const int wholeLower = differingPixels(whole, empty, lower);
  const int wholeUpper = differingPixels(whole, empty, upper);
  double bounds[6];
  setup.Volume->GetRASBounds(bounds);
  const double middle = (bounds[0] + bounds[1]) / 2.0;
  // A sagittal slice through the middle; its normal points along +x.
  vtkNew<vtkKSDLSliceNode> slice;
  setup.Scene->AddNode(slice);
  // Starts as the identity, so the ones on the diagonal have to be cleared. The slice axes become
  // +y and +z, the third column, the normal, is +x, and the last column places the origin at x =
  // middle.
  vtkNew<vtkMatrix4x4> sliceToRAS;
  sliceToRAS->SetElement(0, 0, 0);
  sliceToRAS->SetElement(1, 0, 1);
  sliceToRAS->SetElement(1, 1, 0);
  sliceToRAS->SetElement(2, 1, 1);
  sliceToRAS->SetElement(0, 2, 1);
  sliceToRAS->SetElement(2, 2, 0);
  sliceToRAS->SetElement(0, 3, middle);
  slice->GetSliceToRAS()->DeepCopy(sliceToRAS);
  // The matrix was changed inside the node, so Modified() announces the change on the node itself.
  slice->Modified();
  vtkNew<vtkKSDLClipNode> clip;
  setup.Scene->AddNode(clip);
  // Keep the negative side: x below the middle.
  clip->AddAndObserveClippingNodeID(slice->GetID(), vtkKSDLClipNode::ClipNegativeSpace);
  if (unionOfTwo)
  {
    // With a second plane that keeps nothing of the volume, the union is the first side.
    vtkNew<vtkKSDLSliceNode> far;
    setup.Scene->AddNode(far);
    vtkNew<vtkMatrix4x4> farToRAS;
    farToRAS->DeepCopy(sliceToRAS);
    // Its positive side begins 50 mm beyond the volume and so holds no voxel. The union adds
    // nothing to the kept half, but it has two active nodes, which rules out the fast way.
    farToRAS->SetElement(0, 3, bounds[1] + 50);
    far->GetSliceToRAS()->DeepCopy(farToRAS);
    far->Modified();
    clip->AddAndObserveClippingNodeID(far->GetID(), vtkKSDLClipNode::ClipPositiveSpace);
    clip->SetClipType(vtkKSDLClipNode::ClipUnion);
  }
  node->SetAndObserveClipNodeID(clip->GetID());
  // Asked before clipping is switched on, because the answer depends only on the clip node and not
  // on that switch.
  QCOMPARE(node->IsFastClippingAvailable(), !unionOfTwo);
  // The clip node does nothing while clipping is off.
  QVERIFY(differingPixels(setup.grab(), whole, outline) < 20);
  // The same clip node now takes effect; the grab before this line showed that it does nothing by
  // itself.
  node->SetClipping(1);
  const QImage clipped = setup.grab();
  const int lowerShown = differingPixels(clipped, empty, lower);
  const int upperShown = differingPixels(clipped, empty, upper);
  QVERIFY2(lowerShown > wholeLower * 6 / 10, qPrintable(QString("%1 of %2").arg(lowerShown).arg(wholeLower)));
  QVERIFY2(upperShown < wholeUpper / 50, qPrintable(QString("%1 of %2").arg(upperShown).arg(wholeUpper)));
  // Moving the slice moves the cut.
  sliceToRAS->SetElement(0, 3, bounds[0] - 10);
  // The node holds its own copy, so the local matrix is changed and copied in again. The plane now
  // lies 10 mm below the smallest x, and its negative side contains no part of the volume.
  slice->GetSliceToRAS()->DeepCopy(sliceToRAS);
  slice->Modified();
  // In the row with two planes neither kept side reaches the volume, so both rows must end with an
  // empty view.
  QVERIFY(differingPixels(setup.grab(), empty, outline) < 30);
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::otherViewOrHidden()
{
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* node = setup.addDisplayNode<vtkKSDLGPURayCastVolumeRenderingDisplayNode>();
  node->SetVisibility(0);
  setup.showVolume();
  const QImage empty = setup.grab();
  node->SetVisibility(1);
  // The empty grab serves as well as any other, since the outline depends on the camera and the
  // image size and not on the pixels.
  const QRect outline = setup.outline(empty);
  QVERIFY(differingPixels(setup.grab(), empty, outline) > 100);
  node->AddViewNodeID("vtkKSDLViewNodeElsewhere");
  // An empty list of views means all views. One entry makes the list binding, and as it names
  // another view, this one must show nothing.
  QVERIFY(differingPixels(setup.grab(), empty, outline) < 10);
  node->AddViewNodeID(setup.ViewNode->GetID());
  // Entries add up: with its own ID also in the list, the view draws the volume again.
  QVERIFY(differingPixels(setup.grab(), empty, outline) > 100);
  node->SetVisibility3D(0);
  QVERIFY(differingPixels(setup.grab(), empty, outline) < 10);
  node->SetVisibility3D(1);
  // Without a volume property there is nothing to draw.
  node->SetAndObserveVolumePropertyNodeID(nullptr);
  QVERIFY(differingPixels(setup.grab(), empty, outline) < 10);
  // A node without a property is dropped from the count as well, not merely left undrawn.
  QCOMPARE(setup.manager()->GetNumberOfDisplayedVolumes(), 0);
  node->SetAndObserveVolumePropertyNodeID(setup.Property->GetID());
  // Checked without a grab or a wait in between, so the manager has to react to the reference
  // change at once.
  QCOMPARE(setup.manager()->GetNumberOfDisplayedVolumes(), 1);
  // Releasing graphics memory of hidden volumes keeps them drawable.
  setup.ViewNode->SetAutoReleaseGraphicsResources(true);
  // Hiding now also lets go of graphics memory, so showing the volume again has to load it anew.
  node->SetVisibility(0);
  QVERIFY(differingPixels(setup.grab(), empty, outline) < 10);
  node->SetVisibility(1);
  QVERIFY(differingPixels(setup.grab(), empty, outline) > 100);
  // The display node leaving the scene takes its rendering along.
  setup.Scene->RemoveNode(node);
  // The pointer node is not used after the removal, because the scene may have been what kept it
  // alive.
  QCOMPARE(setup.manager()->GetNumberOfDisplayedVolumes(), 0);
  QVERIFY(differingPixels(setup.grab(), empty, outline) < 10);
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::techniquesOfView()
{
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* gpuNode = setup.addDisplayNode<vtkKSDLGPURayCastVolumeRenderingDisplayNode>();
  gpuNode->SetVisibility(1);
  settle();
  // The same mapper pointer is read through the whole test, so each view setting has to reach this
  // existing mapper and not a new one.
  auto* gpu = vtkGPUVolumeRayCastMapper::SafeDownCast(setup.manager()->GetVolumeMapper(gpuNode));
  QVERIFY(gpu);
  // Normal quality: half the smallest spacing (1 mm of 2 mm voxels), no
  // automatic adjustment; the mapper counts in voxels of its input.
  QCOMPARE(setup.ViewNode->GetVolumeRenderingQuality(), int(vtkKSDLViewNode::Normal));
  // The manager answers in mm and the mapper in voxels: 1.0 mm divided by 2 mm gives 0.5. QCOMPARE
  // wants both sides of one type, hence 0.5f for the float getter and int() around the
  // enumerators.
  QCOMPARE(setup.manager()->GetSampleDistance(gpuNode), 1.0);
  QCOMPARE(gpu->GetAutoAdjustSampleDistances(), 0);
  QCOMPARE(gpu->GetSampleDistance(), 0.5f);
  setup.ViewNode->SetVolumeRenderingQuality(vtkKSDLViewNode::Maximum);
  // A tenth of the voxel spacing: 0.2 mm, or 0.1 voxel for the mapper.
  QCOMPARE(setup.manager()->GetSampleDistance(gpuNode), 0.2);
  QCOMPARE(gpu->GetSampleDistance(), 0.1f);
  setup.ViewNode->SetVolumeRenderingQuality(vtkKSDLViewNode::Adaptive);
  // Only the adaptive quality lets the mapper change its sample distance by itself; normal quality
  // had it at 0 above.
  QCOMPARE(gpu->GetAutoAdjustSampleDistances(), 1);
  setup.ViewNode->SetExpectedFPS(20);
  // The frame rate goes to the interactor of the view and not to a mapper.
  QCOMPARE(setup.Widget->threeDView()->interactor()->GetDesiredUpdateRate(), 20.0);
  setup.ViewNode->SetRaycastTechnique(vtkKSDLViewNode::MaximumIntensityProjection);
  QCOMPARE(gpu->GetBlendMode(), int(vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND));
  setup.ViewNode->SetRaycastTechnique(vtkKSDLViewNode::MinimumIntensityProjection);
  QCOMPARE(gpu->GetBlendMode(), int(vtkVolumeMapper::MINIMUM_INTENSITY_BLEND));
  setup.ViewNode->SetRaycastTechnique(vtkKSDLViewNode::Composite);
  QCOMPARE(gpu->GetBlendMode(), int(vtkVolumeMapper::COMPOSITE_BLEND));
  setup.ViewNode->SetVolumeRenderingSurfaceSmoothing(true);
  QCOMPARE(gpu->GetUseJittering(), 1);
  setup.ViewNode->SetGPUMemorySize(512);
  // The view node counts in megabytes, the mapper in bytes: 512 becomes 536870912.
  QCOMPARE(gpu->GetMaxMemoryInBytes(), vtkIdType(512) * 1024 * 1024);
  // A shader property of the display node reaches the GPU volume.
  vtkShaderProperty* shader = gpuNode->GetOrCreateShaderPropertyNode(setup.Scene)->GetShaderProperty();
  settle();
  // Compares pointers: the volume has to use the very object of the shader property node, so that
  // later edits of it take effect.
  QCOMPARE(setup.manager()->GetVolumeActor(gpuNode)->GetShaderProperty(), shader);
  // The CPU mapper takes the same settings.
  vtkKSDLVolumeRenderingDisplayNode* cpuNode = setup.addDisplayNode<vtkKSDLCPURayCastVolumeRenderingDisplayNode>();
  cpuNode->SetVisibility(1);
  settle();
  auto* cpu = vtkFixedPointVolumeRayCastMapper::SafeDownCast(setup.manager()->GetVolumeMapper(cpuNode));
  QVERIFY(cpu);
  // The view is still at adaptive quality from above, so a mapper made later has to start with the
  // present settings and not only follow changes.
  QCOMPARE(cpu->GetAutoAdjustSampleDistances(), 1);
  setup.ViewNode->SetVolumeRenderingQuality(vtkKSDLViewNode::Normal);
  QCOMPARE(cpu->GetAutoAdjustSampleDistances(), 0);
  QCOMPARE(cpu->GetSampleDistance(), 0.5f);
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::methodChangeKeepsDrawing()
{
  // The rendering stays a GPU one throughout. What changes under it is first the image of the
  // volume and then the whole scene.
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* node = setup.addDisplayNode<vtkKSDLGPURayCastVolumeRenderingDisplayNode>();
  node->SetVisibility(0);
  setup.showVolume();
  const QImage empty = setup.grab();
  node->SetVisibility(1);
  const QRect outline = setup.outline(empty);
  QVERIFY(differingPixels(setup.grab(), empty, outline) > 100);
  // A new image for the volume is drawn as well.
  vtkNew<vtkImageData> image;
  // The voxels are equal but the object is new, so the volume looks as before only if the
  // rendering has moved on to the new image.
  image->DeepCopy(setup.Volume->GetImageData());
  setup.Volume->SetAndObserveImageData(image);
  QCOMPARE(setup.manager()->GetNumberOfDisplayedVolumes(), 1);
  QVERIFY(differingPixels(setup.grab(), empty, outline) > 100);
  // The scene closing leaves the view empty.
  setup.Scene->Clear(0);
  // The manager outlives the cleared scene content and must have let go of its volume. The plain
  // node pointers are not used after the clearing.
  QCOMPARE(setup.manager()->GetNumberOfDisplayedVolumes(), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayableManagerTester::cpuVolumeInsideTranslucentBox()
{
  // A CPU-rendered volume inside a translucent box (as a shown ROI is) looks
  // the same with the view's depth peeling on as with it off.
  ViewSetup setup;
  QVERIFY(setup.Volume);
  QVERIFY(QTest::qWaitForWindowExposed(setup.Widget.get()));
  vtkKSDLVolumeRenderingDisplayNode* node = setup.addDisplayNode<vtkKSDLCPURayCastVolumeRenderingDisplayNode>();
  node->SetVisibility(0);
  setup.showVolume();
  double bounds[6];
  setup.Volume->GetRASBounds(bounds);
  vtkNew<vtkCubeSource> box;
  // The box is 10 mm larger on every side, so the volume lies wholly inside it and each view ray
  // to the volume passes through a translucent face first.
  box->SetBounds(bounds[0] - 10, bounds[1] + 10, bounds[2] - 10, bounds[3] + 10, bounds[4] - 10, bounds[5] + 10);
  vtkNew<vtkPolyDataMapper> boxMapper;
  boxMapper->SetInputConnection(box->GetOutputPort());
  vtkNew<vtkActor> boxActor;
  boxActor->SetMapper(boxMapper);
  boxActor->GetProperty()->SetColor(0.2, 0.4, 1.0);
  boxActor->GetProperty()->SetOpacity(0.3);
  // The actor goes straight into the renderer and not through the scene, so the test removes it by
  // hand at the end.
  setup.renderer()->AddActor(boxActor);

  setup.ViewNode->SetUseDepthPeeling(1);
  const QImage boxOnly = setup.grab();
  // With peeling on and no CPU rendering visible, the renderer peels volumes along with surfaces.
  // This is the state that has to return at the end of the test.
  QVERIFY(setup.renderer()->GetUseDepthPeelingForVolumes());
  node->SetVisibility(1);
  const QImage peeled = setup.grab();
  // Showing the CPU volume must not switch off the peeling of the surfaces.
  QVERIFY(setup.renderer()->GetUseDepthPeeling());
  setup.ViewNode->SetUseDepthPeeling(0);
  const QImage plain = setup.grab();
  QVERIFY(!setup.renderer()->GetUseDepthPeeling());

  const QRect outline = setup.outline(plain);
  // Proves that the volume shows through the box; without it, two pictures that both lack the
  // volume would pass the comparison below.
  QVERIFY(differingPixels(plain, boxOnly, outline) > 100);
  const int area = outline.intersected(plain.rect()).width() * outline.intersected(plain.rect()).height();
  const int differing = differingPixels(peeled, plain, outline);
  // Up to 2 percent of the outline may differ: for 40000 pixels, fewer than 800.
  QVERIFY2(differing < area / 50, qPrintable(QString("%1 of %2 pixels differ").arg(differing).arg(area)));

  // Without a CPU-rendered volume the view peels volumes again.
  setup.ViewNode->SetUseDepthPeeling(1);
  node->SetVisibility(0);
  // The picture is not needed. The call is made for its event handling and render, after which the
  // flag is read.
  setup.grab();
  QVERIFY(setup.renderer()->GetUseDepthPeelingForVolumes());
  setup.renderer()->RemoveActor(boxActor);
}

// Supplies main with an application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(vtkKSDLVolumeRenderingDisplayableManagerTester)
#include "vtkKSDLVolumeRenderingDisplayableManagerTest.moc"
