// What a transform display node draws: glyphs, warped grids and contours of
// the displacement of linear and displacement-field transforms, in a 3D
// region and in a slice plane, and the slice-view and 3D-view managers that
// draw them for the display nodes shown in their view.

#include <vtkKSDLLinearTransformsDisplayableManager.h>
#include <vtkKSDLTransformsDisplayableManager2D.h>
#include <vtkKSDLTransformsDisplayableManager3D.h>
#include <vtkTarnelTransformVisualizer.h>
#include <vtkTarnelTransformsModuleKSDLDisplayableManager.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkSmartPointer.h>

#include <QTest>

#include <vtkColorTransferFunction.h>

#include <sstream>

#include <algorithm>
#include <cmath>

namespace
{
/// A translation by (x, y, z) mm to parent.
vtkKSDLLinearTransformNode* AddTranslation(vtkKSDLScene* scene, double x, double y, double z)
{
  auto* node = vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, x);
  matrix->SetElement(1, 3, y);
  matrix->SetElement(2, 3, z);
  node->SetMatrixTransformToParent(matrix);
  return node;
}

/// A 1 mm volume of n^3 voxels starting at the origin (the region of the tests).
vtkKSDLScalarVolumeNode* AddVolume(vtkKSDLScene* scene, int n)
{
  auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode"));
  vtkNew<vtkImageData> image;
  image->SetDimensions(n, n, n);
  image->AllocateScalars(VTK_SHORT, 1);
  volume->SetAndObserveImageData(image);
  return volume;
}

/// A field on 11^3 points, 4 mm apart from (-20, -20, -20): the transform
/// from parent moves every point by (0, 0, 3) (so the transform to parent
/// by (0, 0, -3)).
vtkKSDLGridTransformNode* AddConstantField(vtkKSDLScene* scene)
{
  auto* node = vtkKSDLGridTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLGridTransformNode"));
  vtkNew<vtkImageData> field;
  field->SetDimensions(11, 11, 11);
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(11 * 11 * 11);
  for (vtkIdType i = 0; i < vectors->GetNumberOfTuples(); ++i)
  {
    vectors->SetTuple3(i, 0.0, 0.0, 3.0);
  }
  field->GetPointData()->SetScalars(vectors);
  vtkNew<vtkMatrix4x4> gridToRAS;
  for (int i = 0; i < 3; ++i)
  {
    gridToRAS->SetElement(i, i, 4.0);
    gridToRAS->SetElement(i, 3, -20.0);
  }
  node->SetDisplacementField(field, gridToRAS);
  return node;
}

vtkKSDLTransformDisplayNode* Display(vtkKSDLTransformNode* node)
{
  node->CreateDefaultDisplayNodes();
  auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(node->GetDisplayNode());
  if (display)
  {
    display->SetVisibility(1);
  }
  return display;
}

bool sameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (std::abs(a->GetElement(i, j) - b->GetElement(i, j)) > 1e-9)
      {
        return false;
      }
    }
  }
  return true;
}

bool sameRotation(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      if (std::abs(a->GetElement(i, j) - b->GetElement(i, j)) > 1e-9)
      {
        return false;
      }
    }
  }
  return true;
}

/// A view with the handles manager and an interactor: a 400 x 300 3D view
/// looking at the origin from the front, or an axial slice view of 200 x 200
/// pixels over 100 mm.
struct View
{
  explicit View(bool slice)
  {
    Window->SetSize(slice ? 200 : 400, slice ? 200 : 300);
    Window->AddRenderer(Renderer);
    Window->SetOffScreenRendering(1);
    Interactor->SetRenderWindow(Window);
    vtkKSDLNode* viewNode = nullptr;
    if (slice)
    {
      auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(Scene->AddNewNodeByClass("vtkKSDLSliceNode"));
      sliceNode->SetOrientationToAxial();
      sliceNode->SetDimensionsAndFieldOfView(200, 200, 1, 100.0, 100.0, 1.0);
      sliceNode->UpdateMatrices();
      viewNode = sliceNode;
    }
    else
    {
      viewNode = Scene->AddNewNodeByClass("vtkKSDLViewNode", "View1");
      vtkCamera* camera = Renderer->GetActiveCamera();
      camera->SetPosition(10.0, -300.0, 40.0);
      camera->SetFocalPoint(0.0, 0.0, 0.0);
      camera->SetViewUp(0.0, 0.0, 1.0);
    }
    Group->Initialize(
      slice ? static_cast<vtkKSDLDisplayableManagerFactory*>(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance())
            : vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance(),
      Renderer);
    Group->SetKSDLDisplayableNode(viewNode);
    Handles = vtkKSDLLinearTransformsDisplayableManager::SafeDownCast(
      Group->GetDisplayableManagerByClassName("vtkKSDLLinearTransformsDisplayableManager"));
    Q_ASSERT(Handles);
  }
  ~View() { Group->SetKSDLDisplayableNode(nullptr); }

  /// Display position of a world position.
  void Display(const double world[3], double display[2])
  {
    if (auto* slice = vtkKSDLSliceNode::SafeDownCast(Group->GetKSDLDisplayableNode()))
    {
      vtkNew<vtkMatrix4x4> rasToXY;
      vtkMatrix4x4::Invert(slice->GetXYToRAS(), rasToXY);
      const double in[4] = { world[0], world[1], world[2], 1.0 };
      double out[4];
      rasToXY->MultiplyPoint(in, out);
      display[0] = out[0];
      display[1] = out[1];
      return;
    }
    Renderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
    Renderer->WorldToDisplay();
    display[0] = Renderer->GetDisplayPoint()[0];
    display[1] = Renderer->GetDisplayPoint()[1];
  }

  bool Event(unsigned long event, double x, double y)
  {
    Interactor->SetEventPosition(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    double distance2 = 0.0;
    if (!Handles->CanProcessInteractionEvent(event, distance2))
    {
      return false;
    }
    return Handles->ProcessInteractionEvent(event);
  }
  bool Press(double x, double y) { return Event(vtkCommand::LeftButtonPressEvent, x, y); }
  bool Drag(double x, double y) { return Event(vtkCommand::MouseMoveEvent, x, y); }
  bool Release(double x, double y) { return Event(vtkCommand::LeftButtonReleaseEvent, x, y); }
  void Move(double x, double y) { Event(vtkCommand::MouseMoveEvent, x, y); }

  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderWindowInteractor> Interactor;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkKSDLDisplayableManagerGroup> Group;
  vtkKSDLLinearTransformsDisplayableManager* Handles = nullptr;
};

vtkDataArray* Magnitudes(vtkPolyData* poly)
{
  return poly->GetPointData()->GetArray(vtkTarnelTransformVisualizer::GetDisplacementMagnitudeScalarName());
}
} // namespace

class vtkKSDLTransformsDisplayableManagerTester : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QVERIFY(vtkKSDLDisplayableManagerGroup::IsADisplayableManager("vtkKSDLTransformsDisplayableManager2D"));
    QVERIFY(vtkKSDLDisplayableManagerGroup::IsADisplayableManager("vtkKSDLTransformsDisplayableManager3D"));
    QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLTransformsDisplayableManager2D"));
    QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLTransformsDisplayableManager3D"));
    QVERIFY(vtkKSDLDisplayableManagerGroup::IsADisplayableManager("vtkKSDLLinearTransformsDisplayableManager"));
    QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLLinearTransformsDisplayableManager"));
    QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLLinearTransformsDisplayableManager"));
  }

  //---------------------------------------------------------------------------
  void autoInitEntersTheManagers()
  {
    // The library entered its three managers when it was loaded; its auto-init
    // entry enters them again once they are gone, and a second call changes
    // nothing. Each name makes a manager of its class.
    const char* names[3] = { "vtkKSDLTransformsDisplayableManager2D", "vtkKSDLTransformsDisplayableManager3D",
      "vtkKSDLLinearTransformsDisplayableManager" };
    for (const char* name : names)
    {
      QVERIFY2(vtkKSDLDisplayableManagerGroup::UnRegisterDisplayableManagerClass(name), name);
      QVERIFY2(!vtkKSDLDisplayableManagerGroup::IsADisplayableManager(name), name);
    }
    for (int call = 0; call < 2; ++call)
    {
      vtkTarnelTransformsModuleKSDLDisplayableManager_AutoInit_Construct();
      for (const char* name : names)
      {
        QVERIFY2(vtkKSDLDisplayableManagerGroup::IsADisplayableManager(name), name);
        vtkSmartPointer<vtkKSDLAbstractDisplayableManager> manager =
          vtkSmartPointer<vtkKSDLAbstractDisplayableManager>::Take(
            vtkKSDLDisplayableManagerGroup::InstantiateDisplayableManager(name));
        QVERIFY2(manager, name);
        QCOMPARE(QString(manager->GetClassName()), QString(name));
      }
    }
  }

  //---------------------------------------------------------------------------
  void displayNodeDefaultsAndText()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkKSDLLinearTransformNode* node = AddTranslation(scene, 1, 2, 3);
    node->CreateDefaultDisplayNodes();
    node->CreateDefaultDisplayNodes();
    QCOMPARE(node->GetNumberOfDisplayNodes(), 1);
    auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(node->GetDisplayNode());
    QVERIFY(display);
    QCOMPARE(display->GetTransformNode(), static_cast<vtkKSDLTransformNode*>(node));
    // Not drawn until asked for; glyph mode.
    QCOMPARE(display->GetVisibility(), 0);
    QCOMPARE(display->GetVisualizationMode(), int(vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH));

    display->SetContourLevelsMmFromString("  1.5 2  7.25 ");
    QCOMPARE(display->GetContourLevelsMmAsString(), std::string("1.5 2 7.25"));
    QVERIFY(vtkKSDLTransformDisplayNode::IsContourLevelEqual(
      vtkKSDLTransformDisplayNode::ConvertContourLevelsFromString("1.5 2 7.25 "), display->GetContourLevelsMm()));
    QVERIFY(!vtkKSDLTransformDisplayNode::IsContourLevelEqual({ 1.5, 2.0 }, display->GetContourLevelsMm()));
    QCOMPARE(vtkKSDLTransformDisplayNode::ConvertContourLevelsFromString("3 x 4").size(), size_t(1));

    // Scene text round trip keeps the drawing parameters and the colour map.
    display->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR);
    display->SetGlyphType(vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE);
    display->SetGridSpacingMm(7.5);
    display->SetEditorVisibility(true);
    const bool components[4] = { false, true, false, true };
    display->SetRotationHandleComponentVisibility3D(components);
    display->GetColorMap()->AddRGBPoint(20.0, 1.0, 0.0, 1.0);
    vtkNew<vtkKSDLTransformDisplayNode> copy;
    copy->CopyContent(display);
    std::ostringstream xml;
    display->WriteXML(xml, 0);
    const std::string written = xml.str();
    QVERIFY(written.find("visualizationMode=\"contour\"") != std::string::npos);
    QVERIFY(written.find("glyphType=\"sphere\"") != std::string::npos);
    QVERIFY(written.find("contourLevelsMm=\"1.5 2 7.25\"") != std::string::npos);
    QCOMPARE(copy->GetVisualizationMode(), int(vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR));
    QCOMPARE(copy->GetGridSpacingMm(), 7.5);
    QCOMPARE(copy->GetRotationHandleComponentVisibility3D()[1], true);
    QCOMPARE(copy->GetRotationHandleComponentVisibility3D()[0], false);
    QCOMPARE(copy->GetColorMap()->GetSize(), display->GetColorMap()->GetSize());
  }

  //---------------------------------------------------------------------------
  void glyphsOfTranslationInRegion()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkKSDLTransformDisplayNode* display = Display(AddTranslation(scene, 10, 0, 0));
    display->SetAndObserveRegionNode(AddVolume(scene, 41));
    display->SetGlyphSpacingMm(10.0);
    display->SetGlyphDiameterMm(4.0);
    vtkNew<vtkPolyData> glyphs;
    QVERIFY(vtkTarnelTransformVisualizer::GetVisualization3D(display, glyphs));
    QVERIFY(glyphs->GetNumberOfPolys() > 0);
    // 5 x 5 x 5 starts, each an arrow of length 10 along +x, 4 mm wide.
    double bounds[6];
    glyphs->GetBounds(bounds);
    QVERIFY(std::fabs(bounds[0] - 0.0) < 1e-3);
    QVERIFY(std::fabs(bounds[1] - 50.0) < 1e-3);
    // (the 6-sided arrows reach between cos 30 degrees and 1 of their radius)
    QVERIFY(bounds[2] >= -2.0 - 1e-3 && bounds[2] <= -1.7 && bounds[3] >= 41.7 && bounds[3] <= 42.0 + 1e-3);
    double range[2];
    Magnitudes(glyphs)->GetRange(range);
    QVERIFY(std::fabs(range[0] - 10.0) < 1e-4 && std::fabs(range[1] - 10.0) < 1e-4);
    const vtkIdType perGlyph = glyphs->GetNumberOfPoints() / 125;
    QCOMPARE(glyphs->GetNumberOfPoints(), perGlyph * 125);

    // Glyphs outside the visible range are left out; half scale halves them.
    display->SetGlyphDisplayRangeMaxMm(5.0);
    QVERIFY(vtkTarnelTransformVisualizer::GetVisualization3D(display, glyphs));
    QCOMPARE(glyphs->GetNumberOfPoints(), vtkIdType(0));
    display->SetGlyphDisplayRangeMaxMm(100.0);
    display->SetGlyphScalePercent(50.0);
    vtkTarnelTransformVisualizer::GetVisualization3D(display, glyphs);
    glyphs->GetBounds(bounds);
    QVERIFY(std::fabs(bounds[1] - 45.0) < 1e-3);
  }

  void glyphTypes_data()
  {
    QTest::addColumn<int>("type");
    QTest::newRow("arrow") << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_ARROW);
    QTest::newRow("cone") << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_CONE);
    QTest::newRow("sphere") << int(vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE);
  }
  void glyphTypes()
  {
    QFETCH(int, type);
    vtkNew<vtkKSDLScene> scene;
    vtkKSDLTransformDisplayNode* display = Display(AddConstantField(scene));
    display->SetGlyphType(type);
    display->SetGlyphSpacingMm(20.0);
    vtkNew<vtkPolyData> glyphs;
    QVERIFY(vtkTarnelTransformVisualizer::GetVisualization3D(display, glyphs));
    QVERIFY(glyphs->GetNumberOfPolys() > 0);
    QVERIFY(glyphs->GetPointData()->GetNormals());
    // The field's own box is the region: 3 x 3 x 3 starts from -20 to 20,
    // each moved by about (0, 0, -3).
    double bounds[6];
    glyphs->GetBounds(bounds);
    QVERIFY2(bounds[4] > -23.5 - 1e-3 && bounds[5] < 21.6, qPrintable(QString::number(bounds[4])));
    QVERIFY(bounds[0] > -23.0 && bounds[1] < 23.0);
    double range[2];
    Magnitudes(glyphs)->GetRange(range);
    QVERIFY(std::fabs(range[0] - 3.0) < 0.05 && std::fabs(range[1] - 3.0) < 0.05);
  }

  //---------------------------------------------------------------------------
  void gridOfDisplacementField()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkKSDLTransformDisplayNode* display = Display(AddConstantField(scene));
    display->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_GRID);
    display->SetGridSpacingMm(10.0);
    display->SetGridLineDiameterMm(0.0);
    vtkNew<vtkPolyData> grid;
    QVERIFY(vtkTarnelTransformVisualizer::GetVisualization3D(display, grid));
    // 3 directions x 5 x 5 lines of the 40 mm box.
    QCOMPARE(grid->GetNumberOfLines(), vtkIdType(75));
    double bounds[6];
    grid->GetBounds(bounds);
    QVERIFY(std::fabs(bounds[0] + 20.0) < 1e-3 && std::fabs(bounds[1] - 20.0) < 1e-3);
    QVERIFY2(std::fabs(bounds[4] + 23.0) < 0.05 && std::fabs(bounds[5] - 17.0) < 0.05,
      qPrintable(QString("%1 %2").arg(bounds[4]).arg(bounds[5])));
    // Scale 0: the grid does not move, the colours still say 3 mm.
    display->SetGridScalePercent(0.0);
    vtkTarnelTransformVisualizer::GetVisualization3D(display, grid);
    grid->GetBounds(bounds);
    QVERIFY(std::fabs(bounds[4] + 20.0) < 1e-3 && std::fabs(bounds[5] - 20.0) < 1e-3);
    double range[2];
    Magnitudes(grid)->GetRange(range);
    QVERIFY(std::fabs(range[0] - 3.0) < 0.05);
    // Tubes for a line diameter.
    display->SetGridLineDiameterMm(1.0);
    vtkTarnelTransformVisualizer::GetVisualization3D(display, grid);
    QVERIFY(grid->GetNumberOfPolys() + grid->GetNumberOfStrips() > 0);
  }

  void contourOfScaling()
  {
    // A scaling by 1.1 about the origin moves p by 0.1 p: the 2 mm contour
    // is the sphere of radius 20.
    vtkNew<vtkKSDLScene> scene;
    auto* node = vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
    vtkNew<vtkMatrix4x4> scaling;
    for (int i = 0; i < 3; ++i)
    {
      scaling->SetElement(i, i, 1.1);
    }
    node->SetMatrixTransformToParent(scaling);
    vtkKSDLTransformDisplayNode* display = Display(node);
    display->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR);
    display->SetContourLevelsMmFromString("2");
    display->SetContourResolutionMm(2.0);
    vtkNew<vtkPolyData> contour;
    QVERIFY(vtkTarnelTransformVisualizer::GetVisualization3D(display, contour));
    QVERIFY(contour->GetNumberOfPolys() > 100);
    for (vtkIdType i = 0; i < contour->GetNumberOfPoints(); ++i)
    {
      double p[3];
      contour->GetPoint(i, p);
      QVERIFY2(std::fabs(vtkMath::Norm(p) - 20.0) < 0.5, qPrintable(QString::number(vtkMath::Norm(p))));
    }
    // No level: nothing.
    display->SetContourLevelsMmFromString("");
    vtkTarnelTransformVisualizer::GetVisualization3D(display, contour);
    QCOMPARE(contour->GetNumberOfPoints(), vtkIdType(0));
  }

  //---------------------------------------------------------------------------
  void sliceGridAndGlyphs_data()
  {
    QTest::addColumn<int>("mode");
    QTest::newRow("glyph") << int(vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH);
    QTest::newRow("grid") << int(vtkKSDLTransformDisplayNode::VIS_MODE_GRID);
    QTest::newRow("contour") << int(vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR);
  }
  void sliceGridAndGlyphs()
  {
    QFETCH(int, mode);
    vtkNew<vtkKSDLScene> scene;
    auto* slice = vtkKSDLSliceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSliceNode"));
    slice->SetOrientationToAxial();
    slice->SetDimensionsAndFieldOfView(200, 100, 1, 200.0, 100.0, 1.0);
    slice->SetSliceOffset(7.0);
    slice->UpdateMatrices();
    // Scaling about the origin by 1.05: at (x, y, 7) the displacement is
    // 0.05 (x, y, 7), in-plane part 0.05 (x, y).
    auto* node = vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
    vtkNew<vtkMatrix4x4> scaling;
    for (int i = 0; i < 3; ++i)
    {
      scaling->SetElement(i, i, 1.05);
    }
    node->SetMatrixTransformToParent(scaling);
    vtkKSDLTransformDisplayNode* display = Display(node);
    display->SetVisualizationMode(mode);
    display->SetContourLevelsMmFromString("2 4");
    display->SetGridSpacingMm(10.0);
    vtkNew<vtkPolyData> drawn;
    QVERIFY(vtkTarnelTransformVisualizer::GetVisualization2D(display, slice, drawn));
    QVERIFY(drawn->GetNumberOfLines() > 0);
    double bounds[6];
    drawn->GetBounds(bounds);
    // In the plane z = 7 (the grid moves in the plane only) and inside the 200 x 100 mm view (grids and glyphs
    // may reach 5 % beyond it).
    QVERIFY(std::fabs(bounds[4] - 7.0) < 1e-6 && std::fabs(bounds[5] - 7.0) < 1e-6);
    double corner0[4] = { 0, 0, 0, 1 }, corner1[4] = { 200, 100, 0, 1 };
    slice->GetXYToRAS()->MultiplyPoint(corner0, corner0);
    slice->GetXYToRAS()->MultiplyPoint(corner1, corner1);
    const double xMin = 1.05 * std::min(corner0[0], corner1[0]), xMax = 1.05 * std::max(corner0[0], corner1[0]);
    const double yMin = 1.05 * std::min(corner0[1], corner1[1]), yMax = 1.05 * std::max(corner0[1], corner1[1]);
    QVERIFY2(bounds[0] >= xMin - 0.01 && bounds[1] <= xMax + 0.01 && bounds[2] >= yMin - 0.01 &&
               bounds[3] <= yMax + 0.01,
      qPrintable(QString("%1 %2 %3 %4").arg(bounds[0]).arg(bounds[1]).arg(bounds[2]).arg(bounds[3])));
    // and it covers most of the view
    QVERIFY(bounds[1] - bounds[0] > 150 && bounds[3] - bounds[2] > 60);
    vtkDataArray* magnitudes = Magnitudes(drawn);
    QVERIFY(magnitudes);
    if (mode == vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR)
    {
      // Every contour point has the magnitude of its level.
      for (vtkIdType i = 0; i < drawn->GetNumberOfPoints(); ++i)
      {
        double p[3];
        drawn->GetPoint(i, p);
        const double magnitude = 0.05 * vtkMath::Norm(p);
        QVERIFY2(std::fabs(magnitude - 2.0) < 0.1 || std::fabs(magnitude - 4.0) < 0.1,
          qPrintable(QString::number(magnitude)));
      }
    }
    else if (mode == vtkKSDLTransformDisplayNode::VIS_MODE_GRID)
    {
      // The warped grid: each point is 1.05 times a point of the lattice (in
      // the plane), the magnitude that of the whole displacement.
      for (vtkIdType i = 0; i < drawn->GetNumberOfPoints(); i += 7)
      {
        double p[3];
        drawn->GetPoint(i, p);
        const double original[3] = { p[0] / 1.05, p[1] / 1.05, 7.0 };
        QVERIFY(
          std::fabs(std::remainder(original[0], 10.0)) < 1e-6 || std::fabs(std::remainder(original[1], 10.0)) < 1e-6);
        QVERIFY(std::fabs(magnitudes->GetTuple1(i) - 0.05 * vtkMath::Norm(original)) < 1e-3);
      }
    }
  }

  //---------------------------------------------------------------------------
  void handlesShownWhenAsked_data()
  {
    QTest::addColumn<bool>("slice");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("editors");
    for (bool slice : { false, true })
    {
      const char* view = slice ? "slice view: " : "3D view: ";
      QTest::newRow(qPrintable(QString(view) + "editor hidden")) << slice << "hidden" << 0;
      QTest::newRow(qPrintable(QString(view) + "editor shown")) << slice << "shown" << 1;
      QTest::newRow(qPrintable(QString(view) + "off in this kind of view")) << slice << "off here" << 0;
      QTest::newRow(qPrintable(QString(view) + "off in the other kind of view")) << slice << "off there" << 1;
      QTest::newRow(qPrintable(QString(view) + "shown in another view only")) << slice << "other view" << 0;
      QTest::newRow(qPrintable(QString(view) + "under a displacement field")) << slice << "non-linear parent" << 0;
    }
  }

  void handlesShownWhenAsked()
  {
    QFETCH(bool, slice);
    QFETCH(QString, setting);
    QFETCH(int, editors);
    View view(slice);
    const int props = view.Renderer->GetViewProps()->GetNumberOfItems();
    vtkKSDLLinearTransformNode* node = AddTranslation(view.Scene, 5.0, 0.0, 0.0);
    node->CreateDefaultDisplayNodes();
    auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(node->GetDisplayNode());
    QVERIFY(display);
    const bool translation[4] = { true, true, true, true };
    display->SetTranslationHandleComponentVisibility3D(translation);
    // Glyphs and grids are another matter: the handles need no visibility of them.
    display->SetVisibility(0);
    display->SetEditorVisibility(setting != "hidden");
    if (setting == "off here" || setting == "off there")
    {
      const bool here = setting == "off here";
      (slice == here ? display->SetEditorSliceIntersectionVisibility(false) : display->SetEditorVisibility3D(false));
    }
    if (setting == "other view")
    {
      display->AddViewNodeID("vtkKSDLViewNodeOther");
    }
    if (setting == "non-linear parent")
    {
      node->SetAndObserveTransformNodeID(AddConstantField(view.Scene)->GetID());
    }
    QCOMPARE(view.Handles->GetNumberOfEditors(), editors);
    vtkPolyData* drawn = view.Handles->GetHandlePolyData(display->GetID());
    QCOMPARE(drawn != nullptr, editors == 1);
    if (drawn)
    {
      // 3D views: three arrows, the centre and three rings. An axial slice:
      // the arrows of R and A (S points at the viewer), the centre and the
      // ring about the view direction (the only ring shown there at first).
      QCOMPARE(drawn->GetNumberOfVerts(), vtkIdType(slice ? 4 : 7));
      QCOMPARE(drawn->GetNumberOfLines(), vtkIdType(slice ? 3 : 6));
      double position[2];
      QVERIFY(view.Handles->GetHandleDisplayPosition(display->GetID(),
        vtkKSDLLinearTransformsDisplayableManager::HandleTranslation, 3, position));
      // The centre of transformation (the origin of the node) is drawn
      // where the transform puts it: 5 mm along R.
      const double expected[3] = { 5.0, 0.0, 0.0 };
      double shown[2];
      view.Display(expected, shown);
      QVERIFY(std::hypot(position[0] - shown[0], position[1] - shown[1]) < 1e-6);
    }
    // Switching the editor off removes its drawing from the view.
    display->SetEditorVisibility(false);
    QCOMPARE(view.Handles->GetNumberOfEditors(), 0);
    QCOMPARE(view.Renderer->GetViewProps()->GetNumberOfItems(), props);
  }

  //---------------------------------------------------------------------------
  void dragHandle_data()
  {
    QTest::addColumn<bool>("slice");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("component");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    const int translation = vtkKSDLLinearTransformsDisplayableManager::HandleTranslation;
    const int rotation = vtkKSDLLinearTransformsDisplayableManager::HandleRotation;
    const int scale = vtkKSDLLinearTransformsDisplayableManager::HandleScale;
    for (bool slice : { false, true })
    {
      const QString view = slice ? "slice view: " : "3D view: ";
      QTest::newRow(qPrintable(view + "arrow X")) << slice << translation << 0 << 15.0 << 4.0;
      QTest::newRow(qPrintable(view + "arrow Y")) << slice << translation << 1 << -6.0 << -12.0;
      QTest::newRow(qPrintable(view + "centre, in the view plane")) << slice << translation << 3 << -17.0 << 9.0;
      QTest::newRow(qPrintable(view + "ring about the view direction")) << slice << rotation << 3 << 20.0 << -25.0;
      // The ring about the axis that faces the viewer most: Y (turned by the
      // parent) in the 3D view, S in the axial slice.
      QTest::newRow(qPrintable(view + "ring about an axis")) << slice << rotation << (slice ? 2 : 1) << -22.0 << 14.0;
      QTest::newRow(qPrintable(view + "scale X")) << slice << scale << 0 << 10.0 << 3.0;
    }
  }

  void dragHandle()
  {
    QFETCH(bool, slice);
    QFETCH(int, type);
    QFETCH(int, component);
    QFETCH(double, dx);
    QFETCH(double, dy);
    View view(slice);
    // A transform under a turned parent, with its centre off its origin:
    // the handles act in world coordinates about the centre shown.
    vtkKSDLLinearTransformNode* parent = AddTranslation(view.Scene, 3.0, -4.0, 2.0);
    vtkNew<vtkTransform> turn;
    turn->Translate(3.0, -4.0, 2.0);
    turn->RotateZ(30.0);
    parent->SetMatrixTransformToParent(turn->GetMatrix());
    vtkKSDLLinearTransformNode* node = AddTranslation(view.Scene, -6.0, 8.0, 0.0);
    node->SetAndObserveTransformNodeID(parent->GetID());
    node->SetCenterOfTransformation(2.0, 1.0, 0.0);
    node->CreateDefaultDisplayNodes();
    auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(node->GetDisplayNode());
    display->SetEditorVisibility(true);
    display->SetEditorScalingEnabled(true);
    display->SetEditorScalingSliceEnabled(true);
    const bool all[4] = { true, true, true, true };
    display->SetScaleHandleComponentVisibility3D(all);
    display->SetScaleHandleComponentVisibilitySlice(all);
    display->SetTranslationHandleComponentVisibility3D(all);
    display->SetTranslationHandleComponentVisibilitySlice(all);
    display->SetRotationHandleComponentVisibility3D(all);
    display->SetRotationHandleComponentVisibilitySlice(all);
    display->SetEditorTranslationSliceEnabled(true);
    display->SetEditorRotationSliceEnabled(true);
    const char* id = display->GetID();

    double grip[2], center[2];
    QVERIFY(view.Handles->GetHandleDisplayPosition(id, type, component, grip));
    QVERIFY(view.Handles->GetHandleDisplayPosition(id, vtkKSDLLinearTransformsDisplayableManager::HandleTranslation, 3,
      center));
    vtkNew<vtkMatrix4x4> before;
    node->GetMatrixTransformToParent(before);

    double arrow[2];
    QVERIFY(view.Handles->GetHandleDisplayPosition(id, vtkKSDLLinearTransformsDisplayableManager::HandleTranslation, 0,
      arrow));
    // A press away from every handle is left to the view.
    QVERIFY(!view.Press(center[0] + 200.0, center[1] + 200.0));
    // Hovering highlights the handle; a press on it starts a drag that the
    // manager keeps until the release. (Event positions are whole pixels.)
    const double pressed[2] = { std::round(grip[0]) + 1.0, std::round(grip[1]) };
    const double target[2] = { pressed[0] + dx, pressed[1] + dy };
    view.Move(pressed[0], pressed[1]);
    QCOMPARE(view.Handles->GetHighlightedHandleType(), type);
    QCOMPARE(view.Handles->GetHighlightedHandleComponent(), component);
    QVERIFY(view.Press(pressed[0], pressed[1]));
    QVERIFY(view.Handles->IsDragging());
    QVERIFY(view.Drag(pressed[0] + std::round(dx / 2.0), pressed[1] + std::round(dy / 2.0)));
    QVERIFY(view.Drag(target[0], target[1]));
    QVERIFY(view.Release(target[0], target[1]));
    QVERIFY(!view.Handles->IsDragging());

    vtkNew<vtkMatrix4x4> after;
    node->GetMatrixTransformToParent(after);
    QVERIFY(!sameMatrix(before, after));
    double moved[2], movedCenter[2], movedArrow[2];
    QVERIFY(view.Handles->GetHandleDisplayPosition(id, type, component, moved));
    QVERIFY(view.Handles->GetHandleDisplayPosition(id, vtkKSDLLinearTransformsDisplayableManager::HandleTranslation, 3,
      movedCenter));
    QVERIFY(view.Handles->GetHandleDisplayPosition(id, vtkKSDLLinearTransformsDisplayableManager::HandleTranslation, 0,
      movedArrow));
    // Exact in slice views; in the 3D view the perspective bends what the
    // display shows a little.
    const double pixelTolerance = slice ? 0.05 : 1.0;
    if (type == vtkKSDLLinearTransformsDisplayableManager::HandleTranslation && component == 3)
    {
      // The centre follows the mouse.
      QVERIFY2(std::hypot(movedCenter[0] - (center[0] + dx), movedCenter[1] - (center[1] + dy)) < pixelTolerance,
        qPrintable(QString("centre at %1 %2").arg(movedCenter[0]).arg(movedCenter[1])));
    }
    else if (type == vtkKSDLLinearTransformsDisplayableManager::HandleTranslation)
    {
      // The arrow moves along itself by the mouse's move along it: the
      // point pressed (the tip) follows the mouse's move along the arrow.
      const double axis[2] = { grip[0] - center[0], grip[1] - center[1] };
      const double along = (dx * axis[0] + dy * axis[1]) / (axis[0] * axis[0] + axis[1] * axis[1]);
      QVERIFY2(std::hypot(moved[0] - (grip[0] + along * axis[0]), moved[1] - (grip[1] + along * axis[1])) <
                 pixelTolerance,
        qPrintable(QString("tip at %1 %2, not %3 %4")
                     .arg(moved[0])
                     .arg(moved[1])
                     .arg(grip[0] + along * axis[0])
                     .arg(grip[1] + along * axis[1])));
      // ... and the centre stays on the arrow's line.
      const double offset[2] = { movedCenter[0] - center[0], movedCenter[1] - center[1] };
      QVERIFY(std::abs(offset[0] * axis[1] - offset[1] * axis[0]) / std::hypot(axis[0], axis[1]) < pixelTolerance);
      QVERIFY(sameRotation(before, after));
    }
    else if (type == vtkKSDLLinearTransformsDisplayableManager::HandleRotation)
    {
      // The centre stays and the turn is a rotation.
      QVERIFY(std::hypot(movedCenter[0] - center[0], movedCenter[1] - center[1]) < 0.05);
      QVERIFY(std::abs(after->Determinant() - 1.0) < 1e-9);
      const bool facing = slice || component == 3;
      if (facing)
      {
        // A ring facing the viewer: the X arrow turned by the angle the
        // mouse turned about the centre.
        const double turned = std::atan2(target[1] - center[1], target[0] - center[0]) -
                              std::atan2(pressed[1] - center[1], pressed[0] - center[0]);
        const double arrowTurned = std::atan2(movedArrow[1] - center[1], movedArrow[0] - center[0]) -
                                   std::atan2(arrow[1] - center[1], arrow[0] - center[0]);
        QVERIFY2(std::abs(std::remainder(turned - arrowTurned, 2.0 * vtkMath::Pi())) < (slice ? 1e-6 : 0.02),
          qPrintable(QString("mouse turned %1, arrow %2").arg(turned).arg(arrowTurned)));
      }
      else
      {
        // A ring seen at a slant: its grip went towards the mouse.
        QVERIFY(std::hypot(moved[0] - target[0], moved[1] - target[1]) <
                std::hypot(grip[0] - target[0], grip[1] - target[1]));
      }
    }
    else
    {
      // Scaling: the centre stays, the scale grip is where the mouse went
      // along the axis.
      QVERIFY(std::hypot(movedCenter[0] - center[0], movedCenter[1] - center[1]) < 0.05);
      const double axis[2] = { grip[0] - center[0], grip[1] - center[1] };
      const double norm = std::hypot(axis[0], axis[1]);
      const double wanted = ((target[0] - center[0]) * axis[0] + (target[1] - center[1]) * axis[1]) / norm;
      const double from = ((pressed[0] - center[0]) * axis[0] + (pressed[1] - center[1]) * axis[1]) / norm;
      // The grip keeps its place relative to the handle size, so the
      // transform's scale along the axis is the ratio of the two.
      QVERIFY2(std::abs(after->Determinant() / before->Determinant() - wanted / from) < (slice ? 1e-6 : 0.02),
        qPrintable(QString("determinant ratio %1, wanted %2")
                     .arg(after->Determinant() / before->Determinant())
                     .arg(wanted / from)));
    }
  }

  //---------------------------------------------------------------------------
  void rightClickOnHandleAsksForMenu()
  {
    View view(true);
    vtkKSDLLinearTransformNode* node = AddTranslation(view.Scene, 0.0, 0.0, 0.0);
    node->CreateDefaultDisplayNodes();
    auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(node->GetDisplayNode());
    display->SetEditorVisibility(true);
    int menus = 0;
    vtkNew<vtkCallbackCommand> counter;
    counter->SetClientData(&menus);
    counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      if (vtkKSDLInteractionEventData::SafeDownCast(static_cast<vtkObject*>(callData)))
      {
        ++*static_cast<int*>(clientData);
      }
    });
    display->AddObserver(vtkKSDLDisplayNode::MenuEvent, counter);
    double center[2];
    QVERIFY(view.Handles->GetHandleDisplayPosition(display->GetID(),
      vtkKSDLLinearTransformsDisplayableManager::HandleTranslation, 3, center));
    // A click away from the handles is the view's; a click on one asks for
    // the transform's menu; a drag with the right button does not.
    QVERIFY(!view.Event(vtkCommand::RightButtonPressEvent, center[0] + 80.0, center[1] + 80.0));
    QVERIFY(view.Event(vtkCommand::RightButtonPressEvent, center[0], center[1]));
    QVERIFY(view.Event(vtkCommand::RightButtonReleaseEvent, center[0], center[1]));
    QCOMPARE(menus, 1);
    QVERIFY(view.Event(vtkCommand::RightButtonPressEvent, center[0], center[1]));
    QVERIFY(view.Event(vtkCommand::RightButtonReleaseEvent, center[0] + 30.0, center[1]));
    QCOMPARE(menus, 1);
    // No drag was started.
    QVERIFY(!view.Handles->IsDragging());
  }

  //---------------------------------------------------------------------------
  void managersDrawShownDisplayNodes()
  {
    vtkNew<vtkKSDLScene> scene;
    auto* viewNode = vtkKSDLViewNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLViewNode", "View1"));
    auto* slice = vtkKSDLSliceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSliceNode"));
    slice->SetOrientationToAxial();
    slice->SetDimensionsAndFieldOfView(100, 100, 1, 100.0, 100.0, 1.0);
    slice->UpdateMatrices();
    vtkNew<vtkRenderer> renderer3D, renderer2D;
    vtkNew<vtkKSDLDisplayableManagerGroup> group3D, group2D;
    QVERIFY(group3D->Initialize(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance(), renderer3D));
    QVERIFY(group2D->Initialize(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance(), renderer2D));
    group3D->SetKSDLDisplayableNode(viewNode);
    group2D->SetKSDLDisplayableNode(slice);
    auto* manager3D = vtkKSDLTransformsDisplayableManager3D::SafeDownCast(
      group3D->GetDisplayableManagerByClassName("vtkKSDLTransformsDisplayableManager3D"));
    auto* manager2D = vtkKSDLTransformsDisplayableManager2D::SafeDownCast(
      group2D->GetDisplayableManagerByClassName("vtkKSDLTransformsDisplayableManager2D"));
    QVERIFY(manager3D && manager2D);

    vtkKSDLGridTransformNode* node = AddConstantField(scene);
    node->CreateDefaultDisplayNodes();
    auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(node->GetDisplayNode());
    // Hidden at first: nothing drawn.
    QCOMPARE(manager3D->GetNumberOfActors(), 0);
    QCOMPARE(manager2D->GetNumberOfActors(), 0);
    display->SetVisibility(1);
    display->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_GRID);
    QCOMPARE(manager3D->GetNumberOfActors(), 1);
    QCOMPARE(manager2D->GetNumberOfActors(), 1);
    vtkActor* actor = manager3D->GetActorByDisplayNodeID(display->GetID());
    QVERIFY(actor && renderer3D->GetActors()->IsItemPresent(actor));
    QVERIFY(manager3D->GetPolyDataByDisplayNodeID(display->GetID())->GetNumberOfPoints() > 0);
    // The slice drawing is in view pixels: the field's 40 mm box is 40 pixels
    // around the centre of the 100 x 100 view.
    vtkPolyData* drawn2D = manager2D->GetPolyDataByDisplayNodeID(display->GetID());
    QVERIFY(drawn2D && drawn2D->GetNumberOfLines() > 0);
    double bounds[6];
    drawn2D->GetBounds(bounds);
    QVERIFY(bounds[0] >= -0.01 && bounds[1] <= 100.51 && bounds[2] >= -0.01 && bounds[3] <= 100.51);

    // Off in slice views only.
    display->SetVisibility2D(0);
    QCOMPARE(manager2D->GetNumberOfActors(), 0);
    QCOMPARE(manager3D->GetNumberOfActors(), 1);
    // Shown only in another 3D view.
    display->AddViewNodeID("vtkKSDLViewNodeOther");
    QCOMPARE(manager3D->GetNumberOfActors(), 0);
    display->RemoveAllViewNodeIDs();
    QCOMPARE(manager3D->GetNumberOfActors(), 1);
    // The transform goes away: so do its drawings.
    scene->RemoveNode(node);
    QCOMPARE(manager3D->GetNumberOfActors(), 0);
    QCOMPARE(renderer3D->GetActors()->GetNumberOfItems(), 0);
    group3D->SetKSDLDisplayableNode(nullptr);
    group2D->SetKSDLDisplayableNode(nullptr);
  }
};

QTEST_GUILESS_MAIN(vtkKSDLTransformsDisplayableManagerTester)
#include "vtkKSDLTransformsDisplayableManagerTest.moc"
