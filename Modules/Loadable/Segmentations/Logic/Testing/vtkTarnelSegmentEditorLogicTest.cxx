// Tests of the segment editor logic's segmentation-wide operations: the
// segmentation's voxel grid (following the segmentation asked about and
// changes of its grid), the binary labelmap source representation (trivial
// and by conversion), the blank source volume, the colour table export, the names of
// added segments and the closed-surface toggle.
#include "vtkTarnelSegmentEditorLogic.h"
#include "vtkTarnelSegmentationsModuleLogic.h"

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSegmentationConversionPath.h>

#include <vtkDataArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <QtTest>

#include <cmath>
#include <functional>
#include <string>

namespace
{
// The same string sets a segmentation's source representation, files an image under a segment and
// asks for it back, so one spelling must serve in each of these places.
const std::string Labelmap = "Binary labelmap";
const std::string Surface = "Closed surface";

/// The IJK-to-RAS matrix of a grid with \a spacing, origin \a origin and the
/// first two axes turned by \a angle (radians) about the third.
vtkSmartPointer<vtkMatrix4x4> Grid(double spacing, const double origin[3], double angle)
{
  // A new vtkMatrix4x4 is the identity, so the bottom row stays 0 0 0 1 and only the upper three
  // rows are written.
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  const double c = std::cos(angle), s = std::sin(angle);
  // Each row here is one grid axis as a direction in space and becomes a column of the matrix.
  // With angle 0 and spacing 2.5, index (1, 0, 0) lands 2.5 along the first axis from the origin.
  const double axes[3][3] = { { c, s, 0 }, { -s, c, 0 }, { 0, 0, 1 } };
  for (int column = 0; column < 3; ++column)
  {
    for (int row = 0; row < 3; ++row)
    {
      matrix->SetElement(row, column, axes[column][row] * spacing);
    }
    // In this statement the loop counter serves as the row: the origin fills the last column, one
    // coordinate per pass.
    matrix->SetElement(column, 3, origin[column]);
  }
  return matrix;
}

/// A labelmap of that grid with a block of ones at \a block (inclusive
/// index ranges).
vtkSmartPointer<vtkOrientedImageData> Labelmap3D(vtkMatrix4x4* ijkToRas, const int extent[6], const int block[6])
{
  // The block must lie inside the extent, because voxels are written through GetScalarPointer at
  // the block's indices. Both are inclusive, so a block of 2 to 5 on each axis sets 4 x 4 x 4 = 64
  // voxels.
  auto image = vtkSmartPointer<vtkOrientedImageData>::New();
  image->SetImageToWorldMatrix(ijkToRas);
  image->SetExtent(const_cast<int*>(extent));
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars leaves the memory uninitialised, so the background has to be cleared before
  // the block is drawn.
  image->GetPointData()->GetScalars()->Fill(0);
  for (int k = block[4]; k <= block[5]; ++k)
  {
    for (int j = block[2]; j <= block[3]; ++j)
    {
      for (int i = block[0]; i <= block[1]; ++i)
      {
        *static_cast<unsigned char*>(image->GetScalarPointer(i, j, k)) = 1;
      }
    }
  }
  return image;
}

// Compares all 16 elements with an absolute tolerance of 1e-9. That absorbs the rounding of matrix
// products and inversions, yet tells apart the grids of these tests, which differ by whole tenths
// or more.
bool SameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      if (std::fabs(a->GetElement(row, column) - b->GetElement(row, column)) > 1e-9)
      {
        return false;
      }
    }
  }
  return true;
}

// Counts the voxels whose first component is strictly above the value. A null image, or one
// without scalars, counts as 0, so a caller sees a failed count and not a crash.
vtkIdType CountAbove(vtkImageData* image, double value)
{
  vtkDataArray* scalars = image && image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  vtkIdType count = 0;
  for (vtkIdType v = 0; scalars && v < scalars->GetNumberOfTuples(); ++v)
  {
    count += scalars->GetComponent(v, 0) > value ? 1 : 0;
  }
  return count;
}

/// A one-component image of \a type on the grid with value(i, j, k) at each
/// voxel.
vtkSmartPointer<vtkOrientedImageData> Pattern(vtkMatrix4x4* ijkToRas, const int extent[6], int type,
  const std::function<double(int, int, int)>& value)
{
  // Calls the function once per voxel with its index, not its position, so the result depends on
  // the extent but not on the matrix. Values pass as double and are stored in the requested type,
  // so they must fit it.
  auto image = vtkSmartPointer<vtkOrientedImageData>::New();
  image->SetImageToWorldMatrix(ijkToRas);
  image->SetExtent(const_cast<int*>(extent));
  image->AllocateScalars(type, 1);
  for (int k = extent[4]; k <= extent[5]; ++k)
  {
    for (int j = extent[2]; j <= extent[3]; ++j)
    {
      for (int i = extent[0]; i <= extent[1]; ++i)
      {
        image->SetScalarComponentFromDouble(i, j, k, 0, value(i, j, k));
      }
    }
  }
  return image;
}

/// Gives the volume node the voxels of \a voxels on its grid (the node keeps
/// the geometry; its image has unit spacing at 0).
void SetVolumeVoxels(vtkKSDLVolumeNode* volume, vtkOrientedImageData* voxels)
{
  // A volume node holds its grid in its IJK-to-RAS matrix, while the oriented image holds it in
  // the image itself. The grid is therefore moved to the node and the copy reset to origin 0 and
  // spacing 1; left in both places, spacing and origin would count twice.
  vtkNew<vtkImageData> image;
  image->DeepCopy(voxels);
  image->SetOrigin(0, 0, 0);
  image->SetSpacing(1, 1, 1);
  vtkNew<vtkMatrix4x4> grid;
  voxels->GetImageToWorldMatrix(grid);
  volume->SetIJKToRASMatrix(grid);
  volume->SetAndObserveImageData(image);
}

/// The nearest voxel of \a image to the world point (false outside it).
bool NearestVoxel(vtkOrientedImageData* image, const double world[4], int ijk[3])
{
  // Takes the world point back to a continuous index with the inverse matrix, rounds each axis and
  // checks it against the extent. The image's matrix must be invertible. On a false return the
  // indices may be filled only in part and must not be used.
  vtkNew<vtkMatrix4x4> toWorld;
  image->GetImageToWorldMatrix(toWorld);
  vtkNew<vtkMatrix4x4> fromWorld;
  vtkMatrix4x4::Invert(toWorld, fromWorld);
  double index[4];
  fromWorld->MultiplyPoint(world, index);
  const int* extent = image->GetExtent();
  for (int a = 0; a < 3; ++a)
  {
    // Adding 0.5 and taking the floor rounds halves upwards on both sides of zero: 2.5 gives 3 and
    // -0.5 gives 0. A plain cast to int would cut towards zero and pull -0.9 into voxel 0.
    ijk[a] = int(std::floor(index[a] + 0.5));
    if (ijk[a] < extent[2 * a] || ijk[a] > extent[2 * a + 1])
    {
      return false;
    }
  }
  return true;
}

/// A grid transform node that moves every point by \a shift millimetres along
/// the first axis (a constant displacement field over a box about the
/// origin).
vtkKSDLGridTransformNode* AddShiftingGrid(vtkKSDLScene* scene, const char* name, double shift)
{
  // The node comes from the scene, which owns it; callers use the returned pointer only while the
  // scene lives.
  vtkKSDLGridTransformNode* node =
    vtkKSDLGridTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLGridTransformNode", name));
  vtkNew<vtkImageData> field;
  field->SetExtent(0, 9, 0, 9, 0, 9);
  field->AllocateScalars(VTK_DOUBLE, 3);
  vtkDataArray* displacements = field->GetPointData()->GetScalars();
  for (vtkIdType v = 0; v < displacements->GetNumberOfTuples(); ++v)
  {
    // The field is the transform from parent: the node moves by +shift.
    displacements->SetTuple3(v, -shift, 0.0, 0.0);
  }
  // Ten samples 15 mm apart from -60 reach to -60 + 9 * 15 = 75 on each axis. The segmentation
  // tested under this transform spans about -10 to 9, so it lies well inside the field.
  const double origin[3] = { -60.0, -60.0, -60.0 };
  auto gridToRas = Grid(15.0, origin, 0.0);
  node->SetDisplacementField(field, gridToRas);
  return node;
}
} // namespace

// Each test builds its own nodes in a scene that init() makes afresh, drives the logic through its
// public methods or through the editor node, and compares the outcome with values worked out in
// the test. Functions ending in _data supply the rows for the test of the same name. QtTest runs
// init() and cleanup() around each row, so no test may rely on nodes left by another.
class vtkTarnelSegmentEditorLogicTest : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Not owned: the scene holds the node, so the pointer is valid only between init() and
  // cleanup().
  vtkKSDLSegmentEditorNode* EditorNode = nullptr;
  vtkSmartPointer<vtkTarnelSegmentEditorLogic> Logic;

  /// A segmentation node with one labelmap segment "block" on the grid.
  vtkKSDLSegmentationNode* addLabelmapSegmentation(const char* name, vtkMatrix4x4* ijkToRas, const int extent[6],
    const int block[6])
  {
    // Fills the source representation directly and sets no reference geometry on the converter.
    // Tests that need a segmentation with a stored grid add that parameter themselves.
    vtkKSDLSegmentationNode* node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", name));
    node->CreateDefaultDisplayNodes();
    vtkSegmentation* segmentation = node->GetSegmentation();
    segmentation->SetSourceRepresentationName(Labelmap);
    vtkNew<vtkSegment> segment;
    segment->SetName("block");
    segment->AddRepresentation(Labelmap, Labelmap3D(ijkToRas, extent, block));
    segmentation->AddSegment(segment, "block");
    return node;
  }

  /// A segmentation node whose source is closed surfaces: one sphere.
  vtkKSDLSegmentationNode* addSurfaceSegmentation(const char* name)
  {
    // The sphere spans 4 to 16 on each axis. Its source is a surface, so turning this segment into
    // a labelmap takes a real conversion, unlike the segments of addLabelmapSegmentation().
    vtkKSDLSegmentationNode* node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", name));
    node->CreateDefaultDisplayNodes();
    vtkSegmentation* segmentation = node->GetSegmentation();
    segmentation->SetSourceRepresentationName(Surface);
    vtkNew<vtkSphereSource> sphere;
    sphere->SetCenter(10, 10, 10);
    sphere->SetRadius(6);
    sphere->SetThetaResolution(24);
    sphere->SetPhiResolution(24);
    sphere->Update();
    vtkNew<vtkSegment> segment;
    segment->SetName("ball");
    segment->AddRepresentation(Surface, sphere->GetOutput());
    segmentation->AddSegment(segment, "ball");
    return node;
  }

  vtkKSDLScalarVolumeNode* addVolume(const char* name, vtkMatrix4x4* ijkToRas, const int extent[6])
  {
    // The image keeps its default origin and spacing and the node's matrix carries the whole grid,
    // as in SetVolumeVoxels(). The voxels are a constant 7; a test that needs distinct intensities
    // overwrites them afterwards.
    vtkKSDLScalarVolumeNode* volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name));
    vtkNew<vtkImageData> image;
    image->SetExtent(const_cast<int*>(extent));
    image->AllocateScalars(VTK_SHORT, 1);
    image->GetPointData()->GetScalars()->Fill(7);
    volume->SetIJKToRASMatrix(ijkToRas);
    volume->SetAndObserveImageData(image);
    return volume;
  }

private slots:
  void init()
  {
    // The order matters: the scene must exist before it can make the editor node, and the logic
    // gets the scene before the node that lives in it.
    this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
    this->EditorNode =
      vtkKSDLSegmentEditorNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentEditorNode", "Editor"));
    this->Logic = vtkSmartPointer<vtkTarnelSegmentEditorLogic>::New();
    this->Logic->SetKSDLScene(this->Scene);
    this->Logic->SetSegmentEditorNode(this->EditorNode);
  }

  void cleanup()
  {
    // The logic's reference is dropped before the scene's, so the logic is not left working on
    // nodes whose scene has gone. The raw node pointer is cleared because the scene owned what it
    // points to.
    this->Logic = nullptr;
    this->EditorNode = nullptr;
    this->Scene = nullptr;
  }

  void segmentationGridFollowsTheSegmentation()
  {
    // The two grids differ in spacing, origin and direction, so a matrix left over from the other
    // segmentation would fail SameMatrix().
    const double originA[3] = { 0, 0, 0 };
    const double originB[3] = { 10, -20, 5 };
    auto gridA = Grid(1.0, originA, 0.0);
    auto gridB = Grid(2.5, originB, 0.3);
    const int extent[6] = { 0, 19, 0, 19, 0, 9 };
    const int block[6] = { 2, 5, 2, 5, 2, 5 };
    vtkKSDLSegmentationNode* a = this->addLabelmapSegmentation("A", gridA, extent, block);
    vtkKSDLSegmentationNode* b = this->addLabelmapSegmentation("B", gridB, extent, block);

    vtkNew<vtkMatrix4x4> ijkToRas;
    // With no segmentation chosen there is no grid to report and the call returns false. A null
    // output matrix is refused too, even when a segmentation is set.
    QVERIFY(!this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    this->Logic->SetSegmentationNode(a);
    QVERIFY(!this->Logic->GetSegmentationIJKToRAS(nullptr));
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    QVERIFY(SameMatrix(ijkToRas, gridA));
    // An edit's update of the images keeps A's grid...
    QVERIFY(this->Logic->UpdateModifierLabelmap());
    // ...and another segmentation asked about gets its own grid, and so do
    // the effects' reference geometry image.
    this->Logic->SetSegmentationNode(b);
    // B's grid is asked for without another UpdateModifierLabelmap() in between. An answer kept
    // from A's update would show up here as gridA.
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    QVERIFY(SameMatrix(ijkToRas, gridB));
    vtkNew<vtkMatrix4x4> reference;
    this->Logic->GetReferenceGeometryImage()->GetImageToWorldMatrix(reference);
    QVERIFY(SameMatrix(reference, gridB));

    // Back to A; then A's grid changes (a new reference geometry).
    this->Logic->SetSegmentationNode(a);
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    QVERIFY(SameMatrix(ijkToRas, gridA));
    const double originC[3] = { -3, 4, 8 };
    auto gridC = Grid(0.5, originC, -0.7);
    const int extentC[6] = { 0, 39, 0, 39, 0, 19 };
    // The parameter is changed on the converter while A stays selected, so the logic gets no
    // SetSegmentationNode() call to tell it of the change. The next query must still give the new
    // grid.
    a->GetSegmentation()->GetConverter()->SetConversionParameter(
      vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
      vtkSegmentationConverter::SerializeImageGeometry(gridC, extentC));
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    QVERIFY(SameMatrix(ijkToRas, gridC));
    int referenceExtent[6];
    // The matrix alone does not describe a grid. The new one also has 40 x 40 x 20 voxels in place
    // of 20 x 20 x 10, and the reference image must take over that extent.
    this->Logic->GetReferenceGeometryImage()->GetExtent(referenceExtent);
    for (int i = 0; i < 6; ++i)
    {
      QCOMPARE(referenceExtent[i], extentC[i]);
    }

    // The segmentation node's linear parent transform is part of the matrix.
    vtkKSDLLinearTransformNode* shift =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Shift"));
    vtkNew<vtkMatrix4x4> toParent;
    // A shift of 100 on the first axis moves the grid's origin from -3 to 97 and leaves the second
    // coordinate at 4, so the check also shows that the other axes are untouched.
    toParent->SetElement(0, 3, 100.0);
    shift->SetMatrixTransformToParent(toParent);
    a->SetAndObserveTransformNodeID(shift->GetID());
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    QCOMPARE(ijkToRas->GetElement(0, 3), originC[0] + 100.0);
    QCOMPARE(ijkToRas->GetElement(1, 3), originC[1]);
  }

  void segmentationGridOfSourceVolumeWithoutStoringIt()
  {
    // Without a reference geometry, the grid is the source volume's; asking
    // for it does not change the segmentation, an edit's update stores it.
    const double origin[3] = { 5, 6, 7 };
    auto grid = Grid(1.5, origin, 0.2);
    const int extent[6] = { 0, 9, 0, 9, 0, 4 };
    // The volume stands in the scene from the start, yet the first query below must fail: it is
    // used only once it is set as the logic's source volume.
    vtkKSDLScalarVolumeNode* volume = this->addVolume("Volume", grid, extent);
    vtkKSDLSegmentationNode* empty =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Empty"));
    this->Logic->SetSegmentationNode(empty);
    vtkNew<vtkMatrix4x4> ijkToRas;
    QVERIFY(!this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    this->Logic->SetSourceVolumeNode(volume);
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(ijkToRas));
    QVERIFY(SameMatrix(ijkToRas, grid));
    const std::string parameter = vtkSegmentationConverter::GetReferenceImageGeometryParameterName();
    // The query has just returned a grid, but the converter's parameter must still be empty. A
    // getter that stored the grid would tie the segmentation to whichever volume was selected
    // first.
    QVERIFY(empty->GetSegmentation()->GetConverter()->GetConversionParameter(parameter).empty());
    QVERIFY(this->Logic->UpdateReferenceGeometryImage());
    QVERIFY(!empty->GetSegmentation()->GetConverter()->GetConversionParameter(parameter).empty());
  }

  void trivialBinaryLabelmapSource_data()
  {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("withSegment");
    QTest::addColumn<bool>("trivial");
    // Two cases are trivial: the source is a labelmap already, or there are no segments and so no
    // data to convert. Only a surface that holds a segment needs a real conversion.
    QTest::newRow("labelmap with a segment") << QString::fromStdString(Labelmap) << true << true;
    QTest::newRow("labelmap without segments") << QString::fromStdString(Labelmap) << false << true;
    QTest::newRow("surface without segments") << QString::fromStdString(Surface) << false << true;
    QTest::newRow("surface with a segment") << QString::fromStdString(Surface) << true << false;
  }

  void trivialBinaryLabelmapSource()
  {
    QFETCH(QString, source);
    QFETCH(bool, withSegment);
    QFETCH(bool, trivial);
    // Nothing without a segmentation.
    QVERIFY(!this->Logic->CanTriviallyConvertSourceRepresentationToBinaryLabelMap());
    QVERIFY(!this->Logic->TrivialSetSourceRepresentationToBinaryLabelmap());

    // Only the surface row with a segment needs real geometry. The other rows start from a bare
    // node, and the labelmap row with a segment gets an empty one below.
    vtkKSDLSegmentationNode* node =
      withSegment && source.toStdString() == Surface
        ? this->addSurfaceSegmentation("Seg")
        : vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    vtkSegmentation* segmentation = node->GetSegmentation();
    // The name is set while the bare nodes have no segments yet. For the node with the sphere it
    // sets again the name it already has.
    segmentation->SetSourceRepresentationName(source.toStdString());
    if (withSegment && source.toStdString() == Labelmap)
    {
      segmentation->AddEmptySegment("empty", "empty");
    }
    this->Logic->SetSegmentationNode(node);
    // The question and the action must agree in each row: where the first says no, the second
    // returns false and leaves the source name as it was.
    QCOMPARE(this->Logic->CanTriviallyConvertSourceRepresentationToBinaryLabelMap(), trivial);
    QCOMPARE(this->Logic->TrivialSetSourceRepresentationToBinaryLabelmap(), trivial);
    QCOMPARE(segmentation->GetSourceRepresentationName(), trivial ? Labelmap : source.toStdString());
    // The change of source must not add or drop segments, even in the rows where it succeeds.
    QCOMPARE(segmentation->GetNumberOfSegments(), withSegment ? 1 : 0);
  }

  void convertSourceToBinaryLabelmap()
  {
    // Without a segmentation node the conversion reports failure.
    QVERIFY(!this->Logic->SetSourceRepresentationToBinaryLabelMap());
    vtkKSDLSegmentationNode* node = this->addSurfaceSegmentation("Seg");
    vtkSegmentation* segmentation = node->GetSegmentation();
    this->Logic->SetSegmentationNode(node);
    // First makes sure that this is the case with a real conversion, since otherwise the call
    // below could succeed by renaming alone.
    QVERIFY(!this->Logic->CanTriviallyConvertSourceRepresentationToBinaryLabelMap());
    QVERIFY(this->Logic->SetSourceRepresentationToBinaryLabelMap());
    QCOMPARE(segmentation->GetSourceRepresentationName(), Labelmap);
    vtkOrientedImageData* labelmap =
      vtkOrientedImageData::SafeDownCast(segmentation->GetSegment("ball")->GetRepresentation(Labelmap));
    QVERIFY(labelmap);
    // A sphere of radius 6 holds about 905 unit voxels.
    double spacing[3];
    labelmap->GetSpacing(spacing);
    // Voxel count times voxel volume gives cubic millimetres, so the check does not depend on the
    // spacing the converter picks. The target is about 904.8 and the margin 0.15 * 905, or about
    // 136, so results from about 769 to 1040 pass. The margin leaves room for the stair-step
    // border and the faceted sphere.
    const double voxels = double(CountAbove(labelmap, 0)) * spacing[0] * spacing[1] * spacing[2];
    QVERIFY2(std::fabs(voxels - 4.0 / 3.0 * vtkMath::Pi() * 216.0) < 0.15 * 905, qPrintable(QString::number(voxels)));
    // Already a labelmap: true, nothing to do.
    QVERIFY(this->Logic->SetSourceRepresentationToBinaryLabelMap());
  }

  void convertSourceToBinaryLabelmapFailure()
  {
    // A source that no conversion turns into a labelmap keeps its name.
    vtkKSDLSegmentationNode* node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    vtkSegmentation* segmentation = node->GetSegmentation();
    // The representation is filed under a name other than the two used elsewhere, with an empty
    // polydata as its content. The failure must come from the lack of a conversion path.
    segmentation->SetSourceRepresentationName("Planar contour");
    vtkNew<vtkSegment> segment;
    vtkNew<vtkPolyData> contour;
    segment->AddRepresentation("Planar contour", contour);
    segmentation->AddSegment(segment, "drawn");
    // Which conversions exist depends on the rules registered with the converter. If there is a
    // path to a labelmap, the case under test does not arise and the function ends here as
    // skipped, not failed.
    if (segmentation->GetConverter()->GetCheapestPath("Planar contour", Labelmap))
    {
      QSKIP("planar contours convert to labelmaps here");
    }
    this->Logic->SetSegmentationNode(node);
    QVERIFY(!this->Logic->SetSourceRepresentationToBinaryLabelMap());
    QCOMPARE(segmentation->GetSourceRepresentationName(), std::string("Planar contour"));
    // A failed conversion must also leave no half-made labelmap on the segments.
    QVERIFY(!segmentation->ContainsRepresentation(Labelmap));
  }

  void blankSourceVolume()
  {
    const double origin[3] = { -4, 2, 9 };
    auto grid = Grid(0.75, origin, 0.4);
    const int extent[6] = { 0, 11, 0, 7, 0, 5 };
    const int block[6] = { 1, 3, 1, 3, 1, 3 };
    // The node counts below are compared with this one, so the test holds whatever the scene
    // contains at the start.
    const int nodesBefore = this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode");
    // Without a segmentation, or with a segmentation without a grid: nothing.
    this->Logic->CreateAndSetBlankSourceVolumeIfNeeded();
    vtkKSDLSegmentationNode* empty =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Empty"));
    this->Logic->SetSegmentationNode(empty);
    this->Logic->CreateAndSetBlankSourceVolumeIfNeeded();
    // Two calls have been made by now, one without a segmentation and one with an empty one.
    // Neither may add a node or set a source volume.
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), nodesBefore);
    QVERIFY(!this->EditorNode->GetSourceVolumeNode());

    vtkKSDLSegmentationNode* node = this->addLabelmapSegmentation("Seg", grid, extent, block);
    this->Logic->SetSegmentationNode(node);
    this->Logic->CreateAndSetBlankSourceVolumeIfNeeded();
    // Exactly one volume is added, and the logic itself sets it on the editor node. It takes its
    // name from the segmentation node, "Seg" here.
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), nodesBefore + 1);
    vtkKSDLVolumeNode* blank = this->EditorNode->GetSourceVolumeNode();
    QVERIFY(blank);
    QCOMPARE(QString(blank->GetName()), QString("Seg blank volume"));
    vtkNew<vtkMatrix4x4> blankIJKToRAS;
    blank->GetIJKToRASMatrix(blankIJKToRAS);
    QVERIFY(SameMatrix(blankIJKToRAS, grid));
    // Matrix and extent together show that the blank volume has the segmentation's grid voxel for
    // voxel: 12 x 8 x 6 voxels, not just the 3 x 3 x 3 block that is set.
    int blankExtent[6];
    blank->GetImageData()->GetExtent(blankExtent);
    for (int i = 0; i < 6; ++i)
    {
      QCOMPARE(blankExtent[i], extent[i]);
    }
    // A range of 0 to 0 means that every voxel was cleared; an image that was only allocated could
    // hold anything.
    double range[2];
    blank->GetImageData()->GetScalarRange(range);
    QCOMPARE(range[0], 0.0);
    QCOMPARE(range[1], 0.0);
    QVERIFY(blank->GetDisplayNode());

    // With a source volume: nothing more.
    this->Logic->CreateAndSetBlankSourceVolumeIfNeeded();
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), nodesBefore + 1);
    QCOMPARE(this->EditorNode->GetSourceVolumeNode(), blank);

    // A segmentation under a transform: its blank volume lies where the
    // segmentation is shown, voxel for voxel, and the segmentation keeps the
    // grid of its segments.
    vtkKSDLSegmentationNode* moved = this->addLabelmapSegmentation("Moved", grid, extent, block);
    vtkKSDLLinearTransformNode* shift =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Shift"));
    vtkNew<vtkMatrix4x4> toParent;
    // The transform shifts the second axis by 12.5 and shears the first by 0.2 of the second. The
    // grid's origin (-4, 2, 9) goes to (-4 + 0.2 * 2, 2 + 12.5, 9) = (-3.6, 14.5, 9). With the
    // shear, a result that kept only spacing, origin and orthogonal axes would not match.
    toParent->SetElement(1, 3, 12.5);
    toParent->SetElement(0, 1, 0.2);
    shift->SetMatrixTransformToParent(toParent);
    moved->SetAndObserveTransformNodeID(shift->GetID());
    // The first blank volume has to be taken off the editor node, because the call makes a new one
    // only when no source volume is set.
    this->EditorNode->SetAndObserveSourceVolumeNode(nullptr);
    this->Logic->SetSegmentationNode(moved);
    this->Logic->CreateAndSetBlankSourceVolumeIfNeeded();
    vtkKSDLVolumeNode* movedBlank = this->EditorNode->GetSourceVolumeNode();
    QVERIFY(movedBlank && movedBlank != blank);
    vtkNew<vtkMatrix4x4> blankToWorld;
    // The comparison is made in the world, so it does not matter how the placement is split
    // between the volume's own matrix and a transform above it.
    vtkTarnelSegmentEditorLogic::ImageToWorldMatrix(movedBlank, blankToWorld);
    vtkNew<vtkMatrix4x4> gridInWorld;
    // The grid's matrix stands on the right, so an index goes through the grid first and through
    // the parent transform second. The other order would turn and scale the shift.
    vtkMatrix4x4::Multiply4x4(toParent, grid, gridInWorld);
    QVERIFY(SameMatrix(blankToWorld, gridInWorld));
    vtkNew<vtkMatrix4x4> segmentationToWorld;
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(segmentationToWorld));
    QVERIFY(SameMatrix(segmentationToWorld, gridInWorld));
    vtkNew<vtkMatrix4x4> reference;
    // The reference geometry is kept in the segmentation's own coordinates, so it equals the bare
    // grid, while GetSegmentationIJKToRAS() above includes the parent transform.
    QVERIFY(this->Logic->UpdateReferenceGeometryImage());
    this->Logic->GetReferenceGeometryImage()->GetImageToWorldMatrix(reference);
    QVERIFY(SameMatrix(reference, grid));
    QVERIFY(this->Logic->UpdateAlignedSourceVolume());
    // Matching geometries mean that the same index is the same place in both images, which lets
    // source intensities be compared with segment voxels without another resampling.
    QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(this->Logic->GetAlignedSourceVolume(),
      this->Logic->GetReferenceGeometryImage()));
  }

  void exportToColorTable()
  {
    // Without a segmentation there is nothing to export, and the result is null.
    QVERIFY(!this->Logic->ExportSegmentationToColorTableNode());
    const double origin[3] = { 0, 0, 0 };
    auto grid = Grid(1.0, origin, 0.0);
    const int extent[6] = { 0, 9, 0, 9, 0, 9 };
    const int block[6] = { 1, 2, 1, 2, 1, 2 };
    vtkKSDLSegmentationNode* node = this->addLabelmapSegmentation("Seg", grid, extent, block);
    vtkSegmentation* segmentation = node->GetSegmentation();
    segmentation->GetSegment("block")->SetColor(1.0, 0.0, 0.0);
    // The middle value 0.5 shows that colour components are carried over as fractions and not
    // rounded to 0 or 1.
    double blue[3] = { 0.0, 0.5, 1.0 };
    segmentation->AddEmptySegment("vessel", "vessel", blue);
    this->Logic->SetSegmentationNode(node);
    vtkKSDLColorTableNode* table = this->Logic->ExportSegmentationToColorTableNode();
    QVERIFY(table);
    QCOMPARE(table->GetScene(), this->Scene.GetPointer());
    QCOMPARE(QString(table->GetName()), QString("Seg_ColorTable"));
    // Two segments give three entries: entry 0 is the background and the segments follow from 1 in
    // their order in the segmentation. An index into the table can thus serve as a label value
    // with 0 left for "no segment".
    QCOMPARE(table->GetNumberOfColors(), 3);
    QCOMPARE(QString(table->GetColorName(0)), QString("Background"));
    QCOMPARE(QString(table->GetColorName(1)), QString("block"));
    QCOMPARE(QString(table->GetColorName(2)), QString("vessel"));
    double color[4];
    // The background has opacity 0 and the segments opacity 1, so a labelmap shown with this table
    // hides the voxels outside the segments.
    QVERIFY(table->GetColor(0, color));
    QCOMPARE(color[3], 0.0);
    QVERIFY(table->GetColor(1, color));
    QCOMPARE(color[0], 1.0);
    QCOMPARE(color[1], 0.0);
    QCOMPARE(color[3], 1.0);
    QVERIFY(table->GetColor(2, color));
    QCOMPARE(color[1], 0.5);
    QCOMPARE(color[2], 1.0);
    // A second export gets a name of its own.
    vtkKSDLColorTableNode* second = this->Logic->ExportSegmentationToColorTableNode();
    // The table of the first export is still in the scene. The second must be a separate node, so
    // that exporting again does not overwrite a table already in use.
    QVERIFY(second && second != table);
    QVERIFY(QString(second->GetName()) != QString("Seg_ColorTable"));
  }

  void addEmptySegmentNames()
  {
    // An empty ID is the sign of failure; here there is no segmentation to add to.
    QVERIFY(this->Logic->AddEmptySegment().empty());
    vtkKSDLSegmentationNode* node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    this->Logic->SetSegmentationNode(node);
    vtkSegmentation* segmentation = node->GetSegmentation();
    // The first argument is the ID and the second the name, so one existing segment blocks a
    // number by its ID and the other by its name.
    segmentation->AddEmptySegment("Segment_3", "first");
    segmentation->AddEmptySegment("other", "Segment_4");

    // Two segments: "Segment_3" is taken as an ID, "Segment_4" as a name.
    const std::string automatic = this->Logic->AddEmptySegment(std::string(), 2);
    QVERIFY(!automatic.empty());
    vtkSegment* added = segmentation->GetSegment(automatic);
    QVERIFY(added);
    // With two segments present the count suggests number 3. "Segment_3" is an ID and "Segment_4"
    // a name, so 5 is the first number free in both. A search from 1 would have stopped at
    // "Segment_1".
    QCOMPARE(QString(added->GetName()), QString("Segment_5"));
    QVERIFY(added->GetNameAutoGenerated());
    // The second argument of AddEmptySegment() comes back as the segment's status, and the new
    // segment becomes the current one.
    QCOMPARE(vtkTarnelSegmentationsModuleLogic::GetSegmentStatus(added), 2);
    QCOMPARE(this->Logic->GetCurrentSegmentID(), automatic);

    // A given name is kept and not marked automatic.
    const std::string named = this->Logic->AddEmptySegment("Liver");
    QCOMPARE(QString(segmentation->GetSegment(named)->GetName()), QString("Liver"));
    QVERIFY(!segmentation->GetSegment(named)->GetNameAutoGenerated());
    QCOMPARE(this->Logic->GetCurrentSegmentID(), named);

    // Four segments: "Segment_5" is taken by the first one added.
    const std::string next = this->Logic->AddEmptySegment();
    // The segments are now "first", "Segment_4", "Segment_5" and "Liver". A count of four suggests
    // 5, which is in use, so the name moves on to 6.
    QCOMPARE(QString(segmentation->GetSegment(next)->GetName()), QString("Segment_6"));
    QCOMPARE(segmentation->GetNumberOfSegments(), 5);
  }

  void surfaceToggle()
  {
    // The call returns nothing, so this line only checks that it can be made without a
    // segmentation node.
    this->Logic->ToggleSegmentationSurfaceRepresentation(true); // no segmentation: nothing
    const double origin[3] = { 0, 0, 0 };
    auto grid = Grid(1.0, origin, 0.0);
    const int extent[6] = { 0, 19, 0, 19, 0, 19 };
    const int block[6] = { 5, 12, 5, 12, 5, 12 };
    vtkKSDLSegmentationNode* node = this->addLabelmapSegmentation("Seg", grid, extent, block);
    vtkSegmentation* segmentation = node->GetSegmentation();
    vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
    QVERIFY(display);
    // The labelmap is set as the 3D representation beforehand, so the check after switching on
    // proves that the toggle itself changed it to the surface.
    display->SetPreferredDisplayRepresentationName3D(Labelmap.c_str());
    this->Logic->SetSegmentationNode(node);

    this->Logic->ToggleSegmentationSurfaceRepresentation(true);
    QVERIFY(segmentation->ContainsRepresentation(Surface));
    vtkPolyData* surface = vtkPolyData::SafeDownCast(segmentation->GetSegment("block")->GetRepresentation(Surface));
    // A representation that exists but holds no points would show nothing, so the points are
    // checked as well as the entry.
    QVERIFY(surface && surface->GetNumberOfPoints() > 0);
    QCOMPARE(display->GetPreferredDisplayRepresentationName3D(), Surface);
    this->Logic->ToggleSegmentationSurfaceRepresentation(false);
    QVERIFY(!segmentation->ContainsRepresentation(Surface));
    // Switching off removes only what was derived. The labelmap is the source here, and losing it
    // would lose the segment.
    QVERIFY(segmentation->ContainsRepresentation(Labelmap));

    // A closed-surface source is never removed.
    vtkKSDLSegmentationNode* surfaces = this->addSurfaceSegmentation("Surfaces");
    this->Logic->SetSegmentationNode(surfaces);
    // Here the surface is the segment's only data, so the switch must leave it in place, unlike
    // the derived surface above.
    this->Logic->ToggleSegmentationSurfaceRepresentation(false);
    QVERIFY(surfaces->GetSegmentation()->ContainsRepresentation(Surface));
    QCOMPARE(surfaces->GetSegmentation()->GetSourceRepresentationName(), Surface);
  }

  void modifierOnAnotherGrid_data()
  {
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("shift");     // of the modifier's origin, in segment voxels
    QTest::addColumn<double>("angle");     // of the modifier's axes against the segment's, degrees
    QTest::addColumn<double>("spacing");   // of the modifier, in segment voxels
    QTest::addColumn<int>("modifierType"); // its voxel type
    QTest::addColumn<int>("labelmapType"); // the segment's
    QTest::addColumn<bool>("transformed"); // under a transform, edits bounded by an intensity range
    // The modes are held as int because QtTest checks the type of each value streamed into a row
    // against its column, and the column is declared int.
    const int add = vtkTarnelSegmentEditorLogic::ModificationModeAdd;
    const int set = vtkTarnelSegmentEditorLogic::ModificationModeSet;
    const int remove = vtkTarnelSegmentEditorLogic::ModificationModeRemove;
    QTest::newRow("same grid, set") << set << 0.0 << 0.0 << 1.0 << int(VTK_UNSIGNED_CHAR) << int(VTK_UNSIGNED_CHAR)
                                    << false;
    QTest::newRow("same grid, remove") << remove << 0.0 << 0.0 << 1.0 << int(VTK_UNSIGNED_CHAR)
                                       << int(VTK_UNSIGNED_CHAR) << false;
    // With a shift of 2 the modifier's voxels 0 to 5 lie on the segment's voxels 7 to 12 on each
    // axis, so index differences stay whole and no rounding is involved.
    QTest::newRow("whole-voxel shift, add")
      << add << 2.0 << 0.0 << 1.0 << int(VTK_UNSIGNED_CHAR) << int(VTK_UNSIGNED_CHAR) << false;
    // Modifier and labelmap have different voxel types in this row and in several below, so the
    // edit must convert values and may not assume that both arrays share a layout.
    QTest::newRow("whole-voxel shift, set, signed char labelmap")
      << set << 1.0 << 0.0 << 1.0 << int(VTK_SHORT) << int(VTK_SIGNED_CHAR) << false;
    QTest::newRow("whole-voxel shift, add, short labelmap")
      << add << 2.0 << 0.0 << 1.0 << int(VTK_UNSIGNED_CHAR) << int(VTK_SHORT) << false;
    // The modifier's voxel 0 lies at segment index 5.4. Segment voxel 5 is then at modifier index
    // -0.4, which rounds to 0, and voxel 6 is at 0.6, which rounds to 1. Voxel 11 is at 5.6,
    // rounds to 6 and falls outside, so voxels 5 to 10 are covered.
    QTest::newRow("0.4-voxel shift, set, short modifier")
      << set << 0.4 << 0.0 << 1.0 << int(VTK_SHORT) << int(VTK_UNSIGNED_CHAR) << false;
    QTest::newRow("rotated by 30 degrees, remove")
      << remove << 0.3 << 30.0 << 1.0 << int(VTK_UNSIGNED_CHAR) << int(VTK_UNSIGNED_CHAR) << false;
    // One modifier voxel is 1.4 segment voxels wide, so neighbouring segment voxels can share the
    // same nearest modifier voxel.
    QTest::newRow("coarser, rotated, set, float modifier")
      << set << 0.1 << 12.0 << 1.4 << int(VTK_FLOAT) << int(VTK_INT) << false;
    QTest::newRow("under a transform, masked, add")
      << add << 0.2 << 20.0 << 1.3 << int(VTK_UNSIGNED_CHAR) << int(VTK_UNSIGNED_CHAR) << true;
    // The grids match, yet the source volume lies on a third grid and is seen through the
    // transform, so the intensity mask still needs a full mapping per voxel.
    QTest::newRow("same grid under a transform, masked, set")
      << set << 0.0 << 0.0 << 1.0 << int(VTK_UNSIGNED_CHAR) << int(VTK_SHORT) << true;
  }

  void modifierOnAnotherGrid()
  {
    // The segment's voxels after an edit with a modifier on any grid are
    // those of the nearest modifier voxel, one by one: within the modifier's
    // region Add writes the label where the modifier is set, Set makes the
    // segment the modifier, Remove clears the label where it is set; voxels
    // of other values are kept unless Add writes over them; outside the
    // editable area (an intensity range of a volume in the world, the
    // segmentation under a transform) nothing changes.
    QFETCH(int, mode);
    QFETCH(double, shift);
    QFETCH(double, angle);
    QFETCH(double, spacing);
    QFETCH(int, modifierType);
    QFETCH(int, labelmapType);
    QFETCH(bool, transformed);
    const double label = 3.0;
    const double origin[3] = { 1.5, -2.0, 4.0 };
    auto segmentGrid = Grid(1.25, origin, 0.2);
    const int extent[6] = { 0, 15, 0, 15, 0, 15 };
    // Holds three kinds of voxel: the segment's label 3, the foreign value 5 and background 0.
    // Voxel (1, 2, 0) gives 5 % 5 = 0 and gets 3; (3, 4, 0) gives 11 % 5 = 1 but 7 % 7 = 0 and
    // gets 5; (1, 0, 0) meets neither test and stays 0. Each mode thus meets every kind of value.
    vtkSmartPointer<vtkOrientedImageData> labelmap = Pattern(segmentGrid, extent, labelmapType,
      [label](int i, int j, int k) { return (i + 2 * j + 3 * k) % 5 == 0 ? label : ((i + j) % 7 == 0 ? 5.0 : 0.0); });
    vtkKSDLSegmentationNode* node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    node->CreateDefaultDisplayNodes();
    vtkNew<vtkSegment> segment;
    segment->SetName("block");
    segment->SetLabelValue(int(label));
    segment->AddRepresentation(Labelmap, labelmap);
    node->GetSegmentation()->AddSegment(segment, "block");
    // Segmentation and source volume are set on the editor node and not through the logic's
    // setters, so the logic must read them from the node.
    this->EditorNode->SetAndObserveSegmentationNode(node);

    // The modifier: 6 x 6 x 6 voxels from the segment's voxel (5, 5, 5),
    // shifted, turned and scaled.
    const double start[4] = { 5.0 + shift, 5.0 + shift, 5.0 + shift, 1.0 };
    double modifierOrigin[4];
    segmentGrid->MultiplyPoint(start, modifierOrigin);
    // The segment's grid is already turned by 0.2, so the angle is added to it to be relative to
    // the segment. A spacing of 1.4 gives 1.25 * 1.4 = 1.75 mm.
    auto modifierGrid = Grid(1.25 * spacing, modifierOrigin, 0.2 + vtkMath::RadiansFromDegrees(angle));
    const int modifierExtent[6] = { 0, 5, 0, 5, 0, 5 };
    // Set voxels hold 2, which is neither 1 nor the label 3, so an edit that copied the modifier's
    // value instead of writing the label would be caught. Voxel (1, 0, 1) gives 8 % 4 = 0 and is
    // set; (1, 0, 0) gives 7 % 4 = 3 and is not.
    vtkSmartPointer<vtkOrientedImageData> modifier = Pattern(modifierGrid, modifierExtent, modifierType,
      [](int i, int j, int k) { return (i * 7 + j * 3 + k) % 4 == 0 ? 2.0 : 0.0; });

    vtkSmartPointer<vtkOrientedImageData> source;
    vtkNew<vtkMatrix4x4> segmentationToWorld;
    if (transformed)
    {
      // The scene keeps a reference once the node is added, so the transform outlives this block.
      // It must be in the scene before its ID can be used on the segmentation.
      vtkNew<vtkKSDLLinearTransformNode> transform;
      this->Scene->AddNode(transform);
      vtkNew<vtkMatrix4x4> toParent;
      const double c = std::cos(0.3), sn = std::sin(0.3);
      // A turn by 0.3 radians about the second axis plus a shift. The segment's grid is turned
      // about the third axis, so the combined axes line up with none of the source volume's.
      toParent->SetElement(0, 0, c);
      toParent->SetElement(0, 2, sn);
      toParent->SetElement(2, 0, -sn);
      toParent->SetElement(2, 2, c);
      toParent->SetElement(0, 3, 3.2);
      toParent->SetElement(1, 3, -1.7);
      transform->SetMatrixTransformToParent(toParent);
      node->SetAndObserveTransformNodeID(transform->GetID());
      segmentationToWorld->DeepCopy(toParent);
      // The source volume in the world, on a grid of its own.
      const double sourceOrigin[3] = { -5.0, -8.0, -3.0 };
      auto sourceGrid = Grid(0.9, sourceOrigin, 0.0);
      const int sourceExtent[6] = { 0, 45, 0, 45, 0, 45 };
      vtkKSDLScalarVolumeNode* volume = this->addVolume("Source", sourceGrid, sourceExtent);
      // Intensities run through 0 to 299, so the range of 100 to 200 splits the volume into
      // editable and protected voxels finely mixed: (10, 0, 0) holds 130 and can be edited, (5, 0,
      // 0) holds 65 and cannot.
      source = Pattern(sourceGrid, sourceExtent, VTK_SHORT,
        [](int i, int j, int k) { return double((i * 13 + j * 7 + k * 3) % 300); });
      // Replaces the constant 7 that addVolume() wrote. Both arrays are of short type and have the
      // same extent, so the voxels correspond one to one.
      volume->GetImageData()->GetPointData()->GetScalars()->DeepCopy(source->GetPointData()->GetScalars());
      this->EditorNode->SetAndObserveSourceVolumeNode(volume);
      this->EditorNode->SetSourceVolumeIntensityMask(true);
      this->EditorNode->SetSourceVolumeIntensityMaskRange(100.0, 200.0);
    }

    // Expected, voxel by voxel.
    vtkNew<vtkOrientedImageData> expected;
    // Starts as a copy of the segment, so voxels that the loop skips or does not reach are
    // expected to stay unchanged.
    expected->DeepCopy(labelmap);
    // The voxels of the segment the modifier covers; within the segment's
    // extent in every row (no edit needs the labelmap to grow).
    int region[6];
    // The modifier's box is carried over to the segment's grid and gives a box of indices there.
    // For a turned modifier this box also takes in corners that the modifier itself does not
    // cover.
    vtkOrientedImageDataResample::TransformExtent(modifierExtent, modifier, labelmap, region);
    for (int a = 0; a < 3; ++a)
    {
      QVERIFY(region[2 * a] >= extent[2 * a] && region[2 * a + 1] <= extent[2 * a + 1]);
    }
    vtkNew<vtkMatrix4x4> labelmapToWorld;
    labelmap->GetImageToWorldMatrix(labelmapToWorld);
    int changed = 0;
    for (int k = region[4]; k <= region[5]; ++k)
    {
      for (int j = region[2]; j <= region[3]; ++j)
      {
        for (int i = region[0]; i <= region[1]; ++i)
        {
          const double ijk[4] = { double(i), double(j), double(k), 1.0 };
          double world[4];
          labelmapToWorld->MultiplyPoint(ijk, world);
          int m[3];
          // Labelmap and modifier are both in the segmentation's coordinates, so the parent
          // transform plays no part in this lookup and comes in only for the intensity mask.
          const bool inRegion = NearestVoxel(modifier, world, m);
          if (transformed)
          {
            // Editable: the modifier voxel's centre, in the world, is in the
            // source volume within the range.
            if (!inRegion)
            {
              continue;
            }
            // The mask is looked up at the centre of the modifier's voxel, not of the segment's.
            // On turned or coarser grids the two differ by up to half a modifier voxel along each
            // axis, which can select another source voxel.
            vtkNew<vtkMatrix4x4> modifierToWorld;
            modifier->GetImageToWorldMatrix(modifierToWorld);
            const double mijk[4] = { double(m[0]), double(m[1]), double(m[2]), 1.0 };
            double inSegmentation[4], inWorld[4];
            // Two steps lead to the world: the modifier's matrix to the segmentation's
            // coordinates, then the segmentation's parent transform. The source volume has no
            // transform of its own here.
            modifierToWorld->MultiplyPoint(mijk, inSegmentation);
            segmentationToWorld->MultiplyPoint(inSegmentation, inWorld);
            int s[3];
            if (!NearestVoxel(source, inWorld, s))
            {
              continue;
            }
            const double value = source->GetScalarComponentAsDouble(s[0], s[1], s[2], 0);
            // Both ends of the range are editable: 100 and 200 themselves pass.
            if (value < 100.0 || value > 200.0)
            {
              continue;
            }
          }
          // Outside the modifier counts as not set. Without a transform, Set therefore clears the
          // label in corners of the region's box that a turned modifier leaves uncovered; in the
          // masked rows such voxels were skipped above and keep their value.
          const bool inside = inRegion && modifier->GetScalarComponentAsDouble(m[0], m[1], m[2], 0) > 0.0;
          const double value = labelmap->GetScalarComponentAsDouble(i, j, k, 0);
          double newValue = value;
          if (mode == vtkTarnelSegmentEditorLogic::ModificationModeAdd && inside)
          {
            newValue = label;
          }
          else if (mode == vtkTarnelSegmentEditorLogic::ModificationModeSet)
          {
            // Where the modifier is set, the label replaces whatever was there, 0, 3 or 5. Where
            // it is not, only the label itself is cleared: 3 becomes 0 while 5 stays, because that
            // value belongs to something else.
            newValue = inside ? label : (value == label ? 0.0 : value);
          }
          else if (mode == vtkTarnelSegmentEditorLogic::ModificationModeRemove && inside && value == label)
          {
            // Only voxels holding this segment's label are cleared, so a 5 under the modifier
            // survives.
            newValue = 0.0;
          }
          changed += newValue != value ? 1 : 0;
          expected->SetScalarComponentFromDouble(i, j, k, 0, newValue);
        }
      }
    }
    // Guards against an empty test: if the expected image were the same as the input, an edit that
    // did nothing would pass.
    QVERIFY(changed > 5);

    QVERIFY(this->Logic->ModifySegmentByLabelmap(node, "block", modifier, mode, nullptr, true, false));
    // The labelmap is fetched from the segment again, so the check holds whether the edit writes
    // into the old image or puts a new one in its place.
    vtkOrientedImageData* result = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(Labelmap));
    QCOMPARE(result->GetScalarType(), labelmapType);
    for (int a = 0; a < 6; ++a)
    {
      // The comparison below goes through both arrays by a running number, which means the same
      // voxel in both only if the extents are equal.
      QCOMPARE(result->GetExtent()[a], extent[a]);
    }
    int differences = 0;
    // Counts the differing voxels over the whole labelmap, so stray writes outside the modifier's
    // region are found too, and a failure reports how many there are.
    for (vtkIdType v = 0; v < expected->GetNumberOfPoints(); ++v)
    {
      differences += result->GetPointData()->GetScalars()->GetComponent(v, 0) !=
                         expected->GetPointData()->GetScalars()->GetComponent(v, 0)
                       ? 1
                       : 0;
    }
    QCOMPARE(differences, 0);
  }

  void sourceAlignedThroughTransforms_data()
  {
    QTest::addColumn<bool>("segmentationMoved"); // the segmentation under a turn and a shift
    QTest::addColumn<bool>("sourceMoved");       // the source volume under a shift
    QTest::addColumn<bool>("ownGrid");           // the segmentation has a grid of its own already
    // In the first three rows the segmentation takes its grid from the source volume. In the last
    // two the grids differ, so the source must be resampled as well as mapped through a transform.
    QTest::newRow("segmentation transformed") << true << false << false;
    QTest::newRow("source transformed") << false << true << false;
    QTest::newRow("both transformed") << true << true << false;
    QTest::newRow("segmentation transformed, grid of its own") << true << false << true;
    QTest::newRow("source transformed, grid of its own") << false << true << true;
  }

  void sourceAlignedThroughTransforms()
  {
    // The source volume that effects read (threshold, intensity ranges) is
    // the one the user sees: each of its voxels, taken where the segmentation
    // is shown (through the segmentation's and the volume's transforms),
    // holds the intensity of the source volume there. Without a grid of its
    // own the segmentation takes the source volume's grid as it lies in the
    // world, so that the two coincide voxel for voxel.
    QFETCH(bool, segmentationMoved);
    QFETCH(bool, sourceMoved);
    QFETCH(bool, ownGrid);
    const double sourceOrigin[3] = { -4.0, 3.0, 1.0 };
    auto sourceGrid = Grid(1.5, sourceOrigin, 0.15);
    const int sourceExtent[6] = { 0, 19, 0, 17, 0, 15 };
    // Every voxel gets a value of its own: i is at most 19, below the step of 40, and i + 40 * j
    // is at most 699, below the step of 1600. Voxel (2, 3, 1) holds 1 + 2 + 120 + 1600 = 1723. A
    // lookup one voxel off therefore shows, and the added 1 keeps 0 for voxels outside the source.
    vtkSmartPointer<vtkOrientedImageData> pattern =
      Pattern(sourceGrid, sourceExtent, VTK_INT, [](int i, int j, int k) { return double(1 + i + 40 * j + 1600 * k); });
    vtkKSDLScalarVolumeNode* volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Source"));
    SetVolumeVoxels(volume, pattern);
    vtkKSDLSegmentationNode* node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    node->CreateDefaultDisplayNodes();
    if (ownGrid)
    {
      const double origin[3] = { -2.0, 5.0, 4.0 };
      const int extent[6] = { 0, 15, 0, 15, 0, 11 };
      // This grid differs from the source's in spacing, origin and direction, and it is stored
      // before the logic sees the node, so it must win over the source volume's grid.
      node->GetSegmentation()->GetConverter()->SetConversionParameter(
        vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
        vtkSegmentationConverter::SerializeImageGeometry(Grid(1.1, origin, -0.4), extent));
    }

    // Stays the identity in rows where the segmentation is not moved, so the formulas further down
    // need no case of their own.
    vtkNew<vtkMatrix4x4> segmentationToWorld;
    if (segmentationMoved)
    {
      vtkKSDLLinearTransformNode* transform = vtkKSDLLinearTransformNode::SafeDownCast(
        this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "SegmentationMove"));
      const double c = std::cos(0.3), s = std::sin(0.3);
      segmentationToWorld->SetElement(0, 0, c);
      segmentationToWorld->SetElement(0, 2, s);
      segmentationToWorld->SetElement(2, 0, -s);
      segmentationToWorld->SetElement(2, 2, c);
      segmentationToWorld->SetElement(0, 3, 4.5);
      segmentationToWorld->SetElement(1, 3, -3.0);
      transform->SetMatrixTransformToParent(segmentationToWorld);
      node->SetAndObserveTransformNodeID(transform->GetID());
    }
    vtkNew<vtkMatrix4x4> sourceToWorld;
    sourceToWorld->DeepCopy(sourceGrid);
    if (sourceMoved)
    {
      vtkKSDLLinearTransformNode* transform = vtkKSDLLinearTransformNode::SafeDownCast(
        this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "SourceMove"));
      vtkNew<vtkMatrix4x4> shift;
      shift->SetElement(0, 3, -6.0);
      shift->SetElement(2, 3, 3.0);
      transform->SetMatrixTransformToParent(shift);
      volume->SetAndObserveTransformNodeID(transform->GetID());
      // The volume's grid applies first and the shift second. The origin (-4, 3, 1) goes to (-10,
      // 3, 4).
      vtkMatrix4x4::Multiply4x4(shift, sourceGrid, sourceToWorld);
    }
    this->EditorNode->SetAndObserveSegmentationNode(node);
    this->EditorNode->SetAndObserveSourceVolumeNode(volume);

    QVERIFY(this->Logic->UpdateAlignedSourceVolume());
    vtkOrientedImageData* aligned = this->Logic->GetAlignedSourceVolume();
    vtkNew<vtkMatrix4x4> segmentationIJKToRAS;
    QVERIFY(this->Logic->GetSegmentationIJKToRAS(segmentationIJKToRAS));
    if (!ownGrid)
    {
      // The segmentation has adopted the source's grid as it lies in the world, transforms of both
      // nodes included. Copying only the volume's own matrix would fail in each of the first three
      // rows.
      QVERIFY(SameMatrix(segmentationIJKToRAS, sourceToWorld));
      for (int a = 0; a < 6; ++a)
      {
        QCOMPARE(aligned->GetExtent()[a], sourceExtent[a]);
      }
    }
    vtkNew<vtkMatrix4x4> alignedToWorld;
    aligned->GetImageToWorldMatrix(alignedToWorld);
    // The aligned volume is in the segmentation's coordinates, so the segmentation's transform is
    // put in front to reach the world. Multiply4x4 allows the output to be one of its inputs.
    vtkMatrix4x4::Multiply4x4(segmentationToWorld, alignedToWorld, alignedToWorld);
    QVERIFY(SameMatrix(alignedToWorld, segmentationIJKToRAS));
    vtkNew<vtkMatrix4x4> worldToSource;
    // The inverse of the full source mapping, with the volume's own transform included, takes
    // world points back to source indices.
    vtkMatrix4x4::Invert(sourceToWorld, worldToSource);

    // Every voxel whose nearest source voxel is clear (no tie) and inside
    // the source holds that voxel's intensity.
    int compared = 0;
    int wrong = 0;
    const int* e = aligned->GetExtent();
    for (int k = e[4]; k <= e[5]; ++k)
    {
      for (int j = e[2]; j <= e[3]; ++j)
      {
        for (int i = e[0]; i <= e[1]; ++i)
        {
          const double index[4] = { double(i), double(j), double(k), 1.0 };
          double world[4];
          alignedToWorld->MultiplyPoint(index, world);
          double at[4];
          worldToSource->MultiplyPoint(world, at);
          int nearest[3];
          bool clear = true;
          for (int a = 0; a < 3; ++a)
          {
            nearest[a] = int(std::floor(at[a] + 0.5));
            // An index such as 3.4995 is within 1e-3 of a tie, where rounding noise could choose
            // either neighbour, so the voxel is left out. Where the grids coincide the indices are
            // whole up to rounding, far from a tie. The bounds tests drop voxels that lie outside
            // the source.
            clear = clear && std::fabs(std::fabs(at[a] - std::floor(at[a])) - 0.5) > 1e-3 &&
                    nearest[a] >= sourceExtent[2 * a] && nearest[a] <= sourceExtent[2 * a + 1];
          }
          if (!clear)
          {
            continue;
          }
          ++compared;
          const double want = pattern->GetScalarComponentAsDouble(nearest[0], nearest[1], nearest[2], 0);
          wrong += aligned->GetScalarComponentAsDouble(i, j, k, 0) == want ? 0 : 1;
        }
      }
    }
    if (!ownGrid)
    {
      // The grids coincide: every voxel was compared.
      QCOMPARE(compared, int(aligned->GetNumberOfPoints()));
    }
    // Rows with a grid of their own cover the source only in part. The minimum makes sure that
    // enough voxels overlap for the zero errors below to mean something.
    QVERIFY2(compared > 500, qPrintable(QString::number(compared)));
    QCOMPARE(wrong, 0);
  }

  void editsStayOnTheSegmentationGrid_data()
  {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ownGrid"); // the segmentation has a grid (else its segments make it)
    QTest::newRow("add") << int(vtkTarnelSegmentEditorLogic::ModificationModeAdd) << true;
    QTest::newRow("set") << int(vtkTarnelSegmentEditorLogic::ModificationModeSet) << true;
    // Without a stored grid nothing bounds the edit, so the labelmap is expected to grow to the
    // modifier's full extent.
    QTest::newRow("add, no grid of its own") << int(vtkTarnelSegmentEditorLogic::ModificationModeAdd) << false;
  }

  void editsStayOnTheSegmentationGrid()
  {
    // An edit whose modifier reaches beyond the segmentation's grid (a
    // margin grown past the source volume's last slice) changes the voxels
    // on the grid only: the segment keeps to the grid it is exported on.
    // Without a grid of its own the segmentation grows with its segments.
    QFETCH(int, mode);
    QFETCH(bool, ownGrid);
    const double origin[3] = { 2.0, -1.0, 3.0 };
    auto grid = Grid(1.5, origin, 0.25);
    const int extent[6] = { 0, 9, 0, 7, 0, 2 };
    const int block[6] = { 2, 4, 2, 4, 1, 1 };
    vtkKSDLSegmentationNode* node = this->addLabelmapSegmentation("Seg", grid, extent, block);
    if (ownGrid)
    {
      // The stored grid is the same lattice and extent as the segment's labelmap, so the only
      // voxels off the grid are the modifier's extra ones.
      node->GetSegmentation()->GetConverter()->SetConversionParameter(
        vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
        vtkSegmentationConverter::SerializeImageGeometry(grid, extent));
    }
    this->EditorNode->SetAndObserveSegmentationNode(node);
    // The modifier: the grid's lattice, two voxels past it on every side.
    const int beyond[6] = { -2, 11, -2, 9, -2, 4 };
    // The extent doubles as the block, so every voxel of the modifier is set. Add and Set must
    // then give the same result: the whole allowed area filled.
    vtkSmartPointer<vtkOrientedImageData> modifier = Labelmap3D(grid, beyond, beyond);
    QVERIFY(this->Logic->ModifySegmentByLabelmap(node, "block", modifier, mode, nullptr, true, false));
    vtkOrientedImageData* labelmap =
      vtkOrientedImageData::SafeDownCast(node->GetSegmentation()->GetSegment("block")->GetRepresentation(Labelmap));
    int effective[6];
    // The box of the voxels that are set is compared, not the image's extent, so an image
    // allocated larger with empty voxels around would still pass.
    QVERIFY(vtkOrientedImageDataResample::CalculateEffectiveExtent(labelmap, effective));
    const int* expected = ownGrid ? extent : beyond;
    for (int a = 0; a < 6; ++a)
    {
      QCOMPARE(effective[a], expected[a]);
    }
    const int voxels =
      (expected[1] - expected[0] + 1) * (expected[3] - expected[2] + 1) * (expected[5] - expected[4] + 1);
    // The box alone could be right with holes inside, so the count must match as well: 10 * 8 * 3
    // = 240 voxels on the stored grid, or 14 * 12 * 7 = 1176 when the segmentation grows.
    QCOMPARE(int(CountAbove(labelmap, 0.0)), voxels);
  }

  void editRefusedUnderNonLinearTransform_data()
  {
    QTest::addColumn<bool>("onSegmentation"); // else on the source volume
    QTest::addColumn<QString>("chain");       // "grid", "linear under grid", "composite"
    // The chains differ in where the grid hides: as the direct parent, one level further up, or
    // inside a single transform node.
    QTest::newRow("segmentation under a grid") << true << "grid";
    QTest::newRow("segmentation under a linear transform under a grid") << true << "linear under grid";
    QTest::newRow("segmentation under a composite holding a grid") << true << "composite";
    QTest::newRow("source volume under a grid") << false << "grid";
    QTest::newRow("source volume under a composite holding a grid") << false << "composite";
  }

  void editRefusedUnderNonLinearTransform()
  {
    // Voxels are placed through the nodes' linear transforms only: under a
    // grid transform (10 mm shift) an edit would land 10 mm away from where
    // the segment is shown. It is refused, saying why and what to do, and
    // the segment is left as it was.
    QFETCH(bool, onSegmentation);
    QFETCH(QString, chain);
    const double origin[3] = { -10.0, -10.0, -5.0 };
    auto grid = Grid(1.0, origin, 0.0);
    const int extent[6] = { 0, 19, 0, 19, 0, 9 };
    const int block[6] = { 4, 8, 4, 8, 2, 4 };
    vtkKSDLSegmentationNode* node = this->addLabelmapSegmentation("Seg", grid, extent, block);
    vtkKSDLScalarVolumeNode* volume = this->addVolume("Source", grid, extent);
    // The nodes are set on the editor before any transform is attached, so the logic must look at
    // the transforms at the time of the edit, not at selection.
    this->EditorNode->SetAndObserveSegmentationNode(node);
    this->EditorNode->SetAndObserveSourceVolumeNode(volume);

    vtkKSDLGridTransformNode* warp = AddShiftingGrid(this->Scene, "Warp", 10.0);
    vtkKSDLTransformNode* parent = warp;
    if (chain == "linear under grid")
    {
      vtkKSDLLinearTransformNode* linear =
        vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Move"));
      // The segmentation's direct parent is then linear, and only the step above it is not. A
      // check of the nearest transform alone would let the edit through.
      linear->SetAndObserveTransformNodeID(warp->GetID());
      parent = linear;
    }
    else if (chain == "composite")
    {
      vtkNew<vtkMatrix4x4> move;
      move->SetElement(1, 3, 2.0);
      vtkNew<vtkGeneralTransform> composite;
      composite->Concatenate(move);
      // The node stores its field as the transform from parent, so the inverse supplies the
      // direction to parent that the composite needs.
      composite->Concatenate(warp->GetGridTransformFromParent()->GetInverse());
      vtkKSDLTransformNode* compositeNode =
        vtkKSDLTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLTransformNode", "Composite"));
      compositeNode->SetAndObserveTransformToParent(composite);
      parent = compositeNode;
    }
    // Makes sure the chain really is non-linear all the way to the world, or the refusal below
    // would be tested on the wrong ground.
    QVERIFY(!parent->IsTransformToWorldLinear());
    // The transform named is the non-linear one of the chain.
    const std::string parentName = chain == "composite" ? "Composite" : "Warp";
    vtkKSDLTransformableNode* transformed = onSegmentation ? static_cast<vtkKSDLTransformableNode*>(node) : volume;
    transformed->SetAndObserveTransformNodeID(parent->GetID());

    vtkOrientedImageData* labelmap =
      vtkOrientedImageData::SafeDownCast(node->GetSegmentation()->GetSegment("block")->GetRepresentation(Labelmap));
    vtkNew<vtkOrientedImageData> before;
    // A deep copy, because the labelmap may be written in place and a shared image would change
    // along with it.
    before->DeepCopy(labelmap);
    // This block shares no voxel with the segment's own of 4 to 8, so an Add that slipped through
    // would change the labelmap and could not pass unnoticed.
    const int modifierBlock[6] = { 10, 14, 10, 14, 2, 4 };
    vtkSmartPointer<vtkOrientedImageData> modifier = Labelmap3D(grid, extent, modifierBlock);
    QVERIFY(!this->Logic->ModifySegmentByLabelmap(node, "block", modifier,
      vtkTarnelSegmentEditorLogic::ModificationModeAdd, nullptr, true, false));
    const std::string reason = this->Logic->GetLastModificationError();
    const std::string expected = std::string("the ") +
                                 (onSegmentation ? "segmentation \"Seg\"" : "source volume \"Source\"") +
                                 " is under the non-linear transform \"" + parentName + "\"";
    // The message must start with this text, for example: the segmentation "Seg" is under the
    // non-linear transform "Warp". The way out may stand anywhere after it.
    QVERIFY2(reason.find(expected) == 0, reason.c_str());
    // The way out: the Transforms module's harden, which resamples volumes and
    // segmentations through any transform.
    const std::string wayOut = std::string("harden the transform on the ") +
                               (onSegmentation ? "segmentation" : "source volume") + " in the Transforms module";
    QVERIFY2(reason.find(wayOut) != std::string::npos, reason.c_str());
    QVERIFY(vtkOrientedImageDataResample::IsEqual(labelmap, before));

    // Hardened away (here: the transform removed), the same edit is written.
    transformed->SetAndObserveTransformNodeID(nullptr);
    QVERIFY(this->Logic->ModifySegmentByLabelmap(node, "block", modifier,
      vtkTarnelSegmentEditorLogic::ModificationModeAdd, nullptr, true, false));
    // A successful edit must also leave no message behind from the refusal before it.
    QVERIFY(this->Logic->GetLastModificationError().empty());
    // Two separate blocks of 5 * 5 * 3 = 75 voxels make 150. They are counted through the pointer
    // fetched before the edit, so this relies on the edit writing into the same image object.
    QCOMPARE(int(CountAbove(labelmap, 0.0)), 2 * 5 * 5 * 3);
  }

  void importedLabelmapKeepsItsWholeGrid()
  {
    // A label map imported into a new segmentation gives it the label map's
    // whole grid, not the box its labels cover: segments can be painted
    // anywhere on it.
    const double origin[3] = { -10.0, 4.0, 2.0 };
    auto grid = Grid(0.8, origin, 0.1);
    const int extent[6] = { 0, 47, 0, 47, 0, 47 };
    // The labels fill a cube of 9 voxels a side in a grid of 48 a side, so a grid cut down to the
    // labels could not be mistaken for the whole one.
    vtkSmartPointer<vtkOrientedImageData> voxels = Pattern(grid, extent, VTK_UNSIGNED_CHAR,
      [](int i, int j, int k) { return i >= 20 && i <= 28 && j >= 20 && j <= 28 && k >= 20 && k <= 28 ? 1.0 : 0.0; });
    vtkKSDLLabelMapVolumeNode* labelmapNode =
      vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", "Labels"));
    SetVolumeVoxels(labelmapNode, voxels);
    vtkKSDLSegmentationNode* node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    node->CreateDefaultDisplayNodes();
    QVERIFY(vtkTarnelSegmentationsModuleLogic::ImportLabelmapToSegmentationNode(labelmapNode, node));
    vtkSegmentation* segmentation = node->GetSegmentation();
    // The label map holds a single value besides the background, hence one segment.
    QCOMPARE(segmentation->GetNumberOfSegments(), 1);

    // The segmentation's grid is the label map's whole one.
    vtkNew<vtkOrientedImageData> reference;
    // Reads the stored parameter back into an image, so the test looks at what the import saved on
    // the segmentation and not at what the editor logic makes of it.
    QVERIFY(vtkSegmentationConverter::DeserializeImageGeometry(
      segmentation->GetConverter()->GetConversionParameter(
        vtkSegmentationConverter::GetReferenceImageGeometryParameterName()),
      reference, false));
    for (int a = 0; a < 6; ++a)
    {
      QCOMPARE(reference->GetExtent()[a], extent[a]);
    }
    vtkNew<vtkMatrix4x4> referenceToWorld;
    reference->GetImageToWorldMatrix(referenceToWorld);
    QVERIFY(SameMatrix(referenceToWorld, grid));

    // The editor works on that grid: a second segment painted far from the
    // first one's box.
    this->EditorNode->SetAndObserveSegmentationNode(node);
    const std::string second = this->Logic->AddEmptySegment("second");
    QVERIFY(!second.empty());
    // The modifier must be brought up to date before it is fetched: its extent follows the
    // segmentation's grid, and the loop below writes at indices that only exist on the whole grid.
    QVERIFY(this->Logic->UpdateModifierLabelmap());
    vtkOrientedImageData* modifier = this->Logic->GetModifierLabelmap();
    for (int a = 0; a < 6; ++a)
    {
      QCOMPARE(modifier->GetExtent()[a], extent[a]);
    }
    // A cube of 3 x 3 x 3 voxels. Its range of 2 to 4 on the second axis and 40 to 42 on the
    // others lies outside the imported cube's 20 to 28 but inside the grid's 0 to 47.
    for (int k = 40; k <= 42; ++k)
    {
      for (int j = 2; j <= 4; ++j)
      {
        for (int i = 40; i <= 42; ++i)
        {
          modifier->SetScalarComponentFromDouble(i, j, k, 0, 1.0);
        }
      }
    }
    QVERIFY(this->Logic->ModifySegmentByLabelmap(node, second.c_str(), modifier,
      vtkTarnelSegmentEditorLogic::ModificationModeAdd, nullptr, true, false));
    vtkSegment* painted = segmentation->GetSegment(second);
    vtkOrientedImageData* paintedLabelmap = vtkOrientedImageData::SafeDownCast(painted->GetRepresentation(Labelmap));
    // Falls back to 1 when the segment's label value is not positive. The count below takes only
    // voxels equal to this label, so voxels of another segment with a different label in the same
    // image do not add to it.
    const double paintedLabel = painted->GetLabelValue() > 0 ? painted->GetLabelValue() : 1.0;
    int count = 0;
    const int* e = paintedLabelmap->GetExtent();
    for (int k = e[4]; k <= e[5]; ++k)
      for (int j = e[2]; j <= e[3]; ++j)
        for (int i = e[0]; i <= e[1]; ++i)
          count += paintedLabelmap->GetScalarComponentAsDouble(i, j, k, 0) == paintedLabel ? 1 : 0;
    QCOMPARE(count, 27);
    // The imported segment kept its 9 x 9 x 9 voxels.
    this->EditorNode->SetSelectedSegmentID(segmentation->GetNthSegmentID(0).c_str());
    QVERIFY(this->Logic->UpdateSelectedSegmentLabelmap());
    QCOMPARE(int(CountAbove(this->Logic->GetSelectedSegmentLabelmap(), 0.0)), 729);
  }
};

QTEST_GUILESS_MAIN(vtkTarnelSegmentEditorLogicTest)
#include "vtkTarnelSegmentEditorLogicTest.moc"
