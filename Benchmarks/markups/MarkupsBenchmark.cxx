// Markups updates in a 512 x 512 3D view, printing
// "<side> <case>: <ms> ms <peak KiB> KiB <check>".
//
//   MarkupsBenchmark ours move [points] [moves]
//       a linear curve of [points] control points (10000) on a helix, drawn
//       by the markups displayable manager; [moves] (100) of its points,
//       spread over the curve, moved one after the other, each move followed
//       by a render (the node updates its curve and length, the manager its
//       lines and glyphs); the check is the curve length at the end
//   MarkupsBenchmark baseline move [points] [moves]
//       the same helix as a vtkPolyData polyline with a vtkGlyph3DMapper of
//       spheres at its points; each move sets the point, sums the length of
//       the polyline again and renders
//   MarkupsBenchmark ours place [points]
//       a point list made by the markups logic; [points] (1000) points added
//       one by one, each followed by a render; the check is the point count
//   MarkupsBenchmark baseline place [points]
//       points appended one by one to a glyphed point set, each rendered

#include <vtkKSDLMarkupsDisplayableManager.h>
#include <vtkTarnelMarkupsLogic.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewNode.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkGlyph3DMapper.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include "BenchmarkPeakMemory.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const int ViewSize = 512;

/// Point n of count on a helix of radius 50 mm and 4 turns, 200 mm high.
void HelixPoint(int n, int count, double p[3])
{
  const double t = count > 1 ? static_cast<double>(n) / (count - 1) : 0.0;
  const double angle = t * 4.0 * 2.0 * M_PI;
  p[0] = 50.0 * std::cos(angle);
  p[1] = 50.0 * std::sin(angle);
  p[2] = -100.0 + 200.0 * t;
}

/// The moved position of point n: 3 mm outwards.
void MovedPoint(int n, int count, double p[3])
{
  HelixPoint(n, count, p);
  const double r = std::hypot(p[0], p[1]);
  p[0] *= (r + 3.0) / r;
  p[1] *= (r + 3.0) / r;
}

/// Point n of a 1000-point grid in the plane z = 0.
void GridPoint(int n, double p[3])
{
  p[0] = -90.0 + 6.0 * (n % 31);
  p[1] = -90.0 + 6.0 * (n / 31 % 31);
  p[2] = 6.0 * (n / 961);
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SetUpWindow(vtkRenderWindow* window, vtkRenderer* renderer)
{
  window->SetSize(ViewSize, ViewSize);
  window->SetMultiSamples(0);
  window->SetOffScreenRendering(1);
  window->AddRenderer(renderer);
  renderer->SetBackground(0.3, 0.3, 0.5);
}

void LookAtScene(vtkRenderer* renderer)
{
  renderer->GetActiveCamera()->SetPosition(0.0, -600.0, 0.0);
  renderer->GetActiveCamera()->SetFocalPoint(0.0, 0.0, 0.0);
  renderer->GetActiveCamera()->SetViewUp(0.0, 0.0, 1.0);
  renderer->ResetCamera(-110.0, 110.0, -110.0, 110.0, -110.0, 110.0);
}

/// The scene, the markups logic and a 3D view whose displayable manager
/// group holds the markups manager.
struct OurView
{
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLApplicationLogic> AppLogic;
  vtkNew<vtkTarnelMarkupsLogic> Logic;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> Group;

  bool Setup()
  {
    SetUpWindow(this->Window, this->Renderer);
    this->AppLogic->SetKSDLScene(this->Scene);
    this->Logic->SetKSDLApplicationLogic(this->AppLogic);
    this->Logic->SetKSDLScene(this->Scene);
    vtkTarnelMarkupsModuleKSDLDisplayableManager_AutoInit_Construct();
    vtkKSDLThreeDViewDisplayableManagerFactory* factory = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
    factory->SetKSDLApplicationLogic(this->AppLogic);
    factory->RegisterDisplayableManager("vtkKSDLMarkupsDisplayableManager");
    vtkNew<vtkKSDLViewNode> view;
    view->SetLayoutName("1");
    this->Scene->AddNode(view);
    this->Group =
      vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(this->Renderer));
    if (!this->Group || !this->Group->GetDisplayableManagerByClassName("vtkKSDLMarkupsDisplayableManager"))
    {
      std::fprintf(stderr, "MarkupsBenchmark: no markups displayable manager\n");
      return false;
    }
    this->Group->SetKSDLDisplayableNode(view);
    LookAtScene(this->Renderer);
    this->Window->Render();
    return true;
  }

  ~OurView()
  {
    if (this->Group)
    {
      this->Group->SetKSDLDisplayableNode(nullptr);
    }
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(nullptr);
  }

  int Move(int count, int moves, double& milliseconds, double& length)
  {
    vtkKSDLMarkupsCurveNode* curve =
      vtkKSDLMarkupsCurveNode::SafeDownCast(this->Logic->AddNewMarkupsNode("vtkKSDLMarkupsCurveNode", "helix"));
    if (!curve)
    {
      return 1;
    }
    curve->SetCurveTypeToLinear();
    curve->GetMarkupsDisplayNode()->SetPropertiesLabelVisibility(false);
    const int wasModifying = curve->StartModify();
    for (int n = 0; n < count; ++n)
    {
      double p[3];
      HelixPoint(n, count, p);
      curve->AddControlPointWorld(vtkVector3d(p[0], p[1], p[2]), "");
    }
    curve->EndModify(wasModifying);
    this->Window->Render();
    const auto start = std::chrono::steady_clock::now();
    for (int m = 0; m < moves; ++m)
    {
      const int n = static_cast<int>(static_cast<long long>(m) * count / moves);
      double p[3];
      MovedPoint(n, count, p);
      curve->SetNthControlPointPositionWorld(n, p);
      this->Window->Render();
    }
    milliseconds = Milliseconds(start);
    length = curve->GetCurveLengthWorld();
    return 0;
  }

  int Place(int count, double& milliseconds, int& placed)
  {
    vtkKSDLMarkupsNode* points = this->Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "grid");
    if (!points)
    {
      return 1;
    }
    points->GetMarkupsDisplayNode()->SetPropertiesLabelVisibility(false);
    points->GetMarkupsDisplayNode()->SetPointLabelsVisibility(false);
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < count; ++n)
    {
      double p[3];
      GridPoint(n, p);
      points->AddControlPointWorld(vtkVector3d(p[0], p[1], p[2]), "");
      this->Window->Render();
    }
    milliseconds = Milliseconds(start);
    placed = points->GetNumberOfControlPoints();
    return 0;
  }
};

/// A polyline (or a point set) with sphere glyphs at its points.
struct BaselineView
{
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkPoints> Points;
  vtkNew<vtkPolyData> Lines;
  vtkNew<vtkPolyData> Glyphed;
  vtkNew<vtkSphereSource> Sphere;
  vtkNew<vtkPolyDataMapper> LineMapper;
  vtkNew<vtkActor> LineActor;
  vtkNew<vtkGlyph3DMapper> GlyphMapper;
  vtkNew<vtkActor> GlyphActor;

  void Setup()
  {
    SetUpWindow(this->Window, this->Renderer);
    this->Lines->SetPoints(this->Points);
    this->Glyphed->SetPoints(this->Points);
    this->LineMapper->SetInputData(this->Lines);
    this->LineActor->SetMapper(this->LineMapper);
    this->LineActor->GetProperty()->SetColor(0.4, 1.0, 1.0);
    this->LineActor->GetProperty()->SetLineWidth(2.0f);
    this->Sphere->SetRadius(0.5);
    this->Sphere->SetThetaResolution(16);
    this->Sphere->SetPhiResolution(12);
    this->GlyphMapper->SetInputData(this->Glyphed);
    this->GlyphMapper->SetSourceConnection(this->Sphere->GetOutputPort());
    this->GlyphMapper->SetScaleFactor(6.0);
    this->GlyphActor->SetMapper(this->GlyphMapper);
    this->GlyphActor->GetProperty()->SetColor(1.0, 0.5, 0.5);
    this->Renderer->AddActor(this->LineActor);
    this->Renderer->AddActor(this->GlyphActor);
    LookAtScene(this->Renderer);
  }

  double Length() const
  {
    double length = 0.0;
    for (vtkIdType i = 1; i < this->Points->GetNumberOfPoints(); ++i)
    {
      double a[3], b[3];
      this->Points->GetPoint(i - 1, a);
      this->Points->GetPoint(i, b);
      length +=
        std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    }
    return length;
  }

  int Move(int count, int moves, double& milliseconds, double& length)
  {
    this->Setup();
    vtkNew<vtkCellArray> line;
    line->InsertNextCell(count);
    for (int n = 0; n < count; ++n)
    {
      double p[3];
      HelixPoint(n, count, p);
      this->Points->InsertNextPoint(p);
      line->InsertCellPoint(n);
    }
    this->Lines->SetLines(line);
    this->Window->Render();
    const auto start = std::chrono::steady_clock::now();
    for (int m = 0; m < moves; ++m)
    {
      const int n = static_cast<int>(static_cast<long long>(m) * count / moves);
      double p[3];
      MovedPoint(n, count, p);
      this->Points->SetPoint(n, p);
      this->Points->Modified();
      length = this->Length();
      this->Window->Render();
    }
    milliseconds = Milliseconds(start);
    length = this->Length();
    return 0;
  }

  int Place(int count, double& milliseconds, int& placed)
  {
    this->Setup();
    this->LineActor->VisibilityOff();
    this->Window->Render();
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < count; ++n)
    {
      double p[3];
      GridPoint(n, p);
      this->Points->InsertNextPoint(p);
      this->Points->Modified();
      this->Window->Render();
    }
    milliseconds = Milliseconds(start);
    placed = static_cast<int>(this->Points->GetNumberOfPoints());
    return 0;
  }
};
} // namespace

int main(int argc, char* argv[])
{
  if (argc < 3 || (std::strcmp(argv[1], "ours") && std::strcmp(argv[1], "baseline")) ||
      (std::strcmp(argv[2], "move") && std::strcmp(argv[2], "place")))
  {
    std::fprintf(stderr, "usage: MarkupsBenchmark ours|baseline move [points] [moves] | place [points]\n");
    return 2;
  }
  const bool ours = !std::strcmp(argv[1], "ours");
  const bool move = !std::strcmp(argv[2], "move");
  const int count = argc > 3 ? std::atoi(argv[3]) : (move ? 10000 : 1000);
  const int moves = argc > 4 ? std::atoi(argv[4]) : 100;
  if (count < 2 || moves < 1)
  {
    std::fprintf(stderr, "MarkupsBenchmark: at least 2 points and 1 move\n");
    return 2;
  }
  double milliseconds = 0.0;
  double length = 0.0;
  int placed = 0;
  int status = 0;
  if (ours)
  {
    OurView view;
    if (!view.Setup())
    {
      return 1;
    }
    status = move ? view.Move(count, moves, milliseconds, length) : view.Place(count, milliseconds, placed);
  }
  else
  {
    BaselineView view;
    status = move ? view.Move(count, moves, milliseconds, length) : view.Place(count, milliseconds, placed);
  }
  if (status)
  {
    return status;
  }
  if (move)
  {
    std::printf("%s move: %.1f ms %ld KiB %.3f mm\n", argv[1], milliseconds, BenchmarkPeakKiB(), length);
  }
  else
  {
    std::printf("%s place: %.1f ms %ld KiB %d points\n", argv[1], milliseconds, BenchmarkPeakKiB(), placed);
  }
  return 0;
}
