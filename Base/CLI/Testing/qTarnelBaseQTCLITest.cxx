// Tests of the command-line module framework from the application object:
// factories, module, parameter widgets and their wrappers, the node
// synchronisation, the progress display, the panel and real runs of the
// tools in-process and as programs.

#include "ButtonGroupWidgetWrapper.h"
#include "qTarnelCLIExecutableModuleFactory.h"
#include "qTarnelCLILoadableModuleFactory.h"
#include "qTarnelCLIModule.h"
#include "qTarnelCLIModuleFactoryHelper.h"
#include "qTarnelCLIModuleUIHelper.h"
#include "qTarnelCLIModuleWidget.h"
#include "qTarnelCLIModuleWidgetEventPlayer.h"
#include "qTarnelCLIProgressBar.h"
#include "qTarnelWidgetValueWrapper.h"

#include <itkFactoryRegistrar.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelUtils.h>

#include <ctkDirectoryButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkPathLineEdit.h>
#include <ctkSliderWidget.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLSortFilterProxyModel.h>

#include <ModuleDescription.h>
#include <ModuleImageBlock.h>
#include <ModuleDescriptionParser.h>
#include <ModuleLogo.h>
#include <ModuleProcessInformation.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelHierarchyNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVectorVolumeNode.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelCLIModuleLogic.h>

#include <tarnelEndedProcessMark.h>

#include <unistd.h>

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPointSet.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QScopeGuard>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMenu>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextDocument>
#include <QScrollBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <sys/types.h>

namespace
{
// Shared by testWidgetBuilder() and testNodeSynchronisation(), which look widgets up by these
// parameter names. Several entries exist for one detail: capitalBoolean and trueBoolean differ in
// the case of their default, strayChoice has a default that is no element, badImage an empty
// channel and unknown a tag without a widget. The numbers count too: ranges, steps and defaults
// decide the limits and decimals the tests compare with.
const char* const AllTagsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<executable>
  <category>Testing</category>
  <title>All Tags</title>
  <description>Every kind of parameter</description>
  <parameters>
    <label>Numbers</label>
    <integer><name>plainInteger</name><label>Plain integer</label><longflag>plainInteger</longflag></integer>
    <integer><name>boundedInteger</name><label>Bounded integer</label><longflag>boundedInteger</longflag>
      <default>4</default><constraints><minimum>2</minimum><maximum>9</maximum><step>1</step></constraints></integer>
    <float><name>preciseFloat</name><label>Precise float</label><longflag>preciseFloat</longflag>
      <default>0.125</default><constraints><minimum>0</minimum><maximum>1.5</maximum><step>0.01</step></constraints></float>
    <float><name>plainFloat</name><label>Plain float</label><longflag>plainFloat</longflag><default>2</default></float>
    <double><name>halfDouble</name><label>Half-bounded double</label><longflag>halfDouble</longflag>
      <default>1.5</default><constraints><minimum>0</minimum><step>0.5</step></constraints></double>
    <boolean><name>capitalBoolean</name><label>Capital boolean</label><longflag>capitalBoolean</longflag><default>True</default></boolean>
    <boolean><name>trueBoolean</name><label>True boolean</label><longflag>trueBoolean</longflag><default>true</default></boolean>
    <integer><name>outputInteger</name><label>Output integer</label><channel>output</channel><default>7</default></integer>
  </parameters>
  <parameters advanced="true">
    <label>Text</label>
    <string><name>text</name><label>Text</label><longflag>text</longflag><default>hello</default></string>
    <float-vector><name>vector</name><label>Vector</label><longflag>vector</longflag><default>1,2,3</default></float-vector>
    <string-enumeration><name>choice</name><label>Choice</label><longflag>choice</longflag><default>b</default>
      <element>a</element><element>b</element><element>c</element></string-enumeration>
    <string-enumeration><name>strayChoice</name><label>Stray choice</label><longflag>strayChoice</longflag><default>z</default>
      <element>a</element><element>b</element></string-enumeration>
    <directory><name>folder</name><label>Folder</label><longflag>folder</longflag></directory>
    <file><name>inputFile</name><label>Input file</label><longflag>inputFile</longflag><channel>input</channel></file>
    <file fileExtensions=".nrrd,.nhdr"><name>outputFile</name><label>Output file</label><longflag>outputFile</longflag><channel>output</channel></file>
    <integer hidden="true"><name>hiddenInteger</name><label>Hidden</label><longflag>hiddenInteger</longflag></integer>
    <integer hidden="True"><name>shownInteger</name><label>Shown</label><longflag>shownInteger</longflag></integer>
    <unknowntag><name>unknown</name><label>Unknown</label></unknowntag>
  </parameters>
  <parameters advanced="True">
    <label>Nodes</label>
    <image><name>anyImage</name><label>Any image</label><channel>input</channel><index>0</index></image>
    <image type="any"><name>everyImage</name><label>Every image</label><channel>input</channel><longflag>everyImage</longflag></image>
    <image type="scalar"><name>scalarImage</name><label>Scalar image</label><channel>input</channel><longflag>scalarImage</longflag></image>
    <image type="label"><name>labelImage</name><label>Label image</label><channel>output</channel><index>1</index></image>
    <image type="signal"><name>signalImage</name><label>Signal image</label><channel>input</channel><longflag>signalImage</longflag></image>
    <image type="nosuchtype"><name>otherImage</name><label>Other image</label><channel>input</channel><longflag>otherImage</longflag></image>
    <image><name>badImage</name><label>Bad image</label><channel></channel><longflag>badImage</longflag></image>
    <geometry multiple="true" aggregate="true"><name>models</name><label>Models</label><channel>input</channel><longflag>models</longflag></geometry>
    <geometry multiple="true"><name>model</name><label>Model</label><channel>input</channel><longflag>model</longflag></geometry>
    <table><name>table</name><label>Table</label><channel>input</channel><longflag>table</longflag></table>
    <measurement><name>measurement</name><label>Measurement</label><channel>output</channel><longflag>measurement</longflag></measurement>
    <transform><name>outputTransform</name><label>Output transform</label><channel>output</channel><longflag>outputTransform</longflag></transform>
    <transform><name>inputTransform</name><label>Input transform</label><channel>input</channel><longflag>inputTransform</longflag></transform>
    <point><name>seed</name><label>Seed</label><channel>input</channel><longflag>seed</longflag></point>
    <pointfile type="any"><name>points</name><label>Points</label><channel>input</channel><longflag>points</longflag></pointfile>
    <region><name>region</name><label>Region</label><channel>input</channel><longflag>region</longflag></region>
  </parameters>
</executable>
)";

// The folders come from macros that the build has to define as strings, so the tests need no
// argument or environment variable to find the tools.
QString cliModulesDir()
{
  return TARNEL_CLI_MODULES_DIR;
}

QString cliProgramsDir()
{
  return TARNEL_CLI_PROGRAMS_DIR;
}

QString fixturesDir()
{
  return TARNEL_CLI_FIXTURES_DIR;
}

// Replaces a file that exists. False means that it could not be opened or took fewer bytes than
// given, so callers wrap the call in QVERIFY and a test does not go on with half a fixture.
bool writeFile(const QString& path, const QByteArray& content, bool executable)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
  {
    return false;
  }
  // Closing writes out what is still buffered, so the script is complete on disk before it is made
  // executable.
  file.close();
  if (executable)
  {
    // Adds to the permissions the file already has; without this step a script without an
    // extension is no candidate for the executable factory, as testExecutableCandidates() shows.
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
  }
  return true;
}

// Only the title varies. The single parameter, with the flag "value" and the default 3, is what
// testPythonScriptTools() expects at the end of its command line.
QByteArray fixtureXml(const QString& title)
{
  return QString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<executable><category>Testing</category>"
                 "<title>%1</title><description>Fixture</description><parameters><label>P</label>"
                 "<integer><name>value</name><label>Value</label><longflag>value</longflag><default>3</default>"
                 "</integer></parameters></executable>\n")
    .arg(title)
    .toUtf8();
}

/// A 3D volume whose voxel at linear index i holds fn(i).
vtkSmartPointer<vtkKSDLScalarVolumeNode> newVolume(vtkKSDLScene* scene, const char* name, int dimension, int scalarType,
  double (*fn)(int), int components = 1)
{
  // The linear index runs along x first, then y, then z: in a volume of 16 voxels a side, voxel
  // (1, 2, 3) has index 1 + 2 * 16 + 3 * 256 = 801. With several components each one of a voxel
  // gets the same fn(i).
  vtkNew<vtkImageData> image;
  image->SetDimensions(dimension, dimension, dimension);
  image->AllocateScalars(scalarType, components);
  const vtkIdType count = image->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i)
  {
    for (int c = 0; c < components; ++c)
    {
      image->GetPointData()->GetScalars()->SetComponent(i, c, fn(static_cast<int>(i)));
    }
  }
  // More than one component needs the vector volume class, held here through its base type. Take()
  // adopts the reference that New() returns, so the smart pointer is its only owner until the
  // scene adds its own.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> node =
    components == 1 ? vtkSmartPointer<vtkKSDLScalarVolumeNode>::New()
                    : vtkSmartPointer<vtkKSDLScalarVolumeNode>::Take(vtkKSDLVectorVolumeNode::New());
  node->SetName(name);
  // The z spacing differs from the other two on purpose: tests compare GetSpacing()[2] of a result
  // with 2.0 to see that the grid came through a run and was not replaced by unit spacing.
  node->SetSpacing(1.0, 1.0, 2.0);
  node->SetAndObserveImageData(image);
  // The node has to be in the scene before a parameter can refer to it by its ID. The returned
  // smart pointer keeps it alive after a test has removed it from the scene.
  scene->AddNode(node);
  return node;
}

// Makes the output of a run. It starts without image data, so a null GetImageData() afterwards
// tells a test that nothing was read back.
vtkSmartPointer<vtkKSDLScalarVolumeNode> newEmptyVolume(vtkKSDLScene* scene, const char* name)
{
  vtkSmartPointer<vtkKSDLScalarVolumeNode> node = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  node->SetName(name);
  scene->AddNode(node);
  return node;
}

/// A volume of the given size, voxel type and grid (an oblique one with a
/// mirrored axis, or one along the axes with spacing and origin) whose voxel
/// at linear index i holds fn(i).
vtkSmartPointer<vtkKSDLScalarVolumeNode> newPlacedVolume(vtkKSDLScene* scene, const char* name, int scalarType,
  double (*fn)(int), bool oblique)
{
  vtkNew<vtkImageData> image;
  // Three different sizes, 960 voxels in all, so that exchanged axes show up in the dimensions.
  image->SetDimensions(12, 10, 8);
  image->AllocateScalars(scalarType, 1);
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    image->GetPointData()->GetScalars()->SetComponent(i, 0, fn(static_cast<int>(i)));
  }
  vtkSmartPointer<vtkKSDLScalarVolumeNode> node = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  node->SetName(name);
  node->SetAndObserveImageData(image);
  if (oblique)
  {
    // 0.5236 radians is about 30 degrees, a turn in the x-y plane. The -1 on the third axis
    // mirrors it, which makes the determinant negative: a transfer that kept only a rotation, or
    // only the spacing, would not give this grid back.
    const double c = std::cos(0.5236);
    const double s = std::sin(0.5236);
    const double spacing[3] = { 0.7, 1.3, 2.1 };
    const double axes[3][3] = { { c, -s, 0.0 }, { s, c, 0.0 }, { 0.0, 0.0, -1.0 } };
    vtkNew<vtkMatrix4x4> ijkToRAS;
    for (int row = 0; row < 3; ++row)
    {
      for (int axis = 0; axis < 3; ++axis)
      {
        // Each column is the direction of one voxel axis times its spacing; the third column ends
        // in -1 * 2.1 = -2.1.
        ijkToRAS->SetElement(row, axis, axes[row][axis] * spacing[axis]);
      }
    }
    // The last column is the position of voxel (0, 0, 0).
    ijkToRAS->SetElement(0, 3, 5.5);
    ijkToRAS->SetElement(1, 3, -3.25);
    ijkToRAS->SetElement(2, 3, 12.0);
    node->SetIJKToRASMatrix(ijkToRAS);
  }
  else
  {
    node->SetSpacing(0.5, 0.75, 2.0);
    node->SetOrigin(10.0, -20.0, 30.0);
  }
  scene->AddNode(node);
  return node;
}

// Covers -1000 to 3000, which fits a signed 16-bit voxel and includes negative values. Index 0
// gives -1000, index 307 gives 3991 - 1000 = 2991, and index 308 wraps to 4004 % 4001 - 1000 =
// -997.
double signedRamp(int i)
{
  return (i * 13) % 4001 - 1000;
}

// Runs from 0 to 174.75 in quarters, which a float holds exactly, so results can be compared
// without a tolerance.
double quarterRamp(int i)
{
  return (i % 700) * 0.25;
}

/// Every file below a folder, with its path relative to it.
QStringList filesBelow(const QString& folder)
{
  QStringList files;
  // Goes into the subfolders, unlike fileNamesIn(), because a run keeps its files in a folder of
  // its own below the temporary one.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    files << QDir(folder).relativeFilePath(it.next());
  }
  return files;
}

/// The two ways of running a tool, as test rows.
void addRunModeRows()
{
  // A test that uses these rows has to fetch a bool column named "program" and picks the
  // executable or the loadable module by it.
  QTest::addColumn<bool>("program");
  QTest::newRow("in-process") << false;
  QTest::newRow("program") << true;
}

// Stays within 0 to 255, so it fits unsigned char: index 300 gives 44.
double ramp(int i)
{
  return i % 256;
}

// Takes an index it does not use so that it can be passed wherever the volume helpers expect a
// voxel function.
double constantTen(int)
{
  return 10.0;
}

// Lists hidden entries and folders as well, so comparing the result with an empty list proves that
// a run left nothing at all in its temporary folder.
QStringList fileNamesIn(const QString& folder)
{
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

/// Records the progress the user sees on every modification of a node.
struct ProgressRecorder
{
  // The three lists grow together, one entry per ModifiedEvent, so the same index in each
  // describes the same moment.
  std::vector<double> NodeProgress;
  std::vector<float> BlockProgress;
  std::vector<int> Statuses;
  vtkNew<vtkCallbackCommand> Callback;
  // Weak: tests remove the node from the scene, which frees it, before the
  // recorder goes out of scope.
  vtkWeakPointer<vtkKSDLCommandLineModuleNode> Node;
  // The handle AddObserver() returns, needed to take the observer off again.
  unsigned long Tag = 0;

  explicit ProgressRecorder(vtkKSDLCommandLineModuleNode* node)
    : Node(node)
  {
    // The callback gets the bare address of this recorder, so the object must stay where it was
    // made for as long as it observes.
    this->Callback->SetClientData(this);
    this->Callback->SetCallback([](vtkObject* caller, unsigned long, void* clientData, void*) {
      ProgressRecorder* self = static_cast<ProgressRecorder*>(clientData);
      vtkKSDLCommandLineModuleNode* n = vtkKSDLCommandLineModuleNode::SafeDownCast(caller);
      self->NodeProgress.push_back(n->GetProgress());
      // The tool's own progress block is read beside the node's value, since the two could
      // disagree while a run is being reported.
      self->BlockProgress.push_back(n->GetModuleDescription().GetProcessInformation()->Progress);
      self->Statuses.push_back(n->GetStatus());
    });
    this->Tag = node->AddObserver(vtkCommand::ModifiedEvent, this->Callback);
  }
  ~ProgressRecorder()
  {
    // A node that outlives the recorder must lose the observer, or its next change would call into
    // a destroyed object. For a node already freed the weak pointer is null and there is nothing
    // to remove.
    if (this->Node)
      this->Node->RemoveObserver(this->Tag);
  }

  // Compares each entry with the one before it: 0.5, 0.75, 0.25 gives false unless the third entry
  // was recorded as Scheduled. With no entries or a single one the answer is true, so
  // testProgressNeverGoesBack() also asks for an intermediate value.
  bool neverBackwards() const
  {
    for (size_t i = 1; i < this->NodeProgress.size(); ++i)
    {
      // A new run starts from zero; within a run the bar only moves on.
      if (this->Statuses[i] == vtkKSDLCommandLineModuleNode::Scheduled)
      {
        continue;
      }
      if (this->NodeProgress[i] < this->NodeProgress[i - 1] || this->BlockProgress[i] < this->BlockProgress[i - 1])
      {
        return false;
      }
    }
    return true;
  }
  // The limits are left out because 0 and 1 can appear in a run whose tool reported nothing in
  // between.
  bool sawIntermediate() const
  {
    for (double p : this->NodeProgress)
    {
      if (p > 0.0 && p < 1.0)
      {
        return true;
      }
    }
    return false;
  }
};
} // namespace

//-----------------------------------------------------------------------------
class qTarnelBaseQTCLITest : public QObject
{
  Q_OBJECT

  qTarnelCLILoadableModuleFactory LoadableFactory;
  // Both factories live as long as the test object and give the same module for the same key
  // again. A module's logic settings and its panel therefore reach later tests as the earlier ones
  // left them; a test that needs a fresh panel uses a factory of its own or a tool whose panel no
  // test has opened.
  qTarnelCLIExecutableModuleFactory ExecutableFactory;
  // Shared by the tests that write fixtures into it, so a file left here is still there for the
  // next test or data row.
  QTemporaryDir RunFolder;

  qTarnelCLIModule* loadModule(ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule>& factory, const QString& path);
  // Builds the file name that the loadable factory accepts: "AddScalarVolumes" becomes
  // "libAddScalarVolumesLib.so".
  qTarnelCLIModule* libraryModule(const QString& name)
  {
    return this->loadModule(this->LoadableFactory, cliModulesDir() + "/lib" + name + "Lib.so");
  }
  // The program has the bare tool name. It is loaded through the other factory, so it is a module
  // separate from the library's, with its own logic and panel.
  qTarnelCLIModule* programModule(const QString& name)
  {
    return this->loadModule(this->ExecutableFactory, cliProgramsDir() + "/" + name);
  }
  // One scene for the whole program, which is why tests take their nodes out again; some of them
  // compare node counts before and after a run.
  vtkKSDLScene* scene() const { return qTarnelCoreApplication::application()->ksdlScene(); }
  bool runAndWait(vtkTarnelCLIModuleLogic* logic, vtkKSDLCommandLineModuleNode* node, int timeoutMs = 30000);

private slots:
  // Qt Test calls the private slots in the order of their declaration, initTestCase() first, and
  // takes the rows of a test from the slot of the same name ending in _data. The order matters
  // here, since the scene and the two shared factories carry state from one test to the next.
  void initTestCase();

  // Search paths and file names.
  void testModulePaths();
  void testLoadableFileNames_data();
  void testLoadableFileNames();
  void testExecutableCandidates();

  // Modules from libraries and programs.
  void testModuleDescriptors_data();
  void testModuleDescriptors();
  void testLoadableModuleFromLibrary();
  void testLogoSymbols_data();
  void testLogoSymbols();
  void testDeferredLibrary();
  void testBuiltToolsHaveTheirDescriptionBeside();
  void testDeferredLibraryThatCannotLoad();
  void testExecutableProbe();
  void testExecutableProbeTimeout();
  void testExecutableProbeBounds();
  void testPythonScriptTools();
  void testEveryToolIsAModule();

  // Widgets of parameters.
  void testWidgetBuilder();
  void testWrappers();
  void testNodeSynchronisation();

  // Progress display.
  void testTextTail_data();
  void testTextTail();
  void testProgressBar();
  void testProgressBarRunningTimeAndFailure();

  // Panel.
  void testPanelOfEveryTool();
  void testPanelButtonsAndAutoRunMenu();
  void testPanelEditedNode();
  void testEventPlayer();

  // Runs.
  void testRunTools_data();
  void testRunTools();
  void testPointParameters_data();
  void testPointParameters();
  void testPointAndRegionArguments();
  void testModelsUnderAHierarchy_data();
  void testModelsUnderAHierarchy();
  void testRefusedRunAddsNoHierarchy();
  void testProgressNeverGoesBack_data();
  void testProgressNeverGoesBack();
  void testCancel_data();
  void testCancel();
  void testFailingTool_data();
  void testFailingTool();
  void testInMemoryHandOver_data();
  void testInMemoryHandOver();
  void testInMemoryRunWritesNoImageFile_data();
  void testInMemoryRunWritesNoImageFile();
  void testUnregisteredHandOverName();
  void testModelToLabelMapReferenceInMemory();
  void testKeepTemporaryFiles();
  void testPanelApply();
  void testPanelValuesBeforeItsParameterSet_data();
  void testPanelValuesBeforeItsParameterSet();
};

// Registers and sets up a module on first use and returns the same one afterwards. Null means that
// the file was not registered, not instantiated or gave another kind of module.
qTarnelCLIModule* qTarnelBaseQTCLITest::loadModule(ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule>& factory,
  const QString& path)
{
  // The key comes from the file name alone, so the first folder a tool is loaded from stays its
  // source in that factory. After testLoadableModuleFromLibrary(), for instance,
  // libraryModule("ThresholdScalarVolume") gives the module made from the copy in that test.
  QString key = factory.fileNameToKey(path);
  if (!factory.itemKeys().contains(key))
  {
    key = factory.registerFileItem(QFileInfo(path));
  }
  if (key.isEmpty())
  {
    return nullptr;
  }
  // Has to be asked before instantiate(), after which a new module can no longer be told from one
  // that was already there.
  const bool wasInstantiated = factory.instance(key) != nullptr;
  qTarnelCLIModule* module = dynamic_cast<qTarnelCLIModule*>(factory.instantiate(key));
  if (module && !wasInstantiated)
  {
    // Done once per module, so a module fetched again keeps its logic. Without initialize() there
    // is no logic to run the tool with, and without the scene no parameter set can be made in it.
    module->setName(key);
    module->initialize(qTarnelCoreApplication::application()->applicationLogic());
    module->setKSDLScene(this->scene());
  }
  return module;
}

// Starts a run in the background and returns true once it is over, whether or not it succeeded;
// callers look at the status themselves. On a timeout it returns false and leaves the run going.
bool qTarnelBaseQTCLITest::runAndWait(vtkTarnelCLIModuleLogic* logic, vtkKSDLCommandLineModuleNode* node, int timeoutMs)
{
  logic->Apply(node, true);
  QElapsedTimer timer;
  timer.start();
  // Both conditions are needed: the status can leave the busy states while the logic still counts
  // the run as active, and callers look at the temporary folder straight afterwards.
  while (node->IsBusy() || logic->GetNumberOfActiveRuns() > 0)
  {
    if (timer.elapsed() > timeoutMs)
    {
      return false;
    }
    // qWait() processes events while it waits. A plain sleep would block this thread's event loop
    // and with it the progress and results that are delivered through it.
    QTest::qWait(5);
  }
  return true;
}

// When a check fails here, Qt Test skips the remaining tests, so a missing build product is
// reported once and not by each of them.
void qTarnelBaseQTCLITest::initTestCase()
{
  QVERIFY(qTarnelCoreApplication::application());
  QVERIFY(this->scene());
  QVERIFY(this->RunFolder.isValid());
  // One library and one program stand for the two tool folders of the build.
  QVERIFY(QFileInfo(cliModulesDir() + "/libThresholdScalarVolumeLib.so").isFile());
  QVERIFY(QFileInfo(cliProgramsDir() + "/ThresholdScalarVolume").isExecutable());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testModulePaths()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // The settings and the folders changed below are those of a temporary home: main() sets the
  // environment for it before the application object is made.
  QSettings* settings = app->revisionUserSettings();
  const QString home = app->tarnelHome();
  const QString defaultFolder = home + "/lib/Tarnel-5.12/cli-modules";
  QVERIFY(QDir().mkpath(defaultFolder));
  QVERIFY(QDir().mkpath(home + "/extra-tools"));

  // One relative entry and one absolute. The absolute one is the default folder itself, which is
  // how it comes to be listed twice.
  settings->setValue("Modules/AdditionalPaths", QStringList() << "extra-tools" << defaultFolder);
  const QStringList paths = qTarnelCLIModuleFactoryHelper::modulePaths();
  // Additional folders first, relative ones made absolute; duplicates kept.
  QCOMPARE(paths, QStringList() << home + "/extra-tools" << defaultFolder << defaultFolder);
  // modulePaths() has a side effect as well: the additional folder becomes one of Qt's library
  // search paths.
  QVERIFY(QCoreApplication::libraryPaths().contains(home + "/extra-tools"));

  // Without the default folder only the additional ones remain.
  QVERIFY(QDir(defaultFolder).removeRecursively());
  settings->setValue("Modules/AdditionalPaths", QStringList() << "extra-tools");
  QCOMPARE(qTarnelCLIModuleFactoryHelper::modulePaths(), QStringList() << home + "/extra-tools");
  // Takes the setting away so that later tests start without additional folders. With the default
  // folder deleted too, the list has to be empty.
  settings->remove("Modules/AdditionalPaths");
  QCOMPARE(qTarnelCLIModuleFactoryHelper::modulePaths(), QStringList());

  // The folder was deleted above and no libXLib.so was ever written, so both answers rest on the
  // path alone.
  QVERIFY(qTarnelCLIModuleFactoryHelper::isBuiltIn(home + "/lib/Tarnel-5.12/cli-modules/libXLib.so"));
  QVERIFY(!qTarnelCLIModuleFactoryHelper::isInstalled(home + "/lib/Tarnel-5.12/cli-modules/libXLib.so"));
}

void qTarnelBaseQTCLITest::testLoadableFileNames_data()
{
  // A key is expected for the refused names too: fileNameToKey() strips what it can, while
  // isValidFile() decides whether the file is a candidate.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QString>("key");
  QTest::newRow("library") << "libThresholdLib.so" << true << "Threshold";
  QTest::newRow("no lib prefix") << "ThresholdLib.so" << false << "Threshold";
  QTest::newRow("not ending in Lib") << "libThreshold.so" << false << "Threshold";
  QTest::newRow("version suffix") << "libThresholdLib.so.1" << false << "Threshold";
  QTest::newRow("program") << "Threshold" << false << "Threshold";
  // Besides "lib" at the start and "Lib" at the end, the word "Module" is dropped from the middle:
  // MyModuleTool becomes MyTool.
  QTest::newRow("module word") << "libMyModuleToolLib.so" << true << "MyTool";
}

void qTarnelBaseQTCLITest::testLoadableFileNames()
{
  QFETCH(QString, fileName);
  QFETCH(bool, valid);
  QFETCH(QString, key);
  const QString path = this->RunFolder.filePath(fileName);
  // The content is no library at all, yet the rows marked valid have to pass, so the check goes by
  // the name and not by loading the file.
  QVERIFY(writeFile(path, "not a library", false));
  QCOMPARE(this->LoadableFactory.isValidFile(QFileInfo(path)), valid);
  QCOMPARE(this->LoadableFactory.fileNameToKey(fileName), key);
  // The file has to go before a folder can take its name, and the folder goes at the end because
  // the next row uses the same RunFolder.
  QVERIFY(QFile::remove(path));
  // A folder is never a tool.
  QVERIFY(QDir().mkpath(path));
  QVERIFY(!this->LoadableFactory.isValidFile(QFileInfo(path)));
  QVERIFY(QDir(path).removeRecursively());
}

void qTarnelBaseQTCLITest::testExecutableCandidates()
{
  QTemporaryDir folder;
  struct Case
  {
    const char* Name;
    QByteArray Content;
    bool Executable;
    bool Valid;
  };
  // The cases spell out the rule. A file without an extension needs the executable permission. A
  // Python script, with its extension in either case, needs a first line beginning with "#!" and
  // no permission. Another extension such as ".sh" is refused even when the file can be run.
  const Case cases[] = {
    { "Tool", "#!/bin/sh\n", true, true },
    { "NotExecutable", "#!/bin/sh\n", false, false },
    { "Tool.sh", "#!/bin/sh\n", true, false },
    { "Script.py", "#!/usr/bin/env python\n", false, true },
    { "SCRIPT2.PY", "#!/usr/bin/env python\n", true, true },
    { "NoShebang.py", "print(1)\n", true, false },
  };
  for (const Case& c : cases)
  {
    const QString path = folder.filePath(c.Name);
    QVERIFY(writeFile(path, c.Content, c.Executable));
    // The case's name is the failure message; in a loop over several files the bare condition
    // would not tell which one failed.
    QVERIFY2(this->ExecutableFactory.isValidFile(QFileInfo(path)) == c.Valid, c.Name);
  }
  QCOMPARE(this->ExecutableFactory.fileNameToKey("Script.py"), QString("Script"));
  QCOMPARE(this->ExecutableFactory.fileNameToKey("Tool"), QString("Tool"));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testModuleDescriptors_data()
{
  QTest::addColumn<QString>("category");
  QTest::addColumn<QString>("index");
  QTest::addColumn<QString>("link");
  QTest::addColumn<QStringList>("categories");
  QTest::addColumn<int>("expectedIndex");
  // The category text is split at semicolons only, so the dot in "Filtering.Arithmetic" stays for
  // the menu levels.
  QTest::newRow("two categories") << "Filtering.Arithmetic;Registration"
                                  << "3"
                                  << ""
                                  << (QStringList() << "Filtering.Arithmetic"
                                                    << "Registration")
                                  << 3;
  // An empty category still gives one entry, the empty string, and an empty index gives -1.
  QTest::newRow("empty") << ""
                         << ""
                         << "https://example.org/doc" << (QStringList() << "") << -1;
  // Empty parts between semicolons are kept, so "A;;B" has three categories. Text that is not
  // wholly a number, such as "x2", gives -1 like a missing index.
  QTest::newRow("not a number") << "A;;B"
                                << "x2"
                                << ""
                                << (QStringList() << "A"
                                                  << ""
                                                  << "B")
                                << -1;
}

void qTarnelBaseQTCLITest::testModuleDescriptors()
{
  QFETCH(QString, category);
  QFETCH(QString, index);
  QFETCH(QString, link);
  QFETCH(QStringList, categories);
  QFETCH(int, expectedIndex);
  qTarnelCLIModule module;
  // Type and entry point are set before the description on purpose: parsing fills the same
  // description object and must not wipe them, which is checked further down.
  module.setModuleType("CommandLineModule");
  module.setEntryPoint("/tools/Fixture");
  const QString xml = QString("<?xml version=\"1.0\"?><executable><category>%1</category><index>%2</index>"
                              "<title>Descriptor Fixture</title><description>Does things.</description>"
                              "<documentation-url>%3</documentation-url><contributor>A, B</contributor>"
                              "<acknowledgements>Thanks</acknowledgements></executable>")
                        .arg(category, index, link);
  // Parsing is the step that also registers the description under its title, where command-line
  // nodes find it.
  module.setXmlModuleDescription(xml);
  QCOMPARE(module.title(), QString("Descriptor Fixture"));
  QCOMPARE(module.categories(), categories);
  QCOMPARE(module.index(), expectedIndex);
  // A contributor text with a comma stays one entry; it is not split into names.
  QCOMPARE(module.contributors(), QStringList() << "A, B");
  QCOMPARE(module.acknowledgementText(), QString("Thanks"));
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLCommandLineModuleNode");
  // The fields set before the parse stay.
  QCOMPARE(module.moduleType(), QString("CommandLineModule"));
  QCOMPARE(module.entryPoint(), QString("/tools/Fixture"));
  if (link.isEmpty())
  {
    QCOMPARE(module.helpText(), QString("Does things."));
  }
  else
  {
    // The link is appended as a paragraph of its own, and only when the description has one, as
    // the branch above shows.
    QCOMPARE(module.helpText(), QString("Does things.<p>For more information see the <a href=\"%1\">online "
                                        "documentation</a>.</p>")
                                  .arg(link));
  }
  QVERIFY(module.logo().isNull());
  QVERIFY(vtkKSDLCommandLineModuleNode::HasRegisteredModuleDescription("Descriptor Fixture"));

  // A logo of length 0 is no picture, whatever its size.
  ModuleLogo logo;
  logo.SetLogo("", 10, 10, 3, 0, 0);
  QVERIFY(qTarnelCLIModule::moduleLogoToImage(logo).isNull());

  // A description that does not parse only warns; it is not registered.
  qTarnelCLIModule broken;
  // The expected message is announced before the call that prints it. Qt Test fails a test whose
  // announced message does not arrive, so this also proves that the warning is given. The text
  // lacks its closing tag, which makes it unparsable.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to parse xml module description:"));
  broken.setXmlModuleDescription("<executable><title>Broken Fixture</title>");
  QVERIFY(!vtkKSDLCommandLineModuleNode::HasRegisteredModuleDescription("Broken Fixture"));

  // In-memory transfer: only "false" exactly switches it off.
  for (const char* value : { "false", "False" })
  {
    qTarnelCLIModule transferModule;
    // The value is part of the title too, so the two modules register under different names,
    // "Transfer false" and "Transfer False".
    transferModule.setXmlModuleDescription(QString("<?xml version=\"1.0\"?><executable><title>Transfer %1</title>"
                                                   "<parameters><label>P</label><boolean><name>AllowInMemoryTransfer"
                                                   "</name><label>A</label><longflag>a</longflag><default>%1</default>"
                                                   "</boolean></parameters></executable>")
                                             .arg(value));
    // initialize() creates the logic and hands it the switch read from the description's
    // AllowInMemoryTransfer parameter, so the logic can be asked only after it.
    transferModule.initialize(qTarnelCoreApplication::application()->applicationLogic());
    QVERIFY(transferModule.cliModuleLogic());
    QCOMPARE(transferModule.cliModuleLogic()->GetAllowInMemoryTransfer(), QString(value) == "false" ? 0 : 1);
  }
}

void qTarnelBaseQTCLITest::testLoadableModuleFromLibrary()
{
  // Without the description beside it the library is loaded at once.
  QTemporaryDir folder;
  // A copy in an empty folder, because the build's own folder has the description files beside the
  // libraries, which would defer the loading.
  const QString library = folder.filePath("libThresholdScalarVolumeLib.so");
  QVERIFY(QFile::copy(cliModulesDir() + "/libThresholdScalarVolumeLib.so", library));
  qTarnelCLIModule* module = this->loadModule(this->LoadableFactory, library);
  QVERIFY(module);
  QCOMPARE(module->name(), QString("ThresholdScalarVolume"));
  QCOMPARE(module->title(), QString("Threshold Scalar Volume"));
  QCOMPARE(module->moduleType(), QString("SharedObjectModule"));
  // The entry point is known at once because the library is loaded; in testDeferredLibrary() the
  // same field is still empty at this point.
  QVERIFY(module->entryPoint().startsWith("tarnel:0x"));
  QCOMPARE(module->categories(), QStringList() << "Filtering");
  QVERIFY(module->helpText().contains("online documentation"));
  QVERIFY(!module->logo().isNull());
  QCOMPARE(module->path(), library);
  QVERIFY(module->cliModuleLogic());
  QCOMPARE(module->cliModuleLogic()->GetDefaultModuleDescription().GetTitle(), std::string("Threshold Scalar Volume"));
  // Neither the factory nor the module was given a folder, so the system's temporary one is used.
  QCOMPARE(module->tempDirectory(), QDir::tempPath());

  // A library without the description symbol is not registered.
  const QString broken = this->RunFolder.filePath("libBrokenFixtureLib.so");
  // The name passes the factory's check and the content does not load, so the refusal comes from
  // registerFileItem() itself, as an empty key.
  QVERIFY(writeFile(broken, "not a library", false));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*BrokenFixture.*"));
  QVERIFY(this->LoadableFactory.registerFileItem(QFileInfo(broken)).isEmpty());
}

void qTarnelBaseQTCLITest::testLogoSymbols_data()
{
  QTest::addColumn<QString>("library");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<bool>("nullImage");
  QTest::addColumn<int>("loadErrors");
  // Without ModuleLogoLength the image cannot be used: the logo stays 0 x 0 and the missing symbol
  // is reported as the one load error.
  QTest::newRow("image without length") << "LogoImageFixture" << 0 << 0 << true << 1;
  QTest::newRow("image with length") << "ImageLogoFixture" << 2 << 1 << false << 0;
  // This library exports a 2 x 1 image and a function that returns a 2 x 2 one, so the size tells
  // which of the two was read.
  QTest::newRow("both forms use the function") << "BothLogosFixture" << 2 << 2 << false << 0;
}

void qTarnelBaseQTCLITest::testLogoSymbols()
{
  QFETCH(QString, library);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(bool, nullImage);
  QFETCH(int, loadErrors);
  // A factory of its own keeps the fixtures out of the shared one. The module is not initialised:
  // the logo belongs to the description, which is there after instantiate().
  qTarnelCLILoadableModuleFactory factory;
  const QString path = fixturesDir() + "/logos/lib" + library + "Lib.so";
  const QString key = factory.registerFileItem(QFileInfo(path));
  QCOMPARE(key, library);
  qTarnelCLIModule* module = dynamic_cast<qTarnelCLIModule*>(factory.instantiate(key));
  QVERIFY(module);
  QCOMPARE(module->moduleDescription().GetLogo().GetWidth(), width);
  QCOMPARE(module->moduleDescription().GetLogo().GetHeight(), height);
  QCOMPARE(module->logo().isNull(), nullImage);
  if (!nullImage)
  {
    QCOMPARE(module->logo().size(), QSize(width, height));
  }
  // A load error about the logo is recorded, but the module is still made.
  QCOMPARE(factory.loadErrorStrings(key).size(), loadErrors);
  if (loadErrors)
  {
    QCOMPARE(factory.loadErrorStrings(key).first(), QString("Failed to resolve expected symbol 'ModuleLogoLength'"));
  }
}

void qTarnelBaseQTCLITest::testDeferredLibrary()
{
  QTemporaryDir folder;
  const QString library = folder.filePath("libThresholdScalarVolumeLib.so");
  QVERIFY(QFile::copy(cliModulesDir() + "/libThresholdScalarVolumeLib.so", library));
  // The description is taken from the tool's sources and put beside the library under the key,
  // ThresholdScalarVolume.xml, without the "lib" and "Lib" of the library's name.
  QFile xmlSource(TARNEL_CLI_TOOLS_SOURCE_DIR "/ThresholdScalarVolume/ThresholdScalarVolume.xml");
  QVERIFY(xmlSource.open(QIODevice::ReadOnly));
  QVERIFY(writeFile(folder.filePath("ThresholdScalarVolume.xml"), xmlSource.readAll(), false));

  qTarnelCLILoadableModuleFactory factory;
  const QString key = factory.registerFileItem(QFileInfo(library));
  QCOMPARE(key, QString("ThresholdScalarVolume"));
  qTarnelCLIModule* module = dynamic_cast<qTarnelCLIModule*>(factory.instantiate(key));
  QVERIFY(module);
  // The panel is built from the file; the library is loaded when needed.
  QCOMPARE(module->title(), QString("Threshold Scalar Volume"));
  // An empty entry point and a missing logo are the signs that the library has not been loaded:
  // both come from the library, not from the XML file.
  QVERIFY(module->entryPoint().isEmpty());
  QVERIFY(module->logo().isNull());
  ModuleDescription copy = module->moduleDescription();
  // Resolving loads the library and fills in the copy's target and logo.
  QVERIFY(copy.ResolveTarget());
  QVERIFY(QString::fromStdString(copy.GetTarget()).startsWith("tarnel:0x"));
  QVERIFY(!copy.GetLogo().IsEmpty());
}

void qTarnelBaseQTCLITest::testBuiltToolsHaveTheirDescriptionBeside()
{
  // Every tool of the build is listed from the description file beside its
  // library, which holds exactly what the library exports; the library is
  // loaded when the tool first runs.
  const QStringList libraries = QDir(cliModulesDir()).entryList({ "lib*Lib.so" }, QDir::Files);
  // Guards the loop below, which would pass without checking anything if the folder were empty or
  // the name pattern matched nothing.
  QVERIFY(libraries.size() > 20);
  for (const QString& name : libraries)
  {
    const QString key = qTarnelUtils::extractModuleNameFromLibraryName(name);
    QFile description(cliModulesDir() + "/" + key + ".xml");
    QVERIFY2(description.open(QIODevice::ReadOnly), qPrintable(description.fileName()));
    // Loaded directly, without a factory, so that the text compared is the library's own and not
    // one read from the file beside it.
    QLibrary library(cliModulesDir() + "/" + name);
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    // The symbol is an array, so its address already is the start of the text; treating it as a
    // pointer to a pointer would read the first characters as an address.
    const char* exported = reinterpret_cast<const char*>(library.resolve("XMLModuleDescription"));
    QVERIFY(exported);
    // The comparison is byte for byte, so a difference in line ends or a final line feed fails
    // too.
    QCOMPARE(description.readAll(), QByteArray(exported));
  }
  qTarnelCLILoadableModuleFactory factory;
  const QString key = factory.registerFileItem(QFileInfo(cliModulesDir() + "/libThresholdScalarVolumeLib.so"));
  QCOMPARE(key, QString("ThresholdScalarVolume"));
  // The loop above has already loaded this library into the process, yet the module has to start
  // without an entry point: loading stays deferred until the target is resolved.
  qTarnelCLIModule* module = dynamic_cast<qTarnelCLIModule*>(factory.instantiate(key));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Threshold Scalar Volume"));
  QVERIFY(module->entryPoint().isEmpty());
  ModuleDescription copy = module->moduleDescription();
  QVERIFY(copy.ResolveTarget());
  QVERIFY(QString::fromStdString(copy.GetTarget()).startsWith("tarnel:0x"));
}

void qTarnelBaseQTCLITest::testDeferredLibraryThatCannotLoad()
{
  QTemporaryDir folder;
  const QString library = folder.filePath("libUnloadableFixtureLib.so");
  // The library is no library while its description is well formed, so registering and
  // instantiating succeed and the problem shows only when the target is resolved.
  QVERIFY(writeFile(library, "not a library", false));
  QVERIFY(writeFile(folder.filePath("UnloadableFixture.xml"), fixtureXml("Unloadable Fixture"), false));
  qTarnelCLILoadableModuleFactory factory;
  const QString key = factory.registerFileItem(QFileInfo(library));
  QCOMPARE(key, QString("UnloadableFixture"));
  qTarnelCLIModule* module = dynamic_cast<qTarnelCLIModule*>(factory.instantiate(key));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Unloadable Fixture"));
  // One failed load prints three warnings, and each has to be announced, since Qt Test would
  // otherwise print them to the log and pass over one that is missing.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to load .*libUnloadableFixtureLib.so.*"));
  QTest::ignoreMessage(QtWarningMsg, "QLibrary error message(s):  ");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\(.*\\)$"));
  ModuleDescription copy = module->moduleDescription();
  QVERIFY(!copy.ResolveTarget());
  // A failed resolve leaves the target empty, so the caller cannot take a stale address for an
  // entry point.
  QVERIFY(copy.GetTarget().empty());

  // Running it ends with errors and tells why.
  vtkTarnelCLIModuleLogic* logic = vtkTarnelCLIModuleLogic::New();
  // The logic works on its own copy of the module's settings here: the module is not initialised
  // and has no logic to borrow.
  logic->SetDefaultModuleDescription(module->moduleDescription());
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  // The failed load is not remembered. The run tries it again and prints the same three warnings,
  // which therefore have to be announced a second time.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to load .*libUnloadableFixtureLib.so.*"));
  QTest::ignoreMessage(QtWarningMsg, "QLibrary error message(s):  ");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\(.*\\)$"));
  // Runs the tool and returns when it has ended, so the status can be read at once without an
  // event loop.
  logic->ApplyAndWait(node);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QVERIFY(QString::fromStdString(node->GetErrorText()).contains("cannot be found"));
  logic->Delete();
}

void qTarnelBaseQTCLITest::testExecutableProbe()
{
  QTemporaryDir folder;
  const QByteArray xml = fixtureXml("Probe Fixture");
  QVERIFY(writeFile(folder.filePath("xml.txt"), xml, false));
  // The start shared by the scripts. It ends with 3 unless it is called with "--xml" and with 4 if
  // ITK_AUTOLOAD_PATH is still set, so a module can come out only if the probe passes the one and
  // clears the other.
  const QString cat = "#!/bin/sh\n[ \"$1\" = \"--xml\" ] || exit 3\n[ -z \"$ITK_AUTOLOAD_PATH\" ] || exit 4\n";
  // The scripts read xml.txt by a relative name, so they also fail unless the probe runs them in
  // their own folder.
  QVERIFY(writeFile(folder.filePath("Clean"), (cat + "cat xml.txt\n").toUtf8(), true));
  QVERIFY(writeFile(folder.filePath("Chatty"), (cat + "echo hello there\ncat xml.txt\n").toUtf8(), true));
  QVERIFY(writeFile(folder.filePath("Noisy"), (cat + "echo complaint >&2\ncat xml.txt\n").toUtf8(), true));
  QVERIFY(writeFile(folder.filePath("Silent"), cat.toUtf8(), true));
  // Running this one gives no description, only exit code 9, so its module has to come from the
  // XML file beside it.
  QVERIFY(writeFile(folder.filePath("Beside"), "#!/bin/sh\nexit 9\n", true));
  QVERIFY(writeFile(folder.filePath("Beside.xml"), fixtureXml("Beside Fixture"), false));
  // Set in this process so that the probe would pass it on to the scripts if it did not remove it.
  qputenv("ITK_AUTOLOAD_PATH", "/somewhere");

  qTarnelCLIExecutableModuleFactory factory;
  factory.setTempDirectory(folder.path());
  const QString previousDir = QDir::currentPath();
  for (const char* name : { "Clean", "Chatty", "Noisy", "Silent", "Beside" })
  {
    // Registering does not run a program: Silent is accepted here and fails only when it is
    // instantiated.
    QCOMPARE(factory.registerFileItem(QFileInfo(folder.filePath(name))), QString(name));
  }
  qTarnelCLIModule* clean = dynamic_cast<qTarnelCLIModule*>(factory.instantiate("Clean"));
  QVERIFY(clean);
  QCOMPARE(clean->title(), QString("Probe Fixture"));
  QCOMPARE(clean->moduleType(), QString("CommandLineModule"));
  QCOMPARE(clean->entryPoint(), folder.filePath("Clean"));
  // The factory's temporary folder is passed on to the modules it makes.
  QCOMPARE(clean->tempDirectory(), folder.path());
  QVERIFY(factory.instantiateErrorStrings("Clean").isEmpty());
  // The probe ran in the program's folder; the current folder is back.
  QCOMPARE(QDir::currentPath(), previousDir);

  qTarnelCLIModule* chatty = dynamic_cast<qTarnelCLIModule*>(factory.instantiate("Chatty"));
  QVERIFY(chatty);
  QCOMPARE(chatty->title(), QString("Probe Fixture"));
  // Text before the XML declaration is cut off and reported as a warning, and the module is still
  // made.
  QCOMPARE(factory.instantiateWarningStrings("Chatty"), QStringList() << "CLI executable: " + folder.filePath("Chatty")
                                                                      << "XML description doesn't start right away."
                                                                      << "Output before '<?xml' is [hello there\n]");

  qTarnelCLIModule* noisy = dynamic_cast<qTarnelCLIModule*>(factory.instantiate("Noisy"));
  QVERIFY(noisy);
  // Output on the error stream is recorded as an error but does not stop the module either, as
  // long as the description itself can be read.
  QCOMPARE(factory.instantiateErrorStrings("Noisy"),
    QStringList() << "CLI executable: " + folder.filePath("Noisy") << "complaint\n");

  // This script passes both of its checks, ends normally and prints nothing: success with empty
  // output still gives no module.
  QVERIFY(!factory.instantiate("Silent"));
  QVERIFY(factory.instantiateErrorStrings("Silent").contains("Failed to retrieve XML Description"));

  // With its description beside it the program is never run for it.
  qTarnelCLIModule* beside = dynamic_cast<qTarnelCLIModule*>(factory.instantiate("Beside"));
  QVERIFY(beside);
  QCOMPARE(beside->title(), QString("Beside Fixture"));
  // Removes the variable again, because later tests start tools from this process and they would
  // inherit it.
  qunsetenv("ITK_AUTOLOAD_PATH");
}

void qTarnelBaseQTCLITest::testExecutableProbeTimeout()
{
  QTemporaryDir folder;
  // Sleeps six seconds against the probe's limit of five, so this test takes about five seconds.
  QVERIFY(writeFile(folder.filePath("Sleepy"), "#!/bin/sh\nsleep 6\n", true));
  qTarnelCLIExecutableModuleFactory factory;
  QCOMPARE(factory.registerFileItem(QFileInfo(folder.filePath("Sleepy"))), QString("Sleepy"));
  QVERIFY(!factory.instantiate("Sleepy"));
  QCOMPARE(factory.instantiateErrorStrings("Sleepy"),
    QStringList() << "CLI executable: " + folder.filePath("Sleepy") << "The process timed out after 5000 msecs.");
}

void qTarnelBaseQTCLITest::testExecutableProbeBounds()
{
  QTemporaryDir folder;
  // A program that starts a child and never answers: when the time is up,
  // the child ends with it.
  QVERIFY(writeFile(folder.filePath("Parent"), "#!/bin/sh\nsleep 60 &\necho $! > child.pid\nsleep 60\n", true));
  // A program that prints without end, and one whose description beside it
  // is far larger than any description.
  QVERIFY(writeFile(folder.filePath("Flood"), "#!/bin/sh\nprintf '<?xml version=\"1.0\"?>'\nexec yes '<executable>'\n",
    true));
  QVERIFY(writeFile(folder.filePath("Huge"), "#!/bin/sh\nexit 9\n", true));
  // Five megabytes of spaces come before a valid description, 5242880 bytes against the limit of
  // 4194304, so the file is refused for its size alone. The program beside it would only end with
  // 9.
  QVERIFY(writeFile(folder.filePath("Huge.xml"), QByteArray(5 * 1024 * 1024, ' ') + fixtureXml("Huge Fixture"), false));
  qTarnelCLIExecutableModuleFactory factory;
  for (const char* name : { "Parent", "Flood", "Huge" })
  {
    QCOMPARE(factory.registerFileItem(QFileInfo(folder.filePath(name))), QString(name));
  }

  // The script waits for 60 seconds, so the return after five is due to the limit. Its background
  // child is a separate process, which ending the script alone would leave running.
  QVERIFY(!factory.instantiate("Parent"));
  QCOMPARE(factory.instantiateErrorStrings("Parent"),
    QStringList() << "CLI executable: " + folder.filePath("Parent") << "The process timed out after 5000 msecs.");
  // The script wrote this file by a relative name, and the probe runs a program in its own folder.
  QFile pidFile(folder.filePath("child.pid"));
  QVERIFY(pidFile.open(QIODevice::ReadOnly));
  const pid_t child = static_cast<pid_t>(pidFile.readAll().trimmed().toLongLong());
  // kill() takes 0 and negative numbers as process groups, so an unreadable file, which gives 0,
  // must not get as far as the loop.
  QVERIFY(child > 0);
  QElapsedTimer waited;
  waited.start();
  // Ended (and reaped by the system) shortly after its parent.
  while (::kill(child, 0) == 0 && waited.elapsed() < 5000)
  {
    QTest::qWait(50);
  }
  // Signal 0 sends nothing and only reports whether the process exists. An ended process counts as
  // existing until it has been reaped, which is why the check above is repeated for up to five
  // seconds.
  QVERIFY2(::kill(child, 0) != 0, "the probe's child still runs");

  // Here the size limit has to act: the program writes without pause, so the probe must stop
  // reading once 4194304 bytes are exceeded and not collect output until the time is up.
  QElapsedTimer flood;
  flood.start();
  QVERIFY(!factory.instantiate("Flood"));
  QCOMPARE(factory.instantiateErrorStrings("Flood"),
    QStringList() << "CLI executable: " + folder.filePath("Flood")
                  << "The XML description is larger than 4194304 bytes: it is not read.");
  QVERIFY(flood.elapsed() < 30000);

  // The same limit holds for a description file beside the program. The error names that file and
  // not the executable.
  QVERIFY(!factory.instantiate("Huge"));
  QCOMPARE(factory.instantiateErrorStrings("Huge"),
    QStringList() << "CLI description: " + folder.filePath("Huge.xml")
                  << "The XML description is larger than 4194304 bytes: it is not read.");
}

void qTarnelBaseQTCLITest::testPythonScriptTools()
{
  QTemporaryDir folder;
  // Stays empty at first and is then the whole search path, which hides whatever interpreter the
  // machine has.
  QTemporaryDir bin;
  QVERIFY(writeFile(folder.filePath("Tool.py"), "#!/usr/bin/env python\nprint('never run')\n", false));
  QVERIFY(writeFile(folder.filePath("Tool.xml"), fixtureXml("Script Fixture"), false));
  // Kept because the search path is changed for the whole process and is put back at the end of
  // the test.
  const QByteArray path = qgetenv("PATH");

  // No interpreter on the search path: no module, and the script is named.
  qputenv("PATH", bin.path().toUtf8());
  QCOMPARE(findPython(), QString());
  {
    // Each case has a factory of its own, so the failed instantiation in this one plays no part in
    // the next.
    qTarnelCLIExecutableModuleFactory factory;
    QCOMPARE(factory.registerFileItem(QFileInfo(folder.filePath("Tool.py"))), QString("Tool"));
    QVERIFY(!factory.instantiate("Tool"));
    QCOMPARE(factory.instantiateErrorStrings("Tool"),
      QStringList() << "Failed to find python interpreter for CLI: " + folder.filePath("Tool.py"));
  }

  // With "python" on the path the interpreter is the location, the script
  // the target; the description beside it means it is never run.
  QVERIFY(QFile::link("/usr/bin/python3.11", bin.filePath("python")));
  QCOMPARE(findPython(), bin.filePath("python"));
  {
    qTarnelCLIExecutableModuleFactory factory;
    factory.registerFileItem(QFileInfo(folder.filePath("Tool.py")));
    qTarnelCLIModule* module = dynamic_cast<qTarnelCLIModule*>(factory.instantiate("Tool"));
    QVERIFY(module);
    QCOMPARE(module->title(), QString("Script Fixture"));
    // Location and target have different parts for a script: the location is the program to start,
    // the target the file it is given. For an ordinary executable the target alone is enough.
    QCOMPARE(QString::fromStdString(module->moduleDescription().GetLocation()), bin.filePath("python"));
    QCOMPARE(module->entryPoint(), folder.filePath("Tool.py"));
    // The interpreter comes first on the command line, then the script.
    vtkNew<vtkKSDLCommandLineModuleNode> node;
    // The node needs no scene here: the only parameter is an integer, so no node IDs have to be
    // looked up.
    node->SetModuleDescription(module->moduleDescription());
    vtkNew<vtkTarnelCLIModuleLogic> logic;
    const std::vector<std::string> words = logic->BuildCommandLine(node, {}, "");
    // Four words: interpreter, script, and the flag and default of the fixture's single parameter.
    QCOMPARE(words.size(), size_t(4));
    QCOMPARE(QString::fromStdString(words[0]), bin.filePath("python"));
    QCOMPARE(QString::fromStdString(words[1]), folder.filePath("Tool.py"));
    QCOMPARE(words[2], std::string("--value"));
    QCOMPARE(words[3], std::string("3"));
  }
  // A search path left at the temporary folder would point to nothing for the tests that follow.
  qputenv("PATH", path);
}

void qTarnelBaseQTCLITest::testEveryToolIsAModule()
{
  // Every tool library and every tool program becomes a module.
  QStringList libraries = QDir(cliModulesDir()).entryList(QStringList() << "lib*Lib.so", QDir::Files);
  QStringList programs = QDir(cliProgramsDir()).entryList(QDir::Files | QDir::Executable);
  // Keeps the loops from passing on empty folders. The next check asks for as many programs as
  // libraries, and the loops then match them by name.
  QVERIFY(libraries.size() >= 8);
  QCOMPARE(programs.size(), libraries.size());
  for (const QString& library : libraries)
  {
    qTarnelCLIModule* module = this->loadModule(this->LoadableFactory, cliModulesDir() + "/" + library);
    QVERIFY2(module, qPrintable(library));
    QVERIFY2(!module->title().isEmpty(), qPrintable(library));
    QCOMPARE(module->moduleType(), QString("SharedObjectModule"));
    // The library's key has to equal the file name of the program, since that shared key is what
    // makes the two stand for the same tool when both are registered.
    QVERIFY(programs.contains(module->name()));
  }
  for (const QString& program : programs)
  {
    qTarnelCLIModule* module = this->programModule(program);
    QVERIFY2(module, qPrintable(program));
    QCOMPARE(module->moduleType(), QString("CommandLineModule"));
    // The title is compared because it names the description in the registry, so the two forms of
    // a tool describe themselves alike.
    QCOMPARE(module->title(), this->libraryModule(program)->title());
  }

  // Registered together, the program of a tool wins over its library.
  qTarnelModuleFactoryManager* manager = qTarnelCoreApplication::application()->moduleManager()->factoryManager();
  // Fresh factories for the application's own manager, so the shared ones of this class and the
  // modules they hold are not involved.
  qTarnelCLILoadableModuleFactory* loadable = new qTarnelCLILoadableModuleFactory;
  qTarnelCLIExecutableModuleFactory* executable = new qTarnelCLIExecutableModuleFactory;
  manager->registerFactory(loadable, 0);
  // The second argument is the priority. 1 against 0 lets the executable factory provide a tool
  // that both of them know.
  manager->registerFactory(executable, 1);
  manager->registerModules(cliModulesDir());
  manager->registerModules(cliProgramsDir());
  QVERIFY(manager->isRegistered("ThresholdScalarVolume"));
  QVERIFY(manager->isRegistered("AddScalarVolumes"));
  qTarnelCLIModule* threshold = dynamic_cast<qTarnelCLIModule*>(manager->instantiateModule("ThresholdScalarVolume"));
  QVERIFY(threshold);
  QCOMPARE(threshold->moduleType(), QString("CommandLineModule"));
  // The manager belongs to the application and outlives this test, so the two factories are taken
  // out again.
  manager->unregisterFactory(executable);
  manager->unregisterFactory(loadable);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testWidgetBuilder()
{
  qTarnelCLIModule module;
  module.setModuleType("CommandLineModule");
  module.setXmlModuleDescription(AllTagsXml);
  qTarnelCLIModuleWidget panel;
  // The scene is set on the panel before the selectors are made, since they take it from there;
  // the check on the table selector's scene below relies on this.
  panel.setKSDLScene(this->scene());
  qTarnelCLIModuleUIHelper helper(&panel);
  QMap<QString, QWidget*> widgets;
  for (const ModuleParameter& parameter : module.moduleDescription().GetParameters())
  {
    const QString name = QString::fromStdString(parameter.GetName());
    // The warning has to be announced right before the one call that gives it.
    if (name == "badImage")
    {
      QTest::ignoreMessage(QtWarningMsg, "ImageTag - Unknown channel: \"\"");
    }
    // Null results are kept in the map as well, so an unsupported tag and a bad channel can be
    // told from a widget of the wrong type.
    widgets[name] = helper.createTagWidget(parameter);
  }
  QVERIFY(!widgets["unknown"]);
  QVERIFY(!widgets["badImage"]);

  QSpinBox* plainInteger = qobject_cast<QSpinBox*>(widgets["plainInteger"]);
  QVERIFY(plainInteger);
  QCOMPARE(plainInteger->value(), 0);
  QCOMPARE(plainInteger->singleStep(), 1);
  // Without constraints the range is a hundredth of the int range: -2147483648 / 100 is cut to
  // -21474836.
  QCOMPARE(plainInteger->minimum(), -21474836);
  QCOMPARE(plainInteger->maximum(), 21474836);
  QCOMPARE(plainInteger->objectName(), QString("plainInteger"));

  ctkSliderWidget* boundedInteger = qobject_cast<ctkSliderWidget*>(widgets["boundedInteger"]);
  QVERIFY(boundedInteger);
  QCOMPARE(boundedInteger->decimals(), 0);
  QCOMPARE(boundedInteger->minimum(), 2.0);
  QCOMPARE(boundedInteger->maximum(), 9.0);
  QCOMPARE(boundedInteger->value(), 4.0);

  ctkSliderWidget* preciseFloat = qobject_cast<ctkSliderWidget*>(widgets["preciseFloat"]);
  QVERIFY(preciseFloat);
  // The default 0.125 needs three decimals although the step of 0.01 needs only two; with two, the
  // slider would change the tool's default.
  QCOMPARE(preciseFloat->decimals(), 3);
  QCOMPARE(preciseFloat->value(), 0.125);
  // A float parameter's limits pass through float. 1.5 is exact in both types, unlike the step of
  // 0.1 checked below.
  QCOMPARE(preciseFloat->maximum(), double(1.5f));

  ctkDoubleSpinBox* plainFloat = qobject_cast<ctkDoubleSpinBox*>(widgets["plainFloat"]);
  QVERIFY(plainFloat);
  QCOMPARE(plainFloat->value(), 2.0);
  // 0.1 as a float is about 0.10000000149 when widened to double, so comparing with the plain
  // literal would fail.
  QCOMPARE(plainFloat->singleStep(), double(0.1f));
  // A hundredth of the largest float, rounded in float precision.
  QCOMPARE(plainFloat->maximum(), 3.4028235931503486e36);
  QCOMPARE(plainFloat->decimalsOption(), ctkDoubleSpinBox::DecimalsByValue | ctkDoubleSpinBox::DecimalsByShortcuts);

  ctkSliderWidget* halfDouble = qobject_cast<ctkSliderWidget*>(widgets["halfDouble"]);
  QVERIFY(halfDouble);
  // Only the minimum is given, so the slider's missing maximum is a hundredth of the largest
  // double.
  QCOMPARE(halfDouble->maximum(), 1.7976931348623156e306);
  QCOMPARE(halfDouble->decimals(), 1);

  QCheckBox* capitalBoolean = qobject_cast<QCheckBox*>(widgets["capitalBoolean"]);
  // The description says "True", and the box is checked only for the exact text "true".
  // testNodeSynchronisation() shows that the same text in a node reads as checked.
  QVERIFY(capitalBoolean && !capitalBoolean->isChecked());
  QCheckBox* trueBoolean = qobject_cast<QCheckBox*>(widgets["trueBoolean"]);
  QVERIFY(trueBoolean && trueBoolean->isChecked());

  QLineEdit* outputInteger = qobject_cast<QLineEdit*>(widgets["outputInteger"]);
  // An output value is shown in a line that cannot be edited, whatever the parameter's type: the
  // tool fills it in, not the user.
  QVERIFY(outputInteger && outputInteger->isReadOnly());
  QCOMPARE(outputInteger->text(), QString("7"));
  QLineEdit* vector = qobject_cast<QLineEdit*>(widgets["vector"]);
  QVERIFY(vector && !vector->isReadOnly());
  QCOMPARE(vector->text(), QString("1,2,3"));

  ButtonGroupWidgetWrapper* choice = qobject_cast<ButtonGroupWidgetWrapper*>(widgets["choice"]);
  QVERIFY(choice);
  QCOMPARE(choice->buttonGroup()->buttons().size(), 3);
  QCOMPARE(choice->checkedValue(), QString("b"));
  ButtonGroupWidgetWrapper* strayChoice = qobject_cast<ButtonGroupWidgetWrapper*>(widgets["strayChoice"]);
  QVERIFY(strayChoice);
  // The default "z" is none of the elements, so no button is checked and the value is empty.
  QCOMPARE(strayChoice->checkedValue(), QString());

  ctkDirectoryButton* folder = qobject_cast<ctkDirectoryButton*>(widgets["folder"]);
  QVERIFY(folder);
  QCOMPARE(folder->caption(), QString("Select folder ..."));

  // The widget of a file is a container with the path line inside, so the line is searched for
  // among its children; the parameter's name is on the container.
  ctkPathLineEdit* inputFile = widgets["inputFile"]->findChild<ctkPathLineEdit*>();
  QVERIFY(inputFile);
  QCOMPARE(inputFile->nameFilters(), QStringList() << "All Files (*.*)");
  QCOMPARE(int(inputFile->filters()), int(ctkPathLineEdit::Files));
  ctkPathLineEdit* outputFile = widgets["outputFile"]->findChild<ctkPathLineEdit*>();
  QVERIFY(outputFile);
  // The extension list ".nrrd,.nhdr" turns into one filter, and the filter for any file stays
  // available beside it.
  QCOMPARE(outputFile->nameFilters(), QStringList() << "Compatible Files (*.nrrd *.nhdr)"
                                                    << "All Files (*.*)");
  // An output file may not exist yet, so its line asks for a writable place and not only for a
  // file.
  QCOMPARE(int(outputFile->filters()), int(ctkPathLineEdit::Files | ctkPathLineEdit::Writable));
  QCOMPARE(widgets["outputFile"]->objectName(), QString("outputFile"));

  // A name that is missing or has another widget gives null, which the checks below would stumble
  // over at once.
  auto selector = [&](const char* name) { return qobject_cast<qKSDLNodeComboBox*>(widgets[name]); };
  QVERIFY(selector("anyImage"));
  QCOMPARE(selector("anyImage")->nodeTypes(), QStringList() << "vtkKSDLScalarVolumeNode");
  // Type "any" offers six classes, while an image without a type, above, offers the scalar volume
  // class and, through it, its subclasses.
  QCOMPARE(selector("everyImage")->nodeTypes().size(), 6);
  QVERIFY(selector("everyImage")->sortFilterProxyModel()->showChildNodeTypes());
  // anyImage has an index, which makes it a required argument: no empty choice is offered.
  // scalarImage has a flag instead and may be left out.
  QVERIFY(!selector("anyImage")->noneEnabled());
  QVERIFY(!selector("anyImage")->addEnabled());
  QVERIFY(selector("anyImage")->sortFilterProxyModel()->showChildNodeTypes());
  QCOMPARE(selector("scalarImage")->nodeTypes(), QStringList() << "vtkKSDLScalarVolumeNode"
                                                               << "vtkKSDLLabelMapVolumeNode");
  QVERIFY(selector("scalarImage")->noneEnabled());
  // With subclasses shown, a vector volume would be offered where the tool asked for a scalar one,
  // so the two accepted classes are listed and nothing below them.
  QVERIFY(!selector("scalarImage")->sortFilterProxyModel()->showChildNodeTypes());
  QCOMPARE(selector("labelImage")->nodeTypes(), QStringList() << "vtkKSDLLabelMapVolumeNode"
                                                              << "vtkKSDLSegmentationNode");
  QVERIFY(selector("labelImage")->addEnabled());
  QVERIFY(!selector("labelImage")->noneEnabled());
  QCOMPARE(selector("signalImage")->nodeTypes(), QStringList() << "vtkKSDLMultiVolumeNode"
                                                               << "vtkKSDLSequenceNode");
  // An unknown image type falls back to scalar volumes and keeps the subclasses out, unlike a
  // missing type.
  QCOMPARE(selector("otherImage")->nodeTypes(), QStringList() << "vtkKSDLScalarVolumeNode");
  QVERIFY(!selector("otherImage")->sortFilterProxyModel()->showChildNodeTypes());
  // Only "multiple" and "aggregate" together give a hierarchy; with "multiple" alone, as in the
  // next check, the selector offers single models.
  QCOMPARE(selector("models")->nodeTypes(), QStringList() << "vtkKSDLModelHierarchyNode");
  QCOMPARE(selector("model")->nodeTypes(), QStringList() << "vtkKSDLModelNode");
  QCOMPARE(selector("table")->nodeTypes(), QStringList() << "vtkKSDLTableNode");
  QCOMPARE(selector("measurement")->nodeTypes(), QStringList() << "vtkKSDLTableNode");
  QCOMPARE(selector("outputTransform")->nodeTypes(), QStringList() << "vtkKSDLTransformNode"
                                                                   << "vtkKSDLLinearTransformNode"
                                                                   << "vtkKSDLGridTransformNode"
                                                                   << "vtkKSDLBSplineTransformNode");
  QCOMPARE(selector("inputTransform")->nodeTypes(), QStringList() << "vtkKSDLTransformNode");
  // Points can be made from the selector although the channel is input, because the user places
  // them for the tool.
  QVERIFY(selector("seed")->addEnabled());
  QCOMPARE(selector("points")->nodeTypes().size(), 5);
  QCOMPARE(selector("region")->nodeTypes(), QStringList() << "vtkKSDLMarkupsROINode"
                                                          << "vtkKSDLROIListNode");
  QVERIFY(selector("seed")->renameEnabled());
  QCOMPARE(selector("table")->baseName(), QString("Table"));
  QCOMPARE(selector("seed")->toolTip(), QString());
  QCOMPARE(selector("table")->ksdlScene(), this->scene());
  // A models output made from its selector is the selector's choice.
  {
    // The parameter is put together by hand because the shared description has models only as an
    // input.
    ModuleParameter madeModels;
    madeModels.SetTag("geometry");
    madeModels.SetName("madeModels");
    madeModels.SetLabel("Made Models");
    madeModels.SetChannel("output");
    madeModels.SetMultiple(true);
    madeModels.SetMultipleText("true");
    madeModels.SetAggregate("true");
    // Owned here, so the selector is gone again before the scene's other nodes are looked at.
    std::unique_ptr<QWidget> widget(helper.createTagWidget(madeModels));
    qKSDLNodeComboBox* madeSelector = qobject_cast<qKSDLNodeComboBox*>(widget.get());
    QVERIFY(madeSelector && madeSelector->addEnabled());
    vtkKSDLNode* models = madeSelector->addNode();
    QVERIFY(models && models->IsA("vtkKSDLModelHierarchyNode"));
    QCOMPARE(madeSelector->currentNode(), models);
    // Removed at once, so that no empty hierarchy stays in the shared scene for the tests that
    // count them.
    this->scene()->RemoveNode(models);
  }

  // A channel the builder does not know is taken as input, with a warning.
  ModuleParameter strange;
  strange.SetTag("integer");
  strange.SetName("strange");
  strange.SetChannel("sideways");
  QTest::ignoreMessage(QtWarningMsg, "strange  - Unknown channel:  sideways  - assuming input channel");
  QVERIFY(qobject_cast<QSpinBox*>(helper.createTagWidget(strange)));
  for (QWidget* widget : widgets)
  {
    // The widgets were made one by one without being placed in a layout, so this test frees them;
    // deleting a null entry does nothing.
    delete widget;
  }
}

void qTarnelBaseQTCLITest::testWrappers()
{
  {
    QSpinBox spinBox;
    spinBox.setRange(-10, 10);
    IntegerWithoutConstraintsWidgetValueWrapper wrapper("n", "N", &spinBox);
    QSignalSpy changed(&wrapper, SIGNAL(valueChanged()));
    // The box already shows 0, and setting the same value is no change, so no signal comes.
    wrapper.setValue("0");
    QCOMPARE(changed.count(), 0);
    // The wrapper leaves the range to the box: 25 becomes 10, announced once, and value() gives
    // back the limited number.
    wrapper.setValue("25");
    QCOMPARE(spinBox.value(), 10);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(wrapper.value(), QVariant(10));
    // Text that is no number reads as 0; the old value is not kept.
    wrapper.setValue("abc");
    QCOMPARE(spinBox.value(), 0);
  }
  {
    ctkSliderWidget slider;
    slider.setRange(0, 10);
    IntegerWithConstraintsWidgetValueWrapper wrapper("n", "N", &slider);
    wrapper.setValue("5");
    // A slider works in doubles, so the wrapper of an integer gives 5.0 and not 5.
    QCOMPARE(int(wrapper.value().type()), int(QVariant::Double));
    QCOMPARE(wrapper.value().toDouble(), 5.0);
  }
  {
    QCheckBox box;
    BooleanWidgetValueWrapper wrapper("b", "B", &box);
    // The wrapper ignores case, unlike the builder's check of a default, and takes any other text,
    // such as "yes", as false.
    wrapper.setValue("TRUE");
    QVERIFY(box.isChecked());
    wrapper.setValue("yes");
    QVERIFY(!box.isChecked());
    QCOMPARE(wrapper.value(), QVariant(false));
  }
  {
    qKSDLNodeComboBox selector;
    selector.setNodeTypes(QStringList() << "vtkKSDLScalarVolumeNode");
    // With an empty choice allowed the selector starts on no node, so the first value is an empty
    // string; otherwise it could pick a volume that another test left in the scene.
    selector.setNoneEnabled(true);
    selector.setKSDLScene(this->scene());
    ImageWidgetValueWrapper wrapper("i", "I", &selector);
    QCOMPARE(wrapper.value(), QVariant(QString()));
    vtkSmartPointer<vtkKSDLScalarVolumeNode> volume = newVolume(this->scene(), "wrapped", 2, VTK_UNSIGNED_CHAR, ramp);
    QSignalSpy changed(&wrapper, SIGNAL(valueChanged()));
    // The value of a node parameter is the node's ID in both directions.
    wrapper.setValue(volume->GetID());
    QCOMPARE(wrapper.value().toString(), QString(volume->GetID()));
    QVERIFY(changed.count() >= 1);
    // Removed while the selector still watches the scene, which then has to drop its current node
    // by itself.
    this->scene()->RemoveNode(volume);
  }
  {
    ButtonGroupWidgetWrapper group;
    for (const char* element : { "a", "b" })
    {
      QRadioButton* button = new QRadioButton(element, &group);
      button->setProperty("EnumeratedValue", element);
      // The id -1 lets the group choose one; the element is identified by its property and not by
      // the id.
      group.buttonGroup()->addButton(button, -1);
    }
    EnumerationWidgetValueWrapper wrapper("e", "E", &group);
    QCOMPARE(wrapper.value(), QVariant(QString()));
    QSignalSpy changed(&wrapper, SIGNAL(valueChanged()));
    wrapper.setValue("b");
    QCOMPARE(group.checkedValue(), QString("b"));
    // A value that is no element leaves the checked button as it is.
    wrapper.setValue("nothing");
    QCOMPARE(group.checkedValue(), QString("b"));
    QCOMPARE(changed.count(), 0);
    // A click announces itself, also on the button already checked.
    group.buttonGroup()->buttons().at(1)->click();
    QCOMPARE(changed.count(), 1);
  }
  {
    ctkPathLineEdit edit;
    FileWidgetValueWrapper wrapper("f", "F", &edit);
    // The path is taken as text, and the file does not have to exist.
    wrapper.setValue("/tmp/x.nrrd");
    QCOMPARE(wrapper.value().toString(), QString("/tmp/x.nrrd"));
    ctkDirectoryButton button;
    DirectoryWidgetValueWrapper directory("d", "D", &button);
    directory.setValue("/tmp");
    QCOMPARE(directory.value().toString(), QString("/tmp"));
  }
}

void qTarnelBaseQTCLITest::testNodeSynchronisation()
{
  qTarnelCLIModule module;
  module.setModuleType("CommandLineModule");
  module.setXmlModuleDescription(AllTagsXml);
  // The panel is left without a scene until the part about node IDs, which needs the case of a
  // missing scene first.
  qTarnelCLIModuleWidget panel;
  qTarnelCLIModuleUIHelper helper(&panel);
  QMap<QString, QWidget*> widgets;
  for (const ModuleParameter& parameter : module.moduleDescription().GetParameters())
  {
    // Left out because its warning is already covered by testWidgetBuilder() and would need
    // announcing here too.
    if (parameter.GetName() != "badImage")
    {
      widgets[QString::fromStdString(parameter.GetName())] = helper.createTagWidget(parameter);
    }
  }
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  node->SetModuleDescription(module.moduleDescription());

  // Without a node every widget is disabled and keeps its value.
  helper.updateUi(nullptr);
  QVERIFY(!widgets["plainInteger"]->isEnabled());
  // The path line itself is asked, since it and not only its container has to refuse input.
  QVERIFY(!widgets["outputFile"]->findChild<ctkPathLineEdit*>()->isEnabled());
  QCOMPARE(qobject_cast<QLineEdit*>(widgets["text"])->text(), QString("hello"));

  // Writing all values: one modification, every parameter written.
  QSignalSpy changes(&helper, SIGNAL(valueChanged(QString, QVariant)));
  int modified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modified);
  // Counts the node's own events, to tell one modification for the whole set from one per
  // parameter.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  node->AddObserver(vtkCommand::ModifiedEvent, counter);
  // Writes every widget's value into the node inside a single batch; an event for each of the
  // thirty or so parameters would make observers react to half-written sets.
  helper.updateKSDLCommandLineModuleNode(node);
  QCOMPARE(modified, 1);
  QVERIFY(node->HasParameter("plainInteger"));
  QCOMPARE(node->GetParameterAsString("boundedInteger"), std::string("4"));
  // The widget decides what is written: the unchecked box gives "false" although the description's
  // default was "True".
  QCOMPARE(node->GetParameterAsString("capitalBoolean"), std::string("false"));
  QCOMPARE(node->GetParameterAsString("preciseFloat"), std::string("0.125"));
  QCOMPARE(node->GetParameterAsString("choice"), std::string("b"));
  // No volume is chosen, and the parameter holds an empty text for that.
  QCOMPARE(node->GetParameterAsString("anyImage"), std::string());

  // A node with the widgets' values: nothing announced.
  helper.updateUi(node);
  QVERIFY(widgets["plainInteger"]->isEnabled());
  // A widget that already shows the value is not reported as changed. If it were, showing a node
  // would write to it again and count as an edit; the message names the first parameter that was.
  QVERIFY2(changes.count() == 0, changes.isEmpty() ? "" : qPrintable(changes.first().first().toString()));
  // The box of a "True" default starts unchecked, but the node's "True"
  // reads as checked.
  vtkNew<vtkKSDLCommandLineModuleNode> defaults;
  defaults->SetModuleDescription(module.moduleDescription());
  helper.updateUi(defaults);
  QVERIFY(qobject_cast<QCheckBox*>(widgets["capitalBoolean"])->isChecked());
  // Showing the other node's values did change a widget, so the recorded signals are dropped
  // before the next check.
  changes.clear();
  helper.updateUi(node);
  QVERIFY(!qobject_cast<QCheckBox*>(widgets["capitalBoolean"])->isChecked());
  changes.clear();

  // One edit reaches the node through the signal.
  QObject::connect(&helper, &qTarnelCLIModuleUIHelper::valueChanged,
    [&](const QString& name, const QVariant& value) { helper.setCommandLineModuleParameter(node, name, value); });
  // From here on an edit travels from the widget through the helper's valueChanged() into the
  // node, by the connection made just above. That connection is the test's own: the helper only
  // announces and does not write by itself.
  qobject_cast<QSpinBox*>(widgets["plainInteger"])->setValue(42);
  QCOMPARE(node->GetParameterAsString("plainInteger"), std::string("42"));
  QCOMPARE(changes.count(), 1);
  QCOMPARE(changes.at(0).at(0).toString(), QString("plainInteger"));

  // Values read back unchanged: updateUi leaves every widget alone.
  changes.clear();
  helper.updateUi(node);
  QCOMPARE(changes.count(), 0);
  // The opposite direction: the node changes and the text line follows on the next updateUi().
  node->SetParameterAsString("text", "changed");
  helper.updateUi(node);
  QCOMPARE(qobject_cast<QLineEdit*>(widgets["text"])->text(), QString("changed"));

  // Node IDs: a text naming a node is stored as that node's reference; one
  // naming no node as text; no scene: a warning and text.
  QTest::ignoreMessage(QtWarningMsg,
    "void qTarnelCLIModuleUIHelper::setCommandLineModuleParameter(vtkKSDLCommandLineModuleNode *, const QString &, "
    "const QVariant &) cannot set node by ID, scene is not set");
  helper.setCommandLineModuleParameter(node, "text", QString("vtkKSDLScalarVolumeNode999"));
  QCOMPARE(node->GetParameterAsString("text"), std::string("vtkKSDLScalarVolumeNode999"));
  // With a scene the same call can look the text up as a node ID.
  panel.setKSDLScene(this->scene());
  vtkSmartPointer<vtkKSDLScalarVolumeNode> volume = newVolume(this->scene(), "referenced", 2, VTK_UNSIGNED_CHAR, ramp);
  // The text reads back as the ID, but the node now holds a reference, which the scene can follow.
  helper.setCommandLineModuleParameter(node, "anyImage", QString(volume->GetID()));
  QCOMPARE(node->GetParameterAsString("anyImage"), std::string(volume->GetID()));
  helper.setCommandLineModuleParameter(node, "text", QString("vtkKSDLNoSuchNode"));
  QCOMPARE(node->GetParameterAsString("text"), std::string("vtkKSDLNoSuchNode"));
  // A text parameter that names a node is handed to the tool as that text.
  helper.setCommandLineModuleParameter(node, "text", QString(volume->GetID()));
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  const std::vector<std::string> words = logic->BuildCommandLine(node, {}, "");
  // The word after the flag is the value, so both the flag and a word behind it must exist before
  // it is read.
  const auto flag = std::find(words.begin(), words.end(), std::string("--text"));
  QVERIFY(flag != words.end() && flag + 1 != words.end());
  QCOMPARE(*(flag + 1), std::string(volume->GetID()));

  // Other value types write nothing.
  QTest::ignoreMessage(QtDebugMsg, "Unknown widget value type: QVariant::QStringList");
  // Reset so that only a write caused by the unsupported value would be counted.
  modified = 0;
  helper.setCommandLineModuleParameter(node, "text", QStringList() << "a");
  QCOMPARE(modified, 0);

  // setValue: every wrapper of the name, nothing for an unknown name.
  helper.setValue("plainInteger", QVariant(7));
  QCOMPARE(qobject_cast<QSpinBox*>(widgets["plainInteger"])->value(), 7);
  helper.setValue("noSuchParameter", QVariant(7));
  this->scene()->RemoveNode(volume);
  // As in testWidgetBuilder(), the widgets have no owner but this test.
  for (QWidget* widget : widgets)
  {
    delete widget;
  }
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testTextTail_data()
{
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("lineCount");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<int>("expectedLines");
  QTest::addColumn<bool>("cut");
  // Text that is cut splits into one part more than the asked line count, here 31 for 30, and
  // starts with three dots.
  QTest::newRow("40 lines, 30 shown") << 40 << 30 << 5000 << 31 << true;
  // Fewer lines than allowed: the text comes back whole, without dots.
  QTest::newRow("20 lines shown whole") << 20 << 30 << 5000 << 20 << false;
  QTest::newRow("errors: 11 lines") << 30 << 10 << 5000 << 11 << true;
}

void qTarnelBaseQTCLITest::testTextTail()
{
  QFETCH(int, lines);
  QFETCH(int, lineCount);
  QFETCH(int, maxLength);
  QFETCH(int, expectedLines);
  QFETCH(bool, cut);
  QByteArray text;
  for (int i = 0; i < lines; ++i)
  {
    // Every line ends with a line feed, the last one included, as the output of a tool does.
    text += "line " + QByteArray::number(i) + "\n";
  }
  const QByteArray tail = qTarnelCLIProgressBar::textTail(text, lineCount, maxLength);
  QCOMPARE(tail.startsWith("..."), cut);
  // The dots are not part of the text. The uncut tail still has its final line feed, which would
  // split off one empty part too many, so it is trimmed first.
  const QByteArray body = cut ? tail.mid(3) : tail.trimmed();
  QCOMPARE(body.split('\n').size(), expectedLines);
  // Whatever is cut, the end of the output has to survive, since that is where a tool's last
  // message stands.
  QVERIFY(body.endsWith("line " + QByteArray::number(lines - 1)));
  // No lines asked for, or no text, gives an empty result without dots. The length limit leaves
  // the dots out of its count: ten bytes kept from the long text below are seven x and "end".
  QCOMPARE(qTarnelCLIProgressBar::textTail(text, 0, 10), QByteArray());
  QCOMPARE(qTarnelCLIProgressBar::textTail(QByteArray(), 3, 10), QByteArray());
  // A long text without line feeds keeps its last bytes.
  QCOMPARE(qTarnelCLIProgressBar::textTail(QByteArray(100, 'x') + "end", 3, 10), QByteArray("...xxxxxxxend"));
}

void qTarnelBaseQTCLITest::testProgressBar()
{
  qTarnelCLIProgressBar bar;
  // The parts are found by their object names, so renaming one in the widget shows up in the check
  // that follows.
  QProgressBar* progress = bar.findChild<QProgressBar*>("ProgressBar");
  QProgressBar* stage = bar.findChild<QProgressBar*>("StageProgressBar");
  QLabel* status = bar.findChild<QLabel*>("StatusLabel");
  QLabel* name = bar.findChild<QLabel*>("NameLabel");
  QLabel* statusLabel = bar.findChild<QLabel*>("StatusLabelLabel");
  QTextBrowser* details = bar.findChild<QTextBrowser*>("DetailsTextBrowser");
  QAbstractButton* expand = bar.findChild<QAbstractButton*>("DetailsTextExpandButton");
  QVERIFY(progress && stage && status && name && statusLabel && details && expand);
  // isVisible() is true only inside a shown window, so the checks below need the bar on the
  // screen.
  bar.show();
  // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
  // percentage.
  QCOMPARE(progress->maximum(), 0);
  QVERIFY(progress->isHidden());

  vtkNew<vtkKSDLCommandLineModuleNode> node;
  // The name contains markup on purpose: a label that guessed its text format would show it in
  // bold and lose the tags.
  node->SetName("Parameter set <b>1</b>");
  bar.setCommandLineModuleNode(node);
  QCOMPARE(bar.commandLineModuleNode(), node.GetPointer());
  QCOMPARE(status->text(), QString("Idle"));
  QVERIFY(!name->isVisible());
  bar.setNameVisibility(qTarnelCLIProgressBar::AlwaysVisible);
  QVERIFY(name->isVisible());
  QCOMPARE(name->text(), QString("Parameter set <b>1</b>"));
  QCOMPARE(name->textFormat(), Qt::PlainText);
  bar.setStatusVisibility(qTarnelCLIProgressBar::AlwaysHidden);
  QVERIFY(!status->isVisible() && !statusLabel->isVisible());
  bar.setStatusVisibility(qTarnelCLIProgressBar::AlwaysVisible);

  // This is the block a tool writes to while it runs. The test fills it in directly to play the
  // tool's part.
  ModuleProcessInformation* info = node->GetModuleDescription().GetProcessInformation();
  node->SetStatus(vtkKSDLCommandLineModuleNode::Running);
  // Running without progress reported yet keeps the busy indicator; the percentage appears with
  // the first value above 0.
  QCOMPARE(progress->maximum(), 0);
  QVERIFY(progress->isVisible());
  QVERIFY(stage->isVisible());
  info->Progress = 0.5f;
  info->StageProgress = 0.25f;
  info->ElapsedTime = 1.24;
  // "%p" is the placeholder a QProgressBar replaces by its percentage, so the tool's message is
  // expected as the format and not as finished text.
  std::strcpy(info->ProgressMessage, "Step %p");
  // Writing to the block notifies nobody; the node's event is what makes the bar read it.
  node->Modified();
  QCOMPARE(progress->maximum(), 100);
  QCOMPARE(progress->value(), 50);
  QCOMPARE(stage->value(), 25);
  QCOMPARE(stage->format(), QString("Step %p"));
  // The time is shown with one decimal: 1.24 becomes 1.2.
  QCOMPARE(status->text(), QString("Running (1.2s)"));

  // With the details open, a second change within 3 s does not rebuild them.
  node->SetOutputText("first");
  expand->click();
  // The output is kept up to date only while somebody looks at it, so opening the details switches
  // the updates on for the node and closing them switches them off.
  QVERIFY(node->IsContinuousOutputUpdateEnabled());
  QVERIFY(details->isVisible());
  QVERIFY(details->toPlainText().contains("first"));
  node->SetOutputText("second");
  QVERIFY(!details->toPlainText().contains("second"));
  // The end of a run refreshes the details even within the three seconds, or the last output could
  // stay unseen.
  node->SetStatus(vtkKSDLCommandLineModuleNode::Completed);
  QVERIFY(details->toPlainText().contains("second"));
  // The last reported progress was 0.5; a completed run fills the bar all the same.
  QCOMPARE(progress->value(), 100);
  expand->click();
  QVERIFY(!node->IsContinuousOutputUpdateEnabled());
  QVERIFY(!details->isVisible());

  // Errors after a failed run show by themselves, escaped, in red.
  node->SetErrorText("bad <input>");
  node->SetStatus(vtkKSDLCommandLineModuleNode::CompletedWithErrors);
  QVERIFY(details->isVisible());
  // The angle brackets read back as typed, so the text was escaped and not taken for a tag.
  QCOMPARE(details->toPlainText().trimmed(), QString("bad <input>"));
  QVERIFY(details->toHtml().contains("#ff0000", Qt::CaseInsensitive));
  QCOMPARE(status->text(), QString("Completed with errors (1.2s)"));

  // Taking the node away clears the status text as well, so nothing of the last run stays on
  // display.
  bar.setCommandLineModuleNode(nullptr);
  QCOMPARE(status->text(), QString());
  QVERIFY(!progress->isVisible());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testProgressBarRunningTimeAndFailure()
{
  qTarnelCLIProgressBar bar;
  // Narrow on purpose, so that the long error line below has to wrap.
  bar.resize(300, 200);
  QProgressBar* progress = bar.findChild<QProgressBar*>("ProgressBar");
  QLabel* status = bar.findChild<QLabel*>("StatusLabel");
  QTextBrowser* details = bar.findChild<QTextBrowser*>("DetailsTextBrowser");
  QVERIFY(progress && status && details);
  bar.show();
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  bar.setCommandLineModuleNode(node);
  ModuleProcessInformation* info = node->GetModuleDescription().GetProcessInformation();

  // A tool that reports its time only with its rare progress: the running
  // time still advances.
  node->SetStatus(vtkKSDLCommandLineModuleNode::Running);
  info->Progress = 0.4f;
  // Written once and then left alone, so any further advance of the time shown has to come from
  // the bar's own clock.
  info->ElapsedTime = 0.01;
  node->Modified();
  QCOMPARE(progress->value(), 40);
  // Longer than the one second asked for below, which leaves room for the interval at which the
  // label is refreshed.
  QTest::qWait(1300);
  const QRegularExpression running("^Running \\((\\d+\\.\\d)s\\)$");
  QRegularExpressionMatch match = running.match(status->text());
  QVERIFY2(match.hasMatch(), qPrintable(status->text()));
  QVERIFY2(match.captured(1).toDouble() >= 1.0, qPrintable(status->text()));

  // The run fails: the bar stays where the run had got to, and the error,
  // one long line, wraps inside the box.
  const QString error = "Error: cannot write /" + QString("very-long-folder-name/").repeated(20) + "out.nrrd";
  // The block says 1.0 at the end although the tool failed at 0.4. The bar must not take that for
  // a finished run, so it is expected to stay at 40.
  info->Progress = 1.0f;
  info->ElapsedTime = 1.5;
  node->SetErrorText(error.toStdString(), false);
  node->SetStatus(vtkKSDLCommandLineModuleNode::CompletedWithErrors);
  QCOMPARE(status->text(), QString("Completed with errors (1.5s)"));
  QCOMPARE(progress->maximum(), 100);
  QCOMPARE(progress->value(), 40);
  QVERIFY(details->isVisible());
  QCOMPARE(details->toPlainText().trimmed(), error);
  // A scroll bar with a maximum of 0 has nothing to scroll, so the line fits the width; its single
  // word of folder names has no spaces to break at.
  QCOMPARE(details->horizontalScrollBar()->maximum(), 0);
  QVERIFY(details->document()->size().width() <= details->viewport()->width());
  // The time no longer runs.
  QTest::qWait(300);
  QCOMPARE(status->text(), QString("Completed with errors (1.5s)"));
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testPanelOfEveryTool()
{
  const QStringList libraries = QDir(cliModulesDir()).entryList(QStringList() << "lib*Lib.so", QDir::Files);
  for (const QString& library : libraries)
  {
    // These are the shared modules, so later tests that ask for the same library find the panels
    // entered and edited here.
    qTarnelCLIModule* module = this->loadModule(this->LoadableFactory, cliModulesDir() + "/" + library);
    QVERIFY(module);
    qTarnelCLIModuleWidget* panel = dynamic_cast<qTarnelCLIModuleWidget*>(module->widgetRepresentation());
    QVERIFY2(panel, qPrintable(library));
    QCOMPARE(panel->objectName(), module->name() + "ModuleWidget");
    // Entering the panel gives it a parameter set, which the lines below read and edit.
    panel->enter();
    vtkKSDLCommandLineModuleNode* node = panel->currentCommandLineModuleNode();
    QVERIFY2(node, qPrintable(library));
    // The attribute ties a parameter set to its tool by title; setEditedNode() refuses one where
    // it does not match.
    QCOMPARE(QString(node->GetAttribute("CommandLineModule")), module->title());
    QCOMPARE(panel->findChild<QPushButton*>("ApplyPushButton")->isEnabled(), true);
    // One edit per tool is enough to prove the way from widget to node. The first spin box, check
    // box or writable line that comes up is used.
    bool edited = false;
    for (const ModuleParameter& parameter : module->moduleDescription().GetParameters())
    {
      const QString name = QString::fromStdString(parameter.GetName());
      QWidget* widget = panel->findChild<QWidget*>(name);
      // A hidden parameter must have no widget, although the tool still gets it on its command
      // line. Only the exact text "true" hides.
      if (parameter.GetHiddenText() == "true")
      {
        QVERIFY(!widget);
        continue;
      }
      QVERIFY2(widget, qPrintable(library + ": " + name));
      const QString defaultValue = QString::fromStdString(parameter.GetDefault());
      // Read before any edit of this parameter, so it is the value the new parameter set started
      // with.
      const std::string value = node->GetParameterAsString(parameter.GetName());
      // The widget shows the default, and so does the new parameter set.
      if (QSpinBox* spinBox = qobject_cast<QSpinBox*>(widget))
      {
        QCOMPARE(spinBox->value(), defaultValue.toInt());
        if (!edited)
        {
          spinBox->setValue(spinBox->value() + 1);
          QCOMPARE(QString::fromStdString(node->GetParameterAsString(parameter.GetName())),
            QString::number(defaultValue.toInt() + 1));
          edited = true;
        }
      }
      else if (QCheckBox* box = qobject_cast<QCheckBox*>(widget))
      {
        QCOMPARE(box->isChecked(), defaultValue == "true");
        if (!edited)
        {
          // click() acts like the user; the box turns to the opposite of its default and the node
          // has to follow.
          box->click();
          QCOMPARE(QString::fromStdString(node->GetParameterAsString(parameter.GetName())),
            box->isChecked() ? QString("true") : QString("false"));
          edited = true;
        }
      }
      else if (QLineEdit* line = qobject_cast<QLineEdit*>(widget))
      {
        QCOMPARE(line->text(), defaultValue);
        // Output values are read-only lines and are passed over for the edit.
        if (!edited && !line->isReadOnly())
        {
          line->setText(defaultValue + "0");
          QCOMPARE(QString::fromStdString(node->GetParameterAsString(parameter.GetName())), defaultValue + "0");
          edited = true;
        }
      }
      else if (ButtonGroupWidgetWrapper* group = qobject_cast<ButtonGroupWidgetWrapper*>(widget))
      {
        QCOMPARE(group->checkedValue(), defaultValue);
        QCOMPARE(QString::fromStdString(value), defaultValue);
      }
      else if (ctkDoubleSpinBox* doubleSpinBox = qobject_cast<ctkDoubleSpinBox*>(widget))
      {
        QCOMPARE(doubleSpinBox->value(), defaultValue.toDouble());
      }
      else if (ctkSliderWidget* slider = qobject_cast<ctkSliderWidget*>(widget))
      {
        // The default of a float parameter went through float precision: 0.1 would show as about
        // 0.10000000149. A double keeps its text's value.
        QCOMPARE(slider->value(),
          parameter.GetTag() == "float" ? double(defaultValue.toFloat()) : defaultValue.toDouble());
      }
      else if (qKSDLNodeComboBox* selector = qobject_cast<qKSDLNodeComboBox*>(widget))
      {
        QCOMPARE(selector->ksdlScene(), this->scene());
      }
    }
    // Leaves the panel before the next one is entered, as the application does when the user
    // changes modules.
    panel->exit();
  }
}

void qTarnelBaseQTCLITest::testPanelButtonsAndAutoRunMenu()
{
  qTarnelCLIModule* module = this->libraryModule("ThresholdScalarVolume");
  qTarnelCLIModuleWidget* panel = dynamic_cast<qTarnelCLIModuleWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  // The panel may already have been used by testPanelOfEveryTool(), so the test sets each value it
  // depends on and does not count on defaults.
  panel->enter();
  vtkKSDLCommandLineModuleNode* node = panel->currentCommandLineModuleNode();
  QVERIFY(node);
  QPushButton* apply = panel->findChild<QPushButton*>("ApplyPushButton");
  QPushButton* cancel = panel->findChild<QPushButton*>("CancelPushButton");
  QPushButton* defaults = panel->findChild<QPushButton*>("DefaultPushButton");
  QPushButton* autoRun = panel->findChild<QPushButton*>("AutoRunPushButton");
  QVERIFY(apply && cancel && defaults && autoRun);
  QVERIFY(apply->isEnabled() && defaults->isEnabled() && !cancel->isEnabled() && autoRun->isEnabled());

  // The auto-run menu edits the node's mode bits.
  QList<QAction*> actions = autoRun->menu()->actions();
  QCOMPARE(actions.size(), 4);
  QCOMPARE(actions.at(0)->text(), QString("AutoRun on changed parameter"));
  // Clears the bits first, so that each trigger can be compared with an exact mode.
  node->SetAutoRunMode(0);
  QVERIFY(!actions.at(0)->isChecked());
  actions.at(1)->trigger();
  QCOMPARE(node->GetAutoRunMode(), int(vtkKSDLCommandLineModuleNode::AutoRunOnModifiedInput));
  actions.at(3)->trigger();
  // The second trigger adds to the first: two bits are set, 0x20 and 0x01.
  QCOMPARE(node->GetAutoRunMode(), 0x21);
  autoRun->setChecked(true);
  QVERIFY(node->GetAutoRun());
  // Checked in the other direction too: a change of the node has to uncheck the button.
  node->SetAutoRun(false);
  QVERIFY(!autoRun->isChecked());

  // While busy the widgets keep what the user types, the buttons follow.
  QLineEdit* edit = nullptr;
  ctkDoubleSpinBox* lower = panel->findChild<ctkDoubleSpinBox*>("Lower");
  QVERIFY(lower);
  Q_UNUSED(edit);
  node->SetStatus(vtkKSDLCommandLineModuleNode::Running);
  QVERIFY(!apply->isEnabled() && cancel->isEnabled());
  // An edit while the tool runs stays in the widget even when the node gets another value. The
  // node's 9 appears only when the run has ended, and it then replaces the 3.
  lower->setValue(3.0);
  node->SetParameterAsString("Lower", "9");
  QCOMPARE(lower->value(), 3.0);
  node->SetStatus(vtkKSDLCommandLineModuleNode::Completed);
  QVERIFY(apply->isEnabled() && !cancel->isEnabled());
  QCOMPARE(lower->value(), 9.0);

  // Restore Defaults gives the node its description's values again.
  defaults->click();
  QCOMPARE(node->GetParameterAsString("Lower"), std::string("1"));
  QCOMPARE(lower->value(), 1.0);

  // A change while the scene closes is ignored.
  panel->setCurrentCommandLineModuleNode(nullptr);
  // Without a parameter set there is nothing to run. A later test that uses this panel has to
  // enter it again to get one.
  QVERIFY(!apply->isEnabled() && !autoRun->isEnabled());
}

void qTarnelBaseQTCLITest::testPanelEditedNode()
{
  // Collected into a list first because removing nodes changes the scene that is being searched.
  // The sets left by earlier tests have to go, or the panel could take one of them and the first
  // edit would make none.
  std::vector<vtkKSDLNode*> parameterSets;
  this->scene()->GetNodesByClass("vtkKSDLCommandLineModuleNode", parameterSets);
  for (vtkKSDLNode* parameterSet : parameterSets)
  {
    this->scene()->RemoveNode(parameterSet);
  }
  // A factory of its own gives a module whose panel was never entered, unlike the shared one used
  // by testPanelOfEveryTool().
  qTarnelCLILoadableModuleFactory factory;
  qTarnelCLIModule* module = this->loadModule(factory, cliModulesDir() + "/libAddScalarVolumesLib.so");
  QVERIFY(module);
  qTarnelCLIModuleWidget* panel = dynamic_cast<qTarnelCLIModuleWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  // No parameter set yet: the first edit makes one named after the module.
  QVERIFY(!panel->currentCommandLineModuleNode());
  ButtonGroupWidgetWrapper* order = panel->findChild<ButtonGroupWidgetWrapper*>("order");
  QVERIFY(order);
  QCOMPARE(order->checkedValue(), QString("1"));
  // The fourth button carries the element "3", while the second, "1", is the default. A click is
  // needed, since checking a button in code announces nothing.
  order->buttonGroup()->buttons().at(3)->click();
  vtkKSDLCommandLineModuleNode* node = panel->currentCommandLineModuleNode();
  QVERIFY(node);
  QVERIFY(QString(node->GetName()).startsWith(module->title()));
  QCOMPARE(node->GetParameterAsString("order"), std::string("3"));
  // 0.5 marks a set of this tool as editable here; a node without the matching attribute gives 0.0
  // below.
  QCOMPARE(panel->nodeEditable(node), 0.5);

  vtkNew<vtkKSDLCommandLineModuleNode> other;
  QCOMPARE(panel->nodeEditable(other), 0.0);
  // The message contains the signature of setEditedNode(), so a change of its parameters changes
  // the expected text in these three places.
  QTest::ignoreMessage(QtWarningMsg,
    "virtual bool qTarnelCLIModuleWidget::setEditedNode(vtkKSDLNode *, QString, QString)  failed: CommandLineModule "
    "attribute of node is not set");
  QVERIFY(!panel->setEditedNode(other));
  // With the attribute set but naming another tool, the refusal comes from the next check and has
  // its own message.
  other->SetAttribute("CommandLineModule", "Something Else");
  QTest::ignoreMessage(QtWarningMsg,
    "virtual bool qTarnelCLIModuleWidget::setEditedNode(vtkKSDLNode *, QString, QString)  failed: mismatch of module "
    "title in CommandLineModule attribute of node");
  QVERIFY(!panel->setEditedNode(other));
  QTest::ignoreMessage(QtWarningMsg,
    "virtual bool qTarnelCLIModuleWidget::setEditedNode(vtkKSDLNode *, QString, QString)  failed: invalid input node");
  QVERIFY(!panel->setEditedNode(nullptr));

  // A set made by the module's own logic has the right attribute and is accepted, and it replaces
  // the current one.
  vtkKSDLCommandLineModuleNode* second = module->cliModuleLogic()->CreateNodeInScene();
  QVERIFY(panel->setEditedNode(second));
  QCOMPARE(panel->currentCommandLineModuleNode(), second);
}

void qTarnelBaseQTCLITest::testEventPlayer()
{
  qTarnelCLIModule* module = this->libraryModule("ThresholdScalarVolume");
  qTarnelCLIModuleWidget* panel = dynamic_cast<qTarnelCLIModuleWidget*>(module->widgetRepresentation());
  panel->enter();
  vtkKSDLCommandLineModuleNode* node = panel->currentCommandLineModuleNode();
  // A set that still counted as busy from an earlier test would keep the Apply button disabled.
  node->SetStatus(vtkKSDLCommandLineModuleNode::Idle);
  const int runs = node->GetNumberOfRuns();
  qTarnelCLIModuleWidgetEventPlayer player;
  bool error = false;
  QPushButton* apply = panel->findChild<QPushButton*>("ApplyPushButton");
  QPushButton* cancel = panel->findChild<QPushButton*>("CancelPushButton");
  // Has the right name but stands outside any module panel, so the player has to leave it to
  // others.
  QPushButton outside;
  outside.setObjectName("ApplyPushButton");
  // False means that the event is not this player's. Only "activate" on the Apply button of a
  // panel is; the run count below proves that the refused calls started nothing.
  QVERIFY(!player.playEvent(cancel, "activate", "", error));
  QVERIFY(!player.playEvent(&outside, "activate", "", error));
  QVERIFY(!player.playEvent(apply, "click", "", error));
  QVERIFY(!player.playEvent(nullptr, "activate", "", error));
  QCOMPARE(node->GetNumberOfRuns(), runs);
  // Apply waits for the run (no input: the tool fails at once).
  QVERIFY(player.playEvent(apply, "activate", "", error));
  QVERIFY(!error);
  // The count is already up and the node idle when playEvent() returns, so the next recorded event
  // cannot overtake the run.
  QCOMPARE(node->GetNumberOfRuns(), runs + 1);
  QVERIFY(!node->IsBusy());
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testRunTools_data()
{
  addRunModeRows();
}

void qTarnelBaseQTCLITest::testRunTools()
{
  QFETCH(bool, program);
  QTemporaryDir temporary;
  vtkKSDLScene* scene = this->scene();
  // 16 * 16 * 16 = 4096 voxels, so the values 0 to 255 appear sixteen times.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(scene, "ramp", 16, VTK_UNSIGNED_CHAR, ramp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> ten = newVolume(scene, "ten", 16, VTK_UNSIGNED_CHAR, constantTen);

  // Threshold: values outside 50..100 become 7.
  qTarnelCLIModule* threshold =
    program ? this->programModule("ThresholdScalarVolume") : this->libraryModule("ThresholdScalarVolume");
  QVERIFY(threshold);
  vtkTarnelCLIModuleLogic* logic = threshold->cliModuleLogic();
  // Set anew in each row: the module is shared and would otherwise still point to the folder of
  // the previous row, which is deleted with it.
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  vtkSmartPointer<vtkKSDLScalarVolumeNode> thresholded = newEmptyVolume(scene, "thresholded");
  node->SetParameterAsNode("InputVolume", input);
  node->SetParameterAsNode("OutputVolume", thresholded);
  node->SetParameterAsString("ThresholdType", "Outside");
  node->SetParameterAsDouble("Lower", 50);
  node->SetParameterAsDouble("Upper", 100);
  node->SetParameterAsDouble("OutsideValue", 7);
  QVERIFY(this->runAndWait(logic, node));
  QCOMPARE(QString::fromStdString(node->GetStatusString()), QString("Completed"));
  QVERIFY2(node->GetErrorText().empty(), node->GetErrorText().c_str());
  vtkImageData* image = thresholded->GetImageData();
  QVERIFY(image);
  int dimensions[3];
  image->GetDimensions(dimensions);
  QCOMPARE(dimensions[0] * dimensions[1] * dimensions[2], 16 * 16 * 16);
  QCOMPARE(thresholded->GetSpacing()[2], 2.0);
  QCOMPARE(image->GetScalarType(), VTK_UNSIGNED_CHAR);
  // Samples every 37th voxel; 37 and 256 have no common factor, so the samples do not repeat the
  // same few values. Index 37 is below 50 and becomes 7, index 74 stays 74.
  for (int i = 0; i < 16 * 16 * 16; i += 37)
  {
    const int value = i % 256;
    const int expected = value < 50 || value > 100 ? 7 : value;
    QCOMPARE(int(image->GetPointData()->GetScalars()->GetComponent(i, 0)), expected);
  }
  QCOMPARE(node->GetProgress(), 1.0);
  // The run gave the new volume its display node, without which it could not be shown.
  QCOMPARE(thresholded->GetNumberOfDisplayNodes(), 1);

  // Add: ramp + 10.
  qTarnelCLIModule* add = program ? this->programModule("AddScalarVolumes") : this->libraryModule("AddScalarVolumes");
  QVERIFY(add);
  vtkTarnelCLIModuleLogic* addLogic = add->cliModuleLogic();
  addLogic->SetTemporaryDirectory(temporary.path().toStdString());
  vtkKSDLCommandLineModuleNode* addNode = addLogic->CreateNodeInScene();
  vtkSmartPointer<vtkKSDLScalarVolumeNode> sum = newEmptyVolume(scene, "sum");
  addNode->SetParameterAsNode("inputVolume1", input);
  addNode->SetParameterAsNode("inputVolume2", ten);
  addNode->SetParameterAsNode("outputVolume", sum);
  QVERIFY(this->runAndWait(addLogic, addNode));
  QCOMPARE(QString::fromStdString(addNode->GetStatusString()), QString("Completed"));
  QVERIFY(sum->GetImageData());
  for (int i = 0; i < 16 * 16 * 16; i += 41)
  {
    // The sum is limited to the range of unsigned char: 250 + 10 gives 255 and does not wrap to 4.
    QCOMPARE(int(sum->GetImageData()->GetPointData()->GetScalars()->GetComponent(i, 0)), std::min(255, i % 256 + 10));
  }

  // Every run removed its files.
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  // The smart pointers keep the volumes alive until the end of the function; the two parameter
  // sets are owned by the scene and gone after this.
  for (vtkKSDLNode* remove : std::vector<vtkKSDLNode*>{ input, ten, thresholded, sum, node, addNode })
  {
    scene->RemoveNode(remove);
  }
}

void qTarnelBaseQTCLITest::testPointParameters_data()
{
  addRunModeRows();
}

// Point lists of the scene reach the tools as coordinates in the world
// (through their parent transforms): region growing from a seed, and a
// landmark registration whose transform and return values come back.
void qTarnelBaseQTCLITest::testPointParameters()
{
  QFETCH(bool, program);
  QTemporaryDir temporary;
  vtkKSDLScene* scene = this->scene();

  // A bright block (indices 4..11 on every axis) in a dark volume.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(scene, "block", 16, VTK_SHORT, [](int i) {
    // Takes the linear index apart again, x running fastest: 1911 is x 7, y 7 and z 7.
    const int x = i % 16;
    const int y = (i / 16) % 16;
    const int z = i / 256;
    const bool inside = x >= 4 && x <= 11 && y >= 4 && y <= 11 && z >= 4 && z <= 11;
    // A little variation inside the block, 200 to 202, so the tool has to grow over a range of
    // values and not over a constant.
    return inside ? 200.0 + (i % 3) : 0.0;
  });
  vtkNew<vtkKSDLLinearTransformNode> shift;
  scene->AddNode(shift);
  vtkNew<vtkMatrix4x4> matrix;
  // A new matrix is the identity, so this is a shift of 3 along x and nothing else.
  matrix->SetElement(0, 3, 3.0);
  shift->SetMatrixTransformToParent(matrix);
  vtkNew<vtkKSDLMarkupsFiducialNode> seeds;
  scene->AddNode(seeds);
  seeds->AddControlPoint(4.5, 7.5, 15.0); // voxel (7.5, 7.5, 7.5) once shifted
  seeds->AddControlPointUndefined();      // not placed: not handed over
  seeds->SetAndObserveTransformNodeID(shift->GetID());

  qTarnelCLIModule* growing = program ? this->programModule("SimpleRegionGrowingSegmentation")
                                      : this->libraryModule("SimpleRegionGrowingSegmentation");
  QVERIFY(growing);
  vtkTarnelCLIModuleLogic* logic = growing->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  vtkSmartPointer<vtkKSDLScalarVolumeNode> label = newEmptyVolume(scene, "grown");
  node->SetParameterAsNode("inputVolume", input);
  node->SetParameterAsNode("outputVolume", label);
  node->SetParameterAsNode("seed", seeds);
  // Without smoothing the edge of the block stays sharp, and the labels at its border can be
  // checked voxel by voxel.
  node->SetParameterAsInt("smoothingIterations", 0);
  QVERIFY(this->runAndWait(logic, node));
  QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());
  vtkImageData* grown = label->GetImageData();
  QVERIFY(grown);
  auto labelAt = [grown](int x, int y, int z) { return int(grown->GetScalarComponentAsDouble(x, y, z, 0)); };
  QCOMPARE(labelAt(7, 7, 7), 2);
  // A corner of the block: reached only if the region has grown through all of it. Voxel (12, 7,
  // 7) below is the first one outside along x.
  QCOMPARE(labelAt(4, 11, 4), 2);
  QCOMPARE(labelAt(0, 0, 0), 0);
  QCOMPARE(labelAt(12, 7, 7), 0);

  // Landmarks: the moving points are the fixed ones moved by (5, -2, 1).
  vtkNew<vtkKSDLMarkupsFiducialNode> fixedPoints;
  vtkNew<vtkKSDLMarkupsFiducialNode> movingPoints;
  scene->AddNode(fixedPoints);
  scene->AddNode(movingPoints);
  const double corners[4][3] = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 }, { 0, 0, 10 } };
  for (const auto& corner : corners)
  {
    fixedPoints->AddControlPoint(corner[0], corner[1], corner[2]);
    // The same shift for every corner, so a pure translation fits them exactly and the remaining
    // error is close to zero.
    movingPoints->AddControlPoint(corner[0] + 5, corner[1] - 2, corner[2] + 1);
  }
  qTarnelCLIModule* registration =
    program ? this->programModule("FiducialRegistration") : this->libraryModule("FiducialRegistration");
  QVERIFY(registration);
  vtkTarnelCLIModuleLogic* registrationLogic = registration->cliModuleLogic();
  registrationLogic->SetTemporaryDirectory(temporary.path().toStdString());
  vtkKSDLCommandLineModuleNode* registrationNode = registrationLogic->CreateNodeInScene();
  vtkNew<vtkKSDLLinearTransformNode> result;
  scene->AddNode(result);
  registrationNode->SetParameterAsNode("fixedLandmarks", fixedPoints);
  registrationNode->SetParameterAsNode("movingLandmarks", movingPoints);
  registrationNode->SetParameterAsNode("saveTransform", result);
  registrationNode->SetParameterAsString("transformType", "Translation");
  QVERIFY(this->runAndWait(registrationLogic, registrationNode));
  QVERIFY2(registrationNode->GetStatus() == vtkKSDLCommandLineModuleNode::Completed,
    registrationNode->GetErrorText().c_str());
  // Output values come back as text in the parameter set, so the number has to be converted before
  // it is compared.
  QVERIFY(std::fabs(std::atof(registrationNode->GetParameterAsString("rms").c_str())) < 1e-6);
  QVERIFY(!registrationNode->GetParameterAsString("outputMessage").empty());
  vtkNew<vtkMatrix4x4> found;
  result->GetMatrixTransformToParent(found);
  // The transform placed as parent of the moving points brings them onto
  // the fixed ones.
  for (const auto& corner : corners)
  {
    const double moving[4] = { corner[0] + 5, corner[1] - 2, corner[2] + 1, 1.0 };
    double moved[4];
    // The expected result is a shift by (-5, 2, -1): the moving point (15, -2, 1) has to land on
    // (10, 0, 0).
    found->MultiplyPoint(moving, moved);
    for (int i = 0; i < 3; ++i)
    {
      QVERIFY2(std::fabs(moved[i] - corner[i]) < 1e-6, qPrintable(QString("axis %1: %2").arg(i).arg(moved[i])));
    }
  }

  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  for (vtkKSDLNode* remove :
    std::vector<vtkKSDLNode*>{ input, label, seeds, shift, fixedPoints, movingPoints, result, node, registrationNode })
  {
    scene->RemoveNode(remove);
  }
}

// The argument list: every defined point once per flag of a parameter of
// several points, the first one for a parameter of one, LPS when the
// parameter asks for it; regions as centre and radius.
void qTarnelBaseQTCLITest::testPointAndRegionArguments()
{
  const char* xml =
    "<?xml version=\"1.0\"?><executable><title>Points</title><parameters>"
    "<point multiple=\"true\"><name>many</name><longflag>many</longflag><channel>input</channel></point>"
    "<point coordinateSystem=\"lps\"><name>one</name><longflag>one</longflag><channel>input</channel></point>"
    "<region><name>box</name><longflag>box</longflag><channel>input</channel></region>"
    "<pointfile><name>list</name><longflag>list</longflag><channel>input</channel></pointfile>"
    "<directory><name>folder</name><longflag>folder</longflag><default>./out</default></directory>"
    "</parameters></executable>";
  ModuleDescription description;
  ModuleDescriptionParser parser;
  // The parser returns 0 for success.
  QCOMPARE(parser.Parse(xml, description), 0);
  description.SetType("CommandLineModule");
  // The tool repeats its arguments.
  description.SetTarget("/bin/echo");
  vtkKSDLScene* scene = this->scene();
  // Three points, the last of them not placed, given to parameters that treat a list differently:
  // all placed points, the first one, or a file.
  vtkNew<vtkKSDLMarkupsFiducialNode> points;
  scene->AddNode(points);
  points->AddControlPoint(1, 2, 3);
  points->AddControlPoint(-4, 5.5, 6);
  points->AddControlPointUndefined();
  vtkNew<vtkKSDLMarkupsROINode> roi;
  scene->AddNode(roi);
  roi->SetCenter(1, -2, 3);
  // Size 2, 4, 6 becomes the radius 1, 2, 3 behind the centre in the expected arguments.
  roi->SetSize(2, 4, 6);
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  node->SetModuleDescription(description);
  scene->AddNode(node);
  node->SetParameterAsNode("many", points);
  node->SetParameterAsNode("one", points);
  node->SetParameterAsNode("box", roi);
  node->SetParameterAsNode("list", points);

  QTemporaryDir temporary;
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  // The logic is made by hand for a description without a module, so it needs the scene, the
  // description and the folder set here.
  logic->SetKSDLScene(scene);
  logic->SetDefaultModuleDescription(description);
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  // The point list file has to outlive the run, since it is read back below.
  logic->SetDeleteTemporaryFiles(false);
  logic->ApplyAndWait(node, false);
  QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());

  // The run folder kept: the point list file beside the arguments.
  const QStringList folders = fileNamesIn(temporary.path());
  // The run keeps its files in one folder of its own below the temporary one.
  QCOMPARE(folders.size(), 1);
  const QString folder = temporary.path() + "/" + folders.front();
  const QStringList files = QDir(folder).entryList(QStringList() << "*.fcsv", QDir::Files);
  QCOMPARE(files.size(), 1);
  const std::string list = (folder + "/" + files.front()).toStdString();
  // A relative folder is taken in the application's current folder, not in
  // the run's (where a program runs, and which goes with the run).
  const std::string folderValue = QDir::current().absoluteFilePath("out").toStdString();
  // Compared as a whole, so the order of the parameters is checked too. The first point appears as
  // -1,-2,3 for "one": that parameter asks for LPS, which turns the signs of x and y. The others
  // stay in the scene's own coordinates.
  QCOMPARE(node->GetOutputText(),
    "--many 1,2,3 --many -4,5.5,6 --one -1,-2,3 --box 1,-2,3,1,2,3 --list " + list + " --folder " + folderValue + "\n");
  // The file holds the placed points of the list.
  vtkNew<vtkKSDLMarkupsFiducialNode> reread;
  scene->AddNode(reread);
  QVERIFY(reread->AddDefaultStorageNode(list.c_str()));
  QVERIFY(reread->GetStorageNode()->ReadData(reread));
  // The undefined point is missing from the file, while the scene's own list still has its three.
  QCOMPARE(reread->GetNumberOfControlPoints(), 2);
  QCOMPARE(points->GetNumberOfControlPoints(), 3);
  for (vtkKSDLNode* remove : std::vector<vtkKSDLNode*>{ points, roi, node, reread })
  {
    scene->RemoveNode(remove);
  }
}

// A run that cannot start (its input names no node of the scene) leaves no
// model hierarchy made for it behind, and its output parameter as it was.
void qTarnelBaseQTCLITest::testRefusedRunAddsNoHierarchy()
{
  vtkKSDLScene* scene = this->scene();
  // Counted and not expected to be zero, since the scene is shared with the other tests.
  const int hierarchiesBefore = scene->GetNumberOfNodesByClass("vtkKSDLModelHierarchyNode");
  qTarnelCLIModule* maker = this->libraryModule("ModelMaker");
  QVERIFY(maker);
  vtkTarnelCLIModuleLogic* logic = maker->cliModuleLogic();
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsString("InputVolume", "vtkKSDLLabelMapVolumeNodeNotInTheScene");
  // An empty output is the case in which a run normally makes a hierarchy itself, as
  // testModelsUnderAHierarchy() shows; here the run is refused first.
  node->SetParameterAsString("ModelSceneFile", "");
  // True only says that the run is over; the failure is in the status checked next.
  QVERIFY(this->runAndWait(logic, node, 60000));
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLModelHierarchyNode"), hierarchiesBefore);
  QCOMPARE(QString::fromStdString(node->GetParameterAsString("ModelSceneFile")), QString());
  scene->RemoveNode(node);
}

void qTarnelBaseQTCLITest::testModelsUnderAHierarchy_data()
{
  QTest::addColumn<bool>("program");
  QTest::addColumn<bool>("chosen");
  QTest::newRow("in-process") << false << true;
  QTest::newRow("program") << true << true;
  QTest::newRow("in-process, no hierarchy chosen") << false << false;
  QTest::newRow("program, no hierarchy chosen") << true << false;
}

// A tool that makes models of a label map adds them to the scene under the
// chosen hierarchy, named from the colour table the label map is shown
// with (a hidden parameter the tool gets without a widget). With none
// chosen, the run makes one: nothing is written beside the program.
void qTarnelBaseQTCLITest::testModelsUnderAHierarchy()
{
  QFETCH(bool, program);
  QFETCH(bool, chosen);
  QTemporaryDir temporary;
  QTemporaryDir working;
  const QString previousFolder = QDir::currentPath();
  // The process works in an empty folder during this test, so a file that a tool writes by a
  // relative name can be found afterwards.
  QVERIFY(QDir::setCurrent(working.path()));
  // Runs on each way out, also when a check fails and returns early, and before the working folder
  // is deleted, since it was declared after it.
  auto restoreFolder = qScopeGuard([&] { QDir::setCurrent(previousFolder); });
  vtkKSDLScene* scene = this->scene();
  vtkNew<vtkImageData> image;
  image->SetDimensions(20, 20, 20);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (int z = 0; z < 20; ++z)
  {
    for (int y = 0; y < 20; ++y)
    {
      for (int x = 0; x < 20; ++x)
      {
        // Two separate boxes with a gap between them: label 1 at x 2 to 7 and label 2 at x 11 to
        // 17, both 10 voxels wide along y and z.
        const bool inY = y >= 5 && y < 15 && z >= 5 && z < 15;
        const int value = inY && x >= 2 && x < 8 ? 1 : (inY && x >= 11 && x < 18 ? 2 : 0);
        image->SetScalarComponentFromDouble(x, y, z, 0, value);
      }
    }
  }
  vtkNew<vtkKSDLLabelMapVolumeNode> labels;
  labels->SetName("labels");
  labels->SetAndObserveImageData(image);
  scene->AddNode(labels);
  // The colour table is attached to the display node, so that has to exist first.
  labels->CreateDefaultDisplayNodes();
  vtkNew<vtkKSDLColorTableNode> colors;
  scene->AddNode(colors);
  colors->SetNumberOfColors(3);
  // Index 0 is the background and fully transparent; the names of the other two are the ones
  // looked for in the models.
  colors->SetColor(0, "background", 0, 0, 0, 0);
  colors->SetColor(1, "left", 1, 0, 0);
  colors->SetColor(2, "right", 0, 0, 1);
  QVERIFY(labels->GetDisplayNode());
  labels->GetDisplayNode()->SetAndObserveColorNodeID(colors->GetID());
  vtkSmartPointer<vtkKSDLModelHierarchyNode> hierarchy;
  if (chosen)
  {
    hierarchy = vtkSmartPointer<vtkKSDLModelHierarchyNode>::New();
    hierarchy->SetName("made");
    scene->AddNode(hierarchy);
  }
  const int modelsBefore = scene->GetNumberOfNodesByClass("vtkKSDLModelNode");

  qTarnelCLIModule* maker = program ? this->programModule("ModelMaker") : this->libraryModule("ModelMaker");
  QVERIFY(maker);
  vtkTarnelCLIModuleLogic* logic = maker->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsNode("InputVolume", labels);
  // With none chosen the pointer is null and the parameter stays empty.
  node->SetParameterAsNode("ModelSceneFile", hierarchy);
  // No smoothing and no reduction, so the surfaces stay at the borders of the boxes and the bounds
  // below hold.
  node->SetParameterAsInt("Smooth", 0);
  node->SetParameterAsDouble("Decimate", 0.0);
  QVERIFY(this->runAndWait(logic, node, 60000));
  QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());
  // One model for each of the two labels and none for the background.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLModelNode"), modelsBefore + 2);
  if (!chosen)
  {
    // The run has written the ID of the hierarchy it made into its own output parameter.
    hierarchy =
      vtkKSDLModelHierarchyNode::SafeDownCast(scene->GetNodeByID(node->GetParameterAsString("ModelSceneFile").c_str()));
    QVERIFY(hierarchy);
    QCOMPARE(QString(hierarchy->GetName()), QString("Models"));
  }
  QCOMPARE(fileNamesIn(working.path()), QStringList());

  // Each model hangs under the hierarchy, with its mesh, name and colour.
  std::vector<vtkKSDLNode*> entries;
  scene->GetNodesByClass("vtkKSDLModelHierarchyNode", entries);
  QStringList names;
  for (vtkKSDLNode* entryNode : entries)
  {
    vtkKSDLModelHierarchyNode* entry = vtkKSDLModelHierarchyNode::SafeDownCast(entryNode);
    // The scene's list contains the hierarchy itself and possibly others; only the entries right
    // below this one are the run's.
    if (entry->GetParentNode() != hierarchy.GetPointer())
    {
      continue;
    }
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(entry->GetAssociatedNode());
    QVERIFY(model);
    QVERIFY(model->GetMesh());
    QVERIFY(model->GetMesh()->GetNumberOfPoints() > 0);
    QVERIFY(model->GetDisplayNode());
    const QString name = QString::fromUtf8(model->GetName());
    names << name;
    if (name.contains("left"))
    {
      QCOMPARE(model->GetDisplayNode()->GetColor()[0], 1.0);
      double bounds[6];
      model->GetRASBounds(bounds);
      // Label 1 ends at voxel 7 and label 2 starts at 11, so a largest x below 10 tells that the
      // name "left" went to the right surface.
      QVERIFY(bounds[1] < 10.0);
    }
  }
  // Sorted because the order of the entries in the scene is not part of what is checked.
  names.sort();
  QCOMPARE(names.size(), 2);
  QVERIFY2(names[0].contains("left") && names[1].contains("right"), qPrintable(names.join(", ")));
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());

  for (vtkKSDLNode* entryNode : entries)
  {
    vtkKSDLModelHierarchyNode* entry = vtkKSDLModelHierarchyNode::SafeDownCast(entryNode);
    if (entry->GetParentNode() == hierarchy.GetPointer())
    {
      // The model is fetched before its entry is removed, since the entry is what leads to it.
      vtkKSDLNode* model = entry->GetAssociatedNode();
      scene->RemoveNode(entry);
      scene->RemoveNode(model);
    }
  }
  for (vtkKSDLNode* remove : std::vector<vtkKSDLNode*>{ labels, colors, hierarchy, node })
  {
    scene->RemoveNode(remove);
  }
}

void qTarnelBaseQTCLITest::testProgressNeverGoesBack_data()
{
  addRunModeRows();
}

void qTarnelBaseQTCLITest::testProgressNeverGoesBack()
{
  QFETCH(bool, program);
  QTemporaryDir temporary;
  // The fixture is used because its timing is known. Each of its stages reports from 0 to 1, so
  // the raw progress does go back between stages, and the display has to hide that.
  qTarnelCLIModule* module = program
                               ? this->loadModule(this->ExecutableFactory, fixturesDir() + "/slow/programs/SlowFixture")
                               : this->loadModule(this->LoadableFactory, fixturesDir() + "/slow/libSlowFixtureLib.so");
  QVERIFY(module);
  vtkTarnelCLIModuleLogic* logic = module->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(this->scene(), "slow input", 4, VTK_SHORT, ramp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> output = newEmptyVolume(this->scene(), "slow output");
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsNode("inputVolume", input);
  node->SetParameterAsNode("outputVolume", output);
  // 8 steps of 60 ms in 3 stages take about 1.4 seconds, long enough for several progress updates
  // to be seen.
  node->SetParameterAsInt("steps", 8);
  node->SetParameterAsInt("stepMilliseconds", 60);
  node->SetParameterAsInt("stages", 3);
  // Made after the parameters are set, so those modifications are not among the recorded ones.
  ProgressRecorder recorder(node);
  QVERIFY(this->runAndWait(logic, node));
  QCOMPARE(QString::fromStdString(node->GetStatusString()), QString("Completed"));
  QVERIFY(recorder.sawIntermediate());
  QVERIFY(recorder.neverBackwards());
  // Shows that the node was seen in the running state, so the recorded progress comes from during
  // the run and not only from its end.
  QVERIFY(std::find(recorder.Statuses.begin(), recorder.Statuses.end(), int(vtkKSDLCommandLineModuleNode::Running)) !=
          recorder.Statuses.end());
  // The return parameter came back, the output file was read.
  QCOMPARE(node->GetParameterAsString("stepsDone"), std::string("24"));
  QVERIFY(output->GetImageData());
  QCOMPARE(output->GetImageData()->GetScalarType(), VTK_SHORT);
  // Progress tags are not part of the output text.
  QVERIFY(QString::fromStdString(node->GetOutputText()).contains("Slow Fixture ran 24 steps"));
  // The program form reports through tags on its standard output, which have to be taken out of
  // the text the user reads.
  QVERIFY(!QString::fromStdString(node->GetOutputText()).contains("<filter-"));
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  this->scene()->RemoveNode(input);
  this->scene()->RemoveNode(output);
  this->scene()->RemoveNode(node);
}

void qTarnelBaseQTCLITest::testCancel_data()
{
  addRunModeRows();
}

void qTarnelBaseQTCLITest::testCancel()
{
  QFETCH(bool, program);
  QTemporaryDir temporary;
  qTarnelCLIModule* module = program
                               ? this->loadModule(this->ExecutableFactory, fixturesDir() + "/slow/programs/SlowFixture")
                               : this->loadModule(this->LoadableFactory, fixturesDir() + "/slow/libSlowFixtureLib.so");
  QVERIFY(module);
  vtkTarnelCLIModuleLogic* logic = module->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(this->scene(), "long input", 4, VTK_SHORT, ramp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> output = newEmptyVolume(this->scene(), "long output");
  // Includes the two volumes just made, so any further node a cancelled run added would show.
  const int volumesBefore = this->scene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode");
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsNode("inputVolume", input);
  node->SetParameterAsNode("outputVolume", output);
  // 1000 steps of 20 ms in the default 2 stages would take 40 seconds.
  node->SetParameterAsInt("steps", 1000);
  node->SetParameterAsInt("stepMilliseconds", 20);
  QElapsedTimer timer;
  timer.start();
  logic->Apply(node, true);
  // Cancelling before the tool has started would test another path, so the test first waits for
  // progress; the macro processes events while it waits.
  QTRY_VERIFY_WITH_TIMEOUT(node->GetProgress() > 0.0, 10000);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Running));
  // In the process the volumes are handed over in memory.
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfBlocks(), std::size_t(program ? 0 : 2));
  node->Cancel();
  QTRY_COMPARE_WITH_TIMEOUT(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Cancelled), 10000);
  // Waited for separately: the status can say Cancelled while the run is still being wound up, and
  // the folder and the blocks are free only after that.
  QTRY_COMPARE_WITH_TIMEOUT(logic->GetNumberOfActiveRuns(), 0, 10000);
  // The run (40 s of work) stopped early, read nothing back, left no file.
  QVERIFY(timer.elapsed() < 20000);
  QVERIFY(!output->GetImageData());
  QCOMPARE(this->scene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumesBefore);
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfBlocks(), std::size_t(0));
  // The fixture writes "aborted" to its error stream and returns 1 when it sees the request. A run
  // the user cancelled must not show that as an error.
  QVERIFY(node->GetErrorText().empty());
  this->scene()->RemoveNode(input);
  this->scene()->RemoveNode(output);
  this->scene()->RemoveNode(node);
}

void qTarnelBaseQTCLITest::testFailingTool_data()
{
  addRunModeRows();
}

void qTarnelBaseQTCLITest::testFailingTool()
{
  QFETCH(bool, program);
  QTemporaryDir temporary;
  qTarnelCLIModule* threshold =
    program ? this->programModule("ThresholdScalarVolume") : this->libraryModule("ThresholdScalarVolume");
  vtkTarnelCLIModuleLogic* logic = threshold->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  // A three-component volume is a file the tool refuses.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> colour = newVolume(this->scene(), "colour", 4, VTK_UNSIGNED_CHAR, ramp, 3);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> output = newEmptyVolume(this->scene(), "refused output");
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsNode("InputVolume", colour);
  node->SetParameterAsNode("OutputVolume", output);
  QVERIFY(this->runAndWait(logic, node));
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QCOMPARE(QString::fromStdString(node->GetDisplayableStatusString()), QString("Completed with errors"));
  QVERIFY2(QString::fromStdString(node->GetErrorText()).contains("component", Qt::CaseInsensitive),
    node->GetErrorText().c_str());
  // The output node stays as empty as it was made.
  QVERIFY(!output->GetImageData());
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());

  // A run that fails with its volumes handed over (in the process): the
  // tool refuses its arguments, nothing comes back, no block is left.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> scalar = newVolume(this->scene(), "scalar", 4, VTK_UNSIGNED_CHAR, ramp);
  vtkKSDLCommandLineModuleNode* refused = logic->CreateNodeInScene();
  refused->SetParameterAsNode("InputVolume", scalar);
  refused->SetParameterAsNode("OutputVolume", output);
  // None of the threshold types the tool knows, so it fails while reading its arguments.
  refused->SetParameterAsString("ThresholdType", "Sideways");
  // Counts the names handed out so far, which does not go down again when a block is removed,
  // unlike GetNumberOfBlocks(). The difference therefore tells after the run that a hand-over took
  // place.
  const std::size_t namesBefore = ModuleImageBlockRegistry::GetNumberOfNamesGiven();
  QVERIFY(this->runAndWait(logic, refused));
  QCOMPARE(refused->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QVERIFY(!refused->GetErrorText().empty());
  // Two names in the process, one for the input and one for the output; a program gets files
  // instead.
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfNamesGiven() - namesBefore, std::size_t(program ? 0 : 2));
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfBlocks(), std::size_t(0));
  QVERIFY(!output->GetImageData());
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  this->scene()->RemoveNode(scalar);
  this->scene()->RemoveNode(refused);

  // No input at all: the tool's own message.
  vtkKSDLCommandLineModuleNode* empty = logic->CreateNodeInScene();
  QVERIFY(this->runAndWait(logic, empty));
  // With no volume set, the tool's complaint about its arguments has to reach the node.
  QCOMPARE(empty->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QVERIFY(!empty->GetErrorText().empty());
  this->scene()->RemoveNode(colour);
  this->scene()->RemoveNode(output);
  this->scene()->RemoveNode(node);
  this->scene()->RemoveNode(empty);
}

void qTarnelBaseQTCLITest::testInMemoryHandOver_data()
{
  QTest::addColumn<QString>("tool");
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<bool>("oblique");
  // The rows vary the voxel type and the grid, so both the bytes and the geometry are compared in
  // their harder forms: signed and fractional values, turned and mirrored axes.
  QTest::newRow("threshold u8") << "ThresholdScalarVolume" << int(VTK_UNSIGNED_CHAR) << false;
  QTest::newRow("threshold i16 oblique") << "ThresholdScalarVolume" << int(VTK_SHORT) << true;
  QTest::newRow("threshold f32") << "ThresholdScalarVolume" << int(VTK_FLOAT) << false;
  QTest::newRow("add i16") << "AddScalarVolumes" << int(VTK_SHORT) << false;
  QTest::newRow("add f32 oblique") << "AddScalarVolumes" << int(VTK_FLOAT) << true;
}

void qTarnelBaseQTCLITest::testInMemoryHandOver()
{
  QFETCH(QString, tool);
  QFETCH(int, scalarType);
  QFETCH(bool, oblique);
  QTemporaryDir temporary;
  vtkKSDLScene* scene = this->scene();
  qTarnelCLIModule* module = this->libraryModule(tool);
  QVERIFY(module);
  vtkTarnelCLIModuleLogic* logic = module->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  QCOMPARE(logic->GetAllowInMemoryTransfer(), 1);
  const bool add = tool == "AddScalarVolumes";
  // Each voxel type gets a function whose values it holds exactly.
  double (*values)(int) = scalarType == VTK_UNSIGNED_CHAR ? ramp : (scalarType == VTK_SHORT ? signedRamp : quarterRamp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> first = newPlacedVolume(scene, "first", scalarType, values, oblique);
  // Only the adding tool uses this one; the threshold rows create it too, which keeps the clean-up
  // at the end the same for both.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> second = newPlacedVolume(scene, "second", scalarType, constantTen, oblique);
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  if (add)
  {
    node->SetParameterAsNode("inputVolume1", first);
    node->SetParameterAsNode("inputVolume2", second);
  }
  else
  {
    node->SetParameterAsNode("InputVolume", first);
    node->SetParameterAsString("ThresholdType", "Outside");
    node->SetParameterAsDouble("Lower", 50);
    node->SetParameterAsDouble("Upper", 100);
    node->SetParameterAsDouble("OutsideValue", 7);
  }
  const std::string outputParameter = add ? "outputVolume" : "OutputVolume";

  // In memory (the default for a tool run in the process), then through
  // files: the same voxels, voxel type and grid.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> inMemory = newEmptyVolume(scene, "in memory");
  node->SetParameterAsNode(outputParameter, inMemory);
  const std::size_t namesBefore = ModuleImageBlockRegistry::GetNumberOfNamesGiven();
  QVERIFY(this->runAndWait(logic, node));
  QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());
  // Two inputs and an output for the sum, one of each for the threshold.
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfNamesGiven() - namesBefore, std::size_t(add ? 3 : 2));
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfBlocks(), std::size_t(0));

  vtkSmartPointer<vtkKSDLScalarVolumeNode> throughFiles = newEmptyVolume(scene, "through files");
  node->SetParameterAsNode(outputParameter, throughFiles);
  // The same parameter set runs again and only the way of the volumes changes, so a difference
  // between the results can come from nothing else.
  logic->SetAllowInMemoryTransfer(0);
  const std::size_t namesBetween = ModuleImageBlockRegistry::GetNumberOfNamesGiven();
  // The result is kept and checked after the switch is back on, because a failing QVERIFY returns
  // at once and would leave the shared module on files.
  const bool ran = this->runAndWait(logic, node);
  logic->SetAllowInMemoryTransfer(1);
  QVERIFY(ran);
  QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfNamesGiven(), namesBetween);

  vtkImageData* memoryImage = inMemory->GetImageData();
  vtkImageData* fileImage = throughFiles->GetImageData();
  QVERIFY(memoryImage && fileImage);
  int memoryDimensions[3];
  int fileDimensions[3];
  memoryImage->GetDimensions(memoryDimensions);
  fileImage->GetDimensions(fileDimensions);
  QCOMPARE(memoryDimensions[0], 12);
  QCOMPARE(memoryDimensions[1], 10);
  QCOMPARE(memoryDimensions[2], 8);
  for (int axis = 0; axis < 3; ++axis)
  {
    QCOMPARE(memoryDimensions[axis], fileDimensions[axis]);
  }
  QCOMPARE(memoryImage->GetScalarType(), fileImage->GetScalarType());
  QCOMPARE(memoryImage->GetScalarType(), scalarType);
  QCOMPARE(memoryImage->GetNumberOfScalarComponents(), 1);
  vtkDataArray* memoryVoxels = memoryImage->GetPointData()->GetScalars();
  vtkDataArray* fileVoxels = fileImage->GetPointData()->GetScalars();
  QCOMPARE(memoryVoxels->GetNumberOfValues(), fileVoxels->GetNumberOfValues());
  // Compares the raw bytes, which is stricter than comparing the values through double.
  QVERIFY(std::memcmp(memoryVoxels->GetVoidPointer(0), fileVoxels->GetVoidPointer(0),
            static_cast<std::size_t>(memoryVoxels->GetNumberOfValues() * memoryVoxels->GetDataTypeSize())) == 0);
  // The tool's work, not a copy of its input.
  const double firstValue = values(0);
  // The first voxel worked out by hand: for signed 16-bit values it is -1000, so the sum is -990
  // and the threshold gives 7.
  const double expected = add ? firstValue + 10.0 : (firstValue < 50 || firstValue > 100 ? 7.0 : firstValue);
  QCOMPARE(memoryVoxels->GetComponent(0, 0), expected);
  vtkNew<vtkMatrix4x4> memoryGrid;
  vtkNew<vtkMatrix4x4> fileGrid;
  vtkNew<vtkMatrix4x4> inputGrid;
  inMemory->GetIJKToRASMatrix(memoryGrid);
  throughFiles->GetIJKToRASMatrix(fileGrid);
  first->GetIJKToRASMatrix(inputGrid);
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      QCOMPARE(memoryGrid->GetElement(row, column), fileGrid->GetElement(row, column));
      // Compared with the input within a tolerance, because the matrix is taken apart into spacing
      // and directions and put together again on the way.
      QVERIFY(std::abs(memoryGrid->GetElement(row, column) - inputGrid->GetElement(row, column)) < 1e-9);
    }
  }
  for (int axis = 0; axis < 3; ++axis)
  {
    QCOMPARE(inMemory->GetSpacing()[axis], throughFiles->GetSpacing()[axis]);
    QCOMPARE(inMemory->GetOrigin()[axis], throughFiles->GetOrigin()[axis]);
  }
  // Volumes that come back in memory get their display node as those read from a file do.
  QCOMPARE(inMemory->GetNumberOfDisplayNodes(), 1);
  // The input still holds its own voxels.
  QCOMPARE(first->GetImageData()->GetPointData()->GetScalars()->GetComponent(0, 0), firstValue);
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  for (vtkKSDLNode* remove : std::vector<vtkKSDLNode*>{ first, second, inMemory, throughFiles, node })
  {
    scene->RemoveNode(remove);
  }
}

void qTarnelBaseQTCLITest::testInMemoryRunWritesNoImageFile_data()
{
  QTest::addColumn<bool>("inMemory");
  QTest::newRow("in memory") << true;
  QTest::newRow("through files") << false;
}

void qTarnelBaseQTCLITest::testInMemoryRunWritesNoImageFile()
{
  QFETCH(bool, inMemory);
  QTemporaryDir temporary;
  qTarnelCLIModule* module = this->loadModule(this->LoadableFactory, fixturesDir() + "/slow/libSlowFixtureLib.so");
  QVERIFY(module);
  vtkTarnelCLIModuleLogic* logic = module->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  // Set in both rows, since the shared module keeps the value of the row before.
  logic->SetAllowInMemoryTransfer(inMemory ? 1 : 0);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(this->scene(), "watched input", 6, VTK_SHORT, ramp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> output = newEmptyVolume(this->scene(), "watched output");
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsNode("inputVolume", input);
  node->SetParameterAsNode("outputVolume", output);
  // 10 steps of 40 ms in 2 stages: 800 ms in which the folder can be looked at.
  node->SetParameterAsInt("steps", 10);
  node->SetParameterAsInt("stepMilliseconds", 40);
  node->SetParameterAsInt("stages", 2);
  logic->Apply(node, true);
  // While the tool runs: its run folder holds the volumes only when it goes
  // through files (the tool's output is captured in memory).
  QTRY_VERIFY_WITH_TIMEOUT(node->GetProgress() > 0.0, 10000);
  // Taken as soon as the tool has reported progress, while its run folder still exists.
  const QStringList during = filesBelow(temporary.path());
  const std::size_t blocksDuring = ModuleImageBlockRegistry::GetNumberOfBlocks();
  QTRY_COMPARE_WITH_TIMEOUT(logic->GetNumberOfActiveRuns(), 0, 20000);
  // Switched back before the checks, so that a failing one does not leave the module on files.
  logic->SetAllowInMemoryTransfer(1);
  QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());
  QVERIFY(inMemory || !during.isEmpty());
  // Only the endings of image files count; the run may keep other files in its folder.
  const QStringList volumeFiles = during.filter(QRegularExpression("\\.(nrrd|nhdr|raw)$"));
  if (inMemory)
  {
    QVERIFY2(volumeFiles.isEmpty(), qPrintable(during.join(", ")));
    QCOMPARE(blocksDuring, std::size_t(2));
    QVERIFY(QString::fromStdString(node->GetOutputText()).contains("Slow Fixture copied tarnel:"));
  }
  else
  {
    // Just the input: the fixture opens its output file only after its last step.
    QCOMPARE(volumeFiles.size(), 1);
    QCOMPARE(blocksDuring, std::size_t(0));
  }
  // The copy came back either way.
  QVERIFY(output->GetImageData());
  QCOMPARE(output->GetImageData()->GetScalarType(), VTK_SHORT);
  // Voxel 77 of the 216 holds 77, so the content came across and not only the size.
  QCOMPARE(output->GetImageData()->GetPointData()->GetScalars()->GetComponent(77, 0), ramp(77));
  QCOMPARE(output->GetSpacing()[2], 2.0);
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfBlocks(), std::size_t(0));
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  this->scene()->RemoveNode(input);
  this->scene()->RemoveNode(output);
  this->scene()->RemoveNode(node);
}

void qTarnelBaseQTCLITest::testUnregisteredHandOverName()
{
  QTemporaryDir temporary;
  // The tool library the module runs, called directly in this process.
  QVERIFY(this->libraryModule("ThresholdScalarVolume"));
  // Opened by hand to call the entry point without the module's logic, which would register the
  // names itself and so could not show what an unknown one does.
  void* library = dlopen(qPrintable(cliModulesDir() + "/libThresholdScalarVolumeLib.so"), RTLD_NOW | RTLD_LOCAL);
  QVERIFY(library);
  typedef int (*EntryPoint)(int, char**);
  EntryPoint entryPoint = reinterpret_cast<EntryPoint>(dlsym(library, "ModuleEntryPoint"));
  QVERIFY(entryPoint);
  auto call = [&](const std::string& input, const std::string& output) {
    // The arguments need writable text behind them, so the words are kept as strings of their own
    // for the length of the call, and the list ends in a null pointer as for a main().
    std::vector<std::string> words = { "ThresholdScalarVolume", input, output };
    std::vector<char*> argv;
    for (std::string& word : words)
    {
      argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    return entryPoint(static_cast<int>(words.size()), argv.data());
  };
  const std::string outputFile = temporary.filePath("out.nrrd").toStdString();

  // A name nobody registered.
  QCOMPARE(call("tarnel:image-999999999#typed", outputFile), 1);
  // The tool must fail before it creates its output.
  QVERIFY(!QFileInfo::exists(temporary.filePath("out.nrrd")));

  // A name whose block is gone (a stale one), and an output's name given as
  // an input.
  static const unsigned char voxels[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
  ModuleImageBlock::Geometry geometry;
  // 2 * 2 * 2 voxels of one byte, which is the size of the array above.
  geometry.Dimensions[0] = geometry.Dimensions[1] = geometry.Dimensions[2] = 2;
  geometry.Component = ModuleImageBlock::UInt8;
  const std::string stale = ModuleImageBlockRegistry::Register(ModuleImageBlock::NewInput(geometry, voxels), "stale");
  QVERIFY(ModuleImageBlockRegistry::Find(stale));
  ModuleImageBlockRegistry::Unregister(stale);
  QVERIFY(!ModuleImageBlockRegistry::Find(stale));
  QCOMPARE(call(stale, outputFile), 1);
  QVERIFY(!QFileInfo::exists(temporary.filePath("out.nrrd")));
  std::shared_ptr<ModuleImageBlock> output = ModuleImageBlock::NewOutput();
  const std::string outputName = ModuleImageBlockRegistry::Register(output, "output");
  // A name is not used again after its block is gone; otherwise the stale name could lead to
  // somebody else's volume.
  QVERIFY(outputName != stale);
  // An output block without data cannot be read as an input, although its name is registered.
  QCOMPARE(call(outputName, outputFile), 1);
  QVERIFY(!QFileInfo::exists(temporary.filePath("out.nrrd")));

  // A registered input read, written to an unregistered output name: the
  // write is refused, nothing is stored anywhere.
  const std::string input = ModuleImageBlockRegistry::Register(ModuleImageBlock::NewInput(geometry, voxels), "input");
  QCOMPARE(call(input, "tarnel:image-999999998#typed"), 1);
  // The same input into the registered output: the tool's result.
  QCOMPARE(call(input, outputName), 0);
  QVERIFY(output->HasData());
  // The result was stored through the name alone; the test sees it because it still holds the
  // block.
  QCOMPARE(output->GetGeometry().GetNumberOfVoxels(), std::size_t(8));
  // Blocks stay registered until they are taken out, and other tests expect the registry to be
  // empty.
  ModuleImageBlockRegistry::Unregister(input);
  ModuleImageBlockRegistry::Unregister(outputName);
  QCOMPARE(ModuleImageBlockRegistry::GetNumberOfBlocks(), std::size_t(0));
  dlclose(library);

  // A tool run as a program has no volume handed over to it.
  QProcess program;
  // The registry belongs to one process, so a name given to a separate program leads to nothing
  // there, and the program has to say so and not look for a file of that name.
  program.start(cliProgramsDir() + "/ThresholdScalarVolume",
    { "tarnel:image-1#vtkKSDLScalarVolumeNode1", temporary.filePath("program.nrrd") });
  QVERIFY(program.waitForFinished(30000));
  QCOMPARE(program.exitCode(), 1);
  QVERIFY2(QString(program.readAllStandardError()).contains("names no volume handed over"),
    qPrintable(QString(program.readAllStandardError())));
  QVERIFY(!QFileInfo::exists(temporary.filePath("program.nrrd")));
}

void qTarnelBaseQTCLITest::testModelToLabelMapReferenceInMemory()
{
  QTemporaryDir temporary;
  vtkKSDLScene* scene = this->scene();
  qTarnelCLIModule* module = this->libraryModule("ModelToLabelMap");
  QVERIFY(module);
  vtkTarnelCLIModuleLogic* logic = module->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  // The reference grid spans x 10..15.5, y -20..-13.25, z 30..44 (RAS); a
  // closed box inside it.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> reference =
    newPlacedVolume(scene, "reference", VTK_SHORT, signedRamp, false);
  vtkNew<vtkPoints> points;
  // The limits lie a tenth of a millimetre off the voxel centres, so no centre falls on the
  // surface, where inside and outside would depend on rounding.
  const double low[3] = { 11.1, -18.1, 32.1 };
  const double high[3] = { 14.1, -15.1, 40.1 };
  for (int corner = 0; corner < 8; ++corner)
  {
    // The bits of the corner number choose the side: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 is (14.1, -18.1, 40.1).
    points->InsertNextPoint(corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1],
      corner & 4 ? high[2] : low[2]);
  }
  // Each face lists its four corners in order around the edge; a crossed order would not give a
  // closed box.
  const vtkIdType faces[6][4] = { { 0, 2, 3, 1 }, { 4, 5, 7, 6 }, { 0, 1, 5, 4 }, { 2, 6, 7, 3 }, { 0, 4, 6, 2 },
    { 1, 3, 7, 5 } };
  vtkNew<vtkCellArray> polygons;
  for (const auto& face : faces)
  {
    polygons->InsertNextCell(4, face);
  }
  vtkNew<vtkPolyData> box;
  box->SetPoints(points);
  box->SetPolys(polygons);
  vtkNew<vtkKSDLModelNode> model;
  model->SetName("box");
  model->SetAndObserveMesh(box);
  scene->AddNode(model);
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsNode("InputVolume", reference);
  node->SetParameterAsNode("surface", model);
  std::vector<vtkSmartPointer<vtkKSDLLabelMapVolumeNode>> outputs;
  // First with the hand-over in memory, then through files, so outputs[0] and outputs[1] below
  // mean these two in this order.
  for (int allow : { 1, 0 })
  {
    vtkSmartPointer<vtkKSDLLabelMapVolumeNode> labels = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
    scene->AddNode(labels);
    node->SetParameterAsNode("OutputVolume", labels);
    logic->SetAllowInMemoryTransfer(allow);
    const std::size_t namesBefore = ModuleImageBlockRegistry::GetNumberOfNamesGiven();
    const bool ran = this->runAndWait(logic, node);
    logic->SetAllowInMemoryTransfer(1);
    QVERIFY(ran);
    QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());
    // The reference volume in memory, the label map through a file.
    QCOMPARE(ModuleImageBlockRegistry::GetNumberOfNamesGiven() - namesBefore, std::size_t(allow));
    QVERIFY(labels->GetImageData());
    outputs.push_back(labels);
  }
  vtkDataArray* memoryLabels = outputs[0]->GetImageData()->GetPointData()->GetScalars();
  vtkDataArray* fileLabels = outputs[1]->GetImageData()->GetPointData()->GetScalars();
  QCOMPARE(memoryLabels->GetNumberOfValues(), vtkIdType(12 * 10 * 8));
  QCOMPARE(memoryLabels->GetNumberOfValues(), fileLabels->GetNumberOfValues());
  // On x the centres 10 + 0.5 i lie inside 11.1 to 14.1 for i from 3 to 8. On y, -20 + 0.75 j is
  // inside for j from 3 to 6, and on z, 30 + 2 k for k from 2 to 5. That makes 6 * 4 * 4 = 96
  // voxels.
  int inside = 0;
  for (vtkIdType i = 0; i < memoryLabels->GetNumberOfValues(); ++i)
  {
    QCOMPARE(memoryLabels->GetComponent(i, 0), fileLabels->GetComponent(i, 0));
    inside += memoryLabels->GetComponent(i, 0) != 0.0 ? 1 : 0;
  }
  // Voxel centres x 11.5..14 (6), y -18..-15.5 (4), z 34..40 (4).
  QCOMPARE(inside, 6 * 4 * 4);
  vtkNew<vtkMatrix4x4> memoryGrid;
  vtkNew<vtkMatrix4x4> fileGrid;
  outputs[0]->GetIJKToRASMatrix(memoryGrid);
  outputs[1]->GetIJKToRASMatrix(fileGrid);
  for (int element = 0; element < 16; ++element)
  {
    // The sixteen elements are counted in one loop: row element / 4, column element % 4.
    QCOMPARE(memoryGrid->GetElement(element / 4, element % 4), fileGrid->GetElement(element / 4, element % 4));
  }
  QCOMPARE(fileNamesIn(temporary.path()), QStringList());
  for (vtkKSDLNode* remove : std::vector<vtkKSDLNode*>{ reference, model, outputs[0], outputs[1], node })
  {
    scene->RemoveNode(remove);
  }
}

void qTarnelBaseQTCLITest::testKeepTemporaryFiles()
{
  QTemporaryDir temporary;
  // The setting is read in initialize(), so it has to be there before that call and can be taken
  // away right after it.
  qTarnelCoreApplication::application()->userSettings()->setValue("Developer/PreserveCLIModuleDataFiles", true);
  qTarnelCLIModule module;
  module.setModuleType("SharedObjectModule");
  module.setXmlModuleDescription(fixtureXml("Kept Fixture"));
  module.initialize(qTarnelCoreApplication::application()->applicationLogic());
  qTarnelCoreApplication::application()->userSettings()->remove("Developer/PreserveCLIModuleDataFiles");
  QVERIFY(module.cliModuleLogic());
  QCOMPARE(module.cliModuleLogic()->GetDeleteTemporaryFiles(), 0);

  // Kept files: the run's folder stays with the staged input.
  qTarnelCLIModule* threshold = this->libraryModule("ThresholdScalarVolume");
  vtkTarnelCLIModuleLogic* logic = threshold->cliModuleLogic();
  logic->SetTemporaryDirectory(temporary.path().toStdString());
  // Set on the logic directly, since this shared module was initialised without the setting.
  logic->DeleteTemporaryFilesOff();
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(this->scene(), "kept", 4, VTK_UNSIGNED_CHAR, ramp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> output = newEmptyVolume(this->scene(), "kept output");
  vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
  node->SetParameterAsNode("InputVolume", input);
  node->SetParameterAsNode("OutputVolume", output);
  logic->ApplyAndWait(node);
  // Back on before the checks; the second run below also depends on it, as it has to clean up
  // after itself.
  logic->DeleteTemporaryFilesOn();
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
  const QStringList folders = fileNamesIn(temporary.path());
  QCOMPARE(folders.size(), 1);
  // The folder carries the mark of the process that ran the tool.
  const QString mark = QString::fromStdString(tarnel::ProcessMark());
  QVERIFY2(folders.first().startsWith("TarnelCLI-" + mark + "."), qPrintable(folders.first()));
  // The staged files are named by node IDs, never by node names.
  const QStringList files = fileNamesIn(temporary.filePath(folders.first()));
  QVERIFY(files.contains(QString("1_%1.nrrd").arg(input->GetID())));
  QVERIFY(files.contains(QString("2_%1.nrrd").arg(output->GetID())));

  // The folder as a run of a process that was killed left it, and one of a
  // process that runs (this one's parent): the next run removes the first.
  const QString ended = QString::fromStdString(tarnel::EndedProcessMark());
  // The mark ends in a dash and the process number, so cutting it at the last dash leaves the part
  // that names the machine.
  const QString host = mark.left(mark.lastIndexOf('-'));
  const QString killed = "TarnelCLI-" + ended + ".Ab12Cd";
  // The parent process is certain to be running while this one waits for its tools, so a folder
  // with its number must be left alone.
  const QString running = "TarnelCLI-" + host + "-" + QString::number(::getppid()) + ".Ef34Gh";
  // Renaming the kept folder gives the next run a complete leftover, files included, and not just
  // an empty folder.
  QVERIFY(QDir(temporary.path()).rename(folders.first(), killed));
  QVERIFY(QDir(temporary.path()).mkdir(running));
  logic->ApplyAndWait(node);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
  // Three things in one comparison: the leftover is gone, the run's own folder is gone and the
  // folder of the running process is still there.
  QCOMPARE(fileNamesIn(temporary.path()), QStringList() << running);
  this->scene()->RemoveNode(input);
  this->scene()->RemoveNode(output);
  this->scene()->RemoveNode(node);
}

void qTarnelBaseQTCLITest::testPanelApply()
{
  QTemporaryDir temporary;
  qTarnelCLIModule* module = this->programModule("ThresholdScalarVolume");
  module->cliModuleLogic()->SetTemporaryDirectory(temporary.path().toStdString());
  qTarnelCLIModuleWidget* panel = dynamic_cast<qTarnelCLIModuleWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  panel->enter();
  vtkKSDLCommandLineModuleNode* node = panel->currentCommandLineModuleNode();
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(this->scene(), "panel input", 8, VTK_UNSIGNED_CHAR, ramp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> output = newEmptyVolume(this->scene(), "panel output");
  qKSDLNodeComboBox* inputSelector = panel->findChild<qKSDLNodeComboBox*>("InputVolume");
  qKSDLNodeComboBox* outputSelector = panel->findChild<qKSDLNodeComboBox*>("OutputVolume");
  QVERIFY(inputSelector && outputSelector);
  // Chosen through the selectors as a user would, not by setting the node's parameters.
  inputSelector->setCurrentNode(input);
  outputSelector->setCurrentNode(output);
  QCOMPARE(node->GetParameterAsString("InputVolume"), std::string(input->GetID()));
  // The upper limit is moved to 20, so voxel 30 lies outside and becomes 0 while voxel 10 keeps
  // its value.
  panel->findChild<ctkDoubleSpinBox*>("Upper")->setValue(20);
  panel->findChild<QPushButton*>("ApplyPushButton")->click();
  // The button starts the run and returns at once, so the result has to be waited for with the
  // event loop running.
  QTRY_COMPARE_WITH_TIMEOUT(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed), 20000);
  QVERIFY(output->GetImageData());
  QCOMPARE(int(output->GetImageData()->GetPointData()->GetScalars()->GetComponent(30, 0)), 0);
  QCOMPARE(int(output->GetImageData()->GetPointData()->GetScalars()->GetComponent(10, 0)), 10);
  qTarnelCLIProgressBar* bar = panel->findChild<qTarnelCLIProgressBar*>("CLIProgressBar");
  QVERIFY(bar);
  // The progress bar follows the same parameter set as the panel's widgets.
  QCOMPARE(bar->commandLineModuleNode(), node);
  QVERIFY(bar->findChild<QLabel*>("StatusLabel")->text().startsWith("Completed"));
  this->scene()->RemoveNode(input);
  this->scene()->RemoveNode(output);
}

//-----------------------------------------------------------------------------
void qTarnelBaseQTCLITest::testPanelValuesBeforeItsParameterSet_data()
{
  QTest::addColumn<QString>("tool");
  QTest::addColumn<QString>("inputName");
  QTest::addColumn<QString>("outputName");
  QTest::addColumn<bool>("outputFirst");
  QTest::addColumn<bool>("enterAfterwards");
  // Each row uses another tool, because the shared factory gives back the same panel and only the
  // first use of one finds it without a parameter set.
  QTest::newRow("input chosen first") << "CastScalarVolume"
                                      << "InputVolume"
                                      << "OutputVolume" << false << false;
  QTest::newRow("output chosen first") << "OrientScalarVolume"
                                       << "inputVolume1"
                                       << "outputVolume" << true << false;
  QTest::newRow("panel shown afterwards") << "ResampleScalarVolume"
                                          << "InputVolume"
                                          << "OutputVolume" << false << true;
}

void qTarnelBaseQTCLITest::testPanelValuesBeforeItsParameterSet()
{
  QFETCH(QString, tool);
  QFETCH(QString, inputName);
  QFETCH(QString, outputName);
  QFETCH(bool, outputFirst);
  QFETCH(bool, enterAfterwards);
  QTemporaryDir temporary;
  qTarnelCLIModule* module = this->programModule(tool);
  QVERIFY(module);
  module->cliModuleLogic()->SetTemporaryDirectory(temporary.path().toStdString());
  vtkSmartPointer<vtkKSDLScalarVolumeNode> input = newVolume(this->scene(), "early input", 8, VTK_UNSIGNED_CHAR, ramp);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> output = newEmptyVolume(this->scene(), "early output");
  // A panel that was never shown has no parameter set yet: the nodes chosen
  // in its selectors (as a script does) are the ones the run gets.
  qTarnelCLIModuleWidget* panel = dynamic_cast<qTarnelCLIModuleWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  QVERIFY(!panel->currentCommandLineModuleNode());
  qKSDLNodeComboBox* inputSelector = panel->findChild<qKSDLNodeComboBox*>(inputName);
  qKSDLNodeComboBox* outputSelector = panel->findChild<qKSDLNodeComboBox*>(outputName);
  QVERIFY(inputSelector && outputSelector);
  if (outputFirst)
  {
    // The first choice makes the parameter set. The volume chosen second has to go into that same
    // set, and making the set must not reset the first one; the rows try both orders.
    outputSelector->setCurrentNode(output);
    inputSelector->setCurrentNode(input);
  }
  else
  {
    inputSelector->setCurrentNode(input);
    outputSelector->setCurrentNode(output);
  }
  if (enterAfterwards)
  {
    // Entering a panel that already has a set must keep it and the chosen volumes.
    panel->enter();
  }
  vtkKSDLCommandLineModuleNode* node = panel->currentCommandLineModuleNode();
  QVERIFY(node);
  QCOMPARE(inputSelector->currentNode(), input.GetPointer());
  QCOMPARE(outputSelector->currentNode(), output.GetPointer());
  // The selectors and the node are both checked: a widget can still show a volume that never
  // reached the parameter set, and the run would then go without it.
  QCOMPARE(node->GetParameterAsString(inputName.toStdString()), std::string(input->GetID()));
  QCOMPARE(node->GetParameterAsString(outputName.toStdString()), std::string(output->GetID()));
  panel->findChild<QPushButton*>("ApplyPushButton")->click();
  // Waits for the end of the run in either outcome, so that a failure is reported with the tool's
  // error text by the next check and not as a timeout.
  QTRY_VERIFY_WITH_TIMEOUT(!node->IsBusy(), 20000);
  QVERIFY2(node->GetStatus() == vtkKSDLCommandLineModuleNode::Completed, node->GetErrorText().c_str());
  QVERIFY(output->GetImageData());
  QCOMPARE(output->GetImageData()->GetDimensions()[0], input->GetImageData()->GetDimensions()[0]);
  this->scene()->RemoveNode(input);
  this->scene()->RemoveNode(output);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared before the application, so it is destroyed after it: the folder is still there while
  // the application writes its settings on the way out.
  QTemporaryDir home;
  // The environment is set before the application object is made, because paths and settings are
  // worked out from it at that point. The user's own home and configuration stay untouched.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("TARNEL_HOME", (home.path() + "/tarnel").toUtf8());
  QDir().mkpath(home.path() + "/tarnel");
  // These names choose the settings file, so the tests do not share one with an installed
  // application.
  QCoreApplication::setOrganizationName("TarnelCLITest");
  QCoreApplication::setApplicationName("TarnelCLITest");
  // The image and transform file formats, as the application has them.
  tarnel_itk::itkFactoryRegistrar();
  // Character arrays and not literals, since the application takes writable arguments.
  char program[] = "qTarnelBaseQTCLITest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Counts the three arguments without the closing null. Qt keeps a reference to this number and
  // to the list, so both have to live as long as the application.
  int appArgc = 3;
  qTarnelApplication app(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the test object, with its factories, modules and panels, while the
    // application still exists; widgets must not outlive it.
    qTarnelBaseQTCLITest tester;
    // The real command line goes to Qt Test, so single tests can be chosen by name, and the
    // application sees only the fixed arguments above.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelBaseQTCLITest.moc"
