// Tests of the Units module in a running application (testing mode, Python
// off): the hidden module loaded from the application home, its logic on the
// application's scene, the "Units" page of the settings dialog (rows,
// advanced options, keys stored and applied again at the next start), and a
// unit change that changes what the value widgets show and nothing in the data.

#include <qTarnelUnitsSettingsPanel.h>

#include <qKSDLSettingsUnitWidget.h>
#include <qKSDLUnitWidget.h>
#include <vtkTarnelUnitsLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLLinearTransformSlider.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include <ctkCollapsibleGroupBox.h>
#include <ctkDoubleSpinBox.h>
#include <ctkSettingsDialog.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

class qTarnelUnitsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void moduleDescription();
  void logicOnTheApplicationScene();
  void settingsPageRows();
  void showingThePageNeverModifiesTheUnits();
  void showAdvancedOptions();
  void setQuantities();
  void selectionNodeAddsQuantity();
  void precisionStoredInSettings();
  void micrometresChangeWhatIsShownNotTheData();
  void storedSettingsAppliedAtStart();
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

vtkTarnelUnitsLogic* unitsLogic()
{
  return vtkTarnelUnitsLogic::SafeDownCast(app()->moduleLogic("Units"));
}

qTarnelUnitsSettingsPanel* panel()
{
  return qobject_cast<qTarnelUnitsSettingsPanel*>(app()->settingsDialog()->panel("Units"));
}

qKSDLSettingsUnitWidget* row(qTarnelUnitsSettingsPanel* page, const QString& title)
{
  return page->findChild<qKSDLSettingsUnitWidget*>(title + "UnitWidget");
}

vtkKSDLUnitNode* presetNamed(vtkTarnelUnitsLogic* logic, const char* name)
{
  std::vector<vtkKSDLNode*> nodes;
  logic->GetUnitsScene()->GetNodesByClass("vtkKSDLUnitNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    if (QString(node->GetName()) == name)
    {
      return vtkKSDLUnitNode::SafeDownCast(node);
    }
  }
  return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(app()->moduleManager()->module("Units"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Units"));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Units"));
  QCOMPARE(module->categories(), QStringList() << "Informatics");
  QVERIFY(module->isHidden());
  QVERIFY(module->dependencies().isEmpty());
  QVERIFY(module->icon().isNull());
  QVERIFY(module->helpText().startsWith("This module controls the Units of the scene."));
  QVERIFY(module->helpText().endsWith(module->defaultDocumentationLink()));
  QVERIFY(!module->widgetRepresentation());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::logicOnTheApplicationScene()
{
  vtkTarnelUnitsLogic* logic = unitsLogic();
  QVERIFY(logic);
  QCOMPARE(logic->GetKSDLScene(), app()->ksdlScene());
  for (const char* quantity : { "length", "time", "frequency", "velocity", "intensity" })
  {
    QVERIFY2(logic->GetUnitNode(quantity), quantity);
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::settingsPageRows()
{
  qTarnelUnitsSettingsPanel* page = panel();
  QVERIFY(page);
  QCOMPARE(page->windowTitle(), QString("Units Settings"));
  QStringList quantities = page->quantities();
  for (const char* quantity : { "length", "time", "frequency", "velocity", "intensity" })
  {
    QVERIFY2(quantities.contains(quantity), quantity);
  }
  QCheckBox* showAll = page->findChild<QCheckBox*>("ShowAllCheckBox");
  QVERIFY(!showAll->isChecked());
  QVERIFY(page->findChild<QLabel*>("WarningLabel")->isHidden());
  qKSDLSettingsUnitWidget* length = row(page, "Length");
  QVERIFY(length);
  QCOMPARE(qobject_cast<ctkCollapsibleGroupBox*>(length->parentWidget())->title(), QString("Length"));
  QCOMPARE(int(length->unitWidget()->displayedProperties()), int(qKSDLUnitWidget::Precision));
  // The row edits the scene's length unit.
  QCOMPARE(length->unitWidget()->currentNode(), static_cast<vtkKSDLNode*>(unitsLogic()->GetUnitNode("length")));
  QVERIFY(!length->unitComboBox()->isEnabled());
  // Its presets are the logic's.
  QCOMPARE(length->unitWidget()->ksdlScene(), unitsLogic()->GetUnitsScene());
  QVERIFY(page->registeredKeys().contains("length/id"));
  QVERIFY(page->registeredKeys().contains("intensity/offset"));
  QCOMPARE(app()->userSettings()->value("length/id").toString(), QString("vtkKSDLUnitNodeApplicationLength"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::showingThePageNeverModifiesTheUnits()
{
  qTarnelUnitsSettingsPanel* page = panel();
  QVERIFY(page);
  QList<vtkKSDLUnitNode*> units;
  QList<vtkMTimeType> times;
  for (const QString& quantity : page->quantities())
  {
    vtkKSDLUnitNode* unit = unitsLogic()->GetUnitNode(quantity.toUtf8().constData());
    QVERIFY2(unit, qPrintable(quantity));
    units << unit;
    times << unit->GetMTime();
  }
  QVERIFY(units.size() >= 5);
  page->show();
  QCheckBox* showAll = page->findChild<QCheckBox*>("ShowAllCheckBox");
  showAll->setChecked(true);
  QApplication::processEvents();
  showAll->setChecked(false);
  page->hide();
  QApplication::processEvents();
  for (int i = 0; i < units.size(); ++i)
  {
    QVERIFY2(units[i]->GetMTime() == times[i], units[i]->GetQuantity());
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::showAdvancedOptions()
{
  qTarnelUnitsSettingsPanel* page = panel();
  QCheckBox* showAll = page->findChild<QCheckBox*>("ShowAllCheckBox");
  showAll->setChecked(true);
  QVERIFY(!page->findChild<QLabel*>("WarningLabel")->isHidden());
  QCOMPARE(page->findChild<QScrollArea*>("scrollArea")->minimumHeight(), 700);
  QCOMPARE(int(row(page, "Time")->unitWidget()->displayedProperties()), 1017);
  // A quantity added now shows every editor, name and quantity included.
  QSignalSpy spy(page, SIGNAL(quantitiesChanged(QStringList)));
  page->setProperty("quantities", QStringList() << "Dose");
  QCOMPARE(spy.count(), 1);
  qKSDLSettingsUnitWidget* dose = row(page, "Dose");
  QVERIFY(dose);
  QCOMPARE(int(dose->unitWidget()->displayedProperties()), 4095);
  QVERIFY(!dose->unitWidget()->findChild<QWidget*>("QuantityLineEdit")->isEnabled());
  showAll->setChecked(false);
  QVERIFY(page->findChild<QLabel*>("WarningLabel")->isHidden());
  QCOMPARE(page->findChild<QScrollArea*>("scrollArea")->minimumHeight(), 350);
  QCOMPARE(int(dose->unitWidget()->displayedProperties()), int(qKSDLUnitWidget::Precision));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::setQuantities()
{
  qTarnelUnitsSettingsPanel* page = panel();
  const int before = page->quantities().size();
  QSignalSpy spy(page, SIGNAL(quantitiesChanged(QStringList)));
  page->setProperty("quantities", QStringList() << "Length");
  QCOMPARE(spy.count(), 0);
  page->setProperty("quantities", QStringList() << "pressure" << "Angle" << "length");
  QCOMPARE(spy.count(), 2);
  QCOMPARE(page->quantities().size(), before + 2);
  QVERIFY(page->quantities().contains("angle"));
  QVERIFY(row(page, "Angle"));
  QVERIFY(page->registeredKeys().contains("angle/coefficient"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::selectionNodeAddsQuantity()
{
  qTarnelUnitsSettingsPanel* page = panel();
  vtkTarnelUnitsLogic* logic = unitsLogic();
  vtkKSDLUnitNode* area = logic->AddUnitNode("Area", "area", "", "mm\xC2\xB2", 2);
  logic->SetDefaultUnit("area", area->GetID());
  QVERIFY(page->quantities().contains("area"));
  qKSDLSettingsUnitWidget* areaRow = row(page, "Area");
  QVERIFY(areaRow);
  QCOMPARE(areaRow->unitWidget()->currentNode(), static_cast<vtkKSDLNode*>(area));
  for (const char* key : { "/id", "/prefix", "/suffix", "/precision", "/minimum", "/maximum", "/coefficient",
                           "/offset" })
  {
    QVERIFY2(page->registeredKeys().contains(QString("area") + key), key);
  }
  QCOMPARE(app()->userSettings()->value("area/precision").toInt(), 2);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::precisionStoredInSettings()
{
  qKSDLSettingsUnitWidget* length = row(panel(), "Length");
  QSpinBox* precision = length->unitWidget()->findChild<QSpinBox*>("PrecisionSpinBox");
  QVERIFY(precision->isVisible() || !panel()->isVisible());
  precision->setValue(5);
  QCOMPARE(unitsLogic()->GetUnitNode("length")->GetPrecision(), 5);
  QCOMPARE(app()->userSettings()->value("length/precision").toInt(), 5);
  precision->setValue(3);
  QCOMPARE(app()->userSettings()->value("length/precision").toInt(), 3);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::micrometresChangeWhatIsShownNotTheData()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene->AddNode(transform);
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 2.5);
  transform->SetMatrixTransformToParent(matrix);
  const vtkMTimeType transformTime = transform->GetMTime();

  qKSDLLinearTransformSlider slider;
  slider.setRange(-100., 100.);
  slider.setKSDLScene(scene);
  slider.setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_LR);
  slider.setKSDLTransformNode(transform);
  ctkDoubleSpinBox* spinBox = slider.findChild<ctkDoubleSpinBox*>();
  QVERIFY(spinBox);
  QCOMPARE(spinBox->suffix(), QString("mm"));
  QCOMPARE(spinBox->displayedValue(), 2.5);

  // The user picks the micrometre preset for lengths in the settings.
  qKSDLSettingsUnitWidget* length = row(panel(), "Length");
  qKSDLNodeComboBox* presets = length->unitWidget()->findChild<qKSDLNodeComboBox*>("PresetNodeComboBox");
  vtkKSDLUnitNode* micrometre = presetNamed(unitsLogic(), "Micrometre");
  QVERIFY(micrometre);
  presets->setCurrentNode(micrometre);

  vtkKSDLUnitNode* unit = unitsLogic()->GetUnitNode("length");
  QCOMPARE(QString::fromUtf8(unit->GetSuffix()), QString::fromUtf8("\xC2\xB5m"));
  QCOMPARE(spinBox->suffix(), QString::fromUtf8("\xC2\xB5m"));
  QCOMPARE(spinBox->displayedValue(), 2500.);
  QCOMPARE(slider.value(), 2.5);
  // The data is as it was.
  QCOMPARE(transform->GetMTime(), transformTime);
  vtkNew<vtkMatrix4x4> after;
  transform->GetMatrixTransformToParent(after);
  QCOMPARE(after->GetElement(0, 3), 2.5);
  QCOMPARE(app()->userSettings()->value("length/coefficient").toDouble(), 1000.);
  QCOMPARE(app()->userSettings()->value("length/suffix").toString(), QString::fromUtf8("\xC2\xB5m"));

  // Back to millimetres.
  presets->setCurrentNode(presetNamed(unitsLogic(), "Millimetre"));
  QCOMPARE(spinBox->displayedValue(), 2.5);
  QCOMPARE(spinBox->suffix(), QString("mm"));
  scene->RemoveNode(transform);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::storedSettingsAppliedAtStart()
{
  // What the page of the previous run stored is applied to a new scene.
  QSettings* settings = app()->userSettings();
  settings->setValue("time/id", "vtkKSDLUnitNodeApplicationTime");
  settings->setValue("time/suffix", "ms");
  settings->setValue("time/precision", 1);
  settings->setValue("time/coefficient", 1000.);
  vtkNew<vtkKSDLScene> scene;
  scene->AddDefaultSingletons();
  vtkNew<vtkTarnelUnitsLogic> logic;
  logic->SetKSDLScene(scene);
  qTarnelUnitsSettingsPanel page;
  page.setUnitsLogic(logic);
  vtkKSDLUnitNode* time = logic->GetUnitNode("time");
  QVERIFY(time);
  QCOMPARE(QString(time->GetSuffix()), QString("ms"));
  QCOMPARE(time->GetPrecision(), 1);
  QCOMPARE(time->GetDisplayCoefficient(), 1000.);
  QCOMPARE(settings->value("time/suffix").toString(), QString("ms"));
  QCOMPARE(settings->value("time/precision").toInt(), 1);
  // A logic that gets its scene after the page follows it.
  vtkNew<vtkTarnelUnitsLogic> late;
  qTarnelUnitsSettingsPanel latePage;
  latePage.setUnitsLogic(late);
  QVERIFY(latePage.quantities().isEmpty());
  vtkNew<vtkKSDLScene> lateScene;
  lateScene->AddDefaultSingletons();
  late->SetKSDLScene(lateScene);
  QCOMPARE(latePage.quantities().size(), 5);
  QCOMPARE(QString(late->GetUnitNode("time")->GetSuffix()), QString("ms"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_UNITS_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelUnitsTest");
  QCoreApplication::setApplicationName("TarnelUnitsTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelUnitsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qTarnelUnitsModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelUnitsModuleTest.moc"
