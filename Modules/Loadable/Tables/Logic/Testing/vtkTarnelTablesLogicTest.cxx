// Tests of the tables logic: delimited text tables with and without their
// schema file, SQLite databases read read-only with table names taken as
// names (never as SQL), reads that fail adding nothing to the scene, and the
// layout that shows a table. Tables larger than a read may hold are refused
// within bounded memory.

#include <vtkTarnelTablesLogic.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableStorageNode.h>

#include <vtkAbstractArray.h>
#include <vtkNew.h>
#include <vtkTable.h>
#include <vtkVariant.h>

#include <sqlite3.h>

#include "vtkBoundedChildProcess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Qt Test runs the private slots as tests. A slot whose name ends in "_data" supplies the rows for
// the test of the same name, and init() and cleanup() run around every row, so no row sees the
// files or nodes of another.
class vtkTarnelTablesLogicTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void delimitedTextWithSchema();
  void schemaNotLookedFor();
  void nodeName_data();
  void nodeName();
  void databaseFirstTable();
  void databaseColumnTypes_data();
  void databaseColumnTypes();
  void hostileTableNameIsReadAsAName();
  void failedReadAddsNothing_data();
  void failedReadAddsNothing();
  void largeTablesRefusedWithinBounds_data();
  void largeTablesRefusedWithinBounds();
  void quoteIdentifier_data();
  void quoteIdentifier();
  void layoutWithTable_data();
  void layoutWithTable();

private:
  // Writes a file into the temporary directory and returns its path. A file of the same name is
  // replaced. Failure ends the whole run, since a test without its fixture would prove nothing.
  QString write(const QString& name, const QByteArray& content);
  /// Runs \a sql in a new database file \a name; returns its path.
  QString database(const QString& name, const QString& sql);

  // These three are made in init() and released in cleanup(), and are valid in between.
  QTemporaryDir* Dir = nullptr;
  vtkKSDLScene* Scene = nullptr;
  vtkTarnelTablesLogic* Logic = nullptr;
};

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::init()
{
  this->Dir = new QTemporaryDir;
  this->Scene = vtkKSDLScene::New();
  this->Logic = vtkTarnelTablesLogic::New();
  // AddTable() puts its nodes into this scene, so it must be set before a test adds a table. A new
  // scene per row also leaves node names free: both rows of nodeName() start without earlier
  // tables.
  this->Logic->SetKSDLScene(this->Scene);
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::cleanup()
{
  // The logic goes before the scene it was given. The directory goes last, and deleting it removes
  // the fixtures from disk.
  this->Logic->Delete();
  this->Scene->Delete();
  delete this->Dir;
}

//-----------------------------------------------------------------------------
QString vtkTarnelTablesLogicTester::write(const QString& name, const QByteArray& content)
{
  const QString path = this->Dir->filePath(name);
  QFile file(path);
  // The byte count is compared too, so a partly written fixture, for example on a full disk, is
  // not mistaken for a good one.
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
  {
    qFatal("cannot write the fixture %s", qPrintable(path));
  }
  return path;
}

//-----------------------------------------------------------------------------
QString vtkTarnelTablesLogicTester::database(const QString& name, const QString& sql)
{
  const QString path = this->Dir->filePath(name);
  sqlite3* db = nullptr;
  // SQLite creates the file if it does not exist.
  if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
  {
    qFatal("cannot create the database %s", qPrintable(path));
  }
  char* error = nullptr;
  // sqlite3_exec() runs all the statements of the string in turn, so one call can create and fill
  // several tables.
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
  {
    qFatal("cannot fill the database: %s", error);
  }
  // Closed before the path is returned, so that the tests hash and read a finished file that no
  // connection of the fixture still holds open.
  sqlite3_close(db);
  return path;
}

namespace
{
// Tests take this before and after a read; equal hashes show that the read changed no byte of the
// file.
QByteArray hashOf(const QString& path)
{
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList databaseTables(const QString& path)
{
  std::vector<std::string> names;
  std::string error;
  vtkTarnelTablesLogic::GetDatabaseTableNames(path.toUtf8().constData(), names, error);
  QStringList result;
  for (const std::string& name : names)
  {
    result << QString::fromStdString(name);
  }
  return result;
}
} // namespace

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::delimitedTextWithSchema()
{
  // The rows cover a delimiter inside quotes, a letter outside ASCII and an empty cell. The schema
  // is found by its name: "measures.csv" goes with "measures.schema.csv".
  const QString file = this->write("measures.csv", "id,weight,label,flag\n"
                                                   "1,70.5,\"Smith, J\",1\n"
                                                   "2,81.25,Müller,0\n"
                                                   "3,,none,1\n");
  this->write("measures.schema.csv", "columnName,type,nullValue,title,unitLabel\n"
                                     "id,int,,Identifier,\n"
                                     "weight,double,-1,Weight,kg\n"
                                     "label,string,,Label,\n"
                                     "flag,bit,,Flag,\n");
  vtkNew<vtkKSDLMessageCollection> messages;
  // The null name asks for one made from the file name, and true asks for the schema file to be
  // looked for.
  vtkKSDLTableNode* node = this->Logic->AddTable(file.toUtf8().constData(), nullptr, true, nullptr, messages);
  QVERIFY2(node, messages->GetAllMessagesAsString().c_str());
  QCOMPARE(QString(node->GetName()), QString("measures"));
  QVERIFY(node->GetScene() == this->Scene);
  QVERIFY(vtkKSDLTableStorageNode::SafeDownCast(node->GetStorageNode()));
  vtkTable* table = node->GetTable();
  // The header line is not counted: four lines of text give three rows.
  QCOMPARE(table->GetNumberOfRows(), vtkIdType(3));
  QCOMPARE(table->GetNumberOfColumns(), vtkIdType(4));
  // These types come from the schema. Without it, a column of numbers such as "id" would be
  // VTK_DOUBLE, as schemaNotLookedFor() shows.
  QCOMPARE(table->GetColumnByName("id")->GetDataType(), VTK_INT);
  QCOMPARE(table->GetColumnByName("weight")->GetDataType(), VTK_DOUBLE);
  QCOMPARE(table->GetColumnByName("label")->GetDataType(), VTK_STRING);
  QCOMPARE(table->GetColumnByName("flag")->GetDataType(), VTK_BIT);
  // Rows count from zero after the header, so row 1 is the line that starts with 2.
  QCOMPARE(table->GetValueByName(1, "id").ToInt(), 2);
  QCOMPARE(table->GetValueByName(1, "weight").ToDouble(), 81.25);
  // The empty cell takes the column's null value.
  QCOMPARE(table->GetValueByName(2, "weight").ToDouble(), -1.0);
  QCOMPARE(QString::fromStdString(table->GetValueByName(0, "label").ToString()), QString("Smith, J"));
  QCOMPARE(QString::fromStdString(table->GetValueByName(1, "label").ToString()), QString::fromUtf8("Müller"));
  QCOMPARE(table->GetValueByName(1, "flag").ToInt(), 0);
  QCOMPARE(QString::fromStdString(node->GetColumnUnitLabel("weight")), QString("kg"));
  QCOMPARE(QString::fromStdString(node->GetColumnTitle("id")), QString("Identifier"));
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::schemaNotLookedFor()
{
  const QString file = this->write("plain.csv", "id,label\n1,a\n2,b\n");
  this->write("plain.schema.csv", "columnName,type\nid,int\nlabel,string\n");
  // The same file is read twice and the schema exists both times, so the third argument alone
  // accounts for the different column types.
  vtkKSDLTableNode* withSchema = this->Logic->AddTable(file.toUtf8().constData(), "with", true);
  vtkKSDLTableNode* without = this->Logic->AddTable(file.toUtf8().constData(), "without", false);
  QVERIFY(withSchema && without);
  QCOMPARE(withSchema->GetTable()->GetColumnByName("id")->GetDataType(), VTK_INT);
  // Without the schema, a column of numbers is read as doubles.
  QCOMPARE(without->GetTable()->GetColumnByName("id")->GetDataType(), VTK_DOUBLE);
  QCOMPARE(without->GetTable()->GetValueByName(1, "id").ToDouble(), 2.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::nodeName_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("expected");
  // The name is cut at the first dot, not the last: "results.final.csv" gives "results" rather
  // than "results.final". The second entry is the name expected when the file is added again to
  // the same scene.
  QTest::newRow("base name before the first dot") << "results.final.csv" << QString()
                                                  << (QStringList() << "results"
                                                                    << "results_1");
  QTest::newRow("given name") << "a.tsv"
                              << "Patients"
                              << (QStringList() << "Patients"
                                                << "Patients_1");
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::nodeName()
{
  QFETCH(QString, fileName);
  QFETCH(QString, name);
  QFETCH(QStringList, expected);
  // The delimiter follows the extension, and each text has two columns by its own delimiter.
  const QString file = this->write(fileName, fileName.endsWith(".tsv") ? "a\tb\n1\t2\n" : "a,b\n1,2\n");
  for (const QString& expectedName : expected)
  {
    // The temporary byte arrays live until the end of the full expression, so both pointers stay
    // valid throughout the call.
    vtkKSDLTableNode* node =
      this->Logic->AddTable(file.toUtf8().constData(), name.isEmpty() ? nullptr : name.toUtf8().constData());
    QVERIFY(node);
    QCOMPARE(QString(node->GetName()), expectedName);
    // Splitting at the wrong delimiter would leave one column, so this also checks that the
    // extension selected the right one.
    QCOMPARE(node->GetTable()->GetNumberOfColumns(), vtkIdType(2));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::databaseFirstTable()
{
  // The tables differ in row count and columns, three rows against one, so the checks below can
  // tell which of them was read. The one created first is expected.
  const QString file =
    this->database("study.sqlite", "CREATE TABLE patients (id INTEGER, height REAL, name TEXT);"
                                   "INSERT INTO patients VALUES (7, 1.82, 'Ann'), (9, 1.65, 'Bo'), (12, 1.9, 'Cy');"
                                   "CREATE TABLE visits (patient INTEGER, day TEXT);"
                                   "INSERT INTO visits VALUES (7, 'Mon');");
  const QByteArray before = hashOf(file);
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkKSDLTableNode* node = this->Logic->AddTable(file.toUtf8().constData(), nullptr, true, "", messages);
  QVERIFY2(node, messages->GetAllMessagesAsString().c_str());
  QCOMPARE(QString(node->GetName()), QString("study"));
  vtkTable* table = node->GetTable();
  QCOMPARE(table->GetNumberOfRows(), vtkIdType(3));
  QCOMPARE(QString(table->GetColumn(0)->GetName()), QString("id"));
  QCOMPARE(QString(table->GetColumn(1)->GetName()), QString("height"));
  QCOMPARE(QString(table->GetColumn(2)->GetName()), QString("name"));
  // GetValue() takes the row first: (2, 0) is the id of the third patient, 12.
  QCOMPARE(table->GetValue(2, 0).ToInt(), 12);
  QCOMPARE(table->GetValue(1, 1).ToDouble(), 1.65);
  QCOMPARE(QString::fromStdString(table->GetValue(0, 2).ToString()), QString("Ann"));
  QCOMPARE(QString::fromStdString(node->GetColumnProperty("id", "type")), QString("int"));
  // The other table is named in a warning; the file is not changed.
  QVERIFY(QString::fromStdString(messages->GetAllMessagesAsString()).contains("\"patients\""));
  QCOMPARE(hashOf(file), before);
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::databaseColumnTypes_data()
{
  // The columns are the row list for an INSERT, the expected type of the array, and the last value
  // as text, where "nan" stands for a missing number.
  QTest::addColumn<QString>("values");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("lastValue");
  QTest::newRow("integers") << "(1), (2), (-3)" << int(VTK_INT) << "-3";
  // One value decides for the whole column: 5000000000 is above 2147483647, the largest 32-bit
  // integer, so the 1 beside it is stored as a 64-bit integer too.
  QTest::newRow("large integers") << "(1), (5000000000)" << int(VTK_LONG_LONG) << "5000000000";
  QTest::newRow("reals") << "(1.5), (2.25)" << int(VTK_DOUBLE) << "2.25";
  QTest::newRow("integers and reals") << "(1), (2.5)" << int(VTK_DOUBLE) << "2.5";
  // An integer array has no value to spare for "missing", so a null turns the column into doubles,
  // where NaN can mark it.
  QTest::newRow("integers with a null") << "(1), (NULL)" << int(VTK_DOUBLE) << "nan";
  // A single text makes the whole column text, and so does a column without any value to judge by,
  // as in the next row.
  QTest::newRow("text among numbers") << "(1), ('x')" << int(VTK_STRING) << "x";
  QTest::newRow("nulls only") << "(NULL), (NULL)" << int(VTK_STRING) << "";
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::databaseColumnTypes()
{
  QFETCH(QString, values);
  QFETCH(int, type);
  QFETCH(QString, lastValue);
  // The column is declared without a type, so SQLite keeps each value as it was inserted and the
  // array type has to come from the values themselves.
  const QString file = this->database("types.db", "CREATE TABLE t (v); INSERT INTO t VALUES " + values + ";");
  vtkKSDLTableNode* node = this->Logic->AddTable(file.toUtf8().constData());
  QVERIFY(node);
  vtkAbstractArray* column = node->GetTable()->GetColumn(0);
  QCOMPARE(column->GetDataType(), type);
  const vtkVariant last = node->GetTable()->GetValue(node->GetTable()->GetNumberOfRows() - 1, 0);
  if (lastValue == "nan")
  {
    // NaN is not equal even to itself, so it needs a test of its own.
    QVERIFY(std::isnan(last.ToDouble()));
  }
  else if (type == VTK_DOUBLE)
  {
    // Compared as numbers, so that the way a double is printed does not matter.
    QCOMPARE(last.ToDouble(), lastValue.toDouble());
  }
  else
  {
    QCOMPARE(QString::fromStdString(last.ToString()), lastValue);
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::hostileTableNameIsReadAsAName()
{
  // Placed between quotes unchanged, this name would end at its own quote, the DROP would become a
  // statement of its own, and the dashes would turn the rest into a comment.
  const QString hostile = "a\"; DROP TABLE victims; --";
  QString quoted = hostile;
  // Inside a quoted SQL name, a quote is written twice: a" becomes a"". It is done by hand here,
  // so the fixture does not rely on QuoteIdentifier(), which is itself under test.
  quoted.replace("\"", "\"\"");
  // The table with the odd name is created first, which makes it the one AddTable() reads. The
  // table "victims" is there to be missed if the DROP ever ran.
  const QString file =
    this->database("hostile.db", "CREATE TABLE \"" + quoted + "\" (x INTEGER); INSERT INTO \"" + quoted +
                                   "\" VALUES (42);"
                                   "CREATE TABLE victims (y INTEGER); INSERT INTO victims VALUES (1);");
  const QByteArray before = hashOf(file);
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkKSDLTableNode* node = this->Logic->AddTable(file.toUtf8().constData(), nullptr, true, "", messages);
  QVERIFY2(node, messages->GetAllMessagesAsString().c_str());
  QCOMPARE(node->GetTable()->GetNumberOfRows(), vtkIdType(1));
  QCOMPARE(QString(node->GetTable()->GetColumn(0)->GetName()), QString("x"));
  QCOMPARE(node->GetTable()->GetValue(0, 0).ToInt(), 42);
  // Nothing was run: the file keeps both tables, byte for byte.
  QCOMPARE(databaseTables(file), QStringList() << hostile << "victims");
  QCOMPARE(hashOf(file), before);

  // Read by its name directly, too.
  vtkNew<vtkTable> victims;
  std::string error;
  QVERIFY(vtkTarnelTablesLogic::ReadDatabaseTable(file.toUtf8().constData(), "victims", victims, error));
  QCOMPARE(victims->GetValue(0, 0).ToInt(), 1);
  vtkNew<vtkTable> missing;
  // The whole string has to be taken as a name, and no table has that name. Pasted into a query
  // without quotes it would read "victims" and succeed.
  QVERIFY(!vtkTarnelTablesLogic::ReadDatabaseTable(file.toUtf8().constData(), "victims; --", missing, error));
  QVERIFY(QString::fromStdString(error).contains("no such table"));
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::failedReadAddsNothing_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("message");
  // Rows without content write no file, so the path points at nothing in the new temporary
  // directory.
  QTest::newRow("missing text file") << "missing.csv" << QByteArray() << "File not found";
  QTest::newRow("missing database") << "missing.db" << QByteArray() << "does not exist";
  QTest::newRow("unclosed quote") << "broken.csv" << QByteArray("a,b\n1,\"x\n") << "quoted cell is not closed";
  QTest::newRow("row longer than the header") << "long.tsv" << QByteArray("a\tb\n1\t2\t3\n") << "more cells";
  // The length is given because the text holds a zero byte, at which a constructor without a
  // length would stop: the four bytes are a, zero, b and a line feed.
  QTest::newRow("binary file as a table") << "image.txt" << QByteArray("a\0b\n", 4) << "zero bytes";
  QTest::newRow("no database") << "text.db" << QByteArray("this is not a database at all\n") << "no readable database";
  // "create" is a marker for the test, not file content: it asks for a real database that has no
  // tables.
  QTest::newRow("database without tables") << "empty.sqlite" << QByteArray("create") << "holds no table";
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::failedReadAddsNothing()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(QString, message);
  QString file = this->Dir->filePath(fileName);
  if (content == "create")
  {
    // Setting the version makes SQLite write its file header. Without any statement that writes,
    // the file would stay empty instead of being a database without tables.
    file = this->database(fileName, "PRAGMA user_version = 3;");
  }
  else if (!content.isEmpty())
  {
    file = this->write(fileName, content);
  }
  // Comparing the count of all nodes, not just the result, also catches a helper node, such as a
  // storage node, left behind by a failed read.
  const int nodes = this->Scene->GetNumberOfNodes();
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!this->Logic->AddTable(file.toUtf8().constData(), nullptr, true, "", messages));
  QCOMPARE(this->Scene->GetNumberOfNodes(), nodes);
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  QVERIFY2(QString::fromStdString(messages->GetAllMessagesAsString()).contains(message),
    messages->GetAllMessagesAsString().c_str());
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::largeTablesRefusedWithinBounds_data()
{
  // Small files that make huge tables: values computed by the database when
  // a row is read, and text of far more cells than any table to look at.
  QTest::addColumn<QString>("fileName");
  // Empty for the rows whose file is text; the test then picks the content by file name.
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("message");
  // Only column "a" is named, because SQLite does not accept values for generated columns.
  const QString rows = "INSERT INTO t(a) VALUES (1), (2), (3), (4), (5), (6);";
  QString manyRows = "INSERT INTO t(a) VALUES (0)";
  for (int i = 1; i < 20; ++i)
  {
    manyRows += QString(", (%1)").arg(i);
  }
  // 67108864 bytes is 64 MB (64 << 20). One blob of 900000000 bytes is far beyond that, yet it
  // stays within SQLite's default limit of 1000000000, so the database itself does not refuse it.
  QTest::newRow("generated blobs of zeros")
    << "zeros.db"
    << "CREATE TABLE t(a INTEGER, b BLOB GENERATED ALWAYS AS (zeroblob(900000000)) VIRTUAL);" + rows
    << "a cell holds more than 67108864 bytes";
  // The format repeats the character as often as the number before it says, giving a text of
  // 500000000 letters.
  QTest::newRow("generated long texts")
    << "texts.db"
    << "CREATE TABLE t(a INTEGER, b TEXT GENERATED ALWAYS AS (printf('%.*c', 500000000, 'x')) VIRTUAL);" + rows
    << "a cell holds more than 67108864 bytes";
  // Here no cell breaks the cell limit, since 60000000 is below 67108864; the sum does. Seventeen
  // rows come to 1020000000 bytes, still under 1073741824, and the eighteenth brings 1080000000.
  // The table has twenty.
  QTest::newRow("generated texts of more than 1 GB")
    << "many.db"
    << "CREATE TABLE t(a INTEGER, b TEXT GENERATED ALWAYS AS (printf('%.*c', 60000000, 'x')) VIRTUAL);" + manyRows + ";"
    << "its cells hold more than 1073741824 bytes";
  QTest::newRow("100 MB of tabs") << "tabs.tsv"
                                  << ""
                                  << "more than 1000000 columns";
  QTest::newRow("one cell too many") << "cells.csv"
                                     << ""
                                     << "more than 10000000 cells";
  QTest::newRow("one cell of 65 MB") << "cell.csv"
                                     << ""
                                     << "a cell holds more than 67108864 bytes";
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::largeTablesRefusedWithinBounds()
{
  QFETCH(QString, fileName);
  QFETCH(QString, sql);
  QFETCH(QString, message);
  QString file;
  if (!sql.isEmpty())
  {
    file = this->database(fileName, sql);
  }
  else if (fileName.endsWith(".tsv"))
  {
    // 100 << 20 is 104857600 tabs in a single line, which makes one cell more than that in the
    // header row alone.
    file = this->write(fileName, QByteArray(100 << 20, '\t'));
  }
  else if (fileName == "cell.csv")
  {
    // 65 << 20 is 68157440 bytes, 1 MB over the limit for a cell. The table is otherwise tiny, so
    // no other limit applies.
    file = this->write(fileName, "a\n\"" + QByteArray(65 << 20, 'x') + "\"\n");
  }
  else
  {
    QByteArray text("a\n");
    // Ten million rows of one cell reach the limit exactly, and the header cell takes the count to
    // 10000001.
    for (int i = 0; i < 10000000; ++i)
    {
      text += "1\n";
    }
    file = this->write(fileName, text);
  }
  // The read may take 1.5 GB besides what the test holds (the bound of 1 GB
  // of cell text, and a cell the database makes): each of these took more
  // before it was stopped (by an exception), or was read whole.
  const std::string path = file.toUtf8().constData();
  vtkKSDLScene* scene = this->Scene;
  vtkTarnelTablesLogic* logic = this->Logic;
  // The read runs in a child process, so the memory limit does not bind the tests that follow. The
  // number the function returns is checked below as the exit code, and the text it leaves in the
  // report as the output.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& report) {
      // Set before the read, or the read would not be held to it. 1536 << 20 is 1610612736 bytes.
      // A separate code, 2, tells a limit that could not be set from a read that went wrong.
      if (!vtkBoundedChildProcess::LimitAddressSpaceGrowth(1536ULL << 20))
      {
        report = "no address space limit";
        return 2;
      }
      const int nodes = scene->GetNumberOfNodes();
      vtkNew<vtkKSDLMessageCollection> messages;
      vtkKSDLTableNode* node = logic->AddTable(path.c_str(), nullptr, true, "", messages);
      // Filled before the verdict, so that a failing case still shows its messages.
      report = messages->GetAllMessagesAsString();
      // A refusal needs all three: no node returned, no node left in the scene, and at least one
      // error reported.
      return !node && scene->GetNumberOfNodes() == nodes &&
                 messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0
               ? 0
               : 1;
    },
    120);
  // Checked first, because the exit code says something about the read only if the child ran to
  // its end.
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
  QVERIFY2(QString::fromStdString(result.Output).contains("is too large to read: "), result.Output.c_str());
  // The row's own message has to appear as well, so a table stopped by a different limit than the
  // intended one fails the test.
  QVERIFY2(QString::fromStdString(result.Output).contains(message), result.Output.c_str());
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::quoteIdentifier_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("quoted");
  QTest::newRow("plain") << "patients"
                         << "\"patients\"";
  // Blanks and semicolons need no change inside quotes; the name is just wrapped.
  QTest::newRow("blank and semicolon") << "a b; c"
                                       << "\"a b; c\"";
  // The name a"; DROP has one quote, which is doubled before the outer pair is added, giving "a"";
  // DROP".
  QTest::newRow("inner quotes doubled") << "a\"; DROP"
                                        << "\"a\"\"; DROP\"";
  QTest::newRow("empty") << ""
                         << "\"\"";
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::quoteIdentifier()
{
  QFETCH(QString, name);
  QFETCH(QString, quoted);
  QCOMPARE(QString::fromStdString(vtkTarnelTablesLogic::QuoteIdentifier(name.toStdString())), quoted);
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::layoutWithTable_data()
{
  QTest::addColumn<int>("layout");
  QTest::addColumn<int>("expected");
  // A layout that already shows a table comes back unchanged, so adding a table does not rearrange
  // the user's views.
  QTest::newRow("four-up with table kept")
    << int(vtkKSDLLayoutNode::LayoutFourUpTableView) << int(vtkKSDLLayoutNode::LayoutFourUpTableView);
  QTest::newRow("3D and table kept") << int(vtkKSDLLayoutNode::Layout3DTableView)
                                     << int(vtkKSDLLayoutNode::Layout3DTableView);
  QTest::newRow("plot and table kept") << int(vtkKSDLLayoutNode::LayoutFourUpPlotTableView)
                                       << int(vtkKSDLLayoutNode::LayoutFourUpPlotTableView);
  // Layouts without a table view are replaced by the four-up one with a table. This holds for the
  // plot layout too, even though a layout with both plot and table exists.
  QTest::newRow("conventional") << int(vtkKSDLLayoutNode::LayoutConventionalView)
                                << int(vtkKSDLLayoutNode::LayoutFourUpTableView);
  QTest::newRow("plot only") << int(vtkKSDLLayoutNode::LayoutOneUpPlotView)
                             << int(vtkKSDLLayoutNode::LayoutFourUpTableView);
}

//-----------------------------------------------------------------------------
void vtkTarnelTablesLogicTester::layoutWithTable()
{
  QFETCH(int, layout);
  QFETCH(int, expected);
  // The function is static and maps one layout number to another, so the scene is not involved.
  QCOMPARE(vtkTarnelTablesLogic::GetLayoutWithTable(layout), expected);
}

// Runs without a GUI application, so no display is needed. The moc output is included after the
// class because Q_OBJECT is used in a source file here, not in a header.
QTEST_GUILESS_MAIN(vtkTarnelTablesLogicTester)
#include "vtkTarnelTablesLogicTest.moc"
