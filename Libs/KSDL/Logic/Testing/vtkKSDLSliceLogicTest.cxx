// Tests of the slice and view logics: reslicing volumes of known voxels for
// the three orientations, rotated volumes and window/level; label outlines;
// compositing and thick-slab modes; fitting, snapping and resizing; linked
// views through the interaction brackets; volume selection propagation; the
// slice plane model; 3D view and camera nodes by layout name; what tensor,
// diffusion-weighted and vector volumes show as their display nodes say.

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLSliceLayerLogic.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLViewLogic.h>

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>
#include <vtkKSDLDiffusionTensorVolumeNode.h>
#include <vtkKSDLDiffusionWeightedVolumeDisplayNode.h>
#include <vtkKSDLDiffusionWeightedVolumeNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVectorVolumeDisplayNode.h>
#include <vtkKSDLVectorVolumeNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QtTest>

#include <cmath>
#include <functional>

namespace
{
// Builds small scenes with volumes whose voxel values are computed from their indices, shows them
// through the slice and view logics, and compares the pixels and node properties that result with
// numbers worked out by hand. The helpers here make the volumes, fix the window/level, and read
// pixels at three stages: the resliced scalars, one layer's colours and the composited image. The
// usual order in a test is volume, display settings, composite node, fit to the view, then slice
// offset, and only then reading a pixel. Most tests are driven by a table of rows, and each test
// builds its own scene, so nothing carries over between them.
typedef std::function<double(int, int, int)> VoxelFunction;

/// A scalar (or label-map) volume of \a dims voxels with the given geometry,
/// voxel (i, j, k) holding f(i, j, k), added to \a scene with its display node.
vtkKSDLVolumeNode* AddVolume(vtkKSDLScene* scene, const int dims[3], const double spacing[3], const double dirs[9],
  const VoxelFunction& f, bool label = false, const char* name = "volume", int scalarType = VTK_SHORT)
{
  // The image carries only the voxel values and its dimensions. Spacing, origin and directions are
  // set on the volume node further down, so a test that needs another geometry changes the node
  // and not the image.
  vtkNew<vtkImageData> image;
  image->SetDimensions(dims[0], dims[1], dims[2]);
  image->AllocateScalars(scalarType, 1);
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        // The double from f is converted to the scalar type asked for, so f has to return values
        // which that type can hold: 999, the largest value of i + 10 j + 100 k on ten voxels a
        // side, fits the default short.
        image->SetScalarComponentFromDouble(i, j, k, 0, f(i, j, k));
      }
    }
  }
  vtkSmartPointer<vtkKSDLVolumeNode> volume;
  if (label)
  {
    volume = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  }
  else
  {
    volume = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  }
  volume->SetName(name);
  volume->SetSpacing(spacing[0], spacing[1], spacing[2]);
  volume->SetOrigin(0.0, 0.0, 0.0);
  // The nine numbers are read axis by axis, not row by row: the first three are the RAS direction
  // of i, the next three that of j, the last three that of k. With 0, 1, 0, -1, 0, 0, 0, 0, 1 a
  // step along i goes to anterior and a step along j to left, which is what the rotated rows of
  // reslicedPixels count on.
  volume->SetIJKToRASDirections(dirs[0], dirs[1], dirs[2], dirs[3], dirs[4], dirs[5], dirs[6], dirs[7], dirs[8]);
  volume->SetAndObserveImageData(image);
  // The scene holds the node from here on, and the local smart pointer lets go of it on return.
  // Callers get a plain pointer that they don't own and that is valid while the scene keeps the
  // node. The display node is made only after the volume is in the scene.
  vtkKSDLVolumeNode* added = vtkKSDLVolumeNode::SafeDownCast(scene->AddNode(volume));
  added->CreateDefaultDisplayNodes();
  return added;
}

const double Identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
const double Unit[3] = { 1, 1, 1 };

/// Fixed window and level on the volume's display node; false without one.
bool SetWindowLevel(vtkKSDLVolumeNode* volume, double window, double level)
{
  // Tensor, diffusion-weighted and vector volumes go through here as well, because their display
  // nodes cast to the scalar display class too. A missing display node or one of another class
  // gives null and so false, which most callers check with QVERIFY.
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  if (!display)
  {
    return false;
  }
  // The automatic mode is switched off so that the greys depend on the two numbers given here and
  // not on the range of the voxel values. The tests calculate their greys from the same two
  // numbers.
  display->SetAutoWindowLevel(0);
  display->SetWindowLevel(window, level);
  return true;
}

/// Pixel (x, y) of the logic's RGBA output.
std::array<int, 4> Pixel(vtkKSDLSliceLogic* logic, int x, int y)
{
  vtkImageData* image = logic->GetImageData();
  // The -1 entries stand for "no such pixel". No byte can be -1, so a comparison with an alpha of
  // 0 or 255 fails for a pixel outside the image instead of passing by accident.
  std::array<int, 4> rgba = { -1, -1, -1, -1 };
  int extent[6];
  image->GetExtent(extent);
  if (x < extent[0] || x > extent[1] || y < extent[2] || y > extent[3] || image->GetNumberOfScalarComponents() != 4)
  {
    return rgba;
  }
  // The pointer is used as bytes, so the composited image has to be of unsigned char type.
  // GetScalarPointer takes indices within the extent, which is why the test above comes first.
  unsigned char* p = static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0));
  for (int c = 0; c < 4; ++c)
  {
    rgba[c] = p[c];
  }
  return rgba;
}

/// Value of the resliced scalars of a layer at pixel (x, y).
double ReslicedValue(vtkKSDLSliceLayerLogic* layer, int x, int y)
{
  // No port means that the layer has nothing to reslice. The value returned then is far from all
  // voxel values used here, so a comparison fails plainly.
  vtkAlgorithmOutput* port = layer->GetReslicedImageDataConnection();
  if (!port)
  {
    return -1e9;
  }
  // The producer is updated by hand because reading the output object alone does not run the
  // pipeline. Without this a pixel read after a change of transform, offset or display mode would
  // still hold the earlier result. Unlike Pixel and LayerPixel there is no check of the extent, so
  // x and y must lie inside the view.
  port->GetProducer()->Update();
  vtkImageData* image = vtkImageData::SafeDownCast(port->GetProducer()->GetOutputDataObject(0));
  return image->GetScalarComponentAsDouble(x, y, 0, 0);
}

/// Pixel (x, y) of a layer's own RGBA output (before compositing).
std::array<int, 4> LayerPixel(vtkKSDLSliceLayerLogic* layer, int x, int y)
{
  std::array<int, 4> rgba = { -1, -1, -1, -1 };
  vtkAlgorithmOutput* port = layer->GetImageDataConnection();
  if (!port)
  {
    return rgba;
  }
  port->GetProducer()->Update();
  vtkImageData* image = vtkImageData::SafeDownCast(port->GetProducer()->GetOutputDataObject(0));
  int extent[6];
  image->GetExtent(extent);
  // Besides the extent and the four components the scalar type is tested, since the bytes are read
  // through a cast. Whatever doesn't fit returns the -1 entries, as for a layer without an output
  // port.
  if (x < extent[0] || x > extent[1] || y < extent[2] || y > extent[3] || image->GetNumberOfScalarComponents() != 4 ||
      image->GetScalarType() != VTK_UNSIGNED_CHAR)
  {
    return rgba;
  }
  unsigned char* p = static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0));
  for (int c = 0; c < 4; ++c)
  {
    rgba[c] = p[c];
  }
  return rgba;
}

/// Grey of \a value through window/level (0-255).
double Windowed(double value, double window, double level)
{
  // The window is the width of the value range shown and the level its middle. With window 4 and
  // level 2 the range is 0 to 4, so 1 gives 63.75, 2 gives 127.5 and 5 is cut to 255. The window
  // must not be zero. The result is not rounded, so callers compare with a tolerance of a grey
  // step or so.
  return std::max(0.0, std::min(255.0, (value - (level - 0.5 * window)) * 255.0 / window));
}

typedef std::function<double(int, int, int, int)> ComponentFunction;

/// \a volume (a new node of the wanted class) on an image of \a dims unit
/// voxels with \a components components of \a scalarType, component c of
/// voxel (i, j, k) holding f(i, j, k, c), added to \a scene with its display
/// node. With \a asTensors the 9 components are the point-data tensors (no
/// scalars), as a tensor file gives them.
vtkKSDLVolumeNode* AddComponentVolume(vtkKSDLScene* scene, vtkKSDLVolumeNode* volume, const int dims[3], int components,
  int scalarType, const ComponentFunction& f, bool asTensors = false)
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(dims[0], dims[1], dims[2]);
  vtkSmartPointer<vtkDataArray> values;
  // CreateDataArray returns an array whose reference belongs to the caller. TakeReference hands
  // that reference to the smart pointer, where a plain assignment would add a second one and leak
  // the array.
  values.TakeReference(vtkDataArray::CreateDataArray(scalarType));
  // The component count has to be set before the tuple count, because the memory allocated for the
  // tuples is the product of the two.
  values->SetNumberOfComponents(components);
  values->SetNumberOfTuples(image->GetNumberOfPoints());
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        // Point ids run fastest along i, then j, then k: in a 4 x 4 x 3 image voxel (0, 0, 1) has
        // id 16. The cast makes the multiplication run in vtkIdType instead of int.
        const vtkIdType id = i + dims[0] * (j + dims[1] * static_cast<vtkIdType>(k));
        for (int c = 0; c < components; ++c)
        {
          values->SetComponent(id, c, f(i, j, k, c));
        }
      }
    }
  }
  // Set as tensors, the array leaves the image without scalars, so a display that looks only at
  // scalars finds nothing. The end of tensorModeAndDataChangesUpdateTheSlice depends on that.
  if (asTensors)
  {
    image->GetPointData()->SetTensors(values);
  }
  else
  {
    image->GetPointData()->SetScalars(values);
  }
  volume->SetName("components");
  volume->SetAndObserveImageData(image);
  // No spacing, origin or directions are set here, so the geometry is the one a new volume node
  // starts with. The pixel positions in the tests take it as 1 mm voxels with RAS equal to IJK.
  vtkKSDLVolumeNode* added = vtkKSDLVolumeNode::SafeDownCast(scene->AddNode(volume));
  added->CreateDefaultDisplayNodes();
  return added;
}

/// Tensors (row by row) of a 4 x 4 x 3 volume: isotropic (identity)
/// everywhere but in slice k = 1, row j = 0, where voxel i holds
/// 0: linear along x, 1: planar in x-y, 2: linear along y,
/// 3: eigenvalues 3, 1, 0 along (1, 1, 0), (1, -1, 0) and z.
double TestTensor(int i, int j, int k, int c)
{
  static const double isotropic[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
  // The eigenvalues are chosen to make the invariants simple. The first three tensors have trace
  // 3, like the isotropic one, so only anisotropy or direction tells them apart. The last has
  // trace 4 and eigenvectors off the axes, which shows whether eigenvectors are really computed
  // and not just read from the diagonal.
  static const double special[4][9] = { { 3, 0, 0, 0, 0, 0, 0, 0, 0 }, { 1.5, 0, 0, 0, 1.5, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 3, 0, 0, 0, 0 }, { 2, 1, 0, 1, 2, 0, 0, 0, 0 } };
  // i picks the row of the table without a check, so the volume may be at most four voxels wide
  // along i. ShowTestTensors uses exactly four.
  return (k == 1 && j == 0) ? special[i][c] : isotropic[c];
}

/// A scene with one slice view named \a name on \a background.
struct SliceView
{
  // The scene is declared before the logic and is therefore destroyed after it, so the logic can
  // still let go of its nodes while the scene exists.
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLSliceLogic> Logic;
  SliceView(const char* name = "Red")
  {
    // With scene and name both set the logic has its slice and composite nodes, so a test can use
    // them straight after construction. Tests that don't choose an orientation rely on the axial
    // view that goes with the name Red.
    this->Logic->SetKSDLScene(this->Scene);
    this->Logic->SetName(name);
  }
  vtkKSDLSliceNode* Slice() { return this->Logic->GetSliceNode(); }
  vtkKSDLSliceCompositeNode* Composite() { return this->Logic->GetSliceCompositeNode(); }
};

/// The TestTensor volume (\a asTensors: as point-data tensors, else as 9
/// scalar components) in the background of \a view, shown by its display
/// node in \a invariant with a fixed window/level, on slice k = 1 in a 4 x 4
/// view. Returns the display node (null when the volume got none).
vtkKSDLDiffusionTensorVolumeDisplayNode* ShowTestTensors(SliceView& view, bool asTensors, int invariant, double window,
  double level)
{
  const int dims[3] = { 4, 4, 3 };
  // The temporary vtkNew lives only until the end of this statement. The returned pointer stays
  // valid because the scene has taken its own reference to the node by then.
  vtkKSDLVolumeNode* volume = AddComponentVolume(view.Scene, vtkNew<vtkKSDLDiffusionTensorVolumeNode>(), dims, 9,
    VTK_FLOAT, TestTensor, asTensors);
  vtkKSDLDiffusionTensorVolumeDisplayNode* display =
    vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  if (!display)
  {
    return nullptr;
  }
  // Invariant and window/level are set before the volume is shown. Changing them while the slice
  // is shown is tested separately, in tensorModeAndDataChangesUpdateTheSlice.
  display->SetScalarInvariant(invariant);
  SetWindowLevel(volume, window, level);
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Logic->FitSliceToBackground(4, 4);
  // With 1 mm voxels an offset of 1.0 lies exactly on slice k = 1, the one with the special
  // tensors. The offset is set after the fit, so it doesn't matter where the fit leaves the plane.
  view.Logic->SetSliceOffset(1.0);
  return display;
}

/// The pixel showing TestTensor voxel \a voxel (0-3: voxel (voxel, 0, 1);
/// 4: the isotropic voxel (0, 1, 1)): axial pixel (x, y) shows voxel (3 - x, y).
void TestTensorPixel(int voxel, int& x, int& y)
{
  // Screen left is patient right in an axial view, so x runs against i: voxel 2 is at pixel (1,
  // 0). The isotropic voxel 4 is taken from row j = 1, just above the linear one at (3, 0).
  x = voxel == 4 ? 3 : 3 - voxel;
  y = voxel == 4 ? 1 : 0;
}
} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test: it fills the table for the slot without that ending, which then runs once
// for each row and reads the columns with QFETCH by name and type. A new test has to be declared
// here to be run, and the moc include at the end of the file is needed because the class is
// defined in a source file.
class vtkKSDLSliceLogicTester : public QObject
{
  Q_OBJECT
private slots:
  void nodesByLayoutName();
  void reslicedPixels_data();
  void reslicedPixels();
  void resliceFollowsTransform_data();
  void resliceFollowsTransform();
  void windowLevelByScalarType_data();
  void windowLevelByScalarType();
  void outsideTheVolumeIsTransparent();
  void labelOutline();
  void compositing_data();
  void compositing();
  void clipToTheBackgroundVolume();
  void thickSlab_data();
  void thickSlab();
  void fitSnapAndResize();
  void linkedViewsFollowBrackets();
  void propagateVolumeSelection();
  void sliceModelFollowsPlane();
  void viewLogicNodesAndLinkedCameras();
  void tensorInvariant_data();
  void tensorInvariant();
  void tensorColorOrientation_data();
  void tensorColorOrientation();
  void tensorModeAndDataChangesUpdateTheSlice();
  void diffusionWeightedComponent();
  void vectorVolumeColors_data();
  void vectorVolumeColors();
};

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::nodesByLayoutName()
{
  // The name alone decides the node ID, the layout label and the starting orientation: Yellow
  // gives a sagittal view labelled Y.
  SliceView view("Yellow");
  QVERIFY(view.Slice());
  QVERIFY(view.Composite());
  QCOMPARE(QString(view.Slice()->GetID()), QString("vtkKSDLSliceNodeYellow"));
  QCOMPARE(QString(view.Composite()->GetLayoutName()), QString("Yellow"));
  QCOMPARE(QString(view.Slice()->GetOrientation()), QString("Sagittal"));
  QCOMPARE(QString(view.Slice()->GetLayoutLabel()), QString("Y"));
  // A second logic of the same name shares the nodes.
  vtkNew<vtkKSDLSliceLogic> other;
  other->SetKSDLScene(view.Scene);
  other->SetName("Yellow");
  QCOMPARE(other->GetSliceNode(), view.Slice());
  // The count shows that the second logic found the existing slice node by its layout name and did
  // not add another one.
  QCOMPARE(view.Scene->GetNumberOfNodesByClass("vtkKSDLSliceNode"), 1);
  // Without volumes: a transparent image of the view's size.
  view.Slice()->SetDimensions(8, 6, 1);
  vtkImageData* image = view.Logic->GetImageData();
  QCOMPARE(image->GetDimensions()[0], 8);
  QCOMPARE(image->GetDimensions()[1], 6);
  QCOMPARE(Pixel(view.Logic, 3, 3)[3], 0);
  // Without a volume there is neither an offset range nor a spacing to report. The range call then
  // returns false and the spacing call null, so callers have to check before they read the values.
  double range[2], resolution;
  QVERIFY(!view.Logic->GetSliceOffsetRangeResolution(range, resolution));

  QVERIFY(!view.Logic->GetLowestVolumeSliceSpacing());
  QCOMPARE(vtkKSDLSliceLogic::GetSliceNode(view.Composite()), view.Slice());

  // A logic given only the slice node takes the composite node of its layout.
  vtkNew<vtkKSDLSliceLogic> bySliceNode;
  bySliceNode->SetKSDLScene(view.Scene);
  // No name is given here. The logic gets the layout name from the slice node, and through it the
  // composite node that the other logics use.
  bySliceNode->SetSliceNode(view.Slice());
  QCOMPARE(bySliceNode->GetSliceCompositeNode(), view.Composite());
  bySliceNode->SetKSDLScene(nullptr);

  // Nodes outlive a logic that showed them.
  {
    vtkNew<vtkKSDLSliceLogic> shortLived;
    shortLived->SetKSDLScene(view.Scene);
    shortLived->SetName("Yellow");
    const int dims[3] = { 2, 2, 2 };
    vtkKSDLVolumeNode* volume = AddVolume(view.Scene, dims, Unit, Identity, [](int, int, int) { return 1; });
    view.Composite()->SetBackgroundVolumeID(volume->GetID());
    // The short-lived logic is made to show a volume, so that it has a layer at work on the volume
    // when it is destroyed at the end of the block. The logic named other is detached inside the
    // same block.
    QVERIFY(shortLived->GetBackgroundLayer()->GetVolumeNode() == volume);
    other->SetKSDLScene(nullptr);
  }
  // Taken before the scene is removed, since the logic returns no slice node once it is detached.
  vtkKSDLSliceNode* red = view.Slice();
  view.Logic->SetKSDLScene(nullptr);
  QVERIFY(!view.Logic->GetSliceNode());
  vtkKSDLVolumeNode* shown =
    vtkKSDLVolumeNode::SafeDownCast(view.Scene->GetFirstNodeByClass("vtkKSDLScalarVolumeNode"));
  // Modified() calls the observers of these nodes. The one logic that showed them is gone and the
  // others are detached, so an observer left behind on a node would be called here and reach a
  // logic that no longer follows it.
  shown->GetVolumeDisplayNode()->Modified();
  shown->Modified();
  red->Modified();
  // The name isn't set again: the logic kept it and finds its former node in the scene, not a new
  // one.
  view.Logic->SetKSDLScene(view.Scene);
  QCOMPARE(view.Logic->GetSliceNode(), red);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::reslicedPixels_data()
{
  QTest::addColumn<QString>("orientation");
  QTest::addColumn<bool>("rotated");
  QTest::addColumn<double>("offset");
  QTest::addColumn<double>("window");
  QTest::addColumn<double>("level");
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::addColumn<int>("voxelValue");
  // Voxel (i, j, k) holds i + 10 j + 100 k; RAS = IJK (1 mm voxels) unless
  // rotated (I -> anterior, J -> left: RAS = (-j, i, k)). The 10 x 10 view
  // fits the volume: axial pixel (x, y) shows RAS (9 - x, y, offset).
  QTest::newRow("axial corner") << "Axial" << false << 3.0 << 1000.0 << 500.0 << 0 << 0 << 309;
  QTest::newRow("axial") << "Axial" << false << 3.0 << 1000.0 << 500.0 << 2 << 7 << 377;
  // In the sagittal view x runs from anterior to posterior and y upwards. With the offset along R,
  // pixel (1, 8) shows i = 6, j = 9 - 1 = 8 and k = 8, which gives 886.
  QTest::newRow("sagittal") << "Sagittal" << false << 6.0 << 1000.0 << 500.0 << 1 << 8 << 886;
  QTest::newRow("coronal") << "Coronal" << false << 2.0 << 1000.0 << 500.0 << 4 << 5 << 525;
  // The rotated volume reaches from R = -9 to 0, so the fitted view starts at R = 0 and pixel (2,
  // 7) shows R = -2, A = 7. That is j = 2 and i = 7, hence 327 where the unrotated volume gives
  // 377.
  QTest::newRow("rotated axial") << "Axial" << true << 3.0 << 1000.0 << 500.0 << 2 << 7 << 327;
  QTest::newRow("rotated coronal") << "Coronal" << true << 4.0 << 1000.0 << 500.0 << 3 << 6 << 634;
  // Window 100 around 350 shows 300 to 400, so 309 becomes 9 * 2.55, about 23. In the two rows
  // after it the values 886 and 525 lie outside their ranges of 300 to 400 and 700 to 800 and are
  // cut to white and black.
  QTest::newRow("narrow window") << "Axial" << false << 3.0 << 100.0 << 350.0 << 0 << 0 << 309;
  QTest::newRow("above the window") << "Sagittal" << false << 6.0 << 100.0 << 350.0 << 1 << 8 << 886;
  QTest::newRow("below the window") << "Coronal" << false << 2.0 << 100.0 << 750.0 << 4 << 5 << 525;
}

void vtkKSDLSliceLogicTester::reslicedPixels()
{
  QFETCH(QString, orientation);
  QFETCH(bool, rotated);
  QFETCH(double, offset);
  QFETCH(double, window);
  QFETCH(double, level);
  QFETCH(int, x);
  QFETCH(int, y);
  QFETCH(int, voxelValue);
  SliceView view;
  const int dims[3] = { 10, 10, 10 };
  const double rotatedDirs[9] = { 0, 1, 0, -1, 0, 0, 0, 0, 1 };
  vtkKSDLVolumeNode* volume = AddVolume(view.Scene, dims, Unit, rotated ? rotatedDirs : Identity,
    [](int i, int j, int k) { return i + 10 * j + 100 * k; });
  QVERIFY(SetWindowLevel(volume, window, level));
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Slice()->SetOrientation(orientation.toLatin1().constData());
  view.Logic->FitSliceToBackground(10, 10);
  // 10 voxels of 1 mm in 10 pixels give 1 mm pixels whose centres fall on voxel centres. Only then
  // can the resliced value be compared exactly with a voxel, with no mixing of neighbours.
  QCOMPARE(view.Slice()->GetFieldOfView()[0], 10.0);
  // The offset comes after the fit, so the plane under test doesn't depend on where the fit puts
  // the slice. The orientation is set before the fit because the fit works out the in-plane size
  // for the current orientation.
  view.Logic->SetSliceOffset(offset);

  // The resliced scalars are the voxel values.
  QCOMPARE(ReslicedValue(view.Logic->GetBackgroundLayer(), x, y), double(voxelValue));
  // Window/level to grey, opaque.
  double grey = (voxelValue - (level - 0.5 * window)) * 255.0 / window;
  grey = std::max(0.0, std::min(255.0, grey));
  std::array<int, 4> rgba = Pixel(view.Logic, x, y);
  // A difference of one grey step is allowed because the exact value is a fraction and the pixel a
  // whole number, rounded one way or the other.
  QVERIFY2(std::abs(rgba[0] - grey) <= 1.0, qPrintable(QString("grey %1, expected %2").arg(rgba[0]).arg(grey)));
  QCOMPARE(rgba[1], rgba[0]);
  QCOMPARE(rgba[2], rgba[0]);
  QCOMPARE(rgba[3], 255);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::resliceFollowsTransform_data()
{
  // The volume under a transform whose matrix is set before or after the
  // volume is shown, or whose parent is set afterwards: the slice shows the
  // voxel the moved volume has under the pixel.
  QTest::addColumn<QString>("when");
  QTest::newRow("matrix edited while shown") << "edited";
  QTest::newRow("parent of the transform set while shown") << "parent";
  QTest::newRow("moved before it was shown") << "before";
}

// Reads one pixel before and after the move. Voxels next to each other along i differ by 1, so a
// move of 2 mm changes the value by 2, while a slice that missed the change gives 0.
void vtkKSDLSliceLogicTester::resliceFollowsTransform()
{
  QFETCH(QString, when);
  SliceView view;
  const int dims[3] = { 10, 10, 10 };
  vtkKSDLVolumeNode* volume =
    AddVolume(view.Scene, dims, Unit, Identity, [](int i, int j, int k) { return i + 10 * j + 100 * k; });
  auto* transform = vtkKSDLTransformNode::SafeDownCast(view.Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
  volume->SetAndObserveTransformNodeID(transform->GetID());
  vtkNew<vtkMatrix4x4> shift;
  shift->SetElement(0, 3, 2.0); // 2 mm along R: the pixel shows the voxel 2 further along i
  // In the "parent" case the volume's own transform keeps its identity matrix and the shift sits
  // in a second node. The volume then moves only if the slice also takes in the transforms above
  // the one it refers to.
  vtkKSDLTransformNode* moved = transform;
  if (when == "parent")
  {
    moved = vtkKSDLTransformNode::SafeDownCast(view.Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
  }
  if (when == "before")
  {
    transform->SetMatrixTransformToParent(shift);
  }
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Slice()->SetOrientation("Axial");
  view.Logic->FitSliceToBackground(10, 10);
  view.Logic->SetSliceOffset(3.0);
  // Pixel (5, 5) is well inside the volume, so it still shows a voxel after a move of two voxels
  // either way. Nearer the edge the value could come from outside the volume.
  const double shown = ReslicedValue(view.Logic->GetBackgroundLayer(), 5, 5);
  if (when == "edited")
  {
    transform->SetMatrixTransformToParent(shift);
  }
  else if (when == "parent")
  {
    moved->SetMatrixTransformToParent(shift);
    // The parent already holds the shift when it is attached, so attaching it is the step that
    // moves the volume here. No matrix changes afterwards that could trigger the update instead.
    transform->SetAndObserveTransformNodeID(moved->GetID());
  }
  const double after = ReslicedValue(view.Logic->GetBackgroundLayer(), 5, 5);
  if (when == "before")
  {
    // Shown where the transform puts it from the start: without the
    // transform the same pixel shows another voxel of the row.
    volume->SetAndObserveTransformNodeID(nullptr);
    QCOMPARE(std::abs(ReslicedValue(view.Logic->GetBackgroundLayer(), 5, 5) - after), 2.0);
  }
  else
  {
    // The absolute difference is compared, so the test settles the size of the move and not its
    // direction.
    QCOMPARE(std::abs(after - shown), 2.0);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::windowLevelByScalarType_data()
{
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<double>("window");
  QTest::addColumn<double>("level");
  QTest::addColumn<bool>("threshold");
  QTest::addColumn<int>("voxelValue");
  QTest::addColumn<int>("alpha");
  // 255 / 127.5 is what automatic window/level gives on full-range 8-bit data.
  QTest::newRow("8-bit 255/127.5 black") << VTK_UNSIGNED_CHAR << 255.0 << 127.5 << false << 0 << 255;
  QTest::newRow("8-bit 255/127.5 mid") << VTK_UNSIGNED_CHAR << 255.0 << 127.5 << false << 100 << 255;
  QTest::newRow("8-bit 255/127.5 white") << VTK_UNSIGNED_CHAR << 255.0 << 127.5 << false << 255 << 255;
  QTest::newRow("8-bit 255/127.5 thresholded in") << VTK_UNSIGNED_CHAR << 255.0 << 127.5 << true << 200 << 255;
  // Thresholded rows show 20 to 255 only, so 10 is hidden although the window covers it. Hidden
  // means alpha 0, not black.
  QTest::newRow("8-bit 255/127.5 thresholded out") << VTK_UNSIGNED_CHAR << 255.0 << 127.5 << true << 10 << 0;
  // A window one wider than the 8-bit range is not the plain one-to-one case: 100 becomes 100.5 *
  // 255 / 256, about 100.1. Window 100 around 50 in the next row turns 30 into 76.5.
  QTest::newRow("8-bit 256/127.5") << VTK_UNSIGNED_CHAR << 256.0 << 127.5 << false << 100 << 255;
  QTest::newRow("8-bit 100/50") << VTK_UNSIGNED_CHAR << 100.0 << 50.0 << false << 30 << 255;
  QTest::newRow("16-bit 255/127.5") << VTK_UNSIGNED_SHORT << 255.0 << 127.5 << false << 100 << 255;
  QTest::newRow("16-bit 255/127.5 above") << VTK_UNSIGNED_SHORT << 255.0 << 127.5 << false << 3000 << 255;
  // 1000 * 255 / 4096 is about 62. The value itself doesn't fit into a byte, so it has to be
  // windowed before it is cut down to 8 bits.
  QTest::newRow("16-bit 4096/2048") << VTK_UNSIGNED_SHORT << 4096.0 << 2048.0 << false << 1000 << 255;
  QTest::newRow("16-bit signed 255/127.5 thresholded out") << VTK_SHORT << 255.0 << 127.5 << true << -5 << 0;
}

void vtkKSDLSliceLogicTester::windowLevelByScalarType()
{
  QFETCH(int, scalarType);
  QFETCH(double, window);
  QFETCH(double, level);
  QFETCH(bool, threshold);
  QFETCH(int, voxelValue);
  QFETCH(int, alpha);
  SliceView view;
  const int dims[3] = { 4, 4, 4 };
  // All voxels hold the same value, so neither the pixel read nor interpolation between voxels can
  // affect the result. Only the scalar type, the window/level and the threshold do.
  vtkKSDLVolumeNode* volume = AddVolume(
    view.Scene, dims, Unit, Identity, [voxelValue](int, int, int) { return voxelValue; }, false, "volume", scalarType);
  QVERIFY(SetWindowLevel(volume, window, level));
  if (threshold)
  {
    // Shows 20-255 only.
    vtkKSDLScalarVolumeDisplayNode* display =
      vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
    // The automatic threshold is switched off before the range is set, so that the range used is
    // 20 to 255 and not one found from the data.
    display->SetAutoThreshold(0);
    display->SetThreshold(20, 255);
    display->SetApplyThreshold(1);
  }
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Logic->FitSliceToBackground(4, 4);
  view.Logic->SetSliceOffset(1.0);
  QCOMPARE(ReslicedValue(view.Logic->GetBackgroundLayer(), 2, 2), double(voxelValue));
  double grey = (voxelValue - (level - 0.5 * window)) * 255.0 / window;
  grey = std::max(0.0, std::min(255.0, grey));
  std::array<int, 4> rgba = Pixel(view.Logic, 2, 2);
  QCOMPARE(rgba[3], alpha);
  // The colour is compared only when the pixel is visible. For a hidden pixel alpha is what
  // counts, and the test makes no demand on the colour beneath it.
  if (alpha != 0)
  {
    QVERIFY2(std::abs(rgba[0] - grey) <= 1.0, qPrintable(QString("grey %1, expected %2").arg(rgba[0]).arg(grey)));
    QCOMPARE(rgba[1], rgba[0]);
    QCOMPARE(rgba[2], rgba[0]);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::outsideTheVolumeIsTransparent()
{
  SliceView view;
  const int dims[3] = { 10, 10, 10 };
  vtkKSDLVolumeNode* volume = AddVolume(view.Scene, dims, Unit, Identity, [](int, int, int) { return 500; });
  QVERIFY(SetWindowLevel(volume, 1000, 500));
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Logic->FitSliceToBackground(10, 10);
  // Twice the field of view: the outer ring of pixels is outside.
  view.Slice()->SetDimensions(20, 20, 1);
  view.Slice()->SetFieldOfView(20, 20, 1);
  QCOMPARE(Pixel(view.Logic, 0, 0)[3], 0);
  QCOMPARE(Pixel(view.Logic, 19, 10)[3], 0);
  QCOMPARE(Pixel(view.Logic, 10, 10)[3], 255);
  // 500 is the level and so maps to 127.5. The tolerance accepts 127 as well as 128.
  QVERIFY(std::abs(Pixel(view.Logic, 10, 10)[0] - 127) <= 1);
  // The threshold hides values outside its range.
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  display->SetAutoThreshold(0);
  display->SetThreshold(600, 900);
  display->SetApplyThreshold(1);
  // From here on only the display node changes, with the image read after each change. This also
  // checks that a new threshold reaches the slice without the volume or the view being touched.
  QCOMPARE(Pixel(view.Logic, 10, 10)[3], 0);
  display->SetThreshold(400, 900);
  QCOMPARE(Pixel(view.Logic, 10, 10)[3], 255);
  // On whole-number voxels a fractional bound keeps exactly the values of
  // the range shown: 500 lies below 500.5 and within 499.5 to 500.5.
  display->SetThreshold(500.5, 900);
  QCOMPARE(Pixel(view.Logic, 10, 10)[3], 0);
  display->SetThreshold(499.5, 500.5);
  QCOMPARE(Pixel(view.Logic, 10, 10)[3], 255);
  display->SetThreshold(0, 499.9);
  QCOMPARE(Pixel(view.Logic, 10, 10)[3], 0);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::labelOutline()
{
  SliceView view;
  const int dims[3] = { 10, 10, 3 };
  // Label 3 in voxels i, j in 3..6 of every slice.
  vtkKSDLVolumeNode* labels = AddVolume(
    view.Scene, dims, Unit, Identity, [](int i, int j, int) { return (i >= 3 && i <= 6 && j >= 3 && j <= 6) ? 3 : 0; },
    true, "labels");
  view.Composite()->SetLabelVolumeID(labels->GetID());
  view.Composite()->SetLabelOpacity(1.0);
  // Fitted to the label volume by name, as there is no background volume in this view to fit to.
  view.Logic->FitSliceToVolume(labels, 10, 10);
  view.Logic->SetSliceOffset(1.0);
  // Axial pixel (x, y) shows voxel (9 - x, y).
  auto labelled = [&view](int i, int j) { return Pixel(view.Logic, 9 - i, j)[3] > 0; };
  QVERIFY(labelled(4, 4));
  QVERIFY(labelled(3, 5));
  QVERIFY(!labelled(2, 5));
  // Read while the labels are still filled, to compare with the outline later: the outline has to
  // keep the label's colour.
  std::array<int, 4> filled = Pixel(view.Logic, 9 - 4, 4);

  view.Slice()->SetUseLabelOutline(1);
  // With 1 mm pixels the outline is one voxel wide, on the ring where i or j is 3 or 6. The voxels
  // with both indices 4 or 5 are inside and turn transparent.
  QVERIFY(labelled(3, 3));
  QVERIFY(labelled(6, 4));
  QVERIFY(labelled(5, 6));
  QVERIFY(!labelled(4, 4)); // inside
  QVERIFY(!labelled(5, 5));
  QVERIFY(!labelled(1, 1)); // background stays clear
  std::array<int, 4> edge = Pixel(view.Logic, 9 - 3, 4);
  QCOMPARE(edge[0], filled[0]);
  QCOMPARE(edge[1], filled[1]);
  QCOMPARE(edge[2], filled[2]);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::compositing_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<double>("opacity");
  QTest::addColumn<int>("expected");
  // Background grey 100, foreground grey 200.
  QTest::newRow("alpha") << int(vtkKSDLSliceCompositeNode::Alpha) << 0.25 << 125;
  QTest::newRow("alpha, opaque foreground") << int(vtkKSDLSliceCompositeNode::Alpha) << 1.0 << 200;
  QTest::newRow("alpha, hidden foreground") << int(vtkKSDLSliceCompositeNode::Alpha) << 0.0 << 100;
  QTest::newRow("reverse alpha") << int(vtkKSDLSliceCompositeNode::ReverseAlpha) << 0.25 << 125;
  // In the add and subtract modes only the foreground is weighted, and the background counts in
  // full: 100 + 0.25 * 200 = 150 and 100 - 0.25 * 200 = 50. At full opacity the sums are 300 and
  // -100, which must be cut to 255 and 0 and not wrap round as bytes do.
  QTest::newRow("add") << int(vtkKSDLSliceCompositeNode::Add) << 0.25 << 150;
  QTest::newRow("add, clamped") << int(vtkKSDLSliceCompositeNode::Add) << 1.0 << 255;
  QTest::newRow("subtract") << int(vtkKSDLSliceCompositeNode::Subtract) << 0.25 << 50;
  QTest::newRow("subtract, clamped") << int(vtkKSDLSliceCompositeNode::Subtract) << 1.0 << 0;
}

void vtkKSDLSliceLogicTester::compositing()
{
  QFETCH(int, mode);
  QFETCH(double, opacity);
  QFETCH(int, expected);
  SliceView view;
  const int dims[3] = { 6, 6, 6 };
  vtkKSDLVolumeNode* background = AddVolume(view.Scene, dims, Unit, Identity, [](int, int, int) { return 100; });
  vtkKSDLVolumeNode* foreground = AddVolume(view.Scene, dims, Unit, Identity, [](int, int, int) { return 200; });
  // This window/level maps each value from 0 to 255 to itself, so the two layers enter the
  // compositing with greys 100 and 200, the numbers in the table.
  QVERIFY(SetWindowLevel(background, 255, 127.5));
  QVERIFY(SetWindowLevel(foreground, 255, 127.5));
  view.Composite()->SetBackgroundVolumeID(background->GetID());
  view.Composite()->SetForegroundVolumeID(foreground->GetID());
  view.Composite()->SetCompositing(mode);
  view.Composite()->SetForegroundOpacity(opacity);
  view.Logic->FitSliceToBackground(6, 6);
  std::array<int, 4> rgba = Pixel(view.Logic, 3, 3);
  QVERIFY2(std::abs(rgba[0] - expected) <= 1, qPrintable(QString("%1 != %2").arg(rgba[0]).arg(expected)));
  QCOMPARE(rgba[3], 255);

  // A label over both, with its opacity.
  vtkKSDLVolumeNode* labels = AddVolume(
    view.Scene, dims, Unit, Identity, [](int, int, int) { return 1; }, true, "labels");
  view.Composite()->SetLabelVolumeID(labels->GetID());
  // At opacity 0 the label layer takes part in the compositing but must leave the pixel as it was,
  // whichever mode the two layers below are mixed with.
  view.Composite()->SetLabelOpacity(0.0);
  QVERIFY(std::abs(Pixel(view.Logic, 3, 3)[0] - expected) <= 1);
  view.Composite()->SetLabelOpacity(1.0);
  std::array<int, 4> label = Pixel(view.Logic, 3, 3);
  // The exact colour depends on the colour table of the labels, so the test only asks that the
  // three channels are not all equal, as they would be for a grey.
  QVERIFY(label[0] != label[1] || label[1] != label[2]); // a colour, not the grey below
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::clipToTheBackgroundVolume()
{
  // A label map in the background (label 0, transparent, where i < 5) under
  // a larger grey foreground: the foreground shows over the whole label map,
  // label 0 included, and only there while clipping to the background.
  SliceView view;
  const int dims[3] = { 10, 10, 10 };
  vtkKSDLVolumeNode* labels = AddVolume(
    view.Scene, dims, Unit, Identity, [](int i, int, int) { return i < 5 ? 0 : 1; }, true, "labels");
  const int largeDims[3] = { 20, 20, 10 };
  vtkKSDLVolumeNode* foreground = AddVolume(view.Scene, largeDims, Unit, Identity, [](int, int, int) { return 200; });
  // AddVolume puts the origin at zero, so it is moved afterwards. The foreground voxels then reach
  // from -5 to 14 in R and A, five voxels past the label map on each side.
  foreground->SetOrigin(-5.0, -5.0, 0.0);
  QVERIFY(SetWindowLevel(foreground, 255, 127.5));
  view.Composite()->SetBackgroundVolumeID(labels->GetID());
  view.Composite()->SetForegroundVolumeID(foreground->GetID());
  view.Composite()->SetForegroundOpacity(1.0);
  view.Logic->FitSliceToBackground(10, 10);
  // The view keeps its centre at 4.5, so pixel x shows R = 14 - x and pixel y shows A = y - 5.
  // Pixel (10, 10) is voxel i = 4 with label 0, pixel (7, 10) is i = 7 with label 1, and pixel (1,
  // 1) is R = 13, A = -4, outside the label map.
  view.Slice()->SetDimensions(20, 20, 1);
  view.Slice()->SetFieldOfView(20, 20, 1);
  view.Logic->SetSliceOffset(4.0);

  vtkKSDLSliceLayerLogic* background = view.Logic->GetBackgroundLayer();
  // Label 0 has alpha 0 although it lies inside the volume. The layer's alpha therefore can't tell
  // "inside, label 0" from "outside", and clipping by it would cut a hole into the foreground.
  QCOMPARE(LayerPixel(background, 10, 10)[3], 0); // label 0: transparent in its own layer
  QCOMPARE(ReslicedValue(background, 10, 10), 0.0);
  QCOMPARE(ReslicedValue(background, 7, 10), 1.0);
  for (const std::array<int, 2>& inside : { std::array<int, 2>{ 10, 10 }, std::array<int, 2>{ 7, 10 } })
  {
    const std::array<int, 4> rgba = Pixel(view.Logic, inside[0], inside[1]);
    QVERIFY2(std::abs(rgba[0] - 200) <= 1 && rgba[3] == 255,
      qPrintable(QString("pixel %1, %2: %3 alpha %4").arg(inside[0]).arg(inside[1]).arg(rgba[0]).arg(rgba[3])));
  }
  // Outside the label map, inside the foreground.
  QCOMPARE(Pixel(view.Logic, 1, 1)[3], 0);
  view.Composite()->SetClipToBackgroundVolume(false);
  // Pixel (1, 1) is within the foreground, so it shows up as soon as clipping is off. That proves
  // it was hidden by the clipping and not by the edge of the foreground.
  QVERIFY(std::abs(Pixel(view.Logic, 1, 1)[0] - 200) <= 1);
  QCOMPARE(Pixel(view.Logic, 1, 1)[3], 255);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::thickSlab_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("thickness");
  QTest::addColumn<double>("expected");
  // Voxels hold 100 k (1 mm along S); axial slab centred on k = 5.
  QTest::newRow("min") << int(vtkKSDLSliceNode::SlabMin) << 3.0 << 400.0;
  QTest::newRow("max") << int(vtkKSDLSliceNode::SlabMax) << 3.0 << 600.0;
  QTest::newRow("mean") << int(vtkKSDLSliceNode::SlabMean) << 3.0 << 500.0;
  QTest::newRow("sum") << int(vtkKSDLSliceNode::SlabSum) << 3.0 << 1500.0;
  QTest::newRow("max over five") << int(vtkKSDLSliceNode::SlabMax) << 5.0 << 700.0;
  QTest::newRow("sum over five") << int(vtkKSDLSliceNode::SlabSum) << 5.0 << 2500.0;
}

void vtkKSDLSliceLogicTester::thickSlab()
{
  QFETCH(int, type);
  QFETCH(double, thickness);
  QFETCH(double, expected);
  SliceView view;
  const int dims[3] = { 4, 4, 10 };
  vtkKSDLVolumeNode* volume = AddVolume(view.Scene, dims, Unit, Identity, [](int, int, int k) { return 100 * k; });
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Logic->FitSliceToBackground(4, 4);
  view.Logic->SetSliceOffset(5.0);
  // Read before the slab is switched on, so that the value after switching it off can be compared
  // with the same single slice.
  QCOMPARE(ReslicedValue(view.Logic->GetBackgroundLayer(), 1, 1), 500.0);
  view.Slice()->SetSlabReconstructionType(type);
  view.Slice()->SetSlabReconstructionThickness(thickness);
  view.Slice()->SetSlabReconstructionEnabled(true);
  // The number of samples equals the thickness in mm here only because the voxels are 1 mm along
  // the normal. Type and thickness may be set before the slab is enabled, as above.
  QCOMPARE(view.Logic->GetBackgroundLayer()->GetSlabNumberOfSlices(), int(thickness));
  QCOMPARE(ReslicedValue(view.Logic->GetBackgroundLayer(), 1, 1), expected);
  view.Slice()->SetSlabReconstructionEnabled(false);
  QCOMPARE(ReslicedValue(view.Logic->GetBackgroundLayer(), 1, 1), 500.0);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::fitSnapAndResize()
{
  SliceView view;
  // 20 x 20 x 12.5 mm: spacing 2, 1, 2.5.
  const int dims[3] = { 10, 20, 5 };
  const double spacing[3] = { 2.0, 1.0, 2.5 };
  vtkKSDLVolumeNode* volume = AddVolume(view.Scene, dims, spacing, Identity, [](int i, int, int) { return i; });
  view.Composite()->SetBackgroundVolumeID(volume->GetID());

  // Fit into a 100 x 50 view: the 20 mm height limits, square 0.4 mm pixels.
  view.Logic->FitSliceToBackground(100, 50);
  QCOMPARE(view.Slice()->GetDimensions()[0], 100);
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[0] - 40.0) < 1e-9);
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[1] - 20.0) < 1e-9);
  // Centred on the volume (voxel corners -1..19, -0.5..19.5).
  QVERIFY(std::fabs(view.Slice()->GetSliceToRAS()->GetElement(0, 3) - 9.0) < 1e-9);
  QVERIFY(std::fabs(view.Slice()->GetSliceToRAS()->GetElement(1, 3) - 9.5) < 1e-9);

  double range[2], resolution = 0;
  QVERIFY(view.Logic->GetSliceOffsetRangeResolution(range, resolution));
  // The range runs between the centres of the first and last slices, 0 to 4 * 2.5 = 10, not
  // between their outer faces. The resolution is the spacing along the slice normal.
  QCOMPARE(range[0], 0.0);
  QCOMPARE(range[1], 10.0);
  QCOMPARE(resolution, 2.5);
  QVERIFY(view.Logic->GetLowestVolumeSliceSpacing());
  QCOMPARE(view.Logic->GetLowestVolumeSliceSpacing()[0], 2.0);
  QCOMPARE(view.Logic->GetLowestVolumeSliceSpacing()[2], 2.5);
  view.Logic->SetSliceOffset(3.0);
  // 3.0 / 2.5 = 1.2 goes to slice 1 at 2.5 mm, and 4.0 / 2.5 = 1.6 further down goes to slice 2 at
  // 5 mm. Testing one offset on each side of the middle shows that snapping rounds and doesn't
  // just cut.
  view.Logic->SnapSliceOffsetToIJK();
  QCOMPARE(view.Logic->GetSliceOffset(), 2.5);
  view.Logic->SetSliceOffset(4.0);
  view.Logic->SnapSliceOffsetToIJK();
  QCOMPARE(view.Logic->GetSliceOffset(), 5.0);
  QCOMPARE(view.Logic->GetSliceIndexFromOffset(5.0, volume), 2);
  // Only an offset lying on a slice has an index. 5.1 is between slices and gives -1, so callers
  // that want the nearest slice have to snap first.
  QCOMPARE(view.Logic->GetSliceIndexFromOffset(5.1, volume), -1);
  // The volume's slice bounds do not move with the slice: along the normal
  // they are the offsets of the volume's first and last planes (voxel
  // corners -1.25 and 11.25), whichever slice is shown, as the offset
  // range is.
  for (const double offset : { -1.0, 7.5, 30.0 })
  {
    view.Logic->SetSliceOffset(offset);
    double bounds[6];
    QVERIFY(view.Logic->GetLowestVolumeSliceBounds(bounds));
    QVERIFY2(std::fabs(bounds[4] + 1.25) < 1e-9 && std::fabs(bounds[5] - 11.25) < 1e-9,
      qPrintable(QString("offset %1: %2 to %3").arg(offset).arg(bounds[4]).arg(bounds[5])));
    QVERIFY(view.Logic->GetSliceOffsetRangeResolution(range, resolution));
    QCOMPARE(range[0], 0.0);
    QCOMPARE(range[1], 10.0);
    QCOMPARE(view.Logic->GetSliceIndexFromOffset(7.5, volume), 3);
  }
  view.Logic->SetSliceOffset(5.0);

  // Sagittal: resolution along R is 2 mm.
  view.Slice()->SetOrientationToSagittal();
  QVERIFY(view.Logic->GetSliceOffsetRangeResolution(range, resolution));
  // The normal now lies along R, so the spacing of 2 mm counts and the range ends at 9 * 2 = 18,
  // the centre of the last voxel along i.
  QCOMPARE(resolution, 2.0);
  QCOMPARE(range[1], 18.0);
  view.Slice()->SetOrientationToAxial();

  // Resizing keeps the horizontal extent and the pixels' aspect.
  const double fovBefore[2] = { view.Slice()->GetFieldOfView()[0], view.Slice()->GetFieldOfView()[1] };
  const int dimsBefore[2] = { view.Slice()->GetDimensions()[0], view.Slice()->GetDimensions()[1] };
  view.Logic->ResizeSliceNode(2 * dimsBefore[0], 2 * dimsBefore[1]); // magnified: the same area
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[0] - fovBefore[0]) < 1e-9);
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[1] - fovBefore[1]) < 1e-9);
  view.Logic->ResizeSliceNode(dimsBefore[0], dimsBefore[1]);
  // Back at 100 x 50 the field is 40 x 20 mm. Twice the width over the same 40 mm makes 0.2 mm
  // pixels, and with square pixels 50 rows then cover 10 mm.
  view.Logic->ResizeSliceNode(200, 50);
  QCOMPARE(view.Slice()->GetDimensions()[0], 200);
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[0] - fovBefore[0]) < 1e-9);
  const double aspectBefore = (fovBefore[1] / dimsBefore[1]) / (fovBefore[0] / dimsBefore[0]);
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[1] - fovBefore[0] / 200.0 * aspectBefore * 50.0) < 1e-9);
  // A hidden view can report a size of 0 x 0. Taking that over would divide by zero when the pixel
  // size is worked out, and the field of view would be lost for when the view is shown again.
  view.Logic->ResizeSliceNode(0, 0); // hidden view: no change
  QCOMPARE(view.Slice()->GetDimensions()[0], 200);

  // The field of view from the controller: the smaller side gets the value.
  view.Logic->FitFOVToBackground(10.0);
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[0] - 40.0) < 1e-9);
  QVERIFY(std::fabs(view.Slice()->GetFieldOfView()[1] - 10.0) < 1e-9);
  QCOMPARE(view.Logic->GetSliceOffset(), 5.0);

  // Volume box.
  double rasDims[3], rasCenter[3];
  // The box goes to the outer faces of the voxels: 5 slices of 2.5 mm make 12.5 mm, from -1.25 to
  // 11.25, and the centre is at 5. That is wider than the offset range, which ends at the slice
  // centres.
  vtkKSDLSliceLogic::GetVolumeRASBox(volume, rasDims, rasCenter);
  QCOMPARE(rasDims[2], 12.5);
  QCOMPARE(rasCenter[2], 5.0);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::linkedViewsFollowBrackets()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  appLogic->SetKSDLScene(scene);
  vtkNew<vtkCollection> logics;
  const char* names[3] = { "Red", "Yellow", "Green" };
  vtkSmartPointer<vtkKSDLSliceLogic> slices[3];
  for (int i = 0; i < 3; ++i)
  {
    slices[i] = vtkSmartPointer<vtkKSDLSliceLogic>::New();
    slices[i]->SetKSDLApplicationLogic(appLogic);
    slices[i]->SetKSDLScene(scene);
    slices[i]->SetName(names[i]);
    logics->AddItem(slices[i]);
  }
  // The application logic looks its slice logics up in this collection, by slice node or by layout
  // name. A name without a logic in it, like Blue, gives null.
  appLogic->SetSliceLogics(logics);
  QCOMPARE(appLogic->GetSliceLogic(slices[1]->GetSliceNode()), slices[1].GetPointer());
  QCOMPARE(appLogic->GetSliceLogicByLayoutName("Green"), slices[2].GetPointer());
  QVERIFY(!appLogic->GetSliceLogicByLayoutName("Blue"));

  // Not linked: only this view changes.
  slices[0]->StartSliceNodeInteraction(vtkKSDLSliceNode::LabelOutlineFlag);
  slices[0]->GetSliceNode()->SetUseLabelOutline(1);
  slices[0]->EndSliceNodeInteraction();
  QCOMPARE(slices[1]->GetSliceNode()->GetUseLabelOutline(), 0);
  QCOMPARE(slices[0]->GetSliceNode()->GetInteracting(), 0);

  // Linked: the flagged property only.
  slices[0]->GetSliceCompositeNode()->SetLinkedControl(1);
  slices[0]->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceVisibleFlag);
  slices[0]->GetSliceNode()->SetSliceVisible(1);
  slices[0]->GetSliceNode()->SetUseLabelOutline(0);
  // The interacting mark is set between Start and End only, and has to be cleared again by End, as
  // checked for the unlinked bracket above.
  QCOMPARE(slices[0]->GetSliceNode()->GetInteracting(), 1);
  slices[0]->EndSliceNodeInteraction();
  QCOMPARE(slices[1]->GetSliceNode()->GetSliceVisible(), 1);
  QCOMPARE(slices[2]->GetSliceNode()->GetSliceVisible(), 1);
  QCOMPARE(slices[1]->GetSliceNode()->GetUseLabelOutline(), 0);

  // Other view groups are left alone.
  slices[2]->GetSliceNode()->SetViewGroup(1);
  slices[0]->StartSliceNodeInteraction(vtkKSDLSliceNode::SlabReconstructionThicknessFlag);
  slices[0]->GetSliceNode()->SetSlabReconstructionThickness(7.0);
  slices[0]->EndSliceNodeInteraction();
  QCOMPARE(slices[1]->GetSliceNode()->GetSlabReconstructionThickness(), 7.0);
  QCOMPARE(slices[2]->GetSliceNode()->GetSlabReconstructionThickness(), 1.0);

  // Layers follow through the composite bracket.
  const int dims[3] = { 4, 4, 4 };
  vtkKSDLVolumeNode* volume = AddVolume(scene, dims, Unit, Identity, [](int, int, int) { return 1; });
  slices[0]->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::BackgroundVolumeFlag);
  slices[0]->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  // Changed inside the bracket but not named by its flag, so Yellow must keep its own foreground
  // opacity of 0 while it takes over the background volume.
  slices[0]->GetSliceCompositeNode()->SetForegroundOpacity(0.7);
  slices[0]->EndSliceCompositeNodeInteraction();
  QCOMPARE(QString(slices[1]->GetSliceCompositeNode()->GetBackgroundVolumeID()), QString(volume->GetID()));
  QCOMPARE(slices[1]->GetSliceCompositeNode()->GetForegroundOpacity(), 0.0);
  QVERIFY(!slices[2]->GetSliceCompositeNode()->GetBackgroundVolumeID());

  // Hot-linked: offsets of views with the same orientation follow while dragging.
  slices[1]->GetSliceNode()->SetOrientationToAxial();
  slices[0]->GetSliceCompositeNode()->SetHotLinkedControl(1);
  slices[0]->StartSliceOffsetInteraction();
  slices[0]->SetSliceOffset(2.0);
  // Read before the interaction ends: hot linking passes on each change while dragging, and
  // doesn't wait for End to do it.
  QCOMPARE(slices[1]->GetSliceNode()->GetSliceOffset(), 2.0);
  slices[0]->EndSliceOffsetInteraction();

  // Thick-slab interaction switch for all views.
  QVERIFY(!appLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive));
  appLogic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive, true);
  QVERIFY(appLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive));
  // All three views are checked, Green included, although it is in another group: these switches
  // go through the application logic and not through the view link.
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY(slices[i]->GetSliceDisplayNode());
    QVERIFY(slices[i]->GetSliceDisplayNode()->GetIntersectingThickSlabInteractive());
  }
  appLogic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility, true);
  QCOMPARE(slices[2]->GetSliceCompositeNode()->GetSliceIntersectionVisibility(), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::propagateVolumeSelection()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  appLogic->SetKSDLScene(scene);
  vtkNew<vtkKSDLSelectionNode> selectionPrototype;
  vtkKSDLSelectionNode* selection = vtkKSDLSelectionNode::SafeDownCast(scene->AddNode(selectionPrototype));
  vtkNew<vtkCollection> logics;
  vtkNew<vtkKSDLSliceLogic> red, green;
  red->SetKSDLScene(scene);
  red->SetName("Red");
  green->SetKSDLScene(scene);
  green->SetName("Green");
  logics->AddItem(red);
  logics->AddItem(green);
  appLogic->SetSliceLogics(logics);
  // Green opts out through its composite node, so it has to keep an empty background although it
  // is in the collection like Red.
  green->GetSliceCompositeNode()->SetDoPropagateVolumeSelection(false);

  const int dims[3] = { 8, 8, 8 };
  vtkKSDLVolumeNode* volume = AddVolume(scene, dims, Unit, Identity, [](int, int, int) { return 1; });
  vtkKSDLVolumeNode* labels = AddVolume(
    scene, dims, Unit, Identity, [](int, int, int) { return 1; }, true);
  selection->SetActiveVolumeID(volume->GetID());
  selection->SetActiveLabelVolumeID(labels->GetID());
  // The size is set before the propagation because the fit asked for with the argument 1 works out
  // the field of view from the view's dimensions.
  red->GetSliceNode()->SetDimensions(16, 16, 1);
  appLogic->PropagateVolumeSelection(1);
  QCOMPARE(QString(red->GetSliceCompositeNode()->GetBackgroundVolumeID()), QString(volume->GetID()));
  QCOMPARE(QString(red->GetSliceCompositeNode()->GetLabelVolumeID()), QString(labels->GetID()));
  QVERIFY(!green->GetSliceCompositeNode()->GetBackgroundVolumeID());
  // Fitted: 8 mm into 16 pixels.
  QCOMPARE(red->GetSliceNode()->GetFieldOfView()[0], 8.0);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::sliceModelFollowsPlane()
{
  SliceView view;
  vtkKSDLModelNode* model = view.Logic->GetSliceModelNode();
  QVERIFY(model);
  QCOMPARE(QString(model->GetName()), QString("Red Volume Slice"));
  // The plane is made anew from the slice node, so it need not be stored along with the scene.
  QCOMPARE(model->GetSaveWithScene(), 0);
  QVERIFY(view.Logic->GetSliceModelDisplayNode());
  // 1 mm pixels and no volume, so the view stays centred on the origin and the plane spans 5 mm to
  // each side in R and 10 mm in A.
  view.Slice()->SetDimensions(10, 20, 1);
  view.Slice()->SetFieldOfView(10, 20, 1);
  view.Slice()->SetSliceOffset(4.0);
  vtkPolyData* plane = model->GetPolyData();
  QVERIFY(plane);
  QCOMPARE(plane->GetNumberOfPoints(), vtkIdType(4));
  double p[3];
  plane->GetPoint(0, p); // pixel corner (-0.5, -0.5): screen left is patient right
  QVERIFY(std::fabs(p[0] - 5.0) < 1e-9 && std::fabs(p[1] + 10.0) < 1e-9 && std::fabs(p[2] - 4.0) < 1e-9);
  // Points 0 and 2 are opposite corners: (5, -10) and (-5, 10). Together they settle the size of
  // the plane and both of its directions. The corners are at the outer edges of the pixels, hence
  // 5 and not 4.5.
  plane->GetPoint(2, p);
  QVERIFY(std::fabs(p[0] + 5.0) < 1e-9 && std::fabs(p[1] - 10.0) < 1e-9);
  view.Slice()->SetSliceVisible(1);
  QCOMPARE(view.Logic->GetSliceModelDisplayNode()->GetVisibility(), 1);

  // This application logic has no scene. Finding a slice logic by the display node of its model
  // needs only the collection.
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  vtkNew<vtkCollection> logics;
  logics->AddItem(view.Logic);
  appLogic->SetSliceLogics(logics);
  QCOMPARE(appLogic->GetSliceLogicByModelDisplayNode(view.Logic->GetSliceModelDisplayNode()), view.Logic.GetPointer());
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::viewLogicNodesAndLinkedCameras()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewLogic> one, two;
  one->SetKSDLScene(scene);
  one->SetName("1");
  two->SetKSDLScene(scene);
  two->SetName("2");
  QVERIFY(one->GetViewNode());
  QVERIFY(one->GetCameraNode());
  QCOMPARE(QString(one->GetViewNode()->GetID()), QString("vtkKSDLViewNode1"));
  // The static lookup goes by scene and layout name and has to give the very node the logic uses.
  // For a name without a view it gives null and makes no node.
  QCOMPARE(vtkKSDLViewLogic::GetCameraNode(scene, "1"), one->GetCameraNode());
  QCOMPARE(vtkKSDLViewLogic::GetCameraNode(scene, "2"), two->GetCameraNode());
  QVERIFY(!vtkKSDLViewLogic::GetCameraNode(scene, "3"));

  // Modified events of the nodes reach the logic's observers.
  int modified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modified);
  // The callback is a plain function pointer, so the lambda can't capture anything and the counter
  // is reached through the client data.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  one->AddObserver(vtkCommand::ModifiedEvent, counter);
  one->GetViewNode()->SetBoxVisible(0);
  QVERIFY(modified > 0);

  // Linked: view settings and the camera follow in the other view.
  one->GetViewNode()->SetLinkedControl(1);
  one->StartViewNodeInteraction(vtkKSDLViewNode::RenderModeFlag);
  one->GetViewNode()->SetRenderMode(vtkKSDLViewNode::Orthographic);
  // Not covered by the flag of the bracket, so the frame rate display must stay off in the second
  // view while the render mode is passed on.
  one->GetViewNode()->SetFPSVisible(1);
  one->EndViewNodeInteraction();
  QCOMPARE(two->GetViewNode()->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  QCOMPARE(two->GetViewNode()->GetFPSVisible(), 0);
  one->StartCameraNodeInteraction(vtkKSDLCameraNode::LookFromAxis);
  // Looking from the right puts the camera at positive R. The sign is checked as well as the
  // equality, since two cameras that had both stayed put would also agree.
  one->GetCameraNode()->RotateTo(vtkKSDLCameraNode::Right);
  one->EndCameraNodeInteraction();
  QCOMPARE(two->GetCameraNode()->GetPosition()[0], one->GetCameraNode()->GetPosition()[0]);
  QVERIFY(two->GetCameraNode()->GetPosition()[0] > 0.0);

  // A removed view node is made again.
  scene->RemoveNode(one->GetViewNode());
  QVERIFY(one->GetViewNode());
  QCOMPARE(QString(one->GetViewNode()->GetLayoutName()), QString("1"));
}

// Makes a main function without a GUI application, so the tests run without a display. Slots may
// be defined below it, since the class declared above already names them.
QTEST_GUILESS_MAIN(vtkKSDLSliceLogicTester)
//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::tensorInvariant_data()
{
  QTest::addColumn<bool>("asTensors");
  QTest::addColumn<int>("invariant");
  QTest::addColumn<int>("voxel");
  QTest::addColumn<double>("expected");
  // Voxels of TestTensor (row j = 0 of slice k = 1); 4: an isotropic one.
  for (bool asTensors : { true, false })
  {
    const QString form = asTensors ? "point-data tensors" : "9-component scalars";
    const int fa = vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy;
    const int trace = vtkKSDLDiffusionTensorVolumeDisplayNode::Trace;
    QTest::newRow(qPrintable(form + ", FA isotropic")) << asTensors << fa << 4 << 0.0;
    QTest::newRow(qPrintable(form + ", FA linear")) << asTensors << fa << 0 << 1.0;
    // The fractional anisotropy is sqrt(1.5 * sum of squared deviations from the mean / sum of
    // squares). For 1.5, 1.5, 0 the mean is 1, so it is sqrt(1.5 * 1.5 / 4.5) = sqrt(0.5). For 3,
    // 1, 0 it is sqrt(1.5 * (42 / 9) / 10) = sqrt(0.7).
    QTest::newRow(qPrintable(form + ", FA planar")) << asTensors << fa << 1 << std::sqrt(0.5);
    QTest::newRow(qPrintable(form + ", FA oblique")) << asTensors << fa << 3 << std::sqrt(0.7);
    QTest::newRow(qPrintable(form + ", trace isotropic")) << asTensors << trace << 4 << 3.0;
    QTest::newRow(qPrintable(form + ", trace oblique")) << asTensors << trace << 3 << 4.0;
  }
  // The oblique voxel has three different eigenvalues, so a wrong order would show here. Its trace
  // is 4, which makes the mean diffusivity 4 / 3.
  QTest::newRow("max eigenvalue") << true << int(vtkKSDLDiffusionTensorVolumeDisplayNode::MaxEigenvalue) << 3 << 3.0;
  QTest::newRow("mid eigenvalue") << true << int(vtkKSDLDiffusionTensorVolumeDisplayNode::MidEigenvalue) << 3 << 1.0;
  QTest::newRow("min eigenvalue") << true << int(vtkKSDLDiffusionTensorVolumeDisplayNode::MinEigenvalue) << 4 << 1.0;
  QTest::newRow("mean diffusivity") << true << int(vtkKSDLDiffusionTensorVolumeDisplayNode::MeanDiffusivity) << 3
                                    << 4.0 / 3.0;
}

void vtkKSDLSliceLogicTester::tensorInvariant()
{
  QFETCH(bool, asTensors);
  QFETCH(int, invariant);
  QFETCH(int, voxel);
  QFETCH(double, expected);
  SliceView view;
  // The range is 0 to 4, which takes in all values of the table, so no grey is cut off and a wrong
  // invariant can't hide behind black or white.
  const double window = 4.0, level = 2.0;
  vtkKSDLDiffusionTensorVolumeDisplayNode* display = ShowTestTensors(view, asTensors, invariant, window, level);
  QVERIFY(display);
  QCOMPARE(display->GetWindow(), window);
  vtkKSDLSliceLayerLogic* layer = view.Logic->GetBackgroundLayer();
  QVERIFY(!layer->GetShowsColors());

  int x = 0, y = 0;
  TestTensorPixel(voxel, x, y);
  const double resliced = ReslicedValue(layer, x, y);
  // The tensors are stored as float, so the result is compared with a small tolerance and not
  // exactly.
  QVERIFY2(std::abs(resliced - expected) < 1e-5,
    qPrintable(QString("resliced %1, expected %2").arg(resliced).arg(expected)));
  const double grey = Windowed(expected, window, level);
  std::array<int, 4> rgba = Pixel(view.Logic, x, y);
  QVERIFY2(std::abs(rgba[0] - grey) <= 1.0, qPrintable(QString("grey %1, expected %2").arg(rgba[0]).arg(grey)));
  QCOMPARE(rgba[1], rgba[0]);
  QCOMPARE(rgba[2], rgba[0]);
  QCOMPARE(rgba[3], 255);

  // The threshold applies to the invariant.
  display->SetAutoThreshold(0);
  // The first range starts just above the value and hides it, the second encloses it and shows it.
  // Both are so narrow that a threshold applied to a tensor component or to the grey would give
  // another result in most rows.
  display->SetThreshold(expected + 0.1, expected + 10.0);
  display->SetApplyThreshold(1);
  QCOMPARE(Pixel(view.Logic, x, y)[3], 0);
  display->SetThreshold(expected - 0.1, expected + 0.1);
  QCOMPARE(Pixel(view.Logic, x, y)[3], 255);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::tensorColorOrientation_data()
{
  QTest::addColumn<bool>("asTensors");
  QTest::addColumn<int>("invariant");
  QTest::addColumn<int>("voxel");
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("blue");
  const int principal = vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation;
  const int middle = vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMiddleEigenvector;
  const int smallest = vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMinEigenvector;
  // |x|, |y|, |z| of the eigenvector times FA (the oblique voxel: FA sqrt(0.7)).
  const int obliqueXY = int(std::lround(255.0 * std::sqrt(0.7) * std::sqrt(0.5)));
  const int obliqueZ = int(std::lround(255.0 * std::sqrt(0.7)));
  QTest::newRow("linear along x") << true << principal << 0 << 255 << 0 << 0;
  QTest::newRow("linear along y") << true << principal << 2 << 0 << 255 << 0;
  QTest::newRow("linear along y, 9-component scalars") << false << principal << 2 << 0 << 255 << 0;
  // No direction stands out in an isotropic tensor. Its anisotropy of 0 turns whatever eigenvector
  // is found into black, but the pixel stays opaque.
  QTest::newRow("isotropic is black") << true << principal << 4 << 0 << 0 << 0;
  QTest::newRow("oblique, principal") << true << principal << 3 << obliqueXY << obliqueXY << 0;
  // The middle eigenvector (1, -1, 0) / sqrt(2) gives the same colour as the principal one, since
  // the components count without their sign. The sign of an eigenvector is arbitrary, so the
  // colour must not depend on it.
  QTest::newRow("oblique, middle") << true << middle << 3 << obliqueXY << obliqueXY << 0;
  QTest::newRow("oblique, smallest") << true << smallest << 3 << 0 << 0 << obliqueZ;
  QTest::newRow("oblique, smallest, 9-component scalars") << false << smallest << 3 << 0 << 0 << obliqueZ;
}

void vtkKSDLSliceLogicTester::tensorColorOrientation()
{
  QFETCH(bool, asTensors);
  QFETCH(int, invariant);
  QFETCH(int, voxel);
  QFETCH(int, red);
  QFETCH(int, green);
  QFETCH(int, blue);
  SliceView view;
  // Window/level and threshold do not apply to colours.
  vtkKSDLDiffusionTensorVolumeDisplayNode* display = ShowTestTensors(view, asTensors, invariant, 0.01, 100.0);
  QVERIFY(display);
  display->SetAutoThreshold(0);
  display->SetThreshold(50.0, 60.0);
  display->SetApplyThreshold(1);
  QVERIFY(view.Logic->GetBackgroundLayer()->GetShowsColors());

  int x = 0, y = 0;
  TestTensorPixel(voxel, x, y);
  std::array<int, 4> rgba = Pixel(view.Logic, x, y);
  const QString message = QString("rgba %1 %2 %3 %4, expected %5 %6 %7")
                            .arg(rgba[0])
                            .arg(rgba[1])
                            .arg(rgba[2])
                            .arg(rgba[3])
                            .arg(red)
                            .arg(green)
                            .arg(blue);
  QVERIFY2(std::abs(rgba[0] - red) <= 1 && std::abs(rgba[1] - green) <= 1 && std::abs(rgba[2] - blue) <= 1,
    qPrintable(message));
  QVERIFY2(rgba[3] == 255, qPrintable(message));
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::tensorModeAndDataChangesUpdateTheSlice()
{
  SliceView view;
  const double window = 4.0, level = 2.0;
  vtkKSDLDiffusionTensorVolumeDisplayNode* display =
    ShowTestTensors(view, true, vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy, window, level);
  QVERIFY(display);
  vtkKSDLVolumeNode* volume = view.Logic->GetBackgroundLayer()->GetVolumeNode();
  QVERIFY(volume);
  vtkKSDLSliceLayerLogic* layer = view.Logic->GetBackgroundLayer();
  // The linear voxel (0, 0) is pixel (3, 0); an isotropic one pixel (3, 1).
  QVERIFY(std::abs(Pixel(view.Logic, 3, 0)[0] - Windowed(1.0, window, level)) <= 1.0);
  QVERIFY(std::abs(Pixel(view.Logic, 3, 1)[0] - Windowed(0.0, window, level)) <= 1.0);

  // Only the display node changes: the slice logic sees it and updates.
  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace);
  QVERIFY(std::abs(Pixel(view.Logic, 3, 0)[0] - Windowed(3.0, window, level)) <= 1.0);
  QVERIFY(std::abs(Pixel(view.Logic, 3, 1)[0] - Windowed(3.0, window, level)) <= 1.0);
  QCOMPARE(ReslicedValue(layer, 3, 1), 3.0);

  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation);
  QVERIFY(layer->GetShowsColors());
  std::array<int, 4> red = Pixel(view.Logic, 3, 0);
  QVERIFY(red[0] >= 254 && red[1] <= 1 && red[2] <= 1 && red[3] == 255);

  // New tensor values in the volume's image: the colours follow.
  vtkDataArray* tensors = volume->GetImageData()->GetPointData()->GetTensors();
  // The id is 16, voxel (0, 0, 1), counted as in AddComponentVolume. The new tensor points along
  // z, so the pixel has to turn from red to blue.
  const vtkIdType linearVoxel = 0 + 4 * (0 + 4 * 1);
  const double alongZ[9] = { 0, 0, 0, 0, 0, 0, 0, 0, 2 };
  tensors->SetTuple(linearVoxel, alongZ);
  // SetTuple changes the numbers without marking the array as modified. The two calls that follow
  // tell the pipeline and the observers of the image that there is something new, and without them
  // the slice could keep the former colours.
  tensors->Modified();
  volume->GetImageData()->Modified();
  std::array<int, 4> blue = Pixel(view.Logic, 3, 0);
  QVERIFY2(blue[0] <= 1 && blue[1] <= 1 && blue[2] >= 254,
    qPrintable(QString("rgb %1 %2 %3").arg(blue[0]).arg(blue[1]).arg(blue[2])));

  // Back to a scalar invariant: window/level again, on the new tensors.
  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace);
  QVERIFY(!layer->GetShowsColors());
  // The trace of the new tensor is 2, the level, so the grey is 127.5. The value before the edit
  // was 3, which would show if the invariant had been kept from earlier.
  QVERIFY(std::abs(Pixel(view.Logic, 3, 0)[0] - Windowed(2.0, window, level)) <= 1.0);
  QCOMPARE(Pixel(view.Logic, 3, 0)[1], Pixel(view.Logic, 3, 0)[0]);

  // Tensors as a label map (sampled as they are): no scalars, so no output,
  // and the background still shows.
  view.Composite()->SetLabelVolumeID(volume->GetID());
  QCOMPARE(view.Logic->GetLabelLayer()->GetVolumeNode(), volume);
  // A null port is a valid state of a layer that has a volume: the volume node is set, yet there
  // is nothing to show. Code that reads a layer's output has to check for it, and the compositing
  // must go on without that layer.
  QVERIFY(!view.Logic->GetLabelLayer()->GetImageDataConnection());
  QVERIFY(std::abs(Pixel(view.Logic, 3, 0)[0] - Windowed(2.0, window, level)) <= 1.0);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::diffusionWeightedComponent()
{
  SliceView view;
  const int dims[3] = { 4, 4, 3 };
  // Component c of voxel (i, j, k): 100 c + i + 4 j + 16 k.
  vtkKSDLVolumeNode* volume = AddComponentVolume(view.Scene, vtkNew<vtkKSDLDiffusionWeightedVolumeNode>(), dims, 5,
    VTK_SHORT, [](int i, int j, int k, int c) { return 100 * c + i + 4 * j + 16 * k; });
  vtkKSDLDiffusionWeightedVolumeDisplayNode* display =
    vtkKSDLDiffusionWeightedVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  display->SetDiffusionComponent(2);
  const double window = 1000.0, level = 500.0;
  QVERIFY(SetWindowLevel(volume, window, level));
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Logic->FitSliceToBackground(4, 4);
  view.Logic->SetSliceOffset(1.0);
  vtkKSDLSliceLayerLogic* layer = view.Logic->GetBackgroundLayer();
  // Pixel (1, 2) shows voxel (2, 2, 1).
  const double voxel = 2 + 8 + 16;
  QCOMPARE(ReslicedValue(layer, 1, 2), 200 + voxel);
  QVERIFY(std::abs(Pixel(view.Logic, 1, 2)[0] - Windowed(200 + voxel, window, level)) <= 1.0);
  QVERIFY(!layer->GetShowsColors());

  display->SetDiffusionComponent(4);
  QCOMPARE(ReslicedValue(layer, 1, 2), 400 + voxel);
  QVERIFY(std::abs(Pixel(view.Logic, 1, 2)[0] - Windowed(400 + voxel, window, level)) <= 1.0);
  // A component past the last shows the last.
  display->SetDiffusionComponent(9);
  QCOMPARE(ReslicedValue(layer, 1, 2), 400 + voxel);
  display->SetDiffusionComponent(0);
  QCOMPARE(ReslicedValue(layer, 1, 2), voxel);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLogicTester::vectorVolumeColors_data()
{
  QTest::addColumn<QString>("nodeClass");
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<int>("components");
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("colors");
  // Voxel (i, j, k) holds (10 i + 3, 20 j + 4, 0, 128) (as many components as
  // there are): colours, or the magnitude through window/level.
  const int rgb = vtkKSDLVectorVolumeDisplayNode::VisualizationModeRGB;
  const int scalar = vtkKSDLVectorVolumeDisplayNode::VisualizationModeScalar;
  QTest::newRow("RGB colours") << "vtkKSDLVectorVolumeNode" << VTK_UNSIGNED_CHAR << 3 << rgb << true;
  QTest::newRow("RGBA colours") << "vtkKSDLVectorVolumeNode" << VTK_UNSIGNED_CHAR << 4 << rgb << true;
  QTest::newRow("RGB magnitude") << "vtkKSDLVectorVolumeNode" << VTK_UNSIGNED_CHAR << 3 << scalar << false;
  // Float components are not colours, so RGB mode alone is not enough: the layer shows the
  // magnitude as in scalar mode and reports that it shows no colours.
  QTest::newRow("float vectors: magnitude in RGB mode") << "vtkKSDLVectorVolumeNode" << VTK_FLOAT << 3 << rgb << false;
  // A plain scalar volume has no visualization mode, and -1 marks that in the table. Of its three
  // components only the first is shown.
  QTest::newRow("scalar volume: first component") << "vtkKSDLScalarVolumeNode" << VTK_UNSIGNED_CHAR << 3 << -1 << false;
}

void vtkKSDLSliceLogicTester::vectorVolumeColors()
{
  QFETCH(QString, nodeClass);
  QFETCH(int, scalarType);
  QFETCH(int, components);
  QFETCH(int, mode);
  QFETCH(bool, colors);
  SliceView view;
  const int dims[3] = { 4, 4, 3 };
  vtkSmartPointer<vtkKSDLVolumeNode> node;
  if (nodeClass == "vtkKSDLVectorVolumeNode")
  {
    node = vtkSmartPointer<vtkKSDLVectorVolumeNode>::New();
  }
  else
  {
    node = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  }
  const ComponentFunction voxelValue = [](int i, int j, int, int c) {
    const double value[4] = { 10.0 * i + 3, 20.0 * j + 4, 0, 128 };
    return value[c];
  };
  vtkKSDLVolumeNode* volume = AddComponentVolume(view.Scene, node, dims, components, scalarType, voxelValue);
  if (vtkKSDLVectorVolumeDisplayNode* vectorDisplay =
        vtkKSDLVectorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()))
  {
    vectorDisplay->SetVisualizationMode(mode);
  }
  else
  {
    // Catches a vector volume that came without a vector display node: its row has a real mode and
    // fails here instead of going on with the mode unset.
    QCOMPARE(mode, -1);
  }
  const double window = 200.0, level = 100.0;
  // The range is 0 to 200, so a value changes when it is windowed: 23 would become about 29. The
  // colour rows expect 23 itself and so show that colours bypass window/level.
  QVERIFY(SetWindowLevel(volume, window, level));
  view.Composite()->SetBackgroundVolumeID(volume->GetID());
  view.Logic->FitSliceToBackground(4, 4);
  view.Logic->SetSliceOffset(1.0);
  vtkKSDLSliceLayerLogic* layer = view.Logic->GetBackgroundLayer();
  QCOMPARE(layer->GetShowsColors(), colors);

  // Pixel (1, 2) shows voxel (2, 2, 1).
  const double r = voxelValue(2, 2, 1, 0), g = voxelValue(2, 2, 1, 1);
  // Read from the layer and not from the composited image, because the alpha of 128 in the RGBA
  // row is to be seen as the layer gives it, before any blending.
  std::array<int, 4> rgba = LayerPixel(layer, 1, 2);
  const QString message = QString("rgba %1 %2 %3 %4").arg(rgba[0]).arg(rgba[1]).arg(rgba[2]).arg(rgba[3]);
  if (colors)
  {
    QVERIFY2(rgba[0] == r && rgba[1] == g && rgba[2] == 0, qPrintable(message));
    // Four components bring their own alpha, which is kept. With three the alpha is added and is
    // 255 inside the volume.
    QVERIFY2(rgba[3] == (components == 4 ? 128 : 255), qPrintable(message));
    // Outside the volume: transparent.
    view.Slice()->SetDimensions(8, 8, 1);
    view.Slice()->SetFieldOfView(8, 8, 1);
    QCOMPARE(LayerPixel(layer, 0, 0)[3], 0);
    QCOMPARE(LayerPixel(layer, 4, 4)[3], components == 4 ? 128 : 255);
    return;
  }
  // The magnitude is resliced as a floating-point value, whatever the
  // voxels' type (not cut to whole numbers for 8-bit colours).
  const double shown = nodeClass == "vtkKSDLVectorVolumeNode" ? std::sqrt(r * r + g * g) : r;
  // The tolerance is small enough to tell 49.65 from 49 or 50, so a magnitude stored in the 8-bit
  // type of the voxels would fail.
  QVERIFY2(std::abs(ReslicedValue(layer, 1, 2) - shown) <= 1e-4,
    qPrintable(QString("resliced %1, expected %2").arg(ReslicedValue(layer, 1, 2)).arg(shown)));
  const double grey = Windowed(shown, window, level);
  // The tolerance is a little wider than elsewhere, 1.5 grey steps. The equal channels make sure
  // that the grey comes from one value and not from three components windowed one by one.
  QVERIFY2(std::abs(rgba[0] - grey) <= 1.5 && rgba[1] == rgba[0] && rgba[2] == rgba[0] && rgba[3] == 255,
    qPrintable(message + QString(", expected grey %1").arg(grey)));
}

#include "vtkKSDLSliceLogicTest.moc"
