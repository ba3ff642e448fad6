// Tests of the subject hierarchy plug-in "DICOM": the patient and study
// items it owns, their roles and icons, its menu actions and when they are
// shown, the subjects and studies it creates (default ones with generated
// identifiers), and the placing of data under a patient and a study before
// the DICOM export dialog opens, only for data a DICOM plug-in exports.

#include <qTarnelSubjectHierarchyDICOMPlugin.h>

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyFolderPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelApplication.h>
#include <qTarnelCorePythonManager.h>
#include <qTarnelPythonManager.h>

#include <qKSDLWidget.h>

#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

namespace
{
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}
vtkKSDLSubjectHierarchyNode* hierarchy()
{
  return vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene());
}
qTarnelSubjectHierarchyPluginHandler* handler()
{
  return qTarnelSubjectHierarchyPluginHandler::instance();
}

/// Whether the library \a fileName is loaded in the process.
bool libraryLoaded(const char* fileName)
{
  // RTLD_NOLOAD makes dlopen() answer for a library already in the process without loading it, so
  // the check does not bring about what it looks for. A handle found this way still counts as one
  // more reference, which dlclose() gives back; the library stays loaded for its other users.
  void* handle = dlopen(fileName, RTLD_LAZY | RTLD_NOLOAD);
  if (handle)
  {
    dlclose(handle);
  }
  return handle != nullptr;
}

// FileInput lets the code be several statements, as AnyDataPlugin is. The names it defines stay in
// the application's interpreter, so later calls can change refusedClasses, which the Python
// plug-in reads when it is asked.
void run(const QString& code)
{
  qTarnelApplication::application()->pythonManager()->executeString(code, ctkAbstractPythonManager::FileInput);
}

/// A DICOM plug-in that exports every data node whose class is not in
/// refusedClasses (the export dialog's classes are imported at its first
/// use, once the plug-in has loaded their library).
const char* const AnyDataPlugin = R"(
import tarnel
refusedClasses = []

class AnyDataPlugin:
    exportDescription = 'data of any kind but the refused'
    def examineForExport(self, item):
        if not hasattr(tarnel, 'qTarnelDICOMExportable'):
            from tarnel import util
            util.importQtClassesFromDirectory(MODULES, 'tarnel', filematch='qTarnelDICOMLib*PythonQt.*')
        scene = tarnel.app.ksdlScene()
        node = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene).GetItemDataNode(item)
        if node is None or node.GetClassName() in refusedClasses:
            return []
        e = tarnel.qTarnelDICOMExportable()
        e.name = 'Any data'
        e.pluginClass = 'AnyDataPlugin'
        e.subjectHierarchyItemID = item
        e.confidence = 0.5
        return [e]

tarnel.modules.dicomPlugins = {'AnyDataPlugin': AnyDataPlugin}
)";

QStringList visibleActions(const QList<QAction*>& actions)
{
  QStringList texts;
  for (QAction* action : actions)
  {
    if (action->isVisible())
    {
      texts << action->text();
    }
  }
  return texts;
}

// Makes a node and returns its hierarchy item. The item may have been made when the node was added
// to the scene; one is created under the scene item just when none is found, so that the node does
// not get two. made, if given, receives the node, for cases that add references to it.
vtkIdType addData(const char* className, const char* name, vtkKSDLNode** made = nullptr)
{
  vtkKSDLNode* node = scene()->AddNewNodeByClass(className, name);
  if (made)
  {
    *made = node;
  }
  vtkIdType item = hierarchy()->GetItemByDataNode(node);
  if (!item)
  {
    item = hierarchy()->CreateItem(hierarchy()->GetSceneItemID(), node);
  }
  return item;
}
} // namespace

// Runs the plug-in inside a real application and scene. Qt Test calls initTestCase() once, then
// the cases in the order they are declared, with cleanup() after each. Plugin is registered once
// and shared, whereas Opened and Answer are put back between cases. The order matters for the
// widgets library: initTestCase() checks that it is not loaded yet, and it stays loaded after the
// first export.
class qTarnelSubjectHierarchyDICOMPluginTest : public QObject
{
  Q_OBJECT

  qTarnelSubjectHierarchyDICOMPlugin* Plugin = nullptr;
  // Window titles in the order the dialogs ran; message boxes have "question: " in front, so that
  // one comparison shows both kinds and their order.
  QStringList Opened;
  // The button that the runner reports for a message box; a case sets it before it calls the slot.
  int Answer = QMessageBox::Ok;

  /// Dialogs are answered, and the export dialog recorded, without a loop.
  void installModalRunner()
  {
    // The plug-in's runModal() calls end here, so its code goes on at once with the returned
    // value, as if a button had been pressed. The message box is tested for first because
    // QMessageBox is itself a QDialog; other dialogs get Rejected, as if cancelled.
    qTarnelApplication::setModalRunner([this](QDialog* dialog) {
      if (QMessageBox* box = qobject_cast<QMessageBox*>(dialog))
      {
        this->Opened << "question: " + box->windowTitle();
        return this->Answer;
      }
      this->Opened << dialog->windowTitle();
      return int(QDialog::Rejected);
    });
  }

  // showContextMenuActionsForItem() turns actions on and does not turn any off, so without this
  // step the actions of the item before would still count as visible.
  void hideAll()
  {
    for (QAction* action : this->Plugin->itemContextMenuActions() + this->Plugin->sceneContextMenuActions())
    {
      action->setVisible(false);
    }
  }

private slots:
  void initTestCase()
  {
    // QSignalSpy can record the vtkIdType argument of requestExpandItem() once the type is known
    // to the meta-type system by this name.
    qRegisterMetaType<vtkIdType>("vtkIdType");
    handler()->setKSDLScene(scene());
    // The DICOM plug-in looks this one up by the name "Folder" after it has created an item.
    handler()->registerPlugin(new qTarnelSubjectHierarchyFolderPlugin);
    this->Plugin = new qTarnelSubjectHierarchyDICOMPlugin;
    QVERIFY(handler()->registerPlugin(this->Plugin));
    // The export dialog's library (with the DICOM writers) waits for the
    // first export.
    QVERIFY2(!libraryLoaded(TARNEL_DICOM_WIDGETS_LIBRARY), "loaded with the plug-in");
    // MODULES must be set before the plug-in is asked to examine an item, as examineForExport()
    // imports the export classes from that folder. The path goes in as a Python literal, so that
    // quotes or backslashes in it cannot break the script.
    run(QString("MODULES = %1\n")
          .arg(qTarnelCorePythonManager::toPythonStringLiteral(
            QString(TARNEL_BINARY_DIR) + "/lib/Tarnel-5.12/qt-loadable-modules")) +
        AnyDataPlugin);
    this->installModalRunner();
  }

  // The registered plug-ins and the modal runner stay for the next case; the scene, the records
  // and the refused classes start afresh.
  void cleanup()
  {
    scene()->Clear(false);
    this->Opened.clear();
    this->Answer = QMessageBox::Ok;
    run("refusedClasses[:] = []");
  }

  void ownershipRolesAndIcons()
  {
    QCOMPARE(this->Plugin->name(), QString("DICOM"));
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    const vtkIdType patient = sh->CreateHierarchyItem(sh->GetSceneItemID(), "P", "Patient");
    const vtkIdType study = sh->CreateHierarchyItem(patient, "S", "Study");
    const vtkIdType folder = sh->CreateFolderItem(sh->GetSceneItemID(), "F");
    QCOMPARE(this->Plugin->canOwnSubjectHierarchyItem(patient), 0.9);
    QCOMPARE(this->Plugin->canOwnSubjectHierarchyItem(study), 0.9);
    QCOMPARE(this->Plugin->canOwnSubjectHierarchyItem(folder), 0.0);
    // The expected message must be announced before the call that logs it, and the case fails if
    // it does not come. Item 0 is the invalid ID, so the answer is 0.0 together with a logged
    // error.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid input item"));
    QCOMPARE(this->Plugin->canOwnSubjectHierarchyItem(0), 0.0);
    QCOMPARE(this->Plugin->canAddNodeToSubjectHierarchy(nullptr), 0.0);
    QVERIFY(!this->Plugin->icon(patient).isNull());
    QVERIFY(!this->Plugin->icon(study).isNull());
    QVERIFY(this->Plugin->icon(folder).isNull());
    // Copies of one icon share a cache key, so equal keys show that the icon came from the default
    // plug-in and does not merely look alike.
    QCOMPARE(this->Plugin->visibilityIcon(1).cacheKey(), handler()->defaultPlugin()->visibilityIcon(1).cacheKey());
    QVERIFY(this->Plugin->helpText().contains("Create new Subject from scratch"));

    handler()->setCurrentItem(patient);
    QCOMPARE(this->Plugin->roleForPlugin(), QString("Subject"));
    handler()->setCurrentItem(study);
    QCOMPARE(this->Plugin->roleForPlugin(), QString("Study"));
    handler()->setCurrentItem(folder);
    // No message is expected here: the folder is a valid item, just of neither level. The two
    // items selected below count as no current item, which is logged.
    QCOMPARE(this->Plugin->roleForPlugin(), QString("Error!"));
    handler()->setCurrentItems({ patient, study });
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid current item"));
    QCOMPARE(this->Plugin->roleForPlugin(), QString("Error!"));
  }

  void menuActions()
  {
    QStringList texts;
    for (QAction* action : this->Plugin->itemContextMenuActions())
    {
      texts << action->text();
    }
    QCOMPARE(texts, (QStringList{ "Create child study", "Convert folder to subject", "Convert folder to study",
                      "Export to DICOM..." }));
    QCOMPARE(this->Plugin->sceneContextMenuActions().size(), 1);
    QCOMPARE(this->Plugin->sceneContextMenuActions().at(0)->text(), QString("Create new subject"));
    // The property holds the section with the position as hundredths: position 20 gives 100.20
    // here, and position 30 in the default section gives 0.30.
    QCOMPARE(this->Plugin->sceneContextMenuActions().at(0)->property("section").toDouble(), 100.20);
    QCOMPARE(this->Plugin->itemContextMenuActions().at(3)->property("section").toDouble(), 0.30);

    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    const vtkIdType patient = sh->CreateHierarchyItem(sh->GetSceneItemID(), "P", "Patient");
    const vtkIdType study = sh->CreateHierarchyItem(patient, "S", "Study");
    const vtkIdType folder = sh->CreateFolderItem(sh->GetSceneItemID(), "F");
    const vtkIdType data = addData("vtkKSDLScalarVolumeNode", "V");
    const QList<QAction*> all = this->Plugin->itemContextMenuActions() + this->Plugin->sceneContextMenuActions();
    // A loose volume offers the export although it has no study, since the placing is done when
    // the export is opened. A patient gets a child study but no export entry.
    const QList<QPair<vtkIdType, QStringList>> cases = {
      { sh->GetSceneItemID(), { "Create new subject" } },
      { patient, { "Create child study" } },
      { folder, { "Convert folder to subject", "Convert folder to study" } },
      { study, { "Export to DICOM..." } },
      { data, { "Export to DICOM..." } },
    };
    for (const auto& item : cases)
    {
      this->hideAll();
      this->Plugin->showContextMenuActionsForItem(item.first);
      QCOMPARE(visibleActions(all), item.second);
    }
  }

  void createAndConvert()
  {
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    // The slots return nothing, so the ID of a new item is read from the signal: entry n of the
    // spy belongs to the n-th creation, counted from 0.
    QSignalSpy expand(this->Plugin, SIGNAL(requestExpandItem(vtkIdType)));
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "createSubjectItem"));
    QCOMPARE(expand.count(), 1);
    const vtkIdType subject = expand.at(0).at(0).value<vtkIdType>();
    QCOMPARE(sh->GetItemName(subject), std::string("NewSubject"));
    QVERIFY(sh->IsItemLevel(subject, "Patient"));
    QCOMPARE(sh->GetItemParent(subject), sh->GetSceneItemID());
    handler()->setCurrentItem(subject);
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "createChildStudyUnderCurrentItem"));
    const vtkIdType study = expand.at(1).at(0).value<vtkIdType>();
    QVERIFY(sh->IsItemLevel(study, "Study"));
    QCOMPARE(sh->GetItemParent(study), subject);
    // A second subject gets a name of its own.
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "createSubjectItem"));
    QVERIFY(sh->GetItemName(expand.at(2).at(0).value<vtkIdType>()) != "NewSubject");

    const vtkIdType folder = sh->CreateFolderItem(sh->GetSceneItemID(), "To convert");
    // The attribute and the name show that a conversion changes the level and leaves these as they
    // were. The second conversion starts from a study, so it does not depend on the item being a
    // folder.
    sh->SetItemAttribute(folder, "Kept", "yes");
    handler()->setCurrentItem(folder);
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "convertCurrentItemToStudy"));
    QVERIFY(sh->IsItemLevel(folder, "Study"));
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "convertCurrentItemToPatient"));
    QVERIFY(sh->IsItemLevel(folder, "Patient"));
    QCOMPARE(sh->GetItemName(folder), std::string("To convert"));
    QCOMPARE(sh->GetItemAttribute(folder, "Kept"), std::string("yes"));
  }

  void defaultPatientAndStudy()
  {
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    QString letters;
    // 250 IDs of 6 letters give the 1,500 letters checked below. With 26 equally likely letters,
    // the chance that a given one is absent is (25/26)^1500, about 3 in 10^26, so the checks for A
    // and Z do not fail by bad luck.
    for (int i = 0; i < 250; ++i)
    {
      const vtkIdType patient = this->Plugin->createDefaultPatientItem();
      const QString id = QString::fromStdString(sh->GetItemAttribute(patient, "DICOM.PatientID"));
      QCOMPARE(id.size(), 6);
      QCOMPARE(QString::fromStdString(sh->GetItemName(patient)), "Anonymous (" + id + ")");
      letters += id;
      sh->RemoveItem(patient);
    }
    for (QChar letter : letters)
    {
      QVERIFY(letter >= 'A' && letter <= 'Z');
    }
    // 1,500 letters of the whole alphabet: the last one among them too.
    QVERIFY(letters.contains('Z'));
    QVERIFY(letters.contains('A'));

    const vtkIdType patient = this->Plugin->createDefaultPatientItem();
    QCOMPARE(sh->GetItemAttribute(patient, "DICOM.PatientName"), std::string("Anonymous"));
    const vtkIdType study = this->Plugin->createDefaultStudyItem();
    // The study is made at the top level even though a patient exists; putting it under one is
    // left to the export.
    QCOMPARE(sh->GetItemParent(study), sh->GetSceneItemID());
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    QCOMPARE(QString::fromStdString(sh->GetItemName(study)), "No study description (" + today + ")");
    QCOMPARE(QString::fromStdString(sh->GetItemAttribute(study, "DICOM.StudyDate")), today);
    QCOMPARE(sh->GetItemAttribute(study, "DICOM.StudyDescription"), std::string("No study description"));
    QCOMPARE(sh->GetItemAttribute(study, "DICOM.StudyTime").size(), std::size_t(6));
    const std::string uid = sh->GetItemUID(study, "DICOM");
    // rfind() with start 0 can match just at the beginning, so this asks whether the UID starts
    // with the root, including the dot before the generated part.
    QVERIFY(uid.rfind("1.2.276.0.7230010.3.1.2.", 0) == 0);
    QCOMPARE(sh->GetItemAttribute(study, "DICOM.StudyInstanceUID"), uid);
  }

  void exportOfAPlacedStudy()
  {
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    const vtkIdType patient = sh->CreateHierarchyItem(sh->GetSceneItemID(), "P", "Patient");
    const vtkIdType study = sh->CreateHierarchyItem(patient, "S", "Study");
    handler()->setCurrentItem(study);
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "openDICOMExportDialog"));
    // The study already has a patient, so no question comes before the dialog.
    QCOMPARE(this->Opened, QStringList{ "DICOM Export" });
    QVERIFY(libraryLoaded(TARNEL_DICOM_WIDGETS_LIBRARY));
  }

  void exportOfLooseDataMakesPatientAndStudy()
  {
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    const vtkIdType model = addData("vtkKSDLModelNode", "Loose model");
    handler()->setCurrentItem(model);
    // The refusal is tried first, because the second call with Ok needs the model still loose.
    this->Answer = QMessageBox::Cancel;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Manual interaction has been selected"));
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "openDICOMExportDialog"));
    QCOMPARE(this->Opened, QStringList{ "question: Create new patient and study for DICOM export?" });
    QCOMPARE(sh->GetItemParent(model), sh->GetSceneItemID());

    this->Opened.clear();
    this->Answer = QMessageBox::Ok;
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "openDICOMExportDialog"));
    QCOMPARE(this->Opened, (QStringList{ "question: Create new patient and study for DICOM export?", "DICOM Export" }));
    const vtkIdType study = sh->GetItemParent(model);
    QVERIFY(sh->IsItemLevel(study, "Study"));
    QVERIFY(QString::fromStdString(sh->GetItemName(study)).startsWith("No study description ("));
    const vtkIdType patient = sh->GetItemParent(study);
    QVERIFY(sh->IsItemLevel(patient, "Patient"));
    QVERIFY(QString::fromStdString(sh->GetItemName(patient)).startsWith("Anonymous ("));
  }

  /// Data that no DICOM plug-in exports is not moved: the user is told which
  /// data can be exported, and no patient or study is made.
  void exportOfDataNoPluginExportsMovesNothing()
  {
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    const vtkIdType model = addData("vtkKSDLModelNode", "Loose model");
    // From now on the Python plug-in returns no exportable for models, so the count that the DICOM
    // plug-in asks for is 0.
    run("refusedClasses.append('vtkKSDLModelNode')");
    QString text;
    // This runner also keeps the text of the box, which the usual one does not. It refers to the
    // local variable text, so it must be replaced before the case ends; installModalRunner() does
    // so right after the call.
    qTarnelApplication::setModalRunner([&text, this](QDialog* dialog) {
      QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
      this->Opened << (box ? "question: " + box->windowTitle() : dialog->windowTitle());
      text = box ? box->text() : QString();
      return int(QMessageBox::Ok);
    });
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "openDICOMExportDialog"));
    this->installModalRunner();
    QCOMPARE(this->Opened, QStringList{ "question: DICOM export" });
    QCOMPARE(text, QString("No DICOM plug-in can export 'Loose model'. Data that can be exported: data of any kind "
                           "but the refused."));
    QCOMPARE(sh->GetItemParent(model), sh->GetSceneItemID());
    std::vector<vtkIdType> children;
    sh->GetItemChildren(sh->GetSceneItemID(), children);
    QCOMPARE(children, std::vector<vtkIdType>{ model });
  }

  /// Data that references a volume of a study goes into that study.
  void exportFollowsReferencedData()
  {
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    vtkKSDLNode* first = nullptr;
    vtkKSDLNode* second = nullptr;
    vtkKSDLNode* model = nullptr;
    const vtkIdType firstItem = addData("vtkKSDLScalarVolumeNode", "First", &first);
    const vtkIdType secondItem = addData("vtkKSDLScalarVolumeNode", "Second", &second);
    const vtkIdType modelItem = addData("vtkKSDLModelNode", "Model", &model);
    const vtkIdType patient = sh->CreateHierarchyItem(sh->GetSceneItemID(), "P", "Patient");
    const vtkIdType firstStudy = sh->CreateHierarchyItem(patient, "S1", "Study");
    const vtkIdType looseStudy = sh->CreateHierarchyItem(sh->GetSceneItemID(), "S2", "Study");
    // First lies in a study with a patient, Second in a study without one, so the result tells
    // which of the two studies was chosen.
    sh->SetItemParent(firstItem, firstStudy);
    sh->SetItemParent(secondItem, looseStudy);
    model->AddNodeReferenceID("reference", first->GetID());
    model->AddNodeReferenceID("reference", second->GetID());
    handler()->setCurrentItem(modelItem);
    // Counts the scene's direct children of any kind, not just patients: the model, the patient
    // and the loose study make 3. After the export the model has moved under a study and 2 are
    // left; the loose study stays, though now empty.
    const int patientsBefore = [&]() {
      std::vector<vtkIdType> children;
      sh->GetItemChildren(sh->GetSceneItemID(), children);
      return int(children.size());
    }();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("are in multiple studies"));
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "openDICOMExportDialog"));
    // The first study found is used: the model and both volumes are under it.
    QCOMPARE(sh->GetItemParent(modelItem), firstStudy);
    QCOMPARE(sh->GetItemParent(firstItem), firstStudy);
    QCOMPARE(sh->GetItemParent(secondItem), firstStudy);
    std::vector<vtkIdType> children;
    sh->GetItemChildren(sh->GetSceneItemID(), children);
    QCOMPARE(int(children.size()), patientsBefore - 1); // the model left the scene, nothing was made
  }

  void exportMakesOnlyTheMissingPatient()
  {
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    vtkKSDLNode* volume = nullptr;
    vtkKSDLNode* model = nullptr;
    const vtkIdType volumeItem = addData("vtkKSDLScalarVolumeNode", "Volume", &volume);
    const vtkIdType modelItem = addData("vtkKSDLModelNode", "Model", &model);
    const vtkIdType study = sh->CreateHierarchyItem(sh->GetSceneItemID(), "Study", "Study");
    // The study has no patient above it, and the referenced volume leads the export to it; a new
    // patient is then put above this study instead of a second study being made.
    sh->SetItemParent(volumeItem, study);
    model->AddNodeReferenceID("reference", volume->GetID());
    handler()->setCurrentItem(modelItem);
    QVERIFY(QMetaObject::invokeMethod(this->Plugin, "openDICOMExportDialog"));
    QCOMPARE(sh->GetItemParent(modelItem), study);
    const vtkIdType patient = sh->GetItemParent(study);
    QVERIFY(sh->IsItemLevel(patient, "Patient"));
    QCOMPARE(sh->GetItemParent(patient), sh->GetSceneItemID());
  }
};

// The arguments of the command line go to Qt Test, while the application gets its own list with
// --testing. The environment is set before the application is made, so that the folders and Python
// paths are in place when it starts.
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR);
  qputenv("TARNEL_HOME", TARNEL_BINARY_DIR);
  QCoreApplication::setOrganizationName("TarnelDICOMPluginTest");
  QCoreApplication::setApplicationName("TarnelDICOMPluginTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelSubjectHierarchyDICOMPluginTest";
  char testing[] = "--testing";
  // Qt keeps references to the argument count and array, so both must live as long as the
  // application; the array ends with a null pointer, as in main().
  char* appArgv[] = { program, testing, nullptr };
  int appArgc = 2;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the test object before the application, while Qt is still up.
    qTarnelSubjectHierarchyDICOMPluginTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSubjectHierarchyDICOMPluginTest.moc"
