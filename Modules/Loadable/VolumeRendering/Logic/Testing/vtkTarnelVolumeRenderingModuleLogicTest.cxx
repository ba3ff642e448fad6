// The volume rendering logic: node classes registered with its scene, the
// rendering methods, display nodes made for a real MRI (hidden, with a
// volume property made from the window/level), the first display node of a
// volume or an ROI, changing the rendering method (settings, references and
// the place among the volume's display nodes kept), ROIs fitted to the
// volume, transfer functions that follow the volume's display, the shipped
// presets, user presets, and transfer function and shader property files
// read into the scene whole or not at all.

#include <vtkTarnelVolumeRenderingLogic.h>

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLMultiVolumeRenderingDisplayNode.h>
#include <vtkKSDLShaderPropertyNode.h>
#include <vtkKSDLVolumePropertyNode.h>
#include <vtkKSDLVolumePropertyStorageNode.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkVolumeProperty.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Checks the volume rendering logic one behaviour per slot, with no state shared between slots:
// each makes its own logic and, where it needs one, its own scene. A typical slot sets the scene
// on the logic, puts a small in-memory volume into it, lets the logic create the display node and
// volume property, then samples the transfer functions or compares node pointers. The scene owns
// the nodes made for it, so the raw pointers hold only while the node stays in its scene. Refused
// calls are judged by a null or false result and, where a partial result could be left behind, by
// an unchanged node count.
class vtkTarnelVolumeRenderingModuleLogicTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs each private slot as a test function, in the order of declaration. A failed
  // QVERIFY or QCOMPARE returns from its slot, so later lines may rely on pointers checked before
  // them.
  void nodeClassesRegistered();
  // Runs on a logic without a scene: the list of methods and the creation of loose display nodes
  // must not depend on one.
  void renderingMethods();
  void defaultNodesForMRI();
  void colorVolumeKeepsItsColors();
  // Builds the colour table, the image and the display node by hand, so the expected colour and
  // opacity of each label are known exactly.
  void labelMapPropertyFromColorTable();
  void firstDisplayNodes();
  // Fills one GPU display node with references and settings, switches the method, then looks for
  // each of them on the node that took its place.
  void changeRenderingMethod();
  void roiFitsVolume();
  // Gives the volume its transform before the rendering nodes exist, so the ROI has to pick the
  // transform up when it is created.
  void roiUnderTransform();
  // Calls the static helpers on a bare volume property, without scene or nodes, so the functions
  // they build can be sampled directly.
  void thresholdHelpers();
  // Makes no logic call between changing the display node and sampling the opacity, so an update
  // has to come through the logic's own observation, before the setter returns.
  void followVolumeDisplay();
  void shippedPresets();
  void userPresets();
  void propertiesFromFile();
  // Compares node counts before and after each refused read, which also catches a node that was
  // added and left behind on failure.
  void brokenPropertiesFileAddsNothing();
  void shaderPropertyFromFile();
};

namespace
{
// Gives the full path of an example data file. With ITK_EXAMPLES_DATA set to /data, the name
// a.nii.gz becomes /data/a.nii.gz.
QString DataFile(const QString& name)
{
  // The default directory is used only when the variable is not set at all; a variable set to an
  // empty text is taken as it is.
  return qEnvironmentVariable("ITK_EXAMPLES_DATA", "/usr/share/doc/insighttoolkit5-examples/examples/Data") + "/" +
         name;
}

/// The T1 MRI in a new volume node of \a scene (with its display node).
vtkKSDLScalarVolumeNode* ReadMRI(vtkKSDLScene* scene)
{
  // The scene owns the new node, so the plain pointer stays good after the return as long as the
  // scene lives and keeps the node.
  auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
  // The reader is a local helper that is not put into the scene and is released on return. It
  // therefore does not count among the nodes of the scene.
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  reader->SetFileName(DataFile("KmeansTest_T1UCharRaw.nii.gz").toUtf8().constData());
  // Failure is passed on as null, because a QVERIFY in a helper would not leave the calling slot.
  // The caller has to check the result before using it; the empty volume node stays in the scene.
  if (!reader->ReadData(volume) || !volume->GetImageData())
  {
    return nullptr;
  }
  volume->CreateDefaultDisplayNodes();
  return volume;
}

/// A small volume made in memory.
vtkKSDLScalarVolumeNode* MakeVolume(vtkKSDLScene* scene, int components = 1, int type = VTK_SHORT)
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(8, 6, 4);
  // The dimensions have to be set first, since the allocation takes its size from them: 8 x 6 x 4
  // = 192 points.
  image->AllocateScalars(type, components);
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    for (int c = 0; c < components; ++c)
    {
      // The remainder keeps every value below 200, so it fits an unsigned char as well as a short.
      // Point 1 gets 7, 37 and 67 in its three components; point 29 wraps from 203 to 3.
      image->GetPointData()->GetScalars()->SetComponent(i, c, (i * 7 + c * 30) % 200);
    }
  }
  auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Small"));
  // Three different spacings and origins make a mix-up of axes show in the bounds that the ROI
  // tests compare.
  volume->SetSpacing(2, 3, 4);
  volume->SetOrigin(10, 20, 30);
  // The image is a local object; the reference the volume node takes here keeps it alive after the
  // return.
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  return volume;
}

// Writes a text into the temporary directory and gives its path, or a null string when the file
// cannot be opened or fewer bytes were accepted than the text has. The file is closed when it goes
// out of scope, so its content is on disk before a caller reads it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
  {
    return QString();
  }
  return path;
}
} // namespace

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::nodeClassesRegistered()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  // Setting the scene is what registers the classes with it, so it has to come before the checks
  // below.
  logic->SetKSDLScene(scene);
  const char* classes[] = { "vtkKSDLVolumePropertyNode", "vtkKSDLVolumePropertyStorageNode",
    "vtkKSDLShaderPropertyNode", "vtkKSDLShaderPropertyStorageNode", "vtkKSDLCPURayCastVolumeRenderingDisplayNode",
    "vtkKSDLGPURayCastVolumeRenderingDisplayNode", "vtkKSDLMultiVolumeRenderingDisplayNode" };
  for (const char* className : classes)
  {
    QVERIFY2(scene->IsNodeClassRegistered(className), className);
    // CreateNodeByClass hands over a reference. Take adopts it without adding another, so the node
    // is freed at the end of each pass.
    vtkSmartPointer<vtkKSDLNode> node = vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass(className));
    // Comparing the class name also catches a class registered under the name of another.
    QVERIFY2(node && QString(node->GetClassName()) == className, className);
  }
  // A scene file of them reads back.
  vtkKSDLScalarVolumeNode* volume = MakeVolume(scene);
  QVERIFY(logic->CreateDefaultVolumeRenderingNodes(volume));
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> read;
  vtkNew<vtkTarnelVolumeRenderingLogic> readLogic;
  // The second logic gets its scene before the import: the parser can only create nodes of classes
  // the scene knows by then.
  readLogic->SetKSDLScene(read);
  // Makes Import read the XML text held in memory instead of a file.
  read->SetLoadFromXMLString(1);
  read->SetSceneXMLString(xml);
  QVERIFY(read->Import());
  // The node is looked up by the ID it had in the first scene, so the import into an empty scene
  // has to keep IDs.
  auto* readVolume = vtkKSDLVolumeNode::SafeDownCast(read->GetNodeByID(volume->GetID()));
  QVERIFY(readVolume);
  vtkKSDLVolumeRenderingDisplayNode* readDisplay = readLogic->GetFirstVolumeRenderingDisplayNode(readVolume);
  QVERIFY(readDisplay);
  // Finding the property shows that the reference between the two nodes survived the round trip,
  // not just the nodes themselves.
  QVERIFY(readDisplay->GetVolumePropertyNode());
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::renderingMethods()
{
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  // Each entry pairs the display text with the class name of the display node to create.
  const vtkTarnelVolumeRenderingLogic::RenderingMethodsType& methods = logic->GetRenderingMethods();
  QCOMPARE(static_cast<int>(methods.size()), 3);
  QStringList classes;
  QStringList texts;
  for (const auto& method : methods)
  {
    texts << QString::fromStdString(method.first);
    classes << QString::fromStdString(method.second);
  }
  // Ascending display text.
  QStringList sorted = texts;
  sorted.sort();
  QCOMPARE(texts, sorted);
  QVERIFY(classes.contains("vtkKSDLCPURayCastVolumeRenderingDisplayNode"));
  QVERIFY(classes.contains("vtkKSDLGPURayCastVolumeRenderingDisplayNode"));
  QVERIFY(classes.contains("vtkKSDLMultiVolumeRenderingDisplayNode"));
  // Null means that no default has been chosen; creation then falls back to GPU ray casting, as
  // checked further down.
  QVERIFY(!logic->GetDefaultRenderingMethod());
  logic->SetDefaultRenderingMethod("vtkKSDLCPURayCastVolumeRenderingDisplayNode");
  QCOMPARE(QString(logic->GetDefaultRenderingMethod()), QString("vtkKSDLCPURayCastVolumeRenderingDisplayNode"));
  vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode> node =
    vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode>::Take(logic->CreateVolumeRenderingDisplayNode());
  QVERIFY(vtkKSDLCPURayCastVolumeRenderingDisplayNode::SafeDownCast(node));
  logic->SetDefaultRenderingMethod(nullptr);
  node = vtkSmartPointer<vtkKSDLVolumeRenderingDisplayNode>::Take(logic->CreateVolumeRenderingDisplayNode());
  QVERIFY(vtkKSDLGPURayCastVolumeRenderingDisplayNode::SafeDownCast(node));
  // A class that makes no display node makes nothing.
  QVERIFY(!logic->CreateVolumeRenderingDisplayNode("vtkKSDLScalarVolumeNode"));
  QVERIFY(!logic->CreateVolumeRenderingDisplayNode("NoSuchClass"));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::defaultNodesForMRI()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* volume = ReadMRI(scene);
  QVERIFY(volume);
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  // Automatic window/level is switched off so that the values set next are the ones the functions
  // are made from.
  display->SetAutoWindowLevel(0);
  // Window 100 around level 80 spans 80 - 50 = 30 to 80 + 50 = 130. All sample points below are
  // chosen from these two edges.
  display->SetWindowLevel(100, 80);
  // Counted after the volume and its own display node are in, so the difference holds only what
  // the logic adds.
  const int nodesBefore = scene->GetNumberOfNodes();

  vtkKSDLVolumeRenderingDisplayNode* renderingNode = logic->CreateDefaultVolumeRenderingNodes(volume);
  QVERIFY(renderingNode);
  // A display node and its volume property, both in the scene.
  QCOMPARE(scene->GetNumberOfNodes(), nodesBefore + 2);
  QCOMPARE(renderingNode->GetScene(), scene.GetPointer());
  QVERIFY(vtkKSDLGPURayCastVolumeRenderingDisplayNode::SafeDownCast(renderingNode));
  QCOMPARE(renderingNode->GetVisibility(), 0);
  // QCOMPARE needs the same type on both sides, hence the cast to the base class.
  QCOMPARE(renderingNode->GetVolumeNode(), static_cast<vtkKSDLVolumeNode*>(volume));
  QCOMPARE(logic->GetFirstVolumeRenderingDisplayNode(volume), renderingNode);
  vtkKSDLVolumePropertyNode* property = renderingNode->GetVolumePropertyNode();
  QVERIFY(property);
  QCOMPARE(property->GetScene(), scene.GetPointer());
  QVERIFY(QString(property->GetName()).startsWith("T1"));
  // The volume's own display node is still its first volume display node.
  QCOMPARE(volume->GetVolumeDisplayNode(), static_cast<vtkKSDLVolumeDisplayNode*>(display));

  // Opacity: clear below the window, a ramp across it, opaque above.
  vtkPiecewiseFunction* opacity = property->GetScalarOpacity();
  QVERIFY(opacity->GetValue(0) < 0.01);
  QVERIFY(opacity->GetValue(25) < 0.01);
  // The middle of the ramp is (80 - 30) / 100 = 0.5; the bounds leave room for a ramp that is not
  // exactly straight.
  QVERIFY(opacity->GetValue(80) > 0.3 && opacity->GetValue(80) < 0.7);
  QVERIFY(opacity->GetValue(140) > 0.99);
  QVERIFY(opacity->GetValue(255) > 0.99);
  // Colours: the grey ramp of the window.
  double rgb[3];
  property->GetColor()->GetColor(30, rgb);
  QVERIFY(rgb[0] < 0.01);
  property->GetColor()->GetColor(80, rgb);
  // Grey at the level itself is again (80 - 30) / 100 = 0.5. Only the red channel is sampled here.
  QVERIFY(qAbs(rgb[0] - 0.5) < 0.05);
  property->GetColor()->GetColor(200, rgb);
  QVERIFY(rgb[0] > 0.99);
  // The range of the data is the functions' range.
  double range[2];
  volume->GetImageData()->GetScalarRange(range);
  QCOMPARE(property->GetEffectiveRange()[0], range[0]);
  QCOMPARE(property->GetEffectiveRange()[1], range[1]);

  // The threshold mode: a step at the lower threshold.
  display->SetApplyThreshold(1);
  // The threshold limits 120 and 200 lie around the sample 150, with 110 just below and 230 above.
  // The window alone would make 230 opaque, so a clear 230 proves that the upper limit is applied.
  display->SetThreshold(120, 200);
  // This is a setting of the logic, not of the node, so it also holds for the second copy below.
  logic->SetUseLinearRamp(false);
  logic->CopyDisplayToVolumeRenderingDisplayNode(renderingNode);
  // The function is fetched again after each copy, so the checks read the current one even if the
  // copy put a new function object into the property.
  opacity = property->GetScalarOpacity();
  QVERIFY(opacity->GetValue(110) < 0.01);
  QVERIFY(opacity->GetValue(150) > 0.99);
  QVERIFY(opacity->GetValue(230) < 0.01);
  // Ignoring the threshold goes back to the window's ramp.
  renderingNode->SetIgnoreVolumeDisplayNodeThreshold(true);
  logic->CopyDisplayToVolumeRenderingDisplayNode(renderingNode);
  opacity = property->GetScalarOpacity();
  QVERIFY(opacity->GetValue(230) > 0.99);

  // Without a scene, or a volume of another scene, nothing is made.
  vtkNew<vtkKSDLScene> other;
  // This volume is complete and has a display node, so the only reason to refuse it is that its
  // scene is not the logic's.
  vtkKSDLScalarVolumeNode* foreign = MakeVolume(other);
  QVERIFY(!logic->CreateDefaultVolumeRenderingNodes(foreign));
  QVERIFY(!logic->CreateDefaultVolumeRenderingNodes(nullptr));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::colorVolumeKeepsItsColors()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* rgb = MakeVolume(scene, 3, VTK_UNSIGNED_CHAR);
  vtkKSDLVolumeRenderingDisplayNode* rgbNode = logic->CreateDefaultVolumeRenderingNodes(rgb);
  QVERIFY(rgbNode);
  // Zero means that the components of a voxel are taken together, as its colour, instead of each
  // getting its own transfer functions.
  QCOMPARE(rgbNode->GetVolumePropertyNode()->GetVolumeProperty()->GetIndependentComponents(), 0);
  vtkKSDLScalarVolumeNode* two = MakeVolume(scene, 2, VTK_FLOAT);
  vtkKSDLVolumeRenderingDisplayNode* twoNode = logic->CreateDefaultVolumeRenderingNodes(two);
  // For two components the node's count has to match the image, while the flag in the VTK property
  // is a plain on or off.
  QCOMPARE(twoNode->GetVolumePropertyNode()->GetNumberOfIndependentComponents(), 2);
  QCOMPARE(twoNode->GetVolumePropertyNode()->GetVolumeProperty()->GetIndependentComponents(), 1);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::labelMapPropertyFromColorTable()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetNumberOfColors(3);
  // The last value is the opacity of the label. The background is given 0 and the two other labels
  // 1, and the opacity function has to repeat this.
  table->SetColor(0, "background", 0, 0, 0, 0);
  table->SetColor(1, "red", 1, 0, 0, 1);
  table->SetColor(2, "green", 0, 1, 0, 1);
  // The table gets its ID on being added to the scene, and the display node refers to it by that
  // ID. Adding it has to come first.
  scene->AddNode(table);
  vtkNew<vtkImageData> image;
  image->SetDimensions(4, 4, 4);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    // Labels 0, 1 and 2 take turns, so each entry of the table occurs in the data.
    image->GetPointData()->GetScalars()->SetComponent(i, 0, i % 3);
  }
  vtkNew<vtkKSDLLabelMapVolumeNode> labels;
  labels->SetAndObserveImageData(image);
  scene->AddNode(labels);
  vtkNew<vtkKSDLLabelMapVolumeDisplayNode> labelDisplay;
  scene->AddNode(labelDisplay);
  labelDisplay->SetAndObserveColorNodeID(table->GetID());
  labels->SetAndObserveDisplayNodeID(labelDisplay->GetID());
  vtkKSDLVolumeRenderingDisplayNode* node = logic->CreateDefaultVolumeRenderingNodes(labels);
  QVERIFY(node);
  vtkKSDLVolumePropertyNode* property = node->GetVolumePropertyNode();
  double rgb[3];
  property->GetColor()->GetColor(1, rgb);
  QVERIFY(rgb[0] > 0.99 && rgb[1] < 0.01);
  property->GetColor()->GetColor(2, rgb);
  QVERIFY(rgb[1] > 0.99 && rgb[0] < 0.01);
  QVERIFY(property->GetScalarOpacity()->GetValue(0) < 0.01);
  QVERIFY(property->GetScalarOpacity()->GetValue(2) > 0.99);
  // Labels must not be blended: halfway between label 0 and label 2, linear interpolation would
  // give 1 and show red where there is none.
  QCOMPARE(property->GetVolumeProperty()->GetInterpolationType(), VTK_NEAREST_INTERPOLATION);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::firstDisplayNodes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* volume = MakeVolume(scene);
  QVERIFY(!logic->GetFirstVolumeRenderingDisplayNode(volume));
  QVERIFY(!logic->GetFirstVolumeRenderingDisplayNode(nullptr));
  vtkKSDLVolumeRenderingDisplayNode* first = logic->CreateDefaultVolumeRenderingNodes(volume);
  // A second call makes another display node instead of giving back the first.
  vtkKSDLVolumeRenderingDisplayNode* second = logic->CreateDefaultVolumeRenderingNodes(volume);
  QVERIFY(first && second && first != second);
  // With two renderings on the volume, the one created earlier is the answer.
  QCOMPARE(logic->GetFirstVolumeRenderingDisplayNode(volume), first);
  vtkNew<vtkKSDLMarkupsROINode> roi;
  scene->AddNode(roi);
  // Being in the scene is not enough: the ROI is found only through a display node that refers to
  // it.
  QVERIFY(!logic->GetFirstVolumeRenderingDisplayNodeByROINode(roi));
  // Only the second display node gets the ROI, so a lookup that simply took the first rendering of
  // the volume would fail.
  second->SetAndObserveROINodeID(roi->GetID());
  QCOMPARE(logic->GetFirstVolumeRenderingDisplayNodeByROINode(roi), second);
  QVERIFY(!logic->GetFirstVolumeRenderingDisplayNodeByROINode(nullptr));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::changeRenderingMethod()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* volume = MakeVolume(scene);
  vtkKSDLVolumeRenderingDisplayNode* gpu = logic->CreateDefaultVolumeRenderingNodes(volume);
  QVERIFY(gpu);
  // Kept as a pointer to compare later: the new display node has to refer to this very node, not
  // to a copy of it.
  vtkKSDLNode* propertyNode = gpu->GetVolumePropertyNode();
  vtkKSDLMarkupsROINode* roi = logic->CreateROINode(gpu);
  QVERIFY(roi);
  vtkNew<vtkKSDLClipNode> clip;
  scene->AddNode(clip);
  gpu->SetAndObserveClipNodeID(clip->GetID());
  gpu->SetVisibility(1);
  gpu->SetCroppingEnabled(true);
  gpu->SetClippingSoftEdgeVoxels(3);
  // Naming one view restricts the node to it. The checks at the end ask for this view and for
  // another one, so a lost restriction shows.
  gpu->AddViewNodeID("vtkKSDLViewNode1");
  // A copy of the text is needed, because GetID points into the node, which leaves the scene when
  // the method changes.
  const std::string oldID = gpu->GetID();
  // The scalar display node stays first; the rendering is second.
  QCOMPARE(volume->GetNumberOfDisplayNodes(), 2);
  QCOMPARE(volume->GetNthDisplayNode(1), static_cast<vtkKSDLDisplayNode*>(gpu));

  // The same method changes nothing.
  logic->ChangeVolumeRenderingMethod("vtkKSDLGPURayCastVolumeRenderingDisplayNode");
  QCOMPARE(logic->GetFirstVolumeRenderingDisplayNode(volume), gpu);

  logic->ChangeVolumeRenderingMethod("vtkKSDLCPURayCastVolumeRenderingDisplayNode");
  // The node has to be looked up again: the change replaces the display node, and the pointer to
  // the GPU node must not be used from here on.
  vtkKSDLVolumeRenderingDisplayNode* cpu = logic->GetFirstVolumeRenderingDisplayNode(volume);
  QVERIFY(vtkKSDLCPURayCastVolumeRenderingDisplayNode::SafeDownCast(cpu));
  QVERIFY(!scene->GetNodeByID(oldID));
  std::vector<vtkKSDLNode*> displayNodes;
  // The base class name also matches derived classes, so a count of 1 shows that the new node
  // replaced the old one instead of standing beside it.
  QCOMPARE(scene->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", displayNodes), 1);
  QCOMPARE(volume->GetNumberOfDisplayNodes(), 2);
  QCOMPARE(volume->GetNthDisplayNode(1), static_cast<vtkKSDLDisplayNode*>(cpu));
  QCOMPARE(static_cast<vtkKSDLNode*>(cpu->GetVolumePropertyNode()), propertyNode);
  QCOMPARE(cpu->GetMarkupsROINode(), roi);
  QCOMPARE(cpu->GetClipNode(), clip.GetPointer());
  QCOMPARE(cpu->GetVisibility(), 1);
  QVERIFY(cpu->GetCroppingEnabled());
  QCOMPARE(cpu->GetClippingSoftEdgeVoxels(), 3.0);
  QVERIFY(cpu->IsDisplayableInView("vtkKSDLViewNode1"));
  QVERIFY(!cpu->IsDisplayableInView("vtkKSDLViewNode2"));
  // A class that is no display node changes nothing.
  logic->ChangeVolumeRenderingMethod("vtkKSDLScalarVolumeNode");
  QCOMPARE(logic->GetFirstVolumeRenderingDisplayNode(volume), cpu);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::roiFitsVolume()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* volume = MakeVolume(scene);
  vtkKSDLVolumeRenderingDisplayNode* node = logic->CreateDefaultVolumeRenderingNodes(volume);
  // There is no ROI yet, so there is nothing to fit and the call returns false.
  QVERIFY(!logic->FitROIToVolume(node));
  vtkKSDLMarkupsROINode* roi = logic->CreateROINode(node);
  QVERIFY(roi);
  QCOMPARE(roi->GetScene(), scene.GetPointer());
  // Made hidden and not cropping.
  QCOMPARE(roi->GetDisplayVisibility(), 0);
  QVERIFY(!node->GetCroppingEnabled());
  // A second call keeps the ROI.
  QCOMPARE(logic->CreateROINode(node), roi);
  double bounds[6];
  // The bounds come as minimum and maximum per axis, so axis i uses the entries 2 * i and 2 * i +
  // 1; for i = 1 these are 2 and 3. The volume has no transform here, so they compare directly
  // with the ROI's own centre and size.
  volume->GetRASBounds(bounds);
  double center[3];
  roi->GetCenter(center);
  double size[3];
  roi->GetSize(size);
  for (int i = 0; i < 3; ++i)
  {
    QCOMPARE(center[i], (bounds[2 * i] + bounds[2 * i + 1]) / 2.0);
    QCOMPARE(size[i], bounds[2 * i + 1] - bounds[2 * i]);
  }
  // Moved away and fitted again.
  roi->SetCenter(500, 500, 500);
  QVERIFY(logic->FitROIToVolume(node));
  roi->GetCenter(center);
  QCOMPARE(center[0], (bounds[0] + bounds[1]) / 2.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::roiUnderTransform()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* volume = MakeVolume(scene);
  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene->AddNode(transform);
  vtkNew<vtkMatrix4x4> matrix;
  // The matrix starts as the identity; this element makes it a shift of 100 along the first axis.
  matrix->SetElement(0, 3, 100);
  transform->SetMatrixTransformToParent(matrix);
  volume->SetAndObserveTransformNodeID(transform->GetID());
  vtkKSDLVolumeRenderingDisplayNode* node = logic->CreateDefaultVolumeRenderingNodes(volume);
  vtkKSDLMarkupsROINode* roi = logic->CreateROINode(node);
  // The ROI follows the volume's transform: it encloses the volume in world space too.
  QCOMPARE(QString(roi->GetTransformNodeID()), QString(transform->GetID()));
  double volumeBounds[6];
  // Both bounds are taken in world space. Had the ROI been fitted to the shifted bounds and then
  // put under the transform as well, it would be off by another 100 along the first axis.
  volume->GetRASBounds(volumeBounds);
  double roiBounds[6];
  roi->GetRASBounds(roiBounds);
  for (int i = 0; i < 6; ++i)
  {
    // The failure message is the index of the bound, from 0 to 5, which tells the axis and the
    // side.
    QVERIFY2(qAbs(volumeBounds[i] - roiBounds[i]) < 1e-6, qPrintable(QString::number(i)));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::thresholdHelpers()
{
  vtkNew<vtkVolumeProperty> property;
  const double range[2] = { 0, 1000 };
  const double threshold[2] = { 200, 600 };
  vtkTarnelVolumeRenderingLogic::SetThresholdToVolumeProp(range, threshold, property, false, false);
  // The pointer is taken once and used for all calls below, so the checks need the helper to
  // refill this function object instead of setting a new one.
  vtkPiecewiseFunction* opacity = property->GetScalarOpacity();
  QVERIFY(opacity->GetValue(150) < 0.01);
  // Without a ramp the lower limit itself is already opaque: 200 is in, 150 and 700 are out.
  QVERIFY(opacity->GetValue(200) > 0.99);
  QVERIFY(opacity->GetValue(400) > 0.99);
  QVERIFY(opacity->GetValue(700) < 0.01);
  // With both flags on, the opacity rises from 0 at 200 to 1 at 600 and stays there: 400 gives
  // (400 - 200) / (600 - 200) = 0.5, and 900 is still opaque.
  vtkTarnelVolumeRenderingLogic::SetThresholdToVolumeProp(range, threshold, property, true, true);
  QVERIFY(opacity->GetValue(200) < 0.01);
  QVERIFY(qAbs(opacity->GetValue(400) - 0.5) < 0.01);
  QVERIFY(opacity->GetValue(900) > 0.99);
  // Reversed thresholds, and thresholds outside the range.
  const double reversed[2] = { 600, 200 };
  vtkTarnelVolumeRenderingLogic::SetThresholdToVolumeProp(range, reversed, property, false, false);
  // The limits 600 and 200 have to be put in order first; taken as they come, no value would lie
  // between them.
  QVERIFY(opacity->GetValue(400) > 0.99);
  const double wide[2] = { -500, 5000 };
  vtkTarnelVolumeRenderingLogic::SetThresholdToVolumeProp(range, wide, property, false, false);
  QVERIFY(opacity->GetValue(0) > 0.99);
  QVERIFY(opacity->GetValue(1000) > 0.99);
  // The limits -500 and 5000 have to be cut to the data range of 0 to 1000: no point of the
  // function may lie outside it, while both ends stay opaque.
  QVERIFY(opacity->GetRange()[0] >= 0 && opacity->GetRange()[1] <= 1000);

  const double windowLevel[2] = { 400, 500 };
  // Window 400 around level 500 spans 300 to 700. With null in place of a colour source the result
  // is a grey ramp: dark at 300, 0.5 at 500 and bright at 950.
  vtkTarnelVolumeRenderingLogic::SetWindowLevelToVolumeProp(range, windowLevel, nullptr, property);
  double rgb[3];
  property->GetRGBTransferFunction()->GetColor(300, rgb);
  QVERIFY(rgb[0] < 0.01);
  property->GetRGBTransferFunction()->GetColor(500, rgb);
  QVERIFY(qAbs(rgb[0] - 0.5) < 0.01);
  property->GetRGBTransferFunction()->GetColor(950, rgb);
  QVERIFY(rgb[0] > 0.99);
  vtkTarnelVolumeRenderingLogic::SetGradientOpacityToVolumeProp(range, property);
  // A gradient opacity of 1 leaves the scalar opacity as it is.
  QCOMPARE(property->GetGradientOpacity()->GetValue(10), 1.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::followVolumeDisplay()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* volume = MakeVolume(scene);
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  display->SetAutoWindowLevel(0);
  // This window spans 30 to 70, so the value 100 sampled below starts out opaque. Each later
  // window puts 100 on one side or the other, which makes a single sample enough to tell whether
  // the rendering followed.
  display->SetWindowLevel(40, 50);
  vtkKSDLVolumeRenderingDisplayNode* node = logic->CreateDefaultVolumeRenderingNodes(volume);
  vtkKSDLVolumePropertyNode* property = node->GetVolumePropertyNode();
  // Not following: a change of the window leaves the rendering as it was.
  display->SetWindowLevel(40, 150);
  QVERIFY(property->GetScalarOpacity()->GetValue(100) > 0.99);
  // Following: the rendering takes the volume's window at once and later.
  node->SetFollowVolumeDisplayNode(true);
  QVERIFY(property->GetScalarOpacity()->GetValue(100) < 0.01);
  // This window spans 0 to 40, so 100 is above it and 0 is at its lower edge.
  display->SetWindowLevel(40, 20);
  QVERIFY(property->GetScalarOpacity()->GetValue(100) > 0.99);
  QVERIFY(property->GetScalarOpacity()->GetValue(0) < 0.01);
  // Stopped again.
  node->SetFollowVolumeDisplayNode(false);
  // This window spans 160 to 200 and would make 100 clear, so an opacity still at 1 shows that the
  // display is no longer observed.
  display->SetWindowLevel(40, 180);
  QVERIFY(property->GetScalarOpacity()->GetValue(100) > 0.99);
  // Followers of a scene read from a file follow too.
  node->SetFollowVolumeDisplayNode(true);
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> read;
  vtkNew<vtkTarnelVolumeRenderingLogic> readLogic;
  // The logic has to be attached before the import, so that it can start observing the display
  // nodes that arrive with it.
  readLogic->SetKSDLScene(read);
  read->SetLoadFromXMLString(1);
  read->SetSceneXMLString(xml);
  QVERIFY(read->Import());
  auto* readVolume = vtkKSDLScalarVolumeNode::SafeDownCast(read->GetNodeByID(volume->GetID()));
  vtkKSDLVolumeRenderingDisplayNode* readNode = readLogic->GetFirstVolumeRenderingDisplayNode(readVolume);
  QVERIFY(readNode && readNode->GetFollowVolumeDisplayNode());
  vtkNew<vtkImageData> image;
  // The read volume gets a deep copy, so both scenes work on the same values without sharing an
  // image object.
  image->DeepCopy(volume->GetImageData());
  readVolume->SetAndObserveImageData(image);
  auto* readDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(readVolume->GetVolumeDisplayNode());
  // Opaque after this change and clear after the next: checking both directions rules out a value
  // that was right by chance.
  readDisplay->SetWindowLevel(40, 20);
  QVERIFY(readNode->GetVolumePropertyNode()->GetScalarOpacity()->GetValue(100) > 0.99);
  readDisplay->SetWindowLevel(40, 180);
  QVERIFY(readNode->GetVolumePropertyNode()->GetScalarOpacity()->GetValue(100) < 0.01);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::shippedPresets()
{
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  // The logic has no scene of its own set here, so the presets live in a separate scene that it
  // provides.
  vtkKSDLScene* presets = logic->GetPresetsScene();
  QVERIFY(presets);
  // Asking again gives the same scene, so pointers to presets stay comparable between calls.
  QCOMPARE(logic->GetPresetsScene(), presets);
  const QStringList names = { "CT-AAA", "CT-AAA2", "CT-Air", "CT-Bone", "CT-Bones", "CT-Cardiac", "CT-Cardiac2",
    "CT-Cardiac3", "CT-Chest-Contrast-Enhanced", "CT-Chest-Vessels", "CT-Coronary-Arteries", "CT-Coronary-Arteries-2",
    "CT-Coronary-Arteries-3", "CT-Cropped-Volume-Bone", "CT-Fat", "CT-Liver-Vasculature", "CT-Lung", "CT-MIP",
    "CT-Muscle", "CT-Pulmonary-Arteries", "CT-Soft-Tissue", "CT-X-ray", "DTI-FA-Brain", "MR-Angio", "MR-Default",
    "MR-MIP", "MR-T2-Brain", "US-Fetal", "uCT-Bone-16bit", "uCT-Bone-8bit", "uCT-Skull" };
  std::vector<vtkKSDLNode*> nodes;
  presets->GetNodesByClass("vtkKSDLVolumePropertyNode", nodes);
  // The set comparison further down cannot see a name that occurs twice, as a set keeps it once.
  // The count catches that.
  QCOMPARE(static_cast<int>(nodes.size()), names.size());
  QSet<QString> found;
  for (vtkKSDLNode* node : nodes)
  {
    auto* preset = vtkKSDLVolumePropertyNode::SafeDownCast(node);
    found.insert(preset->GetName());
    // Every preset is something to show: points, a range, opacity somewhere.
    QVERIFY2(preset->GetScalarOpacity()->GetSize() >= 2, preset->GetName());
    QVERIFY2(preset->GetColor()->GetSize() >= 2, preset->GetName());
    QVERIFY2(preset->GetEffectiveRange()[0] < preset->GetEffectiveRange()[1], preset->GetName());
    double maximum = 0;
    for (int i = 0; i < preset->GetScalarOpacity()->GetSize(); ++i)
    {
      double point[4];
      // GetNodeValue fills position, value, midpoint and sharpness in this order, so entry 1 is
      // the opacity of the point.
      preset->GetScalarOpacity()->GetNodeValue(i, point);
      maximum = std::max(maximum, point[1]);
    }
    QVERIFY2(maximum > 0.1, preset->GetName());
  }
  QCOMPARE(found, QSet<QString>(names.begin(), names.end()));
  vtkKSDLVolumePropertyNode* bone = logic->GetPresetByName("CT-Bone");
  QVERIFY(bone);
  QCOMPARE(QString(bone->GetName()), QString("CT-Bone"));
  // Bone opaque, fat and air clear.
  QVERIFY(bone->GetScalarOpacity()->GetValue(1000) > 0.5);
  QVERIFY(bone->GetScalarOpacity()->GetValue(-100) < 0.01);
  QVERIFY(!logic->GetPresetByName("No such preset"));
  QVERIFY(!logic->GetPresetByName(nullptr));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::userPresets()
{
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  vtkKSDLScene* presets = logic->GetPresetsScene();
  // The count is taken after the shipped presets are loaded, so later differences come from the
  // user preset alone.
  const int count = presets->GetNumberOfNodes();
  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* volume = MakeVolume(scene);
  vtkKSDLVolumeRenderingDisplayNode* node = logic->CreateDefaultVolumeRenderingNodes(volume);
  // The preset takes over the name of the node, and presets are looked up by name.
  node->GetVolumePropertyNode()->SetName("Mine");
  vtkKSDLVolumePropertyNode* added = logic->AddPreset(node->GetVolumePropertyNode(), volume);
  QVERIFY(added);
  QCOMPARE(added->GetScene(), presets);
  QCOMPARE(logic->GetPresetByName("Mine"), added);
  vtkKSDLVolumeNode* icon = vtkKSDLVolumeNode::SafeDownCast(added->GetNodeReference("IconVolume"));
  QVERIFY(icon);
  QCOMPARE(icon->GetScene(), presets);
  // The icon has to carry an image object of its own, so the presets do not depend on the voxels
  // of the user's volume.
  QVERIFY(icon->GetImageData() && icon->GetImageData() != volume->GetImageData());
  // Two nodes are added: the preset and its icon volume.
  QCOMPARE(presets->GetNumberOfNodes(), count + 2);
  // The preset is a copy: editing the scene's node leaves it.
  node->GetVolumePropertyNode()->GetScalarOpacity()->AddPoint(5000, 0.5);
  QVERIFY(added->GetScalarOpacity()->GetSize() < node->GetVolumePropertyNode()->GetScalarOpacity()->GetSize());
  // Removing the preset has to take its icon volume along, or the count would stay one too high.
  // The pointer must not be used after this call.
  logic->RemovePreset(added);
  QCOMPARE(presets->GetNumberOfNodes(), count);
  QVERIFY(!logic->GetPresetByName("Mine"));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::propertiesFromFile()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  // The directory and its files are deleted at the end of the slot.
  QTemporaryDir dir;
  // Each property gives only its scalar opacity, so the reader has to accept components whose
  // other functions are left out.
  const QString path = WriteFile(dir, "two.vp.json", R"({"volumeProperties":[
    {"name":"Soft","components":[{"scalarOpacity":{"points":[{"x":0,"y":0},{"x":100,"y":1}]}}]},
    {"name":"Hard","components":[{"scalarOpacity":{"points":[{"x":0,"y":0},{"x":1000,"y":1}]}}]}]})");
  QVERIFY(!path.isEmpty());
  vtkNew<vtkCollection> nodes;
  QVERIFY(logic->AddVolumePropertiesFromFile(path.toUtf8().constData(), nodes));
  // The collection gets the nodes in the order of the file, which the two lookups by index depend
  // on.
  QCOMPARE(nodes->GetNumberOfItems(), 2);
  auto* soft = vtkKSDLVolumePropertyNode::SafeDownCast(nodes->GetItemAsObject(0));
  auto* hard = vtkKSDLVolumePropertyNode::SafeDownCast(nodes->GetItemAsObject(1));
  QVERIFY(soft && hard);
  QCOMPARE(QString(soft->GetName()), QString("Soft"));
  QCOMPARE(QString(hard->GetName()), QString("Hard"));
  QCOMPARE(soft->GetScene(), scene.GetPointer());
  // A single property keeps its file as storage.
  const QString single =
    WriteFile(dir, "one.vp", "1\n1\n0.9\n0.1\n0.2\n10\n4 0 0 255 1\n4 0 1 255 1\n8 0 0 0 0 255 1 1 1\n");
  vtkNew<vtkCollection> one;
  QVERIFY(logic->AddVolumePropertiesFromFile(single.toUtf8().constData(), one));
  QCOMPARE(one->GetNumberOfItems(), 1);
  auto* oneNode = vtkKSDLVolumePropertyNode::SafeDownCast(one->GetItemAsObject(0));
  // This format has no name in its text here, so the node is named after the file, without the
  // extension.
  QCOMPARE(QString(oneNode->GetName()), QString("one"));
  QVERIFY(oneNode->GetStorageNode());
  QCOMPARE(QString(oneNode->GetStorageNode()->GetFileName()), single);
  // A second read of the same file gets a new name.
  vtkNew<vtkCollection> again;
  QVERIFY(logic->AddVolumePropertiesFromFile(single.toUtf8().constData(), again));
  // The first node is still in the scene and holds the name, so the second one has to get a
  // different one.
  QVERIFY(QString(vtkKSDLVolumePropertyNode::SafeDownCast(again->GetItemAsObject(0))->GetName()) != "one");
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::brokenPropertiesFileAddsNothing()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  // Without a scene nothing can be read into it.
  QVERIFY(!logic->AddVolumePropertiesFromFile("/no/such/file.vp"));
  logic->SetKSDLScene(scene);
  QTemporaryDir dir;
  // The first property is good, the second is not: neither is added.
  const QString path = WriteFile(dir, "half.vp.json", R"({"volumeProperties":[
    {"name":"Good","components":[{}]},
    {"name":"Bad","components":[{"scalarOpacity":{"points":[{"x":0}]}}]}]})");
  vtkNew<vtkCollection> nodes;
  const int before = scene->GetNumberOfNodes();
  QVERIFY(!logic->AddVolumePropertiesFromFile(path.toUtf8().constData(), nodes));
  // The caller's collection has to stay empty too, or it would hold a node that is not in the
  // scene.
  QCOMPARE(nodes->GetNumberOfItems(), 0);
  QCOMPARE(scene->GetNumberOfNodes(), before);
  QVERIFY(!logic->AddVolumePropertiesFromFile(dir.filePath("missing.vp").toUtf8().constData(), nodes));
  QVERIFY(!logic->AddVolumePropertiesFromFile(nullptr, nodes));
  QCOMPARE(scene->GetNumberOfNodes(), before);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleLogicTester::shaderPropertyFromFile()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  QTemporaryDir dir;
  const QString good = WriteFile(dir, "glow.sp", R"({"shaderProperty":{"fragmentUniforms":[
    {"name":"glow","tupleType":"TupleTypeScalar","scalarType":"float","numberOfComponents":1,"values":[0.5]}]}})");
  vtkKSDLShaderPropertyNode* node = logic->AddShaderPropertyFromFile(good.toUtf8().constData());
  QVERIFY(node);
  QCOMPARE(node->GetScene(), scene.GetPointer());
  QCOMPARE(QString(node->GetName()), QString("glow"));
  // Like a single volume property, the shader property gets a storage node.
  QVERIFY(node->GetStorageNode());
  // Counted after the good file, so that its nodes are included and only leftovers of the refused
  // reads would change the number.
  const int before = scene->GetNumberOfNodes();
  // This is well-formed JSON with a number where an object is expected, so the refusal has to come
  // from checking the structure and not from the parser.
  const QString bad = WriteFile(dir, "bad.sp", "{\"shaderProperty\": 3}");
  QVERIFY(!logic->AddShaderPropertyFromFile(bad.toUtf8().constData()));
  QVERIFY(!logic->AddShaderPropertyFromFile(dir.filePath("missing.sp").toUtf8().constData()));
  QCOMPARE(scene->GetNumberOfNodes(), before);
}

// Runs the slots under a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// declared in this source file, so its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(vtkTarnelVolumeRenderingModuleLogicTester)
#include "vtkTarnelVolumeRenderingModuleLogicTest.moc"
