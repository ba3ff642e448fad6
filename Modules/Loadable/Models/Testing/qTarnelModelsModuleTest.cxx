// Tests of the Models module in a running application: model files read in
// LPS and RAS (points placed accordingly, a system named in the file winning),
// refused files adding nothing, the reader's confidence, names and messages,
// the coordinate-system option, the module's registrations, the model display
// node widget editing a selection of models and folders, and the panel.
#include "qTarnelGUITestIO.h"

#include <qTarnelModelsIOOptionsWidget.h>
#include <qTarnelModelsModule.h>
#include <qTarnelModelsModuleWidget.h>
#include <qTarnelModelsReader.h>

#include <vtkTarnelModelsLogic.h>

#include <qKSDLSubjectHierarchyTreeView.h>

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelFileDialog.h>
#include <qTarnelIOManager.h>

#include <qKSDLModelDisplayNodeWidget.h>
#include <qKSDLColorLegendDisplayNodeWidget.h>
#include <qKSDLModelInfoWidget.h>
#include <qKSDLNodeComboBox.h>

#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkColorPickerButton.h>
#include <ctkSliderWidget.h>

#include <vtkTarnelColorLogic.h>

#include <vtkKSDLClipNode.h>
#include <vtkWeakPointer.h>
#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLFolderDisplayNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkAppendFilter.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkTriangleFilter.h>
#include <vtkUnstructuredGrid.h>
#include <vtkCallbackCommand.h>
#include <vtkMath.h>
#include <vtkCommand.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// The application's one scene, shared by all the tests. init() clears it before each of them, so a
// node pointer must not be carried from one test to the next.
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

// Replaces whatever the file held, since opening with WriteOnly truncates it. The result is true
// only when all bytes were accepted, so a short write fails the calling test instead of leaving it
// a cut input file.
bool writeText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

/// The second point of the tetrahedron of the GUI test files (10 0 0 in
/// the file) as the scene has it.
QList<double> secondPoint(vtkKSDLModelNode* model)
{
  // Index 1 is the second point. The model must not be null and must hold poly data with at least
  // two points, so callers verify the loaded model first.
  double point[3];
  model->GetPolyData()->GetPoint(1, point);
  return QList<double>() << point[0] << point[1] << point[2];
}

// Looked up afresh at each call, so that no pointer to the hierarchy node is kept across a
// clearing of the scene.
vtkKSDLSubjectHierarchyNode* subjectHierarchy()
{
  return vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
}

/// A model with a model display node, in the scene's subject hierarchy.
vtkKSDLModelNode* addModel(const char* name)
{
  // No mesh is set: the tests built on this helper look at display properties, names and selection
  // only. The display node is created here because they use GetDisplayNode() without checking it
  // for null.
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", name));
  model->CreateDefaultDisplayNodes();
  return model;
}

// Works only while the hierarchy follows the scene, so that a node just added already has its
// item. main() arranges this through the plug-in logic.
vtkIdType itemOf(vtkKSDLNode* node)
{
  return subjectHierarchy()->GetItemByDataNode(node);
}

/// Counts the modified events of an object.
struct ModifiedCounter
{
  // Counting begins with construction. Tests that expect exactly one event therefore create the
  // counter after the widget has been given its node, or events of the set-up would be counted
  // too.
  explicit ModifiedCounter(vtkObject* object)
    : Object(object)
  {
    // The callback keeps the plain address of this counter as its client data, so the counter has
    // to stay in one place while it observes. The tests hold it as a local variable.
    this->Callback->SetClientData(this);
    this->Callback->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<ModifiedCounter*>(clientData)->Count; });
    this->Tag = object->AddObserver(vtkCommand::ModifiedEvent, this->Callback);
  }
  // An object that outlives the counter, as a scene node does, would otherwise go on calling back
  // into a counter that no longer exists.
  ~ModifiedCounter()
  {
    if (this->Object)
      this->Object->RemoveObserver(this->Tag);
  }
  // Weak: a test may free the object before the counter goes.
  vtkWeakPointer<vtkObject> Object;
  vtkNew<vtkCallbackCommand> Callback;
  unsigned long Tag = 0;
  int Count = 0;
};
} // namespace

//-----------------------------------------------------------------------------
class qTarnelModelsModuleTest : public QObject
{
  Q_OBJECT
private slots:
  // Qt Test runs init() before each test function, and before each row of a function that has a
  // data table. The other slots run in the order in which they are declared here.
  void init();
  void logicReadsInTheChosenCoordinateSystem();
  void logicRefusesDamagedFiles();
  void everyOfferedFileTypeLoads();
  // A slot whose name ends in _data is not a test. It fills the table for the slot of the same
  // name without the ending, which then runs once for each row.
  void surfaceFormatsTakeStripsAndRefuseLines_data();
  void surfaceFormatsTakeStripsAndRefuseLines();
  void readerConfidence_data();
  void readerConfidence();
  void readerLoadsNamesAndMessages();
  void optionsWidgetCoordinateSystem();
  void moduleRegistrationsAndPanel();
  void displayWidgetShowsFirstItem();
  void displayWidgetEditsTheWholeSelection();
  void displayWidgetFolderItem();
  void displayWidgetDistanceEncodedProjection();
  void displayWidgetColor();
  void displayWidgetRepresentation_data();
  void displayWidgetRepresentation();
  void displayWidgetVisibleSides_data();
  void displayWidgetVisibleSides();
  void displayWidgetMaterial();
  void displayWidgetConfigureButton();
  void panelEnterSelectsFirstModel();
  void panelSelectionFeedsSections();
  void panelLetsRemovedNodeGo();
  void panelFolderDisablesClipping();
  void panelClipping();
  void panelColorLegend();
  void panelShowAndHideAllModels();
  void panelEditedNode();
  void colorLegendWidget();

private:
  // One folder for the whole run, deleted together with the tester. Tests share names such as
  // tetra.vtk in it, so each writes its input before reading it. None may create missing.vtk,
  // because two tests rely on that file being absent.
  QTemporaryDir Folder;
};

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::init()
{
  // Starting from a cleared scene makes the models a test finds its own.
  // panelEnterSelectsFirstModel() depends on this, as a model left by an earlier test could be the
  // first in the tree.
  scene()->Clear(false);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::logicReadsInTheChosenCoordinateSystem()
{
  const QString file = this->Folder.filePath("tetra.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(file));
  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  vtkKSDLModelNode* lps = logic->AddModel(file.toUtf8().constData(), vtkKSDLStorageNode::CoordinateSystemLPS);
  QVERIFY(lps);
  QCOMPARE(QString(lps->GetName()), QString("tetra"));
  // LPS and RAS point the first two axes in opposite directions, so (10, 0, 0) in the file becomes
  // (-10, -0, 0) in the scene. The sign of the zero does not matter, since -0.0 == 0.0.
  QCOMPARE(secondPoint(lps), QList<double>() << -10.0 << -0.0 << 0.0);
  QVERIFY(lps->GetDisplayNode());
  QVERIFY(lps->GetStorageNode());

  vtkKSDLModelNode* ras = logic->AddModel(file.toUtf8().constData(), vtkKSDLStorageNode::CoordinateSystemRAS);
  QVERIFY(ras);
  QCOMPARE(secondPoint(ras), QList<double>() << 10.0 << 0.0 << 0.0);
  // The first model is still in the scene and holds the name tetra, so the second one, read from
  // the same file, has to be given another.
  QVERIFY(QString(ras->GetName()) != "tetra");

  // A file naming its system is read in it whatever was chosen.
  const QString marked = this->Folder.filePath("marked.vtk");
  // The marker SPACE=RAS stands in the title, the second line of a legacy VTK file, which is free
  // text and so does not disturb readers that ignore it.
  QVERIFY(writeText(marked, "# vtk DataFile Version 3.0\n3D output. SPACE=RAS\nASCII\nDATASET POLYDATA\n"
                            "POINTS 3 float\n0 0 0\n10 0 0\n0 20 0\nPOLYGONS 1 4\n3 0 1 2\n"));
  vtkKSDLModelNode* named = logic->AddModel(marked.toUtf8().constData(), vtkKSDLStorageNode::CoordinateSystemLPS);
  QVERIFY(named);
  // The call above asked for LPS, which would have turned the 10 into -10. An unchanged +10 shows
  // that the marker in the file was followed.
  QCOMPARE(secondPoint(named), QList<double>() << 10.0 << 0.0 << 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::logicRefusesDamagedFiles()
{
  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  // Counted once the logic has its scene, so that nodes which might be added on attaching are not
  // taken for leftovers of a refused file.
  const int before = scene()->GetNumberOfNodes();
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!logic->AddModel(this->Folder.filePath("missing.vtk").toUtf8().constData(), 1, messages));
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  const QString damaged = this->Folder.filePath("damaged.vtk");
  // Broken in two ways: the header promises three points but the coordinates of only one follow,
  // and the triangle refers to point 9, where the valid indexes would be 0 to 2.
  QVERIFY(writeText(damaged, "# vtk DataFile Version 3.0\nx\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0 0\n"
                             "POLYGONS 1 4\n3 0 1 9\n"));
  // Without this, the message about the missing file would still be in the collection and would
  // satisfy the count below, whatever happened with the damaged one.
  messages->ClearMessages();
  QVERIFY(!logic->AddModel(damaged.toUtf8().constData(), 1, messages));
  QVERIFY(messages->GetNumberOfMessages() > 0);
  // One comparison covers both refusals. A model, display or storage node left behind by either of
  // them would raise the number.
  QCOMPARE(scene()->GetNumberOfNodes(), before);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::everyOfferedFileTypeLoads()
{
  // Every type the reader's filter and the storage node's lists offer is
  // read: a tetrahedron written in each type written, and a square in the
  // types only read, load as models with their points.
  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  qTarnelModelsReader reader(logic);
  vtkNew<vtkKSDLModelStorageNode> types;
  const QStringList offered = qTarnelGUITestFiles::nameFilterExtensions(reader.extensions());
  const QStringList readable = qTarnelGUITestFiles::fileTypeExtensions(types->GetSupportedReadFileTypes());
  const QStringList writable = qTarnelGUITestFiles::fileTypeExtensions(types->GetSupportedWriteFileTypes());
  // Equal sizes together with the containment check in the loop below tie the two lists to each
  // other. A type the storage node reads but the reader does not offer shows up here as a
  // difference in size.
  QCOMPARE(offered.size(), readable.size());
  // Writable types are checked as well, because the main loop further down runs over the readable
  // ones only. A type that can be written but not read would be passed over there without notice.
  for (const QString& extension : offered + writable)
  {
    QVERIFY2(readable.contains(extension), qPrintable(extension + " is offered but not in the storage node's list"));
  }
  const QString tetrahedron = this->Folder.filePath("tetrahedron.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(tetrahedron));
  // Read with the default coordinate system argument, 1, which is also what the loop passes. The
  // points of a file read back can therefore be compared directly with those of this source.
  vtkKSDLModelNode* source = logic->AddModel(tetrahedron.toUtf8().constData());
  QVERIFY(source);
  // The same tetrahedron as an unstructured grid, for the grid formats.
  vtkNew<vtkAppendFilter> toGrid;
  // vtkAppendFilter gives an unstructured grid whatever data sets go in, so with a single input it
  // serves as a converter.
  toGrid->AddInputData(source->GetMesh());
  toGrid->Update();
  vtkNew<vtkKSDLModelNode> grid;
  grid->SetAndObserveMesh(toGrid->GetOutput());
  // Problems are gathered and checked once at the end, so that one run names every extension that
  // fails. An assertion inside the loop would stop at the first.
  QStringList failures;
  for (const QString& extension : readable)
  {
    const QString path = this->Folder.filePath("offered" + extension);
    if (writable.contains(extension))
    {
      vtkNew<vtkKSDLModelStorageNode> writer;
      writer->SetFileName(path.toUtf8().constData());
      // The grid goes to .vtu only; all other writable types get the surface model. Both hold the
      // same four points, so the checks below apply to either.
      if (!writer->WriteData(extension == ".vtu" ? grid.GetPointer() : source))
      {
        failures << extension + ": not written (" +
                      QString::fromStdString(writer->GetUserMessages()->GetAllMessagesAsString()) + ")";
        // Nothing is read back after a failed write. The failure is already noted, and a second
        // report for the same extension would hide the cause.
        continue;
      }
    }
    else if (extension == ".ucd")
    {
      // The first line announces 4 points and 1 cell, followed by three zero counts for data. The
      // points are numbered from 1, and the last line is the tetrahedron that uses all four of
      // them.
      QVERIFY(writeText(path, "4 1 0 0 0\n1 0 0 0\n2 10 0 0\n3 0 20 0\n4 0 0 30\n1 1 tet 1 2 3 4\n"));
    }
    else
    {
      // MOVIE.BYU (.g, .byu): a square of two triangles.
      QVERIFY(writeText(path, "1 4 2 6\n1 2\n1 2 3 4 2 3 4 5 3 0 5 3\n1 2 -3 1 3 -4\n"));
    }
    // A new collection for each extension keeps the reasons apart, so that a failure is reported
    // with its own messages only.
    vtkNew<vtkKSDLMessageCollection> messages;
    vtkKSDLModelNode* model = logic->AddModel(path.toUtf8().constData(), 1, messages);
    if (!model)
    {
      failures << extension + ": " + QString::fromStdString(messages->GetAllMessagesAsString());
    }
    else if (model->GetMesh()->GetNumberOfPoints() != 4)
    {
      failures << extension + QString(": %1 points").arg(model->GetMesh()->GetNumberOfPoints());
    }
    else if (writable.contains(extension) &&
             vtkMath::Distance2BetweenPoints(model->GetMesh()->GetPoint(1), source->GetMesh()->GetPoint(1)) > 1e-12)
    {
      // The limit of 1e-12 is for the squared distance, so a shift of up to 1e-6 in the second
      // point is accepted as rounding. A file read in the wrong system would put that point 20
      // units away, at -10 instead of 10 or the reverse.
      failures << extension + ": the points moved";
    }
  }
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::surfaceFormatsTakeStripsAndRefuseLines_data()
{
  QTest::addColumn<QString>("extension");
  QTest::addColumn<bool>("lines");
  // Triangle strips, as the model maker makes its surfaces, are written as
  // their triangles; lines have no place in a file of surfaces.
  QTest::newRow("strips as PLY") << ".ply" << false;
  QTest::newRow("strips as OBJ") << ".obj" << false;
  QTest::newRow("strips as STL") << ".stl" << false;
  QTest::newRow("lines as PLY") << ".ply" << true;
  QTest::newRow("lines as STL") << ".stl" << true;
}

void qTarnelModelsModuleTest::surfaceFormatsTakeStripsAndRefuseLines()
{
  QFETCH(QString, extension);
  QFETCH(bool, lines);
  vtkNew<vtkPoints> points;
  // Makes three pairs of points, from (0, 0, 0) and (0, 10, 0) to (20, 0, 10) and (20, 10, 10).
  // Taken in this order they zigzag, as a triangle strip needs: six points make 6 - 2 = 4
  // triangles.
  for (int i = 0; i <= 2; ++i)
  {
    points->InsertNextPoint(10.0 * i, 0, 5.0 * i);
    points->InsertNextPoint(10.0 * i, 10, 5.0 * i);
  }
  vtkNew<vtkCellArray> cells;
  // The same six indexes serve both cases. Whether they mean one strip or one line of five
  // segments depends on the slot of the poly data they are put in below.
  cells->InsertNextCell({ 0, 1, 2, 3, 4, 5 });
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  if (lines)
  {
    mesh->SetLines(cells);
  }
  else
  {
    mesh->SetStrips(cells);
  }
  vtkNew<vtkKSDLModelNode> model;
  model->SetAndObservePolyData(mesh);
  const QString path = this->Folder.filePath("surface" + extension);
  // The old content matters for the refused case: it lets the test show that WriteData() leaves an
  // existing file as it was when the mesh cannot be stored.
  QVERIFY(writeText(path, "older file"));
  vtkNew<vtkKSDLModelStorageNode> writer;
  writer->SetFileName(path.toUtf8().constData());
  const bool written = writer->WriteData(model) != 0;
  // Fetched before the branch, since both outcomes need the text: the refusal is judged by it, and
  // an unexpected failure to write strips is reported with it.
  const QString messages = QString::fromStdString(writer->GetUserMessages()->GetAllMessagesAsString());
  if (lines)
  {
    QVERIFY(!written);
    // The user has to be told the true reason. The second half makes sure that a refused kind of
    // cell is not put down to a full disk.
    QVERIFY2(messages.contains("hold surfaces only") && !messages.contains("disk full"), qPrintable(messages));
    QFile older(path);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older file"));
    // The refused case ends here, as there is no new file to read back.
    return;
  }
  QVERIFY2(written, qPrintable(messages));
  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  vtkKSDLModelNode* back = logic->AddModel(path.toUtf8().constData());
  QVERIFY(back);
  vtkNew<vtkTriangleFilter> triangles;
  // The expected number of triangles is worked out by VTK from the mesh itself, independently of
  // the writer. For this strip it is four, and the file read back must have as many polygons.
  triangles->SetInputData(mesh);
  triangles->Update();
  QCOMPARE(back->GetPolyData()->GetNumberOfPolys(), triangles->GetOutput()->GetNumberOfPolys());
  double expected[6];
  double read[6];
  // Bounds are compared instead of single points, because a surface format may repeat or reorder
  // points. They also show a mixed-up coordinate system: x would run from -20 to 0 instead of 0 to
  // 20.
  mesh->GetBounds(expected);
  back->GetPolyData()->GetBounds(read);
  for (int i = 0; i < 6; ++i)
  {
    // Coordinates pass through single precision or text in such files, so a difference below 1e-5
    // is let through. The message names the bound, in the VTK order xmin, xmax, ymin, ymax, zmin,
    // zmax.
    QVERIFY2(qAbs(read[i] - expected[i]) < 1e-5,
      qPrintable(QString("bound %1: %2 instead of %3").arg(i).arg(read[i]).arg(expected[i])));
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::readerConfidence_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("confidence");
  QTest::newRow("polydata") << "mesh.vtk" << QByteArray("# vtk DataFile Version 3.0\nx\nASCII\nDATASET POLYDATA\n")
                            << 0.6;
  // The extension is the same as in the row above, so the answer has to come from the content: the
  // DATASET line decides between a mesh, 0.6, and an image, which is not for this reader, 0.
  QTest::newRow("structured points") << "image.vtk"
                                     << QByteArray("# vtk DataFile Version 3.0\nx\nASCII\nDATASET STRUCTURED_POINTS\n")
                                     << 0.0;
  QTest::newRow("stl") << "mesh.stl" << QByteArray("solid x\n") << 0.54;
  QTest::newRow("other") << "mesh.txt" << QByteArray("x") << 0.0;
}

void qTarnelModelsModuleTest::readerConfidence()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(double, confidence);
  const QString path = this->Folder.filePath(name);
  // The contents are mere beginnings of files. That is enough because the reader is asked for its
  // confidence only, and nothing is loaded.
  QVERIFY(writeText(path, content));
  // No logic is passed, so judging a file must work without one. Loading does not, as
  // readerLoadsNamesAndMessages() checks.
  qTarnelModelsReader reader;
  // QCOMPARE compares doubles with a small relative tolerance, so 0.54 need not match to the last
  // bit. Where 0 is expected that tolerance shrinks to nothing, and only an exact zero passes.
  QCOMPARE(reader.canLoadFileConfidence(path), confidence);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::readerLoadsNamesAndMessages()
{
  const QString file = this->Folder.filePath("tetra.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(file));
  qTarnelModelsReader noLogic;
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  // The file is good and the properties are complete, so the missing logic is the one reason for
  // this refusal.
  QVERIFY(!noLogic.load(properties));

  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  qTarnelModelsReader reader(logic);
  reader.setKSDLScene(scene());
  QCOMPARE(reader.fileType(), QString("ModelFile"));
  // Default: LPS.
  QVERIFY(reader.load(properties));
  // loadedNodes() holds node IDs, not pointers, so the model is looked up in the scene. The reader
  // must therefore have loaded into this same scene.
  vtkKSDLModelNode* first =
    vtkKSDLModelNode::SafeDownCast(scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(first);
  QCOMPARE(secondPoint(first)[0], -10.0);
  // RAS, and a name taken already.
  properties["coordinateSystem"] = vtkKSDLStorageNode::CoordinateSystemRAS;
  // The first model took this name from its file. Asking for it again brings about the clash that
  // the reader has to settle.
  properties["name"] = "tetra";
  QVERIFY(reader.load(properties));
  vtkKSDLModelNode* second =
    vtkKSDLModelNode::SafeDownCast(scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(second && second != first);
  QCOMPARE(secondPoint(second)[0], 10.0);
  // The wanted name is adapted, not dropped: the result must differ from tetra, yet still begin
  // with it.
  QVERIFY(QString(second->GetName()) != "tetra");
  QVERIFY(QString(second->GetName()).startsWith("tetra"));

  // Only the latest load's messages are kept.
  properties["fileName"] = this->Folder.filePath("missing.vtk");
  QVERIFY(!reader.load(properties));
  // The list must be emptied by the failed load. Otherwise the ID of the second model would still
  // be there and would seem to come from the missing file.
  QVERIFY(reader.loadedNodes().isEmpty());
  const int failures = reader.userMessages()->GetNumberOfMessages();
  QVERIFY(failures > 0);
  // The properties object is reused, so the RAS choice and the taken name are still set. Only the
  // file name is put right, which makes the load succeed again.
  properties["fileName"] = file;
  QVERIFY(reader.load(properties));
  // Only errors are counted, since a load that succeeds may still leave a message of a lesser
  // kind. Any error found here would be a leftover of the failed load.
  QCOMPARE(reader.userMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::optionsWidgetCoordinateSystem()
{
  qTarnelModelsIOOptionsWidget widget;
  // As long as nothing has been chosen the key is missing altogether. The reader then falls back
  // on its own default, the case readerLoadsNamesAndMessages() covers with its first load.
  QVERIFY(!widget.properties().contains("coordinateSystem"));
  QComboBox* box = widget.findChild<QComboBox*>("coordinateSystemComboBox");
  QVERIFY(box);
  QCOMPARE(box->count(), 3);
  // Entries are addressed by position: 0 is the default, 1 is LPS and 2 is RAS. Reordering the box
  // means changing these lines as well.
  box->setCurrentIndex(2);
  QCOMPARE(widget.properties().value("coordinateSystem").toInt(), int(vtkKSDLStorageNode::CoordinateSystemRAS));
  box->setCurrentIndex(1);
  QCOMPARE(widget.properties().value("coordinateSystem").toInt(), int(vtkKSDLStorageNode::CoordinateSystemLPS));
  box->setCurrentIndex(0);
  QVERIFY(widget.properties().contains("coordinateSystem"));
  // Going back to the first entry does not take the key out again. It stays and now holds the
  // value that stands for the default, so an untouched widget and a reset one give different
  // properties.
  QCOMPARE(widget.properties().value("coordinateSystem").toInt(),
    vtkKSDLStorageNode::GetCoordinateSystemTypeFromString("Default"));
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::moduleRegistrationsAndPanel()
{
  qTarnelModelsModule module;
  // The module is set up by hand, with initialize() before the scene is set. ModelsPanel does the
  // same for the later tests.
  module.initialize(qTarnelApplication::application()->applicationLogic());
  module.setKSDLScene(scene());
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLModelNode"
                                                       << "vtkKSDLModelDisplayNode");
  qTarnelIOManager* ioManager = qTarnelApplication::application()->ioManager();
  bool readerFound = false;
  for (qTarnelFileReader* reader : ioManager->readers("ModelFile"))
  {
    // More than one reader may answer to the type ModelFile, so a find is kept for the rest of the
    // loop and a single reader of this class is enough.
    readerFound = readerFound || qobject_cast<qTarnelModelsReader*>(reader);
  }
  QVERIFY(readerFound);
  QVERIFY(!ioManager->writers("ModelFile").isEmpty());

  const QString file = this->Folder.filePath("tetra.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(file));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  // Loading goes through the I/O manager, not through a reader made here, so the registration
  // itself is put to use.
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(ioManager->loadNodesAndGetFirst("ModelFile", properties));
  QVERIFY(model);

  qTarnelModelsModuleWidget* panel = dynamic_cast<qTarnelModelsModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  // enter() picks the current model by itself: nothing has been selected in the tree so far, yet
  // the checks below find the loaded model there and its display node in the display section.
  panel->enter();
  qKSDLSubjectHierarchyTreeView* tree = panel->findChild<qKSDLSubjectHierarchyTreeView*>("SubjectHierarchyTreeView");
  QVERIFY(tree);
  QVERIFY(tree->currentNode() == model);
  qKSDLModelDisplayNodeWidget* display = panel->findChild<qKSDLModelDisplayNodeWidget*>("ModelDisplayWidget");
  QVERIFY(display);
  QVERIFY(display->ksdlDisplayNode() == model->GetDisplayNode());
  // Switched off and then on again, so that both calls have to change the node. A check of the
  // visible state alone could pass with its initial value.
  display->setVisibility(false);
  QCOMPARE(model->GetDisplayNode()->GetVisibility(), 0);
  display->setVisibility(true);
  QCOMPARE(model->GetDisplayNode()->GetVisibility(), 1);
  // The current node is taken away first, so the model found afterwards can only have been
  // selected by setEditedNode(). It is given the display node and has to find the model that node
  // belongs to.
  tree->setCurrentNode(nullptr);
  QVERIFY(panel->setEditedNode(model->GetDisplayNode()));
  QVERIFY(tree->currentNode() == model);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetShowsFirstItem()
{
  vtkKSDLModelNode* first = addModel("First");
  vtkKSDLModelNode* second = addModel("Second");
  qKSDLModelDisplayNodeWidget widget;
  QVERIFY(!widget.clippingConfigurationButtonVisible());
  widget.setKSDLScene(scene());
  // A scene alone is not enough to edit anything. The widget stays disabled until an item brings
  // it a display node.
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.currentSubjectHierarchyItemID(), vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);

  // The spy is set up before the first selection so as to catch its signal. At least one is asked
  // for, not exactly one, because the refresh of the controls may add more.
  QSignalSpy changed(&widget, SIGNAL(displayNodeChanged()));
  widget.setCurrentSubjectHierarchyItemID(itemOf(first));
  QVERIFY(widget.ksdlDisplayNode() == first->GetDisplayNode());
  QVERIFY(widget.ksdlModelDisplayNode() == first->GetModelDisplayNode());
  QVERIFY(widget.isEnabled());
  QVERIFY(changed.count() >= 1);
  // The same single item again changes nothing.
  changed.clear();
  widget.setCurrentSubjectHierarchyItemID(itemOf(first));
  QCOMPARE(changed.count(), 0);

  // Item 0 is stored, the shown node stays.
  widget.setCurrentSubjectHierarchyItemID(0);
  QCOMPARE(widget.currentSubjectHierarchyItemIDs(), QList<vtkIdType>() << 0);
  QVERIFY(widget.ksdlDisplayNode() == first->GetDisplayNode());

  // An empty list keeps the shown node, and edits reach no node.
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << itemOf(second) << itemOf(first));
  // The first item of the list decides which node is shown. Here second stands before first, so it
  // takes over although first was the node shown until now.
  QVERIFY(widget.ksdlDisplayNode() == second->GetDisplayNode());
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>());
  QVERIFY(widget.ksdlDisplayNode() == second->GetDisplayNode());
  widget.setOpacity(0.25);
  QCOMPARE(first->GetDisplayNode()->GetOpacity(), 1.0);
  QCOMPARE(second->GetDisplayNode()->GetOpacity(), 1.0);

  // The controls follow the shown node.
  widget.setCurrentSubjectHierarchyItemID(itemOf(first));
  first->GetDisplayNode()->SetVisibility2D(0);
  first->GetDisplayNode()->SetSliceIntersectionThickness(4);
  // No widget call lies between the changes of the node and these reads. The controls can only
  // have followed the modified events of the shown node.
  QVERIFY(!widget.sliceIntersectionVisible());
  QCOMPARE(widget.sliceIntersectionThickness(), 4);
  first->GetDisplayNode()->SetVisibility(0);
  QVERIFY(!widget.visibility());

  // A non-model node shows nothing: the widget disables itself.
  widget.setKSDLDisplayNode(nullptr);
  QVERIFY(!widget.isEnabled());
  // With no node at all the typed getter has to return null too, so a caller can use it as the
  // test for a model being shown.
  QVERIFY(!widget.ksdlModelDisplayNode());
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetEditsTheWholeSelection()
{
  vtkKSDLModelNode* first = addModel("First");
  vtkKSDLModelNode* second = addModel("Second");
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  // The display node is made beforehand because the widget makes none for a folder in a mixed
  // selection. The bare folder further down checks that case.
  vtkKSDLFolderDisplayNode* folderDisplay = vtkKSDLFolderDisplayNode::AddDisplayNodeForItem(shNode, folder);
  QVERIFY(folderDisplay);
  const vtkIdType bareFolder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "No display");

  qKSDLModelDisplayNodeWidget widget;
  widget.setKSDLScene(scene());
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << itemOf(first) << itemOf(second) << folder);
  // The first item is shown, but the setters below must reach all three. That is why the second
  // model and the folder are checked after each change and not only the shown node.
  QVERIFY(widget.ksdlDisplayNode() == first->GetDisplayNode());

  widget.setVisibility(false);
  QCOMPARE(first->GetDisplayNode()->GetVisibility(), 0);
  QCOMPARE(second->GetDisplayNode()->GetVisibility(), 0);
  QCOMPARE(folderDisplay->GetVisibility(), 0);
  widget.setOpacity(0.4);
  QCOMPARE(first->GetDisplayNode()->GetOpacity(), 0.4);
  QCOMPARE(second->GetDisplayNode()->GetOpacity(), 0.4);
  QCOMPARE(folderDisplay->GetOpacity(), 0.4);

  // Slice display mode and backface offsets reach model display nodes only.
  widget.setSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayProjection);
  QCOMPARE(first->GetModelDisplayNode()->GetSliceDisplayMode(), int(vtkKSDLModelDisplayNode::SliceDisplayProjection));
  QCOMPARE(second->GetModelDisplayNode()->GetSliceDisplayMode(), int(vtkKSDLModelDisplayNode::SliceDisplayProjection));
  widget.setBackfaceSaturationOffset(0.3);
  // The offset is an array in the order hue, saturation, value. The setter replaces index 1 alone,
  // so it has to read the other two from each node and write them back.
  QCOMPARE(first->GetModelDisplayNode()->GetBackfaceColorHSVOffset()[1], 0.3);
  QCOMPARE(second->GetModelDisplayNode()->GetBackfaceColorHSVOffset()[1], 0.3);
  // The hue is kept.
  QCOMPARE(second->GetModelDisplayNode()->GetBackfaceColorHSVOffset()[0], -0.05);

  widget.setSliceIntersectionThickness(5);
  QCOMPARE(second->GetDisplayNode()->GetSliceIntersectionThickness(), 5);
  QCOMPARE(folderDisplay->GetSliceIntersectionThickness(), 5);
  widget.setSliceIntersectionOpacity(0.5);
  QCOMPARE(first->GetDisplayNode()->GetSliceIntersectionOpacity(), 0.5);
  widget.setSliceIntersectionVisible(false);
  QCOMPARE(second->GetDisplayNode()->GetVisibility2D(), 0);

  QSignalSpy clipping(&widget, SIGNAL(clippingToggled(bool)));
  widget.setClipping(true);
  // Emitted after the nodes were written (the refresh of the shown node's
  // check box may write and emit once more).
  QVERIFY(clipping.count() >= 1);
  // Taken from the first signal, since a later one may come from the refresh of the check box. The
  // argument is the requested state.
  QVERIFY(clipping.first().first().toBool());
  QCOMPARE(first->GetDisplayNode()->GetClipping(), 1);
  QCOMPARE(second->GetDisplayNode()->GetClipping(), 1);

  // A folder without a display node contributes no node (and gets none).
  const int displayNodes = scene()->GetNumberOfNodesByClass("vtkKSDLFolderDisplayNode");
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << itemOf(second) << bareFolder);
  // Any setter would do here. The edge colour shows that the model beside the bare folder is still
  // written: red 255 arrives in the node as 1.0.
  widget.setEdgeColor(QColor(255, 0, 0));
  QCOMPARE(second->GetDisplayNode()->GetEdgeColor()[0], 1.0);
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLFolderDisplayNode"), displayNodes);
  QVERIFY(!vtkKSDLDisplayNode::SafeDownCast(shNode->GetItemDataNode(bareFolder)));

  // The controls of the shown node write to the others of the selection.
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << itemOf(first) << itemOf(second));
  // The width is set on the node, not through the widget. The shown node's event updates the
  // slider, and the change of the slider is then written to the whole selection, which is how
  // second gets its 7.
  first->GetDisplayNode()->SetLineWidth(7.0);
  QCOMPARE(second->GetDisplayNode()->GetLineWidth(), 7.0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetFolderItem()
{
  vtkKSDLModelNode* model = addModel("In folder");
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  // The model is made a child of the folder so that the test can tell an edit of the folder's own
  // display node from one passed down to its content.
  shNode->SetItemParent(itemOf(model), folder);
  // The folder must start without a display node, or the one found after the selection would prove
  // nothing.
  QVERIFY(!vtkKSDLDisplayNode::SafeDownCast(shNode->GetItemDataNode(folder)));

  qKSDLModelDisplayNodeWidget widget;
  widget.setKSDLScene(scene());
  // A folder selected alone is the case in which a display node is created for it. In a list
  // together with a model, as in displayWidgetEditsTheWholeSelection(), a bare folder is left
  // without one.
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << folder);
  // The folder gets its display node, and the widget shows it.
  vtkKSDLFolderDisplayNode* folderDisplay = vtkKSDLFolderDisplayNode::SafeDownCast(shNode->GetItemDataNode(folder));
  QVERIFY(folderDisplay);
  QVERIFY(widget.ksdlDisplayNode() == folderDisplay);
  // The shown node belongs to a folder, so the getter for model display nodes gives null. Controls
  // that need a model, such as the slice display mode, are switched off while the widget as a
  // whole stays enabled.
  QVERIFY(!widget.ksdlModelDisplayNode());
  QVERIFY(widget.isEnabled());
  QComboBox* mode = widget.findChild<QComboBox*>("SliceDisplayModeComboBox");
  QVERIFY(mode && !mode->isEnabled());

  widget.setColor(QColor(0, 255, 0));
  widget.setOpacity(0.6);
  widget.setVisibility(false);
  QCOMPARE(folderDisplay->GetColor()[1], 1.0);
  QCOMPARE(folderDisplay->GetOpacity(), 0.6);
  QCOMPARE(folderDisplay->GetVisibility(), 0);
  // The model in it is left as it was.
  QCOMPARE(model->GetDisplayNode()->GetOpacity(), 1.0);
  QCOMPARE(model->GetDisplayNode()->GetVisibility(), 1);
  // Slice display mode goes to model display nodes only.
  widget.setSliceDisplayMode(1);
  // Had the call been passed down to the folder's content, the mode would now be 1.
  QCOMPARE(model->GetModelDisplayNode()->GetSliceDisplayMode(), 0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetDistanceEncodedProjection()
{
  vtkKSDLModelNode* plain = addModel("Plain");
  vtkKSDLModelNode* colored = addModel("Colored");
  // Only one of the two models has a colour table beforehand. This separates filling in a missing
  // table, which is wanted, from replacing one the user chose, which is not.
  colored->GetModelDisplayNode()->SetAndObserveDistanceEncodedProjectionColorNodeID("vtkKSDLColorTableNodeRainbow");
  qKSDLModelDisplayNodeWidget widget;
  widget.setKSDLScene(scene());
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << itemOf(plain) << itemOf(colored));
  widget.setSliceDisplayMode(vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection);
  // plain had no table when the mode was set, and the mode cannot colour by distance without one,
  // so the setter supplied a default. The table of colored is left alone below.
  QCOMPARE(QString(plain->GetModelDisplayNode()->GetDistanceEncodedProjectionColorNodeID()),
    QString("vtkKSDLProceduralColorNodeRedGreenBlue"));
  QCOMPARE(QString(colored->GetModelDisplayNode()->GetDistanceEncodedProjectionColorNodeID()),
    QString("vtkKSDLColorTableNodeRainbow"));
  QCOMPARE(plain->GetModelDisplayNode()->GetSliceDisplayMode(),
    int(vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection));
  // The thickness applies to intersections only; the colour table to mode 2.
  QSpinBox* thickness = widget.findChild<QSpinBox*>("SliceIntersectionThicknessSpinBox");
  QVERIFY(thickness && !thickness->isEnabled());
  QWidget* table = widget.findChild<QWidget*>("DistanceToColorNodeComboBox");
  QVERIFY(table && table->isEnabled());

  // The colour table goes to the shown node only.
  widget.setDistanceToColorNode(nullptr);
  // plain is the first item and therefore the shown node. The mode above went to both models,
  // whereas the table is a choice for one node, so colored keeps its own.
  QVERIFY(!plain->GetModelDisplayNode()->GetDistanceEncodedProjectionColorNodeID());
  QCOMPARE(QString(colored->GetModelDisplayNode()->GetDistanceEncodedProjectionColorNodeID()),
    QString("vtkKSDLColorTableNodeRainbow"));

  // The reference is kept in the scene file.
  std::string text;
  QVERIFY(scene()->WriteToKSDL(text));
  // plain lost its reference just before, so the entry found in the text can only be that of
  // colored.
  QVERIFY(QString::fromStdString(text).contains("distanceEncodedProjectionColor=vtkKSDLColorTableNodeRainbow"));
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetColor()
{
  vtkKSDLModelNode* same = addModel("Same");
  vtkKSDLModelNode* other = addModel("Other");
  // Both models start with scalar colouring on and differ in colour only. The red requested below
  // is then a change for one of them and nothing new for the other.
  same->GetDisplayNode()->SetColor(1.0, 0.0, 0.0);
  same->GetDisplayNode()->SetScalarVisibility(1);
  other->GetDisplayNode()->SetColor(0.0, 0.0, 1.0);
  other->GetDisplayNode()->SetScalarVisibility(1);
  qKSDLModelDisplayNodeWidget widget;
  widget.setKSDLScene(scene());
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << itemOf(same) << itemOf(other));
  widget.setColor(QColor(255, 0, 0));
  // The node that has the colour already keeps its scalar colouring.
  QCOMPARE(same->GetDisplayNode()->GetScalarVisibility(), 1);
  // A colour that really changes switches scalar colouring off, since colours taken from scalars
  // would hide the new one.
  QCOMPARE(other->GetDisplayNode()->GetScalarVisibility(), 0);
  QCOMPARE(other->GetDisplayNode()->GetColor()[0], 1.0);
  QCOMPARE(other->GetDisplayNode()->GetColor()[2], 0.0);

  // Components above 1 are shown as 1.
  same->GetDisplayNode()->SetColor(2.0, 0.5, 0.0);
  ctkColorPickerButton* picker = widget.findChild<ctkColorPickerButton*>("ColorPickerButton");
  QVERIFY(picker);
  // Taken as it is, 2.0 would give 510, which is outside the 0 to 255 of a QColor. Limited to 1
  // first, it gives 255.
  QCOMPARE(picker->color().red(), 255);
  // The limit is for showing only. The refresh of the button must not write its 1.0 back into the
  // node.
  QCOMPARE(same->GetDisplayNode()->GetColor()[0], 2.0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetRepresentation_data()
{
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("representation");
  QTest::addColumn<int>("edges");
  // The index is the position in the combo box. Entries 2 and 3 share one representation and
  // differ in the edge flag alone, so representation and box index are not the same number.
  QTest::newRow("points") << 0 << int(vtkKSDLDisplayNode::PointsRepresentation) << 0;
  QTest::newRow("wireframe") << 1 << int(vtkKSDLDisplayNode::WireframeRepresentation) << 0;
  QTest::newRow("surface") << 2 << int(vtkKSDLDisplayNode::SurfaceRepresentation) << 0;
  QTest::newRow("surface with edges") << 3 << int(vtkKSDLDisplayNode::SurfaceRepresentation) << 1;
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetRepresentation()
{
  QFETCH(int, index);
  QFETCH(int, representation);
  QFETCH(int, edges);
  vtkKSDLModelNode* model = addModel("Shape");
  vtkKSDLDisplayNode* display = model->GetDisplayNode();
  // The start state always differs from the wanted one, or there would be no event to count. Row 2
  // starts as points with edges on, row 3 as a surface without edges, and rows 0 and 1 as a
  // surface, which their own representation replaces.
  display->SetRepresentation(
    index == 2 ? vtkKSDLDisplayNode::PointsRepresentation : vtkKSDLDisplayNode::SurfaceRepresentation);
  display->SetEdgeVisibility(index == 3 ? 0 : 1);
  qKSDLModelDisplayNodeWidget widget;
  widget.setKSDLScene(scene());
  widget.setCurrentSubjectHierarchyItemID(itemOf(model));
  ModifiedCounter counter(display);
  widget.setRepresentation(index);
  QCOMPARE(display->GetRepresentation(), representation);
  // The flag is compared for the two surface entries only. For points and wireframe the edges
  // column is not used, and the flag may keep its former value.
  if (index >= 2)
  {
    QCOMPARE(display->GetEdgeVisibility(), edges);
  }
  // Representation and edges change in one modified event.
  QCOMPARE(counter.Count, 1);
  // The widget must map the node's two properties back to one entry: surface with edges is 3,
  // surface without them 2.
  QComboBox* box = widget.findChild<QComboBox*>("RepresentationComboBox");
  QCOMPARE(box->currentIndex(), index);
  QWidget* edgeColor = widget.findChild<QWidget*>("EdgeColorPickerButton");
  // Each control is on only where it has an effect: edge colour for entry 3, point size for entry
  // 0 and line width for every entry but 0.
  QCOMPARE(edgeColor->isEnabled(), index == 3);
  QCOMPARE(widget.findChild<QWidget*>("PointSizeSliderWidget")->isEnabled(), index == 0);
  QCOMPARE(widget.findChild<QWidget*>("LineWidthSliderWidget")->isEnabled(), index != 0);
  // Other indexes write nothing.
  widget.setRepresentation(7);
  QCOMPARE(display->GetRepresentation(), representation);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetVisibleSides_data()
{
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("frontface");
  QTest::addColumn<int>("backface");
  QTest::newRow("all") << 0 << 0 << 0;
  // Culling hides a side, so the flags are the reverse of the choice: showing front faces culls
  // the back ones, which gives frontface 0 and backface 1.
  QTest::newRow("front-facing") << 1 << 0 << 1;
  QTest::newRow("back-facing") << 2 << 1 << 0;
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetVisibleSides()
{
  QFETCH(int, index);
  QFETCH(int, frontface);
  QFETCH(int, backface);
  vtkKSDLModelNode* model = addModel("Sides");
  vtkKSDLDisplayNode* display = model->GetDisplayNode();
  // Both flags start at 1, a state that no row asks for, so each row has at least one flag to
  // change. Row 0 has to change both.
  display->SetFrontfaceCulling(1);
  display->SetBackfaceCulling(1);
  qKSDLModelDisplayNodeWidget widget;
  widget.setKSDLScene(scene());
  widget.setCurrentSubjectHierarchyItemID(itemOf(model));
  ModifiedCounter counter(display);
  widget.setShowFaces(index);
  QCOMPARE(display->GetFrontfaceCulling(), frontface);
  QCOMPARE(display->GetBackfaceCulling(), backface);
  // Row 0 changes two flags, and two separate events would let observers see the state in between.
  // The pair must therefore arrive as one.
  QCOMPARE(counter.Count, 1);
  QCOMPARE(widget.findChild<QComboBox*>("ShowFacesComboBox")->currentIndex(), index);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetMaterial()
{
  vtkKSDLModelNode* first = addModel("Shiny");
  vtkKSDLModelNode* second = addModel("Dull");
  qKSDLModelDisplayNodeWidget widget;
  widget.setKSDLScene(scene());
  widget.setCurrentSubjectHierarchyItemIDs(QList<vtkIdType>() << itemOf(first) << itemOf(second));
  widget.setInterpolation(vtkKSDLDisplayNode::PhongInterpolation);
  QCOMPARE(first->GetDisplayNode()->GetInterpolation(), int(vtkKSDLDisplayNode::PhongInterpolation));
  QCOMPARE(second->GetDisplayNode()->GetInterpolation(), int(vtkKSDLDisplayNode::PhongInterpolation));
  widget.setLighting(false);
  QCOMPARE(first->GetDisplayNode()->GetLighting(), 0);
  QCOMPARE(second->GetDisplayNode()->GetLighting(), 0);
  // The box index is compared with the enumeration value itself, so the entries have to stand in
  // the order of the interpolation modes.
  QCOMPARE(widget.findChild<QComboBox*>("InterpolationComboBox")->currentIndex(),
    int(vtkKSDLDisplayNode::PhongInterpolation));
  QVERIFY(!widget.findChild<QCheckBox*>("LightingCheckBox")->isChecked());

  // An invalid interpolation is refused with a warning.
  QTest::ignoreMessage(QtWarningMsg,
    "void qKSDLModelDisplayNodeWidget::setInterpolation(int) failed: invalid interpolation mode 9");
  // The message announced above is not merely tolerated. Qt Test fails the function if that exact
  // text does not appear, so the signature and the refused value 9 are part of what is checked.
  widget.setInterpolation(9);
  QCOMPARE(first->GetDisplayNode()->GetInterpolation(), int(vtkKSDLDisplayNode::PhongInterpolation));

  // The shown node's material reaches the editor.
  first->GetDisplayNode()->SetSpecular(0.7);
  first->GetDisplayNode()->SetPower(30.0);
  // A material change made on the shown node stays there. This differs from the line width in
  // displayWidgetEditsTheWholeSelection(), which is passed on to the rest of the selection.
  QCOMPARE(second->GetDisplayNode()->GetSpecular(), 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::displayWidgetConfigureButton()
{
  qKSDLModelDisplayNodeWidget widget;
  QPushButton* button = widget.findChild<QPushButton*>("ConfigureClippingPushButton");
  QVERIFY(button);
  // isHidden() is asked because the widget itself is never shown here. isVisible() would be false
  // for the button whatever its setting.
  QVERIFY(button->isHidden());
  widget.setClippingConfigurationButtonVisible(true);
  QVERIFY(widget.clippingConfigurationButtonVisible());
  // Read once more through Qt's property system, which finds the value only under the declared
  // property name.
  QVERIFY(widget.property("clippingConfigurationButtonVisible").toBool());
  QSignalSpy clicked(&widget, SIGNAL(clippingConfigurationButtonClicked()));
  button->click();
  QCOMPARE(clicked.count(), 1);
  // Without a scene every setter does nothing.
  widget.setVisibility(false);
  // No check follows because there is no node to look at. The two calls pass by returning
  // normally.
  widget.setOpacity(0.1);
}

namespace
{
/// The Models panel of a module set up on the application's scene.
struct ModelsPanel
{
  // Repeats by hand the set-up of a module, then finds the parts of its panel by object name and
  // type. Renaming a part in the panel's form leaves its pointer null here and fails the tests
  // that use it.
  ModelsPanel()
  {
    this->Module.initialize(qTarnelApplication::application()->applicationLogic());
    this->Module.setKSDLScene(scene());
    this->Panel = dynamic_cast<qTarnelModelsModuleWidget*>(this->Module.widgetRepresentation());
    // Without a panel there is nothing to search. The pointers stay null and valid() reports it,
    // so the constructor itself does not have to fail.
    if (this->Panel)
    {
      this->Tree = this->Panel->findChild<qKSDLSubjectHierarchyTreeView*>("SubjectHierarchyTreeView");
      this->Display = this->Panel->findChild<qKSDLModelDisplayNodeWidget*>("ModelDisplayWidget");
      this->Information = this->Panel->findChild<ctkCollapsibleButton*>("InformationButton");
      this->Info = this->Panel->findChild<qKSDLModelInfoWidget*>("KSDLModelInfoWidget");
      this->Clipping = this->Panel->findChild<ctkCollapsibleButton*>("ClippingButton");
      this->ClipCombo = this->Panel->findChild<qKSDLNodeComboBox*>("ClipModelsNodeComboBox");
      this->LegendBox = this->Panel->findChild<ctkCollapsibleGroupBox*>("ColorLegendCollapsibleGroupBox");
      this->Legend = this->Panel->findChild<qKSDLColorLegendDisplayNodeWidget*>("ColorLegendDisplayNodeWidget");
    }
  }
  // To be verified before any other member is used. False means that the panel or at least one of
  // its parts was not found.
  bool valid() const
  {
    return this->Panel && this->Tree && this->Display && this->Information && this->Info && this->Clipping &&
           this->ClipCombo && this->LegendBox && this->Legend;
  }
  // The panel comes from this module, so the pointers below are to be used only while the struct
  // is alive.
  qTarnelModelsModule Module;
  qTarnelModelsModuleWidget* Panel = nullptr;
  qKSDLSubjectHierarchyTreeView* Tree = nullptr;
  qKSDLModelDisplayNodeWidget* Display = nullptr;
  ctkCollapsibleButton* Information = nullptr;
  qKSDLModelInfoWidget* Info = nullptr;
  ctkCollapsibleButton* Clipping = nullptr;
  qKSDLNodeComboBox* ClipCombo = nullptr;
  ctkCollapsibleGroupBox* LegendBox = nullptr;
  qKSDLColorLegendDisplayNodeWidget* Legend = nullptr;
};
} // namespace

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelEnterSelectsFirstModel()
{
  vtkKSDLModelNode* first = addModel("Alpha");
  vtkKSDLModelNode* second = addModel("Beta");
  {
    ModelsPanel panel;
    QVERIFY(panel.valid());
    QCOMPARE(panel.Panel->windowTitle(), QString("Models"));
    // Making the panel and giving it a scene selects nothing. The first model is chosen by
    // enter(), which keeps a panel that is not open from reacting to the scene.
    QVERIFY(!panel.Display->isEnabled());
    panel.Panel->enter();
    QVERIFY(panel.Tree->currentNode() == first);
    QVERIFY(panel.Display->ksdlDisplayNode() == first->GetDisplayNode());
    // Never taller than half the panel.
    QVERIFY(panel.Tree->minimumHeight() <= panel.Panel->sizeHint().height() / 2);
    // The upper limit alone would also be met by a height of zero, which would leave the tree no
    // room.
    QVERIFY(panel.Tree->minimumHeight() > 0);
    panel.Panel->exit();
    // Entering again keeps the current node.
    panel.Tree->setCurrentNode(second);
    panel.Panel->enter();
    QVERIFY(panel.Tree->currentNode() == second);
    panel.Panel->exit();
  }
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelLetsRemovedNodeGo()
{
  vtkKSDLModelNode* first = addModel("First");
  vtkKSDLModelNode* second = addModel("Second");
  // An opacity other than the initial 1 makes sure that the value read from the slider further
  // down came from this node.
  first->GetDisplayNode()->SetOpacity(0.4);
  ModelsPanel panel;
  QVERIFY(panel.valid());
  panel.Panel->enter();
  panel.Tree->setCurrentNode(first);
  QVERIFY(panel.Display->ksdlDisplayNode() == first->GetDisplayNode());
  QVERIFY(panel.Display->isEnabled());
  ctkSliderWidget* opacity = panel.Display->findChild<ctkSliderWidget*>("OpacitySliderWidget");
  QVERIFY(opacity);
  QCOMPARE(opacity->value(), 0.4);

  // Deleting the shown model: the section no longer shows (nor offers to
  // edit) the display node that went with it.
  vtkKSDLDisplayNode* firstDisplay = first->GetDisplayNode();
  // The display node goes first, through a pointer taken while the model still referred to it.
  // This is the removal the section has to notice, as it shows the display node and not the model.
  scene()->RemoveNode(firstDisplay);
  scene()->RemoveNode(first);
  QVERIFY(!panel.Display->ksdlDisplayNode());
  QVERIFY(!panel.Display->isEnabled());

  // Closing the scene lets the shown node go as well.
  panel.Tree->setCurrentNode(second);
  QVERIFY(panel.Display->ksdlDisplayNode() == second->GetDisplayNode());
  QVERIFY(panel.Display->isEnabled());
  // Clearing is a second way for the shown node to go and is checked apart from RemoveNode(). The
  // pointers first and second must not be used after this, so the last part adds new models.
  scene()->Clear(false);
  QVERIFY(!panel.Display->ksdlDisplayNode());
  QVERIFY(!panel.Display->isEnabled());

  // A node removed that is not the shown one changes nothing.
  vtkKSDLModelNode* third = addModel("Third");
  vtkKSDLModelNode* fourth = addModel("Fourth");
  panel.Tree->setCurrentNode(third);
  QVERIFY(panel.Display->ksdlDisplayNode() == third->GetDisplayNode());
  // Removes the display node of a model that is not current. The section must compare the removed
  // node with its own before letting go.
  scene()->RemoveNode(fourth->GetDisplayNode());
  QVERIFY(panel.Display->ksdlDisplayNode() == third->GetDisplayNode());
  QVERIFY(panel.Display->isEnabled());
  panel.Panel->exit();
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelSelectionFeedsSections()
{
  vtkKSDLModelNode* model = addModel("Informed");
  ModelsPanel panel;
  QVERIFY(panel.valid());
  panel.Panel->enter();
  // The information section starts collapsed. As long as it is, its widget is given no model, so
  // no mesh figures are worked out for a section nobody sees.
  QVERIFY(panel.Information->collapsed());
  panel.Panel->setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType>() << itemOf(model));
  // Collapsed: the information widget gets none.
  QVERIFY(!panel.Info->ksdlModelNode());
  // Opening the section hands over the selected model at once. No new selection is needed, so the
  // panel has to remember the items it was last given.
  panel.Information->setCollapsed(false);
  QVERIFY(panel.Info->ksdlModelNode() == model);

  // Only the scene item: no information, [scene item] to the display widget.
  const vtkIdType sceneItem = subjectHierarchy()->GetSceneItemID();
  panel.Panel->setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType>() << sceneItem);
  // The scene item has no model behind it. The model shown before must be dropped, not kept as if
  // it were still selected.
  QVERIFY(!panel.Info->ksdlModelNode());
  QCOMPARE(panel.Display->currentSubjectHierarchyItemIDs(), QList<vtkIdType>() << sceneItem);

  // Renaming the selected model (an item modified event) refreshes the sections.
  vtkKSDLModelNode* other = addModel("Other");
  panel.Tree->setCurrentNode(other);
  QVERIFY(panel.Info->ksdlModelNode() == other);
  panel.Tree->setCurrentNode(model);
  QVERIFY(panel.Info->ksdlModelNode() == model);
  // The model is taken out by hand to make a refresh visible, as only a refresh of the sections
  // can put it back. The same trick is used again after exit().
  panel.Info->setKSDLModelNode(static_cast<vtkKSDLModelNode*>(nullptr));
  // A change of an item that is not selected leaves the sections alone.
  other->SetName("Other renamed");
  QVERIFY(!panel.Info->ksdlModelNode());
  model->SetName("Renamed");
  QVERIFY(panel.Info->ksdlModelNode() == model);
  panel.Panel->exit();
  // After exit the item events are no longer observed.
  panel.Info->setKSDLModelNode(static_cast<vtkKSDLModelNode*>(nullptr));
  model->SetName("Renamed again");
  // The same kind of rename brought the model back a few lines earlier. That it no longer does
  // shows that exit() ended the observation.
  QVERIFY(!panel.Info->ksdlModelNode());
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelFolderDisablesClipping()
{
  vtkKSDLModelNode* model = addModel("Clipped");
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchy();
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Group");
  ModelsPanel panel;
  QVERIFY(panel.valid());
  // The items are given straight to the panel, without enter() and without the tree, so these
  // checks rest on the panel's own handling alone.
  panel.Panel->setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType>() << itemOf(model));
  QVERIFY(panel.Clipping->isEnabled());
  // The enabled state is checked with a model first. Otherwise the disabled state found for the
  // folder could simply be the initial one.
  QVERIFY(panel.ClipCombo->isEnabled());
  panel.Panel->setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType>() << folder);
  // Selecting the bare folder alone gave it a display node. That node is a folder's and not a
  // model's, so the clipping and colour legend sections are off for it.
  QVERIFY(vtkKSDLFolderDisplayNode::SafeDownCast(panel.Display->ksdlDisplayNode()));
  QVERIFY(!panel.Clipping->isEnabled());
  QVERIFY(!panel.LegendBox->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelClipping()
{
  vtkKSDLModelNode* model = addModel("Clip me");
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLClipNode"));
  QVERIFY(clip);
  ModelsPanel panel;
  QVERIFY(panel.valid());
  panel.Panel->setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType>() << itemOf(model));
  vtkKSDLModelDisplayNode* display = model->GetModelDisplayNode();
  // Choosing a node in the box is enough: the panel stores its ID in the display node of the
  // selected model, with no further step to apply it.
  panel.ClipCombo->setCurrentNode(clip);
  QCOMPARE(QString(display->GetClipNodeID()), QString(clip->GetID()));
  // The slots are called directly instead of clicking the controls, so the checks cover what the
  // slots write and not how the controls are connected.
  panel.Panel->onClipSelectedModelToggled(true);
  QCOMPARE(display->GetClipping(), 1);
  panel.Panel->onClippingCapVisibilityToggled(true);
  QVERIFY(display->GetClippingCapSurface());
  panel.Panel->onClippingCapOpacityChanged(0.25);
  QCOMPARE(display->GetClippingCapOpacity(), 0.25);
  panel.Panel->onClippingOutlineVisibilityToggled(true);
  QVERIFY(display->GetClippingOutline());
  // The display section's clipping check box reaches the node too.
  panel.Display->setClipping(false);
  // The panel's own slot had set this flag to 1. Both places edit the same property of the same
  // node, so either can undo the other.
  QCOMPARE(display->GetClipping(), 0);
  // The configure button opens the clipping section.
  panel.Clipping->setCollapsed(true);
  // The section was closed just before, so finding it open afterwards is the work of this slot.
  panel.Panel->onClippingConfigurationButtonClicked();
  QVERIFY(!panel.Clipping->collapsed());
  panel.ClipCombo->setCurrentNode(static_cast<vtkKSDLNode*>(nullptr));
  // Choosing no clip node removes the reference. It must not go on pointing to the node chosen
  // before.
  QVERIFY(!display->GetClipNodeID());
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelColorLegend()
{
  vtkKSDLModelNode* model = addModel("Legend");
  vtkKSDLColorTableNode* table =
    vtkKSDLColorTableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLColorTableNode", "Thickness colors"));
  QVERIFY(table);
  // The table needs its size before the entries are set, as the indexes 0 and 1 have to lie within
  // it.
  table->SetNumberOfColors(2);
  table->SetColor(0, "thin", 0.0, 0.0, 1.0, 1.0);
  table->SetColor(1, "thick", 1.0, 0.0, 0.0, 1.0);
  ModelsPanel panel;
  QVERIFY(panel.valid());
  panel.Panel->setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType>() << itemOf(model));
  // Without a colour table there is no legend to edit.
  QVERIFY(!panel.LegendBox->isEnabled());
  // The panel is not told about the table. It has to notice the change of the selected model's
  // display node and enable the legend box by itself, which the check below asks for.
  model->GetDisplayNode()->SetAndObserveColorNodeID(table->GetID());
  QVERIFY(model->GetDisplayNode()->GetColorNode() == table);
  QVERIFY(panel.LegendBox->isEnabled());
  // The box is enabled, yet there is no legend node. It is created when the box is opened, so
  // selecting a coloured model does not add nodes to the scene.
  QVERIFY(!vtkTarnelColorLogic::GetColorLegendDisplayNode(model->GetDisplayNode()));
  panel.LegendBox->setCollapsed(false);
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(model->GetDisplayNode());
  QVERIFY(legend);
  // The new legend starts hidden. Opening the section to look at its settings must not change what
  // the views show.
  QCOMPARE(legend->GetVisibility(), 0);
  QVERIFY(panel.Legend->ksdlColorLegendDisplayNode() == legend);
  const int legends = scene()->GetNumberOfNodesByClass("vtkKSDLColorLegendDisplayNode");
  // Closing and opening again has to find the legend made the first time. Comparing the number of
  // legend nodes shows that no second one was added.
  panel.LegendBox->setCollapsed(true);
  panel.LegendBox->setCollapsed(false);
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLColorLegendDisplayNode"), legends);
  QVERIFY(panel.Legend->ksdlColorLegendDisplayNode() == legend);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelShowAndHideAllModels()
{
  vtkKSDLModelNode* first = addModel("One");
  vtkKSDLModelNode* second = addModel("Two");
  ModelsPanel panel;
  QVERIFY(panel.valid());
  QPushButton* hide = panel.Panel->findChild<QPushButton*>("hideAllModelsButton");
  QPushButton* show = panel.Panel->findChild<QPushButton*>("showAllModelsButton");
  QVERIFY(hide && show);
  QVERIFY(!hide->icon().isNull() && !show->icon().isNull());
  // Hiding comes first because new models are visible, so each click has something to change.
  // Nothing is selected in the panel: the buttons act on the whole scene, not on the selection.
  hide->click();
  QCOMPARE(first->GetDisplayNode()->GetVisibility(), 0);
  QCOMPARE(second->GetDisplayNode()->GetVisibility(), 0);
  show->click();
  QCOMPARE(first->GetDisplayNode()->GetVisibility(), 1);
  QCOMPARE(second->GetDisplayNode()->GetVisibility(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::panelEditedNode()
{
  vtkKSDLModelNode* model = addModel("Edited");
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Volume"));
  ModelsPanel panel;
  QVERIFY(panel.valid());
  QVERIFY(!panel.Panel->setEditedNode(nullptr));
  QVERIFY(panel.Panel->setEditedNode(model->GetDisplayNode()));
  QVERIFY(panel.Tree->currentNode() == model);
  // A volume is not a node this panel edits. The call has to say so with false and leave the
  // selection alone, so the model from the call before is still current.
  QVERIFY(!panel.Panel->setEditedNode(volume));
  QVERIFY(panel.Tree->currentNode() == model);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::colorLegendWidget()
{
  qKSDLColorLegendDisplayNodeWidget widget;
  // A widget just made is enabled although it has no node. It is disabled only once a null node
  // has been set, which is checked near the end.
  QVERIFY(widget.isEnabled());
  QSpinBox* labels = widget.findChild<QSpinBox*>("NumberOfLabelsSpinBox");
  QSpinBox* colors = widget.findChild<QSpinBox*>("MaxNumberOfColorsSpinBox");
  QVERIFY(labels && colors);
  QCOMPARE(labels->value(), 10);
  QCOMPARE(colors->value(), 256);

  vtkKSDLColorLegendDisplayNode* legend =
    vtkKSDLColorLegendDisplayNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLColorLegendDisplayNode"));
  QVERIFY(legend);
  // Seven differs from the initial 10 of the spin box, so the value found there later must have
  // come from the node.
  legend->SetNumberOfLabels(7);
  legend->SetTitleText("Thickness");
  widget.setKSDLScene(scene());
  widget.setKSDLColorLegendDisplayNode(legend);
  QCOMPARE(labels->value(), 7);
  QLineEdit* title = widget.findChild<QLineEdit*>("TitleTextLineEdit");
  QCOMPARE(title->text(), QString("Thickness"));
  // Setting the text from code sends textChanged but not textEdited. The widget must listen to the
  // first for this change to reach the node.
  title->setText("Depth");
  QCOMPARE(legend->GetTitleText(), std::string("Depth"));
  colors->setValue(12);
  QCOMPARE(legend->GetMaxNumberOfColors(), 12);

  // Colour names: one modified event, default format, spin boxes off.
  ModifiedCounter counter(legend);
  QRadioButton* names = widget.findChild<QRadioButton*>("UseColorNameAsLabelTextRadioButton");
  // One click changes both the use of names and the label format. Observers are to see the two
  // together, since a number format applied to names, or the reverse, would give wrong labels in
  // between.
  names->click();
  QCOMPARE(counter.Count, 1);
  QVERIFY(legend->GetUseColorNamesForLabels());
  QCOMPARE(legend->GetLabelFormat(), std::string(vtkKSDLColorLegendDisplayNode::GetDefaultColorNameLabelFormat()));
  QVERIFY(!labels->isEnabled() && !colors->isEnabled());
  // Each of the two buttons brings its own default format along, so switching back replaces the
  // name format by the one for numbers.
  widget.findChild<QRadioButton*>("UseScalarValueAsLabelTextRadioButton")->click();
  QCOMPARE(legend->GetLabelFormat(), std::string(vtkKSDLColorLegendDisplayNode::GetDefaultLabelFormat()));
  QVERIFY(labels->isEnabled() && colors->isEnabled());

  // Orientation values other than vertical show as horizontal.
  legend->SetOrientation(5);
  QVERIFY(widget.findChild<QRadioButton*>("HorizontalOrientationRadioButton")->isChecked());
  widget.findChild<QRadioButton*>("VerticalOrientationRadioButton")->click();
  // The node held 5 until now, as showing it as horizontal did not correct the value. The click
  // writes a proper orientation.
  QCOMPARE(legend->GetOrientation(), int(vtkKSDLColorLegendDisplayNode::Vertical));
  // A count out of the spin box range shows clamped and is not written back.
  legend->SetMaxNumberOfColors(20000);
  // The spin box ends at 9999 and clamps the 20000. Its change must not be treated as an edit by
  // the user, or the refresh would put 9999 into the node.
  QCOMPARE(colors->value(), 9999);
  QCOMPARE(legend->GetMaxNumberOfColors(), 20000);

  widget.setKSDLColorLegendDisplayNode(static_cast<vtkKSDLColorLegendDisplayNode*>(nullptr));
  QVERIFY(!widget.isEnabled());
  widget.setKSDLColorLegendDisplayNode(legend);
  // Being disabled by a null node is not final. The same legend can be set again and brings the
  // widget back.
  QVERIFY(widget.isEnabled());

  // A deleted node: the handlers report it and change nothing.
  scene()->RemoveNode(legend);
  // The message is given as a pattern that may match anywhere in the text, so the class name in
  // front is left open. The brackets are escaped because they would otherwise form a group.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("onNumberOfLabelsChanged\\(int\\) failed: Invalid color legend display node"));
  // The handler is called directly, as the spin box would do. It must check its node first and
  // return with the expected warning, not write to a node that has gone.
  widget.onNumberOfLabelsChanged(3);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  // The settings folders are moved to a temporary place before the application object exists, so
  // that the run neither depends on the user's settings nor changes them. The folder is declared
  // first and therefore outlives the application.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  QCoreApplication::setOrganizationName("TarnelModelsModuleTest");
  QCoreApplication::setApplicationName("TarnelModelsModuleTest");
  // A Qt application goes on using argc and argv after its construction. The arguments are
  // therefore writable local arrays that live as long as main(), and not string literals.
  char program[] = "qTarnelModelsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Counts the three arguments without the closing null. The command line given to this program
  // goes to Qt Test alone, so its options are not seen by the application.
  int appArgc = 3;
  qTarnelApplication app(appArgc, appArgv);
  // The subject hierarchy follows the scene as the Subject Hierarchy module
  // makes it do in the application.
  qTarnelSubjectHierarchyPluginLogic* pluginLogic = new qTarnelSubjectHierarchyPluginLogic();
  // This has to be in place before the tests run, because itemOf() needs an item for each node
  // they add.
  qTarnelSubjectHierarchyPluginHandler::instance()->setPluginLogic(pluginLogic);
  pluginLogic->setKSDLScene(app.ksdlScene());
  int status = 0;
  {
    // The block ends the life of the tester, and with it the temporary folder, before the
    // hierarchy set-up below is taken down.
    qTarnelModelsModuleTest tester;
    // qExec() returns the number of failed tests, so as the exit status 0 means that all passed.
    status = QTest::qExec(&tester, argc, argv);
  }
  // Taken down while the application and its scene still exist: the logic lets go of the scene, is
  // deleted, and then the plug-in handler is cleaned up.
  pluginLogic->setKSDLScene(nullptr);
  delete pluginLogic;
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  return status;
}

#include "qTarnelModelsModuleTest.moc"
