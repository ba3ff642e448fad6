#ifndef qKSDLDisplayWidgetsTestHelpers_h
#define qKSDLDisplayWidgetsTestHelpers_h

// Fixtures shared by the display and value widget tests: a scene with a
// length unit, small meshes, and a capture of standard output.

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace qKSDLDisplayWidgetsTest
{
/// The scene's selection node, created when the scene has none.
inline vtkKSDLSelectionNode* selectionNode(vtkKSDLScene* scene)
{
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  if (!selection)
  {
    vtkNew<vtkKSDLSelectionNode> node;
    selection = vtkKSDLSelectionNode::SafeDownCast(scene->AddNode(node));
  }
  return selection;
}

/// A "length" unit with precision 3, suffix "mm", range -1000..1000 and
/// display coefficient 10, assigned by the scene's selection node.
inline vtkKSDLUnitNode* addLengthUnit(vtkKSDLScene* scene)
{
  vtkNew<vtkKSDLUnitNode> unit;
  unit->SetQuantity("length");
  unit->SetPrefix("");
  unit->SetSuffix("mm");
  unit->SetPrecision(3);
  unit->SetMinimumValue(-1000.);
  unit->SetMaximumValue(1000.);
  unit->SetDisplayCoefficient(10.);
  unit->SetDisplayOffset(0.);
  vtkKSDLUnitNode* added = vtkKSDLUnitNode::SafeDownCast(scene->AddNode(unit));
  selectionNode(scene)->SetUnitNodeID("length", added->GetID());
  return added;
}

/// A closed cube of side 10 made of 12 triangles (area 600, volume 1000).
inline vtkSmartPointer<vtkPolyData> triangulatedCube()
{
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 8; ++i)
  {
    points->InsertNextPoint((i & 1) ? 10. : 0., (i & 2) ? 10. : 0., (i & 4) ? 10. : 0.);
  }
  // Quads with outward normals, each split in two triangles.
  const vtkIdType quads[6][4] = { { 0, 2, 3, 1 }, { 4, 5, 7, 6 }, { 0, 1, 5, 4 }, { 2, 6, 7, 3 }, { 0, 4, 6, 2 },
    { 1, 3, 7, 5 } };
  vtkNew<vtkCellArray> polys;
  for (const auto& q : quads)
  {
    const vtkIdType a[3] = { q[0], q[1], q[2] };
    const vtkIdType b[3] = { q[0], q[2], q[3] };
    polys->InsertNextCell(3, a);
    polys->InsertNextCell(3, b);
  }
  vtkSmartPointer<vtkPolyData> cube = vtkSmartPointer<vtkPolyData>::New();
  cube->SetPoints(points);
  cube->SetPolys(polys);
  return cube;
}

/// Counts the events of one kind (modified by default) an object sends.
struct ModifiedCounter
{
  explicit ModifiedCounter(vtkObject* object, unsigned long event = vtkCommand::ModifiedEvent)
    : Object(object)
  {
    this->Callback->SetClientData(this);
    this->Callback->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<ModifiedCounter*>(clientData)->Count; });
    this->Tag = object->AddObserver(event, this->Callback);
  }
  ~ModifiedCounter() { this->Object->RemoveObserver(this->Tag); }
  vtkObject* Object;
  vtkNew<vtkCallbackCommand> Callback;
  unsigned long Tag = 0;
  int Count = 0;
};

/// Standard output written while the object lives.
class StdoutCapture
{
public:
  StdoutCapture()
  {
    fflush(stdout);
    this->File.open();
    this->Saved = dup(fileno(stdout));
    dup2(this->File.handle(), fileno(stdout));
  }
  ~StdoutCapture() { this->restore(); }
  /// Stops the capture and returns what was written.
  QByteArray text()
  {
    this->restore();
    this->File.seek(0);
    return this->File.readAll();
  }

private:
  void restore()
  {
    if (this->Saved >= 0)
    {
      fflush(stdout);
      dup2(this->Saved, fileno(stdout));
      close(this->Saved);
      this->Saved = -1;
    }
  }
  QTemporaryFile File;
  int Saved = -1;
};
} // namespace qKSDLDisplayWidgetsTest

#endif
