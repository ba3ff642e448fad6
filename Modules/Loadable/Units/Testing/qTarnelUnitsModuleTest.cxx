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

// Qt Test runs these slots in the order they are declared, and they share one application, one
// settings page, one set of user settings and the application's unit nodes. What a test leaves
// behind is therefore seen by the later ones: the "dose" quantity added by showAdvancedOptions()
// is still on the page in setQuantities(). Tests that change the length unit set it back before
// they end. The two storedSettings tests build their own scene, logic and page, but still write to
// the shared settings.
class qTarnelUnitsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Qt Test calls this slot before the others by its name. A failed check in it keeps the other
  // tests from running, so they may rely on the module being loaded.
  void initTestCase();
  void moduleDescription();
  void logicOnTheApplicationScene();
  // Has to stay ahead of the tests that use the page's rows or quantities(): it checks that the
  // page has no row yet, and a page makes its rows once and keeps them.
  void rowsMadeWhenThePageIsFirstShown();
  void settingsPageRows();
  void showingThePageNeverModifiesTheUnits();
  void showAdvancedOptions();
  void setQuantities();
  void selectionNodeAddsQuantity();
  void precisionStoredInSettings();
  void micrometresChangeWhatIsShownNotTheData();
  void storedSettingsAppliedAtStart();
  // Qt Test pairs this slot with the test of the same name by the "_data" suffix, and runs that
  // test once for each row of the table.
  void storedSettingsAppliedBeforeTheRows_data();
  void storedSettingsAppliedBeforeTheRows();
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

// Looks the logic up again at each call instead of keeping it. The result is null when the
// application has no logic for "Units" or one of another type, so the first test to use it checks
// the pointer.
vtkTarnelUnitsLogic* unitsLogic()
{
  return vtkTarnelUnitsLogic::SafeDownCast(app()->moduleLogic("Units"));
}

// Returns the page that the application's own settings dialog holds, so each call gives the same
// object, with the rows, quantities and check box state that earlier tests left on it.
qTarnelUnitsSettingsPanel* panel()
{
  return qobject_cast<qTarnelUnitsSettingsPanel*>(app()->settingsDialog()->panel("Units"));
}

// Finds a row by its object name, made from the capitalised title: "Length" looks for
// "LengthUnitWidget", although the quantity itself is "length". The result is null while the page
// has not made that row.
qKSDLSettingsUnitWidget* row(qTarnelUnitsSettingsPanel* page, const QString& title)
{
  return page->findChild<qKSDLSettingsUnitWidget*>(title + "UnitWidget");
}

// Searches the logic's scene of presets, not the application scene, so the node found is a
// template to copy from and not the unit in use. The names must match exactly, case included; null
// when none does.
vtkKSDLUnitNode* presetNamed(vtkTarnelUnitsLogic* logic, const char* name)
{
  std::vector<vtkKSDLNode*> nodes;
  logic->GetUnitsScene()->GetNodesByClass("vtkKSDLUnitNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    // The conversion to QString makes this a comparison of the text; two const char pointers would
    // be compared by address.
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
  // The steps depend on each other: the factory and the search paths must be in place before
  // registerModules() looks for modules, and a module is registered, then instantiated, then
  // loaded. The paths are derived from the application home, which main() sets through TARNEL_HOME
  // before the application is created.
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
  // A hidden module offers no panel of its own; its user interface is the page in the settings
  // dialog.
  QVERIFY(!module->widgetRepresentation());
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::logicOnTheApplicationScene()
{
  vtkTarnelUnitsLogic* logic = unitsLogic();
  QVERIFY(logic);
  // The logic must work on the very scene of the application: the units it assigns there are those
  // the value widgets read through the selection node.
  QCOMPARE(logic->GetKSDLScene(), app()->ksdlScene());
  for (const char* quantity : { "length", "time", "frequency", "velocity", "intensity" })
  {
    // The quantity is passed as the message, so a failure tells which pass of the loop it came
    // from.
    QVERIFY2(logic->GetUnitNode(quantity), quantity);
  }
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::rowsMadeWhenThePageIsFirstShown()
{
  qTarnelUnitsSettingsPanel* page = panel();
  QVERIFY(page);
  // The start made no row, and yet stored what the rows store.
  QVERIFY(page->findChildren<qKSDLSettingsUnitWidget*>().isEmpty());
  // These values are read before any row exists, so they can't come from an editor. They show that
  // the page writes a unit's properties to the settings itself.
  QSettings* settings = app()->userSettings();
  vtkKSDLUnitNode* length = unitsLogic()->GetUnitNode("length");
  QVERIFY(length);
  QCOMPARE(settings->value("length/id").toString(), QString("vtkKSDLUnitNodeApplicationLength"));
  QCOMPARE(settings->value("length/suffix").toString(), QString("mm"));
  QCOMPARE(settings->value("intensity/precision").toInt(), 3);
  // A change of an assigned unit is stored as a row would store it.
  length->SetPrecision(4);
  QCOMPARE(settings->value("length/precision").toInt(), 4);
  // Puts the default precision back, in the node and in the settings, since the row made below is
  // expected to show 3.
  length->SetPrecision(3);
  QCOMPARE(settings->value("length/precision").toInt(), 3);
  QVERIFY(page->findChildren<qKSDLSettingsUnitWidget*>().isEmpty());

  // The user opens the settings and picks the page: its rows are made,
  // each editing its quantity's unit, and no unit is modified by that.
  QList<vtkKSDLUnitNode*> units;
  // The modification times are taken after the two precision changes above, so that whatever
  // raises them from here on comes from opening the page. A time that rises gives away a write
  // even when the value written equals the old one.
  QList<vtkMTimeType> times;
  for (const char* quantity : { "length", "time", "frequency", "velocity", "intensity" })
  {
    units << unitsLogic()->GetUnitNode(quantity);
    QVERIFY2(units.last(), quantity);
    times << units.last()->GetMTime();
  }
  ctkSettingsDialog* dialog = app()->settingsDialog();
  // The page is chosen before the dialog is shown, so it is the page on display when the window
  // appears. Waiting for the window to be exposed lets the show events be handled before the rows
  // are counted.
  dialog->setCurrentPanel("Units");
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  QCOMPARE(dialog->currentPanel(), static_cast<ctkSettingsPanel*>(page));
  QCOMPARE(page->findChildren<qKSDLSettingsUnitWidget*>().size(), 5);
  qKSDLSettingsUnitWidget* lengthRow = row(page, "Length");
  QVERIFY(lengthRow);
  QVERIFY(lengthRow->isVisible());
  QCOMPARE(lengthRow->unitWidget()->currentNode(), static_cast<vtkKSDLNode*>(length));
  QCOMPARE(lengthRow->unitWidget()->findChild<QSpinBox*>("PrecisionSpinBox")->value(), 3);
  for (int i = 0; i < units.size(); ++i)
  {
    QVERIFY2(units[i]->GetMTime() == times[i], units[i]->GetQuantity());
  }
  dialog->reject();
  QVERIFY(!dialog->isVisible());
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
  // With the advanced options off, a row offers the precision editor alone.
  QCOMPARE(int(length->unitWidget()->displayedProperties()), int(qKSDLUnitWidget::Precision));
  // The row edits the scene's length unit.
  QCOMPARE(length->unitWidget()->currentNode(), static_cast<vtkKSDLNode*>(unitsLogic()->GetUnitNode("length")));
  // The row is tied to the unit of its quantity, so the user can edit that unit but not choose
  // another node in its place.
  QVERIFY(!length->unitComboBox()->isEnabled());
  // Its presets are the logic's.
  QCOMPARE(length->unitWidget()->ksdlScene(), unitsLogic()->GetUnitsScene());
  // The keys have the form quantity/property, with the quantity in lower case. Both ends of the
  // list are sampled here; selectionNodeAddsQuantity() goes through the eight keys of one
  // quantity.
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
  // Without this check an empty list of quantities would let the comparison at the end pass
  // without comparing anything.
  QVERIFY(units.size() >= 5);
  page->show();
  QCheckBox* showAll = page->findChild<QCheckBox*>("ShowAllCheckBox");
  // Switching the advanced options on and off changes which editors the rows display. Filling or
  // hiding an editor must not write its value back to the unit; the events are processed each time
  // so that delayed updates also happen before the times are compared.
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
  // A row that existed before gets fewer editors than one added while the box is checked: 1017
  // lacks four of the twelve bits set in 4095, the value expected for "Dose" below.
  QCOMPARE(int(row(page, "Time")->unitWidget()->displayedProperties()), 1017);
  // A quantity added now shows every editor, name and quantity included.
  QSignalSpy spy(page, SIGNAL(quantitiesChanged(QStringList)));
  // Setting the property adds to the quantities already there and does not replace them, and the
  // signal is emitted once for the one new name.
  page->setProperty("quantities", QStringList() << "Dose");
  QCOMPARE(spy.count(), 1);
  qKSDLSettingsUnitWidget* dose = row(page, "Dose");
  QVERIFY(dose);
  QCOMPARE(int(dose->unitWidget()->displayedProperties()), 4095);
  // The quantity is shown but can't be edited, because the row and its settings keys are bound to
  // it.
  QVERIFY(!dose->unitWidget()->findChild<QWidget*>("QuantityLineEdit")->isEnabled());
  showAll->setChecked(false);
  QVERIFY(page->findChild<QLabel*>("WarningLabel")->isHidden());
  QCOMPARE(page->findChild<QScrollArea*>("scrollArea")->minimumHeight(), 350);
  // Unchecking the box brings the row added in advanced mode down to the same single editor as the
  // others.
  QCOMPARE(int(dose->unitWidget()->displayedProperties()), int(qKSDLUnitWidget::Precision));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::setQuantities()
{
  qTarnelUnitsSettingsPanel* page = panel();
  // Compared as a difference, because earlier tests may have added quantities to this same page.
  const int before = page->quantities().size();
  QSignalSpy spy(page, SIGNAL(quantitiesChanged(QStringList)));
  // "Length" is the quantity "length" already on the page: names are compared without regard to
  // case, and a duplicate adds no row and emits no signal.
  page->setProperty("quantities", QStringList() << "Length");
  QCOMPARE(spy.count(), 0);
  page->setProperty("quantities", QStringList() << "pressure"
                                                << "Angle"
                                                << "length");
  // One signal per quantity added, not one per call: of the three names "pressure" and "Angle" are
  // new and "length" is known, so two signals and two more quantities. "Angle" is then listed as
  // "angle", while its row keeps the capitalised title.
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
  // Adding the node to the scene is not what the page reacts to here; assigning it in the
  // selection node makes "area" a quantity with a unit. The node must be in the scene first, as
  // its ID is what gets assigned.
  logic->SetDefaultUnit("area", area->GetID());
  QVERIFY(page->quantities().contains("area"));
  qKSDLSettingsUnitWidget* areaRow = row(page, "Area");
  QVERIFY(areaRow);
  QCOMPARE(areaRow->unitWidget()->currentNode(), static_cast<vtkKSDLNode*>(area));
  for (const char* key :
    { "/id", "/prefix", "/suffix", "/precision", "/minimum", "/maximum", "/coefficient", "/offset" })
  {
    QVERIFY2(page->registeredKeys().contains(QString("area") + key), key);
  }
  // The precision of 2 given to AddUnitNode() has reached the settings without any edit by the
  // user.
  QCOMPARE(app()->userSettings()->value("area/precision").toInt(), 2);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::precisionStoredInSettings()
{
  qKSDLSettingsUnitWidget* length = row(panel(), "Length");
  QSpinBox* precision = length->unitWidget()->findChild<QSpinBox*>("PrecisionSpinBox");
  // Reads as an implication: if the page is visible, its precision editor must be visible too. A
  // hidden page makes no demand.
  QVERIFY(precision->isVisible() || !panel()->isVisible());
  // One edit travels from the spin box to the unit node and from there to the settings. No events
  // are processed in between, so both steps have to happen within setValue().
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
  // Element (0, 3) is the translation along the first axis, the one that the slider shows as
  // TRANSLATION_LR below. The data is in millimetres.
  matrix->SetElement(0, 3, 2.5);
  transform->SetMatrixTransformToParent(matrix);
  // Taken after the matrix is set and before the slider exists, so the check at the end also
  // covers the slider connecting to the transform.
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
  // Choosing a preset copies its display properties to the application's length unit; the assigned
  // node stays the same, which is why the unit is read again from the logic below.
  presets->setCurrentNode(micrometre);

  vtkKSDLUnitNode* unit = unitsLogic()->GetUnitNode("length");
  QCOMPARE(QString::fromUtf8(unit->GetSuffix()), QString::fromUtf8("\xC2\xB5m"));
  QCOMPARE(spinBox->suffix(), QString::fromUtf8("\xC2\xB5m"));
  // The displayed value is value * coefficient + offset: 2.5 * 1000 + 0 = 2500. The slider's own
  // value() stays in the unit of the data, 2.5.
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
  // Returning to the preset also restores the stored length settings, which a page made by a later
  // test would otherwise apply to its new scene.
  QCOMPARE(spinBox->displayedValue(), 2.5);
  QCOMPARE(spinBox->suffix(), QString("mm"));
  scene->RemoveNode(transform);
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::storedSettingsAppliedAtStart()
{
  // What the page of the previous run stored is applied to a new scene.
  QSettings* settings = app()->userSettings();
  // Must be written before the page gets its logic: setUnitsLogic() is where the stored values are
  // applied to the units.
  settings->setValue("time/id", "vtkKSDLUnitNodeApplicationTime");
  settings->setValue("time/suffix", "ms");
  settings->setValue("time/precision", 1);
  settings->setValue("time/coefficient", 1000.);
  vtkNew<vtkKSDLScene> scene;
  // Done before the logic gets the scene, because the logic assigns its units in the scene's
  // selection node and can't assign them without one.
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
  // The new unit starts with its own defaults, and the page also stores units as they change. If
  // it stored before it applied, those defaults would replace "ms" and 1 here.
  QCOMPARE(settings->value("time/suffix").toString(), QString("ms"));
  QCOMPARE(settings->value("time/precision").toInt(), 1);
  // A logic that gets its scene after the page follows it.
  vtkNew<vtkTarnelUnitsLogic> late;
  qTarnelUnitsSettingsPanel latePage;
  latePage.setUnitsLogic(late);
  // Without a scene the logic has no units, so the page has nothing to list yet.
  QVERIFY(latePage.quantities().isEmpty());
  vtkNew<vtkKSDLScene> lateScene;
  lateScene->AddDefaultSingletons();
  late->SetKSDLScene(lateScene);
  // The page picks up the units when the logic receives its scene. Five exactly: the keys that
  // earlier tests stored for "area" or "angle" do not create quantities, since the new scene
  // assigns no unit to them.
  QCOMPARE(latePage.quantities().size(), 5);
  QCOMPARE(QString(late->GetUnitNode("time")->GetSuffix()), QString("ms"));
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::storedSettingsAppliedBeforeTheRows_data()
{
  // Each row stores one value under "frequency/" + key and names the property to check with the
  // value expected there. The same property name is used for the unit node and, later, for the
  // row's editor widget.
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<QString>("property");
  QTest::addColumn<QVariant>("expected");

  QTest::newRow("prefix") << "prefix" << QVariant("~") << "prefix" << QVariant("~");
  QTest::newRow("suffix") << "suffix" << QVariant("kHz") << "suffix" << QVariant("kHz");
  QTest::newRow("precision") << "precision" << QVariant(5) << "precision" << QVariant(5);
  // A settings file may give a number back as text, so "2" must be applied as the number 2.
  QTest::newRow("precision as text") << "precision" << QVariant("2") << "precision" << QVariant(2);
  // A stored value outside the editor's range is brought to its nearest limit before it reaches
  // the unit: 40 becomes 16, and below a maximum of 1e12 becomes 1e9. Otherwise the row made later
  // would clamp the value itself and so modify the unit.
  QTest::newRow("precision beyond the editor") << "precision" << QVariant(40) << "precision" << QVariant(16);
  // Text that is not a number leaves the unit's default precision of 3, instead of the 0 that a
  // failed conversion yields.
  QTest::newRow("precision not a number") << "precision" << QVariant("many") << "precision" << QVariant(3);
  QTest::newRow("minimum") << "minimum" << QVariant(-5.) << "minimum" << QVariant(-5.);
  QTest::newRow("maximum") << "maximum" << QVariant(7.25) << "maximum" << QVariant(7.25);
  QTest::newRow("maximum beyond the editor") << "maximum" << QVariant(1e12) << "maximum" << QVariant(1e9);
  QTest::newRow("coefficient") << "coefficient" << QVariant(0.001) << "coefficient" << QVariant(0.001);
  QTest::newRow("offset") << "offset" << QVariant(-2.5) << "offset" << QVariant(-2.5);
  // Stores the unit's own ID and nothing else, and expects the default suffix to be left as it
  // was.
  QTest::newRow("the unit's own id") << "id" << QVariant("vtkKSDLUnitNodeApplicationFrequency") << "suffix"
                                     << QVariant("Hz");
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModuleTester::storedSettingsAppliedBeforeTheRows()
{
  QFETCH(QString, key);
  QFETCH(QVariant, stored);
  QFETCH(QString, property);
  QFETCH(QVariant, expected);
  QSettings* settings = app()->userSettings();
  // Removes the whole "frequency" group, so that the one key under test is the only one stored. It
  // is needed here as well as at the end, because a failed check returns early and skips the
  // removal there.
  settings->remove("frequency");
  settings->setValue("frequency/" + key, stored);

  vtkNew<vtkKSDLScene> scene;
  scene->AddDefaultSingletons();
  vtkNew<vtkTarnelUnitsLogic> logic;
  logic->SetKSDLScene(scene);
  qTarnelUnitsSettingsPanel page;
  page.setUnitsLogic(logic);
  vtkKSDLUnitNode* frequency = logic->GetUnitNode("frequency");
  QVERIFY(frequency);
  // Reads a property of the node by the name used in the table and the settings. Names not tested
  // for fall through to the offset, so a new property needs its own branch.
  auto nodeValue = [frequency](const QString& name) -> QVariant {
    if (name == "prefix")
      return QString::fromUtf8(frequency->GetPrefix());
    if (name == "suffix")
      return QString::fromUtf8(frequency->GetSuffix());
    if (name == "precision")
      return frequency->GetPrecision();
    if (name == "minimum")
      return frequency->GetMinimumValue();
    if (name == "maximum")
      return frequency->GetMaximumValue();
    if (name == "coefficient")
      return frequency->GetDisplayCoefficient();
    return frequency->GetDisplayOffset();
  };
  // Applied to the unit with no row made, and every key stored as the unit is.
  QVERIFY(page.findChildren<qKSDLSettingsUnitWidget*>().isEmpty());
  QCOMPARE(nodeValue(property), expected);
  QCOMPARE(settings->value("frequency/id").toString(), QString("vtkKSDLUnitNodeApplicationFrequency"));
  for (const char* name : { "prefix", "suffix", "precision", "minimum", "maximum", "coefficient", "offset" })
  {
    QVERIFY2(settings->contains(QString("frequency/") + name), name);
    // Compared as text because the type stored may differ from the node's. This also shows that a
    // corrected value is written back: after 40 was stored, the settings hold 16 like the unit.
    QCOMPARE(settings->value(QString("frequency/") + name).toString(), nodeValue(name).toString());
  }
  // The rows made later show the unit as it is and change nothing in it.
  const vtkMTimeType applied = frequency->GetMTime();
  // Asking for the quantities comes before the search for the row: the page is never shown here,
  // and it had no row up to this point.
  QVERIFY(page.quantities().contains("frequency"));
  qKSDLSettingsUnitWidget* frequencyRow = row(&page, "Frequency");
  QVERIFY(frequencyRow);
  QCOMPARE(frequencyRow->unitWidget()->currentNode(), static_cast<vtkKSDLNode*>(frequency));
  QCOMPARE(frequencyRow->unitWidget()->property(property.toLatin1().constData()).toString(),
    nodeValue(property).toString());
  // Filling the new editors must not write to the unit, so its time is still the one taken before
  // the row was made.
  QCOMPARE(frequency->GetMTime(), applied);
  settings->remove("frequency");
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first so that it is destroyed last: the directory holds the settings, cache and
  // temporary files and must outlast the application. The variables are set before the application
  // is created, which keeps the user's own settings out of the test.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_UNITS_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelUnitsTest");
  QCoreApplication::setApplicationName("TarnelUnitsTest");
  qKSDLWidget::preInitializeApplication();
  // The application gets its own arguments, while those of the command line go to Qt Test below.
  // They are writable arrays, and appArgc is a variable, because Qt keeps references to both and
  // may change them; they must live as long as the application.
  char program[] = "qTarnelUnitsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Counts the three arguments but not the closing null pointer.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The block destroys the tester while the application still exists.
    qTarnelUnitsModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelUnitsModuleTest.moc"
