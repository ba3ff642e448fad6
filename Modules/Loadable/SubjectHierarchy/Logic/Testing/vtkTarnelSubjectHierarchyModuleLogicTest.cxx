// Tests of the subject hierarchy module logic: the transformable nodes of a
// branch are put under a transform, their applied transforms hardened or
// replaced, and the transforms of a branch hardened, keeping the nodes where
// they are in the world.

#include "vtkTarnelSubjectHierarchyModuleLogic.h"

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QtTest>

namespace
{
/// A scene with a folder holding a model (one point at the origin) and a
/// second folder; two translations, one along x, one along y.
struct Branch
{
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLSubjectHierarchyNode* Node = nullptr;
  vtkKSDLModelNode* Model = nullptr;
  vtkKSDLLinearTransformNode* AlongX = nullptr;
  vtkKSDLLinearTransformNode* AlongY = nullptr;
  vtkIdType Folder = 0;
  vtkIdType ModelItem = 0;

  Branch()
  {
    this->Node = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
    this->Folder = this->Node->CreateFolderItem(this->Node->GetSceneItemID(), "Folder");
    this->Model = vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", "Model"));
    vtkNew<vtkPolyData> mesh;
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0.0, 0.0, 0.0);
    mesh->SetPoints(points);
    this->Model->SetAndObservePolyData(mesh);
    this->ModelItem = this->Node->CreateItem(this->Folder, this->Model);
    this->AlongX = this->translation("AlongX", 10.0, 0.0);
    this->AlongY = this->translation("AlongY", 0.0, 5.0);
  }

  vtkKSDLLinearTransformNode* translation(const char* name, double x, double y)
  {
    auto* node =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name));
    vtkNew<vtkMatrix4x4> matrix;
    matrix->SetElement(0, 3, x);
    matrix->SetElement(1, 3, y);
    node->SetMatrixTransformToParent(matrix);
    this->Node->CreateItem(this->Node->GetSceneItemID(), node);
    return node;
  }

  /// The stored coordinate of the model's point (what hardening changes).
  double StoredX() const { return this->Model->GetPolyData()->GetPoint(0)[0]; }
  double StoredY() const { return this->Model->GetPolyData()->GetPoint(0)[1]; }
};
} // namespace

class vtkTarnelSubjectHierarchyModuleLogicTester : public QObject
{
  Q_OBJECT
private slots:
  void transformBranch();
  void transformBranchHardensFirst_data();
  void transformBranchHardensFirst();
  void transformBranchOfNestedTransforms();
  void hardenTransformOnBranch();
  void invalidInput();
};

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::transformBranch()
{
  Branch branch;
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, branch.Folder, branch.AlongX, false));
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
  QCOMPARE(branch.StoredY(), 0.0);
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::transformBranchOfNestedTransforms()
{
  // The folder holds a transform and a model under it: hardening happens
  // before the transform of the branch is placed under the new one, so the
  // model keeps its world position.
  Branch branch;
  branch.Node->SetItemParent(branch.Node->GetItemByDataNode(branch.AlongX), branch.Folder);
  branch.Model->SetAndObserveTransformNodeID(branch.AlongX->GetID());
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, branch.Folder, branch.AlongY, true));
  QCOMPARE(branch.StoredX(), 10.0);
  QCOMPARE(branch.StoredY(), 0.0);
  QCOMPARE(branch.Model->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongY));
  QCOMPARE(branch.AlongX->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongY));
  // A transform is never placed under itself.
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node,
    branch.Node->GetItemByDataNode(branch.AlongY), branch.AlongY, false));
  QVERIFY(!branch.AlongY->GetParentTransformNode());
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::hardenTransformOnBranch()
{
  Branch branch;
  branch.AlongX->SetAndObserveTransformNodeID(branch.AlongY->GetID());
  branch.Model->SetAndObserveTransformNodeID(branch.AlongX->GetID());
  QVERIFY(vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(branch.Node, branch.ModelItem));
  QVERIFY(!branch.Model->GetParentTransformNode());
  QCOMPARE(branch.StoredX(), 10.0);
  QCOMPARE(branch.StoredY(), 5.0);
  // Transforms outside the branch are not touched.
  QCOMPARE(branch.AlongX->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(branch.AlongY));
}

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogicTester::invalidInput()
{
  Branch branch;
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(nullptr, branch.Folder, branch.AlongX, false));
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(branch.Node, 12345, branch.AlongX, false));
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(nullptr, branch.Folder));
  QVERIFY(!vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(branch.Node, 0));
  QVERIFY(!branch.Model->GetParentTransformNode());
}

QTEST_GUILESS_MAIN(vtkTarnelSubjectHierarchyModuleLogicTester)
#include "vtkTarnelSubjectHierarchyModuleLogicTest.moc"
