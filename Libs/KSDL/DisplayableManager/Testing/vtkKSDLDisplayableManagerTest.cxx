// Displayable managers: factories and groups, what managers draw in a real
// render window (Mesa under Xvfb), and interactor styles driven by
// simulated events.

#include <vtkKSDLAbstractSliceViewDisplayableManager.h>
#include <vtkKSDLAbstractThreeDViewDisplayableManager.h>
#include <vtkKSDLCameraDisplayableManager.h>
#include <vtkKSDLCrosshairDisplayableManager.h>
#include <vtkKSDLCrosshairDisplayableManager3D.h>
#include <vtkKSDLModelSliceDisplayableManager.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLOrientationMarkerDisplayableManager.h>
#include <vtkKSDLRulerDisplayableManager.h>
#include <vtkKSDLScalarBarDisplayableManager.h>
#include <vtkKSDLSliceViewInteractorStyle.h>
#include <vtkKSDLThreeDReformatDisplayableManager.h>
#include <vtkKSDLThreeDSliceEdgeDisplayableManager.h>
#include <vtkKSDLThreeDViewInteractorStyle.h>
#include <vtkKSDLVolumeGlyphSliceDisplayableManager.h>
#include <vtkKSDLVolumeSliceDisplayableManager.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLModelDisplayableManager.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewDisplayableManager.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLDiffusionTensorDisplayPropertiesNode.h>
#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>
#include <vtkKSDLDiffusionTensorVolumeNode.h>
#include <vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceDisplayNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLFolderDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAppendFilter.h>
#include <vtkDataSetMapper.h>
#include <vtkMapper2D.h>
#include <vtkUnstructuredGrid.h>
#include <vtkOutputWindow.h>
#include <vtkWeakPointer.h>
#include <vtkPointData.h>
#include <vtkProperty2D.h>
#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCallbackCommand.h>
#include <vtkProperty.h>
#include <vtkCollection.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarsToColors.h>
#include <vtkTextActor.h>
#include <vtkCamera.h>
#include <vtkPolyDataMapper.h>
#include <vtkInformation.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkMath.h>
#include <vtkSphereSource.h>
#include <vtkFollower.h>
#include <vtkImageActor.h>
#include <vtkImplicitPlaneRepresentation.h>
#include <vtkImplicitPlaneWidget2.h>
#include <vtkImageMapper3D.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkCommand.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkVersion.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkVectorText.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <QtTest>

#include <array>
#include <map>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime keeps its own heap, of which it tells the
// bytes handed out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <set>
#include <vector>

namespace
{
/// The bytes the program's heap holds: the C library's count, or the address
/// sanitizer's when its allocator has taken the C library's place.
size_t heapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}
} // namespace

namespace
{
// A manager that records what the framework tells it.
class vtkTestCountingDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkTestCountingDisplayableManager* New();
  vtkTypeMacro(vtkTestCountingDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void UpdateFromKSDL() override { ++this->Updates; }
  int Creates = 0;
  int Updates = 0;
  int Added = 0;
  int Removed = 0;
  int ViewModified = 0;
  bool Wants = false;
  double Distance2 = 0.0;
  int Processed = 0;
  bool CanProcessInteractionEvent(unsigned long, double& distance2) override
  {
    distance2 = this->Distance2;
    return this->Wants;
  }
  bool ProcessInteractionEvent(unsigned long) override
  {
    ++this->Processed;
    return true;
  }

protected:
  void Create() override { ++this->Creates; }
  void OnKSDLSceneNodeAdded(vtkKSDLNode*) override { ++this->Added; }
  void OnKSDLSceneNodeRemoved(vtkKSDLNode*) override { ++this->Removed; }
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject*) override { ++this->ViewModified; }
};
vtkStandardNewMacro(vtkTestCountingDisplayableManager);

class vtkTestOtherDisplayableManager : public vtkTestCountingDisplayableManager
{
public:
  static vtkTestOtherDisplayableManager* New();
  vtkTypeMacro(vtkTestOtherDisplayableManager, vtkTestCountingDisplayableManager);
};
vtkStandardNewMacro(vtkTestOtherDisplayableManager);

// A manager that observes a node again each time the node reports a change,
// as managers that observe in their update do.
class vtkTestReobservingDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkTestReobservingDisplayableManager* New();
  vtkTypeMacro(vtkTestReobservingDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void Watch(vtkKSDLNode* node) { this->ObserveNode(node); }
  int Seen = 0;
  QStringList* Order = nullptr;

protected:
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override
  {
    this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
    ++this->Seen;
    if (this->Order)
    {
      *this->Order << "manager";
    }
    this->ObserveNode(vtkKSDLNode::SafeDownCast(caller));
  }
};
vtkStandardNewMacro(vtkTestReobservingDisplayableManager);

// A manager that observes the nodes it is given for the events it is given,
// counting the events it sees by node.
class vtkTestObservingDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkTestObservingDisplayableManager* New();
  vtkTypeMacro(vtkTestObservingDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void Watch(vtkKSDLNode* node, const std::vector<unsigned long>& events = {}) { this->ObserveNode(node, events); }
  void Unwatch(vtkKSDLNode* node) { this->UnobserveNode(node); }
  void UnwatchAll() { this->UnobserveAllNodes(); }
  std::map<vtkObject*, int> Seen;
  int ViewModified = 0;

protected:
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject*) override { ++this->ViewModified; }
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override
  {
    this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
    ++this->Seen[caller];
  }
};
vtkStandardNewMacro(vtkTestObservingDisplayableManager);

// A manager that rebuilds before the next render of its renderer, as the
// managers of many nodes do (segments, transforms).
class vtkTestBeforeRenderDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkTestBeforeRenderDisplayableManager* New();
  vtkTypeMacro(vtkTestBeforeRenderDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void AskForRebuild() { this->RequestUpdateFromKSDLBeforeRender(); }
  void AnswerNow() { this->FlushUpdateFromKSDLBeforeRender(); }
  void UpdateFromKSDL() override
  {
    this->SetUpdateFromKSDLRequested(false);
    ++this->Updates;
    this->RequestRender();
  }
  int Updates = 0;
};
vtkStandardNewMacro(vtkTestBeforeRenderDisplayableManager);

// The model slice manager, counting its rebuilds of every model.
class vtkTestCountingModelSliceDisplayableManager : public vtkKSDLModelSliceDisplayableManager
{
public:
  static vtkTestCountingModelSliceDisplayableManager* New();
  vtkTypeMacro(vtkTestCountingModelSliceDisplayableManager, vtkKSDLModelSliceDisplayableManager);
  void UpdateFromKSDL() override
  {
    ++this->Rebuilds;
    this->Superclass::UpdateFromKSDL();
  }
  int Rebuilds = 0;
};
vtkStandardNewMacro(vtkTestCountingModelSliceDisplayableManager);

// Counts the errors VTK reports (shown nowhere while it is the instance).
class vtkTestCountingOutputWindow : public vtkOutputWindow
{
public:
  static vtkTestCountingOutputWindow* New();
  vtkTypeMacro(vtkTestCountingOutputWindow, vtkOutputWindow);
  void DisplayText(const char*) override {}
  void DisplayErrorText(const char*) override { ++this->Errors; }
  int Errors = 0;
};
vtkStandardNewMacro(vtkTestCountingOutputWindow);

// The 3D view's own manager, counting its updates.
class vtkTestCountingViewDisplayableManager : public vtkKSDLViewDisplayableManager
{
public:
  static vtkTestCountingViewDisplayableManager* New();
  vtkTypeMacro(vtkTestCountingViewDisplayableManager, vtkKSDLViewDisplayableManager);
  void UpdateFromKSDL() override
  {
    ++this->Updates;
    this->Superclass::UpdateFromKSDL();
  }
  int Updates = 0;
};
vtkStandardNewMacro(vtkTestCountingViewDisplayableManager);

// A module's object factory providing a manager class by name.
vtkObject* createFactoryManager()
{
  return vtkTestOtherDisplayableManager::New();
}
class vtkTestManagerObjectFactory : public vtkObjectFactory
{
public:
  static vtkTestManagerObjectFactory* New()
  {
    auto* factory = new vtkTestManagerObjectFactory;
    factory->InitializeObjectBase();
    return factory;
  }
  vtkTypeMacro(vtkTestManagerObjectFactory, vtkObjectFactory);
  const char* GetVTKSourceVersion() override { return VTK_SOURCE_VERSION; }
  const char* GetDescription() override { return "test displayable managers"; }

protected:
  vtkTestManagerObjectFactory()
  {
    this->RegisterOverride("vtkTestFactoryDisplayableManager", "vtkTestOtherDisplayableManager",
      "manager from an object factory", 1, &createFactoryManager);
  }
};

// How many managers the registry's function of the counting class made.
int CountingMade = 0;
vtkKSDLAbstractDisplayableManager* newCounting()
{
  ++CountingMade;
  return vtkTestCountingDisplayableManager::New();
}
vtkKSDLAbstractDisplayableManager* newOther()
{
  return vtkTestOtherDisplayableManager::New();
}

struct RenderSetup
{
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkRenderWindowInteractor> Interactor;
  RenderSetup(int width = 120, int height = 100)
  {
    this->Window->SetOffScreenRendering(1);
    this->Window->SetSize(width, height);
    this->Window->SetMultiSamples(0);
    this->Window->AddRenderer(this->Renderer);
    this->Interactor->SetRenderWindow(this->Window);
  }
  std::array<int, 3> pixel(int x, int y)
  {
    vtkNew<vtkUnsignedCharArray> data;
    this->Window->GetPixelData(x, y, x, y, 0, data);
    return { data->GetValue(0), data->GetValue(1), data->GetValue(2) };
  }
  // The whole window after a render, RGB rows from the bottom.
  std::vector<unsigned char> frame()
  {
    this->Window->Render();
    int* size = this->Window->GetSize();
    vtkNew<vtkUnsignedCharArray> data;
    this->Window->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 0, data);
    return std::vector<unsigned char>(data->GetPointer(0), data->GetPointer(0) + data->GetNumberOfValues());
  }
};

// A 3D view's displayable managers over a scene holding its view node, the
// model manager registered with the factory: the set-up of the model tests.
struct ModelViewSetup : RenderSetup
{
  vtkKSDLThreeDViewDisplayableManagerFactory* Factory = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  bool Registered = this->Factory->RegisterDisplayableManager("vtkKSDLModelDisplayableManager");
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> Group = vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(
    this->Factory->InstantiateDisplayableManagers(this->Renderer));
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLViewNode> ViewNode;
  vtkKSDLModelDisplayableManager* Manager = nullptr;
  ModelViewSetup()
  {
    this->Scene->AddNode(this->ViewNode);
    this->Group->SetKSDLDisplayableNode(this->ViewNode);
    this->Renderer->SetBackground(0, 0, 0);
    this->Manager = vtkKSDLModelDisplayableManager::SafeDownCast(
      this->Group->GetDisplayableManagerByClassName("vtkKSDLModelDisplayableManager"));
  }
};

// A 32x32x16 volume with voxel value (7i + 3j + 11k) mod 256, spacing
// (1, 1, 2), centred near the origin; shown with window 256 / level 127.5
// so that gray = voxel value within one step.
unsigned char voxelValue(int i, int j, int k)
{
  return static_cast<unsigned char>((7 * i + 3 * j + 11 * k) % 256);
}

vtkKSDLScalarVolumeNode* addVolume(vtkKSDLScene* scene, vtkMatrix4x4* ijkToRAS = nullptr)
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(32, 32, 16);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (int k = 0; k < 16; ++k)
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i)
        *static_cast<unsigned char*>(image->GetScalarPointer(i, j, k)) = voxelValue(i, j, k);
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  if (ijkToRAS)
  {
    volume->SetIJKToRASMatrix(ijkToRAS);
  }
  else
  {
    vtkNew<vtkMatrix4x4> matrix;
    matrix->SetElement(2, 2, 2.0);
    matrix->SetElement(0, 3, -15.5);
    matrix->SetElement(1, 3, -15.5);
    matrix->SetElement(2, 3, -15.0);
    volume->SetIJKToRASMatrix(matrix);
  }
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  if (display)
  {
    display->SetAutoWindowLevel(0);
    display->SetWindowLevel(256.0, 127.5);
    display->SetInterpolate(0);
  }
  return volume;
}

// A slice view as a slice widget sets it up: slice logic by layout name,
// group from the slice-view factory, the logic as the group's view logic,
// the slice node as its displayable node, the slice node sized to the view.
struct SliceViewSetup : public RenderSetup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLSliceLogic> Logic;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> Group;
  vtkNew<vtkKSDLSliceViewInteractorStyle> Style;
  SliceViewSetup(int width = 120, int height = 100)
    : RenderSetup(width, height)
  {
    vtkKSDLSliceViewDisplayableManagerFactory* factory = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
    factory->RegisterDisplayableManager("vtkKSDLVolumeSliceDisplayableManager");
    factory->RegisterDisplayableManager("vtkKSDLCrosshairDisplayableManager");
    this->Renderer->SetBackground(0, 0, 0);
    this->Logic->SetKSDLScene(this->Scene);
    this->Logic->SetName("Red");
    this->Group =
      vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(this->Renderer));
    this->Group->SetViewLogic(this->Logic);
    this->Group->SetKSDLDisplayableNode(this->Logic->GetSliceNode());
    this->Logic->GetSliceNode()->SetDimensionsAndFieldOfView(width, height, 1, width, height, 1.0);
    this->Style->SetDisplayableManagers(this->Group);
    this->Style->SetSliceLogic(this->Logic);
    this->Interactor->SetInteractorStyle(this->Style);
  }
  vtkKSDLSliceNode* sliceNode() { return this->Logic->GetSliceNode(); }
  void mouse(unsigned long event, int x, int y, int ctrl = 0, int shift = 0)
  {
    this->Interactor->SetEventInformation(x, y, ctrl, shift);
    this->Interactor->InvokeEvent(event);
  }
};

// What a marker draws in a frame (RGB rows from the bottom) of a black
// view: lit pixels, their bounding box, and the green (chest) and red
// (right hand) pixels of the human figure.
struct MarkerPixels
{
  int Lit = 0;
  int XMin = 1 << 30, XMax = -1, YMin = 1 << 30, YMax = -1;
  int Green = 0;
  int Red = 0;
  double RedX = 0.0;   // mean column of the red pixels
  double GreenY = 0.0; // mean row of the green pixels
  int width() const { return this->Lit ? this->XMax - this->XMin + 1 : 0; }
  int height() const { return this->Lit ? this->YMax - this->YMin + 1 : 0; }
  double centerX() const { return 0.5 * (this->XMin + this->XMax); }
};

MarkerPixels markerPixels(const std::vector<unsigned char>& rgb, int width, int height, int x0 = 0, int y0 = 0,
  int x1 = -1, int y1 = -1)
{
  MarkerPixels found;
  x1 = x1 < 0 ? width - 1 : x1;
  y1 = y1 < 0 ? height - 1 : y1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
    {
      const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0)
        continue;
      ++found.Lit;
      found.XMin = std::min(found.XMin, x);
      found.XMax = std::max(found.XMax, x);
      found.YMin = std::min(found.YMin, y);
      found.YMax = std::max(found.YMax, y);
      if (p[1] > 80 && p[1] > p[0] + 40 && p[1] > p[2] + 40)
      {
        ++found.Green;
        found.GreenY += y;
      }
      if (p[0] > 80 && p[0] > p[1] + 60 && p[0] > p[2] + 60)
      {
        ++found.Red;
        found.RedX += x;
      }
    }
  if (found.Red)
    found.RedX /= found.Red;
  if (found.Green)
    found.GreenY /= found.Green;
  return found;
}

// A 3D view showing only the orientation marker, its camera looking at the
// origin from the given direction.
struct MarkerThreeDSetup : public RenderSetup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLViewNode> ViewNode;
  vtkNew<vtkKSDLDisplayableManagerGroup> Group;
  vtkKSDLOrientationMarkerDisplayableManager* Marker = nullptr;
  MarkerThreeDSetup(int width, int height)
    : RenderSetup(width, height)
  {
    this->Renderer->SetBackground(0, 0, 0);
    this->ViewNode->SetLayoutName("1");
    this->Scene->AddNode(this->ViewNode);
    this->Group->Initialize(nullptr, this->Renderer);
    this->Group->AddDisplayableManager("vtkKSDLOrientationMarkerDisplayableManager");
    this->Group->SetKSDLDisplayableNode(this->ViewNode);
    this->Marker = vtkKSDLOrientationMarkerDisplayableManager::SafeDownCast(
      this->Group->GetDisplayableManagerByClassName("vtkKSDLOrientationMarkerDisplayableManager"));
  }
  void look(double x, double y, double z, double upX = 0.0, double upY = 0.0, double upZ = 1.0)
  {
    vtkCamera* camera = this->Renderer->GetActiveCamera();
    camera->SetFocalPoint(0.0, 0.0, 0.0);
    camera->SetPosition(x, y, z);
    camera->SetViewUp(upX, upY, upZ);
  }
};

vtkKSDLModelNode* addCube(vtkKSDLScene* scene, const double color[3], double side = 10.0)
{
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(side);
  cube->SetYLength(side);
  cube->SetZLength(side);
  cube->Update();
  vtkNew<vtkPolyData> polyData;
  polyData->DeepCopy(cube->GetOutput());
  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  model->SetAndObservePolyData(polyData);
  vtkNew<vtkKSDLModelDisplayNode> display;
  scene->AddNode(display);
  display->SetColor(color[0], color[1], color[2]);
  display->SetLighting(0);
  model->SetAndObserveDisplayNodeID(display->GetID());
  return model;
}

/// A cube of the given side around \a center.
vtkKSDLModelNode* addCubeAt(vtkKSDLScene* scene, const double color[3], double side, const double center[3])
{
  vtkKSDLModelNode* model = addCube(scene, color, side);
  vtkNew<vtkTransform> move;
  move->Translate(center);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetTransform(move);
  moved->SetInputData(model->GetPolyData());
  moved->Update();
  vtkNew<vtkPolyData> polyData;
  polyData->DeepCopy(moved->GetOutput());
  model->SetAndObservePolyData(polyData);
  return model;
}

/// Puts the model's subject hierarchy item into a new folder with a display
/// node (the folder's visibility, colour and opacity); \a modelItem gets the
/// model's item.
vtkKSDLFolderDisplayNode* putInNewFolder(vtkKSDLScene* scene, vtkKSDLModelNode* model, vtkIdType& modelItem)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType folderItem = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  modelItem = shNode->GetItemByDataNode(model);
  if (!modelItem)
  {
    modelItem = shNode->CreateItem(shNode->GetSceneItemID(), model);
  }
  if (!modelItem || !shNode->SetItemParent(modelItem, folderItem))
  {
    return nullptr;
  }
  return vtkKSDLFolderDisplayNode::AddDisplayNodeForItem(shNode, folderItem);
}
} // namespace

class vtkKSDLDisplayableManagerTester : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void factoryRegistration_data();
  void factoryRegistration();
  void singletons();
  void groupInstantiation();
  void groupFollowsFactory();
  void managerFollowsScene();
  void requestRenderRaisesUpdate();
  void rebuildAtRenderStartAsksNoSecondRender_data();
  void rebuildAtRenderStartAsksNoSecondRender();
  void modelColorAtCentre_data();
  void modelColorAtCentre();
  void modelVisibilityAndOpacity();
  void viewBackgroundAndBox();
  void viewBoxFramesShownVolumes();
  void viewBoxMeasuredOncePerRender();
  void sliceViewGrayValues_data();
  void sliceViewGrayValues();
  void sliceViewOutsideShowsBackground();
  void sliceImageDrawnOnlyWithLayers();
  void sliceViewWindowLevel();
  void crosshairPixels_data();
  void crosshairPixels();
  void crosshair3D();
  void crosshairNodeFollowed_data();
  void crosshairNodeFollowed();
  void deviceToXYZ();
  void sliceStyleScrollsOffset();
  void sliceStyleWindowLevelZoomPan();
  void sliceStyleWindowLevelOfAnyRange_data();
  void sliceStyleWindowLevelOfAnyRange();
  void sliceStyleWindowLevelFromRegion_data();
  void sliceStyleWindowLevelFromRegion();
  void sliceStyleGivesEventsToManagersFirst();
  void sliceStyleRightClickAsksForTheViewMenu_data();
  void sliceStyleRightClickAsksForTheViewMenu();
  void sliceStyleShiftMoveMovesTheCrosshair_data();
  void sliceStyleShiftMoveMovesTheCrosshair();
  void sliceStyleCursorPosition();
  void sliceIntersectionPixels_data();
  void sliceIntersectionPixels();
  void cameraManagerSyncsNode();
  void cameraManagerFollowsTheViewsCamera();
  void observingAgainInsideNodeEvent();
  void observedNodesTakenOffExactly();
  void observedNodesHoldLittle();
  void orthographicFramesPerspectiveView();
  void threeDStyleRotateZoomPan();
  void modelSliceIntersection();
  void modelSliceProjection();
  void modelSliceOneModelAtATime();
  void modelSliceCutsKeepNoFiltersOrMeshes();
  void modelSliceManyModelsFewActors();
  void modelSliceColorsPerModel();
  void modelActorsKeptAcrossChanges();
  void modelMeshDrawnWithoutRunningItsPipeline();
  void modelActorsMadeOnceAfterABatch();
  void volumeGlyphs();
  void rulerLength_data();
  void rulerLength();
  void rulerInLengthUnit_data();
  void rulerInLengthUnit();
  void orientationMarker();
  void humanMarkerFacesViewer();
  void humanMarkerSizes();
  void humanMarkerTurnsWithCamera_data();
  void humanMarkerTurnsWithCamera();
  void markerOnceInMagnifiedCapture_data();
  void markerOnceInMagnifiedCapture();
  void scalarBar();
  void slicePlanesIn3D();
  void reformatWidget();
};

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::initTestCase()
{
  QVERIFY(
    vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkTestCountingDisplayableManager", &newCounting));
  QVERIFY(vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkTestOtherDisplayableManager", &newOther));
  QVERIFY(!vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("", &newOther));
  QVERIFY(!vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkX", nullptr));
  vtkNew<vtkTestManagerObjectFactory> objectFactory;
  vtkObjectFactory::RegisterFactory(objectFactory);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::factoryRegistration_data()
{
  QTest::addColumn<QString>("className");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("own test manager") << "vtkTestCountingDisplayableManager" << true;
  QTest::newRow("library model manager") << "vtkKSDLModelDisplayableManager" << true;
  QTest::newRow("library view manager") << "vtkKSDLViewDisplayableManager" << true;
  QTest::newRow("class of a module's object factory") << "vtkTestFactoryDisplayableManager" << true;
  QTest::newRow("unknown class") << "vtkNoSuchDisplayableManager" << false;
  QTest::newRow("VTK class that is no manager") << "vtkRenderer" << false;
  QTest::newRow("empty") << "" << false;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::factoryRegistration()
{
  QFETCH(QString, className);
  QFETCH(bool, accepted);
  vtkNew<vtkKSDLDisplayableManagerFactory> factory;
  const QByteArray name = className.toLatin1();
  const int made = CountingMade;
  QCOMPARE(factory->RegisterDisplayableManager(name.constData()), accepted);
  QCOMPARE(vtkKSDLDisplayableManagerGroup::IsADisplayableManager(name.constData()), accepted);
  // A class of the registry is known without making one.
  QCOMPARE(CountingMade, made);
  QCOMPARE(factory->IsDisplayableManagerRegistered(name.constData()), accepted);
  QCOMPARE(factory->GetRegisteredDisplayableManagerCount(), accepted ? 1 : 0);
  if (accepted)
  {
    // Twice is once.
    QVERIFY(factory->RegisterDisplayableManager(name.constData()));
    QCOMPARE(factory->GetRegisteredDisplayableManagerCount(), 1);
    QCOMPARE(QString::fromStdString(factory->GetRegisteredDisplayableManagerName(0)), className);
    QVERIFY(factory->UnRegisterDisplayableManager(name.constData()));
    QVERIFY(!factory->IsDisplayableManagerRegistered(name.constData()));
  }
  QVERIFY(!factory->UnRegisterDisplayableManager(name.constData()));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::singletons()
{
  vtkKSDLSliceViewDisplayableManagerFactory* slice = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
  vtkKSDLThreeDViewDisplayableManagerFactory* threeD = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  QVERIFY(slice);
  QVERIFY(threeD);
  QCOMPARE(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance(), slice);
  QVERIFY(static_cast<vtkObject*>(slice) != static_cast<vtkObject*>(threeD));
  vtkSmartPointer<vtkKSDLThreeDViewDisplayableManagerFactory> again =
    vtkSmartPointer<vtkKSDLThreeDViewDisplayableManagerFactory>::Take(
      vtkKSDLThreeDViewDisplayableManagerFactory::New());
  QCOMPARE(again.GetPointer(), threeD);
  // Registrations are per kind of view.
  QVERIFY(threeD->RegisterDisplayableManager("vtkTestOtherDisplayableManager"));
  QVERIFY(!slice->IsDisplayableManagerRegistered("vtkTestOtherDisplayableManager"));
  QVERIFY(threeD->UnRegisterDisplayableManager("vtkTestOtherDisplayableManager"));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::groupInstantiation()
{
  vtkNew<vtkKSDLDisplayableManagerFactory> factory;
  QVERIFY(factory->RegisterDisplayableManager("vtkTestCountingDisplayableManager"));
  QVERIFY(factory->RegisterDisplayableManager("vtkTestOtherDisplayableManager"));
  QVERIFY(factory->InstantiateDisplayableManagers(nullptr) == nullptr);

  RenderSetup setup;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> group =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(setup.Renderer));
  QVERIFY(group);
  QCOMPARE(group->GetDisplayableManagerCount(), 2);
  QCOMPARE(QString(group->GetNthDisplayableManager(0)->GetClassName()), QString("vtkTestCountingDisplayableManager"));
  QCOMPARE(QString(group->GetNthDisplayableManager(1)->GetClassName()), QString("vtkTestOtherDisplayableManager"));
  QVERIFY(group->GetNthDisplayableManager(2) == nullptr);
  QVERIFY(group->GetNthDisplayableManager(-1) == nullptr);
  QCOMPARE(group->GetRenderer(), setup.Renderer.GetPointer());
  QCOMPARE(group->GetInteractor(), setup.Interactor.GetPointer());

  auto* counting = vtkTestCountingDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkTestCountingDisplayableManager"));
  QVERIFY(counting);
  QVERIFY(group->GetDisplayableManagerByClassName("vtkNoSuch") == nullptr);
  QCOMPARE(counting->GetKSDLDisplayableManagerGroup(), group.GetPointer());
  QCOMPARE(counting->GetRenderer(), setup.Renderer.GetPointer());
  QCOMPARE(counting->GetInteractor(), setup.Interactor.GetPointer());
  QVERIFY(!counting->IsCreated());

  // Adding the same class again keeps one manager.
  group->AddDisplayableManager("vtkTestCountingDisplayableManager");
  QCOMPARE(group->GetDisplayableManagerCount(), 2);
  QVERIFY(group->AddDisplayableManager("vtkNoSuch") == nullptr);

  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetLayoutName("1");
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  QCOMPARE(group->GetKSDLDisplayableNode(), static_cast<vtkKSDLNode*>(viewNode.GetPointer()));
  QCOMPARE(counting->GetKSDLDisplayableNode(), static_cast<vtkKSDLNode*>(viewNode.GetPointer()));
  QCOMPARE(counting->GetKSDLScene(), scene.GetPointer());
  QVERIFY(counting->IsCreated());
  QCOMPARE(counting->Creates, 1);
  QVERIFY(counting->Updates >= 1);
  const int updates = counting->Updates;
  group->UpdateFromKSDL();
  QCOMPARE(counting->Updates, updates + 1);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::groupFollowsFactory()
{
  vtkNew<vtkKSDLDisplayableManagerFactory> factory;
  QVERIFY(factory->RegisterDisplayableManager("vtkTestCountingDisplayableManager"));
  RenderSetup setup;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> group =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(setup.Renderer));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);

  // A module registering later reaches views that already exist.
  QVERIFY(factory->RegisterDisplayableManager("vtkTestOtherDisplayableManager"));
  QCOMPARE(group->GetDisplayableManagerCount(), 2);
  auto* other = vtkTestOtherDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkTestOtherDisplayableManager"));
  QVERIFY(other);
  QVERIFY(other->IsCreated());
  QCOMPARE(other->GetKSDLScene(), scene.GetPointer());
  QVERIFY(factory->UnRegisterDisplayableManager("vtkTestCountingDisplayableManager"));
  QCOMPARE(group->GetDisplayableManagerCount(), 1);
  QVERIFY(group->GetDisplayableManagerByClassName("vtkTestCountingDisplayableManager") == nullptr);

  // A class that an object factory provides is found and removed by the
  // name it was registered with.
  QVERIFY(factory->UnRegisterDisplayableManager("vtkTestOtherDisplayableManager"));
  QCOMPARE(group->GetDisplayableManagerCount(), 0);
  QVERIFY(factory->RegisterDisplayableManager("vtkTestFactoryDisplayableManager"));
  QCOMPARE(group->GetDisplayableManagerCount(), 1);
  vtkKSDLAbstractDisplayableManager* provided =
    group->GetDisplayableManagerByClassName("vtkTestFactoryDisplayableManager");
  QVERIFY(provided);
  QCOMPARE(QString(provided->GetClassName()), QString("vtkTestOtherDisplayableManager"));
  QVERIFY(factory->UnRegisterDisplayableManager("vtkTestFactoryDisplayableManager"));
  QCOMPARE(group->GetDisplayableManagerCount(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::managerFollowsScene()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  QVERIFY(group->Initialize(nullptr, setup.Renderer));
  vtkNew<vtkTestCountingDisplayableManager> counting;
  group->AddDisplayableManager(counting);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);

  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  QCOMPARE(counting->Added, 1);
  scene->RemoveNode(model);
  QCOMPARE(counting->Removed, 1);
  viewNode->SetBoxVisible(0);
  QVERIFY(counting->ViewModified >= 1);

  // Removed from the group: no more notifications.
  group->RemoveDisplayableManager(counting);
  QCOMPARE(group->GetDisplayableManagerCount(), 0);
  QVERIFY(counting->GetKSDLDisplayableManagerGroup() == nullptr);
  vtkNew<vtkKSDLModelNode> model2;
  scene->AddNode(model2);
  QCOMPARE(counting->Added, 1);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::requestRenderRaisesUpdate()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  vtkNew<vtkTestCountingDisplayableManager> counting;
  group->AddDisplayableManager(counting);
  int updates = 0;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&updates);
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  group->AddObserver(vtkCommand::UpdateEvent, callback);
  counting->RequestRender();
  group->RequestRender();
  QCOMPARE(updates, 2);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::rebuildAtRenderStartAsksNoSecondRender_data()
{
  QTest::addColumn<bool>("answeredByGetter");
  QTest::newRow("answered by the render") << false;
  QTest::newRow("answered by a getter") << true;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::rebuildAtRenderStartAsksNoSecondRender()
{
  QFETCH(bool, answeredByGetter);
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  vtkNew<vtkTestBeforeRenderDisplayableManager> manager;
  group->AddDisplayableManager(manager);
  int requests = 0;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&requests);
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  group->AddObserver(vtkCommand::UpdateEvent, callback);

  // Asking for a rebuild asks for the render that will run it, once.
  manager->AskForRebuild();
  manager->AskForRebuild();
  QCOMPARE(requests, 1);
  QCOMPARE(manager->Updates, 0);
  if (answeredByGetter)
  {
    // A getter that needs the rebuilt state now: what it changed is not
    // drawn yet, so a render is asked for.
    manager->AnswerNow();
    QCOMPARE(manager->Updates, 1);
    QCOMPARE(requests, 2);
    setup.Window->Render();
    QCOMPARE(manager->Updates, 1);
    QCOMPARE(requests, 2);
    return;
  }
  // The render runs the rebuild before it gathers its props: it draws what
  // the rebuild changed, and the rebuild's own request for a render is not
  // passed on (it would draw the same picture again).
  setup.Window->Render();
  QCOMPARE(manager->Updates, 1);
  QCOMPARE(requests, 1);
  // Later changes still ask for renders.
  manager->RequestRender();
  QCOMPARE(requests, 2);
  manager->AskForRebuild();
  QCOMPARE(requests, 3);
  setup.Window->Render();
  QCOMPARE(manager->Updates, 2);
  QCOMPARE(requests, 3);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelMeshDrawnWithoutRunningItsPipeline()
{
  // A model's mesh is drawn, measured for the clipping range and drawn again
  // when it changes in place or is replaced, without the view running the
  // mesh's producer (each run leaves the producer's requests behind).
  ModelViewSetup setup;
  QVERIFY(setup.Registered && setup.Manager);
  const double red[3] = { 1.0, 0.0, 0.0 };
  vtkKSDLModelNode* model = addCube(setup.Scene, red, 10.0);
  vtkActor* actor = setup.Manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID());
  QVERIFY(actor && vtkPolyDataMapper::SafeDownCast(actor->GetMapper()));
  setup.Renderer->ResetCamera();
  setup.Window->Render();
  setup.Renderer->ResetCameraClippingRange();
  QVERIFY(setup.pixel(60, 50)[0] > 200);
  auto ran = [&]() {
    vtkInformation* input = actor->GetMapper()->GetInputInformation();
    return input && input->Has(vtkStreamingDemandDrivenPipeline::UPDATE_PIECE_NUMBER());
  };
  QVERIFY(!ran());
  double bounds[6];
  actor->GetBounds(bounds);
  QCOMPARE(bounds[1] - bounds[0], 10.0);

  // Moved in place: the bounds and the picture follow.
  vtkPolyData* mesh = model->GetPolyData();
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    points->SetPoint(i, p[0] + 1000.0, p[1], p[2]);
  }
  points->Modified();
  actor->GetBounds(bounds);
  QCOMPARE(bounds[0], 995.0);
  setup.Window->Render();
  QVERIFY(setup.pixel(60, 50)[0] < 50);

  // Replaced by a larger cube at the first place: drawn there.
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(20.0);
  cube->SetYLength(20.0);
  cube->SetZLength(20.0);
  cube->Update();
  model->SetAndObservePolyData(cube->GetOutput());
  actor = setup.Manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID());
  actor->GetBounds(bounds);
  QCOMPARE(bounds[1] - bounds[0], 20.0);
  setup.Window->Render();
  QVERIFY(setup.pixel(60, 50)[0] > 200);
  QVERIFY(!ran());
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelActorsKeptAcrossChanges()
{
  // Two cubes in a 3D view: a change of one model or its display keeps its
  // actor (and leaves the other's alone), drawn with the new colour; a
  // display node given to the other model, or removed, takes its actor along.
  ModelViewSetup setup;
  QVERIFY(setup.Registered && setup.Manager);
  vtkKSDLScene* scene = setup.Scene;
  vtkKSDLModelDisplayableManager* manager = setup.Manager;
  // Props of the other managers the factory holds stay as they are.
  const int others = setup.Renderer->GetViewProps()->GetNumberOfItems();
  const double red[3] = { 1.0, 0.0, 0.0 };
  vtkKSDLModelNode* first = addCube(scene, red, 10.0);
  vtkKSDLModelNode* second = addCube(scene, red, 4.0);
  const std::string firstDisplay = first->GetDisplayNode()->GetID();
  const std::string secondDisplay = second->GetDisplayNode()->GetID();
  vtkActor* firstActor = manager->GetActorByDisplayNodeID(firstDisplay.c_str());
  vtkActor* secondActor = manager->GetActorByDisplayNodeID(secondDisplay.c_str());
  QVERIFY(firstActor && secondActor && firstActor != secondActor);
  setup.Renderer->ResetCamera();
  setup.Window->Render();
  QVERIFY(setup.pixel(60, 50)[0] > 200);
  // Poly data is drawn by a poly data mapper (a data set mapper would hold
  // one more mapper and a surface filter for each model).
  QVERIFY(vtkPolyDataMapper::SafeDownCast(firstActor->GetMapper()));
  vtkSmartPointer<vtkAlgorithm> firstProducer = firstActor->GetMapper()->GetInputAlgorithm();
  QVERIFY(firstProducer);

  first->GetDisplayNode()->SetColor(0.0, 1.0, 0.0);
  first->SetDescription("changed");
  vtkNew<vtkKSDLModelStorageNode> storage;
  scene->AddNode(storage);
  second->SetAndObserveStorageNodeID(storage->GetID());
  QCOMPARE(manager->GetActorByDisplayNodeID(firstDisplay.c_str()), firstActor);
  QCOMPARE(manager->GetActorByDisplayNodeID(secondDisplay.c_str()), secondActor);
  QCOMPARE(setup.Renderer->GetViewProps()->GetNumberOfItems(), others + 2);
  setup.Window->Render();
  const std::array<int, 3> centre = setup.pixel(60, 50);
  QVERIFY2(centre[1] > 200 && centre[0] < 50, qPrintable(QString("%1 %2").arg(centre[0]).arg(centre[1])));
  // The mapper kept its input: the mesh is not sent to the graphics card again.
  QCOMPARE(firstActor->GetMapper()->GetInputAlgorithm(), firstProducer.GetPointer());

  // An unstructured grid is drawn by a data set mapper (through its surface),
  // in the same actor; back to poly data, a poly data mapper again.
  vtkNew<vtkAppendFilter> toGrid;
  toGrid->AddInputData(first->GetMesh());
  toGrid->Update();
  vtkSmartPointer<vtkPolyData> firstMesh = first->GetPolyData();
  first->SetAndObserveMesh(toGrid->GetOutput());
  QCOMPARE(manager->GetActorByDisplayNodeID(firstDisplay.c_str()), firstActor);
  QVERIFY(vtkDataSetMapper::SafeDownCast(firstActor->GetMapper()));
  setup.Window->Render();
  QVERIFY(setup.pixel(60, 50)[1] > 200);
  first->SetAndObservePolyData(firstMesh);
  QVERIFY(vtkPolyDataMapper::SafeDownCast(firstActor->GetMapper()));
  setup.Window->Render();
  QVERIFY(setup.pixel(60, 50)[1] > 200);

  // The first display node goes to the second model: a new actor there.
  first->RemoveAllDisplayNodeIDs();
  QCOMPARE(manager->GetNumberOfActors(), 1);
  second->AddAndObserveDisplayNodeID(firstDisplay.c_str());
  QCOMPARE(manager->GetNumberOfActors(), 2);
  QCOMPARE(manager->GetActorByDisplayNodeID(secondDisplay.c_str()), secondActor);
  QCOMPARE(setup.Renderer->GetViewProps()->GetNumberOfItems(), others + 2);
  // Removed from the scene, its actor goes.
  scene->RemoveNode(scene->GetNodeByID(firstDisplay.c_str()));
  QCOMPARE(manager->GetNumberOfActors(), 1);
  QVERIFY(!manager->GetActorByDisplayNodeID(firstDisplay.c_str()));
  QCOMPARE(setup.Renderer->GetViewProps()->GetNumberOfItems(), others + 1);
  scene->RemoveNode(second);
  QCOMPARE(manager->GetNumberOfActors(), 0);
  QCOMPARE(setup.Renderer->GetViewProps()->GetNumberOfItems(), others + 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelActorsMadeOnceAfterABatch()
{
  // Models added in a batch as a scene file adds them (the display node
  // after the model that already names it, the mesh read afterwards): no
  // actor during the batch, one per model when it ends, drawn.
  ModelViewSetup setup;
  QVERIFY(setup.Registered && setup.Manager);
  vtkKSDLScene* scene = setup.Scene;
  vtkKSDLModelDisplayableManager* manager = setup.Manager;
  const int madeBefore = manager->GetNumberOfActorsMade();
  const int count = 3;
  scene->StartState(vtkKSDLScene::BatchProcessState);
  for (int i = 0; i < count; ++i)
  {
    const std::string displayID = "vtkKSDLModelDisplayNodeBatch" + std::to_string(i);
    vtkNew<vtkKSDLModelNode> model;
    model->SetAndObserveDisplayNodeID(displayID.c_str());
    scene->AddNode(model);
    vtkNew<vtkKSDLModelDisplayNode> display;
    display->SetID(displayID.c_str());
    display->SetColor(1.0, 0.0, 0.0);
    display->SetLighting(0);
    scene->AddNode(display);
    QCOMPARE(std::string(display->GetID()), displayID);
    vtkNew<vtkCubeSource> cube;
    cube->SetXLength(10.0 - 2.0 * i);
    cube->SetYLength(10.0 - 2.0 * i);
    cube->SetZLength(10.0 - 2.0 * i);
    cube->Update();
    vtkNew<vtkPolyData> mesh;
    mesh->DeepCopy(cube->GetOutput());
    model->SetAndObservePolyData(mesh);
    display->SetOpacity(1.0);
  }
  QCOMPARE(manager->GetNumberOfActors(), 0);
  QCOMPARE(manager->GetNumberOfActorsMade(), madeBefore);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(manager->GetNumberOfActors(), count);
  QCOMPARE(manager->GetNumberOfActorsMade(), madeBefore + count);
  setup.Renderer->ResetCamera();
  setup.Window->Render();
  QVERIFY(setup.pixel(60, 50)[0] > 200);
  // Out of the batch, a change follows at once, keeping the actor.
  vtkKSDLModelNode* first = vtkKSDLModelNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLModelNode"));
  QVERIFY(first && first->GetDisplayNode());
  first->GetDisplayNode()->SetColor(0.0, 1.0, 0.0);
  QCOMPARE(manager->GetNumberOfActorsMade(), madeBefore + count);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelColorAtCentre_data()
{
  QTest::addColumn<double>("r");
  QTest::addColumn<double>("g");
  QTest::addColumn<double>("b");
  QTest::newRow("red") << 1.0 << 0.0 << 0.0;
  QTest::newRow("green") << 0.0 << 1.0 << 0.0;
  QTest::newRow("mixed") << 0.2 << 0.4 << 0.8;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelColorAtCentre()
{
  QFETCH(double, r);
  QFETCH(double, g);
  QFETCH(double, b);
  ModelViewSetup setup;
  QVERIFY(setup.Registered && setup.Manager);
  vtkKSDLScene* scene = setup.Scene;
  vtkKSDLModelDisplayableManager* manager = setup.Manager;
  const double color[3] = { r, g, b };
  vtkKSDLModelNode* model = addCube(scene, color);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  setup.Renderer->ResetCamera();
  setup.Window->Render();
  std::array<int, 3> centre = setup.pixel(60, 50);
  QVERIFY2(std::abs(centre[0] - int(r * 255 + 0.5)) <= 2 && std::abs(centre[1] - int(g * 255 + 0.5)) <= 2 &&
             std::abs(centre[2] - int(b * 255 + 0.5)) <= 2,
    qPrintable(QString("centre %1 %2 %3").arg(centre[0]).arg(centre[1]).arg(centre[2])));
  std::array<int, 3> corner = setup.pixel(1, 1);
  QCOMPARE(corner[0] + corner[1] + corner[2], 0);

  // Color edits follow.
  model->GetDisplayNode()->SetColor(1.0, 1.0, 1.0);
  setup.Window->Render();
  centre = setup.pixel(60, 50);
  QVERIFY(centre[0] > 250 && centre[1] > 250 && centre[2] > 250);
  QVERIFY(setup.Factory->UnRegisterDisplayableManager("vtkKSDLModelDisplayableManager"));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelVisibilityAndOpacity()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLModelDisplayableManager"));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  vtkNew<vtkKSDLViewNode> otherView;
  scene->AddNode(otherView);
  const double red[3] = { 1.0, 0.0, 0.0 };
  // The model exists before the view node is set: picked up by the rebuild.
  vtkKSDLModelNode* model = addCube(scene, red);
  group->SetKSDLDisplayableNode(viewNode);
  setup.Renderer->ResetCamera();
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 255);

  vtkKSDLDisplayNode* display = model->GetDisplayNode();
  display->SetOpacity(0.5);
  setup.Window->Render();
  QVERIFY(std::abs(setup.pixel(60, 50)[0] - 128) <= 3);
  display->SetOpacity(1.0);

  display->SetVisibility(0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  display->SetVisibility(1);
  display->SetVisibility3D(0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  display->SetVisibility3D(1);
  // Shown only in another view.
  display->AddViewNodeID(otherView->GetID());
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  display->AddViewNodeID(viewNode->GetID());
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 255);

  // In a folder: hiding the folder hides the model; a folder that applies its
  // display properties on its branch gives its colour and opacity; moved out
  // of the hidden folder, the model shows again.
  vtkIdType modelItem = 0;
  vtkKSDLFolderDisplayNode* folder = putInNewFolder(scene, model, modelItem);
  QVERIFY(folder);
  folder->SetVisibility(0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  folder->SetVisibility(1);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 255);
  int wasModifying = folder->StartModify();
  folder->SetColor(0.0, 1.0, 0.0);
  folder->SetOpacity(0.5);
  folder->SetApplyDisplayPropertiesOnBranch(true);
  folder->EndModify(wasModifying);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  QVERIFY(std::abs(setup.pixel(60, 50)[1] - 128) <= 3);
  folder->SetApplyDisplayPropertiesOnBranch(false);
  folder->SetVisibility(0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  QVERIFY(shNode->SetItemParent(modelItem, shNode->GetSceneItemID()));
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 255);

  // Removing the model removes its actor.
  scene->RemoveNode(model);
  auto* manager = vtkKSDLModelDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkKSDLModelDisplayableManager"));
  QCOMPARE(manager->GetNumberOfActors(), 0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::viewBackgroundAndBox()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLViewDisplayableManager"));
  {
    // Before it has a view node (a view being made) the manager's axis
    // labels are hidden and have a text, which their pipeline needs.
    auto* fresh = vtkKSDLViewDisplayableManager::SafeDownCast(
      group->GetDisplayableManagerByClassName("vtkKSDLViewDisplayableManager"));
    QVERIFY(fresh);
    for (int i = 0; i < vtkKSDLViewNode::AxisLabelsCount; ++i)
    {
      QVERIFY(!fresh->GetAxisLabelActor(i)->GetVisibility());
      auto* text = vtkVectorText::SafeDownCast(fresh->GetAxisLabelActor(i)->GetMapper()->GetInputAlgorithm());
      QVERIFY(text && text->GetText());
    }
  }
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  viewNode->SetBackgroundColor(0.0, 0.0, 1.0);
  viewNode->SetBackgroundColor2(0.0, 0.0, 1.0);
  viewNode->SetBoxVisible(0);
  viewNode->SetAxisLabelsVisible(0);
  group->SetKSDLDisplayableNode(viewNode);
  setup.Window->Render();
  std::array<int, 3> p = setup.pixel(60, 50);
  QCOMPARE(p[2], 255);
  QCOMPARE(p[0], 0);
  viewNode->SetBackgroundColor(1.0, 0.0, 0.0);
  viewNode->SetBackgroundColor2(1.0, 0.0, 0.0);
  setup.Window->Render();
  p = setup.pixel(60, 50);
  QCOMPARE(p[0], 255);
  QCOMPARE(p[2], 0);

  auto* manager = vtkKSDLViewDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkKSDLViewDisplayableManager"));
  QVERIFY(!manager->GetBoxActor()->GetVisibility());
  viewNode->SetBoxVisible(1);
  viewNode->SetAxisLabelsVisible(1);
  QVERIFY(manager->GetBoxActor()->GetVisibility());
  QVERIFY(manager->GetAxisLabelActor(0)->GetVisibility());
  // Box around the model.
  const double white[3] = { 1, 1, 1 };
  addCube(scene, white, 20.0);
  // The box is measured again before the next render.
  setup.Window->Render();
  double bounds[6];
  manager->GetBoxActor()->GetBounds(bounds);
  QVERIFY2(std::abs(bounds[0] + 10.0) < 1e-6 && std::abs(bounds[1] - 10.0) < 1e-6,
    qPrintable(QString("%1 %2").arg(bounds[0]).arg(bounds[1])));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::viewBoxFramesShownVolumes()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLViewDisplayableManager"));
  auto* manager = vtkKSDLViewDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkKSDLViewDisplayableManager"));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  vtkCamera* camera = setup.Renderer->GetActiveCamera();
  camera->SetPosition(0, -500, 0);
  camera->SetFocalPoint(0, 0, 0);
  camera->SetViewUp(0, 0, 1);

  // A volume far from the origin, in the scene but shown nowhere: the empty box.
  auto addVolume = [&](double x) {
    vtkNew<vtkImageData> image;
    image->SetDimensions(10, 20, 30);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    volume->SetAndObserveImageData(image);
    volume->SetOrigin(x, 200.0, 300.0);
    scene->AddNode(volume);
    return vtkSmartPointer<vtkKSDLScalarVolumeNode>(volume.GetPointer());
  };
  vtkSmartPointer<vtkKSDLScalarVolumeNode> volume = addVolume(100.0);
  // The box is measured again before each render.
  setup.Window->Render();
  double box[6];
  manager->GetBoxActor()->GetBounds(box);
  QCOMPARE(box[0], -100.0);
  QCOMPARE(box[5], 100.0);

  // Shown in a slice view: the box is the volume's, and the camera, looking
  // from where it looked, frames it.
  vtkNew<vtkKSDLSliceCompositeNode> composite;
  scene->AddNode(composite);
  composite->SetBackgroundVolumeID(volume->GetID());
  setup.Window->Render();
  double expected[6];
  volume->GetRASBounds(expected);
  manager->GetBoxActor()->GetBounds(box);
  for (int i = 0; i < 6; ++i)
  {
    QVERIFY2(std::abs(box[i] - expected[i]) < 1e-6,
      qPrintable(QString("%1: %2 %3").arg(i).arg(box[i]).arg(expected[i])));
  }
  double focal[3], direction[3];
  camera->GetFocalPoint(focal);
  camera->GetDirectionOfProjection(direction);
  for (int k = 0; k < 3; ++k)
  {
    QVERIFY(std::abs(focal[k] - 0.5 * (expected[2 * k] + expected[2 * k + 1])) < 1e-6);
  }
  QVERIFY(std::abs(direction[1] - 1.0) < 1e-6);

  // Looking along y (from posterior to anterior): the P and A labels would
  // be drawn over each other and are hidden, the others show.
  auto labelsShown = [&]() {
    QString shown;
    for (int i = 0; i < vtkKSDLViewNode::AxisLabelsCount; ++i)
    {
      shown += manager->GetAxisLabelActor(i)->GetVisibility() ? "1" : "0";
    }
    return shown;
  };
  QCOMPARE(labelsShown(), QString("110011"));
  // Looking from above, I and S hide instead.
  camera->SetPosition(focal[0], focal[1], focal[2] + 500.0);
  camera->SetViewUp(0, 1, 0);
  QCOMPARE(labelsShown(), QString("111100"));
  viewNode->SetAxisLabelsVisible(0);
  QCOMPARE(labelsShown(), QString("000000"));

  // Once something is shown, more of it leaves the camera where the user put it.
  camera->SetFocalPoint(1.0, 2.0, 3.0);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> second = addVolume(-300.0);
  composite->SetForegroundVolumeID(second->GetID());
  setup.Window->Render();
  double secondBounds[6];
  second->GetRASBounds(secondBounds);
  manager->GetBoxActor()->GetBounds(box);
  QVERIFY(std::abs(box[0] - secondBounds[0]) < 1e-6);
  QVERIFY(std::abs(box[1] - expected[1]) < 1e-6);
  camera->GetFocalPoint(focal);
  QCOMPARE(focal[0], 1.0);
  QCOMPARE(focal[2], 3.0);

  // A scene read from a file keeps its cameras where it had them, even when
  // it is the first thing shown.
  scene->Clear(0);
  QVERIFY(!scene->GetFirstNodeByClass("vtkKSDLScalarVolumeNode"));
  camera->SetFocalPoint(7.0, 8.0, 9.0);
  scene->StartState(vtkKSDLScene::ImportState);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> imported = addVolume(100.0);
  vtkNew<vtkKSDLSliceCompositeNode> importedComposite;
  scene->AddNode(importedComposite);
  importedComposite->SetBackgroundVolumeID(imported->GetID());
  scene->EndState(vtkKSDLScene::ImportState);
  setup.Window->Render();
  imported->GetRASBounds(expected);
  manager->GetBoxActor()->GetBounds(box);
  QVERIFY(std::abs(box[0] - expected[0]) < 1e-6);
  camera->GetFocalPoint(focal);
  QCOMPARE(focal[0], 7.0);
  QCOMPARE(focal[2], 9.0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::viewBoxMeasuredOncePerRender()
{
  // Ten cubes added and changed one by one: the box around them is measured
  // once, before the render that shows them, not at every change.
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  vtkNew<vtkTestCountingViewDisplayableManager> manager;
  group->AddDisplayableManager(manager);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  setup.Window->Render();
  const int updates = manager->Updates;
  const double white[3] = { 1, 1, 1 };
  for (int i = 0; i < 10; ++i)
  {
    vtkKSDLModelNode* model = addCube(scene, white, 10.0);
    vtkNew<vtkMatrix4x4> shift;
    shift->SetElement(0, 3, 20.0 * i);
    vtkNew<vtkKSDLLinearTransformNode> transform;
    scene->AddNode(transform);
    transform->SetMatrixTransformToParent(shift);
    model->SetAndObserveTransformNodeID(transform->GetID());
    model->GetDisplayNode()->SetColor(0.5, 0.5, 0.5);
  }
  QCOMPARE(manager->Updates, updates);
  setup.Window->Render();
  QCOMPARE(manager->Updates, updates + 1);
  double box[6];
  manager->GetBoxActor()->GetBounds(box);
  QVERIFY2(std::abs(box[0] + 5.0) < 1e-6 && std::abs(box[1] - 185.0) < 1e-6,
    qPrintable(QString("%1 %2").arg(box[0]).arg(box[1])));
  // Nothing changed: the next render measures nothing.
  setup.Window->Render();
  QCOMPARE(manager->Updates, updates + 1);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceViewGrayValues_data()
{
  QTest::addColumn<QString>("orientation");
  QTest::addColumn<double>("rotation");
  QTest::newRow("axial") << "Axial" << 0.0;
  QTest::newRow("sagittal") << "Sagittal" << 0.0;
  QTest::newRow("coronal") << "Coronal" << 0.0;
  QTest::newRow("rotated volume, axial") << "Axial" << 30.0;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceViewGrayValues()
{
  QFETCH(QString, orientation);
  QFETCH(double, rotation);
  SliceViewSetup view;
  vtkNew<vtkMatrix4x4> ijkToRAS;
  {
    vtkNew<vtkTransform> transform;
    transform->RotateZ(rotation);
    transform->Translate(-15.5, -15.5, -15.0);
    transform->Scale(1.0, 1.0, 2.0);
    ijkToRAS->DeepCopy(transform->GetMatrix());
  }
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene, ijkToRAS);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  QVERIFY(view.sliceNode()->SetOrientation(orientation.toLatin1().constData()));
  // A plane through voxel centres of the normal axis (offset 0.5 mm off the
  // volume centre for the in-plane axes, on a k centre for axial).
  view.sliceNode()->SetSliceOffset(orientation == "Axial" ? 1.0 : 0.5);
  auto* manager = vtkKSDLVolumeSliceDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLVolumeSliceDisplayableManager"));
  QVERIFY(manager);
  QVERIFY(manager->GetImageActor()->GetVisibility());

  const std::vector<unsigned char> rgb = view.frame();
  vtkNew<vtkMatrix4x4> rasToIJK;
  vtkMatrix4x4::Invert(ijkToRAS, rasToIJK);
  int checked = 0;
  int outside = 0;
  for (int y = 0; y < 100; ++y)
  {
    for (int x = 0; x < 120; ++x)
    {
      const double xyz[3] = { double(x), double(y), 0.0 };
      double ras[4] = { 0, 0, 0, 1 };
      vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), xyz, ras);
      ras[3] = 1.0;
      double ijk[4];
      rasToIJK->MultiplyPoint(ras, ijk);
      const unsigned char* pixel = &rgb[3 * (y * 120 + x)];
      bool nearBorder = false;
      int index[3];
      for (int a = 0; a < 3; ++a)
      {
        index[a] = static_cast<int>(std::floor(ijk[a] + 0.5));
        const double fraction = ijk[a] - std::floor(ijk[a]);
        nearBorder = nearBorder || std::abs(fraction - 0.5) < 0.1;
      }
      if (nearBorder)
      {
        continue;
      }
      // The outer half voxel belongs to the layer's border handling: only
      // positions between the outermost voxel centres are checked.
      const bool inside =
        ijk[0] >= 0.0 && ijk[0] <= 31.0 && ijk[1] >= 0.0 && ijk[1] <= 31.0 && ijk[2] >= 0.0 && ijk[2] <= 15.0;
      if (!inside)
      {
        if (ijk[0] < -1 || ijk[0] > 32 || ijk[1] < -1 || ijk[1] > 32)
        {
          QVERIFY2(pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0,
            qPrintable(QString("outside pixel %1,%2 not black").arg(x).arg(y)));
          ++outside;
        }
        continue;
      }
      const int expected = voxelValue(index[0], index[1], index[2]);
      QVERIFY2(std::abs(pixel[0] - expected) <= 1 && pixel[0] == pixel[1] && pixel[1] == pixel[2],
        qPrintable(QString("pixel %1,%2 = %3 expected %4 (voxel %5 %6 %7)")
                     .arg(x)
                     .arg(y)
                     .arg(pixel[0])
                     .arg(expected)
                     .arg(index[0])
                     .arg(index[1])
                     .arg(index[2])));
      ++checked;
    }
  }
  QVERIFY2(checked > 200, qPrintable(QString::number(checked)));
  QVERIFY(outside > 100);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceViewOutsideShowsBackground()
{
  // The slice image is drawn in the opaque pass; where the plane leaves the
  // volume its transparent pixels still show the view's background.
  SliceViewSetup view;
  view.Renderer->SetBackground(0.0, 0.0, 1.0);
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  view.sliceNode()->SetSliceOffset(1.0); // k = 8
  auto* manager = vtkKSDLVolumeSliceDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLVolumeSliceDisplayableManager"));
  QVERIFY(manager);
  view.Window->Render();
  QVERIFY(manager->GetImageActor()->GetVisibility());
  QVERIFY(!manager->GetImageActor()->HasTranslucentPolygonalGeometry());
  // The 32 x 32 mm volume sits in the middle of the 120 x 100 mm view.
  const std::array<int, 3> corner = view.pixel(3, 3);
  QCOMPARE(corner[0], 0);
  QCOMPARE(corner[1], 0);
  QCOMPARE(corner[2], 255);
  const std::array<int, 3> centre = view.pixel(60, 50);
  QVERIFY2(centre[0] == centre[1] && centre[1] == centre[2],
    qPrintable(QString("%1 %2 %3").arg(centre[0]).arg(centre[1]).arg(centre[2])));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceImageDrawnOnlyWithLayers()
{
  // With no volume in any layer the blended slice is transparent all over:
  // the view draws only its background, and nothing blends or uploads it.
  SliceViewSetup view;
  view.Renderer->SetBackground(0.0, 0.0, 1.0);
  auto* manager = vtkKSDLVolumeSliceDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLVolumeSliceDisplayableManager"));
  QVERIFY(manager);
  QVERIFY(!view.Logic->HasLayerImageData());
  view.Window->Render();
  QVERIFY(!manager->GetImageActor()->GetVisibility());
  QCOMPARE(view.pixel(60, 50), (std::array<int, 3>{ 0, 0, 255 }));
  auto* blended =
    vtkImageData::SafeDownCast(view.Logic->GetImageDataConnection()->GetProducer()->GetOutputDataObject(0));
  QVERIFY(blended);
  QCOMPARE(blended->GetNumberOfPoints(), vtkIdType(0));

  // A background volume shows at the next render.
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  view.sliceNode()->SetSliceOffset(1.0); // k = 8
  QVERIFY(view.Logic->HasLayerImageData());
  view.Window->Render();
  QVERIFY(manager->GetImageActor()->GetVisibility());
  const std::array<int, 3> centre = view.pixel(60, 50);
  QVERIFY2(centre[0] == centre[1] && centre[1] == centre[2],
    qPrintable(QString("%1 %2 %3").arg(centre[0]).arg(centre[1]).arg(centre[2])));
  QCOMPARE(view.pixel(3, 3), (std::array<int, 3>{ 0, 0, 255 }));

  // A label map alone shows too; with no layer left the image is hidden.
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(nullptr);
  view.Logic->GetSliceCompositeNode()->SetLabelVolumeID(volume->GetID());
  QVERIFY(view.Logic->HasLayerImageData());
  view.Window->Render();
  QVERIFY(manager->GetImageActor()->GetVisibility());
  view.Logic->GetSliceCompositeNode()->SetLabelVolumeID(nullptr);
  QVERIFY(!view.Logic->HasLayerImageData());
  view.Window->Render();
  QVERIFY(!manager->GetImageActor()->GetVisibility());
  QCOMPARE(view.pixel(60, 50), (std::array<int, 3>{ 0, 0, 255 }));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceViewWindowLevel()
{
  SliceViewSetup view;
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  view.sliceNode()->SetOrientation("Axial");
  view.sliceNode()->SetSliceOffset(1.0); // k = 8
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  display->SetWindowLevel(100.0, 100.0);
  const std::vector<unsigned char> rgb = view.frame();
  int checked = 0;
  for (int j = 2; j < 30; j += 3)
  {
    for (int i = 2; i < 30; i += 3)
    {
      const double ras[3] = { i - 15.5, j - 15.5, 1.0 };
      double xyz[3];
      vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(view.sliceNode(), ras, xyz);
      const int x = static_cast<int>(std::floor(xyz[0] + 0.5));
      const int y = static_cast<int>(std::floor(xyz[1] + 0.5));
      QVERIFY(x >= 0 && x < 120 && y >= 0 && y < 100);
      const double value = voxelValue(i, j, 8);
      const double expected = std::min(255.0, std::max(0.0, (value - 50.0) / 100.0 * 255.0));
      QVERIFY2(std::abs(rgb[3 * (y * 120 + x)] - expected) <= 2.0,
        qPrintable(QString("voxel %1 %2: %3 expected %4").arg(i).arg(j).arg(rgb[3 * (y * 120 + x)]).arg(expected)));
      ++checked;
    }
  }
  QCOMPARE(checked, 100);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::crosshairPixels_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("centreDrawn");
  QTest::addColumn<bool>("farDrawn");
  QTest::newRow("basic") << int(vtkKSDLCrosshairNode::ShowBasic) << true << true;
  QTest::newRow("intersection") << int(vtkKSDLCrosshairNode::ShowIntersection) << false << true;
  QTest::newRow("small basic") << int(vtkKSDLCrosshairNode::ShowSmallBasic) << true << false;
  QTest::newRow("small intersection") << int(vtkKSDLCrosshairNode::ShowSmallIntersection) << false << false;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::crosshairPixels()
{
  QFETCH(int, mode);
  QFETCH(bool, centreDrawn);
  QFETCH(bool, farDrawn);
  SliceViewSetup view;
  view.sliceNode()->SetOrientation("Axial");
  vtkNew<vtkKSDLCrosshairNode> crosshair;
  crosshair->SetSingletonTag("default");
  view.Scene->AddNode(crosshair);
  crosshair->SetCrosshairColor(0.0, 1.0, 0.0);
  // Crosshair at XY (30, 40) of this view.
  const double xyz[3] = { 30.0, 40.0, 0.0 };
  double ras[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), xyz, ras);
  crosshair->SetCrosshairRAS(ras);
  crosshair->SetCrosshairMode(mode);
  std::vector<unsigned char> rgb = view.frame();
  auto green = [&](int x, int y) {
    const unsigned char* p = &rgb[3 * (y * 120 + x)];
    return p[0] == 0 && p[1] > 200 && p[2] == 0;
  };
  auto black = [&](int x, int y) {
    const unsigned char* p = &rgb[3 * (y * 120 + x)];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  QCOMPARE(green(30, 40), centreDrawn);
  QVERIFY(green(30, 50)); // 10 px above: every mode draws there
  QVERIFY(green(20, 40));
  QCOMPARE(green(100, 40), farDrawn);
  QCOMPARE(green(30, 90), farDrawn);
  QVERIFY(black(60, 70));
  QVERIFY(black(29 - 3, 37));

  crosshair->SetCrosshairMode(vtkKSDLCrosshairNode::NoCrosshair);
  rgb = view.frame();
  QVERIFY(black(30, 50));
  QVERIFY(black(20, 40));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::crosshair3D()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLCrosshairDisplayableManager3D"));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  auto* manager = vtkKSDLCrosshairDisplayableManager3D::SafeDownCast(group->GetNthDisplayableManager(0));
  QVERIFY(!manager->GetActor()->GetVisibility());
  vtkNew<vtkKSDLCrosshairNode> crosshair;
  scene->AddNode(crosshair);
  QCOMPARE(manager->GetCrosshairNode(), crosshair.GetPointer());
  QVERIFY(!manager->GetActor()->GetVisibility());
  crosshair->SetCrosshairRAS(10.0, -20.0, 5.0);
  crosshair->SetCrosshairColor(1.0, 0.0, 1.0);
  crosshair->SetCrosshairMode(vtkKSDLCrosshairNode::ShowBasic);
  QVERIFY(manager->GetActor()->GetVisibility());
  double bounds[6];
  manager->GetActor()->GetBounds(bounds);
  const double half = vtkKSDLCrosshairDisplayableManager3D::LineHalfLength;
  QCOMPARE(bounds[0], 10.0 - half);
  QCOMPARE(bounds[3], -20.0 + half);
  QCOMPARE(bounds[4], 5.0 - half);
  // Looking down on the crosshair centre from above: its color at the centre.
  setup.Renderer->GetActiveCamera()->SetFocalPoint(10.0, -20.0, 5.0);
  setup.Renderer->GetActiveCamera()->SetPosition(10.0, -20.0, 300.0);
  setup.Renderer->ResetCameraClippingRange();
  setup.Window->Render();
  int magenta = 0;
  for (int y = 48; y <= 51; ++y)
  {
    for (int x = 58; x <= 61; ++x)
    {
      std::array<int, 3> p = setup.pixel(x, y);
      magenta += (p[0] > 200 && p[1] == 0 && p[2] > 200) ? 1 : 0;
    }
  }
  QVERIFY(magenta > 0);
  // Far from the lines: background.
  std::array<int, 3> corner = setup.pixel(10, 10);
  QCOMPARE(corner[0] + corner[1] + corner[2], 0);
  scene->RemoveNode(crosshair);
  QVERIFY(manager->GetCrosshairNode() == nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::crosshairNodeFollowed_data()
{
  QTest::addColumn<QString>("managerClass");
  QTest::addColumn<QString>("viewNodeClass");
  QTest::newRow("slice view") << "vtkKSDLCrosshairDisplayableManager"
                              << "vtkKSDLSliceNode";
  QTest::newRow("3D view") << "vtkKSDLCrosshairDisplayableManager3D"
                           << "vtkKSDLViewNode";
}

void vtkKSDLDisplayableManagerTester::crosshairNodeFollowed()
{
  QFETCH(QString, managerClass);
  QFETCH(QString, viewNodeClass);
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager(managerClass.toUtf8().constData()));
  vtkNew<vtkKSDLScene> scene;
  group->SetKSDLDisplayableNode(scene->AddNewNodeByClass(viewNodeClass.toUtf8().constData()));
  vtkKSDLAbstractDisplayableManager* manager = group->GetNthDisplayableManager(0);
  auto followed = [manager]() -> vtkKSDLCrosshairNode* {
    if (auto* sliceManager = vtkKSDLCrosshairDisplayableManager::SafeDownCast(manager))
    {
      return sliceManager->GetCrosshairNode();
    }
    auto* threeDManager = vtkKSDLCrosshairDisplayableManager3D::SafeDownCast(manager);
    return threeDManager ? threeDManager->GetCrosshairNode() : nullptr;
  };
  auto drawn = [manager]() -> bool {
    if (auto* sliceManager = vtkKSDLCrosshairDisplayableManager::SafeDownCast(manager))
    {
      return sliceManager->GetActor()->GetVisibility();
    }
    auto* threeDManager = vtkKSDLCrosshairDisplayableManager3D::SafeDownCast(manager);
    return threeDManager && threeDManager->GetActor()->GetVisibility();
  };
  QVERIFY(!followed());

  // A first crosshair node is followed; one tagged "default" takes over.
  vtkNew<vtkKSDLCrosshairNode> first;
  first->SetSingletonTag("other");
  first->SetCrosshairMode(vtkKSDLCrosshairNode::NoCrosshair);
  scene->AddNode(first);
  QCOMPARE(followed(), first.GetPointer());
  QVERIFY(!drawn());
  vtkNew<vtkKSDLCrosshairNode> tagged;
  tagged->SetSingletonTag("default");
  tagged->SetCrosshairMode(vtkKSDLCrosshairNode::NoCrosshair);
  scene->AddNode(tagged);
  QCOMPARE(followed(), tagged.GetPointer());
  // Changes of the followed node are drawn; those of the other are not.
  first->SetCrosshairMode(vtkKSDLCrosshairNode::ShowBasic);
  QVERIFY(!drawn());
  tagged->SetCrosshairMode(vtkKSDLCrosshairNode::ShowBasic);
  QVERIFY(drawn());

  // A removed node is let go at once, and the remaining one followed.
  first->SetCrosshairMode(vtkKSDLCrosshairNode::NoCrosshair);
  scene->RemoveNode(tagged);
  QCOMPARE(followed(), first.GetPointer());
  QVERIFY(!drawn());
  tagged->SetCrosshairMode(vtkKSDLCrosshairNode::ShowAll);
  QVERIFY(!drawn());
  first->SetCrosshairMode(vtkKSDLCrosshairNode::ShowBasic);
  QVERIFY(drawn());
  scene->RemoveNode(first);
  QVERIFY(!followed());
  QVERIFY(!drawn());
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::deviceToXYZ()
{
  SliceViewSetup view;
  double xyz[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(view.Renderer, view.sliceNode(), 33.0, 44.0, xyz);
  QCOMPARE(xyz[0], 33.0);
  QCOMPARE(xyz[1], 44.0);
  QCOMPARE(xyz[2], 0.0);
  // 2x3 light box: panes of 40x50, numbered row-major from the top left.
  view.sliceNode()->SetLayoutGrid(2, 3);
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(view.Renderer, view.sliceNode(), 85.0, 20.0, xyz);
  QCOMPARE(xyz[0], 5.0);
  QCOMPARE(xyz[1], 20.0);
  QCOMPARE(xyz[2], 5.0);
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(view.Renderer, view.sliceNode(), 10.0, 70.0, xyz);
  QCOMPARE(xyz[2], 0.0);
  QCOMPARE(xyz[1], 20.0);
  // Without a node: no crash, the position unchanged.
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(nullptr, nullptr, 1.0, 2.0, xyz);
  QCOMPARE(xyz[0], 1.0);
  double ras[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(nullptr, xyz, ras);
  QCOMPARE(ras[0], 0.0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceStyleScrollsOffset()
{
  SliceViewSetup view;
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  view.sliceNode()->SetOrientation("Axial");
  view.sliceNode()->SetSliceOffset(1.0);
  double range[2];
  double resolution = 0.0;
  QVERIFY(view.Logic->GetSliceOffsetRangeResolution(range, resolution));
  QCOMPARE(resolution, 2.0);
  view.mouse(vtkCommand::MouseWheelForwardEvent, 60, 50);
  QCOMPARE(view.Logic->GetSliceOffset(), 3.0);
  view.mouse(vtkCommand::MouseWheelBackwardEvent, 60, 50);
  view.mouse(vtkCommand::MouseWheelBackwardEvent, 60, 50);
  QCOMPARE(view.Logic->GetSliceOffset(), -1.0);
  // Clamped at the end of the volume.
  for (int i = 0; i < 40; ++i)
  {
    view.mouse(vtkCommand::MouseWheelForwardEvent, 60, 50);
  }
  QCOMPARE(view.Logic->GetSliceOffset(), range[1]);
  // Keys step too.
  view.Interactor->SetKeySym("Down");
  view.Interactor->InvokeEvent(vtkCommand::KeyPressEvent);
  QCOMPARE(view.Logic->GetSliceOffset(), range[1] - 2.0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceStyleWindowLevelZoomPan()
{
  SliceViewSetup view;
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  view.sliceNode()->SetOrientation("Axial");
  view.Window->Render();
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  double scalarRange[2];
  volume->GetImageData()->GetScalarRange(scalarRange);
  const double span = scalarRange[1] - scalarRange[0];

  // Left drag: 12 px right widens the window by a tenth of the range span
  // (view width 120), 10 px up lowers the level by a tenth (height 100).
  view.mouse(vtkCommand::LeftButtonPressEvent, 60, 50);
  QCOMPARE(view.Style->GetAction(), int(vtkKSDLSliceViewInteractorStyle::WindowLevelAction));
  view.mouse(vtkCommand::MouseMoveEvent, 72, 60);
  view.mouse(vtkCommand::LeftButtonReleaseEvent, 72, 60);
  QCOMPARE(view.Style->GetAction(), int(vtkKSDLSliceViewInteractorStyle::NoAction));
  QVERIFY(std::abs(display->GetWindow() - (256.0 + 0.1 * span)) < 1e-6);
  QVERIFY(std::abs(display->GetLevel() - (127.5 - 0.1 * span)) < 1e-6);
  // Moves without a button change nothing.
  view.mouse(vtkCommand::MouseMoveEvent, 10, 10);
  QVERIFY(std::abs(display->GetWindow() - (256.0 + 0.1 * span)) < 1e-6);

  // Right drag up zooms in: the field of view shrinks.
  const double fov0 = view.sliceNode()->GetFieldOfView()[0];
  view.mouse(vtkCommand::RightButtonPressEvent, 60, 50);
  view.mouse(vtkCommand::MouseMoveEvent, 60, 70);
  view.mouse(vtkCommand::RightButtonReleaseEvent, 60, 70);
  QVERIFY(std::abs(view.sliceNode()->GetFieldOfView()[0] - fov0 * std::pow(1.01, -20.0)) < 1e-6);
  QVERIFY(!view.sliceNode()->GetInteracting());

  // Middle drag: the RAS point under the press ends up under the release.
  double pressXYZ[3] = { 40.0, 30.0, 0.0 };
  double pressRAS[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), pressXYZ, pressRAS);
  view.mouse(vtkCommand::MiddleButtonPressEvent, 40, 30);
  view.mouse(vtkCommand::MouseMoveEvent, 55, 42);
  view.mouse(vtkCommand::MiddleButtonReleaseEvent, 55, 42);
  double releaseXYZ[3] = { 55.0, 42.0, 0.0 };
  double releaseRAS[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), releaseXYZ, releaseRAS);
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY2(std::abs(releaseRAS[i] - pressRAS[i]) < 1e-6,
      qPrintable(QString("%1: %2 vs %3").arg(i).arg(releaseRAS[i]).arg(pressRAS[i])));
  }

  // Ctrl + wheel zooms about the point under the mouse (which stays put)
  // and leaves the slice where it is; the plain wheel still scrolls.
  const double offset = view.Logic->GetSliceOffset();
  double fov[3];
  view.sliceNode()->GetFieldOfView(fov);
  double underMouse[3];
  int pane = 0;
  QVERIFY(view.Style->GetRASAtDisplayPosition(90, 20, underMouse, pane));
  view.mouse(vtkCommand::MouseWheelForwardEvent, 90, 20, 1);
  QVERIFY(std::abs(view.sliceNode()->GetFieldOfView()[0] - fov[0] / 1.2) < 1e-6);
  QVERIFY(std::abs(view.sliceNode()->GetFieldOfView()[1] - fov[1] / 1.2) < 1e-6);
  double still[3];
  QVERIFY(view.Style->GetRASAtDisplayPosition(90, 20, still, pane));
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY2(std::abs(still[i] - underMouse[i]) < 1e-6,
      qPrintable(QString("%1: %2 vs %3").arg(i).arg(still[i]).arg(underMouse[i])));
  }
  QCOMPARE(view.Logic->GetSliceOffset(), offset);
  view.mouse(vtkCommand::MouseWheelBackwardEvent, 90, 20, 1);
  view.mouse(vtkCommand::MouseWheelBackwardEvent, 90, 20, 1);
  QVERIFY(std::abs(view.sliceNode()->GetFieldOfView()[0] - fov[0] * 1.2) < 1e-6);
  QVERIFY(!view.sliceNode()->GetInteracting());
  view.mouse(vtkCommand::MouseWheelForwardEvent, 90, 20);
  QVERIFY(view.Logic->GetSliceOffset() != offset);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceStyleWindowLevelOfAnyRange_data()
{
  QTest::addColumn<double>("scale");
  QTest::addColumn<double>("shift");
  // Values as diffusion maps give them in mm2/s, as probabilities, as bytes,
  // and far beyond.
  QTest::newRow("thousandths") << 1e-5 << 0.0;
  QTest::newRow("fractions") << 1.0 / 255.0 << 0.0;
  QTest::newRow("bytes") << 1.0 << 0.0;
  QTest::newRow("millions") << 1e4 << -1e6;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceStyleWindowLevelOfAnyRange()
{
  QFETCH(double, scale);
  QFETCH(double, shift);
  SliceViewSetup view;
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  vtkNew<vtkImageData> values;
  values->SetDimensions(volume->GetImageData()->GetDimensions());
  values->AllocateScalars(VTK_FLOAT, 1);
  for (int k = 0; k < 16; ++k)
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i)
        *static_cast<float*>(values->GetScalarPointer(i, j, k)) =
          static_cast<float>(voxelValue(i, j, k) * scale + shift);
  volume->SetAndObserveImageData(values);
  double range[2];
  values->GetScalarRange(range);
  const double span = range[1] - range[0];
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  display->SetWindowLevel(0.5 * span, range[0] + 0.5 * span);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  view.sliceNode()->SetOrientation("Axial");
  view.Window->Render();

  // A drag across the whole view spans the range of the values, whatever
  // their size: 12 px right of the 120 px wide view widen the window by a
  // tenth of it, 10 px up of 100 lower the level by a tenth.
  view.mouse(vtkCommand::LeftButtonPressEvent, 60, 50);
  view.mouse(vtkCommand::MouseMoveEvent, 72, 60);
  view.mouse(vtkCommand::LeftButtonReleaseEvent, 72, 60);
  const double tolerance = 1e-6 * span;
  QVERIFY2(std::abs(display->GetWindow() - 0.6 * span) < tolerance,
    qPrintable(QString("window %1, span %2").arg(display->GetWindow()).arg(span)));
  QVERIFY2(std::abs(display->GetLevel() - (range[0] + 0.4 * span)) < tolerance,
    qPrintable(QString("level %1, span %2").arg(display->GetLevel()).arg(span)));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceStyleWindowLevelFromRegion_data()
{
  QTest::addColumn<QString>("mode");
  QTest::addColumn<bool>("centered");
  QTest::newRow("corner") << "Rectangle" << false;
  QTest::newRow("centred") << "RectangleCentered" << true;
}

void vtkKSDLDisplayableManagerTester::sliceStyleWindowLevelFromRegion()
{
  QFETCH(QString, mode);
  QFETCH(bool, centered);
  SliceViewSetup view;
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  view.sliceNode()->SetOrientation("Axial");
  view.sliceNode()->SetSliceOffset(1.0);
  view.Window->Render();
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  vtkNew<vtkKSDLInteractionNode> interaction;
  interaction->SetSingletonTag("Singleton");
  view.Scene->AddNode(interaction);
  interaction->SetAttribute("AdjustWindowLevelMode", mode.toLatin1().constData());

  // In the view-transform mode a drag still adjusts window and level.
  interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  view.mouse(vtkCommand::LeftButtonPressEvent, 50, 40);
  QCOMPARE(view.Style->GetAction(), int(vtkKSDLSliceViewInteractorStyle::WindowLevelAction));
  view.mouse(vtkCommand::LeftButtonReleaseEvent, 50, 40);

  // In the window/level mode the drag outlines a region; its voxels give
  // the window and level at the release.
  interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::AdjustWindowLevel);
  view.mouse(vtkCommand::LeftButtonPressEvent, 50, 40);
  QCOMPARE(view.Style->GetAction(), int(vtkKSDLSliceViewInteractorStyle::WindowLevelRegionAction));
  view.mouse(vtkCommand::MouseMoveEvent, 54, 46);
  QCOMPARE(display->GetWindow(), 256.0); // nothing changes while dragging
  view.mouse(vtkCommand::LeftButtonReleaseEvent, 54, 46);
  QCOMPARE(view.Style->GetAction(), int(vtkKSDLSliceViewInteractorStyle::NoAction));
  // The voxels under the region's pixels, found through the slice node's
  // matrices.
  const int x0 = centered ? 46 : 50, x1 = 54, y0 = centered ? 34 : 40, y1 = 46;
  vtkNew<vtkMatrix4x4> rasToIJK;
  volume->GetRASToIJKMatrix(rasToIJK);
  int low = 255, high = 0;
  for (int y = y0; y <= y1; ++y)
  {
    for (int x = x0; x <= x1; ++x)
    {
      const double xy[4] = { x + 0.0, y + 0.0, 0.0, 1.0 };
      double ras[4], ijk[4];
      view.sliceNode()->GetXYToRAS()->MultiplyPoint(xy, ras);
      rasToIJK->MultiplyPoint(ras, ijk);
      const int value = voxelValue(int(std::lround(ijk[0])), int(std::lround(ijk[1])), int(std::lround(ijk[2])));
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  QVERIFY(high > low);
  QCOMPARE(display->GetWindow(), double(high - low));
  QCOMPARE(display->GetLevel(), 0.5 * (high + low));
  QCOMPARE(display->GetAutoWindowLevel(), 0);

  // A click without a drag changes nothing.
  view.mouse(vtkCommand::LeftButtonPressEvent, 20, 20);
  view.mouse(vtkCommand::LeftButtonReleaseEvent, 20, 20);
  QCOMPARE(display->GetWindow(), double(high - low));
}

//----------------------------------------------------------------------------
namespace
{
/// A slice node of another view, shown in the layout.
vtkKSDLSliceNode* addOtherSliceView(vtkKSDLScene* scene, const char* name, const char* orientation,
  const double color[3], int viewGroup = 0)
{
  vtkNew<vtkKSDLSliceNode> node;
  node->SetLayoutName(name);
  node->SetName(name);
  node->SetOrientation(orientation);
  node->SetLayoutColor(color);
  node->SetViewGroup(viewGroup);
  node->SetDimensionsAndFieldOfView(120, 100, 1, 120, 100, 1.0);
  vtkKSDLSliceNode* added = vtkKSDLSliceNode::SafeDownCast(scene->AddNode(node));
  added->SetMappedInLayout(1);
  return added;
}

vtkKSDLCrosshairNode* addDefaultCrosshair(vtkKSDLScene* scene)
{
  vtkNew<vtkKSDLCrosshairNode> crosshair;
  crosshair->SetSingletonTag("default");
  return vtkKSDLCrosshairNode::SafeDownCast(scene->AddNode(crosshair));
}
} // namespace

void vtkKSDLDisplayableManagerTester::sliceStyleShiftMoveMovesTheCrosshair_data()
{
  QTest::addColumn<int>("behavior");
  QTest::addColumn<bool>("jumps");
  QTest::newRow("offset jump") << int(vtkKSDLCrosshairNode::OffsetJumpSlice) << true;
  QTest::newRow("centered jump") << int(vtkKSDLCrosshairNode::CenteredJumpSlice) << true;
  QTest::newRow("no jump") << int(vtkKSDLCrosshairNode::NoAction) << false;
}

void vtkKSDLDisplayableManagerTester::sliceStyleShiftMoveMovesTheCrosshair()
{
  QFETCH(int, behavior);
  QFETCH(bool, jumps);
  SliceViewSetup view;
  view.sliceNode()->SetOrientation("Axial");
  vtkKSDLCrosshairNode* crosshair = addDefaultCrosshair(view.Scene);
  crosshair->SetCrosshairBehavior(behavior);
  const double yellow[3] = { 1.0, 1.0, 0.0 };
  vtkKSDLSliceNode* sagittal = addOtherSliceView(view.Scene, "Yellow", "Sagittal", yellow);
  const double otherGroup[3] = { 0.5, 0.5, 0.5 };
  vtkKSDLSliceNode* elsewhere = addOtherSliceView(view.Scene, "Other", "Sagittal", otherGroup, 1);
  const double offsetBefore = sagittal->GetSliceOffset();
  const double redOffset = view.sliceNode()->GetSliceOffset();

  double xyz[3] = { 30.0, 40.0, 0.0 };
  double expected[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), xyz, expected);
  // A move without Shift leaves the crosshair where it is.
  view.mouse(vtkCommand::MouseMoveEvent, 30, 40);
  double ras[3];
  crosshair->GetCrosshairRAS(ras);
  QCOMPARE(ras[0], 0.0);
  // Shift + move: the crosshair goes to the point under the mouse.
  view.mouse(vtkCommand::MouseMoveEvent, 30, 40, 0, 1);
  crosshair->GetCrosshairRAS(ras);
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY2(std::abs(ras[i] - expected[i]) < 1e-9,
      qPrintable(QString("%1: %2 vs %3").arg(i).arg(ras[i]).arg(expected[i])));
  }
  // The sagittal view of the same view group passes through it when the
  // crosshair asks for jumps; the view itself and other groups stay.
  if (jumps)
  {
    QVERIFY(std::abs(sagittal->GetSliceOffset() - expected[0]) < 1e-9);
  }
  else
  {
    QCOMPARE(sagittal->GetSliceOffset(), offsetBefore);
  }
  QCOMPARE(elsewhere->GetSliceOffset(), offsetBefore);
  QCOMPARE(view.sliceNode()->GetSliceOffset(), redOffset);
  // Shift + left drag still pans (no crosshair move during it).
  view.mouse(vtkCommand::LeftButtonPressEvent, 30, 40, 0, 1);
  QCOMPARE(view.Style->GetAction(), int(vtkKSDLSliceViewInteractorStyle::PanAction));
  view.mouse(vtkCommand::MouseMoveEvent, 50, 60, 0, 1);
  view.mouse(vtkCommand::LeftButtonReleaseEvent, 50, 60, 0, 1);
  crosshair->GetCrosshairRAS(ras);
  QVERIFY(std::abs(ras[0] - expected[0]) < 1e-9 && std::abs(ras[1] - expected[1]) < 1e-9);
}

void vtkKSDLDisplayableManagerTester::sliceStyleCursorPosition()
{
  SliceViewSetup view;
  view.sliceNode()->SetOrientation("Coronal");
  vtkKSDLCrosshairNode* crosshair = addDefaultCrosshair(view.Scene);
  int cursorEvents = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&cursorEvents);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  crosshair->AddObserver(vtkKSDLCrosshairNode::CursorPositionModifiedEvent, counter);
  double position[3];
  QVERIFY(!crosshair->GetCursorPositionRAS(position));

  view.mouse(vtkCommand::MouseMoveEvent, 70, 20);
  QVERIFY(crosshair->GetCursorPositionRAS(position));
  QCOMPARE(QString(crosshair->GetCursorViewNodeID()), QString(view.sliceNode()->GetID()));
  double xyz[3] = { 70.0, 20.0, 0.0 };
  double expected[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), xyz, expected);
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY(std::abs(position[i] - expected[i]) < 1e-9);
  }
  QCOMPARE(cursorEvents, 1);
  // Also while dragging (window/level): the probe follows the mouse.
  view.mouse(vtkCommand::LeftButtonPressEvent, 70, 20);
  view.mouse(vtkCommand::MouseMoveEvent, 80, 20);
  view.mouse(vtkCommand::LeftButtonReleaseEvent, 80, 20);
  QCOMPARE(cursorEvents, 2);
  // Leaving the view: no cursor position any more.
  view.mouse(vtkCommand::LeaveEvent, 80, 20);
  QVERIFY(!crosshair->GetCursorPositionRAS(position));
  QCOMPARE(cursorEvents, 3);
}

void vtkKSDLDisplayableManagerTester::sliceIntersectionPixels_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("crossingDrawn");
  QTest::newRow("full lines") << int(vtkKSDLSliceDisplayNode::FullLines) << true;
  QTest::newRow("skip line crossings") << int(vtkKSDLSliceDisplayNode::SkipLineCrossings) << false;
}

void vtkKSDLDisplayableManagerTester::sliceIntersectionPixels()
{
  QFETCH(int, mode);
  QFETCH(bool, crossingDrawn);
  SliceViewSetup view;
  view.sliceNode()->SetOrientation("Axial");
  const double yellow[3] = { 1.0, 1.0, 0.0 };
  const double green[3] = { 0.0, 1.0, 0.0 };
  vtkKSDLSliceNode* sagittal = addOtherSliceView(view.Scene, "Yellow", "Sagittal", yellow);
  vtkKSDLSliceNode* coronal = addOtherSliceView(view.Scene, "Green", "Coronal", green);
  // The other planes through XY (30, 40) of this view.
  double xyz[3] = { 30.0, 40.0, 0.0 };
  double ras[3];
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), xyz, ras);
  sagittal->JumpSliceByOffsetting(ras[0], ras[1], ras[2]);
  coronal->JumpSliceByOffsetting(ras[0], ras[1], ras[2]);
  // The slice logic made its display node with the slice model.
  vtkKSDLSliceDisplayNode* display = view.Logic->GetSliceDisplayNode();
  QVERIFY(display);
  auto* manager = vtkKSDLCrosshairDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLCrosshairDisplayableManager"));
  QVERIFY(manager);

  auto colorAt = [](const std::vector<unsigned char>& rgb, int x, int y) {
    const unsigned char* p = &rgb[3 * (y * 120 + x)];
    return std::array<int, 3>{ p[0], p[1], p[2] };
  };
  // Hidden until the view's display node asks for them.
  std::vector<unsigned char> rgb = view.frame();
  QCOMPARE(colorAt(rgb, 30, 80), (std::array<int, 3>{ 0, 0, 0 }));
  QCOMPARE(manager->GetNumberOfIntersectionLines(), 0);

  display->SetIntersectingSlicesIntersectionMode(mode);
  display->SetIntersectingSlicesVisibility(true);
  QCOMPARE(manager->GetNumberOfIntersectionLines(), 2);
  rgb = view.frame();
  // The sagittal plane is a vertical yellow line at x = 30, the coronal one
  // a horizontal green line at y = 40.
  QCOMPARE(colorAt(rgb, 30, 80), (std::array<int, 3>{ 255, 255, 0 }));
  QCOMPARE(colorAt(rgb, 30, 5), (std::array<int, 3>{ 255, 255, 0 }));
  QCOMPARE(colorAt(rgb, 100, 40), (std::array<int, 3>{ 0, 255, 0 }));
  QCOMPARE(colorAt(rgb, 2, 40), (std::array<int, 3>{ 0, 255, 0 }));
  QCOMPARE(colorAt(rgb, 60, 70), (std::array<int, 3>{ 0, 0, 0 }));
  // Full lines cross; the other mode leaves a gap around the crossing.
  const std::array<int, 3> nearCrossing = colorAt(rgb, 30, 45);
  QCOMPARE(nearCrossing != (std::array<int, 3>{ 0, 0, 0 }), crossingDrawn);

  // A view that leaves the layout is not drawn; moving a plane moves its
  // line.
  coronal->SetMappedInLayout(0);
  QCOMPARE(manager->GetNumberOfIntersectionLines(), 1);
  xyz[0] = 90.0;
  vtkKSDLAbstractSliceViewDisplayableManager::ConvertXYZToRAS(view.sliceNode(), xyz, ras);
  sagittal->JumpSliceByOffsetting(ras[0], ras[1], ras[2]);
  rgb = view.frame();
  QCOMPARE(colorAt(rgb, 90, 80), (std::array<int, 3>{ 255, 255, 0 }));
  QCOMPARE(colorAt(rgb, 30, 80), (std::array<int, 3>{ 0, 0, 0 }));
  QCOMPARE(colorAt(rgb, 100, 40), (std::array<int, 3>{ 0, 0, 0 }));

  display->SetIntersectingSlicesVisibility(false);
  rgb = view.frame();
  QCOMPARE(colorAt(rgb, 90, 80), (std::array<int, 3>{ 0, 0, 0 }));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceStyleGivesEventsToManagersFirst()
{
  SliceViewSetup view;
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  vtkNew<vtkTestCountingDisplayableManager> near;
  vtkNew<vtkTestOtherDisplayableManager> far;
  view.Group->AddDisplayableManager(near);
  view.Group->AddDisplayableManager(far);
  near->Wants = true;
  near->Distance2 = 1.0;
  far->Wants = true;
  far->Distance2 = 5.0;
  const double offset = view.Logic->GetSliceOffset();
  view.mouse(vtkCommand::MouseWheelForwardEvent, 60, 50);
  QCOMPARE(near->Processed, 1);
  QCOMPARE(far->Processed, 0);
  QCOMPARE(view.Style->GetFocusedDisplayableManager(),
    static_cast<vtkKSDLAbstractDisplayableManager*>(near.GetPointer()));
  QCOMPARE(view.Logic->GetSliceOffset(), offset);
  near->Wants = false;
  view.mouse(vtkCommand::MouseWheelForwardEvent, 60, 50);
  QCOMPARE(far->Processed, 1);
  far->Wants = false;
  view.mouse(vtkCommand::MouseWheelForwardEvent, 60, 50);
  QVERIFY(view.Logic->GetSliceOffset() != offset);
  QVERIFY(view.Style->GetFocusedDisplayableManager() == nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::sliceStyleRightClickAsksForTheViewMenu_data()
{
  // The right button goes down at (60, 50) and up "moved" pixels to the
  // right and up; "taken" is whether a manager takes the button's events.
  QTest::addColumn<int>("moved");
  QTest::addColumn<bool>("taken");
  QTest::addColumn<int>("menus");
  QTest::newRow("click") << 0 << false << 1;
  QTest::newRow("click with a slight shake") << 2 << false << 1;
  QTest::newRow("drag: a zoom") << 12 << false << 0;
  QTest::newRow("click taken by a manager") << 0 << true << 0;
}

void vtkKSDLDisplayableManagerTester::sliceStyleRightClickAsksForTheViewMenu()
{
  QFETCH(int, moved);
  QFETCH(bool, taken);
  QFETCH(int, menus);
  SliceViewSetup view;
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  view.Group->SetKSDLApplicationLogic(appLogic);
  vtkNew<vtkTestCountingDisplayableManager> manager;
  manager->Wants = taken;
  view.Group->AddDisplayableManager(manager);

  struct Asked
  {
    int Count = 0;
    vtkKSDLAbstractViewNode* View = nullptr;
    bool WorldValid = false;
    double World[3] = { 0.0, 0.0, 0.0 };
    int Display[2] = { 0, 0 };
  } asked;
  vtkNew<vtkCallbackCommand> menu;
  menu->SetClientData(&asked);
  menu->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    Asked* a = static_cast<Asked*>(clientData);
    vtkKSDLInteractionEventData* data = vtkKSDLInteractionEventData::SafeDownCast(static_cast<vtkObject*>(callData));
    ++a->Count;
    if (data)
    {
      a->View = data->GetViewNode();
      a->WorldValid = data->IsWorldPositionValid();
      if (a->WorldValid)
      {
        std::copy(data->GetWorldPosition(), data->GetWorldPosition() + 3, a->World);
      }
      data->GetDisplayPosition(a->Display);
    }
  });
  appLogic->AddObserver(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, menu);

  const double fieldOfView = view.sliceNode()->GetFieldOfView()[0];
  view.mouse(vtkCommand::MouseMoveEvent, 60, 50);
  view.mouse(vtkCommand::RightButtonPressEvent, 60, 50);
  view.mouse(vtkCommand::MouseMoveEvent, 60 + moved, 50 + moved);
  view.mouse(vtkCommand::RightButtonReleaseEvent, 60 + moved, 50 + moved);
  QCOMPARE(asked.Count, menus);
  if (menus)
  {
    // Asked for the menu of this slice view at the clicked point.
    QCOMPARE(asked.View, static_cast<vtkKSDLAbstractViewNode*>(view.sliceNode()));
    QCOMPARE(asked.Display[0], 60 + moved);
    QCOMPARE(asked.Display[1], 50 + moved);
    QVERIFY(asked.WorldValid);
    double ras[3];
    int pane = 0;
    QVERIFY(view.Style->GetRASAtDisplayPosition(60 + moved, 50 + moved, ras, pane));
    for (int i = 0; i < 3; ++i)
    {
      QCOMPARE(asked.World[i], ras[i]);
    }
  }
  // The button still zooms by the way it moved (a click not at all).
  QCOMPARE(view.sliceNode()->GetFieldOfView()[0] != fieldOfView, !taken && moved > 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::observingAgainInsideNodeEvent()
{
  // The node's observers, in order: one that changes the node once more
  // from inside its first modified event, the manager, and a probe. The
  // manager observes the node again from inside the inner event: the outer
  // event must still reach the manager and the probe, once each.
  vtkNew<vtkKSDLTextNode> node;
  struct Counts
  {
    vtkKSDLTextNode* Node = nullptr;
    int Nester = 0;
    int Probe = 0;
    QStringList Order;
  } counts;
  counts.Node = node;
  vtkNew<vtkCallbackCommand> nester;
  nester->SetClientData(&counts);
  nester->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    auto* c = static_cast<Counts*>(clientData);
    if (++c->Nester == 1)
    {
      c->Node->SetText("inner");
    }
  });
  node->AddObserver(vtkCommand::ModifiedEvent, nester);
  vtkNew<vtkTestReobservingDisplayableManager> manager;
  manager->Watch(node);
  vtkNew<vtkCallbackCommand> probe;
  probe->SetClientData(&counts);
  probe->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    auto* c = static_cast<Counts*>(clientData);
    ++c->Probe;
    c->Order << "probe";
  });
  node->AddObserver(vtkCommand::ModifiedEvent, probe);

  node->SetText("outer");
  QCOMPARE(counts.Nester, 2);
  QCOMPARE(manager->Seen, 2);
  QCOMPARE(counts.Probe, 2);
  // Still observed, in its place among the observers: one more change is
  // seen once, before the probe.
  manager->Order = &counts.Order;
  counts.Order.clear();
  node->SetText("again");
  QCOMPARE(manager->Seen, 3);
  QCOMPARE(counts.Order, QStringList({ "manager", "probe" }));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::observedNodesTakenOffExactly()
{
  // The view node is followed on its own: observing it as well, then no
  // longer, leaves its modified events reaching the manager as the view's.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> view;
  scene->AddNode(view);
  auto manager = vtkSmartPointer<vtkTestObservingDisplayableManager>::New();
  manager->SetKSDLDisplayableNode(view);
  manager->Watch(view);
  view->Modified();
  QCOMPARE(manager->Seen[view], 2); // as the view node, and as an observed node
  QCOMPARE(manager->ViewModified, 2);
  manager->Unwatch(view);
  view->Modified();
  QCOMPARE(manager->Seen[view], 3);
  QCOMPARE(manager->ViewModified, 3);

  // Other events replace the ones observed; taking the node off leaves the
  // node's other observers in place.
  vtkNew<vtkKSDLTextNode> node;
  scene->AddNode(node);
  vtkNew<vtkCallbackCommand> other;
  int otherSeen = 0;
  other->SetClientData(&otherSeen);
  other->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  node->AddObserver(vtkCommand::ModifiedEvent, other);
  manager->Watch(node, { vtkCommand::ModifiedEvent, vtkKSDLNode::ReferenceAddedEvent });
  manager->Watch(node, { vtkCommand::ModifiedEvent, vtkKSDLNode::ReferenceAddedEvent }); // unchanged
  node->Modified();
  node->InvokeEvent(vtkKSDLNode::ReferenceAddedEvent);
  QCOMPARE(manager->Seen[node], 2);
  manager->Watch(node, { vtkKSDLNode::ReferenceAddedEvent });
  node->Modified();
  QCOMPARE(manager->Seen[node], 2);
  node->InvokeEvent(vtkKSDLNode::ReferenceAddedEvent);
  QCOMPARE(manager->Seen[node], 3);
  // An event asked for twice is seen twice.
  manager->Watch(node, { vtkKSDLNode::ReferenceAddedEvent, vtkKSDLNode::ReferenceAddedEvent });
  node->InvokeEvent(vtkKSDLNode::ReferenceAddedEvent);
  QCOMPARE(manager->Seen[node], 5);
  manager->Unwatch(node);
  node->Modified();
  node->InvokeEvent(vtkKSDLNode::ReferenceAddedEvent);
  QCOMPARE(manager->Seen[node], 5);
  QCOMPARE(otherSeen, 3);
  QVERIFY(!node->HasObserver(vtkKSDLNode::ReferenceAddedEvent));

  // A node deleted while observed (never in the scene) is let go safely, and
  // the manager's end takes its observers off the nodes that remain.
  {
    vtkNew<vtkKSDLTextNode> shortLived;
    manager->Watch(shortLived);
  }
  manager->Watch(node);
  manager->UnwatchAll();
  node->Modified();
  QCOMPARE(manager->Seen[node], 5);
  QCOMPARE(otherSeen, 4);
  manager->Watch(node, { vtkKSDLNode::ReferenceAddedEvent });
  QVERIFY(node->HasObserver(vtkKSDLNode::ReferenceAddedEvent));
  manager = nullptr;
  QVERIFY(!node->HasObserver(vtkKSDLNode::ReferenceAddedEvent));
  QVERIFY(node->HasObserver(vtkCommand::ModifiedEvent, other));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::observedNodesHoldLittle()
{
  // What observing a node for four events costs, beyond one observer the
  // node holds: the manager's map entry and the node's weak reference
  // (managers observe thousands of nodes, for three or four events each).
  const int count = 2000;
  const std::vector<unsigned long> events = { vtkCommand::ModifiedEvent, vtkKSDLNode::ReferenceAddedEvent,
    vtkKSDLNode::ReferenceModifiedEvent, vtkKSDLNode::ReferenceRemovedEvent };
  std::vector<vtkSmartPointer<vtkKSDLTextNode>> nodes;
  std::vector<vtkSmartPointer<vtkKSDLTextNode>> plainNodes;
  for (int i = 0; i < count; ++i)
  {
    nodes.push_back(vtkSmartPointer<vtkKSDLTextNode>::New());
    plainNodes.push_back(vtkSmartPointer<vtkKSDLTextNode>::New());
  }
  vtkNew<vtkTestObservingDisplayableManager> manager;
  vtkNew<vtkCallbackCommand> plain;
  // One observer added straight to each of other nodes: what VTK holds for it.
  const size_t plainBefore = heapBytes();
  for (const auto& node : plainNodes)
  {
    node->AddObserver(vtkCommand::ModifiedEvent, plain);
  }
  const size_t plainBytes = heapBytes() - plainBefore;
  const size_t before = heapBytes();
  for (const auto& node : nodes)
  {
    manager->Watch(node, events);
  }
  const size_t bytes = heapBytes() - before;
  QVERIFY(bytes > plainBytes);
  const double perNode = static_cast<double>(bytes - plainBytes) / count;
  // A map entry (64 bytes) and the weak reference's slot in the node, with
  // the allocator's rounding (a record per event and its tag took 240).
  QVERIFY2(perNode <= 128.0, qPrintable(QString("%1 bytes a node").arg(perNode)));
  // Still observed for each of the events.
  nodes.back()->Modified();
  nodes.back()->InvokeEvent(vtkKSDLNode::ReferenceRemovedEvent);
  QCOMPARE(manager->Seen[nodes.back()], 2);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::orthographicFramesPerspectiveView()
{
  // A sphere at the focal point of a camera that was never reset: switched
  // to orthographic rendering, the view shows it at the same size.
  RenderSetup setup(120, 100);
  setup.Renderer->SetBackground(0, 0, 0);
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(40.0);
  sphere->SetThetaResolution(32);
  sphere->SetPhiResolution(32);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  actor->GetProperty()->LightingOff();
  actor->GetProperty()->SetColor(1.0, 1.0, 1.0);
  setup.Renderer->AddActor(actor);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetLayoutName("1");
  scene->AddNode(viewNode);
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLCameraDisplayableManager"));
  group->SetKSDLDisplayableNode(viewNode);
  vtkKSDLCameraNode* cameraNode =
    vtkKSDLCameraDisplayableManager::SafeDownCast(group->GetNthDisplayableManager(0))->GetCameraNode();
  QVERIFY(cameraNode);
  cameraNode->SetFocalPoint(0.0, 0.0, 0.0);
  cameraNode->SetPosition(0.0, -500.0, 0.0);
  cameraNode->SetViewUp(0.0, 0.0, 1.0);
  // Lit columns of the middle row.
  auto width = [&setup]() {
    std::vector<unsigned char> rgb = setup.frame();
    int lit = 0;
    for (int x = 0; x < 120; ++x)
    {
      lit += rgb[3 * (50 * 120 + x)] > 128 ? 1 : 0;
    }
    return lit;
  };
  const int perspective = width();
  QVERIFY2(perspective > 10 && perspective < 110, qPrintable(QString::number(perspective)));

  viewNode->SetRenderMode(vtkKSDLViewNode::Orthographic);
  QCOMPARE(cameraNode->GetParallelProjection(), 1);
  const double expectedScale = 500.0 * std::tan(vtkMath::RadiansFromDegrees(0.5 * cameraNode->GetViewAngle()));
  QVERIFY(std::fabs(cameraNode->GetParallelScale() - expectedScale) < 1e-6 * expectedScale);
  const int orthographic = width();
  QVERIFY2(std::abs(orthographic - perspective) <= 3,
    qPrintable(QString("%1 vs %2").arg(orthographic).arg(perspective)));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::cameraManagerSyncsNode()
{
  RenderSetup setup;
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetLayoutName("1");
  scene->AddNode(viewNode);
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLCameraDisplayableManager"));
  group->SetKSDLDisplayableNode(viewNode);
  auto* manager = vtkKSDLCameraDisplayableManager::SafeDownCast(group->GetNthDisplayableManager(0));
  // A camera node was made for the view.
  vtkKSDLCameraNode* cameraNode = manager->GetCameraNode();
  QVERIFY(cameraNode);
  QCOMPARE(QString(cameraNode->GetLayoutName()), QString("1"));
  QCOMPARE(cameraNode->GetScene(), scene.GetPointer());
  QCOMPARE(vtkKSDLCameraDisplayableManager::FindCameraNode(scene, "1"), cameraNode);
  QCOMPARE(setup.Renderer->GetActiveCamera(), cameraNode->GetCamera());
  // Node edits move the view's camera.
  cameraNode->SetPosition(0.0, -500.0, 0.0);
  QCOMPARE(setup.Renderer->GetActiveCamera()->GetPosition()[1], -500.0);
  // Orthographic rendering.
  viewNode->SetRenderMode(vtkKSDLViewNode::Orthographic);
  QCOMPARE(cameraNode->GetParallelProjection(), 1);
  // A camera node of the same layout name already in the scene is used.
  vtkNew<vtkKSDLScene> scene2;
  vtkNew<vtkKSDLCameraNode> existing;
  existing->SetLayoutName("2");
  scene2->AddNode(existing);
  vtkNew<vtkKSDLViewNode> viewNode2;
  viewNode2->SetLayoutName("2");
  scene2->AddNode(viewNode2);
  group->SetKSDLDisplayableNode(viewNode2);
  QCOMPARE(manager->GetCameraNode(), existing.GetPointer());
  QCOMPARE(setup.Renderer->GetActiveCamera(), existing->GetCamera());
  QCOMPARE(scene2->GetNumberOfNodesByClass("vtkKSDLCameraNode"), 1);
  scene2->RemoveNode(existing);
  QVERIFY(setup.Renderer->GetActiveCamera() != nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::cameraManagerFollowsTheViewsCamera()
{
  RenderSetup setup;
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetLayoutName("1");
  scene->AddNode(viewNode);
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLCameraDisplayableManager"));
  group->SetKSDLDisplayableNode(viewNode);
  auto* manager = vtkKSDLCameraDisplayableManager::SafeDownCast(group->GetNthDisplayableManager(0));
  vtkKSDLCameraNode* first = manager->GetCameraNode();
  QVERIFY(first);
  // Another camera given the view's name (the Cameras panel does so)
  // becomes the view's camera.
  vtkNew<vtkKSDLCameraNode> second;
  second->SetPosition(0.0, 0.0, 700.0);
  scene->AddNode(second);
  QCOMPARE(manager->GetCameraNode(), first);
  second->SetLayoutName("1");
  QCOMPARE(manager->GetCameraNode(), second.GetPointer());
  QCOMPARE(setup.Renderer->GetActiveCamera(), second->GetCamera());
  QCOMPARE(QString(first->GetLayoutName()), QString());
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLCameraNode"), 2);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::threeDStyleRotateZoomPan()
{
  RenderSetup setup;
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetLayoutName("1");
  scene->AddNode(viewNode);
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  group->AddDisplayableManager("vtkKSDLCameraDisplayableManager");
  group->AddDisplayableManager("vtkKSDLModelDisplayableManager");
  group->SetKSDLDisplayableNode(viewNode);
  const double white[3] = { 1, 1, 1 };
  addCube(scene, white, 20.0);
  vtkNew<vtkKSDLThreeDViewInteractorStyle> style;
  style->SetDisplayableManagers(group);
  setup.Interactor->SetInteractorStyle(style);
  vtkKSDLCameraNode* cameraNode = style->GetCameraNode();
  QVERIFY(cameraNode);
  cameraNode->SetFocalPoint(0, 0, 0);
  cameraNode->SetPosition(0, -200, 0);
  cameraNode->SetViewUp(0, 0, 1);
  setup.Window->Render();
  auto mouse = [&](unsigned long event, int x, int y) {
    setup.Interactor->SetEventInformation(x, y, 0, 0);
    setup.Interactor->InvokeEvent(event);
  };
  int modified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modified);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  cameraNode->AddObserver(vtkCommand::ModifiedEvent, counter);

  // Left drag 20 px to the right: 10 degrees of azimuth around the focal point.
  mouse(vtkCommand::LeftButtonPressEvent, 60, 50);
  QCOMPARE(cameraNode->GetInteracting(), 1);
  mouse(vtkCommand::MouseMoveEvent, 80, 50);
  mouse(vtkCommand::LeftButtonReleaseEvent, 80, 50);
  QCOMPARE(cameraNode->GetInteracting(), 0);
  double position[3];
  cameraNode->GetPosition(position);
  QVERIFY(modified > 0);
  QVERIFY(std::abs(std::sqrt(position[0] * position[0] + position[1] * position[1]) - 200.0) < 1e-6);
  QVERIFY(std::abs(std::atan2(std::abs(position[0]), -position[1]) * 180.0 / vtkMath::Pi() - 10.0) < 1e-6);
  QVERIFY(std::abs(position[2]) < 1e-6);

  // Wheel forward zooms in by the wheel factor.
  const double distance = cameraNode->GetCamera()->GetDistance();
  mouse(vtkCommand::MouseWheelForwardEvent, 60, 50);
  QVERIFY(std::abs(cameraNode->GetCamera()->GetDistance() - distance / style->GetWheelZoomFactor()) < 1e-6);
  // Right drag down zooms out.
  const double distance2 = cameraNode->GetCamera()->GetDistance();
  mouse(vtkCommand::RightButtonPressEvent, 60, 50);
  mouse(vtkCommand::MouseMoveEvent, 60, 40);
  mouse(vtkCommand::RightButtonReleaseEvent, 60, 40);
  QVERIFY(cameraNode->GetCamera()->GetDistance() > distance2);

  // Middle drag pans: focal point and position move together, distance kept.
  double focal0[3];
  cameraNode->GetFocalPoint(focal0);
  const double distance3 = cameraNode->GetCamera()->GetDistance();
  mouse(vtkCommand::MiddleButtonPressEvent, 60, 50);
  mouse(vtkCommand::MouseMoveEvent, 70, 50);
  mouse(vtkCommand::MiddleButtonReleaseEvent, 70, 50);
  double focal1[3];
  cameraNode->GetFocalPoint(focal1);
  QVERIFY(std::abs(focal1[0] - focal0[0]) + std::abs(focal1[1] - focal0[1]) > 1e-3);
  QVERIFY(std::abs(focal1[2] - focal0[2]) < 1e-6);
  QVERIFY(std::abs(cameraNode->GetCamera()->GetDistance() - distance3) < 1e-6);

  // Without the camera manager, an explicit node is updated from the renderer's camera.
  vtkNew<vtkKSDLCameraNode> other;
  style->SetCameraNode(other);
  setup.Renderer->SetActiveCamera(vtkSmartPointer<vtkCamera>::New());
  setup.Renderer->GetActiveCamera()->SetPosition(0, -100, 0);
  mouse(vtkCommand::MouseWheelForwardEvent, 60, 50);
  QVERIFY(std::abs(other->GetCamera()->GetDistance() - 100.0 / style->GetWheelZoomFactor()) < 1e-6);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelSliceProjection()
{
  // A cube of side 20 around the origin, the axial slice 30 mm above it:
  // no intersection, but the projections show the cube's square where it
  // lies under the slice, plain in the model's colour or in the colour the
  // distance to the slice (-40 to -20 mm) has in the distance table.
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLModelSliceDisplayableManager"));
  view.sliceNode()->SetOrientation("Axial");
  const double red[3] = { 1.0, 0.0, 0.0 };
  vtkKSDLModelNode* model = addCube(view.Scene, red, 20.0);
  view.sliceNode()->SetSliceOffset(30.0);
  auto centre = [&view]() {
    const double ras[3] = { 0.0, 0.0, 30.0 };
    double xyz[3];
    vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(view.sliceNode(), ras, xyz);
    const std::vector<unsigned char> rgb = view.frame();
    const unsigned char* p = &rgb[3 * (int(std::floor(xyz[1] + 0.5)) * 120 + int(std::floor(xyz[0] + 0.5)))];
    return std::array<int, 3>{ p[0], p[1], p[2] };
  };
  vtkKSDLModelDisplayNode* display = vtkKSDLModelDisplayNode::SafeDownCast(model->GetDisplayNode());
  QCOMPARE(centre()[0], 0);

  display->SetSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayProjection);
  std::array<int, 3> shown = centre();
  QVERIFY2(shown[0] > 200 && shown[1] == 0 && shown[2] == 0,
    qPrintable(QString("%1 %2 %3").arg(shown[0]).arg(shown[1]).arg(shown[2])));

  // Green below the slice, blue above it.
  vtkNew<vtkKSDLColorTableNode> distanceColors;
  distanceColors->SetTypeToUser();
  distanceColors->SetNumberOfColors(2);
  distanceColors->SetColor(0, "below", 0.0, 1.0, 0.0, 1.0);
  distanceColors->SetColor(1, "above", 0.0, 0.0, 1.0, 1.0);
  distanceColors->GetLookupTable()->SetRange(-100.0, 100.0);
  view.Scene->AddNode(distanceColors);
  display->SetAndObserveDistanceEncodedProjectionColorNodeID(distanceColors->GetID());
  display->SetSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection);
  shown = centre();
  QVERIFY2(shown[0] == 0 && shown[1] > 200 && shown[2] == 0,
    qPrintable(QString("%1 %2 %3").arg(shown[0]).arg(shown[1]).arg(shown[2])));
  // Back to the intersection: nothing at this offset.
  display->SetSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayIntersection);
  shown = centre();
  QVERIFY(shown[0] == 0 && shown[1] == 0 && shown[2] == 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelSliceIntersection()
{
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLModelSliceDisplayableManager"));
  view.sliceNode()->SetOrientation("Axial");
  const double red[3] = { 1.0, 0.0, 0.0 };
  // Cube of side 20 around the origin: the axial plane cuts a 20 mm square.
  vtkKSDLModelNode* model = addCube(view.Scene, red, 20.0);
  auto* manager = vtkKSDLModelSliceDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLModelSliceDisplayableManager"));
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 1);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  std::vector<unsigned char> rgb = view.frame();
  auto redAt = [&](const double ras[3]) {
    double xyz[3];
    vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(view.sliceNode(), ras, xyz);
    const int x = int(std::floor(xyz[0] + 0.5));
    const int y = int(std::floor(xyz[1] + 0.5));
    int hits = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
      {
        const unsigned char* p = &rgb[3 * ((y + dy) * 120 + x + dx)];
        hits += (p[0] > 200 && p[1] == 0 && p[2] == 0) ? 1 : 0;
      }
    return hits > 0;
  };
  const double edge[3] = { 10.0, 0.0, 0.0 };
  const double edge2[3] = { 0.0, -10.0, 0.0 };
  const double inside[3] = { 0.0, 0.0, 0.0 };
  QVERIFY(redAt(edge));
  QVERIFY(redAt(edge2));
  QVERIFY(!redAt(inside));
  // Moving the slice past the cube: no intersection, nothing drawn (the
  // model keeps its record); back, it is cut again.
  QVERIFY(manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID()));
  view.sliceNode()->SetSliceOffset(30.0);
  rgb = view.frame();
  QVERIFY(!redAt(edge));
  QVERIFY(!manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID()));
  QCOMPARE(manager->GetNumberOfActors(), 0);
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 1);
  view.sliceNode()->SetSliceOffset(0.0);
  rgb = view.frame();
  QVERIFY(redAt(edge));
  vtkActor2D* actor = manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID());
  QVERIFY(actor);

  // Under a transform moving it 15 mm right, the square's edges are at 5 and 25.
  vtkNew<vtkKSDLLinearTransformNode> transform;
  view.Scene->AddNode(transform);
  vtkNew<vtkMatrix4x4> shift;
  shift->SetElement(0, 3, 15.0);
  transform->SetMatrixTransformToParent(shift);
  model->SetAndObserveTransformNodeID(transform->GetID());
  rgb = view.frame();
  const double shifted[3] = { 25.0, 0.0, 0.0 };
  const double leftEdge[3] = { -10.0, 0.0, 0.0 };
  QVERIFY(redAt(shifted));
  QVERIFY(!redAt(leftEdge));
  // The transform changes again: the intersection follows.
  shift->SetElement(0, 3, 0.0);
  transform->SetMatrixTransformToParent(shift);
  rgb = view.frame();
  QVERIFY(!redAt(shifted));
  QVERIFY(redAt(leftEdge));
  QCOMPARE(manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID()), actor);

  // In a hidden folder.
  vtkIdType modelItem = 0;
  vtkKSDLFolderDisplayNode* folder = putInNewFolder(view.Scene, model, modelItem);
  QVERIFY(folder);
  folder->SetVisibility(0);
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 0);
  QCOMPARE(manager->GetNumberOfActors(), 0);
  folder->SetVisibility(1);
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 1);
  QCOMPARE(manager->GetNumberOfActors(), 1);

  // Hidden in 2D.
  model->GetDisplayNode()->SetVisibility2D(0);
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 0);
  QCOMPARE(manager->GetNumberOfActors(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelSliceCutsKeepNoFiltersOrMeshes()
{
  // Each shown model's drawing in a slice view runs its mesh, as it is,
  // through the view's own filters (a cutter and transform filters per
  // model and view made scenes of thousands of models cost hundreds of
  // megabytes), and the intersections of one line width are drawn together
  // from a producer with no input of its own. Once the models are gone,
  // nothing in the view holds their meshes (nor the moved copy of a
  // transformed one). None of it reports an error.
  vtkNew<vtkTestCountingOutputWindow> output;
  struct OutputSwap
  {
    vtkSmartPointer<vtkOutputWindow> Previous = vtkOutputWindow::GetInstance();
    explicit OutputSwap(vtkOutputWindow* window) { vtkOutputWindow::SetInstance(window); }
    ~OutputSwap() { vtkOutputWindow::SetInstance(this->Previous); }
  } swap(output);
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLModelSliceDisplayableManager"));
  view.sliceNode()->SetOrientation("Axial");
  auto* manager = vtkKSDLModelSliceDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLModelSliceDisplayableManager"));
  QVERIFY(manager);
  const double red[3] = { 1.0, 0.0, 0.0 };
  vtkKSDLModelNode* plain = addCube(view.Scene, red, 20.0);
  vtkKSDLModelNode* moved = addCube(view.Scene, red, 40.0);
  vtkNew<vtkKSDLLinearTransformNode> transform;
  view.Scene->AddNode(transform);
  vtkNew<vtkMatrix4x4> shift;
  shift->SetElement(0, 3, 15.0);
  transform->SetMatrixTransformToParent(shift);
  moved->SetAndObserveTransformNodeID(transform->GetID());
  view.frame();
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 2);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  vtkActor2D* shared = manager->GetActorByDisplayNodeID(plain->GetDisplayNode()->GetID());
  QVERIFY(shared && shared->GetMapper());
  QCOMPARE(manager->GetActorByDisplayNodeID(moved->GetDisplayNode()->GetID()), shared);
  vtkAlgorithm* producer = shared->GetMapper()->GetInputAlgorithm();
  QVERIFY(producer);
  QCOMPARE(producer->GetNumberOfInputPorts(), 0);
  vtkPolyData* drawn = vtkPolyData::SafeDownCast(producer->GetOutputDataObject(0));
  QVERIFY(drawn);
  const double sides[2] = { 20.0, 40.0 };
  const double offsets[2] = { 0.0, 15.0 };
  int index = 0;
  vtkIdType linesDrawn = 0;
  for (vtkKSDLModelNode* model : { plain, moved })
  {
    // What it drew: the square the plane cuts, in display coordinates.
    vtkNew<vtkPolyData> cut;
    QVERIFY(manager->GetIntersection(model->GetDisplayNode()->GetID(), cut));
    QVERIFY(cut->GetNumberOfLines() > 0);
    linesDrawn += cut->GetNumberOfLines();
    // Its points merged (the cube's faces hold points of their own): one
    // closed ring, as many points as segments, whatever the merging grid.
    QCOMPARE(cut->GetNumberOfPoints(), cut->GetNumberOfLines());
    double bounds[6];
    cut->GetBounds(bounds);
    const double corner[3] = { offsets[index] - sides[index] / 2, -sides[index] / 2, 0.0 };
    const double opposite[3] = { offsets[index] + sides[index] / 2, sides[index] / 2, 0.0 };
    double low[3], high[3];
    vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(view.sliceNode(), corner, low);
    vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(view.sliceNode(), opposite, high);
    QVERIFY(std::abs(bounds[1] - bounds[0] - std::abs(high[0] - low[0])) < 1e-6);
    QVERIFY(std::abs(bounds[3] - bounds[2] - std::abs(high[1] - low[1])) < 1e-6);
    // The mesh keeps no table of its cells from the cut (8 bytes a cell,
    // megabytes over thousands of models).
    QVERIFY(vtkPolyData::SafeDownCast(model->GetMesh())->NeedToBuildCells());
    ++index;
  }
  // The shared actor drew both squares, each line once.
  QCOMPARE(drawn->GetNumberOfLines(), linesDrawn);
  // A slice past both cubes: nothing drawn, no actor left (an actor and a
  // mapper for each model the plane misses in each view cost about 10 kB
  // each); back through them, they are cut and drawn again.
  view.sliceNode()->SetSliceOffset(30.0);
  view.frame();
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 2);
  QCOMPARE(manager->GetNumberOfActors(), 0);
  for (vtkKSDLModelNode* model : { plain, moved })
  {
    vtkNew<vtkPolyData> cut;
    QVERIFY(!manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID()));
    QVERIFY(!manager->GetIntersection(model->GetDisplayNode()->GetID(), cut));
  }
  view.sliceNode()->SetSliceOffset(0.0);
  view.frame();
  QCOMPARE(manager->GetNumberOfActors(), 1);
  for (vtkKSDLModelNode* model : { plain, moved })
  {
    vtkActor2D* actor = manager->GetActorByDisplayNodeID(model->GetDisplayNode()->GetID());
    QVERIFY(actor && actor->GetMapper() && actor->GetVisibility());
    vtkNew<vtkPolyData> cut;
    QVERIFY(manager->GetIntersection(model->GetDisplayNode()->GetID(), cut));
    QVERIFY(cut->GetNumberOfLines() > 0);
  }
  // Flattened onto the slice, then coloured by the distance to it.
  auto* plainDisplay = vtkKSDLModelDisplayNode::SafeDownCast(plain->GetDisplayNode());
  plainDisplay->SetSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayProjection);
  view.frame();
  vtkNew<vtkKSDLColorTableNode> distanceColors;
  distanceColors->SetTypeToUser();
  distanceColors->SetNumberOfColors(2);
  distanceColors->SetColor(0, "below", 0.0, 1.0, 0.0, 1.0);
  distanceColors->SetColor(1, "above", 0.0, 0.0, 1.0, 1.0);
  view.Scene->AddNode(distanceColors);
  plainDisplay->SetAndObserveDistanceEncodedProjectionColorNodeID(distanceColors->GetID());
  plainDisplay->SetSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection);
  view.frame();
  vtkPolyData* flattened = vtkPolyData::SafeDownCast(
    manager->GetActorByDisplayNodeID(plainDisplay->GetID())->GetMapper()->GetInputAlgorithm()->GetOutputDataObject(0));
  QVERIFY(flattened && flattened->GetNumberOfPolys() > 0 && flattened->GetPointData()->GetScalars());
  vtkWeakPointer<vtkPointSet> plainMesh = plain->GetMesh();
  vtkWeakPointer<vtkPointSet> movedMesh = moved->GetMesh();
  for (vtkKSDLModelNode* model : { plain, moved })
  {
    view.Scene->RemoveNode(model->GetDisplayNode());
    view.Scene->RemoveNode(model);
  }
  view.frame();
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 0);
  QCOMPARE(manager->GetNumberOfActors(), 0);
  QVERIFY(!plainMesh);
  QVERIFY(!movedMesh);
  QCOMPARE(output->Errors, 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelSliceOneModelAtATime()
{
  // Three nested cubes (sides 20, 40 and 60) cut by the axial plane: three
  // squares. Adding, changing and removing models updates the model concerned
  // only; a batch of changes rebuilds once at its end.
  SliceViewSetup view;
  vtkNew<vtkTestCountingModelSliceDisplayableManager> manager;
  view.Group->AddDisplayableManager(manager);
  view.sliceNode()->SetOrientation("Axial");
  const int rebuilds = manager->Rebuilds;
  const double red[3] = { 1.0, 0.0, 0.0 };
  std::vector<vtkKSDLModelNode*> models;
  for (double side : { 20.0, 40.0, 60.0 })
  {
    models.push_back(addCube(view.Scene, red, side));
  }
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 3);
  auto colorAt = [&view](double x) {
    const double ras[3] = { x, 0.0, 0.0 };
    double xyz[3];
    vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(view.sliceNode(), ras, xyz);
    const std::vector<unsigned char> rgb = view.frame();
    const int px = int(std::floor(xyz[0] + 0.5));
    const int py = int(std::floor(xyz[1] + 0.5));
    // The brightest of the pixels around the point, channel by channel.
    std::array<int, 3> color = { 0, 0, 0 };
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        for (int c = 0; c < 3; ++c)
          color[c] = std::max(color[c], int(rgb[3 * ((py + dy) * 120 + px + dx) + c]));
    return color;
  };
  QVERIFY(colorAt(10.0)[0] > 200);
  QVERIFY(colorAt(20.0)[0] > 200);
  QVERIFY(colorAt(30.0)[0] > 200);

  // The middle cube turns green: only its square changes.
  vtkActor2D* inner = manager->GetActorByDisplayNodeID(models[0]->GetDisplayNode()->GetID());
  models[1]->GetDisplayNode()->SetColor(0.0, 1.0, 0.0);
  QVERIFY(colorAt(20.0)[1] > 200 && colorAt(20.0)[0] == 0);
  QVERIFY(colorAt(10.0)[0] > 200 && colorAt(10.0)[1] == 0);
  QCOMPARE(manager->GetActorByDisplayNodeID(models[0]->GetDisplayNode()->GetID()), inner);

  // The outer cube's display node goes to the inner cube's model: drawn
  // with the inner mesh, nothing left at the outer square.
  const std::string outerDisplay = models[2]->GetDisplayNode()->GetID();
  models[2]->RemoveAllDisplayNodeIDs();
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 2);
  QVERIFY(colorAt(30.0)[0] == 0);
  models[0]->AddAndObserveDisplayNodeID(outerDisplay.c_str());
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 3);
  QVERIFY(colorAt(30.0)[0] == 0);

  // The middle model removed from the scene; its display node removed too.
  view.Scene->RemoveNode(models[1]);
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 2);
  QVERIFY(colorAt(20.0)[1] == 0);
  view.Scene->RemoveNode(view.Scene->GetNodeByID(outerDisplay.c_str()));
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 1);
  QVERIFY(colorAt(10.0)[0] > 200);
  QCOMPARE(manager->Rebuilds, rebuilds);

  // Models added in a batch: one rebuild at its end.
  view.Scene->StartState(vtkKSDLScene::BatchProcessState);
  addCube(view.Scene, red, 40.0);
  addCube(view.Scene, red, 60.0);
  QCOMPARE(manager->Rebuilds, rebuilds);
  view.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(manager->Rebuilds, rebuilds + 1);
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 3);
  QVERIFY(colorAt(20.0)[0] > 200);
  QVERIFY(colorAt(30.0)[0] > 200);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelSliceManyModelsFewActors()
{
  // 60 small cubes, half of them on the slice and half 50 mm above it; the
  // cut ones drawn with line widths 1 and 3. A view holds one actor (and
  // mapper) for each line width, whatever the number of models, and none
  // for the models the plane misses; a projection has its own.
  SliceViewSetup view;
  vtkNew<vtkKSDLModelSliceDisplayableManager> manager;
  view.Group->AddDisplayableManager(manager);
  view.sliceNode()->SetOrientation("Axial");
  vtkPropCollection* props = view.Renderer->GetViewProps();
  view.frame();
  const int propsBefore = props->GetNumberOfItems();
  const int count = 60;
  const double red[3] = { 1.0, 0.0, 0.0 };
  std::vector<vtkKSDLModelNode*> models;
  for (int i = 0; i < count; ++i)
  {
    const double center[3] = { -45.0 + 6.0 * (i / 2 % 10), -30.0 + 12.0 * (i / 20), i % 2 ? 50.0 : 0.0 };
    models.push_back(addCubeAt(view.Scene, red, 4.0, center));
    vtkKSDLModelDisplayNode::SafeDownCast(models.back()->GetDisplayNode())
      ->SetSliceIntersectionThickness(i / 2 % 2 == 0 ? 1 : 3);
  }
  view.frame();
  QCOMPARE(manager->GetNumberOfDisplayNodes(), count);
  QCOMPARE(props->GetNumberOfItems(), propsBefore + 2);
  QCOMPARE(manager->GetNumberOfActors(), 2);
  QCOMPARE(manager->GetNumberOfCutsMade(), count / 2);
  // Each cut square (4 segments at least) drawn once, by the actor of its width.
  std::set<vtkActor2D*> actors;
  std::map<vtkActor2D*, vtkIdType> lines;
  for (int i = 0; i < count; ++i)
  {
    const char* id = models[i]->GetDisplayNode()->GetID();
    vtkNew<vtkPolyData> cut;
    QCOMPARE(manager->GetIntersection(id, cut), i % 2 == 0);
    QCOMPARE(manager->GetActorByDisplayNodeID(id) != nullptr, i % 2 == 0);
    if (i % 2 == 0)
    {
      QVERIFY(cut->GetNumberOfLines() >= 4);
      vtkActor2D* actor = manager->GetActorByDisplayNodeID(id);
      QCOMPARE(double(actor->GetProperty()->GetLineWidth()), i / 2 % 2 == 0 ? 1.0 : 3.0);
      actors.insert(actor);
      lines[actor] += cut->GetNumberOfLines();
    }
  }
  QCOMPARE(int(actors.size()), 2);
  for (vtkActor2D* actor : actors)
  {
    QVERIFY(props->IsItemPresent(actor));
    auto* drawn = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInputDataObject(0, 0));
    QVERIFY(drawn);
    QCOMPARE(drawn->GetNumberOfLines(), lines[actor]);
  }

  // Every model's colour changed between two renders: the lines of each
  // width put together once, nothing cut again.
  int cuts = manager->GetNumberOfCutsMade();
  int made = manager->GetNumberOfLinesMade();
  for (vtkKSDLModelNode* model : models)
  {
    model->GetDisplayNode()->SetColor(0.0, 1.0, 0.0);
  }
  view.frame();
  QCOMPARE(manager->GetNumberOfCutsMade(), cuts);
  QCOMPARE(manager->GetNumberOfLinesMade(), made + 2);
  // One model's mesh changed: only it is cut again, only its lines made again.
  models[0]->GetPolyData()->Modified();
  view.frame();
  QCOMPARE(manager->GetNumberOfCutsMade(), cuts + 1);
  QCOMPARE(manager->GetNumberOfLinesMade(), made + 3);
  // A render with nothing changed makes nothing.
  view.frame();
  QCOMPARE(manager->GetNumberOfCutsMade(), cuts + 1);
  QCOMPARE(manager->GetNumberOfLinesMade(), made + 3);

  // One of them projected: an actor of its own.
  vtkKSDLModelDisplayNode::SafeDownCast(models[2]->GetDisplayNode())
    ->SetSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayProjection);
  view.frame();
  QCOMPARE(props->GetNumberOfItems(), propsBefore + 3);
  QVERIFY(!actors.count(manager->GetActorByDisplayNodeID(models[2]->GetDisplayNode()->GetID())));
  // The slice through the other half: those are cut (in widths 1 and 3 too).
  cuts = manager->GetNumberOfCutsMade();
  view.sliceNode()->SetSliceOffset(50.0);
  view.frame();
  QCOMPARE(manager->GetNumberOfCutsMade(), cuts + count / 2);
  QCOMPARE(props->GetNumberOfItems(), propsBefore + 3);
  // Past all of them: only the projection is drawn.
  view.sliceNode()->SetSliceOffset(200.0);
  view.frame();
  QCOMPARE(props->GetNumberOfItems(), propsBefore + 1);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  QCOMPARE(manager->GetNumberOfDisplayNodes(), count);
  // Models removed in a batch: their records and actors go.
  view.sliceNode()->SetSliceOffset(0.0);
  view.frame();
  view.Scene->StartState(vtkKSDLScene::BatchProcessState);
  for (vtkKSDLModelNode* model : models)
  {
    view.Scene->RemoveNode(model);
  }
  view.Scene->EndState(vtkKSDLScene::BatchProcessState);
  view.frame();
  QCOMPARE(manager->GetNumberOfDisplayNodes(), 0);
  QCOMPARE(props->GetNumberOfItems(), propsBefore);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelSliceColorsPerModel()
{
  // Three nested cubes (sides 20, 40 and 60) in red, green and blue, drawn
  // together: each square in its own colour and opacity, over black.
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLModelSliceDisplayableManager"));
  auto* manager = vtkKSDLModelSliceDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLModelSliceDisplayableManager"));
  view.sliceNode()->SetOrientation("Axial");
  const double colors[3][3] = { { 1.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 } };
  std::vector<vtkKSDLModelNode*> models;
  std::vector<vtkKSDLModelDisplayNode*> displays;
  for (int i = 0; i < 3; ++i)
  {
    models.push_back(addCube(view.Scene, colors[i], 20.0 * (i + 1)));
    displays.push_back(vtkKSDLModelDisplayNode::SafeDownCast(models.back()->GetDisplayNode()));
  }
  // The pixel of the square's edge x mm right of the centre (drawn at the
  // display coordinate of its point, which falls on the pixels' border: the
  // pixel left of it), \a dx pixels further along the row.
  std::vector<unsigned char> rgb;
  auto colorAt = [&](double x, int dx = 0) {
    const double ras[3] = { x, 0.0, 0.0 };
    double xyz[3];
    vtkKSDLAbstractSliceViewDisplayableManager::ConvertRASToXYZ(view.sliceNode(), ras, xyz);
    const int px = int(std::floor(xyz[0])) + dx;
    const int py = int(std::floor(xyz[1]));
    const unsigned char* p = &rgb[3 * (py * 120 + px)];
    return std::array<int, 3>{ p[0], p[1], p[2] };
  };
  auto near = [](const std::array<int, 3>& found, int r, int g, int b) {
    return std::abs(found[0] - r) <= 2 && std::abs(found[1] - g) <= 2 && std::abs(found[2] - b) <= 2;
  };
  auto text = [](const std::array<int, 3>& c) { return QString("%1 %2 %3").arg(c[0]).arg(c[1]).arg(c[2]); };
  rgb = view.frame();
  QCOMPARE(manager->GetNumberOfActors(), 1);
  QVERIFY2(near(colorAt(10.0), 255, 0, 0), qPrintable(text(colorAt(10.0))));
  QVERIFY2(near(colorAt(20.0), 0, 255, 0), qPrintable(text(colorAt(20.0))));
  QVERIFY2(near(colorAt(30.0), 0, 0, 255), qPrintable(text(colorAt(30.0))));

  // The middle one yellow at half opacity; the others as they were.
  displays[1]->SetColor(1.0, 1.0, 0.0);
  displays[1]->SetSliceIntersectionOpacity(0.5);
  rgb = view.frame();
  QVERIFY2(near(colorAt(20.0), 128, 128, 0), qPrintable(text(colorAt(20.0))));
  QVERIFY2(near(colorAt(10.0), 255, 0, 0), qPrintable(text(colorAt(10.0))));
  QVERIFY2(near(colorAt(30.0), 0, 0, 255), qPrintable(text(colorAt(30.0))));

  // The inner one 5 pixels wide: drawn 2 pixels either side of its edge, by
  // an actor of that width; the outer one still 1 pixel wide.
  QVERIFY(colorAt(10.0, 2)[0] == 0);
  displays[0]->SetSliceIntersectionThickness(5);
  rgb = view.frame();
  QCOMPARE(manager->GetNumberOfActors(), 2);
  QVERIFY2(near(colorAt(10.0, 2), 255, 0, 0), qPrintable(text(colorAt(10.0, 2))));
  QVERIFY2(near(colorAt(10.0, -2), 255, 0, 0), qPrintable(text(colorAt(10.0, -2))));
  QVERIFY(colorAt(30.0, 2)[2] == 0);
  QVERIFY(near(colorAt(30.0), 0, 0, 255));

  // The outer one in a folder giving its colour (white) and opacity (a
  // quarter, times the model's own half).
  displays[2]->SetSliceIntersectionOpacity(0.5);
  vtkIdType modelItem = 0;
  vtkKSDLFolderDisplayNode* folder = putInNewFolder(view.Scene, models[2], modelItem);
  QVERIFY(folder);
  int wasModifying = folder->StartModify();
  folder->SetColor(1.0, 1.0, 1.0);
  folder->SetOpacity(0.25);
  folder->SetApplyDisplayPropertiesOnBranch(true);
  folder->EndModify(wasModifying);
  rgb = view.frame();
  QVERIFY2(near(colorAt(30.0), 32, 32, 32), qPrintable(text(colorAt(30.0))));
  QVERIFY2(near(colorAt(20.0), 128, 128, 0), qPrintable(text(colorAt(20.0))));
  QVERIFY2(near(colorAt(10.0), 255, 0, 0), qPrintable(text(colorAt(10.0))));

  // The middle one shown in another view only: gone from this one alone.
  vtkNew<vtkKSDLSliceNode> otherView;
  otherView->SetLayoutName("Other");
  view.Scene->AddNode(otherView);
  displays[1]->AddViewNodeID(otherView->GetID());
  rgb = view.frame();
  QVERIFY2(near(colorAt(20.0), 0, 0, 0), qPrintable(text(colorAt(20.0))));
  QVERIFY(near(colorAt(10.0), 255, 0, 0));
  displays[1]->AddViewNodeID(view.sliceNode()->GetID());
  rgb = view.frame();
  QVERIFY2(near(colorAt(20.0), 128, 128, 0), qPrintable(text(colorAt(20.0))));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::volumeGlyphs()
{
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLVolumeGlyphSliceDisplayableManager"));
  auto* manager = vtkKSDLVolumeGlyphSliceDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLVolumeGlyphSliceDisplayableManager"));
  QVERIFY(manager);
  view.sliceNode()->SetOrientation("Axial");
  // 40 x 40 x 5 voxels of 1 mm from (-20, -20, -2): every tensor has its
  // major axis (eigenvalue 0.4) along x, the others 0.1.
  vtkNew<vtkImageData> image;
  image->SetDimensions(40, 40, 5);
  image->AllocateScalars(VTK_FLOAT, 9);
  vtkDataArray* tensors = image->GetPointData()->GetScalars();
  const double tensor[9] = { 0.4, 0, 0, 0, 0.1, 0, 0, 0, 0.1 };
  for (vtkIdType i = 0; i < tensors->GetNumberOfTuples(); ++i)
  {
    tensors->SetTuple(i, tensor);
  }
  vtkNew<vtkKSDLDiffusionTensorVolumeNode> volume;
  volume->SetAndObserveImageData(image);
  vtkNew<vtkMatrix4x4> ijkToRas;
  ijkToRas->SetElement(0, 3, -20.0);
  ijkToRas->SetElement(1, 3, -20.0);
  ijkToRas->SetElement(2, 3, -2.0);
  volume->SetIJKToRASMatrix(ijkToRas);
  view.Scene->AddNode(volume);
  vtkNew<vtkKSDLDiffusionTensorVolumeDisplayNode> display;
  view.Scene->AddNode(display);
  volume->SetAndObserveDisplayNodeID(display->GetID());
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> slices = display->AddSliceGlyphDisplayNodes(volume);
  QCOMPARE(int(slices.size()), 3);
  auto* red = vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(slices[0]);
  QVERIFY(red && red->IsDisplayableInView(view.sliceNode()->GetID()));
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = red->GetDiffusionTensorDisplayPropertiesNode();
  QVERIFY(properties);

  auto lit = [&]() {
    std::vector<unsigned char> rgb = view.frame();
    int count = 0;
    for (size_t p = 0; p + 2 < rgb.size(); p += 3)
    {
      count += rgb[p] + rgb[p + 1] + rgb[p + 2] > 60 ? 1 : 0;
    }
    return count;
  };
  // Hidden glyphs (as made): nothing drawn.
  QCOMPARE(manager->GetNumberOfActors(), 0);
  QCOMPARE(lit(), 0);

  // Lines every 5 voxels: 8 x 8 of them, 0.4 x 50 = 20 mm (20 pixels) long
  // along x, in the plane of the slice.
  properties->SetGlyphSpacing(5);
  properties->SetGlyphScaleFactor(50.0);
  properties->SetGlyphGeometry(vtkKSDLDiffusionTensorDisplayPropertiesNode::Lines);
  properties->UpdateGlyphSource();
  red->SetVisibility(1);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  vtkPolyData* glyphs = manager->GetGlyphsByDisplayNodeID(red->GetID());
  QVERIFY(glyphs);
  QCOMPARE(glyphs->GetNumberOfLines(), vtkIdType(64));
  double a[3], b[3];
  glyphs->GetPoint(0, a);
  glyphs->GetPoint(1, b);
  QVERIFY2(std::abs(std::abs(b[0] - a[0]) - 20.0) < 1e-6, qPrintable(QString::number(b[0] - a[0])));
  QVERIFY(std::abs(b[1] - a[1]) < 1e-6);
  // Eight rows of lines overlapping along x: each row about 55 pixels lit.
  const int lines = lit();
  QVERIFY2(lines > 8 * 45, qPrintable(QString::number(lines)));

  // Ellipsoids cover more pixels than lines; wider spacing, fewer glyphs.
  properties->SetGlyphGeometry(vtkKSDLDiffusionTensorDisplayPropertiesNode::Ellipsoids);
  properties->UpdateGlyphSource();
  properties->Modified();
  glyphs = manager->GetGlyphsByDisplayNodeID(red->GetID());
  QVERIFY(glyphs && glyphs->GetNumberOfPolys() > 0);
  const int ellipsoids = lit();
  QVERIFY2(ellipsoids > 2 * lines, qPrintable(QString("%1 %2").arg(ellipsoids).arg(lines)));
  properties->SetGlyphSpacing(10);
  QCOMPARE(manager->GetGlyphsByDisplayNodeID(red->GetID())->GetNumberOfPoints(),
    16 * properties->GetGlyphSource()->GetNumberOfPoints());

  // Solid colour: every glyph pixel in the node's colour; opacity kept.
  red->SetColorMode(vtkKSDLGlyphableVolumeSliceDisplayNode::ColorModeSolid);
  red->SetColor(0.0, 1.0, 0.0);
  red->SetOpacity(0.5);
  std::vector<unsigned char> rgb = view.frame();
  int green = 0, other = 0;
  for (size_t p = 0; p + 2 < rgb.size(); p += 3)
  {
    if (rgb[p] + rgb[p + 1] + rgb[p + 2] > 60)
    {
      (rgb[p + 1] > 100 && rgb[p] < 20 && rgb[p + 2] < 20 ? green : other) += 1;
    }
  }
  QVERIFY2(green > 0 && other == 0, qPrintable(QString("%1 %2").arg(green).arg(other)));
  QCOMPARE(manager->GetActorByDisplayNodeID(red->GetID())->GetProperty()->GetOpacity(), 0.5);

  // A slice past the volume crosses no voxel; the other views' nodes are
  // not drawn here.
  view.sliceNode()->SetSliceOffset(30.0);
  QCOMPARE(manager->GetNumberOfActors(), 0);
  QCOMPARE(lit(), 0);
  view.sliceNode()->SetSliceOffset(0.0);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  slices[1]->SetVisibility(1);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  red->SetVisibility(0);
  QCOMPARE(manager->GetNumberOfActors(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::rulerLength_data()
{
  QTest::addColumn<double>("fieldOfView");
  QTest::addColumn<double>("expectedMm");
  // A fifth of a 120 px view: 24 px.
  QTest::newRow("1 mm per pixel") << 120.0 << 20.0;
  QTest::newRow("2.5 mm per pixel") << 300.0 << 50.0;
  QTest::newRow("0.1 mm per pixel") << 12.0 << 2.0;
  QTest::newRow("10 mm per pixel") << 1200.0 << 200.0;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::rulerLength()
{
  QFETCH(double, fieldOfView);
  QFETCH(double, expectedMm);
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLRulerDisplayableManager"));
  auto* ruler = vtkKSDLRulerDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLRulerDisplayableManager"));
  view.sliceNode()->SetFieldOfView(fieldOfView, fieldOfView * 100.0 / 120.0, 1.0);
  view.Window->Render();
  QCOMPARE(ruler->GetRulerLengthMm(), 0.0);
  QVERIFY(!ruler->GetLineActor()->GetVisibility());
  view.sliceNode()->SetRulerType(vtkKSDLAbstractViewNode::RulerTypeThin);
  view.sliceNode()->SetRulerColor(vtkKSDLAbstractViewNode::RulerColorYellow);
  std::vector<unsigned char> rgb = view.frame();
  QVERIFY(std::abs(ruler->GetRulerLengthMm() - expectedMm) < 1e-9);
  QVERIFY(std::abs(ruler->GetRulerLengthPixels() - expectedMm * 120.0 / fieldOfView) < 1e-9);
  QCOMPARE(QString(ruler->GetTextActor()->GetInput()), QString("%1 mm").arg(expectedMm));
  // Yellow pixels along the bar (row 12) at the view centre.
  int yellow = 0;
  for (int y = 11; y <= 13; ++y)
  {
    const unsigned char* p = &rgb[3 * (y * 120 + 60)];
    yellow += (p[0] > 200 && p[1] > 200 && p[2] < 50) ? 1 : 0;
  }
  QVERIFY(yellow > 0);
  QCOMPARE(vtkKSDLRulerDisplayableManager::GetNiceLength(7.0), 5.0);
  QCOMPARE(vtkKSDLRulerDisplayableManager::GetNiceLength(0.0), 0.0);
  QCOMPARE(vtkKSDLRulerDisplayableManager::GetNiceLength(19.99), 10.0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::rulerInLengthUnit_data()
{
  QTest::addColumn<double>("fieldOfView");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<double>("coefficient");
  QTest::addColumn<QString>("label");
  QTest::addColumn<double>("expectedMm");
  // A fifth of a 120 px view: 24 px, 60 mm at 2.5 mm per pixel, 2.4 mm at 0.1.
  QTest::newRow("centimetres") << 300.0 << "cm" << 0.1 << "5 cm" << 50.0;
  QTest::newRow("small centimetres") << 12.0 << "cm" << 0.1 << "0.2 cm" << 2.0;
  QTest::newRow("metres") << 300.0 << "m" << 0.001 << "0.05 m" << 50.0;
  QTest::newRow("micrometres") << 300.0 << QString::fromUtf8("\xC2\xB5m") << 1000.0
                               << QString::fromUtf8("50000 \xC2\xB5m") << 50.0;
  QTest::newRow("inches") << 300.0 << "in" << 1.0 / 25.4 << "2 in" << 50.8;
}

void vtkKSDLDisplayableManagerTester::rulerInLengthUnit()
{
  QFETCH(double, fieldOfView);
  QFETCH(QString, suffix);
  QFETCH(double, coefficient);
  QFETCH(QString, label);
  QFETCH(double, expectedMm);
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLRulerDisplayableManager"));
  auto* ruler = vtkKSDLRulerDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLRulerDisplayableManager"));
  view.sliceNode()->SetFieldOfView(fieldOfView, fieldOfView * 100.0 / 120.0, 1.0);
  view.sliceNode()->SetRulerType(vtkKSDLAbstractViewNode::RulerTypeThin);
  view.Window->Render();
  QVERIFY(ruler->GetTextActor()->GetVisibility());
  const QString millimetres = QString(ruler->GetTextActor()->GetInput());

  // The scene gets its length unit after the view was made; the ruler
  // follows it without being asked to redraw, and every change of it.
  view.Scene->AddDefaultSingletons();
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(view.Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(selection);
  vtkNew<vtkKSDLUnitNode> unit;
  unit->SetSuffix("mm");
  view.Scene->AddNode(unit);
  selection->SetUnitNodeID("length", unit->GetID());
  QCOMPARE(QString(ruler->GetTextActor()->GetInput()), millimetres);
  unit->SetSuffix(suffix.toUtf8().constData());
  unit->SetDisplayCoefficient(coefficient);
  QCOMPARE(QString::fromUtf8(ruler->GetTextActor()->GetInput()), label);
  QVERIFY2(std::abs(ruler->GetRulerLengthMm() - expectedMm) < 1e-9,
    qPrintable(QString::number(ruler->GetRulerLengthMm())));
  QVERIFY(std::abs(ruler->GetRulerLengthPixels() - expectedMm * 120.0 / fieldOfView) < 1e-9);
  view.Window->Render();
  QCOMPARE(QString::fromUtf8(ruler->GetTextActor()->GetInput()), label);

  // Without a length unit the ruler is in millimetres again.
  selection->SetUnitNodeID("length", nullptr);
  QCOMPARE(QString(ruler->GetTextActor()->GetInput()), millimetres);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::orientationMarker()
{
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLOrientationMarkerDisplayableManager"));
  auto* marker = vtkKSDLOrientationMarkerDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLOrientationMarkerDisplayableManager"));
  view.sliceNode()->SetOrientation("Axial");
  auto cornerPixels = [&]() {
    std::vector<unsigned char> rgb = view.frame();
    int lit = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 95; x < 120; ++x)
        lit += rgb[3 * (y * 120 + x)] > 0 ? 1 : 0;
    return lit;
  };
  QVERIFY(marker->GetMarkerProp() == nullptr);
  QCOMPARE(cornerPixels(), 0);
  // A view without a marker gets no corner layer.
  const int renderers = view.Window->GetRenderers()->GetNumberOfItems();
  view.sliceNode()->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeCube);
  QVERIFY(marker->GetMarkerProp() != nullptr);
  QVERIFY(cornerPixels() > 50);
  QCOMPARE(view.Window->GetRenderers()->GetNumberOfItems(), renderers + 1);
  // Markers are made as they are first shown: the cube and the tile probe.
  QCOMPARE(marker->GetMarkerRenderer()->GetViewProps()->GetNumberOfItems(), 2);
  // Axial: looking from above (superior) at the slice.
  double* position = marker->GetMarkerRenderer()->GetActiveCamera()->GetPosition();
  QVERIFY(position[2] > 3.9);
  view.sliceNode()->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes);
  QVERIFY(cornerPixels() > 10);
  QCOMPARE(marker->GetMarkerRenderer()->GetViewProps()->GetNumberOfItems(), 3);
  view.sliceNode()->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeNone);
  QCOMPARE(cornerPixels(), 0);
  // Shown again, the cube is the one made before.
  view.sliceNode()->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeCube);
  vtkProp3D* cube = marker->GetMarkerProp();
  QVERIFY(cornerPixels() > 50);
  QCOMPARE(marker->GetMarkerRenderer()->GetViewProps()->GetNumberOfItems(), 3);
  QVERIFY(marker->GetMarkerRenderer()->GetViewProps()->IsItemPresent(cube));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::humanMarkerFacesViewer()
{
  // Coronal slice view: looking at the patient from the front, superior up.
  SliceViewSetup view(240, 200);
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLOrientationMarkerDisplayableManager"));
  auto* marker = vtkKSDLOrientationMarkerDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLOrientationMarkerDisplayableManager"));
  QVERIFY(view.sliceNode()->SetOrientation("Coronal"));
  const std::vector<unsigned char> none = view.frame();
  QCOMPARE(markerPixels(none, 240, 200).Lit, 0);

  view.sliceNode()->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeCube);
  vtkProp3D* cubeProp = marker->GetMarkerProp();
  const std::vector<unsigned char> cube = view.frame();
  view.sliceNode()->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman);
  QVERIFY(marker->GetMarkerProp() != nullptr);
  QVERIFY(marker->GetMarkerProp() != cubeProp);
  const std::vector<unsigned char> human = view.frame();
  QVERIFY(human != cube);
  QVERIFY(human != none);

  const MarkerPixels figure = markerPixels(human, 240, 200);
  const MarkerPixels cubePixels = markerPixels(cube, 240, 200);
  // Only in the lower right corner (medium: a quarter of the height).
  QVERIFY(figure.XMin >= 240 - 50 && figure.YMax < 50);
  // Standing along superior: taller than wide, and taller than the cube.
  QVERIFY2(figure.height() > 2 * figure.width(),
    qPrintable(QString("%1 x %2").arg(figure.width()).arg(figure.height())));
  QVERIFY(figure.height() > cubePixels.height());
  QVERIFY(figure.Lit < cubePixels.Lit);
  // Its front faces the viewer; its right hand is on the viewer's left.
  QVERIFY(figure.Green > 20);
  QVERIFY(figure.Red > 2);
  QVERIFY(figure.RedX < figure.centerX());
  QCOMPARE(cubePixels.Red, 0);

  // Axial: looking from above, the figure is seen end on: far shorter.
  QVERIFY(view.sliceNode()->SetOrientation("Axial"));
  const MarkerPixels above = markerPixels(view.frame(), 240, 200);
  QVERIFY(above.Lit > 0);
  QVERIFY(above.height() < figure.height() * 2 / 3);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::humanMarkerSizes()
{
  MarkerThreeDSetup view(240, 200);
  view.look(0.0, 500.0, 0.0);
  view.ViewNode->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman);
  int lastHeight = 0;
  int lastLit = 0;
  for (int size : { vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall,
         vtkKSDLAbstractViewNode::OrientationMarkerSizeMedium, vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge })
  {
    view.ViewNode->SetOrientationMarkerSize(size);
    const MarkerPixels figure = markerPixels(view.frame(), 240, 200);
    const int side =
      static_cast<int>(vtkKSDLOrientationMarkerDisplayableManager::GetMarkerSizeFraction(size) * 200 + 0.5);
    QVERIFY(figure.Lit > 0);
    QVERIFY2(figure.height() <= side && figure.height() > side * 2 / 3,
      qPrintable(QString("size %1: height %2, corner %3").arg(size).arg(figure.height()).arg(side)));
    QVERIFY(figure.XMin >= 240 - side && figure.YMax < side);
    QVERIFY(figure.height() > lastHeight);
    QVERIFY(figure.Lit > lastLit);
    lastHeight = figure.height();
    lastLit = figure.Lit;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::humanMarkerTurnsWithCamera_data()
{
  QTest::addColumn<QVector<double>>("position");
  QTest::addColumn<bool>("front");   // green chest seen
  QTest::addColumn<int>("redSide");  // -1 red hand left of the figure's middle, +1 right, 0 any
  QTest::addColumn<bool>("upright"); // taller than wide
  QTest::newRow("anterior") << QVector<double>{ 0, 500, 0 } << true << -1 << true;
  QTest::newRow("posterior") << QVector<double>{ 0, -500, 0 } << false << 1 << true;
  QTest::newRow("right") << QVector<double>{ 500, 0, 0 } << false << 0 << true;
  QTest::newRow("anterior oblique from the right") << QVector<double>{ 300, 400, 0 } << true << -1 << true;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::humanMarkerTurnsWithCamera()
{
  QFETCH(QVector<double>, position);
  QFETCH(bool, front);
  QFETCH(int, redSide);
  QFETCH(bool, upright);
  MarkerThreeDSetup view(240, 200);
  view.ViewNode->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman);
  view.look(position[0], position[1], position[2]);
  const MarkerPixels figure = markerPixels(view.frame(), 240, 200);
  QVERIFY(figure.Lit > 0);
  QCOMPARE(figure.Green > 10, front);
  if (redSide != 0)
  {
    QVERIFY(figure.Red > 2);
    QCOMPARE(figure.RedX < figure.centerX() ? -1 : 1, redSide);
  }
  else
  {
    // Seen from the right, the right hand faces the viewer.
    QVERIFY(figure.Red > 2);
  }
  QCOMPARE(figure.height() > figure.width(), upright);
  // The marker camera follows the view's direction and up.
  double markerDirection[3];
  double viewDirection[3];
  view.Marker->GetMarkerRenderer()->GetActiveCamera()->GetDirectionOfProjection(markerDirection);
  view.Renderer->GetActiveCamera()->GetDirectionOfProjection(viewDirection);
  QVERIFY(vtkMath::Dot(markerDirection, viewDirection) > 0.999);

  // Rolled upside down, the figure stands on its head: the chest (green)
  // moves from the upper to the lower half.
  if (front)
  {
    QVERIFY(figure.GreenY > 0.5 * (figure.YMin + figure.YMax));
    view.look(position[0], position[1], position[2], 0.0, 0.0, -1.0);
    const MarkerPixels rolled = markerPixels(view.frame(), 240, 200);
    QVERIFY(rolled.Green > 10);
    QVERIFY(rolled.GreenY < 0.5 * (rolled.YMin + rolled.YMax));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::markerOnceInMagnifiedCapture_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("magnification");
  QTest::addColumn<bool>("scales"); // all of the marker is 3D geometry
  const int human = vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman;
  QTest::newRow("human, medium, x2") << human << 1 << 2 << true;
  QTest::newRow("human, large, x3") << human << 2 << 3 << true;
  QTest::newRow("human, large, x4 (figure over four tiles)") << human << 2 << 4 << true;
  QTest::newRow("cube, medium, x2") << int(vtkKSDLAbstractViewNode::OrientationMarkerTypeCube) << 1 << 2 << true;
  // The axes' letters are 2D captions, which the capture places but does
  // not scale like the arrows.
  QTest::newRow("axes, large, x2") << int(vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes) << 2 << 2 << false;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::markerOnceInMagnifiedCapture()
{
  // A magnified capture renders the window in tiles over the view's
  // renderer: the marker shows once, in the lower right corner of the whole
  // image, magnified, and not again in the other tiles.
  QFETCH(int, type);
  QFETCH(int, size);
  QFETCH(int, magnification);
  QFETCH(bool, scales);
  MarkerThreeDSetup view(120, 100);
  view.look(300.0, 400.0, 200.0);
  view.ViewNode->SetOrientationMarkerType(type);
  view.ViewNode->SetOrientationMarkerSize(size);
  const std::vector<unsigned char> normal = view.frame();
  const MarkerPixels once = markerPixels(normal, 120, 100);
  QVERIFY(once.Lit > 0);

  vtkNew<vtkRenderLargeImage> large;
  large->SetInput(view.Renderer);
  large->SetMagnification(magnification);
  large->Update();
  vtkImageData* image = large->GetOutput();
  int dims[3];
  image->GetDimensions(dims);
  QCOMPARE(dims[0], 120 * magnification);
  QCOMPARE(dims[1], 100 * magnification);
  QCOMPARE(image->GetNumberOfScalarComponents(), 3);
  const auto* data = static_cast<const unsigned char*>(image->GetScalarPointer());
  const std::vector<unsigned char> big(data, data + 3 * static_cast<size_t>(dims[0]) * dims[1]);
  const MarkerPixels magnified = markerPixels(big, dims[0], dims[1]);
  // Nothing outside the magnified corner.
  const int side =
    static_cast<int>(vtkKSDLOrientationMarkerDisplayableManager::GetMarkerSizeFraction(size) * 100 + 0.5);
  QVERIFY2(magnified.XMin >= (120 - side - 1) * magnification && magnified.YMax < (side + 1) * magnification,
    qPrintable(QString("box %1..%2 x %3..%4, once %5..%6 x %7..%8")
                 .arg(magnified.XMin)
                 .arg(magnified.XMax)
                 .arg(magnified.YMin)
                 .arg(magnified.YMax)
                 .arg(once.XMin)
                 .arg(once.XMax)
                 .arg(once.YMin)
                 .arg(once.YMax)));
  QVERIFY(magnified.Lit > once.Lit);
  if (scales)
  {
    // Same place, magnified: the bounding box scales, the area by the square.
    QVERIFY(std::abs(magnified.XMin - once.XMin * magnification) <= magnification + 1);
    QVERIFY(std::abs(magnified.YMax - (once.YMax * magnification + magnification - 1)) <= magnification + 1);
    QVERIFY(std::abs(magnified.height() - once.height() * magnification) <= magnification + 1);
    QVERIFY(std::abs(magnified.width() - once.width() * magnification) <= magnification + 1);
    const double area = static_cast<double>(magnified.Lit) / (once.Lit * magnification * magnification);
    QVERIFY2(area > 0.85 && area < 1.15, qPrintable(QString::number(area)));
  }

  // Afterwards the window renders as before.
  QVERIFY(view.frame() == normal);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::scalarBar()
{
  SliceViewSetup view;
  QVERIFY(view.Group->AddDisplayableManager("vtkKSDLScalarBarDisplayableManager"));
  auto* bar = vtkKSDLScalarBarDisplayableManager::SafeDownCast(
    view.Group->GetDisplayableManagerByClassName("vtkKSDLScalarBarDisplayableManager"));
  vtkKSDLScalarVolumeNode* volume = addVolume(view.Scene);
  volume->SetName("knee");
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  // A bar nobody shows is not in the scene.
  auto barsInScene = [&]() {
    int count = 0;
    vtkPropCollection* props = view.Renderer->GetViewProps();
    for (int i = 0; i < props->GetNumberOfItems(); ++i)
    {
      count += props->GetItemAsObject(i)->IsA("vtkScalarBarActor") ? 1 : 0;
    }
    return count;
  };
  QCOMPARE(barsInScene(), 0);
  const std::vector<unsigned char> without = view.frame();
  bar->SetScalarBarVisibility(true);
  QCOMPARE(barsInScene(), 1);
  QVERIFY(bar->GetScalarBarActor()->GetVisibility());
  QVERIFY(view.frame() != without);
  double* range = bar->GetScalarBarActor()->GetLookupTable()->GetRange();
  QCOMPARE(range[0], -0.5);
  QCOMPARE(range[1], 255.5);
  QCOMPARE(QString(bar->GetScalarBarActor()->GetTitle()), QString("knee"));
  vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode())->SetWindowLevel(100.0, 60.0);
  range = bar->GetScalarBarActor()->GetLookupTable()->GetRange();
  QCOMPARE(range[0], 10.0);
  QCOMPARE(range[1], 110.0);
  view.Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(nullptr);
  QVERIFY(!bar->GetScalarBarActor()->GetVisibility());
  QCOMPARE(barsInScene(), 1);

  // Asked for before it is shown, the bar is made hidden in the scene.
  SliceViewSetup other;
  QVERIFY(other.Group->AddDisplayableManager("vtkKSDLScalarBarDisplayableManager"));
  auto* hidden = vtkKSDLScalarBarDisplayableManager::SafeDownCast(
    other.Group->GetDisplayableManagerByClassName("vtkKSDLScalarBarDisplayableManager"));
  vtkScalarBarActor* actor = hidden->GetScalarBarActor();
  QVERIFY(actor);
  QVERIFY(!actor->GetVisibility());
  QVERIFY(other.Renderer->HasViewProp(actor));
  QCOMPARE(hidden->GetScalarBarActor(), actor);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::slicePlanesIn3D()
{
  // A slice view's logic with a volume, and a 3D view of the same scene.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  appLogic->SetKSDLScene(scene);
  vtkNew<vtkKSDLSliceLogic> sliceLogic;
  sliceLogic->SetKSDLScene(scene);
  sliceLogic->SetName("Red");
  vtkNew<vtkCollection> sliceLogics;
  sliceLogics->AddItem(sliceLogic);
  appLogic->SetSliceLogics(sliceLogics);
  vtkKSDLScalarVolumeNode* volume = addVolume(scene);
  vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode())->SetWindowLevel(1.0, -10.0); // all white
  sliceLogic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  vtkKSDLSliceNode* sliceNode = sliceLogic->GetSliceNode();
  sliceNode->SetOrientation("Axial");
  sliceNode->SetDimensionsAndFieldOfView(64, 64, 1, 64.0, 64.0, 1.0);
  sliceNode->SetMappedInLayout(1);

  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerFactory> factory;
  factory->SetKSDLApplicationLogic(appLogic);
  factory->RegisterDisplayableManager("vtkKSDLModelDisplayableManager");
  factory->RegisterDisplayableManager("vtkKSDLThreeDSliceEdgeDisplayableManager");
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> group =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(setup.Renderer));
  QCOMPARE(group->GetKSDLApplicationLogic(), appLogic.GetPointer());
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  setup.Renderer->GetActiveCamera()->SetPosition(0, 0, 300);
  setup.Renderer->GetActiveCamera()->SetFocalPoint(0, 0, 0);
  setup.Renderer->ResetCameraClippingRange();

  // Not shown until the slice is made visible in 3D.
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  sliceNode->SetSliceVisible(1);
  setup.Renderer->ResetCameraClippingRange();
  setup.Window->Render();
  std::array<int, 3> centre = setup.pixel(60, 50);
  // The volume at this window/level is white; the texture shows it.
  QVERIFY2(centre[0] > 200 && centre[1] > 200 && centre[2] > 200,
    qPrintable(QString("%1 %2 %3").arg(centre[0]).arg(centre[1]).arg(centre[2])));

  // Slice edge in the slice's layout color.
  auto* edges = vtkKSDLThreeDSliceEdgeDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkKSDLThreeDSliceEdgeDisplayableManager"));
  vtkActor* edge = edges->GetEdgeActor(sliceNode);
  QVERIFY(edge);
  QVERIFY(!edge->GetVisibility());
  sliceNode->SetSliceEdgeVisibility3D(true);
  QVERIFY(edge->GetVisibility());
  double bounds[6];
  edge->GetBounds(bounds);
  QVERIFY(std::abs(bounds[1] - bounds[0] - 64.0) < 1e-6);
  QVERIFY(std::abs(bounds[3] - bounds[2] - 64.0) < 1e-6);

  // A view that leaves the layout draws neither its plane nor its edge;
  // back in the layout it draws both again.
  auto* models = vtkKSDLModelDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkKSDLModelDisplayableManager"));
  vtkActor* plane = models->GetActorByDisplayNodeID(sliceLogic->GetSliceModelDisplayNode()->GetID());
  QVERIFY(plane && plane->GetVisibility());
  sliceNode->SetMappedInLayout(0);
  QVERIFY(!edge->GetVisibility());
  QVERIFY(!plane->GetVisibility());
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  // Nor when it changes while out of the layout.
  sliceNode->SetSliceOffset(3.0);
  QVERIFY(!edge->GetVisibility());
  QVERIFY(!models->GetActorByDisplayNodeID(sliceLogic->GetSliceModelDisplayNode()->GetID())->GetVisibility());
  sliceNode->SetMappedInLayout(1);
  QVERIFY(edge->GetVisibility());
  QVERIFY(models->GetActorByDisplayNodeID(sliceLogic->GetSliceModelDisplayNode()->GetID())->GetVisibility());
  appLogic->SetSliceLogics(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::reformatWidget()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceLogic> sliceLogic;
  sliceLogic->SetKSDLScene(scene);
  sliceLogic->SetName("Red");
  vtkKSDLSliceNode* sliceNode = sliceLogic->GetSliceNode();
  sliceNode->SetOrientation("Axial");
  sliceNode->SetMappedInLayout(1);
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLThreeDReformatDisplayableManager"));
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  auto* manager = vtkKSDLThreeDReformatDisplayableManager::SafeDownCast(group->GetNthDisplayableManager(0));
  QVERIFY(manager->GetWidget(sliceNode) == nullptr);
  sliceNode->SetWidgetVisible(1);
  vtkImplicitPlaneWidget2* widget = manager->GetWidget(sliceNode);
  QVERIFY(widget);
  QVERIFY(widget->GetEnabled());
  auto* representation = vtkImplicitPlaneRepresentation::SafeDownCast(widget->GetRepresentation());
  double* normal = representation->GetNormal();
  QVERIFY(std::abs(std::abs(normal[2]) - 1.0) < 1e-9);
  // The slice moves: the widget follows.
  sliceNode->SetSliceOffset(12.0);
  QVERIFY(std::abs(representation->GetOrigin()[2] - 12.0) < 1e-9);
  // The widget turns (an interaction): the slice plane follows.
  representation->SetNormal(1.0, 0.0, 0.0);
  representation->SetOrigin(5.0, 0.0, 0.0);
  manager->UpdateSliceNodeFromWidget(widget);
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  QVERIFY(std::abs(std::abs(sliceToRAS->GetElement(0, 2)) - 1.0) < 1e-9);
  QVERIFY(std::abs(sliceToRAS->GetElement(0, 3) - 5.0) < 1e-9);
  QVERIFY(std::abs(sliceNode->GetSliceOffset() - 5.0 * sliceToRAS->GetElement(0, 2)) < 1e-9);
  setup.Window->Render();
  // A view out of the layout has no handle; back in, it has it again.
  sliceNode->SetMappedInLayout(0);
  QVERIFY(manager->GetWidget(sliceNode) == nullptr);
  sliceNode->SetMappedInLayout(1);
  QVERIFY(manager->GetWidget(sliceNode) && manager->GetWidget(sliceNode)->GetEnabled());
  sliceNode->SetWidgetVisible(0);
  QVERIFY(manager->GetWidget(sliceNode) == nullptr);
}

QTEST_GUILESS_MAIN(vtkKSDLDisplayableManagerTester)
#include "vtkKSDLDisplayableManagerTest.moc"
