// Tests of the DICOM module's widgets in a running application with Python:
// the loadable and exportable records in their Qt form (and copied to and
// from the VTK form, also from scripts); the tag editor on a subject
// hierarchy of patient, study and series items; the export dialog with
// plug-ins written in Python (the order and text of the offers, the export
// into a folder and into the application's DICOM database, the reports of
// failing plug-ins, the remembered choices).

#include <qTarnelDICOMExportDialog.h>
#include <qTarnelDICOMExportable.h>
#include <qTarnelDICOMLoadable.h>
#include <qTarnelDICOMTagEditorWidget.h>

#include <vtkTarnelDICOMExportable.h>
#include <vtkTarnelDICOMLoadable.h>

#include <qKSDLSubjectHierarchyTreeView.h>

#include <qTarnelApplication.h>
#include <qTarnelPythonManager.h>

#include <ctkDICOMDatabase.h>
#include <ctkPathLineEdit.h>
#include <ctkSettingsDialog.h>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <qKSDLWidget.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkStringArray.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

namespace
{
// main() builds the application object before it runs the tests, so the helpers here can be called
// from any test. They cannot be used to initialise static objects, which would run before main().
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}
vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}
// Resolved from the scene on each call and not cached. cleanup() clears the scene after each test,
// so a pointer or an item ID from one test must not be carried into the next.
vtkKSDLSubjectHierarchyNode* hierarchy()
{
  return vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene());
}
// EvalInput takes a single Python expression and hands back its value. Statements such as
// assignments or imports have to go through run().
QVariant eval(const QString& expression)
{
  return app()->pythonManager()->executeString(expression, ctkAbstractPythonManager::EvalInput);
}
// FileInput takes whole statements over several lines and gives no result. Names defined here stay
// in the interpreter between calls and tests: calls, defined by FakePlugins, is cleared and read
// by later tests through run() and eval().
void run(const QString& code)
{
  app()->pythonManager()->executeString(code, ctkAbstractPythonManager::FileInput);
}
/// Where the export dialog keeps its choices.
QSettings* settings()
{
  // The user settings are the fallback when there is no settings dialog or it has no settings
  // object. Tests that export into a folder set DICOM/ExportToFolder back to false through this
  // pointer, because the dialog remembers the choice and a later one would open with the box
  // ticked.
  if (app()->settingsDialog() && app()->settingsDialog()->settings())
  {
    return app()->settingsDialog()->settings();
  }
  return app()->userSettings();
}

/// A patient, a study under it and series items under the study (data
/// items of small volumes).
struct Hierarchy
{
  // Zero stands for no item, the same meaning that makeHierarchy() relies on when it tests the
  // result of GetItemByDataNode().
  vtkIdType Patient = 0;
  vtkIdType Study = 0;
  // Series and Volumes run in parallel: entry i of both belongs to the same volume. The volume
  // pointers refer to nodes of the scene, so they are of no use once cleanup() has cleared it.
  QList<vtkIdType> Series;
  QList<vtkKSDLScalarVolumeNode*> Volumes;
};

// Builds one patient, one study and seriesCount volumes in the current scene. A shorter name list
// is filled up with numbered names: a count of 2 with the single name "Exported volume" gives
// "Exported volume" and "Volume 2". Tests compare these names with section headers and messages.
Hierarchy makeHierarchy(int seriesCount, const QStringList& names = QStringList())
{
  vtkKSDLSubjectHierarchyNode* sh = hierarchy();
  Hierarchy result;
  result.Patient = sh->CreateHierarchyItem(sh->GetSceneItemID(), "Patient", "Patient");
  result.Study = sh->CreateHierarchyItem(result.Patient, "Study", "Study");
  for (int i = 0; i < seriesCount; ++i)
  {
    vtkNew<vtkImageData> image;
    // The third dimension matters to the export tests: four slices lead to the four files that the
    // database test and the series number test count. Changing it means changing those counts too.
    image->SetDimensions(6, 5, 4);
    image->AllocateScalars(VTK_SHORT, 1);
    short* voxels = static_cast<short*>(image->GetScalarPointer());
    for (int v = 0; v < 6 * 5 * 4; ++v)
    {
      // The 120 voxels run from -40 to 119 * 3 - 40 = 317, so the image has negative and positive
      // values, no two alike, well inside the range of a short.
      voxels[v] = static_cast<short>(v * 3 - 40);
    }
    const QString name = names.value(i, QString("Volume %1").arg(i + 1));
    vtkKSDLScalarVolumeNode* volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name.toStdString()));
    volume->SetAndObserveImageData(image);
    // Adding the node to the scene may already have given it an item. Asking first avoids a second
    // item for the same volume, and SetItemParent() below then puts the item under the study in
    // both cases.
    vtkIdType item = sh->GetItemByDataNode(volume);
    if (!item)
    {
      item = sh->CreateItem(result.Study, volume);
    }
    sh->SetItemParent(item, result.Study);
    result.Series << item;
    result.Volumes << volume;
  }
  return result;
}

// The exportable belongs to the given parent, in the tests a local QObject that deletes it at the
// end of the function. Plug-in class, directory and confidence keep their defaults, which is
// enough for the tag editor tests, as nothing is exported there.
qTarnelDICOMExportable* exportableFor(vtkIdType item, QObject* parent, const QMap<QString, QString>& tags = {})
{
  qTarnelDICOMExportable* exportable = new qTarnelDICOMExportable(parent);
  exportable->setName("Exportable " + QString::number(item));
  exportable->setSubjectHierarchyItemID(item);
  for (auto it = tags.begin(); it != tags.end(); ++it)
  {
    exportable->setTag(it.key(), it.value());
  }
  return exportable;
}

// Finds the table by its object name, so renaming that widget makes this return null and breaks
// the tests that use the table.
QTableWidget* tableOf(qTarnelDICOMTagEditorWidget& editor)
{
  return editor.findChild<QTableWidget*>("TagsTable");
}

/// The texts of a table column.
QStringList column(QTableWidget* table, int column)
{
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row)
  {
    texts << (table->item(row, column) ? table->item(row, column)->text() : QString("<none>"));
  }
  return texts;
}

/// The value shown for a tag in the tag editor's table, null when no row
/// has the tag.
QString shownValue(QTableWidget* table, const QString& tagName)
{
  for (int row = 0; row < table->rowCount(); ++row)
  {
    // The search goes from the top and the first match wins, so with several series sections this
    // would give the value of the first section that has the tag. The null result for a missing
    // tag can be told from an empty value with isNull().
    if (table->item(row, 0) && table->item(row, 0)->text() == tagName && table->item(row, 1))
    {
      return table->item(row, 1)->text();
    }
  }
  return QString();
}

/// Fake DICOM plug-ins, registered in tarnel.modules.dicomPlugins.
const char* const FakePlugins = R"(
import os, tarnel
import vtkmodules.vtkCommonMath as vtkCommonMath
calls = []

def _exportable(pluginClass, item, name, confidence):
    e = tarnel.qTarnelDICOMExportable()
    e.name = name
    e.tooltip = name + ' tooltip'
    e.pluginClass = pluginClass
    e.subjectHierarchyItemID = item
    e.confidence = confidence
    e.setTag('Modality', 'MR')
    e.setTag('SeriesDescription', 'From ' + pluginClass)
    return e

class AlphaPlugin:
    def examineForExport(self, item):
        return [_exportable('AlphaPlugin', item, 'Alpha export', 0.5)]
    def export(self, exportables):
        calls.append(('AlphaPlugin', [e.directory for e in exportables]))
        for e in exportables:
            open(os.path.join(e.directory, 'alpha-%d.txt' % e.subjectHierarchyItemID), 'w').write(e.tag('PatientName'))
        return ''

class BetaPlugin:
    def examineForExport(self, item):
        return [_exportable('BetaPlugin', item, 'Beta export', 0.5)]
    def export(self, exportables):
        return 'Beta cannot write this'

class GammaPlugin:
    def examineForExport(self, item):
        return [_exportable('GammaPlugin', item, 'Gamma export', 1.0), 'not an exportable']
    def export(self, exportables):
        raise ValueError('gamma breaks')

class BrokenPlugin:
    def examineForExport(self, item):
        raise RuntimeError('examining fails')

class NothingPlugin:
    exportDescription = 'tables of the other kind'
    def examineForExport(self, item):
        return []

class VolumeWriterPlugin:
    def examineForExport(self, item):
        return [_exportable('VolumeWriterPlugin', item, 'Volume export', 0.9)]
    def export(self, exportables):
        sh = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(tarnel.app.ksdlScene())
        for e in exportables:
            node = sh.GetItemDataNode(e.subjectHierarchyItemID)
            w = tarnel.vtkTarnelDICOMScalarVolumeWriter()
            w.SetImageData(node.GetImageData())
            m = vtkCommonMath.vtkMatrix4x4()
            node.GetIJKToRASMatrix(m)
            w.SetIJKToRASMatrix(m)
            for name in e.tagNames():
                w.SetTag(name, e.tag(name))
            w.SetOutputDirectory(e.directory)
            if not w.Write():
                return w.GetErrorText()
        return ''

tarnel.modules.dicomPlugins = {}
)";
} // namespace

// Qt Test runs the private slots in the order of their declaration and takes the rows of a test
// from the slot with the same name and the ending _data. Folder and Boxes outlive the single test,
// because one object runs them all. As the class with Q_OBJECT is defined in a source file, the
// generated moc file has to be included at the end.
class qTarnelDICOMLibModuleWidgetsTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;

  // Replaces the whole registry instead of adding to it. For AlphaPlugin and BetaPlugin it runs
  // "tarnel.modules.dicomPlugins = {'AlphaPlugin': AlphaPlugin, 'BetaPlugin': BetaPlugin}". The
  // values are bare Python names, so the classes must already be defined or imported in the
  // interpreter.
  void usePlugins(const QStringList& names)
  {
    QStringList entries;
    for (const QString& name : names)
    {
      entries << QString("'%1': %1").arg(name);
    }
    run("tarnel.modules.dicomPlugins = {" + entries.join(", ") + "}");
  }

  /// Runs the export dialog; \a drive acts on its window while it is open.
  void runDialog(qTarnelDICOMExportDialog& dialog, vtkIdType item, const std::function<void(QDialog*)>& drive)
  {
    // Takes over the running of modal windows, so that dialog.exec() below needs no user. The
    // runner is entered once for the export dialog and again for a message box, which may come up
    // while drive is still at work, for example inside a click on the export button.
    qTarnelApplication::setModalRunner([&](QDialog* window) {
      // Message boxes are not shown and not passed to drive. Their title and text are kept as
      // "title: text" for the test to compare, and they are answered with Ok at once, as nobody is
      // there to press it.
      if (QMessageBox* box = qobject_cast<QMessageBox*>(window))
      {
        this->Boxes << box->windowTitle() + ": " + box->text();
        return int(QMessageBox::Ok);
      }
      window->show();
      QTest::qWait(1); // the selections made once the dialog is open
      QCoreApplication::processEvents();
      drive(window);
      // Read after drive, so a click or a reject() made there decides the outcome. If drive leaves
      // the dialog open, the result is still 0, the value of QDialog::Rejected, and exec() goes on
      // as after a cancel.
      const int result = window->result();
      window->hide();
      return result;
    });
    dialog.exec(item);
    // The runner holds references to this object and to drive, which end with the call or the
    // test. It has to be taken out before returning, or a later modal window would call into dead
    // objects.
    qTarnelApplication::setModalRunner(nullptr);
  }

  // The message boxes met by runDialog(), in the order they came up. The list is not emptied by
  // runDialog() itself, so a test that checks it clears it first.
  QStringList Boxes;

private slots:
  void initTestCase()
  {
    QVERIFY(app());
    QVERIFY(app()->pythonManager());
    const QString modules = QString(TARNEL_BINARY_DIR) + "/lib/Tarnel-5.12/qt-loadable-modules";
    // The module's classes, as module loading brings them into the package.
    run(QString("import tarnel, tarnel.util\n"
                "tarnel.util.importVTKClassesFromDirectory(%1, 'tarnel', filematch='vtkTarnelDICOMLib*Python.*')\n"
                "tarnel.util.importQtClassesFromDirectory(%1, 'tarnel', filematch='qTarnelDICOMLib*PythonQt.*')\n")
          .arg(qTarnelCorePythonManager::toPythonStringLiteral(modules)));
    // Reading a default of the C++ class through Python shows that the import above worked. If a
    // check fails here, Qt Test runs none of the test functions, instead of letting them fail one
    // by one for the same reason.
    QCOMPARE(eval("tarnel.qTarnelDICOMExportable().name").toString(), QString("Unknown exporter"));
    // Done once for the whole run. The script ends with an empty registry, so a dialog test has to
    // name its plug-ins through usePlugins() first.
    run(FakePlugins);
    QVERIFY(hierarchy());
  }

  // Runs after each test function and after each row of a data-driven one. Folder is left alone,
  // which is why the tests that look at written files use subfolders of their own in it.
  void cleanup()
  {
    scene()->Clear(false);
    QDir(app()->temporaryPath()).removeRecursively();
  }

  //---------------------------------------------------------------------------
  // Records
  void loadableCopies()
  {
    qTarnelDICOMLoadable loadable;
    QCOMPARE(loadable.name(), QString("Unknown"));
    QCOMPARE(loadable.tooltip(), QString("No further information available"));
    QVERIFY(loadable.warning().isNull());
    QCOMPARE(loadable.confidence(), 0.5);
    loadable.setFiles({ "a.dcm", "b.dcm" });
    loadable.setReferencedInstanceUIDs({ "1.2" });
    vtkNew<vtkTarnelDICOMLoadable> vtkLoadable;
    loadable.copyToVtkLoadable(vtkLoadable);
    // The second copy is deliberate: copying adds to the file list of the target instead of
    // replacing it, so two files copied twice give the four values checked next.
    loadable.copyToVtkLoadable(vtkLoadable);
    QCOMPARE(vtkLoadable->GetFiles()->GetNumberOfValues(), vtkIdType(4));
    // An empty warning is an empty text there, not null.
    QVERIFY(vtkLoadable->GetWarning());
    QCOMPARE(QString(vtkLoadable->GetWarning()), QString());
    std::ostringstream printed;
    vtkLoadable->Print(printed);
    QVERIFY(printed.str().find("Warning:   \n") != std::string::npos);
    // A null target has to be accepted. There is nothing to compare afterwards; the check is that
    // the call returns.
    loadable.copyToVtkLoadable(nullptr);

    vtkNew<vtkTarnelDICOMLoadable> fresh;
    qTarnelDICOMLoadable copy;
    // A record fresh from its constructor on the VTK side must give the same defaults as the Qt
    // one. The warning is checked with isEmpty() here and not with isNull(), since it may come
    // over as an empty text.
    copy.copyFromVtkLoadable(fresh);
    QCOMPARE(copy.name(), QString("Unknown"));
    QCOMPARE(copy.tooltip(), QString("No further information available"));
    QVERIFY(copy.warning().isEmpty());
    QCOMPARE(copy.confidence(), 0.5);
    QVERIFY(copy.files().isEmpty());
    copy.copyFromVtkLoadable(vtkLoadable);
    QCOMPARE(copy.files().size(), 4);
  }

  void exportableCopies()
  {
    qTarnelDICOMExportable exportable;
    QCOMPARE(exportable.name(), QString("Unknown exporter"));
    QCOMPARE(exportable.tooltip(), QString("Creates a DICOM file from the selected data"));
    QCOMPARE(exportable.subjectHierarchyItemID(), vtkIdType(0));
    QCOMPARE(exportable.confidence(), 0.0);
    // Looking up an unknown tag returns an empty text and also adds the tag, as the next line
    // shows. That is why "Missing" turns up among the tag names at the end of this test, after its
    // way through the VTK record.
    QCOMPARE(exportable.tag("Missing"), QString());
    QVERIFY(exportable.tags().contains("Missing"));
    exportable.setTag("Modality", "CT");
    exportable.setSubjectHierarchyItemID(42);
    exportable.setPluginClass("SomePlugin");
    exportable.setDirectory("/out");
    vtkNew<vtkTarnelDICOMExportable> vtkExportable;
    exportable.copyToVtkExportable(vtkExportable);
    QCOMPARE(vtkExportable->GetSubjectHierarchyItemID(), vtkIdType(42));
    vtkExportable->SetTag("Added", "there");
    qTarnelDICOMExportable back;
    back.setTag("Kept", "here");
    // The copy overwrites the plain fields but merges the tags: "Kept" was set before and
    // survives, "Added" comes from the VTK side, "Modality" and "Missing" from the first
    // exportable. tagNames() then lists the four in text order.
    back.copyFromVtkExportable(vtkExportable);
    QCOMPARE(back.subjectHierarchyItemID(), vtkIdType(42));
    QCOMPARE(back.pluginClass(), QString("SomePlugin"));
    QCOMPARE(back.directory(), QString("/out"));
    QCOMPARE(back.tag("Modality"), QString("CT"));
    QCOMPARE(back.tag("Added"), QString("there"));
    QCOMPARE(back.tag("Kept"), QString("here"));
    QCOMPARE(back.tagNames(), (QStringList{ "Added", "Kept", "Missing", "Modality" }));
  }

  void recordsFromScripts()
  {
    // Uses the properties and methods as a script would. The variables stay in the interpreter
    // after run(), so the eval() calls below can read v and vl.
    run("e = tarnel.qTarnelDICOMExportable()\n"
        "e.setTag('SeriesDescription', 'From a script')\n"
        "e.subjectHierarchyItemID = 7\n"
        "v = tarnel.vtkTarnelDICOMExportable()\n"
        "e.copyToVtkExportable(v)\n"
        "l = tarnel.qTarnelDICOMLoadable()\n"
        "l.files = ['x.dcm']\n"
        "vl = tarnel.vtkTarnelDICOMLoadable()\n"
        "l.copyToVtkLoadable(vl)\n");
    QCOMPARE(eval("v.GetTag('SeriesDescription')").toString(), QString("From a script"));
    QCOMPARE(eval("v.GetSubjectHierarchyItemID()").toLongLong(), 7LL);
    QCOMPARE(eval("vl.GetFiles().GetValue(0)").toString(), QString("x.dcm"));
  }

  //---------------------------------------------------------------------------
  // Tag editor
  void tagEditorStandardTags()
  {
    Hierarchy h = makeHierarchy(1);
    qTarnelDICOMTagEditorWidget editor;
    // The scene is checked before the list: without a scene an empty list gives this text, while
    // with a scene set it gives "No patient found", as tagEditorRefusals() shows. An empty return
    // text means that the exportables were accepted.
    QCOMPARE(editor.setExportables({}), QString("Invalid KSDL scene"));
    editor.setKSDLScene(scene());
    QObject owner;
    qTarnelDICOMExportable* exportable = exportableFor(h.Series[0], &owner, { { "Modality", "MR" } });
    QCOMPARE(editor.setExportables({ exportable }), QString());
    QTableWidget* table = tableOf(editor);
    // Five patient tags, five study tags, one series section.
    QCOMPARE(column(table, 0).mid(0, 7), (QStringList{ "Patient tag name", "PatientName", "PatientID", "PatientSex",
                                           "PatientBirthDate", "PatientComments", "Study tag name" }));
    QCOMPARE(table->item(6, 0)->text(), QString("Study tag name"));
    // Row numbers follow from the layout: row 0 is the patient header, 1 to 5 the patient tags, 6
    // the study header, 7 to 11 the study tags, 12 the series header and 13 the one tag of the
    // exportable. One more standard tag would shift the rows after it.
    QCOMPARE(table->item(12, 0)->text(), QString("'Volume 1' series tag name"));
    QCOMPARE(table->item(13, 0)->text(), QString("Modality"));
    QCOMPARE(table->item(13, 1)->text(), QString("MR"));
    // The missing standard attributes now exist, empty.
    QVERIFY(hierarchy()->HasItemAttribute(h.Patient, "DICOM.PatientName"));
    QVERIFY(hierarchy()->HasItemAttribute(h.Study, "DICOM.StudyTime"));
    QCOMPARE(exportable->tag("PatientName"), QString());
    // Header and name cells are not editable; values are.
    QCOMPARE(table->item(0, 0)->type(), 1);
    QCOMPARE(table->item(1, 0)->flags(), Qt::ItemIsEnabled);
    QVERIFY(table->item(1, 1)->flags() & Qt::ItemIsEditable);
    QVERIFY(table->item(0, 0)->font().bold());
  }

  void tagEditorSections()
  {
    Hierarchy h = makeHierarchy(2);
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    sh->SetItemAttribute(h.Patient, "DICOM.PatientName", "Doe^Jane");
    sh->SetItemAttribute(h.Patient, "DICOM.OtherPatientIDs", "X1");
    sh->SetItemAttribute(h.Patient, "NotDICOM", "hidden");
    sh->SetItemAttribute(h.Patient, "DICOM.", "bare prefix");
    // The same tag is given to the second exportable below with another text. The value stored on
    // the item has to win, in the table and in the exportable.
    sh->SetItemAttribute(h.Series[1], "DICOM.SeriesDescription", "Stored on the item");
    QObject owner;
    qTarnelDICOMExportable* first = exportableFor(h.Series[0], &owner,
      { { "SeriesNumber", "3" }, { "PatientName", "From the plug-in" }, { "Modality", "CT" } });
    qTarnelDICOMExportable* second =
      exportableFor(h.Series[1], &owner, { { "SeriesDescription", "From the plug-in" } });
    qTarnelDICOMTagEditorWidget editor;
    editor.setKSDLScene(scene());
    QCOMPARE(editor.setExportables({ first, second }), QString());
    QTableWidget* table = tableOf(editor);
    const QStringList names = column(table, 0);
    // Patient rows in the item's attribute order; the plain attribute is not
    // shown, the bare prefix gives an empty tag name.
    QVERIFY(names.contains("OtherPatientIDs"));
    QVERIFY(names.contains(""));
    QVERIFY(!names.contains("NotDICOM"));
    // The patient header is row 0, followed by the five standard tags, OtherPatientIDs and the
    // empty name. These seven rows fill 1 to 7, so the study header comes at 8.
    QCOMPARE(names.indexOf("Study tag name"), 8);
    // Series sections in list order, tags by name, patient tags left out.
    const int firstHeader = names.indexOf("'Volume 1' series tag name");
    // The empty tag name of the bare prefix came to every exportable too.
    QCOMPARE(names.mid(firstHeader + 1, 3), (QStringList{ "", "Modality", "SeriesNumber" }));
    const int secondHeader = names.indexOf("'Volume 2' series tag name");
    // The first section has its header and three tag rows, so the next header follows four rows
    // later. PatientName, which the plug-in had set on the first exportable, has no row here
    // because it belongs to the patient section.
    QCOMPARE(secondHeader, firstHeader + 4);
    QCOMPARE(names.mid(secondHeader + 1), (QStringList{ "", "SeriesDescription" }));
    QCOMPARE(table->item(secondHeader + 2, 1)->text(), QString("Stored on the item"));
    QCOMPARE(second->tag("SeriesDescription"), QString("Stored on the item"));
    QCOMPARE(first->tag("PatientName"), QString("Doe^Jane"));
    QCOMPARE(second->tag("OtherPatientIDs"), QString("X1"));

    // A patient edit reaches both exportables, a series edit its own.
    QSignalSpy edited(&editor, SIGNAL(tagEdited()));
    // Row 1 is PatientName because it was the first DICOM attribute set on the patient item and
    // the rows keep that order. The edit reaches two exportables but is announced by a single
    // tagEdited() signal.
    table->item(1, 1)->setText("Roe^Rick");
    QCOMPARE(edited.count(), 1);
    QCOMPARE(first->tag("PatientName"), QString("Roe^Rick"));
    QCOMPARE(second->tag("PatientName"), QString("Roe^Rick"));
    // Three rows below the header is SeriesNumber, after the empty name and Modality. The edit
    // must stay with the first exportable: the second one must not even get an empty SeriesNumber.
    table->item(firstHeader + 3, 1)->setText("9");
    QCOMPARE(edited.count(), 2);
    QCOMPARE(first->tag("SeriesNumber"), QString("9"));
    QVERIFY(!second->tags().contains("SeriesNumber"));
    // Column 0 and series header rows change nothing.
    editor.tagsTableCellChanged(1, 0);
    // An expected message has to be announced before the call that logs it, and Qt Test fails the
    // function if it does not come. A header row belongs to no exportable, hence the error and the
    // unchanged signal count.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to get exportable for row index"));
    editor.tagsTableCellChanged(secondHeader, 1);
    QCOMPARE(edited.count(), 2);
    // Nothing reached the items yet; a commit writes every row.
    QCOMPARE(sh->GetItemAttribute(h.Patient, "DICOM.PatientName"), std::string("Doe^Jane"));
    editor.commitChangesToItems();
    QCOMPARE(sh->GetItemAttribute(h.Patient, "DICOM.PatientName"), std::string("Roe^Rick"));
    QCOMPARE(sh->GetItemAttribute(h.Series[0], "DICOM.SeriesNumber"), std::string("9"));
    // Modality was not edited and came from the plug-in, yet the commit stores it on the series
    // item. Committing therefore adds attributes that the item did not have before.
    QVERIFY(sh->HasItemAttribute(h.Series[0], "DICOM.Modality"));
    QVERIFY(sh->HasItemAttribute(h.Patient, "DICOM.PatientComments"));
  }

  /// Data not placed under a study and a patient is refused with the text
  /// for the user, logged as information (the user's to place, no failure).
  /// Saving edited patient tags gives the patient item the new name (with
  /// the ID when it showed it); a name of the user's own stays.
  void tagEditorRenamesThePatientItem_data()
  {
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("renamed");
    // The item name matches the stored name and ID put together, so it is built anew from both
    // edited tags. The caret of "Roe^Rick" becomes a space in the item name. In the next row the
    // ID was not part of the name and is not added.
    QTest::newRow("name and ID") << "Anonymous (ABCDEF)"
                                 << "Roe Rick (XY1)";
    QTest::newRow("name") << "Anonymous"
                          << "Roe Rick";
    QTest::newRow("own name") << "My subject"
                              << "My subject";
  }

  void tagEditorRenamesThePatientItem()
  {
    QFETCH(QString, itemName);
    QFETCH(QString, renamed);
    Hierarchy h = makeHierarchy(1);
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    sh->SetItemName(h.Patient, itemName.toStdString());
    // The order of these two calls fixes the table rows used below: PatientName in row 1,
    // PatientID in row 2. The values are also what the old item name is compared with when
    // deciding whether it may be replaced.
    sh->SetItemAttribute(h.Patient, "DICOM.PatientName", "Anonymous");
    sh->SetItemAttribute(h.Patient, "DICOM.PatientID", "ABCDEF");
    QObject owner;
    qTarnelDICOMTagEditorWidget editor;
    editor.setKSDLScene(scene());
    QCOMPARE(editor.setExportables({ exportableFor(h.Series[0], &owner) }), QString());
    QTableWidget* table = tableOf(editor);
    table->item(1, 1)->setText("Roe^Rick");
    table->item(2, 1)->setText("XY1");
    // An edit in the table alone must leave the item name as it is; the renaming comes with the
    // commit.
    QCOMPARE(QString::fromStdString(sh->GetItemName(h.Patient)), itemName);
    editor.commitChangesToItems();
    QCOMPARE(QString::fromStdString(sh->GetItemName(h.Patient)), renamed);
  }

  void tagEditorRefusals()
  {
    Hierarchy h = makeHierarchy(1);
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    // The second study lies under the same patient, so sharing a patient is not enough for the
    // exportables to be accepted together.
    const vtkIdType otherStudy = sh->CreateHierarchyItem(h.Patient, "Other study", "Study");
    const vtkIdType otherSeries = sh->CreateHierarchyItem(otherStudy, "Other series", "Folder");
    QObject owner;
    qTarnelDICOMExportable* first = exportableFor(h.Series[0], &owner);
    qTarnelDICOMExportable* second = exportableFor(otherSeries, &owner);
    qTarnelDICOMTagEditorWidget editor;
    editor.setKSDLScene(scene());
    QCOMPARE(editor.setExportables({ first }), QString());
    const QStringList before = column(tableOf(editor), 0);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Exportables are not in the same study"));
    QCOMPARE(editor.setExportables({ first, second }), QString("Exportables are not in the same study"));
    // A refused call must leave the widget as it was, with its rows and its exportables. Otherwise
    // the table would show the tags of one set while edits went to another.
    QCOMPARE(column(tableOf(editor), 0), before);
    // The exportables of the table shown stay those of the widget.
    QCOMPARE(editor.exportables(), QList<qTarnelDICOMExportable*>{ first });
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("No patient found"));
    QCOMPARE(editor.setExportables({}), QString("No patient found"));
    // The scene item has no parent: no study above it.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("No study found"));
    QCOMPARE(editor.setExportables({ exportableFor(sh->GetSceneItemID(), &owner) }), QString("No study found"));
    // Directly under the scene: the scene item stands as the study, and it has no patient above.
    const vtkIdType loose = sh->CreateHierarchyItem(sh->GetSceneItemID(), "Loose", "Folder");
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("No patient found"));
    QCOMPARE(editor.setExportables({ exportableFor(loose, &owner) }), QString("No patient found"));

    // Commits: never filled, then filled and cleared.
    qTarnelDICOMTagEditorWidget empty;
    empty.setKSDLScene(scene());
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to get study item"));
    empty.commitChangesToItems();
    editor.clear();
    QVERIFY(editor.exportables().isEmpty());
    QCOMPARE(tableOf(editor)->rowCount(), 0);
    // Set after clear() to a value that the table has not seen. If the commit still held on to the
    // patient item of the earlier filling, this value would be overwritten.
    sh->SetItemAttribute(h.Patient, "DICOM.PatientName", "Untouched");
    editor.commitChangesToItems();
    QCOMPARE(sh->GetItemAttribute(h.Patient, "DICOM.PatientName"), std::string("Untouched"));
  }

  //---------------------------------------------------------------------------
  // Export dialog
  void dialogOffersBestFirst()
  {
    Hierarchy h = makeHierarchy(2);
    this->usePlugins({ "AlphaPlugin", "BetaPlugin", "GammaPlugin", "BrokenPlugin" });
    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    QStringList rows;
    QStringList tooltips;
    QString label;
    // GammaPlugin returns a plain string next to its exportable. It is asked once for each of the
    // two series, so the error comes twice and has to be announced twice.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid exportable returned by DICOM plugin for.*Study"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid exportable returned by DICOM plugin for.*Study"));
    this->runDialog(dialog, h.Study, [&](QDialog* window) {
      QListWidget* list = window->findChild<QListWidget*>("ExportablesListWidget");
      for (int i = 0; i < list->count(); ++i)
      {
        rows << list->item(i)->text();
        tooltips << list->item(i)->toolTip();
      }
      label = window->findChild<QLabel*>("ErrorLabel")->text();
    });
    // The study's two series: Gamma (100%) first; Alpha and Beta tie at 50%,
    // the class later in text order first.
    QCOMPARE(rows, (QStringList{ "Gamma export (100%, 2 series) (GammaPlugin)",
                     "Beta export (50%, 2 series) (BetaPlugin)", "Alpha export (50%, 2 series) (AlphaPlugin)" }));
    QCOMPARE(tooltips.value(0), QString("Gamma export tooltip"));
    QVERIFY(label.isEmpty());
  }

  void dialogExportsIntoAFolder()
  {
    Hierarchy h = makeHierarchy(1);
    // The name takes the whole path of the export: from the patient item through the tag editor
    // into the exportable, from where AlphaPlugin writes it into its text file. The content of
    // that file is compared below.
    hierarchy()->SetItemAttribute(h.Patient, "DICOM.PatientName", "Folder^Patient");
    this->usePlugins({ "AlphaPlugin" });
    run("calls.clear()");
    const QString output = this->Folder.filePath("folder-export");
    // AlphaPlugin opens its file straight in the given directory, and Python's open() creates no
    // folders, so the folder is made beforehand.
    QDir().mkpath(output);
    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    this->Boxes.clear();
    this->runDialog(dialog, h.Series[0], [&](QDialog* window) {
      window->findChild<QCheckBox*>("ExportToFolderCheckBox")->setChecked(true);
      window->findChild<ctkPathLineEdit*>("PathLineEdit_OutputFolder")->setCurrentPath(output);
      window->findChild<QPushButton*>("ExportButton")->click();
    });
    QCOMPARE(this->Boxes, QStringList{ "Export successful: DICOM dataset successfully exported to " + output });
    QFile written(output + QString("/alpha-%1.txt").arg(h.Series[0]));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("Folder^Patient"));
    QCOMPARE(settings()->value("DICOM/ExportToFolder").toBool(), true);
    // The choice is remembered by the next dialog.
    qTarnelDICOMExportDialog next;
    next.setKSDLScene(scene());
    bool checked = false;
    // Opens the second dialog just to read the box and presses nothing, so what is seen comes from
    // the remembered setting.
    this->runDialog(next, h.Series[0],
      [&](QDialog* window) { checked = window->findChild<QCheckBox*>("ExportToFolderCheckBox")->isChecked(); });
    QVERIFY(checked);
    settings()->setValue("DICOM/ExportToFolder", false);
  }

  void dialogReportsFailingPlugins_data()
  {
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("message");
    // A text returned by export() is shown to the user word for word. An exception gives a general
    // text instead that points to the application log.
    QTest::newRow("error text") << "BetaPlugin"
                                << "Beta cannot write this";
    QTest::newRow("exception") << "GammaPlugin"
                               << "DICOM export failed. See application log for details";
  }

  void dialogReportsFailingPlugins()
  {
    QFETCH(QString, plugin);
    QFETCH(QString, message);
    Hierarchy h = makeHierarchy(1);
    this->usePlugins({ plugin });
    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    QString label;
    bool visible = false;
    this->Boxes.clear();
    this->runDialog(dialog, h.Series[0], [&](QDialog* window) {
      window->findChild<QCheckBox*>("ExportToFolderCheckBox")->setChecked(true);
      window->findChild<ctkPathLineEdit*>("PathLineEdit_OutputFolder")->setCurrentPath(this->Folder.path());
      window->findChild<QPushButton*>("ExportButton")->click();
      label = window->findChild<QLabel*>("ErrorLabel")->text();
      // Taken right after the click, while the dialog is still open: a result of 0 and no message
      // box mean that the failure neither closed the dialog nor was announced as a success.
      visible = window->result() == 0 && this->Boxes.isEmpty();
    });
    QCOMPARE(label, message);
    QVERIFY(visible);
    settings()->setValue("DICOM/ExportToFolder", false);
  }

  /// A plug-in whose construction fails leaves no answer of an earlier
  /// export: the failure is reported, never taken for a success.
  void dialogFailedConstructionIsNoSuccess()
  {
    Hierarchy h = makeHierarchy(1);
    this->usePlugins({ "AlphaPlugin" });
    // The class can be made once: examining makes the first instance and sets the flag, so the
    // attempt during the export raises. The empty errorMessage is what a successful export would
    // leave behind, and it must not be read as the answer of this one.
    run("errorMessage = ''\n"
        "class VanishingPlugin(AlphaPlugin):\n"
        "  def __init__(self):\n"
        "    if getattr(VanishingPlugin, 'made', False):\n"
        "      raise RuntimeError('cannot be made twice')\n"
        "    VanishingPlugin.made = True\n"
        "  def examineForExport(self, item):\n"
        "    return [_exportable('VanishingPlugin', item, 'Vanishing', 0.5)]\n"
        "tarnel.modules.dicomPlugins = {'VanishingPlugin': VanishingPlugin}\n");
    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    QString label;
    this->Boxes.clear();
    this->runDialog(dialog, h.Series[0], [&](QDialog* window) {
      window->findChild<QCheckBox*>("ExportToFolderCheckBox")->setChecked(true);
      window->findChild<ctkPathLineEdit*>("PathLineEdit_OutputFolder")->setCurrentPath(this->Folder.path());
      window->findChild<QPushButton*>("ExportButton")->click();
      label = window->findChild<QLabel*>("ErrorLabel")->text();
    });
    QCOMPARE(label, QString("Error occurred in exporter"));
    QVERIFY(this->Boxes.isEmpty());
    settings()->setValue("DICOM/ExportToFolder", false);
  }

  /// Into the database: the files are written into a temporary folder of
  /// the export, imported (copied) into the database and the folder goes.
  void dialogExportsIntoTheDatabase()
  {
    Hierarchy h = makeHierarchy(1, { "Exported volume" });
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    sh->SetItemAttribute(h.Patient, "DICOM.PatientName", "Database^Patient");
    sh->SetItemAttribute(h.Patient, "DICOM.PatientID", "DB1");
    // A fixed study UID lets the test find the imported study in the database again without
    // reading the files.
    sh->SetItemAttribute(h.Study, "DICOM.StudyInstanceUID", "1.2.826.0.1.3680043.9.7");
    ctkDICOMDatabase* database = app()->dicomDatabase();
    QDir().mkpath(this->Folder.filePath("db"));
    // The database is opened in a new folder of its own, so the patient exported below is the
    // single one found in it.
    QVERIFY(database->openDatabase(this->Folder.filePath("db/ctkDICOM.sql")));
    this->usePlugins({ "VolumeWriterPlugin" });
    // Replaces the module switch and the browser's table manager with code that notes the calls in
    // updates. This shows that the DICOM module is selected before its tables are updated. The
    // replacements stay in the interpreter for the tests that follow.
    run("updates = []\n"
        "import tarnel.util, types\n"
        "tarnel.util.selectModule = lambda name: updates.append('select ' + name)\n"
        "class _Manager:\n"
        "  def updateTableViews(self): updates.append('update')\n"
        "tarnel.modules.DICOMInstance = types.SimpleNamespace(browserWidget=types.SimpleNamespace(\n"
        "  dicomBrowser=types.SimpleNamespace(dicomTableManager=lambda: _Manager())))\n");
    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    this->Boxes.clear();
    this->runDialog(dialog, h.Series[0], [&](QDialog* window) {
      window->findChild<QCheckBox*>("ExportToFolderCheckBox")->setChecked(false);
      window->findChild<QPushButton*>("ExportButton")->click();
    });
    QCOMPARE(this->Boxes,
      QStringList{ "Export successful: DICOM dataset successfully exported to the DICOM database" });
    QCOMPARE(eval("updates").toStringList(), (QStringList{ "select DICOM", "update" }));
    QCOMPARE(database->patients().size(), 1);
    QCOMPARE(database->nameForPatient(database->patients().at(0)), QString("Database^Patient"));
    QCOMPARE(database->studiesForPatient(database->patients().at(0)), QStringList{ "1.2.826.0.1.3680043.9.7" });
    const QString series = database->seriesForStudy("1.2.826.0.1.3680043.9.7").value(0);
    QCOMPARE(database->filesForSeries(series).size(), 4);
    QCOMPARE(database->fieldForSeries("SeriesDescription", series), QString("From VolumeWriterPlugin"));
    for (const QString& file : database->filesForSeries(series))
    {
      // The paths must lie in the database's own folder. If the import had merely referred to the
      // temporary files, they would be lost when that folder is removed after the export.
      QVERIFY(file.startsWith(this->Folder.filePath("db/dicom/")));
      QVERIFY(QFileInfo(file).isFile());
    }
    // The temporary folder of the export is gone.
    QCOMPARE(QDir(app()->temporaryPath()).entryList({ "DICOMExportTemp_*" }, QDir::Dirs), QStringList());
    // The database object belongs to the application and outlives this test, while its files lie
    // in Folder, which is deleted together with the test object.
    database->closeDatabase();
  }

  void dialogSaveTagsChoice()
  {
    Hierarchy h = makeHierarchy(1);
    this->usePlugins({ "AlphaPlugin" });
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    for (bool save : { false, true })
    {
      sh->SetItemAttribute(h.Patient, "DICOM.PatientName", "Before");
      qTarnelDICOMExportDialog dialog;
      dialog.setKSDLScene(scene());
      // Neither the export button nor a close is used, so the dialog ends with result 0. With the
      // box ticked, the edited name must reach the patient item all the same; without it, the item
      // keeps "Before".
      this->runDialog(dialog, h.Series[0], [&](QDialog* window) {
        window->findChild<QCheckBox*>("SaveTagsCheckBox")->setChecked(save);
        QTableWidget* table = window->findChild<QTableWidget*>("TagsTable");
        table->item(1, 1)->setText("Edited");
      });
      QCOMPARE(sh->GetItemAttribute(h.Patient, "DICOM.PatientName"), std::string(save ? "Edited" : "Before"));
    }
  }

  /// The scalar volume plug-in proposes a series number still free in the
  /// study (the series' own number is taken by the study's other series).
  /// Only looking at the proposal and closing the dialog leaves every tag of
  /// the items as it was; saving the tags (by an edit, or with the export)
  /// keeps the proposal on the series item; an export whose tags are not
  /// saved writes it into the files only.
  void dialogProposedSeriesNumber_data()
  {
    // The action is "close", "edit" or "export". The column stored is the series number on the
    // source item afterwards, and unchanged tells whether all attributes of the four items must
    // equal those from before the dialog.
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("closed") << true << "close"
                            << "3" << true;
    QTest::newRow("closed, tags not saved") << false << "close"
                                            << "3" << true;
    QTest::newRow("exported, tags saved") << true << "export"
                                          << "4" << false;
    QTest::newRow("exported, tags not saved") << false << "export"
                                              << "3" << true;
    // The edit changes the series description, not the number. The proposed 4 is stored as well,
    // because saving writes all rows of the table and not just the edited one.
    QTest::newRow("edited with the tags saved, then closed") << true << "edit"
                                                             << "4" << false;
  }

  void dialogProposedSeriesNumber()
  {
    QFETCH(bool, save);
    QFETCH(QString, action);
    QFETCH(QString, stored);
    QFETCH(bool, unchanged);
    // Two series loaded from DICOM into one study, with the same number.
    Hierarchy h = makeHierarchy(2, { "Source", "Other series" });
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    sh->SetItemAttribute(h.Patient, "DICOM.PatientName", "Series^Number");
    sh->SetItemAttribute(h.Study, "DICOM.StudyDescription", "Two series");
    for (vtkIdType series : h.Series)
    {
      sh->SetItemAttribute(series, "DICOM.Modality", "CT");
      // Both series carry the number 3, so the source cannot keep its own and the next free
      // number, 4, has to be proposed.
      sh->SetItemAttribute(series, "DICOM.SeriesNumber", "3");
    }
    // Gives all attributes of the four items, also those without the DICOM prefix, as texts of the
    // form "item name=value". Comparing two such lists finds added, removed and changed attributes
    // alike.
    auto tags = [&]() {
      QStringList all;
      for (vtkIdType item : { h.Patient, h.Study, h.Series[0], h.Series[1] })
      {
        for (const std::string& name : sh->GetItemAttributeNames(item))
        {
          all << QString("%1 %2=%3").arg(item).arg(name.c_str()).arg(sh->GetItemAttribute(item, name).c_str());
        }
      }
      return all;
    };
    const QStringList before = tags();
    // The plug-in must be imported under its bare name first, since usePlugins() writes that name
    // into the registry as the class itself.
    run("from DICOMLib.DICOMScalarVolumePlugin import DICOMScalarVolumePlugin");
    this->usePlugins({ "DICOMScalarVolumePlugin" });
    // The folder gets a unique name for each row, so the check for an empty folder is not
    // disturbed by files of an earlier row.
    QTemporaryDir output(this->Folder.filePath("series-number-XXXXXX"));
    QVERIFY(output.isValid());

    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    QString shown;
    this->Boxes.clear();
    this->runDialog(dialog, h.Series[0], [&](QDialog* window) {
      QTableWidget* table = window->findChild<QTableWidget*>("TagsTable");
      // Read before the test touches any control, so this is the number the dialog proposes by
      // itself.
      shown = shownValue(table, "SeriesNumber");
      // Set before the edit below, as the choice decides whether the edit is kept on the items.
      window->findChild<QCheckBox*>("SaveTagsCheckBox")->setChecked(save);
      if (action == "edit")
      {
        // The row is looked for by name, because its place depends on how many tags the plug-in
        // and the items bring along.
        for (int row = 0; row < table->rowCount(); ++row)
        {
          if (table->item(row, 0) && table->item(row, 0)->text() == "SeriesDescription")
          {
            table->item(row, 1)->setText("Edited");
          }
        }
      }
      if (action == "export")
      {
        window->findChild<QCheckBox*>("ExportToFolderCheckBox")->setChecked(true);
        window->findChild<ctkPathLineEdit*>("PathLineEdit_OutputFolder")->setCurrentPath(output.path());
        window->findChild<QPushButton*>("ExportButton")->click();
      }
      else
      {
        window->reject(); // as its close button does
      }
    });
    settings()->setValue("DICOM/ExportToFolder", false);

    QCOMPARE(shown, QString("4"));
    QCOMPARE(QString::fromStdString(sh->GetItemAttribute(h.Series[0], "DICOM.SeriesNumber")), stored);
    QCOMPARE(QString::fromStdString(sh->GetItemAttribute(h.Series[1], "DICOM.SeriesNumber")), QString("3"));
    if (unchanged)
    {
      QCOMPARE(tags(), before);
    }
    if (action == "edit")
    {
      QCOMPARE(sh->GetItemAttribute(h.Series[0], "DICOM.SeriesDescription"), std::string("Edited"));
    }
    const QStringList files = QDir(output.path()).entryList(QDir::Files);
    // Closing or editing must leave the output folder empty. The checks after this point are about
    // written files and apply to an export alone.
    if (action != "export")
    {
      QVERIFY(files.isEmpty());
      return;
    }
    QCOMPARE(this->Boxes, QStringList{ "Export successful: DICOM dataset successfully exported to " + output.path() });
    QCOMPARE(files.size(), 4);
    for (const QString& file : files)
    {
      const QString path = qTarnelCorePythonManager::toPythonStringLiteral(output.filePath(file));
      // Reads the number back from the file itself with pydicom. It must be 4 also in the row
      // where the item keeps 3, which shows that the proposal went into the files without being
      // saved. str() turns pydicom's number type into a text that can be compared.
      QCOMPARE(eval(QString("str(__import__('pydicom').dcmread(%1).SeriesNumber)").arg(path)).toString(), QString("4"));
    }
  }

  /// With nothing exportable chosen (data not under a study and a patient,
  /// or an item that is neither data nor a study) Export tells why, asks no
  /// plug-in to write and writes nothing.
  void dialogRefusesWithNothingToExport_data()
  {
    // The column logged is the message expected in the log, empty for none; examined is the label
    // when the dialog opens, and told is how the label starts after a click on the export button.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("examined");
    QTest::addColumn<QString>("told");
    QTest::newRow("data at top level") << "data at top level"
                                       << "AlphaPlugin"
                                       << "No patient found"
                                       << "No patient found"
                                       << "Nothing to export: the selected data must be under a study item";
    QTest::newRow("a patient item") << "patient"
                                    << "AlphaPlugin"
                                    << "Can only export data node or study item"
                                    << "Select a data node or a study to export."
                                    << "Nothing to export: select a data node or a study";
    QTest::newRow("data no plug-in exports")
      << "placed data"
      << "NothingPlugin"
      << ""
      << "No DICOM plug-in can export 'Volume 1'. Data that can be exported: tables of the other kind."
      << "Nothing to export: No DICOM plug-in can export 'Volume 1'. Data that can be exported: tables of the other "
         "kind.";
  }

  void dialogRefusesWithNothingToExport()
  {
    QFETCH(QString, chosen);
    QFETCH(QString, plugin);
    QFETCH(QString, logged);
    QFETCH(QString, examined);
    QFETCH(QString, told);
    vtkKSDLSubjectHierarchyNode* sh = hierarchy();
    Hierarchy h = makeHierarchy(1);
    if (chosen == "data at top level")
    {
      // Takes the volume out of the study made above, so there is no study and patient over it any
      // more.
      sh->SetItemParent(h.Series[0], sh->GetSceneItemID());
    }
    this->usePlugins({ plugin });
    run("calls.clear()");
    const QString output = this->Folder.filePath("nothing-" + chosen);
    QDir().mkpath(output);
    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    QString labelWhenOpen;
    QString label;
    bool wraps = false;
    int result = -1;
    this->Boxes.clear();
    // An announced message that does not come fails the test, so none is announced for the row
    // that expects no log entry.
    if (!logged.isEmpty())
    {
      QTest::ignoreMessage(QtInfoMsg, QRegularExpression(logged));
    }
    this->runDialog(dialog, chosen == "patient" ? h.Patient : h.Series[0], [&](QDialog* window) {
      QLabel* error = window->findChild<QLabel*>("ErrorLabel");
      labelWhenOpen = error->text();
      window->findChild<QCheckBox*>("ExportToFolderCheckBox")->setChecked(true);
      window->findChild<ctkPathLineEdit*>("PathLineEdit_OutputFolder")->setCurrentPath(output);
      window->findChild<QPushButton*>("ExportButton")->click();
      label = error->text();
      // The message wraps inside the dialog instead of running past its edge.
      window->layout()->activate();
      wraps = error->wordWrap() && error->geometry().right() <= window->contentsRect().right();
      result = window->result();
    });
    QCOMPARE(labelWhenOpen, examined);
    // Compares the beginning alone, as the label may go on with further advice. The full label is
    // printed when the check fails.
    QVERIFY2(label.startsWith(told), qPrintable(label));
    QVERIFY(wraps);
    QCOMPARE(result, 0);
    QVERIFY(this->Boxes.isEmpty());
    // AlphaPlugin notes its exports in calls, which was cleared above, so a length of 0 shows that
    // it was not asked to write.
    QCOMPARE(eval("len(calls)").toInt(), 0);
    QCOMPARE(QDir(output).entryList(QDir::Files), QStringList());
    settings()->setValue("DICOM/ExportToFolder", false);
  }

  void dialogOnlyForDataAndStudies()
  {
    Hierarchy h = makeHierarchy(1);
    this->usePlugins({ "AlphaPlugin" });
    qTarnelDICOMExportDialog dialog;
    dialog.setKSDLScene(scene());
    // Starts at -1, so that the expected 0 can come only from a dialog that was really opened and
    // read.
    int rows = -1;
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Can only export data node or study item"));
    this->runDialog(dialog, h.Patient,
      [&](QDialog* window) { rows = window->findChild<QListWidget*>("ExportablesListWidget")->count(); });
    QCOMPARE(rows, 0);
  }
};

int main(int argc, char* argv[])
{
  // Declared first and so destroyed last, after the application that writes its settings and
  // temporary files in there. The variables below send these away from the user's real home and
  // must be set before the application and its Python start.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR);
  qputenv("TARNEL_HOME", TARNEL_BINARY_DIR);
  QCoreApplication::setOrganizationName("TarnelDICOMWidgetsTest");
  QCoreApplication::setApplicationName("TarnelDICOMWidgetsTest");
  // Has to run before the application object is made, since it prepares settings that take effect
  // when that object is constructed.
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelDICOMLibModuleWidgetsTest";
  char testing[] = "--testing";
  // The application gets a command line of its own, while the real one goes to Qt Test, so options
  // such as a test name do not reach it. appArgc must stay alive as long as the application,
  // because Qt keeps a reference to it.
  char* appArgv[] = { program, testing, nullptr };
  int appArgc = 2;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner scope destroys the test object, and with it Folder, while the application still
    // exists. As it is made after TMPDIR was set, Folder lies inside the temporary home.
    qTarnelDICOMLibModuleWidgetsTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelDICOMLibModuleWidgetsTest.moc"
