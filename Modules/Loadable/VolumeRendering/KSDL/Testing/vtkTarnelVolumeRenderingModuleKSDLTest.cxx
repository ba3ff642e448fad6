// The volume rendering nodes: transfer functions in text form (good and
// broken texts), volume property nodes in scene files, their events and
// components, transfer function files (.vp, .vp.json) read and written
// whole (large ones in bounded time and memory, out-of-range values brought
// into range), shader property nodes and files (.sp), and the display nodes'
// settings and fast clipping rules.

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLMultiVolumeRenderingDisplayNode.h>
#include <vtkKSDLShaderPropertyNode.h>
#include <vtkKSDLShaderPropertyStorageNode.h>
#include <vtkKSDLVolumePropertyNode.h>
#include <vtkKSDLVolumePropertyStorageNode.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkShaderProperty.h>
#include <vtkSmartPointer.h>
#include <vtkUniforms.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include "vtkBoundedChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <vector>

// QTest runs each private slot as a test, except that a slot ending in _data only fills the rows
// which the slot of the same name then fetches by column name. QVERIFY and QCOMPARE record a
// failure and return from the function they stand in. Inside a helper such as CompareFunctions
// they therefore end the helper alone, and the calling test goes on, though it is already marked
// as failed.
class vtkTarnelVolumeRenderingModuleKSDLTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void functionText_data();
  void functionText();
  void colorFunctionText();
  void volumePropertySavedWithScene();
  void volumePropertyEvents();
  void attachingThePropertyIsNoChange();
  void independentComponents();
  void effectiveRange();
  void transferFunctionFilesRoundTrip_data();
  void transferFunctionFilesRoundTrip();
  void severalPropertiesInOneFile();
  void brokenTransferFunctionFiles_data();
  void brokenTransferFunctionFiles();
  void largeFunctionsReadInOnePass_data();
  void largeFunctionsReadInOnePass();
  void outOfRangeValuesClamped_data();
  void outOfRangeValuesClamped();
  void manyPropertiesHeldOnce();
  void failedWriteKeepsOldFile();
  void storageNodeReadsIntoNode();
  void shaderPropertyFileRoundTrip();
  void brokenShaderPropertyFiles_data();
  void brokenShaderPropertyFiles();
  void shaderPropertyThatJsonCannotHoldNotWritten();
  void displayNodeSavedWithScene();
  void firstViewNode();
  void fastClipping();
};

namespace
{
/// Counts the events of one kind an object raises.
struct EventCounter
{
  // The callback keeps the address of this counter, so the counter must stay where it was made.
  // The object is held without a reference and has to outlive the counter. A counter declared
  // after its node in the same scope meets this, since locals are destroyed in reverse order.
  explicit EventCounter(vtkObject* object, unsigned long event)
    : Object(object)
  {
    this->Command->SetClientData(this);
    // A lambda without captures converts to the plain function pointer that SetCallback takes, so
    // the counter has to arrive through the client data.
    this->Command->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<EventCounter*>(clientData)->Count; });
    this->Tag = object->AddObserver(event, this->Command);
  }
  // Without this the object could later call back with the address of a counter that no longer
  // exists.
  ~EventCounter() { this->Object->RemoveObserver(this->Tag); }
  vtkObject* Object;
  vtkNew<vtkCallbackCommand> Command;
  unsigned long Tag = 0;
  int Count = 0;
};

/// A property node with a bone-like ramp and a colour ramp.
vtkSmartPointer<vtkKSDLVolumePropertyNode> MakePropertyNode(const char* name)
{
  auto node = vtkSmartPointer<vtkKSDLVolumePropertyNode>::New();
  node->SetName(name);
  vtkPiecewiseFunction* opacity = node->GetScalarOpacity();
  opacity->AddPoint(-1024, 0.0);
  // This point and the colour point at 300 have a mid point and a sharpness other than 0.5 and 0,
  // the toolkit's defaults, so a form that drops them can be told from one that keeps them.
  opacity->AddPoint(150, 0.0, 0.4, 0.2);
  opacity->AddPoint(600, 0.8);
  opacity->AddPoint(3071, 0.9);
  vtkColorTransferFunction* color = node->GetColor();
  color->AddRGBPoint(-1024, 0.0, 0.0, 0.0);
  color->AddRGBPoint(300, 0.9, 0.6, 0.3, 0.3, 0.7);
  color->AddRGBPoint(3071, 1.0, 1.0, 1.0);
  vtkPiecewiseFunction* gradient = node->GetGradientOpacity();
  // Emptied first, so that the two points added below are the only ones whatever the function held
  // before.
  gradient->RemoveAllPoints();
  gradient->AddPoint(0, 0.0);
  gradient->AddPoint(100, 1.0);
  node->GetVolumeProperty()->SetShade(1);
  node->GetVolumeProperty()->SetAmbient(0.15);
  node->GetVolumeProperty()->SetDiffuse(0.85);
  node->GetVolumeProperty()->SetSpecular(0.25);
  node->GetVolumeProperty()->SetSpecularPower(12);
  // The same ends as the outermost points of the opacity and colour functions above.
  node->SetEffectiveRange(-1024, 3071);
  return node;
}

// Compares x, y, mid point and sharpness of each point, within 1e-9. The sizes come first: on a
// mismatch QCOMPARE returns, so the loop never asks b for a point it does not have.
void CompareFunctions(vtkPiecewiseFunction* a, vtkPiecewiseFunction* b)
{
  QCOMPARE(a->GetSize(), b->GetSize());
  for (int i = 0; i < a->GetSize(); ++i)
  {
    double na[4];
    double nb[4];
    a->GetNodeValue(i, na);
    b->GetNodeValue(i, nb);
    for (int k = 0; k < 4; ++k)
    {
      QVERIFY2(qAbs(na[k] - nb[k]) < 1e-9, qPrintable(QString("point %1 value %2").arg(i).arg(k)));
    }
  }
}

// The colour form of the same check, with six values a point: x, red, green, blue, mid point and
// sharpness.
void CompareFunctions(vtkColorTransferFunction* a, vtkColorTransferFunction* b)
{
  QCOMPARE(a->GetSize(), b->GetSize());
  for (int i = 0; i < a->GetSize(); ++i)
  {
    double na[6];
    double nb[6];
    a->GetNodeValue(i, na);
    b->GetNodeValue(i, nb);
    for (int k = 0; k < 6; ++k)
    {
      QVERIFY2(qAbs(na[k] - nb[k]) < 1e-9, qPrintable(QString("point %1 value %2").arg(i).arg(k)));
    }
  }
}

// QFile::write returns the number of bytes taken, so a short write counts as a failure just like a
// file that does not open.
bool WriteText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers compare
// with content that is not empty.
QByteArray ReadText(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::functionText_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<int>("points");
  // The leading number may count values or points. Here 4 is the number of values that follow,
  // which make two points of x and opacity. The next row gives the same two points as 2.
  QTest::newRow("value count") << "4 0 0 255 1" << true << 2;
  QTest::newRow("point count") << "2 0 0 255 1" << true << 2;
  // A count of zero is a proper empty function: it is read, and it clears the point that
  // functionText put in beforehand.
  QTest::newRow("empty list") << "0" << true << 0;
  QTest::newRow("extra spaces and lines") << "  4\t0 0\n255 1 " << true << 2;
  // The count agrees with the three values, but the second point would have no opacity.
  QTest::newRow("odd values") << "3 0 0 255" << false << 0;
  QTest::newRow("count says more") << "6 0 0 255 1" << false << 0;
  // Six values follow. A count of 2 promises either two values or two points, which is four
  // values, so neither reading fits.
  QTest::newRow("count says less") << "2 0 0 255 1 7 7" << false << 0;
  // The count is right in this row and in the next three, so it is the values themselves that have
  // to be refused: a word, a number with a letter stuck to it, and two numbers that are not
  // finite.
  QTest::newRow("not a number") << "4 0 zero 255 1" << false << 0;
  QTest::newRow("number glued to text") << "4 0 0x 255 1" << false << 0;
  QTest::newRow("nan") << "4 0 nan 255 1" << false << 0;
  QTest::newRow("infinite") << "4 0 0 inf 1" << false << 0;
  QTest::newRow("negative count") << "-4 0 0 255 1" << false << 0;
  QTest::newRow("fractional count") << "3.5 0 0 255 1" << false << 0;
  // The text claims a million million values and holds two. The claim has to be refused, not
  // believed.
  QTest::newRow("huge count") << "1e12 0 0" << false << 0;
  QTest::newRow("nothing") << "" << false << 0;
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::functionText()
{
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(int, points);
  vtkNew<vtkPiecewiseFunction> function;
  // One point beforehand makes the outcomes distinct: the valid rows end with 0 or 2 points, while
  // a refused text must leave exactly 1.
  function->AddPoint(-5, 0.5);
  QCOMPARE(vtkKSDLVolumePropertyNode::DataFromString(text.toStdString(), function), valid);
  if (valid)
  {
    QCOMPARE(function->GetSize(), points);
  }
  else
  {
    // A text that is not read leaves the function as it was.
    QCOMPARE(function->GetSize(), 1);
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::colorFunctionText()
{
  vtkNew<vtkColorTransferFunction> color;
  color->AddRGBPoint(-100, 0.1, 0.2, 0.3);
  color->AddRGBPoint(250.5, 1.0, 0.5, 0.0);
  const std::string text = vtkKSDLVolumePropertyNode::DataToString(color);
  // Two points of x, red, green and blue are eight values, so the text starts with 8. The
  // comparison is exact and also fixes how numbers are written: 1.0 appears as 1 and 250.5 keeps
  // its fraction.
  QCOMPARE(QString::fromStdString(text), QString("8 -100 0.1 0.2 0.3 250.5 1 0.5 0"));
  vtkNew<vtkColorTransferFunction> read;
  QVERIFY(vtkKSDLVolumePropertyNode::DataFromString(text, read));
  QCOMPARE(read->GetSize(), 2);
  double rgb[3];
  read->GetColor(250.5, rgb);
  QCOMPARE(rgb[1], 0.5);
  // Colour lists come in fours: six values are two and a half points.
  QVERIFY(!vtkKSDLVolumePropertyNode::DataFromString("6 0 0 0 0 1 1", read));
  // Still the two points from the good text: the refused one neither cleared nor extended the
  // function.
  QCOMPARE(read->GetSize(), 2);
  // The node form keeps mid points and sharpness.
  vtkNew<vtkColorTransferFunction> sharp;
  // The mid points and sharpness differ between the two points, so values mixed up between points
  // or between the two fields would show in the comparison.
  sharp->AddRGBPoint(1, 1, 0, 0, 0.25, 1.0);
  sharp->AddRGBPoint(2, 0, 1, 0, 0.5, 0.0);
  vtkNew<vtkColorTransferFunction> copy;
  QVERIFY(vtkKSDLVolumePropertyNode::NodeDataFromString(vtkKSDLVolumePropertyNode::NodeDataToString(sharp), copy));
  CompareFunctions(sharp, copy);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::volumePropertySavedWithScene()
{
  vtkNew<vtkKSDLScene> scene;
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePropertyNode("Bones");
  node->GetVolumeProperty()->SetInterpolationTypeToNearest();
  scene->AddNode(node);
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));

  vtkNew<vtkKSDLScene> read;
  read->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
  // Import takes the scene from the string set below, so no file is involved.
  read->SetLoadFromXMLString(1);
  read->SetSceneXMLString(xml);
  QVERIFY(read->Import());
  // Found by the ID of the original, so the test also requires that importing into a new scene
  // keeps the node's ID.
  auto* copy = vtkKSDLVolumePropertyNode::SafeDownCast(read->GetNodeByID(node->GetID()));
  QVERIFY(copy);
  QCOMPARE(QString(copy->GetName()), QString("Bones"));
  CompareFunctions(node->GetScalarOpacity(), copy->GetScalarOpacity());
  CompareFunctions(node->GetGradientOpacity(), copy->GetGradientOpacity());
  CompareFunctions(node->GetColor(), copy->GetColor());
  QCOMPARE(copy->GetVolumeProperty()->GetInterpolationType(), VTK_NEAREST_INTERPOLATION);
  QCOMPARE(copy->GetVolumeProperty()->GetShade(), 1);
  QCOMPARE(copy->GetVolumeProperty()->GetAmbient(), 0.15);
  QCOMPARE(copy->GetVolumeProperty()->GetSpecularPower(), 12.0);
  QCOMPARE(copy->GetEffectiveRange()[0], -1024.0);
  QCOMPARE(copy->GetEffectiveRange()[1], 3071.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::attachingThePropertyIsNoChange()
{
  // A node as read from its file: unmodified since.
  vtkNew<vtkKSDLVolumePropertyNode> node;
  node->GetScalarOpacity()->AddPoint(0, 0);
  node->GetScalarOpacity()->AddPoint(100, 1);
  // Marks the present state as the stored one. The two points added above would otherwise count as
  // changes since the last read.
  node->StorableReadOrWritten();
  QVERIFY(!node->GetModifiedSinceRead());

  // Drawing it: the volume gets the node's own property, and the toolkit
  // touching the property's times on the way changes nothing of the node.
  vtkNew<vtkVolume> volume;
  node->AttachVolumeProperty(volume);
  // The volume must hold the very same property object, not a copy, so that later edits of the
  // node reach what is drawn.
  QCOMPARE(volume->GetProperty(), node->GetVolumeProperty());
  QVERIFY(!node->GetModifiedSinceRead());
  // Attaching again to the same volume, and attaching to no volume, must both be accepted and
  // leave the node unmodified.
  node->AttachVolumeProperty(volume);
  node->AttachVolumeProperty(nullptr);
  QVERIFY(!node->GetModifiedSinceRead());

  // A real change of the property still counts.
  node->GetVolumeProperty()->SetShade(!node->GetVolumeProperty()->GetShade());
  // Shows that the earlier results did not come from a node that ignores its property altogether:
  // flipping the shading must count as a change.
  QVERIFY(node->GetModifiedSinceRead());
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::volumePropertyEvents()
{
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePropertyNode("Events");
  EventCounter modified(node, vtkCommand::ModifiedEvent);
  EventCounter start(node, vtkCommand::StartInteractionEvent);
  EventCounter end(node, vtkCommand::EndInteractionEvent);
  // Editing a point of a function is a change of the node.
  node->GetScalarOpacity()->AddPoint(1000, 0.5);
  // At least one, not exactly one: a single edit may raise more than one event, and the test asks
  // only that the change is reported.
  QVERIFY(modified.Count >= 1);
  const int afterPoint = modified.Count;
  node->GetColor()->AddRGBPoint(1500, 0.2, 0.2, 0.2);
  QVERIFY(modified.Count > afterPoint);
  // A function that replaces another is followed too.
  vtkNew<vtkPiecewiseFunction> replacement;
  node->GetVolumeProperty()->SetScalarOpacity(replacement);
  // Taken after the exchange, which may raise events of its own, so that the comparison below
  // covers only the edit of the new function.
  const int afterReplace = modified.Count;
  replacement->AddPoint(5, 1.0);
  QVERIFY(modified.Count > afterReplace);
  // Interaction events of the property reach the node's observers.
  node->GetVolumeProperty()->InvokeEvent(vtkCommand::StartInteractionEvent);
  node->GetVolumeProperty()->InvokeEvent(vtkCommand::EndInteractionEvent);
  // Exact counts here: a property event passed on twice would make observers see two interactions.
  QCOMPARE(start.Count, 1);
  QCOMPARE(end.Count, 1);
  // Held back inside a modify block: at most one event after it.
  const int before = modified.Count;
  {
    // StartModify returns the state before the block, and EndModify has to get it back so that
    // blocks can be nested.
    int wasModifying = node->StartModify();
    node->GetScalarOpacity()->AddPoint(10, 0.1);
    node->GetScalarOpacity()->AddPoint(20, 0.2);
    node->GetColor()->AddRGBPoint(30, 0.3, 0.3, 0.3);
    QCOMPARE(modified.Count, before);
    node->EndModify(wasModifying);
  }
  // Two opacity points and one colour point were added in the block, and together they give
  // exactly one event when it ends.
  QCOMPARE(modified.Count, before + 1);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::independentComponents()
{
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePropertyNode("Components");
  QCOMPARE(node->GetNumberOfIndependentComponents(), 1);
  node->SetNumberOfIndependentComponents(3);
  QCOMPARE(node->GetNumberOfIndependentComponents(), 3);
  // The new components start as copies of the first one.
  CompareFunctions(node->GetScalarOpacity(0), node->GetScalarOpacity(2));
  CompareFunctions(node->GetColor(0), node->GetColor(1));
  // They are separate functions.
  node->GetScalarOpacity(2)->AddPoint(2000, 0.1);
  // The first component keeps its four points and the third now has five. Had the components
  // shared one function, both would have five and the sum would not fit.
  QCOMPARE(node->GetScalarOpacity(0)->GetSize() + 1, node->GetScalarOpacity(2)->GetSize());
  // Edits of any component in use are changes of the node.
  EventCounter modified(node, vtkCommand::ModifiedEvent);
  // Indexes start at zero, so 2 is the last of the three components in use. A node that watched
  // only its first component would miss this edit.
  node->GetColor(2)->AddRGBPoint(2500, 0.5, 0.5, 0.5);
  QVERIFY(modified.Count >= 1);
  // Numbers outside 1 to 4 are brought to the nearest end: 9 becomes 4 and, below, 0 becomes 1.
  node->SetNumberOfIndependentComponents(9);
  QCOMPARE(node->GetNumberOfIndependentComponents(), 4);
  node->SetNumberOfIndependentComponents(0);
  QCOMPARE(node->GetNumberOfIndependentComponents(), 1);
  // Valid indexes are 0 to 3. One past the end and a negative one both have to give null instead
  // of a function.
  QVERIFY(!node->GetColor(4));
  QVERIFY(!node->GetScalarOpacity(-1));

  // Components survive the scene file.
  node->SetNumberOfIndependentComponents(2);
  // Given a single point of its own, the second component differs from the first. A file that
  // stored the first one only and copied it on reading would then fail the comparison at the end.
  node->GetScalarOpacity(1)->RemoveAllPoints();
  node->GetScalarOpacity(1)->AddPoint(7, 0.7);
  vtkNew<vtkKSDLScene> scene;
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
  scene->AddNode(node);
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> read;
  read->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
  read->SetLoadFromXMLString(1);
  read->SetSceneXMLString(xml);
  QVERIFY(read->Import());
  auto* copy = vtkKSDLVolumePropertyNode::SafeDownCast(read->GetNodeByID(node->GetID()));
  QVERIFY(copy);
  QCOMPARE(copy->GetNumberOfIndependentComponents(), 2);
  CompareFunctions(node->GetScalarOpacity(1), copy->GetScalarOpacity(1));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::effectiveRange()
{
  vtkNew<vtkKSDLVolumePropertyNode> node;
  // A minimum above the maximum is how a new node says that no range has been set.
  QVERIFY(node->GetEffectiveRange()[0] > node->GetEffectiveRange()[1]);
  // No point yet: nothing to calculate from.
  QVERIFY(!node->CalculateEffectiveRange());
  // Observed only from here on, so the count below covers the one successful calculation.
  EventCounter rangeEvents(node, vtkKSDLVolumePropertyNode::EffectiveRangeModified);
  node->GetScalarOpacity()->AddPoint(-50, 0);
  node->GetScalarOpacity()->AddPoint(100, 1);
  node->GetColor()->AddRGBPoint(-80, 0, 0, 0);
  node->GetColor()->AddRGBPoint(60, 1, 1, 1);
  // The result spans all the points: the opacities run from -50 to 100 and the colours from -80 to
  // 60, so the lower end comes from the colours and the upper end from the opacities.
  QVERIFY(node->CalculateEffectiveRange());
  QCOMPARE(node->GetEffectiveRange()[0], -80.0);
  QCOMPARE(node->GetEffectiveRange()[1], 100.0);
  // Both ends changed at once, yet a single event is raised.
  QCOMPARE(rangeEvents.Count, 1);
  // The same range again raises nothing.
  node->SetEffectiveRange(-80, 100);
  QCOMPARE(rangeEvents.Count, 1);
  QVERIFY(!node->CalculateEffectiveRange(4));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::transferFunctionFilesRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  // The ending of the file name is what separates the two forms; both go through the same write
  // and read calls.
  QTest::newRow("legacy text") << "bones.vp";
  QTest::newRow("json") << "bones.vp.json";
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::transferFunctionFilesRoundTrip()
{
  QFETCH(QString, fileName);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string path = dir.filePath(fileName).toStdString();
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePropertyNode("Bones");
  vtkNew<vtkKSDLMessageCollection> messages;
  // The writer takes a list of nodes, because the JSON form can hold several properties in one
  // file.
  QVERIFY(vtkKSDLVolumePropertyStorageNode::WriteVolumePropertyFile(path, { node }, messages));
  std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> read;
  // The reader's own messages become the text of a failure, so a broken round trip says why.
  QVERIFY2(vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(path, read, messages),
    messages->GetAllMessagesAsString().c_str());
  QCOMPARE(static_cast<int>(read.size()), 1);
  vtkKSDLVolumePropertyNode* copy = read[0];
  QCOMPARE(copy->GetVolumeProperty()->GetShade(), 1);
  QCOMPARE(copy->GetVolumeProperty()->GetDiffuse(), 0.85);
  QCOMPARE(copy->GetVolumeProperty()->GetSpecularPower(), 12.0);
  // The two forms promise different things. Shading, lighting and the gradient opacity are checked
  // for both; the rest depends on what the form can store.
  if (fileName.endsWith(".json"))
  {
    // JSON keeps everything: names, mid points, sharpness, the range.
    QCOMPARE(QString(copy->GetName()), QString("Bones"));
    CompareFunctions(node->GetScalarOpacity(), copy->GetScalarOpacity());
    CompareFunctions(node->GetColor(), copy->GetColor());
    QCOMPARE(copy->GetEffectiveRange()[1], 3071.0);
  }
  else
  {
    // The text form keeps the points; the name is the file's.
    QCOMPARE(QString(copy->GetName()), QString("bones"));
    // Only the number of points can be compared as a whole, since the text has no room for the mid
    // point and sharpness set at 150 and 300.
    QCOMPARE(copy->GetScalarOpacity()->GetSize(), node->GetScalarOpacity()->GetSize());
    // Sampled exactly at a point. Between points the curve depends on the mid point and sharpness,
    // which this form does not keep, so a sample there could differ.
    QCOMPARE(copy->GetScalarOpacity()->GetValue(600), node->GetScalarOpacity()->GetValue(600));
    double a[3];
    double b[3];
    node->GetColor()->GetColor(-1024, a);
    copy->GetColor()->GetColor(-1024, b);
    QCOMPARE(a[0], b[0]);
    QCOMPARE(copy->GetColor()->GetSize(), 3);
  }
  // Holds for the text form too: the two gradient points were added with the default mid point and
  // sharpness, which a reader that stores only x and y gives them again.
  CompareFunctions(node->GetGradientOpacity(), copy->GetGradientOpacity());
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::severalPropertiesInOneFile()
{
  QTemporaryDir dir;
  const std::string path = dir.filePath("pair.vp.json").toStdString();
  vtkSmartPointer<vtkKSDLVolumePropertyNode> first = MakePropertyNode("First");
  vtkSmartPointer<vtkKSDLVolumePropertyNode> second = MakePropertyNode("Second");
  // The second component starts as a copy of the first, four points. The point at 42 makes it
  // five, so the two components of the second property cannot be taken for each other.
  second->SetNumberOfIndependentComponents(2);
  second->GetScalarOpacity(1)->AddPoint(42, 0.42);
  // Messages are optional: both the writer and the reader must work with a null collection.
  QVERIFY(vtkKSDLVolumePropertyStorageNode::WriteVolumePropertyFile(path, { first, second }, nullptr));
  std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> read;
  QVERIFY(vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(path, read, nullptr));
  QCOMPARE(static_cast<int>(read.size()), 2);
  // The order in the file is the order in the result.
  QCOMPARE(QString(read[0]->GetName()), QString("First"));
  QCOMPARE(QString(read[1]->GetName()), QString("Second"));
  QCOMPARE(read[1]->GetNumberOfIndependentComponents(), 2);
  CompareFunctions(second->GetScalarOpacity(1), read[1]->GetScalarOpacity(1));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::brokenTransferFunctionFiles_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  // Nine lines, read by position: two whole numbers, then diffuse, ambient, specular and specular
  // power, then scalar opacity, gradient opacity and colour. Each function line starts with its
  // value count. The broken legacy rows up to the empty file are variations of this text.
  const QByteArray goodLegacy = "1\n1\n0.9\n0.1\n0.2\n10\n4 0 0 255 1\n4 0 1 255 1\n8 0 0 0 0 255 1 1 1\n";
  QTest::newRow("legacy, good") << "good.vp" << goodLegacy;
  // Removing twelve bytes leaves "8 0 0 0 " as the last line, which promises eight values and
  // holds three.
  QTest::newRow("legacy, cut short") << "short.vp" << goodLegacy.left(goodLegacy.size() - 12);
  // The specular power is left out, so every later line moves up one place and a function line
  // stands where a single number is expected.
  QTest::newRow("legacy, line missing") << "missing.vp"
                                        << QByteArray(
                                             "1\n1\n0.9\n0.1\n0.2\n4 0 0 255 1\n4 0 1 255 1\n8 0 0 0 0 255 1 1 1\n");
  // The count of four is right and only the value is unusable, so counting alone does not catch
  // this row.
  QTest::newRow("legacy, nan") << "nan.vp"
                               << QByteArray(
                                    "1\n1\n0.9\n0.1\n0.2\n10\n4 0 nan 255 1\n4 0 1 255 1\n8 0 0 0 0 255 1 1 1\n");
  QTest::newRow("legacy, word") << "word.vp"
                                << QByteArray(
                                     "linear\n1\n0.9\n0.1\n0.2\n10\n4 0 0 255 1\n4 0 1 255 1\n8 0 0 0 0 255 1 1 1\n");
  QTest::newRow("legacy, empty") << "empty.vp" << QByteArray();
  // The length is given because the content holds zero bytes; a constructor without it would stop
  // at the first one.
  QTest::newRow("legacy, binary") << "binary.vp" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
  const QByteArray goodJson =
    R"({"volumeProperties":[{"name":"J","components":[{"rgbTransferFunction":{"points":[{"x":0,"color":[0,0,0]},{"x":1,"color":[1,1,1]}]},"scalarOpacity":{"points":[{"x":0,"y":0},{"x":1,"y":1}]}}]}]})";
  QTest::newRow("json, good") << "good.vp.json" << goodJson;
  QTest::newRow("json, cut short") << "short.vp.json" << goodJson.left(goodJson.size() - 20);
  // Well-formed JSON under another key. This row and the next show that parsing without an error
  // is not enough: a file that yields no property is refused.
  QTest::newRow("json, no list") << "nolist.vp.json" << QByteArray(R"({"properties":[]})");
  QTest::newRow("json, empty list") << "emptylist.vp.json" << QByteArray(R"({"volumeProperties":[]})");
  // A colour needs three channels and this one has two.
  QTest::newRow("json, colour of two")
    << "color.vp.json"
    << QByteArray(
         R"({"volumeProperties":[{"components":[{"rgbTransferFunction":{"points":[{"x":0,"color":[0,0]}]}}]}]})");
  QTest::newRow("json, y missing")
    << "y.vp.json" << QByteArray(R"({"volumeProperties":[{"components":[{"scalarOpacity":{"points":[{"x":0}]}}]}]})");
  // One more than the four components a property can have. The file is refused, whereas
  // SetNumberOfIndependentComponents brings too large a number down to four.
  QTest::newRow("json, five components") << "five.vp.json"
                                         << QByteArray(R"({"volumeProperties":[{"components":[{},{},{},{},{}]}]})");
  // The fault is in the second property, where x is a text. The whole file has to be refused, so
  // the first property must not be delivered either.
  QTest::newRow("json, second broken")
    << "second.vp.json"
    << QByteArray(
         R"({"volumeProperties":[{"components":[{}]},{"components":[{"scalarOpacity":{"points":[{"x":"a","y":0}]}}]}]})");
  QTest::newRow("json, bad interpolation")
    << "interp.vp.json" << QByteArray(R"({"volumeProperties":[{"interpolationType":"cubic","components":[{}]}]})");
  // jsoncpp throws on these (its stack limit, a value of another type than
  // asked): the reader refuses them instead.
  QTest::newRow("json, nested without end")
    << "deep.vp.json" << QByteArray(R"({"volumeProperties":)") + QByteArray(200000, '[');
  // Well-formed JSON again, but a number stands where an object with points belongs. The next row
  // has a text in place of the component list.
  QTest::newRow("json, function of a number")
    << "number.vp.json" << QByteArray(R"({"volumeProperties":[{"components":[{"scalarOpacity":5}]}]})");
  QTest::newRow("json, components of text")
    << "text.vp.json" << QByteArray(R"({"volumeProperties":[{"name":"T","components":"abc"}]})");
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::brokenTransferFunctionFiles()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName);
  QVERIFY(WriteText(path, content));
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> read;
  // The expected outcome comes from the file name: a row whose name starts with "good" must be
  // read, and any other must be refused. New rows have to follow this.
  const bool good = fileName.startsWith("good");
  QCOMPARE(vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(path.toStdString(), read, messages), good);
  if (good)
  {
    QCOMPARE(static_cast<int>(read.size()), 1);
    QCOMPARE(read[0]->GetScalarOpacity()->GetSize(), 2);
  }
  else
  {
    // Nothing is delivered, and the user is told why.
    QVERIFY(read.empty());
    QVERIFY(messages->GetNumberOfMessages() > 0);
    // The message must name the file, so that a user who loads several can tell which one failed.
    QVERIFY(QString::fromStdString(messages->GetAllMessagesAsString()).contains(fileName));
    // For the deeply nested file the reason is checked too, to make sure that the nesting limit
    // refused it and not some later error.
    if (fileName.startsWith("deep"))
    {
      QVERIFY2(QString::fromStdString(messages->GetAllMessagesAsString()).contains("nested more than"),
        messages->GetAllMessagesAsString().c_str());
    }
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::largeFunctionsReadInOnePass_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("legacy text") << "large.vp";
  QTest::newRow("json") << "large.vp.json";
  QTest::newRow("inline in a scene") << "large.ksdl";
}

// A function of 100,000 points (the most a file may hold) took minutes to
// read: every point added re-sorted the whole function.
void vtkTarnelVolumeRenderingModuleKSDLTester::largeFunctionsReadInOnePass()
{
  QFETCH(QString, fileName);
  // The largest function a file may hold, so a reader that does work for all earlier points on
  // each new one shows here first.
  const int count = vtkKSDLVolumePropertyNode::MaximumNumberOfPoints;
  // Opacities unevenly spaced, given out of order, with mid points and
  // sharpness of their own; colours evenly spaced, as a colour table gives them.
  std::vector<double> opacity;
  std::vector<double> color;
  for (int i = 0; i < count; ++i)
  {
    // 7919 is a prime that does not divide 100,000, so k takes each value from 0 to count - 1
    // exactly once, in scattered order: i = 1 gives 7919 and i = 13 gives 2947. The largest
    // product is about 792 million and fits an int. With a larger maximum that would hold only up
    // to about 271,000 points.
    const int k = (i * 7919) % count;
    // x grows strictly with k, so no two points coincide: k = 0, 1, 2, 3 give 0, 0.6, 1.2 and 1.5.
    // The steps are 0.6, 0.6 and 0.3 in turn, which makes the spacing uneven.
    opacity.insert(opacity.end(),
      { k * 0.5 + (k % 3) * 0.1, (k % 100) / 100.0, k % 2 ? 0.25 : 0.5, k % 5 ? 0.0 : 0.75 });
    // Six values a point, with x equal to i, so these points are already in order.
    color.insert(color.end(), { double(i), (i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0, 0.5, 0.0 });
  }
  vtkNew<vtkKSDLVolumePropertyNode> node;
  node->SetName("Large");
  // The values go in as one flat list, four for each opacity point and six for each colour point,
  // instead of one call per point.
  vtkKSDLVolumePropertyNode::SetFunctionPoints(node->GetScalarOpacity(), opacity);
  vtkKSDLVolumePropertyNode::SetFunctionPoints(node->GetColor(), color);
  // Makes sure that no points were merged or dropped before anything is written.
  QCOMPARE(node->GetScalarOpacity()->GetSize(), count);
  QCOMPARE(node->GetColor()->GetSize(), count);
  QTemporaryDir dir;
  const std::string path = dir.filePath(fileName).toStdString();
  const bool scene = fileName.endsWith(".ksdl");
  if (scene)
  {
    vtkNew<vtkKSDLScene> source;
    source->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
    source->AddNode(node);
    std::string xml;
    QVERIFY(source->WriteToKSDL(xml));
    // Written to a file because the child reads the scene back by its URL.
    QVERIFY(WriteText(QString::fromStdString(path), QByteArray::fromStdString(xml)));
  }
  else
  {
    QVERIFY(vtkKSDLVolumePropertyStorageNode::WriteVolumePropertyFile(path, { node.GetPointer() }, nullptr));
  }
  // Read in a child, which may take a few seconds.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& report) {
      // This body runs in the child process, where a QTest failure would not reach the test that
      // is running. It therefore reports through a text and an exit code, and the parent checks
      // both.
      vtkSmartPointer<vtkKSDLVolumePropertyNode> copy;
      vtkNew<vtkKSDLScene> read;
      if (scene)
      {
        read->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
        read->SetURL(path.c_str());
        if (!read->Connect())
        {
          report = "the scene is not read";
          return 1;
        }
        copy = vtkKSDLVolumePropertyNode::SafeDownCast(read->GetNodeByID(node->GetID()));
      }
      else
      {
        std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> nodes;
        vtkNew<vtkKSDLMessageCollection> messages;
        // A file written from one node must give exactly one property back.
        if (vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(path, nodes, messages) && nodes.size() == 1)
        {
          copy = nodes[0];
        }
        report = messages->GetAllMessagesAsString();
      }
      if (!copy)
      {
        report += " no property read";
        return 1;
      }
      // Legacy text keeps x and y of the opacities and x, r, g, b of the colours.
      const int opacityValues = fileName.endsWith(".vp") ? 2 : 4;
      // A name ending in .vp.json or .ksdl does not end in .vp, so those two forms are compared
      // with all values, including mid points and sharpness.
      const int colorValues = fileName.endsWith(".vp") ? 4 : 6;
      for (int i = 0; i < count; ++i)
      {
        double a[6];
        double b[6];
        node->GetScalarOpacity()->GetNodeValue(i, a);
        copy->GetScalarOpacity()->GetNodeValue(i, b);
        // An exact comparison, without the tolerance of CompareFunctions: each number has to be
        // written with enough digits to give the same double when it is read.
        if (!std::equal(a, a + opacityValues, b))
        {
          report = "opacity point " + std::to_string(i) + " differs";
          return 1;
        }
        node->GetColor()->GetNodeValue(i, a);
        copy->GetColor()->GetNodeValue(i, b);
        if (!std::equal(a, a + colorValues, b))
        {
          report = "colour point " + std::to_string(i) + " differs";
          return 1;
        }
      }
      return copy->GetScalarOpacity()->GetSize() == count && copy->GetColor()->GetSize() == count ? 0 : 1;
    },
    20);
  // Checked before the exit code, which means something only if the child ended by itself within
  // the limit of 20 given above.
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::outOfRangeValuesClamped_data()
{
  // Values the renderer cannot take, as in hostile files: opacities and
  // colour channels are fractions, diffuse, ambient and specular fractions
  // too, the specular power 0 to 128. Both readers bring them into range.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  // The lighting lines are diffuse 7, ambient -3, specular 2.5 and specular power -1e308. Counts
  // and syntax are right, so nothing but the size of the values is wrong.
  QTest::newRow("legacy text") << "hostile.vp"
                               << QByteArray(
                                    "1\n1\n7\n-3\n2.5\n-1e308\n4 0 -5 255 9\n4 0 -1 255 2\n8 0 7 -2 0.5 255 1 1 1\n");
  // The same values as in the legacy row, so one set of expectations serves both readers.
  QTest::newRow("json")
    << "hostile.vp.json"
    << QByteArray(R"({"volumeProperties":[{"components":[{"lighting":{"diffuse":7,"ambient":-3,"specular":2.5,)"
                  R"("specularPower":-1e308},"scalarOpacity":{"points":[{"x":0,"y":-5},{"x":255,"y":9}]},)"
                  R"("gradientOpacity":{"points":[{"x":0,"y":-1},{"x":255,"y":2}]},)"
                  R"("rgbTransferFunction":{"points":[{"x":0,"color":[7,-2,0.5]},{"x":255,"color":[1,1,1]}]}}]}]})");
}

void vtkTarnelVolumeRenderingModuleKSDLTester::outOfRangeValuesClamped()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName);
  QVERIFY(WriteText(path, content));
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> read;
  // Values outside the range are no reason to refuse the file, unlike the nan in the broken files:
  // the read has to succeed.
  QVERIFY2(vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(path.toStdString(), read, messages),
    messages->GetAllMessagesAsString().c_str());
  QCOMPARE(static_cast<int>(read.size()), 1);
  vtkVolumeProperty* property = read[0]->GetVolumeProperty();
  // Each value goes to the nearer end of its range: diffuse 7 and specular 2.5 become 1, ambient
  // -3 and the huge negative power become 0.
  QCOMPARE(property->GetDiffuse(), 1.0);
  QCOMPARE(property->GetAmbient(), 0.0);
  QCOMPARE(property->GetSpecular(), 1.0);
  QCOMPARE(property->GetSpecularPower(), 0.0);
  // The opacities -5 and 9 become 0 and 1, and the gradient opacities -1 and 2 do the same, so
  // both functions end up with the full range.
  QCOMPARE(read[0]->GetScalarOpacity()->GetValue(0), 0.0);
  QCOMPARE(read[0]->GetScalarOpacity()->GetValue(255), 1.0);
  QCOMPARE(read[0]->GetGradientOpacity()->GetValue(0), 0.0);
  QCOMPARE(read[0]->GetGradientOpacity()->GetValue(255), 1.0);
  double rgb[3];
  read[0]->GetColor()->GetColor(0, rgb);
  // The colour was 7, -2 and 0.5. Each channel is treated by itself, and the one already in range
  // stays as it was.
  QCOMPARE(rgb[0], 1.0);
  QCOMPARE(rgb[1], 0.0);
  QCOMPARE(rgb[2], 0.5);
}

//-----------------------------------------------------------------------------
// 100,000 properties in one file took gigabytes: the whole file's value tree
// and a copy of each property's functions for every component it could have.
void vtkTarnelVolumeRenderingModuleKSDLTester::manyPropertiesHeldOnce()
{
  const int count = 100000;
  QTemporaryDir dir;
  const QString path = dir.filePath("many.vp.json");
  {
    // Built in a block of its own, so that this large text is released before the child is
    // started.
    QByteArray text = R"({"@schema":"tarnel-volume-property-v1","volumeProperties":[)";
    for (int i = 0; i < count; ++i)
    {
      // The second opacity point lies at i % 255 + 1, which runs from 1 to 255 and never meets the
      // first point at 0. Every function therefore keeps two points, while neighbouring properties
      // still differ.
      text += (i ? "," : "") + QByteArray(R"({"name":"P)") + QByteArray::number(i) +
              R"(","effectiveRange":[0,255],"components":[{"scalarOpacity":{"points":[{"x":0,"y":0},{"x":)" +
              QByteArray::number(i % 255 + 1) +
              R"(,"y":1}]},"rgbTransferFunction":{"points":[{"x":0,"color":[0,0,0]},)"
              R"({"x":255,"color":[1,1,1]}]}}]})";
    }
    text += "]}";
    QVERIFY(WriteText(path, text));
  }
  // The child's allowance depends on this: 100,000 nodes at 8,000 bytes are 800 million bytes, and
  // four times the file size is added for reading it.
  const qint64 fileSize = QFileInfo(path).size();
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& report) {
      // What 100,000 nodes take, and a few times the file.
      if (!vtkBoundedChildProcess::LimitAddressSpaceGrowth(count * 8000ULL + 4ULL * fileSize))
      {
        // Without the limit the read would show nothing about memory, so the child gives up
        // instead of going on.
        report = "no memory limit";
        return 1;
      }
      std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>> nodes;
      vtkNew<vtkKSDLMessageCollection> messages;
      const bool read = vtkKSDLVolumePropertyStorageNode::ReadVolumePropertyFile(path.toStdString(), nodes, messages);
      report = messages->GetAllMessagesAsString();
      if (!read || nodes.size() != static_cast<size_t>(count))
      {
        report += " read " + std::to_string(nodes.size()) + " properties";
        return 1;
      }
      // The count has been checked above, so the last property stands for the rest: its name must
      // be P99999, which also shows that the order was kept, and both its functions must have two
      // points.
      const bool last = std::string(nodes.back()->GetName()) == "P" + std::to_string(count - 1) &&
                        nodes.back()->GetScalarOpacity()->GetSize() == 2 && nodes.back()->GetColor()->GetSize() == 2;
      return last ? 0 : 1;
    },
    120);
  // A child that runs out of time or is ended from outside does not count as finished, so this
  // catches a slow read before the exit code is looked at.
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::failedWriteKeepsOldFile()
{
  QTemporaryDir dir;
  // A name that is taken by a folder cannot be replaced.
  const QString folder = dir.filePath("taken.vp");
  QVERIFY(QDir().mkdir(folder));
  // With a file inside, the folder is not empty, and its content shows afterwards whether the
  // failed write touched it.
  QVERIFY(WriteText(folder + "/inside.txt", "kept"));
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePropertyNode("N");
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!vtkKSDLVolumePropertyStorageNode::WriteVolumePropertyFile(folder.toStdString(), { node }, messages));
  QVERIFY(messages->GetNumberOfMessages() > 0);
  QCOMPARE(ReadText(folder + "/inside.txt"), QByteArray("kept"));
  // No half-written file is left beside it.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 0);

  // A good write replaces an existing file whole.
  const QString file = dir.filePath("old.vp");
  // The text put here is no transfer function at all: the writer has to replace whatever is there,
  // not read or extend it.
  QVERIFY(WriteText(file, "old content"));
  QVERIFY(vtkKSDLVolumePropertyStorageNode::WriteVolumePropertyFile(file.toStdString(), { node }, messages));
  // The written file starts with the two whole numbers of the legacy form, where the old text
  // would start with "old".
  QVERIFY(ReadText(file).startsWith("1\n1\n"));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::storageNodeReadsIntoNode()
{
  QTemporaryDir dir;
  const std::string path = dir.filePath("stored.vp.json").toStdString();
  vtkSmartPointer<vtkKSDLVolumePropertyNode> node = MakePropertyNode("Stored");
  vtkNew<vtkKSDLVolumePropertyStorageNode> storage;
  storage->SetFileName(path.c_str());
  QVERIFY(storage->WriteData(node));
  vtkNew<vtkKSDLVolumePropertyNode> target;
  // The file stores the name "Stored", so a different name here shows whether reading overwrites
  // it.
  target->SetName("Target");
  QVERIFY(storage->ReadData(target));
  CompareFunctions(node->GetScalarOpacity(), target->GetScalarOpacity());
  // The node keeps its own name.
  QCOMPARE(QString(target->GetName()), QString("Target"));
  QVERIFY(storage->CanReadInReferenceNode(target));
  vtkNew<vtkKSDLShaderPropertyNode> other;
  // Another kind of storable node is refused before any file is opened for it.
  QVERIFY(!storage->CanReadInReferenceNode(other));

  // A broken file leaves the node as it was.
  QVERIFY(WriteText(QString::fromStdString(path), "{\"volumeProperties\": [ {\"components\": [ {\"scalarOpacity\""));
  // The file breaks off inside the first component. The functions must still be those of the
  // successful read above, so nothing may be cleared before the whole file has been understood.
  QVERIFY(!storage->ReadData(target));
  CompareFunctions(node->GetScalarOpacity(), target->GetScalarOpacity());
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::shaderPropertyFileRoundTrip()
{
  vtkNew<vtkKSDLShaderPropertyNode> node;
  QVERIFY(node->GetShaderProperty());
  vtkShaderProperty* property = node->GetShaderProperty();
  // The two flags, replace first and replace all, are set to opposite values, so a file form that
  // swapped them would be noticed below.
  property->AddFragmentShaderReplacement("//VTK::Shading::Impl", true, "//VTK::Shading::Impl\n  g_fragColor.r = 1.0;",
    false);
  property->AddVertexShaderReplacement("//VTK::Base::Dec", false, "uniform float scale;", true);
  // The uniforms cover a single float, a vector of three floats and an integer, spread over the
  // fragment and vertex stages, so type, size and stage all have to survive the file.
  property->GetFragmentCustomUniforms()->SetUniformf("brightness", 0.75f);
  const float tint[3] = { 0.1f, 0.2f, 0.3f };
  property->GetFragmentCustomUniforms()->SetUniform3f("tint", tint);
  property->GetVertexCustomUniforms()->SetUniformi("steps", 12);
  property->SetGeometryShaderCode("// geometry");

  QTemporaryDir dir;
  const std::string path = dir.filePath("look.sp").toStdString();
  vtkNew<vtkKSDLShaderPropertyStorageNode> storage;
  storage->SetFileName(path.c_str());
  QVERIFY(storage->WriteData(node));
  vtkNew<vtkKSDLShaderPropertyNode> copy;
  QVERIFY2(storage->ReadData(copy), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkShaderProperty* read = copy->GetShaderProperty();
  // One replacement was added for the fragment shader and one for the vertex shader.
  QCOMPARE(read->GetNumberOfShaderReplacements(), 2);
  QCOMPARE(QString(read->GetGeometryShaderCode()), QString("// geometry"));
  float brightness = 0.0f;
  QVERIFY(read->GetFragmentCustomUniforms()->GetUniformf("brightness", brightness));
  QCOMPARE(brightness, 0.75f);
  float readTint[3] = { 0, 0, 0 };
  QVERIFY(read->GetFragmentCustomUniforms()->GetUniform3f("tint", readTint));
  // QCOMPARE allows a tiny relative difference for floats, which matters for 0.3 because it has no
  // exact binary form; 0.75 has one.
  QCOMPARE(readTint[2], 0.3f);
  int steps = 0;
  QVERIFY(read->GetVertexCustomUniforms()->GetUniformi("steps", steps));
  QCOMPARE(steps, 12);
  bool foundFragment = false;
  // The fragment replacement is looked up by its type and not by its position, so the test does
  // not depend on the order in which the property lists them.
  for (int i = 0; i < read->GetNumberOfShaderReplacements(); ++i)
  {
    std::string original;
    std::string replacement;
    bool first = false;
    bool all = false;
    read->GetNthShaderReplacement(i, original, first, replacement, all);
    if (read->GetNthShaderReplacementTypeAsString(i) == "Fragment")
    {
      foundFragment = true;
      QCOMPARE(QString::fromStdString(original), QString("//VTK::Shading::Impl"));
      QVERIFY(first);
      QVERIFY(!all);
      QVERIFY(QString::fromStdString(replacement).contains("g_fragColor.r = 1.0;"));
    }
  }
  // Without this flag a property that held no fragment replacement would pass, since the checks in
  // the loop would never run.
  QVERIFY(foundFragment);

  // Copies carry everything too.
  vtkNew<vtkKSDLShaderPropertyNode> copied;
  // Copied from the original node and not from the one read, so a fault in the file form cannot
  // affect this part.
  copied->CopyContent(node);
  QCOMPARE(copied->GetShaderProperty()->GetNumberOfShaderReplacements(), 2);
  QVERIFY(copied->GetShaderProperty()->GetFragmentCustomUniforms()->GetUniformf("brightness", brightness));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::brokenShaderPropertyFiles_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason"); // part of the message, when checked
  QTest::newRow("not json") << QByteArray("uniform float x;") << QString();
  // The text ends inside a string, so neither the string nor the objects around it are closed.
  QTest::newRow("cut short") << QByteArray(R"({"shaderProperty":{"fragmentShaderCode":"vo)") << QString();
  QTest::newRow("no shader property") << QByteArray(R"({"something":{}})") << QString();
  QTest::newRow("code not a text") << QByteArray(R"({"shaderProperty":{"fragmentShaderCode":5}})") << QString();
  // The entry lacks the new text and both flags. The next row has all five fields, so there only
  // the shader type can be the reason.
  QTest::newRow("incomplete replacement")
    << QByteArray(R"({"shaderProperty":{"replacements":[{"shaderType":"Fragment","original":"a"}]}})") << QString();
  QTest::newRow("unknown shader type")
    << QByteArray(
         R"({"shaderProperty":{"replacements":[{"shaderType":"Tessellation","original":"a","replacement":"b","replaceFirst":true,"replaceAll":false}]}})")
    << QString();
  QTest::newRow("uniform without values")
    << QByteArray(
         R"({"shaderProperty":{"fragmentUniforms":[{"name":"u","tupleType":"TupleTypeScalar","scalarType":"float","numberOfComponents":1,"values":[]}]}})")
    << QString();
  // A vector of three components needs three values and the list has two.
  QTest::newRow("uniform values do not fill")
    << QByteArray(
         R"({"shaderProperty":{"fragmentUniforms":[{"name":"u","tupleType":"TupleTypeVector","scalarType":"float","numberOfComponents":3,"values":[1,2]}]}})")
    << QString();
  // The name, the count and the value are all in order; the scalar type double is what has to be
  // refused. The round trip above uses float and int.
  QTest::newRow("uniform of doubles")
    << QByteArray(
         R"({"shaderProperty":{"fragmentUniforms":[{"name":"u","tupleType":"TupleTypeScalar","scalarType":"double","numberOfComponents":1,"values":[1]}]}})")
    << QString();
  QTest::newRow("nested without end") << QByteArray(R"({"shaderProperty":)") + QByteArray(200000, '[') << QString();
  // 1e300 is a proper JSON number but far outside the range of an int, and in C++ converting such
  // a double to int is undefined, so it has to be caught before the conversion.
  QTest::newRow("integer uniform out of range")
    << QByteArray(
         R"({"shaderProperty":{"fragmentUniforms":[{"name":"u","tupleType":"TupleTypeScalar","scalarType":"int","numberOfComponents":1,"values":[1e300]}]}})")
    << QString();
  // An empty search text is found everywhere: replacing all of it would
  // never end (the first render would not finish).
  for (const char* all : { "true", "false" })
  {
    // Both settings of the flag are refused, so the reader does not let the text pass when only
    // single places would be replaced.
    QTest::newRow(qPrintable(QString("empty search text, replace all %1").arg(all)))
      << (QByteArray(
            R"({"shaderProperty":{"replacements":[{"shaderType":"Fragment","original":"","replacement":"x","replaceFirst":false,"replaceAll":)") +
           all + "}]}}")
      << "empty search text";
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::brokenShaderPropertyFiles()
{
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  const QString path = dir.filePath("broken.sp");
  QVERIFY(WriteText(path, content));
  vtkNew<vtkKSDLShaderPropertyNode> node;
  // One replacement beforehand: the count at the end must be 1, which shows both that the old
  // content was not cleared and that nothing of the broken file was added.
  node->GetShaderProperty()->AddFragmentShaderReplacement("keep", true, "me", false);
  vtkNew<vtkKSDLShaderPropertyStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY(!storage->ReadData(node));
  QVERIFY(storage->GetUserMessages()->GetNumberOfMessages() > 0);
  const QString messages = QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString());
  // On a failure the messages themselves are printed, since the fixed reason alone would not show
  // what was reported instead.
  QVERIFY2(messages.contains(reason), qPrintable(messages));
  // The node's shader property is as it was.
  QCOMPARE(node->GetShaderProperty()->GetNumberOfShaderReplacements(), 1);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::shaderPropertyThatJsonCannotHoldNotWritten()
{
  // An infinite uniform has no JSON number: the write fails and says so,
  // rather than writing a file that lost the shader property.
  QTemporaryDir dir;
  const QString path = dir.filePath("look.sp");
  // The old content shows whether a failed write touched the file.
  QVERIFY(WriteText(path, "before"));
  vtkNew<vtkKSDLShaderPropertyNode> node;
  node->GetShaderProperty()->AddFragmentShaderReplacement("keep", true, "me", false);
  // The replacement above could be written without trouble; this single uniform is enough to make
  // the whole write fail.
  node->GetShaderProperty()->GetFragmentCustomUniforms()->SetUniformf("gain", std::numeric_limits<float>::infinity());
  vtkNew<vtkKSDLShaderPropertyStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY(!storage->WriteData(node));
  const QString messages = QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString());
  // The message has to say both what failed and why.
  QVERIFY2(messages.contains("Cannot write shader property file") && messages.contains("out of range"),
    qPrintable(messages));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The old text must be there in full, so the conversion to JSON has to fail before the target
  // file is opened or replaced.
  QCOMPARE(file.readAll(), QByteArray("before"));
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::displayNodeSavedWithScene()
{
  vtkNew<vtkKSDLScene> scene;
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLGPURayCastVolumeRenderingDisplayNode>::New());
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
  vtkNew<vtkKSDLVolumePropertyNode> property;
  // The property and the ROI are added to the scene before they are referred to, because the
  // display node names them by the IDs they get there.
  scene->AddNode(property);
  vtkNew<vtkKSDLMarkupsROINode> roi;
  scene->AddNode(roi);
  vtkNew<vtkKSDLGPURayCastVolumeRenderingDisplayNode> display;
  scene->AddNode(display);
  display->SetAndObserveVolumePropertyNodeID(property->GetID());
  display->SetAndObserveROINodeID(roi->GetID());
  display->SetCroppingEnabled(true);
  display->SetFollowVolumeDisplayNode(true);
  display->SetIgnoreVolumeDisplayNodeThreshold(true);
  display->SetClippingSoftEdgeVoxels(2.5);
  display->SetAutoClippingBlankVoxelValue(false);
  display->SetClippingBlankVoxelValue(-3000);
  // No view node with this ID is in the scene. The list holds plain IDs, so it can be saved and
  // tested without one.
  display->AddViewNodeID("vtkKSDLViewNode1");
  QCOMPARE(display->GetVolumePropertyNode(), property.GetPointer());
  QCOMPARE(display->GetMarkupsROINode(), roi.GetPointer());
  // QCOMPARE needs the same type on both sides, so both pointers are cast to the common base
  // class.
  QCOMPARE(static_cast<vtkKSDLNode*>(display->GetROINode()), static_cast<vtkKSDLNode*>(roi.GetPointer()));
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));

  vtkNew<vtkKSDLScene> read;
  read->RegisterNodeClass(vtkSmartPointer<vtkKSDLGPURayCastVolumeRenderingDisplayNode>::New());
  read->RegisterNodeClass(vtkSmartPointer<vtkKSDLVolumePropertyNode>::New());
  read->SetLoadFromXMLString(1);
  read->SetSceneXMLString(xml);
  QVERIFY(read->Import());
  auto* copy = vtkKSDLGPURayCastVolumeRenderingDisplayNode::SafeDownCast(read->GetNodeByID(display->GetID()));
  QVERIFY(copy);
  QVERIFY(copy->GetCroppingEnabled());
  QVERIFY(copy->GetFollowVolumeDisplayNode());
  QVERIFY(copy->GetIgnoreVolumeDisplayNodeThreshold());
  QCOMPARE(copy->GetClippingSoftEdgeVoxels(), 2.5);
  QVERIFY(!copy->GetAutoClippingBlankVoxelValue());
  QCOMPARE(copy->GetClippingBlankVoxelValue(), -3000.0);
  // The references were stored as IDs; that both nodes are found shows that the IDs resolve in the
  // new scene.
  QVERIFY(copy->GetVolumePropertyNode());
  QVERIFY(copy->GetMarkupsROINode());
  QVERIFY(copy->IsDisplayableInView("vtkKSDLViewNode1"));
  // Once the list has an entry it limits the node to the views named there, so a view that is not
  // listed must be excluded.
  QVERIFY(!copy->IsDisplayableInView("vtkKSDLViewNode2"));
  // Shown in 3D views only.
  QCOMPARE(copy->GetVisibility2D(), 0);
  QCOMPARE(copy->GetVisibility3D(), 1);
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::firstViewNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLCPURayCastVolumeRenderingDisplayNode> display;
  // Outside a scene there are no views to search, and the answer has to be null. The same holds
  // below for a scene without views.
  QVERIFY(!display->GetFirstViewNode());
  scene->AddNode(display);
  QVERIFY(!display->GetFirstViewNode());
  vtkNew<vtkKSDLViewNode> first;
  vtkNew<vtkKSDLViewNode> second;
  scene->AddNode(first);
  scene->AddNode(second);
  // Every view: the first view of the scene.
  QCOMPARE(display->GetFirstViewNode(), first.GetPointer());
  // The listed view wins although the other one comes first in the scene.
  display->AddViewNodeID(second->GetID());
  QCOMPARE(display->GetFirstViewNode(), second.GetPointer());
  // A slice view in the list is no 3D view.
  vtkNew<vtkKSDLSliceNode> slice;
  scene->AddNode(slice);
  // Cleared first, because the second view would otherwise still be in the list and would be
  // returned.
  display->RemoveAllViewNodeIDs();
  display->AddViewNodeID(slice->GetID());
  // The list is not empty, so there is no falling back to the first view of the scene, even though
  // two 3D views exist.
  QVERIFY(!display->GetFirstViewNode());
}

//-----------------------------------------------------------------------------
void vtkTarnelVolumeRenderingModuleKSDLTester::fastClipping()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMultiVolumeRenderingDisplayNode> display;
  scene->AddNode(display);
  // With no clip node there is nothing to clip, which counts as available.
  QVERIFY(display->IsFastClippingAvailable());
  vtkNew<vtkKSDLClipNode> clip;
  scene->AddNode(clip);
  display->SetAndObserveClipNodeID(clip->GetID());
  vtkNew<vtkKSDLSliceNode> red;
  vtkNew<vtkKSDLSliceNode> yellow;
  scene->AddNode(red);
  scene->AddNode(yellow);
  // The two slices keep opposite sides of their planes, so both directions are covered. Which side
  // is kept does not matter for the rule tested next.
  clip->AddAndObserveClippingNodeID(red->GetID(), vtkKSDLClipNode::ClipPositiveSpace);
  clip->AddAndObserveClippingNodeID(yellow->GetID(), vtkKSDLClipNode::ClipNegativeSpace);
  // Planes kept together: clipping planes of the renderer.
  clip->SetClipType(vtkKSDLClipNode::ClipIntersection);
  QVERIFY(display->IsFastClippingAvailable());
  // The union of half spaces is not.
  clip->SetClipType(vtkKSDLClipNode::ClipUnion);
  vtkNew<vtkKSDLMessageCollection> messages;
  // The message collection is optional. When it is given, a refusal must also leave a reason for
  // the user in it.
  QVERIFY(!display->IsFastClippingAvailable(messages));
  QVERIFY(messages->GetNumberOfMessages() > 0);
  // A single plane in a union is just that plane.
  clip->SetClippingNodeState(yellow->GetID(), vtkKSDLClipNode::ClipOff);
  // The type is still the union, but only the red slice is left in use. Nodes that are switched
  // off must not count.
  QVERIFY(display->IsFastClippingAvailable());
  // The inside of an ROI is six planes; its outside is not.
  clip->SetClipType(vtkKSDLClipNode::ClipIntersection);
  vtkNew<vtkKSDLMarkupsROINode> roi;
  scene->AddNode(roi);
  clip->AddAndObserveClippingNodeID(roi->GetID(), vtkKSDLClipNode::ClipPositiveSpace);
  // The red slice and the inside of the ROI together are seven planes that all have to hold at
  // once, which is still an intersection.
  QVERIFY(display->IsFastClippingAvailable());
  clip->SetClippingNodeState(roi->GetID(), vtkKSDLClipNode::ClipNegativeSpace);
  // A point is outside the box as soon as it is beyond one of the six faces. That is a union of
  // half spaces, although the clip type is the intersection.
  QVERIFY(!display->IsFastClippingAvailable());
  // Switched off, so that the refusal below can come from the model alone.
  clip->SetClippingNodeState(roi->GetID(), vtkKSDLClipNode::ClipOff);
  // A model cannot clip a volume rendering by planes.
  vtkNew<vtkKSDLModelNode> model;
  model->SetName("Skull");
  scene->AddNode(model);
  clip->AddAndObserveClippingNodeID(model->GetID(), vtkKSDLClipNode::ClipPositiveSpace);
  // The refusal of the union left a message here. Cleared, so that the text found below must come
  // from the next call.
  messages->ClearMessages();
  QVERIFY(!display->IsFastClippingAvailable(messages));
  // The reason has to name the node, so that the user knows which one to switch off.
  QVERIFY(QString::fromStdString(messages->GetAllMessagesAsString()).contains("Skull"));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(vtkTarnelVolumeRenderingModuleKSDLTester)
#include "vtkTarnelVolumeRenderingModuleKSDLTest.moc"
