// Tests of the Volume Rendering module in a running application (testing
// mode, Python off), with the modules it works with loaded from a fixture
// application home: what its setup registers (displayable manager, settings
// page, readers and writers, the subject hierarchy plug-in), the readers,
// the settings page, the "VolumeRendering" plug-in showing and hiding a real
// MRI, and the panel (display node creation when browsing, visibility,
// presets, cropping, rendering methods, the views' techniques, the nodes it
// edits). A 3D view made after setup renders the volume turned on from the
// panel and from the plug-in.

#include "qTarnelShaderPropertyReader.h"
#include "qTarnelVolumeRenderingReader.h"

#include <qTarnelSubjectHierarchyVolumeRenderingPlugin.h>

#include <qKSDLVolumePropertyNodeWidget.h>
#include <qTarnelGPUMemoryComboBox.h>
#include <qTarnelVolumeRenderingPresetComboBox.h>

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLShaderPropertyNode.h>
#include <vtkKSDLVolumePropertyNode.h>
#include <vtkKSDLVolumeRenderingDisplayNode.h>
#include <vtkTarnelVolumeRenderingLogic.h>

#include <qTarnelSubjectHierarchyAbstractPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelFileReader.h>
#include <qTarnelFileWriter.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>
#include <qKSDLWidget.h>

#include <ctkCollapsibleButton.h>
#include <ctkSettingsDialog.h>
#include <ctkSettingsPanel.h>
#include <ctkSliderWidget.h>
#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <qKSDLMarkupsROIWidget.h>
#include <ctkRangeWidget.h>

#include <cmath>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <vtkCollection.h>
#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolumeProperty.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

// Drives the module inside one live application with Qt Test, which runs initTestCase() once, then
// init() before each of the other slots, in the order declared here. The tests share that
// application, its scene, the module's logic, its panel and its plug-in, reached through the small
// lookup functions below. Since init() takes out just volumes and volume rendering display nodes,
// views, settings and action states outlive a test unless it puts them back. Rendering tests work
// by grabbing a view before and after a change and comparing pixels. main() builds a private home
// and the application before the tester exists.
class qTarnelVolumeRenderingModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void moduleDescription();
  void setupRegistrations();
  void readers();
  void readerWithoutLogic();
  void shaderReaderTellsWhy();
  void writersSaveWhatReadersRead();
  // Expects the logic to have no default rendering method yet, so it has to run before anything
  // chooses one. It ends with the GPU ray cast method as the default, which panelRenderingMethod
  // relies on for the class of the node it gets.
  void settingsPage();
  void settingsApplyToViews();
  void pluginShowAndHide();
  void volumeShownAgainRendersAgain();
  void pluginVisibilityMenu();
  void pluginFollowSliceViews();
  void pluginRendersInView();
  void panelBrowsingCreatesHiddenNodes();
  void panelVisibilityRendersVolume();
  void panelPreset();
  void panelCropping();
  void panelNewVolumeProperty();
  void panelROIEditor();
  void panelRenderingMethod();
  void panelTechniquesInAllViews();
  void panelEditedNodes();

private:
  // One folder for the whole run, deleted with its content when the tester is destroyed. Files
  // written by one test are still there in the next, so names must not clash: readerWithoutLogic
  // counts on no test writing "none.sp".
  QTemporaryDir Folder;
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

// Null when the logic is missing or of another class, as SafeDownCast passes a null pointer
// through. initTestCase() checks this once, so the tests use the result directly.
vtkTarnelVolumeRenderingLogic* logic()
{
  return vtkTarnelVolumeRenderingLogic::SafeDownCast(app()->moduleLogic("VolumeRendering"));
}

// Null when the module is not found or when its widget is not of the expected class. Tests reach
// the panel's own slots by name through QMetaObject, since this base class is all they know of it.
qTarnelAbstractModuleWidget* panel()
{
  qTarnelAbstractModule* module =
    qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("VolumeRendering"));
  return module ? dynamic_cast<qTarnelAbstractModuleWidget*>(module->widgetRepresentation()) : nullptr;
}

qTarnelSubjectHierarchyVolumeRenderingPlugin* plugin()
{
  return qobject_cast<qTarnelSubjectHierarchyVolumeRenderingPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("VolumeRendering"));
}

// Finds a descendant at any depth by both type and object name, so renaming a widget in the panel
// or changing its class breaks the lookup. The warning puts the name in the test log, as a null
// result alone would not tell which child was missing. A null widget ends in the same warning.
template <class T>
T* child(QWidget* widget, const char* name)
{
  T* found = widget ? widget->findChild<T*>(name) : nullptr;
  if (!found)
  {
    qWarning() << "no child" << name;
  }
  return found;
}

// Runs the event loop in three rounds with a wait of 10 ms each, at least 30 ms in all. One pass
// would not do where handling an event posts another or starts a short timer, as delayed updates
// of a view do.
void settle()
{
  for (int i = 0; i < 3; ++i)
  {
    QApplication::processEvents();
    QTest::qWait(10);
  }
}

/// The T1 MRI, read into the application's scene.
vtkKSDLScalarVolumeNode* readMRI(const char* name = "T1")
{
  // The scene owns the node and the caller gets a borrowed pointer, valid until the node is
  // removed, at the latest by the next init(). The node goes into the scene before the file is
  // read, so after a failed read it is still there although null is returned.
  auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  // ITK_EXAMPLES_DATA must name the folder with the image. If it is not set, the path becomes
  // "/KmeansTest_T1UCharRaw.nii.gz", at the root of the file system. The byte array made by
  // toUtf8() is a temporary that lives until the end of this statement.
  reader->SetFileName(
    (qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/KmeansTest_T1UCharRaw.nii.gz").toUtf8().constData());
  if (!reader->ReadData(volume))
  {
    return nullptr;
  }
  // Gives the volume its window and level. Default transfer functions are derived from them, as
  // panelNewVolumeProperty checks for a property created in the panel.
  volume->CreateDefaultDisplayNodes();
  return volume;
}

// Gives 0 when the scene has no subject hierarchy node. The tests treat 0 as no item:
// pluginShowAndHide checks for it after reading the volume and later passes it to provoke a
// failure.
vtkIdType itemOf(vtkKSDLNode* node)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  return shNode ? shNode->GetItemByDataNode(node) : 0;
}

/// A 3D view of the application's scene, made after the module's setup.
struct View
{
  // A smart pointer, so the node stays alive for as long as the test holds the View, whatever
  // happens to it in the scene.
  vtkSmartPointer<vtkKSDLViewNode> Node;
  qKSDLThreeDWidget Widget;
  explicit View(const char* name)
  {
    // This logic is just a tool for adding the view node. It is lent the scene for one call and
    // then detached, so that it holds no tie to the scene when it is destroyed at the end of the
    // constructor.
    vtkNew<vtkKSDLViewLogic> maker;
    maker->SetKSDLScene(scene());
    this->Node = maker->AddViewNode(name);
    maker->SetKSDLScene(nullptr);
    // Box and axis labels are switched off because they are drawn around the content and can move
    // when the focal point is reset. Their pixels would then count as differences between two
    // grabs that should match.
    this->Node->SetBoxVisible(0);
    this->Node->SetAxisLabelsVisible(0);
    // The widget gets the scene before the node, which belongs to that scene. It is shown here
    // because a window that was never on screen has nothing to grab. Callers still wait for it to
    // be exposed.
    this->Widget.setKSDLScene(scene());
    this->Widget.setKSDLViewNode(this->Node);
    this->Widget.resize(240, 240);
    this->Widget.show();
  }
  // The order matters. Pending scene changes have to reach the view first, so that the reset
  // centres on what is now visible. The second settle() lets the camera change through, and the
  // forced render makes sure that the grabbed image shows the final state. Each call therefore may
  // move the camera.
  QImage grab()
  {
    settle();
    this->Widget.threeDView()->resetFocalPoint();
    settle();
    this->Widget.threeDView()->forceRender();
    return ctk::grabVTKWidget(this->Widget.threeDView());
  }
};

/// Pixels that differ between two grabs (central region).
int differing(const QImage& a, const QImage& b)
{
  // Looks at the middle half of the width and of the height. For a 240 by 240 image both loops run
  // from 60 to 179, which makes 14,400 pixels. The second image must be at least as large as the
  // first, as its pixels are read at the same positions.
  int count = 0;
  for (int y = a.height() / 4; y < 3 * a.height() / 4; ++y)
  {
    for (int x = a.width() / 4; x < 3 * a.width() / 4; ++x)
    {
      const QColor ca = a.pixelColor(x, y);
      const QColor cb = b.pixelColor(x, y);
      // The three channel differences are added up and must exceed 30, which leaves out small
      // shading noise. A change of 10 in each channel gives exactly 30 and is not counted, while
      // 11, 10 and 10 give 31 and are.
      count +=
        (std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue()) > 30) ? 1
                                                                                                                   : 0;
    }
  }
  return count;
}

// Averages the pixels that differ from the empty view, by the same threshold of 30 as differing()
// but over the whole image, so the background does not dilute the colour of the volume. Both
// images must have the same size. If no pixel differs, the result is an invalid QColor, which
// panelPreset checks for.
QColor meanColor(const QImage& image, const QImage& empty)
{
  double sum[3] = { 0, 0, 0 };
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
  {
    for (int x = 0; x < image.width(); ++x)
    {
      const QColor c = image.pixelColor(x, y);
      const QColor e = empty.pixelColor(x, y);
      if (std::abs(c.red() - e.red()) + std::abs(c.green() - e.green()) + std::abs(c.blue() - e.blue()) > 30)
      {
        sum[0] += c.red();
        sum[1] += c.green();
        sum[2] += c.blue();
        ++count;
      }
    }
  }
  // The means are cut to whole numbers, not rounded: a sum of 301 over 2 pixels gives 150. Testing
  // the count first also avoids a division by zero.
  return count ? QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)) : QColor();
}

// Replaces a file that already exists, which readers() uses to swap good content for damaged
// content under one path. It is false when the file can't be opened or takes fewer bytes than
// given. The file is closed on return, so a reader that opens it next sees all of the content.
bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::initTestCase()
{
  // If a check fails in this slot, Qt Test runs none of the test slots. That is why whatever they
  // take for granted is verified here.
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // These calls form a chain and can't be reordered: a factory must be known before modules can be
  // looked for, the paths must be set before registration searches them, and a module is
  // registered, then instantiated, then loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // The other two modules are needed as well. The hierarchy gives volumes their items and hosts
  // the plug-ins, and the "Volumes" plug-in is called by name in pluginShowAndHide and
  // volumeShownAgainRendersAgain.
  QVERIFY(app()->moduleManager()->module("SubjectHierarchy"));
  QVERIFY(app()->moduleManager()->module("Volumes"));
  QVERIFY(app()->moduleManager()->module("VolumeRendering"));
  QVERIFY(logic());
  QVERIFY(panel());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::init()
{
  // Taking the key away brings back the built-in default, with which showing a volume also resets
  // the field of view. pluginRendersInView depends on that default.
  QSettings().remove("SubjectHierarchy/ResetFieldOfViewOnShowVolume");
  // Each test starts with the scene's volumes and renderings gone.
  std::vector<vtkKSDLNode*> nodes;
  // The nodes are collected into a vector first, because removing nodes while walking through the
  // scene itself would change what is being walked.
  scene()->GetNodesByClass("vtkKSDLVolumeNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    scene()->RemoveNode(node);
  }
  // The pointers refer to nodes that have just been removed and may no longer exist, so they are
  // dropped before the vector is filled again.
  nodes.clear();
  // Display nodes are scene nodes of their own and need their own pass. Volume properties and ROIs
  // from earlier tests stay in the scene, so tests that compare node counts take the starting
  // count themselves rather than assume a fixed one.
  scene()->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    scene()->RemoveNode(node);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module =
    qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("VolumeRendering"));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Volume Rendering"));
  QCOMPARE(module->categories(), QStringList() << QString());
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLVolumePropertyNode"
                                                        << "vtkKSDLShaderPropertyNode"
                                                        << "vtkKSDLVolumeRenderingDisplayNode"
                                                        << "vtkKSDLMarkupsROINode");
  QVERIFY(module->helpText().startsWith("Volume Rendering Module provides advanced tools"));
  QVERIFY(module->helpText().endsWith(module->defaultDocumentationLink()));
  QVERIFY(!module->icon().isNull());
  QVERIFY(!module->contributors().isEmpty());
  // Every preset has its picture.
  std::vector<vtkKSDLNode*> presets;
  // Presets live in a scene of their own, apart from the application's scene, so loading volumes
  // or properties in other tests does not change this count.
  logic()->GetPresetsScene()->GetNodesByClass("vtkKSDLVolumePropertyNode", presets);
  // A preset added or dropped changes this number. The cast is there because QCOMPARE wants both
  // sides to be of one type.
  QCOMPARE(static_cast<int>(presets.size()), 31);
  for (vtkKSDLNode* preset : presets)
  {
    // The resource is found by the bare preset name, without a file extension: the preset
    // "MR-T2-Brain" needs ":/presets/MR-T2-Brain". Renaming a preset without its picture fails
    // here, and the message names the preset.
    QVERIFY2(QFile::exists(QString(":/presets/") + preset->GetName()), preset->GetName());
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::setupRegistrations()
{
  // The views of the rendering tests are made after setup, so this registration with the factory
  // is what lets them draw volumes at all.
  QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->IsDisplayableManagerRegistered(
    "vtkKSDLVolumeRenderingDisplayableManager"));
  qTarnelCoreIOManager* io = app()->coreIOManager();
  // Exactly one of each: if setup registered its readers and writers twice, the count would be 2
  // and a file would have two equal candidates.
  QCOMPARE(io->registeredFileReaderCount("TransferFunctionFile"), 1);
  QCOMPARE(io->registeredFileWriterCount("TransferFunctionFile"), 1);
  QCOMPARE(io->registeredFileReaderCount("ShaderPropertyFile"), 1);
  QCOMPARE(io->registeredFileWriterCount("ShaderPropertyFile"), 1);
  QCOMPARE(io->readers("TransferFunctionFile").first()->description(), QString("Transfer Function"));
  QCOMPARE(io->readers("ShaderPropertyFile").first()->description(), QString("GPU Shader Property"));
  QCOMPARE(io->writers("TransferFunctionFile").first()->description(), QString("Transfer Function"));
  QCOMPARE(io->writers("ShaderPropertyFile").first()->description(), QString("Shader Property"));
  // Readers come before their writers.
  const QList<qTarnelFileReader*>& readers = io->readers();
  int vp = -1;
  int sp = -1;
  for (int i = 0; i < readers.size(); ++i)
  {
    // Each index keeps its value unless the type matches, so it ends as the last match, or as -1
    // without one. The check after the loop requires the transfer function reader to come first.
    // With vp at 0 or above, sp > vp also proves that the shader reader was found.
    vp = readers[i]->fileType() == "TransferFunctionFile" ? i : vp;
    sp = readers[i]->fileType() == "ShaderPropertyFile" ? i : sp;
  }
  QVERIFY(vp >= 0 && sp > vp);
  vtkNew<vtkKSDLVolumePropertyNode> property;
  // The writer is chosen by the class of the node. These two nodes are never added to a scene, so
  // the choice can't depend on an ID.
  QCOMPARE(io->fileWriterFileType(property), QString("TransferFunctionFile"));
  vtkNew<vtkKSDLShaderPropertyNode> shader;
  QCOMPARE(io->fileWriterFileType(shader), QString("ShaderPropertyFile"));
  // The settings page, under its own name.
  QVERIFY(app()->settingsDialog());
  QVERIFY(app()->settingsDialog()->panel("Volume rendering"));
  // Comparing the class name from the meta object checks the page's exact class without needing
  // its header.
  QCOMPARE(QString(app()->settingsDialog()->panel("Volume rendering")->metaObject()->className()),
    QString("qTarnelVolumeRenderingSettingsPanel"));
  // The plug-in, with the module's logic.
  QVERIFY(plugin());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::readers()
{
  qTarnelFileReader* reader = app()->coreIOManager()->readers("TransferFunctionFile").first();
  QCOMPARE(reader->extensions(), QStringList() << "Transfer Function (*.vp)"
                                               << "Volume Property (*.vp.json)");
  const QString heart = this->Folder.filePath("heart.vp");
  const QString heartJson = this->Folder.filePath("heart.vp.json");
  const QString plainJson = this->Folder.filePath("heart.json");
  // The content is no valid transfer function, so what canLoadFile() accepts in these checks is
  // decided by the file name. "heart.json" shows that ".json" alone is not enough and that the
  // ".vp" before it counts.
  QVERIFY(writeFile(heart, "x") && writeFile(heartJson, "x") && writeFile(plainJson, "x"));
  QVERIFY(reader->canLoadFile(heart));
  QVERIFY(reader->canLoadFile(heartJson));
  QVERIFY(!reader->canLoadFile(plainJson));
  QCOMPARE(reader->supportedNameFilters(heart), QStringList() << "Transfer Function (*.vp)");
  QCOMPARE(reader->supportedNameFilters(heartJson), QStringList() << "Volume Property (*.vp.json)");
  // The longer extension wins the confidence.
  QVERIFY(reader->canLoadFileConfidence(heartJson) > reader->canLoadFileConfidence(heart));
  const QString path = this->Folder.filePath("two.vp.json");
  // One file can hold several properties. The two entries "A" and "B" must give two loaded nodes,
  // and the list holds their node IDs, which are looked up in the scene below.
  QVERIFY(writeFile(path, R"({"volumeProperties":[{"name":"A","components":[{}]},{"name":"B","components":[{}]}]})"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  QVERIFY(reader->load(properties));
  QCOMPARE(reader->loadedNodes().size(), 2);
  QVERIFY(vtkKSDLVolumePropertyNode::SafeDownCast(scene()->GetNodeByID(reader->loadedNodes().at(0).toStdString())));
  // Through the application's loading of files.
  QVERIFY(app()->coreIOManager()->loadFile(path));
  // A damaged file adds nothing.
  const int before = scene()->GetNumberOfNodes();
  // The same path now holds JSON that parses, but "components" is a number where a list belongs.
  // The node count shows that a load failing midway leaves no half-built node behind. It was taken
  // after the successful loads, which did add nodes.
  QVERIFY(writeFile(path, "{\"volumeProperties\": [ {\"components\": 7 } ]}"));
  QVERIFY(!reader->load(properties));
  QCOMPARE(scene()->GetNumberOfNodes(), before);

  qTarnelFileReader* shaderReader = app()->coreIOManager()->readers("ShaderPropertyFile").first();
  QCOMPARE(shaderReader->extensions(), QStringList() << "Shader Property (*.sp)");
  const QString shaderPath = this->Folder.filePath("glow.sp");
  QVERIFY(writeFile(shaderPath, R"({"shaderProperty":{"fragmentShaderCode":""}})"));
  // The map is reused with a new file name. Loading depends on this one entry.
  properties["fileName"] = shaderPath;
  QVERIFY(shaderReader->load(properties));
  QCOMPARE(shaderReader->loadedNodes().size(), 1);
  QVERIFY(
    vtkKSDLShaderPropertyNode::SafeDownCast(scene()->GetNodeByID(shaderReader->loadedNodes().at(0).toStdString())));
  QVERIFY(writeFile(shaderPath, "not json"));
  QVERIFY(!shaderReader->load(properties));
  // A failed parse empties the shader reader's list, which held one node from the load before. The
  // transfer function reader behaves differently when it has no logic: readerWithoutLogic shows it
  // keeping its list.
  QVERIFY(shaderReader->loadedNodes().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::readerWithoutLogic()
{
  const QString path = this->Folder.filePath("one.vp");
  // This is the plain text form, where readers() loads the JSON form, so between them both
  // extensions of the reader are really loaded.
  QVERIFY(writeFile(path, "1\n1\n0.9\n0.1\n0.2\n10\n4 0 0 255 1\n4 0 1 255 1\n8 0 0 0 0 255 1 1 1\n"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  // A reader of the test's own and not the registered one, so taking its logic away does not
  // affect the application's loading of files.
  qTarnelVolumeRenderingReader reader;
  QVERIFY(!reader.volumeRenderingLogic());
  QVERIFY(!reader.load(properties));
  reader.setVolumeRenderingLogic(logic());
  QVERIFY(reader.load(properties));
  QCOMPARE(reader.loadedNodes().size(), 1);
  // A reader that loses its logic fails and leaves the list of its last
  // load as it was.
  const QStringList loaded = reader.loadedNodes();
  // Counted after the successful load, so the node that load added is included and any further one
  // would show.
  const int before = scene()->GetNumberOfNodes();
  reader.setVolumeRenderingLogic(nullptr);
  QVERIFY(!reader.load(properties));
  QCOMPARE(reader.loadedNodes(), loaded);
  QCOMPARE(scene()->GetNumberOfNodes(), before);

  qTarnelShaderPropertyReader shaderReader;
  QCOMPARE(shaderReader.fileType(), QString("ShaderPropertyFile"));
  // This reader has no logic and the file does not exist. Loading must fail with an empty list and
  // an unchanged scene.
  properties["fileName"] = this->Folder.filePath("none.sp");
  QVERIFY(!shaderReader.load(properties));
  QVERIFY(shaderReader.loadedNodes().isEmpty());
  QCOMPARE(scene()->GetNumberOfNodes(), before);
}

//-----------------------------------------------------------------------------
/// A shader property file the logic refuses (an empty search text, which
/// would never finish the first render) adds nothing, and its reason is in
/// the reader's messages, which the user is shown.
void qTarnelVolumeRenderingModuleTester::shaderReaderTellsWhy()
{
  const QString path = this->Folder.filePath("empty-search.sp");
  // The two raw literals are joined into a single JSON object. Apart from the empty "original",
  // the replacement is complete, so the refusal can be put down to that one value.
  QVERIFY(writeFile(path, R"({"shaderProperty":{"replacements":[{"shaderType":"Fragment","original":"",)"
                          R"("replacement":"x","replaceFirst":false,"replaceAll":true}]}})"));
  qTarnelShaderPropertyReader reader;
  reader.setVolumeRenderingLogic(logic());
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  const int before = scene()->GetNumberOfNodes();
  QVERIFY(!reader.load(properties));
  QVERIFY(reader.loadedNodes().isEmpty());
  QCOMPARE(scene()->GetNumberOfNodes(), before);
  // The failing text is repeated as the message of the check, so the log shows what the reader
  // said instead.
  const QString told = QString::fromStdString(reader.userMessages()->GetAllMessagesAsString());
  QVERIFY2(told.contains("empty search text"), qPrintable(told));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::writersSaveWhatReadersRead()
{
  vtkNew<vtkKSDLVolumePropertyNode> property;
  property->SetName("Saved");
  property->GetScalarOpacity()->AddPoint(0, 0);
  property->GetScalarOpacity()->AddPoint(500, 0.7);
  property->GetColor()->AddRGBPoint(0, 0, 0, 0);
  property->GetColor()->AddRGBPoint(500, 1, 0.5, 0.25);
  // The writer is told which node to save by its ID, and a node gets its ID when it is added to
  // the scene. Adding it has to come before the properties are filled in.
  scene()->AddNode(property);
  const QString path = this->Folder.filePath("saved.vp.json");
  qTarnelIO::IOProperties properties;
  properties["nodeID"] = QString(property->GetID());
  properties["fileName"] = path;
  QVERIFY(app()->coreIOManager()->saveNodes("TransferFunctionFile", properties));
  QVERIFY(QFile::exists(path));
  vtkNew<vtkCollection> read;
  // Reads the file back through the logic, not through a reader, so the check covers what was
  // written and not how readers work.
  QVERIFY(logic()->AddVolumePropertiesFromFile(path.toUtf8().constData(), read));
  // An empty collection gives null for item 0, so the next check catches both a file without
  // properties and an object of the wrong class.
  auto* copy = vtkKSDLVolumePropertyNode::SafeDownCast(read->GetItemAsObject(0));
  QVERIFY(copy);
  // 500 is one of the points that were added, so the value comes straight from that point and no
  // interpolation blurs the comparison.
  QCOMPARE(copy->GetScalarOpacity()->GetValue(500), 0.7);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::settingsPage()
{
  ctkSettingsPanel* page = app()->settingsDialog()->panel("Volume rendering");
  QVERIFY(page);
  QComboBox* methods = child<QComboBox>(page, "RenderingMethodComboBox");
  QCOMPARE(methods->count(), 3);
  // The logic has no default method: the GPU ray cast one shows.
  QCOMPARE(page->property("defaultRenderingMethod").toString(), QString("vtkKSDLGPURayCastVolumeRenderingDisplayNode"));
  QCOMPARE(page->property("defaultQuality").toString(),
    QString(vtkKSDLViewNode::GetVolumeRenderingQualityAsString(vtkKSDLViewNode::Normal)));
  QVERIFY(page->registeredKeys().contains("VolumeRendering/RenderingMethod"));
  QVERIFY(page->registeredKeys().contains("VolumeRendering/GPUMemorySize"));
  // The full count guards the keys that are not named above: a setting registered or dropped
  // changes it.
  QCOMPARE(page->registeredKeys().size(), 6);
  // The GPU memory row is never shown.
  QVERIFY(!child<qTarnelGPUMemoryComboBox>(page, "GPUMemoryComboBox")->isVisibleTo(page));
  // Choosing a method makes it the logic's default and stores it.
  QSignalSpy changed(page, SIGNAL(defaultRenderingMethodChanged(QString)));
  // Set as a Qt property by name, because the page is known here just as a ctkSettingsPanel. The
  // signal is spied on by its text signature for the same reason.
  page->setProperty("defaultRenderingMethod", "vtkKSDLCPURayCastVolumeRenderingDisplayNode");
  QCOMPARE(changed.count(), 1);
  QCOMPARE(QString(logic()->GetDefaultRenderingMethod()), QString("vtkKSDLCPURayCastVolumeRenderingDisplayNode"));
  // The dialog may have no settings object of its own. The application's user settings are then
  // the place to look.
  QSettings* settings =
    app()->settingsDialog()->settings() ? app()->settingsDialog()->settings() : app()->userSettings();
  QCOMPARE(settings->value("VolumeRendering/RenderingMethod").toString(),
    QString("vtkKSDLCPURayCastVolumeRenderingDisplayNode"));
  // An unknown method selects nothing.
  page->setProperty("defaultRenderingMethod", "vtkNoSuchDisplayNode");
  QCOMPARE(methods->currentIndex(), -1);
  // Puts the GPU method back for the tests that follow, and shows that the page recovers from
  // having nothing selected.
  page->setProperty("defaultRenderingMethod", "vtkKSDLGPURayCastVolumeRenderingDisplayNode");
  QCOMPARE(QString(logic()->GetDefaultRenderingMethod()), QString("vtkKSDLGPURayCastVolumeRenderingDisplayNode"));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::settingsApplyToViews()
{
  ctkSettingsPanel* page = app()->settingsDialog()->panel("Volume rendering");
  QVERIFY(page);
  vtkNew<vtkKSDLViewNode> existing;
  // The view is in the scene before any setting changes, so it shows that views already there are
  // updated too, not just ones made later.
  scene()->AddNode(existing);
  QSignalSpy speed(page, SIGNAL(defaultInteractiveSpeedChanged(int)));
  // The slot is called by name, and the argument type must be double to match it. The value 12.7
  // arrives as 12 in the signal and in the views: the fraction is cut off, where rounding would
  // give 13.
  QMetaObject::invokeMethod(page, "onDefaultInteractiveSpeedChanged", Q_ARG(double, 12.7));
  QCOMPARE(speed.count(), 1);
  QCOMPARE(speed.at(0).at(0).toInt(), 12);
  QCOMPARE(existing->GetExpectedFPS(), 12.0);
  // The scene's default node is the pattern for new views. Updating it is what makes later views
  // take the setting, as the created view below shows for the quality.
  auto* defaultView = vtkKSDLViewNode::SafeDownCast(scene()->GetDefaultNodeByClass("vtkKSDLViewNode"));
  QVERIFY(defaultView);
  QCOMPARE(defaultView->GetExpectedFPS(), 12.0);
  // A view made after a change of the default quality takes it.
  page->setProperty("defaultQuality", vtkKSDLViewNode::GetVolumeRenderingQualityAsString(vtkKSDLViewNode::Maximum));
  QCOMPARE(existing->GetVolumeRenderingQuality(), int(vtkKSDLViewNode::Maximum));
  // CreateNodeByClass() hands over a reference that the caller owns. Take() adopts it without
  // adding another, so the node is freed at the end of the test. An ordinary assignment would
  // leave one reference too many.
  vtkSmartPointer<vtkKSDLNode> created =
    vtkSmartPointer<vtkKSDLNode>::Take(scene()->CreateNodeByClass("vtkKSDLViewNode"));
  QCOMPARE(vtkKSDLViewNode::SafeDownCast(created)->GetVolumeRenderingQuality(), int(vtkKSDLViewNode::Maximum));
  page->setProperty("defaultSurfaceSmoothing", true);
  QVERIFY(existing->GetVolumeRenderingSurfaceSmoothing());
  page->setProperty("defaultAutoReleaseGraphicsResources", true);
  QVERIFY(existing->GetAutoReleaseGraphicsResources());
  page->setProperty("gpuMemory", "1.5 GB");
  // The text is in gigabytes and the node counts megabytes: 1.5 times 1024 is 1536. The property
  // then returns the same text that was set.
  QCOMPARE(existing->GetGPUMemorySize(), 1536);
  QCOMPARE(page->property("gpuMemory").toString(), QString("1.5 GB"));
  // Back to the defaults for the other tests.
  page->setProperty("defaultQuality", vtkKSDLViewNode::GetVolumeRenderingQualityAsString(vtkKSDLViewNode::Normal));
  page->setProperty("defaultSurfaceSmoothing", false);
  page->setProperty("defaultAutoReleaseGraphicsResources", false);
  page->setProperty("gpuMemory", "0 MB (Default)");
  // These values matter to panelTechniquesInAllViews. Its view that shows no volume is expected to
  // have normal quality, a speed of 8.0, a memory size of 0 and no automatic release, all of which
  // come from these defaults.
  QMetaObject::invokeMethod(page, "onDefaultInteractiveSpeedChanged", Q_ARG(double, 8));
  scene()->RemoveNode(existing);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::pluginShowAndHide()
{
  vtkKSDLScalarVolumeNode* volume = readMRI();
  QVERIFY(volume);
  const vtkIdType item = itemOf(volume);
  QVERIFY(item);
  vtkNew<vtkKSDLViewNode> first;
  vtkNew<vtkKSDLViewNode> second;
  scene()->AddNode(first);
  scene()->AddNode(second);
  // Hiding a volume never rendered creates nothing.
  QVERIFY(plugin()->showVolumeRendering(false, item));
  // The call above still reports success, so hiding something that is not shown counts as done and
  // not as an error.
  QVERIFY(!logic()->GetFirstVolumeRenderingDisplayNode(volume));
  // Shown in one view: restricted to it.
  QVERIFY(plugin()->showVolumeRendering(true, item, first));
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  QVERIFY(node);
  QCOMPARE(node->GetVisibility(), 1);
  QCOMPARE(node->GetShowMode(), int(vtkKSDLDisplayNode::ShowDefault));
  QVERIFY(node->IsDisplayableInView(first->GetID()));
  QVERIFY(!node->IsDisplayableInView(second->GetID()));
  // A second view is added, the first kept.
  QVERIFY(plugin()->showVolumeRendering(true, item, second));
  QVERIFY(node->IsDisplayableInView(first->GetID()));
  QVERIFY(node->IsDisplayableInView(second->GetID()));
  // Showing in a further view adds its ID to the list. Replacing the list would leave 1 and the
  // volume would vanish from the first view.
  QCOMPARE(node->GetNumberOfViewNodeIDs(), 2);
  // Hidden from one view: hidden everywhere.
  QVERIFY(plugin()->showVolumeRendering(false, item, first));
  QCOMPARE(node->GetVisibility(), 0);
  // Hiding changes the visibility and the show mode together. Showing has to reverse both, which
  // is why the show mode was checked above as well.
  QCOMPARE(node->GetShowMode(), int(vtkKSDLDisplayNode::ShowIgnore));
  // Shown without a view: every view.
  QVERIFY(plugin()->showVolumeRendering(true, item));
  // An empty list of view IDs means every view, so showing without naming one clears the two IDs
  // collected before instead of adding more.
  QCOMPARE(node->GetNumberOfViewNodeIDs(), 0);
  QCOMPARE(node->GetVisibility(), 1);
  // The "Volumes" plug-in hands 3D views to this one.
  QVERIFY(plugin()->showVolumeRendering(false, item));
  qTarnelSubjectHierarchyAbstractPlugin* volumes =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Volumes");
  QVERIFY(volumes);
  QVERIFY(volumes->showItemInView(item, first, nullptr));
  QCOMPARE(node->GetVisibility(), 1);
  // The rendering was last shown in every view and then hidden. Shown again for one view, it is
  // limited to that view and does not return to the others.
  QVERIFY(!node->IsDisplayableInView(second->GetID()));
  // Not a volume: nothing.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to find scalar volume node"));
  // Item 0 has no volume behind it. The critical message announced above must really arrive, as Qt
  // Test fails a test whose expected message never comes.
  QVERIFY(!plugin()->showVolumeRendering(true, 0));
  // init() does not take views out, so a view left here would receive the renderings and settings
  // of later tests.
  scene()->RemoveNode(first);
  scene()->RemoveNode(second);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::volumeShownAgainRendersAgain()
{
  vtkKSDLScalarVolumeNode* volume = readMRI("Eye");
  const vtkIdType item = itemOf(volume);
  // A second volume that is never volume rendered, kept for the last check: making it visible must
  // not create a rendering as a side effect.
  vtkKSDLScalarVolumeNode* plain = readMRI("PlainEye");
  vtkNew<vtkKSDLViewNode> first;
  vtkNew<vtkKSDLViewNode> second;
  scene()->AddNode(first);
  scene()->AddNode(second);
  qTarnelSubjectHierarchyAbstractPlugin* volumes =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Volumes");
  QVERIFY(volumes);
  QVERIFY(plugin()->showVolumeRendering(true, item, first));
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  QVERIFY(node);
  // The eye of the volume hides its rendering too.
  volumes->setDisplayVisibility(item, 0);
  QCOMPARE(node->GetVisibility(), 0);
  QCOMPARE(volumes->getDisplayVisibility(item), 0);
  // Shown again, it renders again, in the view it was meant for only.
  volumes->setDisplayVisibility(item, 1);
  QCOMPARE(node->GetVisibility(), 1);
  QVERIFY(node->IsDisplayableInView(first->GetID()));
  // Hiding and showing must not lose the restriction to the first view. If showing went back to
  // every view, the second would display the volume as well.
  QVERIFY(!node->IsDisplayableInView(second->GetID()));
  QCOMPARE(volumes->getDisplayVisibility(item), 1);
  // One meant for every view comes back in every view.
  QVERIFY(plugin()->showVolumeRendering(true, item));
  // From here the rendering has no view restriction, so the next round of hiding and showing
  // covers the other case, in which both views must get it back.
  QCOMPARE(node->GetNumberOfViewNodeIDs(), 0);
  volumes->setDisplayVisibility(item, 0);
  volumes->setDisplayVisibility(item, 1);
  QCOMPARE(node->GetVisibility(), 1);
  QVERIFY(node->IsDisplayableInView(first->GetID()));
  QVERIFY(node->IsDisplayableInView(second->GetID()));
  // A volume never rendered gets no rendering from its eye.
  volumes->setDisplayVisibility(itemOf(plain), 1);
  QVERIFY(!logic()->GetFirstVolumeRenderingDisplayNode(plain));
  scene()->RemoveNode(first);
  scene()->RemoveNode(second);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::pluginVisibilityMenu()
{
  vtkKSDLScalarVolumeNode* volume = readMRI();
  const vtkIdType item = itemOf(volume);
  // The order of the actions is part of what is tested. This test, pluginFollowSliceViews and
  // panelEditedNodes pick them by index: 0 shows, 1 follows the slice views, 2 opens the settings.
  QList<QAction*> actions = plugin()->visibilityContextMenuActions();
  QCOMPARE(actions.size(), 3);
  QCOMPARE(actions[0]->text(), QString("Show in 3D views as volume rendering"));
  QCOMPARE(actions[1]->text(), QString("Volume rendering settings follow slice views"));
  QCOMPARE(actions[2]->text(), QString("Volume rendering settings..."));
  // A hidden rendering shows unchecked, and opening the menu changes nothing.
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->CreateDefaultVolumeRenderingNodes(volume);
  node->SetVisibility(0);
  plugin()->showVisibilityContextMenuActionsForItem(item);
  QVERIFY(actions[0]->isVisible());
  QVERIFY(!actions[0]->isChecked());
  // Preparing the menu sets the check mark from the node. Were that taken for a click by the user,
  // the visibility would change just because the menu opened. The same is checked below with a
  // visible rendering.
  QCOMPARE(node->GetVisibility(), 0);
  node->SetVisibility(1);
  node->SetFollowVolumeDisplayNode(true);
  plugin()->showVisibilityContextMenuActionsForItem(item);
  QVERIFY(actions[0]->isChecked());
  QVERIFY(actions[1]->isChecked());
  QCOMPARE(node->GetVisibility(), 1);
  // Toggling the action for the current item hides the rendering.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(item);
  // The action knows no item and works on the handler's current item, so that has to be set first.
  // The action was left checked by the menu above, so toggling it means hiding.
  actions[0]->toggle();
  QCOMPARE(node->GetVisibility(), 0);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::pluginFollowSliceViews()
{
  vtkKSDLScalarVolumeNode* volume = readMRI();
  const vtkIdType item = itemOf(volume);
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(item);
  QList<QAction*> actions = plugin()->visibilityContextMenuActions();
  // The menu opened for the volume shows the action off.
  plugin()->showVisibilityContextMenuActionsForItem(item);
  // Needed for the next step: setChecked(true) emits a signal just when the state changes.
  // pluginVisibilityMenu has checked this action before, and preparing the menu for a volume
  // without a rendering must have cleared it.
  QVERIFY(!actions[1]->isChecked());
  actions[1]->setChecked(true);
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  // The nodes are made but the rendering stays hidden.
  QVERIFY(node);
  QVERIFY(node->GetFollowVolumeDisplayNode());
  // Following the slice views needs a display node to store the choice in, so one is created. It
  // must stay hidden, as the user asked for a setting and not for a rendering.
  QCOMPARE(node->GetVisibility(), 0);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::pluginRendersInView()
{
  vtkKSDLScalarVolumeNode* volume = readMRI();
  View view("PluginView");
  // Until the window system has exposed the window, a render may draw nothing, and the empty image
  // would be no valid base for comparison.
  QVERIFY(QTest::qWaitForWindowExposed(&view.Widget));
  const QImage empty = view.grab();
  QVERIFY(plugin()->showVolumeRendering(true, itemOf(volume), view.Node));
  const QImage shown = view.grab();
  // More than 200 changed pixels count as a visible volume, and fewer than 20 after hiding count
  // as the empty view again. The gap between the limits keeps slight render differences from
  // deciding the result. The message gives the actual number.
  QVERIFY2(differing(shown, empty) > 200, qPrintable(QString::number(differing(shown, empty))));
  // The camera looks at the volume's centre (the reset setting is on by default).
  double bounds[6];
  volume->GetRASBounds(bounds);
  double focal[3];
  view.Widget.threeDView()->cameraNode()->GetFocalPoint(focal);
  // Checks the first axis, with a tolerance of 1. With bounds from -90 to 110, for example, the
  // centre is 10 and a focal point between 9 and 11 passes.
  QVERIFY(std::abs(focal[0] - (bounds[0] + bounds[1]) / 2) < 1.0);
  QVERIFY(plugin()->showVolumeRendering(false, itemOf(volume), view.Node));
  QVERIFY(differing(view.grab(), empty) < 20);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelBrowsingCreatesHiddenNodes()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("Browsed");
  auto* tree = child<qKSDLSubjectHierarchyTreeView>(widget, "VolumeNodeSelector");
  QVERIFY(tree);
  QVERIFY(!logic()->GetFirstVolumeRenderingDisplayNode(volume));
  // The slot is found by name and signature. Q_ARG has to name the base type vtkKSDLNode*, as the
  // call would not match the slot with the volume's own class and would do nothing but warn.
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  QVERIFY(node);
  // Browsing volumes in the panel prepares a display node with its property, ready to edit, but
  // must not make volumes appear in the views.
  QCOMPARE(node->GetVisibility(), 0);
  QVERIFY(node->GetVolumePropertyNode());
  QVERIFY(child<ctkCollapsibleButton>(widget, "DisplayCollapsibleButton")->isEnabled());
  QVERIFY(!child<QCheckBox>(widget, "VisibilityCheckBox")->isChecked());
  // The property selector and the editor show the node's property.
  QCOMPARE(child<qKSDLNodeComboBox>(widget, "VolumePropertyNodeComboBox")->currentNode(),
    static_cast<vtkKSDLNode*>(node->GetVolumePropertyNode()));
  QVERIFY(child<qKSDLVolumePropertyNodeWidget>(widget, "VolumePropertyNodeWidget")->isEnabled());
  // No volume: every section but the tree is off, the method the stored one.
  tree->setCurrentItem(0);
  QVERIFY(!tree->currentNode());
  QVERIFY(!child<ctkCollapsibleButton>(widget, "DisplayCollapsibleButton")->isEnabled());
  QVERIFY(!child<ctkCollapsibleButton>(widget, "InputsCollapsibleButton")->isEnabled());
  QVERIFY(!child<QCheckBox>(widget, "VisibilityCheckBox")->isChecked());
  QComboBox* methods = child<QComboBox>(widget, "RenderingMethodComboBox");
  // Without a volume there is no display node to read a method from, so the box falls back to the
  // stored setting, or to the GPU method if none is stored. The test computes the same fallback,
  // so it holds whatever earlier tests stored.
  QCOMPARE(methods->currentData().toString(),
    QSettings().value("VolumeRendering/RenderingMethod", "vtkKSDLGPURayCastVolumeRenderingDisplayNode").toString());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelVisibilityRendersVolume()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("Shown");
  View view("PanelView");
  QVERIFY(QTest::qWaitForWindowExposed(&view.Widget));
  const QImage empty = view.grab();
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  QCheckBox* visibility = child<QCheckBox>(widget, "VisibilityCheckBox");
  // Selecting the volume left the box unchecked, so this click turns the rendering on and the one
  // further down turns it off. click() goes the way of a user's click, signals included.
  visibility->click();
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  QCOMPARE(node->GetVisibility(), 1);
  const QImage shown = view.grab();
  QVERIFY2(differing(shown, empty) > 200, qPrintable(QString::number(differing(shown, empty))));
  visibility->click();
  QCOMPARE(node->GetVisibility(), 0);
  QVERIFY(differing(view.grab(), empty) < 20);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelPreset()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("Preset");
  View view("PresetView");
  QVERIFY(QTest::qWaitForWindowExposed(&view.Widget));
  const QImage empty = view.grab();
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  child<QCheckBox>(widget, "VisibilityCheckBox")->click();
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  // The colour with the default transfer functions, taken before the preset is applied. Pixels are
  // judged against the empty view in both cases.
  const QColor before = meanColor(view.grab(), empty);
  auto* presets = child<qTarnelVolumeRenderingPresetComboBox>(widget, "PresetComboBox");
  QVERIFY(presets && presets->isEnabled());
  QCOMPARE(presets->ksdlVolumePropertyNode(), node->GetVolumePropertyNode());
  // The MR preset colours the head unlike the grey of the window.
  vtkKSDLVolumePropertyNode* preset = logic()->GetPresetByName("MR-T2-Brain");
  QVERIFY(preset);
  presets->applyPreset(preset);
  // The property is fetched from the display node again, since applying a preset may change which
  // property node it uses.
  QCOMPARE(QString(node->GetVolumePropertyNode()->GetName()), QString("MR-T2-Brain"));
  const QColor after = meanColor(view.grab(), empty);
  // This has to come before the colour checks. An invalid colour reads as 0 in each channel, so
  // with nothing rendered the grey check would pass: 0 minus 0 is below 25.
  QVERIFY2(after.isValid() && before.isValid(), "nothing rendered");
  // Grey before; blue-white (T2 colours) after.
  QVERIFY2(std::abs(before.red() - before.blue()) < 25, qPrintable(before.name()));
  QVERIFY2(after.blue() > after.red() + 10, qPrintable(after.name()));
  // The preset row names the preset once the panel refreshes.
  QMetaObject::invokeMethod(widget, "updateWidgetFromKSDL");
  QCOMPARE(presets->currentNode(), static_cast<vtkKSDLNode*>(preset));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelCropping()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("Cropped");
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  // A display node starts without an ROI. The first click on cropping has to create one, which the
  // checks below show to be selected in the panel as well.
  QVERIFY(!node->GetMarkupsROINode());
  QCheckBox* crop = child<QCheckBox>(widget, "ROICropCheckBox");
  QVERIFY(crop->isEnabled());
  crop->click();
  QVERIFY(node->GetCroppingEnabled());
  vtkKSDLMarkupsROINode* roi = node->GetMarkupsROINode();
  QVERIFY(roi);
  QCOMPARE(child<qKSDLNodeComboBox>(widget, "ROINodeComboBox")->currentNode(), static_cast<vtkKSDLNode*>(roi));
  QVERIFY(child<QPushButton>(widget, "ROIFitPushButton")->isEnabled());
  // Display ROI shows it; off again only hides it.
  QCheckBox* display = child<QCheckBox>(widget, "ROICropDisplayCheckBox");
  // Cropping is switched off behind the panel's back, so that the click on the display box has
  // something to prove: showing the ROI must turn cropping on again.
  node->SetCroppingEnabled(false);
  display->click();
  QCOMPARE(roi->GetDisplayVisibility(), 1);
  QVERIFY(node->GetCroppingEnabled());
  display->click();
  QCOMPARE(roi->GetDisplayVisibility(), 0);
  // Hiding the ROI and switching cropping off are separate things. The volume stays cropped while
  // the box is out of sight.
  QVERIFY(node->GetCroppingEnabled());
  // Fit to volume moves a moved ROI back.
  roi->SetCenter(900, 900, 900);
  child<QPushButton>(widget, "ROIFitPushButton")->click();
  double center[3];
  roi->GetCenter(center);
  double bounds[6];
  volume->GetRASBounds(bounds);
  // The ROI was moved to 900 on each axis, far from the head, so matching the volume's centre
  // can't be left over from before the click.
  QCOMPARE(center[0], (bounds[0] + bounds[1]) / 2.0);
  // The panel edits the ROI a display node uses.
  QCOMPARE(widget->nodeEditable(roi), 0.6);
  vtkNew<vtkKSDLMarkupsROINode> unused;
  scene()->AddNode(unused);
  // The panel rates how well it suits a node. An ROI used by a display node gets 0.6, a stray one
  // 0, so that the panel does not claim ROIs that have nothing to do with volume rendering.
  QCOMPARE(widget->nodeEditable(unused), 0.0);
  crop->click();
  QVERIFY(!node->GetCroppingEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelNewVolumeProperty()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("NewProperty");
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  QVERIFY(node);
  // Kept for comparison only: the new property must be another node and not the old one refilled.
  vtkKSDLVolumePropertyNode* old = node->GetVolumePropertyNode();
  QVERIFY(old);
  // The property and ROI selectors offer to create a node.
  auto* properties = child<qKSDLNodeComboBox>(widget, "VolumePropertyNodeComboBox");
  QVERIFY(properties->addEnabled());
  QVERIFY(child<qKSDLNodeComboBox>(widget, "ROINodeComboBox")->addEnabled());
  // A property made there is used by the rendering and filled from the
  // volume's window/level at once.
  vtkKSDLVolumePropertyNode* created = vtkKSDLVolumePropertyNode::SafeDownCast(properties->addNode());
  QVERIFY(created);
  QVERIFY(created != old);
  // Adding a node in the selector must also select it and hand it to the display node. Otherwise
  // the user would edit a property that the rendering does not use.
  QCOMPARE(node->GetVolumePropertyNode(), created);
  // A size above 0 means that the function has points. An empty property would make the volume
  // vanish at the moment of its creation.
  QVERIFY(created->GetVolumeProperty()->GetRGBTransferFunction(0)->GetSize() > 0);
  QVERIFY(created->GetVolumeProperty()->GetScalarOpacity(0)->GetSize() > 0);
  QVERIFY(child<qKSDLVolumePropertyNodeWidget>(widget, "VolumePropertyNodeWidget")->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelROIEditor()
{
  qTarnelAbstractModuleWidget* widget = panel();
  qKSDLMarkupsROIWidget* editor = child<qKSDLMarkupsROIWidget>(widget, "MarkupsROIWidget");
  // Without a rendered volume there is nothing to edit.
  QVERIFY(editor->isHidden());
  QVERIFY(!editor->ksdlROINode());
  vtkKSDLScalarVolumeNode* volume = readMRI("Edited");
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  QVERIFY(node);
  QVERIFY(editor->isHidden());
  // Cropping makes an ROI: the editor edits it.
  child<QCheckBox>(widget, "ROICropCheckBox")->click();
  vtkKSDLMarkupsROINode* roi = node->GetMarkupsROINode();
  QVERIFY(roi);
  QCOMPARE(editor->ksdlROINode(), roi);
  // isHidden() tells whether the editor itself was hidden, so these checks hold even when the
  // panel around it is not on the screen. isVisible() would be false in that case whatever the
  // editor's state.
  QVERIFY(!editor->isHidden());
  // Fit to volume spans the editor's sliders over the fitted box.
  roi->SetCenter(900, 900, 900);
  child<QPushButton>(widget, "ROIFitPushButton")->click();
  double bounds[6];
  volume->GetRASBounds(bounds);
  const char* names[3] = { "LRRangeWidget", "PARangeWidget", "ISRangeWidget" };
  for (int axis = 0; axis < 3; ++axis)
  {
    ctkRangeWidget* range = child<ctkRangeWidget>(editor, names[axis]);
    // Bounds come in pairs of minimum and maximum per axis, so axis 1 uses entries 2 and 3. The
    // order of the widget names has to follow the order of the axes.
    QVERIFY2(std::abs(range->minimum() - bounds[2 * axis]) < 1e-3, names[axis]);
    QVERIFY2(std::abs(range->maximum() - bounds[2 * axis + 1]) < 1e-3, names[axis]);
  }
  // Moving the ROI in the editor crops the rendered volume to it.
  ctkRangeWidget* lr = child<ctkRangeWidget>(editor, "LRRangeWidget");
  const double middle = (bounds[0] + bounds[1]) / 2.0;
  // Keeps the lower half of the first axis. With bounds from -90 to 110 the middle is 10, and the
  // ROI's upper bound, entry 1 of its bounds, must then be 10 too.
  lr->setValues(bounds[0], middle);
  double roiBounds[6];
  roi->GetRASBounds(roiBounds);
  QVERIFY(std::abs(roiBounds[1] - middle) < 1e-3);
  // Another display node without an ROI hides the editor again.
  vtkKSDLScalarVolumeNode* other = readMRI("Plain");
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, other));
  QVERIFY(!logic()->GetFirstVolumeRenderingDisplayNode(other)->GetMarkupsROINode());
  QVERIFY(editor->isHidden());
  // Hiding is not enough: an editor still holding the ROI of the volume shown before could go on
  // changing it.
  QVERIFY(!editor->ksdlROINode());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelRenderingMethod()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("Method");
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  // The class follows the default method that settingsPage left in the logic.
  QVERIFY(vtkKSDLGPURayCastVolumeRenderingDisplayNode::SafeDownCast(node));
  QComboBox* methods = child<QComboBox>(widget, "RenderingMethodComboBox");
  QCOMPARE(methods->count(), 3);
  QCOMPARE(methods->currentData().toString(), QString("vtkKSDLGPURayCastVolumeRenderingDisplayNode"));
  // The same method: nothing happens.
  methods->setCurrentIndex(methods->currentIndex());
  // The current index is set to itself, so the very same node must still be in use. Replacing it
  // would throw away the user's settings for no change.
  QCOMPARE(logic()->GetFirstVolumeRenderingDisplayNode(volume), node);
  // Looked up by the class name stored with the entry, so the test does not depend on the order of
  // the methods in the box.
  const int cpu = methods->findData("vtkKSDLCPURayCastVolumeRenderingDisplayNode");
  methods->setCurrentIndex(cpu);
  // A method is a class of display node, so changing it means a new node in place of the old one.
  // From here on "node" must not be used, as the object behind it may be gone.
  vtkKSDLVolumeRenderingDisplayNode* replaced = logic()->GetFirstVolumeRenderingDisplayNode(volume);
  QVERIFY(vtkKSDLCPURayCastVolumeRenderingDisplayNode::SafeDownCast(replaced));
  // The panel follows the new node: its visibility box and its method's page.
  QWidget* page = child<QStackedWidget>(widget, "RenderingMethodStackedWidget")->currentWidget();
  QCOMPARE(QString(page->metaObject()->className()), QString("qTarnelCPURayCastVolumeRenderingPropertiesWidget"));
  QCheckBox* visibility = child<QCheckBox>(widget, "VisibilityCheckBox");
  visibility->click();
  // The click has to reach the new node. A panel still connected to the old one would leave this
  // visibility at 0.
  QCOMPARE(replaced->GetVisibility(), 1);
  methods->setCurrentIndex(methods->findData("vtkKSDLGPURayCastVolumeRenderingDisplayNode"));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelTechniquesInAllViews()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("Techniques");
  vtkNew<vtkKSDLViewNode> first;
  vtkNew<vtkKSDLViewNode> second;
  // The control of this test: the volume is not shown in this view, so nothing set in the panel
  // may reach it.
  vtkNew<vtkKSDLViewNode> notShowing;
  scene()->AddNode(first);
  scene()->AddNode(second);
  scene()->AddNode(notShowing);
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->CreateDefaultVolumeRenderingNodes(volume);
  // The rendering is limited to two views before the panel gets it, as the panel applies its
  // techniques to the views that show the volume.
  node->AddViewNodeID(first->GetID());
  node->AddViewNodeID(second->GetID());
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, volume));
  QComboBox* quality = child<QComboBox>(widget, "QualityControlComboBox");
  QCOMPARE(quality->count(), 3);
  // The enum value serves as the index, so the entries of the box must stay in the order of the
  // quality values in the view node.
  quality->setCurrentIndex(vtkKSDLViewNode::Maximum);
  QCOMPARE(first->GetVolumeRenderingQuality(), int(vtkKSDLViewNode::Maximum));
  QCOMPARE(second->GetVolumeRenderingQuality(), int(vtkKSDLViewNode::Maximum));
  QCOMPARE(notShowing->GetVolumeRenderingQuality(), int(vtkKSDLViewNode::Normal));
  // The interactive speed is for adaptive quality only.
  auto* speed = child<ctkSliderWidget>(widget, "FramerateSliderWidget");
  QVERIFY(!speed->isEnabled());
  // The panel still shows maximum quality, with the speed slider off. Adaptive quality has to be
  // chosen before the slider can be used.
  quality->setCurrentIndex(vtkKSDLViewNode::Adaptive);
  QVERIFY(speed->isEnabled());
  speed->setValue(25);
  QCOMPARE(second->GetExpectedFPS(), 25.0);
  QCOMPARE(notShowing->GetExpectedFPS(), 8.0);
  child<QCheckBox>(widget, "AutoReleaseGraphicsResourcesCheckBox")->setChecked(true);
  QVERIFY(second->GetAutoReleaseGraphicsResources());
  QVERIFY(!notShowing->GetAutoReleaseGraphicsResources());
  child<qTarnelGPUMemoryComboBox>(widget, "MemorySizeComboBox")->setCurrentGPUMemory(512);
  QCOMPARE(first->GetGPUMemorySize(), 512);
  QCOMPARE(notShowing->GetGPUMemorySize(), 0);
  scene()->RemoveNode(first);
  scene()->RemoveNode(second);
  scene()->RemoveNode(notShowing);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleTester::panelEditedNodes()
{
  qTarnelAbstractModuleWidget* widget = panel();
  vtkKSDLScalarVolumeNode* volume = readMRI("Edited");
  vtkKSDLScalarVolumeNode* other = readMRI("Other");
  vtkKSDLVolumeRenderingDisplayNode* node = logic()->CreateDefaultVolumeRenderingNodes(volume);
  // The ratings differ by node: 0.5 for a display node and for its property, 0 for the volume
  // itself and for null. panelCropping finds 0.6 for an ROI in use.
  QCOMPARE(widget->nodeEditable(node), 0.5);
  QCOMPARE(widget->nodeEditable(node->GetVolumePropertyNode()), 0.5);
  QCOMPARE(widget->nodeEditable(volume), 0.0);
  QCOMPARE(widget->nodeEditable(nullptr), 0.0);
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, other));
  auto* tree = child<qKSDLSubjectHierarchyTreeView>(widget, "VolumeNodeSelector");
  // The panel shows the other volume at this point, so the selection has to change. The way leads
  // from the property to the display node that uses it and on to that node's volume.
  QVERIFY(widget->setEditedNode(node->GetVolumePropertyNode()));
  QCOMPARE(tree->currentNode(), static_cast<vtkKSDLNode*>(volume));
  // Moves away again, as otherwise the next check would pass on the selection made by the one
  // before.
  QMetaObject::invokeMethod(widget, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, other));
  QVERIFY(widget->setEditedNode(node));
  QCOMPARE(tree->currentNode(), static_cast<vtkKSDLNode*>(volume));
  vtkNew<vtkKSDLVolumePropertyNode> orphan;
  scene()->AddNode(orphan);
  // No display node uses this property, so there is no volume to select. A node refused here or
  // rated 0 above must not be claimed as edited, which goes for the plain volume below too.
  QVERIFY(!widget->setEditedNode(orphan));
  QVERIFY(!widget->setEditedNode(nullptr));
  QVERIFY(!widget->setEditedNode(other));
  // "Volume rendering settings..." of the plug-in selects the volume in the panel.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(itemOf(other));
  // The last selection was the first volume, so finding the other one in the tree proves that the
  // action passed on the current item.
  plugin()->visibilityContextMenuActions()[2]->trigger();
  QCOMPARE(tree->currentNode(), static_cast<vtkKSDLNode*>(other));
}

// The environment has to be complete before the application is constructed, because that is when
// paths and settings are looked up. The temporary home is declared first and so is destroyed last,
// after the application that writes into it.
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  // Later temporary folders go into the private home as well, the tester's own folder among them,
  // since the tester is created after this.
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_VOLUMERENDERING_FIXTURE_HOME);
  // The two names decide which store a plain QSettings() opens. init() and
  // panelBrowsingCreatesHiddenNodes use that form, so they work on this test's store and not on a
  // user's.
  QCoreApplication::setOrganizationName("TarnelVolumeRenderingTest");
  QCoreApplication::setApplicationName("TarnelVolumeRenderingTest");
  qKSDLWidget::preInitializeApplication();
  // The arguments must be writable character arrays, as argv is not const. The list ends in a null
  // pointer that the count of 3 leaves out. QApplication keeps a reference to the count, so it has
  // to live as long as the application.
  char program[] = "qTarnelVolumeRenderingModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester while the application still exists. The test program's
    // own arguments go to Qt Test, not to the application, so a single test can be chosen by name
    // on the command line.
    qTarnelVolumeRenderingModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  // qExec() returns 0 when all tests passed, so the status can serve directly as the exit code.
  return status;
}

#include "qTarnelVolumeRenderingModuleTest.moc"
