// Tests of the subject hierarchy module logic: the transformable nodes of a
// branch are put under a transform, their applied transforms hardened or
// replaced, and the transforms of a branch hardened, keeping the nodes where
// they are in the world.

#include "vtkTarnelSubjectHierarchyModuleLogic.h"

#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkDataArray.h>
#include <vtkGridTransform.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QtTest>

#include <cmath>

namespace
{
/// A scene with a folder holding a model (one point at the origin) and a
/// second folder; two translations, one along x, one along y.
struct Branch
{
  // Declared first and so destroyed last. The raw pointers below do not own their nodes and are
  // valid only while this scene holds them.
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLSubjectHierarchyNode* Node = nullptr;
  vtkKSDLModelNode* Model = nullptr;
  vtkKSDLLinearTransformNode* AlongX = nullptr;
  vtkKSDLLinearTransformNode* AlongY = nullptr;
  vtkIdType Folder = 0;
  vtkIdType ModelItem = 0;

  Branch()
  {
    // The hierarchy node has to exist before the folder, the model item and the two translations,
    // since each of them is registered through it.
    this->Node = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
    this->Folder = this->Node->CreateFolderItem(this->Node->GetSceneItemID(), "Folder");
    this->Model = vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", "Model"));
    vtkNew<vtkPolyData> mesh;
    vtkNew<vtkPoints> points;
    // With the point at the origin, its stored coordinates after hardening are exactly the
    // translation that was baked in, for example (10, 0) for AlongX.
    points->InsertNextPoint(0.0, 0.0, 0.0);
    mesh->SetPoints(points);
    this->Model->SetAndObservePolyData(mesh);
    this->ModelItem = this->Node->CreateItem(this->Folder, this->Model);
    // Both translations get their items directly under the scene, outside the folder, so a call on
    // the folder does not reach them unless a test moves them in.
    this->AlongX = this->translation("AlongX", 10.0, 0.0);
    this->AlongY = this->translation("AlongY", 0.0, 5.0);
  }

  vtkKSDLLinearTransformNode* translation(const char* name, double x, double y)
  {
    auto* node =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name));
    vtkNew<vtkMatrix4x4> matrix;
    // A new vtkMatrix4x4 is the identity, so filling the last column alone gives a pure
    // translation.
    matrix->SetElement(0, 3, x);
    matrix->SetElement(1, 3, y);
    node->SetMatrixTransformToParent(matrix);
    this->Node->CreateItem(this->Node->GetSceneItemID(), node);
    return node;
  }

  /// A grid transform node whose transform from parent adds \a dx (mm)
  /// along x everywhere; placed under \a parent when given.
  vtkKSDLGridTransformNode* shiftGrid(double dx, vtkKSDLTransformNode* parent = nullptr)
  {
    vtkNew<vtkImageData> field;
    // Three points per axis at a spacing of 200 span -200 to 200 mm, which encloses the volumes
    // used here with a wide margin, so no voxel is looked up outside the field.
    field->SetDimensions(3, 3, 3);
    field->SetOrigin(-200.0, -200.0, -200.0);
    field->SetSpacing(200.0, 200.0, 200.0);
    field->AllocateScalars(VTK_DOUBLE, 3);
    double* vectors = static_cast<double*>(field->GetScalarPointer());
    for (vtkIdType i = 0; i < field->GetNumberOfPoints(); ++i)
    {
      // The same vector is stored at each grid point, so linear interpolation between them gives
      // exactly dx anywhere inside the field.
      vectors[3 * i] = dx;
      vectors[3 * i + 1] = 0.0;
      vectors[3 * i + 2] = 0.0;
    }
    vtkNew<vtkGridTransform> grid;
    grid->SetDisplacementGridData(field);
    grid->SetInterpolationModeToLinear();
    auto* node =
      vtkKSDLGridTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLGridTransformNode", "Grid"));
    // The field is set as the transform from parent: the value shown at world position x is read
    // at x + dx. The content therefore moves by -dx, opposite to the sign of the argument.
    node->SetAndObserveTransformFromParent(grid);
    if (parent)
    {
      node->SetAndObserveTransformNodeID(parent->GetID());
    }
    this->Node->CreateItem(this->Node->GetSceneItemID(), node);
    return node;
  }

  /// The stored coordinate of the model's point (what hardening changes).
  double StoredX() const { return this->Model->GetPolyData()->GetPoint(0)[0]; }
  double StoredY() const { return this->Model->GetPolyData()->GetPoint(0)[1]; }
};
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own Branch, so changes made by one test or row do
// not carry over to the next.
class vtkTarnelSubjectHierarchyModuleLogicTester : public QObject
{
  Q_OBJECT
private slots:
  void transformBranch();
  void transformBranchHardensFirst_data();
  void transformBranchHardensFirst();
  void transformBranchOfNestedTransforms();
  void hardenTransformOnBranch();
  void hardenNonLinearTransform_data();
  void hardenNonLinearTransform();
  void hardenLinearTransformMovesGeometry();
  void invalidInput();
};

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::transformBranch()
{
  Branch branch;
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, branch.Folder, branch.AlongX, false));
  // The cast gives both sides of QCOMPARE the same pointer type, which the macro needs.
  QCOMPARE(branch.Model->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongX));
  // The folder item has no data node; only the model moves.
  QCOMPARE(branch.StoredX(), 0.0);

  // No transform: the branch is placed under none.
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, branch.Folder, nullptr, false));
  QVERIFY(!branch.Model->GetParentTransformNode());
  QCOMPARE(branch.StoredX(), 0.0);
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::transformBranchHardensFirst_data()
{
  QTest::addColumn<bool>("harden");
  QTest::addColumn<double>("storedX");
  // The model starts under AlongX. Hardening stores x = 10 before AlongY is applied, so the point
  // keeps its old shift; replacing leaves x = 0 and the shift of 10 is lost.
  QTest::newRow("harden the applied transform") << true << 10.0;
  QTest::newRow("replace the applied transform") << false << 0.0;
}

void vtkTarnelSubjectHierarchyModuleLogicTester::transformBranchHardensFirst()
{
  QFETCH(bool, harden);
  QFETCH(double, storedX);
  Branch branch;
  branch.Model->SetAndObserveTransformNodeID(branch.AlongX->GetID());
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, branch.Folder, branch.AlongY, harden));
  QCOMPARE(branch.Model->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongY));
  QCOMPARE(branch.StoredX(), storedX);
  // Zero in both rows: AlongY is only applied as the new parent, and its shift of 5 is never
  // written into the points.
  QCOMPARE(branch.StoredY(), 0.0);
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::transformBranchOfNestedTransforms()
{
  // The folder holds a transform and a model under it: hardening happens
  // before the transform of the branch is placed under the new one, so the
  // model keeps its world position.
  Branch branch;
  // Moves the item of AlongX into the folder, so the transform itself is now part of the branch
  // that is handed to TransformBranch.
  branch.Node->SetItemParent(branch.Node->GetItemByDataNode(branch.AlongX), branch.Folder);
  branch.Model->SetAndObserveTransformNodeID(branch.AlongX->GetID());
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, branch.Folder, branch.AlongY, true));
  QCOMPARE(branch.StoredX(), 10.0);
  // This is the check on the order of steps. Had AlongX been placed under AlongY before the model
  // was hardened, y = 5 would be baked in, and AlongY as the new parent would add 5 again, giving
  // a world y of 10 instead of 5.
  QCOMPARE(branch.StoredY(), 0.0);
  QCOMPARE(branch.Model->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongY));
  // AlongX had no parent transform to harden, so it is simply placed under AlongY like the model.
  QCOMPARE(branch.AlongX->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongY));
  // A transform is never placed under itself.
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node,
    branch.Node->GetItemByDataNode(branch.AlongY), branch.AlongY, false));
  // The call above returns true although nothing could be placed: skipping the transform itself is
  // not a failure.
  QVERIFY(!branch.AlongY->GetParentTransformNode());
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::hardenTransformOnBranch()
{
  Branch branch;
  // Builds a chain of model, AlongX, AlongY. The call below is made on the model's own item, not
  // on the folder, so a branch may be a single item.
  branch.AlongX->SetAndObserveTransformNodeID(branch.AlongY->GetID());
  branch.Model->SetAndObserveTransformNodeID(branch.AlongX->GetID());
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(branch.Node, branch.ModelItem));
  QVERIFY(!branch.Model->GetParentTransformNode());
  // Both levels of the chain are baked in at once: 0 + 10 along x and 0 + 5 along y.
  QCOMPARE(branch.StoredX(), 10.0);
  QCOMPARE(branch.StoredY(), 5.0);
  // Transforms outside the branch are not touched.
  QCOMPARE(branch.AlongX->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongY));
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::hardenNonLinearTransform_data()
{
  // throughBranch picks the path under test: the logic's branch call, or HardenTransform on each
  // node directly. Both must give the same voxels.
  QTest::addColumn<bool>("throughBranch");
  QTest::addColumn<bool>("labelMap");
  QTest::addColumn<bool>("chain");
  QTest::addColumn<double>("dx");
  QTest::newRow("data tree, scalar volume") << true << false << false << 10.0;
  QTest::newRow("data tree, label map") << true << true << false << 10.0;
  QTest::newRow("data tree, chain with a translation") << true << false << true << 10.0;
  QTest::newRow("node, scalar volume") << false << false << false << 10.0;
  // At 10.4 the reading position falls between voxels, so the two kinds of interpolation give
  // different values; at 10.0 they would agree and the difference would go unnoticed.
  QTest::newRow("node, between voxels: linear") << false << false << false << 10.4;
  QTest::newRow("node, between voxels: nearest for labels") << false << true << false << 10.4;
}

void vtkTarnelSubjectHierarchyModuleLogicTester::hardenNonLinearTransform()
{
  QFETCH(bool, throughBranch);
  QFETCH(bool, labelMap);
  QFETCH(bool, chain);
  QFETCH(double, dx);
  Branch branch;
  // A volume (1 mm voxels) whose value is its i index plus one, and a
  // segmentation whose segment is a block of voxels, both in the folder.
  const int dims[3] = { 40, 4, 3 };
  // The node is created here and not by the scene, so a smart pointer holds it. Both branches are
  // converted to the same pointer type, as the conditional operator requires.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> volume =
    labelMap ? vtkSmartPointer<vtkKSDLScalarVolumeNode>(vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New())
             : vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  branch.Scene->AddNode(volume);
  vtkNew<vtkImageData> image;
  image->SetDimensions(dims[0], dims[1], dims[2]);
  image->AllocateScalars(VTK_FLOAT, 1);
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        // The values form a straight ramp along i and are constant along j and k, so linear
        // interpolation at i + dx gives i + 1 + dx with no error but rounding.
        image->SetScalarComponentFromDouble(i, j, k, 0, i + 1.0);
      }
    }
  }
  volume->SetAndObserveImageData(image);
  volume->SetOrigin(-5.0, 2.0, 3.0);
  branch.Node->CreateItem(branch.Folder, volume);
  vtkNew<vtkMatrix4x4> ijkToRASBefore;
  // Kept from before hardening, to prove afterwards that the voxel grid did not move.
  volume->GetIJKToRASMatrix(ijkToRASBefore);

  vtkNew<vtkOrientedImageData> labelmap;
  labelmap->SetDimensions(dims[0], dims[1], dims[2]);
  labelmap->SetOrigin(-5.0, 2.0, 3.0);
  labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars does not initialise the memory, so the background has to be set to 0 before
  // the block is drawn.
  labelmap->GetPointData()->GetScalars()->Fill(0);
  // The block is one row of five voxels, i = 20 to 24 at j = 1 and k = 1. It shares the volume's
  // origin, so both move by the same number of voxels.
  for (int i = 20; i < 25; ++i)
  {
    labelmap->SetScalarComponentFromDouble(i, 1, 1, 0, 1.0);
  }
  vtkNew<vtkSegment> segment;
  QVERIFY(segment->AddRepresentation("Binary labelmap", labelmap));
  auto* segmentationNode =
    vtkKSDLSegmentationNode::SafeDownCast(branch.Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
  QVERIFY(segmentationNode->GetSegmentation()->AddSegment(segment, "block"));
  branch.Node->CreateItem(branch.Folder, segmentationNode);

  // Read dx further along x; in a chain half of it comes from a translation
  // above the grid.
  vtkKSDLTransformNode* parent = nullptr;
  if (chain)
  {
    // The translation is set as a transform to parent, so -dx / 2 there means +dx / 2 when read
    // from the parent. With dx = 10 the translation and the grid add 5 each, and the chain must
    // give the same result as a single grid of 10.
    vtkKSDLLinearTransformNode* half = branch.translation("Half", -dx / 2.0, 0.0);
    parent = branch.shiftGrid(dx / 2.0, half);
  }
  else
  {
    parent = branch.shiftGrid(dx);
  }
  // These checks guard the set-up: under a linear transform the geometry would move instead of the
  // voxels, and the expectations below would not apply.
  QVERIFY(!parent->IsTransformToWorldLinear());
  QVERIFY(volume->CanApplyNonLinearTransforms());
  QVERIFY(segmentationNode->CanApplyNonLinearTransforms());
  QVERIFY(volume->SetAndObserveTransformNodeID(parent->GetID()));
  QVERIFY(segmentationNode->SetAndObserveTransformNodeID(parent->GetID()));

  if (throughBranch)
  {
    QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(branch.Node, branch.Folder));
  }
  else
  {
    QVERIFY(volume->HardenTransform());
    QVERIFY(segmentationNode->HardenTransform());
  }
  QVERIFY(!volume->GetParentTransformNode());
  QVERIFY(!segmentationNode->GetParentTransformNode());

  // The grid stays; the voxels moved by dx back along x.
  vtkNew<vtkMatrix4x4> ijkToRASAfter;
  volume->GetIJKToRASMatrix(ijkToRASAfter);
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      QCOMPARE(ijkToRASAfter->GetElement(r, c), ijkToRASBefore->GetElement(r, c));
    }
  }
  vtkImageData* moved = volume->GetImageData();
  // A label map takes the nearest voxel, as blending two labels would make up a third: 10.4 reads
  // at floor(10.9) = 10. A scalar volume reads at 10.4 itself.
  const double read = labelMap ? std::floor(dx + 0.5) : dx;
  int compared = 0;
  // Stops before the reading position i + dx reaches the last voxel, 39, where there is no
  // neighbour to interpolate with. For 10 and for 10.4 alike, i runs from 0 to 28.
  for (int i = 0; i + dx < dims[0] - 1; ++i)
  {
    // For i = 0 and dx = 10 the expected value is 11. The tolerance allows for the float voxels.
    QVERIFY(std::fabs(moved->GetScalarComponentAsDouble(i, 2, 1, 0) - (i + 1.0 + read)) < 1e-4);
    ++compared;
  }
  // The loop makes 29 comparisons; this check fails the test if a changed size or shift leaves too
  // few of them.
  QVERIFY(compared > 20);

  // The label map is fetched again from the segment, so the check does not depend on whether
  // hardening kept the old image object.
  vtkOrientedImageData* labelsAfter = vtkOrientedImageData::SafeDownCast(
    segmentationNode->GetSegmentation()->GetSegment("block")->GetRepresentation("Binary labelmap"));
  QVERIFY(labelsAfter);
  // Segments are labels in each row of the table, so the shift is rounded even where the volume is
  // interpolated linearly.
  const int shift = int(std::floor(dx + 0.5));
  for (int i = 0; i < dims[0]; ++i)
  {
    // For a shift of 10 the block moves from 20 to 24 to 10 to 14. The whole row is compared, so
    // leftovers at the old place fail, as do non-zero values for i from 30 on, which are read from
    // beyond the image.
    const bool inBlock = i >= 20 - shift && i < 25 - shift;
    QCOMPARE(labelsAfter->GetScalarComponentAsDouble(i, 1, 1, 0), inBlock ? 1.0 : 0.0);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::hardenLinearTransformMovesGeometry()
{
  // Under a linear transform the voxels stay and the geometry moves, for
  // volumes and for the segments' label maps alike.
  Branch branch;
  // No origin is set on either image, so the first voxel starts at 0 and the shift of AlongX shows
  // directly as 10.
  vtkNew<vtkImageData> image;
  image->SetDimensions(4, 4, 4);
  image->AllocateScalars(VTK_SHORT, 1);
  image->GetPointData()->GetScalars()->Fill(3);
  auto* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(branch.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "CT"));
  volume->SetAndObserveImageData(image);
  branch.Node->CreateItem(branch.Folder, volume);
  vtkNew<vtkOrientedImageData> labelmap;
  labelmap->SetDimensions(4, 4, 4);
  labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  labelmap->GetPointData()->GetScalars()->Fill(1);
  vtkNew<vtkSegment> segment;
  QVERIFY(segment->AddRepresentation("Binary labelmap", labelmap));
  auto* segmentationNode =
    vtkKSDLSegmentationNode::SafeDownCast(branch.Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
  QVERIFY(segmentationNode->GetSegmentation()->AddSegment(segment, "all"));
  branch.Node->CreateItem(branch.Folder, segmentationNode);
  QVERIFY(volume->SetAndObserveTransformNodeID(branch.AlongX->GetID()));
  QVERIFY(segmentationNode->SetAndObserveTransformNodeID(branch.AlongX->GetID()));

  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(branch.Node, branch.Folder));
  QVERIFY(!volume->GetParentTransformNode());
  QVERIFY(!segmentationNode->GetParentTransformNode());
  QCOMPARE(volume->GetOrigin()[0], 10.0);
  // The same image object must still be in place: a linear hardening changes the node's geometry
  // and does not resample.
  QCOMPARE(volume->GetImageData(), static_cast<vtkImageData*>(image));
  vtkNew<vtkMatrix4x4> imageToWorld;
  // Read through the object given to the segment at the start, so this also requires that
  // hardening updated that label map in place.
  labelmap->GetImageToWorldMatrix(imageToWorld);
  QCOMPARE(imageToWorld->GetElement(0, 3), 10.0);
  QCOMPARE(imageToWorld->GetElement(1, 3), 0.0);
  QCOMPARE(labelmap->GetScalarComponentAsDouble(2, 2, 2, 0), 1.0);
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::invalidInput()
{
  // A null hierarchy node, an ID that belongs to no item and the ID 0 must each be refused by
  // returning false.
  Branch branch;
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(nullptr, branch.Folder, branch.AlongX, false));
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, 12345, branch.AlongX, false));
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(nullptr, branch.Folder));
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(branch.Node, 0));
  // The refused calls must also leave the model as it was, with no transform applied.
  QVERIFY(!branch.Model->GetParentTransformNode());
}

// Creates a main function with a QCoreApplication, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(vtkTarnelSubjectHierarchyModuleLogicTester)
#include "vtkTarnelSubjectHierarchyModuleLogicTest.moc"
