// Tests of the GUI IO manager, the file dialogs, the IO options widgets, the
// node writer, the scripted file dialog and the add-models dialog, driven
// through their own interfaces with the modal dialogs answered in advance.
#include "qTarnelGUITestIO.h"
#include "qTarnelGUITestModal.h"

#include "qTarnelApplication.h"
#include "qTarnelFileWriterOptionsWidget.h"
#include "qTarnelIOManager.h"
#include "qTarnelIOOptionsWidget.h"
#include "qTarnelModelsDialog.h"
#include "qTarnelNodeWriter.h"
#include "qTarnelNodeWriterOptionsWidget.h"
#include "qTarnelPythonManager.h"
#include "qTarnelScriptedFileDialog.h"
#include "qTarnelStandardFileDialog.h"

#include <ctkFileDialog.h>

#include <vtkCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLNRRDStorageNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace
{
// The one manager of the running application, shared by the tests. What a test registers stays
// registered for the tests after it, which is why they mostly use file types of their own.
qTarnelIOManager* ioManager()
{
  return qTarnelApplication::application()->ioManager();
}

// The application's scene, the same one the registered readers load into; init() clears it before
// each test.
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

/// A dialog that records what it is asked.
class RecordingDialog : public qTarnelFileDialog
{
public:
  // Created without a parent in these tests: registerDialog() makes the IO manager the parent, so
  // the tests keep a plain pointer and do not delete the dialog.
  RecordingDialog(const QString& fileType, qTarnelFileDialog::IOAction action, const QString& description = "Recording",
    QObject* parent = nullptr)
    : qTarnelFileDialog(parent)
    , Type(fileType)
    , Action(action)
    , Description(description)
  {
  }
  qTarnelIO::IOFileType fileType() const override { return this->Type; }
  QString description() const override { return this->Description; }
  qTarnelFileDialog::IOAction action() const override { return this->Action; }
  bool exec(const qTarnelIO::IOProperties& properties) override
  {
    // One entry for each run, so the size of Runs counts the runs and its entries show the
    // properties exactly as the caller passed them.
    this->Runs << properties;
    return this->Result;
  }
  bool isMimeDataAccepted(const QMimeData* mimeData) const override
  {
    // The interface makes this method const, so the counter is raised through a cast. That is well
    // defined because the tests create these dialogs as non-const objects.
    ++const_cast<RecordingDialog*>(this)->AcceptQuestions;
    return this->AcceptsDrops && mimeData;
  }
  void dropEvent(QDropEvent* event) override
  {
    ++this->Drops;
    // Without TakesDrops the event keeps the state it came with. The tests ignore() their events
    // beforehand, so such a drop ends up not accepted.
    if (this->TakesDrops)
    {
      event->accept();
    }
  }
  QStringList loadedNodes() const override { return this->Loaded; }

  QString Type;
  qTarnelFileDialog::IOAction Action;
  QString Description;
  QList<qTarnelIO::IOProperties> Runs;
  // The value exec() returns; it does not affect what is recorded or what loadedNodes() reports.
  bool Result = true;
  // A test that sets this has to set it back before it ends. The dialog stays registered, and a
  // leftover candidate would make dropWithOneCandidate() meet a choice between readers that it
  // does not expect.
  bool AcceptsDrops = false;
  bool TakesDrops = true;
  int AcceptQuestions = 0;
  int Drops = 0;
  QStringList Loaded;
};

/// A reader whose options are an options widget, and whose loads record the
/// progress dialog shown meanwhile.
class OptionsReader : public qTarnelFileReader
{
public:
  OptionsReader(const QString& description, const QString& fileType, const QStringList& extensions)
    : Description(description)
    , FileType(fileType)
    , Extensions(extensions)
  {
  }
  QString description() const override { return this->Description; }
  qTarnelIO::IOFileType fileType() const override { return this->FileType; }
  QStringList extensions() const override { return this->Extensions; }
  // Makes a new widget for each call, which the caller takes over. The object name is built from
  // the description, so the reader "First" gives "FirstOptions"; standardReadDialog() uses it to
  // tell whose options are shown.
  qTarnelIOOptions* options() const override
  {
    qTarnelIOOptionsWidget* widget = new qTarnelIOOptionsWidget;
    widget->setObjectName(this->Description + "Options");
    return widget;
  }
  bool load(const qTarnelIO::IOProperties& properties) override
  {
    // Recorded before the outcome is decided, so failed loads count too.
    this->Loads << properties;
    // The reader is not handed the progress dialog, so it looks for it among the application's
    // top-level windows. Each one found adds an entry to both lists; one entry per load therefore
    // also shows that there was exactly one such dialog.
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      if (QProgressDialog* progress = qobject_cast<QProgressDialog*>(widget))
      {
        this->ProgressMaximum << progress->maximum();
        this->ProgressValue << progress->value();
      }
    }
    // Drops the nodes of the load before, so that a failure does not report them again.
    this->setLoadedNodes(QStringList());
    if (!this->Succeeds)
    {
      // Goes into the reader's own messages; listLoadGoesOnAfterAFailure() expects to find it in
      // the collection given to the manager.
      this->userMessages()->AddError("cannot read " + properties.value("fileName").toString().toStdString());
      return false;
    }
    // The file is never opened: a successful load just adds a volume node. The content written by
    // writeFile() is therefore of no importance to this reader.
    vtkKSDLNode* node = this->ksdlScene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "loaded");
    this->setLoadedNodes(QStringList() << QString::fromUtf8(node->GetID()));
    return true;
  }
  QString Description;
  QString FileType;
  QStringList Extensions;
  QList<qTarnelIO::IOProperties> Loads;
  QList<int> ProgressMaximum;
  QList<int> ProgressValue;
  bool Succeeds = true;
};

// Replaces a file already there. The absolute path it returns is what the tests compare with the
// file names recorded by the readers.
QString writeFile(const QString& path, const QByteArray& content = "data")
{
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(content);
  return QFileInfo(path).absoluteFilePath();
}
} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase() once, then
// init() before each test and before each row of a data-driven one. The readers are registered
// once and serve all tests, so a test that changes their state must rely on init() or restore it
// itself.
class qTarnelIODialogsTest : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void init();

  void registerDialog();
  void registerDialogOtherAction();
  void openDialogObjectName_data();
  void openDialogObjectName();
  void openDialogLoadedNodes();
  void openDialogWithoutRegisteredDialog();
  void openers();
  void dragEnter();
  void dropWithOneCandidate();
  void dropWithSeveralCandidates();
  void dropNobodyTakes();
  void progressDialog();
  void listLoadGoesOnAfterAFailure();
  void favorites();
  void resultDialog();

  void nameFilters();
  void createFileDialog();
  void standardReadDialog();
  void standardReadDialogLoadsNothing();
  void standardWriteDialog();
  void pathPickersKeepTheSideBar();

  void optionsWidgetValidity();
  void optionsWidgetFileNames();
  void writerOptionsWidgetIgnoresObjects();

  void nodeWriterAcceptsClasses();
  void nodeWriterExtensionsLeaveTheSceneAlone();
  void nodeWriterWrite();
  void nodeWriterCompression();
  void nodeWriterOptionsWidget();
  void nodeWriterOptionsWidgetWithoutStorageNode();

  void scriptedDialogBinding();
  void scriptedDialogRuns();
  void scriptedDialogMimeData();
  void dialogsFromPython();

  void modelsDialogFolder();
  void modelsDialogFiles();
  void modelsDialogCancelledPicker();

private:
  // Removed with its content when the test object goes. The tests share it, so each uses file
  // names of its own, and "missing.opt" must stay a name nobody writes.
  QTemporaryDir Folder;
  // The plain pointers below are set in initTestCase() and stay in use until the last test. init()
  // does not clear the Loads of this reader and the next, so a test has to look at their last
  // entries only.
  qTarnelGUITestStorageReader* VolumeReader = nullptr;
  qTarnelGUITestStorageReader* ModelReader = nullptr;
  // These two readers share a file type and an extension. The tests expect the one registered
  // first to show its options and do the loading.
  OptionsReader* FirstOptionsReader = nullptr;
  OptionsReader* SecondOptionsReader = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelIODialogsTest::initTestCase()
{
  QVERIFY(this->Folder.isValid());
  // The volume reader gives one described filter with several patterns, the model reader below two
  // bare patterns. nameFilters() checks both forms: the first stays one filter, the second becomes
  // one filter for each pattern.
  this->VolumeReader = new qTarnelGUITestStorageReader("Volume", "VolumeFile", "vtkKSDLScalarVolumeNode",
    "vtkKSDLVolumeArchetypeStorageNode", QStringList() << "Volume (*.nrrd *.nhdr *.nii *.nii.gz *.mha)");
  this->ModelReader =
    new qTarnelGUITestStorageReader("Model", "ModelFile", "vtkKSDLModelNode", "vtkKSDLModelStorageNode",
      QStringList() << "*.vtk"
                    << "*.vtp");
  this->FirstOptionsReader = new OptionsReader("First", "OptionsFile", QStringList() << "*.opt");
  this->SecondOptionsReader = new OptionsReader("Second", "OptionsFile", QStringList() << "*.opt");
  // The order matters for the two options readers: with the second registered before the first,
  // the tests that look at FirstOptionsReader would no longer hold.
  ioManager()->registerIO(this->VolumeReader);
  ioManager()->registerIO(this->ModelReader);
  ioManager()->registerIO(this->FirstOptionsReader);
  ioManager()->registerIO(this->SecondOptionsReader);
  // Naming the base class vtkKSDLVolumeNode is enough to cover scalar volumes, as
  // nodeWriterAcceptsClasses() checks.
  ioManager()->registerIO(new qTarnelNodeWriter("Volumes", "VolumeFile", QStringList() << "vtkKSDLVolumeNode", true));
  ioManager()->registerIO(new qTarnelNodeWriter("Models", "ModelFile", QStringList() << "vtkKSDLModelNode", true));
}

// Resets the scene and the first options reader only. A test that makes the second reader fail has
// to restore it, as standardReadDialogLoadsNothing() does.
void qTarnelIODialogsTest::init()
{
  scene()->Clear(false);
  this->FirstOptionsReader->Loads.clear();
  this->FirstOptionsReader->ProgressMaximum.clear();
  this->FirstOptionsReader->ProgressValue.clear();
  this->FirstOptionsReader->Succeeds = true;
}

//-----------------------------------------------------------------------------
// IO manager

void qTarnelIODialogsTest::registerDialog()
{
  // A QPointer becomes null when its object is deleted, which lets the test tell a dialog that is
  // only replaced from one that is already gone.
  QPointer<RecordingDialog> first = new RecordingDialog("RegisterFile", qTarnelFileDialog::Read);
  QPointer<RecordingDialog> second = new RecordingDialog("RegisterFile", qTarnelFileDialog::Read);
  QVERIFY(!ioManager()->isDialogRegistered("RegisterFile", qTarnelFileDialog::Read));
  ioManager()->registerDialog(first);
  // The manager becomes the parent, and with that the owner, of the dialog.
  QCOMPARE(first->parent(), ioManager());
  QVERIFY(ioManager()->isDialogRegistered("RegisterFile", qTarnelFileDialog::Read));
  QVERIFY(!ioManager()->isDialogRegistered("RegisterFile", qTarnelFileDialog::Write));

  // Same file type and action as the first, so this one takes its place.
  ioManager()->registerDialog(second);
  QVERIFY(ioManager()->isDialogRegistered("RegisterFile", qTarnelFileDialog::Read));
  // The replaced dialog goes later, not under a running caller.
  QVERIFY(first);
  // A deleteLater() does its work only when its event is delivered. No event loop runs between
  // these lines, so the test delivers the pending deletions itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!first);
  QVERIFY(second);
  // The run has to reach the replacement, counted once in its Runs.
  QVERIFY(ioManager()->openDialog("RegisterFile", qTarnelFileDialog::Read));
  QCOMPARE(second->Runs.size(), 1);
}

void qTarnelIODialogsTest::registerDialogOtherAction()
{
  // The value 2 is neither Read (0) nor Write (1). Such a dialog still gets the manager as its
  // parent, but is not found under any action asked for here.
  RecordingDialog* dialog = new RecordingDialog("OtherActionFile", static_cast<qTarnelFileDialog::IOAction>(2));
  ioManager()->registerDialog(dialog);
  QCOMPARE(dialog->parent(), ioManager());
  QVERIFY(!ioManager()->isDialogRegistered("OtherActionFile", qTarnelFileDialog::Read));
  // The same question is asked again below with the opposite answer: it fails here because no
  // write dialog of this type is registered yet.
  QVERIFY(!ioManager()->isDialogRegistered("OtherActionFile", static_cast<qTarnelFileDialog::IOAction>(2)));
  RecordingDialog* writeDialog = new RecordingDialog("OtherActionFile", qTarnelFileDialog::Write);
  ioManager()->registerDialog(writeDialog);
  // Any action but Read looks among the write dialogs.
  QVERIFY(ioManager()->isDialogRegistered("OtherActionFile", static_cast<qTarnelFileDialog::IOAction>(2)));
}

// The action travels through the table as an int and is cast back in the test. The object name is
// the one the dialog should receive in its properties.
void qTarnelIODialogsTest::openDialogObjectName_data()
{
  QTest::addColumn<QString>("fileType");
  QTest::addColumn<int>("action");
  QTest::addColumn<QVariantMap>("properties");
  QTest::addColumn<QString>("objectName");
  QVariantMap several;
  several["multipleFiles"] = true;
  QVariantMap named;
  named["objectName"] = "MyDialog";
  // A read request wraps the file type in "Add" and "Dialog"; asking for multiple files puts an
  // "s" after the type, which gives "AddNameVolumeFilesDialog". Writing starts with "Save"
  // instead.
  QTest::newRow("read") << "NameVolumeFile" << int(qTarnelFileDialog::Read) << QVariantMap()
                        << "AddNameVolumeFileDialog";
  QTest::newRow("read several") << "NameVolumeFile" << int(qTarnelFileDialog::Read) << several
                                << "AddNameVolumeFilesDialog";
  QTest::newRow("write") << "NameNoFile" << int(qTarnelFileDialog::Write) << QVariantMap() << "SaveNameNoFileDialog";
  // A name given by the caller is kept rather than replaced by a built one.
  QTest::newRow("caller's name") << "NameVolumeFile" << int(qTarnelFileDialog::Read) << named << "MyDialog";
}

void qTarnelIODialogsTest::openDialogObjectName()
{
  QFETCH(QString, fileType);
  QFETCH(int, action);
  QFETCH(QVariantMap, properties);
  QFETCH(QString, objectName);
  const qTarnelFileDialog::IOAction ioAction = static_cast<qTarnelFileDialog::IOAction>(action);
  // Three rows use the same type and action. Each row registers a new dialog in place of the one
  // before, so its count of runs starts at zero.
  RecordingDialog* dialog = new RecordingDialog(fileType, ioAction);
  ioManager()->registerDialog(dialog);
  QVERIFY(ioManager()->openDialog(fileType, ioAction, properties));
  QCOMPARE(dialog->Runs.size(), 1);
  QCOMPARE(dialog->Runs.first().value("objectName").toString(), objectName);
}

void qTarnelIODialogsTest::openDialogLoadedNodes()
{
  vtkKSDLNode* first = scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "first");
  vtkKSDLNode* second = scene()->AddNewNodeByClass("vtkKSDLModelNode", "second");
  RecordingDialog* dialog = new RecordingDialog("LoadedNodesFile", qTarnelFileDialog::Read);
  // The nodes are listed against their order in the scene, with an unknown identifier between
  // them. The expected result is second, then first: the dialog's order is kept and the unknown
  // entry is left out.
  dialog->Loaded << QString(second->GetID()) << "vtkKSDLNoSuchNode7" << QString(first->GetID());
  dialog->Result = false;
  ioManager()->registerDialog(dialog);
  vtkNew<vtkCollection> loaded;
  // A failed run still reports the nodes it loaded.
  QVERIFY(!ioManager()->openDialog("LoadedNodesFile", qTarnelFileDialog::Read, QVariantMap(), loaded));
  QCOMPARE(loaded->GetNumberOfItems(), 2);
  // The cast gives both sides the type vtkObject*, as QCOMPARE needs operands of one type.
  QCOMPARE(loaded->GetItemAsObject(0), static_cast<vtkObject*>(second));
  QCOMPARE(loaded->GetItemAsObject(1), static_cast<vtkObject*>(first));
}

void qTarnelIODialogsTest::openDialogWithoutRegisteredDialog()
{
  // With no dialog registered for the type, the manager has to make a standard file dialog for
  // this run. Counting its children before and after shows that none is left behind.
  const int childrenBefore = ioManager()->findChildren<qTarnelStandardFileDialog*>().size();
  qTarnelGUITestModal modal;
  QString objectName;
  int acceptMode = -1;
  // The picker is looked at inside the handler, while it surely exists; it may be gone when
  // openDialog() returns. Rejecting it makes openDialog() return false.
  modal.then([&](QDialog* dialog) {
    objectName = dialog->objectName();
    acceptMode = qobject_cast<QFileDialog*>(dialog)->acceptMode();
    return int(QDialog::Rejected);
  });
  QVERIFY(!ioManager()->openDialog("UnregisteredFile", qTarnelFileDialog::Write));
  QCOMPARE(objectName, QString("SaveUnregisteredFileDialog"));
  // The Write action has to turn the picker into a save dialog.
  QCOMPARE(acceptMode, int(QFileDialog::AcceptSave));
  QCOMPARE(modal.Classes, QStringList() << "ctkFileDialog");
  QCOMPARE(ioManager()->findChildren<qTarnelStandardFileDialog*>().size(), childrenBefore);
}

void qTarnelIODialogsTest::openers()
{
  struct Expected
  {
    const char* Slot;
    const char* FileType;
    int Action;
    // Null when the opener passes no property of its own; the run may then hold nothing but the
    // object name.
    const char* Key;
    QVariant Value;
  };
  const QList<Expected> openers = {
    { "openLoadSceneDialog", "SceneFile", qTarnelFileDialog::Read, "clear", true },
    { "openAddSceneDialog", "SceneFile", qTarnelFileDialog::Read, "clear", false },
    { "openAddVolumesDialog", "VolumeFile", qTarnelFileDialog::Read, "multipleFiles", true },
    { "openAddTransformDialog", "TransformFile", qTarnelFileDialog::Read, nullptr, QVariant() },
    { "openAddMarkupsDialog", "MarkupsFiducials", qTarnelFileDialog::Read, nullptr, QVariant() },
    { "openSaveDataDialog", "NoFile", qTarnelFileDialog::Write, nullptr, QVariant() },
  };
  for (const Expected& expected : openers)
  {
    // A new dialog for each entry. The two scene openers share a type and action, so the second
    // replaces the first and both find exactly one run.
    RecordingDialog* dialog =
      new RecordingDialog(expected.FileType, static_cast<qTarnelFileDialog::IOAction>(expected.Action));
    ioManager()->registerDialog(dialog);
    bool result = false;
    // Called by name, as a menu action or script could do. invokeMethod() returns false when there
    // is no such invokable method with a bool result, so the outer check covers that and the next
    // one the answer itself.
    QVERIFY(QMetaObject::invokeMethod(ioManager(), expected.Slot, Q_RETURN_ARG(bool, result)));
    QVERIFY2(result, expected.Slot);
    QCOMPARE(dialog->Runs.size(), 1);
    if (expected.Key)
    {
      QCOMPARE(dialog->Runs.first().value(expected.Key), expected.Value);
    }
    else
    {
      QCOMPARE(dialog->Runs.first().keys(), QStringList() << "objectName");
    }
  }
  // Reading and writing are registered apart: this "NoFile" read dialog does not replace the
  // "NoFile" write dialog of the save opener.
  RecordingDialog* dataDialog = new RecordingDialog("NoFile", qTarnelFileDialog::Read, "Any Data");
  ioManager()->registerDialog(dataDialog);
  QVERIFY(ioManager()->openAddDataDialog("/some/file.nrrd"));
  QCOMPARE(dataDialog->Runs.first().value("fileName").toString(), QString("/some/file.nrrd"));
}

void qTarnelIODialogsTest::dragEnter()
{
  RecordingDialog* readDialog = new RecordingDialog("DragReadFile", qTarnelFileDialog::Read, "Drag reader");
  RecordingDialog* writeDialog = new RecordingDialog("DragWriteFile", qTarnelFileDialog::Write, "Drag writer");
  // The write dialog would accept the data if it were asked, and its counter shows that it was
  // not.
  writeDialog->AcceptsDrops = true;
  ioManager()->registerDialog(readDialog);
  ioManager()->registerDialog(writeDialog);
  QMimeData mimeData;
  mimeData.setUrls(QList<QUrl>() << QUrl::fromLocalFile("/tmp/x.nrrd"));
  {
    QDragEnterEvent event(QPoint(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    // Set to ignored first, so that an accepted event can only come from the manager. The drop
    // tests below do the same.
    event.ignore();
    ioManager()->dragEnterEvent(&event);
    QVERIFY(!event.isAccepted());
  }
  // Write dialogs are never asked.
  QCOMPARE(writeDialog->AcceptQuestions, 0);
  // The same data is accepted as soon as one read dialog wants it; this needs a fresh event.
  readDialog->AcceptsDrops = true;
  QDragEnterEvent event(QPoint(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  event.ignore();
  ioManager()->dragEnterEvent(&event);
  QVERIFY(event.isAccepted());
  readDialog->AcceptsDrops = false;
}

void qTarnelIODialogsTest::dropWithOneCandidate()
{
  RecordingDialog* dialog = new RecordingDialog("DropOneFile", qTarnelFileDialog::Read, "Drop one");
  dialog->AcceptsDrops = true;
  ioManager()->registerDialog(dialog);
  // No handler is given, so any dialog would be rejected and recorded. The empty Classes list
  // below shows that a single candidate is used without asking.
  qTarnelGUITestModal modal;
  QMimeData mimeData;
  mimeData.setUrls(QList<QUrl>() << QUrl::fromLocalFile("/tmp/x.nrrd"));
  QDropEvent event(QPointF(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  event.ignore();
  ioManager()->dropEvent(&event);
  QVERIFY(event.isAccepted());
  QCOMPARE(dialog->Drops, 1);
  QVERIFY(modal.Classes.isEmpty());
  // The dialog runs once the drop has been delivered.
  QCOMPARE(dialog->Runs.size(), 0);
  // Runs the event loop until the count is reached or the time is up. A plain comparison would
  // fail, since the run is still pending when dropEvent() returns.
  QTRY_COMPARE(dialog->Runs.size(), 1);
  // A run after a drop gets no properties at all, not even the object name that openDialog() adds.
  // The dialog has to know the dropped files from its own dropEvent().
  QVERIFY(dialog->Runs.first().isEmpty());
  dialog->AcceptsDrops = false;
}

void qTarnelIODialogsTest::dropWithSeveralCandidates()
{
  RecordingDialog* generic = new RecordingDialog("NoFile", qTarnelFileDialog::Read, "Any Data");
  RecordingDialog* specific = new RecordingDialog("DropSpecificFile", qTarnelFileDialog::Read, "Specific");
  generic->AcceptsDrops = true;
  specific->AcceptsDrops = true;
  // The specific dialog is registered before the generic one on purpose: listing the latest first
  // would put "Any Data" on top, and the comparison below would notice.
  ioManager()->registerDialog(specific);
  ioManager()->registerDialog(generic);
  qTarnelGUITestModal modal;
  QStringList items;
  QString title;
  // Plays the user: notes what is offered, then picks the second entry. The drop must then reach
  // the generic dialog alone.
  modal.then([&](QDialog* dialog) {
    QInputDialog* input = qobject_cast<QInputDialog*>(dialog);
    items = input->comboBoxItems();
    title = input->windowTitle();
    input->setTextValue("Any Data");
    return int(QDialog::Accepted);
  });
  QMimeData mimeData;
  mimeData.setUrls(QList<QUrl>() << QUrl::fromLocalFile("/tmp/x.nrrd"));
  QDropEvent event(QPointF(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  event.ignore();
  ioManager()->dropEvent(&event);
  // The specific reader comes first although the generic one was registered later.
  QCOMPARE(items, QStringList() << "Specific"
                                << "Any Data");
  QCOMPARE(title, QString("Select a reader"));
  QCOMPARE(generic->Drops, 1);
  QCOMPARE(specific->Drops, 0);
  QTRY_COMPARE(generic->Runs.size(), 1);
  QCOMPARE(specific->Runs.size(), 0);

  // Cancelling the choice drops nothing.
  modal.then(qTarnelGUITestModal::answer(QDialog::Rejected));
  // A new event, because the first one has been accepted already and would hide the result of this
  // drop.
  QDropEvent cancelled(QPointF(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  cancelled.ignore();
  ioManager()->dropEvent(&cancelled);
  QVERIFY(!cancelled.isAccepted());
  // The sum is still the one drop from above, so neither dialog received the cancelled one.
  QCOMPARE(generic->Drops + specific->Drops, 1);
  generic->AcceptsDrops = false;
  specific->AcceptsDrops = false;
}

void qTarnelIODialogsTest::dropNobodyTakes()
{
  RecordingDialog* dialog = new RecordingDialog("DropRefusedFile", qTarnelFileDialog::Read, "Refuses");
  dialog->AcceptsDrops = true;
  // The dialog claims to accept the data but leaves the event alone when it is dropped. Saying yes
  // beforehand is not enough: the run depends on the event being accepted.
  dialog->TakesDrops = false;
  ioManager()->registerDialog(dialog);
  QMimeData mimeData;
  mimeData.setText("text");
  QDropEvent event(QPointF(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  event.ignore();
  ioManager()->dropEvent(&event);
  QVERIFY(!event.isAccepted());
  // Gives a wrongly queued run the chance to happen; without it the count of zero would prove
  // nothing.
  QCoreApplication::processEvents();
  QCOMPARE(dialog->Runs.size(), 0);
  dialog->AcceptsDrops = false;
}

void qTarnelIODialogsTest::progressDialog()
{
  const QString file = writeFile(this->Folder.filePath("progress.opt"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  properties["fileType"] = QString("OptionsFile");
  // A single load shows its progress on a scale of 100 and stands at 25 while the reader works.
  QVERIFY(ioManager()->loadNodes("OptionsFile", properties));
  QCOMPARE(this->FirstOptionsReader->ProgressMaximum, QList<int>() << 100);
  QCOMPARE(this->FirstOptionsReader->ProgressValue, QList<int>() << 25);

  this->FirstOptionsReader->ProgressMaximum.clear();
  this->FirstOptionsReader->ProgressValue.clear();
  // For a list the scale is the number of entries and the value the number already done: three
  // entries give a maximum of 3 and the values 0, 1 and 2. Three values, not more, also mean one
  // progress dialog for the list rather than one for each file.
  QVERIFY(ioManager()->loadNodes(QList<qTarnelIO::IOProperties>() << properties << properties << properties));
  QCOMPARE(this->FirstOptionsReader->ProgressMaximum, QList<int>() << 3 << 3 << 3);
  QCOMPARE(this->FirstOptionsReader->ProgressValue, QList<int>() << 0 << 1 << 2);
  // The dialog goes with the load that made it.
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    QVERIFY(!qobject_cast<QProgressDialog*>(widget));
  }
  // An empty list counts as a success.
  QVERIFY(ioManager()->loadNodes(QList<qTarnelIO::IOProperties>()));
}

void qTarnelIODialogsTest::listLoadGoesOnAfterAFailure()
{
  const QString file = writeFile(this->Folder.filePath("failing.opt"));
  qTarnelIO::IOProperties failing;
  failing["fileName"] = file;
  failing["fileType"] = QString("OptionsFile");
  qTarnelIO::IOProperties missing;
  // This file is never written. It stands between two failing entries to show that neither kind of
  // failure stops the list.
  missing["fileName"] = this->Folder.filePath("missing.opt");
  missing["fileType"] = QString("OptionsFile");
  this->FirstOptionsReader->Succeeds = false;
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(
    !ioManager()->loadNodes(QList<qTarnelIO::IOProperties>() << failing << missing << failing, nullptr, messages));
  // Two loads for three entries: the missing file is not handed to the reader, yet it has its own
  // group among the three message groups.
  QCOMPARE(this->FirstOptionsReader->Loads.size(), 2);
  QCOMPARE(messages->GetNumberOfGroups(), 3);
  QVERIFY(QString::fromStdString(messages->GetAllMessagesAsString()).contains("cannot read " + file));
}

void qTarnelIODialogsTest::favorites()
{
  QSettings* settings = qTarnelApplication::application()->userSettings();
  // Starts from no stored value, in which case a new manager offers just the home folder.
  settings->remove("ioManager/favoritesPaths");
  const QString home = qTarnelApplication::application()->tarnelHome();
  const QList<QUrl> favorites = QList<QUrl>() << QUrl::fromLocalFile("/data/one") << QUrl("https://example.org/data")
                                              << QUrl::fromLocalFile(home + "/share/Data");
  {
    // Lives in a block of its own and is gone before the settings are looked at. The manager made
    // after it can know the favorites only from what was stored.
    qTarnelIOManager manager;
    QCOMPARE(manager.favorites(), QList<QUrl>() << QUrl::fromLocalFile(QDir::homePath()));
    manager.setFavorites(favorites);
    // The history keeps a path that is added twice; it does not merge duplicates.
    manager.addHistory("/a");
    manager.addHistory("/a");
    QCOMPARE(manager.history(), QStringList() << "/a"
                                              << "/a");
  }
  const QStringList stored = settings->value("ioManager/favoritesPaths").toStringList();
  // Local folders are stored as plain paths, other addresses as complete URLs.
  QCOMPARE(stored.mid(0, 2), QStringList() << "/data/one"
                                           << "https://example.org/data");
  // Folders in the application home are stored relative to it.
  QVERIFY(!stored.at(2).startsWith(home));
  qTarnelIOManager manager;
  // Reading turns the relative entry back into the full path, so the list comes out equal to the
  // one that was set, order included.
  QCOMPARE(manager.favorites(), favorites);
  // A stored but empty list is treated like no list: the home folder comes back.
  settings->setValue("ioManager/favoritesPaths", QStringList());
  qTarnelIOManager emptyManager;
  QCOMPARE(emptyManager.favorites(), QList<QUrl>() << QUrl::fromLocalFile(QDir::homePath()));
}

void qTarnelIODialogsTest::resultDialog()
{
  qTarnelGUITestModal modal;
  // Switched off around the calls and on again after them, since the attribute holds for the whole
  // application and not just for this test.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_TestingEnabled, false);
  vtkNew<vtkKSDLMessageCollection> information;
  information->AddMessage(vtkCommand::MessageEvent, "just so you know");
  // A success with mere information shows no dialog; nothing has been recorded at this point.
  qTarnelIOManager::showLoadNodesResultDialog(true, information);
  QVERIFY(modal.Classes.isEmpty());
  // A failure is shown even without a message collection, so null is a valid argument here.
  qTarnelIOManager::showLoadNodesResultDialog(false, nullptr);
  vtkNew<vtkKSDLMessageCollection> errors;
  errors->AddError("the file is damaged");
  // A success that came with errors is shown as well, under the title for success and with the
  // errors as details.
  qTarnelIOManager::showLoadNodesResultDialog(true, errors);
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_TestingEnabled, true);
  QCOMPARE(modal.Titles, QStringList() << "Adding data failed"
                                       << "Adding data succeeded");
  // Without messages there are no details to open, so the text points to the log only; the second
  // text mentions the details button too.
  QVERIFY(modal.Texts.at(0).endsWith("\nCheck the application log for more information."));
  QVERIFY(
    modal.Texts.at(1).endsWith("\nClick 'Show details' button and check the application log for more information."));
  QVERIFY(modal.Details.at(1).contains("the file is damaged"));
}

//-----------------------------------------------------------------------------
// File dialogs

void qTarnelIODialogsTest::nameFilters()
{
  // A type without readers still gets an "All" filter, just with no pattern in it.
  QCOMPARE(qTarnelFileDialog::nameFilters("NoSuchFileType"), QStringList() << "All ()");
  // Each bare pattern is given the reader's description. The model writer registered for the same
  // type adds nothing, so the filters come from the readers.
  QCOMPARE(qTarnelFileDialog::nameFilters("ModelFile"), QStringList() << "All (*.vtk *.vtp)"
                                                                      << "Model (*.vtk)"
                                                                      << "Model (*.vtp)");
  QCOMPARE(qTarnelFileDialog::nameFilters("VolumeFile"), QStringList()
                                                           << "All (*.nrrd *.nhdr *.nii *.nii.gz *.mha)"
                                                           << "Volume (*.nrrd *.nhdr *.nii *.nii.gz *.mha)");
  // Patterns of several readers are joined as they are: *.opt stands twice in the first filter
  // because two readers offer it.
  QCOMPARE(qTarnelFileDialog::nameFilters("OptionsFile"), QStringList() << "All (*.opt *.opt)"
                                                                        << "First (*.opt)"
                                                                        << "Second (*.opt)");
}

void qTarnelIODialogsTest::createFileDialog()
{
  // Has to be announced before the call that prints it. Qt Test also fails the test when the
  // announced message does not come, so the warning itself is checked.
  QTest::ignoreMessage(QtWarningMsg, "Impossible to create the ctkFileDialog - No object name has been set");
  QVERIFY(!qTarnelStandardFileDialog::createFileDialog(qTarnelIO::IOProperties()));
  qTarnelIO::IOProperties properties;
  properties["objectName"] = "Picker";
  properties["multipleFiles"] = true;
  // Asks for a folder and for multiple files at once: the folder wins. Once "fileMode" is removed
  // below, "multipleFiles" takes effect and gives ExistingFiles.
  properties["fileMode"] = true;
  properties["fileType"] = "ModelFile";
  // The dialog belongs to the caller, hence the scoped pointer.
  QScopedPointer<ctkFileDialog> dialog(qTarnelStandardFileDialog::createFileDialog(properties));
  QVERIFY(dialog);
  QCOMPARE(dialog->objectName(), QString("Picker"));
  QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
  QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
  QCOMPARE(dialog->nameFilters(), qTarnelFileDialog::nameFilters("ModelFile"));
  properties.remove("fileMode");
  QScopedPointer<ctkFileDialog> filesDialog(qTarnelStandardFileDialog::createFileDialog(properties));
  QCOMPARE(filesDialog->fileMode(), QFileDialog::ExistingFiles);
}

void qTarnelIODialogsTest::standardReadDialog()
{
  const QString file = writeFile(this->Folder.filePath("standard.opt"));
  qTarnelStandardFileDialog dialog;
  dialog.setFileType("OptionsFile");
  dialog.setAction(qTarnelFileDialog::Read);
  qTarnelGUITestModal modal;
  QString optionsName;
  // Stands in for the user while dialog.exec() is running. The name of the options widget is
  // copied here because the picker need not exist any longer afterwards.
  modal.then([&](QDialog* fileDialog) {
    ctkFileDialog* picker = qobject_cast<ctkFileDialog*>(fileDialog);
    optionsName = picker->bottomWidget() ? picker->bottomWidget()->objectName() : QString();
    picker->setDirectory(QFileInfo(file).absolutePath());
    picker->selectFile(file);
    return int(QDialog::Accepted);
  });
  qTarnelIO::IOProperties properties;
  properties["objectName"] = "StandardRead";
  // A property the dialog has no use for; it must still arrive at the reader.
  properties["extra"] = 7;
  QVERIFY(dialog.exec(properties));
  // The options of the first reader of the type are shown.
  QCOMPARE(optionsName, QString("FirstOptions"));
  QCOMPARE(this->FirstOptionsReader->Loads.size(), 1);
  const qTarnelIO::IOProperties loaded = this->FirstOptionsReader->Loads.first();
  QCOMPARE(loaded.value("fileName").toString(), file);
  QCOMPARE(loaded.value("extra").toInt(), 7);
  // The type decides which readers are used, but it is not passed on among the properties of the
  // load.
  QVERIFY(!loaded.contains("fileType"));
  QCOMPARE(dialog.loadedNodes().size(), 1);
  // The reported identifier must belong to a node that is really in the scene.
  QVERIFY(scene()->GetNodeByID(dialog.loadedNodes().first().toUtf8().constData()));
}

void qTarnelIODialogsTest::standardReadDialogLoadsNothing()
{
  const QString file = writeFile(this->Folder.filePath("nothing.opt"));
  // Both readers of the type fail, so nothing is loaded whichever of them is asked.
  this->FirstOptionsReader->Succeeds = false;
  this->SecondOptionsReader->Succeeds = false;
  qTarnelStandardFileDialog dialog;
  dialog.setFileType("OptionsFile");
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* fileDialog) {
    qobject_cast<QFileDialog*>(fileDialog)->setDirectory(this->Folder.path());
    qobject_cast<QFileDialog*>(fileDialog)->selectFile(file);
    return int(QDialog::Accepted);
  });
  qTarnelIO::IOProperties properties;
  properties["objectName"] = "NothingRead";
  QVERIFY(!dialog.exec(properties));
  QVERIFY(dialog.loadedNodes().isEmpty());
  // init() resets the first reader only, so the second is put right here for the tests that
  // follow.
  this->SecondOptionsReader->Succeeds = true;
  // Cancelled: nothing is loaded.
  modal.then(qTarnelGUITestModal::answer(QDialog::Rejected));
  // Forgets the load attempted above, so that any entry found afterwards would come from the
  // cancelled run.
  this->FirstOptionsReader->Loads.clear();
  QVERIFY(!dialog.exec(properties));
  QVERIFY(this->FirstOptionsReader->Loads.isEmpty());
}

void qTarnelIODialogsTest::standardWriteDialog()
{
  const QString input = this->Folder.filePath("write-input.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(input));
  qTarnelIO::IOProperties request;
  request["fileName"] = input;
  // Loads a real volume through the registered reader, so that there is image data to write later
  // on.
  vtkKSDLNode* volume = ioManager()->loadNodesAndGetFirst("VolumeFile", request);
  QVERIFY(volume);

  qTarnelStandardFileDialog dialog;
  dialog.setFileType("VolumeFile");
  dialog.setAction(qTarnelFileDialog::Write);
  const QString output = this->Folder.filePath("written.nrrd");
  qTarnelGUITestModal modal;
  // Starts as true, so that the false expected below can only have been set by the handler.
  bool hadOptions = true;
  modal.then([&](QDialog* fileDialog) {
    hadOptions = qobject_cast<ctkFileDialog*>(fileDialog)->bottomWidget() != nullptr;
    return int(QDialog::Rejected);
  });
  qTarnelIO::IOProperties properties;
  properties["objectName"] = "StandardWrite";
  QVERIFY(!dialog.exec(properties));
  // Without a node there are no writer options.
  QVERIFY(!hadOptions);

  // The node identifier makes the difference between the two runs: with it the dialog can find a
  // writer and show its options.
  properties["nodeID"] = QString(volume->GetID());
  modal.then([&](QDialog* fileDialog) {
    hadOptions = qobject_cast<ctkFileDialog*>(fileDialog)->bottomWidget() != nullptr;
    qobject_cast<QFileDialog*>(fileDialog)->setDirectory(this->Folder.path());
    qobject_cast<QFileDialog*>(fileDialog)->selectFile(output);
    return int(QDialog::Accepted);
  });
  QVERIFY(dialog.exec(properties));
  QVERIFY(hadOptions);
  // Looks at the disk, since a true result alone would not show that the file was written.
  QVERIFY(QFileInfo(output).isFile());
}

void qTarnelIODialogsTest::pathPickersKeepTheSideBar()
{
  // The side bar is kept in the shared manager, so the old list is put back at the end.
  const QList<QUrl> before = ioManager()->favorites();
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* fileDialog) {
    QFileDialog* picker = qobject_cast<QFileDialog*>(fileDialog);
    QList<QUrl> sidebar = picker->sidebarUrls();
    sidebar << QUrl::fromLocalFile(this->Folder.path());
    // Changes the side bar and then rejects the picker. The new folder must be among the favorites
    // all the same: the side bar is kept whether or not a file is chosen.
    picker->setSidebarUrls(sidebar);
    picker->setDirectory(this->Folder.path());
    return int(QDialog::Rejected);
  });
  QVERIFY(qTarnelStandardFileDialog::getOpenFileName().isEmpty());
  QVERIFY(ioManager()->favorites().contains(QUrl::fromLocalFile(this->Folder.path())));
  modal.then([&](QDialog* fileDialog) {
    QFileDialog* picker = qobject_cast<QFileDialog*>(fileDialog);
    picker->setDirectory(this->Folder.path());
    picker->selectFile(this->Folder.path());
    return int(QDialog::Accepted);
  });
  // Both paths go through QFileInfo so that a difference in spelling, such as a closing slash,
  // does not matter so much as the folder meant.
  QCOMPARE(QFileInfo(qTarnelStandardFileDialog::getExistingDirectory()).absoluteFilePath(),
    QFileInfo(this->Folder.path()).absoluteFilePath());
  ioManager()->setFavorites(before);
}

//-----------------------------------------------------------------------------
// Options widgets

void qTarnelIODialogsTest::optionsWidgetValidity()
{
  qTarnelIOOptionsWidget widget;
  // Counts the announcements. The signal should come only when validity changes, not with each new
  // file name.
  QSignalSpy spy(&widget, SIGNAL(validChanged(bool)));
  QVERIFY(!widget.isValid());
  widget.setFileName("/data/a.nrrd");
  QVERIFY(widget.validFlag());
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toBool(), true);
  // Still valid with another name: the property changes, but the count of signals stays at one.
  widget.setFileName("/data/b.nrrd");
  QCOMPARE(spy.count(), 1);
  QCOMPARE(widget.properties().value("fileName").toString(), QString("/data/b.nrrd"));
  // A null name removes the property instead of storing an empty one, and the widget becomes
  // invalid, which is the second signal.
  widget.setFileName(QString());
  QVERIFY(!widget.properties().contains("fileName"));
  QVERIFY(!widget.validFlag());
  QCOMPARE(spy.count(), 2);
  QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void qTarnelIODialogsTest::optionsWidgetFileNames()
{
  qTarnelIOOptionsWidget widget;
  widget.setFileNames(QStringList() << "/a"
                                    << "/b");
  QVERIFY(widget.validFlag());
  // The list is stored under "fileName", the same key as a single name; "fileNames" is not used.
  QCOMPARE(widget.properties().value("fileName").toStringList(), QStringList() << "/a"
                                                                               << "/b");
  // With a shared key, a single name simply takes the place of the list.
  widget.setFileName("/c");
  QCOMPARE(widget.properties().value("fileName").toString(), QString("/c"));
  QVERIFY(!widget.properties().contains("fileNames"));
}

void qTarnelIODialogsTest::writerOptionsWidgetIgnoresObjects()
{
  qTarnelFileWriterOptionsWidget widget;
  vtkNew<vtkKSDLScalarVolumeNode> node;
  // This base widget takes no notice of the node. Its counterpart for node writers records the
  // identifier, see nodeWriterOptionsWidget().
  widget.setObject(node);
  QVERIFY(widget.properties().isEmpty());
  QVERIFY(!widget.isValid());
}

//-----------------------------------------------------------------------------
// Node writer

void qTarnelIODialogsTest::nodeWriterAcceptsClasses()
{
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  vtkNew<vtkKSDLModelNode> model;
  qTarnelNodeWriter base("Volumes", "VolumeFile", QStringList() << "vtkKSDLVolumeNode", true);
  // The writer names only the base class, and the scalar volume is accepted as a descendant of it.
  QVERIFY(base.canWriteObject(volume));
  QCOMPARE(base.canWriteObjectConfidence(volume), 0.5);
  QVERIFY(!base.canWriteObject(model));
  QVERIFY(!base.canWriteObject(nullptr));
  // The scene is an object but not a node; it has to be refused just like null.
  QVERIFY(!base.canWriteObject(scene()));
  // An empty class list accepts nothing. After setNodeClassNames() one matching class in the list
  // is enough, whatever its place.
  qTarnelNodeWriter nothing("Nothing", "NothingFile", QStringList(), false);
  QVERIFY(!nothing.canWriteObject(volume));
  nothing.setNodeClassNames(QStringList() << "vtkKSDLModelNode"
                                          << "vtkKSDLVolumeNode");
  QVERIFY(nothing.canWriteObject(volume));
  QVERIFY(nothing.canWriteObject(model));
  QCOMPARE(nothing.description(), QString("Nothing"));
  QCOMPARE(nothing.fileType(), QString("NothingFile"));
  QVERIFY(!nothing.supportUseCompression());
}

void qTarnelIODialogsTest::nodeWriterExtensionsLeaveTheSceneAlone()
{
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "volume"));
  // The volume has no storage node, and the writer has to find the formats without leaving one
  // behind, neither on the volume nor in the scene.
  const int nodesBefore = scene()->GetNumberOfNodes();
  qTarnelNodeWriter writer("Volumes", "VolumeFile", QStringList() << "vtkKSDLVolumeNode", true);
  const QStringList formats = writer.extensions(volume);
  QVERIFY(formats.contains("NRRD (.nrrd)"));
  QVERIFY(formats.contains("NIfTI (.nii.gz)"));
  QVERIFY(!volume->GetStorageNode());
  QCOMPARE(scene()->GetNumberOfNodes(), nodesBefore);
  // An object that is not a storable node gives an empty list.
  QVERIFY(writer.extensions(scene()).isEmpty());
}

void qTarnelIODialogsTest::nodeWriterWrite()
{
  const QString input = this->Folder.filePath("writer-input.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(input));
  qTarnelIO::IOProperties request;
  request["fileName"] = input;
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(ioManager()->loadNodesAndGetFirst("VolumeFile", request));
  QVERIFY(volume);
  qTarnelNodeWriter writer("Volumes", "VolumeFile", QStringList() << "vtkKSDLVolumeNode", true);
  // This writer is not registered with the manager, so the test gives it the scene in which it
  // looks up "nodeID".
  writer.setKSDLScene(scene());
  qTarnelIO::IOProperties properties;
  properties["nodeID"] = QString(volume->GetID());
  // No format is named: a volume read from .nrrd is written under a .nii.gz name.
  properties["fileName"] = this->Folder.filePath("writer-output.nii.gz");
  QVERIFY(writer.write(properties));
  QCOMPARE(writer.writtenNodes(), QStringList() << volume->GetID());
  QVERIFY(QFileInfo(this->Folder.filePath("writer-output.nii.gz")).size() > 0);
  // After the write the volume's storage node refers to the new file and no longer to the one it
  // was read from.
  QCOMPARE(QString(volume->GetStorageNode()->GetFileName()), this->Folder.filePath("writer-output.nii.gz"));
  QVERIFY(!volume->GetStorageNode()->GetURI());

  // Unknown nodes, nodes of other classes and missing identifiers write nothing.
  properties["nodeID"] = QString("vtkKSDLNoSuchNode1");
  QVERIFY(!writer.write(properties));
  // The failed write also has to forget the identifier that the successful one left in the list.
  QVERIFY(writer.writtenNodes().isEmpty());
  vtkKSDLNode* model = scene()->AddNewNodeByClass("vtkKSDLModelNode", "model");
  properties["nodeID"] = QString(model->GetID());
  QVERIFY(!writer.write(properties));
  properties.remove("nodeID");
  QVERIFY(!writer.write(properties));

  // A failing write leaves the reasons in the writer's messages.
  properties["nodeID"] = QString(volume->GetID());
  // A folder that cannot be made: its parent is a file.
  properties["fileName"] = writeFile(this->Folder.filePath("plain-file")) + "/sub/out.nrrd";
  QVERIFY(!writer.write(properties));
  QVERIFY(writer.writtenNodes().isEmpty());
}

void qTarnelIODialogsTest::nodeWriterCompression()
{
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "volume"));
  vtkKSDLStorageNode* storageNode =
    vtkKSDLStorageNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLVolumeArchetypeStorageNode"));
  volume->SetAndObserveStorageNodeID(storageNode->GetID());
  // Three settings that the first write must leave as they are and the second must replace, each
  // with a value that differs from the one given later.
  storageNode->SetUseCompression(1);
  storageNode->SetCompressionParameter("kept");
  storageNode->SetWriteFileFormat("NRRD (.nrrd)");
  qTarnelNodeWriter writer("Volumes", "VolumeFile", QStringList() << "vtkKSDLVolumeNode", true);
  writer.setKSDLScene(scene());
  qTarnelIO::IOProperties properties;
  properties["nodeID"] = QString(volume->GetID());
  properties["fileName"] = this->Folder.filePath("compression.nrrd");
  properties["compressionParameter"] = "ignored";
  // The result is not looked at. The volume has no image data, and this test is about the settings
  // the writer passes to the storage node.
  writer.write(properties);
  // Without "useCompression" the storage node keeps its own settings and an
  // empty format keeps the format it had.
  QCOMPARE(storageNode->GetUseCompression(), 1);
  QCOMPARE(QString(storageNode->GetCompressionParameter()), QString("kept"));
  QCOMPARE(QString(storageNode->GetWriteFileFormat()), QString("NRRD (.nrrd)"));
  // The presence of this key decides, not its value: 0 is a setting too, and with it the
  // compression parameter beside it is taken over, which was ignored before.
  properties["useCompression"] = 0;
  properties["compressionParameter"] = "given";
  properties["fileFormat"] = QString("NIfTI (.nii)");
  writer.write(properties);
  QCOMPARE(storageNode->GetUseCompression(), 0);
  QCOMPARE(QString(storageNode->GetCompressionParameter()), QString("given"));
  QCOMPARE(QString(storageNode->GetWriteFileFormat()), QString("NIfTI (.nii)"));
}

void qTarnelIODialogsTest::nodeWriterOptionsWidget()
{
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "volume"));
  vtkKSDLStorageNode* storageNode =
    vtkKSDLStorageNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLNRRDStorageNode"));
  volume->SetAndObserveStorageNodeID(storageNode->GetID());
  const std::vector<std::pair<std::string, std::string>> presets = storageNode->GetCompressionPresets();
  // The first two presets are used below. Selecting the second shows that the widget follows the
  // storage node and does not just stand at its first entry.
  QVERIFY(presets.size() >= 2);
  storageNode->SetUseCompression(1);
  storageNode->SetCompressionParameter(presets.at(1).first.c_str());

  qTarnelNodeWriter writer("Volumes", "VolumeFile", QStringList() << "vtkKSDLVolumeNode", false);
  // options() makes a new widget for the caller, which the scoped pointer deletes.
  QScopedPointer<qTarnelIOOptions> options(writer.options());
  qTarnelNodeWriterOptionsWidget* widget = dynamic_cast<qTarnelNodeWriterOptionsWidget*>(options.data());
  QVERIFY(widget);
  QVERIFY(!widget->showUseCompression());
  QCheckBox* compress = widget->findChild<QCheckBox*>("UseCompressionCheckBox");
  QComboBox* presetBox = widget->findChild<QComboBox*>("CompressionParameterSelector");
  widget->setObject(volume);
  QCOMPARE(widget->properties().value("nodeID").toString(), QString(volume->GetID()));
  // A node alone is not enough; the widget becomes valid once it has a file name too.
  QVERIFY(!widget->isValid());
  widget->setFileName("/data/volume.nrrd");
  QVERIFY(widget->isValid());
  QCOMPARE(presetBox->count(), int(presets.size()));
  // In each preset the first string is the parameter for the storage node and the second the text
  // shown to the user.
  QCOMPARE(presetBox->itemText(1), QString::fromStdString(presets.at(1).second));
  QCOMPARE(presetBox->currentIndex(), 1);
  QCOMPARE(widget->properties().value("compressionParameter").toString(), QString::fromStdString(presets.at(1).first));
  QVERIFY(compress->isChecked());
  QVERIFY(presetBox->isEnabled());
  // Without compression the choice of a preset has no effect, so the box is disabled with it.
  compress->setChecked(false);
  QCOMPARE(widget->properties().value("useCompression").toInt(), 0);
  QVERIFY(!presetBox->isEnabled());
  // A parameter that matches no preset leaves the box without a selection, yet it is kept in the
  // properties and not lost.
  QVERIFY(QMetaObject::invokeMethod(widget, "setCompressionParameter", Q_ARG(QString, "no such preset")));
  QCOMPARE(presetBox->currentIndex(), -1);
  QCOMPARE(widget->properties().value("compressionParameter").toString(), QString("no such preset"));
  widget->setShowUseCompression(true);
  QVERIFY(widget->showUseCompression());

  // Options made again show and ask for the values chosen in earlier ones.
  compress->setChecked(false);
  QVERIFY(QMetaObject::invokeMethod(widget, "setCompressionParameter",
    Q_ARG(QString, QString::fromStdString(presets.at(0).first))));
  // A copy of the choices: compression off and preset 0, while the storage node still has
  // compression on and preset 1.
  const qTarnelIO::IOProperties chosen = widget->properties();
  qTarnelNodeWriterOptionsWidget again;
  again.setObject(volume);
  // A new widget starts from the storage node, so it shows compression as on until updateGUI()
  // applies the earlier choices.
  QVERIFY(again.findChild<QCheckBox*>("UseCompressionCheckBox")->isChecked());
  again.updateGUI(chosen);
  QVERIFY(!again.findChild<QCheckBox*>("UseCompressionCheckBox")->isChecked());
  QCOMPARE(again.findChild<QComboBox*>("CompressionParameterSelector")->currentIndex(), 0);
  QCOMPARE(again.properties().value("useCompression").toInt(), 0);
  QCOMPARE(again.properties().value("compressionParameter").toString(), QString::fromStdString(presets.at(0).first));

  // A "fileNames" list is not enough.
  qTarnelNodeWriterOptionsWidget listWidget;
  listWidget.setObject(volume);
  // The list makes the widget valid because it is stored under "fileName". Clearing the single
  // name removes that same key, and the widget is invalid again.
  listWidget.setFileNames(QStringList() << "/a");
  QVERIFY(listWidget.isValid());
  listWidget.setFileName(QString());
  QVERIFY(!listWidget.isValid());
}

void qTarnelIODialogsTest::nodeWriterOptionsWidgetWithoutStorageNode()
{
  vtkKSDLStorableNode* withPresets =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "with"));
  vtkKSDLStorageNode* storageNode =
    vtkKSDLStorageNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLNRRDStorageNode"));
  withPresets->SetAndObserveStorageNodeID(storageNode->GetID());
  vtkKSDLStorableNode* without =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "without"));
  qTarnelNodeWriterOptionsWidget widget;
  QComboBox* presetBox = widget.findChild<QComboBox*>("CompressionParameterSelector");
  QCheckBox* compress = widget.findChild<QCheckBox*>("UseCompressionCheckBox");
  widget.setObject(withPresets);
  QVERIFY(presetBox->count() > 0);
  QVERIFY(compress->isEnabled());
  // Moves the same widget from a node with a storage node to one without, which is where old
  // presets could stay behind.
  widget.setObject(without);
  // The presets of the node shown before do not stay for one without storage.
  QCOMPARE(presetBox->count(), 0);
  // The widget is never shown here, so isVisible() would be false in any case. isVisibleTo() tells
  // whether the box would appear if the widget were shown.
  QVERIFY(!presetBox->isVisibleTo(&widget));
  QVERIFY(!compress->isEnabled());
  // Showing the options must not give the node a storage node as a side effect.
  QVERIFY(!without->GetStorageNode());
  // Null is allowed and takes the identifier of the former node out of the properties.
  widget.setObject(nullptr);
  QVERIFY(!widget.properties().contains("nodeID"));
}

//-----------------------------------------------------------------------------
// Scripted file dialog

namespace
{
/// Loads a Python module named \a name from \a code (as a scripted module
/// would have loaded its file).
bool loadPythonModule(const QString& name, const QString& code)
{
  qTarnelPythonManager* python = qTarnelApplication::application()->pythonManager();
  if (!python)
  {
    return false;
  }
  // Removes an error left from before, so that the check at the end speaks about this code alone.
  python->clearError();
  // The code runs before the module is entered in sys.modules, so code that raises leaves no
  // half-made module there. Both texts are passed as Python literals because the code holds quotes
  // and line breaks. The two-argument arg() fills the markers in one pass, so a percent sign
  // within the code is not taken for a marker.
  python->executeString(QString("import sys, types\n"
                                "_module = types.ModuleType(%1)\n"
                                "exec(%2, _module.__dict__)\n"
                                "sys.modules[%1] = _module\n")
                          .arg(python->toPythonStringLiteral(name), python->toPythonStringLiteral(code)));
  return !python->pythonErrorOccured();
}
} // namespace

void qTarnelIODialogsTest::scriptedDialogBinding()
{
  qTarnelScriptedFileDialog dialog;
  // The file ending is checked: a source that is not a Python file is refused.
  QVERIFY(!dialog.setPythonSource("/modules/Volumes.txt"));
  // The class is named after the file, "Volumes" plus "FileDialog". Its constructor receives the
  // dialog and sets the type, description and action, where action 1 is Write.
  QVERIFY(loadPythonModule("Volumes", "class VolumesFileDialog:\n"
                                      "  def __init__(self, dialog):\n"
                                      "    dialog.fileType = 'VolumeFile'\n"
                                      "    dialog.description = 'Scripted volumes'\n"
                                      "    dialog.action = 1\n"));
  // The test writes no such file. The module loaded above is found through the base name of the
  // path, for .pyc as well as for .py.
  QVERIFY(dialog.setPythonSource("/modules/Volumes.pyc"));
  QCOMPARE(dialog.pythonSource(), QString("/modules/Volumes.pyc"));
  QCOMPARE(dialog.fileType(), QString("VolumeFile"));
  QCOMPARE(dialog.description(), QString("Scripted volumes"));
  QCOMPARE(dialog.action(), qTarnelFileDialog::Write);
  PyObject* self = dialog.self();
  QVERIFY(self);
  // self() hands over a reference of its own, which has to be given back.
  Py_XDECREF(self);
  // The script class named after a file already ending in FileDialog.
  QVERIFY(loadPythonModule("MyFileDialog", "class MyFileDialog:\n  def __init__(self, dialog):\n    pass\n"));
  qTarnelScriptedFileDialog named;
  // The base name ends in "FileDialog" already, so the class is looked up as it stands and not as
  // "MyFileDialogFileDialog".
  QVERIFY(named.setPythonSource("/modules/MyFileDialog.py"));
  qTarnelScriptedFileDialog missing;
  // No module of this name was loaded. The failed call must also leave the source empty.
  QVERIFY(!missing.setPythonSource("/modules/NotLoaded.py"));
  QVERIFY(missing.pythonSource().isEmpty());
}

void qTarnelIODialogsTest::scriptedDialogRuns()
{
  // The answer is kept on the class, where the test can change it from outside without reaching
  // the instance. execDialog() stores the properties it sees, to be read below.
  QVERIFY(loadPythonModule("Runs", "class RunsFileDialog:\n"
                                   "  answer = True\n"
                                   "  def __init__(self, dialog):\n"
                                   "    self.dialog = dialog\n"
                                   "    dialog.fileType = 'RunsFile'\n"
                                   "  def execDialog(self):\n"
                                   "    self.seen = self.dialog.ioProperties()\n"
                                   "    return RunsFileDialog.answer\n"));
  qTarnelScriptedFileDialog dialog;
  QVERIFY(dialog.setPythonSource("/modules/Runs.py"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = "/data/one.nrrd";
  QVERIFY(dialog.exec(properties));
  // The script reads the properties of the run back.
  qTarnelPythonManager* python = qTarnelApplication::application()->pythonManager();
  PyObject* self = dialog.self();
  // A new reference that is released below. The entry taken from the dictionary afterwards is only
  // borrowed and must not be released.
  PyObject* seen = PyObject_GetAttrString(self, "seen");
  QVERIFY(seen && PyDict_Check(seen));
  PyObject* fileName = PyDict_GetItemString(seen, "fileName");
  QVERIFY(fileName && PyUnicode_Check(fileName));
  QCOMPARE(QString::fromUtf8(PyUnicode_AsUTF8(fileName)), QString("/data/one.nrrd"));
  Py_XDECREF(seen);
  Py_XDECREF(self);

  // An integer 1 counts as true in Python, but the dialog insists on a real boolean: it warns and
  // treats the run as failed.
  python->executeString("sys.modules['Runs'].RunsFileDialog.answer = 1");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("function 'execDialog' .*is expected to return a boolean"));
  QVERIFY(!dialog.exec(properties));

  // Opened through the IO manager, a scripted dialog reports no node.
  python->executeString("sys.modules['Runs'].RunsFileDialog.answer = True");
  // A dialog without any script is registered too; the run below still has to reach the one bound
  // to Runs.
  ioManager()->registerDialog(new qTarnelScriptedFileDialog);
  qTarnelScriptedFileDialog* registered = new qTarnelScriptedFileDialog;
  QVERIFY(registered->setPythonSource("/modules/Runs.py"));
  ioManager()->registerDialog(registered);
  vtkNew<vtkCollection> loaded;
  // With a node in the scene, the empty collection shows that nodes already present are not
  // mistaken for loaded ones.
  scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "present");
  QVERIFY(ioManager()->openDialog("RunsFile", qTarnelFileDialog::Read, properties, loaded));
  QCOMPARE(loaded->GetNumberOfItems(), 0);
}

void qTarnelIODialogsTest::scriptedDialogMimeData()
{
  // In the mode "accept" the script accepts the data explicitly; in any other mode it only returns
  // True.
  QVERIFY(loadPythonModule("Drops", "class DropsFileDialog:\n"
                                    "  def __init__(self, dialog):\n"
                                    "    self.dialog = dialog\n"
                                    "    self.mode = 'accept'\n"
                                    "  def isMimeDataAccepted(self):\n"
                                    "    if self.mode == 'accept':\n"
                                    "      self.dialog.acceptMimeData(self.dialog.mimeData() is not None)\n"
                                    "    return True\n"
                                    "  def dropEvent(self):\n"
                                    "    self.dialog.dropEvent().accept()\n"));
  qTarnelScriptedFileDialog dialog;
  QVERIFY(dialog.setPythonSource("/modules/Drops.py"));
  QMimeData mimeData;
  mimeData.setText("x");
  QVERIFY(dialog.isMimeDataAccepted(&mimeData));
  // Returning True is not accepting: only acceptMimeData(True) is.
  PyObject* self = dialog.self();
  PyObject* mode = PyUnicode_FromString("silent");
  // Setting the attribute takes its own reference to the string, so the test releases the one it
  // made.
  PyObject_SetAttrString(self, "mode", mode);
  Py_XDECREF(mode);
  Py_XDECREF(self);
  // The acceptance of the call before must not carry over to this one either.
  QVERIFY(!dialog.isMimeDataAccepted(&mimeData));
  QDropEvent event(QPointF(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  event.ignore();
  dialog.dropEvent(&event);
  QVERIFY(event.isAccepted());
  // The data and the event are available to the script only during a call. They belong to the
  // caller, so the dialog must not keep pointers to them afterwards.
  QVERIFY(!dialog.mimeData());
  QVERIFY(!dialog.dropEvent());
}

void qTarnelIODialogsTest::dialogsFromPython()
{
  RecordingDialog* dialog = new RecordingDialog("PythonFile", qTarnelFileDialog::Read);
  ioManager()->registerDialog(dialog);
  qTarnelPythonManager* python = qTarnelApplication::application()->pythonManager();
  QVERIFY(python);
  python->clearError();
  // The action 0 is Read. EvalInput makes executeString() return the value of the expression.
  QCOMPARE(
    python
      ->executeString("tarnel.app.ioManager().isDialogRegistered('PythonFile', 0)", ctkAbstractPythonManager::EvalInput)
      .toBool(),
    true);
  // The dictionary has to arrive as the properties of the run, and the manager adds the object
  // name just as for a call from C++.
  QCOMPARE(python
             ->executeString("tarnel.app.ioManager().openDialog('PythonFile', 0, {'fileName': '/data/a.nrrd'})",
               ctkAbstractPythonManager::EvalInput)
             .toBool(),
    true);
  QVERIFY(!python->pythonErrorOccured());
  QCOMPARE(dialog->Runs.size(), 1);
  QCOMPARE(dialog->Runs.first().value("fileName").toString(), QString("/data/a.nrrd"));
  QCOMPARE(dialog->Runs.first().value("objectName").toString(), QString("AddPythonFileDialog"));
}

//-----------------------------------------------------------------------------
// Add-models dialog

void qTarnelIODialogsTest::modelsDialogFolder()
{
  QTemporaryDir models;
  // Written in the order b, a, while the loads are expected in the order a, b: the files of a
  // folder are taken by name. The text file beside them must not be loaded.
  QVERIFY(qTarnelGUITestFiles::writeModel(models.filePath("b.vtk")));
  QVERIFY(qTarnelGUITestFiles::writeModel(models.filePath("a.vtk")));
  writeFile(models.filePath("notes.txt"));
  qTarnelModelsDialog dialog;
  QCOMPARE(dialog.fileType(), QString("ModelFile"));
  QCOMPARE(dialog.action(), qTarnelFileDialog::Read);
  QVERIFY(!dialog.isMimeDataAccepted(nullptr));
  qTarnelGUITestModal modal;
  // Answers the models dialog itself. The click opens the folder picker and returns only after
  // that has been answered. The modal helper takes a handler off its list before calling it, so
  // the nested picker gets the second one.
  modal.then([](QDialog* window) {
    window->setResult(QDialog::Rejected);
    window->findChild<QToolButton*>("AddModelDirectoryToolButton")->click();
    return window->result();
  });
  modal.then([&](QDialog* picker) {
    QFileDialog* fileDialog = qobject_cast<QFileDialog*>(picker);
    // The folder button has to open a picker for folders; anything else is rejected, and the
    // checks below then fail.
    if (fileDialog->fileMode() != QFileDialog::Directory)
    {
      return int(QDialog::Rejected);
    }
    fileDialog->setDirectory(models.path());
    fileDialog->selectFile(models.path());
    return int(QDialog::Accepted);
  });
  QVERIFY(dialog.exec());
  QCOMPARE(dialog.loadedNodes().size(), 2);
  // The reader's Loads also hold the files of earlier tests, so only the last two entries are
  // compared.
  QCOMPARE(this->ModelReader->Loads.mid(this->ModelReader->Loads.size() - 2),
    QStringList() << QFileInfo(models.filePath("a.vtk")).absoluteFilePath()
                  << QFileInfo(models.filePath("b.vtk")).absoluteFilePath());
  vtkKSDLModelNode* model =
    vtkKSDLModelNode::SafeDownCast(scene()->GetNodeByID(dialog.loadedNodes().first().toUtf8().constData()));
  QVERIFY(model && model->GetPolyData());
  // The tetrahedron written by writeModel() has four points, so the content of the file was really
  // read.
  QCOMPARE(model->GetPolyData()->GetNumberOfPoints(), vtkIdType(4));
}

void qTarnelIODialogsTest::modelsDialogFiles()
{
  QTemporaryDir models;
  // Has the right ending but no model inside, so it passes the filter and fails in the reader.
  writeFile(models.filePath("broken.vtk"), "not a model");
  QVERIFY(qTarnelGUITestFiles::writeModel(models.filePath("good.vtk")));
  qTarnelModelsDialog dialog;
  qTarnelGUITestModal modal;
  QString filter;
  modal.then([](QDialog* window) {
    window->setResult(QDialog::Rejected);
    window->findChild<QToolButton*>("AddModelToolButton")->click();
    return window->result();
  });
  modal.then([&](QDialog* picker) {
    QFileDialog* fileDialog = qobject_cast<QFileDialog*>(picker);
    filter = fileDialog->nameFilters().join("|");
    fileDialog->setDirectory(models.path());
    // Two quoted names in one string select both files, the way a user would type them into the
    // name field.
    fileDialog->selectFile("\"broken.vtk\" \"good.vtk\"");
    return int(QDialog::Accepted);
  });
  // One file that loads is enough for success, even though the broken one comes first.
  QVERIFY(dialog.exec());
  // The name filters are alternatives, not one filter.
  QCOMPARE(filter, qTarnelFileDialog::nameFilters("ModelFile").join("|"));
  QCOMPARE(dialog.loadedNodes().size(), 1);
  vtkKSDLNode* node = scene()->GetNodeByID(dialog.loadedNodes().first().toUtf8().constData());
  QVERIFY(node);
  // The reader names the node after the file without its ending, which tells that the remaining
  // node comes from good.vtk.
  QCOMPARE(QString(node->GetName()), QString("good"));
}

void qTarnelIODialogsTest::modelsDialogCancelledPicker()
{
  qTarnelModelsDialog dialog;
  qTarnelGUITestModal modal;
  // Starts as true, so that only the handler can make it false.
  bool acceptedByPicker = true;
  modal.then([&](QDialog* window) {
    window->setResult(QDialog::Rejected);
    // The click returns after the picker has been rejected by the second handler. The models
    // dialog must then still be open with its result unchanged, and not close as accepted.
    window->findChild<QToolButton*>("AddModelToolButton")->click();
    acceptedByPicker = window->result() == QDialog::Accepted;
    return window->result();
  });
  modal.then(qTarnelGUITestModal::answer(QDialog::Rejected));
  QVERIFY(!dialog.exec());
  QVERIFY(!acceptedByPicker);
  QVERIFY(dialog.loadedNodes().isEmpty());
}

//-----------------------------------------------------------------------------
QObject* newIODialogsTest()
{
  // The class is defined in this source file alone, so this function is the way for other code to
  // create the test. The caller owns the object.
  return new qTarnelIODialogsTest;
}

#include "qTarnelIODialogsTest.moc"
