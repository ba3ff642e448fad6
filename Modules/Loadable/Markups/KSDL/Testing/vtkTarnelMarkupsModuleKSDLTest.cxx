/*
 * Tests that markups nodes survive a round trip through their JSON storage node, and that damaged,
 * hostile and very large files are handled within bounds. Most tests put a file into a temporary
 * folder, through the storage node or as raw bytes, then read it into a node and compare. A slot
 * whose name ends in _data fills a table for the slot named without that ending, which Qt Test
 * runs once per row and which fetches the columns by name. The slots share the folder, so each one
 * writes the files it needs before it reads them.
 */
#include "vtkKSDLMarkupsJsonStorageNode.h"

#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>

#include <vtkNew.h>

#include "vtkBoundedChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace
{
// Gives an empty array both for a file that cannot be opened and for an empty one; in the callers
// either case then fails as a JSON document without the expected content.
QByteArray contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and took every byte. An existing file is truncated, which lets the
// rows of hostileJsonRefused() reuse one file name.
bool writeFile(const QString& path, const QByteArray& data)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace

// Qt Test runs all the slots on one instance, so Folder lives for the whole run and is removed
// with its contents when the instance is destroyed.
class vtkTarnelMarkupsModuleKSDLTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;

  // The string is returned by value, so a c_str() taken from it within a call is valid only until
  // the end of that statement.
  std::string path(const char* name) const { return this->Folder.filePath(name).toStdString(); }

private slots:
  // Looks at the written text as well as at the round trip: a writer and a reader that made the
  // same sign mistake would still agree with each other.
  void jsonCurveInLPS()
  {
    vtkNew<vtkKSDLMarkupsCurveNode> curve;
    curve->SetName("C");
    curve->AddControlPointWorld(vtkVector3d(1.5, -2, 3), "");
    curve->AddControlPointWorld(vtkVector3d(-4, 5, 6.25), "second");
    curve->SetNthControlPointLocked(1, true);
    // A point whose label the user cleared.
    curve->SetNthControlPointLabel(0, "");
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
    // LPS and RAS differ in the sign of the first two axes, so the point (1.5, -2, 3) has to stand
    // in the file as (-1.5, 2, 3).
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
    // An empty label comes back empty, not made up from the reading node.
    QCOMPARE(read->GetNthControlPointLabel(0), std::string());
    QVERIFY(read->GetNthControlPointLocked(1));
    // The reader was set to RAS before reading, so a true value here shows that it took over the
    // system named in the file.
    QVERIFY(reader->GetUseLPS());
  }

  void pointTextsAndNumbersWrittenExactly_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::newRow("plain") << "F-1" << 0.1 << -2.0 << 3.25;
    // The three numbers try a very small and a very large exponent, and a zero whose sign is
    // easily lost when it is written as text.
    QTest::newRow("quotes and backslashes") << "say \"hi\" \\ now" << 1e-300 << 1e300 << -0.0;
    // 5e-324 is the smallest positive double, and one third has no finite decimal form, so both
    // depend on enough digits being written and on careful rounding when they are read.
    QTest::newRow("line breaks and tabs") << "two\nlines\tand a tab\r" << 123456789012345.0 << 5e-324 << 1.0 / 3.0;
    // The space after each hex escape ends it. Without the space before "end", the e would be
    // taken as one more hex digit of \x1b.
    QTest::newRow("control characters") << QString("bell\x07 escape\x1b end") << -7.0 << 2.5e-8 << 6.02214076e23;
    // The literal is split in two because a hex escape runs on over all the hex digits that follow
    // it: unsplit, the c of "chel" would join \xb6.
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Kn\xc3\xb6"
                                                               "chel \xe2\x86\x92 \xf0\x9f\x99\x82")
                                          << 17.0 << -1e-5 << 0.30000000000000004;
  }

  void pointTextsAndNumbersWrittenExactly()
  {
    // The points are written as text of their own: any label or description
    // reads back as it was, every coordinate as the same double, and the
    // file is valid JSON.
    QFETCH(QString, text);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    const std::string utf8 = text.toStdString();
    vtkNew<vtkKSDLMarkupsFiducialNode> points;
    points->AddControlPointWorld(vtkVector3d(x, y, z), utf8);
    // The second point takes the same three numbers in another order, so each value goes through
    // two different axes.
    points->AddControlPointWorld(vtkVector3d(z, x, y), "second");
    // The text is tried as a label on one point and as a description on the other, and each point
    // has a different flag cleared, so a value stored with the wrong point or under the wrong key
    // is noticed.
    points->SetNthControlPointDescription(1, utf8);
    points->SetNthControlPointSelected(1, false);
    points->SetNthControlPointVisibility(0, false);
    const std::string file = this->path("texts.mrk.json");
    vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
    storage->SetFileName(file.c_str());
    storage->UseRASOn();
    QVERIFY(storage->WriteData(points));

    QJsonParseError error;
    // Qt's parser is independent of the storage node's reader, so an escape that only the node's
    // own reader would accept fails here.
    const QJsonDocument document = QJsonDocument::fromJson(contents(QString::fromStdString(file)), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray written = document.object()["markups"].toArray()[0].toObject()["controlPoints"].toArray();
    QCOMPARE(written.size(), 2);
    QCOMPARE(written[0].toObject()["label"].toString(), text);
    QCOMPARE(written[1].toObject()["description"].toString(), text);
    QCOMPARE(written[0].toObject()["visibility"].toBool(), false);
    QCOMPARE(written[1].toObject()["selected"].toBool(), false);
    // Nine numbers make a 3 by 3 orientation matrix, which has to be written although the test
    // sets none.
    QCOMPARE(written[0].toObject()["orientation"].toArray().size(), 9);

    vtkNew<vtkKSDLMarkupsFiducialNode> read;
    vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
    reader->SetFileName(file.c_str());
    QVERIFY(reader->ReadData(read));
    QCOMPARE(read->GetNumberOfControlPoints(), 2);
    QCOMPARE(read->GetNthControlPointLabel(0), utf8);
    QCOMPARE(read->GetNthControlPointDescription(1), utf8);
    const vtkVector3d first = read->GetNthControlPointPositionVector(0);
    const vtkVector3d second = read->GetNthControlPointPositionVector(1);
    const double expected[2][3] = { { x, y, z }, { z, x, y } };
    // QCOMPARE compares doubles with a tolerance and would let 0.3 pass for 0.30000000000000004,
    // so the bytes are compared instead.
    for (int k = 0; k < 3; ++k)
    {
      // Bit for bit (the sign of a zero included).
      QVERIFY2(std::memcmp(&first[k], &expected[0][k], sizeof(double)) == 0,
        qPrintable(QString("%1 read as %2").arg(expected[0][k], 0, 'g', 17).arg(first[k], 0, 'g', 17)));
      QVERIFY(std::memcmp(&second[k], &expected[1][k], sizeof(double)) == 0);
    }
    QVERIFY(!read->GetNthControlPointVisibility(0));
    QVERIFY(!read->GetNthControlPointSelected(1));
  }

  void jsonKeepsDisplayProperties()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkNew<vtkKSDLMarkupsLineNode> line;
    scene->AddNode(line);
    line->AddControlPointWorld(vtkVector3d(0, 0, 0), "");
    line->AddControlPointWorld(vtkVector3d(30, 40, 0), "");
    vtkNew<vtkKSDLMarkupsDisplayNode> display;
    // The display node joins the scene before it is linked to the line, because the link is made
    // by the ID that the scene gives it.
    scene->AddNode(display);
    line->SetAndObserveDisplayNodeID(display->GetID());
    // Values other than the defaults, among them the line's direction markers.
    display->SetGlyphScale(4.5);
    display->SetOpacity(0.25);
    display->SetOccludedVisibility(true);
    display->SetLineDirectionVisibility(true);
    display->SetLineDirectionVisibility2D(false);
    display->SetLineDirectionMarkerForward(false);
    display->SetLineDirectionMarkerScale(3.0);
    display->SetLineDirectionMarkerSpacingScale(5.0);
    vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
    storage->SetFileName(this->path("line.mrk.json").c_str());
    QVERIFY(storage->WriteData(line));

    // The second scene has nodes of its own, so the values set above can reach the checks only
    // through the file.
    vtkNew<vtkKSDLScene> other;
    vtkNew<vtkKSDLMarkupsLineNode> read;
    other->AddNode(read);
    vtkNew<vtkKSDLMarkupsDisplayNode> readDisplay;
    other->AddNode(readDisplay);
    read->SetAndObserveDisplayNodeID(readDisplay->GetID());
    vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
    reader->SetFileName(this->path("line.mrk.json").c_str());
    QVERIFY(reader->ReadData(read));
    // The display properties are handed over by a separate call, which has to come after
    // ReadData() and on the same reader.
    reader->ApplyDisplayPropertiesRead(readDisplay);
    QCOMPARE(readDisplay->GetGlyphScale(), 4.5);
    QCOMPARE(readDisplay->GetOpacity(), 0.25);
    QVERIFY(readDisplay->GetOccludedVisibility());
    QVERIFY(readDisplay->GetLineDirectionVisibility());
    QVERIFY(!readDisplay->GetLineDirectionVisibility2D());
    // The test never sets the 3D flag: it must stay on although the 2D one was turned off.
    QVERIFY(readDisplay->GetLineDirectionVisibility3D());
    QVERIFY(!readDisplay->GetLineDirectionMarkerForward());
    QCOMPARE(readDisplay->GetLineDirectionMarkerScale(), 3.0);
    QCOMPARE(readDisplay->GetLineDirectionMarkerSpacingScale(), 5.0);
  }

  // The second position has only two numbers, and that has to fail the whole read: the valid point
  // before it is not added either, and the node keeps just the point (7, 8, 9) it had.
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

  // The target folder does not exist. The write has to report failure, and it must not create the
  // folder on the way.
  void failedWriteKeepsTheOldFile()
  {
    vtkNew<vtkKSDLMarkupsCurveNode> curve;
    curve->AddControlPoint(vtkVector3d(1, 2, 3));
    vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
    storage->SetFileName(this->path("no-such-folder/curve.mrk.json").c_str());
    QVERIFY(!storage->WriteData(curve));
    QVERIFY(!QFile::exists(this->Folder.filePath("no-such-folder")));
  }

  // The test registers no class itself, so it passes only if a new scene can already make the node
  // from its class name.
  void sceneKnowsTheNodes()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkKSDLNode* node = scene->CreateNodeByClass("vtkKSDLMarkupsCurveNode");
    QVERIFY(node);
    // The caller holds the reference to a node created this way and has to give it up, or the node
    // would leak.
    node->Delete();
  }

  void hostileJsonRefused_data()
  {
    // Files that made the JSON library throw (through the reader and the
    // type look-up) or that hold no position a point can have.
    QTest::addColumn<QByteArray>("content");
    // A piece of the message the reader must give. An empty reason marks a file that must be read
    // in spite of its odd values.
    QTest::addColumn<QString>("reason");
    // A parser that calls itself once per level could run out of stack at this depth, so the
    // nesting has to be stopped by a limit.
    QTest::newRow("nested 200000 deep") << QByteArray(200000, '[') << "values nested more than 256 deep";
    // The brackets are balanced here, so the depth is the only thing wrong with them, and the
    // limit has to hold inside a point as well.
    QTest::newRow("nested 200000 deep inside a point")
      << QByteArray("{\"markups\": [{\"type\": \"Curve\", \"controlPoints\": [{\"position\": " +
                    QByteArray(200000, '[') + QByteArray(200000, ']') + "}]}]}")
      << "values nested more than 256 deep";
    // The message counts from 1: the point it names is the one at index 0.
    QTest::newRow("a point that is a list")
      << QByteArray("{\"markups\": [{\"type\": \"Curve\", \"controlPoints\": [[1, 2, 3]]}]}")
      << "control point 1 has no position";
    QTest::newRow("a system that is a number")
      << QByteArray("{\"markups\": [{\"type\": \"Curve\", \"coordinateSystem\": 3, \"controlPoints\": [{\"position\": "
                    "[1, 2, 3], \"label\": [\"x\"], \"selected\": \"yes\"}]}]}")
      << "";
    QTest::newRow("markups that are a text") << QByteArray("{\"markups\": \"Curve\"}") << "no markups in the file";
    // 1e999 is valid JSON grammar but lies beyond the largest double, about 1.8e308. The message
    // has to quote the number as it was written.
    QTest::newRow("a position beyond double precision")
      << QByteArray("{\"markups\": [{\"type\": \"Curve\", \"controlPoints\": [{\"position\": [1e999, 2, 3]}]}]}")
      << "1e999";
    // JSON has no NaN token, so this row fails as bad syntax, while the one above fails on its
    // value.
    QTest::newRow("a position of NaN")
      << QByteArray("{\"markups\": [{\"type\": \"Curve\", \"controlPoints\": [{\"position\": [NaN, 2, 3]}]}]}")
      << "not a JSON document";
  }

  void hostileJsonRefused()
  {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QVERIFY(writeFile(this->Folder.filePath("hostile.mrk.json"), content));
    vtkNew<vtkKSDLMarkupsCurveNode> curve;
    curve->AddControlPoint(vtkVector3d(7, 8, 9));
    vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
    reader->SetFileName(this->path("hostile.mrk.json").c_str());
    std::vector<std::string> types;
    // The look-up runs on every row, although its result is checked only for content that starts
    // with a bracket; for the other rows it is enough that it returns without throwing.
    const std::string typeProblem =
      vtkKSDLMarkupsJsonStorageNode::GetMarkupsTypesInFile(this->path("hostile.mrk.json").c_str(), types);
    const bool read = reader->ReadData(curve) != 0;
    const QString messages = QString::fromStdString(reader->GetUserMessages()->GetAllMessagesAsString());
    if (reason.isEmpty())
    {
      // Values of other types than the format's are passed over.
      QVERIFY2(read, qPrintable(messages));
      // One point, not two: a successful read replaces the point (7, 8, 9) that the node held
      // before.
      QCOMPARE(curve->GetNumberOfControlPoints(), 1);
      // With the number in place of a system name passed over, the position [1, 2, 3] is taken as
      // LPS and becomes (-1, -2, 3).
      QCOMPARE(curve->GetNthControlPointPositionVector(0), vtkVector3d(-1, -2, 3));
      return;
    }
    QVERIFY(!read);
    QVERIFY2(messages.contains(reason), qPrintable(messages));
    QCOMPARE(curve->GetNumberOfControlPoints(), 1);
    QCOMPARE(curve->GetNthControlPointPositionVector(0), vtkVector3d(7, 8, 9));
    if (content.startsWith("["))
    {
      // Not a document: the type look-up says so too, and finds nothing (it
      // reads the types alone: damage inside a point is the reader's to find).
      QVERIFY2(QString::fromStdString(typeProblem).contains("not a JSON document"), typeProblem.c_str());
      QVERIFY(types.empty());
    }
  }

  void loadTimeGrowsLinearly_data()
  {
    QTest::addColumn<QString>("type");
    QTest::newRow("point list") << "Fiducial";
    QTest::newRow("curve (its length measured)") << "Curve";
  }

  void loadTimeGrowsLinearly()
  {
    // Loading N points took N^2 steps (each new point's identifier was
    // looked for among all others, a curve measured its length at each new
    // point): 8 times the points must take about 8 times as long, not 64.
    QFETCH(QString, type);
    // Writes a file of count points and returns its path, or an empty string if the writing
    // failed. The count is part of the name, so the small and the large file exist side by side.
    auto write = [this, &type](int count) {
      QByteArray text =
        "{\"markups\": [{\"type\": \"" + type.toUtf8() + "\", \"coordinateSystem\": \"RAS\", \"controlPoints\": [";
      for (int i = 0; i < count; ++i)
      {
        text += (i ? ", " : "") + QByteArray("{\"label\": \"P-") + QByteArray::number(i) + "\", \"position\": [" +
                QByteArray::number(i * 0.5) + ", 1, 2]}";
      }
      text += "]}]}";
      const QString name = QString("%1%2.mrk.json").arg(type).arg(count);
      return writeFile(this->Folder.filePath(name), text) ? this->Folder.filePath(name).toStdString() : std::string();
    };
    // Gives the shortest of three runs in seconds, the one least disturbed by other work on the
    // machine, or -1 if a read failed or gave the wrong number of points. Each run has a new node
    // and reader, so none starts with points left by the one before.
    auto load = [&type](const std::string& file, int expected) {
      // A start value larger than any real run, so the first run always replaces it.
      double best = 1e30;
      for (int run = 0; run < 3; ++run)
      {
        vtkSmartPointer<vtkKSDLMarkupsNode> points;
        if (type == "Curve")
        {
          points = vtkSmartPointer<vtkKSDLMarkupsCurveNode>::New();
        }
        else
        {
          points = vtkSmartPointer<vtkKSDLMarkupsFiducialNode>::New();
        }
        vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
        reader->SetFileName(file.c_str());
        QElapsedTimer timer;
        timer.start();
        // Only the read is timed; making the node and the reader comes before the timer starts.
        const bool read = reader->ReadData(points) != 0;
        const double seconds = timer.nsecsElapsed() * 1e-9;
        if (!read || points->GetNumberOfControlPoints() != expected)
        {
          return -1.0;
        }
        best = std::min(best, seconds);
      }
      return best;
    };
    const std::string small = write(10000);
    const std::string large = write(80000);
    QVERIFY(!small.empty() && !large.empty());
    const double smallTime = load(small, 10000);
    const double largeTime = load(large, 80000);
    // This has to come before the division: two failed loads would give -1 / -1 = 1, which would
    // pass as a good ratio.
    QVERIFY(smallTime > 0.0 && largeTime > 0.0);
    const double ratio = largeTime / smallTime;
    qInfo("10000 points: %.3f s, 80000 points: %.3f s, ratio %.1f", smallTime, largeTime, ratio);
    // Linear growth gives a ratio near 8 and quadratic growth one near 64. The limit of 32 allows
    // four times the linear ratio for noise and is still half the quadratic one.
    QVERIFY2(ratio < 32.0, qPrintable(QString("ratio %1").arg(ratio)));
  }

  // A file of a million control points (180 MB) took 3 GB to read: the value
  // tree of the whole file, the points read, and the points again in the node.
  void millionPointsHeldOnce()
  {
    const int count = 1000000;
    const QString name = this->Folder.filePath("million.mrk.json");
    {
      // The file object lives in a block of its own, so that it is closed and its buffer flushed
      // before the size is taken and the file is read.
      QFile file(name);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{\"@schema\": \"https://tarnel.example.org/schema/markups-schema-v1.0.3.json#\", \"markups\": "
                 "[{\"type\": \"Fiducial\", \"coordinateSystem\": \"LPS\", \"labelFormat\": \"%N-%d\", "
                 "\"controlPoints\": [\n");
      for (int i = 0; i < count; ++i)
      {
        // Ids and labels count from 1 while i counts from 0: the last point, i = 999999, has the
        // id 1000000 and stands in the file at (249999.75, -499999.5, 12.5). Multiples of a
        // quarter and a half are exact in binary, so the check below can compare without a
        // tolerance.
        const QByteArray number = QByteArray::number(i + 1);
        file.write((i ? ",\n" : "") + QByteArray("{\"id\": \"") + number + "\", \"label\": \"F-" + number +
                   "\", \"description\": \"\", \"position\": [" + QByteArray::number(i * 0.25, 'g', 17) + ", " +
                   QByteArray::number(-i * 0.5, 'g', 17) +
                   ", 12.5], \"orientation\": [-1, 0, 0, 0, -1, 0, 0, 0, 1], "
                   "\"selected\": true, \"locked\": false, \"visibility\": true, \"positionStatus\": \"defined\"}");
      }
      file.write("\n]}]}\n");
    }
    const qint64 fileSize = QFileInfo(name).size();
    // The read runs in a child process so that the memory limit binds that process alone and not
    // the tests that follow. The lambda reports through its return value and the report text,
    // because QVERIFY returns without a value and cannot be used in it.
    vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
      [&](std::string& report) {
        // The file's text, its points (about a hundred bytes each in the
        // node) and room to spare: three times the file.
        if (!vtkBoundedChildProcess::LimitAddressSpaceGrowth(3ULL * fileSize))
        {
          report = "no memory limit";
          return 1;
        }
        vtkNew<vtkKSDLMarkupsFiducialNode> points;
        vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
        reader->SetFileName(name.toStdString().c_str());
        const bool read = reader->ReadData(points) != 0;
        report = reader->GetUserMessages()->GetAllMessagesAsString();
        if (!read || points->GetNumberOfControlPoints() != count)
        {
          report += " points: " + std::to_string(points->GetNumberOfControlPoints());
          return 1;
        }
        const vtkVector3d last = points->GetNthControlPointPositionVector(count - 1);
        // The file is in LPS, so the first two signs turn round on reading: the last point has to
        // come back as (-249999.75, 499999.5, 12.5). The look-up of "1" shows that the ids of the
        // file were kept and still lead to the right index.
        const bool exact = last == vtkVector3d(-(count - 1) * 0.25, (count - 1) * 0.5, 12.5) &&
                           points->GetNthControlPointLabel(count - 1) == "F-" + std::to_string(count) &&
                           points->GetNthControlPointIndexByID("1") == 0;
        return exact ? 0 : 1;
      },
      120);
    // The outcome is checked before the exit code, which means something only if the child ran to
    // its end.
    QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
    QVERIFY2(result.ExitCode == 0, result.Output.c_str());
  }

  void severalMarkupsReadByIndex()
  {
    const QByteArray text = "{\"markups\": [{\"type\": \"Fiducial\", \"coordinateSystem\": \"RAS\", \"controlPoints\": "
                            "[{\"position\": [1, 2, 3]}]}, {\"type\": \"Line\", \"coordinateSystem\": \"RAS\", "
                            "\"controlPoints\": [{\"position\": [4, 5, 6]}, {\"position\": [7, 8, 9]}]}]}";
    QVERIFY(writeFile(this->Folder.filePath("two.mrk.json"), text));
    vtkNew<vtkKSDLMarkupsJsonStorageNode> reader;
    reader->SetFileName(this->path("two.mrk.json").c_str());
    // The index counts from 0 in the file's list of markups, so 1 passes over the point list and
    // picks the line with its two points.
    reader->SetMarkupIndex(1);
    vtkNew<vtkKSDLMarkupsLineNode> line;
    QVERIFY(reader->ReadData(line));
    QCOMPARE(line->GetNumberOfControlPoints(), 2);
    QCOMPARE(line->GetNthControlPointPositionVector(1), vtkVector3d(7, 8, 9));
    // The index is kept with the scene; a node written back holds its own file.
    vtkNew<vtkKSDLScene> scene;
    scene->AddNode(reader);
    std::string xml;
    QVERIFY(scene->WriteToKSDL(xml));
    // The attribute has to be in the scene's text, or a scene loaded from it could not tell which
    // markup of the file the node came from.
    QVERIFY2(xml.find("markupIndex=\"1\"") != std::string::npos, xml.c_str());
    reader->SetFileName(this->path("line.mrk.json").c_str());
    QVERIFY(reader->WriteData(line));
    // The file just written holds one markup, so the index has to go back to 0; left at 1, the
    // next read of that file would look for a second entry.
    QCOMPARE(reader->GetMarkupIndex(), 0);
    // No such markup: refused, the node as it was.
    reader->SetFileName(this->path("two.mrk.json").c_str());
    // The file holds the indexes 0 and 1, so 2 is the first one out of range.
    reader->SetMarkupIndex(2);
    QVERIFY(!reader->ReadData(line));
    QCOMPARE(line->GetNumberOfControlPoints(), 2);
  }
};

// This main function sets up an application object without a GUI, so the test needs no display.
// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(vtkTarnelMarkupsModuleKSDLTest)
#include "vtkTarnelMarkupsModuleKSDLTest.moc"
