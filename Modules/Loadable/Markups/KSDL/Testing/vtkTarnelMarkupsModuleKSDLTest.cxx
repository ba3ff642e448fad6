#include "vtkKSDLMarkupsJsonStorageNode.h"

#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>

#include <vtkNew.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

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
} // namespace

class vtkTarnelMarkupsModuleKSDLTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;

  std::string path(const char* name) const { return this->Folder.filePath(name).toStdString(); }

private slots:
  void jsonCurveInLPS()
  {
    vtkNew<vtkKSDLMarkupsCurveNode> curve;
    curve->SetName("C");
    curve->AddControlPointWorld(vtkVector3d(1.5, -2, 3), "");
    curve->AddControlPointWorld(vtkVector3d(-4, 5, 6.25), "second");
    curve->SetNthControlPointLocked(1, true);
    vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
    storage->SetFileName(this->path("curve.mrk.json").c_str());
    storage->UseLPSOn();
    QVERIFY(storage->WriteData(curve));

    const QJsonDocument document = QJsonDocument::fromJson(contents(this->Folder.filePath("curve.mrk.json")));
    const QJsonObject entry = document.object()["markups"].toArray()[0].toObject();
    QCOMPARE(entry["type"].toString(), QString("Curve"));
    QCOMPARE(entry["coordinateSystem"].toString(), QString("LPS"));
    const QJsonArray points = entry["controlPoints"].toArray();
    QCOMPARE(points.size(), 2);
    const QJsonArray first = points[0].toObject()["position"].toArray();
    QCOMPARE(first[0].toDouble(), -1.5);
    QCOMPARE(first[1].toDouble(), 2.0);
    QCOMPARE(first[2].toDouble(), 3.0);
    QCOMPARE(points[1].toObject()["label"].toString(), QString("second"));
    QCOMPARE(points[1].toObject()["locked"].toBool(), true);

    // Read back: the same RAS positions, whatever system the reader starts with.
    vtkNew<vtkKSDLMarkupsCurveNode> read;
    vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
    reader->SetFileName(this->path("curve.mrk.json").c_str());
    reader->UseRASOn();
    QVERIFY(reader->ReadData(read));
    QCOMPARE(read->GetNumberOfControlPoints(), 2);
    QCOMPARE(read->GetNthControlPointPositionVector(1), vtkVector3d(-4, 5, 6.25));
    QCOMPARE(read->GetNthControlPointLabel(1), std::string("second"));
    QVERIFY(read->GetNthControlPointLocked(1));
    QVERIFY(reader->GetUseLPS());
  }

  void damagedJsonAddsNothing()
  {
    QVERIFY(writeFile(this->Folder.filePath("damaged.mrk.json"),
      "{\"markups\": [{\"type\": \"Curve\", \"controlPoints\": [{\"position\": [1, 2, 3]}, {\"position\": [1, 2]}]}]}"));
    vtkNew<vtkKSDLMarkupsCurveNode> curve;
    curve->AddControlPoint(vtkVector3d(7, 8, 9));
    vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
    reader->SetFileName(this->path("damaged.mrk.json").c_str());
    QVERIFY(!reader->ReadData(curve));
    QCOMPARE(curve->GetNumberOfControlPoints(), 1);
    QVERIFY(reader->GetUserMessages()->GetNumberOfMessages() > 0);
  }

  void failedWriteKeepsTheOldFile()
  {
    vtkNew<vtkKSDLMarkupsCurveNode> curve;
    curve->AddControlPoint(vtkVector3d(1, 2, 3));
    vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
    storage->SetFileName(this->path("no-such-folder/curve.mrk.json").c_str());
    QVERIFY(!storage->WriteData(curve));
    QVERIFY(!QFile::exists(this->Folder.filePath("no-such-folder")));
  }

  void sceneKnowsTheNodes()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkKSDLNode* node = scene->CreateNodeByClass("vtkKSDLMarkupsCurveNode");
    QVERIFY(node);
    node->Delete();
  }
};

QTEST_GUILESS_MAIN(vtkTarnelMarkupsModuleKSDLTest)
#include "vtkTarnelMarkupsModuleKSDLTest.moc"
