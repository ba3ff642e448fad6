// Tests of the IO framework: reader and writer bases, the core IO manager's
// registry, queries, loading, saving, exporting and file names, and the
// scene bundle reader. One core application (testing mode) provides the
// application's scene.

#include "qTarnelCoreApplication.h"
#include "qTarnelCoreIOManager.h"
#include "qTarnelFileReader.h"
#include "qTarnelFileWriter.h"
#include "qTarnelIOOptions.h"
#include "qTarnelIOOptions_p.h"
#include "qTarnelSceneBundleReader.h"

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLTextStorageNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkDataArray.h>
#include <vtkThinPlateSplineTransform.h>
#include <vtkTransform.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace
{
// Folder below which the tests make their files. main() fills it before the application and the
// test object exist; init() and writeBundle() build their folder names from it, so neither can be
// used earlier.
QString SandboxRoot;

/// Writes \a content to \a path, making its folder; false when that fails.
bool writeFile(const QString& path, const QByteArray& content)
{
  // QFile does not make missing folders. A folder that cannot be made shows up as the failed open
  // below, so the result of mkpath() is not looked at.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
  {
    qWarning("cannot write %s", qPrintable(path));
    return false;
  }
  // write() gives the number of bytes taken, or -1, so anything but the full size counts as a
  // failure.
  return file.write(content) == content.size();
}

// A file that is missing and one that is empty both give an empty array, so a check that must tell
// them apart has to expect some content.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order of the collection and drops the message types. The tests compare the whole list,
// so a message too many, one missing or two swapped all show.
QStringList messageTexts(vtkKSDLMessageCollection* messages)
{
  QStringList texts;
  for (int i = 0; i < messages->GetNumberOfMessages(); ++i)
  {
    texts << QString::fromStdString(messages->GetNthMessageText(i));
  }
  return texts;
}

// Asks the application at each call and keeps no pointer, because storageNodeExtensions() takes
// the scene away for a while and then puts it back.
vtkKSDLScene* appScene()
{
  return qTarnelCoreApplication::application()->ksdlScene();
}

//-----------------------------------------------------------------------------
/// A reader whose answers are set by the test. Without a confidence set the
/// default confidence rule applies. A successful load adds a text node with
/// the file's content to the scene.
class TestReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  // With the default filter "*.*" the reader takes a file of whatever extension, as long as its
  // name has a dot, so tests that are not about names can leave the filters out.
  TestReader(const QString& description, const QString& fileType, const QStringList& extensions = QStringList("*.*"))
    : Description(description)
    , Type(fileType)
    , Extensions(extensions)
  {
  }
  QString description() const override { return this->Description; }
  qTarnelIO::IOFileType fileType() const override { return this->Type; }
  QStringList extensions() const override { return this->Extensions; }
  bool canLoadFile(const QString& file) const override
  {
    // AcceptAll claims a file without a look at its name. canLoadFileOverrideWithoutPattern() uses
    // it to get a reader that accepts a file none of its filters matches.
    return this->AcceptAll || qTarnelFileReader::canLoadFile(file);
  }
  double canLoadFileConfidence(const QString& file) const override
  {
    // NaN stands for "not set" because 0 and negative numbers are answers the tests want to give.
    // It has to be found with qIsNaN(), since NaN does not compare equal even to itself.
    return qIsNaN(this->Confidence) ? qTarnelFileReader::canLoadFileConfidence(file) : this->Confidence;
  }
  bool load(const qTarnelIO::IOProperties& properties) override
  {
    // The call is recorded before anything can fail, so LoadCount and the kept properties also
    // cover failed loads. The message is added next, whether or not the load then succeeds, which
    // lets a test have a reader that loads and still has something to say.
    ++this->LoadCount;
    this->LastProperties = properties;
    this->AllProperties << properties;
    this->SceneAtLoad = this->ksdlScene();
    if (!this->Message.isEmpty())
    {
      this->userMessages()->AddError(this->Message.toStdString());
    }
    if (!this->Succeed)
    {
      // The base's load() empties the list of loaded nodes, so IDs of an earlier successful load
      // do not stay behind after a failed one.
      qTarnelFileReader::load(properties);
      return false;
    }
    QStringList ids;
    if (this->FakeNodeID.isEmpty())
    {
      // The node's text is the content of the file, so a test can tell from the scene which file
      // was read. The ID is taken after AddNode(), when the node belongs to the scene.
      vtkNew<vtkKSDLTextNode> node;
      node->SetName(properties.value("name", "text").toString().toUtf8().constData());
      node->SetText(readFile(properties.value("fileName").toString()).toStdString());
      this->ksdlScene()->AddNode(node);
      ids << node->GetID();
    }
    else
    {
      // Reports success with an ID for which no node was made. The manager then has to cope with
      // an ID it cannot find.
      ids << this->FakeNodeID;
    }
    this->setLoadedNodes(ids);
    return true;
  }
  bool examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetype,
    qTarnelIO::IOProperties& ioProperties) const override
  {
    if (!this->ClaimList || fileInfoList.isEmpty())
    {
      return false;
    }
    // Takes one entry off the list and leaves the rest to the caller. The length of the list
    // afterwards, 1 out of 2 in the test, shows that a single reader has claimed something.
    archetype = fileInfoList.takeFirst();
    ioProperties["claimedBy"] = this->Description;
    return true;
  }

  QString Description;
  QString Type;
  QStringList Extensions;
  double Confidence = qQNaN(); // NaN: the default rule
  bool AcceptAll = false;
  bool Succeed = true;
  bool ClaimList = false;
  QString Message;
  QString FakeNodeID;
  int LoadCount = 0;
  qTarnelIO::IOProperties LastProperties;
  QList<qTarnelIO::IOProperties> AllProperties;
  // Kept for comparing addresses with the application's scene; it holds no reference.
  vtkKSDLScene* SceneAtLoad = nullptr;
};

//-----------------------------------------------------------------------------
/// A writer whose answers are set by the test. A successful write writes the
/// node of "nodeID" through its storage node, like the application's node
/// writer does, or, with no node, only records the request.
class TestWriter : public qTarnelFileWriter
{
  Q_OBJECT
public:
  TestWriter(const QString& description, const QString& fileType, const QStringList& extensions)
    : Description(description)
    , Type(fileType)
    , Extensions(extensions)
  {
  }
  QString description() const override { return this->Description; }
  qTarnelIO::IOFileType fileType() const override { return this->Type; }
  QStringList extensions(vtkObject*) const override { return this->Extensions; }
  bool canWriteObject(vtkObject* object) const override
  {
    // An empty AcceptClass accepts everything, null included. With a class set, null is turned
    // down before IsA() is reached.
    return this->AcceptClass.isEmpty() || (object && object->IsA(this->AcceptClass.toUtf8().constData()));
  }
  double canWriteObjectConfidence(vtkObject* object) const override
  {
    // Same rule as in TestReader: NaN leaves the answer to the base, which asks canWriteObject().
    return qIsNaN(this->Confidence) ? qTarnelFileWriter::canWriteObjectConfidence(object) : this->Confidence;
  }
  bool write(const qTarnelIO::IOProperties& properties) override
  {
    // As in TestReader::load(), the request is recorded before an outcome is chosen, so WriteCount
    // also counts failed writes.
    ++this->WriteCount;
    this->LastProperties = properties;
    this->SceneAtWrite = this->ksdlScene();
    this->WeakSceneAtWrite = this->ksdlScene();
    if (!this->Message.isEmpty())
    {
      this->userMessages()->AddWarning(this->Message.toStdString());
    }
    if (!this->Succeed)
    {
      // The base empties the list of written nodes and returns false, so a failed write does not
      // report nodes of an earlier one.
      return qTarnelFileWriter::write(properties);
    }
    const QString nodeID = properties.value("nodeID").toString();
    // Without a scene, with an unknown ID or with a node of another kind the result is null, and
    // the steps below then skip the file.
    vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(
      this->ksdlScene() ? this->ksdlScene()->GetNodeByID(nodeID.toUtf8().constData()) : nullptr);
    if (node && this->CreateStorageNode)
    {
      // A node that already has a storage node keeps it: saveFailureKeepsStorageNode() writes the
      // same node twice and expects the same storage node after the second attempt.
      qTarnelCoreIOManager::createAndAddDefaultStorageNode(node);
    }
    // A node without a storage node is not written to disk, yet the call still succeeds and
    // reports its ID. Tests that read the file back therefore give the node a storage node first,
    // set CreateStorageNode or go through exportNodes().
    if (node && node->GetStorageNode())
    {
      vtkKSDLStorageNode* storageNode = node->GetStorageNode();
      storageNode->SetFileName(properties.value("fileName").toString().toUtf8().constData());
      if (!storageNode->WriteData(node))
      {
        // Off unless a test turns it on, so that exportFailures() can see both cases: a writer
        // that keeps the reasons to itself and one that passes them on.
        if (this->ForwardStorageMessages)
        {
          this->userMessages()->AddMessages(storageNode->GetUserMessages());
        }
        return false;
      }
    }
    // The two conditions are joined before the choice is made: the list is empty when ReportNoNode
    // is set or when the request names no node, and otherwise holds the one ID.
    this->setWrittenNodes(this->ReportNoNode || nodeID.isEmpty() ? QStringList() : QStringList(nodeID));
    return true;
  }

  QString Description;
  QString Type;
  QStringList Extensions;
  QString AcceptClass;
  double Confidence = qQNaN(); // NaN: the default rule
  bool Succeed = true;
  bool ReportNoNode = false;
  bool CreateStorageNode = false;      // as the generic node writer, which gives a node its default storage node
  bool ForwardStorageMessages = false; // as the generic node writer, which passes the storage node's reasons on
  QString Message;
  int WriteCount = 0;
  qTarnelIO::IOProperties LastProperties;
  // Raw pointer for comparing addresses after the write. During an export it names a temporary
  // scene that is gone afterwards, so it must not be dereferenced then.
  vtkKSDLScene* SceneAtWrite = nullptr;
  // Turns null when the scene is deleted, which is how the export tests see that the temporary
  // scene has not been kept alive by someone.
  vtkWeakPointer<vtkKSDLScene> WeakSceneAtWrite;
};

/// A reader that reads files into new nodes of one class through the
/// class's default storage node, as the modules' readers do. A failed read
/// leaves nothing in the scene and passes the storage node's reasons on.
class StorageReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  StorageReader(const QString& fileType, const QString& nodeClass, const QStringList& extensions)
    : Type(fileType)
    , NodeClass(nodeClass)
    , Extensions(extensions)
  {
  }
  QString description() const override { return this->NodeClass + " reader"; }
  qTarnelIO::IOFileType fileType() const override { return this->Type; }
  QStringList extensions() const override { return this->Extensions; }
  bool load(const qTarnelIO::IOProperties& properties) override
  {
    // Emptied first, so that the failing returns below do not leave the IDs of an earlier load in
    // the list.
    this->setLoadedNodes(QStringList());
    vtkKSDLScene* scene = this->ksdlScene();
    // The node enters the scene before its file is read, because the default storage node is added
    // to a node that is already in a scene. A failed read therefore has to take both out again.
    vtkKSDLStorableNode* node =
      vtkKSDLStorableNode::SafeDownCast(scene->AddNewNodeByClass(this->NodeClass.toStdString(), "loaded"));
    const QString fileName = properties.value("fileName").toString();
    if (!node || !node->AddDefaultStorageNode(fileName.toUtf8().constData()))
    {
      return false;
    }
    vtkKSDLStorageNode* storageNode = node->GetStorageNode();
    if (!storageNode->ReadData(node))
    {
      // The reasons are copied before the storage node is removed, since the removal may delete it
      // and its messages with it.
      this->userMessages()->AddMessages(storageNode->GetUserMessages());
      // Both nodes go, so the scene has as many nodes as before the load; volumeRoundTrip() counts
      // them after reading a damaged file.
      scene->RemoveNode(storageNode);
      scene->RemoveNode(node);
      return false;
    }
    this->setLoadedNodes(QStringList(node->GetID()));
    return true;
  }
  QString Type;
  QString NodeClass;
  QStringList Extensions;
};

/// Neither a reader nor a writer.
class PlainIO : public qTarnelIO
{
  Q_OBJECT
public:
  // Registered in registry() to show that the manager takes such an object as its child but lists
  // it neither among the readers nor among the writers.
  QString description() const override { return "plain"; }
  qTarnelIO::IOFileType fileType() const override { return "PlainFile"; }
};

/// Options whose properties the test fills.
class TestOptions : public qTarnelIOOptions
{
public:
  void setProperty(const QString& key, const QVariant& value)
  {
    // Writes straight into the private data, which the included _p header makes reachable. The
    // valid flag is not touched here, so it keeps its old value until updateValid() is called.
    Q_D(qTarnelIOOptions);
    d->Properties[key] = value;
  }
};

/// A reader that hands out options.
class OptionsReader : public TestReader
{
  Q_OBJECT
public:
  OptionsReader()
    : TestReader("With options", "TextFile")
  {
  }
  qTarnelIOOptions* options() const override
  {
    // Notes the scene at the moment of the question, so fileOptions() can check that the manager
    // handed its scene to the reader before asking for the options.
    this->SceneWhenAsked = this->ksdlScene();
    // A new object at each call, which the caller has to delete; fileOptions() puts it into a
    // scoped pointer.
    return new TestOptions;
  }
  // Mutable because options() is const and still has to record what it saw.
  mutable vtkKSDLScene* SceneWhenAsked = nullptr;
};

//-----------------------------------------------------------------------------
// A minimal zip writer (stored entries), to make hostile bundles.
quint32 crc32(const QByteArray& data)
{
  // The register starts with all bits set and is inverted at the end, as the zip format's checksum
  // asks. For empty data the loop does not run and the result is 0.
  quint32 crc = 0xFFFFFFFFu;
  for (unsigned char byte : data)
  {
    crc ^= byte;
    for (int k = 0; k < 8; ++k)
    {
      // 0u - (crc & 1u) is a mask: all ones when the lowest bit is 1, zero when it is 0. The
      // polynomial is thus mixed in just for a shifted-out 1, without a branch.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

void put16(QByteArray& out, quint16 v)
{
  // Lowest byte first, whatever the byte order of the machine: 0x1234 becomes the bytes 34 12.
  out.append(char(v & 0xff)).append(char(v >> 8));
}
void put32(QByteArray& out, quint32 v)
{
  // The low half goes first, so 0x04034b50 is written as 50 4b 03 04.
  put16(out, quint16(v & 0xffff));
  put16(out, quint16(v >> 16));
}

// Writes header, name and data of each entry to the output and collects the matching directory
// record on the side; the directory follows after the last entry. Names are written exactly as
// given, folders and "../" included, which is what the bundle tests need. Sizes have to fit into
// 32 bits, and name lengths and the number of entries into 16.
QByteArray makeZip(const QList<QPair<QByteArray, QByteArray>>& entries)
{
  QByteArray out;
  QByteArray central;
  for (const auto& entry : entries)
  {
    // Taken before the entry's header is appended, because the directory record has to point to
    // the start of that header.
    const quint32 offset = quint32(out.size());
    const quint32 crc = crc32(entry.second);
    put32(out, 0x04034b50u);
    put16(out, 20);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, crc);
    // The size is written twice, as compressed and as plain size. The data is stored as it is, so
    // the two are equal.
    put32(out, quint32(entry.second.size()));
    put32(out, quint32(entry.second.size()));
    put16(out, quint16(entry.first.size()));
    put16(out, 0);
    out.append(entry.first).append(entry.second);
    put32(central, 0x02014b50u);
    put16(central, 20);
    put16(central, 20);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, crc);
    put32(central, quint32(entry.second.size()));
    put32(central, quint32(entry.second.size()));
    put16(central, quint16(entry.first.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    // Links the directory record to the entry's header; a wrong offset would make an unpacker look
    // for the entry in the wrong place.
    put32(central, offset);
    central.append(entry.first);
  }
  // Where the directory will start. It has to be read before the directory is appended in the next
  // step.
  const quint32 centralOffset = quint32(out.size());
  out.append(central);
  put32(out, 0x06054b50u);
  put16(out, 0);
  put16(out, 0);
  // The count goes in twice, once for this disk and once for the whole archive; with a single disk
  // both are the same.
  put16(out, quint16(entries.size()));
  put16(out, quint16(entries.size()));
  put32(out, quint32(central.size()));
  put32(out, centralOffset);
  put16(out, 0);
  return out;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelCoreIOManagerTest : public QObject
{
  Q_OBJECT

  QString dataDir() const { return this->Dir->path(); }
  /// A file in the data folder; an empty path when it could not be written
  /// (so that whatever the test does with it fails).
  QString makeFile(const QString& name, const QByteArray& content = "data")
  {
    // Dir is replaced before each row, so the path holds for the running test function and must
    // not be kept for a later one.
    const QString path = this->dataDir() + "/" + name;
    return writeFile(path, content) ? path : QString();
  }

  // Data folder of the running test or row. Replacing it deletes the former QTemporaryDir, which
  // removes its folder with everything the test left there.
  QScopedPointer<QTemporaryDir> Dir;

private slots:
  // Qt Test calls this before each test function, and with data before each row, but after the
  // _data function has run. Each row thus starts with an empty folder and a cleared scene, so node
  // counts and names of one row do not reach the next.
  void init()
  {
    this->Dir.reset(new QTemporaryDir(SandboxRoot + "/data-XXXXXX"));
    appScene()->Clear();
  }

  // ---- Reader and writer bases ------------------------------------------
  void supportedNameFilters_data();
  void supportedNameFilters();
  void canLoadFileOverrideWithoutPattern();
  void writerConfidence();
  void defaultLoadAndWrite();
  void options();
  void ioUserMessagesAndMetaTypes();

  // ---- Registry and queries ---------------------------------------------
  void registry();
  void readerRanking_data();
  void readerRanking();
  void writerChoice_data();
  void writerChoice();
  void fileWriterExtensions();
  void fileOptions();
  void examineFileInfoList();
  void storageNodeExtensions();
  void properties();

  // ---- Loading ----------------------------------------------------------
  void loadPassesPropertiesAndAnnounces();
  void loadSkipsRefusingReader();
  void loadFirstFailsSecondSucceeds();
  void loadFailedMessage_data();
  void loadFailedMessage();
  void loadFileNameList_data();
  void loadFileNameList();
  void loadListOfRequests();
  void loadFileAndScene();
  void loadNodesAndGetFirstAndUnknownID();
  void loadKeepsSceneModifiedState_data();
  void loadKeepsSceneModifiedState();

  // ---- Saving and exporting ---------------------------------------------
  void saveNodesPreconditions_data();
  void saveNodesPreconditions();
  void saveWriterOrderAndMessages();
  void saveCreatesFolder();
  void saveFailureKeepsStorageNode_data();
  void saveFailureKeepsStorageNode();
  void saveNoWrittenNodes_data();
  void saveNoWrittenNodes();
  void saveScene();
  void exportThroughTemporaryScene();
  void exportFailures();
  void defaultStorageNodes();
  void exportModelHardened_data();
  void exportModelHardened();
  void exportVolumeHardened_data();
  void exportVolumeHardened();
  void volumeRoundTrip_data();
  void volumeRoundTrip();

  // ---- File names -------------------------------------------------------
  void forceFileNameValidCharacters_data();
  void forceFileNameValidCharacters();
  void fileNameRegularExpression();
  void forceFileNameMaxLength_data();
  void forceFileNameMaxLength();
  void knownExtensions_data();
  void knownExtensions();
  void completeWritableSuffix();

  // ---- Scene bundle reader ----------------------------------------------
  void bundleReaderProperties();
  void bundleLoad();
  void bundleRelativeNameAndClear();
  void bundleHostile_data();
  void bundleHostile();
};

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerTest::supportedNameFilters_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QStringList>("extensions");
  QTest::addColumn<QStringList>("expectedFilters");
  QTest::addColumn<double>("expectedConfidence");

  // The expected confidence is 0.5 plus 0.01 for each character of the longest matching pattern,
  // stars not counted: ".nrrd" has 5 characters, which gives 0.55, ".nii.gz" has 7 and gives 0.57,
  // and "*.*" keeps just the dot and gives 0.51.
  const QStringList volume("Volume (*.nrrd *.nhdr)");
  QTest::newRow("nrrd") << "brain.nrrd" << volume << volume << 0.55;
  QTest::newRow("upper case") << "BRAIN.NRRD" << volume << volume << 0.55;
  QTest::newRow("no match") << "brain.nii" << volume << QStringList() << 0.0;
  QTest::newRow("two filters") << "t1.nii.gz"
                               << (QStringList() << "A (*.gz)"
                                                 << "B (*.nii.gz)")
                               << (QStringList() << "A (*.gz)"
                                                 << "B (*.nii.gz)")
                               << 0.57;
  // Both patterns of this filter match, yet the filter is listed once, and the longer pattern sets
  // the confidence.
  QTest::newRow("filter listed once") << "t1.nii.gz" << QStringList("Both (*.gz *.nii.gz)")
                                      << QStringList("Both (*.gz *.nii.gz)") << 0.57;
  QTest::newRow("default") << "notes.txt" << QStringList("*.*") << QStringList("*.*") << 0.51;
  // A name that ends in "~" is turned down even when a filter spells it out.
  QTest::newRow("backup copy") << "brain.nrrd~" << QStringList("Backup (*.nrrd~)") << QStringList() << 0.0;
  // A trailing slash tells the test to make a folder of that name, and a leading "-" in the next
  // row tells it to make nothing. A folder or a missing file is not accepted, however well its
  // name fits.
  QTest::newRow("folder") << "x.nrrd/" << volume << QStringList() << 0.0;
  QTest::newRow("missing file") << "-missing.nrrd" << volume << QStringList() << 0.0;
  // The pattern is held against the whole path, not just the file name: "a?.vtk" does not match
  // "/some/folder/a1.vtk", while "*a?.vtk" in the next row does.
  QTest::newRow("whole path must match") << "a1.vtk" << QStringList("Model (a?.vtk)") << QStringList() << 0.0;
  QTest::newRow("question mark") << "a1.vtk" << QStringList("Model (*a?.vtk)") << QStringList("Model (*a?.vtk)")
                                 << 0.56;
  // The bracket expression counts with all its characters, not as the one character it matches:
  // "b[0-9].vtk" is 10 long, so the confidence is 0.6.
  QTest::newRow("brackets") << "b7.vtk" << QStringList("Model (*b[0-9].vtk)") << QStringList("Model (*b[0-9].vtk)")
                            << 0.5 + 0.01 * QString("b[0-9].vtk").length();
}

void qTarnelCoreIOManagerTest::supportedNameFilters()
{
  QFETCH(QString, fileName);
  QFETCH(QStringList, extensions);
  QFETCH(QStringList, expectedFilters);
  QFETCH(double, expectedConfidence);

  QString path = this->dataDir() + "/" + fileName;
  if (fileName.endsWith('/'))
  {
    // Makes the folder and then drops the slash, so the reader gets a path that looks like that of
    // a file.
    QDir().mkpath(path);
    path.chop(1);
  }
  else if (fileName.startsWith('-'))
  {
    path = this->dataDir() + "/" + fileName.mid(1);
  }
  else
  {
    QVERIFY(writeFile(path, "x"));
  }
  TestReader reader("Test", "VolumeFile", extensions);
  // Starts at -1, a value that is no length, so the check for 0 below shows that the call set it
  // even without a match.
  int longest = -1;
  QCOMPARE(reader.supportedNameFilters(path, &longest), expectedFilters);
  // The three answers have to agree: the file can be loaded exactly when a filter matches, and the
  // confidence follows from the length of the longest match.
  QCOMPARE(reader.canLoadFile(path), !expectedFilters.isEmpty());
  QCOMPARE(reader.canLoadFileConfidence(path), expectedConfidence);
  if (!expectedFilters.isEmpty())
  {
    QCOMPARE(0.5 + 0.01 * longest, expectedConfidence);
  }
  else
  {
    QCOMPARE(longest, 0);
  }
}

void qTarnelCoreIOManagerTest::canLoadFileOverrideWithoutPattern()
{
  const QString path = this->makeFile("volume.raw");
  TestReader reader("Test", "VolumeFile", QStringList("Volume (*.nrrd)"));
  QCOMPARE(reader.canLoadFileConfidence(path), 0.0);
  // The reader now accepts the file although no pattern matches. The longest match counts as 0
  // characters, so the confidence is the bare 0.5 instead of 0.
  reader.AcceptAll = true;
  QCOMPARE(reader.canLoadFileConfidence(path), 0.5);
}

void qTarnelCoreIOManagerTest::writerConfidence()
{
  vtkNew<vtkKSDLTextNode> text;
  vtkNew<vtkKSDLScene> scene;
  TestWriter writer("Text writer", "TextFile", QStringList("Text (*.txt)"));
  writer.AcceptClass = "vtkKSDLTextNode";
  // A writer's default confidence does not depend on file names: 0.5 for an object that
  // canWriteObject() accepts and 0 for one it refuses, null included.
  QCOMPARE(writer.canWriteObjectConfidence(text), 0.5);
  QCOMPARE(writer.canWriteObjectConfidence(scene), 0.0);
  QCOMPARE(writer.canWriteObjectConfidence(nullptr), 0.0);
}

void qTarnelCoreIOManagerTest::defaultLoadAndWrite()
{
  // The bases report failure without a message and empty their lists.
  struct BaseReader : public qTarnelFileReader
  {
    QString description() const override { return "base"; }
    qTarnelIO::IOFileType fileType() const override { return "TextFile"; }
    // Puts an ID into the list, so that the emptying done by the base's load() can be seen at all;
    // a list that was empty from the start would prove nothing.
    void fill() { this->setLoadedNodes(QStringList("n1")); }
  } reader;
  reader.fill();
  QCOMPARE(reader.loadedNodes(), QStringList("n1"));
  QVERIFY(!reader.load(qTarnelIO::IOProperties()));
  QVERIFY(reader.loadedNodes().isEmpty());
  QCOMPARE(reader.userMessages()->GetNumberOfMessages(), 0);
  QCOMPARE(reader.extensions(), QStringList("*.*"));
  QVERIFY(!reader.options());
  QFileInfoList list{ QFileInfo("a"), QFileInfo("b") };
  QFileInfo archetype;
  qTarnelIO::IOProperties properties;
  QVERIFY(!reader.examineFileInfoList(list, archetype, properties));
  // A base reader that claims nothing must leave the caller's list and properties as they were,
  // because the manager goes on to ask other readers with the same arguments.
  QCOMPARE(list.count(), 2);
  QVERIFY(properties.isEmpty());

  struct BaseWriter : public qTarnelFileWriter
  {
    QString description() const override { return "base"; }
    qTarnelIO::IOFileType fileType() const override { return "TextFile"; }
    QStringList extensions(vtkObject*) const override { return QStringList("Text (*.txt)"); }
    void fill() { this->setWrittenNodes(QStringList("n1")); }
  } writer;
  writer.fill();
  QCOMPARE(writer.writtenNodes(), QStringList("n1"));
  QVERIFY(!writer.write(qTarnelIO::IOProperties()));
  QVERIFY(writer.writtenNodes().isEmpty());
  // Without an override the base writer refuses objects, so a writer class has to say itself what
  // it can write.
  QVERIFY(!writer.canWriteObject(appScene()));
  QCOMPARE(writer.canWriteObjectConfidence(appScene()), 0.0);
}

void qTarnelCoreIOManagerTest::options()
{
  TestOptions options;
  QVERIFY(options.properties().isEmpty());
  QVERIFY(!options.isValid());
  options.updateValid();
  QVERIFY(!options.validFlag());
  options.setProperty("labelmap", true);
  // isValid() is worked out from the present properties, while validFlag() holds the answer of the
  // last updateValid(). In between the two differ, as here: one property is set, isValid() is true
  // and the flag is still false.
  QVERIFY(options.isValid());
  QVERIFY(!options.validFlag());
  options.updateValid();
  QVERIFY(options.validFlag());
  QCOMPARE(options.properties().value("labelmap").toBool(), true);
}

void qTarnelCoreIOManagerTest::ioUserMessagesAndMetaTypes()
{
  TestReader reader("Test", "TextFile");
  QVERIFY(reader.userMessages());
  QCOMPARE(reader.userMessages(), reader.userMessages());
  // The two type names are registered as other names of QString and QVariantMap, so a signal or a
  // queued call that uses them by name works with the plain types.
  QVERIFY(QMetaType::type("qTarnelIO::IOFileType") == QMetaType::QString);
  QVERIFY(QMetaType::type("qTarnelIO::IOProperties") == QMetaType::QVariantMap);
  // The scene is held by a counted reference.
  vtkSmartPointer<vtkKSDLScene> scene = vtkSmartPointer<vtkKSDLScene>::New();
  // Counts are compared with this start value, so the references the scene already has do not
  // matter. Setting a scene takes one reference, setting the same one again takes no second, and
  // null gives it back.
  const int count = scene->GetReferenceCount();
  reader.setKSDLScene(scene);
  QCOMPARE(reader.ksdlScene(), scene.Get());
  QCOMPARE(scene->GetReferenceCount(), count + 1);
  reader.setKSDLScene(scene);
  QCOMPARE(scene->GetReferenceCount(), count + 1);
  reader.setKSDLScene(nullptr);
  QCOMPARE(scene->GetReferenceCount(), count);
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerTest::registry()
{
  qTarnelCoreIOManager manager;
  // Guarded pointers, because the manager becomes the owner of what is registered.
  QPointer<TestReader> a = new TestReader("Volume", "VolumeFile");
  QPointer<TestReader> b = new TestReader("Other volume", "VolumeFile");
  QPointer<TestReader> c = new TestReader("Model", "ModelFile");
  QPointer<TestWriter> w = new TestWriter("Model writer", "ModelFile", QStringList("Model (*.vtk)"));
  QPointer<PlainIO> plain = new PlainIO;
  manager.registerIO(a);
  manager.registerIO(b);
  manager.registerIO(c);
  manager.registerIO(w);
  manager.registerIO(plain);
  // The object is the manager's child once but stands in the list twice, which is why the lists
  // below have it at both places and the count for its type is 3. Registering null adds nothing.
  manager.registerIO(a); // listed twice
  manager.registerIO(nullptr);

  QCOMPARE(manager.readers(), (QList<qTarnelFileReader*>() << a << b << c << a));
  QCOMPARE(manager.writers(), QList<qTarnelFileWriter*>() << w);
  QCOMPARE(manager.readers("VolumeFile"), (QList<qTarnelFileReader*>() << a << b << a));
  QCOMPARE(manager.writers("ModelFile"), QList<qTarnelFileWriter*>() << w);
  QVERIFY(manager.writers("VolumeFile").isEmpty());
  QCOMPARE(manager.registeredFileReaderCount("VolumeFile"), 3);
  // File types and descriptions are compared with regard to case, so "volumefile" finds nothing
  // and "model" gives "NoFile".
  QCOMPARE(manager.registeredFileReaderCount("volumefile"), 0);
  QCOMPARE(manager.registeredFileWriterCount("ModelFile"), 1);
  QCOMPARE(plain->parent(), &manager);
  QCOMPARE(a->parent(), &manager);
  QCOMPARE(manager.reader("Other volume"), b.data());
  QVERIFY(!manager.reader("other volume"));
  QCOMPARE(manager.fileTypeFromDescription("Model"), QString("ModelFile"));
  QCOMPARE(manager.fileTypeFromDescription("model"), QString("NoFile"));
  QCOMPARE(manager.fileDescriptionsByType("VolumeFile"), (QStringList() << "Volume"
                                                                        << "Other volume"
                                                                        << "Volume"));
  QCOMPARE(manager.fileWriterDescriptions("ModelFile"), QStringList("Model writer"));

  {
    // Deleting the manager deletes the readers registered with it; the guarded pointer turning
    // null shows it. Whoever registers a reader must not delete it as well.
    qTarnelCoreIOManager* owner = new qTarnelCoreIOManager;
    QPointer<TestReader> owned = new TestReader("Owned", "TextFile");
    owner->registerIO(owned);
    delete owner;
    QVERIFY(owned.isNull());
  }
}

void qTarnelCoreIOManagerTest::readerRanking_data()
{
  QTest::addColumn<QList<double>>("confidences");
  QTest::addColumn<QStringList>("expectedOrder");

  QTest::newRow("equal keep registration order") << (QList<double>() << 0.55 << 0.55)
                                                 << (QStringList() << "R0"
                                                                   << "R1");
  // Sorted by confidence from high to low, and equals keep the order of their registration: 0.55,
  // 0.55 and 0.6 give R2, then R0, then R1.
  QTest::newRow("higher first") << (QList<double>() << 0.55 << 0.55 << 0.6)
                                << (QStringList() << "R2"
                                                  << "R0"
                                                  << "R1");
  QTest::newRow("zero skipped") << (QList<double>() << 0.0 << 0.55) << QStringList("R1");
  // Readers with a confidence of 0 or less drop out, the others are still sorted: of -1, 0.3 and
  // 0.7 the order R2, R1 is left.
  QTest::newRow("negative skipped") << (QList<double>() << -1.0 << 0.3 << 0.7)
                                    << (QStringList() << "R2"
                                                      << "R1");
  QTest::newRow("none claims") << (QList<double>() << 0.0 << 0.0) << QStringList();
}

void qTarnelCoreIOManagerTest::readerRanking()
{
  QFETCH(QList<double>, confidences);
  QFETCH(QStringList, expectedOrder);
  const QString file = this->makeFile("file.dat");
  qTarnelCoreIOManager manager;
  for (int i = 0; i < confidences.count(); ++i)
  {
    TestReader* reader = new TestReader(QString("R%1").arg(i), QString("Type%1").arg(i));
    reader->Confidence = confidences.at(i);
    manager.registerIO(reader);
  }
  QCOMPARE(manager.fileDescriptions(file), expectedOrder);
  QStringList expectedTypes;
  for (const QString& description : expectedOrder)
  {
    // Reader Ri has the type Typei, so the expected types follow from the expected descriptions. A
    // copy is changed because replace() works in place.
    expectedTypes << QString(description).replace("R", "Type");
  }
  QCOMPARE(QStringList(manager.fileTypes(file)), expectedTypes);
  QCOMPARE(manager.fileType(file), expectedTypes.isEmpty() ? QString("NoFile") : expectedTypes.first());
  // A refusing reader is still listed by type.
  QCOMPARE(manager.readers("Type0").count(), 1);
}

void qTarnelCoreIOManagerTest::writerChoice_data()
{
  QTest::addColumn<QList<double>>("confidences");
  QTest::addColumn<QString>("extension");
  QTest::addColumn<QString>("expectedWriter");

  // Writer W0 lists "A (*.a)", W1 "B (*.b)", W2 "A (*.a)" and "B (*.b)".
  QTest::newRow("empty format: most confident") << (QList<double>() << 0.5 << 0.7 << 0.6) << QString() << "W1";
  QTest::newRow("empty format: earliest of equals") << (QList<double>() << 0.5 << 0.5 << 0.5) << QString() << "W0";
  // The format comes before the confidence: W1 has the highest, 0.7, but does not list "A (*.a)".
  // Of W0 with 0.5 and W2 with 0.6, which both do, W2 wins.
  QTest::newRow("format matched") << (QList<double>() << 0.5 << 0.7 << 0.6) << "A (*.a)"
                                  << "W2";
  QTest::newRow("format matched, equals") << (QList<double>() << 0.6 << 0.7 << 0.6) << "A (*.a)"
                                          << "W0";
  // A format that no writer lists does not lead to an empty answer; the choice falls back to the
  // most confident writer, as with an empty format.
  QTest::newRow("format unknown: most confident") << (QList<double>() << 0.5 << 0.7 << 0.6) << "C (*.c)"
                                                  << "W1";
  QTest::newRow("format case-sensitive") << (QList<double>() << 0.5 << 0.7 << 0.6) << "a (*.a)"
                                         << "W1";
  // W0 and W2 list the format but have confidence 0 for the node, so they do not count as matches
  // and the choice falls back to W1.
  QTest::newRow("matching writer refuses the node") << (QList<double>() << 0.0 << 0.7 << 0.0) << "A (*.a)"
                                                    << "W1";
  // When no writer has a confidence above 0 there is no writer, and the file type is reported as
  // "NoFile".
  QTest::newRow("nobody accepts") << (QList<double>() << 0.0 << 0.0 << -1.0) << "A (*.a)" << QString();
}

void qTarnelCoreIOManagerTest::writerChoice()
{
  QFETCH(QList<double>, confidences);
  QFETCH(QString, extension);
  QFETCH(QString, expectedWriter);
  qTarnelCoreIOManager manager;
  const QList<QStringList> formats{ QStringList("A (*.a)"), QStringList("B (*.b)"),
    QStringList{ "A (*.a)", "B (*.b)" } };
  for (int i = 0; i < confidences.count(); ++i)
  {
    TestWriter* writer = new TestWriter(QString("W%1").arg(i), QString("Type%1").arg(i), formats.at(i));
    writer->Confidence = confidences.at(i);
    manager.registerIO(writer);
  }
  vtkNew<vtkKSDLTextNode> node;
  qTarnelFileWriter* writer = manager.writer(node, extension);
  QCOMPARE(writer ? writer->description() : QString(), expectedWriter);
  QCOMPARE(manager.fileWriterFileType(node, extension),
    expectedWriter.isEmpty() ? QString("NoFile") : QString(expectedWriter).replace("W", "Type"));
}

void qTarnelCoreIOManagerTest::fileWriterExtensions()
{
  qTarnelCoreIOManager manager;
  TestWriter* w0 = new TestWriter("W0", "TextFile", QStringList{ "Text (*.txt)", "Markdown (*.md)" });
  TestWriter* w1 = new TestWriter("W1", "TextFile", QStringList{ "Markdown (*.md)", "Web (*.html)" });
  TestWriter* w2 = new TestWriter("W2", "TextFile", QStringList{ "JSON (*.json)" });
  TestWriter* w3 = new TestWriter("W3", "TextFile", QStringList{ "Never (*.never)" });
  // Puts W2 ahead of W0 and W1, which keep the default 0.5 and thus their order of registration.
  // W3 with 0 is left out with its formats.
  w2->Confidence = 0.8;
  w3->Confidence = 0.0;
  manager.registerIO(w0);
  manager.registerIO(w1);
  manager.registerIO(w2);
  manager.registerIO(w3);
  vtkNew<vtkKSDLTextNode> node;
  // The formats follow the order of the writers, and one listed by two writers appears once, at
  // its first place: "Markdown (*.md)" stands with W0's formats and is not repeated for W1.
  QCOMPARE(manager.fileWriterExtensions(node), (QStringList() << "JSON (*.json)"
                                                              << "Text (*.txt)"
                                                              << "Markdown (*.md)"
                                                              << "Web (*.html)"));
}

void qTarnelCoreIOManagerTest::fileOptions()
{
  qTarnelCoreIOManager manager;
  OptionsReader* reader = new OptionsReader;
  manager.registerIO(reader);
  // The caller owns the options, hence the scoped pointer.
  QScopedPointer<qTarnelIOOptions> options(manager.fileOptions("With options"));
  QVERIFY(options);
  QCOMPARE(reader->SceneWhenAsked, appScene());
  QVERIFY(!manager.fileOptions("Nothing"));
  TestWriter* writer = new TestWriter("W", "TextFile", QStringList("Text (*.txt)"));
  manager.registerIO(writer);
  vtkNew<vtkKSDLTextNode> node;
  QVERIFY(!manager.fileWriterOptions(node, "Text (*.txt)")); // writer without options
  // The writer gets the scene before it is asked, even though it then has no options to give.
  QCOMPARE(writer->ksdlScene(), appScene());
  writer->Confidence = 0;
  QVERIFY(!manager.fileWriterOptions(node, QString()));
}

void qTarnelCoreIOManagerTest::examineFileInfoList()
{
  qTarnelCoreIOManager manager;
  TestReader* first = new TestReader("First", "VolumeFile");
  TestReader* second = new TestReader("Second", "VolumeFile");
  TestReader* third = new TestReader("Third", "VolumeFile");
  // Two readers are ready to claim the list. The manager has to stop at the first of them in the
  // order of registration, or more than one entry would be taken.
  second->ClaimList = true;
  third->ClaimList = true;
  manager.registerIO(first);
  QFileInfoList list{ QFileInfo("/x/1.dcm"), QFileInfo("/x/2.dcm") };
  QFileInfo archetype;
  QString description;
  qTarnelIO::IOProperties properties;
  // The one reader registered so far claims nothing, so the call fails and the description stays
  // empty.
  QVERIFY(!manager.examineFileInfoList(list, archetype, description, properties));
  QVERIFY(description.isEmpty());
  manager.registerIO(second);
  manager.registerIO(third);
  QVERIFY(manager.examineFileInfoList(list, archetype, description, properties));
  QCOMPARE(description, QString("Second"));
  QCOMPARE(archetype.fileName(), QString("1.dcm"));
  QCOMPARE(list.count(), 1);
  QCOMPARE(properties.value("claimedBy").toString(), QString("Second"));
}

void qTarnelCoreIOManagerTest::storageNodeExtensions()
{
  qTarnelCoreIOManager manager;
  const QStringList writable = manager.allWritableFileExtensions();
  const QStringList readable = manager.allReadableFileExtensions();
  // No writer is registered with this manager, so these extensions come from the storage nodes the
  // scene knows.
  QVERIFY(writable.contains(".txt"));
  QVERIFY(writable.contains(".json"));
  QVERIFY(readable.contains(".xml"));
  // Putting the list into a set drops repeated entries; equal counts show that there were none.
  QCOMPARE(writable.count(), QSet<QString>(writable.begin(), writable.end()).count());

  // Holds the scene while the application lets go of it. Without this reference the scene could be
  // deleted by the next step and could not be put back at the end.
  vtkSmartPointer<vtkKSDLScene> scene = appScene();
  qTarnelCoreApplication::application()->setKSDLScene(nullptr);
  // An expected message has to be announced before the call that logs it. Qt Test then keeps it
  // out of the output and fails the test if it does not come.
  QTest::ignoreMessage(QtWarningMsg, "allWritableFileExtensions: manager has no scene defined");
  QVERIFY(manager.allWritableFileExtensions().isEmpty());
  QTest::ignoreMessage(QtWarningMsg, "allReadableFileExtensions: manager has no scene defined");
  QVERIFY(manager.allReadableFileExtensions().isEmpty());
  qTarnelCoreApplication::application()->setKSDLScene(scene);
}

void qTarnelCoreIOManagerTest::properties()
{
  qTarnelCoreIOManager manager;
  QCOMPARE(manager.property("defaultMaximumFileNameLength").toInt(), 1000);
  QVERIFY(manager.property("defaultSceneFileType").toString().isEmpty());
  // Goes through the property system, which finds the property by its name and returns false if
  // there is none, and then reads the value back with the plain getter.
  QVERIFY(manager.setProperty("defaultSceneFileType", "KSDL Scene (.ksdl)"));
  QCOMPARE(manager.defaultSceneFileType(), QString("KSDL Scene (.ksdl)"));
  // Called by name as well, so the setter has to stay a slot or an invokable method with an int
  // parameter.
  QVERIFY(QMetaObject::invokeMethod(&manager, "setDefaultMaximumFileNameLength", Q_ARG(int, 64)));
  QCOMPARE(manager.defaultMaximumFileNameLength(), 64);

  QSignalSpy loaded(&manager, &qTarnelCoreIOManager::newFileLoaded);
  QSignalSpy saved(&manager, &qTarnelCoreIOManager::fileSaved);
  QVariantMap map{ { "fileName", "a.txt" } };
  manager.emitNewFileLoaded(map);
  manager.emitFileSaved(map);
  QCOMPARE(loaded.count(), 1);
  QCOMPARE(saved.count(), 1);
  QCOMPARE(loaded.at(0).at(0).toMap(), map);
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerTest::loadPassesPropertiesAndAnnounces()
{
  qTarnelCoreIOManager manager;
  TestReader* reader = new TestReader("Text", "TextFile", QStringList("Text (*.txt)"));
  manager.registerIO(reader);
  const QString file = this->makeFile("notes.txt", "hello");
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::newFileLoaded);
  vtkNew<vtkCollection> loadedNodes;
  vtkNew<vtkKSDLMessageCollection> messages;
  // The extra key "center" means nothing to the manager; it has to reach the reader and the signal
  // unchanged.
  qTarnelIO::IOProperties properties{ { "fileName", file }, { "name", "Notes" }, { "center", true } };
  QVERIFY(manager.loadNodes("TextFile", properties, loadedNodes, messages));

  // The type is an argument of its own and is not put into what the reader sees. The signal's map,
  // checked below, does have it, together with "nodeIDs".
  QCOMPARE(reader->LastProperties, properties); // without "fileType"
  QCOMPARE(reader->SceneAtLoad, appScene());
  QCOMPARE(messages->GetNumberOfMessages(), 0);
  QCOMPARE(loadedNodes->GetNumberOfItems(), 1);
  vtkKSDLTextNode* node = vtkKSDLTextNode::SafeDownCast(loadedNodes->GetItemAsObject(0));
  QVERIFY(node);
  QCOMPARE(QString(node->GetText()), QString("hello"));
  QCOMPARE(QString(node->GetName()), QString("Notes"));
  QVERIFY(appScene()->IsNodePresent(node));

  QCOMPARE(spy.count(), 1);
  const QVariantMap announced = spy.at(0).at(0).toMap();
  QCOMPARE(announced.value("fileType").toString(), QString("TextFile"));
  QCOMPARE(announced.value("nodeIDs").toStringList(), QStringList(node->GetID()));
  QCOMPARE(announced.value("center").toBool(), true);
  QCOMPARE(announced.value("fileName").toString(), file);
}

void qTarnelCoreIOManagerTest::loadSkipsRefusingReader()
{
  qTarnelCoreIOManager manager;
  TestReader* refusing = new TestReader("Refusing", "TextFile");
  TestReader* loading = new TestReader("Loading", "TextFile");
  TestReader* otherType = new TestReader("Other", "VolumeFile");
  refusing->Confidence = 0;
  // Left in the reader before the load. The manager has to clear it even though this reader is
  // passed over, or it would turn up as a message about the new file.
  refusing->userMessages()->AddError("stale message of an earlier use");
  manager.registerIO(otherType);
  manager.registerIO(refusing);
  manager.registerIO(loading);
  vtkNew<vtkKSDLMessageCollection> messages;
  // The collection for the loaded nodes may be null when the caller has no use for it.
  QVERIFY(manager.loadNodes("TextFile", { { "fileName", this->makeFile("a.txt") } }, nullptr, messages));
  QCOMPARE(refusing->LoadCount, 0);
  QCOMPARE(refusing->userMessages()->GetNumberOfMessages(), 0);
  QCOMPARE(loading->LoadCount, 1);
  QCOMPARE(otherType->LoadCount, 0);
  QCOMPARE(messages->GetNumberOfMessages(), 0);
}

void qTarnelCoreIOManagerTest::loadFirstFailsSecondSucceeds()
{
  qTarnelCoreIOManager manager;
  TestReader* failing = new TestReader("Failing", "TextFile");
  TestReader* loading = new TestReader("Loading", "TextFile");
  TestReader* never = new TestReader("Never", "TextFile");
  failing->Succeed = false;
  failing->Message = "header is damaged";
  loading->Message = "one warning-like note";
  manager.registerIO(failing);
  manager.registerIO(loading);
  manager.registerIO(never);
  // Registration order decides, not confidence.
  loading->Confidence = 0.9;
  const QString file = this->makeFile("b.txt");
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(manager.loadNodes("TextFile", { { "fileName", file } }, nullptr, messages));
  QCOMPARE(failing->LoadCount, 1);
  QCOMPARE(loading->LoadCount, 1);
  // After the first success no further reader is tried, otherwise the file would be loaded twice.
  QCOMPARE(never->LoadCount, 0);
  // The messages of a failed reader are kept although the load succeeds in the end, and each text
  // is put behind the name of the file.
  QCOMPARE(messageTexts(messages), (QStringList() << QString("Loading %1 - header is damaged").arg(file)
                                                  << QString("Loading %1 - one warning-like note").arg(file)));
  QCOMPARE(messages->GetNthMessageType(0), static_cast<unsigned long>(vtkCommand::ErrorEvent));
}

void qTarnelCoreIOManagerTest::loadFailedMessage_data()
{
  // The general "load failed." is added when no reader has given a reason of its own. That holds
  // for no reader at all, for none that claims the file and for readers that fail without a word.
  QTest::addColumn<int>("readerCount");
  QTest::addColumn<QString>("readerMessage");
  QTest::addColumn<bool>("claim");
  QTest::addColumn<bool>("expectLoadFailed");

  QTest::newRow("no reader of the type") << 0 << QString() << true << true;
  QTest::newRow("no reader claims the file") << 2 << QString() << false << true;
  QTest::newRow("readers fail silently") << 2 << QString() << true << true;
  QTest::newRow("a reader explains") << 2 << "cannot parse" << true << false;
}

void qTarnelCoreIOManagerTest::loadFailedMessage()
{
  QFETCH(int, readerCount);
  QFETCH(QString, readerMessage);
  QFETCH(bool, claim);
  QFETCH(bool, expectLoadFailed);
  qTarnelCoreIOManager manager;
  for (int i = 0; i < readerCount; ++i)
  {
    TestReader* reader = new TestReader(QString("R%1").arg(i), "TextFile");
    reader->Succeed = false;
    reader->Confidence = claim ? 0.5 : 0.0;
    // Just the first reader explains itself. One reason is enough to leave out the general
    // message, even if another reader failed silently.
    reader->Message = (i == 0) ? readerMessage : QString();
    manager.registerIO(reader);
  }
  const QString file = this->makeFile("c.txt");
  vtkNew<vtkKSDLMessageCollection> messages;
  // Messages the caller already had must stay, in front of the new ones.
  messages->AddWarning("earlier message of the caller");
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::newFileLoaded);
  const int nodesBefore = appScene()->GetNumberOfNodes();
  QVERIFY(!manager.loadNodes("TextFile", { { "fileName", file } }, nullptr, messages));
  QCOMPARE(appScene()->GetNumberOfNodes(), nodesBefore);
  QStringList expected{ "earlier message of the caller" };
  if (!readerMessage.isEmpty())
  {
    // Both parts are filled in by one call, so a "%" sequence inside the path is not taken for a
    // place to fill.
    expected << QString("Loading %1 - %2").arg(file, readerMessage);
  }
  if (expectLoadFailed)
  {
    expected << QString("Loading %1 -  load failed.").arg(file);
  }
  QCOMPARE(messageTexts(messages), expected);
  // A failed load is announced too, with a list of node IDs that is there but empty. A receiver of
  // the signal has to look at the list to know whether something was loaded.
  QCOMPARE(spy.count(), 1);
  QVERIFY(spy.at(0).at(0).toMap().value("nodeIDs").toStringList().isEmpty());
  QVERIFY(spy.at(0).at(0).toMap().contains("nodeIDs"));
  // Without a collection nothing is reported, and nothing breaks.
  QVERIFY(!manager.loadNodes("TextFile", { { "fileName", file } }));
}

void qTarnelCoreIOManagerTest::loadFileNameList_data()
{
  QTest::addColumn<QVariant>("names");
  QTest::addColumn<QStringList>("expectedNames");

  // Names go to the files by position, and the last one is used again for files beyond the list:
  // two names for three files give first, second, second.
  QTest::newRow("fewer names than files")
    << QVariant(QStringList{ "first", "second" }) << QStringList{ "first", "second", "second" };
  QTest::newRow("one plain name") << QVariant(QString("only")) << QStringList{ "only", "only", "only" };
  // "-" is not a name but this test's sign for a request that had no "name" key.
  QTest::newRow("no names") << QVariant() << QStringList{ "-", "-", "-" };
}

void qTarnelCoreIOManagerTest::loadFileNameList()
{
  QFETCH(QVariant, names);
  QFETCH(QStringList, expectedNames);
  qTarnelCoreIOManager manager;
  TestReader* reader = new TestReader("Text", "TextFile", QStringList("Text (*.txt)"));
  manager.registerIO(reader);
  const QStringList files{ this->makeFile("1.txt"), this->makeFile("2.txt"), this->makeFile("3.txt") };
  qTarnelIO::IOProperties properties{ { "fileName", files } };
  // For the row without names the key is left out altogether, which is not the same as an empty
  // name.
  if (names.isValid())
  {
    properties["name"] = names;
  }
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::newFileLoaded);
  vtkNew<vtkCollection> loadedNodes;
  QVERIFY(manager.loadNodes("TextFile", properties, loadedNodes));
  // A list of files is split up: the reader is called once for each file with a single "fileName",
  // and each file has its own signal.
  QCOMPARE(reader->AllProperties.count(), 3);
  QCOMPARE(spy.count(), 3);
  QCOMPARE(loadedNodes->GetNumberOfItems(), 3);
  for (int i = 0; i < 3; ++i)
  {
    const qTarnelIO::IOProperties& received = reader->AllProperties.at(i);
    QCOMPARE(received.value("fileName").toString(), files.at(i));
    QCOMPARE(received.contains("name") ? received.value("name").toString() : QString("-"), expectedNames.at(i));
  }

  // A failing file does not stop the others; the result is false.
  QFile::remove(files.at(1));
  reader->AllProperties.clear();
  QVERIFY(!manager.loadNodes("TextFile", properties));
  QCOMPARE(reader->AllProperties.count(), 2);
  // With no file there is nothing that could fail, so the result is true.
  QVERIFY(manager.loadNodes("TextFile", { { "fileName", QStringList() } }));
}

void qTarnelCoreIOManagerTest::loadListOfRequests()
{
  qTarnelCoreIOManager manager;
  TestReader* reader = new TestReader("Text", "TextFile");
  manager.registerIO(reader);
  const QString a = this->makeFile("a.txt");
  const QString b = this->makeFile("b.txt");
  // The faulty request stands in the middle, so the test sees that the one after it is still
  // carried out: two loads, two nodes, and a result of false.
  QList<qTarnelIO::IOProperties> requests{ { { "fileName", a }, { "fileType", "TextFile" } },
    { { "fileName", a } }, // no file type: fails
    { { "fileName", b }, { "fileType", "TextFile" } } };
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkNew<vtkCollection> loadedNodes;
  QVERIFY(!manager.loadNodes(requests, loadedNodes, messages));
  QCOMPARE(reader->LoadCount, 2);
  QCOMPARE(loadedNodes->GetNumberOfItems(), 2);
  QCOMPARE(messages->GetNumberOfMessages(), 1);
  QVERIFY(QString::fromStdString(messages->GetNthMessageText(0)).endsWith("load failed."));
  // The failing file's messages make a group of their own.
  reader->Succeed = false;
  reader->Message = "bad";
  QVERIFY(!manager.loadNodes(requests, nullptr, messages));
  // The collection was not cleared: one group is left from the first call and three more come from
  // this one, one for each request, the one without a file type included.
  QCOMPARE(messages->GetNumberOfGroups(), 4);
  QVERIFY(manager.loadNodes(QList<qTarnelIO::IOProperties>()));
}

void qTarnelCoreIOManagerTest::loadFileAndScene()
{
  qTarnelCoreIOManager manager;
  TestReader* text = new TestReader("Text", "TextFile", QStringList("Text (*.txt)"));
  TestReader* scene = new TestReader("Scene", "SceneFile", QStringList("Scene (*.ksdl)"));
  manager.registerIO(text);
  manager.registerIO(scene);
  vtkNew<vtkKSDLMessageCollection> messages;
  // No type is given here; the manager takes it from the reader that claims the name.
  QVERIFY(manager.loadFile(this->makeFile("a.txt"), messages));
  QCOMPARE(text->LoadCount, 1);
  const QString unknown = this->makeFile("a.unknown");
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::newFileLoaded);
  QVERIFY(!manager.loadFile(unknown, messages));
  // A file nobody claims gets the type "NoFile", and the failure is announced like that of other
  // loads.
  QCOMPARE(spy.at(0).at(0).toMap().value("fileType").toString(), QString("NoFile"));

  const QString sceneFile = this->makeFile("s.ksdl");
  // Without a second argument the scene is cleared. The key "clear" is passed on in both cases,
  // also when it is false, so the reader does not have to rely on a default.
  QVERIFY(manager.loadScene(sceneFile));
  QCOMPARE(scene->LastProperties.value("clear").toBool(), true);
  QVERIFY(manager.loadScene(sceneFile, false));
  QCOMPARE(scene->LastProperties.value("clear").toBool(), false);
  QVERIFY(scene->LastProperties.contains("clear"));
}

void qTarnelCoreIOManagerTest::loadNodesAndGetFirstAndUnknownID()
{
  qTarnelCoreIOManager manager;
  TestReader* reader = new TestReader("Text", "TextFile");
  manager.registerIO(reader);
  const QString file = this->makeFile("a.txt", "first");
  vtkKSDLNode* node = manager.loadNodesAndGetFirst("TextFile", { { "fileName", file } });
  QVERIFY(vtkKSDLTextNode::SafeDownCast(node));
  QVERIFY(appScene()->IsNodePresent(node));

  // The reader now claims success for a node that is not there. The load counts as successful, the
  // ID is logged, and the caller's collection stays empty; the variant that returns the first node
  // gives null.
  reader->FakeNodeID = "vtkKSDLTextNodeThatIsNotThere";
  vtkNew<vtkCollection> loadedNodes;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot find node by ID"));
  QVERIFY(manager.loadNodes("TextFile", { { "fileName", file } }, loadedNodes));
  QCOMPARE(loadedNodes->GetNumberOfItems(), 0);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot find node by ID"));
  QVERIFY(!manager.loadNodesAndGetFirst("TextFile", { { "fileName", file } }));
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerTest::loadKeepsSceneModifiedState_data()
{
  QTest::addColumn<QString>("fileType");
  QTest::addColumn<bool>("changeBefore");
  QTest::addColumn<int>("fileCount");
  QTest::addColumn<bool>("loadSucceeds");
  QTest::addColumn<bool>("changeLoadedNode");
  QTest::addColumn<QStringList>("expectedModified");

  // A scene file read into an untouched scene is the scene; a data file adds
  // what no scene file holds yet.
  QTest::newRow("scene file into an untouched scene") << "SceneFile" << false << 1 << true << false << QStringList();
  QTest::newRow("two scene files into an untouched scene")
    << "SceneFile" << false << 2 << true << false << QStringList();
  QTest::newRow("data file into an untouched scene")
    << "TextFile" << false << 1 << true << false << QStringList("file1");
  // The scene had unsaved changes, so it is no longer just the content of a file. The load must
  // not wipe that out, and the loaded node counts as modified along with the earlier one.
  QTest::newRow("changed before the load") << "SceneFile" << true << 1 << true << false
                                           << (QStringList() << "Changed"
                                                             << "file1");
  // Resetting the state after a load must not blind the scene to later edits: of the two loaded
  // nodes just the edited one is listed.
  QTest::newRow("loaded node changed afterwards") << "SceneFile" << false << 2 << true << true << QStringList("file1");
  // A failed load changes nothing: the earlier node is still the one modified.
  QTest::newRow("failed load") << "SceneFile" << true << 1 << false << false << QStringList("Changed");
}

void qTarnelCoreIOManagerTest::loadKeepsSceneModifiedState()
{
  QFETCH(QString, fileType);
  QFETCH(bool, changeBefore);
  QFETCH(int, fileCount);
  QFETCH(bool, loadSucceeds);
  QFETCH(bool, changeLoadedNode);
  QFETCH(QStringList, expectedModified);
  qTarnelCoreIOManager manager;
  TestReader* reader = new TestReader("Text", fileType, QStringList("Text (*.txt)"));
  reader->Succeed = loadSucceeds;
  manager.registerIO(reader);
  vtkKSDLScene* scene = appScene();
  // The rows rely on the cleared scene counting as unmodified; otherwise the state after the load
  // would say nothing about the load.
  QVERIFY(!scene->GetModifiedSinceRead());
  if (changeBefore)
  {
    vtkNew<vtkKSDLTextNode> changed;
    changed->SetName("Changed");
    scene->AddNode(changed);
  }
  for (int i = 1; i <= fileCount; ++i)
  {
    const QString name = QString("file%1").arg(i);
    QCOMPARE(manager.loadNodes(fileType, { { "fileName", this->makeFile(name + ".txt") }, { "name", name } }),
      loadSucceeds);
  }
  if (changeLoadedNode)
  {
    vtkKSDLNode* loaded = scene->GetFirstNodeByName("file1");
    QVERIFY(loaded);
    loaded->SetDescription("edited");
  }
  vtkNew<vtkCollection> modified;
  // The same call gives the answer and fills the collection with the nodes concerned, whose names
  // are then compared.
  QCOMPARE(scene->GetModifiedSinceRead(modified), !expectedModified.isEmpty());
  QStringList names;
  for (int i = 0; i < modified->GetNumberOfItems(); ++i)
  {
    names << vtkKSDLNode::SafeDownCast(modified->GetItemAsObject(i))->GetName();
  }
  QCOMPARE(names, expectedModified);
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerTest::saveNodesPreconditions_data()
{
  QTest::addColumn<QVariant>("fileName");
  QTest::addColumn<QString>("expectedLog");
  QTest::addColumn<QString>("expectedMessage");

  // The middle text is a part of what is logged, the last one is what the caller gets. For a bad
  // "fileName" the caller gets no message, just the result false.
  QTest::newRow("missing") << QVariant() << "must be included as a string parameter" << QString();
  QTest::newRow("not a string") << QVariant(QVariantMap{ { "a", 1 } }) << "must be included as a string parameter"
                                << QString();
  QTest::newRow("empty") << QVariant(QString()) << "must not be empty" << QString();
  // "%1" stands for the data folder. The rows are built before init() makes the folder of the row,
  // so the path can be completed only in the test itself.
  QTest::newRow("no writer for the extension") << QVariant("%1/out.unknown") << "No writer found"
                                               << "No writer found to write file %1/out.unknown of type TextFile.";
}

void qTarnelCoreIOManagerTest::saveNodesPreconditions()
{
  QFETCH(QVariant, fileName);
  QFETCH(QString, expectedLog);
  QFETCH(QString, expectedMessage);
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Text", "TextFile", QStringList("Text (*.txt)"));
  manager.registerIO(writer);
  qTarnelIO::IOProperties properties;
  if (fileName.isValid())
  {
    // A value without the mark goes in unchanged and keeps its type. The map in the second row has
    // to arrive as a map, since that is the case under test; its toString() is empty and so has no
    // mark.
    properties["fileName"] =
      fileName.toString().contains("%1") ? QVariant(fileName.toString().arg(this->dataDir())) : fileName;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::fileSaved);
  // escape() makes the text count letter by letter; the match may lie anywhere in the logged line.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(expectedLog)));
  QVERIFY(!manager.saveNodes("TextFile", properties, messages));
  // The request is checked before a writer is called, so a bad one neither writes nor announces
  // something.
  QCOMPARE(writer->WriteCount, 0);
  QCOMPARE(spy.count(), 0);
  QCOMPARE(messageTexts(messages),
    expectedMessage.isEmpty() ? QStringList() : QStringList(expectedMessage.arg(this->dataDir())));
}

void qTarnelCoreIOManagerTest::saveWriterOrderAndMessages()
{
  qTarnelCoreIOManager manager;
  // Registered first but tried last, because its pattern names no extension. The second writer has
  // the right extension but another file type and must be left alone.
  TestWriter* catchAll = new TestWriter("Any", "TextFile", QStringList("Any file (*)"));
  TestWriter* wrongType = new TestWriter("Volume", "VolumeFile", QStringList("Text (*.txt)"));
  // "*.TXT" counts as naming the extension of "out.txt", so case does not matter here. This writer
  // also has a general pattern, which must not push it back behind the first one.
  TestWriter* specific = new TestWriter("Text", "TextFile", QStringList{ "Any (*.*)", "Text (*.TXT)" });
  TestWriter* other = new TestWriter("Markdown", "TextFile", QStringList("Markdown (*.md)"));
  specific->Succeed = false;
  specific->Message = "disk is full";
  manager.registerIO(catchAll);
  manager.registerIO(wrongType);
  manager.registerIO(specific);
  manager.registerIO(other);

  vtkNew<vtkKSDLTextNode> node;
  appScene()->AddNode(node);
  const QString file = this->dataDir() + "/out.txt";
  vtkNew<vtkKSDLMessageCollection> messages;
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::fileSaved);
  QVERIFY(manager.saveNodes("TextFile", { { "fileName", file }, { "nodeID", node->GetID() } }, messages));
  // The writer naming the extension was tried first, then the catch-all one.
  QCOMPARE(specific->WriteCount, 1);
  QCOMPARE(catchAll->WriteCount, 1);
  QCOMPARE(other->WriteCount, 0);
  QCOMPARE(wrongType->WriteCount, 0);
  QCOMPARE(catchAll->SceneAtWrite, appScene());
  // The reason of the writer that failed reaches the caller even though another one then saved the
  // file. Unlike messages of a load, it is passed on without the file name in front.
  QCOMPARE(messageTexts(messages), QStringList("disk is full"));
  QCOMPARE(spy.count(), 1);

  // Both fail.
  catchAll->Succeed = false;
  messages->ClearMessages();
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Saving failed with all writers found"));
  QVERIFY(!manager.saveNodes("TextFile", { { "fileName", file } }, messages));
  // The summary comes last, after the messages of the single writers.
  QCOMPARE(messageTexts(messages).last(),
    QString("Saving failed with all writers found for file '%1' of type 'TextFile'.").arg(file));
  QCOMPARE(spy.count(), 1);

  // An unknown node ID is logged and the request still goes to the writers.
  catchAll->Succeed = true;
  catchAll->ReportNoNode = false;
  // The manager just warns. The writer finds no such node either, writes no file and reports the
  // given ID as written, so the call succeeds.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to find node with ID"));
  QVERIFY(manager.saveNodes("TextFile", { { "fileName", file }, { "nodeID", "nowhere" } }));
}

void qTarnelCoreIOManagerTest::saveCreatesFolder()
{
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Text", "TextFile", QStringList("Text (*.txt)"));
  manager.registerIO(writer);
  vtkNew<vtkKSDLTextNode> node;
  node->SetText("saved text");
  appScene()->AddNode(node);
  // This writer writes through a storage node that is already there and makes none itself, so
  // without this step no file would appear.
  QVERIFY(node->AddDefaultStorageNode());
  const QString file = this->dataDir() + "/a/b/c/out.txt";
  QVERIFY(manager.saveNodes("TextFile", { { "fileName", file }, { "nodeID", node->GetID() } }));
  QCOMPARE(readFile(file), QByteArray("saved text"));

  // A folder that cannot be made.
  QVERIFY(writeFile(this->dataDir() + "/plainfile", "x"));
  vtkNew<vtkKSDLMessageCollection> messages;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Unable to create directory"));
  QVERIFY(!manager.saveNodes("TextFile", { { "fileName", this->dataDir() + "/plainfile/sub/out.txt" } }, messages));
  QCOMPARE(messageTexts(messages),
    QStringList(QString("Unable to create directory '%1'").arg(this->dataDir() + "/plainfile/sub")));
}

void qTarnelCoreIOManagerTest::saveFailureKeepsStorageNode_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("extension");
  QTest::addColumn<QString>("failure");
  QTest::addColumn<bool>("savedBefore");
  const QStringList failures{ "target is a folder", "name too long" };
  const QList<QPair<QString, QString>> kinds{ { "volume", ".nrrd" }, { "model", ".vtk" }, { "markups", ".fcsv" } };
  // Three kinds with three rows each, nine in all: both failures after a good save, and one
  // failure for a node that has not been saved yet.
  for (const QPair<QString, QString>& kind : kinds)
  {
    for (const QString& failure : failures)
    {
      QTest::newRow(qPrintable(kind.first + ", " + failure)) << kind.first << kind.second << failure << true;
    }
    QTest::newRow(qPrintable(kind.first + ", never saved")) << kind.first << kind.second << failures[0] << false;
  }
}

void qTarnelCoreIOManagerTest::saveFailureKeepsStorageNode()
{
  QFETCH(QString, kind);
  QFETCH(QString, extension);
  QFETCH(QString, failure);
  QFETCH(bool, savedBefore);
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Data", "DataFile", QStringList("Data (*" + extension + ")"));
  // The node comes without a storage node. The writer has to make it during the save, also in the
  // rows where the first attempt is the one that fails.
  writer->CreateStorageNode = true;
  manager.registerIO(writer);

  // Holds the node beyond the branch that makes it; the vtkNew there gives up its own reference at
  // the end of the branch.
  vtkSmartPointer<vtkKSDLStorableNode> node;
  if (kind == "volume")
  {
    vtkNew<vtkImageData> image;
    image->SetDimensions(3, 3, 2);
    image->AllocateScalars(VTK_SHORT, 1);
    // AllocateScalars() leaves the voxels without a defined value, so they are set before they are
    // written.
    image->GetPointData()->GetScalars()->Fill(7);
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    volume->SetAndObserveImageData(image);
    node = volume.Get();
  }
  else if (kind == "model")
  {
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 1, 0);
    vtkNew<vtkCellArray> triangles;
    const vtkIdType triangle[3] = { 0, 1, 2 };
    triangles->InsertNextCell(3, triangle);
    vtkNew<vtkPolyData> mesh;
    mesh->SetPoints(points);
    mesh->SetPolys(triangles);
    vtkNew<vtkKSDLModelNode> model;
    model->SetAndObservePolyData(mesh);
    node = model.Get();
  }
  else
  {
    vtkNew<vtkKSDLMarkupsFiducialNode> markups;
    markups->AddControlPoint(1.0, 2.0, 3.0, "tip");
    node = markups.Get();
  }
  node->SetName("data");
  appScene()->AddNode(node);

  const QString first = this->dataDir() + "/first" + extension;
  if (savedBefore)
  {
    QVERIFY(manager.saveNodes("DataFile", { { "fileName", first }, { "nodeID", node->GetID() } }));
    QVERIFY(QFileInfo(first).size() > 0);
  }
  // What the storage node names before the failing attempt. In the rows without an earlier save
  // there is none yet, which counts as an empty name and 0 file names.
  vtkKSDLStorageNode* storageBefore = node->GetStorageNode();
  const std::string fileNameBefore = storageBefore && storageBefore->GetFileName() ? storageBefore->GetFileName() : "";
  const int fileNamesBefore = storageBefore ? storageBefore->GetNumberOfFileNames() : 0;
  // A failed save must neither mark the node as saved nor make it look changed.
  const bool modifiedBefore = node->GetModifiedSinceRead();

  QString target;
  if (failure == "target is a folder")
  {
    // A folder stands where the file would go: no one, not even an
    // administrator, can write the file there.
    target = this->dataDir() + "/taken" + extension;
    QVERIFY(QDir().mkpath(target));
  }
  else
  {
    // 300 characters and the extension are more than the 255 that common file systems take for one
    // name.
    target = this->dataDir() + "/" + QString(300, QChar('n')) + extension;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Saving failed with all writers found"));
  QVERIFY(!manager.saveNodes("DataFile", { { "fileName", target }, { "nodeID", node->GetID() } }, messages));
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);

  // The storage node names what it named before the attempt.
  vtkKSDLStorageNode* storageAfter = node->GetStorageNode();
  // Exists in the rows without an earlier save too, because the writer made it during the failed
  // attempt. It must not go on naming the target that was not written.
  QVERIFY(storageAfter);
  if (storageBefore)
  {
    QCOMPARE(storageAfter, storageBefore);
  }
  QCOMPARE(std::string(storageAfter->GetFileName() ? storageAfter->GetFileName() : ""), fileNameBefore);
  QCOMPARE(storageAfter->GetNumberOfFileNames(), fileNamesBefore);
  QCOMPARE(node->GetModifiedSinceRead(), modifiedBefore);
  if (savedBefore)
  {
    // The file saved before is still the node's: changing it elsewhere is seen.
    QVERIFY(!node->GetModifiedSinceRead());
    // The node counts as modified once the file it was saved to is gone. That works only if the
    // storage node still names the first file and not the failed target.
    QVERIFY(QFile::remove(first));
    QVERIFY(node->GetModifiedSinceRead());
  }
  appScene()->RemoveNode(node);
}

void qTarnelCoreIOManagerTest::saveNoWrittenNodes_data()
{
  QTest::addColumn<QString>("fileType");
  QTest::addColumn<bool>("expectedResult");
  QTest::newRow("node type") << "TextFile" << false;
  QTest::newRow("scene type") << "SceneFile" << true;
}

void qTarnelCoreIOManagerTest::saveNoWrittenNodes()
{
  QFETCH(QString, fileType);
  QFETCH(bool, expectedResult);
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("W", fileType, QStringList("Text (*.txt)"));
  // The writer reports success with an empty list. For a node type that means nothing was saved,
  // so the result is false; for the scene type an empty list is accepted.
  writer->ReportNoNode = true;
  manager.registerIO(writer);
  vtkNew<vtkKSDLMessageCollection> messages;
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::fileSaved);
  if (!expectedResult)
  {
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("No nodes were saved in scene"));
  }
  QCOMPARE(manager.saveNodes(fileType, { { "fileName", this->dataDir() + "/x.txt" } }, messages), expectedResult);
  QCOMPARE(messageTexts(messages), expectedResult ? QStringList() : QStringList("No nodes were saved in the scene"));
  // The writer's success is announced, also when no node was saved.
  QCOMPARE(spy.count(), 1);
}

void qTarnelCoreIOManagerTest::saveScene()
{
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Scene", "SceneFile", QStringList("Scene (*.ksdl)"));
  manager.registerIO(writer);
  QImage shot(4, 3, QImage::Format_RGB32);
  // A new QImage has undefined pixels, and the comparison below goes by pixels, so the image is
  // filled first.
  shot.fill(Qt::red);
  const QString file = this->dataDir() + "/scene.ksdl";
  QVERIFY(manager.saveScene(file, shot));
  QCOMPARE(writer->LastProperties.value("fileName").toString(), file);
  QCOMPARE(writer->LastProperties.value("screenShot").value<QImage>(), shot);
  QCOMPARE(writer->SceneAtWrite, appScene());
}

void qTarnelCoreIOManagerTest::exportThroughTemporaryScene()
{
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Text", "TextFile", QStringList{ "Text (*.txt)", "JSON (*.json)" });
  writer->AcceptClass = "vtkKSDLTextNode";
  manager.registerIO(writer);

  vtkNew<vtkKSDLTextNode> first;
  first->SetName("First");
  first->SetText("one");
  vtkNew<vtkKSDLTextNode> second;
  second->SetName("Second");
  second->SetText("{\"two\": 2}");
  appScene()->AddNode(first);
  appScene()->AddNode(second);
  const int nodesBefore = appScene()->GetNumberOfNodes();
  const QString firstFile = this->dataDir() + "/out/first.txt";
  const QString secondFile = this->dataDir() + "/out/second.json";

  vtkNew<vtkKSDLMessageCollection> messages;
  // One format is given for both files, and it serves to find the file type. Each file is then
  // written by its own extension: first.txt comes out as text although the format says JSON.
  QVERIFY(manager.exportNodes(QStringList{ first->GetID(), second->GetID() }, QStringList{ firstFile, secondFile },
    { { "fileFormat", "JSON (*.json)" }, { "useCompression", false } }, false, messages));
  QCOMPARE(messages->GetNumberOfMessages(), 0);
  QCOMPARE(readFile(firstFile), QByteArray("one"));
  QCOMPARE(readFile(secondFile), QByteArray("{\"two\": 2}"));

  // The writer worked in a temporary scene, on a copy.
  QVERIFY(writer->SceneAtWrite);
  // The address is just compared; the scene itself no longer exists at this point.
  QVERIFY(writer->SceneAtWrite != appScene());
  QVERIFY(!writer->LastProperties.value("nodeID").toString().isEmpty());
  QCOMPARE(writer->LastProperties.value("useCompression").toBool(), false);
  // The application's scene is untouched.
  QCOMPARE(appScene()->GetNumberOfNodes(), nodesBefore);
  // The storage nodes were made for the copies. One on the original would tie the node to the
  // exported file, and a later save of the scene could go there.
  QVERIFY(!first->GetStorageNode());
  QVERIFY(!second->GetStorageNode());
  QCOMPARE(QString(first->GetText()), QString("one"));
  // The temporary scene and its copies are gone; the writer holds the application's scene again.
  QVERIFY(writer->WeakSceneAtWrite.GetPointer() == nullptr);
  QCOMPARE(writer->ksdlScene(), appScene());
}

void qTarnelCoreIOManagerTest::exportFailures()
{
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Text", "TextFile", QStringList("Text (*.txt)"));
  writer->AcceptClass = "vtkKSDLTextNode";
  manager.registerIO(writer);
  vtkNew<vtkKSDLTextNode> node;
  node->SetName("Kept");
  node->SetText("kept");
  appScene()->AddNode(node);
  const QString good = this->dataDir() + "/good.txt";

  // Lists of different lengths: nothing is exported.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Mismatch in number of nodeIDs and filenames"));
  // One file name for two IDs. The lengths are compared before the first export, so not even the
  // pair that is complete is written.
  QVERIFY(!manager.exportNodes(QStringList{ node->GetID(), node->GetID() }, QStringList{ good },
    { { "fileFormat", "Text (*.txt)" } }, false));
  QVERIFY(!QFile::exists(good));
  QCOMPARE(writer->WriteCount, 0);

  // An unknown ID fails its map; the others are exported.
  vtkNew<vtkKSDLMessageCollection> messages;
  // The unknown ID stands first, so the second export shows that the loop goes on after it. The
  // result is still false.
  QVERIFY(!manager.exportNodes(QStringList{ "vtkKSDLTextNodeMissing", node->GetID() },
    QStringList{ this->dataDir() + "/missing.txt", good }, { { "fileFormat", "Text (*.txt)" } }, true, messages));
  QCOMPARE(messageTexts(messages), QStringList("Unable to find a storable node with ID vtkKSDLTextNodeMissing"));
  QCOMPARE(readFile(good), QByteArray("kept"));

  // A map without "fileFormat" stops the export; maps before it stay exported.
  QFile::remove(good);
  // The map without a format stands between two good ones: the file of the first must exist
  // afterwards, that of the third must not.
  QList<qTarnelIO::IOProperties> maps{ { { "nodeID", node->GetID() }, { "fileName", good },
                                         { "fileFormat", "Text (*.txt)" } },
    { { "nodeID", node->GetID() }, { "fileName", this->dataDir() + "/never.txt" } },
    { { "nodeID", node->GetID() }, { "fileName", this->dataDir() + "/after.txt" }, { "fileFormat", "Text (*.txt)" } } };
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("fileFormat must be included as a string parameter"));
  QVERIFY(!manager.exportNodes(maps, false));
  QVERIFY(QFile::exists(good));
  QVERIFY(!QFile::exists(this->dataDir() + "/after.txt"));

  // No writer for the extension: the export of that node reports it.
  messages->ClearMessages();
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("No writer found"));
  // The format is known and gives the type TextFile, so the export starts. The extension ".doc"
  // then finds no writer, and the message of the save comes before that of the export.
  QVERIFY(!manager.exportNodes(QStringList{ node->GetID() }, QStringList{ this->dataDir() + "/x.doc" },
    { { "fileFormat", "Text (*.txt)" } }, false, messages));
  QCOMPARE(messageTexts(messages),
    (QStringList() << QString("No writer found to write file %1/x.doc of type TextFile.").arg(this->dataDir())
                   << "Error encountered while exporting Kept."));

  // The copy's storage node explains a failed write to the caller.
  messages->ClearMessages();
  const QString folderAsFile = this->dataDir() + "/folder.txt";
  QDir().mkpath(folderAsFile);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Saving failed with all writers"));
  QVERIFY(!manager.exportNodes(QStringList{ node->GetID() }, QStringList{ folderAsFile },
    { { "fileFormat", "Text (*.txt)" } }, false, messages));
  const QStringList texts = messageTexts(messages);
  // The writer kept the storage node's reason to itself, so the export adds it from the copy,
  // after the two general messages. It has to be fetched before the temporary scene goes.
  QCOMPARE(texts.count(), 3);
  QCOMPARE(texts.at(0),
    QString("Saving failed with all writers found for file '%1' of type 'TextFile'.").arg(folderAsFile));
  QCOMPARE(texts.at(1), QString("Error encountered while exporting Kept."));
  QVERIFY2(texts.at(2).contains("Cannot write text file"), qPrintable(texts.at(2)));
  QVERIFY(!node->GetStorageNode());

  // A writer that passes the storage node's reasons on itself: each is
  // listed once.
  writer->ForwardStorageMessages = true;
  messages->ClearMessages();
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Saving failed with all writers"));
  QVERIFY(!manager.exportNodes(QStringList{ node->GetID() }, QStringList{ folderAsFile },
    { { "fileFormat", "Text (*.txt)" } }, false, messages));
  QStringList forwarded = messageTexts(messages);
  QStringList once = texts;
  // Passed on by the writer, the reason arrives earlier in the list than when the export adds it,
  // so the order differs. After sorting, equal lists show the same three texts, each once.
  forwarded.sort();
  once.sort();
  QCOMPARE(forwarded, once);
}

void qTarnelCoreIOManagerTest::defaultStorageNodes()
{
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed: invalid input node"));
  QVERIFY(!qTarnelCoreIOManager::createAndAddDefaultStorageNode(nullptr));

  vtkNew<vtkKSDLTextNode> node;
  appScene()->AddNode(node);
  vtkKSDLStorageNode* storageNode = qTarnelCoreIOManager::createAndAddDefaultStorageNode(node);
  QVERIFY(vtkKSDLTextStorageNode::SafeDownCast(storageNode));
  QCOMPARE(node->GetStorageNode(), storageNode);

  vtkNew<vtkKSDLTextNode> notInScene;
  // A node outside a scene has no place for a storage node, so the call logs an error and gives
  // null.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("error while adding default storage node"));
  QVERIFY(!qTarnelCoreIOManager::createAndAddDefaultStorageNode(notInScene));

  vtkNew<vtkKSDLTextNode> a;
  vtkNew<vtkKSDLTextNode> b;
  // A node that is not saved with the scene needs no file, so addDefaultStorageNodes() has to pass
  // over it.
  b->SetSaveWithScene(0);
  appScene()->AddNode(a);
  appScene()->AddNode(b);
  // a node kept whole in the scene file (a procedural colour map) needs no
  // storage node: it gets none, and no error is raised for it
  vtkNew<vtkKSDLProceduralColorNode> procedural;
  procedural->SetSaveWithScene(1);
  appScene()->AddNode(procedural);
  int errors = 0;
  vtkNew<vtkCallbackCommand> countErrors;
  countErrors->SetClientData(&errors);
  // A lambda without captures can serve as the plain function pointer VTK asks for. The counter
  // therefore travels as client data, which arrives as the third argument.
  countErrors->SetCallback([](vtkObject*, unsigned long, void* count, void*) { ++*static_cast<int*>(count); });
  procedural->AddObserver(vtkCommand::ErrorEvent, countErrors);
  qTarnelCoreIOManager manager;
  manager.addDefaultStorageNodes();
  QVERIFY(a->GetStorageNode());
  QVERIFY(!b->GetStorageNode());
  // The node that already had a storage node keeps that very one; a new one would lose its file
  // name.
  QCOMPARE(node->GetStorageNode(), storageNode);
  QVERIFY(!procedural->GetStorageNode());
  QCOMPARE(errors, 0);
}

namespace
{
// A triangle with its first corner at (1, 2, 3). exportModelHardened() reads that point back from
// the file; its three different coordinates would show a swap of axes.
vtkSmartPointer<vtkPolyData> onePointTriangle()
{
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(1, 2, 3);
  points->InsertNextPoint(2, 2, 3);
  points->InsertNextPoint(1, 3, 3);
  vtkNew<vtkCellArray> polys;
  const vtkIdType ids[3] = { 0, 1, 2 };
  polys->InsertNextCell(3, ids);
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->SetPoints(points);
  polyData->SetPolys(polys);
  return polyData;
}
} // namespace

void qTarnelCoreIOManagerTest::exportModelHardened_data()
{
  QTest::addColumn<bool>("harden");
  QTest::addColumn<double>("expectedX");
  // The transform moves by 10 along x, so the first point with x = 1 lands at 11 when the
  // transform is applied to the exported copy, and stays at 1 otherwise.
  QTest::newRow("hardened: world coordinates") << true << 11.0;
  QTest::newRow("not hardened: local coordinates") << false << 1.0;
}

void qTarnelCoreIOManagerTest::exportModelHardened()
{
  QFETCH(bool, harden);
  QFETCH(double, expectedX);
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Model", "ModelFile", QStringList{ "Poly Data (*.vtk)", "Stanford PLY (*.ply)" });
  writer->AcceptClass = "vtkKSDLModelNode";
  manager.registerIO(writer);

  vtkNew<vtkKSDLLinearTransformNode> transform;
  vtkNew<vtkMatrix4x4> matrix;
  // Row 0, column 3 of the matrix is the shift along x; the rest stays the identity.
  matrix->SetElement(0, 3, 10.0);
  transform->SetMatrixTransformToParent(matrix);
  appScene()->AddNode(transform);
  vtkNew<vtkKSDLModelNode> model;
  model->SetName("Surface");
  model->SetAndObservePolyData(onePointTriangle());
  appScene()->AddNode(model);
  model->CreateDefaultDisplayNodes();
  QVERIFY(model->GetDisplayNode());
  model->GetDisplayNode()->SetColor(0.2, 0.4, 0.6);
  model->SetAndObserveTransformNodeID(transform->GetID());
  // Counted with the display and transform nodes in place, so a leftover of the export, of
  // whatever kind, changes the number.
  const int nodesBefore = appScene()->GetNumberOfNodes();

  const QString file = this->dataDir() + "/surface.vtk";
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(manager.exportNodes(QStringList(model->GetID()), QStringList(file),
             { { "fileFormat", "Poly Data (*.vtk)" } }, harden, messages),
    messages->GetAllMessagesAsString().c_str());
  QCOMPARE(messages->GetNumberOfMessages(), 0);

  // The file, read back, holds the expected coordinates.
  vtkNew<vtkKSDLScene> readScene;
  vtkNew<vtkKSDLModelNode> readModel;
  readScene->AddNode(readModel);
  QVERIFY(readModel->AddDefaultStorageNode(file.toUtf8().constData()));
  QVERIFY(readModel->GetStorageNode()->ReadData(readModel));
  QVERIFY(readModel->GetPolyData());
  QCOMPARE(readModel->GetPolyData()->GetNumberOfPoints(), vtkIdType(3));
  double point[3];
  readModel->GetPolyData()->GetPoint(0, point);
  // Compared with a tolerance, because the coordinates have been through a file and may be kept in
  // single precision.
  QVERIFY(qAbs(point[0] - expectedX) < 1e-4);
  QVERIFY(qAbs(point[1] - 2.0) < 1e-4);
  QVERIFY(qAbs(point[2] - 3.0) < 1e-4);

  // The model of the application's scene keeps its transform and data.
  QCOMPARE(appScene()->GetNumberOfNodes(), nodesBefore);
  QCOMPARE(QString(model->GetTransformNodeID()), QString(transform->GetID()));
  model->GetPolyData()->GetPoint(0, point);
  // The original points must not have moved. This would fail if the transform had been applied to
  // points that the copy shares with the original.
  QCOMPARE(point[0], 1.0);
  QVERIFY(!model->GetStorageNode());
  QVERIFY(writer->WeakSceneAtWrite.GetPointer() == nullptr);
}

void qTarnelCoreIOManagerTest::exportVolumeHardened_data()
{
  QTest::addColumn<QString>("transform"); // "linear", "two linear" (one under another), "non-linear"
  QTest::addColumn<bool>("harden");
  // Three rows have a linear transform, which can be put into the volume's geometry without a
  // change to the voxels. The last one cannot be written that way and needs new voxels on the old
  // grid.
  QTest::newRow("linear, hardened") << "linear" << true;
  QTest::newRow("linear, not hardened") << "linear" << false;
  QTest::newRow("two linear, hardened") << "two linear" << true;
  QTest::newRow("non-linear, hardened: resampled") << "non-linear" << true;
}

// A volume under a rotation is exported in world coordinates when hardening
// is asked; one under a non-linear transform is written resampled on its own
// grid. The volume in the scene keeps its transform and its voxels.
void qTarnelCoreIOManagerTest::exportVolumeHardened()
{
  QFETCH(QString, transform);
  QFETCH(bool, harden);
  qTarnelCoreIOManager manager;
  TestWriter* writer = new TestWriter("Volume", "VolumeFile", QStringList{ "NRRD (*.nrrd)" });
  writer->AcceptClass = "vtkKSDLScalarVolumeNode";
  manager.registerIO(writer);

  vtkNew<vtkImageData> image;
  image->SetDimensions(3, 4, 5);
  image->AllocateScalars(VTK_SHORT, 1);
  image->GetPointData()->GetScalars()->Fill(7);
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("CT");
  volume->SetAndObserveImageData(image);
  volume->SetSpacing(0.5, 0.75, 2.0);
  volume->SetOrigin(-10.0, 20.0, 5.5);
  appScene()->AddNode(volume);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);

  vtkNew<vtkTransform> rotation;
  rotation->RotateX(25.0);
  // vtkTransform puts each new step in front of the points first by default, so a point is shifted
  // and then rotated. Together with the uneven spacing this gives a matrix in which a wrong order
  // of factors shows.
  rotation->Translate(3.0, 4.0, 5.0);
  vtkNew<vtkKSDLLinearTransformNode> linear;
  linear->SetMatrixTransformToParent(rotation->GetMatrix());
  appScene()->AddNode(linear);
  vtkNew<vtkMatrix4x4> toWorld;
  toWorld->DeepCopy(rotation->GetMatrix());
  vtkNew<vtkKSDLLinearTransformNode> upper;
  vtkNew<vtkKSDLTransformNode> nonLinear;
  if (transform == "two linear")
  {
    vtkNew<vtkMatrix4x4> shift;
    shift->SetElement(2, 3, -8.0);
    upper->SetMatrixTransformToParent(shift);
    appScene()->AddNode(upper);
    linear->SetAndObserveTransformNodeID(upper->GetID());
    // The upper transform is applied last and so stands on the left: world = shift * rotation *
    // point. Exporting with just the nearest transform would miss the -8 along z.
    vtkMatrix4x4::Multiply4x4(shift, rotation->GetMatrix(), toWorld);
  }
  if (transform == "non-linear")
  {
    vtkNew<vtkPoints> source;
    vtkNew<vtkPoints> target;
    // Four landmarks: the origin and one point at 50 on each axis. They go to (1,0,0), (55,0,0),
    // (1,50,0) and (1,0,52).
    for (int i = 0; i < 4; ++i)
    {
      source->InsertNextPoint(i == 1 ? 50 : 0, i == 2 ? 50 : 0, i == 3 ? 50 : 0);
      target->InsertNextPoint(i == 1 ? 55 : 1, i == 2 ? 50 : 0, i == 3 ? 52 : 0);
    }
    vtkNew<vtkThinPlateSplineTransform> spline;
    spline->SetSourceLandmarks(source);
    spline->SetTargetLandmarks(target);
    nonLinear->SetAndObserveTransformToParent(spline);
    appScene()->AddNode(nonLinear);
    volume->SetAndObserveTransformNodeID(nonLinear->GetID());
  }
  else
  {
    volume->SetAndObserveTransformNodeID(linear->GetID());
  }

  // The row's name becomes part of the file name, so the export also has to cope with blanks,
  // commas and, in the last row, a colon.
  const QString file = this->dataDir() + "/hardened " + QTest::currentDataTag() + ".nrrd";
  vtkNew<vtkKSDLMessageCollection> messages;
  const bool exported = manager.exportNodes(QStringList(volume->GetID()), QStringList(file),
    { { "fileFormat", "NRRD (*.nrrd)" } }, harden, messages);
  QVERIFY2(exported, messages->GetAllMessagesAsString().c_str());
  if (transform == "non-linear")
  {
    // The grid is kept: the voxels are resampled, the geometry is not moved.
    toWorld->Identity();
    QCOMPARE(QString(volume->GetTransformNodeID()), QString(nonLinear->GetID()));
    // The node still holds the very image it was given, and its first voxel is still 7, so the
    // resampling was done on the copy.
    QCOMPARE(volume->GetImageData(), static_cast<vtkImageData*>(image));
    QCOMPARE(image->GetScalarComponentAsDouble(0, 0, 0, 0), 7.0);
  }
  QCOMPARE(messages->GetNumberOfMessages(), 0);

  // The file, read back, has the volume's geometry in world coordinates.
  vtkNew<vtkKSDLScene> readScene;
  vtkNew<vtkKSDLScalarVolumeNode> read;
  readScene->AddNode(read);
  QVERIFY(read->AddDefaultStorageNode(file.toUtf8().constData()));
  QVERIFY(read->GetStorageNode()->ReadData(read));
  vtkNew<vtkMatrix4x4> readIJKToRAS;
  read->GetIJKToRASMatrix(readIJKToRAS);
  vtkNew<vtkMatrix4x4> expected;
  if (harden)
  {
    // Voxel indices go through the volume's own matrix first and through the transform second, so
    // the transform stands on the left.
    vtkMatrix4x4::Multiply4x4(toWorld, ijkToRAS, expected);
  }
  else
  {
    expected->DeepCopy(ijkToRAS);
  }
  // The fourth row is left out, since it is 0 0 0 1 in matrices of this kind.
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      QVERIFY2(qAbs(readIJKToRAS->GetElement(r, c) - expected->GetElement(r, c)) < 1e-5,
        qPrintable(QString("element %1,%2: %3 instead of %4")
                     .arg(r)
                     .arg(c)
                     .arg(readIJKToRAS->GetElement(r, c))
                     .arg(expected->GetElement(r, c))));
    }
  }
  // The volume of the application's scene keeps its transform and geometry.
  QCOMPARE(QString(volume->GetTransformNodeID()),
    QString(transform == "non-linear" ? nonLinear->GetID() : linear->GetID()));
  vtkNew<vtkMatrix4x4> after;
  volume->GetIJKToRASMatrix(after);
  // Runs over the 16 elements row by row: i = 6 is row 1, column 2. The values are compared
  // without an added tolerance, because this matrix has not been through a file.
  for (int i = 0; i < 16; ++i)
  {
    QCOMPARE(after->GetElement(i / 4, i % 4), ijkToRAS->GetElement(i / 4, i % 4));
  }
}

void qTarnelCoreIOManagerTest::volumeRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("format");
  QTest::newRow("NRRD") << "volume.nrrd"
                        << "NRRD (*.nrrd)";
  QTest::newRow("NIfTI compressed") << "volume.nii.gz"
                                    << "NIfTI (*.nii.gz)";
  QTest::newRow("MetaImage") << "volume.mha"
                             << "MetaImage (*.mha)";
}

void qTarnelCoreIOManagerTest::volumeRoundTrip()
{
  QFETCH(QString, fileName);
  QFETCH(QString, format);
  qTarnelCoreIOManager manager;
  const QStringList formats{ "NRRD (*.nrrd)", "NIfTI (*.nii.gz)", "MetaImage (*.mha)" };
  TestWriter* writer = new TestWriter("Volume", "VolumeFile", formats);
  writer->AcceptClass = "vtkKSDLScalarVolumeNode";
  manager.registerIO(writer);
  // One reader for the three formats. Its patterns also decide what fileType() says about the
  // written file further down.
  manager.registerIO(
    new StorageReader("VolumeFile", "vtkKSDLScalarVolumeNode", QStringList("Volume (*.nrrd *.nii.gz *.mha)")));

  vtkNew<vtkImageData> image;
  image->SetDimensions(3, 4, 5);
  image->AllocateScalars(VTK_SHORT, 1);
  short* voxels = static_cast<short*>(image->GetScalarPointer());
  // 3 * 4 * 5 = 60 voxels with values from -900 to 1283, no two alike, so swapped axes, a lost
  // sign or a shift by one would be seen.
  for (int i = 0; i < 60; ++i)
  {
    voxels[i] = static_cast<short>(i * 37 - 900);
  }
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("CT");
  volume->SetAndObserveImageData(image);
  volume->SetSpacing(0.5, 0.75, 2.0);
  volume->SetOrigin(-10.0, 20.0, 5.5);
  appScene()->AddNode(volume);
  // Needed because this writer does not make a storage node itself; without one the save would
  // succeed and leave no file.
  QVERIFY(qTarnelCoreIOManager::createAndAddDefaultStorageNode(volume));

  QCOMPARE(manager.fileWriterFileType(volume, format), QString("VolumeFile"));
  const QString file = this->dataDir() + "/" + fileName;
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(manager.saveNodes("VolumeFile", { { "fileName", file }, { "nodeID", volume->GetID() } }, messages),
    messages->GetAllMessagesAsString().c_str());
  QVERIFY(QFileInfo(file).size() > 0);

  QCOMPARE(manager.fileType(file), QString("VolumeFile"));
  vtkKSDLScalarVolumeNode* loaded = vtkKSDLScalarVolumeNode::SafeDownCast(
    manager.loadNodesAndGetFirst("VolumeFile", { { "fileName", file } }, messages));
  QVERIFY2(loaded, messages->GetAllMessagesAsString().c_str());
  // The file has to come back as a node of its own, otherwise the comparison would hold the volume
  // against itself.
  QVERIFY(loaded != volume.Get());
  vtkImageData* read = loaded->GetImageData();
  QVERIFY(read);
  int dims[3];
  read->GetDimensions(dims);
  QCOMPARE(dims[0], 3);
  QCOMPARE(dims[1], 4);
  QCOMPARE(dims[2], 5);
  QCOMPARE(read->GetScalarType(), VTK_SHORT);
  const short* readVoxels = static_cast<const short*>(read->GetScalarPointer());
  for (int i = 0; i < 60; ++i)
  {
    QCOMPARE(readVoxels[i], voxels[i]);
  }
  for (int axis = 0; axis < 3; ++axis)
  {
    QVERIFY(qAbs(loaded->GetSpacing()[axis] - volume->GetSpacing()[axis]) < 1e-5);
    QVERIFY(qAbs(loaded->GetOrigin()[axis] - volume->GetOrigin()[axis]) < 1e-5);
  }

  // A damaged copy: nothing half-made is left, the reasons reach the caller.
  QFile damaged(file);
  // Opened for reading and writing because opening just for writing would empty the file. Cut to a
  // third, it still has a start but lacks most of its data.
  QVERIFY(damaged.open(QIODevice::ReadWrite));
  damaged.resize(damaged.size() / 3);
  damaged.close();
  const int nodesBefore = appScene()->GetNumberOfNodes();
  messages->ClearMessages();
  QVERIFY(!manager.loadNodes("VolumeFile", { { "fileName", file } }, nullptr, messages));
  // The reader had already added a node and its storage node when the read failed; the equal count
  // shows that both were taken out again.
  QCOMPARE(appScene()->GetNumberOfNodes(), nodesBefore);
  QVERIFY(messages->GetNumberOfMessages() > 0);
  QVERIFY(QString::fromStdString(messages->GetNthMessageText(0)).startsWith(QString("Loading %1 - ").arg(file)));
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerTest::forceFileNameValidCharacters_data()
{
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("expected");
  // Characters that are not allowed are dropped and not replaced, so "a/b:c?" becomes "abc".
  // Different names can therefore end up the same.
  QTest::newRow("separators and marks") << "a/b:c?"
                                        << "abc";
  QTest::newRow("all blanks") << "    "
                              << "";
  QTest::newRow("empty") << ""
                         << "";
  // The letter is allowed neither as it is nor in a plainer form; it is simply left out.
  QTest::newRow("non-ASCII letter") << QString::fromUtf8("Kn\xc3\xb6tchen.nrrd") << "Kntchen.nrrd";
  QTest::newRow("allowed punctuation") << "a-b_c.(d)$!~#'%^{e}"
                                       << "a-b_c.(d)$!~#'%^{e}";
  // The order of the steps matters: without the slashes the text is " name ", and the blanks at
  // its ends can go only after that.
  QTest::newRow("trimmed after dropping") << "/ name \\"
                                          << "name";
  QTest::newRow("inner blank kept") << "my scan.nrrd"
                                    << "my scan.nrrd";
  QTest::newRow("quotes, stars, pipes, angle brackets") << "\"a*b|c<d>e\""
                                                        << "abcde";
  QTest::newRow("control characters") << "a\tb\nc"
                                      << "abc";
  // Dots go at both ends but not inside, so the extension survives.
  QTest::newRow("leading and trailing dots") << "..scan.nrrd."
                                             << "scan.nrrd";
  // "nul" names a device on Windows, with an extension too. An underscore after the base name
  // makes it an ordinary name and leaves the extension alone.
  QTest::newRow("device name") << "nul.nrrd"
                               << "nul_.nrrd";
}

void qTarnelCoreIOManagerTest::forceFileNameValidCharacters()
{
  QFETCH(QString, input);
  QFETCH(QString, expected);
  QCOMPARE(qTarnelCoreIOManager::forceFileNameValidCharacters(input), expected);
}

void qTarnelCoreIOManagerTest::fileNameRegularExpression()
{
  const QRegularExpression plain = qTarnelCoreIOManager::fileNameRegularExpression();
  QVERIFY(plain.isValid());
  QCOMPARE(plain.pattern(), QString("[A-Za-z0-9\\ \\-\\_\\.\\(\\)\\$\\!\\~\\#\\'\\%\\^\\{\\}]{1,255}"));
  QCOMPARE(plain.patternOptions(), QRegularExpression::NoPatternOption);
  // The expression matches a run of allowed characters anywhere in the text, here "scan" after the
  // slash. Whoever wants to check a whole name has to anchor it or compare the length of the
  // match.
  QVERIFY(plain.match("/scan").hasMatch()); // not anchored
  QVERIFY(!plain.match("/").hasMatch());

  const QRegularExpression nrrd = qTarnelCoreIOManager::fileNameRegularExpression(".nrrd");
  QVERIFY(nrrd.match("scan.nrrd").hasMatch());
  // The extension is appended as it is, so its dot stands for an arbitrary character, and the
  // extension is matched with regard to case.
  QVERIFY(nrrd.match("scanXnrrd").hasMatch()); // the dot is regular-expression text
  QVERIFY(!nrrd.match("scan.NRRD").hasMatch());
  QCOMPARE(nrrd.pattern(), plain.pattern() + ".nrrd");
}

void qTarnelCoreIOManagerTest::forceFileNameMaxLength_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("extensionLength");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<int>("defaultLength");

  QTest::newRow("fits") << "brain.nrrd" << 5 << 20 << 1000;
  // Ten letters and ".nrrd" are 15 characters, exactly the maximum, so the name must come back
  // unchanged.
  QTest::newRow("exactly the maximum") << "abcdefghij.nrrd" << 5 << 15 << 1000;
  QTest::newRow("clamped") << QString("x").repeated(80) + ".nrrd" << 5 << 30 << 1000;
  QTest::newRow("compound extension") << QString("y").repeated(50) + ".nii.gz" << 7 << 20 << 1000;
  // A negative maximum means the manager's own default, here 25, which the 64 characters of this
  // name exceed.
  QTest::newRow("default maximum") << QString("z").repeated(60) + ".vtk" << 4 << -1 << 25;
  // Lengths are counted in QChar units and not in bytes: each of these letters is one unit but two
  // bytes in UTF-8.
  QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa9").repeated(40) + ".txt" << 4 << 16 << 1000;
}

void qTarnelCoreIOManagerTest::forceFileNameMaxLength()
{
  QFETCH(QString, name);
  QFETCH(int, extensionLength);
  QFETCH(int, maxLength);
  QFETCH(int, defaultLength);
  qTarnelCoreIOManager manager;
  manager.setDefaultMaximumFileNameLength(defaultLength);
  const int limit = maxLength < 0 ? defaultLength : maxLength;
  const QString result = manager.forceFileNameMaxLength(name, extensionLength, maxLength);
  if (name.length() <= limit)
  {
    QCOMPARE(result, name);
    return;
  }
  QVERIFY2(result.length() <= limit, qPrintable(result));
  // Something of the base name has to remain, not just the extension.
  QVERIFY(result.length() > extensionLength);
  QCOMPARE(result.right(extensionLength), name.right(extensionLength));
  QCOMPARE(result.left(3), name.left(3));
  // Two long names that differ only at the end stay different.
  QString other = name;
  // Changes the last character in front of the extension, far behind the part that is kept. Simply
  // cutting both names would give the same result, so the short name has to depend on the whole
  // long one.
  other[name.length() - extensionLength - 1] = QChar('q');
  QVERIFY(manager.forceFileNameMaxLength(other, extensionLength, maxLength) != result);
}

void qTarnelCoreIOManagerTest::knownExtensions_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("expectedExtension");
  QTest::addColumn<QString>("expectedStripped");

  // The longest known extension wins: ".gz" alone is not known, and ".nii" does not stand at the
  // end.
  QTest::newRow("compound beats short") << "brain.nii.gz"
                                        << ".nii.gz"
                                        << "brain";
  QTest::newRow("short") << "brain.nii"
                         << ".nii"
                         << "brain";
  // The same extension is stripped as often as it stands at the end, so "a" is left, while of two
  // different ones just the last goes: "a.nii.nrrd" becomes "a.nii".
  QTest::newRow("doubled extension") << "a.nrrd.nrrd"
                                     << ".nrrd"
                                     << "a";
  QTest::newRow("case-sensitive") << "brain.NRRD"
                                  << ""
                                  << "brain.NRRD";
  QTest::newRow("unknown") << "brain.mha"
                           << ""
                           << "brain.mha";
  QTest::newRow("different extensions") << "a.nii.nrrd"
                                        << ".nrrd"
                                        << "a.nii";
  QTest::newRow("empty") << ""
                         << ""
                         << "";
}

void qTarnelCoreIOManagerTest::knownExtensions()
{
  QFETCH(QString, fileName);
  QFETCH(QString, expectedExtension);
  QFETCH(QString, expectedStripped);
  qTarnelCoreIOManager manager;
  // The formats write their extension with and without a star, and both forms have to be
  // understood.
  TestWriter* writer = new TestWriter("Volume", "VolumeFile",
    QStringList{ "NIfTI (.nii)", "NIfTI compressed (*.nii.gz)", "NRRD (.nrrd)" });
  TestWriter* refusing = new TestWriter("Mha", "VolumeFile", QStringList{ "MetaImage (.mha)" });
  // The writer that knows ".mha" refuses the node, so for this node the extension counts as
  // unknown.
  refusing->Confidence = 0;
  manager.registerIO(writer);
  manager.registerIO(refusing);
  vtkNew<vtkKSDLTextNode> node;
  QCOMPARE(manager.extractKnownExtension(fileName, node), expectedExtension);
  QCOMPARE(manager.stripKnownExtension(fileName, node), expectedStripped);
}

void qTarnelCoreIOManagerTest::completeWritableSuffix()
{
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: no storage node is available"));
  QCOMPARE(qTarnelCoreIOManager::completeTarnelWritableFileNameSuffix(nullptr), QString("."));
  vtkNew<vtkKSDLTextNode> node;
  appScene()->AddNode(node);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: no storage node is available"));
  QCOMPARE(qTarnelCoreIOManager::completeTarnelWritableFileNameSuffix(node), QString("."));
  QVERIFY(node->AddDefaultStorageNode());
  // With a storage node that names no file yet the answer is the same ".", but without the
  // warning.
  QCOMPARE(qTarnelCoreIOManager::completeTarnelWritableFileNameSuffix(node), QString("."));
  node->GetStorageNode()->SetFileName("notes.TXT");
  // The suffix comes back in lower case, although the file name has it in capitals.
  QCOMPARE(qTarnelCoreIOManager::completeTarnelWritableFileNameSuffix(node), QString(".txt"));
  node->GetStorageNode()->SetFileName("notes.json");
  QCOMPARE(qTarnelCoreIOManager::completeTarnelWritableFileNameSuffix(node), QString(".json"));
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerTest::bundleReaderProperties()
{
  qTarnelSceneBundleReader reader;
  QCOMPARE(reader.description(), QString("KSB Tarnel Data Bundle"));
  QCOMPARE(reader.fileType(), QString("SceneFile"));
  QCOMPARE(reader.extensions(), (QStringList() << "*.ksb"
                                               << "*.zip"
                                               << "*.xar"));
  QVERIFY(!reader.options());
  // Four characters in ".zip" and in ".ksb" give 0.5 + 0.04 = 0.54 by the default rule, and case
  // does not matter.
  QCOMPARE(reader.canLoadFileConfidence(this->makeFile("scene.ZIP")), 0.54);
  QCOMPARE(reader.canLoadFileConfidence(this->makeFile("scene.ksb")), 0.54);
  QCOMPARE(reader.canLoadFileConfidence(this->makeFile("scene.ksdl")), 0.0);
}

namespace
{
/// Writes a bundle holding text nodes named after \a texts.
QString writeBundle(const QString& path, const QStringList& texts)
{
  vtkNew<vtkKSDLScene> scene;
  QTemporaryDir work(SandboxRoot + "/bundle-XXXXXX");
  scene->SetRootDirectory(work.path().toUtf8().constData());
  for (const QString& text : texts)
  {
    vtkNew<vtkKSDLTextNode> node;
    node->SetName(text.toUtf8().constData());
    node->SetText(text.toUtf8().constData());
    scene->AddNode(node);
    // Comes after AddNode() because a storage node cannot be added to a node outside a scene. With
    // a file name of its own, each text goes into the bundle through its storage node.
    node->AddDefaultStorageNode((work.path() + "/" + text + ".txt").toUtf8().constData());
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  if (!scene->WriteToKSB(path.toUtf8().constData(), messages))
  {
    qWarning() << "writeBundle failed:" << QString::fromStdString(messages->GetAllMessagesAsString());
    // An empty path tells the caller that there is no bundle; the tests check for it before they
    // go on.
    return QString();
  }
  return path;
}
} // namespace

void qTarnelCoreIOManagerTest::bundleLoad()
{
  // The application's own manager and not a local one, because that is where the reader notes the
  // default type for saving the scene.
  qTarnelCoreIOManager* manager = qTarnelCoreApplication::application()->coreIOManager();
  QVERIFY(manager);
  // This manager outlives the test, so its old value is put back at the end.
  const QString previousDefault = manager->defaultSceneFileType();
  manager->setDefaultSceneFileType("KSDL Scene (.ksdl)");

  const QString bundle = writeBundle(this->dataDir() + "/two.ksb", QStringList{ "alpha", "beta" });
  QVERIFY(!bundle.isEmpty());

  vtkNew<vtkKSDLTextNode> existing;
  existing->SetName("existing");
  appScene()->AddNode(existing);
  const int nodesBefore = appScene()->GetNumberOfNodes();

  qTarnelSceneBundleReader reader;
  reader.setKSDLScene(appScene());
  QVERIFY(reader.load({ { "fileName", bundle } })); // no "clear": added to the scene
  QVERIFY(appScene()->IsNodePresent(existing));
  const QStringList loaded = reader.loadedNodes();
  // The scene has grown by exactly the nodes the reader reports: none is hidden from the caller
  // and none is reported that was there before.
  QCOMPARE(appScene()->GetNumberOfNodes(), nodesBefore + loaded.count());
  QStringList texts;
  for (const QString& id : loaded)
  {
    QVERIFY(id != QString(existing->GetID()));
    vtkKSDLTextNode* text = vtkKSDLTextNode::SafeDownCast(appScene()->GetNodeByID(id.toUtf8().constData()));
    // The reader may also report nodes of other classes, such as storage nodes; for those the cast
    // gives null and they are skipped.
    if (text)
    {
      texts << text->GetText();
    }
  }
  // Sorted because the order of the reported IDs does not matter here.
  texts.sort();
  QCOMPARE(texts, (QStringList() << "alpha"
                                 << "beta"));
  QCOMPARE(manager->defaultSceneFileType(), QString("KSDL Scene Bundle (.ksb)"));
  manager->setDefaultSceneFileType(previousDefault);
}

void qTarnelCoreIOManagerTest::bundleRelativeNameAndClear()
{
  qTarnelCoreIOManager manager;
  manager.registerIO(new qTarnelSceneBundleReader);
  const QString bundle = writeBundle(this->dataDir() + "/one.ksb", QStringList{ "gamma" });
  QVERIFY(!bundle.isEmpty());
  vtkNew<vtkKSDLTextNode> existing;
  appScene()->AddNode(existing);

  const QString previousFolder = QDir::currentPath();
  QDir::setCurrent(this->dataDir());
  QSignalSpy spy(&manager, &qTarnelCoreIOManager::newFileLoaded);
  vtkNew<vtkKSDLMessageCollection> messages;
  // The result is kept and checked after the folder has been set back. A failing QVERIFY leaves
  // the function at once, and the changed folder would then stay for the tests that follow.
  const bool loaded = manager.loadScene("one.ksb", true, messages); // relative, clears the scene
  QDir::setCurrent(previousFolder);
  QVERIFY2(loaded, messages->GetAllMessagesAsString().c_str());
  QVERIFY(!appScene()->IsNodePresent(existing));
  QCOMPARE(spy.count(), 1);
  // The IDs come from the signal, so this also shows that they are valid in the scene after it was
  // cleared and filled anew.
  const QStringList ids = spy.at(0).at(0).toMap().value("nodeIDs").toStringList();
  QVERIFY(!ids.isEmpty());
  bool found = false;
  for (const QString& id : ids)
  {
    vtkKSDLTextNode* text = vtkKSDLTextNode::SafeDownCast(appScene()->GetNodeByID(id.toUtf8().constData()));
    found = found || (text && QString(text->GetText()) == "gamma");
  }
  QVERIFY(found);
}

void qTarnelCoreIOManagerTest::bundleHostile_data()
{
  QTest::addColumn<QByteArray>("entryName");
  QTest::addColumn<QByteArray>("content");

  // A well-formed scene, so that in the first two rows it is the name of the entry and not its
  // content that makes the load fail.
  const QByteArray scene = "<KSDL version=\"1\"><Text id=\"vtkKSDLTextNode1\" name=\"evil\" text=\"x\"/></KSDL>";
  QTest::newRow("parent folder") << QByteArray("../evil.ksdl") << scene;
  QTest::newRow("absolute path") << QByteArray("/tmp/evil.ksdl") << scene;
  // An empty entry name tells the test to write the content itself as the bundle, without a zip
  // around it.
  QTest::newRow("not an archive") << QByteArray() << QByteArray("this is no zip file");
  QTest::newRow("no scene file") << QByteArray("bundle/readme.txt") << QByteArray("nothing here");
}

void qTarnelCoreIOManagerTest::bundleHostile()
{
  QFETCH(QByteArray, entryName);
  QFETCH(QByteArray, content);
  qTarnelCoreIOManager* manager = qTarnelCoreApplication::application()->coreIOManager();
  // Set to a known value, so the last check shows that a failed load has not changed the default.
  manager->setDefaultSceneFileType("KSDL Scene (.ksdl)");
  qTarnelCoreIOManager localManager;
  localManager.registerIO(new qTarnelSceneBundleReader);

  // One folder below the data folder, so "../evil.ksdl", taken from the bundle's own folder, would
  // give the path in the data folder that is checked below.
  const QString bundle = this->dataDir() + "/hostile/evil.ksb";
  QVERIFY(writeFile(bundle, entryName.isEmpty() ? content : makeZip({ qMakePair(entryName, content) })));
  vtkNew<vtkKSDLTextNode> existing;
  existing->SetName("existing");
  existing->SetText("kept");
  appScene()->AddNode(existing);
  const int nodesBefore = appScene()->GetNumberOfNodes();

  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!localManager.loadScene(bundle, false, messages));
  QCOMPARE(appScene()->GetNumberOfNodes(), nodesBefore);
  QVERIFY(appScene()->IsNodePresent(existing));
  QCOMPARE(QString(existing->GetText()), QString("kept"));
  QVERIFY(!QFile::exists(this->dataDir() + "/evil.ksdl"));
  // Counts just in the row that names this path. In the other rows such a file would come from
  // elsewhere and says nothing about the load.
  QVERIFY(!QFile::exists("/tmp/evil.ksdl") || QTest::currentDataTag() != QByteArray("absolute path"));
  QVERIFY(messages->GetNumberOfMessages() > 0);
  const QString first = QString::fromStdString(messages->GetNthMessageText(0));
  QVERIFY2(first.startsWith(QString("Loading %1 - ").arg(bundle)), qPrintable(first));
  // The reader has given its own reason, so the manager's general message must not follow.
  QVERIFY(!messageTexts(messages).join("\n").contains("load failed."));
  QCOMPARE(manager->defaultSceneFileType(), QString("KSDL Scene (.ksdl)"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first and so destroyed last, after the application and the test object, so its files
  // stay in place until both are done with them.
  QTemporaryDir sandbox;
  SandboxRoot = sandbox.path();
  // The variables have to be set before the application is built, so that the folders it derives
  // from them lie in the sandbox and not in the user's home.
  qputenv("HOME", (SandboxRoot + "/user").toUtf8());
  qputenv("XDG_CONFIG_HOME", (SandboxRoot + "/user/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (SandboxRoot + "/user/cache").toUtf8());
  qputenv("TMPDIR", (SandboxRoot + "/tmp").toUtf8());
  // TMPDIR names this folder but does not make it, and temporary files need it to exist.
  QDir().mkpath(SandboxRoot + "/tmp");
  // A value from the surrounding environment must not lead the application to another
  // installation.
  qunsetenv("TARNEL_HOME");

  QCoreApplication::setApplicationName("qTarnelCoreIOManagerTest");
  // The application gets arguments of its own, so the options for Qt Test in argv go to qExec()
  // alone. QCoreApplication keeps a reference to the count and the array, so both have to live as
  // long as it does.
  int appArgc = 2;
  char testing[] = "--testing";
  char* appArgv[] = { argv[0], testing, nullptr };
  qTarnelCoreApplication app(appArgc, appArgv);
  if (!app.ksdlScene())
  {
    qCritical("The core application has no scene.");
    return 1;
  }
  // Registered with the application's manager, which becomes its owner; tests that use a local
  // manager register a reader of their own.
  app.coreIOManager()->registerIO(new qTarnelSceneBundleReader);
  qTarnelCoreIOManagerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qTarnelCoreIOManagerTest.moc"
