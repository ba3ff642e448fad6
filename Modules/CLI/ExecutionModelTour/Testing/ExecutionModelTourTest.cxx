/*
 * Runs the ExecutionModelTour command line tool and checks its exit codes, its printed text and
 * the files it writes. Qt Test calls the slots in the order they are declared, after initTestCase
 * has loaded the tool, written a scene with two transforms and recorded their identifiers. Later
 * slots build argument lists, often completed with the references from transforms(), and run the
 * tool through the Host of the base class. A successful run copies the first transform over the
 * second in the scene file, so slots rely on the recorded identifiers and not on node names.
 */
#include "CLIToolTestSupport.h"

#include "ModuleDescriptionParser.h"

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLScene.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace CLIToolTest;

namespace
{
QByteArray contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The exact bytes expected in the return parameter file, including the two spaces before 10. The
// order of the lines matters too, because the whole file is compared at once.
const char* const ReturnValues = "anintegerreturn =  10\n"
                                 "abooleanreturn = true\n"
                                 "afloatreturn = 34.2\n"
                                 "adoublereturn = 102.7\n"
                                 "astringreturn = Good-bye\n"
                                 "anintegervectorreturn = 4,5,6,7\n"
                                 "astringchoicereturn = Maple\n";
} // namespace

class ExecutionModelTourTest : public ToolTest
{
  Q_OBJECT

public:
  ExecutionModelTourTest()
    : ToolTest("ExecutionModelTour")
  {
  }

private:
  // Path of the scene shared by the slots, set in initTestCase. everyKindPassesThrough changes the
  // file, so a slot after it must not expect B to be the identity.
  std::string Scene;

  /// Writes a scene of two linear transforms, A (a translation) and B
  /// (the identity).
  bool writeScene(const std::string& path)
  {
    vtkNew<vtkKSDLScene> scene;
    vtkNew<vtkKSDLLinearTransformNode> a;
    vtkNew<vtkKSDLLinearTransformNode> b;
    scene->AddNode(a);
    scene->AddNode(b);
    a->SetName("A");
    b->SetName("B");
    vtkNew<vtkMatrix4x4> matrix;
    // A new vtkMatrix4x4 is the identity, so 12.5 and 2.0 replace a 0 and a 1. Both differ from
    // the values in B, which lets a later read of B show whether the matrix of A was copied.
    matrix->SetElement(0, 3, 12.5);
    matrix->SetElement(1, 1, 2.0);
    a->SetMatrixTransformToParent(matrix);
    return scene->Commit(path.c_str(), nullptr) != 0;
  }

  // Loads the file into a scene of its own, so the answer reflects what is on disk. A missing node
  // gives an empty string.
  std::string idOf(const std::string& path, const char* name)
  {
    vtkNew<vtkKSDLScene> scene;
    scene->SetURL(path.c_str());
    scene->Import(nullptr);
    vtkKSDLNode* node = scene->GetFirstNodeByName(name);
    return node && node->GetID() ? node->GetID() : std::string();
  }

  /// The transform's matrix element in a scene file.
  double elementOf(const std::string& path, const std::string& id, int row, int column)
  {
    vtkNew<vtkKSDLScene> scene;
    scene->SetURL(path.c_str());
    scene->Import(nullptr);
    vtkKSDLLinearTransformNode* node = vtkKSDLLinearTransformNode::SafeDownCast(scene->GetNodeByID(id.c_str()));
    // -1000 stands for a node that is missing or is not a linear transform. It matches none of the
    // expected values, so the caller's comparison fails.
    if (!node)
      return -1000;
    vtkNew<vtkMatrix4x4> matrix;
    node->GetMatrixTransformToParent(matrix);
    return matrix->GetElement(row, column);
  }

  /// The references of A and B (B takes over A's name too when copied:
  /// the nodes are found by their identifiers, taken before any run).
  std::vector<std::string> transforms(const std::string& scene)
  {
    // The lookup by name happens only at the first call for a scene. Once a run has copied A into
    // B, the name B no longer finds that node, so the first call must come before the first run on
    // a scene.
    auto known = this->Ids.find(scene);
    if (known == this->Ids.end())
      known = this->Ids.emplace(scene, std::make_pair(this->idOf(scene, "A"), this->idOf(scene, "B"))).first;
    return { "--transform1", scene + "#" + known->second.first, "--transform2", scene + "#" + known->second.second };
  }

  // Maps a scene path to the identifiers of A (first) and B (second), filled by transforms().
  // Reading it with [] for a scene not yet passed there would insert two empty identifiers.
  std::map<std::string, std::pair<std::string, std::string>> Ids;

private slots:
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    // A folder whose name holds a number sign: references split at the last one.
    QVERIFY(QDir(this->Folder.path()).mkdir("dir#1"));
    this->Scene = this->Path("dir#1/s.ksdl");
    QVERIFY(this->writeScene(this->Scene));
    QVERIFY(!this->idOf(this->Scene, "A").empty());
    // This call also fills Ids for the shared scene, which the next check and later slots read
    // directly.
    QCOMPARE(this->transforms(this->Scene).size(), std::size_t(4));
    QCOMPARE(this->elementOf(this->Scene, this->Ids[this->Scene].second, 0, 3), 0.0);
  }

  void description()
  {
    // The description has an empty documentation URL: checked here.
    QCOMPARE(RunTool(this->Host, { "--xml" }), 0);
    const std::string xml = this->Host.GetStandardOutput();
    auto getXML = reinterpret_cast<const char* (*)()>(this->Host.Symbol("GetXMLModuleDescription"));
    QVERIFY(getXML && xml == getXML());
    ModuleDescription description;
    ModuleDescriptionParser parser;
    QCOMPARE(parser.Parse(xml, description), 0);
    QCOMPARE(description.GetTitle(), std::string("Execution Model Tour"));
    // These counts follow the tool's XML description: adding or removing a parameter or group
    // there means changing them here.
    QCOMPARE(description.GetParameters().size(), std::size_t(43));
    QCOMPARE(description.GetParameterGroups().size(), std::size_t(13));
    QVERIFY(description.GetDocumentationURL().empty());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n40\n40\n3\n3080\n", 0) == 0);
    QCOMPARE(RunTool(this->Host, { "--version" }), 0);
    QVERIFY(this->Host.GetStandardOutput().find("0.1.0.$Revision$(alpha)") != std::string::npos);
  }

  void everyKindPassesThrough()
  {
    // --integer is given twice to show that the last value wins (7), while repeated --files,
    // --seed and --region add entries. The x in 1,x,3 is not a number and comes out as 0. The
    // first region has six numbers, a center and a radius; the second has nine more for its three
    // axes.
    std::vector<std::string> arguments = { "in.nrrd", "out.nrrd", "--echo", "--integer", "5", "--integer", "7",
      "--double", "5000", "--float_vector", "1,x,3", "--string_vector", "a,b", "--enumeration",
      "árvíztűrő tükörfúrógép", "--boolean2", "--files", "a,b", "--files", "c", "--seed", "1,2,3", "--seed", "4,5,6",
      "--region", "1,2,3,4,5,6", "--region", "0,0,0,1,1,1,1,0,0,0,2,0,0,0,3", "--modelSceneFile", "m1.ksdl",
      "--modelSceneFile", "m2.ksdl", "--returnparameterfile", this->Path("returns.txt") };
    const std::vector<std::string> references = this->transforms(this->Scene);
    arguments.insert(arguments.end(), references.begin(), references.end());
    QCOMPARE(RunTool(this->Host, arguments), 0);
    const std::string out = this->Host.GetStandardOutput();
    auto has = [&out](const std::string& text) { return out.find(text) != std::string::npos; };
    QVERIFY2(has("Command Line Arguments\n"), out.c_str());
    QVERIFY(has("    integerVariable: 7\n"));
    QVERIFY(has("    doubleVariable: 5000\n"));
    QVERIFY(has("    floatVector: 1, 0, 3, \n"));
    QVERIFY(has("    stringVector: a, b, \n"));
    QVERIFY(has("    stringChoice: árvíztűrő tükörfúrógép\n"));
    QVERIFY(has("    boolean1: 0\n    boolean2: 1\n    boolean3: 0\n"));
    QVERIFY(has("seed[0]: 1 2 3 \nseed[1]: 4 5 6 \n"));
    QVERIFY(has("files[0]: a b \nfiles[1]: c \n"));
    // The echo shows 5 and Hello, while the return file holds 10 and Good-bye: the echoed values
    // are not the ones the tool returns.
    QVERIFY(has("    anintegerreturn: 5\n"));
    QVERIFY(has("    astringreturn: Hello\n"));
    QVERIFY(has("    arg0: in.nrrd\n    arg1: out.nrrd\n"));
    QVERIFY(has("Files size = 3\n"));
    QVERIFY(has("Boolean 1 = 0\nBoolean 2 = 1\nBoolean 3 = 0\n"));
    // The path itself holds a number sign in dir#1, so finding it whole shows that only the last
    // sign separates the identifier.
    QVERIFY(has("Transform1 filename: " + this->Scene + "\n"));
    QVERIFY(has("Have an input seed list of size 2\n0\t1\t2\t3\n1\t4\t5\t6\n"));
    QVERIFY(has("Copying seed list to output file list: 4, 5, 6\n"));
    QVERIFY(has("Regions:\n  region:\n    center: 1, 2, 3\n    radius: 4, 5, 6\n  region:\n"));
    QVERIFY(has("    axis X: 1, 0, 0\n    axis Y: 0, 2, 0\n    axis Z: 0, 0, 3\n\n"));
    QCOMPARE(contents(this->Folder.filePath("returns.txt")), QByteArray(ReturnValues));
    // B took over A's content, in the scene file.
    const std::string b = this->Ids[this->Scene].second;
    QCOMPARE(this->elementOf(this->Scene, b, 0, 3), 12.5);
    QCOMPARE(this->elementOf(this->Scene, b, 1, 1), 2.0);
  }

  void seedsAndTables()
  {
    QVERIFY(this->writeScene(this->Path("t.ksdl")));
    // The point is stored in LPS as -1,-2,3. Changing the sign of the first two coordinates gives
    // 1,2,3, the values the run must print.
    QVERIFY(writeFile(this->Folder.filePath("in.fcsv"),
      "# Markups fiducial file version = 4.11\n# CoordinateSystem = LPS\n"
      "# columns = id,x,y,z,ow,ox,oy,oz,vis,sel,lock,label,desc,associatedNodeID\n"
      "1,-1,-2,3,0,0,0,1,1,1,0,F-1,,\n"));
    QVERIFY(writeFile(this->Folder.filePath("one.tsv"), "name\tvalue\nfirst\t1\n"));
    std::vector<std::string> arguments = { "a", "b", "--seed", "10,20,30", "--seed", "-1,0,1", "--seedsFile",
      this->Path("in.fcsv"), "--seedsOutFile", this->Path("out.fcsv"), "--inputDT", this->Path("one.tsv"), "--outputDT",
      this->Path("out.tsv") };
    const std::vector<std::string> references = this->transforms(this->Path("t.ksdl"));
    arguments.insert(arguments.end(), references.begin(), references.end());
    QCOMPARE(RunTool(this->Host, arguments), 0);
    const std::string out = this->Host.GetStandardOutput();
    QVERIFY2(out.find("Number of fids read = 1, coordinate system flag = 1\n0\t1\t2\t3\n") != std::string::npos,
      out.c_str());
    QVERIFY(out.find("number of rows:1\nnumber of cols:2\n") != std::string::npos);

    // The written seeds: both points, the first locked, unselected, hidden.
    vtkNew<vtkKSDLMarkupsFiducialNode> points;
    vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
    storage->SetFileName(this->Path("out.fcsv").c_str());
    QVERIFY(storage->ReadData(points));
    // Only the two --seed points are written; the point read from in.fcsv is not among them.
    QCOMPARE(points->GetNumberOfControlPoints(), 2);
    QCOMPARE(points->GetNthControlPointPositionVector(0), vtkVector3d(10, 20, 30));
    QVERIFY(points->GetNthControlPointLocked(0) && !points->GetNthControlPointSelected(0) &&
            !points->GetNthControlPointVisibility(0));
    QVERIFY(!points->GetNthControlPointLocked(1) && points->GetNthControlPointSelected(1) &&
            points->GetNthControlPointVisibility(1));
    QVERIFY(contents(this->Folder.filePath("out.fcsv")).contains("# CoordinateSystem = LPS"));

    // One data row: a second is added; the two texts in the first column.
    const QList<QByteArray> rows = contents(this->Folder.filePath("out.tsv")).trimmed().split('\n');
    // The header and two data rows. trimmed() drops the final line break, which would otherwise
    // give split an empty last item.
    QCOMPARE(rows.size(), 3);
    // The writer quotes texts.
    QVERIFY2(rows[1].startsWith("\"Computed first\"\t"), rows[1].constData());
    QVERIFY2(rows[2].startsWith("\"Computed second\"\t"), rows[2].constData());

    // No rows at all: two are added.
    QVERIFY(writeFile(this->Folder.filePath("empty.tsv"), "name\tvalue\n"));
    // The references are reused: the identifiers are still right after the first run, even though
    // B changed.
    arguments = { "a", "b", "--inputDT", this->Path("empty.tsv"), "--outputDT", this->Path("out2.tsv") };
    arguments.insert(arguments.end(), references.begin(), references.end());
    QCOMPARE(RunTool(this->Host, arguments), 0);
    QCOMPARE(contents(this->Folder.filePath("out2.tsv")).trimmed().split('\n').size(), 3);
  }

  // A message must match the whole error output. An empty one means that only the exit code and
  // the absence of a return file are checked.
  void failures_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no transform1") << QStringList{ "a", "b" } << "transform1 parameter is required\n";
    QTest::newRow("no transform2") << QStringList{ "a", "b", "--transform1", "s.ksdl#A" }
                                   << "transform2 parameter is required\n";
    QTest::newRow("two scenes") << QStringList{ "a", "b", "--transform1", "s.ksdl#A", "--transform2", "t.ksdl#B" }
                                << "Module only accepts transforms from the same scene. Two scenes were specified: "
                                   "s.ksdl and t.ksdl\n";
    // Both references name the same scene, so the check for two scenes passes. Without a number
    // sign the identifier is empty, which is why the message ends after the equals sign.
    QTest::newRow("no number sign") << QStringList{ "a", "b", "--transform1", "s", "--transform2", "s" }
                                    << "No input transform found! Specified transform ID = \n";
    QTest::newRow("unknown enumeration") << QStringList{ "a", "b", "--enumeration", "Spruce" } << "";
    QTest::newRow("one positional") << QStringList{ "a" } << "";
  }

  void failures()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    std::vector<std::string> words;
    for (const QString& word : arguments)
      words.push_back(word.toStdString());
    // Asking for a return file lets the last check show that a failed run leaves none. The rows
    // share the name, so a file left by one would fail the following rows too.
    words.insert(words.end(), { "--returnparameterfile", this->Path("failed-returns.txt") });
    QCOMPARE(RunTool(this->Host, words), 1);
    if (!message.isEmpty())
      QCOMPARE(QString::fromStdString(this->Host.GetStandardError()), message);
    QVERIFY(!QFile::exists(this->Folder.filePath("failed-returns.txt")));
  }

  void unknownNodesAndShortLists()
  {
    // A real first identifier gets the tool past the input lookup, so the error is about the
    // output transform.
    std::vector<std::string> arguments = { "a", "b", "--transform1", this->Scene + "#" + this->Ids[this->Scene].first,
      "--transform2", this->Scene + "#NoSuchNode" };
    QCOMPARE(RunTool(this->Host, arguments), 1);
    QCOMPARE(this->Host.GetStandardError(),
      std::string("No output transform found! Specified transform ID = NoSuchNode\n"));
    // Seeds of fewer than three numbers, regions of fewer than six: refused.
    std::vector<std::string> shortSeed = { "a", "b", "--seed", "1,2" };
    const std::vector<std::string> references = this->transforms(this->Scene);
    shortSeed.insert(shortSeed.end(), references.begin(), references.end());
    QCOMPARE(RunTool(this->Host, shortSeed), 1);
    std::vector<std::string> shortRegion = { "a", "b", "--region", "1,2,3,4,5" };
    shortRegion.insert(shortRegion.end(), references.begin(), references.end());
    QCOMPARE(RunTool(this->Host, shortRegion), 1);
    // Outputs that cannot be written are failures.
    std::vector<std::string> unwritable = { "a", "b", "--seedsOutFile", this->Path("none/out.fcsv") };
    unwritable.insert(unwritable.end(), references.begin(), references.end());
    QCOMPARE(RunTool(this->Host, unwritable), 1);
    std::vector<std::string> table = { "a", "b", "--outputDT", this->Path("none/out.tsv") };
    table.insert(table.end(), references.begin(), references.end());
    QCOMPARE(RunTool(this->Host, table), 1);
    // Without a return file the run succeeds and writes none.
    std::vector<std::string> plain = { "a", "b" };
    plain.insert(plain.end(), references.begin(), references.end());
    // With the same references and no extra options the run succeeds, so the failures above come
    // from the added options.
    QCOMPARE(RunTool(this->Host, plain), 0);
  }
};

// Creates a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ExecutionModelTourTest)
#include "ExecutionModelTourTest.moc"
