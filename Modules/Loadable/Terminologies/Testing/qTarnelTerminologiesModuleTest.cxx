// Tests of the Terminologies module in a running application (testing mode,
// Python off): the module plug-in found and loaded from the application home,
// its logic known as "Terminologies" with the stored contexts folder beside
// the settings file, the reader's confidence and loads (shipped files, a
// user file, damaged files) through the IO manager, and the panel's tree of
// the loaded contexts.

#include <qTarnelAbstractModule.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelFileReader.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLWidget.h>

#include "qTarnelTerminologiesReader.h"

#include <qKSDLSimpleColorTableView.h>
#include <qTarnelTerminologyNavigatorWidget.h>
#include <qTarnelTerminologySelectorButton.h>
#include <qTarnelTerminologySelectorDialog.h>

#include <vtkTarnelTerminologyEntry.h>

#include <ctkColorPickerButton.h>
#include <ctkComboBox.h>
#include <ctkSearchBox.h>

#include <vtkKSDLColorTableNode.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

#include <vtkTarnelTerminologiesModuleLogic.h>

#include <vtkCollection.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Declared before the helpers: moc does not read past their raw strings.
class qTarnelTerminologiesModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void moduleDescription();
  void logicWithStoredContextsFolder();
  void readerDescription();
  void readerConfidence_data();
  void readerConfidence();
  void loadShippedAndUserFiles();
  void damagedFileAddsNothing();
  void readerWithoutLogic();
  void panelShowsLoadedContexts();

  void bundleOwnsItsEntry();
  void namesFromTerminology_data();
  void namesFromTerminology();
  void navigatorBrowsesCategoryTypeModifier();
  void navigatorRegions();
  void navigatorTypeSearch();
  void navigatorEntryRoundTrip();
  void navigatorRecentContexts();
  void navigatorColorTableAsTerminology();
  void selectorDialogCancelAndSelect();
  void selectorButton();

private:
  QTemporaryDir Folder;
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

vtkTarnelTerminologiesModuleLogic* terminologies()
{
  return vtkTarnelTerminologiesModuleLogic::SafeDownCast(app()->moduleLogic("Terminologies"));
}

qTarnelFileReader* reader()
{
  return app()->coreIOManager()->reader("Terminology");
}

bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray terminologyText(const QByteArray& name, int padding = 0)
{
  return "{" + QByteArray(padding, ' ') +
         R"("$schema": "https://example.org/segment-context-schema.json#",
  "SegmentationCategoryTypeContextName": ")" +
         name + R"(",
  "SegmentationCodes": { "Category": [
    { "CodingSchemeDesignator": "SCT", "CodeValue": "85756007", "CodeMeaning": "Tissue", "showAnatomy": true,
      "Type": [ { "CodingSchemeDesignator": "SCT", "CodeValue": "272673000", "CodeMeaning": "Bone",
                  "recommendedDisplayRGBValue": [241, 214, 145] } ] } ] } })";
}

} // namespace

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(app()->moduleManager()->module("Terminologies"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Terminologies"));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Terminologies"));
  QCOMPARE(module->categories(), QStringList() << "Informatics");
  QVERIFY(module->helpText().startsWith("The Terminologies module enables viewing and editing terminology "
                                        "dictionaries used for segmentation."));
  QVERIFY(module->helpText().endsWith(module->defaultDocumentationLink()));
  QVERIFY(module->dependencies().isEmpty());
  QVERIFY(!module->contributors().isEmpty());
  QVERIFY(!module->acknowledgementText().isEmpty());
  QVERIFY(!module->isHidden());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::logicWithStoredContextsFolder()
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologies();
  QVERIFY(logic);
  const QString expected =
    QFileInfo(app()->tarnelUserSettingsFilePath()).absoluteDir().absolutePath() + "/Terminologies";
  QCOMPARE(QString::fromStdString(logic->GetUserContextsPath()), expected);
  QVERIFY(logic->IsTerminologyContextLoaded(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  QVERIFY(logic->IsRegionContextLoaded(vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName()));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerDescription()
{
  QVERIFY(reader());
  QCOMPARE(reader()->fileType(), QString("TerminologyFile"));
  QCOMPARE(reader()->extensions(), QStringList() << "Terminology (*.term.json)"
                                                 << "Terminology (*.json)");
  QCOMPARE(app()->coreIOManager()->registeredFileReaderCount("TerminologyFile"), 1);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerConfidence_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("confidence");
  QTest::newRow("term.json, whatever its content") << "a.term.json" << QByteArray("not JSON at all") << 0.60;
  QTest::newRow("json with the segment schema") << "b.json" << terminologyText("B") << 0.6;
  QTest::newRow("json with the anatomic schema")
    << "c.json" << QByteArray(R"({"$schema": "x/anatomic-context-schema.json", "AnatomicContextName": "C"})") << 0.6;
  QTest::newRow("json with the schema after 400 characters") << "d.json" << terminologyText("D", 450) << 0.4;
  QTest::newRow("other json") << "e.json" << QByteArray(R"({"a": 1})") << 0.4;
  QTest::newRow("capital extension") << "f.JSON" << terminologyText("F") << 0.6;
  QTest::newRow("another extension") << "g.txt" << terminologyText("G") << 0.0;
  QTest::newRow("missing file") << "" << QByteArray() << 0.0;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerConfidence()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(double, confidence);
  QString path = this->Folder.filePath("missing.json");
  if (!fileName.isEmpty())
  {
    path = this->Folder.filePath(fileName);
    QVERIFY(writeFile(path, content));
  }
  QVERIFY(qAbs(reader()->canLoadFileConfidence(path) - confidence) < 1e-9);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::loadShippedAndUserFiles()
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologies();
  vtkKSDLScene* scene = app()->ksdlScene();
  const int nodes = scene->GetNumberOfNodes();
  // The shipped files as a user would load them.
  const QString shipped = QString(TARNEL_TERMINOLOGIES_RESOURCES) + "/TarnelGeneralAnatomyList.term.json";
  QCOMPARE(app()->coreIOManager()->fileType(shipped), QString("TerminologyFile"));
  const QString regions = QString(TARNEL_TERMINOLOGIES_RESOURCES) + "/TarnelAnatomicRegions.json";
  QCOMPARE(app()->coreIOManager()->fileType(regions), QString("TerminologyFile"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = shipped;
  vtkNew<vtkCollection> loaded;
  QVERIFY(app()->coreIOManager()->loadNodes("TerminologyFile", properties, loaded));
  properties["fileName"] = regions;
  QVERIFY(app()->coreIOManager()->loadNodes("TerminologyFile", properties, loaded));
  QCOMPARE(loaded->GetNumberOfItems(), 0);
  QVERIFY(reader()->loadedNodes().isEmpty());

  // A user file adds its context and no node.
  const QString user = this->Folder.filePath("mine.term.json");
  QVERIFY(writeFile(user, terminologyText("My terminology")));
  properties["fileName"] = user;
  QVERIFY(app()->coreIOManager()->loadNodes("TerminologyFile", properties, loaded));
  QVERIFY(logic->IsTerminologyContextLoaded("My terminology"));
  QCOMPARE(scene->GetNumberOfNodes(), nodes);
  std::vector<std::string> names;
  logic->GetLoadedTerminologyNames(names);
  QCOMPARE(int(names.size()), 2);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::damagedFileAddsNothing()
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologies();
  std::vector<std::string> before;
  logic->GetLoadedTerminologyNames(before);
  const QString path = this->Folder.filePath("broken.term.json");
  QVERIFY(writeFile(path, terminologyText("Broken").replace("\"272673000\"", "272673000")));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!app()->coreIOManager()->loadNodes("TerminologyFile", properties, nullptr, messages));
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  QVERIFY(QString::fromStdString(messages->GetAllMessagesAsString()).contains("broken.term.json"));
  std::vector<std::string> after;
  logic->GetLoadedTerminologyNames(after);
  QCOMPARE(after.size(), before.size());
  QVERIFY(!logic->IsTerminologyContextLoaded("Broken"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerWithoutLogic()
{
  const QString path = this->Folder.filePath("again.term.json");
  QVERIFY(writeFile(path, terminologyText("Again")));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  // A reader without logic claims the file but loads nothing.
  qTarnelTerminologiesReader orphan(nullptr);
  QVERIFY(!orphan.terminologiesLogic());
  QVERIFY(qAbs(orphan.canLoadFileConfidence(path) - 0.60) < 1e-9);
  QVERIFY(!orphan.load(properties));
  QVERIFY(orphan.loadedNodes().isEmpty());
  QVERIFY(!terminologies()->IsTerminologyContextLoaded("Again"));
  // Given the logic, it loads into it.
  orphan.setTerminologiesLogic(terminologies());
  QCOMPARE(orphan.terminologiesLogic(), terminologies());
  QVERIFY(orphan.load(properties));
  QVERIFY(terminologies()->IsTerminologyContextLoaded("Again"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::panelShowsLoadedContexts()
{
  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Terminologies"));
  QWidget* panel = dynamic_cast<QWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  qTarnelTerminologyNavigatorWidget* navigator =
    panel->findChild<qTarnelTerminologyNavigatorWidget*>("TerminologyNavigatorWidget");
  QVERIFY(navigator);
  ctkComboBox* terminologyBox = navigator->findChild<ctkComboBox*>("ComboBox_Terminology");
  std::vector<std::string> names;
  terminologies()->GetLoadedTerminologyNames(names);
  QCOMPARE(terminologyBox->count(), int(names.size()));
  QCOMPARE(terminologyBox->itemText(0), QString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  ctkComboBox* regionBox = navigator->findChild<ctkComboBox*>("ComboBox_RegionContext");
  QCOMPARE(regionBox->itemText(0), QString(vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName()));
  // The terminology the box shows is the one listed: its categories and
  // types are there at once.
  QCOMPARE(terminologyBox->currentIndex(), 0);
  QVERIFY(navigator->findChild<QTableWidget*>("tableWidget_Category")->rowCount() > 0);
  QVERIFY(navigator->findChild<QTableWidget*>("tableWidget_Type")->rowCount() > 0);
  // A context loaded later is offered at once.
  const QString path = this->Folder.filePath("late.term.json");
  QVERIFY(writeFile(path, terminologyText("Late terminology")));
  QVERIFY(!terminologies()->LoadTerminologyFromFile(path.toStdString()).empty());
  QVERIFY(terminologyBox->findText("Late terminology") >= 0);
}

//-----------------------------------------------------------------------------
namespace
{
using Bundle = qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle;
const char* Default = vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName();

template <class T>
T* child(QWidget* widget, const char* name)
{
  T* found = widget->findChild<T*>(name);
  if (!found)
  {
    qWarning() << "no child" << name;
  }
  return found;
}

/// Selects the category row of that meaning alone.
bool selectCategory(qTarnelTerminologyNavigatorWidget& navigator, const QString& meaning)
{
  QTableWidget* categories = child<QTableWidget>(&navigator, "tableWidget_Category");
  const QList<QTableWidgetItem*> items = categories->findItems(meaning, Qt::MatchExactly);
  if (items.isEmpty())
  {
    return false;
  }
  categories->clearSelection();
  categories->setCurrentItem(items[0]);
  return true;
}

bool selectRow(QWidget* widget, const char* tableName, const QString& text)
{
  QTableWidget* table = child<QTableWidget>(widget, tableName);
  const QList<QTableWidgetItem*> items = table->findItems(text, Qt::MatchExactly);
  if (items.isEmpty())
  {
    return false;
  }
  table->setCurrentItem(items[0]);
  return true;
}

bool selectTerminology(qTarnelTerminologyNavigatorWidget& navigator, const QString& name)
{
  ctkComboBox* combo = child<ctkComboBox>(&navigator, "ComboBox_Terminology");
  const int index = combo->findText(name);
  if (index < 0)
  {
    return false;
  }
  combo->setCurrentIndex(index == combo->currentIndex() ? -1 : index);
  combo->setCurrentIndex(index);
  return true;
}

vtkSmartPointer<vtkTarnelTerminologyEntry> kidneyTumourEntry()
{
  auto entry = vtkSmartPointer<vtkTarnelTerminologyEntry>::New();
  entry->SetTerminologyContextName(Default);
  entry->GetCategoryObject()->SetValueSchemeMeaning("49755003", "SCT", "Morphologically Altered Structure");
  entry->GetCategoryObject()->SetShowAnatomy(true);
  entry->GetTypeObject()->SetValueSchemeMeaning("108369006", "SCT", "Neoplasm");
  entry->SetRegionContextName(vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName());
  entry->GetRegionObject()->SetValueSchemeMeaning("64033007", "SCT", "Kidney");
  entry->GetRegionObject()->SetHasModifiers(true);
  entry->GetRegionModifierObject()->SetValueSchemeMeaning("7771000", "SCT", "Left");
  return entry;
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::bundleOwnsItsEntry()
{
  Bundle empty;
  QVERIFY(empty.GetTerminologyEntry());
  QVERIFY(empty.Name.isEmpty());
  QVERIFY(empty.NameAutoGenerated && empty.ColorAutoGenerated);
  QVERIFY(!empty.Color.isValid() && !empty.GeneratedColor.isValid());
  auto source = kidneyTumourEntry();
  Bundle filled(source, "tumour", false, QColor(1, 2, 3), false, QColor(4, 5, 6));
  // A copy of the source: changing the source leaves the bundle.
  source->GetTypeObject()->SetValueSchemeMeaning("4147007", "SCT", "Mass");
  QCOMPARE(QString(filled.GetTerminologyEntry()->GetTypeObject()->GetCodeMeaning()), QString("Neoplasm"));
  Bundle copy;
  vtkTarnelTerminologyEntry* ownEntry = copy.GetTerminologyEntry();
  copy = filled;
  QCOMPARE(copy.GetTerminologyEntry(), ownEntry);
  QCOMPARE(QString(ownEntry->GetTypeObject()->GetCodeMeaning()), QString("Neoplasm"));
  QCOMPARE(copy.Name, QString("tumour"));
  QVERIFY(!copy.NameAutoGenerated && !copy.ColorAutoGenerated);
  QCOMPARE(copy.GeneratedColor, QColor(4, 5, 6));
  copy = empty;
  QCOMPARE(copy.GetTerminologyEntry(), ownEntry);
  QVERIFY(!ownEntry->IsValid());
  Bundle fromNull(nullptr, "x", true, QColor(), true, QColor());
  QVERIFY(fromNull.GetTerminologyEntry() && !fromNull.GetTerminologyEntry()->IsValid());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::namesFromTerminology_data()
{
  QTest::addColumn<QString>("typeLabel");
  QTest::addColumn<bool>("hasModifiers");
  QTest::addColumn<QString>("modifier");
  QTest::addColumn<QString>("modifierLabel");
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("regionModifier");
  QTest::addColumn<QString>("name");
  QTest::newRow("type") << "" << false << ""
                        << ""
                        << ""
                        << ""
                        << "Kidney";
  QTest::newRow("type and modifier") << "" << true << "Left"
                                     << ""
                                     << ""
                                     << ""
                                     << "Kidney, Left";
  QTest::newRow("modifier of a type without modifiers") << "" << false << "Left"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "Kidney";
  QTest::newRow("type in region") << "" << false << ""
                                  << ""
                                  << "Liver"
                                  << ""
                                  << "Kidney in Liver";
  QTest::newRow("all") << "" << true << "Left"
                       << ""
                       << "Liver"
                       << "Right"
                       << "Kidney, Left in Liver, Right";
  QTest::newRow("label") << "kidney" << false << ""
                         << ""
                         << ""
                         << ""
                         << "kidney";
  QTest::newRow("label with a region") << "kidney" << false << ""
                                       << ""
                                       << "Liver"
                                       << ""
                                       << "kidney in Liver";
  QTest::newRow("modifier label") << "kidney" << true << "Left"
                                  << "left kidney"
                                  << ""
                                  << ""
                                  << "left kidney";
  QTest::newRow("modifier without label") << "kidney" << true << "Left"
                                          << ""
                                          << ""
                                          << ""
                                          << "Kidney, Left";
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::namesFromTerminology()
{
  QFETCH(QString, typeLabel);
  QFETCH(bool, hasModifiers);
  QFETCH(QString, modifier);
  QFETCH(QString, modifierLabel);
  QFETCH(QString, region);
  QFETCH(QString, regionModifier);
  QFETCH(QString, name);
  vtkNew<vtkTarnelTerminologyEntry> entry;
  entry->GetTypeObject()->SetValueSchemeMeaning("64033007", "SCT", "Kidney");
  entry->GetTypeObject()->SetLabel(typeLabel.toStdString());
  entry->GetTypeObject()->SetHasModifiers(hasModifiers);
  if (!modifier.isEmpty())
  {
    entry->GetTypeModifierObject()->SetValueSchemeMeaning("1", "SCT", modifier.toStdString());
    entry->GetTypeModifierObject()->SetLabel(modifierLabel.toStdString());
  }
  if (!region.isEmpty())
  {
    entry->GetRegionObject()->SetValueSchemeMeaning("2", "SCT", region.toStdString());
  }
  if (!regionModifier.isEmpty())
  {
    entry->GetRegionModifierObject()->SetValueSchemeMeaning("3", "SCT", regionModifier.toStdString());
  }
  QCOMPARE(qTarnelTerminologyNavigatorWidget::nameFromTerminology(entry), name);
  // An empty type gives no name.
  vtkNew<vtkTarnelTerminologyEntry> none;
  QVERIFY(qTarnelTerminologyNavigatorWidget::nameFromTerminology(none).isEmpty());
  QVERIFY(!qTarnelTerminologyNavigatorWidget::recommendedColorFromTerminology(nullptr).isValid());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::navigatorBrowsesCategoryTypeModifier()
{
  qTarnelTerminologyNavigatorWidget navigator;
  QSignalSpy validity(&navigator, SIGNAL(selectionValidityChanged(bool)));
  ctkComboBox* terminologyBox = child<ctkComboBox>(&navigator, "ComboBox_Terminology");
  std::vector<std::string> names;
  terminologies()->GetLoadedTerminologyNames(names);
  QCOMPARE(terminologyBox->count(), int(names.size()));
  QVERIFY(selectTerminology(navigator, Default));
  // Every category is selected, so every type is offered, after the none row.
  QTableWidget* categories = child<QTableWidget>(&navigator, "tableWidget_Category");
  QVERIFY(categories->rowCount() >= 4);
  QCOMPARE(categories->selectedItems().size(), categories->rowCount());
  QTableWidget* types = child<QTableWidget>(&navigator, "tableWidget_Type");
  QCOMPARE(types->item(0, 0)->text(), QString("[ None ]"));
  QVERIFY(types->rowCount() > 40);

  // One category: its types only.
  QVERIFY(selectCategory(navigator, "Anatomical Structure"));
  QVERIFY(types->findItems("Neoplasm", Qt::MatchExactly).isEmpty());
  QVERIFY(selectRow(&navigator, "tableWidget_Type", "Kidney"));
  QVERIFY(!validity.isEmpty());
  QCOMPARE(validity.last()[0].toBool(), true);
  QTableWidgetItem* kidney = types->currentItem();
  QCOMPARE(kidney->toolTip(), QString("Category: Anatomical Structure (anatomy:N/A)"));
  QVERIFY(kidney->data(Qt::DecorationRole).value<QColor>().isValid());
  // The name and colour follow the type.
  QLineEdit* name = child<QLineEdit>(&navigator, "lineEdit_Name");
  QCOMPARE(name->text(), QString("kidney"));
  ctkColorPickerButton* color = child<ctkColorPickerButton>(&navigator, "ColorPickerButton_RecommendedRGB");
  QCOMPARE(color->color(), QColor(185, 102, 83));
  QVERIFY(!child<QPushButton>(&navigator, "pushButton_ResetName")->isEnabled());

  // Its modifiers; a modifier without label names the type by meanings.
  ctkComboBox* modifiers = child<ctkComboBox>(&navigator, "ComboBox_TypeModifier");
  QVERIFY(modifiers->isEnabled());
  QCOMPARE(modifiers->count(), 4);
  QCOMPARE(modifiers->itemText(0), QString("No type modifier"));
  modifiers->setCurrentIndex(modifiers->findText("Left"));
  QCOMPARE(name->text(), QString("Kidney, Left"));
  QCOMPARE(navigator.nameFromCurrentTerminology(), QString("Kidney, Left"));
  vtkNew<vtkTarnelTerminologyEntry> entry;
  QVERIFY(navigator.terminologyEntry(entry));
  QCOMPARE(QString::fromStdString(entry->GetTerminologyContextName()), QString(Default));
  QCOMPARE(QString(entry->GetTypeObject()->GetCodeValue()), QString("64033007"));
  QCOMPARE(QString(entry->GetTypeModifierObject()->GetCodeValue()), QString("7771000"));

  // A name of the user's stays through another choice, until reset.
  name->setText("my kidney");
  QVERIFY(child<QPushButton>(&navigator, "pushButton_ResetName")->isEnabled());
  modifiers->setCurrentIndex(0);
  QCOMPARE(name->text(), QString("my kidney"));
  child<QPushButton>(&navigator, "pushButton_ResetName")->click();
  QCOMPARE(name->text(), QString("kidney"));
  // A type search has no none row.
  child<ctkSearchBox>(&navigator, "SearchBox_Type")->setText("kid");
  QCOMPARE(types->rowCount(), 1);
  QCOMPARE(types->item(0, 0)->text(), QString("Kidney"));
  child<ctkSearchBox>(&navigator, "SearchBox_Type")->setText("zzz");
  QCOMPARE(types->rowCount(), 0);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::navigatorTypeSearch()
{
  qTarnelTerminologyNavigatorWidget navigator;
  QVERIFY(selectTerminology(navigator, Default));
  QVERIFY(selectCategory(navigator, "Anatomical Structure"));
  QVERIFY(selectRow(&navigator, "tableWidget_Type", "Liver"));
  QSignalSpy validity(&navigator, SIGNAL(selectionValidityChanged(bool)));
  QTableWidget* types = child<QTableWidget>(&navigator, "tableWidget_Type");
  QLineEdit* name = child<QLineEdit>(&navigator, "lineEdit_Name");
  ctkSearchBox* search = child<ctkSearchBox>(&navigator, "SearchBox_Type");
  vtkNew<vtkTarnelTerminologyEntry> entry;

  // Each search makes its first match the choice, which the automatic name
  // follows, also when the first match sits in the row of the previous one.
  search->setText("kid");
  QCOMPARE(types->currentRow(), 0);
  QCOMPARE(types->currentItem()->text(), QString("Kidney"));
  QCOMPARE(name->text(), QString("kidney"));
  search->setText("spl");
  QCOMPARE(types->currentRow(), 0);
  QCOMPARE(types->currentItem()->text(), QString("Spleen"));
  QCOMPARE(name->text(), QString("spleen"));
  QVERIFY(navigator.terminologyEntry(entry));
  QCOMPARE(QString(entry->GetTypeObject()->GetCodeMeaning()), QString("Spleen"));
  QCOMPARE(validity.last()[0].toBool(), true);

  // A search that matches nothing leaves nothing chosen: there is nothing to
  // select.
  search->setText("splzz");
  QCOMPARE(types->rowCount(), 0);
  QVERIFY(!types->currentItem());
  QCOMPARE(validity.last()[0].toBool(), false);
  QVERIFY(!navigator.terminologyEntry(entry) || entry->GetTypeObject()->IsEmpty());

  // Emptied again, the search offers every type with none chosen.
  search->setText("");
  QCOMPARE(types->currentItem()->text(), QString("[ None ]"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::navigatorRegions()
{
  qTarnelTerminologyNavigatorWidget navigator;
  QVERIFY(selectTerminology(navigator, Default));
  QVERIFY(selectCategory(navigator, "Morphologically Altered Structure"));
  QVERIFY(selectRow(&navigator, "tableWidget_Type", "Mass"));
  QTableWidget* regions = child<QTableWidget>(&navigator, "tableWidget_Region");
  QVERIFY(regions->isEnabled());
  QCOMPARE(regions->item(0, 0)->text(), QString("[ None ]"));
  QVERIFY(selectRow(&navigator, "tableWidget_Region", "Kidney"));
  QLineEdit* name = child<QLineEdit>(&navigator, "lineEdit_Name");
  QCOMPARE(name->text(), QString("mass in Kidney"));
  ctkComboBox* regionModifiers = child<ctkComboBox>(&navigator, "ComboBox_RegionModifier");
  QVERIFY(regionModifiers->isEnabled());
  regionModifiers->setCurrentIndex(regionModifiers->findText("Right"));
  QCOMPARE(name->text(), QString("mass in Kidney, Right"));
  regionModifiers->setCurrentIndex(0);
  QCOMPARE(name->text(), QString("mass in Kidney"));
  // The none row drops the region.
  regions->setCurrentCell(0, 0);
  QCOMPARE(name->text(), QString("mass"));
  // A category without anatomy disables the region side.
  QVERIFY(selectCategory(navigator, "Anatomical Structure"));
  QVERIFY(selectRow(&navigator, "tableWidget_Type", "Liver"));
  QVERIFY(!regions->isEnabled());
  vtkNew<vtkTarnelTerminologyEntry> entry;
  QVERIFY(navigator.terminologyEntry(entry));
  QVERIFY(entry->GetRegionObject()->IsEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::navigatorEntryRoundTrip()
{
  auto entry = kidneyTumourEntry();
  // Through the text a segment keeps.
  const std::string text = vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry);
  vtkNew<vtkTarnelTerminologyEntry> read;
  QVERIFY(vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(text, read));
  qTarnelTerminologyNavigatorWidget navigator;
  QVERIFY(navigator.setTerminologyEntry(read));
  QTableWidget* types = child<QTableWidget>(&navigator, "tableWidget_Type");
  QVERIFY(types->currentItem());
  QCOMPARE(types->currentItem()->text(), QString("Neoplasm"));
  QTableWidget* regions = child<QTableWidget>(&navigator, "tableWidget_Region");
  QVERIFY(regions->currentItem());
  QCOMPARE(regions->currentItem()->text(), QString("Kidney"));
  QCOMPARE(child<ctkComboBox>(&navigator, "ComboBox_RegionModifier")->currentText(), QString("Left"));
  vtkNew<vtkTarnelTerminologyEntry> back;
  QVERIFY(navigator.terminologyEntry(back));
  QCOMPARE(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(back), text);
  // The label and colour come from the terminology.
  QCOMPARE(navigator.nameFromCurrentTerminology(), QString("tumor in Kidney, Left"));
  QVERIFY(navigator.recommendedColorFromCurrentTerminology().isValid());

  // The bundle form: a custom name and colour are kept.
  Bundle bundle(entry, "left kidney tumour", false, QColor(10, 20, 30), false, QColor());
  navigator.setTerminologyInfo(bundle);
  Bundle out;
  navigator.terminologyInfo(out);
  QCOMPARE(out.Name, QString("left kidney tumour"));
  QVERIFY(!out.NameAutoGenerated);
  QCOMPARE(out.Color, QColor(10, 20, 30));
  QCOMPARE(QString(out.GetTerminologyEntry()->GetRegionModifierObject()->GetCodeMeaning()), QString("Left"));
  // An automatic bundle gets the generated name and colour.
  Bundle automatic(entry, QString(), true, QColor(), true, QColor());
  navigator.setTerminologyInfo(automatic);
  navigator.terminologyInfo(out);
  QCOMPARE(out.Name, QString("tumor in Kidney, Left"));
  QCOMPARE(out.Color, QColor(144, 238, 144));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::navigatorRecentContexts()
{
  const QString other = this->Folder.filePath("other.term.json");
  QVERIFY(writeFile(other, terminologyText("Other terminology")));
  QVERIFY(!terminologies()->LoadTerminologyFromFile(other.toStdString()).empty());
  QSettings* settings = app()->userSettings();
  settings->remove("Terminology/LastTerminologyContexts");
  qTarnelTerminologyNavigatorWidget navigator;
  // Filling the combo boxes writes nothing.
  QVERIFY(settings->value("Terminology/LastTerminologyContexts").toStringList().isEmpty());
  QVERIFY(selectTerminology(navigator, Default));
  QVERIFY(selectTerminology(navigator, "Other terminology"));
  QVERIFY(selectTerminology(navigator, Default));
  QCOMPARE(settings->value("Terminology/LastTerminologyContexts").toStringList(), QStringList()
                                                                                    << Default << "Other terminology");
  // At most 30, the oldest fall off.
  QStringList many;
  for (int i = 0; i < 40; ++i)
  {
    many << QString("T%1").arg(i);
  }
  settings->setValue("Terminology/LastTerminologyContexts", many);
  QVERIFY(selectTerminology(navigator, "Other terminology"));
  const QStringList recent = settings->value("Terminology/LastTerminologyContexts").toStringList();
  QCOMPARE(recent.size(), 30);
  QCOMPARE(recent[0], QString("Other terminology"));
  QCOMPARE(recent[29], QString("T28"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::navigatorColorTableAsTerminology()
{
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Abdominal labels");
  table->SetNumberOfColors(3);
  table->SetColor(1, "liver", 1.0, 0.5, 0.0);
  table->SetColor(2, "unknown", 0.0, 0.0, 1.0);
  QVERIFY(table->SetTerminology(1, "123037004:SCT:Anatomical Structure", "10200004:SCT:Liver"));
  app()->ksdlScene()->AddNode(table);
  qTarnelTerminologyNavigatorWidget navigator;
  navigator.show();
  QSignalSpy validity(&navigator, SIGNAL(selectionValidityChanged(bool)));
  ctkComboBox* terminologyBox = child<ctkComboBox>(&navigator, "ComboBox_Terminology");
  const int index = terminologyBox->findText("Abdominal labels");
  QVERIFY(index >= 0);
  QCOMPARE(terminologyBox->itemData(index).toString(), QString(table->GetID()));
  terminologyBox->setCurrentIndex(index);
  QVERIFY(child<QFrame>(&navigator, "frame_ColorTable")->isVisible());
  QVERIFY(!child<QFrame>(&navigator, "frame_TerminologyEntry")->isVisible());
  qKSDLSimpleColorTableView* view = child<qKSDLSimpleColorTableView>(&navigator, "ColorTableView");
  QVERIFY(view->selectColorByIndex(1));
  QCOMPARE(view->selectedColorIndex(), 1);
  QCOMPARE(validity.last()[0].toBool(), true);
  QCOMPARE(child<QLineEdit>(&navigator, "lineEdit_Name")->text(), QString("liver"));
  vtkNew<vtkTarnelTerminologyEntry> entry;
  QVERIFY(navigator.terminologyEntry(entry));
  QCOMPARE(QString::fromStdString(entry->GetTerminologyContextName()), QString("Abdominal labels"));
  QCOMPARE(QString(entry->GetTypeObject()->GetCodeMeaning()), QString("Liver"));
  QCOMPARE(int(entry->GetTypeObject()->GetRecommendedDisplayRGBValue()[1]), 127);
  // An entry without terminology is refused.
  view->clearSelection();
  QVERIFY(view->selectColorByIndex(2));
  QCOMPARE(validity.last()[0].toBool(), false);
  // The entry leads back to the table.
  QVERIFY(navigator.setTerminologyEntry(entry));
  app()->ksdlScene()->RemoveNode(table);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::selectorDialogCancelAndSelect()
{
  auto entry = kidneyTumourEntry();
  const std::string before = vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry);
  // Cancelled: unchanged.
  QTimer::singleShot(0, []() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      if (QDialog* dialog = qobject_cast<QDialog*>(widget))
      {
        if (dialog->isVisible())
        {
          dialog->findChild<QPushButton*>("CancelButton")->click();
        }
      }
    }
  });
  QVERIFY(!qTarnelTerminologySelectorDialog::getTerminology(entry, nullptr));
  QCOMPARE(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry), before);

  // Another type chosen and selected: the entry follows.
  bool selectEnabledBefore = true;
  QTimer::singleShot(0, [&selectEnabledBefore]() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      QDialog* dialog = qobject_cast<QDialog*>(widget);
      if (!dialog || !dialog->isVisible())
      {
        continue;
      }
      qTarnelTerminologyNavigatorWidget* navigator = dialog->findChild<qTarnelTerminologyNavigatorWidget*>();
      // The name and colour section is hidden for a bare entry.
      if (!navigator || navigator->overrideSectionVisible())
      {
        return;
      }
      QPushButton* select = dialog->findChild<QPushButton*>("SelectButton");
      selectEnabledBefore = select->isEnabled();
      selectRow(navigator, "tableWidget_Type", "Cyst");
      select->click();
    }
  });
  QVERIFY(qTarnelTerminologySelectorDialog::getTerminology(entry, nullptr));
  QCOMPARE(QString(entry->GetTypeObject()->GetCodeMeaning()), QString("Cyst"));
  // The entry shown was a valid choice already.
  QVERIFY(selectEnabledBefore);

  // A type search that ends without a match: Select is off, Return does
  // nothing, and the name and colour stay as they were.
  Bundle searched(entry, "Segment_2", true, QColor(10, 20, 30), true, QColor(10, 20, 30));
  bool selectEnabledAfterSearch = true;
  QTimer::singleShot(0, [&selectEnabledAfterSearch]() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      QDialog* dialog = qobject_cast<QDialog*>(widget);
      if (!dialog || !dialog->isVisible())
      {
        continue;
      }
      ctkSearchBox* search = dialog->findChild<ctkSearchBox*>("SearchBox_Type");
      search->setFocus();
      QTest::keyClicks(search, "Myzz");
      QPushButton* select = dialog->findChild<QPushButton*>("SelectButton");
      selectEnabledAfterSearch = select->isEnabled();
      QTest::keyClick(search, Qt::Key_Return);
      if (dialog->isVisible())
      {
        dialog->findChild<QPushButton*>("CancelButton")->click();
      }
    }
  });
  QVERIFY(!qTarnelTerminologySelectorDialog::getTerminology(searched, nullptr));
  QVERIFY(!selectEnabledAfterSearch);
  QCOMPARE(searched.Name, QString("Segment_2"));
  QCOMPARE(searched.Color, QColor(10, 20, 30));

  // With a bundle: name and colour come back too.
  Bundle bundle(entry, QString(), true, QColor(), true, QColor());
  QTimer::singleShot(0, []() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      QDialog* dialog = qobject_cast<QDialog*>(widget);
      if (dialog && dialog->isVisible())
      {
        dialog->findChild<QPushButton*>("SelectButton")->click();
      }
    }
  });
  QVERIFY(qTarnelTerminologySelectorDialog::getTerminology(bundle, nullptr));
  QCOMPARE(bundle.Name, QString("cyst in Kidney, Left"));
  QCOMPARE(bundle.Color, QColor(200, 200, 235));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::selectorButton()
{
  qTarnelTerminologySelectorButton button;
  QVERIFY(button.isCheckable());
  auto entry = kidneyTumourEntry();
  Bundle bundle(entry, "tumour", true, QColor(), true, QColor());
  button.setTerminologyInfo(bundle);
  QSignalSpy changed(&button, SIGNAL(terminologyChanged()));
  QSignalSpy canceled(&button, SIGNAL(canceled()));
  QSignalSpy custom(&button, SIGNAL(userSetCustomNameOrColor()));
  // Cancelled.
  QTimer::singleShot(0, []() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      QDialog* dialog = qobject_cast<QDialog*>(widget);
      if (dialog && dialog->isVisible())
      {
        dialog->findChild<QPushButton*>("CancelButton")->click();
      }
    }
  });
  button.click();
  QCOMPARE(canceled.count(), 1);
  QCOMPARE(changed.count(), 0);
  QVERIFY(!button.isChecked());
  // Selected with a name of the user's.
  QTimer::singleShot(0, []() {
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      QDialog* dialog = qobject_cast<QDialog*>(widget);
      if (dialog && dialog->isVisible())
      {
        dialog->findChild<QLineEdit*>("lineEdit_Name")->setText("my tumour");
        dialog->findChild<QPushButton*>("SelectButton")->click();
      }
    }
  });
  button.click();
  QCOMPARE(changed.count(), 1);
  QCOMPARE(custom.count(), 1);
  Bundle out;
  button.terminologyInfo(out);
  QCOMPARE(out.Name, QString("my tumour"));
  QVERIFY(!out.NameAutoGenerated);
  QVERIFY(!button.isChecked());
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_TERMINOLOGIES_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelTerminologiesTest");
  QCoreApplication::setApplicationName("TarnelTerminologiesTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelTerminologiesModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qTarnelTerminologiesModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelTerminologiesModuleTest.moc"
